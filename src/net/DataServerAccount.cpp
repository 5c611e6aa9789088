// DataServer: the account reports (user information, leader card, login). They take no arguments
// and read everything at the moment of sending, so a retry or a replay sends current values.
#include "app/ActivityAccessor.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::JsonBody;
using servertext::textField;

// ===================================================================================== leader card

Record DataServer::leaderCard() {
    // Works on a copy of the team list. The card returned is the one in the first slot of the
    // first team with PRIORITY 1.
    DataUser* user = DataUser::getInstance();
    RecordList teams = user->userParty_get();
    // This check must stay ahead of back(), which has no meaning on an empty list.
    if (teams.empty()) return {};
    // The last team is the fallback. Priorities 0, 1, 1 choose the second team, since the loop
    // stops at the first match, while 0, 0, 0 leave the third. The pointer refers into the local
    // list, which must live until the return.
    const Record* chosen = &teams.back();
    for (const Record& team : teams) {
        if (intField(team, "PRIORITY") == 1) {
            chosen = &team;
            break;
        }
    }
    return user->userChara_get(intField(*chosen, "CHARA_ID_1"));
}

// ===================================================================================== bodies

std::string DataServer::userInfoBody() {
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    Record plate = user->userPlateItem_getActive();  // empty when none is active: zeros
    // Two sources are mixed here: plateid comes from the user row, the four p_ values from the
    // active plate's row. Without an active plate the p_ values are 0 while plateid still carries
    // what the user row holds.
    return JsonBody()
        .text("username", textField(info, "USER_NAME"))
        .quoted("userrank", intField(info, "USER_RANK"))
        .quoted("plateid", intField(info, "PLATE_ID"))
        .quoted("p_eventid", intField(plate, "EVENT_ID"))
        .quoted("p_girlid", intField(plate, "GIRL_ID"))
        .quoted("p_ranknum", intField(plate, "RANK_NUM"))
        .quoted("p_plateid", intField(plate, "PLATE_ID"))
        .str();
}

std::string DataServer::partyInfoBody() {
    // Without a team or a card in its first slot every value is sent as 0.
    Record card = leaderCard();
    return JsonBody()
        .quoted("lcharaid", intField(card, "CHARA_ID"))
        .quoted("lcharalv", intField(card, "LEVEL"))
        .quoted("lcharaskilllv", intField(card, "SKILL_LEVEL"))
        .quoted("lcharalife", intField(card, "LIFE"))
        .quoted("lcharavocal", intField(card, "VOCAL"))
        .quoted("lcharaperform", intField(card, "PERFORM"))
        .quoted("lcharavisual", intField(card, "VISUAL"))
        .quoted("lcharastatus", intField(card, "STATUS"))
        .str();
}

// Joins the user row with the time zone kept in AppData and a device string asked of the platform
// side. The function name handed to doStringFunction is a plain string, so the compiler does not
// notice a change in its spelling.
std::string DataServer::loginInfoBody() {
    Record info = DataUser::getInstance()->userInfo_get();
    return JsonBody()
        .text("username", textField(info, "USER_NAME"))
        .text("timezone", AppData::getString("timeZone"))
        .quoted("os", 2)
        .text("model", ActivityAccessor::doStringFunction("getDeveiceName", ""))
        .quoted("loginnum", intField(info, "LAST_LOGIN_DAY"))
        .text("userid", textField(info, "USER_ID"))
        .str();
}

// ===================================================================================== senders

void DataServer::postUserInfo() {
    // Sender and handler form a pair: the handler named here passes this same method on as the one
    // to run for a retry.
    sendPost(Manager::getEnvApiUrl("/user/update2/"), userInfoBody(), &DataServer::onPostUserInfoComplete, true);
}

void DataServer::postPartyInfo() {
    sendPost(Manager::getEnvApiUrl("/user/party/"), partyInfoBody(), &DataServer::onPostPartyInfoComplete, true);
}

void DataServer::postLoginInfo() {
    sendPost(Manager::getEnvApiUrl("/user/login/"), loginInfoBody(), &DataServer::onPostLoginInfoComplete, true);
}

// ===================================================================================== handlers

void DataServer::onPostUserInfoComplete(HttpClient*, HttpResponse* response) {
    // Nothing of the reply is read here; completeWithEvent gets all it needs as arguments. This
    // report passes a fifth argument, which the other two leave to its default.
    completeWithEvent(response, RequestKind::kPostUserInfo, &DataServer::postUserInfo,
                      "onPostUserInfoComplete", "12302");
}

void DataServer::onPostPartyInfoComplete(HttpClient*, HttpResponse* response) {
    // Request kind, sender and event name must belong to the same report, or a retry would send a
    // different one.
    completeWithEvent(response, RequestKind::kPostPartyInfo, &DataServer::postPartyInfo, "onPostPartyInfoComplete");
}

void DataServer::onPostLoginInfoComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostLoginInfo, &DataServer::postLoginInfo, "onPostLoginInfoComplete");
}
