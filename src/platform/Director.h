// The director: the running scene, the scene stack, the screen geometry and the frame.
//
// A frame is mainLoop(dt):
//   1. MainThread::drain()           closures posted by worker threads, in posting order
//   2. the pending scene change      (replaceScene / pushScene / popScene take effect here)
//   3. FrameHooks::run(dt)           services that follow the frame clock
//   4. Scheduler::update(dt)         per-frame updates, then timed callbacks
//   5. ActionManager::update(dt)     actions
//   6. AutoreleasePool::clear()      objects created this frame and never retained are released
//   7. the left scenes' trees         a part of them let go (see leavingNodesPerFrame)
// The desktop runner calls it with real elapsed time, tests with exactly 1/60 s.
//
// Screen: the design resolution is 1136 x 640 shown whole ("show all"): the visible size is the
// design size and the visible origin (0, 0) whatever the frame (window) size.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ActionManager.h"
#include "platform/EventDispatcher.h"
#include "platform/Geometry.h"
#include "platform/Scheduler.h"

namespace engine {

class Node;
class Scene;
class TransitionScene;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class Director {
public:
    static Director* getInstance();

    // ---- scenes ---------------------------------------------------------------------------
    Scene* getRunningScene() const { return runningScene_; }
    // The first scene (applied at the next frame, like replaceScene).
    void runWithScene(Scene* scene);
    // Replaces the running scene at the next frame (the old one is exited, cleaned up and released).
    // A transition scene runs its timed effect; when it ends its new scene is the running scene.
    void replaceScene(Scene* scene);
    // Suspends the running scene on the stack and runs this one (at the next frame).
    void pushScene(Scene* scene);
    // Back to the scene below on the stack (at the next frame); without one, nothing happens.
    void popScene();
    void popToRootScene();
    size_t getSceneStackSize() const { return sceneStack_.size(); }
    // The scene that will run from the next frame, if a change is pending.
    Scene* getNextScene() const { return nextScene_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // ---- screen ---------------------------------------------------------------------------
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getFrameSize() const { return frameSize_; }
    void setFrameSize(float w, float h) { frameSize_ = Size(w, h); }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    float getContentScaleFactor() const { return 1.0f; }
    // Frame (window) point, origin top left, to design point, origin bottom left.
    Vec2 convertToGL(const Vec2& viewPoint) const;
    Vec2 convertToUI(const Vec2& glPoint) const;

    // ---- frame ----------------------------------------------------------------------------
    void mainLoop(float dt);
    // Runs mainLoop with the animation interval.
    void mainLoop() { mainLoop(animationInterval_); }
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    // While stopped, frames still drain the main-thread queue and the autorelease pool, but the
    // scene change, frame hooks, scheduler and actions wait.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    unsigned int getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }
    // Seconds of frame time run so far.
    double getTotalTime() const { return totalTime_; }

    // Asks the application to end (the runner stops after the frame).
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // Caches (pictures, fonts) register here; purgeCachedData() calls every hook.
    int addPurgeHook(std::function<void()> hook);
    void removePurgeHook(int id);
    void purgeCachedData();

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // True while a transition scene is the running scene.
    bool isTransitionRunning() const;

    // A scene the Director lets go (replaced, popped, a finished transition) has exited and been
    // cleaned up at once, but its tree is freed at the ends of the frames that follow, at most
    // this many nodes a frame, so the home after a screen of many nodes keeps its frames. Each
    // node's destructor runs before its children's, with them in place, as a tree freed at once.
    void setLeavingNodesPerFrame(size_t nodes) { leavingPerFrame_ = nodes > 0 ? nodes : 1; }
    size_t leavingNodesPerFrame() const { return leavingPerFrame_; }
    // Nodes (with their subtrees) still waiting to be let go.
    size_t leavingNodes() const { return leaving_.size(); }

    // Test support: exits and releases the running scene and the stack (and frees whatever waits
    // to be let go), drops the pending change, every schedule, action, listener and touch, drains
    // the pool and resets the counters and the frame's share of nodes.
    void reset();

    // Called by a transition scene when its effect ends: its new scene becomes the running scene
    // at once (it has already entered).
    void finishTransition(TransitionScene* transition, Scene* inScene);

private:
    Director();
    void applyNextScene();
    // A reference the Director held, handed to the nodes let go across frames.
    void letGo(Node* node) {
        if (node) leaving_.push_back(node);
    }
    void releaseLeaving(size_t nodes);

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained while pending
    bool hasPending_ = false;
    bool sendCleanupToScene_ = false;
    std::vector<Scene*> sceneStack_;  // retained; back() is the running scene when pushed

    Size designSize_{1136.0f, 640.0f};
    Size frameSize_{1136.0f, 640.0f};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;

    float animationInterval_ = 1.0f / 60.0f;
    bool animating_ = true;
    bool paused_ = false;
    bool ended_ = false;
    unsigned int totalFrames_ = 0;
    float deltaTime_ = 0.0f;
    double totalTime_ = 0.0;

    int nextHook_ = 1;
    std::vector<std::pair<int, std::function<void()>>> purgeHooks_;

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;

    std::vector<Node*> leaving_;  // each holds the reference the Director or a parent held
    static constexpr size_t kLeavingPerFrame = 2000;
    size_t leavingPerFrame_ = kLeavingPerFrame;
};

}  // namespace engine
