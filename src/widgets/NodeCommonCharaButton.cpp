/*
 * Shows a character as a tappable icon or small card, and also builds free-standing card pictures.
 * The factories go through make, store the records and then build the pictures for their kind;
 * owned characters start with empty sprites that are filled once the button comes within the
 * screen's width. Touches feed tapRule, which tells a tap, sent to the owner node, from a long
 * press, which asks the scene for a detail popup. The per-frame update drives the long press, the
 * late loading and a small state machine that fades the level, status and badge strips in turn.
 */
#include "widgets/NodeCommonCharaButton.h"

#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/ActionManager.h"
#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using widgetpictures::fitWidth;
using widgetpictures::pictureOrEmpty;

namespace {

// A node's colour multiplies its picture, so 153 of 255 shows a disabled button at 60 %
// brightness; setEnable goes back to white.
const Color3B kDisabledTint(153, 153, 153);

// A missing key reads as 0 (the records come from the data layers; a row that lacks a column
// must not stop the list).
using records::intOf;

// The format must take exactly one int. Text beyond 255 characters is cut off instead of
// overrunning the buffer.
std::string printfText(const char* fmt, int value) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

// Only status 1 selects the "rev" picture. Folder "card640" with rarity 5 and status 1 gives
// "image/chara/card640/card_rare5rev.png", which getPathServerImage then turns into the final
// path; any other status gives "card_rare5.png".
std::string cardFramePath(const char* folder, int rarity, int status) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "image/chara/%s/card_rare%d%s.png", folder, rarity,
                  status == 1 ? "rev" : "");
    return Manager::getPathServerImage(buffer);
}

void placeTopLeft(Node* node, float top) {
    node->setAnchorPoint(Vec2(0.0f, 1.0f));
    node->setPosition(0.0f, top);
}

// The glint's frames: the eight pictures twice, then the first for eight frames more. An animation
// is not changed once made, so one serves every card's glint for as long as its first eight frames
// are the pictures' textures (it retains them, so their addresses cannot come back for others).
Animation* glintAnimation() {
    static Animation* kept = nullptr;
    Texture2D* light[8];
    for (int i = 0; i < 8; ++i)
        light[i] = TextureCache::getInstance()->addImage(printfText("image/chara/card_frame640/card_light_%d.png", i));
    const auto sameTextures = [&light] {
        for (int i = 0; i < 8; ++i) {
            const SpriteFrame* frame = kept->getFrames()[i]->getSpriteFrame();  // null for a missing picture
            // Null compared with null counts as equal, so a picture that is missing each time does
            // not force a new animation on each call.
            if ((frame ? frame->getTexture() : nullptr) != light[i]) return false;
        }
        return true;
    };
    if (kept && sameTextures()) return kept;
    Animation* animation = Animation::create();
    for (int round = 0; round < 2; ++round)
        for (Texture2D* texture : light) animation->addSpriteFrameWithTexture(texture);
    for (int i = 0; i < 8; ++i) animation->addSpriteFrameWithTexture(light[0]);
    animation->setDelayPerUnit(1.0f / 15.0f);
    // The static pointer outlives the current frame, so it needs a reference of its own. Releasing
    // the former animation gives up only that one reference.
    animation->retain();
    if (kept) kept->release();
    kept = animation;
    return kept;
}

// The glint of the large card: after 1 s, 24 frames of 1/15 s (pictures 0 to 7 twice, then 0
// eight times), for ever.
void runGlint(Sprite* glint) {
    // One round lasts 1 s of waiting plus 24 / 15 = 1.6 s of pictures, 2.6 s in all.
    glint->runAction(RepeatForever::create(Sequence::create(DelayTime::create(1.0f), Animate::create(glintAnimation()))));
}

}  // namespace

// ===================================================================================== factories

NodeCommonCharaButton* NodeCommonCharaButton::make(Base* scene, BaseNode* owner, int kind, float size) {
    // The shared first step of the factories. initValues runs here, before a factory stores
    // records or builds pictures, so it must not be called again later: it would clear the
    // selection and stop the status cycle.
    auto* button = engine::createWithInit<NodeCommonCharaButton>();
    if (!button) return nullptr;
    button->ownerBase = scene;
    button->parentNode = owner;
    button->buttonKind = kind;
    button->iconSize = size;
    button->setCascadeOpacityEnabled(true);
    button->initValues();
    return button;
}

NodeCommonCharaButton* NodeCommonCharaButton::createWithParent(Base* scene, BaseNode* owner, int masterId,
                                                               int userId, float size) {
    return createWithParent(scene, owner, DataMaster::getInstance()->getCharaData(masterId),
                            DataUser::getInstance()->userChara_get(userId), size);
}

NodeCommonCharaButton* NodeCommonCharaButton::createWithParent(Base* scene, BaseNode* owner, Record master,
                                                               Record user, float size) {
    NodeCommonCharaButton* button = make(scene, owner, kKindUserChara, size);
    if (!button) return nullptr;
    button->masterRecord = std::move(master);
    button->userRecord = std::move(user);
    // The ids are taken from the records rather than from the caller, so both overloads end up
    // alike and a record without "ID" gives 0.
    button->masterCharaId = intOf(button->masterRecord, "ID");
    button->userCharaId = intOf(button->userRecord, "ID");
    button->buildOwnedPictures();
    return button;
}

NodeCommonCharaButton* NodeCommonCharaButton::createMasterWithParent(Base* scene, BaseNode* owner, int masterId,
                                                                     float size) {
    NodeCommonCharaButton* button = make(scene, owner, kKindMasterChara, size);
    if (!button) return nullptr;
    button->masterRecord = DataMaster::getInstance()->getCharaData(masterId);
    button->masterCharaId = intOf(button->masterRecord, "ID");
    button->buildMasterPictures();
    return button;
}

NodeCommonCharaButton* NodeCommonCharaButton::createMasterWithParentAsCard(Base* scene, BaseNode* owner,
                                                                           int masterId, float size) {
    NodeCommonCharaButton* button = make(scene, owner, kKindMasterCharaAsCard, size);
    if (!button) return nullptr;
    button->masterRecord = DataMaster::getInstance()->getCharaData(masterId);
    button->masterCharaId = intOf(button->masterRecord, "ID");
    button->buildMasterAsCardPicture();
    return button;
}

// The returned sprite is the lowest picture and carries the art, frame and glint as children at
// the same z order. They are drawn in the order they are added, so the glint has to come last.
// Opacity cascades, so fading the root fades the whole card.
Sprite* NodeCommonCharaButton::createCardWithShadow(int id, int status) {
    int rarity = intOf(DataMaster::getInstance()->getCharaData(id), "RARE");
    Sprite* root = pictureOrEmpty(Manager::getPathServerCharaImage(id, status, 100));
    root->setCascadeOpacityEnabled(true);

    Sprite* art = pictureOrEmpty(Manager::getPathServerCharaImage(id, status, 10));
    placeTopLeft(art, 625);
    root->addChild(art, 0, kTagCardArt);

    Sprite* frame = pictureOrEmpty(cardFramePath("card640", rarity, status));
    placeTopLeft(frame, 625);
    root->addChild(frame, 0, kTagCardFrame);

    Sprite* glint = pictureOrEmpty("image/chara/card_frame640/card_light_0.png");
    placeTopLeft(glint, 625);
    root->addChild(glint);
    runGlint(glint);
    return root;
}

// The small card is put together like the large one but has no glint, and its art carries no tag,
// so only its frame can be found by tag afterwards.
Sprite* NodeCommonCharaButton::createCardWithShadowMini(int id, int status) {
    int rarity = intOf(DataMaster::getInstance()->getCharaData(id), "RARE");
    Sprite* root = pictureOrEmpty(Manager::getPathServerCharaImage(id, status, 101));
    root->setCascadeOpacityEnabled(true);

    Sprite* art = pictureOrEmpty(Manager::getPathServerCharaImage(id, status, 11));
    placeTopLeft(art, 250);
    root->addChild(art);

    Sprite* frame = pictureOrEmpty(cardFramePath("card160", rarity, status));
    placeTopLeft(frame, 250);
    root->addChild(frame, 0, kTagCardFrame);
    return root;
}

// ===================================================================================== life cycle

NodeCommonCharaButton::~NodeCommonCharaButton() = default;

bool NodeCommonCharaButton::init() { return BaseNode::init(); }

void NodeCommonCharaButton::initValues() {
    tapRule = NodeCommonTapRule();
    isEnabled = true;
    isSelected = false;
    toShowFavoriteBtn = false;
    hasStatusText = false;
    selectedOrder = -1;
    statusCycleState = 0;
    statusCycleCount = 0;
    // A copy of the user's setting as it stands at creation. A button that already exists follows
    // a later change only through setBadgeChangeEnable.
    isBadgeChangeDisabled = DataUser::getInstance()->isBadgeChangeDisable;
}

void NodeCommonCharaButton::onEnter() {
    BaseNode::onEnter();
    // The node may enter several times, but the listener is added once; a second one would feed
    // each touch to tapRule twice.
    if (!listening_) {
        listening_ = true;
        NodeCommonTapRule::listen(this, {[this](const Vec2& p) { onTouchBegan(p); },
                                         [this](const Vec2& p) { tapRule.moved(p); },
                                         [this](const Vec2& p) { onTouchEnded(p); }});
    }
    scheduleUpdate();
}

void NodeCommonCharaButton::eventFromView(const std::string&, Ref*) {}

void NodeCommonCharaButton::update(float) {
    // A long press hands control to the scene, which may drop this button, so the reference keeps
    // it alive to the end of the step.
    RefPtr<NodeCommonCharaButton> keep(this);
    runStatusCycle();
    if (needsLaterSetUp) laterSetUp();
    if (tapRule.advance()) onLongPress();
}

// ===================================================================================== pictures

void NodeCommonCharaButton::buildOwnedPictures() {
    // The sprites stay empty until laterSetUp, so a long list does not load the pictures of
    // buttons still off to the side. The front frame shares z order 1 with the icon and covers it
    // only because it is added after it.
    frameBackground = Sprite::create();
    addChild(frameBackground, 0);
    charaIcon = Sprite::create();
    addChild(charaIcon, 1);
    frameFront = Sprite::create();
    addChild(frameFront, 1);
    needsLaterSetUp = true;
}

void NodeCommonCharaButton::buildMasterPictures() {
    int type = intOf(masterRecord, "TYPE");
    int rarity = intOf(masterRecord, "RARE");
    charaIcon = pictureOrEmpty(Manager::getPathServerCharaImage(masterCharaId, 0, 0));
    fitWidth(charaIcon, iconSize);
    addChild(charaIcon, 1);
    frameBackground = pictureOrEmpty(Manager::getPathServerCharaFrame(type, rarity, 1));
    fitWidth(frameBackground, iconSize);
    addChild(frameBackground, 0);
    frameFront = pictureOrEmpty(Manager::getPathServerCharaFrame(type, rarity, 2));
    fitWidth(frameFront, iconSize);
    addChild(frameFront, 2);
    Sprite* stars = pictureOrEmpty(printfText("image/another/icon_star%d.png", rarity));
    stars->setAnchorPoint(Vec2(0.0f, 0.5f));
    // The stars are anchored at their left edge and start at the icon's left edge: for an iconSize
    // of 120 that is x = -60.
    stars->setPosition(-iconSize / 2, 46);
    addChild(stars, 2);
}

void NodeCommonCharaButton::buildMasterAsCardPicture() {
    charaIcon = createCardWithShadowMini(masterCharaId, 0);
    fitWidth(charaIcon, iconSize);
    addChild(charaIcon, 2);
}

void NodeCommonCharaButton::laterSetUp() {
    float x = convertToWorldSpace(Vec2::ZERO).x;
    // Only the horizontal position counts, and both edges are excluded: with a visible width of
    // 960, x = 0 and x = 960 still wait while x = 1 loads. The test repeats each frame until it
    // succeeds, after which the flag is cleared and the pictures are not loaded again.
    if (!(x > 0.0f && x < visibleSize.width)) return;
    needsLaterSetUp = false;
    int type = intOf(masterRecord, "TYPE");
    int rarity = intOf(masterRecord, "RARE");
    // charaIcon is held as a plain node because it can be of several makes; the cast is valid here
    // since only buildOwnedPictures asks for the late set-up, and it creates a Sprite.
    widgetpictures::loadInto(static_cast<Sprite*>(charaIcon),
                             Manager::getPathServerCharaImage(masterCharaId, intOf(userRecord, "STATUS"), 0), iconSize);
    widgetpictures::loadInto(frameBackground, Manager::getPathServerCharaFrame(type, rarity, 1), iconSize);
    widgetpictures::loadInto(frameFront, Manager::getPathServerCharaFrame(type, rarity, 2), iconSize);
}

// ===================================================================================== touches

void NodeCommonCharaButton::onTouchBegan(const Vec2& point) {
    bool inside = NodeCommonTapRule::hits(charaIcon, point);
    // The rule is told of the touch first, inside or not, and its answer decides on the press
    // effect. The card kind skips that effect but is tapped and held like the others.
    if (tapRule.began(point, inside) && buttonKind != kKindMasterCharaAsCard) btnEffect(this);
}

void NodeCommonCharaButton::onTouchEnded(const Vec2& point) {
    bool inside = NodeCommonTapRule::hits(charaIcon, point);
    // ended stands first in the condition so that the rule is told of the release even when the
    // button is disabled or has no owner node. Moving it behind the other tests would leave its
    // touch unfinished.
    if (!tapRule.ended(inside) || !isEnabled || !parentNode) return;
    // The owner may remove this button while handling the tap.
    RefPtr<NodeCommonCharaButton> keep(this);
    parentNode->eventFromView("onCommonCharaTap", this);
}

// isEnabled is not asked here, so a disabled button still opens its detail on a long press; only
// taps are held back.
void NodeCommonCharaButton::onLongPress() {
    Manager::playSE("se_btn_positive", true);
    Record description;
    // An owned character is described by its user id and the favourite flag. Both master kinds
    // share the other branch, which sends the master id and adds the profile key only when that
    // flag is set.
    if (buttonKind == kKindUserChara) {
        description["type"] = 25;
        description["userCharaId"] = userCharaId;
        description["toShowFavoriteBtn"] = toShowFavoriteBtn;
    } else {
        description["type"] = 26;
        description["masterCharaId"] = masterCharaId;
        if (isProfileMemberChange) description["IS_PROFILE_MENBER_CHANGE"] = true;
    }
    if (ownerBase) ownerBase->showCharaDetailPopup(description);
}

// ===================================================================================== owner operations

void NodeCommonCharaButton::showRareImg() { showRareImg(intOf(masterRecord, "RARE")); }

void NodeCommonCharaButton::showRareImg(int stars) {
    Sprite* picture = pictureOrEmpty(printfText("image/another/icon_star%d.png", stars));
    picture->setAnchorPoint(Vec2(0.0f, 0.5f));
    picture->setPosition(-iconSize / 2, 46);
    addChild(picture, 3);
}

void NodeCommonCharaButton::setFavoriteIcon(bool favorite) {
    Node* mark = getChildByTag(kTagFavorite);
    // Acts only when the wanted state differs from the present one, so repeated calls neither
    // stack marks nor remove a missing one.
    if (favorite && !mark) {
        Sprite* picture = pictureOrEmpty("image/lesson/icon_key.png");
        picture->setPosition(iconSize / 2 - 22, 46);
        addChild(picture, 2, kTagFavorite);
    } else if (!favorite && mark) {
        mark->removeFromParent();
    }
}

// Both selection looks use this frame under the same tag and differ only in scale, so either
// setter called with false removes a frame that the other one added.
void NodeCommonCharaButton::addSelectionFrame(float scale) {
    Sprite* frame = pictureOrEmpty("image/lesson/frame_select_0.png");
    frame->setScale(scale);
    addChild(frame, 2, kTagSelected);
}

void NodeCommonCharaButton::setCharaSelected(bool selected) {
    if (selected) {
        addSelectionFrame(1.0f);
        isSelected = true;
    } else {
        if (Node* frame = getChildByTag(kTagSelected)) frame->removeFromParent();
        isSelected = false;
    }
}

void NodeCommonCharaButton::setCharaSaleSelected(bool selected) {
    if (selected) {
        addSelectionFrame(1.14f);
        isSelected = true;
    } else {
        if (Node* frame = getChildByTag(kTagSelected)) frame->removeFromParent();
        isSelected = false;
    }
}

void NodeCommonCharaButton::setCharaSelectedOrder(int order) {
    // The order mark is separate from the selection frame: it has its own tag and leaves
    // isSelected alone. An order of -1 means that none is set.
    selectedOrder = order;
    widgetpictures::addSelectedOrderFrame(this, order, kTagSelectedOrder);
}

void NodeCommonCharaButton::unsetCharaSelectedOrder() {
    selectedOrder = -1;
    widgetpictures::removeChildWithTag(this, kTagSelectedOrder);
}

void NodeCommonCharaButton::setEnable() {
    isEnabled = true;
    // The card kind has no separate frame pictures, hence the null test.
    for (Node* picture : {static_cast<Node*>(frameBackground), charaIcon, static_cast<Node*>(frameFront)})
        if (picture) picture->setColor(Color3B::WHITE);
}

void NodeCommonCharaButton::setDisable(int) {
    isEnabled = false;
    for (Node* picture : {static_cast<Node*>(frameBackground), charaIcon, static_cast<Node*>(frameFront)})
        if (picture) picture->setColor(kDisabledTint);
}

// ===================================================================================== strips

Node* NodeCommonCharaButton::makeTextStrip(int tag, int labelTag, Label** label) {
    Layer* strip = Layer::create();
    // The status cycle fades the strip as a whole; without the cascade its frame and text would
    // stay fully visible.
    strip->setCascadeOpacityEnabled(true);
    strip->setPosition(0, 0);
    Sprite* frame = pictureOrEmpty("image/lesson/frame_para.png");
    frame->setPosition(0, 10 - iconSize / 2);
    strip->addChild(frame);
    Label* text = Manager::getCommonLbl(14);
    text->setTextColor(Manager::hexToColor("363636", 255));
    text->setDimensions(iconSize, 30);
    text->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    text->setPosition(-iconSize / 2, -iconSize / 2 - 12);
    strip->addChild(text, 0, labelTag);
    *label = text;
    addChild(strip, 2, tag);
    return strip;
}

void NodeCommonCharaButton::setStatusUi() {
    // levelStrip stands for the whole set: the cycle methods test it alone and then use
    // statusStrip and badgeStrip unchecked. The three must therefore be created together, and a
    // second call changes nothing.
    if (levelStrip) return;
    levelStrip = makeTextStrip(kTagLevelStrip, kTagLevelLabel, &levelLabel);
    statusStrip = makeTextStrip(kTagStatusStrip, kTagStatusLabel, &statusLabel);

    Layer* badges = Layer::create();
    badges->setCascadeOpacityEnabled(true);
    badges->setPosition(0, 0);
    for (int i = 0; i < 3; ++i) {
        Sprite* badge = pictureOrEmpty(printfText("image/another/icon_batch_%d.png", i + 1));
        // The three badges stand at x = -29, 0 and 29; with an iconSize of 100 their height is 8 -
        // 50 = -42.
        badge->setPosition(-29.0f + 29.0f * static_cast<float>(i), 8 - iconSize / 2);
        badges->addChild(badge, 2, kTagBadge1 + i);
    }
    addChild(badges, 2, kTagBadgeStrip);
    badgeStrip = badges;
}

void NodeCommonCharaButton::restartCycleUnlessIdle() {
    // State 0 means that the cycle was never started, and a new text must not start it. In any
    // other state, 99 makes the next frame begin again with the strip that suits the text.
    if (statusCycleState != 0) statusCycleState = 99;
}

// Of setLvText and setStatusText the last call decides whether the cycle opens with the level or
// the status strip. Call setStatusUi first, since a text given before the labels exist is not
// kept.
void NodeCommonCharaButton::setLvText(const std::string& text) {
    if (levelLabel) levelLabel->setString(text);
    hasStatusText = false;
    restartCycleUnlessIdle();
}

void NodeCommonCharaButton::setStatusText(const std::string& text) {
    if (statusLabel) statusLabel->setString(text);
    hasStatusText = true;
    restartCycleUnlessIdle();
}

void NodeCommonCharaButton::setBadgeVisible(bool badge1, bool badge2, bool badge3) {
    badgeVisible[0] = badge1;
    badgeVisible[1] = badge2;
    badgeVisible[2] = badge3;
    if (!badgeStrip) return;
    for (int i = 0; i < 3; ++i)
        if (Node* badge = badgeStrip->getChildByTag(kTagBadge1 + i)) badge->setVisible(badgeVisible[i]);
}

void NodeCommonCharaButton::startStatusBlighting() {
    if (!levelStrip) return;
    (hasStatusText ? levelStrip : statusStrip)->setOpacity(0);
    badgeStrip->setOpacity(0);
    statusCycleState = 99;
}

void NodeCommonCharaButton::setBadgeChangeEnable(bool enable) {
    isBadgeChangeDisabled = !enable;
    statusCycleState = 99;
}

// A fixed strip outside the cycle: it is not stored in badgeStrip, so neither the fades nor
// setBadgeVisible reach it. Each badge keeps its own place, so badges 1 and 3 alone leave a gap in
// the middle.
void NodeCommonCharaButton::setBadge(bool badge1, bool badge2, bool badge3) {
    Layer* badges = Layer::create();
    badges->setCascadeOpacityEnabled(true);
    const bool flags[3] = {badge1, badge2, badge3};
    for (int i = 0; i < 3; ++i) {
        if (!flags[i]) continue;
        Sprite* badge = pictureOrEmpty(printfText("image/another/icon_batch_%d.png", i + 1));
        badge->setPosition(-29.0f + 29.0f * static_cast<float>(i), 8 - iconSize / 2);
        badges->addChild(badge, 2, kTagBadge1 + i);
    }
    addChild(badges, 2, kTagBadgeStrip);
}

namespace {

// A fade of the status cycle, tagged so that a catch-up can step it.
void fadeStrip(Node* strip, Action* fade) {
    fade->setTag(NodeCommonCharaButton::kTagStripFade);
    strip->runAction(fade);
}

}  // namespace

// One call is one frame. 99 resets, 1 shows the status text, 2 the level and 10 the badges, then
// 99 starts over. With a status text the order is status, level, badges; without one it is level,
// badges.
void NodeCommonCharaButton::runStatusCycle() {
    if (statusCycleState == 0 || !levelStrip) return;
    switch (statusCycleState) {
        case 99:
            // Fades still running from the former round would go on changing the opacities set
            // below.
            levelStrip->stopAllActions();
            statusStrip->stopAllActions();
            badgeStrip->stopAllActions();
            if (hasStatusText) {
                levelStrip->setOpacity(0);
                fadeStrip(statusStrip, FadeIn::create(kFadeSeconds));
            } else {
                fadeStrip(levelStrip, FadeIn::create(kFadeSeconds));
                statusStrip->setOpacity(0);
            }
            badgeStrip->setOpacity(0);
            statusCycleState = 1;
            statusCycleCount = 0;
            break;
        case 1:
            if (!hasStatusText) {
                // Without a status text the level strip is already fading in from state 99, so
                // this state passes straight on without a second fade.
                statusCycleState = 2;
                statusCycleCount = 0;
                break;
            }
            // With badge changes disabled the cycle rests on the status text, and state 2 rests on
            // the level in the same way when there is no text.
            if (isBadgeChangeDisabled) {
                statusCycleCount = 0;
                break;
            }
            ++statusCycleCount;
            // The strip begins to fade out at one count and the next strip comes in at a later
            // one. kTextFadeOutFrame must not exceed kTextTurnFrames, or the count would be reset
            // before the fade out ever started.
            if (statusCycleCount == kTextFadeOutFrame) fadeStrip(statusStrip, FadeOut::create(kFadeSeconds));
            if (statusCycleCount >= kTextTurnFrames) {
                fadeStrip(levelStrip, FadeIn::create(kFadeSeconds));
                statusCycleState = 2;
                statusCycleCount = 0;
            }
            break;
        case 2:
            if (!hasStatusText && isBadgeChangeDisabled) {
                statusCycleCount = 0;
                break;
            }
            ++statusCycleCount;
            if (statusCycleCount == kTextFadeOutFrame) fadeStrip(levelStrip, FadeOut::create(kFadeSeconds));
            if (statusCycleCount >= kTextTurnFrames) {
                fadeStrip(badgeStrip, FadeIn::create(kFadeSeconds));
                statusCycleState = 10;
                statusCycleCount = 0;
            }
            break;
        case 10:
            ++statusCycleCount;
            if (statusCycleCount == kBadgeFadeOutFrame) fadeStrip(badgeStrip, FadeOut::create(kFadeSeconds));
            // Going through 99 rather than straight to state 1 clears leftover fades and picks the
            // first strip anew from hasStatusText.
            if (statusCycleCount >= kBadgeTurnFrames) statusCycleState = 99;
            break;
        default:
            break;
    }
}

// Catches up on frames the cycle has missed: it counts "cycles" frames and moves the fades by dt
// during the first "steps" of them. With cycles 5 and steps 4, frames 0 to 3 count and step, while
// frame 4 only counts and leaves its fades to the action manager.
void NodeCommonCharaButton::advanceStatusCycle(int cycles, int steps, float dt) {
    if (!levelStrip) return;
    ActionManager* actions = getActionManager();
    for (int frame = 0; frame < cycles; ++frame) {
        runStatusCycle();
        if (frame >= steps) continue;
        for (Node* strip : {levelStrip, statusStrip, badgeStrip}) {
            Action* fade = actions->getActionByTag(kTagStripFade, strip);
            // A strip can still hold a finished fade in when its fade out starts, both under the
            // same tag. Finished ones are removed first so that the lookup reaches the one still
            // running.
            while (fade && fade->isDone()) {  // what the manager's next step would drop
                actions->removeAction(fade);
                fade = actions->getActionByTag(kTagStripFade, strip);
            }
            if (fade) fade->step(dt);
        }
    }
}
