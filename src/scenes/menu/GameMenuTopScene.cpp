/*
 * Hosts the game menu: a home panel of entries that stays in place, with other panels and pop-ups
 * opened over it. Taps and server answers both arrive by name in eventFromView, which closes a
 * panel, passes the event on to the panel concerned or starts the next step. menuBusy ties opening
 * and closing together: onMenu sets it, and the events that end an entry reset it. openPanel,
 * removePanel and forward take a null panel pointer to mean a closed panel.
 */
#include "scenes/menu/GameMenuTopScene.h"

#include "app/AppData.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "app/SceneRegistry.h"
#include "net/DataServer.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/menu/MigrationSendingChain.h"
#include "scenes/menu/NodeGameMenuAlbum.h"
#include "scenes/menu/NodeGameMenuItemList.h"
#include "scenes/menu/NodeGameMenuMigration.h"
#include "scenes/menu/NodeGameMenuSettings.h"
#include "scenes/menu/NodeGameMenuSystemSettings.h"
#include "scenes/menu/NodeGameMenuTop.h"
#include "scenes/ranking/NodeRankingSearch.h"

engine::Scene* GameMenuTopScene::createScene() { return SceneRegistry::wrap(create()); }

GameMenuTopScene* GameMenuTopScene::create() { return engine::createWithInit<GameMenuTopScene>(); }

bool GameMenuTopScene::init() {
    if (!Base::init()) return false;
    setName("GameMenuTopScene");
    return true;
}

void GameMenuTopScene::onEnter() {
    Base::onEnter();
    setUpUi();
}

void GameMenuTopScene::setUpUi() {
    // The background is optional: without its picture the panel, header and home button are still
    // set up.
    if (engine::Sprite* background = engine::Sprite::create(Manager::getPathServerImage("image/bg/bg_home.png"))) {
        background->setAnchorPoint(engine::Vec2::ZERO);
        addChild(background, 0);
    }
    openPanel(homePanel);
    showCommonHeader2();
    showHomeBtn();
}

// Works on the member itself, so the pointer and the child on screen change together. An open
// panel is left as it is, and after a failed creation the member stays null, so a later call tries
// again.
template <class Panel>
void GameMenuTopScene::openPanel(Panel*& member) {
    if (member) return;
    member = Panel::createWithParent(this);
    if (!member) return;
    member->setAnchorPoint(engine::Vec2::ZERO);
    member->setPosition(engine::Vec2::ZERO);
    addChild(member, 1);
}

template <class Panel>
void GameMenuTopScene::removePanel(Panel*& member) {
    if (!member) return;
    member->removeFromParent();
    member = nullptr;
}

// An answer that arrives after its panel was closed is dropped here.
template <class Panel>
void GameMenuTopScene::forward(Panel* panel, const std::string& event) {
    if (panel) panel->eventFromView(event, nullptr);
}

// Closes nothing itself: callers remove their panel or pop-up as well, and this brings back the
// header and unlocks the menu.
void GameMenuTopScene::backToMenu() {
    setCommonHeaderVisible(true);
    menuBusy = false;
}

// A second tap does nothing while an entry is open. A sender that isn't a node is turned away
// before menuBusy is set, since no closing event would follow to reset it.
void GameMenuTopScene::onMenu(engine::Ref* sender) {
    if (menuBusy) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    menuBusy = true;
    switch (node->getTag()) {
        case 0: setCommonHeaderVisible(false); showInfoPopup(); break;
        case 1: openPanel(itemListPanel); setCommonHeaderVisible(false); break;
        case 2: openPanel(albumPanel); setCommonHeaderVisible(false); break;
        case 3: openPanel(settingsPanel); setCommonHeaderVisible(false); break;
        case 4: openPanel(systemSettingsPanel); setCommonHeaderVisible(false); break;
        // The header stays visible for the profile, so "closeProfilePopup" has just menuBusy to
        // reset.
        case 5: showProfilePopup(); break;
        case 6:
            NativeLauncher::nativeLaunch("onMail", buildconfig::kSupportMail, "", "", 0, 0, 0);
            // The mail opens no panel here that could report its closing, so the menu is unlocked
            // at once.
            menuBusy = false;
            break;
        case 7:
            // The chain object lasts for this one call; migrationEvent builds another over the
            // same four panel members for each event it is given.
            MigrationSendingChain(this, migrationPanel, migrationConfirmPanel, migrationCompletePanel,
                                  migrationFinishPanel)
                .openMenu();
            setCommonHeaderVisible(false);
            break;
        case 8: setCommonHeaderVisible(false); showAgreementPopup(); break;
        case 9: Manager::gotoScene(1); break;
        case 10: setCommonHeaderVisible(false); showHelpPopup(); break;
        default: menuBusy = false; break;  // no such entry: nothing opened
    }
}

void GameMenuTopScene::showGirlSearchPopup() {
    // The layer's tag serves as the record of an open search, so a second request adds no second
    // layer.
    if (getChildByTag(kGirlSearchTag)) return;
    setHomeBtnVisible(false);
    engine::LayerColor* layer = addDimmedLayer(kGirlSearchTag, 170);
    if (NodeRankingSearch* picker = NodeRankingSearch::createWithParent(this, 2)) {
        picker->setTag(1);
        layer->addChild(picker, 0, 1);
    }
}

void GameMenuTopScene::closeGirlSearchPopup() {
    setHomeBtnVisible(true);
    engine::Node* layer = getChildByTag(kGirlSearchTag);
    if (!layer) return;
    // The album is told while the picker is still in the scene; the layer goes afterwards.
    forward(albumPanel, "onSetSearchGirl");
    layer->removeFromParent();
}

void GameMenuTopScene::share() {
    // Each "[$]" in the text becomes a line break: "A[$]B" is shared as two lines.
    const std::string text = Manager::strReplace(AppData::getString("TWEET_TEXT"), "[$]", "\n");
    const std::string picture = Manager::getPathTweetImage();
    NativeLauncher::nativeLaunch("onTwitter", text.c_str(), "", picture.c_str(), 0, 0, 0);
}

// True tells eventFromView that the event is dealt with. The call of chain.handle in the condition
// does the work as well as the test, so the last branch runs after the chain has handled its
// event.
bool GameMenuTopScene::migrationEvent(const std::string& event) {
    MigrationSendingChain chain(this, migrationPanel, migrationConfirmPanel, migrationCompletePanel,
                                migrationFinishPanel);
    if (event == "backToTopFromMigration" || event == "onPostUserDataNgSend") {
        chain.removeAll();
        backToMenu();
    } else if (event == "onPostDataBackupComplete") {
        chain.rebuildMenu();
        getUserPinCode();
    } else if (!chain.handle(event)) {
        return false;
    } else if (event == "finishMigration" || event == "backToSplashFromMigration") {
        menuBusy = false;
    }
    return true;
}

void GameMenuTopScene::eventFromView(const std::string& event, engine::Ref* sender) {
    if (event == "onMenu") {
        onMenu(sender);
    } else if (event == "closeGirlSearchPopup") {
        closeGirlSearchPopup();
    } else if (event == "backToTopFromItemList") {
        removePanel(itemListPanel);
        backToMenu();
    } else if (event == "backToTopFromSettings") {
        removePanel(settingsPanel);
        backToMenu();
    } else if (event == "backToTopFromSystemSettings") {
        removePanel(systemSettingsPanel);
        backToMenu();
    } else if (migrationEvent(event)) {
    } else if (event == "backToTopFromAlbum") {
        removePanel(albumPanel);
        backToMenu();
    } else if (event == "onCloseInfo") {
        closeInfoPopup();
        backToMenu();
    } else if (event == "onGetInfoWebVersionComplete") {
        forward(getHostedPanel(OverlayTag::kInfo), event);
    } else if (event == "onCloseHelp") {
        closeHelpPopup();
        backToMenu();
    } else if (event == "onCloseAgreement") {
        closeAgreementPopup();
        backToMenu();
    } else if (event == "onGetTweetTextComplete") {
        // Sharing takes two answers in turn: the text's arrival requests the picture, and the
        // picture's arrival calls share.
        DataServer::getInstance()->getTweetImage();
    } else if (event == "onGetTweetImageComplete") {
        share();
    } else if (event == "onGotoCheckPlay" || event == "onGetResMusicSizeComplete" || event == "onGetResMusic" ||
               event == "cancelGetResMusic" || event == "onRequestResourceComplete") {
        forward(settingsPanel, event);
    } else if (event == "onStaminaRecoveredByItem" || event == "onMemberUpedByItem") {
        forward(itemListPanel, event);
    } else if (event == "closeProfilePopup") {
        menuBusy = false;
    } else if (event == "onCheckUserRegComplete") {
        // The profile has no member, so its panel is found by tag, first the layer and then the
        // panel in it; if the panel is absent or no BaseNode, the cast gives null and forward does
        // nothing.
        if (engine::Node* layer = getChildByTag(OverlayTag::kProfile))
            forward(dynamic_cast<BaseNode*>(layer->getChildByTag(OverlayTag::kProfilePanel)), event);
    }
}
