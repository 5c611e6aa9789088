#include "scenes/ranking/RankingPanelParts.h"

#include <filesystem>

#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "app/Manager.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"

using namespace engine;

namespace rankingparts {

MenuItemImage* pictureButton(const std::string& picture, const std::function<void(Ref*)>& callback) {
    auto* item = MenuItemImage::create(picture, picture, callback);
    item->setName(std::filesystem::path(picture).stem().string());
    return item;
}

Menu* buttonMenu(MenuItemImage* item, const Vec2& position) {
    item->setPosition(Vec2::ZERO);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(position);
    return menu;
}

Sprite* pictureOrEmpty(const std::string& path) {
    Sprite* sprite = Sprite::create(path);
    return sprite ? sprite : Sprite::create();
}

Layer* addBlockingContent(BaseNode* panel) {
    const Size size = panel->visibleSize;
    LayerColor* blocker = LayerColor::create(Color4B(0, 0, 0, 0), size.width, size.height);
    panel->addChild(blocker, 1);
    Base::addTouchBlocker(blocker);
    Layer* content = Layer::create();
    content->setContentSize(size);
    blocker->addChild(content, 1);
    panel->contentLayer = content;
    return content;
}

bool passNavigation(BaseNode* panel, const std::string& event) {
    static const char* const kPassed[] = {"gotoRankingBanner",      "gotoRankingChara",  "gotoRankingCharaChange",
                                          "gotoRankingGroup",       "gotoRankingGroupChange", "showRankingSearch",
                                          "onGetCheersEventRankingCharaComplete"};
    for (const char* name : kPassed) {
        if (event != name) continue;
        if (panel->ownerBase) panel->ownerBase->eventFromView(event, nullptr);
        return true;
    }
    return false;
}

void openFavourites(BaseNode* panel, bool groups) {
    DataUser* user = DataUser::getInstance();
    user->rankingPage = 1;
    if (groups) {
        user->rankingGroupViewMode = 2;
        user->rankingGroupId = -1;
        panel->hideNodes("gotoRankingGroup");
    } else {
        user->rankingCharaViewMode = 2;
        user->rankingGirlId = -1;
        panel->hideNodes("gotoRankingChara");
    }
}

int listMode(BaseNode* panel, Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    panel->btnEffect(node);
    const int tag = node ? node->getTag() : 0;
    if (tag == 1 || tag == 2) openFavourites(panel, tag == 2);
    if (tag == 3) panel->eventFromView("showRankingSearch", nullptr);
    return tag;
}

void addPassiveTouchListener(BaseNode* panel) {
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    listener->onTouchCancelled = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);
}

Label* idolNameLabel(const std::string& name) {
    auto make = [&](int size) {
        Label* label = Manager::getCommonLbl2(size);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setTextColor(Manager::hexToColor("333333", 255));
        label->setAdditionalKerning(-1);
        label->setLineHeight(17);
        label->setLineBreakWithoutSpace(true);
        label->setString(name);
        return label;
    };
    Label* label = make(18);
    label->setDimensions(0, 50);
    if (label->getContentSize().width < 105.0f) return label;
    label = make(14);
    label->setDimensions(100, 50);
    return label;
}

}  // namespace rankingparts
