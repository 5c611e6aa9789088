/*
 * Plays the exchange: the used cards appear in their slots, spin into the centre and give way to
 * the card received. Two clocks run side by side, the action sequences on the pictures and a frame
 * counter in update that moves the state from running to revealed to ending. The last card's
 * sequence normally triggers the reveal, with the counter as fallback. When the ending count is
 * full, onEnd adds the result to the scene and reports the end, upon which the scene removes this
 * node.
 */
#include "scenes/exchange/NodeGameExchangeAnimation.h"

#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/exchange/NodeGameExchangeResult.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

// A duration of 0 keeps the one from the plist. At z 1 the particles lie above the backdrop (z 0)
// and behind the cards (z 2).
void addParticles(Node* parent, const char* plist, const Vec2& at, float scale, float duration = 0.0f) {
    ParticleSystemQuad* particles = ParticleSystemQuad::create(plist);
    if (!particles || !parent) return;
    if (duration > 0.0f) particles->setDuration(duration);
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(at);
    particles->setScale(scale);
    parent->addChild(particles, 1);
}

}  // namespace

NodeGameExchangeAnimation* NodeGameExchangeAnimation::createWithParent(Base* scene) {
    auto* node = createWithInit<NodeGameExchangeAnimation>();
    if (node) node->ownerBase = scene;
    return node;
}

bool NodeGameExchangeAnimation::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameExchangeAnimation");
    return true;
}

void NodeGameExchangeAnimation::onFirstEnter() {
    Manager::pauseBGM();
    getSize();
    // State, counter and limit have to be set before scheduleUpdate, because update reads them
    // from its first call.
    state = kStateRunning;
    frameCount = 0;
    frameLimit = kFallbackFrames;
    setUpUi();
    scheduleUpdate();
}

// Cards fill columns of two: even k goes to the upper row, odd k to the lower one, 100 further
// right. More than four cards start further left and stand closer. For k = 3 of n = 5 the column
// is 3 / 2 = 1, so x = 225 + 340 + 100 = 665 and y = 215; for k = 2 of n = 4, x = 315 + 400 = 715
// and y = 445.
Vec2 NodeGameExchangeAnimation::materialSlot(int k, int n) {
    const float step = n <= 4 ? 400.0f : 340.0f;
    const float firstX = n <= 4 ? 315.0f : 225.0f;
    const bool odd = k % 2 == 1;
    return Vec2(firstX + static_cast<float>(k / 2) * step + (odd ? 100.0f : 0.0f), odd ? 215.0f : 445.0f);
}

Sprite* NodeGameExchangeAnimation::cardPicture(const Record& card) {
    const int charaId = intOf(card, "CHARA_ID");
    Sprite* picture = widgetpictures::pictureOrEmpty(Manager::getPathServerCharaImage(charaId, 0, 10));
    // Lets the frame, a child of the picture, fade along with it; otherwise it would show at full
    // strength while the card is still at opacity 0.
    picture->setCascadeOpacityEnabled(true);
    // Rarity 3 with STATUS 1 gives "card_rare3rev.png"; any other status gives "card_rare3.png".
    char frameName[96];
    std::snprintf(frameName, sizeof frameName, "image/chara/card640/card_rare%d%s.png",
                  intOf(DataMaster::getInstance()->getCharaData(charaId), "RARE"),
                  intOf(card, "STATUS") == 1 ? "rev" : "");
    Sprite* frame = widgetpictures::pictureOrEmpty(Manager::getPathServerImage(frameName));
    frame->setAnchorPoint(Vec2::ZERO);
    frame->setPosition(Vec2::ZERO);
    picture->addChild(frame);
    return picture;
}

void NodeGameExchangeAnimation::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    contentLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(contentLayer, 0);
    Base::addTouchBlocker(contentLayer);

    Sprite* backdrop = Sprite::create();
    // The sprite has no texture, so the rectangle is what gives it the size of the screen.
    backdrop->setTextureRect(Rect(0, 0, w, h));
    backdrop->setColor(Color3B(0, 0, 0));
    backdrop->setPosition(w / 2, h / 2);
    contentLayer->addChild(backdrop, 0);

    DataUser* user = DataUser::getInstance();
    resultPicture = cardPicture(user->exchangeResultChara);
    resultPicture->setPosition(w / 2, h / 2);
    resultPicture->setScale(0.54f);
    // Placed in the centre from the start but kept hidden until reveal, when the used cards have
    // met there.
    resultPicture->setVisible(false);
    contentLayer->addChild(resultPicture, 2);

    const int n = static_cast<int>(user->exchangeUsedCharas.size());
    for (int k = 0; k < n; ++k) {
        Sprite* picture = cardPicture(user->exchangeUsedCharas[static_cast<size_t>(k)]);
        picture->setPosition(materialSlot(k, n));
        picture->setScale(0.2f);
        picture->setOpacity(0);
        contentLayer->addChild(picture, 2);
        // Only the card with the highest index counts as last. With no used cards no sequence
        // runs, and the frame counter alone moves the state on.
        runMaterialSequence(picture, k == n - 1);
    }
}

// The steps take 1.5 seconds: 0.4 to grow and settle, 0.5 of rest, 0.2 for the pulse and 0.4 to
// reach the centre. The sounds fall at 0.4 and 1.1 seconds. The cards start together and run
// equally long, so the last one can play the sounds and call reveal once for all of them.
void NodeGameExchangeAnimation::runMaterialSequence(Sprite* picture, bool last) {
    const Vec2 centre(visibleSize.width / 2, visibleSize.height / 2);
    auto sound = [last](const char* name) {
        return CallFunc::create([last, name] {
            if (last) Manager::playSE(name, true);
        });
    };
    picture->runAction(Sequence::create(
        Spawn::create(FadeIn::create(0.1f), ScaleTo::create(0.1f, 0.15f)),
        Spawn::create(ScaleTo::create(0.2f, 0.648f), RotateBy::create(0.2f, 360.0f)),
        ScaleTo::create(0.1f, 0.54f), sound("se_exchange_1"), DelayTime::create(0.5f), ScaleTo::create(0.1f, 0.648f),
        ScaleTo::create(0.1f, 0.54f), sound("se_exchange_2"),
        Spawn::create(MoveTo::create(0.4f, centre), RotateBy::create(0.4f, 360.0f)),
        CallFunc::create([this, picture, last] {
            picture->setVisible(false);
            if (last) reveal();
        })));
}

void NodeGameExchangeAnimation::reveal() {
    if (resultPicture) {
        resultPicture->setVisible(true);
        addParticles(contentLayer, "particle/exchange_effect1.plist", resultPicture->getPosition(), 1.6f);
    }
    // The check keeps a late call from setting the state back after the fallback has already moved
    // it on, which would start the closing sequence again.
    if (state == kStateRunning) state = kStateRevealed;
}

void NodeGameExchangeAnimation::update(float dt) { updateExchangeAnim(dt); }

// Ignores the time step and counts calls, so the limits are in frames and their length in seconds
// follows the frame rate.
void NodeGameExchangeAnimation::updateExchangeAnim(float) {
    switch (state) {
        case kStateRunning:
            if (frameCount < frameLimit) ++frameCount;
            if (frameCount >= frameLimit) state = kStateRevealed;
            break;
        // Lasts a single update, since the state changes to ending in the same pass; the closing
        // sequence is therefore started once. It waits 1 second, fires the particles, waits 0.2
        // and turns the card for 3 seconds while it grows from 0.54 to 0.85, so the sound comes at
        // about 4.2 seconds. The ending count runs independently from here, and an end before that
        // time would cut the sequence short.
        case kStateRevealed: {
            Sprite* picture = resultPicture;
            Node* stage = contentLayer;
            if (picture) {
                picture->runAction(Sequence::create(
                    DelayTime::create(1.0f), CallFunc::create([picture, stage] {
                        addParticles(stage, "particle/game_score.plist", picture->getPosition(), 2.0f, 3.0f);
                    }),
                    DelayTime::create(0.2f),
                    Spawn::create(RotateBy::create(3.0f, -360.0f), ScaleTo::create(3.0f, 0.85f)),
                    CallFunc::create([] { Manager::playSE("se_exchange_3", true); })));
            }
            state = kStateEnding;
            frameCount = 0;
            frameLimit = kEndingFrames;
            break;
        }
        case kStateEnding:
            if (frameCount < frameLimit) ++frameCount;
            if (frameCount >= frameLimit) {
                state = -1;  // ended: onEnd runs once
                onEnd();
            }
            break;
        default:
            break;
    }
}

void NodeGameExchangeAnimation::onEnd() {
    // The scene answers "endExchangeAnimation" by removing this node, so the reference keeps it
    // alive until the method returns.
    RefPtr<NodeGameExchangeAnimation> keep(this);
    unscheduleUpdate();
    Manager::playSE("se_btn_positive", true);
    Base* scene = ownerBase;
    if (!scene) return;
    // Added to the scene before the end is reported, so the result already covers the stage when
    // the animation goes. At z 5 it lies above the panels at z 1.
    if (auto* result = NodeGameExchangeResult::createWithParent(scene)) scene->addChild(result, 5);
    scene->eventFromView("endExchangeAnimation", nullptr);
}

// Takes no events; the animation runs to its end by itself.
void NodeGameExchangeAnimation::eventFromView(const std::string&, Ref*) {}
