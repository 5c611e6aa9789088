// The player-database run at the end of the title's check: the fresh path, the upgrade pass, the
// album move after step 8, the repairs and where the title goes next.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"

using namespace titletest;
using userdb::UserDb;

namespace {

// The real schema steps, each call and its result recorded; listed numbers fail without running.
struct RecordedSteps {
    // Every attempt is kept in call order, the refused ones too, so a step that fails twice stands
    // here twice.
    std::vector<int> calls;
    std::vector<int> failing;

    // Wraps each default step without changing its number or place. The wrapped steps hold a
    // pointer to this recorder, so it must outlive every run that uses them; in return, a change
    // to the failing list reaches steps that are already wrapped.
    std::vector<PlayerDatabaseRun::Step> wrap() {
        std::vector<PlayerDatabaseRun::Step> steps;
        for (PlayerDatabaseRun::Step step : PlayerDatabaseRun::defaultSteps()) {
            // Taken out before step.run is overwritten: the new function has to call the real
            // step, not itself, and the loop's copy ends with this turn.
            auto real = step.run;
            int number = step.number;
            step.run = [this, real, number](int now) {
                calls.push_back(number);
                for (int f : failing)
                    if (f == number) return false;
                return real(now);
            };
            steps.push_back(step);
        }
        return steps;
    }
};

// Counts the album move by its read of the old album table.
struct AlbumMoves {
    int count = 0;
    AlbumMoves() {
        // The hook holds this object's address, so the counter must not be copied or moved while
        // it is installed. Answering true lets the statement run; answering false, as other tests
        // here do, makes the database refuse it.
        UserDb::setStatementHookForTesting([this](const std::string& sql) {
            // rfind from position 0 matches at the start of the text only, so a statement that
            // merely contains this read further on does not count.
            if (sql.rfind("SELECT CHARA_ID,STATUS FROM userAlbum WHERE", 0) == 0) ++count;
            return true;
        });
    }
    ~AlbumMoves() { UserDb::setStatementHookForTesting(nullptr); }
};

class DatabaseRunTest : public TitleTest {
protected:
    void TearDown() override {
        // A failed ASSERT leaves a test body before its own clean-up line. The test's locals are
        // gone by now, so a hook that captured them must be out before the base class takes the
        // fixture down.
        UserDb::setStatementHookForTesting(nullptr);
        TitleTest::TearDown();
    }
    // The run as the title starts it at the end of its check.
    void endCheck(TitleScene* title) {
        // A test that records steps must put them into the title before this event, since the
        // event starts the run. The two frames let a scene change happen, after which the title
        // may no longer be the running scene.
        title->eventFromView("endCheckServerInfo", nullptr);
        step(2);
    }
    int now() const { return static_cast<int>(engine::Clock::now()); }
};

TEST_F(DatabaseRunTest, FreshRunCallsTheNewPlayersStepsOnceInOrderAndStartsTheTutorial) {
    AppData::setString("accessToken", "old-access");
    AppData::setString("secretToken", "old-secret");
    AppData::setBool("isInitDataBase5", true);  // a database of an earlier try: rebuilt all the same
    RecordedSteps steps;
    AlbumMoves moves;
    TitleScene* title = enterTitle();
    title->databaseSteps = steps.wrap();
    endCheck(title);

    // The order is part of the check: step 8 comes before step 1, the rest follow by number. 10
    // and 13 are not called, yet their flags are expected to be set below.
    const std::vector<int> expected = {8,   1,   2,   3,   4,   5,   6,   7,   9,   11,  12,  14,  15, 16,
                                       18,  100, 101, 102, 103, 104, 105, 106, 108, 109, 110, 111, 112, 113};
    EXPECT_EQ(steps.calls, expected);  // the upgrade pass after it calls nothing
    EXPECT_TRUE(AppData::getBool("isInitDataBase10"));
    EXPECT_TRUE(AppData::getBool("isInitDataBase13"));
    for (int n : expected)
        if (n != 1) {
            EXPECT_TRUE(AppData::getBool(PlayerDatabaseRun::stepFlag(n))) << n;
        }
    for (const char* flag : {"isAdjustUserData901", "isAdjustUserData1001", "isAdjustUserData1002",
                             "isAdjustUserData1003", "SAVED_MIGRATE_USER_MUSIC_IS_END"})
        EXPECT_TRUE(AppData::getBool(flag)) << flag;
    // Step 8 did run, but on the fresh path, where no old album is read. The move belongs to a
    // step 8 that succeeds in the upgrade pass.
    EXPECT_EQ(moves.count, 0);
    // The fresh path drops the tokens of the earlier player; the tests with a registered player
    // check that theirs are kept.
    EXPECT_EQ(AppData::getString("accessToken"), "");
    EXPECT_EQ(AppData::getString("secretToken"), "");
    EXPECT_EQ(runningName(), "TutorialScene");
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_title");
    ASSERT_FALSE(playedPaths().empty());
    EXPECT_NE(playedPaths().back().find("bgm_title"), std::string::npos);
}

// A registered player's database (a USER_ID) against the settings store's word: never deleted
// for a tutorial the store says has not ended, kept whole when a read of it fails, and taken for
// a played one by a store that does not know.
class RegisteredPlayerTest : public DatabaseRunTest {
protected:
    // The database is laid down first, because the USER_ID and the plate row are written into it.
    // A failed ASSERT here keeps the test body from running at all.
    void SetUp() override {
        DatabaseRunTest::SetUp();
        markDatabaseDone();
        Record info = DataUser::getInstance()->userInfo_get();
        info["USER_ID"] = "U-KEPT";
        ASSERT_TRUE(DataUser::getInstance()->userInfo_update(info));
        DataUser::getInstance()->addPlateItem(0, 0, 7, 0, false);  // a row a repair would empty
        AppData::setString("accessToken", "kept-access");
        AppData::setString("secretToken", "kept-secret");
    }
    static std::string userId() { return records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID"); }
    static size_t plates() { return DataUser::getInstance()->userPlateItem_get().size(); }
};

TEST_F(RegisteredPlayerTest, ATutorialTheStoreSaysHasNotEndedRunsOverTheKeptDatabase) {
    // A stored false, not a missing key: the store knows the tutorial and says it has not ended. A
    // missing key takes the other way, through adoptPlayedDatabase.
    AppData::setBool("isTutorialEnd", false);
    const size_t platesBefore = plates();
    RecordedSteps steps;
    TitleScene* title = enterTitle();
    title->databaseSteps = steps.wrap();
    endCheck(title);
    EXPECT_EQ(runningName(), "TutorialScene");
    // The tutorial opens here just as after a fresh run, so the scene name alone proves little.
    // The empty call list, the USER_ID, the plates and the token show that nothing was rebuilt.
    EXPECT_EQ(steps.calls, std::vector<int>{});
    EXPECT_EQ(userId(), "U-KEPT");
    EXPECT_EQ(plates(), platesBefore);
    EXPECT_EQ(AppData::getString("accessToken"), "kept-access");
}

TEST_F(RegisteredPlayerTest, ARegistrationThatCannotBeReadChangesNothingUntilTheNoticeRunsAgain) {
    AppData::setBool("isTutorialEnd", false);
    // Refuses every statement that names USER_ID, so the read fails instead of answering with an
    // empty value. The two must stay apart: an empty USER_ID means there is no player, a failed
    // read means nothing is known.
    UserDb::setStatementHookForTesting([](const std::string& sql) { return sql.find("USER_ID") == std::string::npos; });
    TitleScene* title = enterTitle();
    endCheck(title);
    EXPECT_EQ(runningName(), "TitleScene");
    EXPECT_EQ(popupText(title, "title"), "保存エラー");
    EXPECT_EQ(popupText(title, "positiveSelector"), TitleScene::kRetryPlayerDatabase);
    // Lifted before the retry, which can only go on once the registration can be read.
    UserDb::setStatementHookForTesting(nullptr);
    EXPECT_EQ(userId(), "U-KEPT");
    EXPECT_EQ(AppData::getString("accessToken"), "kept-access");
    // The pop-up's own event starts the run again; the server check is not repeated.
    pressPopup(title, "positiveSelector");
    step(2);
    EXPECT_EQ(runningName(), "TutorialScene");
    EXPECT_EQ(userId(), "U-KEPT");
}

TEST_F(RegisteredPlayerTest, AStoreThatDoesNotKnowTheTutorialTakesAPlayedDatabasesMarks) {
    // A new store in place of a damaged one: no step, repair or tutorial mark.
    for (const PlayerDatabaseRun::Step& step : PlayerDatabaseRun::defaultSteps())
        ASSERT_TRUE(engine::UserDefault::getInstance()->deleteValueForKey(PlayerDatabaseRun::stepFlag(step.number)));
    for (const char* flag : {"isAdjustUserData901", "isAdjustUserData1001", "isAdjustUserData1002",
                             "isAdjustUserData1003", "isTutorialEnd"})
        ASSERT_TRUE(engine::UserDefault::getInstance()->deleteValueForKey(flag));
    // DataUser keeps its own copy of the mark, so deleting the stored key is not enough to make
    // the tutorial unknown.
    DataUser::getInstance()->isTutorialEnd = false;
    const size_t platesBefore = plates();
    // Without a row to lose, the later comparison of plate counts would hold even if a repair had
    // emptied the table.
    ASSERT_GT(platesBefore, 0u);
    std::string cause;
    ASSERT_TRUE(PlayerDatabaseRun::adoptPlayedDatabase(cause)) << cause;
    EXPECT_TRUE(AppData::getBool("isTutorialEnd"));
    EXPECT_TRUE(DataUser::getInstance()->isTutorialEnd);
    EXPECT_TRUE(PlayerDatabaseRun::termsAgreed());

    RecordedSteps steps;
    TitleScene* title = enterTitle();
    title->databaseSteps = steps.wrap();
    endCheck(title);
    EXPECT_EQ(runningName(), "Top");
    EXPECT_EQ(steps.calls, std::vector<int>{}) << "no step runs again over the played database";
    EXPECT_EQ(plates(), platesBefore) << "no repair runs over it";
    EXPECT_EQ(userId(), "U-KEPT");

    // Known now: a second call changes nothing; over a database without a player nothing is due.
    ASSERT_TRUE(PlayerDatabaseRun::adoptPlayedDatabase(cause));
    ASSERT_TRUE(engine::UserDefault::getInstance()->deleteValueForKey("isTutorialEnd"));
    Record info = DataUser::getInstance()->userInfo_get();
    info["USER_ID"] = "";
    ASSERT_TRUE(DataUser::getInstance()->userInfo_update(info));
    // True means that nothing failed, not that marks were written: without a player the key stays
    // absent.
    ASSERT_TRUE(PlayerDatabaseRun::adoptPlayedDatabase(cause));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("isTutorialEnd"));
}

TEST_F(DatabaseRunTest, UpgradePassRunsOnlyTheMissingStepAndGoesHome) {
    markDatabaseDone();
    finishTutorial();
    // The one flag that is down. With the tutorial finished the run skips the fresh path, so 111
    // is the only step called.
    AppData::setBool("isInitDataBase111", false);
    RecordedSteps steps;
    TitleScene* title = enterTitle();
    title->databaseSteps = steps.wrap();
    endCheck(title);
    EXPECT_EQ(steps.calls, std::vector<int>{111});
    EXPECT_EQ(runningName(), "Top");
}

TEST_F(DatabaseRunTest, FailingStepEightStaysDueWithoutAnAlbumMoveUntilItSucceeds) {
    markDatabaseDone();
    finishTutorial();
    // The table has to be missing for step 8 to create it again; the hook below then refuses
    // exactly that statement.
    ASSERT_TRUE(UserDb::write("DROP TABLE userAlbum2"));
    AppData::setBool("isInitDataBase8", false);
    {
        // The inner block ends this counter, and with it the refusing hook, before the second
        // counter installs its own.
        AlbumMoves moves;
        // The database refuses the step's statement.
        UserDb::setStatementHookForTesting([&moves](const std::string& sql) {
            if (sql.rfind("SELECT CHARA_ID,STATUS FROM userAlbum WHERE", 0) == 0) ++moves.count;
            return sql.find("CREATE TABLE userAlbum2") == std::string::npos;
        });
        PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).upgradePass(now());
        EXPECT_FALSE(AppData::getBool("isInitDataBase8"));
        EXPECT_EQ(moves.count, 0);
    }
    AlbumMoves moves;
    PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).upgradePass(now());
    EXPECT_TRUE(AppData::getBool("isInitDataBase8"));
    // The step now succeeds and the album is moved once. The third pass finds the flag up and
    // leaves the count at 1.
    EXPECT_EQ(moves.count, 1);
    PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).upgradePass(now());
    EXPECT_EQ(moves.count, 1);
}

TEST_F(DatabaseRunTest, AFailedStepDoesNotStopTheRunAndIsTriedAtTheNextPass) {
    RecordedSteps steps;
    steps.failing = {104};
    PlayerDatabaseRun(steps.wrap()).run(now());
    EXPECT_FALSE(AppData::getBool("isInitDataBase104"));
    // 112 comes after 104 in the order, so its flag shows that the run went on past the failure.
    EXPECT_TRUE(AppData::getBool("isInitDataBase112"));
    // The fresh path tried it once and the upgrade pass once more.
    EXPECT_EQ(std::count(steps.calls.begin(), steps.calls.end(), 104), 2);

    // Needed for the second run to be an upgrade only; with the tutorial still open the fresh path
    // would call every step again instead of just 104.
    finishTutorial();
    steps.calls.clear();
    steps.failing.clear();
    PlayerDatabaseRun(steps.wrap()).run(now());
    EXPECT_EQ(steps.calls, std::vector<int>{104});
}

TEST_F(DatabaseRunTest, GiftRepairAddsThreeItemsOnceAfterTheTutorial) {
    markDatabaseDone();
    finishTutorial();
    AppData::setBool("isAdjustUserData1001", false);
    DataUser* user = DataUser::getInstance();
    PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).run(now());
    EXPECT_EQ(user->userItem_get(1001)["ITEM_NUM"].asInt(), 3);
    EXPECT_TRUE(AppData::getBool("isAdjustUserData1001"));
    // The flag is up by now, so the second run must leave 3 items and not make them 6.
    PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).run(now());
    EXPECT_EQ(user->userItem_get(1001)["ITEM_NUM"].asInt(), 3);
}

TEST_F(DatabaseRunTest, ARepairWhoseFlagIsRefusedWaitsForALaterStartAndRunsOnceThen) {
    markDatabaseDone();
    finishTutorial();
    AppData::setBool("isAdjustUserData1001", false);
    DataUser* user = DataUser::getInstance();
    // Refuses this one key only; the run can still store its other settings.
    engine::UserDefault::setWriteHookForTesting([](const std::string& key) { return key != "isAdjustUserData1001"; });
    testing::internal::CaptureStderr();
    PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).run(now());
    const std::string log = testing::internal::GetCapturedStderr();
    engine::UserDefault::setWriteHookForTesting(nullptr);
    // The flag has to be stored before the gift is given. Were the items added while the flag
    // could not be kept, each start would add three more: 3, 6, 9.
    EXPECT_EQ(user->userItem_get(1001)["ITEM_NUM"].asInt(), 0);
    EXPECT_FALSE(AppData::getBool("isAdjustUserData1001"));
    EXPECT_NE(log.find("the repair \"isAdjustUserData1001\" waits for a later start: its flag was not stored (the "
                       "setting \"isAdjustUserData1001\" was not stored: "),
              std::string::npos)
        << log;

    // The first start stores the flag and adds the three items, the second finds the flag and adds
    // none.
    for (int start = 0; start < 2; ++start) PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).run(now());
    EXPECT_EQ(user->userItem_get(1001)["ITEM_NUM"].asInt(), 3);
    EXPECT_TRUE(AppData::getBool("isAdjustUserData1001"));
}

TEST_F(DatabaseRunTest, PlateAndCoopRepairsEmptyTheirTablesOnce) {
    markDatabaseDone();
    finishTutorial();
    ASSERT_TRUE(UserDb::write("INSERT INTO userPlateItem (ITEM_ID, ITEM_NUM) VALUES ('1', '1')"));
    AppData::setBool("isAdjustUserData1002", false);
    // run also answers where the title should go; with the tutorial finished that is Home.
    EXPECT_EQ(PlayerDatabaseRun(PlayerDatabaseRun::defaultSteps()).run(now()), PlayerDatabaseRun::Next::Home);
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userPlateItem"), 0);
    EXPECT_TRUE(AppData::getBool("isAdjustUserData1002"));
}

TEST_F(DatabaseRunTest, OldScoreReportMarksItsRepairAndGoesHome) {
    TitleScene* title = enterTitle();
    // This event does not pass through endCheck: it marks its own repair and leads to Top
    // directly.
    title->eventFromView("onPostScoreOldComplete", nullptr);
    step(2);
    EXPECT_TRUE(AppData::getBool("isAdjustUserData4"));
    EXPECT_EQ(runningName(), "Top");
}

}  // namespace
