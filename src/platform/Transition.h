// Timed scene transitions. A transition is a scene that holds the outgoing and the incoming scene
// for its duration; both are running meanwhile (touches are held back). When the duration has run
// out (by frame time), the incoming scene becomes the running scene in that same frame and the
// outgoing scene is exited, cleaned up and released.
#pragma once

#include "platform/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    ~TransitionScene() override;
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // 0 at the start of the effect, 1 at its end.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;

    // Ends the effect now (the incoming scene becomes the running scene).
    void finish();

protected:
    TransitionScene();
    // Moves the two scenes for progress t (0..1).
    virtual void applyProgress(float) {}
    virtual void startEffect() {}

    Scene* inScene_ = nullptr;   // retained
    Scene* outScene_ = nullptr;  // retained
    float duration_ = 0.0f;
    double elapsed_ = 0.0;
    bool finished_ = false;
    bool outSceneExited_ = false;
    bool cleanupOut_ = true;  // the out scene is cleaned up when it leaves (not when it was pushed under)
};

// Fades the old scene out through a colour, then the new scene in.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override { return initWithDuration(duration, scene, Color3B::BLACK); }
    const Color3B& getFadeColor() const { return color_; }
    // Opacity of the colour over the screen now (0..255).
    uint8_t getCoverOpacity() const;

protected:
    void applyProgress(float t) override;
    Color3B color_ = Color3B::BLACK;
};

// The new scene slides in from the left (L) or the right (R); the old one stays in place.
class TransitionSlideInL : public TransitionScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);

protected:
    void startEffect() override;
    void applyProgress(float t) override;
    virtual float startX() const;
};

class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

protected:
    float startX() const override;
};

// Cross fade of the two scenes.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
};

}  // namespace engine
