// Panel missions: the one-at-a-time check with its present rows, history and animation; a refused
// present and a present already there; the completion reward and the next visit; the tiles; the
// task description with its link.
#include <cstdio>
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "scenes/mission/GamePanelMissionTopScene.h"
#include "scenes/mission/NodeGamePanelMissionTop.h"
#include "support/FaultSweep.h"
#include "support/StatementLog.h"

using missiontest::PanelMissionTest;
using records::intOf;
using records::textOf;

namespace {

// Answers an empty string while no main layer runs, so a test that compares the name fails on the
// comparison instead of crashing on a null pointer.
std::string runningName() {
    Base* main = SceneRegistry::runningMainLayer();
    return main ? main->getName() : "";
}

// Searches depth first, testing a node before its children and the root itself first, and returns
// the first match. A null root or no match gives nullptr, which the tests also use to show that
// something was not built.
engine::Node* namedUnder(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
        if (engine::Node* found = namedUnder(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

TEST_F(PanelMissionTest, DoneTasksAreRewardedOneAtATimeBeforeTheirAnimation) {
    completeComment();
    // Eight story rows are just enough for task 5; SevenStoryRowsLeaveTaskFiveOpen holds the other
    // side of that limit. Two tasks are therefore done on entry, and only the first may be
    // rewarded before its pop-up is confirmed.
    addStoryRows(8);
    NodeGamePanelMissionTop* p = enter();
    ASSERT_NE(p, nullptr);

    // Task 2: its present and history exist at once, while the animation runs under a blocker.
    RecordList presents = panelPresents();
    ASSERT_EQ(presents.size(), 1u);
    EXPECT_EQ(textOf(presents[0], "EVENT_ID"), "2");
    EXPECT_EQ(textOf(presents[0], "STATUS"), "0");
    EXPECT_EQ(textOf(presents[0], "ITEM_NUM"), "200");
    EXPECT_EQ(textOf(presents[0], "TITLE"), "coins");
    // History 3 marks a rewarded task. It is expected before any time is stepped, so the grant
    // does not depend on the animation running to its end.
    EXPECT_EQ(history(1, 2), 3);
    EXPECT_EQ(history(1, 5), 0);
    EXPECT_TRUE(overlayOpen());
    EXPECT_TRUE(tapShown(tile(1, 0)));  // swallowed by the blocker
    stepSeconds(1.0);
    EXPECT_TRUE(overlayTexts().empty());  // no pop-up yet, nor a task description
    stepSeconds(1.0);
    EXPECT_TRUE(testsupport::contains(overlayTexts(), "ミッションクリア"));
    EXPECT_TRUE(testsupport::contains(overlayTexts(), "×200"));
    // Row 0 of a panel stands for its completion reward, not for a task. It stays 0 while any of
    // the nine tasks is open.
    EXPECT_EQ(intOf(du()->userPanelMissionHistory_get(1, 0), "STATUS"), 0);

    // Its OK goes on with task 5.
    ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
    // The presents are read again, with no time stepped since the tap, so the OK itself must have
    // granted task 5.
    presents = panelPresents();
    ASSERT_EQ(presents.size(), 2u);
    EXPECT_EQ(textOf(presents[1], "EVENT_ID"), "5");
    EXPECT_EQ(history(1, 5), 3);
    stepSeconds(2.0);
    ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(panelPresents().size(), 2u);
    for (int task : {1, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(history(1, task), 0) << task;
}

TEST_F(PanelMissionTest, SevenStoryRowsLeaveTaskFiveOpen) {
    completeComment();
    addStoryRows(7);
    enter();
    stepSeconds(2.0);
    ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
    // With task 5 one row short, the check after the OK finds nothing more to reward and opens no
    // further blocker.
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(history(1, 5), 0);
    EXPECT_EQ(panelPresents().size(), 1u);
}

TEST_F(PanelMissionTest, ARewardIsMarkedGivenOnlyOnceItsPresentExists) {
    completeComment();
    // The present insert refused: the history stays 0 and nothing animates.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.rfind("INSERT INTO userPresent", 0) != 0; });
    // The hook refuses only statements that begin with the present insert: rfind from position 0
    // can match nowhere but at the start. A history write would still get through, so the 0 read
    // below shows that none was made.
    NodeGamePanelMissionTop* p = enter();
    // The hook has to go before the second half, whose own userPresent_insert would be refused as
    // well.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(history(1, 2), 0);
    EXPECT_TRUE(panelPresents().empty());
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(namedUnder(p, "clearMark"), nullptr);

    // The present already there with history 0 (a history write that failed): no second present.
    Record row;
    for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
             {"EVENT", "PANEL_MISSION_1"}, {"EVENT_ID", "2"}, {"TITLE", "coins"}, {"MESSAGE", "200 coins"},
             {"ITEM_TYPE", "0"}, {"ITEM_ID", "1"}, {"ITEM_NUM", "200"}, {"STATUS", "0"},
             {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}}) {
        row[key] = value;
    }
    ASSERT_TRUE(du()->userPresent_insert(row));
    // Leaving the scene and entering again builds a new panel, which runs its check from the
    // stored rows.
    Manager::gotoScene(0);
    step(1);
    enter();
    // The existing present is taken as the grant: the count stays 1, while the history catches up
    // to 3 and the animation runs as usual.
    EXPECT_EQ(panelPresents().size(), 1u);
    EXPECT_EQ(history(1, 2), 3);
    EXPECT_TRUE(overlayOpen());
}

TEST_F(PanelMissionTest, TheNinthRewardBringsTheCompletionOnceAndTheNextVisitMovesOn) {
    // Each case gives the panels on file and the scene in which the second visit ends. With panels
    // 1 and 2 the visit moves on to panel 2; with panel 1 alone nothing is left to show and it
    // ends in Top.
    struct Case {
        std::vector<int> panels;
        std::string next;
    } cases[] = {{{1, 2}, "GamePanelMissionTopScene"}, {{1}, "Top"}};
    for (const Case& c : cases) {
        writePanels(c.panels);
        // Both cases share one database. Without these deletes the second would start with panel 1
        // already completed and its presents already counted.
        userdb::UserDb::write("DELETE FROM userPanelMissionHistory");
        userdb::UserDb::write("DELETE FROM userPresent");
        // Tasks 1 to 8 stand as received, which leaves task 9 as the one reward before completion.
        for (int task = 1; task <= 8; ++task) setHistory(1, task, 3);
        userdb::UserDb::write("INSERT INTO userAlbum2 (CHARA_ID,STATUS,STATUS_EVO_LV_MAX,STATUS_EVO_LOVE_MAX) VALUES (?,?,?,?)",
                              {"1001", "1", "0", "0"});
        enter();
        stepSeconds(2.0);
        ASSERT_TRUE(tapShown("image/system/btn_ok.png"));
        RecordList presents = panelPresents();
        ASSERT_EQ(presents.size(), 2u);
        EXPECT_EQ(textOf(presents[0], "EVENT_ID"), "9");
        // EVENT_ID 0 marks the completion present, in the same way as history row 0. It follows
        // the ninth task's present in the list.
        EXPECT_EQ(textOf(presents[1], "EVENT_ID"), "0");
        EXPECT_EQ(textOf(presents[1], "ITEM_ID"), "2");
        EXPECT_EQ(textOf(presents[1], "ITEM_NUM"), "50");
        EXPECT_EQ(history(1, 0), 3);
        EXPECT_TRUE(overlayOpen());  // the completion pop-up
        ASSERT_TRUE(tapShown("image/panel_mission/btn_close.png"));
        EXPECT_FALSE(overlayOpen());

        Manager::gotoScene(0);
        step(1);
        NodeGamePanelMissionTop* p = enter();
        step(2);
        EXPECT_EQ(runningName(), c.next);
        // The name is checked before the panel is read, because in the second case the visit has
        // already left for another scene.
        if (p && runningName() == "GamePanelMissionTopScene") {
            EXPECT_EQ(p->panelId, 2);
        }
        // Still two presents: the second visit does not grant the completion again.
        EXPECT_EQ(panelPresents().size(), 2u);
        // The next case inserts this album row again, so it is removed here to keep one row per
        // case.
        userdb::UserDb::write("DELETE FROM userAlbum2");
    }
}

TEST_F(PanelMissionTest, DoneTilesAreClosedAndOpenTilesHoldTheirDonePicture) {
    setHistory(1, 3, 3);
    std::remove(tile(4, 0).c_str());  // task 4 has no tile
    // With false, enter returns while the tiles are still sliding in, so they can be examined
    // before the check rewards anything.
    NodeGamePanelMissionTop* p = enter(false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tileItems.size(), 8u);
    // The count is asserted first because operator[] on a missing task would insert a null tile,
    // and the next lines would dereference it.
    ASSERT_EQ(p->tilesByTask.count(3), 1u);
    engine::MenuItemImage* done = p->tilesByTask[3];
    EXPECT_FALSE(done->isEnabled());
    EXPECT_EQ(done->getTag(), -1);
    engine::MenuItemImage* open = p->tilesByTask[5];
    // An open tile's tag is its task number less one, so task 5 has 4; a done tile has -1 instead.
    EXPECT_EQ(open->getTag(), 4);
    engine::Node* picture = open->getChildByTag(NodeGamePanelMissionTop::kDonePictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_TRUE(open->isCascadeOpacityEnabled());
    stepSeconds(0.3);  // slid in
    const float h = engine::Director::getInstance()->getVisibleSize().height;
    // Tag 4 stands in column 1 and row 1, both counted from 0: x = 655 + 170 = 825 and y = h - 227
    // - 160 = h - 387. The position is read from the tile's parent.
    EXPECT_EQ(open->getParent()->getPosition(), engine::Vec2(655 + 170 * 1, h - 227 - 160 * 1));
}

TEST_F(PanelMissionTest, ATaskWithoutATileIsStillRewardedWhereItsTileWouldStand) {
    completeComment();
    std::remove(tile(2, 0).c_str());
    NodeGamePanelMissionTop* p = enter();
    ASSERT_NE(p, nullptr);
    engine::Node* mark = namedUnder(p, "clearMark");
    ASSERT_NE(mark, nullptr);
    // tilePosition counts from 0, so task 2 is index 1. The mark is placed from this computed
    // position, since there is no tile to take it from.
    EXPECT_EQ(mark->getPosition(), p->tilePosition(1));
    EXPECT_EQ(history(1, 2), 3);
    stepSeconds(2.0);
    EXPECT_TRUE(testsupport::contains(overlayTexts(), "ミッションクリア"));
}

TEST_F(PanelMissionTest, TheTaskDescriptionFollowsItsLink) {
    // The three tasks cover the kinds of link: none, a scene number with its parameter, and a web
    // address. In a description "$$" becomes a line break.
    writeTasks({{{"ID", 1}, {"DESC", "a$$b"}},
                {{"ID", 2}, {"URL", "240"}, {"URL_VALUE", 3}},
                {{"ID", 3}, {"URL", "https://example.test/task"}}});
    setHistory(1, 6, 3);
    NodeGamePanelMissionTop* p = enter(false);
    ASSERT_NE(p, nullptr);
    tapShown(tile(1, 0));  // during the slide-in nothing opens
    EXPECT_FALSE(overlayOpen());
    stepSeconds(0.3);
    EXPECT_TRUE(tapShown(tile(6, 1)));  // a done tile does nothing
    EXPECT_FALSE(overlayOpen());

    const float w = engine::Director::getInstance()->getVisibleSize().width;
    ASSERT_TRUE(tapShown(tile(1, 0)));
    EXPECT_TRUE(testsupport::contains(overlayTexts(), "a\nb"));
    engine::Node* close = namedUnder(p, "onClose");
    ASSERT_NE(close, nullptr);
    // Without a link there is no challenge button, and the close button stands alone in the middle
    // of the width.
    EXPECT_EQ(close->getParent()->getPosition(), engine::Vec2(w / 2, 140));
    EXPECT_EQ(namedUnder(p, "onChallenge"), nullptr);
    ASSERT_TRUE(tapShown("image/panel_mission/btn_close.png"));
    EXPECT_FALSE(overlayOpen());

    ASSERT_TRUE(tapShown(tile(3, 0)));
    ASSERT_TRUE(tapShown("image/panel_mission/btn_challenge.png"));
    // A web address is handed to the platform and the panel scene keeps running, so the same panel
    // can be used for the next tap.
    const auto urls = app::Application::log().named("openURL");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].args.at(0).asString(), "https://example.test/task");
    step(2);
    EXPECT_EQ(runningName(), "GamePanelMissionTopScene");

    // The scene link comes last because it leaves the panel. URL_VALUE is in sceneJumpParam right
    // after the tap, while the scene itself changes only in the following steps.
    ASSERT_TRUE(tapShown(tile(2, 0)));
    ASSERT_TRUE(tapShown("image/panel_mission/btn_challenge.png"));
    EXPECT_EQ(du()->sceneJumpParam, 3);
    step(2);
    EXPECT_EQ(du()->currentSceneId, 240);
}

TEST_F(PanelMissionTest, AFirstLookThatCannotBeStoredShowsTheSaveFailure) {
    NodeGamePanelMissionTop* p = nullptr;
    // The fault covers only the entry. The panel pointer is captured by reference so that it can
    // be examined after the fault is lifted.
    testsupport::withSaveFault(testsupport::SaveFault::LockedFile, [&] { p = enter(false); });
    ASSERT_NE(p, nullptr);
    Base* main = SceneRegistry::runningMainLayer();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isPopupOpen);
    EXPECT_EQ(textOf(main->popupDescription, "title"), "保存エラー");
    // None of the first look's rows is stored, not even a part of them.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPanelMissionHistory"), 0);
    EXPECT_EQ(p->tilesByTask.size(), 9u) << "the panel still shows";
}

TEST_F(PanelMissionTest, TheEntryAndEachCheckRunOnOneConnection) {
    completeComment();  // task 2 done
    // The counters are reset after the set-up, whose own writes would otherwise be counted as the
    // entry's.
    userdb::UserDb::resetCounters();
    NodeGamePanelMissionTop* p = enter(false);
    // The counters are copied before the reads below, which use the same database and could change
    // them.
    const userdb::UserDb::Counters entry = userdb::UserDb::counters();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(entry.opens, 0) << "the kept connection: the open panel, its goals, the header and the tiles' history";
    EXPECT_EQ(entry.writeTransactions, 1) << "the first look's ten history rows in one batch";
    // Ten rows are one for each of the nine tasks and row 0 for the completion.
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userPanelMissionHistory"), 10);
    EXPECT_EQ(p->tilesByTask.size(), 9u);
    EXPECT_EQ(history(1, 2), 0);  // granted after the slide-in

    userdb::UserDb::resetCounters();
    stepSeconds(0.25);
    const userdb::UserDb::Counters check = userdb::UserDb::counters();
    EXPECT_EQ(check.opens, 0) << "the kept connection: the tasks' history and goals up to task 2, and its grant";
    // One write transaction for the whole check, after which both the history 3 and the present
    // are there.
    EXPECT_EQ(check.writeTransactions, 1);
    EXPECT_EQ(history(1, 2), 3);
    ASSERT_EQ(panelPresents().size(), 1u);
    EXPECT_EQ(textOf(panelPresents()[0], "EVENT_ID"), "2");
}

// Task 7 (a card at level 20) is counted by the database over the cards of SYSTEM_STATUS "0",
// their LEVEL read as a number ("100" is past 20 though it sorts before it as text).
TEST_F(PanelMissionTest, TaskSevenCountsTheCardsAtLevelTwenty) {
    const struct {
        const char* level;
        const char* status;
        bool done;
    } cases[] = {{"19", "0", false}, {"20", "0", true}, {"100", "0", true}, {"30", "9", false}};
    for (const auto& c : cases) {
        // Every card goes back to level 1 first, so the single card changed next decides the
        // result and nothing carries over from the case before.
        userdb::UserDb::write("UPDATE userChara SET LEVEL = '1'");
        userdb::UserDb::write("UPDATE userChara SET LEVEL = ?, SYSTEM_STATUS = ? WHERE ID = (SELECT MIN(ID) FROM userChara)",
                              {c.level, c.status});
        // The log starts after the updates, which also name userChara and would spoil the count of
        // one.
        testsupport::StatementLog log;
        EXPECT_EQ(DataMaster::getInstance()->panelMissionCheck(1, 7), c.done) << c.level << "/" << c.status;
        ASSERT_EQ(log.touching("userChara"), 1) << log.listing();
        EXPECT_NE(log.statements().back().find("count("), std::string::npos) << "a card-row read:\n" << log.listing();
    }
}
