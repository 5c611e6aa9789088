// The other menu over a real player against the loopback server: the page that each scene id
// opens, the one-page guard, the grid of the home panel, the follow and weekly share rewards and
// the sending side of the hand-over chained by the scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "app/AppData.h"
#include "app/AppPlatform.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/Menu.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "scenes/menu/NodeGameMenuAlbum.h"
#include "scenes/menu/NodeGameMenuItemList.h"
#include "scenes/menu/NodeGameMenuMigration.h"
#include "scenes/menu/NodeGameMenuTop.h"
#include "support/TimeHelpers.h"

using testsupport::localAt;

namespace {

using menutest::launches;

constexpr const char* kSend = "/api/v1/user/send/";
constexpr const char* kBackup = "/api/v1/user/backup/";

// Adds to the menu fixture a reader for the home panel's grid and two userPresent rows: EVENT_ID
// "1" is the follow reward and "2" the weekly share. With these rows a test decides which reward
// button, if any, the home panel offers.
class MenuTest : public menutest::MenuSceneTest {
protected:
    // The menu buttons of the home panel by tag, with their places in the frame.
    static std::map<int, engine::Vec2> gridButtons(NodeGameMenuTop* home) {
        std::map<int, engine::Vec2> out;
        for (engine::Node* child : home->frame->getChildren()) {
            // Each grid button sits in a Menu of its own, so the place is read from the menu and
            // the tag from its first item. An empty menu has to be skipped before front() is
            // called on its children.
            auto* menuNode = dynamic_cast<engine::Menu*>(child);
            if (!menuNode || menuNode->getChildren().empty()) continue;
            engine::Node* item = menuNode->getChildren().front();
            // rfind with start 0 is a prefix test. It leaves out the reward buttons, whose names
            // are "btn_to_twitter" and "btn_weekly_tweet". Two buttons with one tag would fall
            // into a single map entry, which the size check in the grid test then shows.
            if (item->getName().rfind("btn_menu", 0) == 0) out[item->getTag()] = menuNode->getPosition();
        }
        return out;
    }
    // Stores a weekly share made at the given time, which nextShareTime counts from. The ASSERT
    // inside returns from this helper only, so the calling test goes on after a failed insert.
    void addShare(time_t at) {
        ASSERT_TRUE(du()->userPresent_insert({{"EVENT", "TWITTER"}, {"EVENT_ID", "2"}, {"TITLE", "t"}, {"MESSAGE", "m"},
                                             {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 20}, {"STATUS", 1},
                                             {"SYSTEM_FIRST_TIME", static_cast<int>(at)}, {"SYSTEM_ACCESS_TIME", static_cast<int>(at)}}));
    }
    // Marks the follow reward as already taken. Until this row exists the home panel offers the
    // follow button in the place of the weekly share, so the weekly tests call this first.
    void addFollow() {
        ASSERT_TRUE(du()->userPresent_insert({{"EVENT", "TWITTER"}, {"EVENT_ID", "1"}, {"TITLE", "t"}, {"MESSAGE", "m"},
                                             {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 20}, {"STATUS", 1},
                                             {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}}));
    }
};

TEST_F(MenuTest, EachSceneIdOpensItsPageOnTheFirstFrameAndConsumesTheSubMode) {
    struct Case {
        int sceneId;
        const char* opened;  // the page opened, "" for none
        bool headerHidden;
    } cases[] = {{230, "", false}, {234, "NodeGameMenuSettings", true}, {237, "", true}};
    // Only the settings page is compared by name. Scene 237 opens the item list, so its case has
    // an empty name but still expects a busy menu, and the last check of the loop looks at the
    // item list itself.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sceneId);
        GameMenuTopScene* scene = enterMenu(c.sceneId);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(du()->sceneSubMode, 0);
        std::vector<std::string> expected;
        if (*c.opened) expected.push_back(c.opened);
        std::vector<std::string> pages;
        if (scene->settingsPanel) pages.push_back("NodeGameMenuSettings");
        EXPECT_EQ(pages, expected);
        EXPECT_EQ(scene->menuBusy, c.headerHidden);
        EXPECT_EQ(scene->itemListPanel != nullptr, c.sceneId == 237);
    }
}

TEST_F(MenuTest, EachSceneIdSetsTheSubModeTheHomePanelReads) {
    for (auto [sceneId, subMode] : {std::pair{230, 0}, {234, 4}, {236, 6}, {237, 11}}) {
        // The value -1 is none of the expected modes, so the 0 expected for scene 230 can only
        // come from gotoScene writing it. The 0 after four frames then shows that the mode was
        // used up on entry; a mode left standing would open the page again on the next visit.
        du()->sceneSubMode = -1;
        Manager::gotoScene(sceneId);
        EXPECT_EQ(du()->sceneSubMode, subMode) << sceneId;
        step(4);
        EXPECT_EQ(du()->sceneSubMode, 0) << sceneId;
    }
}

TEST_F(MenuTest, OwnProfileSceneOpensTheProfileAndItsCloseFreesTheMenu) {
    GameMenuTopScene* scene = enterMenu(236);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(scene->isProfileOpen);
    EXPECT_TRUE(scene->menuBusy);
    // The close takes two steps here, the call on the scene and then the event that reports it.
    // The busy flag is checked only after both, so this test does not tell which of them clears
    // it.
    scene->closeProfilePopup();
    scene->eventFromView("closeProfilePopup", nullptr);
    EXPECT_FALSE(scene->menuBusy);
}

TEST_F(MenuTest, OnlyOnePageOpensAtATimeAndItsBackEventFreesTheMenu) {
    GameMenuTopScene* scene = enterMenu();
    tapMenu(scene, 1);
    ASSERT_NE(scene->itemListPanel, nullptr);
    // With the item list open the second tap must do nothing. The same tap succeeds further down,
    // once the back event has cleared the guard, so the refusal here comes from the guard and not
    // from the button.
    tapMenu(scene, 2);
    EXPECT_EQ(scene->albumPanel, nullptr);
    // This event goes to the panel and not to the scene, so it also covers the panel passing it on
    // to its owner. The album and system settings events below enter at the scene.
    scene->itemListPanel->eventFromView("backToTopFromItemList", nullptr);  // the end of its slide-out
    EXPECT_EQ(scene->itemListPanel, nullptr);
    EXPECT_FALSE(scene->menuBusy);
    tapMenu(scene, 2);
    ASSERT_NE(scene->albumPanel, nullptr);
    scene->eventFromView("backToTopFromAlbum", nullptr);
    tapMenu(scene, 4);
    ASSERT_NE(scene->systemSettingsPanel, nullptr);
    scene->eventFromView("backToTopFromSystemSettings", nullptr);
    EXPECT_EQ(scene->systemSettingsPanel, nullptr);
}

TEST_F(MenuTest, TheIdolPickerLayerOpensOnceAndItsCloseTellsTheAlbum) {
    GameMenuTopScene* scene = enterMenu();
    // Sent before an album exists, so the handler has to cope with a null albumPanel.
    scene->eventFromView("closeGirlSearchPopup", nullptr);  // no picker: nothing for an album
    tapMenu(scene, 2);
    ASSERT_NE(scene->albumPanel, nullptr);
    scene->showGirlSearchPopup();
    engine::Node* layer = scene->getChildByTag(GameMenuTopScene::kGirlSearchTag);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 999999999);
    // The second call must leave the first layer in place. Comparing the pointers catches both a
    // replaced layer and one that was removed and built again.
    scene->showGirlSearchPopup();
    EXPECT_EQ(scene->getChildByTag(GameMenuTopScene::kGirlSearchTag), layer);
    // The picked id travels through the shared user data: the picker leaves it there, and the
    // close event makes the album copy it into pendingFilterCharaId. The event itself carries no
    // data, so the id has to be set before it is sent.
    du()->albumFilterPickedGirlId = 5;  // as a pick leaves it
    scene->eventFromView("closeGirlSearchPopup", nullptr);
    EXPECT_EQ(scene->getChildByTag(GameMenuTopScene::kGirlSearchTag), nullptr);
    EXPECT_EQ(scene->albumPanel->pendingFilterCharaId, 5) << "the album got \"onSetSearchGirl\"";
}

TEST_F(MenuTest, PageEventsReachOnlyTheOpenPage) {
    GameMenuTopScene* scene = enterMenu();
    scene->eventFromView("cancelGetResMusic", nullptr);  // no page open: nothing happens
    EXPECT_FALSE(scene->isPopupOpen);
    tapMenu(scene, 3);
    ASSERT_NE(scene->settingsPanel, nullptr);
    // A settings page is open but this event is not one that it answers with a notice, so no popup
    // may appear. The next event is, and the pair shows that the page tells them apart.
    scene->eventFromView("onStaminaRecoveredByItem", nullptr);
    EXPECT_FALSE(scene->isPopupOpen);
    scene->eventFromView("cancelGetResMusic", nullptr);  // the live settings' refusal notice
    EXPECT_EQ(popupText(scene, "message"), "ライブをプレイする場合は\n楽曲をダウンロードする必要があります");
    scene->closePopup();
    // Closing the popup does not close the page under it. Tag 5 is the profile entry, and it stays
    // refused while settingsPanel is open.
    tapMenu(scene, 5);  // the page is still open: no profile
    EXPECT_FALSE(scene->isProfileOpen);
}

TEST_F(MenuTest, ContactSendsTheSupportMailAndFreesTheMenuAtOnce) {
    GameMenuTopScene* scene = enterMenu();
    tapMenu(scene, 6);
    EXPECT_EQ(launches("onMail"), (std::vector<std::string>{std::string(buildconfig::kSupportMail) + "|||0|0|0"}));
    // The mail entry opens no page in the menu, so no back event would follow to clear the busy
    // flag. If the flag stayed set, later taps would be refused.
    EXPECT_FALSE(scene->menuBusy);
}

// Cells fill three to a row. In mode 1 a tag sits at column tag % 3, row tag / 3: tag 10 is at (1,
// 3). With the hand-over switch off, tag 7 is absent but its cell stays empty, so 8 keeps (2, 2).
// In mode 2 both 6 and 7 are absent and the later tags move up two cells, which puts 8 at (0, 2).
TEST_F(MenuTest, TheGridFollowsTheSystemModeAndTheHandOverSwitch) {
    struct Case {
        int systemMode;
        int continueCode;
        std::map<int, std::pair<int, int>> cells;  // tag -> (column, row); the rest follow from it
        size_t buttons;
    } cases[] = {
        {2, 1, {{5, {2, 1}}, {8, {0, 2}}, {9, {1, 2}}, {10, {2, 2}}}, 9},
        {1, 0, {{6, {0, 2}}, {8, {2, 2}}, {9, {0, 3}}, {10, {1, 3}}}, 10},
        {1, 1, {{7, {1, 2}}, {10, {1, 3}}}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systemMode * 10 + c.continueCode);
        // Both switches are set before the menu is entered, and each case enters a new menu, so
        // that the panel under test is laid out with the values of its own case.
        AppData::setInt("systemMode", c.systemMode);
        du()->serverContinueCode = c.continueCode;
        GameMenuTopScene* scene = enterMenu();
        ASSERT_NE(scene, nullptr);
        const float fh = scene->homePanel->frame->getContentSize().height;
        std::map<int, engine::Vec2> grid = gridButtons(scene->homePanel);
        EXPECT_EQ(grid.size(), c.buttons);
        EXPECT_EQ(grid.at(0), engine::Vec2(200, fh - 86));
        for (const auto& [tag, cell] : c.cells) {
            // Checked first because at() throws on an absent tag. For a cell such as (2, 1) the
            // expected place is x = 200 + 312 * 2 = 824 and y = fh - 86 - 110 = fh - 196.
            ASSERT_TRUE(grid.count(tag)) << tag;
            EXPECT_EQ(grid.at(tag), engine::Vec2(200 + 312 * cell.first, fh - 86 - 110 * cell.second)) << tag;
        }
        if (c.systemMode == 2) { EXPECT_FALSE(grid.count(6) || grid.count(7)); }
        if (c.continueCode == 0) { EXPECT_FALSE(grid.count(7)); }
    }
}

TEST_F(MenuTest, TheWeeklyShareComesBackOnTheSaturdayNoonAfterTheLastShare) {
    struct Case {
        time_t last;
        time_t back;
    } cases[] = {
        {localAt(2026, 12, 2, 9, 0), localAt(2026, 12, 5, 12, 0)},    // Wednesday
        {localAt(2026, 12, 5, 11, 59), localAt(2026, 12, 5, 12, 0)},  // Saturday morning
        {localAt(2026, 12, 5, 12, 0), localAt(2026, 12, 12, 12, 0)},  // Saturday noon
        {localAt(2026, 12, 6, 8, 0), localAt(2026, 12, 12, 12, 0)},   // Sunday
    };
    // The result is strictly later than the last share: a share at 11:59 on Saturday is back one
    // minute later, while one at exactly 12:00 waits the whole week.
    for (const Case& c : cases) EXPECT_EQ(NodeGameMenuTop::nextShareTime(c.last), c.back) << c.last;

    addFollow();
    addShare(localAt(2026, 12, 2, 9, 0));
    // One second before the boundary there is no button, and at the boundary there is one. The
    // clock is pinned before the menu is entered, because the button is looked up on the newly
    // entered home panel.
    engine::Clock::pin(localAt(2026, 12, 5, 11, 59, 59));
    EXPECT_EQ(enterMenu()->homePanel->rewardButton, nullptr);
    engine::Clock::pin(localAt(2026, 12, 5, 12, 0, 0));
    NodeGameMenuTop* home = enterMenu()->homePanel;
    ASSERT_NE(home->rewardButton, nullptr);
    EXPECT_EQ(home->rewardButton->getName(), "btn_weekly_tweet");
}

TEST_F(MenuTest, FollowWritesItsRewardAndOpensThePage) {
    addShare(localAt(2020, 1, 1, 0, 0));  // weekly rows alone never show the share button
    engine::Clock::pin(localAt(2026, 12, 28, 10, 0));
    NodeGameMenuTop* home = enterMenu()->homePanel;
    ASSERT_NE(home->rewardButton, nullptr);
    EXPECT_EQ(home->rewardButton->getName(), "btn_to_twitter");
    // The handler is called directly with its button as sender. Hiding the button at once keeps
    // the reward from being taken twice from the same panel.
    home->onFollow(home->rewardButton);
    EXPECT_FALSE(home->rewardButton->isVisible());
    RecordList rows = du()->userPresent_get("TWITTER", "1");
    ASSERT_EQ(rows.size(), 1u);
    const Record& row = rows.front();
    EXPECT_EQ(records::textOf(row, "TITLE"), "ダイヤ×20個");
    EXPECT_EQ(records::textOf(row, "MESSAGE"), "Twitterフォローのお礼");
    EXPECT_EQ(records::intOf(row, "ITEM_TYPE"), 0);
    EXPECT_EQ(records::intOf(row, "ITEM_ID"), 2);
    EXPECT_EQ(records::intOf(row, "ITEM_NUM"), 20);
    EXPECT_EQ(records::intOf(row, "STATUS"), 0);
    // The stored time is the pinned clock, so the reward is dated by the game's clock and not by
    // the machine's.
    EXPECT_EQ(records::intOf(row, "SYSTEM_FIRST_TIME"), localAt(2026, 12, 28, 10, 0));
    auto urls = app::Application::log().named("openURL");
    ASSERT_FALSE(urls.empty());
    EXPECT_EQ(urls.back().args.at(0).asString(), buildconfig::kFollowUrl);
}

TEST_F(MenuTest, WeeklyShareWritesItsRewardThenPostsTheStoredTextAsLines) {
    addFollow();
    // The served text carries its line breaks as "[$]", so "a[$]b" has to reach the native side as
    // "a\nb". Both files are set up before the tap, since the handler requests them.
    server.reply("/web/tweet.txt", testsupport::ScriptedReply::text("a[$]b"));
    server.serveFile("/web/tweet.png", "png");
    NodeGameMenuTop* home = enterMenu()->homePanel;
    ASSERT_NE(home->rewardButton, nullptr);
    home->onTweet(home->rewardButton);
    // Waits for the picture request and then lets its answer be handled. The native launch passes
    // the path of the stored picture, so checking earlier could find no launch yet.
    ASSERT_TRUE(waitRequests("/web/tweet.png"));
    settle();
    RecordList rows = du()->userPresent_get("TWITTER", "2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(records::textOf(rows.front(), "MESSAGE"), "Twitter投稿のお礼");
    EXPECT_EQ(launches("onTwitter"), (std::vector<std::string>{"a\nb||" + Manager::getPathTweetImage() + "|0|0|0"}));
}

TEST_F(MenuTest, TheHandOverChainRunsFromTheIssueToTheTitle) {
    // Without this switch the grid has no button 7, and the tap below would have nothing to press.
    du()->serverContinueCode = 1;
    server.replyJson(kSend, R"({"status":"OK","continueCode":"AB12"})");
    GameMenuTopScene* scene = enterMenu();
    tapMenu(scene, 7);
    ASSERT_NE(scene->migrationPanel, nullptr);
    scene->eventFromView("nextFromMigration", nullptr);
    EXPECT_EQ(scene->migrationPanel, nullptr);
    ASSERT_NE(scene->migrationConfirmPanel, nullptr);
    // The completion event has no effect before an upload has succeeded. The confirm page must
    // still be there afterwards, or the yes below would reach nothing.
    scene->eventFromView("completeMigration", nullptr);  // changes nothing
    ASSERT_NE(scene->migrationConfirmPanel, nullptr);
    stepSeconds(0.25);
    // The event name is spelled this way on the receiving side too. Events are matched by their
    // text, so a corrected spelling in one place alone would break the chain.
    scene->eventFromView("onCofirmYes", nullptr);
    ASSERT_TRUE(waitRequests(kSend));
    const auto body = nlohmann::json::parse(server.lastRequest(kSend).body);
    // "os" is sent as a string, so a number 2 in the body would fail this comparison.
    EXPECT_EQ(body.at("os"), "2");
    EXPECT_TRUE(body.contains("data"));
    stepSeconds(0.25);
    ASSERT_NE(scene->migrationCompletePanel, nullptr);
    EXPECT_EQ(AppData::getString("continueCode"), "AB12");
    scene->eventFromView("finishMigration", nullptr);
    ASSERT_NE(scene->migrationFinishPanel, nullptr);
    // Unlike the other pages, this last one leaves the menu free while it is still open.
    EXPECT_FALSE(scene->menuBusy);
    scene->eventFromView("backToSplashFromMigration", nullptr);
    step(2);
    EXPECT_EQ(runningName(), "TitleScene");
}

TEST_F(MenuTest, RefusedUploadRemovesEveryHandOverPageAndFreesTheMenu) {
    du()->serverContinueCode = 1;
    GameMenuTopScene* scene = enterMenu();
    tapMenu(scene, 7);
    scene->eventFromView("nextFromMigration", nullptr);
    ASSERT_NE(scene->migrationConfirmPanel, nullptr);
    scene->eventFromView("onPostUserDataNgSend", nullptr);
    EXPECT_EQ(scene->migrationConfirmPanel, nullptr);
    EXPECT_FALSE(scene->menuBusy);
    // The same event arrives once more with all pages gone, so the handler must not rely on a
    // confirm page being there.
    scene->eventFromView("onPostUserDataNgSend", nullptr);  // nothing open: only frees the menu
    EXPECT_FALSE(scene->menuBusy);
}

TEST_F(MenuTest, DataSavingSetsTheFlagBeforeTheBackupAndRebuildsTheMenuPanelOnce) {
    du()->serverContinueCode = 1;
    server.replyJson(kBackup, R"({"status":"OK"})");
    GameMenuTopScene* scene = enterMenu();
    tapMenu(scene, 7);
    NodeGameMenuMigration* first = scene->migrationPanel;
    ASSERT_NE(first, nullptr);
    engine::RefPtr<NodeGameMenuMigration> heldFirst(first);  // never taken for the new one at its freed address
    scene->eventFromView("onDataSavingStart", nullptr);
    // Read right after the event and before waiting for the request, so the flag has to be set by
    // the event handler itself and not by the server's answer.
    EXPECT_TRUE(AppData::getBool("isServerDataSavingStarted"));
    ASSERT_TRUE(waitRequests(kBackup));
    settle();
    ASSERT_NE(scene->migrationPanel, nullptr);
    EXPECT_NE(scene->migrationPanel, first);
    // Counts the children rather than trusting the scene's pointer: a rebuild that forgot to
    // remove the old panel would still give a new pointer, but would leave two pages here.
    int pages = 0;
    for (engine::Node* child : scene->getChildren()) pages += dynamic_cast<NodeGameMenuMigration*>(child) != nullptr;
    EXPECT_EQ(pages, 1);
}

}  // namespace
