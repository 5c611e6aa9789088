// Timed actions on nodes.
//
// An action advances only by the frame time the action manager hands it: a timed action started
// before a frame's action step gets that frame's dt, so a 0.2 s move reaches its end on the 12th
// frame of 1/60 s. Times are accumulated in double precision and an action ends when its elapsed
// time is within 1e-6 s of its duration. Durations of zero or down to 1e-7 s complete on the first
// step. Instant actions (CallFunc, Show, Hide, RemoveSelf, Place) act on their first step.
//
// Every create() answers an autoreleased action; an action runs on one node at a time (use clone()
// to run the same effect on several).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The reverse action, or null when the action has none.
    virtual Action* reverse() const { return nullptr; }

    virtual bool isDone() const;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the progress t (0..1, may overshoot for easing).
    virtual void update(float t);

    Node* getTarget() const { return target_; }
    void setTarget(Node* t) { target_ = t; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    unsigned int getFlags() const { return flags_; }
    void setFlags(unsigned int f) { flags_ = f; }

    // Completion tolerance on elapsed time.
    static constexpr double TIME_EPSILON = 1e-6;

protected:
    Action() = default;
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
    unsigned int flags_ = 0;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0.0f;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    double elapsed_ = 0.0;
    bool done_ = false;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void update(float t) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    // The instant effect.
    virtual void execute() {}
    bool done_ = false;
};

// ---- instant ------------------------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& fn);
    // A member operation of a Ref (the target is not retained).
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

protected:
    void execute() override;
    std::function<void()> fn_;
};

// Calls back with the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }

protected:
    void execute() override;
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;

protected:
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override { return clone(); }

protected:
    void execute() override;
};

// Removes the node from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override { return clone(); }

protected:
    void execute() override;
    bool cleanup_ = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    Place* clone() const override;

protected:
    void execute() override;
    Vec2 pos_;
};

// ---- timed --------------------------------------------------------------------------------

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float d, const Vec2& delta);
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    Vec2 end_;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1;
    float startX_ = 1, startY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
    float finalX_ = 1, finalY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s);
    static ScaleBy* create(float duration, float sx, float sy);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
};

class RotateTo : public ActionInterval {
public:
    // Turns the short way round to the angle (degrees, clockwise).
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float end_ = 0, start_ = 0, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255;
    uint8_t from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Color3B to_;
    Color3B from_;
};

class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    int16_t fromR_ = 0, fromG_ = 0, fromB_ = 0;
};

// Blinks `times` times over the duration (visibility toggles); restores visibility at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override { return clone(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    int times_ = 1;
    bool originalVisible_ = true;
};

// ---- composition --------------------------------------------------------------------------

// Runs its actions one after the other.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    ~Sequence() override;
    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<double> ends_;  // end time of each action
    int current_ = -1;          // index of the action running (-1 none yet)
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b);
    ~Spawn() override;
    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    std::vector<FiniteTimeAction*> actions_;
    std::vector<bool> finished_;
};

// Runs its action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return inner_; }

protected:
    FiniteTimeAction* inner_ = nullptr;
    unsigned int times_ = 1;
    unsigned int total_ = 0;  // completed repetitions
};

// Runs its action again and again; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void update(float) override {}
    ActionInterval* getInnerAction() const { return inner_; }

protected:
    ActionInterval* inner_ = nullptr;
};

// Runs an action on another node (retained) as part of this node's sequence.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    ~TargetedAction() override;
    TargetedAction* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Node* forced_ = nullptr;
    FiniteTimeAction* action_ = nullptr;
};

// Makes a speed-scaled copy of time for an inner action (rate > 1 runs faster).
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    ~Speed() override;
    Speed* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    float getSpeed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

protected:
    ActionInterval* inner_ = nullptr;
    float speed_ = 1.0f;
};

// ---- easing -------------------------------------------------------------------------------

// Base of the easing wrappers: runs the inner action with its progress reshaped.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    // The easing curve.
    virtual float ease(float t) const = 0;

protected:
    bool initWithAction(ActionInterval* action);
    ActionInterval* inner_ = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }
    void setRate(float r) { rate_ = r; }

protected:
    float rate_ = 2.0f;
};

#define ENGINE_DECLARE_RATE_EASE(Name)                                  \
    class Name : public EaseRateAction {                                \
    public:                                                             \
        static Name* create(ActionInterval* action, float rate);        \
        Name* clone() const override;                                   \
        ActionInterval* reverse() const override;                       \
        float ease(float t) const override;                             \
    };

#define ENGINE_DECLARE_EASE(Name)                                       \
    class Name : public ActionEase {                                    \
    public:                                                             \
        static Name* create(ActionInterval* action);                    \
        Name* clone() const override;                                   \
        ActionInterval* reverse() const override;                       \
        float ease(float t) const override;                             \
    };

// t^rate, t^(1/rate), and the two halves joined.
ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
// Overshoots and settles (overshoot 1.70158).
ENGINE_DECLARE_EASE(EaseBackIn)
ENGINE_DECLARE_EASE(EaseBackOut)
ENGINE_DECLARE_EASE(EaseBackInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseElasticOut)

#undef ENGINE_DECLARE_RATE_EASE
#undef ENGINE_DECLARE_EASE

// The bounce curve used by the bounce eases (0..1 → 0..1).
float bounceTime(float t);

}  // namespace engine
