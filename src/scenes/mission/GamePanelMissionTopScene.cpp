/*
 * Builds the panel mission screen on entering, with the background first, then the panel, and the
 * common header and home button last.
 */
#include "scenes/mission/GamePanelMissionTopScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "framework/EntryScope.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/mission/NodeGamePanelMissionTop.h"

engine::Scene* GamePanelMissionTopScene::createScene() { return SceneRegistry::wrap(create()); }

GamePanelMissionTopScene* GamePanelMissionTopScene::create() {
    return engine::createWithInit<GamePanelMissionTopScene>();
}

bool GamePanelMissionTopScene::init() {
    if (!Base::init()) return false;
    setName("GamePanelMissionTopScene");
    return true;
}

void GamePanelMissionTopScene::onEnter() {
    // The scope ends when onEnter returns, so everything setUpUi reads must be read within this
    // call to share the connection.
    EntryScope entry;  // the header's and the panel's reads on one connection, pictures looked up once
    Base::onEnter();
    setUpUi();
}

void GamePanelMissionTopScene::setUpUi() {
    // The background is optional: when its picture cannot be loaded, the rest of the screen is
    // still built.
    if (engine::Sprite* background = engine::Sprite::create(Manager::getPathServerImage("image/bg/bg11.png"))) {
        background->setAnchorPoint(engine::Vec2::ZERO);
        addChild(background, 0);
    }
    panel = NodeGamePanelMissionTop::createWithParent(this);
    if (panel) {
        panel->setAnchorPoint(engine::Vec2::ZERO);
        panel->setPosition(engine::Vec2::ZERO);
        addChild(panel, 1);
    }
    showCommonHeader();
    showHomeBtn();
}

// Events sent to this scene are ignored; nothing here reacts to the panel.
void GamePanelMissionTopScene::eventFromView(const std::string&, engine::Ref*) {}
