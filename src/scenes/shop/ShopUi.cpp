/*
 * Supplies the shop's panels with configured nodes, which they then place and attach.
 * addPanelFrame goes further and writes to the panel it is given, storing its content layer and
 * filling its left slide list, so a panel calls it before starting its slide-in.
 */
#include "scenes/shop/ShopUi.h"

#include <ctime>

#include "app/Manager.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

namespace shopui {

std::string serverPath(const std::string& name) { return Manager::getPathServerImage(name); }

engine::Sprite* serverPicture(const std::string& name) { return widgetpictures::pictureOrEmpty(serverPath(name)); }

engine::Menu* pictureButton(const std::string& path, int tag, const char* name, const engine::ccMenuCallback& onTap) {
    auto* item = engine::MenuItemImage::create(path, path, onTap);
    // The tag sits on the item, not on the menu, because the item is what reaches the handler as
    // sender.
    item->setTag(tag);
    // The null pointer ends the variable argument list.
    auto* menu = engine::Menu::create(item, nullptr);
    menu->setName(name);
    return menu;
}

engine::Label* label(engine::Label* made, const std::string& colour, float width, float height,
                     engine::TextHAlignment alignment) {
    engine::Label* l = made ? made : engine::Label::create();
    l->setTextColor(Manager::hexToColor(colour, 255));
    l->setDimensions(width, height);
    l->setHorizontalAlignment(alignment);
    l->setAnchorPoint(engine::Vec2::ZERO);
    return l;
}

engine::Node* verticalList(const engine::Size& size, engine::Node* layout, const engine::Vec2& position) {
    auto* view = engine::ui::ScrollView::create();
    view->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setContentSize(size);
    // Copied from the layout, which must therefore have its final size before this function is
    // called.
    view->setInnerContainerSize(layout->getContentSize());
    view->setAnchorPoint(engine::Vec2::ZERO);
    view->setPosition(position);
    view->addChild(layout);
    // Comes last, since where the top lies depends on both the view's size and the inner size.
    view->jumpToTop();
    return view;
}

engine::LayerColor* addPanelFrame(BaseNode* panel, const std::string& header, const engine::ccMenuCallback& onBack) {
    const engine::Size size = panel->visibleSize;
    auto* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    Base::addTouchBlocker(layer);
    panel->addChild(layer, 0);
    // The diamond and campaign panels take a set contentLayer as the sign that they are already
    // built.
    panel->contentLayer = layer;

    engine::Sprite* picture = widgetpictures::pictureOrEmpty(header);
    picture->setPosition(240, 598);
    layer->addChild(picture, 1);
    panel->leftNodes.push_back(picture);
    engine::Menu* back = pictureButton("image/system/btn_back.png", 1, "onBack", onBack);
    back->setPosition(50, size.height - 43);
    layer->addChild(back, 2);
    panel->leftNodes.push_back(back);
    return layer;
}

bool isSunday() {
    const std::tm today = engine::Clock::localTime(engine::Clock::now());
    // std::tm counts years from 1900 and months from 0, so January 2024 is held as 124 and 0 and
    // passed on as 2024 and 1.
    return Manager::getDayOfWeek(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday) == 0;
}

}  // namespace shopui
