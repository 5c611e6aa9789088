// DataServer: the one object through which every screen talks to the game server.
//
// For each endpoint it has a sender, which builds one HTTP request and hands it to the engine's
// HTTP client, and a completion handler, which runs on the main thread with the response, keeps
// what the reply carries, writes the player data where the endpoint says so and tells the running
// scene's main layer (Base) by an event name. Every public form with arguments first copies them
// into a member and then calls its form without arguments, which reads only members, the player
// data and the stored settings: so the network-error alert's retry and the token replay can send
// any request again without its caller.
//
// Source files, by area:
//   DataServer.cpp          the object, the request frame, the standard completion, alerts, events
//   DataServerToken.cpp     registration, name check, token request, request kinds and the replay
//   DataServerAccount.cpp   user information, leader card and login reports
//   DataServerInfo.cpp      server information and the static web files
//   DataServerDownload.cpp  resource downloads (one-time URL, file task, unpacking)
//   DataServerResSize.cpp   resource sizes
//   DataServerLiveReports.cpp  the reports after a live and the song reports
//   DataServerProfile.cpp   player profiles and the violation report
//   DataServerUserLogs.cpp  the purchase summary and the action logs
//   DataServerPointEvents.cpp  score-event and team score-event summaries and rankings, campaign points
//   DataServerRankings.cpp  the ranking page shared by every ranking, and the song rankings
//   DataServerCheer.cpp     cheer ranking summary, idol and group cheer rankings, cheer sending
//   DataServerCoop.cpp      coop event status, entry, score report and stamina gifts
//   PointRewards.cpp        the point rewards of the cheer send and the coop score report
//   DataServerFriends.cpp   friend summary, guests, friend lists, searches and friend actions
//   DataServerBackup.cpp    the player's PIN
//   DataServerHandOver.cpp  the data hand-over and the daily backup
//   DataServerPresents.cpp  present codes and support presents
//   DataServerMaker.cpp     the chart-maker tool server
// Later endpoint families add their own DataServer<Area>.cpp, their members in the block below
// and their kinds to the replay table of DataServerToken.cpp.
//
// Safe forms kept throughout: the consumer key and every host are build settings; the access
// token is read from the credential store and never logged; each request renews its token at
// most once in a row; a data pair that does not decrypt is a failure; every retry of a download
// is bounded; zip members never land outside their target folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "net/ServerText.h"
#include "platform/Json11.h"
#include "platform/Ref.h"

class Base;

namespace engine::network {
class Downloader;
class HttpClient;
class HttpResponse;
struct DownloadTask;
}  // namespace engine::network

// The number of a replayable request (the sender that the token replay runs again).
namespace RequestKind {
inline constexpr int kNone = 0;
inline constexpr int kPostUserInfo = 1;
inline constexpr int kPostPartyInfo = 2;
inline constexpr int kPostLoginInfo = 3;
inline constexpr int kGetServerFriendSummary = 4;
inline constexpr int kGetServerGuestList = 5;
inline constexpr int kGetServerFriendList = 6;
inline constexpr int kGetServerRequestingFriendList = 7;
inline constexpr int kGetServerRequestedFriendList = 8;
inline constexpr int kSearchServerFriendInfo = 9;
inline constexpr int kMultiSearchServerFriendInfo = 10;
inline constexpr int kPostFriendRequest = 11;
inline constexpr int kPostFriendCancel = 12;
inline constexpr int kPostFriendAccept = 13;
inline constexpr int kPostFriendRefuse = 14;
inline constexpr int kPostFriendRemove = 15;
inline constexpr int kSearchServerPresentCode = 21;
inline constexpr int kGetServerPresentSupport = 22;
inline constexpr int kPostUserData = 29;
inline constexpr int kPostMigrationCode = 30;
inline constexpr int kPostMigrationFinish = 31;
inline constexpr int kCheckMigrated = 32;
inline constexpr int kPostDataBackup = 45;
inline constexpr int kChartMakerTool = 46;  // recorded by the chart-maker tool; re-runs nothing
inline constexpr int kPostScoreOld = 16;
inline constexpr int kPostScore = 17;
inline constexpr int kMigrateUserMusic = 18;
inline constexpr int kPostPlayCount = 19;
inline constexpr int kPostPurchaseSummary = 20;
inline constexpr int kPostScoreEventData = 23;
inline constexpr int kGetScoreEventSummary = 24;
inline constexpr int kGetScoreEventPointRankingData = 25;
inline constexpr int kGetScoreEventHighScoreRankingData = 26;
inline constexpr int kPostExchangeEventData = 27;
inline constexpr int kPostCampaignData = 28;
inline constexpr int kPostTeamScoreEventData = 33;
inline constexpr int kGetTeamScoreEventSummary = 34;
inline constexpr int kGetTeamScoreEventPointRankingData = 35;
inline constexpr int kGetTeamScoreEventHighScoreRankingData = 36;
inline constexpr int kGetServerUserProfile = 37;
inline constexpr int kPostUserProfile = 38;
inline constexpr int kPostViolationReport = 39;
inline constexpr int kGetNormalClearCountRankingData = 40;
inline constexpr int kGetNormalHighScoreRankingData = 41;
inline constexpr int kPostDeletedChara = 42;
inline constexpr int kPostGachaResult = 43;
inline constexpr int kPostExchangeResult = 44;
inline constexpr int kGetCheersEventSummary = 47;
inline constexpr int kGetCheersEventRankingChara = 48;
inline constexpr int kGetCheersEventRankingGroup = 49;
inline constexpr int kGetCheersEventSend = 50;
inline constexpr int kGetCheersEventUserCheer = 51;
inline constexpr int kGetCoopEventStatus = 57;
inline constexpr int kPostCoopEventEntry = 58;
inline constexpr int kPostCoopEventSend = 59;
inline constexpr int kPostCoopEventGiveStamina = 60;
inline constexpr int kPostCoopEventGetStamina = 61;
inline constexpr int kGetPin = 52;
inline constexpr int kGetResTutorialSize = 53;
inline constexpr int kGetResVersionSize = 54;
inline constexpr int kGetResAllSize = 55;
inline constexpr int kGetResMusicSize = 56;
inline constexpr int kFirst = 1;
inline constexpr int kLast = 61;
}  // namespace RequestKind

// One line of a ranking page, the facts of the page ("totalcount", "offset", "count" and the
// player's own place) and one team line of the team score-event summary: records with the
// reply's own lower-case keys, every listed key always present.
using RankingRow = Record;
using RankingMeta = Record;
using TeamSummaryRow = Record;
// One player's line of a cheer ranking: the ranking row's keys with "totalpoint" (read from the
// reply's "totalPoint") and "userinfoid", every key always present.
using CheerUserRow = Record;

class DataServer : public engine::Ref {
public:
    using Handler = void (DataServer::*)(engine::network::HttpClient*, engine::network::HttpResponse*);
    using Sender = void (DataServer::*)();

    // The one instance: made on the first call, which then runs initialize(); never released.
    static DataServer* getInstance();
    ~DataServer() override;

    // ---- the file downloader's callbacks (virtual, in this order) ----
    virtual void onError(const engine::network::DownloadTask& task, int errorCode, int internalErrorCode,
                         const std::string& errorText);
    // total: bytes expected; downloaded: bytes received in all.
    virtual void onProgress(double total, double downloaded, const std::string& url, const std::string& identifier);
    virtual void onSuccess(const std::string& url, const std::string& storagePath, const std::string& identifier);

    // Progress 0, and the file downloader with its three callbacks bound.
    void initialize();

    // printf into a new text sized to the result; at most kFormatLimit bytes (a longer text is
    // cut), the empty text when the storage cannot be had.
    static constexpr size_t kFormatLimit = 104857599;
    static std::string format(const char* fmt, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    // ================================================================ registration and token
    // "/user/reg/": the pair in the reply becomes USER_ID; event "onGetServerUserIdComplete".
    void getServerUserId();
    void onGetServerUserIdComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/uidget/" (the account's keys in the header, {"os":"2"}): the id of the account
    // whose keys the credential store kept when the player database did not keep its USER_ID;
    // the pair in the reply becomes USER_ID as the registration's does (event
    // "onGetServerUserIdComplete"). "NG_TOKEN" (the keys name no account) registers anew.
    void getServerUserIdOfKeys();
    void onGetServerUserIdOfKeysComplete(engine::network::HttpClient* client,
                                         engine::network::HttpResponse* response);
    // "/user/regcheck/" for the candidate name; event "onCheckUserRegComplete" (scene, then the
    // open profile panel), "12112" the invalid-input pop-up.
    void checkUserRegWithName(const std::string& name);
    void checkUserReg();
    void onCheckUserRegComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/token/get/": both tokens to the credential store; event "onGetRequestTokenComplere"; then
    // the request recorded in pendingRequestKind is sent again. A store that refuses them (its
    // file cannot be read) holds the chain at the save-failure notice, whose button stores them
    // again and goes on.
    void requestToken();
    void onGetRequestTokenComplere(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void storeTokensAndGoOn(const std::string& accessToken, const std::string& secretToken);
    // The sender of a request kind (null for 0, 46, kinds outside 1..61 and kinds not built).
    static Sender senderOfKind(int kind);

    // ================================================================ account reports
    // "/user/update2/" (kind 1): event "onPostUserInfoComplete"; "12302" the invalid-input pop-up.
    void postUserInfo();
    void onPostUserInfoComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/party/" (kind 2): the leader card; event "onPostPartyInfoComplete".
    void postPartyInfo();
    void onPostPartyInfoComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/login/" (kind 3): event "onPostLoginInfoComplete".
    void postLoginInfo();
    void onPostLoginInfoComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The card a player shows to others: "CHARA_ID_1" of the first team (in order of ID) whose
    // PRIORITY is 1, or of the last team when none has it, read with userChara_get. An empty
    // record without a team or without that card (its values are then sent as 0).
    static Record leaderCard();
    // The request bodies, as the senders write them.
    std::string userInfoBody();
    std::string partyInfoBody();
    std::string loginInfoBody();

    // ================================================================ PIN
    // "/user/pin/" (kind 52), authorized, no body at all: keeps "pin" (the empty text for a
    // missing or non-text value), sends "onGetPinComplete", then the running layer's
    // showUserPinCodePop.
    void getPin();
    void onGetPinComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string getSavedPin() const { return savedPin; }

    // ================================================================ server information, web files
    // POST of the stored "timeZone" to the information page; the handler keeps the members one
    // level below the top and calls the running layer's checkServerInfo (no event).
    void getServerInfo();
    void onGetServerInfoComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    Record getLocalServerInfo() const { return localServerInfo; }
    // "/web_ver.txt" into "server_%s_version"; event "onGetInfoWebVersionComplete".
    void getInfoWebVersion();
    void onGetInfoWebVersionComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/ranking_show.php" into infoRankingShowInfo; event "onGetInfoRankingShowComplete".
    void getInfoRankingShow();
    void onGetInfoRankingShowComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    RecordList getInfoRankingShowInfo() const { return infoRankingShowInfo; }
    // "/tweet.txt" into "TWEET_TEXT"; event "onGetTweetTextComplete".
    void getTweetText();
    void onGetTweetTextComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/tweet.png" into Manager::getPathTweetImage; event "onGetTweetImageComplete".
    void getTweetImage();
    void onGetTweetImageComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);

    // ================================================================ resource downloads
    // Each fills downloadParams and starts the download; a name holding "/", "\" or ".." (or a
    // folder with a ".." part) starts nothing. Packs of the resource-pack sequence return to the
    // running layer's getServerResources; single downloads send "onRequestResourceComplete".
    void requestTutorialZip();
    void requestZip(const std::string& name, int version);
    void requestMusic(const std::string& name);
    void requestStory(const std::string& name);
    void requestImage(const std::string& name, const std::string& folder);
    // Developer variants: the pack "1_bg" and a large character picture straight from the
    // developer resource server (build setting; `debugResourceBase`), without the one-time URL
    // request, the overlay or a reset of the counters. Nothing in the game calls them.
    void debugRequestZip();
    void debugRequestImage(const std::string& name, const std::string& folder);
    std::string debugResourceBase;  // ends without "/"; from the build setting
    // Start of every download: counters and progress 0, folders made, then getOneTimeUrl.
    void setOneTimeUrlData();
    // The one-time URL request; also the retry of every download alert.
    void getOneTimeUrl();
    void onGetOneTimeUrlComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    int getProgressValue() const { return progressValue; }
    Record getDownloadParams() const { return downloadParams; }

    // ================================================================ resource sizes
    // Each keeps "SIZE" of the size file (0 for any reply that is not "OK") and sends its event:
    // "onGetResTutorialSizeComplete", "onGetResVersionSizeComplete", "onGetResAllSizeComplete",
    // "onGetResMusicSizeComplete".
    void getResTutorialSize(Record params);  // the record is kept but not read
    void getResTutorialSize();
    void onGetResTutorialSizeComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void getResVersionSize(Record params);  // "TO_VERSION", "FROM_VERSION"
    void getResVersionSize();
    void onGetResVersionSizeComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void getResAllSize(Record params);  // "VERSION"
    void getResAllSize();
    void onGetResAllSizeComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void getResMusicSize(Record params);  // "ID"
    void getResMusicSize();
    void onGetResMusicSizeComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    int getSavedResTutorialSize() const { return savedResTutorialSize; }
    int getSavedResVersionSize() const { return savedResVersionSize; }
    int getSavedResAllSize() const { return savedResAllSize; }
    int getSavedResMusicSize() const { return savedResMusicSize; }

    // ================================================================ reports after a live
    // (DataServerLiveReports.cpp) Each public form with a record copies it into its params member
    // and calls the no-argument form, which the alert's retry and the token replay call again.
    // "/music/send/" (kind 17): "EVENT_ID", "MUSIC_ID", "DIFFICULTY", "HIGHSCORE", "CLEAR_COUNT",
    // "FIRST", with the stored "AUTOPLAY_SWITCH" of the moment; event "onPostScoreComplete".
    void postScore(Record params);
    void postScore();
    void onPostScoreComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/score/send/" (kind 16), the older score report: "EVENT_ID", "MUSIC_ID", "DIFFICULTY",
    // "SCORE" (kept in postScoreParams as well); event "onPostScoreOldComplete".
    void postScoreOld(Record params);
    void postScoreOld();
    void onPostScoreOldComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/music/migrate/" (kind 18): one difficulty of song records; on "OK" the stored step moves on.
    // Always ends in "onMigrateUserMusicComplete" (no alert), but for a stale token that is renewed.
    void migrateUserMusic();
    void onMigrateUserMusicComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/summary/playcount/" (kind 19): rank and clear sums of difficulties 1 to 4; event
    // "onPostPlayCountComplete".
    void postPlayCount();
    void onPostPlayCountComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/profupdate/" (kind 38): the player's comment and song counters. Until this device has
    // sent them ("IS_PROFILE_SEND", which the profile page stores) it first fills userProfile from
    // the player's own data. Event "onPostUserProfileComplete" (scene, then the open profile
    // panel); "12502" the invalid-input pop-up.
    void postUserProfile();
    void onPostUserProfileComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/scoreevent/score/" (kind 23): keeps "totaleventpoint", "highscore"; event
    // "onPostScoreEventDataComplete".
    void postScoreEventData(Record params);
    void postScoreEventData();
    void onPostScoreEventDataComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    Record getScoreEventData() const { return scoreEventData; }
    // "/exchangeevent/point/" (kind 27): keeps "eventpoint"; events by "exchagestatus".
    void postExchangeEventData(Record params);
    void postExchangeEventData();
    void onPostExchangeEventDataComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    Record getExchangeEventData() const { return exchangeEventData; }
    // "/teamscoreevent/score/" (kind 33): keeps "totaleventpoint", "highscore", "teamid"; event
    // "onPostTeamScoreEventDataComplete".
    void postTeamScoreEventData(Record params);
    void postTeamScoreEventData();
    void onPostTeamScoreEventDataComplete(engine::network::HttpClient* client,
                                          engine::network::HttpResponse* response);
    Record getTeamScoreEventData() const { return teamScoreEventData; }
    std::string scoreBody();
    std::string scoreOldBody();
    std::string migrateBody();
    std::string playCountBody();
    std::string userProfileBody();

    // ================================================================ profiles (DataServerProfile.cpp)
    // "/user/profget/" (kind 37): the 24 profile keys into userProfile, each as text; event
    // "onGetUserProfileComplete" (scene, then the open profile panel).
    void getServerUserProfile(const std::string& userId);
    void getServerUserProfile();
    void onGetUserProfileComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    Record getUserProfile() const { return userProfile; }
    // "/user/violataion/" (kind 39): event "onPostViolationReportComplete" (scene, then the open
    // profile panel), then the notice "通報完了".
    void postViolationReport(const std::string& userId, int reasonId);
    void postViolationReport();
    void onPostViolationReportComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The keys of a profile, in the order a reply is read.
    static const std::vector<std::string>& profileKeys();

    // ================================================================ purchase summary, action logs
    // (DataServerUserLogs.cpp)
    // "/summary/purchase/" (kind 20): spent total, balances, gacha and card counts of the moment;
    // event "onPostPurchaseSummaryComplete".
    void postPurchaseSummary();
    void onPostPurchaseSummaryComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/userlog/deletedchra/" (kind 42): owned-card records, each with "REASON_ID"; event
    // "onPostDeletedCharaComplete". Any other status is the error alert with its retry.
    void postDeletedChara(RecordList cards);
    void postDeletedChara();
    void onPostDeletedCharaComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/userlog/gacharesult/" (kind 43): one draw; event "onPostGachaResultComplete". Any other
    // status is the error alert with its retry.
    void postGachaResult(Record params);
    void postGachaResult();
    void onPostGachaResultComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/userlog/exchangeresult/" (kind 44): one card exchange; event "onPostExchangeResultComplete",
    // also for any status but "OK" and "NG_TOKEN" (the exchange screen goes on with it).
    void postExchangeResult(Record params);
    void postExchangeResult();
    void onPostExchangeResultComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string purchaseSummaryBody();
    std::string deletedCharaBody();
    std::string gachaResultBody();
    std::string exchangeResultBody();

    // ================================================================ friends
    // (DataServerFriends.cpp) Rows of other players are ServerUserEntry records (upper-case keys,
    // see readUserEntry). Every getter returns a copy.
    // "/friend/summary/" (kind 4): the pending store purchases go as Base64 texts in "yp"; the
    // rows ("USER_ID", "FRIEND_ID", "STATUS") also go to DataMaster::friendSummary; event
    // "onGetFriendSummaryComplete".
    void getServerFriendSummary();
    void onGetServerFriendSummaryComplete(engine::network::HttpClient* client,
                                          engine::network::HttpResponse* response);
    RecordList getFriendSummary() const { return friendSummary; }
    // "/friend/guest/" (kind 5): answered from guestList while it is filled (the event is sent
    // before the call returns, no request, no overlay); only the first guest before the tutorial
    // ends; event "onGetGuestListComplete".
    void getServerGuestList();
    void onGetServerGuestListComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    RecordList getGuestList() const { return guestList; }
    void clearGuestList() { guestList.clear(); }
    // "/friend/list/" (kind 6, "onGetFriendListComplete"), "/friend/requesting/" (kind 7,
    // "onGetServerRequestingFriendListComplete"), "/friend/requested/" (kind 8,
    // "onGetServerRequestedFriendListComplete"): empty bodies, never cached.
    void getServerFriendList();
    void onGetServerFriendListComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    RecordList getFriendList() const { return friendList; }
    void getServerRequestingFriendList();
    void onGetServerRequestingFriendListComplete(engine::network::HttpClient* client,
                                                 engine::network::HttpResponse* response);
    RecordList getRequestingFriendList() const { return requestingFriendList; }
    void getServerRequestedFriendList();
    void onGetServerRequestedFriendListComplete(engine::network::HttpClient* client,
                                                engine::network::HttpResponse* response);
    RecordList getRequestedFriendList() const { return requestedFriendList; }
    // "/friend/search/" (kind 9): the public form stores the id, sends, then empties the result;
    // a status but "OK" shows the "ID検索" notice; event "onSearchServerFriendInfoComplete".
    void searchServerFriendInfo(const std::string& userId);
    void searchServerFriendInfo();
    void onSearchServerFriendInfoComplete(engine::network::HttpClient* client,
                                          engine::network::HttpResponse* response);
    Record getSearchedfriendInfo() const { return searchedfriendInfo; }
    // "/friend/msearch/" (kind 10): checks the best friends; answered from the result while it is
    // filled. Ids reported as not existing or not mutual leave userBestFriend; event
    // "onMultiSearchServerFriendInfoComplete".
    void multiSearchServerFriendInfo(const std::vector<std::string>& userIds);
    void multiSearchServerFriendInfo();
    void onMultiSearchServerFriendInfoComplete(engine::network::HttpClient* client,
                                               engine::network::HttpResponse* response);
    RecordList getMultiSearchedfriendInfo() const { return multiSearchedfriendInfo; }
    void clearMultiSearchResult() { multiSearchedfriendInfo.clear(); }
    // The friend actions (kinds 11 to 15) for searchUserId as it stands at send time; "OK" sends
    // the handler's name as the event, any other status shows the titled notice ("フレンド申請",
    // for the removal "友達解除").
    void postFriendRequest(const std::string& userId);
    void postFriendRequest();
    void onPostFriendRequestComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void postFriendCancel(const std::string& userId);
    void postFriendCancel();
    void onPostFriendCancelComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void postFriendAccept(const std::string& userId);
    void postFriendAccept();
    void onPostFriendAcceptComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void postFriendRefuse(const std::string& userId);
    void postFriendRefuse();
    void onPostFriendRefuseComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    void postFriendRemove(const std::string& userId);
    void postFriendRemove();
    void onpostFriendRemoveComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The bodies, as the senders write them.
    std::string friendSummaryBody();
    std::string multiSearchBody() const;

    // Another player's entry of a reply array as a ServerUserEntry: the sixteen common keys (JSON
    // texts only), "LEADER_CHARA_TOTAL", the update date and its time stamp (0 for a date shorter
    // than 19 characters), the registration date and the two request statuses when asked for.
    static Record readUserEntry(const json11::Json& entry, bool withRegistDate, bool withRequestStatuses);

    // ================================================================ point events and song rankings
    // Every handler here empties what it keeps as soon as a reply body has parsed, before its
    // status is read: a transport failure, an HTTP status other than 200 or an empty body keep the
    // last result, any other reply that is not "OK" leaves the getters empty. Pages are the reply's
    // array as it stands. Params hold integers under "EVENT_ID", "OFFSET", "COUNT" and so on.
    // What sets one ranking's page apart: the reply's array, the ranked value, the meta's key for
    // the player's own place, and the extra row keys.
    struct RankingKind {
        const char* array;
        const char* rankedValue;
        const char* ownPlace;
        bool teamId = false;  // "teamid" on every row
        bool plates = false;  // the five plate keys on every row
    };
    // "/scoreevent/summary/" (kind 24): event "onGetScoreEventSummaryComplete".
    void getScoreEventSummary(Record params);  // "EVENT_ID"
    void getScoreEventSummary();
    void onGetScoreEventSummaryComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    Record getScoreEventSummaryData() const { return scoreEventSummaryData; }
    // "/scoreevent/pointranking/" (kind 25): event "onGetScoreEventPointRankingDataComplete".
    void getScoreEventPointRankingData(Record params);  // "EVENT_ID", "OFFSET", "COUNT"
    void getScoreEventPointRankingData();
    void onGetScoreEventPointRankingDataComplete(engine::network::HttpClient* client,
                                                 engine::network::HttpResponse* response);
    RankingMeta getScoreEventPointRankingMetaData() const { return scoreEventPointRankingMetaData; }
    RecordList getScoreEventPointRankings() const { return scoreEventPointRankings; }
    // "/scoreevent/highscoreranking/" (kind 26): event "onGetScoreEventHighScoreRankingDataComplete".
    void getScoreEventHighScoreRankingData(Record params);  // "EVENT_ID", "OFFSET", "COUNT"
    void getScoreEventHighScoreRankingData();
    void onGetScoreEventHighScoreRankingDataComplete(engine::network::HttpClient* client,
                                                     engine::network::HttpResponse* response);
    RankingMeta getScoreEventHighScoreRankingMetaData() const { return scoreEventHighScoreRankingMetaData; }
    RecordList getScoreEventHighScoreRankings() const { return scoreEventHighScoreRankings; }
    // "/teamscoreevent/summary/" (kind 34): the player's part and one line per team; event
    // "onGetTeamScoreEventSummaryComplete".
    void getTeamScoreEventSummary(Record params);  // "EVENT_ID"
    void getTeamScoreEventSummary();
    void onGetTeamScoreEventSummaryComplete(engine::network::HttpClient* client,
                                            engine::network::HttpResponse* response);
    Record getTeamScoreEventSummaryData() const { return teamScoreEventSummaryData; }
    RecordList getTeamScoreEventSummaryDatas() const { return teamScoreEventSummaryDatas; }
    // "/teamscoreevent/pointranking/" (kind 35), for one team: event
    // "onGetTeamScoreEventPointRankingDataComplete".
    void getTeamScoreEventPointRankingData(Record params);  // "EVENT_ID", "OFFSET", "COUNT", "TEAM_ID"
    void getTeamScoreEventPointRankingData();
    void onGetTeamScoreEventPointRankingDataComplete(engine::network::HttpClient* client,
                                                     engine::network::HttpResponse* response);
    RankingMeta getTeamScoreEventPointRankingMetaData() const { return teamScoreEventPointRankingMetaData; }
    RecordList getTeamScoreEventPointRankings() const { return teamScoreEventPointRankings; }
    // "/teamscoreevent/highscoreranking/" (kind 36), over all teams (no "teamid" sent): event
    // "onGetTeamScoreEventHighScoreRankingDataComplete".
    void getTeamScoreEventHighScoreRankingData(Record params);  // "EVENT_ID", "OFFSET", "COUNT"
    void getTeamScoreEventHighScoreRankingData();
    void onGetTeamScoreEventHighScoreRankingDataComplete(engine::network::HttpClient* client,
                                                         engine::network::HttpResponse* response);
    RankingMeta getTeamScoreEventHighScoreRankingMetaData() const { return teamScoreEventHighScoreRankingMetaData; }
    RecordList getTeamScoreEventHighScoreRankings() const { return teamScoreEventHighScoreRankings; }
    // "/campaign/point/" (kind 28): keeps "campaignpoint"; events by "campaignstatus".
    void postCampaignData(Record params);  // "CAMPAIGN_ID", "CAMPAIGN_POINT"
    void postCampaignData();
    void onPostCampaignDataComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    Record getCampaignData() const { return campaignData; }
    // "/normalranking/clearcountranking/" (kind 40): one song at one difficulty; event
    // "onGetNormalClearCountRankingDataComplete".
    void getNormalClearCountRankingData(Record params);  // "EVENT_ID", "MUSIC_ID", "DIFFICULTY", "OFFSET", "COUNT"
    void getNormalClearCountRankingData();
    void onGetNormalClearCountRankingDataComplete(engine::network::HttpClient* client,
                                                  engine::network::HttpResponse* response);
    RankingMeta getNormalClearCountRankingMetaData() const { return normalClearCountRankingMetaData; }
    RecordList getNormalClearCountRankings() const { return normalClearCountRankings; }
    // "/normalranking/highscoreranking/" (kind 41): event "onGetNormalHighScoreRankingDataComplete".
    void getNormalHighScoreRankingData(Record params);  // as the clear-count ranking
    void getNormalHighScoreRankingData();
    void onGetNormalHighScoreRankingDataComplete(engine::network::HttpClient* client,
                                                 engine::network::HttpResponse* response);
    RankingMeta getNormalHighScoreRankingMetaData() const { return normalHighScoreRankingMetaData; }
    RecordList getNormalHighScoreRankings() const { return normalHighScoreRankings; }

    // ================================================================ cheer rankings and sending
    // (DataServerCheer.cpp) The three ranking requests send the event their params name under
    // "CALLBACK" (the default when missing or empty), read when the reply is handled. Every
    // handler here empties what it keeps once a reply body has parsed, before its status is read.
    // "/cheers/rankingsummary/" (kind 47): params "EVENT_ID", "GIRLS", "EVENTS" and
    // "GET_ENABLE_EVENTS" (JSON fragments pasted between brackets), "LOADING" (1: the overlay at
    // once, else after 0.5 s), "CALLBACK"; event "onGetCheersEventSummaryComplete".
    void getCheersEventSummary(Record params);
    void getCheersEventSummary();
    void onGetCheersEventSummaryComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string cheersEventSummaryBody() const;
    // Always empty: no reply fills them.
    Record getCheersEventSummaryDateData() const { return cheersEventSummaryDateData; }
    RecordList getCheersEventSummaryMCData() const { return cheersEventSummaryMCData; }
    Record getCheersEventSummaryDateBData() const { return cheersEventSummaryDateBData; }
    RecordList getCheersEventSummaryWCBData() const { return cheersEventSummaryWCBData; }
    // The rows of "list", "userpoints", "events" and "totalpoints".
    RecordList getCheersEventSummaryWCData() const { return cheersEventSummaryWCData; }
    RecordList getCheersEventSummaryMGData() const { return cheersEventSummaryMGData; }
    RecordList getCheersEventSummaryMCBData() const { return cheersEventSummaryMCBData; }
    RecordList getCheersEventSummaryMGBData() const { return cheersEventSummaryMGBData; }
    // "/cheers/rankingidol/" (kind 48): params "EVENT_ID", "GIRL_ID", "CALLBACK"; the overlay after
    // 0.5 s; event "onGetCheersEventRankingCharaComplete".
    void getCheersEventRankingChara(Record params);
    void getCheersEventRankingChara();
    void onGetCheersEventRankingCharaComplete(engine::network::HttpClient* client,
                                              engine::network::HttpResponse* response);
    std::string cheersEventRankingCharaBody() const;
    Record getCheersEventRankingCharaData() const { return cheersEventRankingCharaData; }
    RecordList getCheersEventRankingWeeklyUserListData() const { return cheersEventRankingWeeklyUserListData; }
    RecordList getCheersEventRankingMonthlyUserListData() const { return cheersEventRankingMonthlyUserListData; }
    // "/cheers/rankingtotal/" (kind 49): params "EVENT_ID", "CALLBACK"; the overlay after 0.5 s;
    // event "onGetCheersEventRankingGroupComplete".
    void getCheersEventRankingGroup(Record params);
    void getCheersEventRankingGroup();
    void onGetCheersEventRankingGroupComplete(engine::network::HttpClient* client,
                                              engine::network::HttpResponse* response);
    std::string cheersEventRankingGroupBody() const;
    Record getCheersEventRankingGroupData() const { return cheersEventRankingGroupData; }
    RecordList getCheersEventRankingGroupWeeklyUserListData() const {
        return cheersEventRankingGroupWeeklyUserListData;
    }
    RecordList getCheersEventRankingGroupTotalUserListData() const { return cheersEventRankingGroupTotalUserListData; }
    RecordList getCheersEventRankingGroupMonthlyUserListData() const {
        return cheersEventRankingGroupMonthlyUserListData;
    }
    // "/cheers/send/" (kind 50): params "EVENT_ID", "GROUP_ID", "GIRL_ID", "SCORE",
    // "CURRENT_TOTAL_POINT". On "OK" the idol's cheer points become the reply's "totalscore" and
    // the event's newly reached point rewards are filed as presents; event
    // "onGetCheersEventSendComplete". "NG_NO_EVENT": the event-over notice, whose button sends
    // "onGetCheersEventSendIsOver".
    void getCheersEventSend(Record params);
    void getCheersEventSend();
    void onGetCheersEventSendComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string cheersEventSendBody() const;
    Record getCheersEventSendData() const { return cheersEventSendData; }
    RecordList getCheersEventSendUserResult() const { return cheersEventSendUserResult; }
    RecordList getCheersEventSendTotalResult() const { return cheersEventSendTotalResult; }
    // "/cheers/usercheer/" (kind 51): params "EVENT_ID", "STEP", "WITHANGEL" (boolean); event
    // "onGetCheersEventUserCheerComplete".
    void getCheersEventUserCheer(Record params);
    void getCheersEventUserCheer();
    void onGetCheersEventUserCheerComplete(engine::network::HttpClient* client,
                                           engine::network::HttpResponse* response);
    std::string cheersEventUserCheerBody() const;
    Record getCheersEventUserCheerData() const { return cheersEventUserCheerData; }
    RecordList getCheersEventUserCheerResultList() const { return cheersEventUserCheerResultList; }
    RecordList getCheersEventUserAngelList() const { return cheersEventUserAngelList; }

    // ================================================================ coop event
    // (DataServerCoop.cpp) Every handler here empties what it keeps once a reply body has parsed,
    // before its status is read; none of them changes the player's stamina.
    // "/coop/status/" (kind 57): params "EVENT_ID", "COOPROOM_ID", "GET_LIST", "MODIFY" and the
    // event names "CALLBACK_END" ("OK", "INFO_NOT_ENTRY", "INFO_OLD_ENTRY"), "CALLBACK_CANCEL"
    // ("INFO_OVERTIME_ENTRY"), "CALLBACK_ENTRYEND" ("INFO_EVENTEND_ENTRY") and "CALLBACK_FAILED"
    // (the four refusals), read when the reply is handled; a missing or empty name is the default.
    void getCoopEventStatus(Record params);
    void getCoopEventStatus();
    void onGetCoopEventStatusComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string coopEventStatusBody() const;
    Record getCoopEventStatusData() const { return coopEventStatusData; }
    RecordList getCoopEventUserDataList() const { return coopEventUserDataList; }
    RecordList getCoopEventUserRank1List() const { return coopEventUserRank1List; }
    RecordList getCoopEventUserRank2List() const { return coopEventUserRank2List; }
    RecordList getCoopEventUserRank3List() const { return coopEventUserRank3List; }
    RecordList getCoopEventUserOppRank1List() const { return coopEventUserOppRank1List; }
    RecordList getCoopEventUserOppRank2List() const { return coopEventUserOppRank2List; }
    RecordList getCoopEventUserOppRank3List() const { return coopEventUserOppRank3List; }
    // "/coop/entry/" (kind 58): params "EVENT_ID"; "onPostCoopEventEntryComplete" or
    // "onPostCoopEventEntryFaild".
    void postCoopEventEntry(Record params);
    void postCoopEventEntry();
    void onPostCoopEventEntryComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string coopEventEntryBody() const;
    Record getPostCoopEventEntryData() const { return postCoopEventEntryData; }
    // "/coop/send/" (kind 59), after a coop battle live: params "EVENT_ID" and
    // "CATEGORY_SCORE_1".."_3"; keeps the score map, records the room's battle row and grants the
    // personal point rewards (DataServerLiveEnd.cpp); "onPostCoopEventSendComplete" or
    // "onPostCoopEventSendFaild".
    void postCoopEventSend(Record params);
    void postCoopEventSend();
    void onPostCoopEventSendComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    std::string coopEventSendBody() const;
    Record getPostCoopEventSendData() const { return postCoopEventSendData; }
    // "/coop/gives/" (kind 60): params "EVENT_ID", "COOPROOM_ID", "TEAM_ID", "TO_USERINFOID",
    // "STAMINA", "TYPE", "CONSUME"; "onPostCoopEventGiveStaminaComplete" or
    // "onPostCoopEventGiveStaminaFaild".
    void postCoopEventGiveStamina(Record params);
    void postCoopEventGiveStamina();
    void onPostCoopEventGiveStaminaComplete(engine::network::HttpClient* client,
                                            engine::network::HttpResponse* response);
    std::string coopEventGiveStaminaBody() const;
    Record getPostCoopEventGiveStaminaData() const { return postCoopEventGiveStaminaData; }
    // "/coop/gets/" (kind 61): params "EVENT_ID", "COOPROOM_ID", "TEAM_ID", "STAMINA",
    // "STAMINA_MAX"; "onPostCoopEventGetStaminaComplete" or "onPostCoopEventGetStaminaFaild".
    void postCoopEventGetStamina(Record params);
    void postCoopEventGetStamina();
    void onPostCoopEventGetStaminaComplete(engine::network::HttpClient* client,
                                           engine::network::HttpResponse* response);
    std::string coopEventGetStaminaBody() const;
    Record getPostCoopEventGetStaminaData() const { return postCoopEventGetStaminaData; }
    RecordList getCoopEventGiveStaminaUserList() const { return coopEventGiveStaminaUserList; }
    // ================================================================ data hand-over and backup
    // (DataServerHandOver.cpp) The four hand-over paths and the backup go to getEnvApi2Url.
    // The upload document {"data":<the database dump>,"os":"2"} of "/user/send/" and
    // "/user/backup/" is never sent cut: when it would pass the bound of format, nothing is sent
    // and the endpoint's refusal notice is shown as for "NG_SEND".
    // "/user/send/" (kind 29): "continueCode", its time and "continueCodeOrgDevice" 1 stored;
    // event "onPostUserDataComplete"; "NG_SEND" the notice whose button sends "onPostUserDataNgSend".
    void postUserData();
    void onPostUserDataComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/continuecode/" (kind 30): "MIGRATION_CODE" (text), "FINISH", "DO" (integers; "DO" is
    // never sent, it chooses the event). "err" 1 or more: "onPostMigrationCodeError". "finish"
    // the number 1: the restore of "db", then "onPostMigrationCodeDone"; a restore that did not
    // complete changes nothing and shows the network-error alert, whose retry sends the same
    // request. Otherwise "inputContinueCode" stored and "onPostMigrationCodeDo" ("DO" 1) or
    // "onPostMigrationCodeCheck".
    void postMigrationCode(Record params);
    void postMigrationCode();
    void onPostMigrationCodeComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/migrarionfinish/" (kind 31): "MIGRATION_CODE", "FINISH"; "onPostMigrationCodeError"
    // for "err" 1 or more, else "onPostMigrationCodeFinish".
    void postMigrationFinish(Record params);
    void postMigrationFinish();
    void onPostMigrationFinishComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/getcontinue/" (kind 32): "flag" 1 wipes this device ("onCheckMigratedComplete"); any
    // other flag forgets the outstanding code ("onCheckMigratedNone").
    void checkMigrated();
    void onCheckMigratedComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/user/backup/" (kind 45): "lastBackupSendTime" on "OK" only; event
    // "onPostDataBackupComplete"; "NG_SEND" the notice whose button sends "onPostDataBackupNgSend".
    void postDataBackup();
    void onPostDataBackupComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // The upload document, or false when it would not fit the bound of format.
    bool uploadDocument(std::string& body);
    // The take-over of a "finish" 1 reply's tables ("db" parsed): restored, then the hand-over
    // settings, the working state and, for data of another platform (os), the premium currency;
    // false when the restore did not complete (nothing has changed then) or the currency's removal
    // was not stored (running it again restores the tables first).
    bool takeOverData(const json11::Json& tables, int os);

    // ================================================================ present codes and support presents
    // (DataServerPresents.cpp)
    // "/present/code/" (kind 21): the eight keys of the present, each as text; event
    // "onSearchServerPresentCodeComplete"; "NG_CODE" and "NG_ONCE" the "合言葉入力" notice.
    void searchServerPresentCode(const std::string& code);
    void searchServerPresentCode();
    void onSearchServerPresentCodeComplete(engine::network::HttpClient* client,
                                           engine::network::HttpResponse* response);
    Record getSearchedPresentInfo() const { return searchedPresentInfo; }
    // "/present/support/" (kind 22): the five oldest currency-log rows up; grants into the present
    // box, take-backs applied at once, received log rows deleted, all in one batch; event
    // "onGetServerPresentSupportComplete". The retry reads the log afresh.
    void getServerPresentSupport();
    void onGetServerPresentSupportComplete(engine::network::HttpClient* client,
                                           engine::network::HttpResponse* response);
    std::string presentSupportBody();

    // ================================================================ chart-maker tool server
    // (DataServerMaker.cpp) Paths below getEnvMakerUrl, every body "{}", the header line. The
    // selection comes from the stored settings "selectedMaker", "selectedExcel", "selectedAcb" and
    // the others the tool writes. The JSON handlers record kind 46 on "NG_TOKEN": a token request
    // and nothing sent again.
    // "/list/quorvane": event "onGetMakerListComplete", "onGetExcelListComplete" for "makerList" 1.
    void getMakerList();
    void onGetMakerListComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/list/quorvane/M/": event "onGetMakerExcelListComplete", also after a transport failure.
    void getMakerExcelList();
    void onGetMakerExcelListComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/detail/quorvane/M/C": the chart as a property list ("json", "c", "filename") under
    // "resource/" + "filename", then "se_" + "selectedExcel" = "selectedModified"; event
    // "onGetMakerExcelDataComplete", also after a transport failure.
    void getMakerExcelData();
    void onGetMakerExcelDataComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    // "/acb/quorvane/M/A": the sound bank as received under "resource/" + "selectedAcb", then
    // "sa_" + "selectedAcbName" = "selectedAcbModified"; event "onGetMakerAcbComplete", also after
    // a transport failure. Both files take plain file names only (not empty, ".", "..", no "/"
    // or "\"): any other writes nothing and leaves its setting.
    void getMakerAcb();
    void onGetMakerAcbComplete(engine::network::HttpClient* client, engine::network::HttpResponse* response);
    RecordList getMakerListData() const { return makerListData; }
    // The rule of the tool's file names, for writing and reading them back: one file inside
    // "resource/" (not empty, ".", "..", no "/" or "\").
    static bool isPlainFileName(const std::string& name);
    RecordList getMakerExcelListData() const { return makerExcelListData; }

    // ================================================================ bounds of the retry loops
    static constexpr int kMaxDownloadRestarts = 5;     // file task restarted with the same address
    static constexpr int kMaxOneTimeUrlRenewals = 5;   // fresh addresses after download errors
    static constexpr int kMaxPlusSignReasks = 5;       // fresh addresses for one holding "%2B"
    static constexpr int kMaxEmptyFileRedownloads = 2; // whole-file downloads after an empty member
    // An archive unpacks to at most maxUnpackedBytes (the build setting) and at most this many
    // times its own size; a larger one is treated as a damaged archive and nothing of it is kept.
    static constexpr uint64_t kMaxUnpackRatio = 200;

    // Puts every member back to its start value (tests; the downloader and its binding stay).
    void resetForTesting();

    // ================================================================ members, in declaration order
    std::string regCheckName;
    Record downloadParams;
    uint64_t maxUnpackedBytes = 0;  // the build setting, set by initialize (tests may lower it)
    int pendingRequestKind = 0;
    std::string searchUserId;                     // single search and the friend actions
    std::vector<std::string> multiSearchUserIds;  // in the caller's order
    std::string presentCode;
    // (ranking and score-report members of later endpoint families go here)
    RecordList friendSummary;
    RecordList guestList;
    RecordList friendList;
    RecordList requestingFriendList;
    RecordList requestedFriendList;
    Record searchedfriendInfo;
    RecordList multiSearchedfriendInfo;
    Record searchedPresentInfo;
    Record postScoreParams;
    Record postScoreEventDataParams;
    Record scoreEventData;
    Record postExchangeEventDataParams;
    Record exchangeEventData;
    Record postTeamScoreEventDataParams;
    Record teamScoreEventData;
    Record getScoreEventSummaryParams;
    Record scoreEventSummaryData;
    Record getScoreEventPointRankingDataParams;
    RankingMeta scoreEventPointRankingMetaData;
    RecordList scoreEventPointRankings;
    Record getScoreEventHighScoreRankingDataParams;
    RankingMeta scoreEventHighScoreRankingMetaData;
    RecordList scoreEventHighScoreRankings;
    Record getTeamScoreEventSummaryParams;
    Record teamScoreEventSummaryData;
    RecordList teamScoreEventSummaryDatas;
    Record getTeamScoreEventPointRankingDataParams;
    RankingMeta teamScoreEventPointRankingMetaData;
    RecordList teamScoreEventPointRankings;
    Record getTeamScoreEventHighScoreRankingDataParams;
    RankingMeta teamScoreEventHighScoreRankingMetaData;
    RecordList teamScoreEventHighScoreRankings;
    Record postCampaignDataParams;
    Record campaignData;
    RecordList infoRankingShowInfo;
    Record postMigrationCodeParams;
    Record postMigrationFinishParams;
    Record localServerInfo;
    Record getNormalClearCountRankingDataParams;
    RankingMeta normalClearCountRankingMetaData;
    RecordList normalClearCountRankings;
    Record getNormalHighScoreRankingDataParams;
    RankingMeta normalHighScoreRankingMetaData;
    RecordList normalHighScoreRankings;
    RecordList makerListData;
    RecordList makerExcelListData;
    Record getCheersEventSummaryParams;
    Record cheersEventSummaryDateData;
    RecordList cheersEventSummaryWCData;
    RecordList cheersEventSummaryMCData;
    RecordList cheersEventSummaryMGData;
    Record cheersEventSummaryDateBData;
    RecordList cheersEventSummaryWCBData;
    RecordList cheersEventSummaryMCBData;
    RecordList cheersEventSummaryMGBData;
    Record getCheersEventRankingCharaParams;
    Record cheersEventRankingCharaData;
    RecordList cheersEventRankingWeeklyUserListData;
    RecordList cheersEventRankingMonthlyUserListData;
    Record getCheersEventRankingGroupParams;
    RecordList cheersEventSendUserResult;
    RecordList cheersEventSendTotalResult;
    Record cheersEventRankingGroupData;
    RecordList cheersEventRankingGroupWeeklyUserListData;
    RecordList cheersEventRankingGroupTotalUserListData;
    RecordList cheersEventRankingGroupMonthlyUserListData;
    Record getCheersEventSendParams;
    Record cheersEventSendData;
    Record getCheersEventUserCheerParams;
    Record cheersEventUserCheerData;
    RecordList cheersEventUserCheerResultList;
    RecordList cheersEventUserAngelList;
    int progressValue = 0;
    std::string oneTimeUrlEndpoint;
    int downloadRetryCount = 0;
    int oneTimeUrlRetryCount = 0;
    std::string profileUserId;
    Record userProfile;
    std::string violatorUserId;
    int violationReasonId = 0;
    Record getCoopEventStatusParams;
    Record coopEventStatusData;
    RecordList coopEventUserDataList;
    RecordList coopEventUserRank1List;
    RecordList coopEventUserRank2List;
    RecordList coopEventUserRank3List;
    RecordList coopEventUserOppRank1List;
    RecordList coopEventUserOppRank2List;
    RecordList coopEventUserOppRank3List;
    Record postCoopEventEntryParams;
    Record postCoopEventEntryData;
    Record postCoopEventSendParams;
    Record postCoopEventSendData;
    Record postCoopEventGiveStaminaParams;
    Record postCoopEventGiveStaminaData;
    Record postCoopEventGetStaminaParams;
    Record postCoopEventGetStaminaData;
    RecordList coopEventGiveStaminaUserList;
    std::shared_ptr<engine::network::Downloader> downloader;
    RecordList postDeletedCharaParams;
    Record postGachaResultParams;
    Record postExchangeResultParams;
    std::string savedPin;
    Record getResTutorialSizeParams;
    int savedResTutorialSize = 0;
    Record getResVersionSizeParams;
    int savedResVersionSize = 0;
    Record getResAllSizeParams;
    int savedResAllSize = 0;
    Record getResMusicSizeParams;
    int savedResMusicSize = 0;
    // The kind that the last token renewal sent again; a second "NG_TOKEN" for it ends in the alert.
    int replayedRequestKind = 0;
    // Fresh addresses asked for because the address held "%2B", in the current download.
    int plusSignRetryCount = 0;
    // Whole-file downloads after an empty member or file, in the current download.
    int emptyFileRetryCount = 0;

private:
    DataServer();

    // ---------------------------------------------------------------- request frame
    // A reply as the standard completion reads it.
    struct Reply {
        bool parsed = false;  // the body was non-empty and reached the JSON reader
        std::string body;     // trimmed
        json11::Json json;
        std::string status;
    };
    // POST of the body to the URL; authorized adds the one header line. loadingMode: the mode of
    // the loading overlay shown after sending, or -1 for none.
    void sendPost(const std::string& url, const std::string& body, Handler handler, bool authorized,
                  int loadingMode = 0);
    void sendGet(const std::string& url, Handler handler, int loadingMode = 0);
    // "AuthorizationOAuth: oauth_consumer_key=\"K\",oauth_token=\"T\"".
    static std::string authorizationHeader();
    // Steps 1 to 8 of the standard completion: overlay closed, pendingRequestKind 0, transport,
    // HTTP and empty-body failures (alert 31), JSON and status read, "NG_TOKEN" for kind > 0 (the
    // token cycle, bounded). True when the status is for the handler ("OK", endpoint codes and the
    // rest, which finishCompletion turns into alert 32).
    bool beginCompletion(engine::network::HttpResponse* response, int kind, Sender retry, Reply& reply);
    // Transport, HTTP status and emptiness checks only: true with the trimmed body, or alert 31.
    // A request held back because the account's keys could not be stored never left: the
    // save-failure notice in place of the alert, its button sending the request again.
    bool checkTransport(engine::network::HttpResponse* response, Sender retry, std::string& body);
    // A status the handler does not list: alert 32 with it.
    void finishCompletion(const Reply& reply, Sender retry);
    // The whole completion of a request whose reply carries nothing else: the event on "OK" (with
    // toProfile, to the scene and then the open profile panel), the invalid-input pop-up on the
    // endpoint's own rejection code (none when null), alert 32 otherwise.
    void completeWithEvent(engine::network::HttpResponse* response, int kind, Sender retry, const char* event,
                           const char* invalidInputCode = nullptr, bool toProfile = false);
    // The "NG_TOKEN" branch: one renewal per request in a row, then alert 32 "NG_TOKEN".
    void onStaleToken(int kind, Sender retry);
    // True (once) when this completion answers the request that the last token renewal sent again.
    bool takeRenewedKind(int kind);
    // beginCompletion with the emptying step: once the body has parsed (whatever it holds and
    // whatever its status), empty() runs before the handler looks at the status.
    bool beginEmptying(engine::network::HttpResponse* response, int kind, Sender retry, Reply& reply,
                       const std::function<void()>& empty);
    // The whole completion of an endpoint that keeps one record: emptied, filled with the keys
    // from the reply's top level on "OK", then the event.
    void completeRecord(engine::network::HttpResponse* response, int kind, Sender retry,
                        const std::vector<servertext::ReplyKey>& keys, Record& kept, const char* event);

    // ---------------------------------------------------------------- registration
    // The registration's pair "key"/"uid" of the reply stored as USER_ID (`what` names the store
    // in the log; the undecryptable alert otherwise), then "onGetServerUserIdComplete".
    void storeUserIdOfReply(const Reply& reply, Sender retry, const char* what);

    // ---------------------------------------------------------------- hand-over and backup
    // The refusal notice of an upload: "エラー", "データの送信に失敗しました。", the button's event.
    void showUploadRefusal(const char* event);
    // ---------------------------------------------------------------- chart-maker tool
    // A maker request that failed in transport (no response): the overlay closed, no kind pending
    // and the event sent in place of the alert. True when it was one.
    bool makerTransportFailed(engine::network::HttpResponse* response, const char* event);

    // ---------------------------------------------------------------- ranking pages
    // The whole completion of a ranking request: page and meta emptied once the body has parsed,
    // on "OK" the meta from the top level and one row per array element, in reply order, then the event.
    void completeRanking(engine::network::HttpResponse* response, int kind, Sender retry, const RankingKind& ranking,
                         RankingMeta& meta, RecordList& page, const char* event);
    // The refusal notice of the exchange and campaign points: "エラー", "不正な操作です。\n(code)".
    void showRefusalPopup(int code);

    // ---------------------------------------------------------------- coop replies
    // The whole completion of a coop request that keeps one map: emptied (with `alsoEmptied`)
    // once the body has parsed; on a status of the success set `fill` writes what the reply
    // leaves and the success event is sent (a `fill` that answers false has shown the
    // save-failure notice in its place, whose button stores again and then sends it); on one of
    // the refusals `refusedFill` (when given) runs and the failure event is sent, the map
    // otherwise left empty.
    struct CoopReplies {
        std::vector<std::string> success;
        std::vector<std::string> refused;
        const char* successEvent;
        const char* failureEvent;
    };
    void completeCoop(engine::network::HttpResponse* response, int kind, Sender retry, const CoopReplies& replies,
                      Record& kept, RecordList* alsoEmptied, const std::function<bool(const Reply&)>& fill,
                      const std::function<void(const Reply&)>& refusedFill = nullptr);

    // ---------------------------------------------------------------- screen
    static Base* runningBase();
    void showLoading(int mode);
    void closeLoading(bool silent = false);
    void showNetworkAlert(Sender retry);                           // code 31
    // The writes a reply brought: store() runs them (in one batch) and answers whether they were
    // stored; then `event`, the reply's completion, goes to the screen. Otherwise the status
    // members go back to what the database holds, one log line names `what`, and the save-failure
    // notice shows, never the network alert: its button runs store() again (it holds what the
    // reply brought, so nothing is asked of the server again), and only a stored run sends `event`.
    // `what` is a literal (the notice keeps it).
    void storeReply(const char* what, std::function<bool()> store, const std::string& event);
    // The same after a first store() that was not stored.
    void showReplyNotStored(const char* what, std::function<bool()> store, const std::string& event);
    void showErrorAlert(Sender retry, const std::string& text);    // code 32 with the text
    void showInvalidInputPopup();
    // An endpoint pop-up: the notice with one OK button that closes it and sends the selector's
    // event (none when empty).
    void showEndpointPopup(const std::string& title, const std::string& message,
                           const std::string& positiveSelector = "");
    // The completion of a request whose refusals show the titled notice with the status text in
    // place of alert 32: onOk runs on "OK" before the event.
    void completeWithNotice(engine::network::HttpResponse* response, int kind, Sender retry, const char* event,
                            const char* title, const std::function<void(const json11::Json&)>& onOk = {});
    // The three friend lists: the "friend" array read into the member on "OK", then the event.
    void completeUserList(engine::network::HttpResponse* response, int kind, Sender retry, RecordList& member,
                          bool withRegistDate, const char* isFriend, const char* event);
    void sendFriendAction(const char* path, Handler handler);
    void sendEvent(const std::string& name);
    // The event to the running scene and then, when its profile pop-up holds the profile panel,
    // to that panel.
    void sendProfileEvent(const std::string& name);
    // A zero-second delay and the call, as an action on the running main layer: the call runs on a
    // following frame, never inside the callback that schedules it.
    void runLater(std::function<void()> fn);

    // ---------------------------------------------------------------- downloads
    void startDownloadTask();
    bool resetDownload(bool oneFile, bool zipFile, const std::string& uri, const std::string& fileName,
                       const std::string& file, const std::string& saveDir, bool clearMasterCache);
    // The description part of resetDownload, without starting anything.
    void fillDownload(bool oneFile, bool zipFile, const std::string& uri, const std::string& fileName,
                      const std::string& file, const std::string& saveDir, bool clearMasterCache);
    // "cachePath": the temporary file under "resource/" for the described download.
    std::string downloadCachePath() const;
    // Unpacks the archive at the storage path. False when it could not be opened (the alert is up).
    void unpackZip(const std::string& storagePath);
    void storeSingleFile(const std::string& storagePath);
    void failDownload();          // overlay closed silently, pendingRequestKind 0, alert 31
    void redownloadEmptyFile();   // bounded whole-file download after an empty member or file
    void finishDownload(bool oneFile);

    // ---------------------------------------------------------------- sizes
    void onResSizeComplete(engine::network::HttpResponse* response, int kind, Sender retry, int& kept,
                           const char* event);
    void sendResSize(const std::string& path, Handler handler);
};
