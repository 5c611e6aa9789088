// The reward tables: the rank and point bands, the three columns by the event's point rewards,
// normal mode inside the cheer ranking event scene and overlay mode over a host.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppData.h"
#include "app/Manager.h"
#include "support/TinyPng.h"
#include "data/master/DataMaster.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/EventSceneFixture.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "scenes/ranking/NodeRankingEventRewardList.h"

using namespace rankingtest;
using nlohmann::json;
using records::intOf;

namespace {

// Fixture for the reward list. Event 11 keeps the plain two-table layout, event 12 has point
// rewards and a picture on top, so changing between the first two periods covers both layouts. The
// selected period comes from EVENT_SELECT_POS and is set before a panel is opened.
class RewardsTest : public EventSceneTest {
protected:
    void SetUp() override {
        EventSceneTest::SetUp();
        // Event 12 has point rewards (table 3) and an idol reward picture.
        writeEvents({State::Ended, State::Running, State::Coming}, {1, 2, 3}, [](json& row) {
            // Only event 12 is changed. Its point table 3 and idol reward 2 are the IDs of the
            // rows written below.
            if (row["ID"] != 12) return;
            row["POINTUSER_REWARD"] = 3;
            row["IDOL_REWARD"] = 2;
        });
        // Six rows but five bands, because the two rows of rank 10 belong together. Both rank
        // tables get the same rows.
        json ranks = json::array();
        for (int rank : {1, 2, 3, 10, 10, 100})
            ranks.push_back({{"ID", 1}, {"RANK_NUM", rank}, {"TITLE", "R" + std::to_string(rank)}, {"ITEM_TYPE", 0},
                             {"ITEM_ID", 1}});
        ASSERT_TRUE(content->writeTable("master_totaluser_reward.json", ranks));
        ASSERT_TRUE(content->writeTable("master_idoluser_reward.json", ranks));
        ASSERT_TRUE(content->writeTable(
            "master_pointuser_reward.json",
            json::array({{{"ID", 3}, {"POINT", 1000}, {"TITLE", "a"}}, {{"ID", 3}, {"POINT", 1000}, {"TITLE", "b"}},
                         {{"ID", 3}, {"POINT", 5000}, {"TITLE", "c"}}})));
        // Row 1 has only a text, which event 11 shows as its description; row 2 names a picture,
        // which event 12 shows.
        ASSERT_TRUE(content->writeTable("master_idol_reward.json",
                                        json::array({{{"ID", 1}, {"STAGE", 2}, {"NUMBER", 3}, {"DESC", "限定プレート"}},
                                                     {{"ID", 2}, {"DESC", "絵"}, {"IMG", "idolreward.png"}}})));
        // Has to come after the last table is written, so that the panel reads these rows and not
        // cached ones.
        DataMaster::getInstance()->clearCache();
        for (const char* picture : {"image/ranking/popup_starstage_reward1.png", "image/ranking/popup_starstage_reward2.png"})
            writePicture(picture, 920, 560);
        writeDownloaded("image/event/ranking/idolreward.png", 600, 120);
        writeDownloaded("image/bg/bg14.png", 1136, 640);
        writePicture("image/ranking/tab_period_off.png", 200, 80);
    }
    // A downloaded picture where the game looks for it.
    void writeDownloaded(const std::string& name, int width, int height) {
        // The path may be relative, and then it is taken from the assets directory. The parent
        // directories are made first, since the picture cannot be written into a missing one.
        std::string path = Manager::getPathServerImage(name);
        if (path.empty() || path[0] != '/') path = assetsDir() + path;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(testsupport::writeTinyPng(path, width, height));
    }
    // Sums up each band as heading/rows/height, so "4位〜10位/2/163" is a band of two rows that is
    // 163 high. The bands are read by number until one is missing, so a gap in the numbering would
    // end the list early.
    static std::vector<std::string> headings(engine::Node* content) {
        std::vector<std::string> out;
        for (int b = 0;; ++b) {
            engine::Node* band = content->getChildByName("band" + std::to_string(b));
            if (!band) break;
            int lines = 0;
            for (engine::Node* child : band->getChildren()) lines += child->getName() == "line";
            out.push_back(textOf(band, "heading") + "/" + std::to_string(lines) + "/" +
                          std::to_string(int(band->getContentSize().height)));
        }
        return out;
    }
    static std::string frameOf(NodeRankingEventRewardList* panel) { return panel->rewardFrame->getResourceName(); }
    // The mode is read from the user data, so it is set before the panel is created.
    NodeRankingEventRewardList* openOver(Base* host, int mode) {
        du()->rankingEventSceneMode = mode;
        auto* panel = NodeRankingEventRewardList::createWithParent(host);
        host->addChild(panel, 999999999);
        step(1);
        return panel;
    }
};

// A band starts one past the rank before it: after 3 comes 4 to 10, after 10 comes 11 to 100, and
// a band of a single rank shows just that rank. Points show only their threshold. One row makes a
// band 98 high and a second adds 65, giving 163. Between two bands lies a gap of 20, so the point
// table is 163 + 20 + 98 = 281 high.
TEST_F(RewardsTest, RankAndPointBands) {
    RecordList ranks, points;
    for (int rank : {1, 2, 3, 10, 10, 100}) ranks.push_back({{"RANK_NUM", rank}});
    for (int point : {1000, 1000, 5000}) points.push_back({{"POINT", point}});
    EXPECT_EQ(headings(NodeRankingEventRewardList::bandTable(ranks, false)),
              (std::vector<std::string>{"1位/1/98", "2位/1/98", "3位/1/98", "4位〜10位/2/163", "11位〜100位/1/98"}));
    EXPECT_EQ(headings(NodeRankingEventRewardList::bandTable(points, true)),
              (std::vector<std::string>{"1000Pt/2/163", "5000Pt/1/98"}));
    EXPECT_EQ(NodeRankingEventRewardList::bandTable(points, true)->getContentSize().height, 163.0f + 20 + 98);
}

TEST_F(RewardsTest, NormalModeInTheScene) {
    AppData::setInt("EVENT_SELECT_POS", 0);
    enterScene();
    banner()->onShowReward(nullptr);
    // Time for the panel to slide in; settle() then finishes what is still pending before the
    // panel is examined.
    stepSeconds(0.3);
    settle();
    NodeRankingEventRewardList* panel = scene->rewardListPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 1);
    EXPECT_EQ(panel->selectedIndex, 0);
    // Event 11: no point rewards.
    EXPECT_EQ(frameOf(panel), "image/ranking/popup_starstage_reward1.png");
    EXPECT_EQ(panel->leftColumn->getContentSize().height, 440.0f);
    EXPECT_EQ(textOf(panel->rightContent, "description"), "限定プレート");
    EXPECT_EQ(headings(panel->leftContent).size(), 5u);
    // Another period replaces all three columns.
    engine::Node* oldLeft = panel->leftContent;
    // Selects event 12. The single child left in the inner container shows that the old column was
    // removed and not just covered. With the points layout the right column is only 290 high and
    // holds the point bands in place of the text.
    panel->menu.select(1);
    EXPECT_NE(panel->leftContent, oldLeft);
    EXPECT_EQ(panel->leftColumn->getInnerContainer()->getChildrenCount(), 1u);
    EXPECT_EQ(frameOf(panel), "image/ranking/popup_starstage_reward2.png");
    EXPECT_EQ(panel->rightColumn->getContentSize().height, 290.0f);
    EXPECT_NE(panel->rewardFrame->getChildByName("idolRewardPicture"), nullptr);
    EXPECT_EQ(headings(panel->rightContent), (std::vector<std::string>{"1000Pt/2/163", "5000Pt/1/98"}));

    // Back: the event shown, then "onCloseRewardList" after the slide.
    du()->rankingEventRewardGirlId = 0;
    engine::Node* back = panel->contentLayer->getChildByTag(NodeRankingEventRewardList::kBackButtonTag);
    ASSERT_NE(back, nullptr);
    auto* item = dynamic_cast<engine::MenuItem*>(back->getChildByName("btn_back"));
    ASSERT_NE(item, nullptr);
    // The event ID was set to 0 beforehand, so the 12 must come from this tap. The panel still
    // exists right after it and is dropped by the scene only when the slide has ended.
    item->activate();
    EXPECT_EQ(du()->rankingEventRewardGirlId, 12);
    EXPECT_NE(scene->rewardListPanel, nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(scene->rewardListPanel, nullptr);
}

// Over a host the period list cannot be dragged, and periods that are not selected are dimmed to
// 120. The host is told once on opening and once more for each new selection, hence the counts 1
// and 2.
TEST_F(RewardsTest, OverlayModeOverAHost) {
    AppData::setInt("EVENT_SELECT_POS", 1);
    NodeRankingEventRewardList* panel = openOver(layer, 2);
    EXPECT_NE(panel->contentLayer->getChildByName("background"), nullptr);
    EXPECT_FALSE(panel->menu.periodList->isTouchEnabled()) << "the list is not dragged";
    EXPECT_EQ(panel->menu.periodTabs[0]->getOpacity(), 120);
    EXPECT_EQ(panel->menu.periodTabs[1]->getOpacity(), 255);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onGetCheersEventRewardInfo"), 1);
    // A tap on a dimmed row selects it and tells the host.
    stepSeconds(0.3);
    const engine::Vec2 centre = panel->menu.periodLayout->getChildByName("period0")->convertToWorldSpace(engine::Vec2::ZERO);
    tap(centre.x, centre.y);
    step(1);
    EXPECT_EQ(panel->selectedIndex, 0);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onGetCheersEventRewardInfo"), 2);
    // Back: at once.
    auto* item = dynamic_cast<engine::MenuItem*>(
        panel->contentLayer->getChildByTag(NodeRankingEventRewardList::kBackButtonTag)->getChildByName("btn_back"));
    // No frame is stepped between the tap and the check: in this mode the host hears of the
    // closing at once, without a slide.
    item->activate();
    EXPECT_EQ(layer->events.back(), "onCloseRewardListFromOther");
}

// With -1 as the position and as the event there is nothing to select: the host is not told, and a
// direct showDetail() must also return without building a column.
TEST_F(RewardsTest, NoSelectionLeavesTheColumnsEmpty) {
    AppData::setInt("EVENT_SELECT_POS", -1);
    du()->rankingEventRewardGirlId2 = -1;
    NodeRankingEventRewardList* panel = openOver(layer, 2);
    EXPECT_TRUE(layer->events.empty());
    panel->showDetail();
    EXPECT_EQ(panel->leftContent, nullptr);
    EXPECT_EQ(panel->rightContent, nullptr);
}

TEST_F(RewardsTest, TheResultsRewardButtonOpensTheOverlayInTheScene) {
    AppData::setInt("EVENT_SELECT_POS", 0);
    enterScene();
    // These two values are what the result pop-up leaves behind when its reward button is tapped:
    // the old position in EVENT_SELECT_POS_TMP and the new one in EVENT_SELECT_POS. The scene then
    // opens the list in mode 1 and far above its other nodes, where normal mode uses order 1.
    AppData::setInt("EVENT_SELECT_POS_TMP", 0);
    AppData::setInt("EVENT_SELECT_POS", 2);
    scene->eventFromView("onShowRewardDetailFromResult", nullptr);
    NodeRankingEventRewardList* panel = scene->rewardListPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(du()->rankingEventSceneMode, 1);
    EXPECT_EQ(panel->getLocalZOrder(), 999999999);
    scene->eventFromView("onCloseRewardListFromOther", nullptr);
    EXPECT_EQ(scene->rewardListPanel, nullptr);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), 0) << "restored from EVENT_SELECT_POS_TMP";
}

}  // namespace
