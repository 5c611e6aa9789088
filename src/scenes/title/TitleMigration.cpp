// TitleScene: the account hand-over. The receiving side (this device takes an account over by a
// continue code), the old device after its upload, and the sending side opened from the input
// panel. Panels report and slide out; the title removes them here ("remove": the node goes and
// the member is cleared).
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "scenes/menu/MigrationSendingChain.h"
#include "scenes/menu/NodeGameMenuMigration.h"
#include "scenes/title/NodeGameMigration.h"
#include "scenes/title/TitleScene.h"

namespace {

Record finishingRequest() {
    Record request;
    request["MIGRATION_CODE"] = AppData::getString("inputContinueCode");
    request["FINISH"] = 1;
    request["DO"] = 1;
    return request;
}

Record notice(const std::string& title, const std::string& message, const std::string& selector) {
    Record description;
    description["type"] = 0;
    description["title"] = title;
    description["message"] = message;
    description["positiveSelector"] = selector;
    return description;
}

// The title's panels: anchor (0, 0) at (0, 0).
template <class Panel>
Panel* placed(Panel* panel) {
    if (panel) {
        panel->setAnchorPoint(engine::Vec2(0, 0));
        panel->setPosition(0, 0);
    }
    return panel;
}

}  // namespace

template <class Panel>
void TitleScene::removePanel(Panel*& member) {
    if (!member) return;
    member->removeFromParent();
    member = nullptr;
}

// ===================================================================================== panels

void TitleScene::showMigrationPop() {
    skipResourceDownload = false;
    if (migrationInputPanel) return;
    migrationInputPanel = placed(NodeGameMigrationInput::createWithParent(this));
    if (migrationInputPanel) addChild(migrationInputPanel);
}

void TitleScene::showMigrationConfirmPop() {
    skipResourceDownload = false;
    if (migrationConfirmPanel) return;
    migrationConfirmPanel = placed(NodeGameMigrationConfirm::createWithParent(this));
    if (migrationConfirmPanel) addChild(migrationConfirmPanel);
}

void TitleScene::showMigrationErrorPop() {
    skipResourceDownload = false;
    if (migrationErrorPanel) return;
    migrationErrorPanel = placed(NodeGameMigrationError::createWithParent(this));
    if (migrationErrorPanel) addChild(migrationErrorPanel);
}

void TitleScene::showMigrationFinishPop() {
    showPopup(notice("引き継ぎ完了", "引き継ぎが完了しました。\nゲームを楽しみください。", "onCloseMigrationFinish"));
}

void TitleScene::tapToMigration(engine::Ref*) {
    Manager::playSE("se_btn_positive", true);
    skipResourceDownload = true;
    getServerInfo();
}

// ===================================================================================== receiving side

void TitleScene::receivingSideEvent(const std::string& event) {
    if (event == "backToTitleFromMigration") {
        removePanel(migrationInputPanel);
        removePanel(migrationErrorPanel);
        removePanel(migrationConfirmPanel);
    } else if (event == "backToPopupFromMigration") {
        removePanel(migrationErrorPanel);
        showMigrationPop();
    } else if (event == "onPostMigrationCodeCheck") {
        removePanel(migrationInputPanel);
        showMigrationConfirmPop();
    } else if (event == "onPostMigrationCodeDo") {
        removePanel(migrationConfirmPanel);
        AppData::setBool("isNeedToCheckResourceManage", true);
        AppData::setBool("isNeedToCheckResourceManage4migration", true);
        Manager::gotoScene(999);
    } else if (event == "onPostMigrationCodeError") {
        removePanel(migrationInputPanel);
        removePanel(migrationConfirmPanel);
        showMigrationErrorPop();
    } else if (event == "onPostMigrationCodeDone") {
        // Sent only after a restore that completed: the hand-over may close.
        DataServer::getInstance()->postMigrationFinish(finishingRequest());
    } else if (event == "onPostMigrationCodeFinish") {
        // The code is a credential: it goes once nothing needs it, and only after the hand-over
        // is marked done, so that a stop between the two writes never leaves a hand-over under
        // way without its code.
        AppData::setBool("isMigrationDo", false);
        AppData::setString("inputContinueCode", "");
        DataUser* user = DataUser::getInstance();
        user->setUserStatus();
        user->setUserRankData();
        showMigrationFinishPop();
    } else if (event == "onCloseMigrationFinish") {
        Manager::gotoScene(1);
    } else if (event == "onCheckMigratedComplete") {
        showPopup(notice("引き継ぎ完了", "引き継ぎ完了を確認いたしました。この端末のデータを初期化致しました。",
                         "onCheckMigratedFinish"));
    } else if (event == "onCheckMigratedFinish" || event == "onCheckMigratedNone") {
        goNext();
    }
}

// ===================================================================================== sending side

void TitleScene::sendingSideEvent(const std::string& event) {
    MigrationSendingChain chain(this, menuMigrationPanel, menuMigrationConfirmPanel, menuMigrationCompletePanel,
                                menuMigrationFinishPanel);
    if (event == "backToMigrationFromMigration") {
        removePanel(menuMigrationConfirmPanel);
        chain.openMenu();
    } else if (event == "backToTopFromMigration" || event == "onPostUserDataNgSend") {
        // Once per event: a second slide-in would move the input panel a further screen width.
        backToTopFromMigration();
    } else if (event == "onGoToMigraion") {
        chain.openMenu();
        setCommonHeaderVisible(false);
    } else if (event == "onPostDataBackupComplete") {
        if (dataSavingRequested == 1) {
            getUserPinCode();
        } else if (menuMigrationPanel) {
            // A fresh menu panel shows the started data guarantee.
            chain.rebuildMenu();
        }
    } else {
        chain.handle(event);
    }
}

void TitleScene::backToTopFromMigration() {
    MigrationSendingChain(this, menuMigrationPanel, menuMigrationConfirmPanel, menuMigrationCompletePanel,
                          menuMigrationFinishPanel)
        .removeAll();
    removePanel(migrationConfirmPanel);
    if (migrationInputPanel) migrationInputPanel->showNodes("onEndShowNodes");
    setCommonHeaderVisible(true);
}
