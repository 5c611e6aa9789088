// The small kit every screen shares: pictures, picture buttons, labels, short number texts, a
// particle burst and a page's own pop-up layer. A picture that cannot be loaded is an empty sprite
// of no size (never a null node), so it takes no touches and callers never test for null.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Label.h"

namespace engine {
class Layer;
class Menu;
class MenuItem;
class MenuItemImage;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}  // namespace engine

class BaseNode;

namespace widgetpictures {

// ---------------------------------------------------------------------------------- pictures

// The sprite of a picture file, or an empty sprite when the file is missing.
engine::Sprite* pictureOrEmpty(const std::string& path);
// A picture (empty when missing) at the position on the parent, at depth z.
engine::Sprite* addPicture(engine::Node* parent, const std::string& path, const engine::Vec2& position, int z);
// Whether a picture file can be used (found and of positive width).
bool exists(const std::string& path);
// Gives the sprite the whole texture of the file through the texture cache, scaled to the width
// (a width of 0 leaves the scale as it is); answers false and leaves the sprite empty (no texture,
// no size) when the file is missing.
bool loadInto(engine::Sprite* sprite, const std::string& path, float width = 0.0f);
// The picture's path as its texture knows it, empty when the sprite shows none.
std::string pictureOf(const engine::Sprite* sprite);
// Scales the node so that its content width becomes the width (no change for a width of 0).
void fitWidth(engine::Node* node, float width);
// Adds the numbered selection-order frame ("image/lesson/frame_select_%d.png", scale 1.14, z 2)
// under the tag unless the owner already has one.
void addSelectedOrderFrame(engine::Node* owner, int order, int tag);
// The rarity icon of a card ("image/system/icon_n.png" … "icon_ur.png"; the "plus" picture for an
// evolved card, status other than 0). Rarities outside 2 to 4 show as N.
std::string rarityIcon(int rare, int status);
// The attribute icon of a card: cool (2), fine (3), otherwise cute.
const char* cardAttributeIcon(int type);
// The colour of a card's level text (six hex digits) by its attribute: cool (2), fine (3),
// otherwise cute.
const char* levelColour(int type);
// A card's level as it is shown: "Lv." and the number.
std::string levelText(int level);
// The name a picture button takes after its picture: the file's name without folder and
// extension ("image/home/btn_live.png" gives "btn_live"), so scripts can tap it by name.
std::string nameAfterPicture(const std::string& path);
// Removes the owner's child under the tag, if there is one.
void removeChildWithTag(engine::Node* owner, int tag);

// ----------------------------------------------------------------------------------- buttons

// The picture button: its pressed picture is its normal one, it is named after its picture
// (nameAfterPicture), and a picture that cannot be loaded gives a button of no size that still
// calls back.
engine::MenuItemImage* imageButton(const std::string& picture, const std::function<void(engine::Ref*)>& onTap);
// The picture button with the item tag, alone in a menu (the menu is never missing).
engine::Menu* buttonMenu(const std::string& picture, std::function<void(engine::Ref*)> onTap, int itemTag);
// The item of such a menu.
engine::MenuItem* buttonOf(engine::Menu* menu, int itemTag);
// The picture button with the tag, alone in a menu placed at the position and added to the parent
// at depth z. Answers the button (the menu is its parent).
engine::MenuItemImage* addImageButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                                      int z, int tag, const std::function<void(engine::Ref*)>& onTap);
// Gives a picture button one picture for its normal and pressed states (null is ignored).
void setButtonPicture(engine::MenuItemSprite* button, const std::string& path);

// ------------------------------------------------------------------------------------ labels

// A label of the common fonts (bold: Manager::getCommonLbl2, else getCommonLbl) with its box,
// horizontal alignment and text colour (six hex digits); vertically centred.
engine::Label* label(bool bold, int size, engine::TextHAlignment align, const engine::Size& box,
                     const std::string& colour, const std::string& text);
// The same with an outline of the colour and width.
engine::Label* outlined(bool bold, int size, engine::TextHAlignment align, const engine::Size& box,
                        const std::string& colour, const std::string& outlineColour, int outlineWidth,
                        const std::string& text);
// A label of the shared factories given its text, colour (six hex digits), alignment and box, and
// added to the parent at the position (its lower-left corner) and depth z.
engine::Label* addLabel(engine::Node* parent, engine::Label* label, const std::string& text, const std::string& colour,
                        engine::TextHAlignment align, const engine::Size& box, const engine::Vec2& position, int z);
// A text drawn twice at one place: the first label in its own colour without the highlighted
// letters, a second one from the same factory in the highlight colour with only them. Letter
// positions count the text's letters from 0; a hidden letter keeps its place.
void twoColour(engine::Node* parent, const std::function<engine::Label*()>& makeLabel, const std::string& text,
               const std::string& highlightColour, const std::function<bool(int)>& highlighted,
               const engine::Vec2& position, int z);
// A text of our own format with one int (or one double).
std::string formatInt(const char* format, int value);
std::string formatDouble(const char* format, double value);

// ------------------------------------------------------------------------- effects, pop-ups

// A one-shot particle effect of the ".plist" at the point on the parent, removed when finished
// (nothing when the file cannot be read).
void burst(engine::Node* parent, const std::string& plist, const engine::Vec2& at, int z, float scale = 1.0f);
// A page's own pop-up: a colour layer (30, 30, 30) with the alpha over the visible size, added to
// the page at z 999999999 under the tag (0: none), that claims and swallows every touch, and in it
// a plain layer of the visible size that carries the content. Answers the inner layer.
engine::Layer* addPopupLayer(BaseNode* page, uint8_t alpha, int tag);
// The inner layer's entrance: from scale 0 to 1 over 0.1 s.
void popIn(engine::Node* inner);

}  // namespace widgetpictures
