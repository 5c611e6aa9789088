// DataServer: the reports a live sends after its end (score, song-record migration, profile and the
// point-event reports; the coop score report is with the coop event in DataServerCoop.cpp) and the
// other song reports (older score form, play counts). Every body is built when it is sent, from its
// params member, the player data and the stored settings.
#include <cstdio>
#include <utility>
#include <vector>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "net/ServerText.h"
#include "platform/network/HttpClient.h"

using engine::network::HttpClient;
using engine::network::HttpResponse;
using servertext::intField;
using servertext::JsonBody;
using servertext::textField;

namespace {
// A missing key or a value that is no number gives 0, as json11 does not throw here.
int replyInt(const json11::Json& json, const char* key) { return json[key].int_value(); }

// Difficulties 1 to 5 as the profile keys name them.
constexpr const char* kDifficultyNames[5] = {"easy", "normal", "hard", "expert", "mother"};

// What the player's own profile is made of.
struct OwnProfile {
    Record info;  // the status row
    // Per difficulty 1..5: songs cleared, songs with a full combo, clears in all.
    int clear[5] = {};
    // Counts songs, not combos: a song with three full combos adds 1.
    int fullCombo[5] = {};
    int play[5] = {};
};

// Goes through the song rows once and fills the three counter groups at index difficulty minus 1.
// Three rows of difficulty 3 with clear counts 0, 4 and 2 give clear[2] = 2 and play[2] = 6. The
// column key is spelled CELAR_COUNT throughout, so changing the spelling in one place would break
// the match with the rows.
OwnProfile readOwnProfile() {
    DataUser* user = DataUser::getInstance();
    OwnProfile own;
    own.info = user->userInfo_get();
    for (const Record& row : user->userMusic_get()) {
        const int d = intField(row, "DIFFICULTY");
        // The arrays have five places, so difficulty 0 or 6 would write to index -1 or 5, outside
        // them.
        if (d < 1 || d > 5) continue;
        const int clears = intField(row, "CELAR_COUNT");
        if (clears > 0) ++own.clear[d - 1];
        if (intField(row, "FULL_COMBO_COUNT") > 0) ++own.fullCombo[d - 1];
        own.play[d - 1] += clears;
    }
    return own;
}

// The fifteen counters under their profile keys, in body order.
std::vector<std::pair<std::string, int>> profileCounters(const OwnProfile& own) {
    // Each key is a group prefix joined to a difficulty name, so d = 2 gives "clearcounthard",
    // "fullcombohard" and "playcounthard". The request body and the pop-up's record both take
    // their counters from this list, which keeps their keys and values the same.
    std::vector<std::pair<std::string, int>> out;
    for (int d = 0; d < 5; ++d) out.emplace_back(std::string("clearcount") + kDifficultyNames[d], own.clear[d]);
    for (int d = 0; d < 5; ++d) out.emplace_back(std::string("fullcombo") + kDifficultyNames[d], own.fullCombo[d]);
    for (int d = 0; d < 5; ++d) out.emplace_back(std::string("playcount") + kDifficultyNames[d], own.play[d]);
    return out;
}

// Carries only the comment and the counters; the plates appear in the pop-up's record but are not
// sent here.
std::string ownProfileBody(const OwnProfile& own) {
    JsonBody body;
    body.text("comment", textField(own.info, "COMMENT"));
    for (const auto& [key, value] : profileCounters(own)) body.quoted(key, value);
    return body.str();
}

// The profile the pop-up shows before the server has it: texts for the comment and the plates,
// integers for the rest.
Record ownProfileRecord(const OwnProfile& own) {
    const Record plate = DataUser::getInstance()->userPlateItem_getActive();
    Record profile;
    profile["comment"] = textField(own.info, "COMMENT");
    // This plate id comes from the status row, while "p_plateid" below comes from the active plate
    // item; the two are read separately and need not agree.
    profile["plateid"] = textField(own.info, "PLATE_ID");
    profile["p_eventid"] = std::to_string(intField(plate, "EVENT_ID"));
    profile["p_girlid"] = std::to_string(intField(plate, "GIRL_ID"));
    profile["p_ranknum"] = std::to_string(intField(plate, "RANK_NUM"));
    profile["p_plateid"] = std::to_string(intField(plate, "PLATE_ID"));
    profile["editstatus"] = 0;
    for (const auto& [key, value] : profileCounters(own)) profile[key] = value;
    profile["requestedstatus"] = 0;
    profile["requestingstatus"] = 0;
    return profile;
}
}  // namespace

// ===================================================================================== bodies

std::string DataServer::scoreBody() {
    // The song's values come from the kept params, so a repeated request reports the same song;
    // the autoplay switch is read anew at each sending.
    return JsonBody()
        .quotedFields(postScoreParams, {{"eventid", "EVENT_ID"},
                                        {"musicid", "MUSIC_ID"},
                                        {"difficulty", "DIFFICULTY"},
                                        {"highscore", "HIGHSCORE"},
                                        {"clearcount", "CLEAR_COUNT"},
                                        {"first", "FIRST"}})
        .quoted("autoplay", AppData::getInt("AUTOPLAY_SWITCH"))
        .quoted("os", 2)
        .str();
}

std::string DataServer::scoreOldBody() {
    return JsonBody()
        .quotedFields(postScoreParams,
                      {{"eventid", "EVENT_ID"}, {"musicid", "MUSIC_ID"}, {"difficulty", "DIFFICULTY"}, {"score", "SCORE"}})
        .str();
}

std::string DataServer::playCountBody() {
    DataUser* user = DataUser::getInstance();
    // Starts at zero, so a difficulty without a summary row is still reported, as 0. Rows are
    // assigned and not added up, so of two rows with the same difficulty the later one counts.
    // Difficulty 5 has no key in this body and is passed over.
    int totals[4] = {};
    for (const Record& row : user->userMusicPlaySummary_get()) {
        const int d = intField(row, "DIFFICULTY");
        if (d >= 1 && d <= 4) totals[d - 1] = intField(row, "CELAR_COUNT");
    }
    return JsonBody()
        .quoted("userrank", intField(user->userInfo_get(), "USER_RANK"))
        .quoted("totaleasyclearcount", totals[0])
        .quoted("totalnormalclearcount", totals[1])
        .quoted("totalhardclearcount", totals[2])
        .quoted("totalexpertclearcount", totals[3])
        .str();
}

std::string DataServer::migrateBody() {
    // The stored number counts the steps already accepted, and each step sends one difficulty:
    // with 2 stored, the songs of difficulty 3 go out.
    const int n = AppData::getInt("SAVED_MIGRATE_DIFFICULTY");
    std::string body = "{\"migrate\": [";
    bool first = true;
    for (const Record& row : DataUser::getInstance()->userMusic_get(n + 1)) {
        const int high = intField(row, "HIGH_SCORE"), clears = intField(row, "CELAR_COUNT");
        // Songs with neither a score nor a clear are left out. If that drops them all, the body is
        // an empty "migrate" list and is sent all the same, so an "OK" can still move the
        // migration on to the next difficulty.
        if (high == 0 && clears == 0) continue;
        // The comma goes before each entry but the first, and "first" changes only after the skip
        // above, so skipped rows leave no stray comma.
        if (!first) body += ",";
        first = false;
        // The values are integers put between quotes, so nothing needs escaping; "ei" is 0 for
        // each song.
        body += format("{\"ei\":\"%d\",\"mi\":\"%d\",\"dc\":\"%d\",\"hs\":\"%d\",\"cc\":\"%d\"}", 0,
                       intField(row, "MUSIC_ID"), intField(row, "DIFFICULTY"), high, clears);
    }
    return body + "]}";
}

std::string DataServer::userProfileBody() { return ownProfileBody(readOwnProfile()); }

// ===================================================================================== senders

void DataServer::postScore(Record params) {
    // The params are kept in the member before the overload without arguments sends them. That
    // overload is also the retry sender, and a retry has no other source for the values.
    postScoreParams = std::move(params);
    postScore();
}
void DataServer::postScore() {
    sendPost(Manager::getEnvApiUrl("/music/send/"), scoreBody(), &DataServer::onPostScoreComplete, true);
}

void DataServer::postScoreOld(Record params) {
    // Shares its member with postScore, so starting either report replaces the values a retry of
    // the other would send.
    postScoreParams = std::move(params);
    postScoreOld();
}
void DataServer::postScoreOld() {
    sendPost(Manager::getEnvApiUrl("/score/send/"), scoreOldBody(), &DataServer::onPostScoreOldComplete, true);
}

void DataServer::migrateUserMusic() {
    sendPost(Manager::getEnvApiUrl("/music/migrate/"), migrateBody(), &DataServer::onMigrateUserMusicComplete, true);
}

void DataServer::postPlayCount() {
    sendPost(Manager::getEnvApiUrl("/summary/playcount/"), playCountBody(), &DataServer::onPostPlayCountComplete,
             true);
}

void DataServer::postUserProfile() {
    // Read once and used for both the pop-up's record and the body, so what the player sees
    // matches what is sent.
    const OwnProfile own = readOwnProfile();
    // The profile page stores "IS_PROFILE_SEND" once the server has the profile; until then it
    // shows the player's own data.
    if (!AppData::getBool("IS_PROFILE_SEND")) userProfile = ownProfileRecord(own);
    sendPost(Manager::getEnvApiUrl("/user/profupdate/"), ownProfileBody(own), &DataServer::onPostUserProfileComplete,
             true);
}

void DataServer::postScoreEventData(Record params) {
    postScoreEventDataParams = std::move(params);
    postScoreEventData();
}
void DataServer::postScoreEventData() {
    // Only the event id is written with quoted; points and score go in as numbers, unlike in the
    // song reports above, where each value is quoted.
    const Record& p = postScoreEventDataParams;
    std::string body = JsonBody()
                           .quoted("eventid", intField(p, "EVENT_ID"))
                           .number("eventpoint", intField(p, "EVENT_POINT"))
                           .number("score", intField(p, "SCORE"))
                           .str();
    sendPost(Manager::getEnvApiUrl("/scoreevent/score/"), body, &DataServer::onPostScoreEventDataComplete, true);
}

void DataServer::postExchangeEventData(Record params) {
    postExchangeEventDataParams = std::move(params);
    postExchangeEventData();
}
void DataServer::postExchangeEventData() {
    const Record& p = postExchangeEventDataParams;
    std::string body =
        JsonBody().quoted("eventid", intField(p, "EVENT_ID")).number("eventpoint", intField(p, "EVENT_POINT")).str();
    sendPost(Manager::getEnvApiUrl("/exchangeevent/point/"), body, &DataServer::onPostExchangeEventDataComplete, true);
}

void DataServer::postTeamScoreEventData(Record params) {
    postTeamScoreEventDataParams = std::move(params);
    postTeamScoreEventData();
}
void DataServer::postTeamScoreEventData() {
    const Record& p = postTeamScoreEventDataParams;
    std::string body = JsonBody()
                           .quoted("eventid", intField(p, "EVENT_ID"))
                           .number("eventpoint", intField(p, "EVENT_POINT"))
                           .number("score", intField(p, "SCORE"))
                           .number("teamid", intField(p, "TEAM_ID"))
                           .str();
    sendPost(Manager::getEnvApiUrl("/teamscoreevent/score/"), body, &DataServer::onPostTeamScoreEventDataComplete,
             true);
}

// ===================================================================================== handlers

void DataServer::onPostScoreComplete(HttpClient*, HttpResponse* response) {
    // postScore has two overloads, and the cast to Sender picks the one without arguments.
    // Completions whose sender has a single form need no cast.
    completeWithEvent(response, RequestKind::kPostScore, static_cast<Sender>(&DataServer::postScore),
                      "onPostScoreComplete");
}

void DataServer::onPostScoreOldComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostScoreOld, static_cast<Sender>(&DataServer::postScoreOld),
                      "onPostScoreOldComplete");
}

void DataServer::onPostPlayCountComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostPlayCount, &DataServer::postPlayCount, "onPostPlayCountComplete");
}

void DataServer::onMigrateUserMusicComplete(HttpClient*, HttpResponse* response) {
    // Never an alert: whatever fails, the live's chain goes on and the next live sends the step.
    // A stale token is renewed once; refused again, the step ends like any other failure.
    closeLoading();
    pendingRequestKind = 0;
    // Asked before the reply is read, so the answer is at hand below: when it is true, a second
    // "NG_TOKEN" falls through to the closing event and cannot start another renewal round.
    const bool afterRenewal = takeRenewedKind(RequestKind::kMigrateUserMusic);
    std::string body;
    // With no response, a failed transfer or a code other than 200 the body stays empty, and the
    // handler goes straight to the closing event.
    if (response && response->isSucceed() && response->getResponseCode() == 200)
        body = Manager::trim(response->getResponseDataString());
    if (!body.empty()) {
        std::string error;
        // Text that cannot be parsed gives a null value whose "status" reads as an empty string.
        // It matches neither status below and so ends like a failure, with the stored step
        // unchanged.
        json11::Json json = json11::Json::parse(body, error);
        const std::string status = json["status"].string_value();
        if (status == "NG_TOKEN" && !afterRenewal)
            return onStaleToken(RequestKind::kMigrateUserMusic, &DataServer::migrateUserMusic);
        if (status == "OK") {
            // Only "OK" advances the step; after any other outcome the same difficulty is sent
            // again next time. The steps run from 0 to 4: when step 4, difficulty 5, is accepted,
            // 5 is stored and the migration is marked as ended.
            const int m = AppData::getInt("SAVED_MIGRATE_DIFFICULTY");
            AppData::setInt("SAVED_MIGRATE_DIFFICULTY", m + 1);
            if (m >= 4) AppData::setBool("SAVED_MIGRATE_USER_MUSIC_IS_END", true);
        }
    }
    sendEvent("onMigrateUserMusicComplete");
}

void DataServer::onPostUserProfileComplete(HttpClient*, HttpResponse* response) {
    completeWithEvent(response, RequestKind::kPostUserProfile, &DataServer::postUserProfile,
                      "onPostUserProfileComplete", "12502", true);
}

void DataServer::onPostScoreEventDataComplete(HttpClient*, HttpResponse* response) {
    completeRecord(response, RequestKind::kPostScoreEventData, static_cast<Sender>(&DataServer::postScoreEventData),
                   {{"totaleventpoint"}, {"highscore"}}, scoreEventData, "onPostScoreEventDataComplete");
}

void DataServer::onPostExchangeEventDataComplete(HttpClient*, HttpResponse* response) {
    Sender retry = static_cast<Sender>(&DataServer::postExchangeEventData);
    Reply reply;
    if (!beginEmptying(response, RequestKind::kPostExchangeEventData, retry, reply, [this] { exchangeEventData.clear(); }))
        return;
    // Any status but "OK" leaves here, before the exchange code is read, and takes the same retry
    // sender along.
    if (reply.status != "OK") return finishCompletion(reply, retry);
    // The code is looked at, never kept; 400 and 401 refuse the operation.
    const int code = replyInt(reply.json, "exchagestatus");
    if (code == 400 || code == 401) return showRefusalPopup(code);
    // Stored before the events are sent, so a listener to any of the four finds the new points in
    // place. The refusals above return earlier and store nothing.
    exchangeEventData["eventpoint"] = replyInt(reply.json, "eventpoint");
    // 201 and 202 share one event, so its name alone does not tell a listener which of them came;
    // 300 and 301 each have their own.
    if (code == 201 || code == 202) return sendEvent("onPostExchangeEventDataComplete20x");
    if (code == 300) return sendEvent("onPostExchangeEventDataComplete300");
    if (code == 301) return sendEvent("onPostExchangeEventDataComplete301");
    sendEvent("onPostExchangeEventDataComplete");
}

void DataServer::onPostTeamScoreEventDataComplete(HttpClient*, HttpResponse* response) {
    // Works like the score event's completion but also reads the team id from the reply, and fills
    // a record of its own, so the two events do not overwrite each other's totals.
    completeRecord(response, RequestKind::kPostTeamScoreEventData,
                   static_cast<Sender>(&DataServer::postTeamScoreEventData),
                   {{"totaleventpoint"}, {"highscore"}, {"teamid"}}, teamScoreEventData,
                   "onPostTeamScoreEventDataComplete");
}
