// The end of a live: sequence, result record, song records and the score report.
#include "SettlementFixture.h"

#include "scenes/live/LiveRules.h"

using namespace livesettle;

// Settles lives without a scene and reads the outcome from the returned state, the result record,
// the song rows and the report flags. Each test prepares master tables and song rows, builds an
// input with live(), changes the fields it cares about and passes it to settle(). Song rows are
// picked by a type, 0 when none is given, with 3 for the event table. Rows and the result record
// persist between two settlements in one test, so loops either delete the rows or compare with
// values read beforehand.
TEST_F(SettlementTest, FullComboOnlyWithoutGoodBadOrMiss) {
    struct Case {
        std::array<int, 5> counts;
        int state;
        bool fullCombo;
    } cases[] = {
        {{8, 2, 0, 0, 0}, LiveState::FullComboAnimation, true},
        {{8, 1, 1, 0, 0}, LiveState::ClearAnimation, false},
        {{9, 0, 0, 1, 0}, LiveState::ClearAnimation, false},
        {{9, 0, 0, 0, 1}, LiveState::ClearAnimation, false},
    };
    for (const Case& c : cases) {
        LiveSettlementInput in = live();
        in.judgeCount = c.counts;
        bool stopped = false;
        settlement.stopAudio = [&] { stopped = true; };
        EXPECT_EQ(settle(in), c.state);
        EXPECT_TRUE(stopped);
        EXPECT_EQ(result()["isFullCombo"].asBool(), c.fullCombo);
        EXPECT_EQ(num(result(), "goodCount"), c.counts[2]);
    }
}

TEST_F(SettlementTest, RankRowsGoSToNone) {
    // Ranks 0 to 4 map to rows 4 down to 0, and rank 5 shares row 4 with rank 0, so six ranks fit
    // a table of five rows.
    const int rows[] = {4, 3, 2, 1, 0, 4};  // ScoreRank 0 .. 5
    for (int rank = 0; rank <= 5; ++rank) EXPECT_EQ(LiveSettlement::rankRow(rank), rows[rank]) << rank;
}

TEST_F(SettlementTest, AnEqualScoreIsNoHighScore) {
    userdb::UserDb::write("DELETE FROM userMusic");
    insertSongRow(0, 1000, 5, 0, 3);
    settle(live(1000.0f));
    EXPECT_EQ(num(songRow(), "HIGH_SCORE"), 1000);
    EXPECT_FALSE(result()["isHighScore"].asBool());
    // The record reports the high score held before the live, which here equals the live's own
    // score.
    EXPECT_EQ(num(result(), "highScore"), 1000);

    settle(live(1500.0f));
    EXPECT_EQ(num(songRow(), "HIGH_SCORE"), 1500);
    EXPECT_TRUE(result()["isHighScore"].asBool());
    EXPECT_EQ(num(result(), "highScore"), 1000);  // the value before the live
    // Three clears in the inserted row plus the two lives settled here; the live that only
    // equalled the high score counts as a clear too.
    EXPECT_EQ(num(songRow(), "CELAR_COUNT"), 5);
}

// This count compares the best combo with the song's FULL_COMBO_4 target and ignores the
// judgements, unlike isFullCombo. With target 10 a combo of 10 adds one and 9 adds none; targets
// of 0 and -1 add nothing, although the combo is above them.
TEST_F(SettlementTest, FullComboCountFollowsTheBestComboInEveryPeriodTable) {
    struct Case {
        int target;
        int combo;
        int added;
    } cases[] = {{10, 10, 1}, {10, 9, 0}, {0, 10, 0}, {-1, 10, 0}};
    for (const Case& c : cases) {
        table("master_music.json", json::array({{{"ID", kSong}, {"FULL_COMBO_4", c.target}}}));
        // Read anew for each case, since the rows keep what earlier cases added.
        const int before[3] = {num(songRow(0), "FULL_COMBO_COUNT"), num(songRow(1), "FULL_COMBO_COUNT"),
                               num(songRow(2), "FULL_COMBO_COUNT")};
        LiveSettlementInput in = live();
        in.judgeCount = {5, 0, 3, 0, 0};  // GOODs: no full combo, yet the combo counts
        in.maxCombo = c.combo;
        settle(in);
        EXPECT_FALSE(result()["isFullCombo"].asBool());
        for (int type = 0; type <= 2; ++type)
            EXPECT_EQ(num(songRow(type), "FULL_COMBO_COUNT"), before[type] + c.added) << c.target << " " << type;
    }
}

TEST_F(SettlementTest, EventTableOnlyWhileAnEventMissionPeriodIsOpen) {
    insertSongRow(3, 0, 0, 0, 0);
    settle(live());
    EXPECT_EQ(num(songRow(3), "CELAR_COUNT"), 0);
    table("master_event_mission_master.json",
          json::array({{{"ID", 1}, {"START_YEAR", 2024}, {"START_MONTH", 5}, {"START_DAY", 1}, {"START_HOUR", 0},
                        {"START_MINUTE", 0}, {"END_YEAR", 2024}, {"END_MONTH", 6}, {"END_DAY", 1}, {"END_HOUR", 0},
                        {"END_MINUTE", 0}}}));
    settle(live(2000.0f));
    EXPECT_EQ(num(songRow(3), "CELAR_COUNT"), 1);
    EXPECT_EQ(num(songRow(3), "HIGH_SCORE"), 2000);
    // Both lives reached the type 1 row, but only the second, settled with the period open,
    // reached the event row.
    EXPECT_EQ(num(songRow(1), "CELAR_COUNT"), 2);
}

// FIRST is 1 only when the song had no score on any difficulty and this live scores above 0. A
// high score of 5 on another difficulty is enough to make it 0, even for a live of 800.
TEST_F(SettlementTest, ScoreReportAndFirst) {
    struct Case {
        int otherDifficultyHigh;
        float score;
        int first;
    } cases[] = {{0, 1.0f, 1}, {0, 0.0f, 0}, {5, 800.0f, 0}};
    for (const Case& c : cases) {
        userdb::UserDb::write("DELETE FROM userMusic");
        insertSongRow(0, 0, 0, 0, 2);
        insertSongRow(0, c.otherDifficultyHigh, 0, 0, 0, 2);
        settle(live(c.score));
        EXPECT_TRUE(flags.postScorePending);
        const Record& post = flags.scorePostRecord;
        EXPECT_EQ(post.at("EVENT_ID").asString(), "0");
        EXPECT_EQ(post.at("EVENT_ID").getType(), RecordValue::Type::STRING);
        EXPECT_EQ(num(post, "MUSIC_ID"), kSong);
        EXPECT_EQ(num(post, "DIFFICULTY"), kExpert);
        EXPECT_EQ(num(post, "HIGHSCORE"), int(c.score));
        // The inserted row holds 2 clears and this live is the third; the delete at the top of the
        // loop keeps that true for each case.
        EXPECT_EQ(num(post, "CLEAR_COUNT"), 3);
        EXPECT_EQ(num(post, "FIRST"), c.first) << c.otherDifficultyHigh << " " << c.score;
        EXPECT_EQ(post.size(), 6u);
        // The total from before the live: 0 from the row being played plus the other difficulty's
        // score.
        EXPECT_EQ(settlement.previousHighScoreTotal, c.otherDifficultyHigh);
    }
}

TEST_F(SettlementTest, ResultRecordIsOverwrittenNeverCleared) {
    result()["startTotalEventPoint"] = 77;  // a key of the report chain stays
    // Unlike the key above, this one belongs to the settlement, which sets it back to false.
    result()["toShowScoreEventGain"] = true;
    LiveSettlementInput in = live(1234.0f, 2);
    in.judgeCount = {3, 4, 5, 6, 7};
    in.maxCombo = 9;
    settle(in);
    const Record& r = result();
    EXPECT_EQ(num(r, "startTotalEventPoint"), 77);
    EXPECT_FALSE(r.at("toShowScoreEventGain").asBool());
    EXPECT_EQ(num(r, "perfectCount"), 3);
    EXPECT_EQ(num(r, "missCount"), 7);
    EXPECT_EQ(num(r, "combo"), 9);
    EXPECT_FLOAT_EQ(r.at("score").asFloat(), 1234.0f);
    EXPECT_EQ(num(r, "rank"), 2);
    // These keys must exist after a settlement whatever their values are.
    for (const char* key : {"gainExp", "gainCoin", "gainFriendPoint", "gainStoyPoint", "gainShinmitu", "dailyExpUp",
                            "dailyRareCharaDrop", "liveMissionScoreC", "liveMissionPlayS", "afterUserCoin",
                            "beforeLove6", "loveMax0"})
        EXPECT_TRUE(r.count(key)) << key;
    EXPECT_EQ(r.at("gainCoin").getType(), RecordValue::Type::FLOAT);
    EXPECT_TRUE(flags.postUserProfilePending);
}

TEST_F(SettlementTest, AFailedWriteIsNotRetriedAndLeavesNothingOfTheLive) {
    int songWrites = 0;
    userdb::UserDb::setStatementHookForTesting([&](const std::string& sql) {
        // The trailing space limits the match to this table and lets through tables whose names
        // merely begin the same way.
        if (sql.rfind("UPDATE userMusic ", 0) != 0) return true;
        ++songWrites;
        return false;
    });
    table("master_coin.json", sameRanks(300, false));
    const int storedCoins = du()->userCoin;
    settle(live());
    userdb::UserDb::setStatementHookForTesting(nullptr);
    EXPECT_EQ(songWrites, 1);
    EXPECT_EQ(num(songRow(), "CELAR_COUNT"), 0);   // the refused write
    EXPECT_EQ(num(songRow(1), "CELAR_COUNT"), 0);  // the period rows after it go with it
    // The coins in memory have already changed although nothing was stored. Only setUserStatus
    // below brings back the stored value, so a caller must reload after a failed settlement.
    EXPECT_NE(du()->userCoin, storedCoins);
    du()->setUserStatus();
    EXPECT_EQ(du()->userCoin, storedCoins) << "the status of step 13 is not stored either";
}
