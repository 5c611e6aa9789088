// Every replayable request of the client against the development server: each kind's sender runs
// with the parameters its screen gives, and the server must answer it (no 404, no refusal, no
// alert or notice on the screen, the kind's completion event), one log line per request. Then
// each body the client wrote is broken (not JSON, cut off, an array, every member missing in
// turn, every member of another type) and the server must refuse it with that endpoint's
// invalid-input status, never crash or take it.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServerFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "support/FrameFixture.h"

using nlohmann::json;

namespace {

// One row of the table: how to prepare a request kind and which status its endpoint gives a
// malformed body. A row that names no refusal takes kInvalidInput from the default member value,
// so a kind needs a third value only when its endpoint answers with a status of its own, as
// kPostUserInfo does with "12302".
struct Kind {
    int kind;
    // Sets the members the sender reads, as the calling screen does.
    std::function<void(DataServer&)> prepare;
    // The status that refuses a broken body.
    const char* refusal = devserver::kInvalidInput;
};

// Kinds whose endpoints another change brings to the development server; they are left out until
// it has landed.
const std::set<int> kPending = {RequestKind::kGetServerUserProfile, RequestKind::kPostViolationReport};

// Builds the rows the test looks up by kind number. Row order has no effect on the run: the test
// copies the rows into a map and walks the kinds in ascending number. Two rows with the same kind
// would not be reported; the map keeps the first. Rows for kinds listed in kPending may stand here
// already, since the test skips those before the lookup.
std::vector<Kind> kinds() {
    // For senders that need no member of DataServer set beforehand; prepare must still be
    // callable, because send() calls it without a check.
    auto none = [](DataServer&) {};
    auto friendId = [](DataServer& ds) { ds.searchUserId = "200000003"; };
    // The shared parameter records are captured by value in the rows below, because the lambdas
    // run after this function has returned and its locals are gone.
    const Record page = {{"EVENT_ID", 1}, {"OFFSET", 0}, {"COUNT", 10}};
    const Record teamPage = {{"EVENT_ID", 2}, {"OFFSET", 0}, {"COUNT", 10}, {"TEAM_ID", 1}};
    const Record songPage = {{"EVENT_ID", 0}, {"MUSIC_ID", 1}, {"DIFFICULTY", 2}, {"OFFSET", 0}, {"COUNT", 10}};
    return {
        {RequestKind::kPostUserInfo, none, "12302"},
        {RequestKind::kPostPartyInfo, none},
        {RequestKind::kPostLoginInfo, none},
        {RequestKind::kGetServerFriendSummary, none},
        {RequestKind::kGetServerGuestList, none},
        {RequestKind::kGetServerFriendList, none},
        {RequestKind::kGetServerRequestingFriendList, none},
        {RequestKind::kGetServerRequestedFriendList, none},
        {RequestKind::kSearchServerFriendInfo, friendId},
        {RequestKind::kMultiSearchServerFriendInfo, [](DataServer& ds) { ds.multiSearchUserIds = {"200000001", "200000003"}; }},
        {RequestKind::kPostFriendRequest, friendId},
        {RequestKind::kPostFriendCancel, friendId},
        {RequestKind::kPostFriendAccept, friendId},
        {RequestKind::kPostFriendRefuse, friendId},
        {RequestKind::kPostFriendRemove, friendId},
        {RequestKind::kPostScoreOld,
         [](DataServer& ds) { ds.postScoreParams = {{"EVENT_ID", 0}, {"MUSIC_ID", 1}, {"DIFFICULTY", 2}, {"SCORE", 4567}}; }},
        {RequestKind::kPostScore,
         [](DataServer& ds) {
             // Same member as the row above fills. Assigning a whole record replaces the earlier
             // one, so the old SCORE entry cannot leak into this request, or these entries into
             // that one, whichever kind runs first.
             ds.postScoreParams = {{"EVENT_ID", 0},       {"MUSIC_ID", 1},    {"DIFFICULTY", 2},
                                   {"HIGHSCORE", 4567}, {"CLEAR_COUNT", 1}, {"FIRST", 1}};
         }},
        {RequestKind::kMigrateUserMusic, none},
        {RequestKind::kPostPlayCount, none},
        {RequestKind::kPostPurchaseSummary, none},
        {RequestKind::kSearchServerPresentCode, [](DataServer& ds) { ds.presentCode = "DEVTEST"; }},
        {RequestKind::kGetServerPresentSupport, none},
        {RequestKind::kPostScoreEventData,
         [](DataServer& ds) { ds.postScoreEventDataParams = {{"EVENT_ID", 1}, {"EVENT_POINT", 120}, {"SCORE", 5000}}; }},
        {RequestKind::kGetScoreEventSummary, [](DataServer& ds) { ds.getScoreEventSummaryParams = {{"EVENT_ID", 1}}; }},
        {RequestKind::kGetScoreEventPointRankingData, [page](DataServer& ds) { ds.getScoreEventPointRankingDataParams = page; }},
        {RequestKind::kGetScoreEventHighScoreRankingData,
         [page](DataServer& ds) { ds.getScoreEventHighScoreRankingDataParams = page; }},
        {RequestKind::kPostExchangeEventData,
         [](DataServer& ds) { ds.postExchangeEventDataParams = {{"EVENT_ID", 5}, {"EVENT_POINT", 0}}; }},
        {RequestKind::kPostCampaignData,
         [](DataServer& ds) { ds.postCampaignDataParams = {{"CAMPAIGN_ID", 1}, {"CAMPAIGN_POINT", 1}}; }},
        {RequestKind::kPostUserData, none},
        {RequestKind::kPostMigrationCode,
         [](DataServer& ds) {
             // The code is read when this row's turn comes, not when the table is built, so it is
             // whatever AppData holds after the kinds that ran before it.
             ds.postMigrationCodeParams = {{"MIGRATION_CODE", AppData::getString("continueCode")}, {"FINISH", 0}, {"DO", 0}};
         }},
        {RequestKind::kPostMigrationFinish,
         [](DataServer& ds) {
             ds.postMigrationFinishParams = {{"MIGRATION_CODE", AppData::getString("continueCode")}, {"FINISH", 1}};
         }},
        {RequestKind::kCheckMigrated, none},
        {RequestKind::kPostTeamScoreEventData,
         [](DataServer& ds) {
             ds.postTeamScoreEventDataParams = {{"EVENT_ID", 2}, {"EVENT_POINT", 120}, {"SCORE", 5000}, {"TEAM_ID", 1}};
         }},
        {RequestKind::kGetTeamScoreEventSummary, [](DataServer& ds) { ds.getTeamScoreEventSummaryParams = {{"EVENT_ID", 2}}; }},
        {RequestKind::kGetTeamScoreEventPointRankingData,
         [teamPage](DataServer& ds) { ds.getTeamScoreEventPointRankingDataParams = teamPage; }},
        {RequestKind::kGetTeamScoreEventHighScoreRankingData,
         [](DataServer& ds) { ds.getTeamScoreEventHighScoreRankingDataParams = {{"EVENT_ID", 2}, {"OFFSET", 0}, {"COUNT", 10}}; }},
        {RequestKind::kGetServerUserProfile, [](DataServer& ds) { ds.profileUserId = "200000001"; }},
        {RequestKind::kPostUserProfile, none, "12502"},
        {RequestKind::kPostViolationReport,
         [](DataServer& ds) {
             // This sender takes two separate members instead of one parameter record. The row is
             // not used while its kind is listed in kPending.
             ds.violatorUserId = "200000001";
             ds.violationReasonId = 1;
         }},
        {RequestKind::kGetNormalClearCountRankingData,
         [songPage](DataServer& ds) { ds.getNormalClearCountRankingDataParams = songPage; }},
        {RequestKind::kGetNormalHighScoreRankingData,
         [songPage](DataServer& ds) { ds.getNormalHighScoreRankingDataParams = songPage; }},
        {RequestKind::kPostDeletedChara,
         [](DataServer& ds) {
             // The extra pair of braces matters: the parameter is a list of records, here with a
             // single character in it.
             ds.postDeletedCharaParams = {{{"CHARA_ID", 1001}, {"STATUS", 0}, {"AWAKE_STATUS", 0}, {"LEVEL", 3},
                                           {"LEVEL_EXP", 20}, {"LOVE", 0}, {"LUCK", 0}, {"SKILL_LEVEL", 1},
                                           {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 1700000000}, {"REASON_ID", 2}}};
         }},
        {RequestKind::kPostGachaResult,
         [](DataServer& ds) {
             ds.postGachaResultParams = {{"GACHA_ID", 1},      {"GACHA_TYPE", 0},       {"GACHA_WAY", 1}, {"GACHA_COUNT", 1},
                                         {"USE_ITEM_TYPE", 0}, {"USE_ITEM_COUNT", 250}, {"RESULT", "1001"}};
         }},
        {RequestKind::kPostExchangeResult,
         [](DataServer& ds) {
             ds.postExchangeResultParams = {{"EXCHANGE_ID", 1003},      {"EXCHANGE_TYPE", 1},   {"EXCHANGE_COUNT", 1},
                                            {"USE_ITEM_TYPE", 0},       {"USE_ITEM_COUNT", 0},  {"EXCHANGE_WAY", "1003 <- 1001"},
                                            {"RESULT", "1003 <- 1001"}};
         }},
        {RequestKind::kPostDataBackup, none},
        {RequestKind::kChartMakerTool, none},
        {RequestKind::kGetCheersEventSummary,
         [](DataServer& ds) {
             // GIRLS and EVENTS are strings that hold JSON text, not nested records. EVENTS has
             // two objects joined by a comma without enclosing brackets, so it is not a JSON
             // document by itself.
             ds.getCheersEventSummaryParams = {{"EVENT_ID", 0},
                                               {"GIRLS", R"({"eid": 2, "gid": 5, "up": 0})"},
                                               {"EVENTS", R"({"eid": 1, "up": 0},{"eid": 2, "up": 0})"},
                                               {"GET_ENABLE_EVENTS", ""}};
         }},
        {RequestKind::kGetCheersEventRankingChara,
         [](DataServer& ds) { ds.getCheersEventRankingCharaParams = {{"EVENT_ID", 2}, {"GIRL_ID", 5}}; }},
        {RequestKind::kGetCheersEventRankingGroup, [](DataServer& ds) { ds.getCheersEventRankingGroupParams = {{"EVENT_ID", 2}}; }},
        {RequestKind::kGetCheersEventSend,
         [](DataServer& ds) {
             ds.getCheersEventSendParams = {{"EVENT_ID", 2}, {"GROUP_ID", 1}, {"GIRL_ID", 5}, {"SCORE", 30},
                                            {"CURRENT_TOTAL_POINT", 0}};
         }},
        {RequestKind::kGetCheersEventUserCheer,
         [](DataServer& ds) { ds.getCheersEventUserCheerParams = {{"EVENT_ID", 2}, {"STEP", 0}, {"WITHANGEL", true}}; }},
        {RequestKind::kGetPin, none},
        {RequestKind::kGetResTutorialSize, none},
        {RequestKind::kGetResVersionSize,
         [](DataServer& ds) { ds.getResVersionSizeParams = {{"TO_VERSION", devserver::kResourceVersion}, {"FROM_VERSION", 0}}; }},
        {RequestKind::kGetResAllSize, [](DataServer& ds) { ds.getResAllSizeParams = {{"VERSION", devserver::kResourceVersion}}; }},
        {RequestKind::kGetResMusicSize, [](DataServer& ds) { ds.getResMusicSizeParams = {{"ID", 2}}; }},
        {RequestKind::kGetCoopEventStatus,
         [](DataServer& ds) { ds.getCoopEventStatusParams = {{"EVENT_ID", 1}, {"GET_LIST", 1}, {"MODIFY", 1}}; }},
        {RequestKind::kPostCoopEventEntry, [](DataServer& ds) { ds.postCoopEventEntryParams = {{"EVENT_ID", 1}}; }},
        {RequestKind::kPostCoopEventSend,
         [](DataServer& ds) {
             // The category scores are floating-point values, one of them with a fraction, unlike
             // the whole-number scores in the other rows.
             ds.postCoopEventSendParams = {{"EVENT_ID", 1}, {"CATEGORY_SCORE_1", 1234.4}, {"CATEGORY_SCORE_2", 12.0},
                                           {"CATEGORY_SCORE_3", 1.0}};
         }},
        {RequestKind::kPostCoopEventGiveStamina,
         [](DataServer& ds) {
             ds.postCoopEventGiveStaminaParams = {{"EVENT_ID", 1}, {"COOPROOM_ID", 1}, {"TEAM_ID", 1}, {"TO_USERINFOID", 9},
                                                  {"STAMINA", 5},   {"TYPE", 2},        {"CONSUME", 1000}};
         }},
        {RequestKind::kPostCoopEventGetStamina,
         [](DataServer& ds) {
             ds.postCoopEventGetStaminaParams = {{"EVENT_ID", 1}, {"COOPROOM_ID", 1}, {"TEAM_ID", 1}, {"STAMINA", 3},
                                                 {"STAMINA_MAX", 40}};
         }},
    };
}

// The chart-maker tool's requests are recorded under one kind that the replay does not re-run:
// its first request stands for it.
DataServer::Sender senderOf(int kind) {
    if (kind == RequestKind::kChartMakerTool) return &DataServer::getMakerList;
    // May be null for a kind without a sender. The test checks for that before it calls send(),
    // which calls through the pointer unchecked.
    return DataServer::senderOfKind(kind);
}

// Reaches the server in two ways: send() goes through the client's own sender and watches the
// scene for the outcome, while statusOf() posts a raw body past the client, so a refusal there
// raises no event or overlay on the layer.
class RequestKindsTest : public devservertest::DevServerTest {
protected:
    // The request as the server received it, so statusOf() can post to the same path again. An
    // empty path marks a kind that did not make exactly one request.
    struct Sent {
        std::string path;
        std::string body;
    };
    // Runs the kind's sender until its completion; the request it made (an empty path when none).
    Sent send(testsupport::RecordingBase* layer, const Kind& k) {
        DataServer* ds = DataServer::getInstance();
        k.prepare(*ds);
        // The request count and the layer's event list keep growing over the whole run, so both
        // are noted before the sender starts and only the difference is judged.
        const size_t requests = server->loopback().requestCount();
        const size_t events = layer->events.size();
        (ds->*senderOf(k.kind))();
        // An alert or a pop-up also ends the wait, so a refused request fails quickly instead of
        // using up the time limit. The check is an EXPECT because the fatal ASSERT macros cannot
        // be used in a function that returns a value.
        EXPECT_TRUE(runUntil([&] {
            return layer->events.size() > events || layer->getChildByTag(OverlayTag::kAlert) != nullptr ||
                   layer->getChildByTag(OverlayTag::kPopup) != nullptr;
        })) << "no completion";
        // Lets background work and queued main-thread callbacks finish after the first event.
        // Otherwise a late overlay or a follow-up request would be counted against the next kind.
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr) << "an alert";
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr) << "a notice";
        // Still needed after the wait, which may have ended on an overlay with no event.
        EXPECT_GT(layer->events.size(), events) << "no completion event";
        // A failed kind leaves no overlay for the next one.
        layer->removeChildByTag(OverlayTag::kAlert);
        layer->removeChildByTag(OverlayTag::kPopup);
        // Exactly one request must have been added. With 7 before, 8 passes; 9 fails and reports
        // "requests sent: 2", and an unchanged 7 reports 0. The empty result then keeps the kind
        // out of the broken-body checks.
        if (server->loopback().requestCount() != requests + 1) {
            ADD_FAILURE() << "requests sent: " << server->loopback().requestCount() - requests;
            return {};
        }
        // The last request is certain to be this kind's, since the count has just been found to
        // have grown by one.
        const testsupport::ReceivedRequest request = server->loopback().lastRequest();
        return {request.path, request.body};
    }
    // Turns each outcome into text, so that a failed comparison shows what happened: a dropped
    // connection gives "no answer", a 404 gives "HTTP 404", and a reply without a string status
    // gives "no status". None of these equals a refusal code, so a crash or a missing route cannot
    // pass as a refusal.
    std::string statusOf(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", server->port());
        auto reply = client.Post(path, body, "application/json");
        if (!reply) return "no answer";
        if (reply->status != 200) return "HTTP " + std::to_string(reply->status);
        // With exceptions turned off, text that is not JSON parses to a discarded value, which is
        // not an object and so ends as "no status".
        const json parsed = json::parse(reply->body, nullptr, false);
        // The order of the tests matters: reading an absent key from a const json object is
        // undefined, so contains() has to come before the subscript.
        if (!parsed.is_object() || !parsed.contains("status") || !parsed["status"].is_string()) return "no status";
        return parsed["status"].get<std::string>();
    }
};

// Runs in two stages. First the kinds are sent through the client one after another and their
// requests kept; then the kept bodies are broken and posted again. The log is compared between the
// stages, before the broken posts add lines of their own.
TEST_F(RequestKindsTest, EveryKindIsAnsweredAndItsBrokenBodiesRefused) {
    testsupport::RecordingBase* layer = runRecordingScene();
    DataUser::getInstance()->isTutorialEnd = true;
    std::map<int, Kind> table;
    for (const Kind& k : kinds()) table.emplace(k.kind, k);
    std::map<int, Sent> sent;
    // Walks the whole number range instead of the table, so a kind added to RequestKind without a
    // row here is reported as a failure and not silently left out.
    for (int kind = RequestKind::kFirst; kind <= RequestKind::kLast; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        if (kPending.count(kind)) continue;
        auto it = table.find(kind);
        // Records the failure and goes on, so one missing row does not hide the results of the
        // remaining kinds.
        if (it == table.end()) {
            ADD_FAILURE() << "no row for the kind";
            continue;
        }
        if (senderOf(kind) == nullptr) {
            ADD_FAILURE() << "no sender for the kind";
            continue;
        }
        const Sent request = send(layer, it->second);
        // Kinds whose send failed are already reported; without a path there is nothing to post
        // broken bodies to.
        if (!request.path.empty()) sent.emplace(kind, request);
    }
    // One line per request: its method and path.
    const std::vector<std::string> lines = server->logLines();
    // Fatal on purpose: the loop below uses one index for both lists, so unequal lengths could
    // read past the end of the requests.
    ASSERT_EQ(lines.size(), server->loopback().requestCount());
    const std::vector<testsupport::ReceivedRequest> requests = server->loopback().requests();
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], requests[i].method + " " + requests[i].path);

    for (const auto& [kind, request] : sent) {
        // The reference binds to a temporary string made from the row's character pointer, which
        // lives until the end of this iteration. The lookup cannot throw, because a kind gets into
        // sent only after its row was found.
        const std::string& refusal = table.at(kind).refusal;
        SCOPED_TRACE("kind " + std::to_string(kind) + " " + request.path + " " + request.body);
        const json body = json::parse(request.body, nullptr, false);
        if (!body.is_object() || body.empty()) continue;  // no body, or "{}" to the tool
        for (const char* broken : {"", "not json", "{\"truncated", "[1,2]"})
            EXPECT_EQ(statusOf(request.path, broken), refusal) << broken;
        // Each post carries one fault: the loop walks the untouched body and changes a fresh copy,
        // so a refusal can be put down to the named key. A body with three members gets the four
        // malformed texts above plus two posts per member, ten in all.
        for (const auto& [key, value] : body.items()) {
            json missing = body;
            missing.erase(key);
            EXPECT_EQ(statusOf(request.path, missing.dump()), refusal) << "without " << key;
            json wrongType = body;
            // An array holding an empty object is neither a number, a string, a boolean nor an
            // object. Where the member is itself a list, the outer type still matches, and the
            // refusal depends on the server looking at the elements.
            wrongType[key] = json::array({json::object()});
            EXPECT_EQ(statusOf(request.path, wrongType.dump()), refusal) << key << " of another type";
        }
    }
}

}  // namespace
