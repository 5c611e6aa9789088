// DataServer: present codes and support presents.
//
// A support entry is applied once: its present-box row ("SUPPORT", id) is the only mark that it
// was. So a take-back writes that row first and changes the log and the balance only once the row
// stands; if the row cannot be written, nothing is taken and the next reply tries again. One
// reply's writes run in one batch.
#include <string>
#include <vector>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/Clock.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::JsonBody;
using servertext::textField;

namespace {

constexpr int kPlatformCode = 2;
constexpr int kTakeBackTypes = 1000;  // item types from here on take the amount back
constexpr int kFreeCandy = 2;         // basic items of the premium currency
constexpr int kPaidCandy = 3;

// The present's keys and the reply members they come from; every value is kept as text.
const std::pair<const char*, const char*> kPresentKeys[] = {
    {"ID", "id"},           {"CODE", "code"},       {"TITLE", "title"},   {"MESSAGE", "message"},
    {"ITEM_TYPE", "itemtype"}, {"ITEM_ID", "itemid"}, {"ITEM_NUM", "itemnum"}, {"ONCE", "once"},
};

// One currency-log row as uploaded: every value a JSON text, the numbers in decimal.
std::string candyLogRow(const Record& row) {
    auto number = [&](const char* key) { return servertext::atoiText(textField(row, key)); };
    return JsonBody()
        .quoted("ID", number("ID"))
        .text("EVENT", textField(row, "EVENT"))
        .text("EVENT_ID", textField(row, "EVENT_ID"))
        .quoted("CANDY", number("CANDY"))
        .quoted("CHANGE_CANDY", number("CHANGE_CANDY"))
        .quoted("TOTAL_CANDY", number("TOTAL_CANDY"))
        .quoted("USED_CANDY", number("USED_CANDY"))
        .quoted("CANDY_F", number("CANDY_F"))
        .quoted("CHANGE_CANDY_F", number("CHANGE_CANDY_F"))
        .quoted("TOTAL_CANDY_F", number("TOTAL_CANDY_F"))
        .quoted("USED_CANDY_F", number("USED_CANDY_F"))
        .quoted("SYSTEM_FIRST_TIME", number("SYSTEM_FIRST_TIME"))
        .str();
}

// Applies one entry of "presentsupport" unless its present-box row exists.
void applySupportEntry(DataUser* user, const json11::Json& entry, int now) {
    const std::string id = std::to_string(entry["id"].int_value());
    if (!user->userPresent_get("SUPPORT", id).empty()) return;  // applied before
    const int type = entry["itemtype"].int_value();
    const int item = entry["itemid"].int_value();
    const int count = entry["itemnum"].int_value();
    const bool takeBack = type >= kTakeBackTypes;
    const int itemType = takeBack ? type - kTakeBackTypes : type;

    Record present;
    present["EVENT"] = "SUPPORT";
    present["EVENT_ID"] = id;
    present["TITLE"] = entry["title"].string_value();
    present["MESSAGE"] = entry["message"].string_value();
    present["ITEM_TYPE"] = itemType;
    present["ITEM_ID"] = item;
    present["ITEM_NUM"] = count;
    present["STATUS"] = takeBack ? 9 : 0;  // a take-back shows in the history only
    present["SYSTEM_FIRST_TIME"] = now;
    present["SYSTEM_ACCESS_TIME"] = now;
    // A grant waits in the present box; a take-back is applied only once its mark stands.
    if (!user->userPresent_insert(present) || !takeBack) return;
    if (itemType == 0 && item == kPaidCandy) user->userCandyLog_push("MINUS_PRESENT", "3", -count, 0);
    if (itemType == 0 && item == kFreeCandy) user->userCandyLog_push("MINUS_PRESENT", "2", 0, -count);
    user->addItemByType(itemType, item, -count);
}

// One reply's entries and its received log rows, in one batch: true when they were stored.
bool storeSupportReply(const json11::Json& reply) {
    DataUser* user = DataUser::getInstance();
    const int now = static_cast<int>(engine::Clock::now());
    userdb::Batch batch;
    for (const json11::Json& entry : reply["presentsupport"].array_items()) applySupportEntry(user, entry, now);
    std::vector<int> received;
    for (const json11::Json& row : reply["d"].array_items()) received.push_back(row["id"].int_value());
    user->userCandyLog_delete(received);
    return batch.commit();
}

}  // namespace

// ===================================================================================== present codes

void DataServer::searchServerPresentCode(const std::string& code) {
    presentCode = code;
    searchServerPresentCode();
}

void DataServer::searchServerPresentCode() {
    sendPost(Manager::getEnvApiUrl("/present/code/"), JsonBody().text("presentcode", presentCode).str(),
             &DataServer::onSearchServerPresentCodeComplete, true);
}

void DataServer::onSearchServerPresentCodeComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::searchServerPresentCode);
    Reply reply;
    if (!beginCompletion(response, RequestKind::kSearchServerPresentCode, retry, reply)) return;
    if (reply.status == "NG_CODE" || reply.status == "NG_ONCE")
        return showEndpointPopup("合言葉入力", "合言葉が正しくありません");
    if (reply.status != "OK") return finishCompletion(reply, retry);
    for (const auto& [key, member] : kPresentKeys) searchedPresentInfo[key] = reply.json[member].string_value();
    sendEvent("onSearchServerPresentCodeComplete");
}

// ===================================================================================== support presents

std::string DataServer::presentSupportBody() {
    std::string rows = "[";
    for (const Record& row : DataUser::getInstance()->userCandyLog_getRange(0, 5)) {
        if (rows.size() > 1) rows += ',';
        rows += candyLogRow(row);
    }
    rows += ']';
    return "{\"os\":\"" + std::to_string(kPlatformCode) + "\",\"l\":" + rows + "}";
}

void DataServer::getServerPresentSupport() {
    // The log is read afresh by every send, the alert's retry and the token replay included.
    sendPost(Manager::getEnvApiUrl("/present/support/"), presentSupportBody(),
             &DataServer::onGetServerPresentSupportComplete, true);
}

void DataServer::onGetServerPresentSupportComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getServerPresentSupport;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kGetServerPresentSupport, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // The notice's retry applies the same reply again: its entries are applied once, by their marks.
    const json11::Json kept = reply.json;
    storeReply("support presents", [kept] { return storeSupportReply(kept); }, "onGetServerPresentSupportComplete");
}
