// Building blocks shared by the gains page's files: labels in the page's styles, short number
// texts and particle bursts. Internal to the live result pages.
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Label.h"

namespace engine {
class Menu;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

namespace gainparts {

// A label of the common fonts (bold: Manager::getCommonLbl2, else getCommonLbl) with its box,
// horizontal alignment and text colour (six hex digits); vertically centred.
engine::Label* label(bool bold, int size, engine::TextHAlignment align, const engine::Size& box,
                     const std::string& colour, const std::string& text);
// The same with an outline of the colour and width.
engine::Label* outlined(bool bold, int size, engine::TextHAlignment align, const engine::Size& box,
                        const std::string& colour, const std::string& outlineColour, int outlineWidth,
                        const std::string& text);

// A text of our own format with one int (or one double).
std::string formatInt(const char* format, int value);
std::string formatDouble(const char* format, double value);

// A one-shot particle effect of the ".plist" at the point on the parent, removed when finished
// (nothing when the file cannot be read).
void burst(engine::Node* parent, const std::string& plist, const engine::Vec2& at, int z, float scale = 1.0f);

// A menu holding one picture button (the same picture pressed) with the item tag; a missing
// picture gives a button without a picture, so the menu is never missing.
engine::Menu* buttonMenu(const std::string& picture, std::function<void(engine::Ref*)> onTap, int itemTag);
// The item of such a menu.
engine::MenuItem* buttonOf(engine::Menu* menu, int itemTag);

}  // namespace gainparts
