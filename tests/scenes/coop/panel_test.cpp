// The home panel's screen: the entry or finish button, the team tabs and their switch, the battle
// range choice, the matching and battle countdowns, the member rows, joiners, the score texts and
// the count-up, the share bars, the step machine with its rewards, and the gain pop-up.
#include <gtest/gtest.h>

#include <fstream>

#include "CoopFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "support/TimeHelpers.h"
#include "widgets/RewardGrid.h"

namespace {

using namespace cooptest;
using records::intOf;
using records::textOf;

// The path under which a server picture is loaded, so it can be compared with a sprite's resource
// name.
std::string res(const std::string& name) { return Manager::getPathServerImage(name); }

// For a menu item this looks at its normal image, for a sprite at the sprite itself. Other nodes
// give an empty string, so callers can walk over mixed children, labels included, without checking
// types first.
std::string pictureOf(engine::Node* node) {
    if (auto* item = dynamic_cast<engine::MenuItemSprite*>(node))
        if (auto* sprite = dynamic_cast<engine::Sprite*>(item->getNormalImage())) return sprite->getResourceName();
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite->getResourceName();
    return "";
}

// Leaves the screen closed, unlike the gift tests, because the panel tests each need their own
// battle rows and reply before open().
class CoopPanelTest : public CoopTest {
protected:
    void SetUp() override {
        CoopTest::SetUp();
        // Files for the effects under test. The tests count what was played, so the content does
        // not matter.
        for (const char* effect : {"se_meter_up", "se_chara_item_get", "se_teamvs_miss", "se_rank_up"})
            std::ofstream(assetsDir() + "sound/se/" + effect + ".mp3") << "mp3";
        // Not a first visit: no rule pages.
        du()->userCoopEventHistory_insert({{"EVENT_ID", kEvent}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 0}});
    }
    // Null when the path is not on the screen, which the tests also use to check that a button is
    // absent.
    engine::Node* find(const std::string& path) { return engine::findNodeByPath(scene(), path); }
    // Counts since the start of the recorded list, not since the last call. A test that plays an
    // effect several times has to compare with a count taken before.
    int count(const std::string& effect) {
        int n = 0;
        for (const std::string& e : playedEffects()) n += e == effect;
        return n;
    }
};

// Checks which button goes with which state: finish after a decided battle, entry for a player
// without one, and neither while a room is waiting. The two are not shown together.
TEST_F(CoopPanelTest, TheEntryOrTheFinishButton) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        json reply;
        std::string button;  // "" for neither
    } cases[] = {
        {"decided now in the current room", [] { insertBattle(3, 2); },
         statusReply("OK", 3, 1, 1, 1, now - 4000, {{"me", 1}}), "btn_teamvs_fin"},
        {"an older entry whose room is the newest finished one", [] { insertBattle(4, 9); },
         statusReply("INFO_OLD_ENTRY", 4, 1, 1, 1, now - 4000, {{"me", 1}}), "btn_teamvs_fin"},
        {"never entered", [] {}, statusReply("INFO_NOT_ENTRY", 0, 0, 0, 0, 0), "btn_teamvs_entry"},
        {"waiting", [] { insertBattle(6, 1); }, statusReply("OK", 6, 1, 0, 0, now, {{"me", 1}}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows of the previous case would otherwise remain and could count as the newest battle.
        du()->userCoopEventBattleHistory_deleteAll();
        c.arrange();
        answerStatus(c.reply);
        open();
        EXPECT_EQ(find("btn_teamvs_fin") != nullptr, c.button == "btn_teamvs_fin");
        EXPECT_EQ(find("btn_teamvs_entry") != nullptr, c.button == "btn_teamvs_entry");
        // The back button is missing only in the waiting case.
        EXPECT_EQ(find("btn_back") != nullptr, std::string(c.what) != "waiting");
    }
    // Entries over: no button for a player who never entered; short stamina tints the button.
    du()->userCoopEventBattleHistory_deleteAll();
    // One below the NEED_STAMINA of 10. The button stays on the screen and only its colour tells
    // that stamina is short.
    du()->userStamina = 9;
    answerStatus(statusReply("INFO_NOT_ENTRY", 0, 0, 0, 0, 0));
    open();
    auto* entry = dynamic_cast<engine::MenuItem*>(find("btn_teamvs_entry"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->getColor(), engine::Color3B(255, 180, 180));
    // Entries closed a minute ago while the event runs for another hour, so the button goes
    // because of the entry end and not the event end.
    writeEvent(now - 86400, now - 60, now + 3600);
    open();
    EXPECT_EQ(find("btn_teamvs_entry"), nullptr);
}

// The player is in team 2 here, so that the order of the tabs differs from the order of the team
// numbers.
TEST_F(CoopPanelTest, TabsPutTheOwnTeamFirstAndSwitchBoardsByPosition) {
    insertBattle(3, 2);
    answerStatus(statusReply("OK", 3, 2, 1, 0, now - 60, {{"me", 2, {10, 0, 0}}, {"u1", 1, {20, 0, 0}}}));
    open();
    ASSERT_TRUE(runSteps());
    NodeGameCoopEventTop* top = panel();
    ASSERT_EQ(top->teamTabButtons.size(), 2u);
    engine::MenuItemImage* first = top->teamTabButtons[0];
    engine::MenuItemImage* second = top->teamTabButtons[1];
    // The tag holds the team number, while the picture and the place depend on the position: team
    // 2 comes first at 95 with the first tab's picture, team 1 second at 215.
    EXPECT_EQ(first->getTag(), 2);
    EXPECT_EQ(pictureOf(first), res("image/event/coop/btn_tab_teamvs2_1_on.png"));
    EXPECT_EQ(first->getParent()->getPositionX(), 95);
    EXPECT_EQ(second->getTag(), 1);
    EXPECT_EQ(pictureOf(second), res("image/event/coop/btn_tab_teamvs2_2_off.png"));
    EXPECT_EQ(second->getParent()->getPositionX(), 215);
    EXPECT_TRUE(top->teamBoards[0]->isVisible());
    EXPECT_FALSE(top->teamBoards[1]->isVisible());

    // The second tab is the one with this "off" picture, so tapping it switches to team 1. Both
    // tabs change their pictures and the boards swap by position.
    ASSERT_TRUE(tapShown(res("image/event/coop/btn_tab_teamvs2_2_off.png")));
    EXPECT_EQ(top->showTeamId, 1);
    EXPECT_EQ(pictureOf(second), res("image/event/coop/btn_tab_teamvs2_2_on.png"));
    EXPECT_EQ(pictureOf(first), res("image/event/coop/btn_tab_teamvs2_1_off.png"));
    EXPECT_FALSE(top->teamBoards[0]->isVisible());
    EXPECT_TRUE(top->teamBoards[1]->isVisible());
    // For the other team the opponent sprite marks the category in place of the usual "on" sprite.
    EXPECT_TRUE(top->categoryOpponentSprites[1]->isVisible());
    EXPECT_FALSE(top->categoryOnSprites[1]->isVisible());
    EXPECT_EQ(top->showCategory, 1);
    // The other team shows its members, without stamina buttons.
    ASSERT_EQ(top->memberListData.size(), 1u);
    EXPECT_EQ(textOf(top->memberListData[0], "userid"), "u1");
}

// Three finished battles, newest first in the list, with the middle one being shown. Covers the
// label, opening and closing the choice, and loading another battle.
TEST_F(CoopPanelTest, TheBattleRangeChoice) {
    // A fixed local time, so the label text is known. The battle lasts BATTLE_TIME, 60 minutes,
    // which turns 13:05 into the range 13:05 to 14:05.
    const time_t start = testsupport::localAt(2027, 1, 10, 13, 5);
    for (int room : {1, 2, 3}) insertBattle(room, 9, {{"START_TIME", int(start)}});
    answerStatus(statusReply("INFO_OLD_ENTRY", 2, 1, 1, 1, start, {{"me", 1}}));
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    NodeGameCoopEventTop* top = panel();
    ASSERT_EQ(top->pastBattleList.size(), 3u);  // rooms 3, 2, 1
    // Index 1 of the rooms 3, 2, 1 is room 2, the room named in the reply.
    EXPECT_EQ(top->rangeIndex, 1);
    ASSERT_NE(top->rangeLabel, nullptr);
    EXPECT_EQ(top->rangeLabel->getString(), "1/10 13:05～1/10 14:05");

    coop->eventParamFromView("onShowAcList4Range", {{"type", 100}, {"listCount", 3}, {"text", engine::ValueVector{}}});
    ASSERT_NE(coop->rangeList, nullptr);
    top->eventFromView("onACListOpen4Range", nullptr);
    EXPECT_FALSE(top->rangeLabel->isVisible());
    // touchIndex runs against the order of pastBattleList. With three entries 0 is the last one,
    // room 1, and 1 is the middle one, room 2; 3 lies outside and leaves the list open.
    top->eventParamFromView("onACListClose4Range", {{"touchIndex", 3}});  // outside: nothing
    EXPECT_NE(coop->rangeList, nullptr);
    top->eventParamFromView("onACListClose4Range", {{"touchIndex", 1}});  // the battle shown
    EXPECT_TRUE(top->rangeLabel->isVisible());
    EXPECT_EQ(coop->rangeList, nullptr);

    const size_t asked = server.requestCount(kStatusPath);
    // The list has already closed above, yet the choice is still carried out: the room is changed
    // and its status asked for.
    top->eventParamFromView("onACListClose4Range", {{"touchIndex", 0}});  // the third: room 1
    EXPECT_EQ(du()->coopEventRoomId, 1);
    ASSERT_TRUE(waitRequests(kStatusPath, asked + 1));
    EXPECT_EQ(lastStatusBody()["cid"], "1");
}

// The steps go past the moment of the request, so the test can tell one request from a repeated
// one.
TEST_F(CoopPanelTest, TheMatchingCountdownAsksOnceTwoSecondsAfterItsDeadline) {
    insertBattle(6, 1);
    const time_t opened = engine::Clock::now();
    // The deadline (start + 120) three seconds after the panel opens.
    answerStatus(statusReply("OK", 6, 1, 0, 0, opened - 117, {{"me", 1}}));
    open();
    NodeGameCoopEventTop* top = panel();
    ASSERT_NE(top->getActionByTag(NodeGameCoopEventTop::countdownActionTag), nullptr);
    const size_t asked = server.requestCount(kStatusPath);
    std::vector<std::string> shown;
    // Samples the label after each second and keeps a text only when it differs from the last one.
    for (int s = 0; s < 8; ++s) {
        stepSeconds(1.0);
        if (shown.empty() || shown.back() != top->countdownLabel->getString())
            shown.push_back(top->countdownLabel->getString());
    }
    // Lets outstanding work finish first, so that an additional request would show up in the
    // count.
    settle();
    EXPECT_TRUE(testsupport::contains(shown, "マッチング待機中 あと0秒"));
    EXPECT_EQ(server.requestCount(kStatusPath), asked + 1);
    // Asked with 0 and not with room 6. Afterwards the countdown action is gone and -1 marks that
    // no deadline is set.
    EXPECT_EQ(lastStatusBody()["cid"], "0");
    EXPECT_EQ(top->getActionByTag(NodeGameCoopEventTop::countdownActionTag), nullptr);
    EXPECT_EQ(top->matchingDeadline, -1);
}

TEST_F(CoopPanelTest, TheBattleCountdownEndsInItsPopup) {
    insertBattle(3, 2);
    // Started two hours ago with a battle time of one hour, so the end has passed before the panel
    // opens and no countdown starts.
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 3600 * 2, {{"me", 1}}));  // over already
    open();
    EXPECT_EQ(panel()->getActionByTag(NodeGameCoopEventTop::countdownActionTag), nullptr);

    const time_t opened = engine::Clock::now();
    // The end is the start plus 3600 seconds, so it lies 3725 seconds ahead: 1 hour, 2 minutes and
    // 5 seconds.
    answerStatus(statusReply("OK", 3, 1, 1, 0, opened - 3600 + 3725, {{"me", 1}}));
    GameCoopEventTopScene* coop = open();
    NodeGameCoopEventTop* top = panel();
    ASSERT_NE(top->getActionByTag(NodeGameCoopEventTop::countdownActionTag), nullptr);
    stepSeconds(1.05);
    // Compares only the beginning of the text. The seconds depend on how long opening took, and
    // the 5 seconds above the full minute keep the minutes at 2.
    EXPECT_EQ(top->countdownLabel->getString().rfind("バトル終了まで あと1時間2分", 0), 0u);
    // Moves the end into the past so the next tick finds the battle over, without stepping through
    // an hour. The pop-up's button then reloads the screen.
    top->battleEndTime = static_cast<int>(engine::Clock::now()) - 3;
    stepSeconds(1.05);
    EXPECT_EQ(popupText(coop, "title"), "バトル終了");
    EXPECT_EQ(popupText(coop, "message"), "バトルが終了しました");
    EXPECT_EQ(popupText(coop, "positiveSelector"), "onReload");
}

// Opens the screen three times: with teams of three in a running battle, with six members in one
// list, and in a room still waiting to start.
TEST_F(CoopPanelTest, MemberRows) {
    insertBattle(3, 2);
    // Three members in each team, the own one with stamina 30, 10 and 20. The player's 480 points
    // are 20 short of the minimum of 500 set below, which gives the text "あと20Pt".
    std::vector<Member> members = {{"me", 1, {480, 0, 0}, 30, 1}, {"a", 1, {0, 0, 0}, 10}, {"b", 1, {0, 0, 0}, 20},
                                   {"c", 2, {0, 0, 0}, 21},       {"d", 2},                 {"e", 2}};
    writeCoop({{"MIN_ENTRY_POINT", 500}, {"TEAM_NUM", 3}});
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 60, members));
    open();
    ASSERT_TRUE(runSteps());
    NodeGameCoopEventTop* top = panel();
    EXPECT_EQ(top->memberListData.size(), 3u);
    // Three rows need 71 x 3 + 5 = 218, which is less than 358, so the list keeps 358. Six rows,
    // further down, go beyond it.
    EXPECT_EQ(top->listLayout->getContentSize().height, 358);
    const std::vector<std::string> shown = texts(top->listLayout);
    EXPECT_TRUE(testsupport::contains(shown, "10/40"));
    EXPECT_TRUE(testsupport::contains(shown, "20/40"));
    EXPECT_TRUE(testsupport::contains(shown, "30/40"));  // the own row: DataUser's stamina
    EXPECT_TRUE(testsupport::contains(shown, "あと20Pt"));
    for (engine::Label* label : testsupport::labelsUnder(top->listLayout)) {
        const std::string text = label->getString();
        // A quarter of the maximum is shown in red and half of it in yellow. Labels with other
        // texts are passed over.
        const std::string colour = text == "10/40" ? "ff0000" : text == "20/40" ? "ffff00" : "";
        if (!colour.empty()) {
            EXPECT_EQ(label->getTextColor(), Manager::hexToColor(colour, 255)) << text;
        }
    }
    // While the battle runs the others' stamina buttons take taps; the own one needs stock and room.
    EXPECT_NE(find("stamina1"), nullptr);
    // The own button is there because the player has 1 in stock and 30 of 40 stamina.
    EXPECT_NE(find("stamina0"), nullptr);

    // Six in one list: 71 x 6 + 5.
    for (Member& m : members) m.team = 1;
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 60, members));
    open();
    EXPECT_EQ(panel()->listLayout->getContentSize().height, 431);
    EXPECT_TRUE(testsupport::contains(texts(panel()->listLayout), "21/40"));

    // Before the start the others show nothing; the own row shows its figures.
    du()->userCoopEventBattleHistory_deleteAll();
    insertBattle(4, 1);
    answerStatus(statusReply("OK", 4, 1, 0, 0, now, {{"me", 1, {5, 0, 0}}, {"a", 1, {7, 0, 0}}}));
    open();
    const std::vector<std::string> waiting = texts(panel()->listLayout);
    EXPECT_TRUE(testsupport::contains(waiting, "??"));
    EXPECT_TRUE(testsupport::contains(waiting, "Lv.??"));
    EXPECT_TRUE(testsupport::contains(waiting, "Lv.7"));
    EXPECT_TRUE(testsupport::contains(waiting, "※参加受付中※"));
    EXPECT_EQ(find("stamina1"), nullptr);
}

// Sends the board's join messages straight to the panel, without the server. The room starts with
// three members, two of them in the own team 2.
TEST_F(CoopPanelTest, JoinersFillTheRoomAndAskForTheStatus) {
    insertBattle(6, 1);
    answerStatus(statusReply("OK", 6, 2, 0, 0, now - 10, {{"me", 2}, {"a", 2}, {"b", 1}}));
    open();
    NodeGameCoopEventTop* top = panel();
    const int before = top->matchingDeadline;
    // The fields of a join message as the panel reads them: user, team, name, leader character and
    // the time of sending.
    auto join = [&](const std::string& id, int team, int sent) {
        top->eventParamFromView("onAddEntry", {{"u", id}, {"tm", team}, {"h", id + "さん"}, {"lc", 9}, {"ls", 0}, {"s", sent}});
    };
    const int t = static_cast<int>(engine::Clock::now());
    // The time sent is held at the present, so the deadline becomes t + 120 and not t + 3720.
    join("c", 2, t + 3600);  // a claim an hour ahead counts as now
    EXPECT_EQ(top->matchingDeadline, t + 120);
    EXPECT_GE(top->matchingDeadline, before);
    // me, a and c. Member b belongs to team 1 and is not in this list.
    ASSERT_EQ(top->memberListData.size(), 3u);  // the own team's list shows the joiner
    EXPECT_EQ(textOf(top->memberListData[2], "username"), "cさん");
    EXPECT_EQ(intOf(top->memberListData[2], "lcharaid"), 9);
    const size_t asked = server.requestCount(kStatusPath);
    // me, a, b, c and d make five of the six places, two teams of three.
    join("d", 1, t);  // five members: nothing asked
    settle();
    EXPECT_EQ(server.requestCount(kStatusPath), asked);
    // The sixth member fills the room by total, even though team 2 now has me, a, c and e. A full
    // room makes the panel ask the server and does not start the battle by itself.
    join("e", 2, t);  // six, split 4 and 2: the server decides
    ASSERT_TRUE(waitRequests(kStatusPath, asked + 1));
    // The scripted reply still says not started, so the stored battle keeps its waiting status.
    EXPECT_EQ(intOf(battle(6), "STATUS"), 1);
}

TEST_F(CoopPanelTest, ScoreTextsAndTheCountUp) {
    struct Case {
        const char* suffix;
        const char* prefix;
        const char* valueType;
        double value;
        std::string text;
    } cases[] = {
        {"[NULL]", "pt", "%d", 1234, "1,234pt"},
        {"x", "[NULL]", "%d", 5, "x5"},
        {"[NULL]", "[NULL]", "%.1f", 12.5, "12.5"},
        {"[NULL]", "[NULL]", "%s", 12.5, "%s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NodeGameCoopEventTop::scoreText({{"SUFFIX", c.suffix}, {"PREFIX", c.prefix}, {"VALUE_TYPE", c.valueType}},
                                                  c.value),
                  c.text);

    open();
    engine::Label* label = engine::Label::create();
    panel()->addChild(label);
    // Counts from 0 to 100 in 20 steps of 5. With the starting text that makes 21 different texts,
    // and 90 frames are enough to see them.
    panel()->modText(label, "<", ">", "%d", 0, 0, 100);
    std::vector<std::string> seen = {label->getString()};
    for (int frame = 0; frame < 90; ++frame) {
        step(1);
        if (seen.back() != label->getString()) seen.push_back(label->getString());
    }
    ASSERT_EQ(seen.size(), 21u);
    for (int k = 0; k <= 20; ++k) EXPECT_EQ(seen[static_cast<size_t>(k)], "<" + std::to_string(5 * k) + ">");
    // With equal start and target there is nothing to count, so the text is set at once and no
    // action is started.
    panel()->modText(label, "", "", "%d", 0, 100, 100);
    EXPECT_EQ(label->getString(), "100");
    EXPECT_EQ(label->getNumberOfRunningActions(), 0);
}

// Past scores let the first board animate from the old share to the new one, while the second
// board shows the new share at once.
TEST_F(CoopPanelTest, ShareBarsGrowFromThePastShareOnTheFirstBoard) {
    insertBattle(3, 2);
    // 20 against 20 gives a past share of 0.5. The reply below has 30 against 10, and the bar
    // shows the second team's part, 10 / 40 = 0.25, on both boards.
    du()->coopEventBattleScore[0][0] = 20;
    du()->coopEventBattleScore[1][0] = 20;
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 60, {{"me", 1, {30, 0, 0}}, {"u2", 2, {10, 0, 0}}}));
    open();
    NodeGameCoopEventTop* top = panel();
    // Finds the bar by its picture and x position together, so that another child with the same
    // picture is not taken for it.
    auto barOf = [&](int board) -> engine::Node* {
        for (engine::Node* child : top->teamBoards[static_cast<size_t>(board)]->getChildren())
            if (pictureOf(child) == res("image/event/coop/bar_teamvs_2.png") && child->getPositionX() == 181) return child;
        return nullptr;
    };
    ASSERT_NE(barOf(0), nullptr);
    ASSERT_NE(barOf(1), nullptr);
    EXPECT_FLOAT_EQ(barOf(0)->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(barOf(1)->getScaleX(), 0.25f);
    ASSERT_TRUE(runSteps());
    // After the steps the bar on the first board has reached the new share. The meter sound played
    // once, as only one of the boards moved.
    EXPECT_FLOAT_EQ(barOf(0)->getScaleX(), 0.25f);
    EXPECT_EQ(count("se_meter_up"), 1);
    // Remembered for the next visit.
    EXPECT_EQ(du()->coopEventBattleScore[0][0], 30);
    EXPECT_EQ(du()->coopEventBattleScore[1][0], 10);
}

// The past scores have room for two teams. With the player in team 3, teams 1 and 2 are still
// stored by number and the own score of 5 is not stored.
TEST_F(CoopPanelTest, ARoomOfThreeTeamsKeepsNoPastScoreForTheThird) {
    writeCoop({{"TEAM", 3}});
    insertBattle(3, 2);
    answerStatus(statusReply("OK", 3, 3, 1, 0, now - 60, {{"me", 3, {5, 0, 0}}, {"a", 1, {4, 0, 0}}, {"b", 2}}));
    open();
    ASSERT_TRUE(runSteps());
    EXPECT_EQ(panel()->teamBoards.size(), 3u);
    EXPECT_EQ(panel()->selfTeamId, 3);
    EXPECT_EQ(du()->coopEventBattleScore[0][0], 4);
    // Member b has no points, and that 0 replaces the -1 that means no past score.
    EXPECT_EQ(du()->coopEventBattleScore[1][0], 0);
}

// A first visit comes before the second part, which opens the screen again with point rewards
// waiting. Each reward level gets its own pop-up, and closing one lets the steps go on to the
// next.
TEST_F(CoopPanelTest, StepsOfAFirstVisitAndOfPointRewardsLevelByLevel) {
    // First visit: the history row, no past scores, the rules first.
    du()->userCoopEventHistory_deleteAll();
    du()->coopEventBattleScore[0][0] = 7;
    GameCoopEventTopScene* coop = open();
    EXPECT_FALSE(du()->userCoopEventHistory_get(kEvent).empty());
    EXPECT_EQ(du()->coopEventBattleScore[0][0], -1.0);
    // open() already runs a frame, so the step machine may have passed the first-visit stage by
    // now. Either state is accepted.
    EXPECT_TRUE(panel()->isFirstVisit || panel()->topTimerStep >= COOP_EVENT_TOP_TIMER_LOCK);
    ASSERT_TRUE(runSteps());
    // The layer that blocks touches must be gone once the steps are done, or the screen could not
    // be used.
    EXPECT_EQ(coop->getChildByTag(GameCoopEventTopScene::kUntouchedLayerTag), nullptr);

    // Point rewards 100, 100, 200 and 300 with master rows for 100 and 300.
    ASSERT_TRUE(content->writeTable(
        "master_coop_personal_reward.json",
        json::array({{{"ID", 1}, {"POINT", 100}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 10}},
                     {{"ID", 1}, {"POINT", 300}, {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 30}}})));
    DataMaster::getInstance()->clearCache();
    insertBattle(3, 2);
    int k = 0;
    // Four unclaimed rewards, numbered in the order inserted. The statuses compared at the end are
    // listed in that same order.
    for (int point : {100, 100, 200, 300})
        du()->userCoopEventPointReward_insert(
            {{"EVENT_ID", kEvent}, {"COOPROOM_ID", 3}, {"POINT", point}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", k++}});
    answerStatus(statusReply("OK", 3, 1, 1, 0, now - 60, {{"me", 1}}));
    coop = open();
    ASSERT_TRUE(runUntil([&] { return coop->getChildByTag(GameCoopEventTopScene::kGainPopTag) != nullptr; }));
    // Both rows of 100 points share one pop-up.
    EXPECT_EQ(panel()->getRewradData().size(), 2u);
    EXPECT_TRUE(testsupport::contains(texts(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag)), "100Pt.の報酬"));
    // Closing it leads on to 300. The 200 in between has no master row, so it gets no pop-up.
    coop->eventFromView("onCloseGainPop", nullptr);
    ASSERT_TRUE(runUntil([&] { return coop->getChildByTag(GameCoopEventTopScene::kGainPopTag) != nullptr; }));
    ASSERT_EQ(panel()->getRewradData().size(), 1u);
    EXPECT_EQ(intOf(panel()->getRewradData()[0], "POINT"), 300);
    coop->eventFromView("onCloseGainPop", nullptr);
    ASSERT_TRUE(runSteps());
    std::vector<int> statuses;
    for (const Record& row : du()->userCoopEventPointReward_get(kEvent, 3)) statuses.push_back(intOf(row, "STATUS"));
    // 9 marks the rewards shown. The row of 200 points keeps its 1, because nothing was shown for
    // it.
    EXPECT_EQ(statuses, (std::vector<int>{9, 9, 1, 9}));
}

// Plays the result of a battle that was still running locally and that the server now reports as
// finished, once with all categories won and once with none. The last part opens a battle whose
// result was stored before.
TEST_F(CoopPanelTest, TheTeamResultOfABattleJustDecided) {
    ASSERT_TRUE(content->writeTable(
        "master_coop_team_reward.json",
        json::array({{{"ID", 1}, {"SUB_ID", 1}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 3}, {"TITLE", "a"}},
                     {{"ID", 1}, {"SUB_ID", 2}, {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 3}, {"TITLE", "b"}},
                     {{"ID", 1}, {"SUB_ID", 3}, {"ITEM_TYPE", 0}, {"ITEM_ID", 3}, {"ITEM_NUM", 3}, {"TITLE", "c"}}})));
    DataMaster::getInstance()->clearCache();
    struct Case {
        const char* what;
        double own, other;
        const char* sound;
    } cases[] = {{"all won", 100, 50, "se_chara_item_get"}, {"none won", 50, 100, "se_teamvs_miss"}};
    int room = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new and higher room number for each case, so the finished battle of the previous case
        // does not stand in for this one.
        ++room;
        // Status 2 here against finished 1 in the reply makes the result a new one. With 9 the
        // marks would appear without the animation.
        insertBattle(room, 2, {{"CATEGORY_1_GET", 60.0}});
        answerStatus(statusReply("OK", room, 1, 1, 1, now - 4000,
                                 {{"me", 1, {c.own, c.own, c.own}}, {"u2", 2, {c.other, c.other, c.other}}}));
        const int soundsBefore = count(c.sound);
        GameCoopEventTopScene* coop = open();
        ASSERT_TRUE(runUntil([&] { return panel()->topTimerStep == COOP_EVENT_TOP_TIMER_T_REWARD_POP; }));
        // The battle is already marked as handled, with the server's start time stored, before the
        // result pop-up appears.
        EXPECT_EQ(intOf(battle(room), "STATUS"), 9);
        EXPECT_EQ(intOf(battle(room), "START_TIME"), now - 4000);
        std::vector<int> at;
        // Steps one frame at a time and notes when a sound plays as a positive number and when a
        // pop-up opens as a negative one, which ends the loop. The expected run is three sounds at
        // frames 30, 60 and 90 and the pop-up at 120, with one frame of tolerance.
        for (int frame = 1; frame <= 130; ++frame) {
            const int before = count(c.sound);
            step(1);
            if (count(c.sound) > before) at.push_back(frame);
            if (coop->getChildByTag(GameCoopEventTopScene::kGainPopTag) || coop->isPopupOpen) {
                at.push_back(-frame);
                break;
            }
        }
        ASSERT_EQ(at.size(), 4u);
        EXPECT_NEAR(at[0], 30, 1);
        EXPECT_NEAR(at[1], 60, 1);
        EXPECT_NEAR(at[2], 90, 1);
        EXPECT_NEAR(-at[3], 120, 1);
        EXPECT_EQ(count(c.sound) - soundsBefore, 3);
        if (c.own > c.other) {
            ASSERT_EQ(panel()->getRewradData().size(), 3u);
            // Team rewards carry 0 points, and the pop-up then has the result title and not one
            // with a number of points.
            EXPECT_EQ(intOf(panel()->getRewradData()[0], "POINT"), 0);
            EXPECT_TRUE(testsupport::contains(texts(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag)), "結果報酬"));
            coop->eventFromView("onCloseGainPop", nullptr);
        } else {
            EXPECT_EQ(popupText(coop, "title"), "結果発表");
            EXPECT_EQ(popupText(coop, "message"), "報酬獲得はありませんでした");
        }
        ASSERT_TRUE(runSteps());
    }

    // Seen again: the fixed marks at once, no pop-up.
    du()->userCoopEventBattleReward_insert({{"EVENT_ID", kEvent}, {"COOPROOM_ID", 40}, {"CATEGORY_1", 1},
                                            {"CATEGORY_2", 0}, {"CATEGORY_3", 1}, {"SYSTEM_FIRST_TIME", 0}});
    insertBattle(40, 9);
    answerStatus(statusReply("OK", 40, 1, 1, 1, now - 4000, {{"me", 1, {9, 9, 9}}, {"u2", 2, {1, 1, 1}}}));
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    EXPECT_EQ(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag), nullptr);
    std::vector<std::string> marks;
    for (engine::Node* child : panel()->teamBoards[0]->getChildren()) {
        const std::string p = pictureOf(child);
        if (p == res("image/event/coop/icon_teamvs_get.png") || p == res("image/event/coop/icon_teamvs_miss.png")) {
            // Keeps the part after the last underscore, so icon_teamvs_get.png becomes "get.png".
            marks.push_back(p.substr(p.rfind('_') + 1));
            EXPECT_FLOAT_EQ(child->getScale(), 0.6f);
            EXPECT_EQ(child->getOpacity(), 200);
            EXPECT_EQ(child->getPositionY(), 23);
        }
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"get.png", "miss.png", "get.png"}));
}

// Four cells to a full row, 110 apart around the centre at 220: 55, 165, 275 and 385. A shorter
// last row is centred too, so the fifth of five stands at 220 and the last two of six at 165 and
// 275.
TEST(CoopRewardGrid, RowsOfFourCentredWithTheScrolledLinesFromTheRowBase) {
    struct Case {
        int count, index;
        float rowBase;
        engine::Vec2 point;
    } cases[] = {
        {1, 0, 68, {220, 70}},  {4, 0, 68, {55, 70}},   {4, 3, 68, {385, 70}},  {5, 0, 68, {55, 204}},
        {5, 3, 68, {385, 204}}, {5, 4, 68, {220, 68}},  {8, 7, 68, {385, 68}},  {6, 5, 68, {275, 68}},
        {7, 6, 68, {330, 68}},  {5, 0, 70, {55, 206}},  {5, 4, 70, {220, 70}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 at = rewardgrid::cellPoint(c.index, c.count, c.rowBase);
        EXPECT_EQ(at.x, c.point.x) << c.count << "/" << c.index;
        EXPECT_EQ(at.y, c.point.y) << c.count << "/" << c.index;
    }
    // One row keeps a height of 180. Two rows take 2 x 136 = 272.
    EXPECT_EQ(rewardgrid::contentHeight(4), 180);
    EXPECT_EQ(rewardgrid::contentHeight(5), 272);
}

// Shows the pop-up directly with made-up rewards, first one and then five, and afterwards checks
// what closing it does to the panel's steps.
TEST_F(CoopPanelTest, TheGainPopupGrid) {
    GameCoopEventTopScene* coop = open();
    ASSERT_TRUE(runSteps());
    auto rewards = [](int n, int point) {
        RecordList list;
        for (int i = 0; i < n; ++i) list.push_back({{"POINT", point}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"ITEM_NUM", 3}});
        return list;
    };
    // Replaces the pop-up and returns the first scroll view found in it, or null. The pointer is
    // good until the next call, which removes that pop-up, so its checks have to come before that.
    auto shown = [&](int n, int point) {
        coop->removeOverlay(GameCoopEventTopScene::kGainPopTag);
        coop->showGainPop(rewards(n, point));
        step(10);
        engine::Node* pop = coop->getChildByTag(GameCoopEventTopScene::kGainPopTag);
        engine::ui::ScrollView* area = nullptr;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (!area) area = dynamic_cast<engine::ui::ScrollView*>(node);
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(pop);
        return area;
    };
    engine::ui::ScrollView* one = shown(1, 500);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(testsupport::contains(texts(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag)), "500Pt.の報酬"));
    EXPECT_TRUE(testsupport::contains(texts(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag)), "×3"));
    EXPECT_FALSE(one->isScrollBarEnabled());
    engine::ui::ScrollView* five = shown(5, 0);
    ASSERT_NE(five, nullptr);
    // Five rewards need two rows, so the content is 272 high and a scroll bar is shown that does
    // not hide by itself. A single reward had none.
    EXPECT_EQ(five->getInnerContainerSize().height, 272);
    EXPECT_TRUE(five->isScrollBarEnabled());
    EXPECT_FALSE(five->isScrollBarAutoHideEnabled());
    EXPECT_TRUE(testsupport::contains(texts(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag)), "結果報酬"));

    // OK removes it and tells the panel; a close without a pop-up still tells it.
    panel()->topTimerStep = COOP_EVENT_TOP_TIMER_P_REWARD_POP;
    coop->eventFromView("onCloseGainPop", nullptr);
    EXPECT_EQ(coop->getChildByTag(GameCoopEventTopScene::kGainPopTag), nullptr);
    EXPECT_EQ(panel()->topTimerStep, COOP_EVENT_TOP_TIMER_P_REWARD);
    // After a team result no further level follows, so the close leads straight to unlocking the
    // screen.
    panel()->topTimerStep = COOP_EVENT_TOP_TIMER_T_REWARD_POP;
    coop->eventFromView("onCloseGainPop", nullptr);
    EXPECT_EQ(panel()->topTimerStep, COOP_EVENT_TOP_TIMER_UNLOCK);
}

}  // namespace
