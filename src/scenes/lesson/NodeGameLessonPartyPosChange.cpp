/*
 * Shows seven draggable icons and turns their final arrangement into a stored team. Each icon
 * carries its place in slot; a drag only exchanges slot values between icons and lets flyHome move
 * the pictures after them, while the order of the icons list stays fixed. The team record is read
 * once on first entry and written back by onChange. Both ways out set isAnimating, so a second tap
 * on either button does nothing, and then notify the scene.
 */
#include "scenes/lesson/NodeGameLessonPartyPosChange.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonTeamParts.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

const std::array<Vec2, 8> changePos = {Vec2(546, 330), Vec2(668, 330), Vec2(424, 330), Vec2(790, 330),
                                       Vec2(302, 330), Vec2(912, 330), Vec2(180, 330), Vec2(1034, 330)};

// ============================================================================ icons

NodeMovableChara* NodeMovableChara::create() { return createWithInit<NodeMovableChara>(); }

// The values are set before setUpUi, which builds the picture paths from them; init runs too early
// for that.
NodeMovableChara* NodeMovableChara::createWithParent(BaseNode* owner, int userCharaId, int charaId, int type,
                                                     int rare, int status) {
    NodeMovableChara* icon = create();
    if (!icon) return nullptr;
    icon->owner = owner;
    icon->userCharaId = userCharaId;
    icon->charaId = charaId;
    icon->type = type;
    icon->rare = rare;
    icon->status = status;
    icon->initValues();
    icon->setUpUi();
    return icon;
}

bool NodeMovableChara::init() {
    if (!BaseNode::init()) return false;
    setName("NodeMovableChara");
    getSize();
    return true;
}

void NodeMovableChara::onEnter() { BaseNode::onEnter(); }

// The slot of 0 holds until the pop-up assigns the real place right after creation.
void NodeMovableChara::initValues() {
    isDragging = 0;
    slot = 0;
    isMoving = false;
}

// The three pictures are stacked by the order of adding, so the card lies between the two parts of
// its frame.
void NodeMovableChara::setUpUi() {
    Sprite* back = widgetpictures::pictureOrEmpty(Manager::getPathServerCharaFrame(type, rare, 1));
    widgetpictures::fitWidth(back, 100);
    addChild(back);
    cardImage = widgetpictures::pictureOrEmpty(Manager::getPathServerCharaImage(charaId, status, 0));
    widgetpictures::fitWidth(cardImage, 100);
    addChild(cardImage);
    Sprite* front = widgetpictures::pictureOrEmpty(Manager::getPathServerCharaFrame(type, rare, 2));
    // Takes the background's scale instead of a fit of its own, so both frame parts are scaled by
    // the same factor.
    front->setScale(back->getScaleX());
    addChild(front);
}

// ============================================================================ the pop-up

NodeGameLessonPartyPosChange* NodeGameLessonPartyPosChange::createWithParent(Base* owner) {
    return createFor<NodeGameLessonPartyPosChange>(owner);
}

bool NodeGameLessonPartyPosChange::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonPartyPosChange");
    return true;
}

void NodeGameLessonPartyPosChange::onFirstEnter() {
    getSize();
    // Read before setUpUi, which looks up the members in it; onChange later changes and stores
    // this same record.
    team = DataUser::getInstance()->userParty_get(DataUser::getInstance()->selectedPartyId);
    setUpUi();
}

void NodeGameLessonPartyPosChange::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    LayerColor* dimmed = LayerColor::create(Color4B(30, 30, 30, 170), w, h);
    addChild(dimmed);
    contentLayer = dimmed;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    listener->onTouchCancelled = [this](Touch* touch, Event*) { onTouchEnded(touch); };
    // Scene-graph priority follows the drawing order: the buttons lie above this layer and get
    // their touches first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dimmed);

    Layer* inner = Layer::create();
    inner->setContentSize(visibleSize);
    inner->setScale(0.0f);
    inner->runAction(ScaleTo::create(0.1f, 1.0f));
    dimmed->addChild(inner);
    Sprite* picture = widgetpictures::pictureOrEmpty("image/lesson/popup_position_change.png");
    picture->setPosition(w / 2, h / 2);
    inner->addChild(picture);

    DataUser* user = DataUser::getInstance();
    for (int k = 0; k < 7; ++k) {
        const Record card = user->userChara_get(intOf(team, "CHARA_ID_" + std::to_string(k + 1)));
        const Record master = DataMaster::getInstance()->getCharaData(intOf(card, "CHARA_ID"));
        NodeMovableChara* icon = NodeMovableChara::createWithParent(this, intOf(card, "ID"), intOf(card, "CHARA_ID"),
                                                                    intOf(master, "TYPE"), intOf(master, "RARE"),
                                                                    intOf(card, "STATUS"));
        // A member whose icon could not be made is left out, so an index in icons may differ from
        // the place; that is why the place is kept in slot.
        if (!icon) continue;
        icon->slot = k;
        icon->setPosition(changePos[k]);
        inner->addChild(icon, 1);
        icons.push_back(icon);
    }
    // Fixed to the point of place 0 and not to an icon, so it stays put while the cards change.
    // Its order of 3 keeps it above a dragged icon, which has 2.
    Sprite* leaderMark = widgetpictures::pictureOrEmpty("image/live/icon_leader.png");
    leaderMark->setPosition(changePos[0] + Vec2(-20, 40));
    inner->addChild(leaderMark, 3);

    skillNameLabel = lessonteam::addTeamLabel(picture, true, 17, "", Vec2(320, 57), Size(500, 30),
                                              TextHAlignment::LEFT, -1);
    skillDetailLabel = lessonteam::addTeamLabel(picture, false, 16, "", Vec2(200, 3), Size(500, 50),
                                                TextHAlignment::LEFT, -1);
    skillDetailLabel->setLineHeight(22);
    // Must follow the creation of both labels, which it writes without a test.
    setLeadetSkill(0);

    inner->addChild(NodeGameLessonCharaList::pictureButton("image/lesson/btn_team_cancel.png", Vec2(w / 2 - 150, 80),
                                                           [this](Ref* s) { onBack(s); }, -1, "onBack"),
                    3);
    inner->addChild(NodeGameLessonCharaList::pictureButton("image/lesson/btn_team_decision.png",
                                                           Vec2(w / 2 + 150, 80), [this](Ref* s) { onChange(s); },
                                                           -1, "onChange"),
                    3);
}

// The places are 122 apart and the reach is 50, so among icons at rest at most one is picked.
// Returning true even when none is picked claims the touch, which keeps it from what lies below.
bool NodeGameLessonPartyPosChange::onTouchBegan(Touch* touch) {
    // The touch point is compared with the icons' positions without conversion, so the layers that
    // hold the icons must stay unmoved and at full scale.
    const Vec2 point = touch->getLocation();
    for (NodeMovableChara* icon : icons) {
        const bool picked = icon->getPosition().distance(point) < kPickUpDistance;
        icon->isDragging = picked ? 1 : 0;
        icon->setLocalZOrder(picked ? 2 : 1);
    }
    return true;
}

// Dragging the icon of place 0 to within 50 of x 668 gives it place 1 and sends the other icon to
// x 546. The dragged icon itself stays under the finger until the touch ends.
void NodeGameLessonPartyPosChange::onTouchMoved(Touch* touch) {
    const Vec2 point = touch->getLocation();
    for (NodeMovableChara* dragged : icons) {
        if (dragged->isDragging != 1) continue;
        dragged->setPosition(point);
        for (NodeMovableChara* other : icons) {
            // Skipping an icon in flight matters because it is still near the finger just after
            // the exchange; the next move would otherwise swap it straight back.
            if (other == dragged || other->slot == dragged->slot || other->isMoving) continue;
            if (other->getPosition().distance(point) >= kPickUpDistance) continue;
            // The exchange comes before flyHome, which reads the new slot to find its target.
            std::swap(dragged->slot, other->slot);
            other->isMoving = true;
            other->stopAllActions();
            flyHome(other, false);
            break;
        }
    }
}

void NodeGameLessonPartyPosChange::onTouchEnded(Touch*) {
    int leader = 0;
    for (size_t i = 0; i < icons.size(); ++i) {
        NodeMovableChara* icon = icons[i];
        icon->isDragging = 0;
        // Stopping a flight also drops the callback that clears isMoving; the new flight started
        // next brings its own.
        icon->stopAllActions();
        flyHome(icon, true);
        // Keeps the index in icons, not the place, because setLeadetSkill looks the card up by
        // that index.
        if (icon->slot == 0) leader = static_cast<int>(i);
    }
    setLeadetSkill(leader);
}

// The callback holds a bare pointer to the icon; it runs as part of the icon's own action and so
// ends with the icon.
void NodeGameLessonPartyPosChange::flyHome(NodeMovableChara* icon, bool eased) {
    if (icon->slot < 0 || icon->slot >= static_cast<int>(changePos.size())) return;
    ActionInterval* move = MoveTo::create(0.1f, changePos[icon->slot]);
    if (eased) move = EaseOut::create(move, 2.0f);
    icon->runAction(Sequence::create(move, CallFunc::create([icon] { icon->isMoving = false; })));
}

// An index outside the list, as when no icon could be made, leaves the labels as they are. The
// skill is found by the character id, not by the owned card's id.
void NodeGameLessonPartyPosChange::setLeadetSkill(int index) {
    if (index < 0 || index >= static_cast<int>(icons.size())) return;
    const lessonteam::LeaderSkill skill =
        lessonteam::leaderSkillOf(DataMaster::getInstance()->getCharaData(icons[index]->charaId));
    skillNameLabel->setString(skill.name);
    skillDetailLabel->setString(skill.detail);
}

void NodeGameLessonPartyPosChange::onChange(Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    // The scene removes the pop-up in answer to the events below; this reference keeps the object
    // alive until the method returns.
    RefPtr<NodeGameLessonPartyPosChange> keep(this);
    // A team that could not be read is not written (a row without its ID would be a new team).
    if (!team.empty()) {
        // An icon that ended in place 2 writes its owned-card id to "CHARA_ID_3". Exchanges only
        // swap slots, so no two icons write the same key.
        for (NodeMovableChara* icon : icons) team["CHARA_ID_" + std::to_string(icon->slot + 1)] = icon->userCharaId;
        DataUser::getInstance()->userParty_update(team);
    }
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    if (!ownerBase) return;
    // Sent after the team is stored, so whoever reads the teams in answer finds the new order.
    ownerBase->eventFromView("updateParty", nullptr);
    ownerBase->eventFromView("backToPartyTopFromPosChange", nullptr);
}

void NodeGameLessonPartyPosChange::onBack(Ref* sender) {
    if (isAnimating) return;
    isAnimating = true;
    RefPtr<NodeGameLessonPartyPosChange> keep(this);
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // Goes through the pop-up's own eventFromView, so an "onBack" event from elsewhere takes the
    // same way to the scene.
    eventFromView("onBack", nullptr);
}

void NodeGameLessonPartyPosChange::eventFromView(const std::string& event, Ref*) {
    if (event == "onBack" && ownerBase) ownerBase->eventFromView("backToPartyTopFromPosChange", nullptr);
}
