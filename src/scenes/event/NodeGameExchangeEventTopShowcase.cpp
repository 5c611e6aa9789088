// The exchange event home panel: the showcase of the event's main rewards. The cards turn over
// every 302 frames, one at a time, with the caption under them; a card-info button opens a
// detail frame (tag 99999967) with the shown card's name, attribute, rarity, initial stats,
// skill and leader skill, and the detail follows the shown card while it is open.
//
// Cards A (status 0) and B (status 1) are built for the first main reward; a turn gives the
// hidden one the unevolved picture of the next reward (its child of tag 1), so each keeps the
// rarity frame it was built with and the frame alternates with every turn.
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/event/EventParts.h"
#include "scenes/event/NodeGameExchangeEventTop.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kNotInThisVersion = "※このバージョンでは対応していません";

struct SkillTexts {
    std::string name;
    std::string detail;
};

// "なし" for id 0; an empty name and the notice for a row missing from the tables (ID -1).
SkillTexts skillTexts(int id, const Record& skill, const std::string& suffix) {
    // Id 0 is settled before the row is read, so the caller may pass an empty Record for it.
    if (id == 0) return {"なし", ""};
    if (intOf(skill, "ID") == -1) return {"", kNotInThisVersion};
    // The suffix goes only on the name of a row that was found; the two cases above return without
    // it.
    return {textOf(skill, "NAME") + suffix, textOf(skill, "DETAIL")};
}

// Returns the label so that the caller can still set its name or line height; it is already a
// child of the frame by then.
Label* infoLabel(Node* frame, int size, const Size& box, const std::string& text, const Vec2& at) {
    Label* label = widgetpictures::label(false, size, TextHAlignment::LEFT, box, "101010", text);
    label->setAdditionalKerning(-1);
    label->setPosition(at);
    frame->addChild(label, 1);
    return label;
}

void addIcon(Node* frame, const std::string& picture, const Vec2& at) {
    Sprite* icon = widgetpictures::pictureOrEmpty(picture);
    icon->setPosition(at);
    frame->addChild(icon, 2);
}

}  // namespace

void NodeGameExchangeEventTop::setUpShowcase() {
    // Without main rewards cardA, cardB and titleLabel stay null, which is why the turning code
    // checks for them.
    if (mainRewards.empty()) return;
    cardScale = kCardScale;
    // Both faces are built from the first row, matching mainRewardIndex 0 and showcaseSide 0 at
    // the start.
    const eventparts::RewardShowcase showcase = eventparts::addRewardShowcase(
        baseLayer, visibleSize.height, mainRewards.front(), cardScale, {"cardA", "cardB"}, leftNodes);
    titleLabel = showcase.title;
    framePosition = showcase.frame->getPosition();
    cardA = showcase.faces[0];
    cardB = showcase.faces[1];
}

// Builds the detail view hidden, so that opening and closing only switch visibility. The shade
// lies at z 2 and the frame and both buttons at z 3, so the shade dims what is below it but not
// the detail. It has to run before openCardDetail, which uses the shade without a null check.
void NodeGameExchangeEventTop::addCardDeatilView() {
    const float h = visibleSize.height;
    shade = LayerColor::create(Color4B(30, 30, 30, 200), visibleSize.width, visibleSize.height);
    shade->setVisible(false);
    shade->setName("shade");
    baseLayer->addChild(shade, 2);

    Sprite* frame = widgetpictures::pictureOrEmpty("image/gacha/frame_cardinfo.png");
    frame->setPosition(765, h - 152 - 189);
    frame->setVisible(false);
    baseLayer->addChild(frame, 3, kDetailFrameTag);

    const Size box = frame->getContentSize();
    Menu* close = widgetpictures::buttonMenu("image/gacha/btn_info_close.png", [this](Ref*) { closeCardDetail(); }, -1);
    // Puts the button 4 units in from the frame's top right corner, counted from the frame's
    // centre: for a frame 400 wide the x is 765 + 200 - 4 = 961.
    close->setPosition(frame->getPositionX() + box.width * 0.5f - 4, frame->getPositionY() + box.height * 0.5f - 4);
    baseLayer->addChild(close, 3);
    // The cast gives null when the button is no MenuItemImage, so each later use of closeItem and
    // cardInfoItem tests the pointer first.
    closeItem = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(close, -1));

    Menu* info = widgetpictures::buttonMenu("image/event/btn_card_info.png", [this](Ref*) { openCardDetail(); }, -1);
    info->setPosition(410, h - 101 - 16);
    baseLayer->addChild(info, 3);
    cardInfoItem = dynamic_cast<MenuItemImage*>(widgetpictures::buttonOf(info, -1));

    rightNodes.push_back(frame);
    if (closeItem) {
        closeItem->setName("onCardInfoClose");
        closeItem->setVisible(false);
        rightNodes.push_back(closeItem);
    }
    if (cardInfoItem) {
        cardInfoItem->setName("onCardInfo");
        leftNodes.push_back(cardInfoItem);
    }
    // Has to follow the adding of the frame, because the fill looks the frame up by its tag and
    // returns at once when there is none.
    setCenterCharaInfo(mainRewardIndex);
}

void NodeGameExchangeEventTop::openCardDetail() {
    Manager::playSE("se_btn_positive", true);
    if (Node* frame = baseLayer->getChildByTag(kDetailFrameTag)) frame->setVisible(true);
    if (cardInfoItem) cardInfoItem->setVisible(false);
    if (closeItem) closeItem->setVisible(true);
    shade->setVisible(true);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Drops a listener left from an earlier opening, so that at most one is registered even if the
    // view is opened twice without closing.
    if (detailListener) dispatcher->removeEventListener(detailListener);
    detailListener = EventListenerTouchOneByOne::create();
    detailListener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on, a claimed touch goes no further to
    // the listeners after this one.
    detailListener->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(detailListener, shade);
    dispatcher->setPriority(detailListener, -1);
}

void NodeGameExchangeEventTop::closeCardDetail() {
    Manager::playSE("se_btn_negative", true);
    if (Node* frame = baseLayer->getChildByTag(kDetailFrameTag)) frame->setVisible(false);
    if (cardInfoItem) cardInfoItem->setVisible(true);
    if (closeItem) closeItem->setVisible(false);
    shade->setVisible(false);
    if (detailListener) Director::getInstance()->getEventDispatcher()->removeEventListener(detailListener);
    // Cleared after the removal so that the next opening does not hand the dispatcher a listener
    // it has already let go.
    detailListener = nullptr;
}

// Rebuilds the detail from nothing for the reward at index, whether the frame is visible or not,
// so it is already up to date when opened. An index outside the list leaves the frame empty.
void NodeGameExchangeEventTop::setCenterCharaInfo(int index) {
    Node* frame = baseLayer ? baseLayer->getChildByTag(kDetailFrameTag) : nullptr;
    if (!frame) return;
    // The texts and icons are children of the frame and go here; the close button hangs on
    // baseLayer and survives.
    frame->removeAllChildren();
    if (index < 0 || index >= static_cast<int>(mainRewards.size())) return;
    DataMaster* master = DataMaster::getInstance();
    // The reward row's IMG value serves as the card's id in the master data.
    const Record card = master->getCharaData(intOf(mainRewards[static_cast<size_t>(index)], "IMG"));
    const int skillId = intOf(card, "SKILL_ID");
    const int leaderId = intOf(card, "CAPTAIN_SKILL_ID");
    // Id 0 skips the table lookup. The same 1 goes into the lookup and the suffix, so a found
    // skill's name ends in （Lv.1/10）; the leader skill gets no suffix.
    const SkillTexts skill =
        skillTexts(skillId, skillId == 0 ? Record() : master->getSkill(skillId, intOf(card, "SKILL_SUB_ID"), 1),
                   widgetpictures::formatInt("（Lv.%d/10）", 1));
    const SkillTexts leader = skillTexts(
        leaderId, leaderId == 0 ? Record() : master->getCaptainSkill(leaderId, intOf(card, "CAPTAIN_SKILL_SUB_ID")), "");

    addIcon(frame, widgetpictures::cardAttributeIcon(intOf(card, "TYPE")), Vec2(46, 332));
    addIcon(frame, widgetpictures::rarityIcon(intOf(card, "RARE"), 0), Vec2(110, 332));

    Label* name = widgetpictures::outlined(false, 22, TextHAlignment::LEFT, Size(500, 30), "ffffff", "1d1d1d", 2,
                                        textOf(card, "NAME"));
    name->enableShadow(Manager::hexToColor("1d1d1d", 255), Size(1, -1), 2);
    name->setAdditionalKerning(-1);
    name->setPosition(158, 312);
    name->setName("name");
    frame->addChild(name, 1);

    infoLabel(frame, 18, Size(500, 30), std::to_string(intOf(card, "LIFE_INIT")), Vec2(133, 259));
    infoLabel(frame, 18, Size(500, 30), std::to_string(intOf(card, "VOCAL_INIT")), Vec2(133, 219));
    infoLabel(frame, 18, Size(500, 30), std::to_string(intOf(card, "PERFORM_INIT")), Vec2(346, 259));
    infoLabel(frame, 18, Size(500, 30), std::to_string(intOf(card, "VISUAL_INIT")), Vec2(346, 219));
    infoLabel(frame, 18, Size(500, 30), skill.name, Vec2(133, 167))->setName("skillName");
    infoLabel(frame, 16, Size(400, 50), skill.detail, Vec2(30, 114))->setLineHeight(22);
    infoLabel(frame, 18, Size(500, 30), leader.name, Vec2(133, 67))->setName("leaderName");
    infoLabel(frame, 16, Size(500, 50), leader.detail, Vec2(30, 17))->setLineHeight(22);
}

// Moves to the next reward and wraps at the end: with three rewards the index runs 0, 1, 2, 0.
// With a single reward it stays 0 and the two cards still turn, showing the same reward.
void NodeGameExchangeEventTop::changeRewardMain() {
    const int n = static_cast<int>(mainRewards.size());
    if (n == 0 || !cardA || !cardB) return;
    mainRewardIndex = mainRewardIndex + 1 >= n ? 0 : mainRewardIndex + 1;
    setCenterCharaInfo(mainRewardIndex);
    const Record& row = mainRewards[static_cast<size_t>(mainRewardIndex)];
    if (titleLabel) titleLabel->setString(textOf(row, "TITLE"));
    // showcaseSide names the card now in front, 0 for A and 1 for B, so the other one comes in.
    // Both pointers must be picked before the side flips; from side 0, B comes in, A goes out and
    // the side becomes 1.
    Sprite* incoming = showcaseSide == 1 ? cardA : cardB;
    Sprite* outgoing = showcaseSide == 1 ? cardB : cardA;
    showcaseSide = showcaseSide == 1 ? 0 : 1;
    eventparts::turnRewardShowcase(incoming, outgoing, row, cardScale);
}

// Counts calls and ignores the elapsed time, so the pace follows the frame rate: about 5 seconds
// at 60 frames per second.
void NodeGameExchangeEventTop::update(float) {
    if (mainRewards.empty()) return;
    if (showcaseCounter >= 1) {
        --showcaseCounter;
        // The call that brings the counter to 0 falls through and turns the card, so from 302 the
        // turn comes on the 302nd call, not the one after.
        if (showcaseCounter > 0) return;
    }
    changeRewardMain();
    showcaseCounter = kShowcaseFrames;
}
