/*
 * Covers the areas above and below a list's window with tappable labels whose inner edges meet the
 * window's edges.
 */
#include "widgets/ListShields.h"

#include "app/Manager.h"
#include "platform/Label.h"

namespace listshields {

void addAround(engine::Node* parent, float width, float windowBottom, float windowTop, int zOrder,
               const std::string& name, const engine::ccMenuCallback& onTap) {
    // Example: a window from 200 to 900 gives centres 1300 and -200; at 800 high the shields span
    // 900 to 1700 and -600 to 200.
    for (float centreY : {windowTop + 400.0f, windowBottom - 400.0f}) {
        engine::Label* dot = Manager::getCommonLbl();
        dot->setString(".");
        dot->setDimensions(2 * width, 800);
        dot->setAlignment(engine::TextHAlignment::RIGHT, engine::TextVAlignment::BOTTOM);
        auto* shield = engine::MenuItemLabel::create(dot, onTap ? onTap : [](engine::Ref*) {});
        engine::Menu* menu = engine::Menu::createWithItem(shield);
        menu->setPosition(width / 2, centreY);
        menu->setName(name);
        parent->addChild(menu, zOrder);
    }
}

}  // namespace listshields
