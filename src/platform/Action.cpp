/*
 * Moves a node's position, scale, rotation, colour, opacity or visibility over time, or runs a
 * callback. The owner calls startWithTarget, then step each frame until isDone, then stop; step
 * turns elapsed time into a fraction t and hands it to update. Sequence, Spawn, Repeat,
 * TargetedAction and the eases drive their children through update and keep the clock themselves,
 * while RepeatForever and Speed pass step on. stop clears target_, and the composites test it
 * after a child has run to learn that they were stopped from inside. Clones copy the settings, not
 * the progress.
 */
#include "platform/Action.h"

#include <algorithm>
#include <cmath>

#include "platform/Node.h"

namespace engine {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Leaves the new action to the autorelease pool, so a caller that wants to keep it beyond the
// current pool must retain it, as retainAll does for children.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// At t of 1 or more the goal is returned exactly, with no rounding. Below that the result is cut
// to a whole number: 0 to 255 at t 0.5 gives 127.5, stored as 127. The clamp is needed because an
// ease curve can hand in a t below 0, and converting a negative float to uint8_t is undefined.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    if (t >= 1.0f) return to;
    float v = from + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(clampf(v, 0.0f, 255.0f));
}
}  // namespace

// ---- base -------------------------------------------------------------------------------

bool Action::isDone() const { return true; }

// originalTarget_ survives stop, while target_ is cleared there; a null target_ therefore means
// "not running".
void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

// May be reached twice for one run: when a callback inside a Sequence stops it, Sequence::stop
// stops the child and Sequence::update stops it again on return. An override has to tolerate that,
// as Blink::stop does by testing target_.
void Action::stop() { target_ = nullptr; }
void Action::step(float) {}
void Action::update(float) {}

// A negative length counts as 0, and a zero-length action completes on its first step.
bool ActionInterval::initWithDuration(float d) {
    duration_ = d < 0.0f ? 0.0f : d;
    elapsed_ = 0.0;
    done_ = false;
    return true;
}

bool ActionInterval::isDone() const { return done_; }

// Rewinding the clock here is what lets one object run again; RepeatForever restarts its inner
// action through this.
void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

// The last step passes exactly 1, whatever the frame time, so update can land on its end value.
// For a 1 s action at 0.95 s, a dt of 0.1 gives elapsed_ 1.05 and t 1. elapsed_ is not cut back to
// duration_, because RepeatForever reads the excess from it.
void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    float t;
    if (elapsed_ + TIME_EPSILON >= duration_) {
        t = 1.0f;
        // Set before update runs, so code called from update already sees the action as done; no
        // member is touched after update returns.
        done_ = true;
    } else {
        t = static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    }
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

// The frame time is ignored: the work happens on the first step, and done_ blocks a second run
// until the next startWithTarget.
void ActionInstant::step(float) {
    if (!done_) update(1.0f);
}

// Has no done_ test of its own, since composites call update directly and not through step. done_
// is set first because execute may release this action.
void ActionInstant::update(float) {
    done_ = true;
    execute();
}

// ---- instant ----------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    auto* a = new CallFunc();
    a->fn_ = fn;
    return autoreleased(a);
}

// A null target or selector gives an action with an empty function: it still takes its place in a
// sequence and completes, but calls nothing.
CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    if (!target || !selector) return create(std::function<void()>());
    return create([target, selector]() { (target->*selector)(); });
}

CallFunc* CallFunc::clone() const { return create(fn_); }

void CallFunc::execute() {
    if (fn_) {
        auto fn = fn_;  // the action may be released by its own callback
        fn();
    }
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& fn) {
    auto* a = new CallFuncN();
    a->fn_ = fn;
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const { return create(fn_); }

// The callback receives the node the action was started on; under a TargetedAction that is the
// forced node, not the one running the outer action. The function is copied first for the same
// reason as in CallFunc::execute.
void CallFuncN::execute() {
    if (fn_) {
        auto fn = fn_;
        fn(target_);
    }
}

Show* Show::create() { return autoreleased(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool isNeedCleanUp) {
    auto* a = new RemoveSelf();
    a->cleanup_ = isNeedCleanUp;
    return autoreleased(a);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
// Removing the node can stop the very composite that is running this action, which is why
// Sequence, Spawn and Repeat hold a reference to themselves and recheck target_ after a child.
void RemoveSelf::execute() {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

Place* Place::create(const Vec2& pos) {
    auto* a = new Place();
    a->pos_ = pos;
    return autoreleased(a);
}
Place* Place::clone() const { return create(pos_); }
void Place::execute() {
    if (target_) target_->setPosition(pos_);
}

// ---- timed ------------------------------------------------------------------------------

DelayTime* DelayTime::create(float d) {
    auto* a = new DelayTime();
    a->initWithDuration(d);
    return autoreleased(a);
}
DelayTime* DelayTime::clone() const { return create(duration_); }

bool MoveBy::initWithDuration(float d, const Vec2& delta) {
    ActionInterval::initWithDuration(d);
    delta_ = delta;
    return true;
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy();
    a->initWithDuration(duration, delta);
    return autoreleased(a);
}
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

// previous_ starts equal to the node's position, so the first update sees no outside movement.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Moves made by others meanwhile (another action, the game) are kept.
    Vec2 current = target_->getPosition();
    // The difference between where the node is and where this action last put it is someone else's
    // movement, and it is added to the origin. With start 0 and delta 10, t 0.3 places the node at
    // 3; if another action then adds 5, start_ becomes 5 and t 0.5 gives 10. Two moves on one node
    // thus add up instead of overwriting each other.
    start_ += current - previous_;
    Vec2 pos = start_ + delta_ * t;
    target_->setPosition(pos);
    previous_ = pos;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* a = new MoveTo();
    // The distance is unknown until the action starts on a node, so zero stands in and
    // startWithTarget works out delta_.
    a->initWithDuration(duration, Vec2::ZERO);
    a->end_ = position;
    return autoreleased(a);
}
MoveTo* MoveTo::clone() const { return create(duration_, end_); }
// The distance is measured at the start and not again. Movement added by others during the run is
// kept by MoveBy::update, so the node then ends at end_ plus that movement.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    // At least one jump, so that the path has an arc even for 0 or a negative count.
    a->jumps_ = jumps < 1 ? 1 : jumps;
    return autoreleased(a);
}
JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // frac is the progress within the current hop, and 4 * frac * (1 - frac) is a parabola that is
    // 0 at both ends and 1 in the middle. With 2 jumps, height 50 and delta (100, 0), t 0.25 gives
    // frac 0.5, so the node is 25 across and 50 up.
    float frac = std::fmod(t * jumps_, 1.0f);
    // Puts the arc back on the ground at the end, also for a t above 1 from an overshooting ease,
    // which would otherwise begin another hop.
    if (t >= 1.0f) frac = 0.0f;
    float y = height_ * 4.0f * frac * (1.0f - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    // Outside movement is folded into the origin as in MoveBy::update.
    start_ += current - previous_;
    Vec2 pos = start_ + Vec2(x, y);
    target_->setPosition(pos);
    previous_ = pos;
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(duration);
    a->end_ = position;
    a->height_ = height;
    a->jumps_ = jumps < 1 ? 1 : jumps;
    return autoreleased(a);
}
JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }
// JumpBy records the origin first; the goal is then turned into a distance from where the node
// stands now.
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

ScaleTo* ScaleTo::create(float duration, float s) { return create(duration, s, s); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }
// Takes the scale the node has at this moment, so in a Sequence it continues from whatever the
// earlier children left.
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
    finalX_ = endX_;
    finalY_ = endY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    // Sets the stored end scale instead of start + delta, whose float rounding could miss it
    // slightly.
    if (t >= 1.0f) {
        target_->setScaleX(finalX_);
        target_->setScaleY(finalY_);
        return;
    }
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}

ScaleBy* ScaleBy::create(float duration, float s) { return create(duration, s, s); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}
ScaleBy* ScaleBy::clone() const { return create(duration_, endX_, endY_); }
// Undoes a factor by its inverse: 2 becomes 0.5. A factor of 0 has no inverse, so 0 is used in
// place of a division by zero.
ScaleBy* ScaleBy::reverse() const {
    return create(duration_, endX_ != 0 ? 1.0f / endX_ : 0.0f, endY_ != 0 ? 1.0f / endY_ : 0.0f);
}
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
    // endX_/endY_ hold the factors; the deltas lead to start * factor.
    finalX_ = startX_ * endX_;
    // With a start scale of 1.5 and a factor of 2 the final scale is 3 and the delta 1.5. The
    // factors in endX_ and endY_ stay untouched, so a repeated ScaleBy multiplies again from the
    // new scale, and clone and reverse still read the factors.
    finalY_ = startY_ * endY_;
    deltaX_ = finalX_ - startX_;
    deltaY_ = finalY_ - startY_;
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo();
    a->initWithDuration(duration);
    a->end_ = degrees;
    return autoreleased(a);
}
RotateTo* RotateTo::clone() const { return create(duration_, end_); }
// Picks the shorter way round. From 350 to 10 the plain difference is -340, which becomes +20, so
// the node turns through 360 and finishes at 370, not 10. A difference of exactly 180 is left as
// it is.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_, 360.0f) - start_;
    if (delta_ > 180.0f) delta_ -= 360.0f;
    if (delta_ < -180.0f) delta_ += 360.0f;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* a = new RotateBy();
    a->initWithDuration(duration);
    a->delta_ = deltaDegrees;
    return autoreleased(a);
}
RotateBy* RotateBy::clone() const { return create(duration_, delta_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }
// The angle is not reduced to one turn, so a delta of 720 spins the node twice.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo();
    a->initWithDuration(duration);
    a->to_ = opacity;
    return autoreleased(a);
}
FadeTo* FadeTo::clone() const { return create(duration_, to_); }
// Fades from the current opacity. FadeIn only sets the goal to 255 and does not make the node
// transparent first; on an opaque node it shows no change.
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn();
    a->initWithDuration(duration);
    a->to_ = 255;
    return autoreleased(a);
}
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut();
    a->initWithDuration(duration);
    a->to_ = 0;
    return autoreleased(a);
}
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}
TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new TintTo();
    a->initWithDuration(duration);
    a->to_ = color;
    return autoreleased(a);
}
TintTo* TintTo::clone() const { return create(duration_, to_); }
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(Color3B(lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    auto* a = new TintBy();
    a->initWithDuration(duration);
    a->dr_ = dr;
    a->dg_ = dg;
    a->db_ = db;
    return autoreleased(a);
}
TintBy* TintBy::clone() const { return create(duration_, dr_, dg_, db_); }
// Negates the amounts, which restores the old colour only if no channel was clamped: 200 plus 100
// stops at 255, and taking 100 off again gives 155.
TintBy* TintBy::reverse() const {
    return create(duration_, static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}
// The channels are held as int16_t so that sums with negative or large amounts can be formed
// before the clamp.
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    Color3B c = target->getColor();
    fromR_ = c.r;
    fromG_ = c.g;
    fromB_ = c.b;
}
// Works from the colour at the start, not the current one, so clamping in one frame does not build
// up into the next. From 200 with an amount of 100, t 0.5 gives 250 and t 1 gives 300, cut to 255.
void TintBy::update(float t) {
    if (!target_) return;
    auto ch = [t](int16_t from, int16_t d) {
        return static_cast<uint8_t>(clampf(from + d * t, 0.0f, 255.0f));
    };
    target_->setColor(Color3B(ch(fromR_, dr_), ch(fromG_, dg_), ch(fromB_, db_)));
}

Blink* Blink::create(float duration, int times) {
    auto* a = new Blink();
    a->initWithDuration(duration);
    a->times_ = times < 1 ? 1 : times;
    return autoreleased(a);
}
Blink* Blink::clone() const { return create(duration_, times_); }
// Remembered so that the node ends as it began: a node that was hidden is hidden again after
// blinking.
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is hidden for its first half and shown for its second. With times_ 2 a slice is
    // 0.5, so t 0.1 is hidden, 0.3 shown, 0.6 hidden and 0.9 shown.
    float slice = 1.0f / times_;
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}
// Cut short in a hidden half, the node would stay invisible, so its visibility is put back. This
// has to come before the base stop, which clears target_.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// ---- composition ------------------------------------------------------------------------

namespace {
// Null entries are dropped, so a list {a, null, b} behaves as {a, b}. The references taken here
// are given back by releaseAll in the owner's destructor.
std::vector<FiniteTimeAction*> retainAll(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : in)
        if (a) {
            a->retain();
            out.push_back(a);
        }
    return out;
}
void releaseAll(std::vector<FiniteTimeAction*>& v) {
    for (auto* a : v) a->release();
    v.clear();
}
// The copies are autoreleased; the create call they are passed to retains them.
std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& v) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : v) out.push_back(a->clone());
    return out;
}
}  // namespace

// ends_ holds the time at which each child finishes, counted from the start of the sequence:
// lengths 1, 0 and 2 give 1, 1 and 3. It must stay parallel to actions_, since update indexes both
// with current_.
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    s->actions_ = retainAll(actions);
    double total = 0.0;
    for (auto* a : s->actions_) {
        total += a->getDuration();
        s->ends_.push_back(total);
    }
    s->initWithDuration(static_cast<float>(total));
    return autoreleased(s);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }

Sequence::~Sequence() { releaseAll(actions_); }

Sequence* Sequence::clone() const { return create(cloneAll(actions_)); }

// Reverses the order as well as each child. One child without a reverse makes the whole result
// null, so callers have to test it.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(rev);
}

// Children are not started here but when their turn comes, so a MoveTo or ScaleTo reads the state
// its predecessors left behind.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = -1;
    currentStarted_ = false;
}

// At most one child is running: earlier ones were stopped in update as they finished, and later
// ones have not been started.
void Sequence::stop() {
    if (current_ >= 0 && current_ < static_cast<int>(actions_.size()) && currentStarted_) actions_[current_]->stop();
    ActionInterval::stop();
}

// Finishes every child whose end has been passed, in order, then gives the current one its share.
// For delay 0.5, callback, delay 0.5 the ends are 0.5, 0.5 and 1; at 0.6 s the first delay ends,
// the callback runs and the last delay gets (0.6 - 0.5) / 0.5 = 0.2, all in one call. A long frame
// therefore skips no child.
void Sequence::update(float t) {
    const int n = static_cast<int>(actions_.size());
    if (n == 0 || current_ >= n) return;
    double g = static_cast<double>(t) * duration_;
    RefPtr<Sequence> keep(this);  // a child may remove the node and with it this action
    while (current_ < n) {
        if (current_ < 0) {
            current_ = 0;
            currentStarted_ = false;
        }
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = current_ == 0 ? 0.0 : ends_[current_ - 1];
        double end = ends_[current_];
        // The test on t is needed besides the one on time: duration_ is a float and ends_ are
        // doubles, so at t 1 the product could fall just short of the last end.
        if (t >= 1.0f || g + TIME_EPSILON >= end) {
            a->update(1.0f);
            a->stop();
            ++current_;
            currentStarted_ = false;
            if (!target_) {  // stopped from inside a child
                // Marks the sequence as used up, so the remaining children are not started and a
                // further update returns at once.
                current_ = n;
                return;
            }
            continue;
        }
        double d = end - start;
        // The clamp keeps an ease that dips below 0 or a rounding error from reaching the child; a
        // zero-length child gets 1 to avoid dividing by zero.
        float local = d > 0.0 ? static_cast<float>(std::clamp((g - start) / d, 0.0, 1.0)) : 1.0f;
        a->update(local);
        break;
    }
}

// Lasts as long as its longest child; an empty list gives length 0.
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    s->actions_ = retainAll(actions);
    float longest = 0.0f;
    for (auto* a : s->actions_) longest = std::max(longest, a->getDuration());
    s->initWithDuration(longest);
    s->finished_.assign(s->actions_.size(), false);
    return autoreleased(s);
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) { return create({a, b}); }

Spawn::~Spawn() { releaseAll(actions_); }

Spawn* Spawn::clone() const { return create(cloneAll(actions_)); }

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (auto* a : actions_) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(rev);
}

// Unlike in Sequence, the children start together, so they read the same initial state before one
// of them has changed the node.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto* a : actions_) a->startWithTarget(target);
}

// Children that have finished were already stopped in update and are skipped.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

// Converts the common fraction into each child's own: with lengths 1 and 2, t 0.75 is 1.5 s, so
// the first is finished and the second gets 0.75.
void Spawn::update(float t) {
    double g = static_cast<double>(t) * duration_;
    RefPtr<Spawn> keep(this);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->getDuration();
        if (t >= 1.0f || g + TIME_EPSILON >= d) {
            // Set before the child runs, so if its callback stops this Spawn, Spawn::stop passes
            // over the child and it is stopped once, two lines below.
            finished_[i] = true;
            actions_[i]->update(1.0f);
            actions_[i]->stop();
        } else {
            actions_[i]->update(static_cast<float>(g / d));
        }
        // Once stopped from inside, the rest of the children must not be updated; Spawn::stop has
        // already stopped them.
        if (!target_) return;
    }
}

// With times 0 the length is 0, and the inner action is neither started nor updated.
Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    action->retain();
    r->inner_ = action;
    r->times_ = times;
    r->initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    total_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

// After the last round the inner action is already stopped, so it is stopped here only while
// rounds remain.
void Repeat::stop() {
    if (total_ < times_) inner_->stop();
    ActionInterval::stop();
}

// One call can complete several rounds. With an inner length of 0.5 and 3 times, t 0.8 is 1.2 s:
// the rounds ending at 0.5 and 1.0 complete, and the third gets (1.2 - 1.0) / 0.5 = 0.4. An inner
// action of length 0 runs through its rounds in a single call.
void Repeat::update(float t) {
    double d = inner_->getDuration();
    double g = static_cast<double>(t) * duration_;
    RefPtr<Repeat> keep(this);
    while (total_ < times_) {
        double end = (total_ + 1) * d;
        if (t >= 1.0f || g + TIME_EPSILON >= end) {
            inner_->update(1.0f);
            inner_->stop();
            ++total_;
            if (!target_) return;
            // Restarting makes the inner action read the node afresh, so a repeated MoveBy goes on
            // from where the last round ended.
            if (total_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        float local = d > 0.0 ? static_cast<float>(std::clamp((g - total_ * d) / d, 0.0, 1.0)) : 1.0f;
        inner_->update(local);
        break;
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->inner_ = action;
    r->initWithDuration(action->getDuration());
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Steps the inner action on its own clock and leaves this object's elapsed_ and done_ alone, so
// step does not bring it to an end; it runs until it is stopped.
void RepeatForever::step(float dt) {
    RefPtr<RepeatForever> keep(this);
    inner_->step(dt);
    // Carry the time past the end of a round into the next one.
    for (int rounds = 0; rounds < 100 && target_ && inner_->isDone(); ++rounds) {
        // For an inner length of 1 s at 0.95 s, a dt of 0.1 leaves 0.05 over, which the next round
        // starts with; without it a loop would fall behind by part of a frame each round. It is
        // read before startWithTarget, which resets the clock. The limit of 100 bounds the work in
        // one frame when the inner action is very short.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() < Action::TIME_EPSILON) break;  // one round per frame
        inner_->step(static_cast<float>(std::max(0.0, over)));
    }
}

// Retains the node as well as the action, so the node stays alive as long as this object does,
// even when removed from the scene.
TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return nullptr;
    auto* a = new TargetedAction();
    target->retain();
    action->retain();
    a->forced_ = target;
    a->action_ = action;
    a->initWithDuration(action->getDuration());
    return autoreleased(a);
}

TargetedAction::~TargetedAction() {
    if (forced_) forced_->release();
    if (action_) action_->release();
}

TargetedAction* TargetedAction::clone() const { return create(forced_, action_->clone()); }

// This object's own target_ is the node it runs on, while the inner action works on forced_.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    action_->startWithTarget(forced_);
}

void TargetedAction::stop() {
    action_->stop();
    ActionInterval::stop();
}

void TargetedAction::update(float t) { action_->update(t); }

// Has no length of its own: it scales the frame time and is done when the inner action is. At
// speed 2 a 4 s action takes 2 s; at speed 0 it stands still.
Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action) return nullptr;
    auto* s = new Speed();
    action->retain();
    s->inner_ = action;
    s->speed_ = speed;
    return autoreleased(s);
}

Speed::~Speed() {
    if (inner_) inner_->release();
}

Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

void Speed::step(float dt) { inner_->step(dt * speed_); }
bool Speed::isDone() const { return inner_->isDone(); }

// ---- easing -----------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    inner_ = action;
    ActionInterval::initWithDuration(action->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

// Both are started, but only this object's clock runs. The inner action is moved through update
// alone, so its own elapsed_ and done_ do not advance.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The curve is bypassed at the end so that the inner action receives exactly 1 and its end branch
// is taken, however the curve rounds.
void ActionEase::update(float t) { inner_->update(t >= 1.0f ? 1.0f : ease(t)); }

// Four parabolas of the same steepness, meeting at height 1. 7.5625 is 2.75 squared, so the first
// reaches 1 at t = 1 / 2.75, about 0.364. The later ones dip to 0.75, 0.9375 and 0.984375 before
// rising to 1 again. Changing one constant alone opens a jump where two pieces meet.
float bounceTime(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

namespace {
// Sets how far the back curves swing past their ends. EaseBackOut at t 0.5 gives about 1.09, so
// update methods can receive values outside 0 to 1.
constexpr float kBack = 1.70158f;

float easeInRate(float t, float r) { return std::pow(t, r); }
// Undoes easeInRate at the same rate: with rate 2, 0.5 goes in as 0.25, and 0.25 comes back out as
// 0.5.
float easeOutRate(float t, float r) { return std::pow(t, 1.0f / r); }
// Joins two halves at 0.5, the second being the first turned about the midpoint: with rate 2, t
// 0.25 gives 0.125 and t 0.75 gives 0.875.
float easeInOutRate(float t, float r) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(t, r);
    return 1.0f - 0.5f * std::pow(2.0f - t, r);
}
}  // namespace

// Writes the four methods of an ease with a rate. ReverseExpr is expanded inside reverse and
// relies on the local name r for the reversed inner action, so that name must not change alone.
// create gives null for a null action, and reverse gives null when the inner action has no
// reverse.
#define ENGINE_DEFINE_RATE_EASE(Name, Curve, ReverseExpr)                    \
    Name* Name::create(ActionInterval* action, float rate) {                 \
        if (!action) return nullptr;                                         \
        auto* e = new Name();                                                \
        e->initWithAction(action);                                           \
        e->rate_ = rate;                                                     \
        return autoreleased(e);                                              \
    }                                                                        \
    Name* Name::clone() const { return create(inner_->clone(), rate_); }     \
    ActionInterval* Name::reverse() const {                                  \
        ActionInterval* r = inner_->reverse();                               \
        return r ? ReverseExpr : nullptr;                                    \
    }                                                                        \
    float Name::ease(float t) const { return Curve(t, rate_); }

// In and Out name each other as reverse and keep the rate, while InOut names itself; the In and
// Out pairs without a rate below follow the same pattern. In those, the curve body is a macro
// argument, and braces do not shield commas from the preprocessor, so a comma in a body has to
// stand inside parentheses, as in the std::pow calls.
ENGINE_DEFINE_RATE_EASE(EaseIn, easeInRate, EaseOut::create(r, rate_))
ENGINE_DEFINE_RATE_EASE(EaseOut, easeOutRate, EaseIn::create(r, rate_))
ENGINE_DEFINE_RATE_EASE(EaseInOut, easeInOutRate, EaseInOut::create(r, rate_))

#define ENGINE_DEFINE_EASE(Name, ReverseName, Body)                          \
    Name* Name::create(ActionInterval* action) {                             \
        if (!action) return nullptr;                                         \
        auto* e = new Name();                                                \
        e->initWithAction(action);                                           \
        return autoreleased(e);                                              \
    }                                                                        \
    Name* Name::clone() const { return create(inner_->clone()); }            \
    ActionInterval* Name::reverse() const {                                  \
        ActionInterval* r = inner_->reverse();                               \
        return r ? ReverseName::create(r) : nullptr;                         \
    }                                                                        \
    float Name::ease(float t) const Body

ENGINE_DEFINE_EASE(EaseBackIn, EaseBackOut, { return t * t * ((kBack + 1.0f) * t - kBack); })
ENGINE_DEFINE_EASE(EaseBackOut, EaseBackIn, {
    t -= 1.0f;
    return t * t * ((kBack + 1.0f) * t + kBack) + 1.0f;
})
ENGINE_DEFINE_EASE(EaseBackInOut, EaseBackInOut, {
    const float o = kBack * 1.525f;
    t *= 2.0f;
    if (t < 1.0f) return t * t * ((o + 1.0f) * t - o) / 2.0f;
    t -= 2.0f;
    return t * t * ((o + 1.0f) * t + o) / 2.0f + 1.0f;
})
ENGINE_DEFINE_EASE(EaseBounceIn, EaseBounceOut, { return 1.0f - bounceTime(1.0f - t); })
ENGINE_DEFINE_EASE(EaseBounceOut, EaseBounceIn, { return bounceTime(t); })
ENGINE_DEFINE_EASE(EaseBounceInOut, EaseBounceInOut, {
    if (t < 0.5f) return (1.0f - bounceTime(1.0f - t * 2.0f)) * 0.5f;
    return bounceTime(t * 2.0f - 1.0f) * 0.5f + 0.5f;
})
ENGINE_DEFINE_EASE(EaseSineIn, EaseSineOut, { return 1.0f - static_cast<float>(std::cos(t * kPi / 2.0)); })
ENGINE_DEFINE_EASE(EaseSineOut, EaseSineIn, { return static_cast<float>(std::sin(t * kPi / 2.0)); })
ENGINE_DEFINE_EASE(EaseSineInOut, EaseSineInOut, { return -0.5f * (static_cast<float>(std::cos(kPi * t)) - 1.0f); })
ENGINE_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut, {
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
})
ENGINE_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn, {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
})
ENGINE_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut, {
    if (t <= 0.0f || t >= 1.0f) return t;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
})
ENGINE_DEFINE_EASE(EaseElasticOut, EaseElasticOut, {
    if (t <= 0.0f || t >= 1.0f) return t;
    const float period = 0.3f;
    const float s = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * static_cast<float>(std::sin((t - s) * kPi * 2.0 / period)) + 1.0f;
})

#undef ENGINE_DEFINE_RATE_EASE
#undef ENGINE_DEFINE_EASE

}  // namespace engine
