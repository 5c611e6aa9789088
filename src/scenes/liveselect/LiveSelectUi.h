// Small picture and button helpers of the live select panels. A picture that cannot be loaded
// leaves an empty sprite of no size (never a null node), as the shared widgets do.
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Label.h"

namespace engine {
class MenuItemImage;
class Node;
class Ref;
class Sprite;
}  // namespace engine

namespace liveselect {

// Gives the sprite the whole picture at its own size (scale untouched); a missing picture
// empties it. Answers whether the picture was found.
bool setPicture(engine::Sprite* sprite, const std::string& path);
// The picture's path as its texture knows it, empty when the sprite shows none.
std::string pictureOf(const engine::Sprite* sprite);
// An image button whose pressed picture is its normal one (an empty button when the picture
// cannot be loaded).
engine::MenuItemImage* imageButton(const std::string& picture, const std::function<void(engine::Ref*)>& onTap);
// An image button whose pressed picture is its normal one, alone in a menu placed at the position
// and added to the parent at depth z. Answers the button (the menu is its parent).
engine::MenuItemImage* addImageButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                                      int z, int tag, const std::function<void(engine::Ref*)>& onTap);
// Both pictures of a button replaced by the one picture.
void setButtonPicture(engine::MenuItemImage* button, const std::string& picture);
// A picture (empty when missing) at the position on the parent, at depth z.
engine::Sprite* addPicture(engine::Node* parent, const std::string& path, const engine::Vec2& position, int z);

// A label of the shared factories given its text, colour (six hex digits), alignment and box, and
// added to the parent at the position (its lower-left corner) and depth z.
engine::Label* addLabel(engine::Node* parent, engine::Label* label, const std::string& text, const std::string& colour,
                        engine::TextHAlignment align, const engine::Size& box, const engine::Vec2& position, int z);
// The server picture of a special song's mark: its bonus row's icon, or the numbered default
// picture when the row names none.
std::string specialMusicPicture(int kind, const std::string& icon);
// The same for the kind's own bonus row of the master data.
std::string specialMusicPicture(int kind);
// "Lv." and the number.
std::string levelText(int level);

// Card and song pictures by attribute ("TYPE": 1 cute, 2 cool, 3 fine) and rarity.
const char* attributeIcon(int type);           // 0 and any other value: the all-attribute icon
const char* attributeUpMark(int type);         // any other value: the cute mark
const char* levelColour(int type);             // the colour of a card's level text

}  // namespace liveselect
