/*
 * Turns a list of pictures with delays into a timed action that swaps a sprite's picture.
 * Animation owns its frames through retain counts; Animate works out the duration and the start of
 * each frame when it is created, then maps progress to a loop and a frame index on each update.
 * Starting resets that position and may keep the sprite's present picture, which stopping puts
 * back.
 */
#include "platform/Animation.h"

#include <cmath>

#include "platform/Sprite.h"

namespace engine {

// ============================================================================ AnimationFrame

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    auto* f = new AnimationFrame();
    f->frame_ = frame;
    if (frame) frame->retain();
    f->delayUnits_ = delayUnits;
    // The pool takes over the creator's count, so whoever keeps the frame must retain it, as
    // addSpriteFrame does.
    f->autorelease();
    return f;
}

AnimationFrame::~AnimationFrame() {
    if (frame_) frame_->release();
}

// ============================================================================ Animation

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    return a;
}

Animation::~Animation() {
    for (AnimationFrame* f : frames_) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    AnimationFrame* f = AnimationFrame::create(frame, 1.0f);
    f->retain();
    frames_.push_back(f);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect) {
    addSpriteFrame(texture ? SpriteFrame::createWithTexture(texture, rect) : nullptr);
}

void Animation::addSpriteFrameWithTexture(Texture2D* texture) {
    addSpriteFrameWithTexture(texture, texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    addSpriteFrameWithTexture(TextureCache::getInstance()->addImage(filename));
}

float Animation::getTotalDelayUnits() const {
    float total = 0.0f;
    for (const AnimationFrame* f : frames_) total += f->getDelayUnits();
    return total;
}

Animation* Animation::clone() const {
    Animation* a = create();
    for (AnimationFrame* f : frames_) {
        // The copy gets frame objects of its own but shares the pictures, which each new frame
        // retains.
        AnimationFrame* copy = AnimationFrame::create(f->getSpriteFrame(), f->getDelayUnits());
        copy->retain();
        a->frames_.push_back(copy);
    }
    a->delayPerUnit_ = delayPerUnit_;
    a->loops_ = loops_;
    a->restoreOriginalFrame_ = restoreOriginalFrame_;
    return a;
}

// ============================================================================ Animate

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    a->animation_ = animation;
    animation->retain();
    // Duration and split times are fixed here, while update reads the frames and loop count from
    // the animation itself, so the animation should be complete before this call.
    a->initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
    float total = animation->getTotalDelayUnits();
    float acc = 0.0f;
    for (const AnimationFrame* f : animation->getFrames()) {
        // Stored before the frame's own delay is added: delays of 1, 2 and 1 units give starts 0,
        // 0.25 and 0.75.
        a->splitTimes_.push_back(total > 0.0f ? acc / total : 0.0f);
        acc += f->getDelayUnits();
    }
    a->autorelease();
    return a;
}

Animate::~Animate() {
    if (animation_) animation_->release();
    if (originalFrame_) originalFrame_->release();
}

Animate* Animate::clone() const { return create(animation_->clone()); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    currentFrame_ = -1;
    executedLoops_ = 0;
    // A second start without a stop between would otherwise leak the picture kept by the first.
    if (originalFrame_) {
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    if (animation_->getRestoreOriginalFrame()) {
        if (auto* sprite = dynamic_cast<Sprite*>(target)) {
            originalFrame_ = sprite->getSpriteFrame();
            originalFrame_->retain();
        }
    }
}

void Animate::stop() {
    if (originalFrame_) {
        // The sprite gets the picture before the count held here is released, since that count may
        // be the last one.
        if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(originalFrame_);
        originalFrame_->release();
        originalFrame_ = nullptr;
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (frames.empty()) return;
    const unsigned int loops = animation_->getLoops();
    // Progress within the current loop.
    float local = t;
    if (t < 1.0f) {
        // With 2 loops, t = 0.75 scales to 1.5, which is loop 1 at local progress 0.5. Entering a
        // new loop forgets the index shown last, so even a single-frame animation sets its picture
        // again.
        float scaled = t * static_cast<float>(loops);
        auto loop = static_cast<unsigned int>(std::floor(scaled));
        if (loop > executedLoops_) {
            executedLoops_ = loop;
            currentFrame_ = -1;
        }
        local = scaled - static_cast<float>(loop);
    }
    int index = 0;
    // The end is handled apart because scaling t = 1 would give the start of a loop past the last,
    // and so the first frame.
    if (t >= 1.0f) {
        index = static_cast<int>(frames.size()) - 1;
    } else {
        // The last start not above local wins; with starts 0, 0.25 and 0.75, local 0.5 picks index
        // 1. The small tolerance keeps rounding from holding a frame back when local falls just
        // short of its start.
        for (size_t i = 0; i < splitTimes_.size(); ++i)
            if (splitTimes_[i] <= local + 1e-6f) index = static_cast<int>(i);
    }
    if (index == currentFrame_) return;
    currentFrame_ = index;
    SpriteFrame* frame = frames[static_cast<size_t>(index)]->getSpriteFrame();
    if (!frame) return;
    if (auto* sprite = dynamic_cast<Sprite*>(target_)) sprite->setSpriteFrame(frame);
}

}  // namespace engine
