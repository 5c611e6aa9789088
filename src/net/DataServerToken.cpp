// DataServer: registration, name check, token request, the request kinds and the token replay.
//
// An authorized request answered "NG_TOKEN" records its kind in pendingRequestKind and asks for a
// fresh token; the token completion sends the recorded request again. One renewal per request in
// a row: when the request sent again is refused with "NG_TOKEN" once more, it ends in the error
// alert (whose button sends it again) instead of another cycle.
#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "data/master/DataPair.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/CredentialStore.h"
#include "platform/Log.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::JsonBody;

namespace {
// The platform code the account's id request names (as the hand-over's requests do).
constexpr int kPlatformCode = 2;

// The alert text of a reply whose encrypted pair does not decrypt.
constexpr const char* kUndecryptable = "NG_DECRYPT";

// The longest user id or token kept; it travels in a header line.
constexpr size_t kMaxCredentialLength = 8192;

// A user id or token that can travel in a header line: no line break or other control byte.
bool fitsInHeader(const std::string& text) {
    if (text.size() > kMaxCredentialLength) return false;
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// The plain text of a pair, or nothing when it does not decrypt, decrypts to nothing or to text
// that cannot be sent in a header (stored, it would break every later request at the HTTP level,
// before the server could ever answer "NG_TOKEN").
bool decryptRequired(const json11::Json& reply, const char* keyMember, const char* dataMember, std::string& out) {
    DataPairResult result = decryptDataPairChecked(reply[keyMember].string_value(), reply[dataMember].string_value());
    if (!result.ok || result.text.empty() || !fitsInHeader(result.text)) return false;
    out = std::move(result.text);
    return true;
}
}  // namespace

// ===================================================================================== kinds

DataServer::Sender DataServer::senderOfKind(int kind) {
    switch (kind) {
        case RequestKind::kPostUserInfo: return &DataServer::postUserInfo;
        case RequestKind::kPostPartyInfo: return &DataServer::postPartyInfo;
        case RequestKind::kPostLoginInfo: return &DataServer::postLoginInfo;
        case RequestKind::kGetServerFriendSummary: return &DataServer::getServerFriendSummary;
        case RequestKind::kGetServerGuestList: return &DataServer::getServerGuestList;
        case RequestKind::kGetServerFriendList: return &DataServer::getServerFriendList;
        case RequestKind::kGetServerRequestingFriendList: return &DataServer::getServerRequestingFriendList;
        case RequestKind::kGetServerRequestedFriendList: return &DataServer::getServerRequestedFriendList;
        case RequestKind::kSearchServerFriendInfo: return static_cast<Sender>(&DataServer::searchServerFriendInfo);
        case RequestKind::kMultiSearchServerFriendInfo:
            return static_cast<Sender>(&DataServer::multiSearchServerFriendInfo);
        case RequestKind::kPostFriendRequest: return static_cast<Sender>(&DataServer::postFriendRequest);
        case RequestKind::kPostFriendCancel: return static_cast<Sender>(&DataServer::postFriendCancel);
        case RequestKind::kPostFriendAccept: return static_cast<Sender>(&DataServer::postFriendAccept);
        case RequestKind::kPostFriendRefuse: return static_cast<Sender>(&DataServer::postFriendRefuse);
        case RequestKind::kPostFriendRemove: return static_cast<Sender>(&DataServer::postFriendRemove);
        case RequestKind::kGetResTutorialSize: return static_cast<Sender>(&DataServer::getResTutorialSize);
        case RequestKind::kGetResVersionSize: return static_cast<Sender>(&DataServer::getResVersionSize);
        case RequestKind::kGetResAllSize: return static_cast<Sender>(&DataServer::getResAllSize);
        case RequestKind::kGetResMusicSize: return static_cast<Sender>(&DataServer::getResMusicSize);
        case RequestKind::kPostScoreOld: return static_cast<Sender>(&DataServer::postScoreOld);
        case RequestKind::kPostScore: return static_cast<Sender>(&DataServer::postScore);
        case RequestKind::kMigrateUserMusic: return &DataServer::migrateUserMusic;
        case RequestKind::kPostPlayCount: return &DataServer::postPlayCount;
        case RequestKind::kPostPurchaseSummary: return &DataServer::postPurchaseSummary;
        case RequestKind::kPostScoreEventData: return static_cast<Sender>(&DataServer::postScoreEventData);
        case RequestKind::kPostExchangeEventData: return static_cast<Sender>(&DataServer::postExchangeEventData);
        case RequestKind::kPostTeamScoreEventData: return static_cast<Sender>(&DataServer::postTeamScoreEventData);
        case RequestKind::kGetServerUserProfile: return static_cast<Sender>(&DataServer::getServerUserProfile);
        case RequestKind::kPostUserProfile: return &DataServer::postUserProfile;
        case RequestKind::kPostViolationReport: return static_cast<Sender>(&DataServer::postViolationReport);
        case RequestKind::kPostDeletedChara: return static_cast<Sender>(&DataServer::postDeletedChara);
        case RequestKind::kPostGachaResult: return static_cast<Sender>(&DataServer::postGachaResult);
        case RequestKind::kPostExchangeResult: return static_cast<Sender>(&DataServer::postExchangeResult);
        case RequestKind::kGetScoreEventSummary: return static_cast<Sender>(&DataServer::getScoreEventSummary);
        case RequestKind::kGetScoreEventPointRankingData:
            return static_cast<Sender>(&DataServer::getScoreEventPointRankingData);
        case RequestKind::kGetScoreEventHighScoreRankingData:
            return static_cast<Sender>(&DataServer::getScoreEventHighScoreRankingData);
        case RequestKind::kPostCampaignData: return static_cast<Sender>(&DataServer::postCampaignData);
        case RequestKind::kGetTeamScoreEventSummary: return static_cast<Sender>(&DataServer::getTeamScoreEventSummary);
        case RequestKind::kGetTeamScoreEventPointRankingData:
            return static_cast<Sender>(&DataServer::getTeamScoreEventPointRankingData);
        case RequestKind::kGetTeamScoreEventHighScoreRankingData:
            return static_cast<Sender>(&DataServer::getTeamScoreEventHighScoreRankingData);
        case RequestKind::kGetNormalClearCountRankingData:
            return static_cast<Sender>(&DataServer::getNormalClearCountRankingData);
        case RequestKind::kGetNormalHighScoreRankingData:
            return static_cast<Sender>(&DataServer::getNormalHighScoreRankingData);
        case RequestKind::kGetCheersEventSummary: return static_cast<Sender>(&DataServer::getCheersEventSummary);
        case RequestKind::kGetCheersEventRankingChara:
            return static_cast<Sender>(&DataServer::getCheersEventRankingChara);
        case RequestKind::kGetCheersEventRankingGroup:
            return static_cast<Sender>(&DataServer::getCheersEventRankingGroup);
        case RequestKind::kGetCheersEventSend: return static_cast<Sender>(&DataServer::getCheersEventSend);
        case RequestKind::kGetCheersEventUserCheer: return static_cast<Sender>(&DataServer::getCheersEventUserCheer);
        case RequestKind::kGetCoopEventStatus: return static_cast<Sender>(&DataServer::getCoopEventStatus);
        case RequestKind::kPostCoopEventEntry: return static_cast<Sender>(&DataServer::postCoopEventEntry);
        case RequestKind::kPostCoopEventSend: return static_cast<Sender>(&DataServer::postCoopEventSend);
        case RequestKind::kPostCoopEventGiveStamina:
            return static_cast<Sender>(&DataServer::postCoopEventGiveStamina);
        case RequestKind::kPostCoopEventGetStamina: return static_cast<Sender>(&DataServer::postCoopEventGetStamina);
        case RequestKind::kGetPin: return &DataServer::getPin;
        case RequestKind::kSearchServerPresentCode:
            return static_cast<Sender>(&DataServer::searchServerPresentCode);
        case RequestKind::kGetServerPresentSupport: return &DataServer::getServerPresentSupport;
        case RequestKind::kPostUserData: return &DataServer::postUserData;
        case RequestKind::kPostMigrationCode: return static_cast<Sender>(&DataServer::postMigrationCode);
        case RequestKind::kPostMigrationFinish: return static_cast<Sender>(&DataServer::postMigrationFinish);
        case RequestKind::kCheckMigrated: return &DataServer::checkMigrated;
        case RequestKind::kPostDataBackup: return &DataServer::postDataBackup;
        default: return nullptr;  // 0, 46 and anything outside 1..61 re-run nothing
    }
}

// ===================================================================================== registration

void DataServer::getServerUserId() {
    Record info = DataUser::getInstance()->userInfo_get();
    std::string body = JsonBody()
                           .text("key", buildconfig::kApiConsumerKey)
                           .text("username", servertext::textField(info, "USER_NAME"))
                           .quoted("userrank", servertext::intField(info, "USER_RANK"))
                           .str();
    sendPost(Manager::getEnvApiUrl("/user/reg/"), body, &DataServer::onGetServerUserIdComplete, false);
}

void DataServer::onGetServerUserIdComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getServerUserId;
    Reply reply;
    if (!beginCompletion(response, RequestKind::kNone, retry, reply)) return;
    if (reply.status != "OK") return finishCompletion(reply, retry);

    // The server has registered the player: the notice's retry stores the same id.
    storeUserIdOfReply(reply, retry, "user registration");
}

void DataServer::storeUserIdOfReply(const Reply& reply, Sender retry, const char* what) {
    std::string userId;
    if (!decryptRequired(reply.json, "key", "uid", userId)) return showErrorAlert(retry, kUndecryptable);
    storeReply(
        what,
        [userId] {
            DataUser* user = DataUser::getInstance();
            Record info = user->userInfo_get();
            info["USER_ID"] = userId;
            return user->userInfo_update(info);
        },
        "onGetServerUserIdComplete");
}

void DataServer::getServerUserIdOfKeys() {
    sendPost(Manager::getEnvApiUrl("/user/uidget/"), JsonBody().quoted("os", kPlatformCode).str(),
             &DataServer::onGetServerUserIdOfKeysComplete, true);
}

void DataServer::onGetServerUserIdOfKeysComplete(HttpClient*, HttpResponse* response) {
    Sender retry = &DataServer::getServerUserIdOfKeys;
    // A server that does not know the request (it answers "not found") cannot name the keys'
    // account: the player registers as before, rather than meeting an alert that never clears.
    if (response && response->getResponseCode() == 404) {
        closeLoading();
        engine::log("the server does not answer the account id request: the player registers anew");
        return getServerUserId();
    }
    Reply reply;
    // No token renewal: it needs the id this request asks for.
    if (!beginCompletion(response, RequestKind::kNone, retry, reply)) return;
    if (reply.status == "NG_TOKEN") {
        // The keys name no account the server knows: nothing to resume, a registration of its own.
        engine::log("the account's keys are refused and its id is not kept: the player registers anew");
        return getServerUserId();
    }
    if (reply.status != "OK") return finishCompletion(reply, retry);
    storeUserIdOfReply(reply, retry, "the account's id");
}

// ===================================================================================== name check

void DataServer::checkUserRegWithName(const std::string& name) {
    regCheckName = name;
    checkUserReg();
}

void DataServer::checkUserReg() {
    std::string body = JsonBody()
                           .text("key", buildconfig::kApiConsumerKey)
                           .text("username", regCheckName)
                           .quoted("userrank", 1)
                           .str();
    sendPost(Manager::getEnvApiUrl("/user/regcheck/"), body, &DataServer::onCheckUserRegComplete, false);
}

void DataServer::onCheckUserRegComplete(HttpClient*, HttpResponse* response) {
    // The running scene has it first; an open profile pop-up, whose name and comment edits wait
    // for this check, has it after (it acts only on a check it started).
    completeWithEvent(response, RequestKind::kNone, &DataServer::checkUserReg, "onCheckUserRegComplete", "12112",
                      true);
}

// ===================================================================================== token

void DataServer::requestToken() {
    Record info = DataUser::getInstance()->userInfo_get();
    std::string body = JsonBody()
                           .text("key", buildconfig::kApiConsumerKey)
                           .text("userid", servertext::textField(info, "USER_ID"))
                           .str();
    sendPost(Manager::getEnvApiUrl("/token/get/"), body, &DataServer::onGetRequestTokenComplere, false);
}

void DataServer::onGetRequestTokenComplere(HttpClient*, HttpResponse* response) {
    // The standard completion without its second step: the recorded kind stays for the replay,
    // also across a failed attempt repeated from the alert.
    Sender retry = &DataServer::requestToken;
    closeLoading();
    std::string body;
    if (!checkTransport(response, retry, body)) return;
    std::string error;
    json11::Json json = json11::Json::parse(body, error);
    std::string status = json["status"].string_value();
    if (status != "OK") return showErrorAlert(retry, status);

    std::string accessToken;
    std::string secretToken;
    if (!decryptRequired(json, "token_key", "token", accessToken) ||
        !decryptRequired(json, "secret_token_key", "secret_token", secretToken))
        return showErrorAlert(retry, kUndecryptable);
    storeTokensAndGoOn(accessToken, secretToken);
}

void DataServer::storeTokensAndGoOn(const std::string& accessToken, const std::string& secretToken) {
    // Both keys live in the credential store (AppData routes them there).
    const bool access = AppData::setString("accessToken", accessToken);
    if (!AppData::setString("secretToken", secretToken) || !access) {
        engine::log("the account's keys were not stored (the credential file cannot be read: %s)",
                    engine::CredentialStore::getInstance()->unusableCause().c_str());
        if (Base* base = runningBase())
            base->showSaveFailedPopupWithRetry(
                [this, accessToken, secretToken] { storeTokensAndGoOn(accessToken, secretToken); });
        return;
    }
    sendEvent("onGetRequestTokenComplere");

    int kind = pendingRequestKind;
    if (Sender sender = senderOfKind(kind)) {
        replayedRequestKind = kind;
        (this->*sender)();
    }
}
