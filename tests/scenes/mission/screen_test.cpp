// The mission screen: the receive sequence and its pop-up titles, the daily all-clear bonus, the
// normal page's cells, meters and badge, the captions, the challenge links, the first tab press,
// back, and the leader card.
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/mission/GameMissionTopScene.h"
#include "scenes/mission/NodeGameMissionTop.h"
#include "support/TimeHelpers.h"

using missiontest::mission;
using missiontest::MissionTest;
using records::intOf;
using records::textOf;
using userdb::UserDb;

TEST_F(MissionTest, ReceivingGrantsAtOnceAndShowsThePopUpOfItsKind) {
    struct Case {
        int kind;
        const char* title;
    } cases[] = {{0, "今日の課題クリア"}, {1, "今週の課題クリア"}, {2, "宿題クリア"}, {3, "期間限定クリア"}};
    // Noon on 25 May lies inside the period written for event 12 (20 May to 1 June), which the
    // kind 3 mission belongs to. With the running clock the result would depend on the day of the
    // run.
    engine::Clock::pin(testsupport::localAt(2027, 5, 25, 12, 0));
    writePeriod(12, 2027, 5, 20, 2027, 6, 1);
    writeParticle("particle/open_lock2.plist");
    for (const Case& c : cases) {
        // Free diamonds: granted straight to the balance, with neither a present nor a log row.
        writeMissions(c.kind, {mission(1, 11, 0, 0, {{"ITEM_ID", 2}, {"ITEM_NUM", 50}, {"EVENT_ID", 12}})});
        // Read anew in each pass, since the balance keeps the diamonds of the passes before it:
        // the fourth pass starts 150 above the first.
        const int diamonds = du()->userFreeCandy;
        NodeGameMissionTop* p = enter();
        ASSERT_NE(p, nullptr);
        p->onTabBtn(p->tabButtons[static_cast<size_t>(c.kind)]);
        engine::Node* button = named(cell(c.kind, 0), "onReceive");
        ASSERT_NE(button, nullptr) << c.kind;
        ASSERT_TRUE(tapShown("image/mission/btn_receive.png"));
        EXPECT_FALSE(button->isVisible());
        EXPECT_EQ(du()->userFreeCandy, diamonds + 50);
        EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userPresent"), 0);
        EXPECT_TRUE(candyLog().empty());
        // A receive leaves state 3; TheEntryRunsOnOneConnection shows the two states before it, 0
        // for a mission not cleared yet and 1 for a cleared one. The limited-time row is filed
        // under its event ID 12, the other kinds under 0.
        EXPECT_EQ(history(c.kind, c.kind == 3 ? 12 : 0, 1), 3);
        EXPECT_NE(p->getChildByTag(NodeGameMissionTop::kMaskTag), nullptr);
        EXPECT_EQ(playedEffects().back(), "se_mission_clear");
        // The unlock particles at the cell's centre in world coordinates.
        engine::Node* unlocked = cell(c.kind, 0);
        // Converting ZERO gives the cell's own origin in world coordinates, so half of the cell's
        // size is added to reach its middle.
        const engine::Vec2 centre = unlocked->convertToWorldSpace(engine::Vec2::ZERO) +
                                    engine::Vec2(unlocked->getContentSize().width / 2, unlocked->getContentSize().height / 2);
        int particles = 0;
        for (engine::Node* child : p->getChildren()) {
            if (!dynamic_cast<engine::ParticleSystem*>(child)) continue;
            ++particles;
            EXPECT_EQ(child->getPosition(), centre);
        }
        EXPECT_EQ(particles, 1);

        // Nothing else reacts until the pop-up's OK.
        EXPECT_TRUE(tapShown("image/system/btn_back.png"));
        // The back button was found and tapped, yet no slide-out began: the mask still covers the
        // screen, and the pop-up comes up only during the second stepped below.
        EXPECT_FALSE(p->isAnimating);
        stepSeconds(1.0);
        EXPECT_EQ(p->getChildByTag(NodeGameMissionTop::kMaskTag), nullptr);
        EXPECT_TRUE(testsupport::contains(popupTexts(), c.title)) << c.kind;
        EXPECT_TRUE(testsupport::contains(popupTexts(), "×50"));
        pressOk();
        EXPECT_TRUE(popupTexts().empty());
        EXPECT_EQ(named(cell(c.kind, 0), "onReceive"), nullptr);  // rebuilt: received
        EXPECT_TRUE(cell(c.kind, 0)->getChildByTag(NodeGameMissionTop::kMarkTag)->isVisible());
        // tapShown picks its button by the picture name alone, and the kinds share that picture.
        // So this kind's mission is taken out before the next kind's is written, and going to
        // scene 0 makes the next enter() build the screen anew.
        writeMissions(c.kind, {});
        Manager::gotoScene(0);
        step(1);
    }
}

TEST_F(MissionTest, TheLastDailyRewardBringsTheAllClearBonusOnce) {
    // Mission 1 has a goal of 0, so it counts as cleared on entry and can be received without any
    // play. Row 9 is the one that pays the bonus.
    writeMissions(0, {mission(1, 11, 0, 0), mission(9, 0, 0, 0, {{"ITEM_NUM", 1000}, {"REWARD_DESC", "bonus"}})});
    const int coins = du()->userCoin;
    NodeGameMissionTop* p = enter();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->lists[0].size(), 1u);  // the all-clear row is kept, not listed
    EXPECT_EQ(intOf(p->dailyAllClearRow, "ID"), 9);
    ASSERT_TRUE(tapShown("image/mission/btn_receive.png"));
    stepSeconds(1.0);
    EXPECT_TRUE(testsupport::contains(popupTexts(), "今日の課題クリア"));
    pressOk();
    EXPECT_TRUE(testsupport::contains(popupTexts(), "今日の課題全てクリア！"));
    // 100 is the reward mission() gives when no ITEM_NUM is passed, and 1000 is the ITEM_NUM of
    // the all-clear row. Both are in the balance while the second pop-up is still open.
    EXPECT_EQ(du()->userCoin, coins + 100 + 1000);
    EXPECT_EQ(history(0, 0, 9), 1);  // the all-clear row's history is not touched
    // Taken after the first OK has rebuilt the page, so that comparing the pointers below tells
    // whether the second OK builds another one.
    engine::Node* page = testsupport::findByTagPath(p->contentLayers[0], {0});
    pressOk();
    EXPECT_TRUE(popupTexts().empty());
    EXPECT_EQ(testsupport::findByTagPath(p->contentLayers[0], {0}), page);  // not rebuilt again
    EXPECT_EQ(du()->userCoin, coins + 1100);

    // Every daily mission received already: the next visit pays nothing.
    Manager::gotoScene(0);
    step(1);
    enter();
    // No button is tapped on this visit, so the time is stepped past the slide-in to give a bonus
    // paid by the entry itself the chance to appear.
    stepSeconds(1.5);
    EXPECT_TRUE(popupTexts().empty());
    EXPECT_EQ(du()->userCoin, coins + 1100);
}

TEST_F(MissionTest, AHiddenDailyMissionKeepsTheBonusFromBeingPaid) {
    // Three rows are written but one is listed: row 9 is the all-clear row and mission 2 is held
    // back by its OPEN_ID. The bonus looks at the hidden mission too, so receiving mission 1 pays
    // its own 100 and nothing more.
    writeMissions(0, {mission(1, 11, 0, 0), mission(2, 11, 0, 0, {{"OPEN_ID", 77}}), mission(9, 0, 0, 0)});
    const int coins = du()->userCoin;
    NodeGameMissionTop* p = enter();
    ASSERT_EQ(p->lists[0].size(), 1u);
    ASSERT_TRUE(tapShown("image/mission/btn_receive.png"));
    stepSeconds(1.0);
    pressOk();
    EXPECT_TRUE(popupTexts().empty());
    EXPECT_EQ(du()->userCoin, coins + 100);
}

TEST_F(MissionTest, TheNormalPageLaysOutItsCellsMetersAndBadge) {
    addSong(0, 101, 2, 34);
    addSong(0, 101, 1, 15);
    // Missions 1 and 2 differ in their third argument, which selects the count of 34 or of 15
    // added above. 34 is capped at the goal and shows as 30/30, while 15/30 fills half of the
    // 134-wide meter, 67. Mission 3 has a goal of 0, so "0/0" is a full meter and ready to
    // receive. Missions 4 and 5 are equal but for the URL, which alone brings the challenge
    // button.
    writeMissions(2, {mission(1, 1, 12, 30), mission(2, 1, 11, 30), mission(3, 11, 0, 0), mission(4, 11, 0, 10),
                      mission(5, 11, 0, 10, {{"URL", 10}})});
    NodeGameMissionTop* p = enter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tabFrame->getChildByTag(1003), nullptr);  // the normal page waits for a tab press
    p->onTabBtn(p->tabButtons[2]);
    auto* view = dynamic_cast<engine::ui::ScrollView*>(testsupport::findByTagPath(p->contentLayers[2], {0}));
    ASSERT_NE(view, nullptr);
    engine::Node* layout = view->getChildByTag(0);
    ASSERT_NE(layout, nullptr);
    // Five cells of 124 each. Cell 0 is at the top with its centre at 620 - 62 = 558, and the last
    // one is centred at 62.
    EXPECT_EQ(layout->getContentSize().height, 620);
    struct Row {
        float meter;
        const char* progress;
        const char* button;  // "" none
    } rows[] = {{134, "30/30", "onReceive"}, {134, "0/0", "onReceive"}, {67, "15/30", ""}, {0, "0/10", ""},
                {0, "0/10", "onChallenge"}};
    // Ready rows first, then the not cleared ones, each in file order: 1, 3, 2, 4, 5.
    const int order[] = {1, 3, 2, 4, 5};
    for (int i = 0; i < 5; ++i) {
        engine::Node* c = cell(2, i);
        ASSERT_NE(c, nullptr) << i;
        EXPECT_EQ(intOf(p->lists[2][static_cast<size_t>(i)], "ID"), order[i]);
        EXPECT_EQ(c->getPosition(), engine::Vec2(265, 620 - 124 * i - 62)) << i;
        const Row& r = rows[i];
        auto* meter = dynamic_cast<engine::Sprite*>(named(c, "meter"));
        ASSERT_NE(meter, nullptr);
        EXPECT_FLOAT_EQ(meter->getTextureRect().size.width, r.meter) << i;
        EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(c), r.progress)) << i;
        EXPECT_EQ(named(c, "onReceive") != nullptr, std::string(r.button) == "onReceive") << i;
        EXPECT_EQ(named(c, "onChallenge") != nullptr, std::string(r.button) == "onChallenge") << i;
        // The received mark's tag is kMarkTag plus the row index, so a lookup with the bare
        // kMarkTag finds it in the first cell only.
        EXPECT_FALSE(c->getChildByTag(NodeGameMissionTop::kMarkTag + i)->isVisible()) << i;
    }
    engine::Node* badge = p->tabFrame->getChildByTag(1003);
    ASSERT_NE(badge, nullptr);
    // The badge counts the rows ready to receive, here missions 1 and 3. The page counter below
    // counts the received ones, so it still stands at 0 of 5.
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(badge), "2"));
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(p->contentLayers[2]), "0/5"));  // page counter
}

TEST_F(MissionTest, APageWithoutRowsKeepsItsScrollViewBlockersAndCaption) {
    engine::Clock::pin(testsupport::localAt(2027, 3, 10, 9, 0));
    NodeGameMissionTop* p = enter();
    ASSERT_NE(p, nullptr);
    const float listHeights[] = {372, 404, 452};
    // No tab has been pressed, so this also shows that the normal page (kind 2) has its empty
    // scroll view from the entry on, although its rows and badge wait for the press.
    for (int kind = 0; kind < 3; ++kind) {
        auto* view = dynamic_cast<engine::ui::ScrollView*>(testsupport::findByTagPath(p->contentLayers[static_cast<size_t>(kind)], {0}));
        ASSERT_NE(view, nullptr) << kind;
        EXPECT_EQ(view->getContentSize().height, listHeights[kind]);
        int blockers = 0;
        for (engine::Node* child : p->contentLayers[static_cast<size_t>(kind)]->getChildren()) blockers += child->getName() == "blocker";
        EXPECT_EQ(blockers, 2) << kind;
    }
    EXPECT_EQ(p->tabFrame->getChildByTag(1001), nullptr);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(p->contentLayers[0]), "3月10日の課題"));
}

TEST_F(MissionTest, TheWeeklyCaptionRunsFromMondayToSunday) {
    // 8 March 2027 is a Monday and 14 March a Sunday. Both ends and a day between them must give
    // the same caption; a week starting on Sunday would move the 14th into the next one, and the
    // late hour checks that the last evening still belongs to its week.
    for (int day : {14, 8, 10}) {
        engine::Clock::pin(testsupport::localAt(2027, 3, day, 23, 30));
        NodeGameMissionTop* p = enter();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(p->contentLayers[1]), "3月8日〜3月14日の課題")) << day;
        Manager::gotoScene(0);
        step(1);
    }
}

TEST_F(MissionTest, ChallengesFollowTheirLinks) {
    SceneRegistry::setStandIn("GameLiveSelectScene");
    struct Case {
        // A web address goes to the browser and a number is the scene to open, with URL_VALUE
        // handed over in sceneJumpParam: "10" with 7 opens scene 10 with 7. Text that is neither,
        // such as "abc", ends in scene 0.
        nlohmann::json url;
        int value;
        int scene;  // -1: the screen stays and the browser opens
    } cases[] = {{"https://example.test/m", 0, -1}, {"10", 7, 10}, {"abc", 0, 0}};
    for (const Case& c : cases) {
        writeMissions(2, {mission(1, 11, 0, 5, {{"URL", c.url}, {"URL_VALUE", c.value}})});
        // The pass before may have left its own value here, and the last case expects 0.
        du()->sceneJumpParam = 0;
        NodeGameMissionTop* p = enter();
        ASSERT_NE(p, nullptr);
        p->onTabBtn(p->tabButtons[2]);
        ASSERT_TRUE(tapShown("image/mission/btn_challenge.png"));
        step(2);
        if (c.scene < 0) {
            EXPECT_EQ(app::Application::log().named("openURL").back().args.at(0).asString(), "https://example.test/m");
            EXPECT_EQ(scene(), SceneRegistry::runningMainLayer());
            // Needed for the browser case alone, because the other links have already left the
            // mission screen.
            Manager::gotoScene(0);
            step(1);
        } else {
            EXPECT_EQ(du()->currentSceneId, c.scene);
            EXPECT_EQ(du()->sceneJumpParam, c.value);
            EXPECT_EQ(scene(), nullptr);
        }
    }
}

TEST_F(MissionTest, TheFirstTabPressBuildsTheNormalPageAndBackWaitsForTheSlide) {
    writeMissions(2, {mission(1, 11, 0, 0)});
    // With false the entry does not wait for the slide-in, which leaves the panel still moving
    // when back is called on the next lines.
    NodeGameMissionTop* p = enter(false);
    ASSERT_NE(p, nullptr);
    p->onBack(nullptr);  // still sliding in
    stepSeconds(0.5);
    EXPECT_EQ(scene(), SceneRegistry::runningMainLayer());
    EXPECT_TRUE(p->lists[2].empty());
    EXPECT_EQ(cell(2, 0), nullptr);
    // The press builds the normal page's list and cells but does not switch to it: the pressed tab
    // decides which layer is visible, so the daily one stays in front.
    p->onTabBtn(p->tabButtons[0]);  // even the daily tab
    EXPECT_EQ(p->lists[2].size(), 1u);
    EXPECT_NE(cell(2, 0), nullptr);
    EXPECT_TRUE(p->contentLayers[0]->isVisible());
    EXPECT_FALSE(p->contentLayers[2]->isVisible());

    p->onBack(nullptr);
    stepSeconds(0.5);
    EXPECT_EQ(du()->currentSceneId, 0);
}

TEST_F(MissionTest, TheLeaderCardIsThePriorityTeamsFirstMember) {
    UserDb::write("UPDATE userParty SET PRIORITY = '0'");
    // The team with the highest ID gets the priority, after it was taken from every team above. A
    // screen that simply used the first team would then fail the test as soon as there are two or
    // more.
    UserDb::write("UPDATE userParty SET PRIORITY = '1' WHERE ID = (SELECT MAX(ID) FROM userParty)");
    const RecordList parties = du()->userParty_get();
    ASSERT_FALSE(parties.empty());
    enter();
    ASSERT_NE(scene(), nullptr);
    // selectedPartyId counts from 1 in the order of the list, so the last team's number equals the
    // list's size.
    EXPECT_EQ(du()->selectedPartyId, static_cast<int>(parties.size()));
    // The stored data decides whether that team has a first member; an ID below 1 means an empty
    // place, and then no card may be made.
    const bool hasLeader = intOf(parties.back(), "CHARA_ID_1") >= 1;
    EXPECT_EQ(scene()->leaderCard != nullptr, hasLeader);
    if (hasLeader) {
        EXPECT_EQ(scene()->leaderCard->getPosition(), engine::Vec2(270, 280));
    }

    UserDb::write("UPDATE userParty SET CHARA_ID_1 = '0'");
    // The card is made on entry, so the screen has to be left and opened again before the emptied
    // teams show.
    Manager::gotoScene(0);
    step(1);
    enter();
    EXPECT_EQ(scene()->leaderCard, nullptr);
}

TEST_F(MissionTest, TheEntryRunsOnOneConnection) {
    // The daily missions have goals of 1 and 5, and the checks below want the first cleared and
    // the second not. That fits a daily count of 3, from the second call; the 10 of the first call
    // would clear both.
    addSong(0, 101, 2, 10);
    addSong(1, 101, 2, 3);
    writeMissions(0, {mission(1, 1, 0, 1), mission(2, 1, 0, 5)});
    writeMissions(1, {mission(1, 1, 0, 1)});
    writeMissions(2, {mission(1, 1, 0, 5)});
    UserDb::resetCounters();
    NodeGameMissionTop* p = enter(false);
    // Copied before the checks below, whose own history queries must not mix with what the entry
    // did.
    const UserDb::Counters entry = UserDb::counters();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(entry.opens, 0)
        << "the kept connection: the leader card, the counters, the history and the checks' first-seen rows";
    EXPECT_EQ(entry.writeTransactions, 1) << "the daily and weekly first-seen rows in one batch";
    // The first-seen rows are stored and the pages show what the checks found.
    EXPECT_EQ(history(0, 0, 1), 1);
    EXPECT_EQ(history(0, 0, 2), 0);
    EXPECT_EQ(history(1, 0, 1), 0);
    EXPECT_EQ(historyRows(2), 0);  // the normal kind waits for the first tab press
    ASSERT_EQ(p->lists[0].size(), 2u);
    EXPECT_NE(named(cell(0, 0), "onReceive"), nullptr);

    // A later visit whose missions are all seen takes no write transaction.
    Manager::gotoScene(0);
    step(1);
    // Reset after the way through scene 0, so that its database work is not counted as part of the
    // second visit.
    UserDb::resetCounters();
    enter(false);
    EXPECT_EQ(UserDb::counters().opens, 0) << "no open: the kept connection";
    EXPECT_EQ(UserDb::counters().writeTransactions, 0);
}
