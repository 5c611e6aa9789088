/*
 * Shows the featured cards of one gacha as a turning row of pictures, with a detail overlay that
 * stays hidden until setInfoVisible asks for it. Entering the scene builds everything in setUpUi
 * from the master rows and places the cards once without animation. After that the arrows, swipes
 * and the idle count in update all end in turn, which moves currentIndex and leaves setImgPosition
 * to derive every card's place from it through slotOf. isMoving ties the two together:
 * setImgPosition raises it, the last card's action lowers it, and turn refuses while it is up. The
 * overlay is filled by entry index and does not follow the turns.
 */
#include "scenes/gacha/NodeGameGachaIntroduction.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/gacha/GachaUi.h"
#include "widgets/NodeCommonCharaButton.h"

using records::intOf;
using records::textOf;
using gachaui::format;

namespace {

// Where a card stands in depth and size; setImgPosition pairs it with one of the four positions
// set in init.
struct Slot {
    float scale;
    int z;
};

// The entries of the featured rows: one row thrice, two rows twice each, any other number as is.
RecordList repeated(const RecordList& rows) {
    // Three copies fill the left, middle and right slots, so a lone card still has neighbours and
    // can turn.
    if (rows.size() == 1) return {rows[0], rows[0], rows[0]};
    // Four entries rather than three keep the two cards alternating across the wrap: A, B, A would
    // put A next to A when the index passes the end.
    if (rows.size() == 2) return {rows[0], rows[1], rows[0], rows[1]};
    return rows;
}

// The fixed box makes long text wrap at the width given. The dark colour is only a default, which
// the name label replaces afterwards.
engine::Label* infoLabel(engine::Label* label, float width, float height) {
    label->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label->setDimensions(width, height);
    label->setAdditionalKerning(-1);
    label->setTextColor(engine::Color4B(16, 16, 16, 255));
    return label;
}

}  // namespace

NodeGameGachaIntroduction* NodeGameGachaIntroduction::create() { return engine::createWithInit<NodeGameGachaIntroduction>(); }

// Does not add the pager to the parent; the caller does that. gachaId has to be set before the
// node enters the scene, because onEnter builds the cards from it.
NodeGameGachaIntroduction* NodeGameGachaIntroduction::createWithParent(Base* owner, BaseNode* parent, int gachaId) {
    NodeGameGachaIntroduction* pager = create();
    if (!pager) return nullptr;
    pager->ownerBase = owner;
    pager->gachaId = gachaId;
    pager->parentPanel = parent;
    pager->parentNode = parent;
    return pager;
}

bool NodeGameGachaIntroduction::init() {
    if (!BaseNode::init()) return false;
    leftPos = engine::Vec2(190, 240);
    centerPos = engine::Vec2(320, 240);
    rightPos = engine::Vec2(450, 240);
    backPos = engine::Vec2(320, 340);
    return true;
}

// initValues must come before setUpUi, which places the cards by currentIndex. soundEnabled is not
// reset here, so a value set before entering is kept.
void NodeGameGachaIntroduction::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    setListener();
    scheduleUpdate();
}

void NodeGameGachaIntroduction::initValues() {
    idleFrames = 0;
    currentIndex = 0;
    isMoving = false;
}

// The pager only sends events, in onInfoClose; those it receives are ignored.
void NodeGameGachaIntroduction::eventFromView(const std::string&, engine::Ref*) {}

// ===================================================================================== set-up

void NodeGameGachaIntroduction::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto* base = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), w, h);
    addChild(base, 1);
    contentLayer = base;
    auto* layer = engine::Layer::create();
    layer->setContentSize(base->getContentSize());
    base->addChild(layer);

    DataMaster* master = DataMaster::getInstance();
    const Record gacha = master->getGachaData(gachaId);
    const int type = intOf(gacha, "GACHA_TYPE");
    RecordList featured;
    for (const Record& row : master->getGachaDetail(textOf(gacha, "SHEET")))
        if (intOf(row, "TOP") == 1) featured.push_back(row);
    // From here on, indexes count the repeated entries, not the sheet's rows: two featured rows
    // give the indexes 0 to 3.
    featuredRows = repeated(featured);
    // The card and both dot lists get exactly one element per entry in the loop below;
    // setImgPosition indexes all three up to entryCount, so they must stay the same length.
    entryCount = static_cast<int>(featuredRows.size());

    for (int i = 0; i < entryCount; ++i) {
        engine::Sprite* card = NodeCommonCharaButton::createCardWithShadow(intOf(featuredRows[i], "ID"), 0);
        layer->addChild(card);
        cardSprites.push_back(card);
        // Dots are 26 points apart and centred on x = 320. With four entries they stand at 281,
        // 307, 333 and 359.
        const engine::Vec2 dot(320 + 26.0f * i - 13.0f * (entryCount - 1), 35);
        // The picture number is GACHA_TYPE plus one, so type 0 uses icon_gacha1_on.png. Both
        // states of a dot lie on the same spot and setImgPosition shows one of them.
        engine::Sprite* on = gachaui::picture(format("image/gacha/icon_gacha%d_on.png", type + 1));
        engine::Sprite* off = gachaui::picture(format("image/gacha/icon_gacha%d_off.png", type + 1));
        on->setPosition(dot);
        off->setPosition(dot);
        layer->addChild(on);
        layer->addChild(off);
        dotOnSprites.push_back(on);
        dotOffSprites.push_back(off);
    }

    infoFrame = gachaui::picture("image/gacha/frame_cardinfo.png");
    infoFrame->setPosition(813, h - 381);
    layer->addChild(infoFrame, 3);
    infoFrame->setVisible(false);
    const engine::Size fs = infoFrame->getContentSize();
    // The button sits by the frame's upper right corner but is a child of the layer, not of the
    // frame. It therefore survives the removeAllChildren of setCenterCharaInfo, and has to be
    // hidden and shown separately from the frame.
    infoCloseButton = gachaui::addButton(layer, "image/gacha/btn_info_close.png",
                                         engine::Vec2(813 + fs.width / 2 - 4, h - 381 + fs.height / 2 - 4), 3, -1,
                                         [this](engine::Ref* s) { onInfoClose(s); });
    infoCloseButton->setVisible(false);

    // Needs the card and dot lists complete. Being unanimated, it leaves isMoving down, so the
    // first turn is accepted at once.
    setImgPosition(false, false);

    auto* left = engine::MenuItemImage::create("image/gacha/btn_gacha1_left.png", "image/gacha/btn_gacha1_left.png",
                                               [this](engine::Ref* s) { onLeft(s); });
    auto* right = engine::MenuItemImage::create("image/gacha/btn_gacha1_right.png", "image/gacha/btn_gacha1_right.png",
                                                [this](engine::Ref* s) { onRight(s); });
    engine::Menu* arrows = engine::Menu::create(left, right, nullptr);
    arrows->setPosition(318, 240);
    arrows->alignItemsHorizontallyWithPadding(418);
    // Order 3 keeps the arrows above the cards, whose order reaches 2 in the middle slot.
    layer->addChild(arrows, 3);
}

void NodeGameGachaIntroduction::setListener() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Touches are passed on, so that buttons and other listeners still get those that this one
    // also follows.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        idleFrames = 0;
        touchStart = touch->getLocation();
        // Accepting the touch is what brings the move events. Its place is not tested, so a swipe
        // need not begin on a card.
        return true;
    };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        idleFrames = 0;
        // touchStart stays where the finger landed. From a start at x = 300, going past 350 asks
        // for the previous entry and below 250 for the next; anything between does nothing.
        const float dx = touch->getLocation().x - touchStart.x;
        if (dx > kSwipeDistance) onLeft(nullptr);
        if (dx < -kSwipeDistance) onRight(nullptr);
    };
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    listener->onTouchCancelled = [](engine::Touch*, engine::Event*) {};
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// ===================================================================================== turns

void NodeGameGachaIntroduction::onLeft(engine::Ref*) { turn(-1); }
void NodeGameGachaIntroduction::onRight(engine::Ref*) { turn(1); }

// Steps currentIndex by one with wrap-around; a negative step goes back, any other goes forward.
// With four entries, back from 0 gives 3 and forward from 3 gives 0. Returns false only when
// refused.
bool NodeGameGachaIntroduction::turn(int step) {
    if (isMoving) return false;
    if (soundEnabled) Manager::playSE("se_swipe", true);
    idleFrames = 0;
    if (step < 0) {
        currentIndex = currentIndex < 1 ? entryCount - 1 : currentIndex - 1;
    } else {
        currentIndex = currentIndex < entryCount - 1 ? currentIndex + 1 : 0;
    }
    // Going back with entryCount 0 has just produced -1.
    if (currentIndex < 0) currentIndex = 0;  // no entries
    setImgPosition(true, false);
    return true;
}

int NodeGameGachaIntroduction::slotOf(int i) const {
    if (entryCount <= 0) return -1;
    // The remainder of a negative number is negative in C++, hence the added entryCount and second
    // remainder. With four entries and currentIndex 3, entry 0 gives -3, then 1: the middle slot.
    return ((i - currentIndex) % entryCount + entryCount) % entryCount;
}

void NodeGameGachaIntroduction::setImgPosition(bool animated, bool) {
    // Must stay ahead of raising isMoving: without a last card no action would ever lower it, and
    // every later turn would be refused.
    if (entryCount <= 0) return;  // nothing to place, and no turn to wait for
    if (animated) isMoving = true;
    for (int i = 0; i < entryCount; ++i) {
        const int v = slotOf(i);
        engine::Vec2 position = backPos;
        // The place behind the middle, kept by every entry whose slot is not 0, 1 or 2. With three
        // entries none is left there, and a forward turn slides the left card straight over to the
        // right.
        Slot slot{0.01f, 0};
        if (v == 0) {
            position = leftPos;
            slot = {0.345f, 1};
        } else if (v == 1) {
            position = centerPos;
            slot = {0.642f, 2};
        } else if (v == 2) {
            position = rightPos;
            slot = {0.345f, 1};
        }
        dotOnSprites[i]->setVisible(v == 1);
        dotOffSprites[i]->setVisible(v != 1);
        engine::Sprite* card = cardSprites[i];
        // The order changes at once, not at the end of the animation, so the card coming to the
        // middle is on top during the whole move.
        card->setLocalZOrder(slot.z);
        if (!animated) {
            card->setPosition(position);
            card->setScale(slot.scale);
            continue;
        }
        engine::FiniteTimeAction* pair = engine::Spawn::create(engine::ScaleTo::create(kTurnSeconds, slot.scale),
                                                                engine::MoveTo::create(kTurnSeconds, position));
        // All cards move for the same time, so one callback on the last entry ends the turn for
        // all. Stopping that card's actions midway would leave isMoving up and block further
        // turns.
        if (i == entryCount - 1) {
            card->runAction(engine::Sequence::create(pair, engine::CallFunc::create([this] { isMoving = false; })));
        } else {
            card->runAction(pair);
        }
    }
}

void NodeGameGachaIntroduction::update(float) {
    // Counts frames, not seconds: 180 is three seconds at 60 frames a second. A finger held still
    // does not stop the count, since only its landing and its moves reset it.
    if (idleFrames < kIdleFramesForTurn) ++idleFrames;
    if (idleFrames >= kIdleFramesForTurn) {
        idleFrames = 0;
        onRight(nullptr);
    }
}

// ===================================================================================== overlay

void NodeGameGachaIntroduction::setInfoVisible(bool visible) {
    if (infoFrame) infoFrame->setVisible(visible);
    if (infoCloseButton) infoCloseButton->setVisible(visible);
    if (visible) {
        // Created on the first show only, so repeated calls do not stack layers and darken the
        // screen further.
        if (!infoDimLayer) {
            infoDimLayer = engine::LayerColor::create(engine::Color4B(30, 30, 30, 170), visibleSize.width,
                                                      visibleSize.height);
            addChild(infoDimLayer, 0);
        }
    } else if (infoDimLayer) {
        infoDimLayer->removeFromParent();
        // The parent's reference is gone after the removal; clearing the pointer also lets the
        // next show create a new layer.
        infoDimLayer = nullptr;
    }
}

void NodeGameGachaIntroduction::setCenterCharaInfo(int index) {
    // The index is an entry, not a slot; the card in the middle is (currentIndex + 1) %
    // entryCount. An index out of range leaves the earlier details in place.
    if (!infoFrame || index < 0 || index >= entryCount) return;
    // The labels and icons are made anew on each call, so the old ones must go first or the texts
    // would overlap.
    infoFrame->removeAllChildren();
    const Record card = DataMaster::getInstance()->getCharaData(intOf(featuredRows[index], "ID"));
    auto addLabel = [this](engine::Label* label, const engine::Vec2& at, const std::string& text) {
        label->setPosition(at);
        label->setString(text);
        infoFrame->addChild(label);
    };
    auto addIcon = [this](const char* path, const engine::Vec2& at) {
        engine::Sprite* icon = gachaui::picture(path);
        icon->setPosition(at);
        infoFrame->addChild(icon, 2);
    };
    const int attribute = intOf(card, "TYPE");
    addIcon(attribute == 2   ? "image/live/icon_cool.png"
            : attribute == 3 ? "image/live/icon_fine.png"
                             : "image/live/icon_cute.png",
            engine::Vec2(46, 355));
    const int rarity = intOf(card, "RARE");
    addIcon(rarity == 2   ? "image/system/icon_r.png"
            : rarity == 3 ? "image/system/icon_sr.png"
            : rarity == 4 ? "image/system/icon_ur.png"
                          : "image/system/icon_n.png",
            engine::Vec2(110, 355));

    engine::Label* name = infoLabel(Manager::getCommonLbl4(22), 500, 30);
    name->setTextColor(engine::Color4B(255, 255, 255, 255));
    name->enableOutline(Manager::hexToColor("1d1d1d", 255), 2);
    name->enableShadow(Manager::hexToColor("1d1d1d", 255), engine::Size(1, -1), 2);
    addLabel(name, engine::Vec2(158, 341), format("%s", textOf(card, "NAME").c_str()));

    const struct {
        const char* key;
        engine::Vec2 at;
    } stats[] = {{"LIFE_INIT", {142, 267}}, {"VOCAL_INIT", {142, 224}}, {"PERFORM_INIT", {372, 267}},
                 {"VISUAL_INIT", {372, 224}}};
    for (const auto& stat : stats)
        addLabel(infoLabel(Manager::getCommonLbl(18), 500, 30), stat.at, format("%d", intOf(card, stat.key)));

    // The skill at level 1 (of 10) and the captain skill.
    std::string skillName = "なし";
    std::string skillText;
    if (intOf(card, "SKILL_ID") != 0) {
        const Record skill = DataMaster::getInstance()->getSkill(intOf(card, "SKILL_ID"), intOf(card, "SKILL_SUB_ID"), 1);
        // An ID of -1 in the row is treated as a skill this build cannot show: the name goes blank
        // and the notice takes the place of the description. A SKILL_ID of 0 never gets here and
        // keeps "なし" with no text.
        if (intOf(skill, "ID") == -1) {
            skillName.clear();
            skillText = "※このバージョンでは対応していません";
        } else {
            skillName = textOf(skill, "NAME") + format("（Lv.%d/%d）", 1, 10);
            skillText = textOf(skill, "DETAIL");
        }
    }
    std::string captainName = "なし";
    std::string captainText;
    if (intOf(card, "CAPTAIN_SKILL_ID") != 0) {
        const Record skill = DataMaster::getInstance()->getCaptainSkill(intOf(card, "CAPTAIN_SKILL_ID"),
                                                                        intOf(card, "CAPTAIN_SKILL_SUB_ID"));
        // Same treatment as the skill above, but captain skills are looked up without a level and
        // their name carries none.
        if (intOf(skill, "ID") == -1) {
            captainName.clear();
            captainText = "※このバージョンでは対応していません";
        } else {
            captainName = textOf(skill, "NAME");
            captainText = textOf(skill, "DETAIL");
        }
    }
    addLabel(infoLabel(Manager::getCommonLbl(18), 500, 30), engine::Vec2(152, 173), skillName);
    engine::Label* skillBody = infoLabel(Manager::getCommonLbl(16), 400, 50);
    skillBody->setLineHeight(22);
    addLabel(skillBody, engine::Vec2(38, 116), skillText);
    addLabel(infoLabel(Manager::getCommonLbl(18), 500, 30), engine::Vec2(152, 62), captainName);
    engine::Label* captainBody = infoLabel(Manager::getCommonLbl(16), 500, 50);
    captainBody->setLineHeight(22);
    addLabel(captainBody, engine::Vec2(38, 7), captainText);
}

void NodeGameGachaIntroduction::onInfoClose(engine::Ref* sender) {
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    setInfoVisible(false);
    // A receiver of the event may remove the pager from its parent. The extra reference keeps it
    // alive until parentPanel has been read and called.
    engine::RefPtr<NodeGameGachaIntroduction> keep(this);
    if (ownerBase) ownerBase->eventFromView("onCloseInfo", nullptr);
    if (parentPanel) parentPanel->eventFromView("onCloseInfo", nullptr);
}
