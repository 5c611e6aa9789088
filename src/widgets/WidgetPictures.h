// Picture helpers shared by the widgets. A picture that cannot be loaded is an empty sprite of no
// size (never a null node), so it takes no touches and callers never test for null.
#pragma once

#include <string>

namespace engine {
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

namespace widgetpictures {

// The sprite of a picture file, or an empty sprite when the file is missing.
engine::Sprite* pictureOrEmpty(const std::string& path);
// Whether a picture file can be used (found and of positive width).
bool exists(const std::string& path);
// Gives the sprite the whole texture of the file through the texture cache, scaled to the width;
// answers false and leaves the sprite empty (no texture, no size) when the file is missing.
bool loadInto(engine::Sprite* sprite, const std::string& path, float width);
// Scales the node so that its content width becomes the width (no change for a width of 0).
void fitWidth(engine::Node* node, float width);
// Adds the numbered selection-order frame ("image/lesson/frame_select_%d.png", scale 1.14, z 2)
// under the tag unless the owner already has one.
void addSelectedOrderFrame(engine::Node* owner, int order, int tag);
// Gives a picture button one picture for its normal and pressed states (null is ignored).
void setButtonPicture(engine::MenuItemSprite* button, const std::string& path);
// The rarity icon of a card ("image/system/icon_n.png" … "icon_ur.png"; the "plus" picture for an
// evolved card, status other than 0). Rarities outside 2 to 4 show as N.
std::string rarityIcon(int rare, int status);
// The attribute icon of a card: cool (2), fine (3), otherwise cute.
const char* cardAttributeIcon(int type);
// The name a picture button takes after its picture: the file's name without folder and
// extension ("image/home/btn_live.png" gives "btn_live"), so scripts can tap it by name.
std::string nameAfterPicture(const std::string& path);
// Removes the owner's child under the tag, if there is one.
void removeChildWithTag(engine::Node* owner, int tag);

}  // namespace widgetpictures
