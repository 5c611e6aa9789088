// The scene-graph node.
//
// A node has a tag, a name, a local z-order, a transform (position, anchor point, content size,
// scale, rotation), visibility, opacity and colour (optionally cascading to the children), and an
// ordered list of retained children. Children are kept sorted by local z-order, then by order of
// arrival (the order they were added or last reordered); that is also the draw order the touch
// dispatcher walks in reverse.
//
// Life cycle: a node enters the running scene through onEnter (its actions and schedules run from
// then on) and leaves through onExit (they pause). cleanup() stops its actions and schedules for
// good; removeFromParent() does it by default. Destroying a node always stops its actions, its
// schedules and its event listeners.
#pragma once

#include <memory>

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Director;
class EventDispatcher;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // A token that reads true until the node is destroyed (WeakNode). Main thread only.
    std::weak_ptr<bool> aliveToken();
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

    static Node* create();
    ~Node() override;

    // While a list is set here (main thread), a node that is destroyed hands its children to it,
    // each with the reference it held, instead of releasing them: the Director lets a left
    // scene's tree go a part per frame. A node's own destructor still runs with its children in
    // place, as without the list. Null (the default): children are released at once.
    static void setChildrenLeftTo(std::vector<Node*>* list);

    virtual bool init();

    // ---- identity -------------------------------------------------------------------------
    virtual int getTag() const { return tag_; }
    virtual void setTag(int tag) { tag_ = tag; }
    virtual const std::string& getName() const { return name_; }
    virtual void setName(const std::string& name) { name_ = name; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    // Retained while set.
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* object);

    // ---- order ----------------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    virtual int getLocalZOrder() const { return localZOrder_; }
    // Kept for callers that use the older name.
    void setZOrder(int z) { setLocalZOrder(z); }
    int getZOrder() const { return localZOrder_; }
    // Stored only (there is no drawing).
    virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    unsigned long long getOrderOfArrival() const { return orderOfArrival_; }

    // ---- transform ------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    virtual const Vec2& getPosition() const { return position_; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& anchor);
    virtual const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's lower-left corner, whatever the anchor point.
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    void ignoreAnchorPointForPosition(bool ignore) { setIgnoreAnchorPointForPosition(ignore); }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (callers that use one scale keep both equal).
    virtual float getScale() const { return scaleX_; }
    virtual float getScaleX() const { return scaleX_; }
    virtual float getScaleY() const { return scaleY_; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    virtual float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Parent space ← node space, and world (screen) space ← node space.
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space (axis-aligned box).
    virtual Rect getBoundingBox() const;
    Rect boundingBox() const { return getBoundingBox(); }

    // ---- visibility, opacity, colour ------------------------------------------------------
    virtual void setVisible(bool visible);
    virtual bool isVisible() const { return visible_; }

    virtual void setOpacity(uint8_t opacity);
    virtual uint8_t getOpacity() const { return realOpacity_; }
    virtual uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }
    virtual void setCascadeOpacityEnabled(bool enabled);

    virtual void setColor(const Color3B& color);
    virtual const Color3B& getColor() const { return realColor_; }
    virtual const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }
    virtual void setCascadeColorEnabled(bool enabled);

    virtual void setOpacityModifyRGB(bool v) { opacityModifyRGB_ = v; }
    virtual bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // ---- children -------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // First child (in child order) with the tag / name; null when none.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const { return dynamic_cast<T>(getChildByTag(tag)); }
    template <class T>
    T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }

    // Children in order (local z-order, then order of arrival).
    virtual const std::vector<Node*>& getChildren() const;
    virtual ssize_t getChildrenCount() const { return static_cast<ssize_t>(children_.size()); }
    virtual Node* getParent() const { return parent_; }
    virtual void setParent(Node* parent) { parent_ = parent; }
    // The scene this node is in (null when it is not under a scene).
    Scene* getScene() const;

    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren() const;

    // ---- life cycle -----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and schedules of this node and its descendants.
    virtual void cleanup();
    virtual bool isRunning() const { return running_; }
    // Pauses / resumes this node's actions, schedules and event listeners.
    virtual void pause();
    virtual void resume();
    // True while the node's actions and schedules wait (not running, or paused).
    bool isPausedNode() const { return paused_ || !running_; }

    // ---- actions --------------------------------------------------------------------------
    // Runs the action on this node (retained by the action manager); returns it.
    virtual Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    ssize_t getNumberOfRunningActions() const;
    ssize_t getNumberOfRunningActionsByTag(int tag) const;
    ActionManager* getActionManager() const;

    // ---- schedules ------------------------------------------------------------------------
    // Per-frame update(dt), called while the node is running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    bool isScheduledUpdate() const;
    virtual void update(float dt);

    // ---- drawing ----------------------------------------------------------------------------
    // Draws nothing: while a render texture records (RenderTexture::begin .. end), the node and its
    // visible descendants are recorded into it (body in RenderTexture.cpp).
    virtual void visit();

    // Timed callbacks under a key. interval 0 calls every frame; repeat counts the calls after the
    // first (REPEAT_FOREVER for no end); delay postpones the first call.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;

    // The member-operation form: schedule(&Panel::tick, 0.5f).
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0.0f, unsigned int repeat = REPEAT_FOREVER,
                  float delay = 0.0f) {
        T* self = dynamic_cast<T*>(this);
        if (!self) return;
        schedule([self, selector](float dt) { (self->*selector)(dt); }, interval, repeat, delay,
                 selectorKey(selector));
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0.0f, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unschedule(selectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduled(selectorKey(selector));
    }
    void unscheduleAllCallbacks();
    // Older name of the above.
    void unscheduleAllSelectors() { unscheduleAllCallbacks(); }
    Scheduler* getScheduler() const;
    EventDispatcher* getEventDispatcher() const;

    // ---- inspection -----------------------------------------------------------------------
    // The class name shown in tree dumps (the dynamic type without its namespace).
    virtual std::string getDumpClassName() const;
    // Extra text for tree dumps, printed as is after "text=" (a label's string in double quotes,
    // a picture's file); empty by default.
    virtual std::string getDumpText() const { return {}; }
    std::string getDescription() const;

    // A key that identifies a member operation (for the selector forms of schedule).
    template <class F>
    static std::string selectorKey(F selector) {
        std::string key = "sel:";
        const unsigned char* p = reinterpret_cast<const unsigned char*>(&selector);
        static const char hex[] = "0123456789abcdef";
        for (size_t i = 0; i < sizeof(selector); ++i) {
            key += hex[p[i] >> 4];
            key += hex[p[i] & 15];
        }
        return key;
    }

protected:
    Node();

    // Called while a child is inserted (after it has been linked and retained).
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);

    // The engine services, kept as members for subclasses that use them directly.
    Director* _director = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;

    bool transitionFinished_ = false;

private:
    static std::vector<Node*>*& childrenLeftTo();
    std::shared_ptr<bool> alive_;
    friend class Director;

    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    unsigned long long orderOfArrival_ = 0;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;

    bool visible_ = true;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacityEnabled_ = false;
    bool cascadeColorEnabled_ = false;
    bool opacityModifyRGB_ = false;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool reorderDirty_ = false;
    bool running_ = false;
    bool paused_ = false;  // pause() called and no resume() since
};

// A handle to a node that does not keep it: get() answers the node while it exists and null once
// it has been destroyed. For completions that may arrive after their node has gone; copy, read
// and drop it on the main thread only.
template <class T>
class WeakNode {
public:
    WeakNode() = default;
    explicit WeakNode(T* node) : node_(node), token_(node ? node->aliveToken() : std::weak_ptr<bool>()) {}
    T* get() const {
        auto token = token_.lock();
        return token && *token ? node_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

private:
    T* node_ = nullptr;
    std::weak_ptr<bool> token_;
};

}  // namespace engine
