// Event rewards into the present box: personal thresholds crossed by a live, final rewards by
// point total and by rank brackets.
#include "GrowthFixture.h"

namespace growthtest {
namespace {

// Every reward row carries this as its ID and the grant calls pass it. EVENT_ID is compared with
// the literal "7" below, so the two change together.
constexpr int kEvent = 7;

// A reward row of event kEvent (ITEM_NUM tells the rows apart).
json rewardRow(const char* thresholdKey, int threshold, int itemNum, int itemType = 0, int itemId = 1) {
    // ID names the event, so all rows of one table share it. The defaults, type 0 with item 1,
    // make a row that is granted; passing 0 and 0 makes one that is skipped.
    return {{"ID", kEvent},         {thresholdKey, threshold}, {"TITLE", "報酬"}, {"MESSAGE", "おめでとう"},
            {"ITEM_TYPE", itemType}, {"ITEM_ID", itemId},       {"ITEM_NUM", itemNum}};
}

class EventRewardTest : public Player3Test {
protected:
    // Ordered by ID because the tests index the result by position.
    RecordList presents() {
        return rows("SELECT EVENT,EVENT_ID,TITLE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS FROM userPresent ORDER BY ID");
    }
    // Amounts stay text, so a comparison also catches a change of number format: "3" is not
    // "3.0000000".
    std::vector<std::string> itemNums() {
        std::vector<std::string> nums;
        for (const Record& p : presents()) nums.push_back(p.at("ITEM_NUM").asString());
        return nums;
    }
};

TEST_F(EventRewardTest, PersonalRewardsAreTheThresholdsTheLiveCrossed) {
    json personal = json::array({rewardRow("POINT", 100, 1), rewardRow("POINT", 300, 3), rewardRow("POINT", 500, 5)});
    // Written out by hand because rewardRow fixes the ID. Its 400 points lie between 250 and 500,
    // so only the event ID keeps it from being granted.
    personal.push_back({{"ID", kEvent + 1}, {"POINT", 400}, {"TITLE", "x"}, {"MESSAGE", "x"},
                        {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 9}});  // another event
    table("master_score_event_reward_personal.json", personal);

    // The live starts and ends at 500, so the row at 500 counts as already passed: the lower bound
    // is exclusive.
    du()->addScoreEventItemReward(kEvent, 500, 500);
    EXPECT_TRUE(presents().empty());

    // From 250 to 500 the rows at 300 and 500 are crossed. The row at 100 was behind the start,
    // and the one at 500 shows that the upper bound is inclusive.
    du()->addScoreEventItemReward(kEvent, 250, 500);
    RecordList got = presents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["EVENT"].asString(), "SCORE_EVENT_PERSONAL");
    EXPECT_EQ(got[0]["EVENT_ID"].asString(), "7");
    EXPECT_EQ(got[0]["TITLE"].asString(), "報酬");
    EXPECT_EQ(got[0]["STATUS"].asString(), "0");
    // Personal presents keep the master numbers as float text, seven decimals.
    EXPECT_EQ(got[0]["ITEM_NUM"].asString(), "3.0000000");
    EXPECT_EQ(got[0]["ITEM_ID"].asString(), "1.0000000");
    EXPECT_EQ(got[1]["ITEM_NUM"].asString(), "5.0000000");
}

TEST_F(EventRewardTest, PersonalNonItemRowIsSkippedButItemTypeZeroWithAnIdIsGranted) {
    // Going from 0 to 1000 crosses both rows, so only the item decides. Type 0 with item 0 is
    // dropped and type 0 with item 2 is kept, which means the type alone must not cause the skip.
    table("master_team_score_event_reward_person.json",
          json::array({rewardRow("POINT", 100, 1, 0, 0), rewardRow("POINT", 200, 2, 0, 2)}));
    du()->addTeamScoreEventItemReward(kEvent, 0, 1000);
    RecordList got = presents();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["EVENT"].asString(), "TEAM_SCORE_EVENT_PERSONAL");
    EXPECT_EQ(got[0]["ITEM_NUM"].asString(), "2.0000000");
}

TEST_F(EventRewardTest, FinalPointTotalGrantsEveryReachedRowAsIntegers) {
    table("master_score_event_reward_sum.json",
          json::array({rewardRow("POINT", 1000, 1), rewardRow("POINT", 5000, 5), rewardRow("POINT", 10000, 10),
                       rewardRow("POINT", 10, 99, 0, 0)}));
    // For kind 0 the last argument is a point total. 6000 reaches 1000 and 5000 but not 10000; the
    // row at 10 is reached too, yet names no item and is left out.
    du()->addScoreEventReward(kEvent, 0, 6000);
    RecordList got = presents();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["EVENT"].asString(), "SCORE_EVENT_SUM");
    EXPECT_EQ(got[0]["ITEM_NUM"].asString(), "1");
    EXPECT_EQ(got[0]["ITEM_ID"].asString(), "1");
    EXPECT_EQ(got[1]["ITEM_NUM"].asString(), "5");
}

// Rank rows in table order: RANK_NUM and ITEM_ID of each (ITEM_NUM is the row's position).
struct RankCase {
    std::vector<std::pair<int, int>> rowsRankAndItemId;
    int rank;
    std::vector<std::string> expectedItemNums;
};

TEST_F(EventRewardTest, RankRewardsGrantEveryRowOfTheFirstCoveringBracket) {
    // RANK_NUM is the last rank of a bracket. Rank 2 falls in the bracket ending at 3, so both its
    // rows are granted and the wider 10 and 100 are not; rank 101 is past them all. In the last
    // case the row with item 0 is skipped while its bracket still applies.
    const std::vector<RankCase> cases = {
        {{{1, 1}, {3, 1}, {3, 1}, {10, 1}, {100, 1}}, 2, {"2", "3"}},
        {{{1, 1}, {3, 1}, {3, 1}, {10, 1}, {100, 1}}, 1, {"1"}},
        {{{1, 1}, {3, 1}, {3, 1}, {10, 1}, {100, 1}}, 50, {"5"}},
        {{{1, 1}, {3, 1}, {3, 1}, {10, 1}, {100, 1}}, 101, {}},
        {{{1, 1}, {3, 0}, {3, 1}, {10, 1}}, 2, {"3"}},
    };
    for (const RankCase& c : cases) {
        json rankRows = json::array();
        int position = 0;
        for (auto [rankNum, itemId] : c.rowsRankAndItemId) {
            rankRows.push_back(rewardRow("RANK_NUM", rankNum, ++position, 1, itemId));
        }
        table("master_score_event_reward_point_rank.json", rankRows);
        // Presents pile up across the cases and itemNums reads the whole box, so it is emptied
        // before each grant.
        du()->userPresent_deleteAll();
        du()->addScoreEventReward(kEvent, 1, c.rank);
        EXPECT_EQ(itemNums(), c.expectedItemNums) << "rank " << c.rank;
    }
}

TEST_F(EventRewardTest, EachKindReadsItsOwnTableAndTagAndOtherKindsWriteNothing) {
    // Rank 5 lies within the bracket ending at 10, so each table that is read yields one present.
    const json rankRows = json::array({rewardRow("RANK_NUM", 10, 1)});
    table("master_score_event_reward_score_rank.json", rankRows);
    table("master_team_score_event_reward_all_r.json", rankRows);
    table("master_team_score_event_reward_score_r.json", rankRows);
    du()->addScoreEventReward(kEvent, 2, 5);
    du()->addTeamScoreEventReward(kEvent, 1, 0, 5);
    du()->addTeamScoreEventReward(kEvent, 1, 2, 5);
    // Kinds 3 and -1, and team kind 3 below, must add nothing: the exact comparison of the tag
    // list would show any extra present.
    du()->addScoreEventReward(kEvent, 3, 5);
    du()->addScoreEventReward(kEvent, -1, 5);
    du()->addTeamScoreEventReward(kEvent, 1, 3, 5);
    std::vector<std::string> tags;
    for (const Record& p : presents()) tags.push_back(p.at("EVENT").asString());
    EXPECT_EQ(tags, (std::vector<std::string>{"SCORE_EVENT_HIGHS_CORE_RANK", "TEAM_SCORE_EVENT_ALL_POINT_RANK",
                                              "TEAM_SCORE_EVENT_HIGHS_CORE_RANK"}));
}

TEST_F(EventRewardTest, TeamKindOneTakesTheRowsOfTheTeamsRankFirst) {
    json rankRows = json::array();
    for (int teamRank : {1, 2}) {
        for (int rankNum : {1, 10}) {
            // ITEM_NUM encodes both ranks, giving 101, 110, 201 and 210.
            json row = rewardRow("RANK_NUM", rankNum, teamRank * 100 + rankNum);
            row["TEAM_RANK_NUM"] = teamRank;
            rankRows.push_back(row);
        }
    }
    table("master_team_score_event_reward_point_r.json", rankRows);
    // Team rank 2 leaves 201 and 210, and the player's rank 5 then falls in the bracket ending at
    // 10, so 210 is granted. Were TEAM_RANK_NUM ignored, 110 would share that bracket and two
    // presents would arrive.
    du()->addTeamScoreEventReward(kEvent, 2, 1, 5);
    RecordList got = presents();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]["EVENT"].asString(), "TEAM_SCORE_EVENT_POINT_RANK");
    EXPECT_EQ(got[0]["ITEM_NUM"].asString(), "210");
}

}  // namespace
}  // namespace growthtest
