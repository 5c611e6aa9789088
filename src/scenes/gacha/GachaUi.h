// Building blocks of the gacha screens: labels of the common font with their colours, picture
// buttons alone in a menu, pictures that are never null, and the pop-up layers the gacha scenes
// make themselves (a dim colour layer that swallows every touch, with a pop-in layer on it).
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"

namespace engine {
class Label;
class Layer;
class LayerColor;
class Menu;
class MenuItemImage;
class Node;
class Ref;
class Sprite;
enum class TextHAlignment;
}  // namespace engine

class Base;

namespace gachaui {

// printf-style text of the screens' own formats.
std::string format(const char* fmt, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Manager::getCommonLbl(size) in the colour, box and horizontal alignment (vertically top).
engine::Label* label(int size, const std::string& colourHex, float width, float height,
                     engine::TextHAlignment align);
// The same, centred both ways.
engine::Label* centredLabel(int size, const std::string& colourHex, float width, float height);
// A white outline of two points.
void whiteOutline(engine::Label* label);

// The picture, or an empty sprite when the file is missing.
engine::Sprite* picture(const std::string& path);
// The downloaded copy (Manager::getPathServerImage) when that file exists, else the engine path.
std::string serverOrEngine(const std::string& name);

// One picture button (the same picture pressed) in its own menu at the position; the menu is
// added to the parent at z, the button carries the tag and is named after the picture's file
// name without its extension ("btn_gacha2_1"), so that scripts can tap it by name.
engine::MenuItemImage* addButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                                 int z, int tag, std::function<void(engine::Ref*)> onTap);

// The scenes' own pop-up: a colour layer (30, 30, 30, 170) of the visible size added to the scene
// at z (and tag), swallowing every touch; on it a full-screen layer that grows from 0 to 1 in
// 0.1 s, which the caller fills.
engine::Layer* addPopupLayer(Base* scene, int z, int tag, engine::LayerColor** dimLayer = nullptr);

}  // namespace gachaui
