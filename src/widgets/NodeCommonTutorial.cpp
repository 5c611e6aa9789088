/*
 * Builds the tutorial page for the user's current step and turns its button presses into reports.
 * onEnter calls setUpUi, which looks up the settings row, lets buildPage lay it out and adds a
 * second button at one particular step. The factory sets the owners before the node can enter, so
 * they are in place when a button reports.
 */
#include "widgets/NodeCommonTutorial.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

// Folder, downloaded, picture and frame (x, distance from the top), bold text, text size and
// place, button (distance from the top, x).
const NodeCommonPage::Look kLook = {"image/tutorial/", false, Vec2(241, 52), Vec2(112, 438),
                                    true, 24, Vec2(100, -3), 545 + 29 - 6, 895};

}  // namespace

NodeCommonTutorial* NodeCommonTutorial::createWithParent(Base* owner, Record params) {
    // A null owner node selects the scene form.
    return createWithParent(owner, nullptr, std::move(params));
}

NodeCommonTutorial* NodeCommonTutorial::createWithParent(Base* owner, BaseNode* ownerNode, Record) {
    auto* page = engine::createWithInit<NodeCommonTutorial>();
    if (!page) return nullptr;
    page->setOwners(owner, ownerNode);
    return page;
}

void NodeCommonTutorial::onEnter() {
    BaseNode::onEnter();
    getSize();
    setUpUi();
    scheduleUpdate();
}

void NodeCommonTutorial::initValues() {}

void NodeCommonTutorial::setUpUi() {
    const DataUser* user = DataUser::getInstance();
    // Read on entering: a later change of step does not alter a page already built.
    const Record page = DataMaster::getInstance()->getTutorialSettings(user->tutorialStep, user->tutorialSubStep);
    if (page.empty()) {
        removeBackdrop();
        return;
    }
    Layer* inner = buildPage(page, kLook, [this](Ref* sender) { onBtn(sender); });
    backdrop->setName("BaseNode");
    if (user->tutorialStep == 8 && user->tutorialSubStep == 3) {
        const char* picture = "image/tutorial/btn_gacha_again.png";
        // The same picture serves the normal and the pressed state.
        auto* again = MenuItemSprite::create(widgetpictures::pictureOrEmpty(picture),
                                             widgetpictures::pictureOrEmpty(picture),
                                             [this](Ref* sender) { onBtnResetM(sender); });
        Menu* menu = Menu::create(again, nullptr);
        // This is 504 below the top (545 + 29 - 70), against 568 for the page's own button in
        // kLook, so it stands 64 higher at the same x.
        menu->setPosition(895, visibleSize.height - 545 - 29 + 70);
        inner->addChild(menu, 3);
    }
}

void NodeCommonTutorial::onBtn(Ref*) {
    Manager::playSE("se_btn_positive", true);
    report("onTutorialNext");
}

void NodeCommonTutorial::onBtnResetM(Ref*) {
    Manager::playSE("se_btn_positive", true);
    report("onTutorialResetM");
}
