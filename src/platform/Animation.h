// Frame animations: a list of sprite frames shown one after the other (Animation) and the timed
// action that plays them on a sprite (Animate).
//
// Each frame lasts its delay units times the animation's delay per unit; the Animate action lasts
// the sum. At progress t the sprite shows the frame whose time slot holds t (the last frame at the
// end). A frame whose picture could not be loaded keeps its slot in the timing and leaves the
// sprite as it is, so a missing picture never shortens the animation or touches a null frame.
#pragma once

#include <string>
#include <vector>

#include "platform/Action.h"
#include "platform/Texture.h"

namespace engine {

class Sprite;

class AnimationFrame : public Ref {
public:
    // frame may be null (a picture that was not found).
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;

    SpriteFrame* getSpriteFrame() const { return frame_; }
    float getDelayUnits() const { return delayUnits_; }

private:
    AnimationFrame() = default;
    SpriteFrame* frame_ = nullptr;  // retained
    float delayUnits_ = 1.0f;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Frames of one delay unit each.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0.0f,
                                             unsigned int loops = 1);
    ~Animation() override;

    // The whole picture of a file, loaded through the texture cache; a missing file adds an empty
    // slot of one unit.
    void addSpriteFrameWithFile(const std::string& filename);
    void addSpriteFrameWithTexture(Texture2D* texture, const Rect& rect);
    // A frame of the whole texture (an empty frame for none), as addSpriteFrameWithFile adds it.
    void addSpriteFrameWithTexture(Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame);

    void setDelayPerUnit(float delay) { delayPerUnit_ = delay; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    // How many times the frames run within one Animate (at least 1).
    void setLoops(unsigned int loops) { loops_ = loops == 0 ? 1 : loops; }
    unsigned int getLoops() const { return loops_; }
    // Puts the sprite's picture of before the animation back at its end.
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }

    const std::vector<AnimationFrame*>& getFrames() const { return frames_; }
    float getTotalDelayUnits() const;
    // One run of the frames, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    Animation* clone() const;

private:
    Animation() = default;
    std::vector<AnimationFrame*> frames_;  // retained
    float delayPerUnit_ = 0.0f;
    unsigned int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return animation_; }
    // Index of the frame shown last (-1 before the first).
    int getCurrentFrameIndex() const { return currentFrame_; }

    Animate* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    Animate() = default;
    Animation* animation_ = nullptr;  // retained
    std::vector<float> splitTimes_;   // start of each frame as a fraction of one loop
    int currentFrame_ = -1;
    unsigned int executedLoops_ = 0;
    SpriteFrame* originalFrame_ = nullptr;  // retained while running
};

}  // namespace engine
