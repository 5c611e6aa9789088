// The live score and song reports: bodies byte for byte, the autoplay switch read on retry, the
// song-record migration steps (never an alert, the stored step only moved on "OK", one token
// renewal) and the clear counts.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;

// The base setup runs first, then the song records are cleared, so the migration lists and clear
// sums below hold just the rows that a test adds itself.
class SongReportsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        userdb::UserDb::write("DELETE FROM userMusic");
    }
    const std::string migrate = apiPath("/music/migrate/");

    // One migration step against the reply; the event must arrive and no alert be up.
    void migrationStep(ScriptedReply reply) {
        server.reply(migrate, std::move(reply));
        // Events pile up in the layer over a test, so the count is taken before the call and the
        // wait asks for one more. That lets a test run several steps in a row.
        const int before = count(layer->events, "onMigrateUserMusicComplete");
        ds()->migrateUserMusic();
        // A failed ASSERT leaves this helper, not the calling test, which then goes on to its own
        // checks.
        ASSERT_TRUE(waitEvent("onMigrateUserMusicComplete", before + 1));
        // The overlay checks wait until after settle(), so that an alert or loading layer put up
        // just after the event is caught too.
        settle();
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    }
    static int counter() { return AppData::getInt("SAVED_MIGRATE_DIFFICULTY"); }
    static bool ended() { return AppData::getBool("SAVED_MIGRATE_USER_MUSIC_IS_END"); }
};

TEST_F(SongReportsTest, ScoreRetryReadsTheAutoplaySwitchAgainAndTheOldFormSharesTheArguments) {
    const std::string path = apiPath("/music/send/");
    AppData::setInt("AUTOPLAY_SWITCH", 1);
    server.reply(path, ScriptedReply::json("", 500));
    // Text and number arguments alike go out as quoted strings. The switch is not among the
    // arguments: the body takes it from AppData.
    ds()->postScore({{"EVENT_ID", "0"}, {"MUSIC_ID", 12}, {"DIFFICULTY", 3}, {"HIGHSCORE", 98000},
                     {"CLEAR_COUNT", 4}, {"FIRST", 0}});
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(server.lastRequest(path).body,
              R"({"eventid":"0","musicid":"12","difficulty":"3","highscore":"98000","clearcount":"4","first":"0",)"
              R"("autoplay":"1","os":"2"})");

    // The switch changes between the failed send and the retry. The second body differs in
    // "autoplay" alone ("1", then "0"), so the arguments are kept while the switch is read for
    // each send.
    AppData::setInt("AUTOPLAY_SWITCH", 0);
    server.replyJson(path, R"({"status":"OK"})");
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onPostScoreComplete"));
    EXPECT_EQ(server.lastRequest(path).body,
              R"({"eventid":"0","musicid":"12","difficulty":"3","highscore":"98000","clearcount":"4","first":"0",)"
              R"("autoplay":"0","os":"2"})");

    EXPECT_EQ(sentBody("/score/send/",
                       [&] {
                           ds()->postScoreOld(
                               {{"EVENT_ID", "0"}, {"MUSIC_ID", 12}, {"DIFFICULTY", 3}, {"SCORE", 5000}});
                       }),
              R"({"eventid":"0","musicid":"12","difficulty":"3","score":"5000"})");
    // SCORE can come only from the old call, since postScore() above was given HIGHSCORE. Finding
    // it here shows that postScoreOld() keeps its arguments in the same member.
    EXPECT_EQ(ds()->postScoreParams.at("SCORE").asInt(), 5000);
    EXPECT_EQ(count(layer->events, "onPostScoreOldComplete"), 1);
}

TEST_F(SongReportsTest, MigrationStepSendsTheNextDifficultyAndMovesOnWhenAccepted) {
    // The step sends difficulty counter + 1 and leaves out rows whose high score and clears are
    // both 0. With the setting missing it sends difficulty 1: song 5 is dropped, 7 stays for its 2
    // clears, 9 for its 500 points, and 11 belongs to difficulty 2. With counter 2 nothing is left
    // for difficulty 3, yet the empty list is sent and the counter becomes 3. Accepting difficulty
    // 5 also sets the end flag.
    struct Case {
        int counter;  // -1: the setting is missing
        std::vector<std::tuple<int, int, int, int>> rows;  // song, difficulty, high score, clears
        std::string body;
        int after;
        bool end;
    } cases[] = {
        {-1,
         {{5, 1, 0, 0}, {7, 1, 0, 2}, {9, 1, 500, 0}, {11, 2, 800, 1}},
         R"({"migrate": [{"ei":"0","mi":"7","dc":"1","hs":"0","cc":"2"},{"ei":"0","mi":"9","dc":"1","hs":"500","cc":"0"}]})",
         1, false},
        {2, {{5, 1, 10, 1}, {6, 3, 0, 0}}, R"({"migrate": []})", 3, false},
        {4, {{5, 4, 10, 1}, {8, 5, 700, 3}}, R"({"migrate": [{"ei":"0","mi":"8","dc":"5","hs":"700","cc":"3"}]})", 5,
         true},
    };
    for (const Case& c : cases) {
        userdb::UserDb::write("DELETE FROM userMusic");
        for (auto [song, difficulty, high, clears] : c.rows) addSongRecord(song, difficulty, high, clears);
        // The case with -1 has to come first: its accepted step stores the counter, and from then
        // on the setting is no longer missing.
        if (c.counter >= 0) AppData::setInt("SAVED_MIGRATE_DIFFICULTY", c.counter);
        migrationStep(ScriptedReply::json(R"({"status":"OK"})"));
        EXPECT_EQ(server.lastRequest(migrate).body, c.body) << c.counter;
        EXPECT_EQ(counter(), c.after) << c.counter;
        EXPECT_EQ(ended(), c.end) << c.counter;
    }
}

TEST_F(SongReportsTest, FailedMigrationStepSendsTheEventWithoutAlertAndStoresNothing) {
    // The record has difficulty 3, the one due after counter 2, so a real row is at stake in each
    // failed step.
    addSongRecord(7, 3, 100, 1);
    AppData::setInt("SAVED_MIGRATE_DIFFICULTY", 2);
    // The first reply says "OK" in its body but has HTTP status 500, and must still count as a
    // failure. The others are a blank body, a refusing status and text that is not JSON.
    const ScriptedReply failures[] = {ScriptedReply::json(R"({"status":"OK"})", 500), ScriptedReply::json(" \r\n"),
                                      ScriptedReply::json(R"({"status":"NG_DB"})"), ScriptedReply::json("not json")};
    for (const ScriptedReply& reply : failures) {
        migrationStep(reply);
        EXPECT_EQ(counter(), 2) << reply.body;
        EXPECT_FALSE(ended()) << reply.body;
    }
    // migrationStep() waits for at least one new event; the total shows that four failures gave
    // exactly four.
    EXPECT_EQ(count(layer->events, "onMigrateUserMusicComplete"), 4);
}

TEST_F(SongReportsTest, MigrationRenewsAStaleTokenOnceAndEndsQuietlyWhenRefusedAgain) {
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    addSongRecord(7, 1, 100, 1);

    // Renewed: the step goes again with the fresh token and its "OK" moves the counter on.
    server.replySequence(migrate, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"),
                                   ScriptedReply::json(R"({"status":"OK"})")});
    ds()->migrateUserMusic();
    ASSERT_TRUE(waitEvent("onMigrateUserMusicComplete"));
    settle();
    EXPECT_EQ(server.requestCount(migrate), 2u);
    // Both sends carry the same list, as the counter has not moved between them.
    EXPECT_EQ(server.requestsTo(migrate)[0].body, server.requestsTo(migrate)[1].body);
    // Two requests went out but only the accepted one counts: the counter stands at 1, not 2, and
    // the refused try sent no event of its own.
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(count(layer->events, "onMigrateUserMusicComplete"), 1);

    // Refused after the renewal: the event, no alert and no further renewal.
    server.replyJson(migrate, R"({"status":"NG_TOKEN"})");
    ds()->migrateUserMusic();
    ASSERT_TRUE(waitEvent("onMigrateUserMusicComplete", 2));
    settle();
    // The second step adds two requests (2 + 2) and one token fetch (1 + 1). So the limit of one
    // renewal holds for each step, not for the whole session.
    EXPECT_EQ(server.requestCount(migrate), 4u);
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), 2u);
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(ds()->pendingRequestKind, 0);
}

TEST_F(SongReportsTest, PlayCountSendsTheClearSumsOfTheFirstFourDifficulties) {
    const std::string path = "/summary/playcount/";
    setUserInfo({{"USER_RANK", "25"}});
    // Without any records the sums go out as "0"; the fields are not left out.
    EXPECT_EQ(sentBody(path, &DataServer::postPlayCount),
              R"({"userrank":"25","totaleasyclearcount":"0","totalnormalclearcount":"0","totalhardclearcount":"0",)"
              R"("totalexpertclearcount":"0"})");
    // Clears are added per difficulty over all songs: 6 + 4 = 10 for difficulty 1, then 8, 6 and
    // 4. The 2 clears at difficulty 5 must show up in no field.
    addSongRecord(1, 1, 10, 6);
    addSongRecord(2, 1, 10, 4);
    addSongRecord(1, 2, 10, 8);
    addSongRecord(1, 3, 10, 6);
    addSongRecord(1, 4, 10, 4);
    addSongRecord(1, 5, 10, 2);
    EXPECT_EQ(sentBody(path, &DataServer::postPlayCount),
              R"({"userrank":"25","totaleasyclearcount":"10","totalnormalclearcount":"8","totalhardclearcount":"6",)"
              R"("totalexpertclearcount":"4"})");
    EXPECT_EQ(count(layer->events, "onPostPlayCountComplete"), 2);
}

}  // namespace
