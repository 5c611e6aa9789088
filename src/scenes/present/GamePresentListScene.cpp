/*
 * Shows the background at once and creates the box only when the support request reports
 * completion; after that the box's events come back to eventFromView(), which turns them into
 * scene changes.
 */
#include "scenes/present/GamePresentListScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "net/DataServer.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/present/NodeGamePresentList.h"

engine::Scene* GamePresentListScene::createScene() { return SceneRegistry::wrap(create()); }

GamePresentListScene* GamePresentListScene::create() { return engine::createWithInit<GamePresentListScene>(); }

bool GamePresentListScene::init() {
    if (!Base::init()) return false;
    setName("GamePresentListScene");
    return true;
}

void GamePresentListScene::onEnter() {
    Base::onEnter();
    setUpUi();
    DataServer::getInstance()->getServerPresentSupport();
}

void GamePresentListScene::setUpUi() {
    if (engine::Sprite* background = engine::Sprite::create(Manager::getPathServerImage("image/bg/bg_home.png"))) {
        background->setAnchorPoint(engine::Vec2::ZERO);
        addChild(background, 0);
    }
}

void GamePresentListScene::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "backToTopFromItemList") Manager::gotoScene(0);
    if (event == "onReceived") Manager::gotoScene(200);
    // The test on panel keeps a repeated completion event from laying a second box over the first.
    // Since a failed creation leaves panel null, a later event can still build it.
    if (event == "onGetServerPresentSupportComplete" && !panel) {
        panel = NodeGamePresentList::createWithParent(this);
        if (!panel) return;
        panel->setAnchorPoint(engine::Vec2::ZERO);
        panel->setPosition(engine::Vec2::ZERO);
        addChild(panel, 1);
    }
}
