/*
 * Owns the scene stack and the running scene, and drives the frame. A scene change only edits the
 * stack and notes the next scene; mainLoop later applies it through applyNextScene, so the exit
 * and enter callbacks run at one fixed point of the frame. A transition becomes the running scene
 * itself, until finishTransition puts the incoming scene in its place. The stack and the running
 * scene hold separate references, and scenes let go are released through a list that is worked off
 * in limited steps per frame.
 */
#include "platform/Director.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/MainThread.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Transition.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach the services.
    static Director* director = new Director();
    return director;
}

Director::Director() {
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    eventDispatcher_ = new EventDispatcher();
}

// ---- scenes -----------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (!sceneStack_.empty() || runningScene_) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the old one is let go, so replacing a scene with itself can't free it. Only
    // the top changes: with A, B on the stack, replacing with C leaves A, C. B stays the running
    // scene until the change is applied.
    scene->retain();
    Scene* old = sceneStack_.back();
    sceneStack_.back() = scene;
    nextScene_ = scene;
    hasPending_ = true;
    sendCleanupToScene_ = true;
    letGo(old);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    sceneStack_.push_back(scene);
    nextScene_ = scene;
    hasPending_ = true;
    // The covered scene stays on the stack and may come back, so it exits without cleanup.
    sendCleanupToScene_ = false;
}

void Director::popScene() {
    if (sceneStack_.size() <= 1) return;
    Scene* top = sceneStack_.back();
    sceneStack_.pop_back();
    nextScene_ = sceneStack_.back();
    hasPending_ = true;
    sendCleanupToScene_ = true;
    letGo(top);
}

void Director::popToRootScene() {
    if (sceneStack_.size() <= 1) return;
    while (sceneStack_.size() > 1) {
        Scene* top = sceneStack_.back();
        sceneStack_.pop_back();
        // Scenes between the top and the root aren't running and get no exit later, so they are
        // cleaned up here. The running one is cleaned up in applyNextScene, after its exit. With
        // R, A, B stacked and B running, A is cleaned up now and B later.
        if (top != runningScene_) top->cleanup();
        letGo(top);
    }
    nextScene_ = sceneStack_.back();
    hasPending_ = true;
    sendCleanupToScene_ = true;
}

void Director::applyNextScene() {
    // Cleared before any callback runs, so a scene change asked for in onEnter or onExit stays
    // pending for the next frame instead of being wiped.
    hasPending_ = false;
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    if (!next || next == runningScene_) return;
    RefPtr<Scene> keepNext(next);
    Scene* old = runningScene_;
    if (old) old->retain();  // through its exit; let go with the running-scene reference below
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;
    if (old && !nextIsTransition) {
        // A transition takes the old scene over and lets it go when it ends.
        old->onExitTransitionDidStart();
        old->onExit();
        if (sendCleanupToScene_) old->cleanup();
    }
    next->retain();
    runningScene_ = next;
    letGo(old);
    next->onEnter();
    // Skipped if onEnter led to another running scene, as when a transition ended at once.
    if (!nextIsTransition && runningScene_ == next) next->onEnterTransitionDidFinish();
    // The old scene is freed here as it always was, only its deepest nodes wait for the frames'
    // ends when its tree is larger than a frame's share.
    letGo(old);
    releaseLeaving(leavingPerFrame_);
}

void Director::finishTransition(TransitionScene* transition, Scene* inScene) {
    // A call from a transition that is no longer the running scene does nothing, so finishing
    // twice is harmless.
    if (!transition || runningScene_ != transition || !inScene) return;
    transition->retain();  // through its exit, let go at the end
    RefPtr<Scene> keepIn(inScene);
    inScene->retain();
    runningScene_ = inScene;
    // Each stack slot owns a reference of its own, so each swap retains the incoming scene and
    // lets the transition go once. If the transition was already replaced on the stack, no slot
    // matches and the pending change still follows.
    for (auto& s : sceneStack_) {
        if (s == transition) {
            inScene->retain();
            s = inScene;
            letGo(transition);
        }
    }
    letGo(transition);  // the running-scene reference
    // The transition leaves (its out scene goes with it), the new scene is fully in.
    transition->onExitTransitionDidStart();
    transition->onExit();
    transition->cleanup();
    if (runningScene_ == inScene) inScene->onEnterTransitionDidFinish();
    letGo(transition);
}

bool Director::isTransitionRunning() const { return dynamic_cast<TransitionScene*>(runningScene_) != nullptr; }

// ---- screen -----------------------------------------------------------------------------

Size Director::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER && frameSize_.width > 0 && frameSize_.height > 0) {
        // The larger ratio fills the frame and crops the other axis. With a 1136 x 640 design and
        // a 960 x 640 frame, the scale is max(0.845, 1) = 1, the visible size 960 x 640 and the
        // visible origin (88, 0).
        float scale = std::max(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
        return Size(frameSize_.width / scale, frameSize_.height / scale);
    }
    return designSize_;
}

Vec2 Director::getVisibleOrigin() const {
    Size v = getVisibleSize();
    return Vec2((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
}

Size Director::getWinSize() const { return designSize_; }
Size Director::getWinSizeInPixels() const { return designSize_; }

void Director::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    // Zero or negative sizes are refused, since getVisibleSize divides by both sides.
    if (w <= 0 || h <= 0) return;
    designSize_ = Size(w, h);
    policy_ = policy;
}

Vec2 Director::convertToGL(const Vec2& viewPoint) const {
    // Flips y between a top-left and a bottom-left origin: at design height 640, y = 100 becomes
    // 540. The same sum in convertToUI undoes it.
    return Vec2(viewPoint.x, designSize_.height - viewPoint.y);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
    return Vec2(glPoint.x, designSize_.height - glPoint.y);
}

// ---- frame ------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // Runs even while animation is stopped, as do the pool clearing and the releases below.
    // Pausing is narrower: it holds back the scheduler and actions, while scene changes, frame
    // hooks and the total time go on.
    MainThread::drain();
    if (animating_) {
        if (hasPending_) applyNextScene();
        FrameHooks::run(dt);
        if (!paused_) {
            scheduler_->update(dt);
            actionManager_->update(dt);
        }
        deltaTime_ = dt;
        totalTime_ += dt;
    }
    AutoreleasePool::getInstance()->clear();
    releaseLeaving(leavingPerFrame_);
    ++totalFrames_;
}

void Director::releaseLeaving(size_t nodes) {
    if (leaving_.empty()) return;
    // Oldest first, so a tree goes from its root down: a node destroyed here hands its children
    // to the end of the list, and they go in later steps or frames.
    std::vector<Node*> work;
    // The list is swapped out because a destructor may let go of more scenes while it is being
    // worked through.
    work.swap(leaving_);
    Node::setChildrenLeftTo(&work);
    size_t done = 0;
    // work can grow during a release, so the size is read anew each round and items are reached by
    // index. With nodes = 2 and one last-referenced root having children B and C, the root and B
    // are released and C starts the next step.
    for (; done < work.size() && done < nodes; ++done) work[done]->release();
    Node::setChildrenLeftTo(nullptr);
    work.erase(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(done));
    // Whatever was let go meanwhile (a destructor replacing a scene) waits behind the rest.
    work.insert(work.end(), leaving_.begin(), leaving_.end());
    leaving_.swap(work);
}

int Director::addPurgeHook(std::function<void()> hook) {
    int id = nextHook_++;
    purgeHooks_.emplace_back(id, std::move(hook));
    return id;
}

void Director::removePurgeHook(int id) {
    purgeHooks_.erase(std::remove_if(purgeHooks_.begin(), purgeHooks_.end(),
                                     [id](const auto& h) { return h.first == id; }),
                      purgeHooks_.end());
}

void Director::purgeCachedData() {
    // Runs over a copy, so a hook may add or remove hooks. One removed during the pass is still
    // called in it; one added waits for the next purge.
    auto hooks = purgeHooks_;
    for (auto& [id, fn] : hooks)
        if (fn) fn();
}

// Tears down the scenes first, then empties the services and restores the defaults, so what exit
// callbacks and destructors scheduled is dropped too. Purge hooks and their ids are kept.
void Director::reset() {
    AutoreleasePool::getInstance()->clear();
    releaseLeaving(SIZE_MAX);
    hasPending_ = false;
    nextScene_ = nullptr;
    if (runningScene_) {
        RefPtr<Scene> keep(runningScene_);
        Scene* s = runningScene_;
        // Cleared before the exit callbacks, so finishTransition called from one of them finds no
        // running transition and returns.
        runningScene_ = nullptr;
        if (s->isRunning()) {
            s->onExitTransitionDidStart();
            s->onExit();
        }
        s->cleanup();
        s->release();
    }
    std::vector<Scene*> stack;
    stack.swap(sceneStack_);
    // These are the stack's own references; a scene that was also running gave up its other one
    // above.
    for (Scene* s : stack) {
        s->cleanup();
        s->release();
    }
    AutoreleasePool::getInstance()->clear();
    while (!leaving_.empty()) releaseLeaving(SIZE_MAX);
    leavingPerFrame_ = kLeavingPerFrame;
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.0f);
    actionManager_->removeAllActions();
    eventDispatcher_->reset();
    eventDispatcher_->setEnabled(true);
    AutoreleasePool::getInstance()->clear();
    sendCleanupToScene_ = false;
    designSize_ = Size(1136.0f, 640.0f);
    frameSize_ = designSize_;
    policy_ = ResolutionPolicy::SHOW_ALL;
    animationInterval_ = 1.0f / 60.0f;
    animating_ = true;
    paused_ = false;
    ended_ = false;
    totalFrames_ = 0;
    deltaTime_ = 0.0f;
    totalTime_ = 0.0;
}

}  // namespace engine
