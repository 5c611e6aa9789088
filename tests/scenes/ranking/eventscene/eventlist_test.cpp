// The cheer ranking event scene's event list: which period is selected at entry, the drag rule of
// the period menu, the detail page's cards (stage walk, bar, order, coming and cleared events),
// the entry's clean-ups and the idol stepping through the favourites.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/ranking/EventSceneFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "scenes/ranking/NodeRankingEventChara.h"
#include "platform/NodePath.h"

using namespace rankingtest;
using records::intOf;
using testsupport::touchBegin;
using testsupport::touchEnd;
using testsupport::touchMove;

namespace {

class EventListTest : public EventSceneTest {
protected:
    float innerY() const { return banner()->menu.periodList->getInnerContainerPosition().y; }
    // A drag on the period list from (100, 300) by dy points, released or not.
    void drag(float dy, bool release) {
        touchBegin(100.0f, 300.0f);
        const int steps = 5;
        for (int i = 1; i <= steps; ++i) {
            touchMove(100.0f, 300.0f + dy * float(i) / steps);
            step(1);
        }
        if (release) touchEnd(100.0f, 300.0f + dy);
        step(1);
    }
    static size_t count(const std::vector<std::string>& list, const std::string& name) {
        return size_t(std::count(list.begin(), list.end(), name));
    }
};

TEST_F(EventListTest, SelectionAtEntry) {
    struct Case {
        std::vector<State> states;
        int saved;
        int selected;
    } cases[] = {
        {{State::Ended, State::Running, State::Coming}, -1, 1},
        {{State::Ended, State::Ended, State::Coming}, 1, 1},
        {{State::Ended, State::Running, State::Coming}, 5, 1},  // beyond the list: forgotten
        {{State::Ended, State::Ended, State::Coming}, -1, 0},   // nothing runs: the first row
    };
    for (const Case& c : cases) {
        writeEvents(c.states);
        AppData::setInt("EVENT_SELECT_POS", c.saved);
        for (int id : {11, 12, 13}) AppData::setFloat("EVENT_" + std::to_string(id) + "_X", -40.0f);
        const size_t before = totalRequests();
        enterScene();
        ASSERT_NE(banner(), nullptr);
        EXPECT_EQ(banner()->selectedIndex, c.selected) << c.saved;
        EXPECT_EQ(innerY(), -80.0f * float(2 - c.selected)) << c.saved;
        EXPECT_EQ(du()->rankingEventRewardGirlId, 11 + c.selected);
        EXPECT_EQ(du()->rankingEventRewardGirlId2, 11 + c.selected) << "the detail page was drawn";
        EXPECT_EQ(totalRequests(), before + 1) << c.saved;
        EXPECT_EQ(lastBody("/cheers/rankingtotal/")["eventid"], std::to_string(11 + c.selected));
        EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), c.selected) << "the redraw stores the position";
        if (c.saved == 5 || c.saved == -1) {
            for (int id : {11, 12, 13}) {
                EXPECT_EQ(AppData::getFloat("EVENT_" + std::to_string(id) + "_X"), 0.0f);
            }
        }
        // A saved position beyond the list is stored as -1 before anything else happens.
        AppData::setInt("EVENT_SELECT_POS", 5);
        banner()->updateList(true);
        EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), -1);
        settle();
        testsupport::resetEngine();
        layer = runRecordingScene();
    }
}

TEST_F(EventListTest, DraggingMovesTheSelectionAndOnlyTheDragEndRequests) {
    writeEvents({State::Ended, State::Ended, State::Ended, State::Ended, State::Ended});
    AppData::setInt("EVENT_SELECT_POS", 0);
    enterScene();
    ASSERT_EQ(innerY(), -320.0f);
    const size_t before = totalRequests();
    const size_t clicks = count(playedEffects(), "se_click");
    drag(100.0f, false);
    EXPECT_EQ(innerY(), -220.0f);
    EXPECT_EQ(banner()->selectedIndex, 1) << "k = 5 - ceil(220 / 80) = 2";
    EXPECT_EQ(count(playedEffects(), "se_click"), clicks + 1);
    settle();
    EXPECT_EQ(totalRequests(), before) << "no request while dragging";
    touchEnd(100.0f, 400.0f);
    settle();
    stepSeconds(0.5);
    settle();
    EXPECT_EQ(totalRequests(), before + 1);
    EXPECT_EQ(du()->rankingEventRewardGirlId, 12);
    EXPECT_EQ(innerY(), -240.0f) << "the list snaps to the selected row";
    EXPECT_EQ(totalRequests(), before + 1) << "the snap itself chooses nothing";

    // A drag that ends on the row it started from still asks once.
    drag(20.0f, true);
    settle();
    stepSeconds(0.5);
    settle();
    EXPECT_EQ(banner()->selectedIndex, 1);
    EXPECT_EQ(totalRequests(), before + 2);
}

TEST_F(EventListTest, ASingleEventSnapsToTheTop) {
    writeEvents({State::Running});
    enterScene();
    drag(30.0f, true);
    stepSeconds(0.5);
    settle();
    EXPECT_TRUE(std::isfinite(innerY()));
    EXPECT_EQ(innerY(), 0.0f);
    EXPECT_EQ(banner()->selectedIndex, 0);
}

TEST_F(EventListTest, DetailStageBarAndMissingPoints) {
    struct Case {
        std::vector<int> server;  // girlid, userpoint, totalpoint, stage, bonus
        int own;                  // points given on this device (0: no row)
        std::string stage, missing;
        float bar;
    } cases[] = {
        {{1, 0, 250, 2, 0}, 0, "2", "50", 84.0f},
        {{1, 0, 100, 2, 0}, 0, "2", "200", 0.0f},  // the sum must exceed the total
        {{1, 20, 500, 3, 0}, 30, "3", "90", 112.0f * (1.0f - 90.0f / 300.0f)},  // 510
        {{1, 0, 600, 4, 0}, 0, "4", "0", 0.0f},  // beyond the table: the server's stage
    };
    writeEvents({State::Running});
    // A row of 0 points counts nothing: t stays max(t, t - 0 + 0) while the server lists 0 of it.
    du()->userCheerPoint_insert({{"EVENT_ID", 11}, {"GIRL_ID", 1}, {"POINT", 0}, {"FINAL_RANK", 0}});
    Record own = du()->userCheerPoint_get(11, 1);
    for (const Case& c : cases) {
        own["POINT"] = c.own;
        du()->userCheerPoint_update(own);
        answerTotals({c.server});
        enterScene();
        engine::Node* idol = card(1);
        ASSERT_NE(idol, nullptr);
        EXPECT_EQ(textOf(idol, "stage"), c.stage) << c.server[2];
        EXPECT_EQ(textOf(idol, "missing"), c.missing) << c.server[2];
        EXPECT_FLOAT_EQ(idol->getChildByName("bar")->getContentSize().width, c.bar) << c.server[2];
        testsupport::resetEngine();
        layer = runRecordingScene();
    }
}

TEST_F(EventListTest, ComingAndClearedEvents) {
    writeEvents({State::Ended, State::Coming});
    answerTotals({{1, 0, 50, 1, 1}});
    AppData::setInt("EVENT_SELECT_POS", 1);
    enterScene();
    engine::Node* strip = banner()->detailStrip;
    EXPECT_EQ(engine::findNodeByPath(strip, "btn_total_userrank"), nullptr);
    EXPECT_EQ(engine::findNodeByPath(strip, "btn_reward"), nullptr);
    EXPECT_NE(engine::findNodeByPath(strip, "btn_votehistory"), nullptr);
    engine::Node* idol = card(1);
    ASSERT_NE(idol, nullptr);
    EXPECT_EQ(textOf(idol, "stage"), "<none>");
    EXPECT_EQ(textOf(idol, "missing"), "-");
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(idol->getChildByName("cover"))->getResourceName(),
              "image/ranking/frame_idol_cover_off.png");

    // The ended event: the server's bonus shows "CLEAR" without the provisional mark.
    banner()->menu.select(0);
    settle();
    idol = card(1);
    ASSERT_NE(idol, nullptr);
    EXPECT_NE(engine::findNodeByPath(banner()->detailStrip, "btn_total_userrank"), nullptr);
    EXPECT_EQ(textOf(idol, "clear"), "CLEAR");
    EXPECT_EQ(idol->getChildByName("provisional"), nullptr);
}

TEST_F(EventListTest, CardSlotsFollowTheKeys) {
    struct Case {
        std::vector<int> pickups;
        std::vector<std::vector<int>> server;  // girlid, userpoint
        std::vector<int> slots;
    } cases[] = {
        {{1, 2, 3, 5}, {{2, 40}, {5, 70}}, {2, 1, 3, 0}},  // the listed two first, then pickup order
        {{1, 2}, {{1, 30}, {2, 30}}, {1, 0}},              // equal keys: the later pickup first
        {{1, 2}, {{1, 0}, {2, 0}}, {0, 1}},                // keys of 0 keep pickup order
    };
    for (const Case& c : cases) {
        RecordList pickups, server;
        for (int girl : c.pickups) pickups.push_back({{"GIRL_ID", girl}});
        for (const auto& row : c.server) server.push_back({{"girlid", row[0]}, {"userpoint", row[1]}});
        EXPECT_EQ(NodeRankingEventBanner::cardSlots(pickups, server, {}), c.slots);
    }
    // On the page: slot s is centred at 160 s + 80 and four cards fit the 890 of the list.
    writeEvents({State::Running}, {1, 2, 3, 5});
    answerTotals({{2, 40, 40, 1, 0}, {5, 70, 70, 1, 0}});
    enterScene();
    EXPECT_EQ(card(5)->getPositionX(), 80.0f);
    EXPECT_EQ(card(2)->getPositionX(), 240.0f);
    EXPECT_EQ(card(1)->getPositionX(), 400.0f);
    EXPECT_EQ(card(3)->getPositionX(), 560.0f);
    EXPECT_EQ(banner()->idolListContent->getContentSize().width, 890.0f);
}

TEST_F(EventListTest, EntryResetsPositionsOnceAndDropsHiddenFavourites) {
    writeEvents({State::Running});
    du()->userGirlInfo_insert({{"GIRL_ID", 4}, {"FAVORITE", 1}});
    du()->userGirlInfo_insert({{"GIRL_ID", 2}, {"FAVORITE", 1}});
    AppData::setInt("EVENT_SELECT_POS", -1);
    AppData::setFloat("EVENT_11_X", -50.0f);
    enterScene();
    EXPECT_EQ(AppData::getFloat("EVENT_11_X"), 0.0f);
    EXPECT_EQ(records::textOf(du()->userGirlInfo_get(4), "FAVORITE"), "0");
    EXPECT_EQ(records::textOf(du()->userGirlInfo_get(2), "FAVORITE"), "1");
    // The second visit of the run keeps the saved position.
    AppData::setFloat("EVENT_11_X", -50.0f);
    testsupport::resetEngine();
    layer = runRecordingScene();
    enterScene();
    EXPECT_EQ(AppData::getFloat("EVENT_11_X"), -50.0f);
}

TEST_F(EventListTest, SteppingThroughTheFavourites) {
    writeEvents({State::Running});
    enterScene();
    struct Case {
        int girl, step, page;
        int expectedGirl, expectedPage;
    } cases[] = {{3, 1, 3, 1, 1}, {1, -1, 1, 3, 3}, {2, 1, 2, 3, 3}, {-1, 1, 5, 1, 1}, {2, 0, 2, 2, 2}};
    for (int girl : {1, 2, 3}) du()->userGirlInfo_insert({{"GIRL_ID", girl}, {"FAVORITE", 1}});
    for (const Case& c : cases) {
        du()->rankingCharaViewMode = 2;
        du()->rankingGirlId = c.girl;
        du()->rankingListIndex = c.step;
        du()->rankingPage = c.page;
        const size_t before = apiRequests("/cheers/rankingidol/");
        scene->eventFromView("gotoRankingCharaDo", nullptr);
        settle();
        EXPECT_EQ(du()->rankingGirlId, c.expectedGirl) << c.girl << " " << c.step;
        EXPECT_EQ(du()->rankingPage, c.expectedPage) << c.girl << " " << c.step;
        EXPECT_EQ(apiRequests("/cheers/rankingidol/"), before + 1);
        EXPECT_EQ(lastBody("/cheers/rankingidol/")["girlid"], std::to_string(c.expectedGirl));
        EXPECT_NE(scene->charaPanel, nullptr);
    }
    // No favourites and no idol: no request, the idol panel at once.
    for (int girl : {1, 2, 3}) du()->userGirlInfo_insert({{"GIRL_ID", girl}, {"FAVORITE", 0}});
    scene->eventFromView("gotoRankingBanner", nullptr);
    du()->rankingGirlId = -1;
    const size_t before = apiRequests("/cheers/rankingidol/");
    scene->eventFromView("gotoRankingCharaDo", nullptr);
    EXPECT_NE(scene->charaPanel, nullptr);
    settle();
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), before);
}

TEST_F(EventListTest, EachBlockerBesideTheCardsTakesItsOwnFinger) {
    writeEvents({State::Running}, {1, 2, 3, 5, 6, 7});
    enterScene();
    // A button under the detail page over the whole screen counts the taps that get past it.
    int passed = 0;
    auto* under = engine::MenuItem::create([&passed](engine::Ref*) { ++passed; });
    under->setContentSize(engine::Size(1136, 640));
    engine::Menu* menu = engine::Menu::createWithItem(under);
    menu->setPosition(568, 320);
    banner()->contentLayer->addChild(menu, 0);
    tap(1125, 300);  // right of the cards
    tap(210, 300);   // left of them, between the period list and the cards
    EXPECT_EQ(passed, 0);
    // One finger held on the right, a second one taps on the left.
    touchBegin(1125, 300, 0);
    tap(210, 300, 1);
    touchEnd(1125, 300, 0);
    step(1);
    EXPECT_EQ(passed, 0);
}


}  // namespace
