/*
 * Builds the pictures, the animation player and the sounds once, on first entry, then steps
 * through them in update. animMode chooses the lesson or the evolve branch, and animState the step
 * within it. The player's end, a touch and the skip don't finish the panel themselves: they
 * release the player and set state 1, which the next update acts on. Both branches finish in
 * onEnd, which hands over to the result panel.
 */
#include "scenes/lesson/NodeGameLessonAnimation.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Menu.h"
#include "platform/Particle.h"
#include "scenes/lesson/LessonPanelParts.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/anim/AnimPlayer.h"
#include "scenes/lesson/NodeGameLessonResult.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

const char* const kLessonProject = "ssbp/lesson/NewProject.ssbp";
const char* const kEvolveProject = "ssbp/evelusion/NewProject.ssbp";
const char* const kProjectData = "NewProject";
const char* const kAnimation = "NewAnimation/anime_1";

std::string rarityFramePath(int rarity, bool evolvedLook) {
    // Rarity 5 with the evolved look gives "image/chara/card640/card_rare5rev.png", before the
    // server path is applied.
    return Manager::getPathServerImage("image/chara/card640/card_rare" + std::to_string(rarity) +
                                       (evolvedLook ? "rev" : "") + ".png");
}

// The rarity is taken from the master row of the card's "CHARA_ID", not from the owned card's own
// record.
int rarityOf(const Record& card) { return intOf(DataMaster::getInstance()->getCharaData(intOf(card, "CHARA_ID")), "RARE"); }

}  // namespace

NodeGameLessonAnimation* NodeGameLessonAnimation::createWithParent(Base* owner) {
    auto* panel = createFor<NodeGameLessonAnimation>(owner);
    if (panel) panel->setName("NodeGameLessonAnimation");
    return panel;
}

NodeGameLessonAnimation::~NodeGameLessonAnimation() = default;

bool NodeGameLessonAnimation::init() { return BaseNode::init(); }

void NodeGameLessonAnimation::onFirstEnter() {
    getSize();
    // Must come before setUpUi, which reads animMode and sets the evolve wait; the other way
    // round, frameLimit would be cleared to 0 and the wait would end on the first update.
    initValues();
    setUpUi();
    scheduleUpdate();
}

void NodeGameLessonAnimation::eventFromView(const std::string&, Ref*) {}

void NodeGameLessonAnimation::initValues() {
    animState = 0;
    frameCount = 0;
    frameLimit = 0;
    animMode = intOf(DataUser::getInstance()->lessonResult, "RESULT_TYPE");
}

Sprite* NodeGameLessonAnimation::cardPicture(const Record& card, bool plainFrame) {
    Sprite* picture =
        widgetpictures::pictureOrEmpty(Manager::getPathServerCharaImage(intOf(card, "CHARA_ID"), 0, 10));
    // Lets the frame fade together with the picture it is a child of; without it the frame would
    // show while the card is still transparent.
    picture->setCascadeOpacityEnabled(true);
    Sprite* frame = widgetpictures::pictureOrEmpty(
        rarityFramePath(rarityOf(card), !plainFrame && intOf(card, "STATUS") == 1));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(Vec2::ZERO);
    // The tag is how frameFlash finds the plain frame to hide it.
    picture->addChild(frame, 1, plainFrame ? kAfterFrameTag : -1);
    return picture;
}

void NodeGameLessonAnimation::setUpUi() {
    DataUser* user = DataUser::getInstance();
    const float w = visibleSize.width, h = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(baseLayer, 0);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) { return onTouchBegan(); };
    // Ties the listener to the layer, so it takes touches by the layer's place in the scene and
    // goes when the layer goes.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, baseLayer);

    if (animMode == 0) {
        const std::string background = Manager::getPathServerImage("image/bg/bg11.png");
        // A missing background is passed over, and the lesson plays without one.
        if (FileUtils::getInstance()->isFileExist(background)) {
            if (Sprite* picture = Sprite::create(background)) {
                picture->setPosition(w / 2, h / 2);
                baseLayer->addChild(picture, 0);
            }
        }
    }

    auto showCard = [this](Sprite* card, const Vec2& at, float scale) {
        card->setPosition(at);
        card->setScale(scale);
        card->setOpacity(0);
        // The card stays transparent for 0.3 s, then fades in over 0.5 s, so it is fully visible
        // after 0.8 s.
        card->runAction(Sequence::create(DelayTime::create(0.3f), FadeIn::create(0.5f)));
        baseLayer->addChild(card, 2);
        return card;
    };
    if (animMode == 0) {
        showCard(cardPicture(user->lessonBaseBefore, false), Vec2(w / 2, h / 2), 1.0f);
    } else {
        const Vec2 at(w / 2, h / 2 + 50);
        // Cards in this list fade out together in state 10. The pointers are not owning; baseLayer
        // holds the cards.
        fadeOutCards.push_back(showCard(cardPicture(user->lessonBaseBefore, false), at, 0.85f));
        if (animMode == 1) {
            fadeOutCards.push_back(showCard(cardPicture(user->evolvePartner1, false), Vec2(w * 0.15f, h / 2 - 20), 0.7f));
            fadeOutCards.push_back(showCard(cardPicture(user->evolvePartner2, false), Vec2(w * 0.85f, h / 2 - 20), 0.7f));
        }
        // Made from the same record as the base card, at the same place and scale, so it can take
        // that card's place. It stays hidden until state 20 ends.
        afterCard = cardPicture(user->lessonBaseBefore, true);
        afterCard->setPosition(at);
        afterCard->setScale(0.85f);
        afterCard->setOpacity(0);
        afterCard->setVisible(false);
        baseLayer->addChild(afterCard, 2);
    }

    AnimResourceManager* resources = AnimResourceManager::getInstance();
    resources->addData(Manager::getPathServerImage(animMode == 0 ? kLessonProject : kEvolveProject), "", "", true);
    ssPlayer = AnimPlayerNode::create(nullptr);
    AnimPlayer* player = ssPlayer->getPlayer();
    player->setData(kProjectData);
    player->setPlayEndCallback([this](AnimPlayer*) {
        if (animMode == 0)
            lessonPlayEndCallback();
        else
            playEndCallback();
    });
    ssPlayer->setPosition(w / 2, h / 2);
    baseLayer->addChild(ssPlayer, 1);
    player->play(kAnimation, 1, 0);
    lessonSeId = Manager::playSE("se_lesson_animation", true);

    if (animMode != 0) {
        // The lesson leaves the limit at 0, because its state 0 counts no frames and waits for the
        // player's end or a touch.
        frameLimit = kEvolveWaitFrames;
        skipButton = MenuItemImage::create("image/story/btn_skip.png", "image/story/btn_skip.png",
                                           [this](Ref* s) { onSkip(s); });
        Menu* menu = Menu::create(skipButton, nullptr);
        menu->setPosition(w - 90, h - 50);
        baseLayer->addChild(menu, 3);
    }
}

// ============================================================================ the player's end

void NodeGameLessonAnimation::releasePlayer() {
    RefPtr<NodeGameLessonAnimation> keep(this);
    ssPlayer->getPlayer()->stop();
    ssPlayer->removeFromParent();
    // Null marks the end as taken. Both end callbacks test it, so a second call can't set the
    // state back to 1.
    ssPlayer = nullptr;
    // Comes after the player is stopped and removed, since the player draws from this data.
    AnimResourceManager::getInstance()->removeAllData();
    // Replaces whatever step was running: an evolve skipped in state 20 never reaches 30, and its
    // card doesn't turn over.
    animState = 1;
}

void NodeGameLessonAnimation::lessonPlayEndCallback() {
    if (ssPlayer) releasePlayer();
}

void NodeGameLessonAnimation::playEndCallback() {
    if (ssPlayer) releasePlayer();
}

bool NodeGameLessonAnimation::onTouchBegan() {
    if (animMode == 0 && animState == 0) lessonPlayEndCallback();
    // Claims the touch in every mode and state; with swallowing on, it goes no further, even when
    // it ends nothing.
    return true;
}

void NodeGameLessonAnimation::onSkip(Ref*) {
    // Still -1 until state 10 starts the effect's sound, so an earlier skip has nothing to stop
    // here. The lesson sound is stopped later, in state 1.
    if (evolveSeId != -1) Manager::stopSe(evolveSeId);
    if (skipButton) {
        skipButton->setVisible(false);
        skipButton->setEnabled(false);
    }
    playEndCallback();
}

// ============================================================================ per frame

void NodeGameLessonAnimation::update(float) {
    // onEnd can be reached from here and asks the owner to remove this panel; the reference keeps
    // it alive until the step returns.
    RefPtr<NodeGameLessonAnimation> keep(this);
    if (animMode == 1 || animMode == 2)
        updateEvolveAnim();
    else
        updateLessonAnim();
}

void NodeGameLessonAnimation::updateLessonAnim() {
    switch (animState) {
        case 1: {
            Manager::stopSe(lessonSeId);
            lessonSeId = Manager::playSE("se_lesson_animation2", true);
            Sprite* caption = widgetpictures::pictureOrEmpty("image/lesson/txt_lesson_fin.png");
            // The caption starts at y 62 and rises 30 to y 92 while it fades in.
            caption->setPosition(visibleSize.width / 2, 62);
            caption->setOpacity(0);
            caption->runAction(Spawn::create({FadeIn::create(0.2f), MoveBy::create(0.2f, Vec2(0, 30))}));
            baseLayer->addChild(caption, 2);
            animState = 10;
            frameCount = 0;
            frameLimit = kCaptionFrames;
            break;
        }
        case 10:
            // The condition stays true once the limit is reached, so onEnd may be called on later
            // frames too; its ended_ flag makes those calls do nothing.
            if (++frameCount >= frameLimit) onEnd();
            break;
        default:
            break;
    }
}

void NodeGameLessonAnimation::updateEvolveAnim() {
    switch (animState) {
        case 0:
            // The 60th update moves to state 10, whose work starts on the update after that.
            if (++frameCount >= frameLimit) {
                animState = 10;
                frameCount = frameLimit = 0;
            }
            break;
        case 10:
            // State 10 lasts a single update, so the fades, the particles and the sound each start
            // once.
            for (Sprite* card : fadeOutCards) card->runAction(FadeOut::create(0.75f));
            lessonparts::addParticles(this, "particle/game_card_effect.plist", Vec2(visibleSize.width / 2, visibleSize.height / 2),
                         999999999);
            evolveSeId = Manager::playSE("se_lecture_animation", true);
            animState = 20;
            frameCount = 0;
            // At 60 frames a second, 50 frames are about 0.83 s, just longer than the 0.75 s fade,
            // so the old cards are gone before the new one appears.
            frameLimit = kFlipWaitFrames;
            break;
        case 20:
            if (++frameCount >= frameLimit) {
                // No case handles 30: the panel waits there until the player's end or the skip
                // sets state 1.
                animState = 30;
                frameCount = frameLimit = 0;
                afterCard->setVisible(true);
                // A width of 0 shows the card edge-on. Growing to 0.85 at a constant height makes
                // it seem to turn over.
                afterCard->setScaleX(0.0f);
                afterCard->setScaleY(0.85f);
                afterCard->runAction(Sequence::create(
                    Spawn::create({FadeIn::create(0.3f), ScaleTo::create(0.3f, 0.85f)}),
                    CallFunc::create([this] { frameFlash(); })));
            }
            break;
        case 1:
            Manager::stopSe(lessonSeId);
            lessonSeId = Manager::playSE("se_lesson_animation2", true);
            // Leaves state 1 before ending, so a further update can't start the sound again.
            animState = 90;
            frameCount = 0;
            frameLimit = kCaptionFrames;
            onEnd();
            break;
        default:
            break;
    }
}

void NodeGameLessonAnimation::frameFlash() {
    if (!afterCard) return;
    if (Node* plain = afterCard->getChildByTag(kAfterFrameTag)) plain->setVisible(false);
    Sprite* frame = widgetpictures::pictureOrEmpty(rarityFramePath(rarityOf(DataUser::getInstance()->lessonBaseBefore), true));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(Vec2::ZERO);
    // Hidden until the Show step at the head of the sequence runs.
    frame->setVisible(false);
    afterCard->addChild(frame, 2);
    const Color3B own = frame->getColor();
    const Color3B black(0, 0, 0);
    std::vector<FiniteTimeAction*> steps{Show::create()};
    // Two rounds of eight tints at 0.05 s each flash for 0.8 s. Each round ends on the frame's own
    // colour, so no tint remains.
    for (int round = 0; round < 2; ++round)
        for (const Color3B& colour : {black, own, black, own, black, own, Color3B(1, 1, 1), own})
            steps.push_back(TintTo::create(0.05f, colour));
    steps.push_back(Spawn::create({CallFunc::create([frame] { frame->setScale(1.0f); }),
                                   CallFunc::create([this, frame] {
                                       lessonparts::addParticles(baseLayer, "particle/game_score.plist", frame->getPosition(), 2);
                                   })}));
    steps.push_back(ScaleTo::create(0.5f, 1.0f));
    frame->runAction(Sequence::create(steps));
}

// ============================================================================ the end

void NodeGameLessonAnimation::onEnd() {
    if (ended_) return;
    // Set before anything else, so a repeated call can't add a second result panel.
    ended_ = true;
    RefPtr<NodeGameLessonAnimation> keep(this);
    Manager::playSE("se_btn_positive", true);
    if (!ownerBase) return;
    // Added before the owner is told to remove this panel, so the result is already in place when
    // the animation goes.
    if (NodeGameLessonResult* result = NodeGameLessonResult::createWithParent(ownerBase)) ownerBase->addChild(result, 5);
    ownerBase->eventFromView("endLessonAnimation", nullptr);
}
