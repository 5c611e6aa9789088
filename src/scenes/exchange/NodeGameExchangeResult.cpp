/*
 * Shows the card obtained in an exchange, with its picture, level, stats, skills and two buttons
 * that lead out. The data comes from DataUser::exchangeResultChara and that card's master row, so
 * the result must be stored before the panel is first entered. setUpUi reads both into members,
 * builds the labels and bars and ends with updateLabels, which fills in what depends on level and
 * skill. Either button ends in leave, which sends the scene an event naming the way out and then
 * removes the panel.
 */
#include "scenes/exchange/NodeGameExchangeResult.h"

#include <string>
#include <tuple>
#include <utility>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonTeamParts.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// Name and detail of a card's skill: "なし" without a skill, the notice for a row this version lacks.
std::pair<std::string, std::string> skillTexts(int skillTable, const Record& row) {
    // Tested first, so a card without a skill reads "なし" whatever row the lookup returned, and not
    // the notice for an unsupported skill.
    if (skillTable == 0) return {"なし", ""};
    if (intOf(row, "ID") == -1) return {"", "※このバージョンでは対応していません"};
    return {textOf(row, "NAME"), textOf(row, "DETAIL")};
}

// Types other than 2 and 3 fall back to the cute frame, so the result is never null.
const char* attributeFrame(int type) {
    switch (type) {
        case 2: return "image/lesson/frame_status_lesson_cool.png";
        case 3: return "image/lesson/frame_status_lesson_fine.png";
        default: return "image/lesson/frame_status_lesson_cute.png";
    }
}


// A value label of the status frame, by its lower-left corner.
Label* valueLabel(Node* frame, const Vec2& at, const Size& box, Label* label = nullptr) {
    if (!label) label = Manager::getCommonLbl(20);
    label->setTextColor(Manager::hexToColor("101010", 255));
    label->setAdditionalKerning(-1);
    label->setAnchorPoint(Vec2::ZERO);
    label->setDimensions(box.width, box.height);
    label->setPosition(at);
    frame->addChild(label, 2);
    return label;
}

Sprite* bar(Node* frame, const Vec2& at) {
    Sprite* sprite = widgetpictures::pictureOrEmpty("image/lesson/bar_chara_exp.png");
    // Anchored at the left end: the bar is later cut to a width with setTextureRect, and this way
    // it grows to the right from a fixed point.
    sprite->setAnchorPoint(Vec2(0, 0.5f));
    sprite->setPosition(at);
    frame->addChild(sprite, 2);
    return sprite;
}

}  // namespace

NodeGameExchangeResult* NodeGameExchangeResult::createWithParent(Base* scene) {
    auto* panel = createWithInit<NodeGameExchangeResult>();
    if (panel) panel->ownerBase = scene;
    return panel;
}

bool NodeGameExchangeResult::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameExchangeResult");
    return true;
}

// The order matters: setUpUi lays out by visibleSize and calls updateLabels, which compares
// against the lastSkillLevel set in initValues.
void NodeGameExchangeResult::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
    setListener();
}

void NodeGameExchangeResult::initValues() {
    Manager::playBGM("bgm_exchange", false, true);
    // Differs from any skill level of 0 or more, so the first updateLabels does not take its early
    // return and writes the skill texts.
    lastSkillLevel = -1;
    AppData::setBool("NOT_SHOW_EXCHANGE_INFO", true);
}

void NodeGameExchangeResult::setListener() { Base::addTouchBlocker(this); }

float NodeGameExchangeResult::barWidth(int value, int measure, bool atCap) {
    // A full bar for a capped value, and also for a measure of 0 or less, which would otherwise be
    // a division by zero. Below that it is the plain ratio: 30 of 120 gives a quarter of
    // kBarWidth. The ratio is not clamped, so value should lie between 0 and measure.
    if (atCap || measure <= 0) return kBarWidth;
    return kBarWidth * static_cast<float>(value) / static_cast<float>(measure);
}

void NodeGameExchangeResult::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    contentLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(contentLayer, 0);
    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    contentLayer->addChild(inner);
    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg_exchange.png"));
    background->setPosition(w / 2, h / 2);
    inner->addChild(background);

    DataMaster* dm = DataMaster::getInstance();
    // The card and its master row are kept in members because updateLabels reads them again.
    card = DataUser::getInstance()->exchangeResultChara;
    master = dm->getCharaData(intOf(card, "CHARA_ID"));
    const int status = intOf(card, "STATUS"), rare = intOf(master, "RARE"), level = intOf(card, "LEVEL");
    maxLevel = dm->getMaxLevelByRare(rare, status);
    // A card at its maximum has no next level to look up, so the last step is used: at level 80 of
    // 80 the lookup is for 79, at level 12 of 80 it is for 12.
    levelExp = dm->getNextExpByRare(level == maxLevel ? level - 1 : level, rare);
    // The love limit has two columns; STATUS 0 takes the first, other values take the EVO_ one.
    maxLove = intOf(master, status == 0 ? "SINMITSU_MAX" : "EVO_SINMITSU_MAX");

    const int type = intOf(master, "TYPE");
    Sprite* frame = widgetpictures::pictureOrEmpty(attributeFrame(type));
    frame->setPosition(w * 0.5f + 230, h * 0.5f + 10);
    inner->addChild(frame, 1);
    statusFrame = frame;
    Sprite* attribute = widgetpictures::pictureOrEmpty(widgetpictures::cardAttributeIcon(type));
    attribute->setPosition(46, 449);
    frame->addChild(attribute, 2);
    Sprite* rarity = widgetpictures::pictureOrEmpty(widgetpictures::rarityIcon(rare, status));
    rarity->setPosition(110, 449);
    frame->addChild(rarity, 2);

    Label* name = Manager::getCommonLbl2(22);
    name->setHorizontalAlignment(TextHAlignment::LEFT);
    name->setDimensions(500, 30);
    name->enableOutline(Manager::hexToColor("1d1d1d", 255), 1);
    name->enableShadow(Manager::hexToColor("1d1d1d", 255), Size(1, -1));
    name->setString(textOf(master, "NAME"));
    name->setAnchorPoint(Vec2::ZERO);
    name->setPosition(158, 434);
    frame->addChild(name, 2);

    // Both labels start at the same place. updateLabels moves the second one once the width of the
    // level number is known.
    levelLabel = valueLabel(frame, Vec2(138, 356), Size(0, 30));
    maxLevelLabel = valueLabel(frame, Vec2(138, 356), Size(0, 30));
    expBar = bar(frame, Vec2(288, 379));
    // Upper left, upper right, lower left, lower right. The order has to match kStats in
    // updateLabels, which fills the labels by index: LIFE, PERFORM, VOCAL, VISUAL.
    const Vec2 statPlaces[4] = {{138, 309}, {374, 309}, {138, 263}, {374, 263}};
    for (int i = 0; i < 4; ++i) statLabels[i] = valueLabel(frame, statPlaces[i], Size(0, 30));

    loveLabel = valueLabel(frame, Vec2(138, 221), Size(0, 30));
    loveLabel->setTextColor(Color4B(16, 16, 16, 255));
    loveLabel->setString(std::to_string(intOf(card, "LOVE")) + "/" + std::to_string(maxLove));
    loveBar = bar(frame, Vec2(288, 243));
    const int love = intOf(card, "LOVE");
    // The rectangle cuts the bar picture to the filled part, so it is cropped and not squeezed.
    loveBar->setTextureRect(Rect(0, 0, barWidth(love, maxLove, love == maxLove), 15));

    // Name, level and maximum are separate labels with one starting point; updateLabels lines them
    // up into a single text.
    skillNameLabel = valueLabel(frame, Vec2(160, 170), Size(0, 30));
    skillLevelLabel = valueLabel(frame, Vec2(160, 170), Size(0, 30));
    skillMaxLabel = valueLabel(frame, Vec2(160, 170), Size(0, 30));
    skillDetailLabel = valueLabel(frame, Vec2(30, 110), Size(400, 50));
    skillDetailLabel->setLineHeight(22);
    skillDetailLabel->setTextColor(Color4B(16, 16, 16, 255));

    const lessonteam::LeaderSkill captain = lessonteam::leaderSkillOf(master);
    captainNameLabel = valueLabel(frame, Vec2(160, 57), Size(500, 30));
    captainNameLabel->setString(captain.name);
    captainDetailLabel = valueLabel(frame, Vec2(30, 3), Size(500, 50));
    captainDetailLabel->setLineHeight(22);
    captainDetailLabel->setString(captain.detail);

    // Without a picture the panel is still completed, just with that place empty.
    if (Sprite* picture = NodeCommonCharaButton::createCardWithShadow(intOf(card, "CHARA_ID"), status)) {
        picture->setPosition(320, h * 0.5f - 24);
        picture->setScale(0.9f);
        inner->addChild(picture, 1);
    }

    for (const auto& [picture, x, handler] :
         {std::tuple<const char*, float, void (NodeGameExchangeResult::*)(Ref*)>{
              "image/exchange/btn_team_set.png", w - 500, &NodeGameExchangeResult::onGotoLessonTeam},
          {"image/system/btn_ok.png", w - 240, &NodeGameExchangeResult::onClose}}) {
        // The handler is copied into the capture under its own name because a structured binding
        // cannot be captured directly in C++17. The copy also outlives the loop.
        auto* item = MenuItemImage::create(picture, picture, [this, handler = handler](Ref* s) { (this->*handler)(s); });
        item->setName(widgetpictures::nameAfterPicture(picture));  // "btn_ok": scripts tap it by name
        Menu* menu = Menu::create(item, nullptr);
        item->setPosition(Vec2::ZERO);
        menu->setPosition(x, 38);
        contentLayer->addChild(menu, 3);
    }
    // Comes last, as it writes to labels and bars created above without checking them for null.
    updateLabels();
}

void NodeGameExchangeResult::updateLabels() {
    const int level = intOf(card, "LEVEL");
    levelLabel->setString(std::to_string(level));
    maxLevelLabel->setString("/" + std::to_string(maxLevel));
    // The number's width is known only after its text is set, so the "/80" part is placed
    // afterwards and follows both "5" and "75" without a gap.
    maxLevelLabel->setPositionX(levelLabel->getPositionX() + levelLabel->getContentSize().width);
    expBar->setTextureRect(Rect(0, 0, barWidth(intOf(card, "LEVEL_EXP"), levelExp, false), 15));
    static const char* const kStats[4] = {"LIFE", "PERFORM", "VOCAL", "VISUAL"};
    for (int i = 0; i < 4; ++i) statLabels[i]->setString(std::to_string(intOf(card, kStats[i])));

    const int skillLevel = intOf(card, "SKILL_LEVEL");
    // The skill lookup and texts are skipped when the level is the one already shown; the level,
    // bar and stats above are refreshed on each call.
    if (skillLevel == lastSkillLevel) return;
    lastSkillLevel = skillLevel;
    const int skillTable = intOf(master, "SKILL_ID");
    const Record row = DataMaster::getInstance()->getSkill(skillTable, intOf(master, "SKILL_SUB_ID"), skillLevel);
    const auto skill = skillTexts(skillTable, row);
    // False in the same two cases skillTexts treats specially, where a level after the text would
    // make no sense. Otherwise the three labels read as one, such as a name followed by "（Lv.",
    // "3" and "/" with the maximum.
    const bool levelled = skillTable != 0 && intOf(row, "ID") != -1;
    skillNameLabel->setString(levelled ? skill.first + "（Lv." : skill.first);
    skillLevelLabel->setString(levelled ? std::to_string(skillLevel) : "");
    skillMaxLabel->setString(levelled ? "/" + std::to_string(kSkillLevelMax) + ")" : "");
    // Each label starts where the previous one ends, so the texts must be set first and the
    // positions worked out from left to right.
    skillLevelLabel->setPositionX(skillNameLabel->getPositionX() + skillNameLabel->getContentSize().width);
    skillMaxLabel->setPositionX(skillLevelLabel->getPositionX() + skillLevelLabel->getContentSize().width);
    skillDetailLabel->setString(skill.second);
}

void NodeGameExchangeResult::leave(const char* event) {
    // The scene may drop the panel while handling the event. The extra reference keeps the object
    // alive until removeFromParent has run on it.
    RefPtr<NodeGameExchangeResult> keep(this);
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->eventFromView(event, nullptr);
    removeFromParent();
}

void NodeGameExchangeResult::onGotoLessonTeam(Ref*) { leave("onCloseExchangeResultToTeam"); }

void NodeGameExchangeResult::onClose(Ref*) { leave("onCloseExchangeResult"); }

// The panel's buttons call their handlers directly, so events sent to it are ignored.
void NodeGameExchangeResult::eventFromView(const std::string&, Ref*) {}
