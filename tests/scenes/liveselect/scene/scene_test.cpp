// The live select scene: its entry and the server-information check, the step switches with the
// header and the home button, the guest-list arrival, the overlays of its table and the per-song
// leaderboard requests.
#include <gtest/gtest.h>

#include <atomic>

#include "scenes/liveselect/LiveSelectFixture.h"
#include "app/AppData.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "scenes/ranking/NodeGameNormalRankingList.h"
#include "scenes/shop/NodeGameShopCampaign.h"
#include "widgets/NodeCommonMovieAnim.h"

namespace {

using namespace liveselecttest;
using records::intOf;

// Counts direct children that cast to T, so subclasses of T count and grandchildren do not. The
// tests compare this count before and after an event to tell a second panel from a reused one.
template <class T>
int childrenOfClass(const engine::Node* node) {
    int n = 0;
    for (engine::Node* child : node->getChildren()) n += dynamic_cast<T*>(child) ? 1 : 0;
    return n;
}

// Puts recording panels in place of five overlays, so a test reads their parent, z order and
// received events without building their contents. The song select and the campaign panel are not
// in that list, and the tests read the fields of the real classes. LiveStartTest builds on this
// set-up and changes part of it.
class SceneTest : public LiveSelectTest {
protected:
    void SetUp() override {
        LiveSelectTest::SetUp();
        writeSongs({1, 2, 3});
        recordPanels({"NodeGameLiveGuestSelect", "NodeGameLiveUnitSelect", "NodeRankingEventResult",
                      "NodeRankingEventRewardList", "NodeGameNormalRankingList"});
    }
    // False both for a header that was never built and for one that is hidden. Where the
    // difference matters, a test also looks up the tag itself.
    static bool headerShown(const GameLiveSelectScene* scene) {
        engine::Node* header = scene->getChildByTag(OverlayTag::kHeader);
        return header && header->isVisible();
    }
    static bool homeShown(const GameLiveSelectScene* scene) {
        engine::Node* home = scene->getChildByTag(OverlayTag::kHomeButton);
        return home && home->isVisible();
    }
};

TEST_F(SceneTest, NothingButTheOverlaysUntilTheServerCheckEnds) {
    // The delay on this reply holds the server check open long enough for the first block of
    // expectations to run before the check ends. Without it the reply could arrive first, and the
    // empty scene would never be seen.
    json info = {{"info",
                  {{"now_review", 0}, {"currenttime", static_cast<long long>(testsupport::kPinnedTime)},
                   {"version_app_ver", 12}, {"version_res_ver", 5}, {"version_review_res_ver", 5}, {"status", 0}}}};
    server.reply("/info/info_android.php", testsupport::ScriptedReply::json(info.dump()).withDelay(300));
    DataUser* user = DataUser::getInstance();
    // Both flags start as true, so reading them as false below shows that entering the scene
    // clears them, and that it does so before the server has answered.
    user->isCheckPlay = true;
    user->coopEventResultPending = true;
    // Run directly, with the main layer fetched by hand, because this test has to look at the
    // scene while the song select pointer is still null.
    engine::Scene* engineScene = runScene(GameLiveSelectScene::createScene());
    auto* scene = dynamic_cast<GameLiveSelectScene*>(SceneRegistry::mainLayerOf(engineScene));
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(user->isCheckPlay);
    EXPECT_FALSE(user->coopEventResultPending);
    EXPECT_FALSE(scene->previewEnabled);
    EXPECT_EQ(scene->songSelectPanel.get(), nullptr);
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kHeader), nullptr);
    EXPECT_EQ(childrenOfClass<NodeCommonMovieAnim>(scene), 0);

    // The song select marks the end of the check. The preview flag, the header and the first
    // background are expected together with it, with no further frames in between.
    ASSERT_TRUE(runUntil([&] { return scene->songSelectPanel.get() != nullptr; }));
    EXPECT_TRUE(scene->previewEnabled);
    EXPECT_EQ(scene->songSelectPanel->getParent(), scene);
    EXPECT_EQ(scene->songSelectPanel->getLocalZOrder(), 1);
    EXPECT_TRUE(headerShown(scene));
    // homeShown() is also false for a missing button, so this line first proves that the button
    // exists and the next one that it is hidden.
    ASSERT_NE(scene->getChildByTag(OverlayTag::kHomeButton), nullptr);
    EXPECT_FALSE(homeShown(scene));
    EXPECT_EQ(childrenOfClass<NodeCommonMovieAnim>(scene), 1);

    // Every further check builds a background again, never a second song select.
    NodeGameLiveMusicSelect* panel = scene->songSelectPanel.get();
    // Sent by hand, and handled within the call, as the counts are read straight after it. The
    // background count goes from 1 to 2, while the song select stays at one child and keeps the
    // same pointer.
    scene->eventFromView("endCheckServerInfo", nullptr);
    EXPECT_EQ(childrenOfClass<NodeCommonMovieAnim>(scene), 2);
    EXPECT_EQ(childrenOfClass<NodeGameLiveMusicSelect>(scene), 1);
    EXPECT_EQ(scene->songSelectPanel.get(), panel);
}

TEST_F(SceneTest, StepsSwitchPanelsHeaderAndHomeButton) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    NodeGameLiveMusicSelect* songs = scene->songSelectPanel.get();
    DataUser* user = DataUser::getInstance();

    // Going forward hides the song select but leaves it attached, so its list and choices survive
    // the visit. The header and the home button swap visibility: the header belongs to the song
    // select, the home button to the later steps.
    scene->eventFromView("gotoGuestSelect", nullptr);
    RecordingPanel* guests = made("NodeGameLiveGuestSelect");
    ASSERT_NE(guests, nullptr);
    EXPECT_EQ(guests->getParent(), scene);
    EXPECT_EQ(guests->getLocalZOrder(), 1);
    EXPECT_FALSE(songs->isVisible());
    EXPECT_EQ(songs->getParent(), scene) << "kept with its state";
    EXPECT_FALSE(headerShown(scene));
    EXPECT_TRUE(homeShown(scene));

    scene->eventFromView("gotoUnitSelect", nullptr);
    RecordingPanel* unit = made("NodeGameLiveUnitSelect");
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(guests->isVisible());
    EXPECT_FALSE(headerShown(scene));
    EXPECT_TRUE(homeShown(scene));

    // Going back removes the unit confirm and clears the scene's pointer to it, unlike the guest
    // select, which was just hidden and is shown again.
    scene->eventFromView("backToGuestSelect", nullptr);
    EXPECT_EQ(unit->getParent(), nullptr);
    EXPECT_EQ(scene->unitConfirmPanel.get(), nullptr);
    EXPECT_TRUE(guests->isVisible());
    // The guest select is visible at once, but it hears "onEndShowNodes" after its slide has had
    // time to finish. Comparing the whole event list also shows that nothing else was forwarded to
    // it on the way.
    stepSeconds(0.25);
    EXPECT_EQ(guests->events, std::vector<std::string>{"onEndShowNodes"});

    // Back to the song select: a special song brings the special list back, else the favourites.
    struct Case {
        // The special kind wins over the favourites: kind 2 with favourites on still gives live
        // type 9. With kind 0 the favourites flag gives 3, and with neither the type keeps the 2
        // that is set before each round.
        int specialKind;
        bool favourites;
        int liveType;
    } cases[] = {{1, false, 9}, {0, true, 3}, {0, false, 2}, {2, true, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liveType);
        // The first round uses the guest select left open by the steps above. Each
        // "backToMusicSelect" clears the scene's pointer, so the later rounds have to open a new
        // one.
        if (!scene->guestSelectPanel) scene->eventFromView("gotoGuestSelect", nullptr);
        RecordingPanel* guest = made("NodeGameLiveGuestSelect");
        user->liveType = 2;
        user->selectedSpecialMusicKind = c.specialKind;
        user->isFavoriteList = c.favourites;
        scene->eventFromView("backToMusicSelect", nullptr);
        EXPECT_EQ(user->liveType, c.liveType);
        EXPECT_EQ(guest->getParent(), nullptr);
        EXPECT_EQ(scene->guestSelectPanel.get(), nullptr);
        EXPECT_TRUE(songs->isVisible());
        // The panel counts as animating from the moment it is shown until the slide ends. The step
        // of 0.25 seconds covers that slide, and the flag has to be down again after it.
        EXPECT_TRUE(songs->isAnimating) << "its nodes slide back in";
        stepSeconds(0.25);
        EXPECT_FALSE(songs->isAnimating);
        EXPECT_TRUE(headerShown(scene));
        EXPECT_FALSE(homeShown(scene));
    }
    // Rows that name a panel not open do nothing.
    scene->eventFromView("gotoUnitSelect", nullptr);
    scene->eventFromView("backToGuestSelect", nullptr);
    scene->eventFromView("onGetCheersEventRewardInfo", nullptr);
    scene->eventFromView("gotoLiveDone", nullptr);
    EXPECT_EQ(scene->unitConfirmPanel.get(), nullptr);
}

TEST_F(SceneTest, GuestListArrivesAfterTheBestFriendSearch) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    // Scripted up front so that the search sent near the end of the test gets a valid answer.
    server.replyJson("/api/v1/friend/msearch/", R"({"status":"OK"})");
    DataUser* user = DataUser::getInstance();
    scene->eventFromView("gotoGuestSelect", nullptr);
    RecordingPanel* guests = made("NodeGameLiveGuestSelect");

    // No best friends stored: straight to the panel, whatever the setting.
    user->serverBestFriendGetTime = 3;
    scene->eventFromView("onGetGuestListComplete", nullptr);
    EXPECT_EQ(guests->events, std::vector<std::string>{"onGetGuestListComplete"});

    // Two stored friends are needed to check the order of the ids in the search request, and a
    // non-empty table is what makes the setting matter at all.
    Record best;
    best["FRIEND_ID"] = "u100";
    best["SYSTEM_FIRST_TIME"] = 1;
    best["SYSTEM_ACCESS_TIME"] = 1;
    user->userBestFriend_insert(best);
    best["FRIEND_ID"] = "u200";
    user->userBestFriend_insert(best);
    // Zero turns the search off even with friends stored, so the guest list goes straight through
    // to the panel.
    user->serverBestFriendGetTime = 0;
    guests->events.clear();
    scene->eventFromView("onGetGuestListComplete", nullptr);
    EXPECT_EQ(guests->events.size(), 1u) << "the search is off";
    // Still zero after two arrivals: one with the search on but no friends stored, one with
    // friends but the search off. Both conditions must hold before a request is sent.
    EXPECT_EQ(server.requestCount("/api/v1/friend/msearch/"), 0u);

    user->serverBestFriendGetTime = 1;
    guests->events.clear();
    scene->eventFromView("onGetGuestListComplete", nullptr);
    // With the search on, the panel is told nothing yet. The arrival is held back until the friend
    // search reports its completion.
    EXPECT_TRUE(guests->events.empty());
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/friend/msearch/") == 1; }));
    const std::string body = server.lastRequest("/api/v1/friend/msearch/").body;
    EXPECT_NE(body.find("u100"), std::string::npos);
    // The ids are expected in the order in which they were stored, u100 before u200.
    EXPECT_LT(body.find("u100"), body.find("u200"));
    // The completion is sent by hand, so the test does not depend on when the reply is handled. It
    // releases the arrival held back above, and the panel receives it exactly once, under the name
    // of the original event.
    scene->eventFromView("onMultiSearchServerFriendInfoComplete", nullptr);
    EXPECT_EQ(guests->events, std::vector<std::string>{"onGetGuestListComplete"});
}

TEST_F(SceneTest, CheerRankingOverlaysAndTheirSettings) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    scene->eventFromView("onGetCheersEventRankingCharaCompleteToResult", nullptr);
    RecordingPanel* result = made("NodeRankingEventResult");
    ASSERT_NE(result, nullptr);
    // Far above the step panels, which sit at z order 1, so the result covers whichever step is
    // open.
    EXPECT_EQ(result->getLocalZOrder(), 999999999);
    scene->eventFromView("onGetCheersEventRankingCharaCompleteToResult", nullptr);
    EXPECT_EQ(result->getParent(), nullptr) << "an open result is replaced";
    result = made("NodeRankingEventResult");

    // Opening the reward list from the result adds it without closing the result, so closing the
    // list leads back to an open result.
    scene->eventFromView("onShowRewardDetailFromResult", nullptr);
    RecordingPanel* rewards = made("NodeRankingEventRewardList");
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->getLocalZOrder(), 999999999);
    EXPECT_EQ(DataUser::getInstance()->rankingEventSceneMode, 2);
    EXPECT_EQ(result->getParent(), scene) << "the result stays beneath";

    // The two positions differ on purpose: reading 4 afterwards shows that closing the list copies
    // the temporary position over the stored one.
    AppData::setInt("EVENT_SELECT_POS", 1);
    AppData::setInt("EVENT_SELECT_POS_TMP", 4);
    scene->eventFromView("onCloseRewardListFromOther", nullptr);
    EXPECT_EQ(AppData::getInt("EVENT_SELECT_POS"), 4);
    EXPECT_EQ(rewards->getParent(), nullptr);
    EXPECT_EQ(scene->rankingEventRewardPanel.get(), nullptr);

    // Closes the result and also passes the event on to the song select, whose state moves to 6.
    scene->eventFromView("onCloseRankingEventNext", nullptr);
    EXPECT_EQ(result->getParent(), nullptr);
    EXPECT_EQ(scene->songSelectPanel->selectState, 6) << "the song select goes back to its reward check";
    scene->eventFromView("onCloseRankingEventResult", nullptr);  // nothing open: the forward only
}

TEST_F(SceneTest, CampaignPanelOpensForTheDiscsCampaign) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    // A bare node stands in for the disc, because the handler takes the campaign id from the
    // sender's tag. It is never added to a parent, so the RefPtr is what keeps it alive through
    // both events.
    engine::RefPtr<engine::Node> disc(engine::Node::create());
    disc->setTag(502);
    scene->eventFromView("onBuyCampaign", disc.get());
    auto* campaign = dynamic_cast<NodeGameShopCampaign*>(scene->campaignPanel.get());
    ASSERT_NE(campaign, nullptr);
    EXPECT_EQ(campaign->campaignId, 502);
    EXPECT_EQ(campaign->getLocalZOrder(), 1);
    EXPECT_FALSE(headerShown(scene));
    // The same sender with another tag, while a panel is open: the old panel leaves the scene and
    // a new one takes over the pointer with id 503.
    disc->setTag(503);
    scene->eventFromView("onBuyCampaign", disc.get());
    EXPECT_EQ(campaign->getParent(), nullptr);
    EXPECT_EQ(dynamic_cast<NodeGameShopCampaign*>(scene->campaignPanel.get())->campaignId, 503);
    // Buying goes through the purchase with the pack the panel holds.
    auto* open = dynamic_cast<NodeGameShopCampaign*>(scene->campaignPanel.get());
    // The pack is written into the panel's fields directly, so the stored purchase values can be
    // traced to the open panel: product and sub id from here, the campaign id 503 from the disc's
    // tag.
    open->productId = "pack.503.1";
    open->subId = 2;
    scene->eventFromView("onBuyFromCampaign", nullptr);
    EXPECT_EQ(AppData::getString("PURCHASE_PRODUCT_ID"), "pack.503.1");
    EXPECT_EQ(AppData::getInt("PURCHASE_CAMPAIN_ID"), 503);
    EXPECT_EQ(AppData::getInt("PURCHASE_SUB_ID"), 2);
    // Closing the campaign clears the pointer and brings back the header that opening it had
    // hidden. The event after this one then runs with a null panel.
    scene->eventFromView("backToTopFromCampaign", nullptr);
    EXPECT_EQ(scene->campaignPanel.get(), nullptr);
    EXPECT_TRUE(headerShown(scene));
    scene->eventFromView("onBuyFromCampaign", nullptr);  // no panel: nothing
}

TEST_F(SceneTest, FriendRequestNoticeAndRebuilds) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    // The notice is described by a record on the scene, so its type and texts are checked there
    // and not on the labels.
    scene->eventFromView("onPostFriendRequestComplete", nullptr);
    EXPECT_EQ(intOf(scene->popupDescription, "type"), 0);
    EXPECT_EQ(records::textOf(scene->popupDescription, "title"), "フレンド申請");
    EXPECT_EQ(records::textOf(scene->popupDescription, "message"), "フレンド申請が完了しました");
    EXPECT_EQ(records::textOf(scene->popupDescription, "positiveBtnTitle"), "OK");
    // Takes the notice away before the next event opens an overlay of its own.
    scene->closePopup();
    scene->eventFromView("onCancelUseStaminaRecoverItem", nullptr);
    EXPECT_NE(scene->getChildByTag(OverlayTag::kItemList), nullptr) << "the stamina recovery items";

    // The song-opened pop-up's close builds the scene again.
    scene->eventFromView("onNewDiscPopClose", nullptr);
    // The new scene takes over on the next frame, so one step is needed before the running layer
    // is a different object.
    step(1);
    auto* again = dynamic_cast<GameLiveSelectScene*>(SceneRegistry::runningMainLayer());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, scene);
}

TEST_F(SceneTest, LeaderboardPagesKeepOneOffsetPerBoard) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    // The song and difficulty of the board come from this stored request, not from the event's
    // sender, so it has to be set before "onNormalRanking".
    DataUser::getInstance()->musicRankingRequest = {{"MUSIC_ID", 2}, {"DIFFICULTY", 3}};
    // 45 rows in pages of 20 give the offsets 0, 20 and 40. The player's own page follows from the
    // rank: rank 45 gives (45 - 1) / 20 = 2, so offset 40, while rank 20 gives (20 - 1) / 20 = 0,
    // so offset 0.
    const json meta = {{"status", "OK"}, {"totalcount", 45}, {"offset", 0}, {"count", 20},
                       {"highscoreranking", 45}, {"clearcountranking", 20},
                       {"normalhighscoreranking", json::array()}, {"normalclearcountranking", json::array()}};
    server.replyJson("/api/v1/normalranking/highscoreranking/", meta.dump());
    server.replyJson("/api/v1/normalranking/clearcountranking/", meta.dump());
    DataServer* ds = DataServer::getInstance();
    // Waits in two parts. The first condition is never true, so it simply lets 0.2 seconds pass
    // for the request to get under way. The second waits until the loading overlay is gone. With
    // the second part alone, the wait could end before the overlay had appeared.
    auto settle = [&] {
        runUntil([] { return false; }, 0.2);
        runUntil([&] { return scene->getChildByTag(OverlayTag::kLoading) == nullptr; });
    };

    scene->eventFromView("onNormalRanking", nullptr);
    // A reference to the server object's own parameters, not a copy, so the checks further down
    // see the values of the latest request.
    const Record& high = ds->getNormalHighScoreRankingDataParams;
    EXPECT_EQ(intOf(high, "MUSIC_ID"), 2);
    EXPECT_EQ(intOf(high, "DIFFICULTY"), 3);
    EXPECT_EQ(intOf(high, "EVENT_ID"), 0);
    EXPECT_EQ(intOf(high, "COUNT"), 20);
    ASSERT_TRUE(runUntil([&] { return made("NodeGameNormalRankingList") != nullptr; }));
    RecordingPanel* board = made("NodeGameNormalRankingList");
    EXPECT_EQ(board->getLocalZOrder(), 999999999);
    settle();

    // Right from 20 goes to 40, but from 40 it stays, as 60 lies beyond the 45 rows. Left from 10
    // stops at 0 and not at -10. Right2 from 0 ends on the last page, 40. The own page for rank 45
    // is offset 40, and Top is 0 from anywhere.
    struct Case {
        const char* event;
        int startOffset;
        int offset;
    } cases[] = {
        {"onHighScoreRankingRight", 40, 40},  {"onHighScoreRankingRight", 20, 40}, {"onHighScoreRankingRight2", 0, 40},
        {"onHighScoreRankingLeft", 10, 0},    {"onHighScoreRankingLeft2", 10, 0},  {"onHighScoreRankingLeft2", 140, 40},
        {"onHighScoreRankingMyPage", 0, 40},  {"onHighScoreRankingTop", 40, 0},
    };
    for (const Case& c : cases) {
        // Written directly, so each row starts from its own offset, including ones such as 10 or
        // 140 that paging through this board would not reach.
        scene->highScoreRankingOffset = c.startOffset;
        scene->eventFromView(c.event, nullptr);
        EXPECT_EQ(scene->highScoreRankingOffset, c.offset) << c.event << " from " << c.startOffset;
        // The offset kept on the scene and the one put into the request have to agree, or the page
        // shown would not match the next step of the arrows.
        EXPECT_EQ(intOf(high, "OFFSET"), c.offset) << c.event;
        settle();
    }
    // The clear-count board pages on its own offset; its own rank 20 is page 1.
    scene->clearCountRankingOffset = 40;
    scene->eventFromView("onClearCountRankingMyPage", nullptr);
    // The start at 40 makes the 0 meaningful. The high-score offset is still 0 from the last row
    // of the table, so the two boards do not write to each other's offset.
    EXPECT_EQ(scene->clearCountRankingOffset, 0);
    EXPECT_EQ(intOf(ds->getNormalClearCountRankingDataParams, "OFFSET"), 0);
    EXPECT_EQ(scene->highScoreRankingOffset, 0);
    settle();
    // Searched for anywhere in the list, since the high-score board was updated many times. The
    // clear-count update has to be the last event, as it was the last request.
    EXPECT_NE(std::find(board->events.begin(), board->events.end(), "onHighScoreRankingUpdate"), board->events.end());
    EXPECT_EQ(board->events.back(), "onClearCountRankingUpdate");

    // A reply without rows has no page to divide by: the own page is the first.
    for (int count : {0, -3}) {
        // The reply is swapped and Top is requested first, so the count of 0 or -3 is the one on
        // record when the own page is worked out. The offset is then set to 40, so that a result
        // of 0 must come from the calculation and not from the earlier request.
        json empty = meta;
        empty["count"] = count;
        server.replyJson("/api/v1/normalranking/highscoreranking/", empty.dump());
        scene->eventFromView("onHighScoreRankingTop", nullptr);
        settle();
        scene->highScoreRankingOffset = 40;
        scene->eventFromView("onHighScoreRankingMyPage", nullptr);
        EXPECT_EQ(scene->highScoreRankingOffset, 0) << count;
        settle();
    }

    scene->eventFromView("backToLiveSelectFromRanking", nullptr);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_EQ(scene->songRankingPanel.get(), nullptr);
    // "onNormalRanking" always starts the high-score board at offset 0.
    scene->highScoreRankingOffset = 40;
    // Both offsets are moved away from 0 first, because opening the board resets the clear-count
    // offset as well as the high-score one.
    scene->clearCountRankingOffset = 20;
    scene->eventFromView("onNormalRanking", nullptr);
    EXPECT_EQ(scene->highScoreRankingOffset, 0);
    EXPECT_EQ(scene->clearCountRankingOffset, 0);
    settle();
}

}  // namespace

namespace {

using namespace liveselecttest;

// The real leaderboard panel on the live select scene: its arrows page through the scene's offsets.
class HostedLeaderboardTest : public LiveSelectTest {
protected:
    // Derives from LiveSelectTest and not from SceneTest, whose set-up would put a recording panel
    // in place of the leaderboard. The arrow and frame pictures are written here because the real
    // panel builds its buttons from them.
    void SetUp() override {
        LiveSelectTest::SetUp();
        writeSongs({1, 2, 3});
        for (const char* picture : {"image/event/btn_left.png", "image/event/btn_right.png",
                                    "image/event/frame_ranking_num.png"})
            writePicture(picture, 80, 60);
    }
    // Null while no leaderboard is open or the panel is of another class, so callers can use it in
    // a wait or an assertion.
    static engine::Node* highScorePage(GameLiveSelectScene* scene) {
        auto* board = dynamic_cast<NodeGameNormalRankingList*>(scene->songRankingPanel.get());
        return board ? board->pages[size_t(NodeGameNormalRankingList::kHighScorePage)] : nullptr;
    }
    // The buttons sit one level below the page's children, so each child is searched by name and
    // the first menu item found is returned. Null when the page or the button is missing.
    static engine::MenuItem* highScoreButton(GameLiveSelectScene* scene, const std::string& name) {
        engine::Node* page = highScorePage(scene);
        if (!page) return nullptr;
        for (engine::Node* child : page->getChildren())
            if (auto* item = dynamic_cast<engine::MenuItem*>(child->getChildByName(name))) return item;
        return nullptr;
    }
};

TEST_F(HostedLeaderboardTest, RightPagesOnlyWhileTheTotalCountHasAnotherPage) {
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    DataUser::getInstance()->musicRankingRequest = {{"MUSIC_ID", 2}, {"DIFFICULTY", 3}};
    std::atomic<int> totalCount{20};  // read on the server's thread
    // The page asked for, from the offset the request names.
    server.onRequest("/api/v1/normalranking/highscoreranking/", [&](const testsupport::ReceivedRequest& request) {
        // The reply is built from the offset in the request, so the page the client shows depends
        // on what it really asked for. The -1 marks a body without an offset.
        const int offset = json::parse(request.body, nullptr, false).value("offset", -1);
        // One row is enough for a page. Its rank follows from the offset, so offset 20 yields rank
        // 21.
        const json rows = json::array({{{"ranking", offset + 1}, {"userid", "x"}, {"highscore", 1000},
                                        {"username", "p"}, {"userrank", 9}, {"lcharaid", 0}, {"lcharalv", 1}}});
        const json reply = {{"status", "OK"}, {"totalcount", totalCount.load()}, {"offset", offset}, {"count", 20},
                            {"highscoreranking", 3}, {"normalhighscoreranking", rows}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
    auto settle = [&] {
        runUntil([] { return false; }, 0.2);
        runUntil([&] { return scene->getChildByTag(OverlayTag::kLoading) == nullptr; });
    };
    // Reads the offset from the body that reached the server, which checks the request itself and
    // not just the scene's own field.
    auto lastOffset = [&] {
        return json::parse(server.lastRequest("/api/v1/normalranking/highscoreranking/").body, nullptr, false)
            .value("offset", -1);
    };
    auto pageNumber = [&] {
        engine::Node* page = highScorePage(scene);
        auto* label = page ? dynamic_cast<engine::Label*>(page->getChildByName("pageNumber")) : nullptr;
        return label ? label->getString() : "<none>";
    };

    scene->eventFromView("onNormalRanking", nullptr);
    ASSERT_TRUE(runUntil([&] { return scene->songRankingPanel.get() != nullptr; }));
    settle();
    stepSeconds(0.5);  // slid in
    // The edge of the paging rule: from offset 0 the next page would start at 20. A total of 20
    // still allows it, giving offset 20 and page "2"; a total of 19 does not, so the offset stays
    // 0 and the page stays "1".
    struct Case {
        int totalCount;
        int offset;
        const char* page;
    } cases[] = {{20, 20, "2"}, {19, 0, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.totalCount);
        totalCount = c.totalCount;
        // The arrow works with the total from the last reply, so the first page is loaded again
        // after the total changes. It also brings the offset back to 0 for each case.
        scene->eventFromView("onHighScoreRankingTop", nullptr);  // page 1 with this total
        settle();
        ASSERT_EQ(lastOffset(), 0);
        const size_t before = server.requestCount("/api/v1/normalranking/highscoreranking/");
        engine::MenuItem* right = highScoreButton(scene, "btn_right");
        ASSERT_NE(right, nullptr);
        right->activate();
        settle();
        // One request is sent in both cases. At the end of the list the arrow asks for the same
        // page again.
        ASSERT_EQ(server.requestCount("/api/v1/normalranking/highscoreranking/"), before + 1);
        EXPECT_EQ(lastOffset(), c.offset);
        EXPECT_EQ(scene->highScoreRankingOffset, c.offset);
        EXPECT_EQ(pageNumber(), c.page);
    }
}

class LiveStartTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        SceneRegistry::setStandIn("GameLiveScene");
        SceneRegistry::setPanel("NodeGameLiveUnitSelect", nullptr);
        writeTable("master_coop_master.json", json::array({{{"ID", 42}, {"BATTLE_TIME", 30}}}));
    }
    // An event row from 1 March 2024 to 1 April 2024, with the closing hour and minute left to the
    // caller. The pinned clock stands at 12:00 on that last day, so these two values decide
    // whether the event is still open.
    static json event(int id, int type, int eventId, int endHour, int endMinute) {
        return {{"ID", id},           {"TYPE", type},        {"EVENT_ID", eventId},   {"START_YEAR", 2024},
                {"START_MONTH", 3},   {"START_DAY", 1},      {"START_HOUR", 0},       {"START_MINUTE", 0},
                {"END_YEAR", 2024},   {"END_MONTH", 4},      {"END_DAY", 1},          {"END_HOUR", endHour},
                {"END_MINUTE", endMinute}};
    }
    // The null check allows polling while no main layer is running.
    static bool liveRunning() {
        Base* running = SceneRegistry::runningMainLayer();
        return running && running->getName() == "GameLiveScene";
    }
};

TEST_F(LiveStartTest, OrdinaryLiveWithoutAnOpenCoopEvent) {
    // Event 1 is open until 23:00 but is of type 1. Event 2 is of the coop type 4 but ended at
    // 11:59, a minute before the pinned time. Neither may lead to a coop battle.
    writeTable("master_events.json", json::array({event(1, 1, 30, 23, 0), event(2, 4, 41, 11, 59)}));
    GameLiveSelectScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    // Through the unit confirm panel: the autoplay confirmation's no during the tutorial.
    AppData::setInt("AUTOPLAY_SWITCH", 1);
    scene->eventFromView("gotoGuestSelect", nullptr);
    scene->eventFromView("gotoUnitSelect", nullptr);
    stepSeconds(0.25);  // the unit confirm has slid in
    // Set to true so that the false below shows the start of an ordinary live clearing what an
    // earlier coop live may have left.
    DataUser::getInstance()->isCoopEventLive = true;
    scene->eventFromView("gotoLiveDoneOffAutoSwith", nullptr);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 0);
    EXPECT_FALSE(DataUser::getInstance()->isCoopEventLive);
    // The song preview is stopped as part of the start, before the live scene takes over on the
    // next frame.
    EXPECT_EQ(scene->previewPlaybackId, -1);
    EXPECT_EQ(scene->coopEventId, 0);
    step(1);
    EXPECT_TRUE(liveRunning());
    EXPECT_EQ(server.requestCount("/api/v1/coop/status/"), 0u);
}

TEST_F(LiveStartTest, CoopBattleOfTheLastOpenCoopEvent) {
    // A battle needs status OK, started 1 and finished 0 together. Its end is the start plus the
    // battle time in minutes: 1000 + 30 * 60 = 2800. The other replies still start the live, but
    // as an ordinary one with the end time at 0.
    struct Case {
        const char* what;
        std::string reply;
        bool battle;
        int endTime;
    } cases[] = {
        {"battle running", R"({"status":"OK","started":1,"finished":0,"startdate":1000})", true, 2800},
        {"battle over", R"({"status":"OK","started":1,"finished":1,"startdate":1000})", false, 0},
        {"not entered", R"({"status":"INFO_NOT_ENTRY","started":1,"finished":0,"startdate":1000})", false, 0},
        {"entry too late", R"({"status":"INFO_OVERTIME_ENTRY","started":1,"finished":0})", false, 0},
        {"no room", R"({"status":"NG_NO_ROOM"})", false, 0},
    };
    // Two coop events open (the second in its last minute): the later one in the table is asked.
    writeTable("master_events.json", json::array({event(1, 4, 41, 23, 0), event(2, 4, 42, 12, 0)}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.replyJson("/api/v1/coop/status/", c.reply);
        GameLiveSelectScene* scene = openScene();
        ASSERT_NE(scene, nullptr);
        // Taken before the event and compared as a difference, so requests of earlier cases do not
        // disturb the check for exactly one status request.
        const size_t before = server.requestCount("/api/v1/coop/status/");
        scene->eventFromView("gotoLive", nullptr);
        EXPECT_EQ(scene->coopEventId, 42);
        // The event id is chosen at once, but the live has to wait for the reply, which decides
        // between a battle and an ordinary live.
        EXPECT_FALSE(liveRunning()) << "waits for the status";
        ASSERT_TRUE(runUntil([&] { return liveRunning(); }));
        ASSERT_EQ(server.requestCount("/api/v1/coop/status/"), before + 1);
        // The id travels as a quoted string, not as a number.
        EXPECT_NE(server.lastRequest("/api/v1/coop/status/").body.find(R"("eventid":"42")"), std::string::npos);
        EXPECT_EQ(DataUser::getInstance()->isCoopEventLive, c.battle);
        EXPECT_EQ(DataUser::getInstance()->coopEventBattleEndTime, c.endTime);
        testsupport::resetEngine();
    }
}

}  // namespace
