// The lesson scene: the entry per scene id, the leader picture, the event table's panels and
// views, the team reset, the member-cap check, the idol picker and the server chain.
#include <algorithm>
#include <optional>

#include "LessonFixture.h"
#include "support/TinyPng.h"
#include "scenes/lesson/NodeGameLessonUseItem.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/NodePath.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/lesson/GameLessonTopScene.h"
#include "scenes/lesson/NodeGameLessonAnimation.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "scenes/lesson/NodeGameLessonEvolveList.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"
#include "scenes/lesson/NodeGameLessonMemberList.h"
#include "scenes/lesson/NodeGameLessonPartyTop.h"
#include "scenes/lesson/NodeGameLessonTop.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "widgets/NodeCommonCharaButton.h"

namespace lessontest {
namespace {

using records::intOf;

// Six cards, two teams and card 6 in neither, which makes it the card that can be sold or used as
// a partner. The tests drive the scene by sending it the event names its panels use, then read its
// panel pointers and its view number: 0 is the menu, 1 the teams, 3 the card list, 4 the confirm
// panel, 5 the partner list, 7 the evolve panel and 10 the item panel. A panel pointer is null
// while the scene holds no such panel.
class SceneTest : public LessonTest {
protected:
    void SetUp() override {
        LessonTest::SetUp();
        addCards(1, 6);
        setTeam(1, {1, 2, 3}, 0);
        setTeam(3, {4, 5}, 1);  // the main team
    }
};

TEST_F(SceneTest, EntryRefreshesTheCardsPostsTheSummaryAndOpensTheMenu) {
    // The cached cards are emptied first, so the six found afterwards can only have been loaded by
    // the scene's entry. Clearing the log likewise ties the purchase summary to this entry.
    du()->userCharaList.clear();
    server.clearLog();
    GameLessonTopScene* scene = openScene(60);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(du()->userCharaList.size(), 6u);
    ASSERT_NE(scene->menu, nullptr);
    EXPECT_TRUE(scene->menu->isVisible());
    EXPECT_EQ(scene->partyTop, nullptr);
    EXPECT_EQ(scene->view, 0);
    EXPECT_EQ(scene->menu->getParent(), scene);
    EXPECT_EQ(scene->menu->getLocalZOrder(), 1);
    EXPECT_EQ(scene->menu->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_TRUE(runUntil([&] { return server.requestCount("/api/v1/summary/purchase/") == 1; }));
}

TEST_F(SceneTest, SceneIdSixtyOneOpensTheTeamsAtOnce) {
    GameLessonTopScene* scene = openScene(61);
    ASSERT_NE(scene, nullptr);
    step(13);  // the menu's slide-out
    ASSERT_NE(scene->partyTop, nullptr);
    EXPECT_FALSE(scene->menu->isVisible());
    EXPECT_EQ(scene->view, 1);
}

// Scene ids 62 and 65 lead through the menu to the card list in modes 2 and 8. The sub-mode must
// be back at 0 once used, otherwise it would still be set for a later entry.
TEST_F(SceneTest, LessonSubModesPressTheirMenuEntry) {
    GameLessonTopScene* scene = openScene(62);
    step(30);  // the menu's slide-in, then its slide-out
    ASSERT_NE(scene->charaList, nullptr);
    EXPECT_EQ(scene->charaList->listMode, 2);
    EXPECT_EQ(du()->sceneSubMode, 0);
    scene = openScene(65);
    step(30);
    ASSERT_NE(scene->charaList, nullptr);
    EXPECT_EQ(scene->charaList->listMode, 8);
}

// Team 3 carries the priority flag, so its first card, 4, is the leader although team 1 comes
// earlier. Opening the scene also selects that team.
TEST_F(SceneTest, TheLeaderIsTheFirstCardOfThePriorityTeam) {
    GameLessonTopScene* scene = openScene(60);
    EXPECT_EQ(du()->selectedPartyId, 3);
    ASSERT_NE(scene->leaderImage, nullptr);
    EXPECT_EQ(scene->leaderImage->getPosition(), engine::Vec2(270, 280));
    EXPECT_FLOAT_EQ(scene->leaderImage->getScale(), 0.825f);
    scene->eventFromView("hideLeaderCharaImg", nullptr);
    step(15);
    // Hiding slides the picture 1136 to the left and keeps the node, so showing can bring the same
    // picture back to 270.
    EXPECT_EQ(scene->leaderImage->getPosition(), engine::Vec2(270 - 1136, 280));
    scene->eventFromView("showLeaderCharaImg", nullptr);
    step(15);
    EXPECT_EQ(scene->leaderImage->getPosition(), engine::Vec2(270, 280));
}

TEST_F(SceneTest, AnEmptyLeaderSlotShowsNoPicture) {
    // A 0 in a slot means that no card stands there. The second slot is filled, so this also shows
    // that the leader is not taken from the next card.
    setTeam(3, {0, 5}, 1);
    GameLessonTopScene* scene = openScene(60);
    EXPECT_EQ(scene->leaderImage, nullptr);
    // Both events must do without a picture. The frames that follow let a slide run, had one been
    // started.
    scene->eventFromView("hideLeaderCharaImg", nullptr);
    scene->eventFromView("showLeaderCharaImg", nullptr);
    step(15);
}

TEST_F(SceneTest, TeamResetEmptiesSlotsOneToSevenOfTheSelectedTeamOnly) {
    // Seven slots are filled through the helper and the eighth by hand, so that the reset has
    // something to clear in each of the first seven and something to leave alone in the last.
    setTeam(3, {4, 5, 6, 1, 2, 3, 4}, 1);
    Record team = du()->userParty_get(3);
    team["CHARA_ID_8"] = 6;
    du()->userParty_update(team);
    GameLessonTopScene* scene = openScene(61);
    step(30);
    settle();
    // Opening the scene may post the teams by itself. Counting after things have settled and
    // comparing with one more keeps the check to the post made by the reset.
    const int posts = server.requestCount("/api/v1/user/party/");
    scene->eventFromView("onTeamReset", nullptr);
    const Record reset = du()->userParty_get(3);
    for (int slot = 1; slot <= 7; ++slot) EXPECT_EQ(intOf(reset, "CHARA_ID_" + std::to_string(slot)), 0) << slot;
    EXPECT_EQ(intOf(reset, "CHARA_ID_8"), 6);
    EXPECT_EQ(intOf(du()->userParty_get(1), "CHARA_ID_1"), 1) << "another team";
    // The reset rewrites the team's record and removes none: all five are still stored.
    EXPECT_EQ(du()->userParty_get().size(), 5u);
    settle();
    EXPECT_EQ(server.requestCount("/api/v1/user/party/"), posts + 1) << "the team screen's updateParty posts";
}

TEST_F(SceneTest, MemberCapCheck) {
    struct Case {
        int cap, candy;
        int type;  // -1: the member-cap pop-up
        const char* message;
    };
    // The first case has plenty of diamonds, so the cap of 990 alone refuses it. The other two
    // stay one below the cap and stand on either side of the price of 20.
    const Case cases[] = {{990, 100, 0, "既にメンバー数の\n上限は最大です。"},
                          {989, 19, 5, "ダイヤが足りません。\n購入しますか？"},
                          {989, 20, -1, nullptr}};
    for (const Case& c : cases) {
        // The amount is split into paid and free: 19 becomes 14 + 5 and 20 becomes 15 + 5. The
        // last case passes only if both are added, since neither part reaches 20 alone.
        setUserInfo({{"USER_CARD_MAX", c.cap}, {"USER_CANDY", c.candy - 5}, {"USER_FREE_CANDY", 5}});
        GameLessonTopScene* scene = openScene(60);
        scene->eventFromView("onMemberUp", nullptr);
        step(10);
        const Record popup = openPopup(scene);
        if (c.type < 0) {
            // Here the scene opens its own overlay, found by tag, and no message pop-up, so the
            // record read by openPopup is empty.
            EXPECT_TRUE(popup.empty());
            EXPECT_NE(scene->getChildByTag(OverlayTag::kMemberUp), nullptr);
            continue;
        }
        EXPECT_EQ(intOf(popup, "type"), c.type) << c.cap;
        EXPECT_EQ(records::textOf(popup, "title"), "上限開放");
        EXPECT_EQ(records::textOf(popup, "message"), c.message);
        if (c.type == 5) {
            EXPECT_EQ(records::textOf(popup, "positiveSelector"), "onJewel");
        }
    }
}

TEST_F(SceneTest, ForwardEventsSetTheViewAndBackEventsForgetTheLists) {
    GameLessonTopScene* scene = openScene(60);
    scene->eventFromView("onLesson", nullptr);
    step(2);
    // Kept for comparison: the next forward event must leave this very list in place, even though
    // it asks for another mode.
    NodeGameLessonCharaList* lessonList = scene->charaList;
    ASSERT_NE(lessonList, nullptr);
    EXPECT_EQ(lessonList->listMode, 2);
    EXPECT_FALSE(scene->menu->isVisible());
    EXPECT_EQ(scene->view, 3);
    scene->eventFromView("onEvolve", nullptr);
    EXPECT_EQ(scene->charaList, lessonList) << "made only while none is held";

    scene->eventFromView("onLessonBaseSelected", nullptr);
    EXPECT_FALSE(lessonList->isVisible());
    ASSERT_NE(scene->lessonBase, nullptr);
    EXPECT_EQ(scene->lessonBase->getName(), "NodeGameLessonLessonBase");
    EXPECT_EQ(scene->lessonBase->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(scene->lessonBase->getLocalZOrder(), 1);
    EXPECT_EQ(scene->view, 4);
    // The partner is set before the partner list opens, yet the confirm panel's icons stay empty
    // until the update event makes it read the ids again.
    du()->lessonPartnerIds = {3};
    scene->eventFromView("onLessonSozaiSelect", nullptr);
    step(15);  // slid in
    ASSERT_NE(scene->sozaiList, nullptr);
    EXPECT_EQ(scene->sozaiList->listMode, 3);
    EXPECT_EQ(scene->view, 5);
    EXPECT_TRUE(scene->lessonBase->sozaiIcons.empty());
    scene->eventFromView("updateListByLessonSozaiSelect", nullptr);
    EXPECT_EQ(scene->lessonBase->sozaiIcons.size(), 1u) << "the partner frame refilled";

    // The partner list's own back: forgotten, the confirm panel in front again.
    scene->sozaiList->onBack(nullptr);
    // Back slides the list out first, and the scene drops its pointer only when that has ended, so
    // some time must pass before the checks.
    stepSeconds(0.3);
    EXPECT_EQ(scene->sozaiList, nullptr);
    EXPECT_TRUE(scene->lessonBase->isVisible());
    EXPECT_EQ(scene->view, 4);
    scene->eventFromView("backToCharaListFromLessonBase", nullptr);
    EXPECT_EQ(scene->lessonBase, nullptr);
    EXPECT_TRUE(lessonList->isVisible());
    EXPECT_EQ(scene->view, 4) << "back events leave the view";

    scene->eventFromView("backToPartyTopFromLesson", nullptr);
    // Forgetting the list here is what lets the sale build a new one. Had the scene kept it, the
    // list would still be in mode 2.
    EXPECT_EQ(scene->charaList, nullptr);
    EXPECT_TRUE(scene->menu->isVisible());
    scene->eventFromView("onSale", nullptr);
    step(2);
    ASSERT_NE(scene->charaList, nullptr);
    EXPECT_EQ(scene->charaList->listMode, 5) << "built afresh in the new mode";
    // An event name the scene does not know must simply pass without effect.
    scene->eventFromView("noSuchEvent", nullptr);
}

// One and the same completion event has different results, chosen by the view number at the moment
// it arrives. The test therefore walks through views 1, 7 and 4 and sends it in each.
TEST_F(SceneTest, PartyInfoCompletionActsByTheView) {
    GameLessonTopScene* scene = openScene(61);
    step(13);
    scene->eventFromView("onPostPartyInfoComplete", nullptr);
    EXPECT_EQ(scene->animation, nullptr) << "view 1: nothing";
    EXPECT_EQ(scene->view, 1);

    scene->eventFromView("backToTopFromParty", nullptr);
    scene->eventFromView("onEvolve", nullptr);
    step(2);
    scene->eventFromView("onEvolveCharaSelected", nullptr);
    ASSERT_NE(scene->evolveList, nullptr);
    EXPECT_EQ(scene->view, 7);
    scene->eventFromView("onPostPartyInfoComplete", nullptr);
    // In view 7 the scene drops the evolve panel, shows the card list again and starts the
    // animation on top.
    EXPECT_EQ(scene->evolveList, nullptr);
    EXPECT_TRUE(scene->charaList->isVisible());
    ASSERT_NE(scene->animation, nullptr);
    // Ends the first animation, so that the pointer found at the end of the test must belong to a
    // second one.
    scene->eventFromView("endLessonAnimation", nullptr);
    EXPECT_EQ(scene->animation, nullptr);

    // The way back forgets the evolve card list. Without it the scene would hold on to that list,
    // since a new one is made only while none is held.
    scene->eventFromView("backToPartyTopFromEvolve", nullptr);
    scene->eventFromView("onLesson", nullptr);
    step(2);
    scene->eventFromView("onLessonBaseSelected", nullptr);
    step(2);
    scene->eventFromView("onPostPartyInfoComplete", nullptr);
    EXPECT_NE(scene->animation, nullptr) << "view 4: the confirm panel's gotoAnimation opens it";
}

TEST_F(SceneTest, OneIdolPickerAtATimeAndItsCloseReachesTheFrontList) {
    GameLessonTopScene* scene = openScene(60);
    scene->eventFromView("onList", nullptr);
    step(2);
    ASSERT_NE(scene->memberList, nullptr);
    ASSERT_NE(scene->memberList->charaList, nullptr);
    EXPECT_EQ(scene->memberList->charaList->listMode, 6);
    scene->showGirlSearchPopup();
    scene->showGirlSearchPopup();
    int layers = 0;
    // The comparison gives 0 or 1, so the sum counts the picker layers. Two calls must leave just
    // one.
    for (engine::Node* child : scene->getChildren()) layers += child->getTag() == GameLessonTopScene::kGirlSearchTag;
    EXPECT_EQ(layers, 1);
    auto* picker = dynamic_cast<NodeRankingSearch*>(
        scene->getChildByTag(GameLessonTopScene::kGirlSearchTag)->getChildByTag(1));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->mode, 3);
    step(2);

    // A pick closes the picker through the scene; the member list's card list takes the idol.
    auto* pick = engine::Node::create();
    // The picker reads the tag of the tapped node as an index into its entries, so a bare node
    // with tag 4 stands for a tap on the fifth idol.
    pick->setTag(4);
    ASSERT_GT(picker->entries.size(), 4u);
    // The id has to be read before the pick, because the picker is removed by it and its entries
    // must not be touched afterwards.
    const int girlId = records::intOf(picker->entries[4], "ID");
    picker->onChara(pick);  // the picker is gone afterwards
    step(2);
    EXPECT_EQ(scene->getChildByTag(GameLessonTopScene::kGirlSearchTag), nullptr);
    EXPECT_EQ(du()->charaListFilterPickedGirlId, girlId);
    // The list takes the idol as a pending filter, the same state the sort pop-up works on, and
    // not yet as the applied one.
    EXPECT_EQ(scene->memberList->charaList->pendingFilterCharaId, du()->charaListFilterPickedGirlId);
}

TEST_F(SceneTest, FavouriteSetInThePartnerListGreysThatCard) {
    GameLessonTopScene* scene = openScene(60);
    scene->eventFromView("onLesson", nullptr);
    step(2);
    // Card 1 is the one being trained. Cards 1 to 5 stand in teams, which leaves card 6 as the
    // partner that can be chosen.
    du()->selectedLessonCharaId = 1;
    scene->eventFromView("onLessonBaseSelected", nullptr);
    scene->eventFromView("onLessonSozaiSelect", nullptr);
    step(2);
    ASSERT_TRUE(buttonOf(scene->sozaiList, 6)->isEnabled) << "the one card in no team";
    // One call on the scene has to reach both lists: the partner list in front, where a favourite
    // can no longer be picked, and the card list hidden behind it, which gets the favourite mark.
    scene->onCharaFavorite(true, 6);
    EXPECT_FALSE(buttonOf(scene->sozaiList, 6)->isEnabled);
    EXPECT_NE(buttonOf(scene->charaList, 6)->getChildByTag(NodeCommonCharaButton::kTagFavorite), nullptr)
        << "the hidden card list follows too";
}

TEST_F(SceneTest, SaleRunsTheServerChainAndStaysInTheList) {
    GameLessonTopScene* scene = openScene(60);
    scene->eventFromView("onSale", nullptr);
    step(15);
    tapCard(scene->charaList, 6);
    scene->charaList->onSalePopup(nullptr);
    scene->charaList->onSaleConfirm();
    // The chain ends with the team post, so waiting for that covers the log of the sold card as
    // well.
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/api/v1/user/party/") == 1; }));
    settle();
    EXPECT_EQ(server.requestCount("/api/v1/userlog/deletedchra/"), 1u);
    EXPECT_EQ(scene->view, 3);
    // The completion of the team post arrives in view 3, where it must not start an animation as
    // it does in views 4 and 7.
    EXPECT_EQ(scene->animation, nullptr);
    EXPECT_EQ(du()->userCharaList.size(), 5u);
}

TEST_F(SceneTest, RareSaleIsConfirmedThroughTheScene) {
    addCard({{"ID", 7}, {"CHARA_ID", masterCard(2)}, {"RARE", 2}});
    GameLessonTopScene* scene = openScene(60);
    scene->eventFromView("onSale", nullptr);
    step(15);
    tapCard(scene->charaList, 7);
    scene->charaList->onSalePopup(nullptr);
    scene->charaList->onSaleConfirm();
    EXPECT_EQ(records::textOf(openPopup(scene), "positiveSelector"), "onSaleConfirmed");
    scene->closePopup();
    // The event is sent by hand in place of the yes of the warning, with the name that the pop-up
    // carries as its positive selector. The scene has to pass it on to the list, which then closes
    // the sale pop-up and sells.
    scene->eventFromView("onSaleConfirmed", nullptr);
    EXPECT_EQ(scene->charaList->getChildByTag(NodeGameLessonCharaList::kSalePopupTag), nullptr);
    EXPECT_EQ(intOf(du()->userChara_get(7), "ID"), 0);
}

TEST_F(SceneTest, ItemLessonEventsAndTheWayOut) {
    GameLessonTopScene* scene = openScene(64);
    step(30);
    ASSERT_NE(scene->charaList, nullptr);
    EXPECT_EQ(scene->charaList->listMode, 7);
    scene->eventFromView("onLessonBaseSelectedOnSkillupItem", nullptr);
    ASSERT_NE(scene->useItem, nullptr);
    EXPECT_EQ(du()->lessonItemUseMode, 3);
    EXPECT_EQ(scene->view, 10);
    // Marks the old panel. Comparing pointers would not do, because a new panel may be created at
    // the address of the freed one; a fresh panel cannot carry this tag.
    scene->useItem->setTag(4242);
    scene->eventFromView("gotoLessonAnimationFromUseItem", nullptr);
    ASSERT_NE(scene->useItem, nullptr);
    EXPECT_NE(scene->useItem->getTag(), 4242) << "a new item-use panel";
    EXPECT_NE(scene->animation, nullptr);
    scene->eventFromView("backToLessonBaseFromSozaiSelectOnSkillupItem", nullptr);
    step(2);
    // This back event leads out of the scene altogether, not to the card list behind the panel.
    EXPECT_EQ(du()->currentSceneId, 237);
}

// A script taps by name: the team change and a lesson walked through the scene by their buttons'
// paths alone, with touches at the named nodes.
TEST_F(SceneTest, ATeamChangeAndALessonAreWalkedByTheNamesOfTheirButtons) {
    addCards(7, 2);  // cards 6 to 8 are in no team
    // The cards' icon (a downloaded picture): a card button takes a touch inside its icon only; the
    // team page's members stand on its frame.
    ASSERT_TRUE(testsupport::writeTinyPng(content->writableDir() + "resource/image/chara/icon/icon_chara" +
                                              std::to_string(masterCard(1)) + "_1.png",
                                          114, 114));
    writeButton("image/live/frame_confirm2.png", 950, 260);
    // The amount before the lesson, so the check at the end needs no fixed sum.
    const int coins = intOf(du()->userInfo_get(), "USER_COIN");
    GameLessonTopScene* scene = openScene(60);
    ASSERT_NE(scene, nullptr);
    settle();
    step(60);  // a second at rest, as a script waits for the screen to be idle
    // A tap at the named node once it shows and has come to rest (at one place two frames running,
    // as a script's tapnode finds it), then its slides and requests.
    auto tapPath = [&](const std::string& path) {
        // Empty until the node has been found once, so the first sighting never counts as being at
        // rest. If the node disappears, the value is emptied again and the wait starts over.
        std::optional<engine::Vec2> before;
        engine::Vec2 at;
        const bool shown = runUntil([&] {
            engine::Node* node = engine::findNodeByPath(engine::Director::getInstance()->getRunningScene(), path);
            const std::optional<engine::Vec2> now =
                node ? std::optional<engine::Vec2>(engine::worldCentre(node)) : std::nullopt;
            // Holds only when the node is found in two frames running at the same point. A panel
            // that is still sliding changes its centre from frame to frame and is not tapped yet.
            const bool atRest = now && before && *now == *before;
            before = now;
            if (now) at = *now;
            return atRest;
        });
        // On failure the assertion leaves the lambda at once, so no tap is made at a point that
        // was not found. It can be used here because the lambda returns nothing.
        ASSERT_TRUE(shown) << path;
        tap(at.x, at.y);
        step(30);
        settle();
    };

    // The main team (the third, shown first): its second member gives her place to card 6.
    tapPath("NodeGameLessonTop/onParty");
    tapPath("NodeGameLessonPartyTop/page3/member2");
    ASSERT_NE(scene->charaList, nullptr);
    // Positions count from 0 and the record's slots from 1: member2 is position 1 and is stored in
    // "CHARA_ID_2".
    EXPECT_EQ(du()->selectedPartyPos, 1);
    tapPath("NodeGameLessonCharaList/card6");
    tapPath("NodeGameLessonCharaList/positive");
    // Team 3 was 4 and 5, and card 6 now takes the place of 5. It belongs to a team from here on,
    // which is why cards 7 and 8 serve as partners below.
    EXPECT_EQ(intOf(du()->userParty_get(3), "CHARA_ID_2"), 6);
    EXPECT_EQ(scene->charaList, nullptr);
    tapPath("NodeGameLessonPartyTop/onBack");
    EXPECT_EQ(scene->partyTop, nullptr);

    // Card 1 trained with cards 7 and 8: the partners gone, their coins taken, the result closed.
    tapPath("NodeGameLessonTop/onLesson");
    tapPath("NodeGameLessonCharaList/card1");
    ASSERT_NE(scene->lessonBase, nullptr);
    tapPath("NodeGameLessonLessonBase/onSozaiSelect");
    ASSERT_NE(scene->sozaiList, nullptr);
    tapPath("NodeGameLessonCharaList/card7");
    tapPath("NodeGameLessonCharaList/card8");
    // The ids are stored in the order of the taps, and before the choice is confirmed.
    EXPECT_EQ(du()->lessonPartnerIds, (std::vector<int>{7, 8}));
    tapPath("NodeGameLessonCharaList/onSozaiSelectOk");
    EXPECT_EQ(scene->sozaiList, nullptr);
    tapPath("NodeGameLessonLessonBase/onConfirmLesson");
    EXPECT_EQ(intOf(du()->userChara_get(7), "ID"), 0);
    EXPECT_EQ(intOf(du()->userChara_get(8), "ID"), 0);
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_COIN"), coins - 2 * 7);  // 7 a partner at the base's level 1
    // The partners and coins are already gone at this point, while the result panel appears only
    // after the animation, so it has to be waited for.
    ASSERT_TRUE(runUntil([&] { return engine::findNodeByPath(scene, "NodeGameLessonResult") != nullptr; }));
    tapPath("NodeGameLessonResult/onClose");
    EXPECT_EQ(engine::findNodeByPath(scene, "NodeGameLessonResult"), nullptr);

    // Home through the panels' back buttons.
    tapPath("NodeGameLessonLessonBase/onBack");
    tapPath("NodeGameLessonCharaList/onBack");
    tapPath("NodeGameLessonTop/onBack");
    step(2);
    EXPECT_EQ(du()->currentSceneId, 0);
}

}  // namespace
}  // namespace lessontest
