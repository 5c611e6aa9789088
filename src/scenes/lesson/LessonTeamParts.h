// Parts shared by the teams screen, the position change and the lesson result: the leader skill
// of a card as those screens show it, the team buttons' pictures and their labels.
#pragma once

#include <string>

#include "data/Record.h"
#include "platform/Geometry.h"

namespace engine {
class Label;
class Node;
enum class TextHAlignment;
}  // namespace engine

namespace lessonteam {

// A card's leader skill from its master row ("CAPTAIN_SKILL_ID" picks the table,
// "CAPTAIN_SKILL_SUB_ID" the row): no skill (table 0) is named "なし" with no description; a row
// that is not in the table has no name and the notice of this version as its description;
// otherwise the row's "NAME" and "DETAIL".
struct LeaderSkill {
    bool none = false;
    std::string name;
    std::string detail;
    // The one text a team page shows: "なし", or the description.
    const std::string& text() const { return none ? name : detail; }
};
LeaderSkill leaderSkillOf(const Record& masterCard);

// "image/lesson/btn_team%d_on.png" (lit) or "_off.png" of team button i (0 to 4).
std::string teamButtonPicture(int index, bool lit);

// A label of the medium (or bold) face at the size in "333333", left, centre or right aligned in
// its box, the box's lower-left corner at the position, with the letter spacing.
engine::Label* addTeamLabel(engine::Node* parent, bool bold, int size, const std::string& text,
                            const engine::Vec2& position, const engine::Size& box, engine::TextHAlignment align,
                            float kerning, int z = 1);

}  // namespace lessonteam
