// Song missions with their rewards, event gains and the coop battle of a finished live.
#include "SettlementFixture.h"

using namespace livesettle;

namespace {
// Expected results use three codes: 0 for a grade not reached, 1 for one the song row had reached
// before this live, and 2 for one this live reaches. The tests pair code 2 with a reward and give
// none for 0 or 1.
class MissionsTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        // The thresholds are spaced so that one value can pass a chosen number of grades.
        // MISSION_COMBO_S is 0 on purpose, because the combo test needs a grade without a positive
        // mark.
        table("master_mission.json",
              json::array({{{"ID", 11}, {"MISSION_SCORE_C", 1000}, {"MISSION_SCORE_B", 2000}, {"MISSION_SCORE_A", 3000},
                            {"MISSION_SCORE_S", 4000}, {"MISSION_COMBO_C", 10}, {"MISSION_COMBO_B", 20},
                            {"MISSION_COMBO_A", 30}, {"MISSION_COMBO_S", 0}, {"MISSION_PLAY_C", 5},
                            {"MISSION_PLAY_B", 10}, {"MISSION_PLAY_A", 20}, {"MISSION_PLAY_S", 50}}}));
        json reward = {{"ID", 21}};
        // Builds the twelve reward pairs, with keys such as REWARD_SCORE_C_ITEMID, and gives each
        // of them item 1 with a count of 100.
        for (const char* m : {"SCORE", "COMBO", "PLAY"})
            for (const char* g : {"C", "B", "A", "S"}) {
                reward[std::string("REWARD_") + m + "_" + g + "_ITEMID"] = 1;
                reward[std::string("REWARD_") + m + "_" + g + "_ITEMNUM"] = 100;
            }
        // Has to follow the loop, which writes item 1 and 100 under these same two keys. It makes
        // score grade B the one reward of another kind, so two grades reached together can be told
        // apart.
        reward["REWARD_SCORE_B_ITEMID"] = 2;  // free premium currency
        reward["REWARD_SCORE_B_ITEMNUM"] = 5;
        table("master_reward.json", json::array({reward}));
        // Each test inserts its own song row, so what it reads as "before the live" is exactly
        // what it wrote.
        userdb::UserDb::write("DELETE FROM userMusic");
    }
    // Selects by EVENT so that other bookings in userCandyLog do not change the count the caller
    // checks.
    RecordList liveRewardLogs() {
        return rows("SELECT EVENT, EVENT_ID, CANDY_F, CHANGE_CANDY_F, CHANGE_CANDY FROM userCandyLog "
                    "WHERE EVENT = 'LIVE_REWARD'");
    }
};

// Each rank has its own amount in these tables, so the expected number shows which column was
// read. Rank argument 1 of live() gives the RANK_C values 5 and 100, and 4 gives the RANK_S values
// 8 and 130.
class EventGainsTest : public SettlementTest {
protected:
    void SetUp() override {
        SettlementTest::SetUp();
        table("master_score_event_gain_item_count.json",
              json::array({{{"ID", 31}, {"RANK_C", 5}, {"RANK_B", 6}, {"RANK_A", 7}, {"RANK_S", 8}}}));
        table("master_score_event_gain_point.json",
              json::array({{{"ID", 32}, {"RANK_C", 100}, {"RANK_B", 110}, {"RANK_A", 120}, {"RANK_S", 130}}}));
        table("master_exchange_event_gain_point.json", json::array({{{"ID", 33}, {"RANK_C", 50}, {"RANK_S", 80}}}));
        // Event 9 exists in both event kinds but leads to item 77 here and to item 78 in the team
        // table. Their maxima differ, 12 against 999, so taking the wrong item would show in the
        // counts.
        table("master_event_score.json", json::array({{{"EVENT_ID", 9}, {"SCORE_EVENT_ITEM_ID", 77}}}));
        table("master_event_team_score.json", json::array({{{"EVENT_ID", 9}, {"SCORE_EVENT_ITEM_ID", 78}}}));
        table("master_score_event_item.json", json::array({{{"ID", 77}, {"MAX", 12}}, {{"ID", 78}, {"MAX", 999}}}));
        // Only the detail id is common to the tests. Each one sets liveEventType itself, and a
        // report needs both.
        du()->liveEventDetailId = 9;
    }
    // The event runs from 1 May 2024, 00:00, to endDay at 02:30. ID and EVENT_ID are separate
    // numbers, and the coop test checks that each ends up in its own field.
    static json event(int id, int type, int eventId, int endDay) {
        return {{"ID", id}, {"TYPE", type}, {"EVENT_ID", eventId}, {"START_YEAR", 2024}, {"START_MONTH", 5},
                {"START_DAY", 1}, {"START_HOUR", 0}, {"START_MINUTE", 0}, {"END_YEAR", 2024}, {"END_MONTH", 5},
                {"END_DAY", endDay}, {"END_HOUR", 2}, {"END_MINUTE", 30}};
    }
};
}  // namespace

TEST_F(MissionsTest, ScoreMissionsByThreshold) {
    // highBefore is the stored high score, c and b are the expected codes for those grades, and
    // rewards is the number of reward rows. In the last case 1500 had passed C, and 2000 lands
    // exactly on B, so only B pays.
    struct Case {
        int highBefore;
        float score;
        int c, b;
        size_t rewards;
    } cases[] = {
        {0, 1000.0f, 2, 0, 1},     // exactly on the C mark
        {0, 999.0f, 0, 0, 0},
        {1500, 1600.0f, 1, 0, 0},  // C was reached before: no reward again
        {1500, 2000.0f, 1, 2, 1},
    };
    for (const Case& c : cases) {
        // Settling writes the song row back. Without a fresh row in every pass the high score of
        // the pass before would count as already reached.
        userdb::UserDb::write("DELETE FROM userMusic");
        insertSongRow(0, c.highBefore, 0, 0, 0);
        const int coins = du()->userCoin;
        settle(live(c.score, 0, 0));
        EXPECT_EQ(num(result(), "liveMissionScoreC"), c.c) << c.highBefore << " " << c.score;
        EXPECT_EQ(num(result(), "liveMissionScoreB"), c.b) << c.highBefore << " " << c.score;
        // The S mark is 4000, above every score in the table.
        EXPECT_EQ(num(result(), "liveMissionScoreS"), 0);
        EXPECT_EQ(du()->liveGainMissionRewards.size(), c.rewards);
        // Only grade C pays coins. Grade B pays item 2, so the last case leaves the coin balance
        // out.
        if (c.c == 2) { EXPECT_EQ(du()->userCoin, coins + 100); }
    }
}

TEST_F(MissionsTest, TwoGradesGiveTwoRowsInGradeOrder) {
    insertSongRow(0, 0, 0, 0, 0);
    const int freeCandy = du()->userFreeCandy;
    // From a high score of 0, 2500 passes the marks 1000 and 2000 but not 3000, which gives C and
    // B in one live.
    settle(live(2500.0f, 0, 0));
    const RecordList& rewards = du()->liveGainMissionRewards;
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].at("title").asString(), "SCORE C報酬");
    EXPECT_EQ(num(rewards[0], "itemId"), 1);
    EXPECT_EQ(num(rewards[0], "itemCount"), 100);
    EXPECT_EQ(rewards[1].at("title").asString(), "SCORE B報酬");
    EXPECT_EQ(num(rewards[1], "itemId"), 2);
    EXPECT_EQ(num(rewards[1], "itemCount"), 5);
    // A reward row holds the title, itemId and itemCount and nothing else.
    EXPECT_EQ(rewards[0].size(), 3u);
    // The free-currency reward is booked before the balance changes; the coin reward is not booked.
    const RecordList logs = liveRewardLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].at("EVENT_ID").asString(), "21");
    EXPECT_EQ(num(logs[0], "CHANGE_CANDY_F"), 5);
    EXPECT_EQ(num(logs[0], "CHANGE_CANDY"), 0);
    // CANDY_F holds the balance after the reward, while CHANGE_CANDY_F holds the difference alone.
    EXPECT_EQ(num(logs[0], "CANDY_F"), freeCandy + 5);
    EXPECT_EQ(du()->userFreeCandy, freeCandy + 5);
    // The balance has to stay the same across setUserStatus(), so the reward is neither lost nor
    // added a second time.
    du()->setUserStatus();
    EXPECT_EQ(du()->userFreeCandy, freeCandy + 5);
}

TEST_F(MissionsTest, ComboMissionsReadTheBestComboBeforeTheLive) {
    // The best combo before the live is 15 and the live reaches 20. C at 10 was passed already, B
    // at 20 is met exactly now, and A at 30 stays open.
    insertSongRow(0, 0, 15, 0, 0);
    LiveSettlementInput in = live(0.0f, 0, 20);
    settle(in);
    EXPECT_EQ(num(result(), "liveMissionComboC"), 1);
    EXPECT_EQ(num(result(), "liveMissionComboB"), 2);
    EXPECT_EQ(num(result(), "liveMissionComboA"), 0);
    EXPECT_EQ(num(result(), "liveMissionComboS"), 1);  // a threshold of 0 reads as reached before
    ASSERT_EQ(du()->liveGainMissionRewards.size(), 1u);
    EXPECT_EQ(du()->liveGainMissionRewards[0].at("title").asString(), "COMBO B報酬");
    // The new best is stored too, but only after the missions were judged. Had 20 been written
    // first, B would have read as reached before and paid nothing.
    EXPECT_EQ(num(songRow(), "MAX_COMBO"), 20);
}

TEST_F(MissionsTest, ClearMissionPaysOnTheClearThatReachesIt) {
    // The last argument is the clear count. Four clears plus this one make 5, the mark of grade C.
    insertSongRow(0, 0, 0, 0, 4);
    settle(live(0.0f, 0, 0));
    EXPECT_EQ(num(result(), "liveMissionPlayC"), 2);
    ASSERT_EQ(du()->liveGainMissionRewards.size(), 1u);
    EXPECT_EQ(du()->liveGainMissionRewards[0].at("title").asString(), "CLEAR5回報酬");
    // Runs on the row the first settlement left, without a reset. The count goes from 5 to 6, so C
    // now reads as reached before, and the reward list of the first live must have been emptied.
    settle(live(0.0f, 0, 0));
    EXPECT_EQ(num(result(), "liveMissionPlayC"), 1);
    EXPECT_EQ(num(result(), "liveMissionPlayB"), 0);
    EXPECT_TRUE(du()->liveGainMissionRewards.empty());
    EXPECT_EQ(num(songRow(), "CELAR_COUNT"), 6);
}

TEST_F(EventGainsTest, ScoreEventItemsAndPointsWithTheTwoMultipliers) {
    // Rank C gives 5 items and 100 points. The stamina factor scales the items and the item factor
    // the points: 5 x 2.0 = 10, and 100 x 2.0 = 200. In the third case 5 x 1.5 = 7.5 is cut to 7,
    // and both "up" marks are set because both factors exceed 1.
    struct Case {
        float stamina, item;
        int liveType;
        int items, points;
        bool itemUp, pointUp;
    } cases[] = {
        {2.0f, 1.0f, 0, 10, 100, true, false},
        {1.0f, 2.0f, 0, 5, 200, false, true},
        {1.5f, 1.5f, 2, 7, 150, true, true},
    };
    for (const Case& c : cases) {
        // Items add up over lives, so the count is emptied to let every pass start at 0.
        userdb::UserDb::write("DELETE FROM userScoreEventItem");
        du()->liveEventType = 1;
        du()->scoreEventStaminaKeisu = c.stamina;
        du()->scoreEventItemKeisu = c.item;
        du()->liveType = c.liveType;
        settle(live(1234.0f, 1));
        EXPECT_TRUE(flags.postScoreEventPending);
        EXPECT_TRUE(result()["toShowScoreEventGain"].asBool());
        EXPECT_EQ(result()["isScoreEventItemGainUp"].asBool(), c.itemUp);
        EXPECT_EQ(result()["isScoreEventPointGainUp"].asBool(), c.pointUp);
        EXPECT_EQ(num(result(), "startUserItemCount"), 0);
        EXPECT_EQ(num(result(), "goalUserItemCount"), std::min(c.items, 12));  // the item's maximum
        EXPECT_EQ(num(flags.scoreEventPostRecord, "EVENT_ID"), 9);
        EXPECT_EQ(num(flags.scoreEventPostRecord, "EVENT_POINT"), c.points);
        // A normal song reports score 0; an event song its score.
        EXPECT_FLOAT_EQ(flags.scoreEventPostRecord.at("SCORE").asFloat(), c.liveType == 2 ? 1234.0f : 0.0f);
        // Event type 1 raises the score report alone.
        EXPECT_FALSE(flags.postTeamScoreEventPending);
        // The flags belong to the fixture. A pending flag left over from this pass would satisfy
        // the next one even if nothing had been raised.
        flags = LiveReportFlags();
    }
}

TEST_F(EventGainsTest, TeamScoreEventReportCarriesTheTeam) {
    du()->liveEventType = 3;
    settle(live(1000.0f, 4));
    EXPECT_TRUE(flags.postTeamScoreEventPending);
    EXPECT_TRUE(result()["toShowTeamScoreEventGain"].asBool());
    EXPECT_EQ(num(result(), "goalUserItemCount"), 8);
    EXPECT_EQ(num(flags.teamScoreEventPostRecord, "EVENT_POINT"), 130);
    EXPECT_EQ(num(flags.teamScoreEventPostRecord, "TEAM_ID"), 0);  // no team joined
    // The team comes from the history row of event 9, so storing team 4 there is enough to change
    // the next report.
    Record history = du()->userTeamScoreEventHistory_get(9);
    history["TEAM_ID"] = 4;
    du()->userTeamScoreEventHistory_update(history);
    settle(live(1000.0f, 4));
    EXPECT_EQ(num(flags.teamScoreEventPostRecord, "TEAM_ID"), 4);
    // The second live starts from the 8 items of the first and adds 8 more. The total of 16 fits
    // under item 78's maximum of 999.
    EXPECT_EQ(num(result(), "startUserItemCount"), 8);
    EXPECT_EQ(num(result(), "goalUserItemCount"), 16);
}

TEST_F(EventGainsTest, ExchangeEventPointsAndNoEventWithoutBothIds) {
    du()->liveEventType = 2;
    // For an exchange event the stamina factor scales the points: RANK_S gives 80, and 80 x 2.0 =
    // 160.
    du()->scoreEventStaminaKeisu = 2.0f;
    settle(live(1000.0f, 4));
    EXPECT_TRUE(flags.postExchangeEventPending);
    EXPECT_TRUE(result()["isExchangePointItemGainUp"].asBool());
    // Compares the whole record, so an additional field such as SCORE or TEAM_ID would fail here.
    EXPECT_EQ(flags.exchangeEventPostRecord, (Record{{"EVENT_ID", 9}, {"EVENT_POINT", 160}}));

    flags = LiveReportFlags();
    // The event type is still 2. With the detail id at 0, that alone must not produce a report or
    // an "up" mark.
    du()->liveEventDetailId = 0;
    settle(live(1000.0f, 4));
    EXPECT_FALSE(flags.postExchangeEventPending);
    EXPECT_TRUE(flags.exchangeEventPostRecord.empty());
    EXPECT_FALSE(result()["isExchangePointItemGainUp"].asBool());
}

TEST_F(EventGainsTest, CoopBattleOnlyWhileItsEventIsOpen) {
    // Now is 2024-05-10 02:30 JST. Rows: a closed coop event, two open ones (the later wins) and
    // an open score event.
    table("master_events.json", json::array({event(1, 4, 5, 9), event(2, 4, 6, 10), event(3, 4, 7, 20),
                                             event(4, 1, 9, 20)}));
    // coopId is the EVENT_ID that has to win, or 0 for none. The end minute counts in full, so
    // event 6, which ends at 02:30 today, is still open at 02:30.
    struct Case {
        bool coopLive;
        json events;
        int coopId;
    } cases[] = {
        {true, json::array({event(1, 4, 5, 9), event(2, 4, 6, 10), event(3, 4, 7, 20), event(4, 1, 9, 20)}), 7},
        {true, json::array({event(1, 4, 5, 9), event(2, 4, 6, 10)}), 6},  // ends at 02:30:59
        {true, json::array({event(1, 4, 5, 9)}), 0},
        {false, json::array({event(3, 4, 7, 20)}), 0},
    };
    for (const Case& c : cases) {
        table("master_events.json", c.events);
        du()->isCoopEventLive = c.coopLive;
        // With type and id at 0, the values checked below can only come from the coop lookup in
        // the settlement.
        du()->liveEventType = 0;
        du()->liveEventDetailId = 0;
        // Leftovers of an earlier battle. The sent status and the pending result must be cleared
        // in every case, the room only when a coop event is found.
        du()->coopEventSentStatus = 2;
        du()->coopEventResultPending = true;
        du()->coopEventRoomId = 99;
        // Raised beforehand so that the cases without an open event prove the settlement lowers
        // it.
        flags.postCoopEventPending = true;
        settle(live());
        EXPECT_EQ(flags.coopEventId, c.coopId);
        EXPECT_EQ(flags.postCoopEventPending, c.coopId != 0);
        EXPECT_EQ(du()->coopEventSentStatus, 0);
        EXPECT_FALSE(du()->coopEventResultPending);
        if (c.coopId) {
            EXPECT_EQ(du()->liveEventType, 4);
            EXPECT_EQ(du()->liveEventDetailId, c.coopId);
            // In these rows EVENT_ID is ID + 4, so event 7 has ID 3. The detail id takes EVENT_ID,
            // and liveEventId takes the row's ID.
            EXPECT_EQ(du()->liveEventId, c.coopId - 4);
            EXPECT_EQ(du()->coopEventRoomId, 0);
        } else {
            EXPECT_EQ(du()->liveEventType, 0);
            EXPECT_EQ(du()->coopEventRoomId, 99);
        }
    }
}
