// Finished cheer ranking events on the home: which events are asked, how the final ranks are
// booked and rewarded, and the result and reward panels that step 200 opens.
#include <gtest/gtest.h>

#include "TopFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"
#include "support/FaultSweep.h"

namespace {

using namespace toptest;
using nlohmann::json;

// Writes the ranking events, their idol lists and both reward tables afresh for each test. A test
// then marks events as unseen, scripts the summary reply and enters the home, and reads the
// outcome from the stored history, the presents and the result panel.
class RankingTest : public TopTest {
protected:
    void SetUp() override {
        TopTest::SetUp();
        const time_t now = engine::Clock::now();
        json events = json::array();
        // 5 ended an hour ago, 6 yesterday, 7 ends this very minute (its second 59 belongs to it).
        for (auto [id, pickup, end] : {std::tuple{5, 1, now - 3600}, {6, 2, now - 86400}, {7, 3, now}}) {
            // The events share their rewards: the idol ranking pays from reward ID 1 and the total
            // ranking from reward ID 2.
            json row = {{"ID", id}, {"PICKUP_TYPE", pickup}, {"IDOLUSER_REWARD", 1}, {"TOTALUSER_REWARD", 2},
                        {"TEXT", "stage"}};
            // period() stores a time down to the minute and drops the seconds, which is why event
            // 7 still counts as running for the rest of the current minute.
            events.push_back(period(period(row, "START_", now - 30 * 86400), "END_", end));
        }
        writeTable("master_ranking_event.json", events);
        json pickups = json::array();
        // Rows with the same ID form one list, so event 5 has idols 11 to 13, event 6 has 21 to 23
        // and event 7 has 31 alone.
        for (auto [type, girl] : {std::pair{1, 11}, {1, 12}, {1, 13}, {2, 21}, {2, 22}, {2, 23}, {3, 31}})
            pickups.push_back({{"ID", type}, {"GIRL_ID", girl}});
        writeTable("master_pickup_type.json", pickups);
        // RANK_NUM is the lowest place a tier reaches down to. Rank 1 takes the first row, ranks 2
        // and 3 take both rows of tier 3, and ranks 4 to 10 take the last one, whose type 5 item
        // is booked together with the idol's ID.
        writeTable("master_idoluser_reward.json",
                   {reward(1, 1, 0, 1, 100), reward(1, 3, 0, 2, 10), reward(1, 3, 0, 3, 5), reward(1, 10, 5, 3, 1)});
        writeTable("master_totaluser_reward.json", {reward(2, 3, 0, 2, 50), reward(2, 10, 0, 0, 5)});
        answerApi("/cheers/rankingidol/");
        answerApi("/cheers/rankingtotal/");
    }

    static json reward(int id, int rankNum, int type, int item, int num) {
        return {{"ID", id},         {"RANK_NUM", rankNum}, {"ITEM_TYPE", type}, {"ITEM_ID", item},
                {"ITEM_NUM", num}, {"TITLE", "reward " + std::to_string(rankNum)}, {"MESSAGE", "well done"}};
    }
    void unseen(std::initializer_list<int> ids) {
        for (int id : ids) du()->userRankingEventHistory_get(id);  // inserts the row with STATUS 0
    }
    void answerSummary(const json& totals, const json& idols) {
        answerApi("/cheers/rankingsummary/", {{"totalpoints", totals}, {"userpoints", idols}});
    }
    // A status of -1 marks a ranking as final. The tests use 0 for one that is still open and must
    // not be booked.
    static json total(int event, int status, int rank, int point) {
        return {{"ei", event}, {"st", status}, {"rk", rank}, {"up", point}};
    }
    static json idol(int event, int girl, int rank) { return {{"ei", event}, {"gi", girl}, {"rk", rank}}; }
    // One text per present, in the order of storing: event, item type, item ID, number. Comparing
    // the whole list therefore checks order and duplicates as well as content.
    static std::vector<std::string> presents() {
        std::vector<std::string> out;
        for (const Record& row : rows("SELECT EVENT, ITEM_TYPE, ITEM_ID, ITEM_NUM FROM userPresent ORDER BY ID"))
            out.push_back(records::textOf(row, "EVENT") + " " + records::textOf(row, "ITEM_TYPE") + " " +
                          records::textOf(row, "ITEM_ID") + " " + records::textOf(row, "ITEM_NUM"));
        return out;
    }
    // Reads as STATUS/POINT/FINAL_RANK. An event not booked yet gives "0/0/0", also when it had no
    // row, because the getter inserts one.
    static std::string history(int event) {
        const Record row = DataUser::getInstance()->userRankingEventHistory_get(event);
        return records::textOf(row, "STATUS") + "/" + records::textOf(row, "POINT") + "/" +
               records::textOf(row, "FINAL_RANK");
    }
    // Null both when no panel is open and when another scene than the home is running.
    engine::Node* resultPanel() const {
        Top* top = home();
        return top ? top->getChildByName("NodeRankingEventResult") : nullptr;
    }
};

TEST_F(RankingTest, AsksTheEndedEventsWithTheirIdols) {
    unseen({5, 6, 7});
    answerSummary(json::array(), json::array());
    enterHome();
    ASSERT_TRUE(runToIdle());
    ASSERT_EQ(apiCount("/cheers/rankingsummary/"), 1u);
    const json body = json::parse(server.lastRequest(std::string(kApi) + "/cheers/rankingsummary/").body);
    EXPECT_EQ(body["elist"], json::parse(R"([{"eid": 5, "up": 0},{"eid": 6, "up": 0}])"));
    // Three idols for each of the two ended events, in event order. Event 7 and its idol 31 are
    // unseen too but still running, so they are left out.
    EXPECT_EQ(body["pglist"].size(), 6u);
    EXPECT_EQ(body["pglist"][0], json::parse(R"({"eid": 5, "gid": 11, "up": 0})"));
    EXPECT_EQ(body["pglist"][5], json::parse(R"({"eid": 6, "gid": 23, "up": 0})"));
    EXPECT_EQ(body["eventid"], "0");
    // The exact texts: a blank after each colon, a single "," between objects.
    EXPECT_NE(server.lastRequest(std::string(kApi) + "/cheers/rankingsummary/")
                  .body.find(R"({"eid": 5, "up": 0},{"eid": 6, "up": 0})"),
              std::string::npos);
}

TEST_F(RankingTest, AnEventEndingThisMinuteIsNotAsked) {
    unseen({7});
    enterHome();
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/cheers/rankingsummary/"), 0u);
}

TEST_F(RankingTest, RewardTierOfARank) {
    // A rank belongs to the tier with the smallest RANK_NUM that is not below it. Rank 2 gives 3,
    // and both rows of that tier come back, last row first, hence "cb". Rank 11 lies beyond the
    // last tier and gets no row.
    const RecordList table = {{{"RANK_NUM", 1}, {"N", "a"}},
                              {{"RANK_NUM", 3}, {"N", "b"}},
                              {{"RANK_NUM", 3}, {"N", "c"}},
                              {{"RANK_NUM", 10}, {"N", "d"}}};
    struct Case {
        int rank;
        std::string tier;
    } cases[] = {{1, "a"}, {2, "cb"}, {3, "cb"}, {4, "d"}, {10, "d"}, {11, ""}};
    for (const Case& c : cases) {
        std::string tier;
        for (const Record& row : Top::rewardTier(table, c.rank)) tier += records::textOf(row, "N");
        EXPECT_EQ(tier, c.tier) << c.rank;
    }
}

TEST_F(RankingTest, FixedResultsAreBookedAndRewardedOnce) {
    unseen({5, 6});
    du()->userCheerPoint_insert({{"EVENT_ID", 5}, {"GIRL_ID", 12}, {"POINT", 300}, {"FINAL_RANK", 0}});
    // The old rank 7 has to give way to the reply's 0, so a rank of 0 is stored like any other and
    // not taken as missing.
    du()->userCheerPoint_insert({{"EVENT_ID", 5}, {"GIRL_ID", 11}, {"POINT", 20}, {"FINAL_RANK", 7}});
    // Event 6's ranking is not fixed yet.
    answerSummary({total(5, -1, 3, 900), total(6, 0, 1, 5)}, {idol(5, 12, 10), idol(5, 11, 0), idol(6, 21, 2)});
    Top* top = enterHome();
    // The idol ranking is requested after the booking, so the stored rows can be read from here
    // on.
    ASSERT_TRUE(runUntil([&] { return apiCount("/cheers/rankingidol/") == 1; }));
    settle();

    EXPECT_EQ(history(5), "1/900/3");
    EXPECT_EQ(history(6), "0/0/0");
    EXPECT_EQ(records::textOf(du()->userCheerPoint_get(5, 12), "FINAL_RANK"), "10");
    // Idol 11 ends at rank 0 and gets no present. Idol 12 at rank 10 falls in the last idol tier,
    // where ITEM_ID 3 turns into "[12,3]". The total at rank 3 falls in its first tier, 50 of item
    // 2, and is booked after the idol.
    EXPECT_EQ(records::textOf(du()->userCheerPoint_get(5, 11), "FINAL_RANK"), "0");
    // Idol 12 at rank 10: the name plate [idol, plate] with the tier's rank; the total at rank 3.
    EXPECT_EQ(presents(), (std::vector<std::string>{"R_E_5_12 5 [12,3] 10", "R_E_5_0 0 2 50"}));
    const Record present = rows("SELECT EVENT_ID, TITLE, MESSAGE, STATUS FROM userPresent ORDER BY ID").front();
    EXPECT_EQ(records::textOf(present, "EVENT_ID"), "5");
    EXPECT_EQ(records::textOf(present, "TITLE"), "reward 10");
    EXPECT_EQ(records::textOf(present, "STATUS"), "0");
    // The first queued result (idol 12) is asked; the total follows it.
    ASSERT_EQ(top->rankingRewardQueue.size(), 1u);
    // A GIRL_ID of 0 stands for the event's total result.
    EXPECT_EQ(records::intOf(top->rankingRewardQueue[0], "GIRL_ID"), 0);
    EXPECT_EQ(du()->rankingEventResultEventId, 5);
    EXPECT_EQ(du()->rankingEventResultGirlId, 12);

    // Both fixed now: the next visit books event 6 and a third asks nothing.
    answerSummary(json::array({total(6, -1, 0, 5)}), json::array());
    // The first result is closed before the home is entered again, so that the next visit starts
    // without an open panel.
    top->eventFromView("onCloseRankingEventResult", nullptr);
    ASSERT_TRUE(runToIdle());
    enterHome();
    ASSERT_TRUE(runToIdle());
    // Final with rank 0: the points are booked and the event counts as seen, but no present is
    // added to the two from before.
    EXPECT_EQ(history(6), "1/5/0");
    EXPECT_EQ(presents().size(), 2u);
    enterHome();
    ASSERT_TRUE(runToIdle());
    // With both history rows at STATUS 1 there is nothing left to ask, so the count stays at the
    // two earlier visits.
    EXPECT_EQ(apiCount("/cheers/rankingsummary/"), 2u);
}

TEST_F(RankingTest, ResultsThatCannotBeStoredShowTheSaveNoticeAndItsButtonBooksThemOnce) {
    unseen({5, 6});
    // Event 6 comes first in the reply, so its booking is already under way when the insert for
    // event 5 is refused. Its history must still read "0/0/0" afterwards, which shows that the
    // events share one transaction.
    answerSummary({total(6, -1, 0, 5), total(5, -1, 3, 900)}, json::array({idol(5, 12, 10)}));
    Top* top = nullptr;
    // Event 6 is booked before event 5's presents are refused: the reply's events go together.
    testsupport::withSaveFault(
        testsupport::SaveFault::RefusedStatusWrite,
        [&] {
            top = enterHome();
            ASSERT_TRUE(runUntil([&] { return !popupText("title").empty(); }));
        },
        "INSERT INTO userPresent");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(popupText("title"), "保存エラー");
    EXPECT_EQ(popupText("positiveSelector"), "onGetCheersEventSummaryComplete");
    EXPECT_EQ(top->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(history(5), "0/0/0");
    EXPECT_EQ(history(6), "0/0/0");
    EXPECT_TRUE(presents().empty());
    EXPECT_TRUE(top->rankingRewardQueue.empty());
    EXPECT_EQ(resultPanel(), nullptr) << "no result shown for a booking that was not stored";

    // The button sends the same event that the arrival of the reply does. The fault has ended by
    // now, so the kept reply goes through.
    pressPopup();
    ASSERT_TRUE(runUntil([&] { return resultPanel() != nullptr; }));
    EXPECT_EQ(apiCount("/cheers/rankingsummary/"), 1u) << "the kept reply is booked, not asked again";
    EXPECT_EQ(history(5), "1/900/3");
    EXPECT_EQ(history(6), "1/5/0");
    EXPECT_EQ(presents(), (std::vector<std::string>{"R_E_5_12 5 [12,3] 10", "R_E_5_0 0 2 50"}));
}

TEST_F(RankingTest, ResultsShowOneByOneAndTheRewardTablesOpenOverThem) {
    unseen({5});
    AppData::setInt("EVENT_SELECT_POS", 4);
    answerSummary(json::array({total(5, -1, 3, 900)}), json::array({idol(5, 12, 10)}));
    Top* top = enterHome();
    ASSERT_TRUE(runUntil([&] { return resultPanel() != nullptr; }));
    EXPECT_EQ(resultPanel()->getLocalZOrder(), OverlayTag::kOverlayZOrder);
    EXPECT_EQ(du()->rankingEventResultGirlId, 12);

    top->eventFromView("onShowRewardDetailFromResult", nullptr);
    engine::Node* rewards = top->getChildByName("NodeRankingEventRewardList");
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(du()->rankingEventSceneMode, 2);
    // The reward list leaves its chosen place in the TMP setting. Closing it copies 2 over the
    // stored 4.
    AppData::setInt("EVENT_SELECT_POS_TMP", 2);
    top->eventFromView("onCloseRewardListFromOther", nullptr);
    EXPECT_EQ(top->getChildByName("NodeRankingEventRewardList"), nullptr);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), 2);

    // Next: the total result replaces the idol result.
    top->eventFromView("onCloseRankingEventNext", nullptr);
    // The old panel goes at once, while the next one waits for its reply. Without this check the
    // wait below could be met by the old panel.
    EXPECT_EQ(resultPanel(), nullptr);
    ASSERT_TRUE(runUntil([&] { return apiCount("/cheers/rankingtotal/") == 1 && resultPanel() != nullptr; }));
    EXPECT_EQ(du()->rankingEventResultGirlId, 0);
    int panels = 0;
    // getChildByName returns a single match, so the children are counted to catch a panel left
    // underneath.
    for (engine::Node* child : top->getChildren()) panels += child->getName() == "NodeRankingEventResult";
    EXPECT_EQ(panels, 1);
    // The queue is empty after the total, so the same event now just closes the panel.
    top->eventFromView("onCloseRankingEventNext", nullptr);
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(resultPanel(), nullptr);
    EXPECT_TRUE(top->rankingRewardQueue.empty());
}

}  // namespace
