// Nine-slice sprite: a picture (or a rectangle of it) whose corners keep their size while its
// centre stretches to the preferred size. Nothing is drawn: the content size is the preferred
// size (by default the picture rectangle's size) and the cap insets are kept as given.
#pragma once

#include "platform/Sprite.h"

namespace engine::ui {

class Scale9Sprite : public Sprite {
public:
    enum class State { NORMAL, GRAY };
    enum class RenderingType { SIMPLE, SLICE };

    // Empty (no picture).
    static Scale9Sprite* create();
    // Null when the picture is missing (placeholders: an empty picture of size zero).
    static Scale9Sprite* create(const std::string& file);
    // rect: the part of the picture used; capInsets: its stretchable centre, in rect coordinates
    // (Rect::ZERO: the middle third each way).
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    // As set; Rect::ZERO stands for the middle third.
    const Rect& getCapInsets() const { return capInsets_; }
    // The stretchable centre actually used (the middle third when no insets were set).
    Rect getEffectiveCapInsets() const;
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    float getInsetLeft() const;
    float getInsetTop() const;
    float getInsetRight() const;
    float getInsetBottom() const;

    // The size the picture is stretched to (the same as setContentSize).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The size of the picture rectangle before stretching.
    Size getOriginalSize() const { return rect_.size; }

    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setRenderingType(RenderingType t) { renderingType_ = t; }
    RenderingType getRenderingType() const { return renderingType_; }
    void setState(State s) { state_ = s; }
    State getState() const { return state_; }

    // The picture rectangle changes; the preferred size is kept unless it was never set.
    void setTextureRect(const Rect& rect) override;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;
    void setSpriteFrame(SpriteFrame* frame) override;
    void setContentSize(const Size& size) override;

    std::string getDumpText() const override;

    Scale9Sprite() = default;

private:
    Rect capInsets_;
    bool preferredSet_ = false;
    bool scale9Enabled_ = true;
    RenderingType renderingType_ = RenderingType::SLICE;
    State state_ = State::NORMAL;
};

}  // namespace engine::ui
