// Building blocks shared by the live result pages: labels in the pages' styles, short number
// texts, particle bursts and the mark flash, picture buttons, the pages' own pop-up layers and
// their touch listener. Internal to the live result pages.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Label.h"

namespace engine {
class Event;
class Layer;
class Menu;
class MenuItem;
class Node;
class Ref;
class Touch;
}  // namespace engine

class BaseNode;

namespace resultparts {

// A label of the common fonts (bold: Manager::getCommonLbl2, else getCommonLbl) with its box,
// horizontal alignment and text colour (six hex digits); vertically centred.
engine::Label* label(bool bold, int size, engine::TextHAlignment align, const engine::Size& box,
                     const std::string& colour, const std::string& text);
// The same with an outline of the colour and width.
engine::Label* outlined(bool bold, int size, engine::TextHAlignment align, const engine::Size& box,
                        const std::string& colour, const std::string& outlineColour, int outlineWidth,
                        const std::string& text);
// A text drawn twice at one place: the first label in its own colour without the highlighted
// letters, a second one from the same factory in the highlight colour with only them. Letter
// positions count the text's letters from 0; a hidden letter keeps its place.
void twoColour(engine::Node* parent, const std::function<engine::Label*()>& makeLabel, const std::string& text,
               const std::string& highlightColour, const std::function<bool(int)>& highlighted,
               const engine::Vec2& position, int z);

// A text of our own format with one int (or one double).
std::string formatInt(const char* format, int value);
std::string formatDouble(const char* format, double value);

// The per-frame increment of a count-up over about 60 frames: gain / 60 rounded down, at least 1.
int countStep(int gain);

// A one-shot particle effect of the ".plist" at the point on the parent, removed when finished
// (nothing when the file cannot be read).
void burst(engine::Node* parent, const std::string& plist, const engine::Vec2& at, int z, float scale = 1.0f);
// The mark flash: show the node; three tints to black and back to its own colour, one to (1, 1, 1)
// and back (0.1 s each); then at once a burst of "particle/game_score.plist" at the point on the
// burst parent (z 2), the callback, and scale 3; then back to scale 1 over 0.2 s.
void flash(engine::Node* node, const engine::Color3B& ownColor, engine::Node* burstParent, const engine::Vec2& burstAt,
           const std::function<void()>& atBurst = nullptr);

// A menu holding one picture button (the same picture pressed) with the item tag; a missing
// picture gives a button without a picture, so the menu is never missing. The button is named after
// its picture's file ("btn_ok" for ".../btn_ok.png"), so that scripts tap it by name.
engine::Menu* buttonMenu(const std::string& picture, std::function<void(engine::Ref*)> onTap, int itemTag);
// The item of such a menu.
engine::MenuItem* buttonOf(engine::Menu* menu, int itemTag);

// A page's own pop-up: a colour layer (30, 30, 30) with the alpha over the visible size, added to
// the page at z 999999999 under the tag (0: none), that claims and swallows every touch, and in it
// a plain layer of the visible size that carries the content. Answers the inner layer.
engine::Layer* addPopupLayer(BaseNode* page, uint8_t alpha, int tag);
// The inner layer's entrance: from scale 0 to 1 over 0.1 s.
void popIn(engine::Node* inner);

// Pieces of the event pages. The touch prompt "image/live/txt_touch.png" at (width - 120, 34) of
// the layer (z 0), visible, still.
void addEventTouchPrompt(engine::Node* layer, float width);
// The gain-up mark (anchor (0.8, 1.0), z 3) at (505, y) of the layer.
engine::Node* addGainUpMark(engine::Node* layer, const std::string& picture, float y);
// A count of the bitmap font: right-aligned, 60 high, "0".
engine::Label* eventCountLabel(const std::string& font);
// A total: Manager::getCommonLbl2(24), centred, 60 high, white with a "404040" outline of width 2,
// letter spacing -1.
engine::Label* eventTotalLabel(const std::string& text);

// The pages' tap listener: one by one, not swallowing, bound to the node by scene-graph order;
// only the touch-began handler acts.
void listenTouches(engine::Node* node, std::function<bool(engine::Touch*, engine::Event*)> began);

}  // namespace resultparts
