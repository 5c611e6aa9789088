// DataServer: present codes.
#include <string>
#include <utility>

#include "app/Manager.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::JsonBody;

namespace {

// The present's keys and the reply members they come from; every value is kept as text.
const std::pair<const char*, const char*> kPresentKeys[] = {
    {"ID", "id"},           {"CODE", "code"},       {"TITLE", "title"},   {"MESSAGE", "message"},
    {"ITEM_TYPE", "itemtype"}, {"ITEM_ID", "itemid"}, {"ITEM_NUM", "itemnum"}, {"ONCE", "once"},
};

}  // namespace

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
