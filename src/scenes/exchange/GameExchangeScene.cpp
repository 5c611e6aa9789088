/*
 * Hosts the stages of a card exchange and switches between them by event name. Entering clears the
 * exchange choices kept in DataUser, draws the background and opens the exchange panel. From then
 * on eventFromView drives the scene: it hides the panel behind the material list, replaces it with
 * the animation, or passes events on to it. The three member pointers double as state, since null
 * means that stage is not there, so children are added and removed through addPanel and
 * removePanel.
 */
#include "scenes/exchange/GameExchangeScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/exchange/NodeGameExchangeAnimation.h"
#include "scenes/exchange/NodeGameExchangeBase.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "scenes/ranking/NodeRankingSearch.h"
#include "framework/EntryScope.h"

using namespace engine;

engine::Scene* GameExchangeScene::createScene() { return SceneRegistry::wrap(create()); }

GameExchangeScene* GameExchangeScene::create() { return createWithInit<GameExchangeScene>(); }

GameExchangeScene::~GameExchangeScene() { getEventDispatcher()->removeEventListenersForTarget(this, false); }

bool GameExchangeScene::init() {
    if (!Base::init()) return false;
    setName("GameExchangeScene");
    return true;
}

void GameExchangeScene::onEnter() {
    EntryScope entry;  // the entry's reads on one connection, its pictures looked up once
    Base::onEnter();
    initValues();
    setUpUi();
}

// DataUser is a singleton that outlives the scene, so the wanted card and materials of an earlier
// visit would still be set without this reset.
void GameExchangeScene::initValues() {
    DataUser* user = DataUser::getInstance();
    user->exchangeGirlId = 0;
    user->exchangeTargetCharaId = 0;
    user->exchangeMaterialIds.clear();
    removePanel(panel);
    removePanel(charaList);
    removePanel(animation);
}

void GameExchangeScene::setUpUi() {
    // Without the picture the scene goes on with no background.
    if (Sprite* background = Sprite::create(Manager::getPathServerImage("image/bg/bg_exchange.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        addChild(background, 0);
    }
    panel = addPanel(NodeGameExchangeBase::createWithParent(this));
}

// ============================================================================ panels

template <class T>
T* GameExchangeScene::addPanel(T* child) {
    // Null is passed through, so a panel that could not be made leaves its member null and the
    // later checks skip it.
    if (!child) return nullptr;
    child->setAnchorPoint(Vec2::ZERO);
    child->setPosition(Vec2::ZERO);
    addChild(child, 1);
    return child;
}

// Takes the member by reference so that it can be nulled here; removeFromParent may free the
// child, and a kept pointer would dangle.
template <class T>
void GameExchangeScene::removePanel(T*& child) {
    if (!child) return;
    child->removeFromParent();
    child = nullptr;
}

// ============================================================================ idol picker

void GameExchangeScene::showGirlSearchPopup() { openGirlSearch(4); }

void GameExchangeScene::showGirlSearchPopup4List() { openGirlSearch(5); }

void GameExchangeScene::openGirlSearch(int mode) {
    // A second press while the picker is open does nothing, which keeps the tag lookup in
    // closeGirlSearch unambiguous.
    if (getChildByTag(kGirlSearchTag)) return;
    setHomeBtnVisible(false);
    NodeRankingSearch::openOnOverlay(this, mode, NodeRankingSearch::kTabSolo);
}

void GameExchangeScene::closeGirlSearchPopup() { closeGirlSearch(panel); }

void GameExchangeScene::closeGirlSearchPopup4List() { closeGirlSearch(charaList); }

// The home button returns even if no picker is found. The target hears of the choice while the
// picker is still in the scene.
void GameExchangeScene::closeGirlSearch(Node* target) {
    setHomeBtnVisible(true);
    Node* layer = getChildByTag(kGirlSearchTag);
    if (!layer) return;
    // Holds the layer through the target's handler, so it is still valid for the removal below
    // whatever the handler does.
    RefPtr<Node> keep(layer);
    if (auto* node = dynamic_cast<BaseNode*>(target)) node->eventFromView("onSetSearchGirl", nullptr);
    layer->removeFromParent();
}

// ============================================================================ news

void GameExchangeScene::showExchangeInfo() {
    setCommonHeader2Visible(false);
    LayerColor* layer = LayerColor::create(Color4B(30, 30, 30, 170), visibleSize.width, visibleSize.height);
    addChild(layer, OverlayTag::kOverlayZOrder, kExchangeInfoTag);
    // Keeps touches from reaching the panels beneath the dimmed layer.
    addTouchBlocker(layer);
    if (Node* news = SceneRegistry::createPanel("NodeGameExchangeInfo", this, Record())) {
        news->setTag(OverlayTag::kHostedPanel);
        layer->addChild(news);
    }
}

// ============================================================================ events

void GameExchangeScene::eventFromView(const std::string& event, Ref*) {
    // A panel may be taken away in answer to its own event; the scene outlives the call.
    RefPtr<GameExchangeScene> keep(this);
    if (event == "onHomeBtn") Manager::gotoScene(0);
    if (event == "closeGirlSearchPopup") closeGirlSearchPopup();
    if (event == "closeGirlSearchPopup4List") closeGirlSearchPopup4List();
    if (event == "onLessonSozaiSelect") {
        // The panel is only hidden, so what it has built and chosen is still there when the list
        // closes.
        if (panel) panel->setVisible(false);
        setHomeBtnVisible(false);
        // A repeated event keeps the list that is already open instead of adding a second one over
        // it.
        if (!charaList) charaList = addPanel(NodeGameExchangeCharaList::createWithParent(this));
    }
    if (event == "backToLessonBaseFromSozaiSelect") {
        // The list goes first, then the panel is shown and slides in, and last it gets the same
        // event to react to the selection.
        removePanel(charaList);
        if (panel) {
            panel->setVisible(true);
            panel->showNodes("onEndShowNodes");
        }
        setCommonHeader2Visible(true);
        if (panel) panel->eventFromView("backToLessonBaseFromSozaiSelect", nullptr);
    }
    // The panel is refreshed while it is still hidden behind the list.
    if (event == "updateListByLessonSozaiSelect" && panel) panel->updateSozaiInfo();
    // Answers meant for the panel are passed on unchanged. Once the animation has replaced the
    // panel they are dropped, because the member is null.
    if (event == "onExchangeDo" || event == "onExchangeCancel" || event == "onCancelDo" || event == "onCancelCancel" ||
        event == "onPostDeletedCharaComplete" || event == "onPostExchangeResultComplete") {
        if (panel) panel->eventFromView(event, nullptr);
    }
    if (event == "gotoExchangeAnimation") {
        // The panel is removed for good here; leaving the result loads a scene anew instead of
        // bringing it back.
        removePanel(panel);
        animation = addPanel(NodeGameExchangeAnimation::createWithParent(this));
        setCommonHeader2Visible(false);
        setHomeBtnVisible(false);
    }
    // The result was added to the scene itself and not to the animation, so it stays when the
    // animation is removed.
    if (event == "endExchangeAnimation") removePanel(animation);
    if (event == "onCloseExchangeResult") Manager::gotoScene(8);
    if (event == "onCloseExchangeResultToTeam") Manager::gotoScene(61);
    if (event == "onShowExchangeInfo") showExchangeInfo();
    if (event == "onCloseExchangeInfo") {
        removeOverlay(kExchangeInfoTag);
        setCommonHeader2Visible(true);
    }
}
