// The two requests the scene builds for the star points: the send (with the team's rarity bonus
// for the idol) and the cheer summary that feeds the idol picker; as the server receives them.
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "scenes/liveresult/LiveResultFixture.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "support/CheerContent.h"
#include "support/StatementLog.h"
#include "data/user/UserDb.h"

using nlohmann::json;

namespace resulttest {
namespace {

// Drives the scene through its view events and reads what arrives at the loopback server. The
// fixture fills in the target of a send (event, group, idol and running total); each test adds the
// team, the events or the points it needs. Replies have to be registered before the event that
// causes the request, and waitRequests has to return before a body is read.
class CheerRequestTest : public LiveResultTest {
protected:
    void SetUp() override {
        LiveResultTest::SetUp();
        DataUser* user = DataUser::getInstance();
        user->cheerSendEventId = kEvent;
        user->cheerSendGroupId = 1;
        user->cheerSendGirlId = 3;
        user->cheerSendCurrentTotalPoint = 4321;
    }
};

TEST_F(CheerRequestTest, TheSendCarriesTheTargetAndTheCountRaisedByTheTeamsWholeRarityPercents) {
    // The score is the points plus the summed rarity percents of the idol's cards, with the result
    // rounded up.
    struct Case {
        const char* what;
        int points;
        std::vector<int> rarities;  // team cards 1 and 2 show idol 3; 0 leaves a card to another idol
        float r, sr;                // the rarity values of rarities 2 and 3 (status 0)
        const char* score;
    };
    // In the first row, rarities 3 and 2 give 10 + 5 = 15 percent, and 120 + 18 = 138. In the
    // second, 1 percent of 1 point is 0.01, which rounds up to a whole extra point. 1.7 is cut to
    // 1 before use, giving 101; used as it is, it would round up to 102.
    const Case cases[] = {
        {"values 10 and 5", 120, {3, 2}, 5.0f, 10.0f, "138"},
        {"one card of 1.0, rounded up", 1, {2, 0}, 1.0f, 0.0f, "2"},
        {"no points", 0, {3, 2}, 5.0f, 10.0f, "0"},
        {"1.7 adds 1", 100, {2, 0}, 1.7f, 0.0f, "101"},
        {"0 and -2 add nothing", 100, {2, 3}, 0.0f, -2.0f, "100"},
    };
    ASSERT_TRUE(start());
    // Registered once, this reply serves every send of the test.
    replySendOk(3, 0, 0);
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A 0 moves the card to idol 4. Cards 3 to 7 show idol 5, so cards 1 and 2 are the only
        // ones that can raise the count.
        setTeam({c.rarities[0] ? 3 : 4, c.rarities[1] ? 3 : 4, 5, 5, 5, 5, 5},
                {c.rarities[0] ? c.rarities[0] : 1, c.rarities[1] ? c.rarities[1] : 1});
        setCheerRare(0, 0.0f, c.r, c.sr, 0.0f);
        DataUser::getInstance()->liveStarPoint = c.points;
        scene->eventFromView("onLiveResultCheersSend", nullptr);
        // The server's count runs on over all cases, so waiting for the next number makes sure
        // that lastBody is this case's request and not the one before.
        ASSERT_TRUE(waitRequests(kSendPath, ++sent));
        const json body = lastBody(kSendPath);
        EXPECT_EQ(body["score"], c.score);
        EXPECT_EQ(body["eventid"], "12");
        EXPECT_EQ(body["groupid"], "1");
        EXPECT_EQ(body["charaid"], "3");
        EXPECT_EQ(body["totalpoint"], "4321");
    }
    // A status without a rarity row counts 1 per card of the idol.
    setTeam({3, 3, 3, 5, 5, 5, 5});
    // With the rarity table empty, the three cards of idol 3 add 1 percent each: 100 becomes 103.
    // The cache has to go too, or the values of the last case could still be found.
    ASSERT_TRUE(content->writeTable("master_cheer_reward_rare.json", json::array()));
    DataMaster::getInstance()->clearCache();
    DataUser::getInstance()->liveStarPoint = 100;
    scene->eventFromView("onLiveResultCheersSend", nullptr);
    ASSERT_TRUE(waitRequests(kSendPath, ++sent));
    EXPECT_EQ(lastBody(kSendPath)["score"], "103");
}

TEST_F(CheerRequestTest, AnAcceptedSendUsesThePointsUpAndStartsTheSendEffect) {
    DataUser::getInstance()->liveStarPoint = 120;
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page, nullptr);
    replySummaryOk();
    ASSERT_TRUE(runGainsToEnd());
    replySendOk(3, 120, 120);
    scene->eventFromView("onLiveResultCheersSend", nullptr);
    // The page waits in state 1000 once its gains have run, so a state of 2000 or more means that
    // the accepted send has moved it on.
    ASSERT_TRUE(runUntil([&] { return page->pageState >= 2000; }));
    EXPECT_EQ(DataUser::getInstance()->liveStarPoint, 0);
    EXPECT_EQ(server.requestCount(kSendPath), 1u);
}

TEST_F(CheerRequestTest, AnEndedEventLeadsThroughTheClientsNoticeBackToTheIdolList) {
    setTeam({3, 3, 8, 5, 5, 5, 5});
    writeRunningEvent({3});
    DataUser* user = DataUser::getInstance();
    user->liveStarPoint = 120;
    // The summary is answered from the start because the page asks for it by itself when the gains
    // end; the test fires no event for that first request.
    replySummaryOk();
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runGainsToEnd());
    ASSERT_TRUE(waitRequests(kSummaryPath, 1));
    ASSERT_NE(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);

    // The test picks as the picker would.
    user->cheerTargetGirlId = 3;
    // Despite its name, this field carries the event id of the choice; the idol is in
    // cheerTargetGirlId.
    user->cheerTargetGirlId2 = kEvent;
    // Closing the picker removes its layer and opens the page's own pop-up for the chosen idol.
    scene->eventFromView("closeGirlSearchPopup4List", nullptr);
    EXPECT_EQ(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);
    ASSERT_NE(page->getChildByTag(NodeGameLiveResultGain::kPopupTag), nullptr);

    server.replyJson(kSendPath, R"({"status":"NG_NO_EVENT"})");
    // Here the page's handler is called directly, without going through the scene's eventFromView.
    page->onLiveResultCheersSend(nullptr);
    ASSERT_TRUE(waitRequests(kSendPath, 1));
    ASSERT_TRUE(runUntil([&] { return scene->isPopupOpen; }));
    EXPECT_EQ(popupTitle(), "イベント終了");
    // The selector names the event that the button fires, so tapping button 0 below runs the way
    // back: the page's pop-up closes, a second summary goes out and the picker opens again.
    EXPECT_EQ(records::textOf(popup(), "positiveSelector"), "onGetCheersEventSendIsOver");
    tapPopupButton(0);
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultGain::kPopupTag), nullptr);
    ASSERT_TRUE(waitRequests(kSummaryPath, 2));
    EXPECT_NE(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);
    EXPECT_EQ(user->liveStarPoint, 120);  // nothing was given
}

TEST_F(CheerRequestTest, TheTutorialSendsNothingAndAnswersItself) {
    DataUser* user = DataUser::getInstance();
    // The tutorial state is set before the scene starts, and no reply is registered, since no
    // request may go out.
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    user->liveStarPoint = 50;
    ASSERT_TRUE(start());
    scene->eventFromView("onLiveResultCheersSend", nullptr);
    scene->eventFromView("setUpList4girl", nullptr);
    step(10);
    // Without a path this counts requests of every kind, so it covers both the send and the
    // summary.
    EXPECT_EQ(server.requestCount(), 0u);
    // The points are used up just as after an accepted send, although no server took them.
    EXPECT_EQ(user->liveStarPoint, 0);
    const Record shown = popup();
    EXPECT_EQ(records::intOf(shown, "type"), 1);
    EXPECT_EQ(records::textOf(shown, "title"), "振り分けました！");
    EXPECT_EQ(records::textOf(shown, "message"),
              "スターPt.を振り分けて、メンバーのスターステージをUP!\nLIVEをプレイして、もっとスターPt.をゲットしよう！");
    EXPECT_EQ(records::textOf(shown, "notice"), "※スターPt.の集計・反映には、少し時間がかかる場合がございます。");
    // The tutorial's pop-up answers with an event of its own.
    EXPECT_EQ(records::textOf(shown, "positiveSelector"), "onGetCheersEventSendComplete4tutorial");
    // The summary's local answer opened the picker.
    EXPECT_NE(scene->getChildByTag(GameLiveResultScene::kPickerLayerTag), nullptr);
}

TEST_F(CheerRequestTest, TheSummaryListsEachTeamIdolPerRunningEventThatFeaturesHerAndOpensOnePicker) {
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content, {5}));
    setTeam({3, 8, 3, 5, 5, 5, 5});
    // Event 12 runs and features idol 3; event 13 is over and featured idol 8.
    writeRankingEvents(json::array({testsupport::cheer::eventRow(12, {2024, 3, 1, 0, 0}, {2024, 4, 30, 23, 59}),
                                    testsupport::cheer::eventRow(13, {2024, 2, 1, 0, 0}, {2024, 3, 1, 0, 0})}),
                       json::array({{{"ID", 12}, {"GIRL_ID", 3}}, {{"ID", 12}, {"GIRL_ID", 5}},
                                    {{"ID", 13}, {"GIRL_ID", 8}}}),
                       json::array());
    addCheerPoint(12, 3, 40);
    addCheerPoint(12, 7, 5);
    replySummaryOk();
    ASSERT_TRUE(start());
    scene->eventFromView("setUpList4girl", nullptr);
    ASSERT_TRUE(waitRequests(kSummaryPath, 1));

    const json body = lastBody(kSummaryPath);
    EXPECT_EQ(body["eventid"], "0");
    // One entry per idol in team order, although idol 3 is on two cards. Idol 8's event is over,
    // so she is listed under event 0 with no points. Idol 5, the one given to writeIdols, has no
    // entry although event 12 features her and four cards show her.
    EXPECT_EQ(body["pglist"], json::parse(R"([{"eid": 12, "gid": 3, "up": 40}, {"eid": 0, "gid": 8, "up": 0}])"));
    // An event's total takes in all of the player's points for it, also those of idols outside the
    // team: 40 for idol 3 and 5 for idol 7 make 45.
    EXPECT_EQ(body["eget"], json::parse(R"([{"eid": 12, "up": 45}, {"eid": 0, "up": 0}])"));
    EXPECT_EQ(body["elist"], json::array());

    engine::Node* layer = scene->getChildByTag(GameLiveResultScene::kPickerLayerTag);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 1);
    EXPECT_EQ(layer->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<NodeRankingSearch*>(layer->getChildByTag(GameLiveResultScene::kPickerTag)), nullptr);
    // The summary's completion arrives a second time while the picker is open and must not stack
    // another layer on it.
    scene->eventFromView("onGetCheersEventSummaryComplete", nullptr);
    int layers = 0;
    // Each comparison adds 0 or 1, so this counts the children with the layer's tag, where
    // getChildByTag would show only one of them.
    for (engine::Node* child : scene->getChildren()) layers += child->getTag() == GameLiveResultScene::kPickerLayerTag;
    EXPECT_EQ(layers, 1);
}

TEST_F(CheerRequestTest, TheSummaryReadsTheTeamsCardsAndTheEventsPointsInOneStatementEach) {
    ASSERT_TRUE(testsupport::cheer::writeIdols(*content, {5}));
    setTeam({3, 8, 3, 5, 5, 5, 5});
    // Events 12 and 14 run; 12 features idol 3, 14 idols 3 and 8.
    writeRankingEvents(json::array({testsupport::cheer::eventRow(12, {2024, 3, 1, 0, 0}, {2024, 4, 30, 23, 59}),
                                    testsupport::cheer::eventRow(14, {2024, 3, 1, 0, 0}, {2024, 4, 30, 23, 59})}),
                       json::array({{{"ID", 12}, {"GIRL_ID", 3}}, {{"ID", 14}, {"GIRL_ID", 3}},
                                    {{"ID", 14}, {"GIRL_ID", 8}}}),
                       json::array());
    addCheerPoint(12, 3, 40);
    addCheerPoint(14, 8, 2);
    addCheerPoint(12, 3, 9);  // a second row of idol 3: her own points are the first row's
    addCheerPoint(12, 7, 5);
    addCheerPoint(14, 3, 6);
    replySummaryOk();
    ASSERT_TRUE(start());
    {
        // Made after start(), so the scene's own set-up reads are not counted, and limited to this
        // block, which ends before the wait for the request.
        testsupport::StatementLog log;
        userdb::UserDb::resetCounters();
        scene->eventFromView("setUpList4girl", nullptr);
        EXPECT_LE(userdb::UserDb::counters().opens, 1) << "the team, its cards and the points on one connection";
        EXPECT_EQ(log.touching("userChara"), 1) << log.listing();
        EXPECT_EQ(log.touching("userCheerPoint"), 1) << log.listing();
    }
    ASSERT_TRUE(waitRequests(kSummaryPath, 1));
    const json body = lastBody(kSummaryPath);
    // An idol featured by two running events gets an entry for each: idol 3 appears under 12 and
    // under 14, followed by idol 8 under 14.
    EXPECT_EQ(body["pglist"], json::parse(R"([{"eid": 12, "gid": 3, "up": 40}, {"eid": 14, "gid": 3, "up": 6},
                                               {"eid": 14, "gid": 8, "up": 2}])"));
    // Totals add up every row of the event, the repeated one included: 40 + 9 + 5 = 54 for event
    // 12 and 2 + 6 = 8 for event 14.
    EXPECT_EQ(body["eget"], json::parse(R"([{"eid": 12, "up": 54}, {"eid": 14, "up": 8}])"));
}

TEST_F(CheerRequestTest, AnEventRunsFromSecondZeroOfItsStartMinuteToSecondFiftyNineOfItsEndMinute) {
    // Now is 2024-04-01 12:00:00.
    writeRankingEvents(json::array({testsupport::cheer::eventRow(1, {2024, 4, 1, 12, 0}, {2024, 4, 2, 0, 0}),
                                    testsupport::cheer::eventRow(2, {2024, 3, 1, 0, 0}, {2024, 4, 1, 12, 0}),
                                    testsupport::cheer::eventRow(3, {2024, 3, 1, 0, 0}, {2024, 4, 1, 11, 59}),
                                    testsupport::cheer::eventRow(4, {2024, 4, 1, 12, 1}, {2024, 4, 2, 0, 0})}),
                       json::array({{{"ID", 1}, {"GIRL_ID", 6}}, {{"ID", 1}, {"GIRL_ID", 7}}}), json::array());
    std::vector<int> ids;
    for (const cheerevents::OpenEvent& event : cheerevents::openEvents()) ids.push_back(event.id());
    // Event 1 starts this very second and event 2 still has 59 seconds of its last minute to go.
    // Event 3 ended one second ago, at 11:59:59, and event 4 starts in a minute. Event 2 is listed
    // although it has no pickup rows.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(cheerevents::openEvents()[0].pickupGirls, (std::vector<int>{6, 7}));
}

}  // namespace
}  // namespace resulttest
