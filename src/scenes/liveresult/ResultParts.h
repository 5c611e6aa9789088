// Building blocks of the live result pages of their own: the count-up step, the mark flash, the
// event pages' pieces and the pages' touch listener. The pictures, buttons, labels, number texts,
// bursts and pop-up layers they share with every screen are in widgets/WidgetPictures.h.
#pragma once

#include <functional>
#include <string>

#include "platform/Geometry.h"
#include "platform/Label.h"

namespace engine {
class Event;
class Node;
class Touch;
}  // namespace engine

namespace resultparts {

// The per-frame increment of a count-up over about 60 frames: gain / 60 rounded down, at least 1.
int countStep(int gain);

// The mark flash: show the node; three tints to black and back to its own colour, one to (1, 1, 1)
// and back (0.1 s each); then at once a burst of "particle/game_score.plist" at the point on the
// burst parent (z 2), the callback, and scale 3; then back to scale 1 over 0.2 s.
void flash(engine::Node* node, const engine::Color3B& ownColor, engine::Node* burstParent, const engine::Vec2& burstAt,
           const std::function<void()>& atBurst = nullptr);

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
