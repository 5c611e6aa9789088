// DataServer: the object, the request frame, the standard completion, alerts and events.
#include "net/DataServer.h"

#include <cstdarg>
#include <cstdio>
#include <new>

#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/network/Downloader.h"
#include "platform/network/HttpClient.h"

using engine::network::Downloader;
using engine::network::DownloadTask;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {
// Null until the first getInstance call. Nothing here sets it back, so the raw `this` held by the
// downloader and request callbacks stays valid.
DataServer* gInstance = nullptr;
}  // namespace

// ===================================================================================== the object

DataServer* DataServer::getInstance() {
    if (!gInstance) {
        gInstance = new DataServer();
        // The pointer is already set when this runs, so a getInstance call made from inside
        // initialize gets this object and does not build a second one.
        gInstance->initialize();
    }
    return gInstance;
}

DataServer::DataServer() = default;
DataServer::~DataServer() = default;

void DataServer::initialize() {
    progressValue = 0;
    maxUnpackedBytes = buildconfig::kMaxUnpackedBytes;
    debugResourceBase = buildconfig::kDevResourceHost;
    downloader = std::make_shared<Downloader>();
    // The three callbacks forward to the virtual methods, so a subclass override is reached
    // through them.
    downloader->onTaskError = [this](const DownloadTask& task, int code, int internal, const std::string& text) {
        onError(task, code, internal, text);
    };
    // The argument order changes here: the downloader gives received before expected, while
    // onProgress takes the total first. With 30 of 120 bytes received, the call is onProgress(120,
    // 30, ...). The unnamed count is not used.
    downloader->onTaskProgress = [this](const DownloadTask& task, int64_t, int64_t received, int64_t expected) {
        onProgress(static_cast<double>(expected), static_cast<double>(received), task.requestURL, task.identifier);
    };
    downloader->onFileTaskSuccess = [this](const DownloadTask& task) {
        onSuccess(task.requestURL, task.storagePath, task.identifier);
    };
}

// The lists below are written by hand, so a new member has to be added here or its value carries
// over from one test to the next. The downloader, its callbacks and debugResourceBase are left as
// they are.
void DataServer::resetForTesting() {
    regCheckName.clear();
    downloadParams.clear();
    // Goes back to the build setting and not to the 0 of its declaration, because initialize does
    // not run again after a reset.
    maxUnpackedBytes = buildconfig::kMaxUnpackedBytes;
    pendingRequestKind = 0;
    searchUserId.clear();
    multiSearchUserIds.clear();
    friendSummary.clear();
    guestList.clear();
    friendList.clear();
    requestingFriendList.clear();
    requestedFriendList.clear();
    searchedfriendInfo.clear();
    multiSearchedfriendInfo.clear();
    presentCode.clear();
    searchedPresentInfo.clear();
    infoRankingShowInfo.clear();
    localServerInfo.clear();
    postMigrationCodeParams.clear();
    postMigrationFinishParams.clear();
    makerListData.clear();
    makerExcelListData.clear();
    // The loop runs over addresses, so clear() empties the members themselves and not copies of
    // them.
    for (Record* kept : {&postScoreEventDataParams, &scoreEventData, &postExchangeEventDataParams,
                         &exchangeEventData, &postTeamScoreEventDataParams, &teamScoreEventData,
                         &getScoreEventSummaryParams, &scoreEventSummaryData, &getScoreEventPointRankingDataParams,
                         &scoreEventPointRankingMetaData, &getScoreEventHighScoreRankingDataParams,
                         &scoreEventHighScoreRankingMetaData, &getTeamScoreEventSummaryParams,
                         &teamScoreEventSummaryData, &getTeamScoreEventPointRankingDataParams,
                         &teamScoreEventPointRankingMetaData, &getTeamScoreEventHighScoreRankingDataParams,
                         &teamScoreEventHighScoreRankingMetaData, &postCampaignDataParams, &campaignData,
                         &getNormalClearCountRankingDataParams, &normalClearCountRankingMetaData,
                         &getNormalHighScoreRankingDataParams, &normalHighScoreRankingMetaData, &postScoreParams,
                         &userProfile, &postGachaResultParams, &postExchangeResultParams,
                         &getCheersEventSummaryParams, &cheersEventSummaryDateData, &cheersEventSummaryDateBData,
                         &getCheersEventRankingCharaParams, &cheersEventRankingCharaData,
                         &getCheersEventRankingGroupParams, &cheersEventRankingGroupData, &getCheersEventSendParams,
                         &cheersEventSendData, &getCheersEventUserCheerParams, &cheersEventUserCheerData,
                         &getCoopEventStatusParams, &coopEventStatusData, &postCoopEventEntryParams,
                         &postCoopEventEntryData, &postCoopEventSendParams, &postCoopEventSendData,
                         &postCoopEventGiveStaminaParams, &postCoopEventGiveStaminaData,
                         &postCoopEventGetStaminaParams, &postCoopEventGetStaminaData})
        kept->clear();
    for (RecordList* kept :
         {&scoreEventPointRankings, &scoreEventHighScoreRankings, &teamScoreEventSummaryDatas,
          &teamScoreEventPointRankings, &teamScoreEventHighScoreRankings, &normalClearCountRankings,
          &normalHighScoreRankings, &postDeletedCharaParams, &cheersEventSummaryWCData, &cheersEventSummaryMCData,
          &cheersEventSummaryMGData, &cheersEventSummaryWCBData, &cheersEventSummaryMCBData, &cheersEventSummaryMGBData,
          &cheersEventRankingWeeklyUserListData, &cheersEventRankingMonthlyUserListData, &cheersEventSendUserResult,
          &cheersEventSendTotalResult, &cheersEventRankingGroupWeeklyUserListData,
          &cheersEventRankingGroupTotalUserListData, &cheersEventRankingGroupMonthlyUserListData,
          &cheersEventUserCheerResultList, &cheersEventUserAngelList, &coopEventUserDataList, &coopEventUserRank1List,
          &coopEventUserRank2List, &coopEventUserRank3List, &coopEventUserOppRank1List, &coopEventUserOppRank2List,
          &coopEventUserOppRank3List, &coopEventGiveStaminaUserList})
        kept->clear();
    progressValue = 0;
    oneTimeUrlEndpoint.clear();
    downloadRetryCount = 0;
    oneTimeUrlRetryCount = 0;
    profileUserId.clear();
    violatorUserId.clear();
    violationReasonId = 0;
    getResTutorialSizeParams.clear();
    savedResTutorialSize = 0;
    getResVersionSizeParams.clear();
    savedResVersionSize = 0;
    getResAllSizeParams.clear();
    savedResAllSize = 0;
    getResMusicSizeParams.clear();
    savedResMusicSize = 0;
    savedPin.clear();
    // A kind left here would make the next "NG_TOKEN" for that kind end in the alert without a
    // token renewal.
    replayedRequestKind = 0;
    plusSignRetryCount = 0;
    emptyFileRetryCount = 0;
}

// Works in two passes: the first only measures, the second writes into a buffer of that size. For
// "%d-%s" with 12 and "ab", it measures 5, allocates 6 bytes and resizes the text to 5.
std::string DataServer::format(const char* fmt, ...) {
    if (!fmt) return "";
    va_list args;
    va_start(args, fmt);
    // A va_list is used up by the call that reads it, so the measuring pass works on a copy and
    // `args` stays fresh for the writing pass.
    va_list measure;
    va_copy(measure, args);
    int needed = std::vsnprintf(nullptr, 0, fmt, measure);
    va_end(measure);
    std::string out;
    // A negative result (a formatting error) and 0 both skip the writing pass and return the empty
    // text.
    if (needed > 0) {
        // The limit counts bytes, so a cut can fall inside a multi-byte character. The buffer
        // below still takes the full measured size; the cut comes after writing.
        size_t length = std::min(static_cast<size_t>(needed), kFormatLimit);
        try {
            // The extra byte holds the terminating null that vsnprintf writes; the resize below
            // drops it from the text.
            std::string buffer(static_cast<size_t>(needed) + 1, '\0');
            std::vsnprintf(buffer.data(), buffer.size(), fmt, args);
            buffer.resize(length);
            out = std::move(buffer);
        } catch (const std::bad_alloc&) {
            out.clear();
        }
    }
    va_end(args);
    return out;
}

// ===================================================================================== request frame

std::string DataServer::authorizationHeader() {
    // The token is read at this moment from the credential store; it is never logged.
    return std::string("AuthorizationOAuth: oauth_consumer_key=\"") + buildconfig::kApiConsumerKey +
           "\",oauth_token=\"" + AppData::getString("accessToken") + "\"";
}

// `handler` is a member pointer copied into the callback, so the request needs nothing from its
// caller once this returns.
void DataServer::sendPost(const std::string& url, const std::string& body, Handler handler, bool authorized,
                          int loadingMode) {
    auto request = std::make_shared<HttpRequest>();
    request->setRequestType(HttpRequest::Type::POST);
    request->setResponseCallback([this, handler](HttpClient* client, HttpResponse* response) {
        (this->*handler)(client, response);
    });
    request->setUrl(url);
    // The header is built for each send, so a request sent again after a token renewal carries the
    // token stored by then.
    if (authorized) request->setHeaders({authorizationHeader()});
    request->setRequestData(body);
    HttpClient::getInstance()->send(std::move(request));
    // Mode 0 is a real overlay mode, so the test is for 0 or more and only a negative value means
    // no overlay.
    if (loadingMode >= 0) showLoading(loadingMode);
}

// Unlike sendPost, it has no way to add the authorization header or a body.
void DataServer::sendGet(const std::string& url, Handler handler, int loadingMode) {
    auto request = std::make_shared<HttpRequest>();
    request->setRequestType(HttpRequest::Type::GET);
    request->setResponseCallback([this, handler](HttpClient* client, HttpResponse* response) {
        (this->*handler)(client, response);
    });
    request->setUrl(url);
    HttpClient::getInstance()->send(std::move(request));
    if (loadingMode >= 0) showLoading(loadingMode);
}

bool DataServer::checkTransport(HttpResponse* response, Sender retry, std::string& body) {
    // Tested before the general failure check, which would otherwise answer an unsuccessful
    // response with the network alert.
    if (response && response->getFailure() == HttpResponse::Failure::CredentialsNotStored) {
        // The request never left: the account's keys it carries are not on disk. The notice's
        // button sends it again once they can be stored (the worker tries the write again).
        engine::log("a request was not sent (%s)", response->getErrorBuffer().c_str());
        if (Base* base = runningBase())
            base->showSaveFailedPopupWithRetry([this, retry] {
                if (retry) (this->*retry)();
            });
        // Without a running main layer no notice appears, and the request is dropped with no
        // event.
        return false;
    }
    // The null test comes first because the other two calls need a response. Only code 200 passes:
    // a 204 or a 404 ends in the alert.
    if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
        showNetworkAlert(retry);
        return false;
    }
    body = Manager::trim(response->getResponseDataString());
    // Checked after trimming, so a reply that trims to nothing counts as a failed request and
    // never reaches the JSON reader.
    if (body.empty()) {
        showNetworkAlert(retry);
        return false;
    }
    return true;
}

// On false the alert, notice or token request has already been started here, so the handler must
// return without touching the screen or sending its event.
bool DataServer::beginCompletion(HttpResponse* response, int kind, Sender retry, Reply& reply) {
    closeLoading();
    // Has to come before the "NG_TOKEN" branch, where onStaleToken records the kind; clearing it
    // later would lose the request to send again.
    pendingRequestKind = 0;
    // Taken before the transport check so that a failed replay uses up the mark too. Otherwise a
    // later request of the same kind would be refused its own renewal.
    const bool afterRenewal = takeRenewedKind(kind);

    if (!checkTransport(response, retry, reply.body)) return false;
    // Set whatever the parser finds: malformed JSON gives a null value and an empty status, which
    // handlers treat as not "OK", and beginEmptying still empties.
    reply.parsed = true;
    std::string error;
    reply.json = json11::Json::parse(reply.body, error);
    reply.status = reply.json["status"].string_value();
    // Example with kind 17: the first "NG_TOKEN" starts a renewal; if the replayed request gets
    // "NG_TOKEN" again, the alert shows. With kind 0 the status goes to the handler like any
    // other.
    if (kind > 0 && reply.status == "NG_TOKEN") {
        if (afterRenewal) {
            // The fresh token was refused as well: no further cycle, the player decides.
            showErrorAlert(retry, reply.status);
        } else {
            onStaleToken(kind, retry);
        }
        return false;
    }
    return true;
}

// A completion of another kind leaves the mark in place. With 17 marked, a reply for kind 5 gives
// false; the reply for 17 then gives true and clears it.
bool DataServer::takeRenewedKind(int kind) {
    if (kind <= 0 || replayedRequestKind != kind) return false;
    replayedRequestKind = 0;
    return true;
}

bool DataServer::beginEmptying(HttpResponse* response, int kind, Sender retry, Reply& reply,
                               const std::function<void()>& empty) {
    bool forHandler = beginCompletion(response, kind, retry, reply);
    // Runs for "NG_TOKEN" replies as well, although the handler gets false; a transport failure
    // leaves the old data in place.
    if (reply.parsed) empty();
    return forHandler;
}

void DataServer::completeRecord(HttpResponse* response, int kind, Sender retry,
                                const std::vector<servertext::ReplyKey>& keys, Record& kept, const char* event) {
    Reply reply;
    if (!beginEmptying(response, kind, retry, reply, [&] { kept.clear(); })) return;
    // `kept` is already empty here, so a refused request leaves no old values for the getters.
    if (reply.status != "OK") return finishCompletion(reply, retry);
    servertext::readReplyKeys(reply.json, keys, kept);
    // Sent after filling, because a screen may read the record as soon as it gets the event.
    sendEvent(event);
}

void DataServer::onStaleToken(int kind, Sender) {
    // Recorded before the token request, whose completion uses this kind to pick the sender to run
    // again.
    pendingRequestKind = kind;
    requestToken();
}

void DataServer::finishCompletion(const Reply& reply, Sender retry) { showErrorAlert(retry, reply.status); }

void DataServer::completeWithEvent(HttpResponse* response, int kind, Sender retry, const char* event,
                                   const char* invalidInputCode, bool toProfile) {
    Reply reply;
    if (!beginCompletion(response, kind, retry, reply)) return;
    if (reply.status == "OK") return toProfile ? sendProfileEvent(event) : sendEvent(event);
    // The null test guards the comparison, since a std::string must not be compared with a null
    // pointer.
    if (invalidInputCode && reply.status == invalidInputCode) return showInvalidInputPopup();
    finishCompletion(reply, retry);
}

// ===================================================================================== screen

Base* DataServer::runningBase() { return SceneRegistry::runningMainLayer(); }

void DataServer::showLoading(int mode) {
    if (Base* base = runningBase()) base->showLoading(mode);
}

void DataServer::closeLoading(bool silent) {
    if (Base* base = runningBase()) base->closeLoading(silent);
}

void DataServer::showNetworkAlert(Sender retry) {
    // The cast to the base class's member pointer type is valid because DataServer derives from
    // engine::Ref and the target passed along is this object.
    if (Base* base = runningBase())
        base->showAlertPopup(this, static_cast<engine::SEL_CallFunc>(retry), AlertCode::kNetworkError);
}

void DataServer::storeReply(const char* what, std::function<bool()> store, const std::string& event) {
    // store() runs at once on the calling thread, and the event goes out only after it has
    // answered true.
    if (store()) return sendEvent(event);
    showReplyNotStored(what, std::move(store), event);
}

void DataServer::showReplyNotStored(const char* what, std::function<bool()> store, const std::string& event) {
    DataUser::getInstance()->setUserStatus();
    engine::log("%s: the player data was not stored", what);
    // The closure owns `store` and `event` but keeps only the pointer `what`. It passes copies on,
    // so a write that fails again can show the notice again with the same data.
    if (Base* base = runningBase())
        base->showSaveFailedPopupWithRetry(
            [this, what, store = std::move(store), event] { storeReply(what, store, event); });
}

void DataServer::showErrorAlert(Sender retry, const std::string& text) {
    if (Base* base = runningBase())
        base->showAlertPopup(this, static_cast<engine::SEL_CallFunc>(retry), AlertCode::kNetworkErrorWithText, text);
}

void DataServer::showInvalidInputPopup() { showEndpointPopup("入力エラー", "無効な文字が入力されています。"); }

// Code 5, for example, gives the message with "(5)" on its second line.
void DataServer::showRefusalPopup(int code) { showEndpointPopup("エラー", format("不正な操作です。\n(%d)", code)); }

void DataServer::showEndpointPopup(const std::string& title, const std::string& message,
                                   const std::string& positiveSelector) {
    Base* base = runningBase();
    if (!base) return;
    Record description;
    description["type"] = 0;
    description["title"] = title;
    description["message"] = message;
    description["positiveSelector"] = positiveSelector;
    base->showPopup(description);
}

// With no running main layer the event is dropped, not kept for the next scene.
void DataServer::sendEvent(const std::string& name) {
    if (Base* base = runningBase()) base->eventFromView(name, nullptr);
}

// Unlike sendEvent, it does not lose the call when no main layer is running: the function is then
// posted to the main thread.
void DataServer::runLater(std::function<void()> fn) {
    if (Base* base = runningBase()) {
        base->runAction(engine::Sequence::create(engine::DelayTime::create(0.0f), engine::CallFunc::create(fn)));
    } else {
        engine::MainThread::post(std::move(fn));
    }
}
