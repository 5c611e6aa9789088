/*
 * Moves the hand-over from page to page by working on the host's own members through references,
 * so the host sees each page appear and vanish there. A step removes the finished page before it
 * opens the next. handle() answers true for each event it knows, even when the page concerned is
 * not open.
 */
#include "scenes/menu/MigrationSendingChain.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "scenes/menu/NodeGameMenuMigration.h"

namespace {

template <class Panel>
void openOn(Base* host, Panel*& member) {
    if (member) return;
    member = Panel::createWithParent(host);
    // A page that could not be made leaves the member null, so a later call tries again.
    if (!member) return;
    member->setAnchorPoint(engine::Vec2(0, 0));
    member->setPosition(0, 0);
    host->addChild(member, 1);
}

template <class Panel>
void removeFrom(Panel*& member) {
    if (!member) return;
    member->removeFromParent();
    // Cleared at once, since the removal may free the page and openOn() takes a non-null member
    // for an open page.
    member = nullptr;
}

}  // namespace

void MigrationSendingChain::openMenu() { openOn(host_, menu_); }

void MigrationSendingChain::rebuildMenu() {
    // Without the removal openOn() would return early and the old page would stay.
    removeFrom(menu_);
    openOn(host_, menu_);
}

void MigrationSendingChain::removeAll() {
    removeFrom(menu_);
    removeFrom(confirm_);
    removeFrom(complete_);
    removeFrom(finish_);
}

bool MigrationSendingChain::handle(const std::string& event) {
    if (event == "onCofirmYes") {
        if (confirm_) confirm_->onConfirm();
    } else if (event == "nextFromMigration") {
        removeFrom(menu_);
        openOn(host_, confirm_);
    } else if (event == "onPostUserDataComplete") {
        removeFrom(confirm_);
        openOn(host_, complete_);
    } else if (event == "finishMigration") {
        removeFrom(complete_);
        openOn(host_, finish_);
    } else if (event == "backToSplashFromMigration") {
        removeFrom(finish_);
        Manager::gotoScene(1);
    } else if (event == "onDataSavingStart") {
        // The flag first: a backup that fails still leaves the daily backup switched on.
        AppData::setBool("isServerDataSavingStarted", true);
        DataServer::getInstance()->postDataBackup();
    } else if (event == "onDataSavingCancel") {
        // "No" of the data-guarantee question: the menu page gets its buttons back.
        if (menu_) menu_->eventFromView(event, nullptr);
    } else {
        return false;
    }
    return true;
}
