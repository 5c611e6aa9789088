// The cheer history pop-up: its listing from the player's cheer points, the blocks and the idol
// buttons four to a line, read-more, the idol tap and the close button.
#include <gtest/gtest.h>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "scenes/ranking/EventSceneFixture.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingVote.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace rankingtest;
using nlohmann::json;

namespace {

// Opens the pop-up on a Base or on the real ranking scene and finds its parts by node name. Tests
// enter their cheer points before calling open(), because the first page is listed as the pop-up
// is built.
class CheerHistoryTest : public EventSceneTest {
protected:
    void SetUp() override {
        // The base goes first: writeEvents places its events against the clock that fixture pins.
        EventSceneTest::SetUp();
        writeEvents({State::Ended, State::Ended, State::Ended, State::Ended});  // 11 .. 14
        writePicture("image/ranking/txt_header_0.png", 900, 60);
        writePicture("image/ranking/frame_idol_member.png", 200, 60);
        writePicture("image/another/btn_readmore.png", 200, 60);
        writePicture("image/another/btn_close.png", 60, 60);
        writePicture("image/another/popup.votehistory.png", 1100, 600);
    }
    // Gives each listed idol one cheer row of the same points in the event. The order of the list
    // matters to tests that look up buttons by their running number.
    void cheer(int event, const std::vector<int>& girls, int points = 100) {
        for (int girl : girls)
            du()->userCheerPoint_insert({{"EVENT_ID", event}, {"GIRL_ID", girl}, {"POINT", points}, {"FINAL_RANK", 0}});
    }
    // Runs one frame before looking. The panel sits inside an overlay layer, so a missing layer
    // gives null, as does a panel of another type.
    NodeRankingVote* open(Base* host) {
        host->showRankingVotePopup();
        step(1);
        engine::Node* layer = host->getChildByTag(OverlayTag::kRankingVote);
        return layer ? dynamic_cast<NodeRankingVote*>(layer->getChildByTag(OverlayTag::kRankingVotePanel)) : nullptr;
    }
    // Gives null both when there is no list and when the name is not in it, so tests can check for
    // absence as well as presence.
    static engine::Node* item(NodeRankingVote* popup, const std::string& name) {
        return popup->historyLayer ? popup->historyLayer->getChildByName(name) : nullptr;
    }
    static int lineOf(NodeRankingVote* popup, engine::Node* n) {
        const float h = popup->historyLayer->getContentSize().height;
        return int((h - 34.0f - n->getPosition().y) / 68.0f + 0.5f);
    }
    // Calls the button's callback directly, so neither touch nor scroll position plays a part. A
    // failed assertion here leaves just this helper, and the test itself goes on.
    static void press(engine::Node* n) {
        auto* button = dynamic_cast<NodeCommonScrollButton*>(n);
        ASSERT_NE(button, nullptr);
        button->callback(button);
    }
};

TEST_F(CheerHistoryTest, ListsThreeEventsAtATimeNewestFirst) {
    cheer(11, {1});
    cheer(12, {2});
    cheer(13, {3});
    cheer(14, {4});
    Base* host = enter(Base::create());
    // Reset after the scene is entered, so that connections opened on the way in are not counted
    // against the pop-up.
    userdb::UserDb::resetCounters();
    NodeRankingVote* popup = open(host);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "the kept connection: the pop-up's reads share one connection";
    EXPECT_NE(item(popup, "header_14"), nullptr);
    EXPECT_NE(item(popup, "header_13"), nullptr);
    EXPECT_NE(item(popup, "header_12"), nullptr);
    EXPECT_EQ(item(popup, "header_11"), nullptr);
    ASSERT_NE(item(popup, "btn_readmore"), nullptr);
    EXPECT_EQ(popup->historyLayer->getContentSize().height, NodeRankingVote::contentHeight(popup->cheerRows, true));

    userdb::UserDb::resetCounters();
    press(item(popup, "btn_readmore"));
    EXPECT_EQ(userdb::UserDb::counters().opens, 0) << "no open: the kept connection";
    // Event 11 is the fourth and last, so this one press completes the list and the button goes
    // with it.
    EXPECT_EQ(popup->pageCount, 1);
    EXPECT_NE(item(popup, "header_11"), nullptr);
    EXPECT_EQ(item(popup, "btn_readmore"), nullptr);  // nothing more to list
    EXPECT_TRUE(popup->listingDone);
}

TEST_F(CheerHistoryTest, BlocksPutFourIdolsALineAndFormatThePoints) {
    cheer(14, {1, 2, 3, 5, 6}, 2500);
    cheer(13, {7});
    du()->userCheerPoint_insert({{"EVENT_ID", 12}, {"GIRL_ID", 1}, {"POINT", 1234567}, {"FINAL_RANK", 0}});
    Base* host = enter(Base::create());
    NodeRankingVote* popup = open(host);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(lineOf(popup, item(popup, "header_14")), 0);
    const int lines[] = {1, 1, 1, 1, 2};
    for (int k = 0; k < 5; ++k) {
        engine::Node* idol = item(popup, "idol_" + std::to_string(k));
        ASSERT_NE(idol, nullptr);
        EXPECT_EQ(lineOf(popup, idol), lines[k]) << k;
        // The columns stand at 145, 355, 565 and 775, and the fifth idol starts again at 145.
        EXPECT_EQ(idol->getPosition().x, 145.0f + 210.0f * float(k % 4)) << k;
    }
    EXPECT_EQ(lineOf(popup, item(popup, "header_13")), 3);
    EXPECT_EQ(textOf(item(popup, "header_12"), "total"), "1,234,567Pt.");
    EXPECT_EQ(textOf(item(popup, "idol_0"), "points"), "2,500pt");
    // 68 x 7 rows + 34 x 3 blocks + 68.
    EXPECT_EQ(popup->historyLayer->getContentSize().height, 646.0f);
}

TEST_F(CheerHistoryTest, IdolTapAsksForTheRankingAndCloseLeavesTheHomeButtonHidden) {
    cheer(13, {2, 3});
    Base* host = enter(Base::create());
    host->showHomeBtn();
    NodeRankingVote* popup = open(host);
    ASSERT_NE(popup, nullptr);
    press(item(popup, "idol_1"));
    EXPECT_EQ(du()->rankingGirlId, 3);
    // Despite its name, this field receives the event's ID, here 13.
    EXPECT_EQ(du()->rankingEventRewardGirlId, 13);
    EXPECT_EQ(du()->rankingCharaViewMode, 1);
    EXPECT_EQ(playedEffects().back(), "se_btn_positive");
    EXPECT_NE(host->getChildByTag(OverlayTag::kRankingVote), nullptr);  // a plain owner keeps it

    // Taken before closing, so the count below shows that the close button adds no sound.
    const size_t sounds = playedEffects().size();
    engine::MenuItem* close = nullptr;
    // The close button is not a direct child of the pop-up but lies one level further down, so
    // each child is searched for it.
    for (engine::Node* child : popup->getChildren())
        if (auto* found = dynamic_cast<engine::MenuItem*>(child->getChildByName("btn_close"))) close = found;
    ASSERT_NE(close, nullptr);
    close->activate();
    EXPECT_EQ(host->getChildByTag(OverlayTag::kRankingVote), nullptr);
    EXPECT_EQ(playedEffects().size(), sounds);
    // The home button was shown before the pop-up opened, and closing does not bring it back.
    EXPECT_FALSE(host->getChildByTag(OverlayTag::kHomeButton)->isVisible());
}

// The same tap as on a plain Base, but this owner reacts to it: it removes the pop-up and asks the
// server for the idol's ranking.
TEST_F(CheerHistoryTest, TheCheerRankingSceneClosesItOnTheIdolTap) {
    writeEvents({State::Ended, State::Running});
    cheer(12, {2});
    enterScene();
    NodeRankingVote* popup = open(scene);
    ASSERT_NE(popup, nullptr);
    press(item(popup, "idol_0"));
    settle();
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kRankingVote), nullptr);
    // The idol's ID travels as text in the request body, hence "2" and not 2.
    EXPECT_EQ(lastBody("/cheers/rankingidol/")["girlid"], "2");
}

}  // namespace
