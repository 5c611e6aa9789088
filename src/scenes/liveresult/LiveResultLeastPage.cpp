/*
 * Slides an OK button in and, once it is pressed, slides it out and hands the page's next step to
 * the scene.
 */
#include "scenes/liveresult/LiveResultLeastPage.h"

#include "app/Manager.h"
#include "framework/Base.h"
#include "platform/Menu.h"

using namespace engine;

bool LiveResultLeastPage::init() {
    if (!BaseNode::init()) return false;
    getSize();
    auto* ok = MenuItemImage::create("image/live/btn_ok.png", "image/live/btn_ok.png",
                                     [this](Ref* sender) { gotoNext(sender); });
    // If the button could not be made, an empty menu stands in, so okMenu can still be placed and
    // listed.
    okMenu = ok ? Menu::create(ok, nullptr) : Menu::create();
    okMenu->setPosition(Vec2(859, 54));
    addChild(okMenu, 2, kOkMenuTag);
    rightNodes.push_back(okMenu);
    setOutPosition();
    showNodes("onEndShowNodes");
    return true;
}

void LiveResultLeastPage::gotoNext(Ref*) {
    if (isAnimating || pageState != 999) return;
    Manager::playSE("se_btn_positive", true);
    // Set before the slide starts, so a second press fails the check above and cannot send the
    // step twice.
    pageState = -1;
    hideNodes(nextEvent);
}

void LiveResultLeastPage::eventFromView(const std::string& event, Ref*) {
    receivedEvents.push_back(event);
    if (event == nextEvent && ownerBase) ownerBase->eventFromView(event, nullptr);
}
