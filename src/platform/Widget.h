// Widgets: the base of the ui controls (touch handling with began/moved/ended/cancelled events and
// a click callback) and the layout container (clipping flag, background colour or picture).
//
// A widget with touch enabled registers a one-by-one touch listener with scene-graph priority
// (swallowing by default). It claims a touch that falls inside its content rectangle while it and
// every ancestor are visible, it is enabled, and every clipping layout above it contains the point.
// Ended inside sends ENDED and then the click callback; ended outside sends CANCELED.
#pragma once

#include <functional>
#include <string>

#include "platform/EventDispatcher.h"
#include "platform/Node.h"

namespace engine::ui {

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class TextureResType { LOCAL, PLIST };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Kept only (touches are not handed on to parent widgets).
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setBright(bool bright) { bright_ = bright; }
    bool isBright() const { return bright_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchCallback_ = callback; }
    void addClickEventListener(const ccWidgetClickCallback& callback) { clickCallback_ = callback; }

    // Whether a screen point falls inside the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping layout above the widget contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    bool isAncestorsVisible() const;

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    EventListenerTouchOneByOne* getTouchListener() const { return touchListener_; }

    Widget();

protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    void dispatchTouchEvent(TouchEventType type);

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    EventListenerTouchOneByOne* touchListener_ = nullptr;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
};

class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class ClippingType { STENCIL, SCISSOR };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    static Layout* create();
    bool init() override;

    // Children outside the layout are cut off on the device; here it limits the touches that reach
    // widgets inside (see Widget).
    virtual void setClippingEnabled(bool enabled) { clippingEnabled_ = enabled; }
    bool isClippingEnabled() const { return clippingEnabled_; }
    void setClippingType(ClippingType t) { clippingType_ = t; }
    ClippingType getClippingType() const { return clippingType_; }

    void setBackGroundColorType(BackGroundColorType t) { colorType_ = t; }
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color) { color_ = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) {
        gradientStart_ = start;
        gradientEnd_ = end;
    }
    const Color3B& getBackGroundColor() const { return color_; }
    const Color3B& getBackGroundStartColor() const { return gradientStart_; }
    const Color3B& getBackGroundEndColor() const { return gradientEnd_; }
    void setBackGroundColorOpacity(uint8_t opacity) { colorOpacity_ = opacity; }
    uint8_t getBackGroundColorOpacity() const { return colorOpacity_; }
    void setBackGroundColorVector(const Vec2& v) { colorVector_ = v; }
    const Vec2& getBackGroundColorVector() const { return colorVector_; }

    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL) {
        backGroundImage_ = file;
    }
    const std::string& getBackGroundImageFile() const { return backGroundImage_; }
    void removeBackGroundImage() { backGroundImage_.clear(); }
    void setBackGroundImageScale9Enabled(bool enabled) { backGroundScale9_ = enabled; }
    bool isBackGroundImageScale9Enabled() const { return backGroundScale9_; }
    void setBackGroundImageCapInsets(const Rect& insets) { backGroundInsets_ = insets; }
    const Rect& getBackGroundImageCapInsets() const { return backGroundInsets_; }

    // Kept only: children keep the positions they are given.
    void setLayoutType(Type t) { layoutType_ = t; }
    Type getLayoutType() const { return layoutType_; }

    std::string getDumpText() const override;

    Layout() = default;

private:
    bool clippingEnabled_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B color_ = Color3B::WHITE;
    Color3B gradientStart_ = Color3B::WHITE;
    Color3B gradientEnd_ = Color3B::WHITE;
    uint8_t colorOpacity_ = 255;
    Vec2 colorVector_ = Vec2(0.0f, -1.0f);
    std::string backGroundImage_;
    bool backGroundScale9_ = false;
    Rect backGroundInsets_;
    Type layoutType_ = Type::ABSOLUTE;
};

}  // namespace engine::ui
