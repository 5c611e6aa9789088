/*
 * Builds labels, pictures and buttons on a parent or panel the caller supplies, and starts the
 * slides that take a panel out or bring it back. The panel helpers work through state kept on the
 * BaseNode: its content layer, its list of left nodes, its animating flag and its owner. The card
 * helpers look up master data by card id and draw from the record they get. The two faces made by
 * addRewardShowcase are what turnRewardShowcase later swaps, the caller saying which one comes in
 * and which goes out.
 */
#include "scenes/event/EventParts.h"

#include <cstdio>
#include <vector>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/Node.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonTeamParts.h"
#include "widgets/ListShields.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonRule.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace eventparts {

void numberLine(Node* parent, const std::string& number, const std::string& unit) {
    // The centre is half the parent's content size, so the parent must have its final size before
    // this call.
    const Size size = parent->getContentSize();
    numberLine(parent, number, unit, Vec2(size.width / 2, size.height / 2));
}

void numberLine(Node* parent, const std::string& number, const std::string& unit, const Vec2& centre) {
    Label* figure = Manager::getCommonLbl(18);
    figure->setTextColor(Manager::hexToColor("363636", 255));
    figure->setString(number);
    parent->addChild(figure, 2);
    // Figure and unit are gathered in one list so that they are centred as a pair. With an empty
    // unit the list holds the figure alone and unitLabel stays null.
    std::vector<Label*> line = {figure};
    Label* unitLabel = nullptr;
    if (!unit.empty()) {
        unitLabel = Manager::getCommonLbl(13);
        unitLabel->setTextColor(Manager::hexToColor("363636", 255));
        unitLabel->setString(unit);
        parent->addChild(unitLabel, 2);
        line.push_back(unitLabel);
    }
    Manager::setTextAlignMultiLbl(line, centre, 1);
    // The shift is relative to the Y that the alignment has just set, so it has to come after that
    // call.
    if (unitLabel) unitLabel->setPositionY(unitLabel->getPositionY() - 4);
}

Label* centredLabel(Node* parent, const std::string& text, const Vec2& centre, const std::string& name, float width) {
    Label* label = Manager::getCommonLbl(18);
    label->setTextColor(Manager::hexToColor("363636", 255));
    label->setDimensions(width, 30);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setString(text);
    label->setName(name);
    // Half the box is taken off the point to get its lower left corner: width 300 around (240,
    // 100) gives (90, 85).
    label->setPosition(centre.x - width / 2, centre.y - 15);
    parent->addChild(label, 2);
    return label;
}

std::string serverPicture(const char* format, int eventId) {
    char name[128];
    // The format must take exactly one int, as eventId is the only argument. A result longer than
    // 127 characters is cut to fit the buffer.
    std::snprintf(name, sizeof name, format, eventId);
    return Manager::getPathServerImage(name);
}

LayerColor* addListPanelFrame(BaseNode* panel, const std::string& backgroundName, const char* header,
                              std::function<void(Ref*)> onBack) {
    const float w = panel->visibleSize.width;
    const float h = panel->visibleSize.height;
    // Alpha 0 draws nothing; the layer is there to carry the children and the touch blocker.
    auto* layer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    panel->addChild(layer, 0);
    panel->contentLayer = layer;
    Base::addTouchBlocker(layer);
    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/" + backgroundName));
    background->setAnchorPoint(Vec2::ZERO);
    layer->addChild(background, 0);
    Sprite* headerPicture = widgetpictures::pictureOrEmpty(header);
    headerPicture->setPosition(240, h - 50);
    layer->addChild(headerPicture, 3);
    // The header and the back button join the left nodes, while the background stays out of that
    // list.
    panel->leftNodes.push_back(headerPicture);
    // The handler is moved into the menu, so onBack must not be used below this line.
    Menu* back = widgetpictures::buttonMenu("image/system/btn_back.png", std::move(onBack), 0);
    back->setPosition(80, h - 50);
    layer->addChild(back, 3);
    panel->leftNodes.push_back(back);
    return layer;
}

void slideOutOnBack(BaseNode* panel, Ref* sender) {
    if (panel->isAnimating) {
        engine::log("Animating!!!!");
        return;
    }
    // Raised before the slide starts, so that a second tap during it ends at the check above, with
    // neither sound nor event.
    panel->isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    panel->btnEffect(dynamic_cast<Node*>(sender));
    panel->hideNodes("onBack");
}

void slideOutFor(BaseNode* panel, Ref* sender, const std::string& event) {
    Manager::playSE("se_btn_positive", true);
    panel->btnEffect(dynamic_cast<Node*>(sender));
    panel->hideNodes(event);
}

void openRulePages(BaseNode* panel, int ruleId) {
    // A null result adds no child. The pages sit at z 5 of the panel itself, not on its content
    // layer.
    if (auto* rule = NodeCommonRule::createWithParent(panel->ownerBase, panel, {{"RULE_ID", ruleId}})) panel->addChild(rule, 5);
    if (!panel->ownerBase) return;
    panel->ownerBase->setCommonHeaderVisible(false);
    panel->ownerBase->setHomeBtnVisible(false);
}

void endRulePages(BaseNode* panel) {
    // Only the header and home button depend on an owner; the slide back in runs either way.
    if (panel->ownerBase) {
        panel->ownerBase->setCommonHeaderVisible(true);
        panel->ownerBase->setHomeBtnVisible(true);
    }
    panel->showNodes("onEndShowNodes");
}

void addTapCatchers(Node* parent, float visibleWidth, float y, float viewHeight) {
    // The window's top edge is worked out here: y 86 with a height of 424 gives 510.
    listshields::addAround(parent, visibleWidth, y, y + viewHeight, 1, "", [](Ref*) { engine::log("dmy"); });
}


void addLevelPlate(Node* parent, int masterCharaId, int level, const Vec2& plateAt, const Vec2& levelAt) {
    // One type picks both the plate and the bitmap font, so the two match. Any value other than 2
    // or 3 gets the cute plate.
    const int type = records::intOf(DataMaster::getInstance()->getCharaData(masterCharaId), "TYPE");
    const char* plate = type == 2   ? "image/live/img_levelback_cool.png"
                        : type == 3 ? "image/live/img_levelback_fine.png"
                                    : "image/live/img_levelback_cute.png";
    Sprite* back = widgetpictures::pictureOrEmpty(plate);
    back->setPosition(plateAt);
    parent->addChild(back, 2);
    Label* text = Manager::getBMTypeLbl(type);
    // The width gives the centring a box to work in, whatever the number of digits.
    text->setWidth(98);
    text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setString("l" + std::to_string(level));
    text->setPosition(levelAt);
    parent->addChild(text, 2);
}


SkillTexts skillTextsOf(const Record& masterCard) {
    const int table = records::intOf(masterCard, "SKILL_ID");
    // Table 0 means the card has no skill, so it is answered before any lookup.
    if (table == 0) return {"なし", ""};
    const Record skill = DataMaster::getInstance()->getSkill(table, records::intOf(masterCard, "SKILL_SUB_ID"), 1);
    // An "ID" of -1 is taken as a skill that was not found. The notice goes into the detail and
    // the name stays empty.
    if (records::intOf(skill, "ID") == -1) return {"", "※このバージョンでは対応していません"};
    char level[64];
    // The 1 shown here is the same fixed level that getSkill is asked for above, so the two must
    // change together.
    std::snprintf(level, sizeof level, "（Lv.%d/%d）", 1, 10);
    return {records::textOf(skill, "NAME") + level, records::textOf(skill, "DETAIL")};
}

void fillCardInfo(Node* frame, int masterCharaId) {
    if (!frame) return;
    // Clearing first lets the frame be filled again for another card without stacking labels.
    // Pointers to its earlier children must not be kept across this call.
    frame->removeAllChildren();
    const Record card = DataMaster::getInstance()->getCharaData(masterCharaId);
    Sprite* attribute = widgetpictures::pictureOrEmpty(widgetpictures::cardAttributeIcon(records::intOf(card, "TYPE")));
    attribute->setPosition(46, 332);
    frame->addChild(attribute, 2);
    Sprite* rarity = widgetpictures::pictureOrEmpty(widgetpictures::rarityIcon(records::intOf(card, "RARE"), 0));
    rarity->setPosition(110, 332);
    frame->addChild(rarity, 2);

    // Makes one left-aligned dark label on the frame and returns it, so that the caller can name
    // or restyle it. A lineHeight of 0 leaves the label's own line height alone.
    auto text = [frame](int size, const Size& box, const Vec2& at, const std::string& value, float lineHeight = 0) {
        Label* label = Manager::getCommonLbl(size);
        label->setDimensions(box.width, box.height);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setAdditionalKerning(-1);
        label->setTextColor(Color4B(16, 16, 16, 255));
        if (lineHeight > 0) label->setLineHeight(lineHeight);
        label->setString(value);
        label->setPosition(at);
        frame->addChild(label, 1);
        return label;
    };
    Label* name = text(22, Size(500, 30), Vec2(158, 312), records::textOf(card, "NAME"));
    // Replaces the dark colour the helper has just set.
    name->setTextColor(Color4B(255, 255, 255, 255));
    name->enableOutline(Manager::hexToColor("1d1d1d", 255), 2);
    name->enableShadow(Manager::hexToColor("1d1d1d", 255), Size(1, -1), 2);
    name->setName("card_name");
    // Each entry pairs a record key with its place, in two columns (x 133 and 346) and two rows (y
    // 259 and 219). A further stat needs only another entry.
    const struct {
        const char* key;
        Vec2 at;
    } stats[] = {{"LIFE_INIT", {133, 259}}, {"VOCAL_INIT", {133, 219}}, {"PERFORM_INIT", {346, 259}},
                 {"VISUAL_INIT", {346, 219}}};
    for (const auto& stat : stats) text(18, Size(500, 30), stat.at, std::to_string(records::intOf(card, stat.key)));
    const SkillTexts skill = skillTextsOf(card);
    text(18, Size(500, 30), Vec2(133, 167), skill.name)->setName("skill_name");
    // Two lines of 22 take 44, which fits the box 50 high.
    text(16, Size(400, 50), Vec2(30, 114), skill.detail, 22)->setName("skill_detail");
    const lessonteam::LeaderSkill leader = lessonteam::leaderSkillOf(card);
    text(18, Size(500, 30), Vec2(133, 67), leader.name)->setName("leader_skill_name");
    text(16, Size(500, 50), Vec2(30, 17), leader.detail, 22)->setName("leader_skill_detail");
}

RewardShowcase addRewardShowcase(Node* layer, float visibleHeight, const Record& row, float cardScale,
                                 const char* const (&faceNames)[2], std::vector<Node*>& leftNodes) {
    RewardShowcase showcase;
    showcase.frame = widgetpictures::pictureOrEmpty("image/event/frame_reward_main.png");
    showcase.frame->setPosition(270, visibleHeight - 353);
    layer->addChild(showcase.frame, 3);
    leftNodes.push_back(showcase.frame);
    showcase.title =
        widgetpictures::label(false, 20, TextHAlignment::CENTER, Size(369, 30), "363636", records::textOf(row, "TITLE"));
    showcase.title->setPosition(0, 10);
    // The title is a child of the frame, so it moves with it and needs no entry of its own in the
    // left nodes.
    showcase.frame->addChild(showcase.title, 3);
    // The status serves as the card's state, the index of its name and its slot in faces, so
    // faces[0] is the one visible at first.
    for (int status : {0, 1}) {
        Sprite* face = NodeCommonCharaButton::createCardWithShadow(records::intOf(row, "IMG"), status);
        // Lets a fade of the face reach its child sprites too.
        face->setCascadeOpacityEnabled(true);
        face->setScale(cardScale);
        // The faces are siblings of the frame, not children, so they copy its position, which must
        // be set by then. At z 2 they lie under the frame at z 3.
        face->setPosition(showcase.frame->getPosition());
        face->setVisible(status == 0);
        face->setName(faceNames[status]);
        layer->addChild(face, 2);
        leftNodes.push_back(face);
        showcase.faces[status] = face;
    }
    return showcase;
}

void turnRewardShowcase(Sprite* incoming, Sprite* outgoing, const Record& row, float cardScale) {
    // Without such a child the picture stays as it was and the turn still runs.
    if (auto* picture = dynamic_cast<Sprite*>(incoming->getChildByTag(NodeCommonCharaButton::kTagCardArt)))
        picture->setTexture(Manager::getPathServerCharaImage(records::intOf(row, "IMG"), 0, 10));
    // A turn may start while the last one is running. Stopping both faces drops the old sequence,
    // whose closing callback would otherwise hide a face that is now coming in.
    incoming->stopAllActions();
    outgoing->stopAllActions();
    const float s = cardScale;
    // The callback holds its own reference, so the sprite outlives the sequence even if it leaves
    // its parent.
    RefPtr<Sprite> out(outgoing);
    // Only the width changes. At a scale of 0.5 it runs from 0.5 through 0 to -0.5, a mirrored
    // card, and then back to 0.
    outgoing->runAction(Sequence::create(ScaleTo::create(0.1f, -s, s), ScaleTo::create(0.05f, 0, s),
                                         CallFunc::create([out, s] {
                                             // The full scale is restored and the face hidden in
                                             // the same callback, so no frame shows it at full
                                             // width again.
                                             out->setScale(s);
                                             out->setVisible(false);
                                         })));
    // Zero width keeps the incoming face unseen during the delay, even if it was left visible by
    // an interrupted turn.
    incoming->setScale(0, s);
    // The delay of 0.15 equals the outgoing 0.1 + 0.05, so one face opens just as the other
    // closes. Change these times together.
    incoming->runAction(Sequence::create(DelayTime::create(0.15f), Show::create(), ScaleTo::create(0.05f, s, s)));
}

}  // namespace eventparts
