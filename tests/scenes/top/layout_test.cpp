// The home screen as the player sees it: the buttons and where they lead, the count badges, the
// friend cap, the coop caption, the rotating banners, the leader card and the operations bound to
// no button.
#include <gtest/gtest.h>

#include <array>

#include "TopFixture.h"
#include "app/AppData.h"
#include "app/AppPlatform.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "support/FaultSweep.h"
#include "support/TinyPng.h"

namespace {

using namespace toptest;
using nlohmann::json;

// It has to equal the tag of the count frame on the scene's buttons. With any other value badge()
// finds nothing and returns "" for every button.
constexpr int kBadgeTag = 88888876;

// A home whose entry builds nothing: the screen is built by the test from the members it sets.
class BareTop : public Top {
public:
    static BareTop* create() { return engine::createWithInit<BareTop>(); }
    // Calling Base::onEnter() in place of Top::onEnter() keeps the layer's entry working without
    // starting the home's chain of requests. The test then sets the members and calls setUpUi()
    // itself, in that order, since the screen is built from them.
    void onEnter() override { Base::onEnter(); }
};

// Tests of the whole entry go through idleHome(), with server answers and tables written before
// it. Tests of single states use BareTop and set the members directly.
class LayoutTest : public TopTest {
protected:
    Top* idleHome() {
        Top* top = enterHome();
        EXPECT_TRUE(runToIdle());
        return top;
    }
    // The text of the count badge on the node ("" without one).
    static std::string badge(engine::Node* node) {
        // A null node is accepted, so the result of item() can be passed straight in. A missing
        // button then reads like a button without a badge.
        engine::Node* frame = node ? node->getChildByTag(kBadgeTag) : nullptr;
        // The loop returns in its first turn and so gives the first label's text. Without a label
        // it falls through to the empty text.
        for (const std::string& text : testsupport::labelTexts(frame)) return text;
        return "";
    }
    // The tag of a menu alone gives its first item, which suits menus with one button. An itemTag
    // of 0 or more picks one item out of a column. The result is null when the menu or the item is
    // missing, so a caller has to check it before use if the absence is to be a test failure and
    // not a crash.
    static engine::MenuItem* item(Top* top, int menuTag, int itemTag = -1) {
        engine::Node* menu = top->getChildByTag(menuTag);
        if (!menu) return nullptr;
        for (engine::Node* child : menu->getChildren())
            if (auto* it = dynamic_cast<engine::MenuItem*>(child); it && (itemTag < 0 || it->getTag() == itemTag))
                return it;
        return nullptr;
    }
    void writeBanners(const std::vector<json>& banners) {
        const time_t now = engine::Clock::now();
        json rows = json::array();
        // Each row is a copy that gets a period from an hour ago to an hour ahead, so all banners
        // given are current and the order of the list is the order on the screen.
        for (json row : banners) rows.push_back(period(period(row, "START_", now - 3600), "END_", now + 3600));
        writeTable("master_top_banner.json", rows);
    }
    static std::vector<bool> shownBanners(Top* top) {
        std::vector<bool> out;
        // Both conditions are needed to tell the banner in front: the rotation also moves the ones
        // not shown away from bannerPosition. One entry per banner, in list order.
        for (engine::Menu* menu : top->bannerMenus)
            out.push_back(menu->isVisible() && menu->getPosition() == top->bannerPosition);
        return out;
    }
    // The addresses come in the order of the calls, so comparing the whole list also proves that
    // no other page was opened.
    static std::vector<std::string> opened() {
        std::vector<std::string> out;
        for (const auto& call : app::Application::log().named("openURL")) out.push_back(call.args[0].asString());
        return out;
    }
};

TEST_F(LayoutTest, FriendBadgeAndCap) {
    setUserInfo({{"USER_FRIEND_MAX", "2"}});
    // The badge of 2 expected below fits the two requests from F4 and F5 against a past count of
    // 0. The past counts 4 and 9 are above the three friends and the one request still waiting, so
    // they add nothing and must not lower the sum either.
    AppData::setInt("PAST_FRIEND_COUNT0", 4);
    AppData::setInt("PAST_FRIEND_COUNT1", 9);
    AppData::setInt("PAST_FRIEND_COUNT2", 0);
    json summary = json::array();
    for (const char* friendId : {"F1", "F2", "F3"})
        summary.push_back({{"userinfoid", "U-1"}, {"friendid", friendId}, {"status", 2}});
    summary.push_back({{"userinfoid", "U-1"}, {"friendid", "F9"}, {"status", 1}});  // still waiting
    // Status 1 is a waiting request in both directions. The sender stands in userinfoid, so F4 and
    // F5 asked the player, while the F9 row is the player's own request.
    for (const char* from : {"F4", "F5"}) summary.push_back({{"userinfoid", from}, {"friendid", "U-1"}, {"status", 1}});
    summary.push_back({{"userinfoid", "F6"}, {"friendid", "F7"}, {"status", 1}});  // not for the player
    answerApi("/friend/summary/", {{"summary", summary}});

    Top* top = idleHome();
    engine::MenuItem* idol = item(top, Top::kColumnMenuTag, 3);
    ASSERT_NE(idol, nullptr);
    EXPECT_EQ(badge(idol), "2");
    EXPECT_EQ(idol->getChildByTag(kBadgeTag)->getPosition(), engine::Vec2(24, 90));
    // The cap was stored as 2, but the server reports three friends with status 2, so the stored
    // cap is raised to 3.
    EXPECT_EQ(records::intOf(du()->userInfo_get(), "USER_FRIEND_MAX"), 3);
}

TEST_F(LayoutTest, AFriendCapThatCannotBeStoredShowsTheSaveFailureNotice) {
    setUserInfo({{"USER_FRIEND_MAX", "2"}});
    json summary = json::array();
    for (const char* friendId : {"F1", "F2", "F3"})
        summary.push_back({{"userinfoid", "U-1"}, {"friendid", friendId}, {"status", 2}});
    answerApi("/friend/summary/", {{"summary", summary}});

    Top* top = nullptr;
    // The fault covers the whole entry, because the cap is written while the home's chain runs.
    // top is declared outside so that the screen can be examined once the fault is over.
    testsupport::withSaveFault(testsupport::SaveFault::RefusedStatusWrite, [&] { top = idleHome(); });
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(popupText("title"), "保存エラー");
    // The refused write must leave the stored cap at its old value, not at the 3 that was meant to
    // be saved.
    EXPECT_EQ(records::intOf(du()->userInfo_get(), "USER_FRIEND_MAX"), 2);
    // The badge still counts the friends the server reported.
    EXPECT_EQ(badge(item(top, Top::kColumnMenuTag, 3)), "3");
}

TEST_F(LayoutTest, PresentBadgeCountsWaitingPresentsUpTo99) {
    // The 150 inserts are written as one batch. The commit has to succeed before the home is
    // entered, because the badge is counted from the stored rows.
    userdb::Batch batch;
    for (int i = 0; i < 150; ++i)
        du()->userPresent_insert({{"EVENT", "X"}, {"EVENT_ID", i}, {"TITLE", "t"}, {"MESSAGE", "m"}, {"ITEM_TYPE", 0},
                                  {"ITEM_ID", 1}, {"ITEM_NUM", 1}, {"STATUS", 0}, {"SYSTEM_FIRST_TIME", 0},
                                  {"SYSTEM_ACCESS_TIME", 0}});
    ASSERT_TRUE(batch.commit());
    Top* top = idleHome();
    // 150 waiting presents are cut to 99 on the badge.
    EXPECT_EQ(badge(item(top, Top::kPresentButtonTag)), "99");
    // The presents must not be added to the badge of the friend button.
    EXPECT_EQ(badge(item(top, Top::kColumnMenuTag, 3)), "");
}

TEST_F(LayoutTest, BannersRotate) {
    // The indexes run from 0 to 2 in this order. The wrap is tested in both directions: left from
    // 0 goes to 2, right from 2 goes to 0.
    writeBanners({{{"ID", 11}, {"URL", "1000"}}, {{"ID", 12}, {"URL", "1000"}}, {{"ID", 13}, {"URL", "1000"}}});
    Top* top = idleHome();
    ASSERT_EQ(top->bannerMenus.size(), 3u);
    EXPECT_NE(top->getChildByTag(Top::kBannerUpperFrameTag)->getChildByTag(Top::kBannerLeftTag), nullptr);
    top->bannerTimer = 0;
    top->onBannerLeft(nullptr);  // from the first to the last
    EXPECT_EQ(shownBanners(top), (std::vector<bool>{false, false, true}));
    top->onBannerRight(nullptr);  // from the last to the first
    EXPECT_EQ(shownBanners(top), (std::vector<bool>{true, false, false}));
    // A banner that is not shown is parked far outside the screen as well as hidden, so it cannot
    // take a tap meant for the one in front.
    EXPECT_EQ(top->bannerMenus[1]->getPosition(), engine::Vec2(-1000, -1000));

    // The frames run while entering the home have already moved the timer, so it is set back to
    // have an exact count.
    top->bannerTimer = 0;
    // One advance takes 300 frames: after 299 the first banner is still there, and the next frame
    // moves to index 1 and sets the timer to 0.
    step(299);
    EXPECT_EQ(top->bannerIndex, 0);
    step(1);
    EXPECT_EQ(top->bannerIndex, 1);
    EXPECT_EQ(top->bannerTimer, 0);
    // An arrow restarts the count.
    step(100);
    // After 100 counted frames the arrow moves from index 1 to 2 and sets the timer to 0, so the
    // new banner gets its full 300 frames.
    top->onBannerRight(nullptr);
    EXPECT_EQ(top->bannerTimer, 0);
    EXPECT_EQ(top->bannerIndex, 2);
}

TEST_F(LayoutTest, OneBannerHasNoArrowsNorAdvanceAndNoneHasNoFrame) {
    writeBanners({{{"ID", 11}, {"URL", "1000"}}});
    Top* top = idleHome();
    ASSERT_NE(top->getChildByTag(Top::kBannerFrameTag), nullptr);
    EXPECT_EQ(top->getChildByTag(Top::kBannerUpperFrameTag)->getChildByTag(Top::kBannerLeftTag), nullptr);
    // With a single banner there is nothing to rotate to, so the frame update is not even
    // scheduled.
    EXPECT_FALSE(top->isScheduled(&Top::bannerUpdate));

    // The table is rewritten and the home entered anew, since the banners are read while the home
    // is built.
    writeTable("master_top_banner.json", json::array());
    top = idleHome();
    EXPECT_EQ(top->getChildByTag(Top::kBannerFrameTag), nullptr);
    EXPECT_TRUE(top->bannerMenus.empty());
}

TEST_F(LayoutTest, BannerLinksAndTheOneShotSceneButtons) {
    SceneRegistry::setStandIn("GameExchangeEventTopScene");  // the event screen without its rows goes home
    // The two kinds of link: a number is a scene to switch to, with URL_VALUE as its parameter,
    // and a web address is opened outside the app.
    writeBanners({{{"ID", 11}, {"URL", "2000"}, {"URL_VALUE", "5"}}, {{"ID", 12}, {"URL", "https://example.invalid/a"}}});
    Top* top = idleHome();
    // The scene switch may release the layer while the test still calls its handlers, so a
    // reference is held until the end of the test.
    engine::RefPtr<Top> keep(top);
    engine::MenuItem* jump = dynamic_cast<engine::MenuItem*>(top->bannerMenus[0]->getChildren().front());
    engine::MenuItem* web = dynamic_cast<engine::MenuItem*>(top->bannerMenus[1]->getChildren().front());
    // The handler gets the tapped item and finds the banner's row through it: 2000 becomes the
    // scene and 5 the event detail.
    top->onTopBanner(jump);
    EXPECT_EQ(du()->currentSceneId, 2000);
    EXPECT_EQ(du()->liveEventDetailId, 5);
    EXPECT_TRUE(top->isBusy);
    // Every scene switch is refused from now on; the web page still opens.
    for (auto handler : {&Top::gotoLive, &Top::gotoRanking, &Top::gotoGacha, &Top::gotoLesson, &Top::gotoPresent,
                         &Top::gotoExchange, &Top::gotoFriend, &Top::gotoRankingSearch, &Top::gotoMenu,
                         &Top::gotoStory, &Top::gotoMission, &Top::gotoPanelMisison, &Top::gotoCoopEvent})
        (top->*handler)(nullptr);
    top->onTopBanner(jump);
    // Each of the handlers called above leads to a scene other than 2000, so the unchanged id
    // shows that none of them got through.
    EXPECT_EQ(du()->currentSceneId, 2000);
    // isBusy is still set here. A web page does not leave the home, so the flag does not hold it
    // back.
    top->onTopBanner(web);
    EXPECT_EQ(opened(), (std::vector<std::string>{"https://example.invalid/a"}));
    // The switch takes effect on later frames, not inside the tap's handler.
    step(2);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "GameExchangeEventTopScene");
}

TEST_F(LayoutTest, ButtonsLeadToTheirScenes) {
    // Ranking and ranking search share scene 7 and differ in the sound and in the search flag
    // checked after the loop.
    struct Case {
        void (Top::*handler)(engine::Ref*);
        int scene;
        const char* sound;
    } cases[] = {
        {&Top::gotoLive, 10, "se_btn_top_menu"},      {&Top::gotoRanking, 7, "se_btn_top_menu"},
        {&Top::gotoGacha, 50, "se_btn_top_menu"},     {&Top::gotoLesson, 60, "se_btn_top_menu"},
        {&Top::gotoPresent, 200, "se_btn_positive"},  {&Top::gotoExchange, 8, "se_btn_top_menu"},
        {&Top::gotoFriend, 210, "se_btn_positive"},   {&Top::gotoRankingSearch, 7, "se_btn_positive"},
        {&Top::gotoMenu, 230, "se_btn_positive"},     {&Top::gotoStory, 40, "se_btn_top_menu"},
        {&Top::gotoMission, 240, "se_btn_positive"},  {&Top::gotoPanelMisison, 250, "se_btn_positive"},
    };
    SceneRegistry::setStandIn("GameLiveSelectScene");
    Top* top = idleHome();
    engine::RefPtr<Top> keep(top);
    // A value other than 0 is put in beforehand, so the 0 expected after the loop shows that
    // gotoPresent() resets the mode.
    du()->presentListMode = 3;
    for (const Case& c : cases) {
        // Each handler sets isBusy, and the next one would be refused without this reset.
        top->isBusy = false;
        // An impossible scene id makes sure that a handler that does nothing cannot pass on the id
        // left by the one before.
        du()->currentSceneId = -1;
        (top->*c.handler)(nullptr);
        EXPECT_EQ(du()->currentSceneId, c.scene) << c.scene;
        EXPECT_EQ(playedEffects().back(), c.sound) << c.scene;
        EXPECT_TRUE(top->isBusy) << c.scene;
    }
    EXPECT_EQ(du()->presentListMode, 0);
    EXPECT_TRUE(AppData::getBool("flgRankingShowSearch"));
}

TEST_F(LayoutTest, ShopOpensOnTheHomeWhateverTheBusyFlag) {
    Top* top = idleHome();
    top->isBusy = true;
    // The shop is an overlay on the home and not a scene switch, so the busy flag that refuses the
    // other buttons does not apply.
    top->gotoShop(nullptr);
    EXPECT_NE(top->getChildByTag(OverlayTag::kPurchase), nullptr);
    EXPECT_EQ(playedEffects().back(), "se_btn_positive");
}

TEST_F(LayoutTest, TappingTheLiveButtonOpensLiveSelect) {
    // The button takes its touch area from its picture. A real file of 120 by 120 gives it a known
    // size, so (60, 60) is its centre.
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/home/btn_live.png", 120, 120));
    SceneRegistry::setStandIn("GameLiveSelectScene");
    Top* top = idleHome();
    // The world position is worked out once, so the button has to stand still first. During the
    // slide-in the tap could land beside it.
    step(20);  // the slide-in has ended
    engine::MenuItem* live = item(top, Top::kLiveButtonTag);
    const engine::Vec2 centre = live->convertToWorldSpace(engine::Vec2(60, 60));
    tap(centre.x, centre.y);
    step(2);
    EXPECT_EQ(SceneRegistry::runningMainLayer()->getName(), "GameLiveSelectScene");
}

TEST_F(LayoutTest, CoopButtonPreparesTheEvent) {
    const time_t now = engine::Clock::now();
    // The event row's ID 77, TYPE 4 and EVENT_ID 100 are all different, so the checks at the end
    // can tell which value went into which member.
    writeTable("master_events.json",
               json::array({period(period({{"ID", 77}, {"TYPE", 4}, {"EVENT_ID", 100}}, "START_", now - 60), "END_",
                                   now + 3600)}));
    writeTable("master_coop_master.json", json::array({period({{"ID", 100}, {"BATTLE_TIME", 30}}, "ENTRY_END_", now + 60)}));
    answerApi("/coop/status/");
    Top* top = idleHome();
    ASSERT_NE(top->getChildByTag(Top::kCoopButtonTag), nullptr);
    EXPECT_EQ(top->coopLabel->getString(), "[参加受付中]仲間と協力バトル!");
    // Leftovers of an earlier event: a pending result and a room. Going to the coop scene from
    // here has to clear both, or the scene would start with the state of room 9.
    du()->coopEventResultPending = true;
    du()->coopEventRoomId = 9;
    top->gotoCoopEvent(nullptr);
    EXPECT_EQ(du()->currentSceneId, 4000);
    EXPECT_FALSE(du()->coopEventResultPending);
    EXPECT_EQ(du()->liveEventType, 4);
    EXPECT_EQ(du()->liveEventDetailId, 100);
    EXPECT_EQ(du()->liveEventId, 77);
    EXPECT_EQ(du()->coopEventRoomId, 0);
}

TEST_F(LayoutTest, CoopCaptionCountsDownToTheResult) {
    engine::RefPtr<BareTop> top(BareTop::create());
    runLayer(top.get());
    top->coopEventId = 1;
    // The end is kept in whole seconds. These members have to be set before setUpUi(), which
    // builds the caption and starts the countdown from them.
    top->coopBattleEndTime = static_cast<int>(engine::Clock::now()) + 90;
    top->setUpUi();
    ASSERT_NE(top->coopLabel, nullptr);
    // The countdown writes its first text after one second, so the caption is still empty at 0.9
    // s. At 1.1 s there are 89 seconds left, shown as 1 minute 29, and at 2.1 s 88 seconds.
    stepSeconds(0.9);
    EXPECT_EQ(top->coopLabel->getString(), "");
    stepSeconds(0.2);
    EXPECT_EQ(top->coopLabel->getString(), "[参加中]あと1分29秒");
    stepSeconds(1.0);
    EXPECT_EQ(top->coopLabel->getString(), "[参加中]あと1分28秒");
    stepSeconds(90);
    EXPECT_EQ(top->coopLabel->getString(), "[結果発表]気になる結果は!?");
    // When the time is over, the end goes back to -1 and the repeating action stops, so the result
    // caption is not overwritten by a negative remainder.
    EXPECT_EQ(top->coopBattleEndTime, -1);
    EXPECT_EQ(top->getNumberOfRunningActionsByTag(Top::kCoopCountdownActionTag), 0);
}

TEST_F(LayoutTest, CoopCaptionStates) {
    struct Case {
        bool entryOpen;
        int endIn;  // seconds from now; 0: no battle
        std::string caption;
        bool pulses;
    } cases[] = {{false, 0, "quiet line", false},
                 {true, 0, "quiet line", true},
                 {false, -5, "[結果発表]気になる結果は!?", true}};
    for (const Case& c : cases) {
        engine::RefPtr<BareTop> top(BareTop::create());
        runLayer(top.get());
        top->coopEventId = 1;
        top->coopMessage = "quiet line";
        top->coopEntryOpen = c.entryOpen;
        // -1 is the value for no battle, so 0 in the table is turned into it. -5 gives a battle
        // that ended five seconds ago, which shows the result caption at once and replaces the
        // message.
        top->coopBattleEndTime = c.endIn ? static_cast<int>(engine::Clock::now()) + c.endIn : -1;
        top->setUpUi();
        EXPECT_EQ(top->coopLabel->getString(), c.caption);
        engine::Node* button = item(top.get(), Top::kCoopButtonTag);
        // The pulse is the only action expected on the button, so any running action counts as
        // pulsing. It draws attention while entry is open or a result is waiting.
        EXPECT_EQ(button->getNumberOfRunningActions() > 0, c.pulses) << c.caption;
        // None of the cases has a battle in progress, so no countdown may be started.
        EXPECT_EQ(top->getNumberOfRunningActionsByTag(Top::kCoopCountdownActionTag), 0);
    }
    // No coop event: no button.
    engine::RefPtr<BareTop> top(BareTop::create());
    runLayer(top.get());
    // coopEventId keeps its initial value here, and with no event the label stays null. Code that
    // uses coopLabel has to allow for that.
    top->setUpUi();
    EXPECT_EQ(top->getChildByTag(Top::kCoopButtonTag), nullptr);
    EXPECT_EQ(top->coopLabel, nullptr);
}

TEST_F(LayoutTest, LeaderCardOfTheMainTeam) {
    addCard(41, 1003, 1);
    addCard(42, 1004, 0);
    // A team is given as id, main mark and leader card, where card 0 means no leader. Card 41 is
    // the evolved one and card 42 is not, so the visible picture tells which team was chosen.
    struct Case {
        std::vector<std::array<int, 3>> teams;
        bool card;
        bool evolved;
    } cases[] = {
        {{{1, 0, 42}, {2, 1, 41}}, true, true},   // the main team's card, evolved
        {{{1, 0, 42}, {2, 0, 41}}, true, false},  // none is main: the first team's card
        {{{1, 0, 0}, {2, 0, 41}}, false, false},  // the first team has no leader
    };
    for (const Case& c : cases) {
        // The teams of the case before, and those of the fixture, would otherwise take part in the
        // choice.
        ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
        for (const auto& t : c.teams) addTeam(t[0], t[1], t[2]);
        engine::RefPtr<BareTop> top(BareTop::create());
        runLayer(top.get());
        top->setUpUi();
        engine::Node* normal = top->getChildByTag(Top::kLeaderCardTag);
        engine::Node* evolved = top->getChildByTag(Top::kLeaderCardEvolvedTag);
        // ASSERT stops here because the lines below use both card nodes. In the third case the
        // first team is chosen although it has no leader, and the second team's card does not step
        // in.
        ASSERT_EQ(normal != nullptr, c.card);
        if (!c.card) continue;
        EXPECT_FLOAT_EQ(normal->getScaleX(), 0.77f);
        // Both pictures are built whenever there is a card, and visibility alone selects one of
        // them.
        EXPECT_EQ(evolved->isVisible(), c.evolved);
        EXPECT_EQ(normal->isVisible(), !c.evolved);
    }
}

TEST_F(LayoutTest, TheMainTeamChoicesStayApart) {
    // Two teams marked main, both with a leader: the team in use is the last, the leader shown
    // and posted is the first's.
    addCard(41, 1003, 1);
    addCard(42, 1004, 0);
    ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
    addTeam(1, 1, 41);
    addTeam(2, 1, 42);
    Top* top = idleHome();
    // The team in use is the last one marked main, while the checks below expect card 41 of team 1
    // for the picture and the message. Joining the two choices into one would change what the
    // player sees.
    EXPECT_EQ(du()->selectedPartyId, 2);
    auto* shown = dynamic_cast<engine::Sprite*>(top->getChildByTag(Top::kLeaderCardEvolvedTag));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The names of the card's child pictures are joined into one text, so the check does not
    // depend on their order and a failure prints them all.
    std::string pictures;
    for (engine::Node* child : shown->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) pictures += sprite->getResourceName() + " ";
    EXPECT_NE(pictures.find("chara1003_1"), std::string::npos) << pictures;
    // Index 7 is "lc", the leader's card number. An empty record is enough here, because the
    // leader comes from the stored teams.
    EXPECT_EQ(records::intOf(top->coopLoginMessageFields({})[7], "val"), 1003);
    // Without a main team the board's leader is the last team's, the screen's the first's.
    ASSERT_TRUE(userdb::UserDb::write("UPDATE userParty SET PRIORITY = 0"));
    // The teams are read at the time of the call, so the update counts without entering the home
    // again. With no main team left, the last team's card 42 gives 1004.
    EXPECT_EQ(records::intOf(top->coopLoginMessageFields({})[7], "val"), 1004);
}

TEST_F(LayoutTest, OperationsBoundToNoButton) {
    // The ampersand and the space show that the digest is encoded: they become %26 and + in the
    // address. A plain ampersand would cut the digest off as a new parameter.
    AppData::setString("APD_DIGEST", "d&g st");
    EXPECT_EQ(Top::appDriverUrl(), "http://127.0.0.1:8084/3.1.0000i?identifier=U-1&media_id=0&digest=d%26g+st");
    Top* top = idleHome();
    top->debugAppDriver(nullptr);
    EXPECT_EQ(opened(), (std::vector<std::string>{Top::appDriverUrl()}));
    top->debugAppDriver2(nullptr);
    EXPECT_EQ(nativeCount("onAppDriver"), 1);

    // The test supplies the label that changeDebugMode() writes to. Adding it to the layer keeps
    // it alive between the two calls.
    top->debugModeLabel = engine::Label::create();
    top->addChild(top->debugModeLabel);
    top->changeDebugMode(nullptr);
    EXPECT_TRUE(du()->isDebugMode);
    EXPECT_EQ(top->debugModeLabel->getString(), "DEBUG");
    // The second call goes back to normal mode, so the operation is a toggle.
    top->changeDebugMode(nullptr);
    EXPECT_EQ(top->debugModeLabel->getString(), "Normal");
}

TEST_F(LayoutTest, StoryOpenNotice) {
    Top* top = idleHome();
    // Without an opened story nothing is shown, yet the result is true, as it is when a notice
    // comes up. The result therefore does not tell the two apart, only the child node does.
    EXPECT_TRUE(top->checkPersonalStoryDayOpenPopup());
    EXPECT_EQ(top->getChildByTag(Top::kStoryOpenTag), nullptr);

    // GIRL and STAGE become the two jump parameters, OPEN_POINT goes into the text, and the reward
    // number 1500 is shown with a separator as "1,500".
    du()->openedPersonalStory = {{"GIRL", 12}, {"STAGE", 3}, {"TITLE", "放課後"}, {"REWARD_ITEMID", 2},
                                 {"REWARD_ITEMNUM", 1500}, {"OPEN_POINT", 40}};
    EXPECT_TRUE(top->checkPersonalStoryDayOpenPopup());
    engine::Node* notice = top->getChildByTag(Top::kStoryOpenTag);
    ASSERT_NE(notice, nullptr);
    const auto texts = testsupport::labelTexts(notice);
    EXPECT_TRUE(testsupport::contains(texts, "「放課後」\nが開放可能になりました！\n※必要ストーリーPt=40"));
    EXPECT_TRUE(testsupport::contains(texts, "1,500"));
    ASSERT_TRUE(testsupport::writeTinyPng(assetsDir() + "image/live/btn_read.png", 80, 60));
    // The first notice was built before the button's picture existed. It is removed and built
    // again so that the button has a size and can be tapped.
    top->removeChildByTag(Top::kStoryOpenTag);
    top->checkPersonalStoryDayOpenPopup();
    ASSERT_TRUE(tapPicture("image/live/btn_read.png", top));
    EXPECT_EQ(du()->currentSceneId, 43);
    EXPECT_EQ(du()->sceneJumpParam, 12);
    EXPECT_EQ(du()->sceneJumpParam2, 3);
    // The story is cleared by the tap, so the next check on the home does not show the same notice
    // again.
    EXPECT_TRUE(du()->openedPersonalStory.empty());
    EXPECT_EQ(top->getChildByTag(Top::kStoryOpenTag), nullptr);
}

}  // namespace
