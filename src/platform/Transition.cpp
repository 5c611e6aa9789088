/*
 * Runs a change of scenes as a scene of its own, which retains both the incoming and the outgoing
 * one. Each update adds frame time and passes the progress to applyProgress, which subclasses
 * override to show or move the two scenes; at the end the Director is handed the incoming scene.
 * initWithDuration must have succeeded before the transition is entered, because the later steps
 * use both scenes without a null check.
 */
#include "platform/Transition.h"

#include <algorithm>
#include <cmath>

#include "platform/Director.h"

namespace engine {

namespace {
// Success hands the object to the autorelease pool; a failed init deletes it and the caller gets
// null.
template <class T>
T* finishCreate(T* t, bool ok) {
    if (ok) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}
}  // namespace

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
    if (inScene_) inScene_->release();
    if (outScene_) outScene_->release();
}

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* t = new TransitionScene();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    // A negative duration counts as 0, which ends the transition at its first update.
    duration_ = duration < 0.0f ? 0.0f : duration;
    if (inScene_) inScene_->release();
    inScene_ = scene;
    inScene_->retain();
    Scene* out = Director::getInstance()->getRunningScene();
    // With no running scene, or when that is the target itself, an empty scene stands in, so
    // outScene_ is not left null.
    if (!out || out == scene) out = Scene::create();
    if (outScene_) outScene_->release();
    outScene_ = out;
    outScene_->retain();
    return true;
}

float TransitionScene::getProgress() const {
    if (finished_) return 1.0f;
    // Avoids dividing by zero; such a transition reports 0 until it is finished.
    if (duration_ <= 0.0f) return 0.0f;
    return static_cast<float>(std::min(1.0, elapsed_ / duration_));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    cleanupOut_ = Director::getInstance()->isSendCleanupToScene();
    elapsed_ = 0.0;
    finished_ = false;
    outSceneExited_ = !outScene_->isRunning();
    if (!inScene_->isRunning()) inScene_->onEnter();
    startEffect();
    applyProgress(0.0f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // The margin absorbs rounding in the summed frame times: with duration 1, an elapsed 0.9999995
    // already finishes.
    if (elapsed_ + 1e-6 >= duration_) {
        finish();
        return;
    }
    applyProgress(static_cast<float>(elapsed_ / duration_));
}

void TransitionScene::finish() {
    if (finished_) return;
    // The handover may drop the last other reference to this transition.
    RefPtr<TransitionScene> keep(this);
    applyProgress(1.0f);
    // Set before the handover, so that onExit and cleanup leave the incoming scene running.
    finished_ = true;
    unscheduleUpdate();
    for (Scene* s : {inScene_, outScene_}) {
        s->setVisible(true);
        s->setPosition(Vec2::ZERO);
        s->setScale(1.0f);
        s->setRotation(0.0f);
    }
    Director::getInstance()->finishTransition(this, inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (!outSceneExited_) {
        outSceneExited_ = true;
        if (outScene_->isRunning()) {
            outScene_->onExitTransitionDidStart();
            outScene_->onExit();
        }
    }
    // Left before its end, the transition takes the incoming scene out with it.
    if (!finished_ && inScene_->isRunning()) {
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
    }
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOut_) outScene_->cleanup();
    if (!finished_) inScene_->cleanup();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    return finishCreate(t, t->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    color_ = color;
    return TransitionScene::initWithDuration(duration, scene);
}

uint8_t TransitionFade::getCoverOpacity() const {
    if (finished_) return 0;
    float t = getProgress();
    // Rises to full cover at the middle and falls again: t = 0.25 gives 0.5, so opacity 127; t =
    // 0.5 gives 255.
    float cover = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    return static_cast<uint8_t>(clampf(cover, 0.0f, 1.0f) * 255.0f);
}

void TransitionFade::applyProgress(float t) {
    // First half: the old scene under a thickening colour; second half: the new one as it clears.
    outScene_->setVisible(t < 0.5f);
    inScene_->setVisible(t >= 0.5f);
}

TransitionSlideInL* TransitionSlideInL::create(float duration, Scene* scene) {
    auto* t = new TransitionSlideInL();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

float TransitionSlideInL::startX() const { return -Director::getInstance()->getWinSize().width; }

void TransitionSlideInL::startEffect() { inScene_->setPosition(Vec2(startX(), 0.0f)); }

void TransitionSlideInL::applyProgress(float t) {
    // Eased out (rate 2): quick at first, settling at the end.
    float e = t >= 1.0f ? 1.0f : std::sqrt(std::max(0.0f, t));
    // Both scenes move together, one screen width apart. With a width of 800 and t = 0.25, e is
    // 0.5: from the left, the new scene is at -400 and the old one at 400.
    inScene_->setPosition(Vec2(startX() * (1.0f - e), 0.0f));
    outScene_->setPosition(Vec2(-startX() * e, 0.0f));
}

TransitionSlideInR* TransitionSlideInR::create(float duration, Scene* scene) {
    auto* t = new TransitionSlideInR();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

// The opposite sign is enough to mirror the inherited movement.
float TransitionSlideInR::startX() const { return Director::getInstance()->getWinSize().width; }

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* t = new TransitionCrossFade();
    return finishCreate(t, t->initWithDuration(duration, scene));
}

}  // namespace engine
