// Touches, events, listeners and their dispatcher.
//
// Order of delivery for one event: listeners with a negative fixed priority (lowest first), then
// the scene-graph listeners from the front-most node to the back-most (the reverse of draw order:
// children sorted by z-order, those with z < 0 drawn before their parent, the rest after), then
// listeners with a positive fixed priority (lowest first). A scene-graph listener takes part only
// while its node is running and not paused.
//
// One-by-one touch listeners claim a touch by answering true from onTouchBegan; they then receive
// that touch's moves and its end or cancellation. A claiming listener that swallows keeps the touch
// from every listener behind it. All-at-once listeners receive the touches that nobody swallowed.
//
// Listeners may be added or removed from inside a callback; a removed listener is never called
// again. A listener's node is retained while its callback runs, so a handler may remove its own node.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Ref.h"

namespace engine {

class Node;
class EventDispatcher;

// One finger. Locations are design points (origin bottom left); the "InView" forms are the same
// points with the origin at the top left, y downwards.
class Touch : public Ref {
public:
    Touch() = default;

    int getID() const { return id_; }
    Vec2 getLocation() const { return point_; }
    Vec2 getPreviousLocation() const { return prevPoint_; }
    Vec2 getStartLocation() const { return startPoint_; }
    Vec2 getDelta() const { return point_ - prevPoint_; }
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    // Sets the first location (start, previous and current alike).
    void setTouchInfo(int id, const Vec2& point);
    // Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& point);

private:
    int id_ = 0;
    Vec2 point_;
    Vec2 prevPoint_;
    Vec2 startPoint_;
};

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, MOUSE, FOCUS, GAME_CONTROLLER, CUSTOM };

    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* n) { currentTarget_ = n; }
    void resetStopped() { stopped_ = false; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode c) { code_ = c; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    void setTouches(const std::vector<Touch*>& t) { touches_ = t; }

private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), eventName_(eventName) {}
    const std::string& getEventName() const { return eventName_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

private:
    std::string eventName_;
    void* userData_ = nullptr;
};

class EventListener : public Ref {
public:
    enum class Type { UNKNOWN, TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, KEYBOARD, MOUSE, ACCELERATION, FOCUS, CUSTOM };

    Type getType() const { return type_; }
    // Listeners of one kind share an id: "__touch_one_by_one", "__touch_all_at_once" or the custom
    // event's name.
    const std::string& getListenerID() const { return listenerID_; }
    virtual bool checkAvailable() const { return true; }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Paused listeners are skipped (set when their node leaves the scene or is paused).
    void setPaused(bool paused) { paused_ = paused; }
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return fixedPriority_; }
    Node* getAssociatedNode() const { return node_; }

protected:
    EventListener(Type type, const std::string& id) : type_(type), listenerID_(id) {}

private:
    friend class EventDispatcher;
    Type type_;
    std::string listenerID_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    int fixedPriority_ = 0;
    Node* node_ = nullptr;
    unsigned long long order_ = 0;
    size_t slot_ = 0;  // its place in the dispatcher's list of its id
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

private:
    friend class EventDispatcher;
    bool swallowTouches_ = false;
    std::vector<int> claimedTouches_;  // touch ids claimed on began
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerTouchAllAtOnce* create();
    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE, LISTENER_ID) {}
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       const std::function<void(EventCustom*)>& callback);
    bool checkAvailable() const override { return static_cast<bool>(onCustomEvent); }

    std::function<void(EventCustom*)> onCustomEvent;

    explicit EventListenerCustom(const std::string& eventName) : EventListener(Type::CUSTOM, eventName) {}
};

class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The listener is retained until removed. A scene-graph listener follows its node (it is removed
    // when the node is destroyed); a fixed priority must not be 0 (0 is taken as 1).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1; returns it.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    // Changes the priority of a fixed-priority listener; scene-graph listeners keep their order.
    void setPriority(EventListener* listener, int fixedPriority);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    bool hasEventListener(const std::string& listenerID) const;
    // Listeners registered now (for tests and tools).
    size_t getListenerCount() const;
    std::vector<EventListener*> getListenersForTarget(Node* target) const;

    // ---- touch input ----------------------------------------------------------------------
    // Feeds one finger by design point (origin bottom left). Touches are ignored while a scene
    // transition runs, as on the device.
    void injectTouchBegan(int id, const Vec2& point);
    void injectTouchMoved(int id, const Vec2& point);
    void injectTouchEnded(int id, const Vec2& point);
    void injectTouchCancelled(int id, const Vec2& point);
    // Several fingers at once.
    void handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& points);
    void handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& points);
    // Touches down now.
    size_t getActiveTouchCount() const { return activeTouches_.size(); }

    // Drops every listener and touch (between tests).
    void reset();

private:
    // The registered listeners of one id in registration order. A removal leaves a null in its
    // slot; the nulls go once no dispatch runs and they are half the slots, so a removal costs the
    // same however many listeners there are.
    struct ListenerList {
        std::vector<EventListener*> slots;
        size_t removed = 0;  // the nulls among the slots
    };

    void addListener(EventListener* listener);
    void removeListenerNow(EventListener* listener);
    // Removes each of the listeners, holding them all until the last is removed.
    void removeAllOf(std::vector<EventListener*> listeners);
    // When a dispatch ends: drops the nulls of the lists where they are half the slots (and the
    // lists left empty), then lets go of the removed listeners.
    void compactIfIdle();
    // Drops the nulls of that list now, renumbering the slots; answers whether it is empty.
    static bool compact(ListenerList& list);
    // Compacts the list once half its places are blank; answers whether it is then empty.
    static bool compactIfHalfEmpty(ListenerList& list);
    // Lets go of the removed listeners (outside a dispatch).
    void releaseRemoved();
    std::vector<EventListener*> orderedListeners(const std::string& listenerID);
    void collectSceneGraph(Node* node, std::vector<Node*>& out) const;
    void dispatchTouchEvent(EventTouch* event);
    void dispatchTouches(EventTouch::EventCode code, const std::vector<int>& ids, const std::vector<Vec2>& points);
    void setPausedForTarget(Node* target, bool recursive, bool paused);

    bool enabled_ = true;
    int dispatching_ = 0;
    unsigned long long nextOrder_ = 1;
    // All registered listeners by id, in registration order (with the nulls of removals).
    std::map<std::string, ListenerList> listeners_;
    std::unordered_map<Node*, std::vector<EventListener*>> nodeListeners_;
    std::vector<EventListener*> toRelease_;
    std::map<int, Touch*> activeTouches_;
};

}  // namespace engine
