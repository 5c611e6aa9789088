// The pop-ups that the mission and panel-mission screens share: a dimmed layer over the visible
// area that swallows every touch, a content layer on it that pops in (scale 0 to 1 over 0.1 s),
// and the reward frame "image/mission/popup_mission_get.png" with its title, the reward's icon
// and "×ITEM_NUM", closed by the OK button "image/system/btn_ok.png" at (W / 2, 140) (tag 200).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "data/Record.h"

namespace engine {
class Label;
class Layer;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class BaseNode;

namespace missionpopup {

inline constexpr int kButtonTag = 200;

// The layer (30, 30, 30, alpha) of the visible size on the panel at z 999999999 under the tag,
// swallowing every touch; answers the content layer on it (not yet popped in).
engine::Layer* open(BaseNode* panel, int tag, uint8_t alpha);
// Scale 0, then to 1 over 0.1 s.
void popIn(engine::Node* content);
// A title in white with the dark grey (54, 54, 54) outline of 2 and shadow (1, -1) blur 2:
// DeBold at size 28, centred, the given width by 30.
engine::Label* titleLabel(const std::string& text, float width);
// A picture at the centre of the visible area on the content layer (an empty sprite when the file
// is missing, so its size reads 0).
engine::Sprite* addFrame(engine::Node* content, const std::string& picture, float w, float h);
// A one-item picture button named `name` at the position on the parent, z 2, tag 200.
void addButton(engine::Node* parent, const std::string& picture, float x, float y, const char* name,
               const std::function<void(engine::Ref*)>& onTap);
// The reward frame on the content layer: the title at (0, frame height - 50), the icon of the
// reward's ITEM_TYPE and ITEM_ID at size 80 at (frame width / 2, 118), "×ITEM_NUM" at (0, 38),
// and the OK button (named "onRewardOk").
void addReward(engine::Node* content, float w, float h, const std::string& title, const Record& reward,
               const std::function<void(engine::Ref*)>& onOk);
// The receive effect of a list row: a clear mask (30, 30, 30, 0) of the visible size on the panel
// at z 999999999 under the tag, swallowing every touch; "se_mission_clear"; the one-shot particle
// "particle/open_lock2.plist" at the centre of the cell in world coordinates on the panel at z 3
// (none without a cell); 1.0 s later the mask goes and then `then` runs.
void receiveEffect(BaseNode* panel, int maskTag, engine::Node* cell, std::function<void()> then);

}  // namespace missionpopup
