/*
 * Reads a card's leader skill from the master data, names the team button pictures and makes the
 * labels.
 */
#include "scenes/lesson/LessonTeamParts.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "platform/Label.h"

using records::intOf;
using records::textOf;

namespace lessonteam {

LeaderSkill leaderSkillOf(const Record& masterCard) {
    LeaderSkill skill;
    const int table = intOf(masterCard, "CAPTAIN_SKILL_ID");
    if (table == 0) {
        skill.none = true;
        skill.name = "なし";
        return skill;
    }
    const Record row = DataMaster::getInstance()->getCaptainSkill(table, intOf(masterCard, "CAPTAIN_SKILL_SUB_ID"));
    // An "ID" of -1 stands for a row not found; none stays false, so text() gives the notice, not
    // the empty name.
    if (intOf(row, "ID") == -1) {
        skill.detail = "※このバージョンでは対応していません";
        return skill;
    }
    skill.name = textOf(row, "NAME");
    skill.detail = textOf(row, "DETAIL");
    return skill;
}

std::string teamButtonPicture(int index, bool lit) {
    // The index counts from 0 but the pictures from 1: index 0, lit, gives
    // "image/lesson/btn_team1_on.png".
    return "image/lesson/btn_team" + std::to_string(index + 1) + (lit ? "_on.png" : "_off.png");
}

engine::Label* addTeamLabel(engine::Node* parent, bool bold, int size, const std::string& text,
                            const engine::Vec2& position, const engine::Size& box, engine::TextHAlignment align,
                            float kerning, int z) {
    engine::Label* label = bold ? Manager::getCommonLbl2(size) : Manager::getCommonLbl(size);
    label->setString(text);
    label->setTextColor(Manager::hexToColor("333333", 255));
    label->setDimensions(box.width, box.height);
    label->setHorizontalAlignment(align);
    label->setAdditionalKerning(kerning);
    label->setPosition(position);
    // With no parent the label comes back unattached, and the caller has to add it to a node.
    if (parent) parent->addChild(label, z);
    return label;
}

}  // namespace lessonteam
