// The event result pop-up and its coop-named twin, over a plain recording scene: the count-up
// frame by frame with its sounds, the reward box's bands and point pieces, the idol card, the
// buttons by flag, and what only the twin does differently.
#include <gtest/gtest.h>

#include <functional>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "platform/NodePath.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/coop/NodeGameCoopEventResult.h"
#include "scenes/ranking/EventSceneFixture.h"
#include "scenes/ranking/NodeRankingEventResult.h"

using namespace rankingtest;
using nlohmann::json;
using records::intOf;

namespace {

// The ITEM fields are the same in each row, so a test can tell the rows of one table apart by
// TITLE alone.
json reward(int id, int rankNum, const std::string& title) {
    return {{"ID", id}, {"RANK_NUM", rankNum}, {"TITLE", title}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 1}};
}

using Maker = std::function<NodeRankingEventResult*(Base*)>;

// Fixture for both pop-ups. A test writes the reward tables, leaves a request in the user data
// with request(), and only then calls open(), because the panel is built from what is stored by
// that moment. The user data and the userCheerPoint table outlive a panel, so a test that opens
// several panels in turn sets the request anew and deletes the idol rows in between.
class ResultTest : public EventSceneTest {
protected:
    void SetUp() override {
        EventSceneTest::SetUp();
        // Five events with the IDs 11 to 15, all ended. The tests use 11 for most requests, 15 for
        // its place at the end of the list, and 99 as an ID that has no row.
        writeEvents({State::Ended, State::Ended, State::Ended, State::Ended, State::Ended});
        std::filesystem::create_directories(assetsDir() + "particle");
        // The burst's particle file lasts only 0.1 seconds, so the effect can end and be removed
        // within the 1.28 seconds that the count-up test steps after the last number.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
            {{"duration", engine::Value(0.1)}, {"maxParticles", engine::Value(10)}},
            assetsDir() + "particle/game_score.plist"));
        for (const char* picture : {"image/ranking/btn_starstage_result_close.png", "image/ranking/btn_reward.png"})
            writePicture(picture, 120, 60);
        for (const char* picture : {"image/ranking/popup_starstage_result_pt.png",
                                    "image/ranking/popup_starstage_result_idol.png",
                                    "image/ranking/popup_starstage_result_stage.png"})
            writePicture(picture, 1000, 560);
        // One reward frame per number of rows in a band, 65 high for each row: 65, 130 and 195.
        // The band tests recognise the row count by the file name.
        for (int rows = 1; rows <= 3; ++rows)
            writePicture("image/event/frame_reward_ranking_result_" + std::to_string(rows) + ".png", 290, 65 * rows);
    }
    // Writes the same rows to the idol table and the total table, so a rank finds the same bands
    // with or without an idol in the request. Titles follow the position in the list, not the
    // rank: {1, 10} gives R0 and R1. The cache is cleared so that rows read earlier in the test do
    // not hide the new ones.
    void writeRewards(const std::vector<int>& ranks) {
        json rows = json::array();
        for (size_t i = 0; i < ranks.size(); ++i) rows.push_back(reward(1, ranks[i], "R" + std::to_string(i)));
        ASSERT_TRUE(content->writeTable("master_idoluser_reward.json", rows));
        ASSERT_TRUE(content->writeTable("master_totaluser_reward.json", rows));
        DataMaster::getInstance()->clearCache();
    }
    // The rows carry ID 3, which is the point table number the tests pass to request(); another
    // number there would not find them. Thresholds may repeat, as {1000, 1000, 5000} does, and
    // then give two separate rows with the titles P0 and P1.
    void writePoints(const std::vector<int>& points) {
        json rows = json::array();
        for (size_t i = 0; i < points.size(); ++i)
            rows.push_back({{"ID", 3}, {"POINT", points[i]}, {"TITLE", "P" + std::to_string(i)}, {"ITEM_TYPE", 0},
                            {"ITEM_ID", 1}});
        ASSERT_TRUE(content->writeTable("master_pointuser_reward.json", rows));
        DataMaster::getInstance()->clearCache();
    }
    // The result request as a caller leaves it; the idol's own row when she has a rank.
    void request(int event, int girl, int pointTable, int flag, int rank = 0, int points = 0) {
        du()->rankingEventResultEventId = event;
        du()->rankingEventResultGirlId = girl;
        du()->rankingEventResultParam = pointTable;
        du()->rankingEventResultFlag = flag;
        // The idol's row is added only for a real idol with a rank or points, so a request with
        // both at 0 leaves the table as it is. The row is inserted, not replaced: a second request
        // for the same event and idol needs a DELETE first, or the older row is still there.
        if (girl >= 1 && (rank > 0 || points > 0))
            du()->userCheerPoint_insert({{"EVENT_ID", event}, {"GIRL_ID", girl}, {"POINT", points}, {"FINAL_RANK", rank}});
    }
    // The idol's totals kept from an idol ranking reply.
    void idolTotals(int total, int stage) {
        // The reply's "tp" and "st" are what the idol card shows later as "rest" and "stage". Four
        // top rows are sent on purpose, one more than the three that the result pop-up lists.
        json reply = {{"status", "OK"}, {"tp", total}, {"vp", 0}, {"up", 0}, {"st", stage}, {"bs", 0},
                      {"listself", json::array()},
                      {"listtop", json::array({{{"ranking", 1}, {"userid", "1"}, {"username", "A"}, {"totalPoint", 9}},
                                               {{"ranking", 2}, {"userid", "2"}, {"username", "B"}, {"totalPoint", 8}},
                                               {{"ranking", 3}, {"userid", "3"}, {"username", "C"}, {"totalPoint", 7}},
                                               {{"ranking", 4}, {"userid", "4"}, {"username", "D"}, {"totalPoint", 6}}})}};
        server.replyJson("/api/v1/cheers/rankingidol/", reply.dump());
        DataServer::getInstance()->getCheersEventRankingChara({{"EVENT_ID", 11}, {"GIRL_ID", 5}});
        // The reply has to be taken in before a panel is opened, since the card is filled from the
        // totals kept here.
        settle();
    }
    // The layer owns the panel, so the pointer returned is good until removeFromParent() or the
    // next engine reset.
    NodeRankingEventResult* open(const Maker& make) {
        NodeRankingEventResult* panel = make(layer);
        layer->addChild(panel, 999999999);
        return panel;
    }
    static engine::Node* box(NodeRankingEventResult* panel) {
        return panel->rewardBox->getInnerContainer()->getChildByName("rewardContent");
    }
    static std::string picture(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getResourceName() : "<none>";
    }
    // Counts over the whole list of played effects. A test that opens more than one panel
    // therefore takes the count beforehand and checks the difference.
    size_t effects(const std::string& name) const {
        const auto all = playedEffects();
        return size_t(std::count(all.begin(), all.end(), name));
    }

    // The two makers differ only in the class they create; both hand back the base type, so one
    // test body can run over either pop-up.
    const Maker result = [](Base* owner) { return NodeRankingEventResult::createWithParent(owner, nullptr); };
    const Maker coop = [](Base* owner) { return NodeGameCoopEventResult::createWithParent(owner, nullptr); };
};

// The shown number starts from 1 and grows by a fixed step per frame. At 58 the step is 1: "2" on
// the first frame and 58 on the 57th. At 100 the step is 2: "3", "5", then 1 + 2 * 49 = 99 on the
// 49th frame, and the 50th stops at 100 instead of passing it. Ranks 0 and 1 have nothing to count
// and are done after one frame.
TEST_F(ResultTest, TheRankCountsUpFrameByFrame) {
    writeRewards({1, 10});
    struct Case {
        int rank;
        std::vector<std::string> shown;  // the first frames, then the frame count to the end
        int frames;
    } cases[] = {{0, {"0"}, 1}, {1, {"1"}, 1}, {58, {"2", "3"}, 57}, {59, {"2", "3"}, 58}, {100, {"3", "5"}, 50}};
    for (const Case& c : cases) {
        // Each case gets a fresh scene. The layer of the case before is gone after the reset, so
        // the member has to be set again before open() uses it.
        testsupport::resetEngine();
        layer = runRecordingScene();
        du()->rankingEventResultGirlId = 0;
        // The idol's own final rank; rank 0: no row at all.
        request(11, c.rank > 0 ? 1 + c.rank % 9 : 0, 0, 1);
        // The request above was made without rank or points and added no row, so this is the only
        // one. The formula keeps the idol between 1 and 9: rank 58 gives idol 5, rank 59 idol 6.
        if (c.rank > 0)
            du()->userCheerPoint_insert({{"EVENT_ID", 11}, {"GIRL_ID", 1 + c.rank % 9}, {"POINT", 5}, {"FINAL_RANK", c.rank}});
        const size_t meters = effects("se_meter_up"), results = effects("se_starstage_result");
        NodeRankingEventResult* panel = open(result);
        std::vector<std::string> shown;
        int frames = 0;
        // The limit of 200 frames turns a count that does not end into a failed frame number
        // rather than a hanging test. The label is read after each step, so shown[0] is the first
        // frame and shown[48] the 49th.
        while (!panel->countDone && frames < 200) {
            step(1);
            ++frames;
            shown.push_back(panel->bigNumberLabel->getString());
        }
        EXPECT_EQ(frames, c.frames) << c.rank;
        EXPECT_EQ(shown.back(), std::to_string(c.rank)) << c.rank;
        for (size_t i = 0; i < c.shown.size() && i < shown.size(); ++i) EXPECT_EQ(shown[i], c.shown[i]) << c.rank;
        if (c.rank == 100) { EXPECT_EQ(shown[48], "99"); }
        // Each sound is played once per panel, however many frames the count takes, and also when
        // there is nothing to count.
        EXPECT_EQ(effects("se_meter_up"), meters + 1) << c.rank;
        EXPECT_EQ(effects("se_starstage_result"), results + 1) << c.rank;
        if (c.rank == 0) { EXPECT_EQ(engine::findNodeByPath(box(panel), "noReward") != nullptr, true); }
        // The rank-up effect: the burst is added and removed when it is done, the scale returns.
        stepSeconds(0.28);  // after the eight tints, scaling back from 5.0
        EXPECT_GT(panel->bigNumberLabel->getScale(), 1.0f);
        stepSeconds(1.0);
        EXPECT_EQ(panel->frameSprite->getChildByName("rankUpBurst"), nullptr);
        EXPECT_FLOAT_EQ(panel->bigNumberLabel->getScale(), 1.0f);
        // Ranks 1 and 100 both fall on idol 2 (1 + 1 % 9 and 1 + 100 % 9). Without the DELETE the
        // row of rank 1 would still stand beside that of rank 100 for the same event and idol.
        userdb::UserDb::write("DELETE FROM userCheerPoint");
    }
}

// With flag 0 and a point table the big number is there at once: 1200 + 300 = 1500 over both
// idols, written with a comma. No rank is known, hence the dash, and countDone stays false even
// after 30 frames because no count was started.
TEST_F(ResultTest, APointResultShowsPointsAndNeverCounts) {
    writePoints({1000, 3000, 5000});
    du()->userCheerPoint_insert({{"EVENT_ID", 11}, {"GIRL_ID", 1}, {"POINT", 1200}, {"FINAL_RANK", 0}});
    du()->userCheerPoint_insert({{"EVENT_ID", 11}, {"GIRL_ID", 2}, {"POINT", 300}, {"FINAL_RANK", 0}});
    request(11, 0, 3, 0);
    // Only these thresholds count as reached. The table also holds 3000, which is not in the list
    // and must not get a piece, so piece1 is the 5000 row.
    du()->rankingEventRewardList = {{{"POINT", 1000}}, {{"POINT", 5000}}};
    NodeRankingEventResult* panel = open(result);
    step(30);
    EXPECT_EQ(panel->bigNumberLabel->getString(), "1,500") << "the sum of the own cheer points";
    EXPECT_EQ(textOf(panel->frameSprite, "unit"), "Pt.");
    EXPECT_EQ(textOf(panel->frameSprite, "rank"), "- 位");
    EXPECT_FALSE(panel->countDone);
    EXPECT_EQ(effects("se_meter_up"), 0u);
    // Two pieces, 1000 first, in a box at least 170 high.
    engine::Node* content = box(panel);
    EXPECT_EQ(content->getContentSize().height, 170.0f);
    EXPECT_EQ(textOf(content->getChildByName("piece0"), "threshold"), "1000Pt");
    EXPECT_EQ(textOf(content->getChildByName("piece1"), "threshold"), "5000Pt");
    EXPECT_EQ(content->getChildByName("piece2"), nullptr);
    // Every point row of a reached "POINT".
    writePoints({1000, 1000, 5000});
    // Rows are matched by their POINT value, not one for one: the single entry of 1000 brings both
    // rows of 1000, and the row of 5000 stays out.
    EXPECT_EQ(NodeRankingEventResult::pointsReached(DataMaster::getInstance()->getRankingEventPointuserReward(3),
                                                    {{{"POINT", 1000}}})
                  .size(),
              2u);
}

// Neighbouring rows with the same RANK_NUM form one band, which runs from the number before it
// plus one up to its own. Rank 5 lies in 4 to 10 and brings rows 4, 5 and 6; rank 3 brings the two
// rows of 3; rank 101 is past the last band and brings none. Bands are tested one by one, so a
// table that is not in rising order can give more than one.
TEST_F(ResultTest, TheBandsHoldingTheRank) {
    auto table = [](const std::vector<int>& ranks) {
        RecordList rows;
        for (size_t i = 0; i < ranks.size(); ++i) rows.push_back({{"RANK_NUM", ranks[i]}, {"N", int(i)}});
        return rows;
    };
    struct Case {
        std::vector<int> ranks;
        int rank;
        std::vector<std::vector<int>> bands;  // the rows' indexes
    } cases[] = {{{1, 2, 3, 3, 10, 10, 10, 100}, 5, {{4, 5, 6}}},
                 {{1, 2, 3, 3, 10, 10, 10, 100}, 101, {}},
                 {{1, 2, 3, 3, 10, 10, 10, 100}, 3, {{2, 3}}},
                 {{10, 3, 8}, 5, {{0}, {2}}}};  // falling back: 1-10, an empty 11-3, 4-8
    for (const Case& c : cases) {
        std::vector<std::vector<int>> got;
        for (const RecordList& band : NodeRankingEventResult::bandsHolding(table(c.ranks), c.rank)) {
            got.emplace_back();
            for (const Record& row : band) got.back().push_back(intOf(row, "N"));
        }
        EXPECT_EQ(got, c.bands) << c.rank;
    }
    // On the pop-up: one three-row frame, the band's first row at its bottom.
    writeRewards({1, 2, 3, 3, 10, 10, 10, 100});
    // Idol 1 at rank 5 with 40 points, counted by rank (flag 1, no point table), so the band 4 to
    // 10 with its three rows is the one drawn.
    request(11, 1, 0, 1, 5, 40);
    NodeRankingEventResult* panel = open(result);
    engine::Node* piece = box(panel)->getChildByName("piece0");
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(picture(piece), "image/event/frame_reward_ranking_result_3.png");
    EXPECT_EQ(box(panel)->getChildByName("piece1"), nullptr);
    std::vector<std::pair<float, std::string>> titles;
    // Only the labels are collected, each with its height. Sorting the pairs puts the lowest label
    // first because y grows upwards, so titles[0] is the bottom row.
    for (engine::Node* child : piece->getChildren())
        if (auto* title = dynamic_cast<engine::Label*>(child)) titles.emplace_back(title->getPositionY(), title->getString());
    ASSERT_EQ(titles.size(), 3u);
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles[0].second, "R4") << "the first row lowest";
    EXPECT_EQ(titles[2].second, "R6");
}

// Flag 1 gives the close button and flag 0 the reward button. The reward button's tag carries the
// index of its event, 4 for event 15 as the fifth of five, and onRewardDetail() takes the new
// selection from that tag. The selection before it, 2, moves to EVENT_SELECT_POS_TMP so that the
// scene can restore it when the rewards close.
TEST_F(ResultTest, TheButtonsByFlag) {
    AppData::setInt("EVENT_SELECT_POS", 2);
    request(15, 0, 0, 1);
    NodeRankingEventResult* closing = open(result);
    EXPECT_NE(closing->frameSprite->getChildByTag(NodeRankingEventResult::kNextButtonTag), nullptr);
    EXPECT_EQ(closing->frameSprite->getChildByTag(NodeRankingEventResult::kRewardButtonTag), nullptr);
    closing->removeFromParent();

    request(15, 0, 0, 0);
    NodeRankingEventResult* panel = open(result);
    auto* menu = panel->frameSprite->getChildByTag(NodeRankingEventResult::kRewardButtonTag);
    ASSERT_NE(menu, nullptr);
    engine::Node* button = menu->getChildByName("btn_reward");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 4) << "the event's index in the date list";
    panel->onRewardDetail(button);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS_TMP"), 2);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), 4);
    EXPECT_EQ(du()->rankingEventRewardGirlId, 15);
    EXPECT_EQ(du()->rankingEventRewardGirlId2, 15);
    EXPECT_EQ(layer->events.back(), "onShowRewardDetailFromResult");

    // An event without a master row: nothing drawn, but the close button stays.
    request(99, 0, 0, 1);
    NodeRankingEventResult* unknown = open(result);
    engine::Node* close = unknown->frameSprite->getChildByTag(NodeRankingEventResult::kNextButtonTag);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(unknown->frameSprite->getChildByName("title"), nullptr);
    unknown->onClose(nullptr);
    EXPECT_EQ(layer->events.back(), "onCloseRankingEventResult");
}

// Both pop-ups over one table: the frame by kind, the idol card, the count to 1000, the bands, the
// buttons and the sounds.
TEST_F(ResultTest, TheCoopTwinIsTheResultPopUp) {
    writeRewards({1, 2, 3, 3, 10, 10, 10, 100});
    writePoints({1000, 3000, 5000});
    // The maker's address tells the two passes apart further down, where the pop-ups are expected
    // to differ.
    for (const Maker* make : {&result, &coop}) {
        SCOPED_TRACE(make == &coop ? "coop" : "result");
        // The point table decides for the points frame, an idol without a table gives the idol
        // frame, and with neither it is the stage frame.
        struct Kind {
            int pointTable, girl;
            const char* frame;
        } kinds[] = {{3, 0, "image/ranking/popup_starstage_result_pt.png"},
                     {0, 5, "image/ranking/popup_starstage_result_idol.png"},
                     {0, 0, "image/ranking/popup_starstage_result_stage.png"}};
        for (const Kind& k : kinds) {
            request(11, k.girl, k.pointTable, 1);
            NodeRankingEventResult* panel = open(*make);
            EXPECT_EQ(picture(panel->frameSprite), k.frame);
            panel->removeFromParent();
        }
        // The points view of an idol: her card with her own points and rank.
        idolTotals(150, 2);
        request(11, 5, 3, 0, 7, 640);
        NodeRankingEventResult* points = open(*make);
        engine::Node* card = points->frameSprite->getChildByName("idolCard");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(points->bigNumberLabel->getString(), "640");
        EXPECT_EQ(textOf(points->frameSprite, "rank"), "7 位");
        EXPECT_FLOAT_EQ(card->getChildByName("bar")->getContentSize().width, 28.0f);
        EXPECT_EQ(textOf(card, "rest"), "150");
        EXPECT_EQ(textOf(card, "stage"), "2") << "the server's stage";
        points->removeFromParent();
        // The rank 7 row belongs to the same event and idol as the rank 1000 row that follows, so
        // it has to go first.
        userdb::UserDb::write("DELETE FROM userCheerPoint");

        // Rank 1000 reaches "1000" on frame 59, not before; the band of rank 5.
        du()->rankingListIndex = 1;
        request(11, 5, 0, 1, 1000, 50);
        const size_t results = effects("se_starstage_result");
        NodeRankingEventResult* counting = open(*make);
        // Split into 58 frames and one more to pin the exact end: a count that is one frame too
        // fast fails the first check, one too slow the second.
        step(58);
        EXPECT_NE(counting->bigNumberLabel->getString(), "1000");
        step(1);
        EXPECT_EQ(counting->bigNumberLabel->getString(), "1000");
        EXPECT_EQ(effects("se_starstage_result"), results + 1);
        // The index was set to 1 beforehand so that a reset is visible: the result pop-up puts it
        // back to 0, the twin leaves it alone. The list of top rows is likewise built by the
        // result pop-up only, with three of the four rows from the reply.
        EXPECT_EQ(du()->rankingListIndex, make == &coop ? 1 : 0);
        EXPECT_EQ(counting->frameSprite->getChildByName("topRows") != nullptr, make == &result);
        if (make == &result) { EXPECT_EQ(counting->frameSprite->getChildByName("topRows")->getChildrenCount(), 3u); }
        counting->removeFromParent();
        userdb::UserDb::write("DELETE FROM userCheerPoint");

        request(11, 1, 0, 1, 5, 40);
        NodeRankingEventResult* bands = open(*make);
        EXPECT_EQ(picture(box(bands)->getChildByName("piece0")), "image/event/frame_reward_ranking_result_3.png");
        bands->removeFromParent();
        userdb::UserDb::write("DELETE FROM userCheerPoint");
    }
    // The twin's friend request: tag 0 sounds and sends nothing; "endRequest" keeps the index.
    request(11, 0, 0, 1);
    NodeRankingEventResult* twin = open(coop);
    // The ranking requests made by idolTotals() would otherwise be part of the count below.
    server.clearLog();
    engine::Node* sender = engine::Node::create();
    sender->setTag(0);
    const size_t positives = effects("se_btn_positive");
    twin->onFriendRequest(sender);
    // Lets a request that might have been started reach the server before the count of 0 is
    // checked.
    settle();
    EXPECT_EQ(effects("se_btn_positive"), positives + 1);
    EXPECT_EQ(server.requestCount(), 0u);
    twin->friendRequestIndex = 0;
    twin->eventFromView("endRequest", nullptr);
    EXPECT_EQ(twin->friendRequestIndex, 0);
}

}  // namespace
