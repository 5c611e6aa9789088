// Pieces shared by the point-event panels: the number lines with their units, centred figures,
// the event's server pictures, and the tap catchers around a list window.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Geometry.h"

#include <functional>

class BaseNode;

namespace engine {
class Label;
class LayerColor;
class Node;
class Ref;
class Sprite;
}  // namespace engine

namespace eventparts {

// A figure and its unit as one centred line at the point of the parent (its centre by default):
// the figure in size 18, the unit in size 13 lowered by 4, both "363636". An empty unit gives the
// figure alone.
void numberLine(engine::Node* parent, const std::string& number, const std::string& unit);
void numberLine(engine::Node* parent, const std::string& number, const std::string& unit, const engine::Vec2& centre);
// One centred label of size 18 in "363636", width wide and 30 high, centred on the point, named.
engine::Label* centredLabel(engine::Node* parent, const std::string& text, const engine::Vec2& centre,
                            const std::string& name, float width = 300);
// The downloaded picture of a name with the event's number ("image/event/score/%d/...").
std::string serverPicture(const char* format, int eventId);
// The frame of a full-screen list panel: its transparent base layer of the visible size (kept as
// the panel's content layer; it swallows every touch), the downloaded background "image/bg/<name>"
// anchored at (0, 0), and the header picture at (240, H - 50) and the back button at (80, H - 50),
// both z 3 on the panel's left list. Answers the base layer.
engine::LayerColor* addListPanelFrame(BaseNode* panel, const std::string& backgroundName, const char* header,
                                      std::function<void(engine::Ref*)> onBack);
// A list panel's back button: ignored while a slide runs; else "se_btn_negative", the press
// effect and the slide-out that delivers "onBack" to the panel.
void slideOutOnBack(BaseNode* panel, engine::Ref* sender);
// A home panel's button that leaves by sliding: "se_btn_positive", the press effect, then the
// slide-out that delivers the event to the panel.
void slideOutFor(BaseNode* panel, engine::Ref* sender, const std::string& event);
// The event's rule pages on the panel ("onRuleEnd" comes back to it), the owner's header and home
// button hidden meanwhile; their end shows both again and slides the panel back in.
void openRulePages(BaseNode* panel, int ruleId);
void endRulePages(BaseNode* panel);
// The list shields (listshields::addAround) above and below a list window from y to
// y + viewHeight, at z 1 of the parent, unnamed; a tap on them logs "dmy".
void addTapCatchers(engine::Node* parent, float visibleWidth, float y, float viewHeight);


// The level plate of a leader card under its icon: "image/live/img_levelback_cool.png" for the
// card's "TYPE" 2, "_fine" for 3, else "_cute", at the plate point (z 2), and "l%d" of the level in
// the type's bitmap font, centred in a box 98 wide at the level point (z 2).
void addLevelPlate(engine::Node* parent, int masterCharaId, int level, const engine::Vec2& plateAt,
                   const engine::Vec2& levelAt);


// The texts of a card's skill at level 1 of 10 ("SKILL_ID" picks the table, "SKILL_SUB_ID" the
// skill): "なし" and no detail for table 0; no name and the notice of this version for a skill not
// in the tables; else the name with "（Lv.1/10）" and the skill's detail.
struct SkillTexts {
    std::string name;
    std::string detail;
};
SkillTexts skillTextsOf(const Record& masterCard);
// Fills the card information frame for the master card: its name, attribute and rarity icons, the
// four initial stats, the skill and the leader skill (the frame's children are replaced).
void fillCardInfo(engine::Node* frame, int masterCharaId);

// The main reward's show case on a reward panel's left: the frame "image/event/frame_reward_main.png"
// at (270, H - 353) (z 3) with the row's "TITLE" (size 20, "363636", centred in 369 × 30 at (0, 10)),
// and at the frame's place (z 2) the two faces of the row's "IMG" card with their shadow (status 0
// shown, status 1 hidden), scaled and named. The frame, then the faces, join the left nodes.
struct RewardShowcase {
    engine::Sprite* frame = nullptr;
    engine::Label* title = nullptr;
    engine::Sprite* faces[2] = {nullptr, nullptr};
};
RewardShowcase addRewardShowcase(engine::Node* layer, float visibleHeight, const Record& row, float cardScale,
                                 const char* const (&faceNames)[2], std::vector<engine::Node*>& leftNodes);
// Turns the show case over to the row: the incoming face takes the row's unevolved picture (its
// child of tag 1); the outgoing face folds away (0.1 s to -scale wide, 0.05 s to none, then hidden
// at its scale) while the incoming one opens after 0.15 s (shown, 0.05 s from none to its scale).
void turnRewardShowcase(engine::Sprite* incoming, engine::Sprite* outgoing, const Record& row, float cardScale);

}  // namespace eventparts
