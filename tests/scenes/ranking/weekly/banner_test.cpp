// The top panel of the weekly and monthly rankings: the carousel entries and slots, turning by the
// buttons and by swipes, the prize-winner list and the buttons under it, the banner icons, the
// display-mode change and the row taps.
#include <gtest/gtest.h>

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/GameRankingScene.h"
#include "scenes/ranking/NodeRankingBanner.h"
#include "scenes/ranking/NodeRankingChara.h"
#include "scenes/ranking/weekly/WeeklyFixture.h"
#include "support/Harness.h"
#include "support/TinyPng.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace weeklytest;
using nlohmann::json;

namespace {

// Runs the carousel inside an entered scene instead of building the panel alone. Each test
// prepares its ranking rows or summary reply first, because enterScene builds the panel from them,
// and then calls the panel's handlers or sends touches and reads its fields. A turn is an
// animation that blocks further turns, so tests let time pass before they check places or turn
// again. A show-mode change or a new enterScene replaces the panel, so banner() has to be asked
// again instead of keeping the old pointer.
class BannerTest : public WeeklySceneTest {
protected:
    // Reads the carousel's own list in its order, so repeated entries show up as repeated ids,
    // which a look at the master rows would not reveal.
    std::vector<int> entryIds() const {
        std::vector<int> ids;
        for (const Record& entry : banner()->eventList) ids.push_back(records::intOf(entry, "ID"));
        return ids;
    }
    // The pictures of the buttons under the list with their places.
    std::vector<std::pair<std::string, engine::Vec2>> bottomButtons() const {
        // A menu is known here by the name of its first child. Menus without children are skipped,
        // since front() on an empty list is undefined. The vote button is left out, so expected
        // lists name the other buttons alone, and their order must follow bottomMenu because the
        // vectors are compared element by element.
        std::vector<std::pair<std::string, engine::Vec2>> out;
        for (engine::Node* menu : banner()->bottomMenu) {
            if (menu->getChildren().empty()) continue;
            const std::string name = menu->getChildren().front()->getName();
            if (name != "btn_vote") out.emplace_back(name, menu->getPosition());
        }
        return out;
    }
    // Longer than one slide, so isMoving is false again afterwards. Without this wait a second
    // onUp or onDown is ignored.
    void waitMove() { stepSeconds(0.3); }
};

// One row is repeated to four entries, and two or more rows are listed twice: 2 rows give 4
// entries and 5 rows give 10. The master order is kept within each repeat, so the first banner
// shows the first row's picture.
TEST_F(BannerTest, EntriesRepeatTheMasterRows) {
    struct Case {
        std::vector<int> rows, entries;
    } cases[] = {{{2}, {2, 2, 2, 2}}, {{1, 2}, {1, 2, 1, 2}}, {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows.size());
        writeRankings(c.rows);
        enterScene();
        EXPECT_EQ(entryIds(), c.entries);
        EXPECT_EQ(banner()->entryCount, int(c.entries.size()));
        EXPECT_EQ(banner()->bannerSprites.size(), c.entries.size());
        EXPECT_EQ(banner()->bannerSprites[0]->getResourceName(),
                  Manager::getPathServerImage("image/event/ranking/banner_event" + std::to_string(c.rows[0]) + ".png"));
    }
}

TEST_F(BannerTest, SlotsAndTurningWithTheButtons) {
    writeRankings({1, 2});
    enterScene();
    NodeRankingBanner* panel = banner();
    // Slot 0 is the centre at y 280 and later slots go down by 200: 80, then -120. The last slot
    // does not continue to -320 but sits one step above the centre at 480, so that a turn
    // downwards has a banner ready to slide in.
    const std::vector<engine::Vec2> slots = {{241, 280}, {241, 80}, {241, -120}, {241, 480}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(panel->slotPositions[size_t(k)], slots[size_t(k)]) << k;
        EXPECT_EQ(panel->bannerSprites[size_t(k)]->getPosition(), slots[size_t(k)]) << k;
        EXPECT_EQ(panel->bannerSprites[size_t(k)]->getLocalZOrder(), k == 0 ? 2 : 1) << k;
    }
    // Index 0 wraps backwards to the last of the four entries, 3.
    panel->onDown(nullptr);  // from entry 0 down to the last entry
    EXPECT_EQ(panel->centredIndex, 3);
    EXPECT_TRUE(panel->isMoving);
    panel->onUp(nullptr);  // ignored during the move
    EXPECT_EQ(panel->centredIndex, 3);
    waitMove();
    EXPECT_FALSE(panel->isMoving);
    // A banner's slot is its distance from the centred index, wrapped by the entry count. With 3
    // centred, banner 3 has distance 0, banner 0 has (0 - 3 + 4) % 4 = 1, and banner 2 has (2 - 3
    // + 4) % 4 = 3, the slot above the centre.
    EXPECT_EQ(panel->bannerSprites[3]->getPosition(), slots[0]);
    EXPECT_EQ(panel->bannerSprites[0]->getPosition(), slots[1]);
    EXPECT_EQ(panel->bannerSprites[2]->getPosition(), slots[3]);
    panel->onUp(nullptr);  // up from entry 3 centres entry 0
    waitMove();
    EXPECT_EQ(panel->centredIndex, 0);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(panel->bannerSprites[size_t(k)]->getPosition(), slots[size_t(k)]) << k;
    EXPECT_EQ(playedEffects().back(), "se_swipe");
}

TEST_F(BannerTest, ASwipeTurnsOnceBeyondFiftyPoints) {
    enterScene();
    NodeRankingBanner* panel = banner();
    testsupport::touchBegin(300, 300);
    testsupport::touchMove(300, 350);  // exactly 50: nothing
    EXPECT_EQ(panel->centredIndex, 0);
    testsupport::touchMove(300, 351);
    EXPECT_EQ(panel->centredIndex, 1);
    waitMove();
    // The wait has already ended the slide, so it is the touch having used up its one turn, not
    // isMoving, that stops this 300-point drag.
    testsupport::touchMove(300, 600);  // the same touch turns no more
    EXPECT_EQ(panel->centredIndex, 1);
    testsupport::touchEnd(300, 600);
    testsupport::touchBegin(300, 300);
    // 60 points down passes the limit in the other direction, so the index goes from 1 back to 0.
    testsupport::touchMove(300, 240);  // a new touch, downwards
    EXPECT_EQ(panel->centredIndex, 0);
    testsupport::touchEnd(300, 240);
}

TEST_F(BannerTest, SixtyRowsGiveOneHundredTwentyPlacedEntries) {
    std::vector<int> ids;
    for (int id = 1; id <= 60; ++id) ids.push_back(id);
    writeRankings(ids);
    enterScene();
    NodeRankingBanner* panel = banner();
    ASSERT_EQ(panel->entryCount, 120);
    ASSERT_EQ(panel->slotPositions.size(), 120u);
    EXPECT_EQ(panel->bannerSprites[119]->getPosition(), engine::Vec2(241, 480));
    // The slot rule holds for long lists too: entry 118 lies at 280 - 23600 = -23320, while entry
    // 119, the last, is at 480. One turn down therefore centres entry 119 by a normal 200-point
    // slide.
    EXPECT_EQ(panel->bannerSprites[118]->getPosition(), engine::Vec2(241, 280 - 200 * 118));
    panel->onDown(nullptr);
    waitMove();
    EXPECT_EQ(panel->bannerSprites[119]->getPosition(), engine::Vec2(241, 280));
}

TEST_F(BannerTest, ThePrizeListGrowsFromItsMinimum) {
    for (int rows : {3, 4}) {
        SCOPED_TRACE(rows);
        json weekly = json::array();
        // Points fall with the rank: with 3 rows they are 3000, 2000 and 1000, so the first row
        // shows 1000 * rows.
        for (int i = 0; i < rows; ++i) weekly.push_back(winner(i + 1, i + 1, 1, 1000 * (rows - i)));
        answerSummary(weekly);
        enterScene();
        NodeRankingBanner* panel = banner();
        ASSERT_EQ(panel->listRows.size(), size_t(rows));
        // Rows are 120 high and the content is never lower than 424. Three rows need 360 and get
        // 424; four need 480 and get it. Places are measured from the top edge, so the first row's
        // centre is 60 below it, at 364 or 420, and the next one 120 lower.
        const float height = rows == 3 ? 424.0f : 480.0f;
        EXPECT_FLOAT_EQ(panel->listContent->getContentSize().height, height);
        engine::Node* first = panel->listContent->getChildByName("row0");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPosition(), engine::Vec2(311, height - 60));
        EXPECT_EQ(panel->listContent->getChildByName("row1")->getPosition(), engine::Vec2(311, height - 180));
        EXPECT_EQ(textOf(first, "name"), "IDOL1");
        EXPECT_EQ(textOf(first, "groupName"), "GROUP1");
        EXPECT_EQ(textOf(first, "points"), Manager::getCommaFormat(1000 * rows));
        EXPECT_EQ(panel->listView->getInnerContainerSize().height, height);
    }
}

// Buttons fill from x 526 in steps of 152, so the reward button, present for rankings 2 and 3 in
// mode 0, pushes the past-result button to 678. In mode 1 the now-result button stands alone, the
// period label is absent and the frame uses its "_past" picture.
TEST_F(BannerTest, TheButtonsUnderTheListByRankingAndMode) {
    struct Case {
        std::vector<int> rows;
        int mode;
        std::vector<std::pair<std::string, engine::Vec2>> buttons;
        bool period;
    } cases[] = {
        {{1}, 0, {{"btn_pastresult", {526, 40}}}, true},
        {{1}, 1, {{"btn_nowresult", {526, 40}}}, false},
        {{2}, 0, {{"btn_reward", {526, 40}}, {"btn_pastresult", {678, 40}}}, true},
        {{3}, 0, {{"btn_reward", {526, 40}}, {"btn_pastresult", {678, 40}}}, true},
        {{3}, 1, {{"btn_nowresult", {526, 40}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows[0]) + " mode " + std::to_string(c.mode));
        writeRankings(c.rows);
        enterScene();
        // The event switches the mode, so it is sent just for mode 1. The third case follows a
        // mode 1 case and still expects 0, which means that entering the scene starts in mode 0.
        if (c.mode == 1) {
            banner()->eventFromView("onChangeShowMode", nullptr);
            settle();
        }
        EXPECT_EQ(du()->rankingSceneMode, c.mode);
        EXPECT_EQ(bottomButtons(), c.buttons);
        EXPECT_EQ(banner()->periodLabel != nullptr, c.period);
        EXPECT_EQ(banner()->framePicture->getResourceName(),
                  Manager::getPathServerImage("image/event/ranking/frame_event" + std::to_string(c.rows[0]) +
                                              (c.mode == 0 ? ".png" : "_past.png")));
    }
}

TEST_F(BannerTest, TheShowModeChangeRebuildsAroundTheSameEntry) {
    // The replies differ in length and idols: one weekly row, two rows for last month. The row
    // count and the name IDOL6 thus tell which list the rebuilt panel shows.
    answerSummary(json::array({winner(1, 1, 1, 10)}), json::array({winner(1, 6, 2, 20), winner(2, 7, 2, 15)}));
    enterScene();
    banner()->onUp(nullptr);  // entry 1, the monthly idols
    stepSeconds(0.3);
    NodeRankingBanner* before = banner();
    EXPECT_EQ(before->centredId(), 2);
    before->eventFromView("onChangeShowMode", nullptr);
    settle();
    ASSERT_NE(banner(), nullptr);
    // The old pointer is compared as an address and not used again, because the mode change has
    // put a new panel in its place. The centred index has to survive that replacement.
    EXPECT_NE(banner(), before);
    EXPECT_EQ(banner()->centredIndex, 1);
    EXPECT_EQ(banner()->modeAtBuild, 1);
    EXPECT_EQ(banner()->listRows.size(), 2u);  // last month's idols
    EXPECT_EQ(textOf(banner()->listContent->getChildByName("row0"), "name"), "IDOL6");
    banner()->eventFromView("onChangeShowMode", nullptr);
    settle();
    EXPECT_EQ(du()->rankingSceneMode, 0);
    EXPECT_EQ(banner()->centredIndex, 1);
}

TEST_F(BannerTest, TheFirstThreeWinnersShowOnTheBanners) {
    // The group picture must exist before the scene is entered, as the banner chooses between the
    // downloaded file and the bundled default while it is built. No idol picture is written, so
    // the idols show the default.
    ASSERT_TRUE(testsupport::writeTinyPng(Manager::getPathServerImage("image/chara/icon/info_pic/group/img_group2.png"),
                                          140, 140));
    answerSummary(json::array({winner(1, 3, 1, 9), winner(2, 4, 1, 8), winner(3, 5, 1, 7), winner(4, 6, 2, 6)}),
                  json::array(), json::array({winner(1, 0, 2, 50)}));
    enterScene();
    engine::Sprite* weekly = banner()->bannerSprites[0];
    for (int row = 0; row < 3; ++row) {
        auto* icon = dynamic_cast<engine::Sprite*>(weekly->getChildByName("icon" + std::to_string(row)));
        ASSERT_NE(icon, nullptr) << row;
        // Icons stand 107 apart at x 83, 190 and 297. The reply has four winners, and the fourth
        // gets no icon.
        EXPECT_EQ(icon->getPosition(), engine::Vec2(83 + 107 * row, 50));
        EXPECT_EQ(icon->getResourceName(), "image/chara/icon/info_pic/idol/img_idol0.png");  // none downloaded
    }
    EXPECT_EQ(weekly->getChildByName("icon3"), nullptr);
    auto* group = dynamic_cast<engine::Sprite*>(banner()->bannerSprites[2]->getChildByName("icon0"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getResourceName(), Manager::getPathServerImage("image/chara/icon/info_pic/group/img_group2.png"));
    // The 140-pixel picture is scaled by half to fit a 70-wide icon.
    EXPECT_FLOAT_EQ(group->getContentSize().width * group->getScaleX(), 70.0f);
}

TEST_F(BannerTest, ARowOpensItsIdolAndTheFavouritesButtonTheFavourites) {
    answerSummary(json::array({winner(1, 4, 1, 9)}));
    enterScene();
    auto* row = dynamic_cast<NodeCommonScrollButton*>(banner()->listContent->getChildByName("row0"));
    ASSERT_NE(row, nullptr);
    row->callback(row);
    EXPECT_EQ(du()->rankingCharaViewMode, 1);
    EXPECT_EQ(du()->rankingGirlId, 4);
    settle();
    stepSeconds(0.3);
    settle();
    ASSERT_NE(scene->charaPanel, nullptr);
    EXPECT_FALSE(banner()->isVisible());
    EXPECT_EQ(lastBody("/cheers/rankingidol/")["girlid"], "4");

    send("gotoRankingBanner");
    banner()->onUp(nullptr);
    // This call comes during the first slide and is ignored. The three calls therefore make two
    // turns, from entry 0 to entry 2, which is ranking 3.
    banner()->onUp(nullptr);
    stepSeconds(0.3);
    banner()->onUp(nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(banner()->centredId(), 3);
    // The centred ranking decides the kind of favourites: with the group ranking centred, the
    // group fields are set. Mode 2 with id -1 and page 1 means stepping through the favourites
    // from the first one.
    banner()->onFavoriteList(nullptr);
    EXPECT_EQ(du()->rankingGroupViewMode, 2);
    EXPECT_EQ(du()->rankingGroupId, -1);
    EXPECT_EQ(du()->rankingPage, 1);
}

}  // namespace
