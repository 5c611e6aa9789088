// The idol picker in its star-point mode (7): the team's idols once per running cheer event that
// features them, picks that store the idol and her event for the host, the refusal without star
// points, and the shields above and below the list.
#include <memory>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "support/CheerContent.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/PlayerDbFixture.h"

using nlohmann::json;

namespace {

class StarPointPickerTest : public testsupport::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
        ASSERT_TRUE(testsupport::writeNewPlayerMasterTables(*content));
        DataUser* user = DataUser::getInstance();
        ASSERT_TRUE(user->sqliteCreateNewPlayerTables(int(testsupport::kPinnedTime)));
        user->isTutorialEnd = true;
        user->selectedPartyId = 1;
        user->liveStarPoint = 80;
        ASSERT_TRUE(testsupport::cheer::writeIdols(*content, {4}));
        ASSERT_TRUE(testsupport::cheer::writeTeam(*content, {3, 8, 3, 4, 9, 9, 9}));
        // Events 12 and 14 run and feature idol 3; event 13 is over and featured idol 8.
        ASSERT_TRUE(testsupport::cheer::writeRankingEvents(
            *content,
            json::array({testsupport::cheer::eventRow(12, {2024, 3, 1, 0, 0}, {2024, 4, 30, 23, 59}),
                         testsupport::cheer::eventRow(13, {2024, 2, 1, 0, 0}, {2024, 3, 1, 0, 0}),
                         testsupport::cheer::eventRow(14, {2024, 4, 1, 0, 0}, {2024, 4, 2, 0, 0})}),
            json::array({{{"ID", 12}, {"GIRL_ID", 3}}, {{"ID", 13}, {"GIRL_ID", 8}}, {{"ID", 14}, {"GIRL_ID", 3}},
                         {{"ID", 14}, {"GIRL_ID", 4}}}),
            json::array()));
        writePicture("image/live/popup_distribution_alphabtn.png", 200, 100);
        host = runRecordingScene();
    }
    void TearDown() override {
        testsupport::resetEngine();
        content.reset();
        DataMaster::getInstance()->clearCache();
        FrameTest::TearDown();
    }
    // The picker inside the host's transparent layer, as the live result opens it.
    NodeRankingSearch* open() {
        engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 0), 1136, 640);
        host->addChild(layer, 1, NodeRankingSearch::kHostLayerTag);
        NodeRankingSearch* picker = NodeRankingSearch::createWithParent(host, NodeRankingSearch::kModeStarPoints);
        picker->setTag(NodeRankingSearch::kTabSolo);
        layer->addChild(picker);
        step(1);
        return picker;
    }
    // Taps the row's button (two columns in the list at (596, 120), rows of the pitch).
    void tapRow(int index, float pitch = 110.0f) {
        const float height = 304.0f;
        const float x = 596.0f + (index % 2 == 0 ? 144.0f : 384.0f);
        const float y = 120.0f + height - (pitch * float(index / 2) + pitch / 2.0f + 12.0f);
        tap(x, y);
        step(1);
    }

    std::unique_ptr<testsupport::ContentFixture> content;
    testsupport::RecordingBase* host = nullptr;
};

TEST_F(StarPointPickerTest, EachTeamIdolIsListedOncePerRunningEventThatFeaturesHer) {
    DataUser* user = DataUser::getInstance();
    user->cheerTargetGirlId = 5;
    user->gachaSelectGirlId = 2;
    NodeRankingSearch* picker = open();
    EXPECT_EQ(user->cheerTargetGirlId, 0);
    EXPECT_EQ(user->gachaSelectGirlId, -1);

    ASSERT_EQ(picker->entries.size(), 4u);  // idol 4 is left out of the album
    struct Row {
        int girl, event, same;
    };
    const Row rows[] = {{3, 12, 2}, {3, 14, 2}, {8, 0, 1}, {9, 0, 3}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records::intOf(picker->entries[i], "ID"), rows[i].girl) << i;
        EXPECT_EQ(records::intOf(picker->entries[i], "EVENT_ID"), rows[i].event) << i;
        EXPECT_EQ(records::intOf(picker->entries[i], "SAME_NUM"), rows[i].same) << i;
        EXPECT_EQ(records::intOf(picker->entries[i], "LIST_INDEX"), int(i));
    }
    EXPECT_EQ(records::textOf(picker->entries[1], "ICON"), "event14.png");
    EXPECT_EQ(picker->scrollView->getInnerContainerSize().height, 304.0f);

    tapRow(2);  // idol 8: no running event, an inert row
    EXPECT_TRUE(host->events.empty());
    tapRow(1);
    EXPECT_EQ(host->events, std::vector<std::string>{"closeGirlSearchPopup4List"});
    EXPECT_EQ(user->cheerTargetGirlId, 3);
    EXPECT_EQ(user->cheerTargetGirlId2, 14);
    tapRow(0);  // closing: a second pick is not taken
    EXPECT_EQ(host->events.size(), 1u);
}

TEST_F(StarPointPickerTest, APickWithoutStarPointsShowsTheNoticeAndTheListStays) {
    DataUser* user = DataUser::getInstance();
    user->liveStarPoint = 0;
    NodeRankingSearch* picker = open();
    tapRow(0);
    EXPECT_TRUE(host->events.empty());
    EXPECT_EQ(user->cheerTargetGirlId, 0);
    ASSERT_TRUE(host->isPopupOpen);
    EXPECT_EQ(records::textOf(host->popupDescription, "title"), "振り分け済みです");
    EXPECT_EQ(records::textOf(host->popupDescription, "message"), "既に振り分け済みです");
    EXPECT_FALSE(picker->busy);
}

TEST_F(StarPointPickerTest, InTheTutorialEveryTeamIdolCanBePickedWithoutAnEvent) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    NodeRankingSearch* picker = open();
    // The whole idol list stays; the team's idols are marked with their place in it.
    EXPECT_EQ(picker->entries.size(), 9u);
    EXPECT_EQ(picker->listContainer->getChildrenCount(), 3u);  // idols 3, 8, 9
    picker->onChara(picker->listContainer->getChildByTag(2));  // idol 3 is the third by reading
    EXPECT_EQ(user->cheerTargetGirlId, 3);
    EXPECT_EQ(user->cheerTargetGirlId2, 0);
    EXPECT_EQ(host->events, std::vector<std::string>{"closeGirlSearchPopup4List"});
}

TEST_F(StarPointPickerTest, ClosingClearsThePickForTheHost) {
    DataUser* user = DataUser::getInstance();
    NodeRankingSearch* picker = open();
    user->cheerTargetGirlId = 3;
    user->cheerTargetGirlId2 = 12;
    picker->onClose(nullptr);
    EXPECT_EQ(user->cheerTargetGirlId, 0);
    EXPECT_EQ(user->cheerTargetGirlId2, 0);
    EXPECT_EQ(host->events, std::vector<std::string>{"closeGirlSearchPopup4List"});
}

TEST_F(StarPointPickerTest, EachShieldTakesItsOwnFingerWhileTheOtherIsHeld) {
    NodeRankingSearch* picker = open();
    ASSERT_NE(picker, nullptr);
    // A button under the picker over the whole screen counts the taps that get past it.
    int passed = 0;
    auto* under = engine::MenuItem::create([&passed](engine::Ref*) { ++passed; });
    under->setContentSize(engine::Size(1136, 640));
    engine::Menu* menu = engine::Menu::createWithItem(under);
    menu->setPosition(568, 320);
    host->getChildByTag(NodeRankingSearch::kHostLayerTag)->addChild(menu, -1);

    tap(100, 300);  // beside the list, out of both shields
    EXPECT_EQ(passed, 1);
    // The window spans y 120 to 424: one finger held above it, a second one taps below it.
    testsupport::touchBegin(740, 500, 0);
    tap(740, 60, 1);
    testsupport::touchEnd(740, 500, 0);
    tap(740, 600);
    step(1);
    EXPECT_EQ(passed, 1);
}

}  // namespace
