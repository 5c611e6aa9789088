/*
 * Shows the mission panel over a background together with the leader card of the team in use.
 * Everything is built on entering: onEnter calls setUpUi, which places the background, then the
 * card, then the panel. Afterwards the panel steers the scene by event names, which slide the card
 * in or out or, after a failed save, rebuild the panel. The card can be missing, so the methods
 * that move it check for null first.
 */
#include "scenes/mission/GameMissionTopScene.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "framework/EntryScope.h"
#include "platform/Action.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/mission/NodeGameMissionTop.h"
#include "widgets/NodeCommonCharaButton.h"

using records::intOf;

namespace {
// The card's resting place, shared by setLeaderChara and both slides so that they end or start at
// the same point.
const engine::Vec2 kLeaderPosition(270, 280);
}  // namespace

engine::Scene* GameMissionTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameMissionTopScene* GameMissionTopScene::create() { return engine::createWithInit<GameMissionTopScene>(); }

bool GameMissionTopScene::init() {
    if (!Base::init()) return false;
    setName("GameMissionTopScene");
    return true;
}

void GameMissionTopScene::onEnter() {
    // Declared first so that it lasts until onEnter returns and covers all of setUpUi.
    EntryScope entry;  // the leader card's and the panel's reads on one connection, pictures looked up once
    Base::onEnter();
    setUpUi();
}

void GameMissionTopScene::setUpUi() {
    // A picture that cannot be loaded gives null; the scene is then built without a background.
    if (engine::Sprite* background = engine::Sprite::create(Manager::getPathServerImage("image/bg/bg69.png"))) {
        background->setAnchorPoint(engine::Vec2::ZERO);
        addChild(background, 0);
    }
    setLeaderChara();
    panel = NodeGameMissionTop::createWithParent(this);
    if (panel) {
        panel->setAnchorPoint(engine::Vec2::ZERO);
        panel->setPosition(engine::Vec2::ZERO);
        addChild(panel, 1);
    }
}

void GameMissionTopScene::setLeaderChara() {
    DataUser* user = DataUser::getInstance();
    const RecordList parties = user->userParty_get();
    for (size_t i = 0; i < parties.size(); ++i) {
        // Party ids count from 1, so row 0 becomes id 1. With no row at priority 1 the earlier
        // selection stays.
        if (intOf(parties[i], "PRIORITY") == 1) user->selectedPartyId = static_cast<int>(i) + 1;
    }
    const int leader = intOf(user->userParty_get(user->selectedPartyId), "CHARA_ID_1");
    // An id below 1 means there is no leader to show, and the method ends before the card is
    // touched.
    if (leader < 1) return;
    const Record card = user->userChara_get(leader);
    // Takes the old card out first, so that calling this again does not leave two cards on the
    // scene.
    if (leaderCard) leaderCard->removeFromParent();
    leaderCard = NodeCommonCharaButton::createCardWithShadow(intOf(card, "CHARA_ID"), intOf(card, "STATUS"));
    if (!leaderCard) return;
    leaderCard->setPosition(kLeaderPosition);
    leaderCard->setScale(0.825f);
    addChild(leaderCard, 1);
}

void GameMissionTopScene::showLeaderCharaImg() {
    if (!leaderCard) return;
    // The card is first put one screen width to the left of its place, so the slide starts from
    // there wherever the card was before.
    leaderCard->setPosition(kLeaderPosition.x - visibleSize.width, kLeaderPosition.y);
    leaderCard->runAction(engine::MoveTo::create(0.2f, kLeaderPosition));
}

void GameMissionTopScene::hideLeaderCharaImg() {
    if (!leaderCard) return;
    leaderCard->runAction(engine::MoveTo::create(0.2f, engine::Vec2(kLeaderPosition.x - visibleSize.width, kLeaderPosition.y)));
}

void GameMissionTopScene::onBack(engine::Ref* sender) {
    btnEffect(dynamic_cast<engine::Node*>(sender));
    Manager::gotoScene(0);
}

void GameMissionTopScene::eventFromView(const std::string& event, engine::Ref*) {
    if (event == "showLeaderCharaImg") showLeaderCharaImg();
    if (event == "hideLeaderCharaImg") hideLeaderCharaImg();
    // The notice of a receive whose writes were not stored: the page shows what the database holds.
    if (event == "onMissionSaveFailed" && panel) panel->rebuildAfterSaveFailure();
}
