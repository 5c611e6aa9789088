/*
 * Acts as the switchboard of the shop: the panels send named events to eventFromView, whose
 * handlers close one panel, open the next, move the leader's card and show or hide the common
 * header. The panel pointers are the state; a null pointer means that panel is not open, so a
 * panel may only be taken away through removePanel, which clears its pointer. The stored tutorial
 * flag marks the first visit and is read by initValues and then by setUpUi, which sets it, so
 * these two must run in that order.
 */
#include "scenes/shop/GameShopTopScene.h"

#include <functional>
#include <unordered_map>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/shop/NodeGameShopCampaign.h"
#include "scenes/shop/NodeGameShopJewel.h"
#include "scenes/shop/NodeGameShopTop.h"
#include "scenes/shop/ShopUi.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonTutorial.h"

using records::intOf;

namespace {
const char* const kTutorialShown = "IS_SHOW_TUTORIAL_140";
}  // namespace

engine::Scene* GameShopTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameShopTopScene* GameShopTopScene::create() { return engine::createWithInit<GameShopTopScene>(); }

bool GameShopTopScene::init() {
    if (!Base::init()) return false;
    setName("GameShopTopScene");
    return true;
}

void GameShopTopScene::onEnter() {
    Base::onEnter();
    // A later onEnter of the same scene finds a panel open and returns; without this the
    // background, the card and the home would be added a second time.
    if (topPanel || jewelPanel || campaignPanel) return;  // set up once
    initValues();
    setUpUi();
}

void GameShopTopScene::initValues() {
    if (AppData::getBool(kTutorialShown)) return;
    // The first visit: limited-hour campaigns count from now.
    DataUser* user = DataUser::getInstance();
    // The record is copied, one field is changed and the whole is written back, so the other
    // fields keep their values.
    Record info = user->userInfo_get();
    info["SYSTEM_ACCESS_TIME"] = static_cast<int>(engine::Clock::now());
    user->userInfo_update(info);
}

void GameShopTopScene::setUpUi() {
    engine::Sprite* background = shopui::serverPicture("image/bg/bg5.png");
    background->setAnchorPoint(engine::Vec2::ZERO);
    addChild(background, 0);

    DataUser* user = DataUser::getInstance();
    // A party with no leader gives 0 here, and leaderCard then stays null, which moveLeader
    // accepts.
    const int leader = intOf(user->userParty_get(user->selectedPartyId), "CHARA_ID_1");
    if (leader > 0) {
        const Record card = user->userChara_get(leader);
        if (engine::Sprite* picture =
                NodeCommonCharaButton::createCardWithShadow(intOf(card, "CHARA_ID"), intOf(card, "STATUS"))) {
            picture->setPosition(kLeaderX, kLeaderY);
            picture->setScale(0.825f);
            addChild(picture, 1);
            leaderCard = picture;
        }
    }
    openTop();
    showCommonHeader();

    if (!AppData::getBool(kTutorialShown)) {
        // Stored before the page is shown, so the pages are not offered again even when the player
        // leaves halfway. The step and sub-step are set before the page is created.
        AppData::setBool(kTutorialShown, true);
        user->tutorialStep = kTutorialStep;
        user->tutorialSubStep = 1;
        showTutorialPage();
    }
}

// Takes the pointer by reference so that the member itself becomes null, since removal may destroy
// the panel. Calling it with no panel open does nothing.
template <class T>
void GameShopTopScene::removePanel(T*& panel) {
    if (!panel) return;
    panel->removeFromParent();
    panel = nullptr;
}

void GameShopTopScene::openTop() {
    removePanel(topPanel);
    topPanel = NodeGameShopTop::createWithParent(this);
    if (!topPanel) return;
    topPanel->setAnchorPoint(engine::Vec2::ZERO);
    topPanel->setPosition(0, 0);
    addChild(topPanel, 1);
}

void GameShopTopScene::openJewel() {
    removePanel(topPanel);
    // The purchase pop-up is closed before the list it was opened from is replaced. The header is
    // hidden at the end even when no panel could be created.
    closeShopPurchasePopup();
    removePanel(jewelPanel);
    jewelPanel = NodeGameShopJewel::createWithParent(this);
    if (jewelPanel) {
        jewelPanel->setAnchorPoint(engine::Vec2::ZERO);
        jewelPanel->setPosition(0, 0);
        addChild(jewelPanel, 1);
    }
    setCommonHeaderVisible(false);
}

// Serves both for opening and for rebuilding after a purchase: campaignId is kept in the scene, so
// onCampaignPurchaseFinish can call this again without a sender. It leaves the home alone, which
// the onCampaign handler removes first.
void GameShopTopScene::openCampaign() {
    closeCampaignPurchasePopup();
    removePanel(campaignPanel);
    campaignPanel = NodeGameShopCampaign::createWithParent(this, campaignId);
    if (!campaignPanel) return;
    campaignPanel->setAnchorPoint(engine::Vec2::ZERO);
    campaignPanel->setPosition(0, 0);
    addChild(campaignPanel, 1);
}

// fromX counts only with place set; otherwise the card slides from wherever it stands now.
void GameShopTopScene::moveLeader(float fromX, float toX, bool place) {
    if (!leaderCard) return;
    if (place) leaderCard->setPosition(fromX, kLeaderY);
    leaderCard->runAction(engine::MoveTo::create(0.2f, engine::Vec2(toX, kLeaderY)));
}

void GameShopTopScene::showTutorialPage() {
    if (NodeCommonTutorial* page = NodeCommonTutorial::createWithParent(this, Record()))
        addChild(page, OverlayTag::kOverlayZOrder, kTutorialTag);
}

void GameShopTopScene::onTutorialNext() {
    if (getChildByTag(kTutorialTag)) removeChildByTag(kTutorialTag);
    DataUser* user = DataUser::getInstance();
    // Sub-step 1 becomes 2 and shows the second page; at 2 the page has just been removed and
    // nothing follows.
    if (user->tutorialSubStep >= 2) return;
    ++user->tutorialSubStep;
    showTutorialPage();
}

void GameShopTopScene::eventFromView(const std::string& event, engine::Ref* sender) {
    // Keeps the scene alive until the handler returns, even if the handler changes the scene.
    engine::RefPtr<GameShopTopScene> keep(this);
    // One view width left of the card's place: in a view 1000 wide, 270 - 1000 = -730.
    const float away = kLeaderX - visibleSize.width;
    using Handler = std::function<void(GameShopTopScene&, engine::Ref*)>;
    // The table is built once and outlives any single scene, so the handlers take the scene as an
    // argument; a captured pointer would still name the first one.
    static const std::unordered_map<std::string, Handler> handlers = {
        {"onJewel", [](GameShopTopScene& s, engine::Ref*) { s.openJewel(); }},
        {"onCampaign",
         [](GameShopTopScene& s, engine::Ref* from) {
             auto* panel = dynamic_cast<engine::Node*>(from);
             if (!panel) return;
             // The tag is read before the home is removed, because the sender may be a part of the
             // home and go with it.
             s.campaignId = panel->getTag();
             s.removePanel(s.topPanel);
             s.openCampaign();
             s.setCommonHeaderVisible(false);
         }},
        {"backToTopFromJewel",
         [](GameShopTopScene& s, engine::Ref*) {
             s.closeShopPurchasePopup();
             s.removePanel(s.jewelPanel);
             s.openTop();
             s.setCommonHeaderVisible(true);
         }},
        {"backToTopFromCampaign",
         [](GameShopTopScene& s, engine::Ref*) {
             s.closeCampaignPurchasePopup();
             s.removePanel(s.campaignPanel);
             s.openTop();
             s.moveLeader(kLeaderX - s.visibleSize.width, kLeaderX, true);
             s.setCommonHeaderVisible(true);
         }},
        {"onCloseJewelBreakDown",
         [](GameShopTopScene& s, engine::Ref*) {
             s.openTop();
             s.moveLeader(kLeaderX - s.visibleSize.width, kLeaderX, true);
             s.setCommonHeaderVisible(true);
         }},
        {"onBuyFromJewel",
         [](GameShopTopScene& s, engine::Ref*) {
             if (s.jewelPanel) s.showShopPurchasePopup(s.jewelPanel->productId);
         }},
        {"onBuyFromCampaign",
         [](GameShopTopScene& s, engine::Ref*) {
             if (s.campaignPanel)
                 s.showCampaignPurchasePopup(s.campaignPanel->productId, s.campaignPanel->campaignId,
                                             s.campaignPanel->subId);
         }},
        {"onShopPurchaseFinish", [](GameShopTopScene& s, engine::Ref*) { s.closeCampaignPurchasePopup(); }},
        {"onCampaignPurchaseFinish", [](GameShopTopScene& s, engine::Ref*) { s.openCampaign(); }},
        // The store-failure box of a purchase agent.
        {"onGotoTop", [](GameShopTopScene&, engine::Ref*) { Manager::gotoScene(0); }},
        {"onTutorialNext", [](GameShopTopScene& s, engine::Ref*) { s.onTutorialNext(); }},
        // Developer hooks, bound to no control.
        {"onDebugAddFree",
         [](GameShopTopScene&, engine::Ref*) {
             DataUser::getInstance()->userFreeCandy += 1;
             DataUser::getInstance()->updateUserStatus();
         }},
        {"onDebugAdd",
         [](GameShopTopScene&, engine::Ref*) {
             DataUser::getInstance()->userCandy += 1;
             DataUser::getInstance()->updateUserStatus();
         }},
        {"resetUserParchase", [](GameShopTopScene&, engine::Ref*) { DataUser::getInstance()->userPurchase_deleteAll(); }},
    };
    // Events in the table end here. The names below only move the leader's card, and a name found
    // in neither place is ignored.
    if (auto it = handlers.find(event); it != handlers.end()) return it->second(*this, sender);
    if (event == "showLeaderCharaImg") moveLeader(away, kLeaderX, true);
    // The 0 is not used, since place is false: the card leaves from its present position.
    if (event == "hideLeaderCharaImg" || event == "adjustLeaderCharaImg") moveLeader(0, away, false);
    if (event == "adjustBackLeaderCharaImg") moveLeader(0, kLeaderX, false);
}
