/*
 * Makes the page's small parts from the common fonts, the menu classes and the particle system.
 * The outlined label builds on the plain one, and a button is found again by the tag it was made
 * with. Nothing is kept between calls, and what is created is handed to the caller or added to the
 * given parent.
 */
#include "scenes/liveresult/GainParts.h"

#include <cstdio>

#include "app/Manager.h"
#include "platform/Menu.h"
#include "platform/Particle.h"

using namespace engine;

namespace gainparts {

Label* label(bool bold, int size, TextHAlignment align, const Size& box, const std::string& colour,
             const std::string& text) {
    Label* made = bold ? Manager::getCommonLbl2(size) : Manager::getCommonLbl(size);
    made->setAlignment(align, TextVAlignment::CENTER);
    made->setDimensions(box.width, box.height);
    made->setTextColor(Manager::hexToColor(colour, 255));
    made->setString(text);
    return made;
}

Label* outlined(bool bold, int size, TextHAlignment align, const Size& box, const std::string& colour,
                const std::string& outlineColour, int outlineWidth, const std::string& text) {
    Label* made = label(bold, size, align, box, colour, text);
    made->enableOutline(Manager::hexToColor(outlineColour, 255), outlineWidth);
    return made;
}

// The format must hold exactly one int conversion. A text longer than 127 bytes is cut off, not
// overrun; the same limit applies to formatDouble.
std::string formatInt(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string formatDouble(const char* format, double value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void burst(Node* parent, const std::string& plist, const Vec2& at, int z, float scale) {
    if (!parent) return;
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plist);
    if (!particles) return;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    particles->setScale(scale);
    parent->addChild(particles, z);
}

Menu* buttonMenu(const std::string& picture, std::function<void(Ref*)> onTap, int itemTag) {
    MenuItem* item = MenuItemImage::create(picture, picture, onTap);
    // Without the picture the item still carries its callback and tag, so buttonOf finds it as
    // usual.
    if (!item) item = MenuItem::create(onTap);
    item->setTag(itemTag);
    return Menu::create(item, nullptr);
}

MenuItem* buttonOf(Menu* menu, int itemTag) {
    // Null for a missing menu, an unknown tag or a child that is no menu item.
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(itemTag)) : nullptr;
}

}  // namespace gainparts
