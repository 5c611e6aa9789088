/*
 * Turns a present-box row into stock: receive grants the item, marks the row and writes it back
 * through DataUser, with parsePlate decoding the one item type whose id is a JSON array. formLink
 * works apart from that, reading a real present's master row to build its link and changing
 * nothing. receive alters the caller's Record in memory too, so a caller that may have to drop its
 * batch should pass a copy.
 */
#include "scenes/present/PresentReceive.h"

#include <cmath>
#include <string>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Json11.h"

using records::intOf;
using records::textOf;

namespace presentbox {

namespace {

bool integerElement(const json11::Json& value, int& out) {
    if (!value.is_number()) return false;
    const double number = value.number_value();
    if (std::floor(number) != number || std::fabs(number) > 2147483647.0) return false;
    out = static_cast<int>(number);
    return true;
}

}  // namespace

bool parsePlate(const std::string& text, int& idolId, int& plateId) {
    std::string error;
    const json11::Json parsed = json11::Json::parse(text, error);
    if (!error.empty() || !parsed.is_array() || parsed.array_items().size() < 2) return false;
    // Use the outputs only on true: [12, "x"] answers false with idolId already set to 12.
    return integerElement(parsed[0], idolId) && integerElement(parsed[1], plateId);
}

bool isSet(const std::string& text) { return !text.empty() && text != "0" && text != "0.0000000"; }

void receive(Record& row) {
    // Keeps a second call on the same row from granting twice.
    if (intOf(row, "STATUS") == kReceived) return;
    DataUser* user = DataUser::getInstance();
    const int type = intOf(row, "ITEM_TYPE");
    const int id = intOf(row, "ITEM_ID");
    const int num = intOf(row, "ITEM_NUM");
    if (type == kNamePlate) {
        int idolId = 0;
        int plateId = 0;
        if (parsePlate(textOf(row, "ITEM_ID"), idolId, plateId))
            user->addPlateItem(intOf(row, "EVENT_ID"), idolId, plateId, num);
    } else {
        if (type == 0 && id == 3) user->userCandyLog_push(textOf(row, "EVENT"), textOf(row, "EVENT_ID"), num, 0);
        if (type == 0 && id == 2) user->userCandyLog_push(textOf(row, "EVENT"), textOf(row, "EVENT_ID"), 0, num);
        user->addItemByType(type, id, num, intOf(row, "SYSTEM_FIRST_TIME"));
    }
    row["STATUS"] = std::to_string(kReceived);
    row["SYSTEM_ACCESS_TIME"] = std::to_string(static_cast<long long>(engine::Clock::now()));
    user->userPresent_update(row);
}

std::string formLink(const Record& row) {
    const Record master = DataMaster::getInstance()->getRealPresent(kRealPresent, intOf(row, "ITEM_ID"));
    if (master.empty()) return "";
    std::string link = textOf(master, "Url");
    if (!isSet(link)) return "";
    const std::string userIdParam = textOf(master, "UserIdParam");
    const std::string titleParam = textOf(master, "TitleParam");
    const std::string messageParam = textOf(master, "MessageParam");
    // No separator is added here, so each parameter text has to bring its own "&" and "=".
    if (isSet(userIdParam)) link += userIdParam + textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    if (isSet(titleParam)) link += titleParam + Manager::UrlEncode(textOf(row, "TITLE"));
    if (isSet(messageParam)) link += messageParam + Manager::UrlEncode(textOf(row, "MESSAGE"));
    return link;
}

}  // namespace presentbox
