// The exchange panel: the two steps, the wanted-card list and its grid, the material icons, the
// exchange and cancel-all buttons with their pop-ups, the idol picker on the scene and the
// first-visit tutorial.
#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/exchange/GameExchangeScene.h"
#include "scenes/exchange/NodeGameExchangeBase.h"
#include "scenes/gacha/WebInfoPopup.h"
#include "support/Harness.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {

using namespace exchangetest;
using records::intOf;

// Takes the panel through its two steps: choosing an idol and a wanted card, then the materials
// and the exchange button. The choices live in du(), and the panel redraws from them when an event
// or updateSozaiInfo() tells it to, so a test that writes du() directly must make that call
// afterwards. Events reach the panel through eventFromView(), from the scene or from the test
// standing in for a picker or a card. The panel is fetched anew with panel() wherever the scene
// may have replaced it.
class PanelTest : public ExchangeTest {
protected:
    // The wanted-card buttons of the list, in child order.
    std::vector<NodeCommonCharaButton*> wantedCards() {
        std::vector<NodeCommonCharaButton*> cards;
        // Child order is the order of the grid, which the checks by index rely on. Children of
        // other types are skipped.
        for (engine::Node* child : panel()->cardContainer->getChildren())
            if (auto* card = dynamic_cast<NodeCommonCharaButton*>(child)) cards.push_back(card);
        return cards;
    }
    NodeCommonCharaButton* wantedCard(int masterCharaId) {
        for (NodeCommonCharaButton* card : wantedCards())
            if (card->masterCharaId == masterCharaId) return card;
        // Gives nullptr when the idol's list has no such card.
        return nullptr;
    }
    std::vector<NodeCommonCharaButton*> icons() {
        std::vector<NodeCommonCharaButton*> out;
        for (engine::Node* child : panel()->iconLayer->getChildren())
            if (auto* icon = dynamic_cast<NodeCommonCharaButton*>(child)) out.push_back(icon);
        return out;
    }
    int pickerLayers() {
        int n = 0;
        // The layers are counted, since a lookup by tag would return one picker even if two were
        // stacked.
        for (engine::Node* child : running()->getChildren()) n += child->getTag() == GameExchangeScene::kGirlSearchTag;
        return n;
    }
};

TEST_F(PanelTest, StepTwoBeforeAConfirmedWantedCardOnlyExplains) {
    GameExchangeScene* scene = openScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(tapShown("image/exchange/frame_step2.png"));
    step(30);
    const Record shown = popup();
    // Type 0 is the plain notice; the questions in the tests below use 2 and 3.
    EXPECT_EQ(intOf(shown, "type"), 0);
    EXPECT_EQ(records::textOf(shown, "title"), "カード未選択");
    EXPECT_EQ(records::textOf(shown, "message"), "まずは、交換でゲットしたいカードを\n選択しましょう！");
    EXPECT_EQ(scene->charaList, nullptr);
    EXPECT_TRUE(panel()->isVisible());
    // The refused tap must leave the panel free, or it would take no further taps.
    EXPECT_FALSE(panel()->busy);
    EXPECT_EQ(panel()->phase, 0);

    // A tapped but unconfirmed wanted card is not enough either.
    closePopup();
    // The tap alone already sets exchangeTargetCharaId, so the target cannot be what opens step 2.
    // It takes the confirmation, which moves phase to 1.
    chooseWanted(1, 1203, false);
    ASSERT_TRUE(tapShown("image/exchange/frame_step2.png"));
    step(30);
    EXPECT_EQ(records::textOf(popup(), "title"), "カード未選択");
    EXPECT_EQ(scene->charaList, nullptr);
}

TEST_F(PanelTest, WantedCardGridListsTheIdolsExchangeableCardsInTableOrder) {
    openScene();
    // Stands in for the picker, which leaves the idol here before it sends the event.
    du()->exchangeGirlId = 1;
    panel()->eventFromView("onSetSearchGirl", nullptr);
    step(15);
    const std::vector<NodeCommonCharaButton*> cards = wantedCards();
    ASSERT_EQ(cards.size(), 4u);  // 1202 is not exchangeable
    const int order[] = {1201, 1203, 1204, 1205};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(cards[i]->masterCharaId, order[i]);
    // Four cards at three to a row make two rows of 255 each, 510 together.
    EXPECT_EQ(panel()->cardContainer->getContentSize().height, 510.0f);
    EXPECT_EQ(panel()->cardContainer->getContentSize().width, 543.0f);
    // Places are card centres counted from the bottom: the first row lies at 510 - 127.5 = 382.5
    // and the second at 127.5. The outer columns are at 87 and 435, and the fourth card returns to
    // 87.
    EXPECT_EQ(cards[0]->getPosition(), engine::Vec2(87, 382.5f));
    EXPECT_EQ(cards[2]->getPosition(), engine::Vec2(435, 382.5f));
    EXPECT_EQ(cards[3]->getPosition(), engine::Vec2(87, 127.5f));
    // The choice frame slid in from the right.
    EXPECT_EQ(panel()->choiceFrame->getPositionX(), 790.0f);

    // An idol without exchangeable cards: an empty list of the least height; OK goes back to
    // phase 0 with no idol.
    du()->exchangeGirlId = 4;
    panel()->eventFromView("onSetSearchGirl", nullptr);
    step(15);
    EXPECT_TRUE(wantedCards().empty());
    // No rows would give a height of 0, so the least height of 430 applies.
    EXPECT_EQ(panel()->cardContainer->getContentSize().height, 430.0f);
    // Confirming without a wanted card does not advance; it undoes the choice of the idol, so that
    // step 1 can start over.
    panel()->onBaseCardSelected(nullptr);
    EXPECT_EQ(panel()->phase, 0);
    EXPECT_EQ(du()->exchangeGirlId, 0);
    EXPECT_EQ(panel()->shownGirlId, 0);
}

TEST_F(PanelTest, TappingWantedCardsSetsTheCountThePictureAndTheTarget) {
    openScene();
    chooseWanted(1, 1203, false);
    NodeGameExchangeBase* p = panel();
    // The count belongs to the wanted card: 1203 asks for 3 materials and 1201 for 6.
    EXPECT_EQ(p->countLabel->getString(), "3");
    EXPECT_EQ(p->requiredCount, 3);
    EXPECT_EQ(du()->exchangeTargetCharaId, 1203);
    engine::Node* first = p->step1Frame->getChildByTag(NodeGameExchangeBase::kWantedPictureTag);
    ASSERT_NE(first, nullptr);
    // The picture is scaled by its width, from 448.61 down to 200, a factor of about 0.446.
    EXPECT_FLOAT_EQ(first->getScaleX(), 200.0f / 448.61f);
    EXPECT_EQ(first->getPosition(), engine::Vec2(149, 191));
    // The dump names the image a node shows, so the card can be recognised without comparing
    // pixels.
    const std::string firstShows = first->getDumpText();
    EXPECT_NE(firstShows.find(Manager::getPathServerCharaImage(1203, 0, 100)), std::string::npos) << firstShows;

    // The button is passed as the sender, and the panel reads the card from its masterCharaId.
    p->eventFromView("onCommonCharaTap", wantedCard(1201));
    EXPECT_EQ(p->countLabel->getString(), "6");
    EXPECT_EQ(du()->exchangeTargetCharaId, 1201);
    // A lookup by tag would hide a leftover picture, so the children are counted.
    int pictures = 0;
    for (engine::Node* child : p->step1Frame->getChildren())
        pictures += child->getTag() == NodeGameExchangeBase::kWantedPictureTag;
    EXPECT_EQ(pictures, 1) << "the picture is replaced";
    // The new picture shows the newly wanted card (its address may be the freed old one's).
    engine::Node* second = p->step1Frame->getChildByTag(NodeGameExchangeBase::kWantedPictureTag);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->getDumpText().find(Manager::getPathServerCharaImage(1201, 0, 100)), std::string::npos)
        << second->getDumpText();

    p->onBaseCardSelected(nullptr);
    EXPECT_EQ(p->phase, 1);
    // The pointer shows which step is next. Both frames keep theirs, and only the visibility
    // changes.
    EXPECT_FALSE(p->step1Frame->getChildByTag(NodeGameExchangeBase::kPointerTag)->isVisible());
    EXPECT_TRUE(p->step2Frame->getChildByTag(NodeGameExchangeBase::kPointerTag)->isVisible());
}

TEST_F(PanelTest, ThePickerOpensOnceAndItsCloseReachesThePanel) {
    GameExchangeScene* scene = openScene();
    ASSERT_TRUE(tapShown("image/exchange/frame_step1.png"));
    step(20);  // the panel slid out, then the picker opened
    EXPECT_EQ(pickerLayers(), 1);
    // Both ways of opening the picker must see the one already up, whichever of them opened it.
    scene->showGirlSearchPopup();
    scene->showGirlSearchPopup4List();
    EXPECT_EQ(pickerLayers(), 1) << "never stacked";
    EXPECT_FALSE(running()->getChildByTag(OverlayTag::kHomeButton)->isVisible());

    du()->exchangeGirlId = 1;  // as the picker's pick leaves it
    // The scene removes its layer, shows the home button again and passes the news to the panel,
    // which then reads the idol from du().
    scene->eventFromView("closeGirlSearchPopup", nullptr);
    step(15);
    EXPECT_EQ(pickerLayers(), 0);
    EXPECT_TRUE(running()->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    EXPECT_EQ(panel()->shownGirlId, 1);
    EXPECT_EQ(wantedCards().size(), 4u);

    // With an idol set, the step-1 frame opens nothing more.
    ASSERT_TRUE(tapShown("image/exchange/frame_step1.png"));
    // The same wait that was enough for the picker to open above, so its absence is not just a
    // matter of time.
    step(20);
    EXPECT_EQ(pickerLayers(), 0);
}

TEST_F(PanelTest, MaterialIconsAndTheExchangeButtonFollowTheRequiredCount) {
    for (int id = 1; id <= 6; ++id) own(id, id % 2 ? 101 : 305);
    openScene();
    chooseWanted(1, 1203);
    NodeGameExchangeBase* p = panel();

    // Written directly in place of the material list, so updateSozaiInfo() has to be called to
    // redraw.
    du()->exchangeMaterialIds = {1, 2};
    p->updateSozaiInfo();
    EXPECT_FALSE(p->exchangeButton->isEnabled());
    // Pressed too early: nothing, not even a sound.
    const size_t sounds = playedEffects().size();
    // The handler is called directly, past the disabled button, to show that it checks the count
    // itself.
    p->onExchange(p->exchangeButton);
    EXPECT_EQ(playedEffects().size(), sounds);
    EXPECT_TRUE(popup().empty());

    du()->exchangeMaterialIds = {1, 2, 3};
    p->updateSozaiInfo();
    const auto three = icons();
    ASSERT_EQ(three.size(), 3u);
    // Three icons stand in one row, 117 apart.
    const engine::Vec2 places[] = {{80, 214}, {197, 214}, {314, 214}};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(three[k]->getPosition(), places[k]);
        // The icons follow the order of the chosen ids, and each carries the owned id, not the
        // master id.
        EXPECT_EQ(three[k]->userCharaId, static_cast<int>(k) + 1);
    }
    EXPECT_TRUE(p->exchangeButton->isEnabled());
    auto* onPicture = dynamic_cast<engine::Sprite*>(p->exchangeButton->getNormalImage());
    ASSERT_NE(onPicture, nullptr);
    EXPECT_EQ(onPicture->getResourceName(), "image/exchange/btn_exchange_on.png");

    // An icon takes no tap: it sends nothing to the panel.
    p->busy = false;
    const engine::Vec2 at = three[0]->convertToWorldSpace(engine::Vec2::ZERO);
    testsupport::tap(at.x, at.y);
    step(2);
    // Had the tap reached the panel as a card tap does, the target and the count would have
    // changed to those of the material.
    EXPECT_EQ(du()->exchangeTargetCharaId, 1203);
    EXPECT_EQ(p->requiredCount, 3);

    ASSERT_TRUE(tapShown("image/exchange/btn_exchange_on.png"));
    step(5);
    const Record confirm = popup();
    EXPECT_EQ(intOf(confirm, "type"), 2);
    EXPECT_EQ(records::textOf(confirm, "title"), "交換しますか？");
    EXPECT_EQ(records::textOf(confirm, "message"), "選択したカードで本当に交換しますか？");
    // The materials are lost for good, so this question carries a notice besides its message.
    EXPECT_EQ(records::textOf(confirm, "notice"), "※交換に使うカードはなくなります。");
    EXPECT_EQ(records::textOf(confirm, "positiveSelector"), "onExchangeDo");
    EXPECT_EQ(records::textOf(confirm, "negativeSelector"), "onExchangeCancel");
}

TEST_F(PanelTest, AWantedCardOfSixFillsTheSixSlots) {
    for (int id = 1; id <= 7; ++id) own(id, 101);
    openScene();
    chooseWanted(1, 1201);
    NodeGameExchangeBase* p = panel();
    du()->exchangeMaterialIds = {1, 2, 3, 4, 5, 6};
    p->updateSozaiInfo();
    const auto six = icons();
    ASSERT_EQ(six.size(), 6u);
    // The fourth to sixth icons form a lower row at 105, shifted right by about half a step so
    // that they sit between the upper ones.
    const engine::Vec2 places[] = {{80, 214}, {197, 214}, {314, 214}, {137, 105}, {253, 105}, {369, 105}};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(six[k]->getPosition(), places[k]);
    EXPECT_TRUE(p->exchangeButton->isEnabled());
    // One more than required: at most six drawn, and the button is off.
    du()->exchangeMaterialIds = {1, 2, 3, 4, 5, 6, 7};
    p->updateSozaiInfo();
    EXPECT_EQ(icons().size(), 6u);
    EXPECT_FALSE(p->exchangeButton->isEnabled());
}

TEST_F(PanelTest, CancelAllAsksThenStartsTheSceneAfresh) {
    own(1, 101);
    openScene();
    // Without a wanted card the button does nothing.
    ASSERT_TRUE(tapShown("image/exchange/btn_all_cancel.png"));
    step(5);
    EXPECT_TRUE(popup().empty());

    chooseWanted(1, 1203);
    // One material of the three required is enough here: cancelling depends on the wanted card,
    // not on a full choice.
    du()->exchangeMaterialIds = {1};
    ASSERT_TRUE(tapShown("image/exchange/btn_all_cancel.png"));
    step(5);
    const Record ask = popup();
    EXPECT_EQ(intOf(ask, "type"), 3);
    EXPECT_EQ(records::textOf(ask, "title"), "選択解除");
    EXPECT_EQ(records::textOf(ask, "message"), "選択されているカードを\n全て解除しますか？");
    // The panel stays busy while the question is open, so a second tap cannot start anything
    // behind it.
    EXPECT_TRUE(panel()->busy);

    // Cancel gives the panel back.
    answerPopup("negativeSelector");
    EXPECT_FALSE(panel()->busy);

    ASSERT_TRUE(tapShown("image/exchange/btn_all_cancel.png"));
    step(5);
    // Kept only to notice the change of scene by comparing pointers; it is not used as an object
    // afterwards.
    Base* before = running();
    EXPECT_FALSE(AppData::getBool("NOT_SHOW_EXCHANGE_INFO"));
    answerPopup("positiveSelector");
    // The flag is set by the answer itself, before the new scene is running.
    EXPECT_TRUE(AppData::getBool("NOT_SHOW_EXCHANGE_INFO"));
    // The cast also rules out a different kind of scene that may run in between, such as a
    // transition.
    ASSERT_TRUE(testsupport::runUntil([&] { return running() != before && dynamic_cast<GameExchangeScene*>(running()); }));
    step(15);
    EXPECT_EQ(du()->exchangeTargetCharaId, 0);
    EXPECT_EQ(du()->exchangeGirlId, 0);
    EXPECT_TRUE(du()->exchangeMaterialIds.empty());
    EXPECT_EQ(panel()->phase, 0);
    // The dash stands for no wanted card, where a number would name the required count.
    EXPECT_EQ(panel()->countLabel->getString(), "-");
}

TEST_F(PanelTest, TheTutorialShowsOnTheFirstVisitOnly) {
    // The flag decides between first and later visits, so it must be false before the scene opens.
    AppData::setBool("IS_SHOW_TUTORIAL_150", false);
    openScene();
    EXPECT_NE(running()->getChildByTag(GameExchangeScene::kTutorialTag), nullptr);
    EXPECT_EQ(du()->tutorialStep, 150);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    panel()->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(running()->getChildByTag(GameExchangeScene::kTutorialTag), nullptr);
    running()->eventFromView("onCloseExchangeResult", nullptr);
    // Closing the result brings a new panel. The wait ends only when it also has a parent, because
    // only then is it part of the scene.
    ASSERT_TRUE(testsupport::runUntil([&] { return panel() && panel()->getParent(); }));
    step(15);
    // The test never sets the flag back to true, so the first visit must have stored it.
    EXPECT_EQ(running()->getChildByTag(GameExchangeScene::kTutorialTag), nullptr);
}

}  // namespace

// The exchange news opens the news panel of the gacha's web pop-ups in its overlay; its close
// event takes the overlay away again.
TEST_F(PanelTest, TheNewsOverlayHoldsTheNewsPanelUntilItsClose) {
    GameExchangeScene* scene = openScene();
    scene->eventFromView("onShowExchangeInfo", nullptr);
    engine::Node* overlay = scene->getChildByTag(GameExchangeScene::kExchangeInfoTag);
    ASSERT_NE(overlay, nullptr);
    // The cast gives nullptr both for a missing child and for a child of another type, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<NodeGameExchangeInfo*>(overlay->getChildByTag(OverlayTag::kHostedPanel)), nullptr);
    scene->eventFromView("onCloseExchangeInfo", nullptr);
    // No step lies between the event and this check: the overlay has to go at once.
    EXPECT_EQ(scene->getChildByTag(GameExchangeScene::kExchangeInfoTag), nullptr);
}
