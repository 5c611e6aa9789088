/*
 * Shows four numbered pages through a single web view, with one frame picture and one tab button
 * per page. The whole panel is built inside init, which also starts loading the first page. After
 * that onTab alone moves between pages, keeping currentTab, the tab pictures, the visible frame
 * and the loaded address in step.
 */
#include "widgets/NodeCommonAgreement.h"

#include <string>

#include "app/Manager.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace {

// Page n (1 to 4): its path, frame and tab pictures; tab x positions are fixed numbers.
const float kTabX[NodeCommonAgreement::kTabCount] = {198, 390, 580, 772};

// Tabs count from 0 but names from 1: tab 0 gives "/agree1.html" and tab 3 "/agree4.html".
std::string numbered(const char* prefix, int tab, const char* suffix) {
    return prefix + std::to_string(tab + 1) + suffix;
}
std::string pagePath(int tab) { return numbered("/agree", tab, ".html"); }
std::string framePicture(int tab) { return numbered("image/another/popup_kiyaku", tab, ".png"); }
std::string tabPicture(int tab, bool on) { return numbered("image/another/txt_kiyaku", tab, on ? "_on.png" : "_off.png"); }

}  // namespace

NodeCommonAgreement* NodeCommonAgreement::createWithParent(Base* owner) {
    NodeCommonAgreement* panel = create();
    // The owner is set only after init has built the panel, so setUpUi must not rely on ownerBase.
    if (panel) panel->ownerBase = owner;
    return panel;
}

NodeCommonAgreement* NodeCommonAgreement::create() { return createWithInit<NodeCommonAgreement>(); }

bool NodeCommonAgreement::init() {
    if (!BaseNode::init()) return false;
    setName("NodeCommonAgreement");
    closeEvent = "onCloseAgreement";
    linkForm = weblinks::LinkForm::Plain;
    getSize();
    setUpUi();
    scheduleUpdate();
    return true;
}

void NodeCommonAgreement::initValues() {}

void NodeCommonAgreement::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* base = addBaseLayer();
    for (int i = 0; i < kTabCount; ++i) {
        frames[i] = widgetpictures::pictureOrEmpty(framePicture(i));
        frames[i]->setPosition(w / 2, h / 2);
        frames[i]->setVisible(i == 0);
        base->addChild(frames[i], 0);
    }
    // Anchored at its bottom centre, the view covers heights 80 to 500 whatever the screen height.
    addWebView(base, Vec2(w / 2, 80), Vec2(0.5f, 0.0f), Size(900, 420));
    loadPage(pagePath(0));
    currentTab = 0;
    for (int i = 0; i < kTabCount; ++i) {
        const std::string picture = tabPicture(i, i == 0);
        tabButtons[i] = MenuItemImage::create(picture, picture, [this](Ref* sender) { onTab(sender); });
        tabButtons[i]->setTag(i);
        Menu* menu = Menu::create(tabButtons[i], nullptr);
        menu->setPosition(kTabX[i], h - 96);
        base->addChild(menu, 3);
    }
    addCloseButton(base, Vec2(w - 60, h - 40));
}

void NodeCommonAgreement::onTab(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    const int tab = button->getTag();
    // The tag indexes the arrays below, hence the range test; stopping at the current tab avoids
    // loading its page again.
    if (tab < 0 || tab >= kTabCount || tab == currentTab) return;
    Manager::playSE("se_btn_positive", true);
    currentTab = tab;
    for (int i = 0; i < kTabCount; ++i) {
        widgetpictures::setButtonPicture(tabButtons[i], tabPicture(i, i == tab));
        frames[i]->setVisible(i == tab);
    }
    loadPage(pagePath(tab));
}
