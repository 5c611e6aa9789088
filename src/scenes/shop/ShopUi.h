// Building blocks shared by the shop's panels: named picture buttons, the vertical lists, the
// touch blockers around a list, labels and the weekday of today.
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Menu.h"

class BaseNode;

namespace engine {
class Label;
class LayerColor;
class Node;
class Sprite;
enum class TextHAlignment;
}  // namespace engine

namespace shopui {

// The full path of a downloaded picture.
std::string serverPath(const std::string& name);
// The sprite of a downloaded picture (an empty sprite when it is missing).
engine::Sprite* serverPicture(const std::string& name);
// A one-item menu holding a picture button (the same picture pressed) with the tag, the menu named
// after the button's handler so that scripts find it.
engine::Menu* pictureButton(const std::string& path, int tag, const char* name, const engine::ccMenuCallback& onTap);
// The label made by a label factory (a plain one when it fails), coloured, boxed, aligned and
// anchored at its lower-left corner.
engine::Label* label(engine::Label* made, const std::string& colour, float width, float height,
                     engine::TextHAlignment alignment);
// A vertical scroll view of the size without bounce showing the layout (its inner size), anchored
// at (0, 0) at the position, scrolled to the top.
engine::Node* verticalList(const engine::Size& size, engine::Node* layout, const engine::Vec2& position);
// The frame of a full-screen shop panel: its transparent colour layer of the visible size at z 0
// (the panel's content layer, with the touch shield, since hidden purchase agents lie behind the
// panels), the header picture at (240, 598) and the back button "image/system/btn_back.png" (menu
// "onBack") at (50, H - 43), both in the left slide list.
engine::LayerColor* addPanelFrame(BaseNode* panel, const std::string& header, const engine::ccMenuCallback& onBack);
// Today (local date) is a Sunday by Manager::getDayOfWeek.
bool isSunday();

}  // namespace shopui
