/*
 * Keeps the registered event listeners and the fingers now down, and delivers touch and custom
 * events to them in priority and draw order. Listeners are indexed twice, by listener ID for
 * dispatch and by node for pausing and removal, and both indexes must change together. A dispatch
 * walks a retained snapshot of the ordered listeners, so callbacks may add or remove listeners
 * freely. While dispatching_ is above zero, removal leaves holes in the slot lists and parks
 * references in toRelease_; the outermost dispatch cleans up when it ends. Raw finger input enters
 * at dispatchTouches, which owns the Touch objects between began and ended.
 */
#include "platform/EventDispatcher.h"

#include <algorithm>

#include "platform/Director.h"
#include "platform/Node.h"
#include "platform/Scene.h"
#include "platform/Transition.h"

namespace engine {

// Touch listeners share the listeners_ map with custom ones, whose keys are event names. Dispatch
// casts whatever it finds under a key to the type that belongs there, so these two strings must
// not be used as custom event names.
const std::string EventListenerTouchOneByOne::LISTENER_ID = "__touch_one_by_one";
const std::string EventListenerTouchAllAtOnce::LISTENER_ID = "__touch_all_at_once";

// ---- touch ------------------------------------------------------------------------------

namespace {
Vec2 toView(const Vec2& p) { return Director::getInstance()->convertToUI(p); }

// Holds a reference to every listener of a dispatch list.
class ListenerSnapshot {
public:
    // The references keep a listener's memory valid for the whole walk even when a callback
    // removes it; the walk then sees registered_ false and skips it.
    explicit ListenerSnapshot(std::vector<EventListener*> v) : v_(std::move(v)) {
        for (auto* l : v_) l->retain();
    }
    ~ListenerSnapshot() {
        for (auto* l : v_) l->release();
    }
    // A copy would release references it never took.
    ListenerSnapshot(const ListenerSnapshot&) = delete;
    ListenerSnapshot& operator=(const ListenerSnapshot&) = delete;
    const std::vector<EventListener*>& list() const { return v_; }

private:
    std::vector<EventListener*> v_;
};

// A node that is being destroyed (no reference left) is never called back.
bool nodeAlive(Node* n) { return !n || n->getReferenceCount() > 0; }
}  // namespace

Vec2 Touch::getLocationInView() const { return toView(point_); }
Vec2 Touch::getPreviousLocationInView() const { return toView(prevPoint_); }
Vec2 Touch::getStartLocationInView() const { return toView(startPoint_); }

// All three points start equal, so a touch that has just begun shows no movement.
void Touch::setTouchInfo(int id, const Vec2& point) {
    id_ = id;
    point_ = prevPoint_ = startPoint_ = point;
}

// The start point stays put. Began at (10, 10) and moved to (15, 12), a touch reports (10, 10) as
// both previous and start; after a further move to (20, 12) the previous point is (15, 12).
void Touch::moveTo(const Vec2& point) {
    prevPoint_ = point_;
    point_ = point;
}

// The caller gets no reference of its own: unless the listener is registered or retained, it goes
// when the autorelease pool is cleared. Registration retains it.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    auto* l = new EventListenerCustom(eventName);
    l->onCustomEvent = callback;
    l->autorelease();
    return l;
}

// ---- registration -----------------------------------------------------------------------

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { reset(); }

// Both public registration methods end here, with node_, fixedPriority_ and paused_ already set.
// The reference taken is given back by releaseRemoved(). The node is held by plain pointer and is
// not retained.
void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->registered_ = true;
    // Grows with each registration and breaks ties between equal fixed priorities.
    listener->order_ = nextOrder_++;
    ListenerList& list = listeners_[listener->getListenerID()];
    // Remembering the index lets removal find the listener without searching the list; compact()
    // must keep it up to date.
    listener->slot_ = list.slots.size();
    list.slots.push_back(listener);
    if (listener->node_) nodeListeners_[listener->node_].push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // Callbacks may be set after registration: a listener without them is simply not called.
    if (!listener || !node || listener->registered_) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a paused node of the running scene starts paused. On a node that is not
    // running it starts unpaused, but is not reached by a dispatch until its node is in the
    // running tree.
    listener->paused_ = node->isPausedNode() && node->isRunning();
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener || listener->registered_) return;
    listener->node_ = nullptr;
    // Zero is kept for scene-graph listeners, so a fixed priority of 0 is stored as 1 and runs
    // after them.
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
    listener->paused_ = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    auto* l = EventListenerCustom::create(eventName, callback);
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeListenerNow(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Cleared first, so a second removal returns at the top and the reference is released only
    // once. Dispatches in progress also test this flag.
    listener->registered_ = false;
    if (listener->node_) {
        auto it = nodeListeners_.find(listener->node_);
        if (it != nodeListeners_.end()) {
            auto& v = it->second;
            // The node index is emptied before node_ is reset, as node_ is its key. A node without
            // listeners keeps no entry.
            v.erase(std::remove(v.begin(), v.end(), listener), v.end());
            if (v.empty()) nodeListeners_.erase(it);
        }
        listener->node_ = nullptr;
    }
    auto it = listeners_.find(listener->getListenerID());
    if (it != listeners_.end()) {
        ListenerList& list = it->second;
        if (listener->slot_ < list.slots.size() && list.slots[listener->slot_] == listener) {
            list.slots[listener->slot_] = nullptr;  // dispatches skip it; a dispatch's snapshot keeps its place
            ++list.removed;
            // When the list is left empty its map entry goes too, and `list` must not be used
            // after that.
            if (dispatching_ == 0 && compactIfHalfEmpty(list)) listeners_.erase(it);
        }
    }
    // Dispatches in progress hold their own reference.
    toRelease_.push_back(listener);
    // Has to come last: this release may destroy the listener and run the destructors of whatever
    // its closures captured.
    if (dispatching_ == 0) releaseRemoved();
}

// Closes the holes in place and keeps the order. [A, null, B, null] becomes [A, B] and B's slot_
// goes from 2 to 1. Writing never overtakes reading, so the loop can store into the list it walks.
// True tells the caller that nothing is left and the map entry can go.
bool EventDispatcher::compact(ListenerList& list) {
    size_t kept = 0;
    for (EventListener* l : list.slots) {
        if (!l) continue;
        l->slot_ = kept;
        list.slots[kept++] = l;
    }
    list.slots.resize(kept);
    list.removed = 0;
    return kept == 0;
}

bool EventDispatcher::compactIfHalfEmpty(ListenerList& list) {
    // Waiting until half the slots are holes spreads the cost of moving entries over many
    // removals. With 2 holes, 4 slots are compacted (4 >= 4) while 5 are left alone (4 < 5).
    return list.removed * 2 >= list.slots.size() && compact(list);
}

void EventDispatcher::compactIfIdle() {
    // A nested dispatch leaves the work to the outermost one.
    if (dispatching_ > 0) return;
    for (auto it = listeners_.begin(); it != listeners_.end();) {
        ListenerList& list = it->second;
        if (list.removed > 0 && compactIfHalfEmpty(list)) it = listeners_.erase(it);
        else ++it;
    }
    // Done after the loop, because a release can remove further listeners and so change listeners_
    // under the iterator.
    releaseRemoved();
}

void EventDispatcher::releaseRemoved() {
    // A release may remove more listeners (a closure letting go of a node); those removals let go
    // of theirs in turn.
    std::vector<EventListener*> drop;
    // Swapped out first, so a nested call finds only the newly removed listeners and cannot
    // release these again.
    drop.swap(toRelease_);
    for (auto* l : drop) l->release();
}

void EventDispatcher::removeEventListener(EventListener* listener) { removeListenerNow(listener); }

void EventDispatcher::removeAllOf(std::vector<EventListener*> listeners) {
    // Held until every one is removed: letting go of one (its closure holding the last reference
    // to a node) may remove and free another of the list.
    ListenerSnapshot held(std::move(listeners));
    for (auto* l : held.list()) removeListenerNow(l);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    auto it = nodeListeners_.find(target);
    if (it != nodeListeners_.end()) {
        // Each removal erases from the node's vector, and the last one erases the map entry
        // itself, so the loop needs a copy.
        std::vector<EventListener*> copy = it->second;
        for (auto* l : copy) removeListenerNow(l);
    }
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    // Collected first and removed afterwards, since a removal may compact or erase the very lists
    // being walked.
    std::vector<EventListener*> drop;
    for (auto& [id, list] : listeners_)
        for (auto* l : list.slots)
            if (l && l->getType() == type) drop.push_back(l);
    removeAllOf(std::move(drop));
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = listeners_.find(eventName);
    if (it == listeners_.end()) return;
    std::vector<EventListener*> drop;
    // The type is tested because the name could also be the key of the touch listeners.
    for (auto* l : it->second.slots)
        if (l && l->getType() == EventListener::Type::CUSTOM) drop.push_back(l);
    removeAllOf(std::move(drop));
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> drop;
    for (auto& [id, list] : listeners_)
        for (auto* l : list.slots)
            if (l) drop.push_back(l);
    removeAllOf(std::move(drop));
}

// Only sets flags on the listeners, which a dispatch tests just before each call; pausing from a
// callback therefore already affects the listeners still to come. Children are visited even when
// the target itself has no listeners.
void EventDispatcher::setPausedForTarget(Node* target, bool recursive, bool paused) {
    if (!target) return;
    auto it = nodeListeners_.find(target);
    if (it != nodeListeners_.end())
        for (auto* l : it->second) l->paused_ = paused;
    if (recursive)
        for (Node* c : target->getChildren()) setPausedForTarget(c, true, paused);
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (nodeListeners_.empty() && !recursive) return;
    setPausedForTarget(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (nodeListeners_.empty() && !recursive) return;
    setPausedForTarget(target, recursive, false);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority) {
    // As on the device, only fixed-priority listeners move; a scene-graph listener keeps its place.
    if (!listener || !listener->registered_ || listener->node_) return;
    // Takes effect at the next dispatch, as a running one has its order fixed already. The
    // registration order still decides between equals.
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
}

bool EventDispatcher::hasEventListener(const std::string& listenerID) const {
    auto it = listeners_.find(listenerID);
    // A list may consist of holes only, so its presence in the map is not enough. Paused and
    // disabled listeners count as present.
    return it != listeners_.end() && it->second.removed < it->second.slots.size();
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (auto& [id, list] : listeners_) n += list.slots.size() - list.removed;
    return n;
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(Node* target) const {
    auto it = nodeListeners_.find(target);
    if (it == nodeListeners_.end()) return {};
    return it->second;
}

void EventDispatcher::reset() {
    // Gives back the reference each finger held since it went down. When called from within a
    // dispatch, the removed listeners are released by that dispatch as it ends.
    for (auto& [id, t] : activeTouches_) t->release();
    activeTouches_.clear();
    removeAllEventListeners();
    compactIfIdle();
}

// ---- ordering ---------------------------------------------------------------------------

void EventDispatcher::collectSceneGraph(Node* node, std::vector<Node*>& out) const {
    // Draw order: children with z < 0, the node, then the other children.
    const auto& children = node->getChildren();
    // Relies on the children being sorted by z-order, as the first loop stops at the first child
    // that is not negative. With children at z -1, 0 and 2 the result is -1, the node, 0, 2.
    // Visibility plays no part here.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectSceneGraph(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectSceneGraph(children[i], out);
}

// The order is negative fixed priorities, then scene-graph listeners from the topmost node down,
// then positive ones. Priorities 3, -1 and -5 plus one node listener give -5, -1, the node's, 3.
std::vector<EventListener*> EventDispatcher::orderedListeners(const std::string& listenerID) {
    std::vector<EventListener*> result;
    auto it = listeners_.find(listenerID);
    if (it == listeners_.end()) return result;
    std::vector<EventListener*> negative, positive;
    bool anySceneGraph = false;
    for (auto* l : it->second.slots) {
        if (!l) continue;
        if (l->node_) anySceneGraph = true;
        else if (l->fixedPriority_ < 0) negative.push_back(l);
        else positive.push_back(l);
    }
    // order_ differs for each registration, so the result is well defined although std::sort is
    // not stable.
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::sort(negative.begin(), negative.end(), byPriority);
    std::sort(positive.begin(), positive.end(), byPriority);
    result = negative;
    // The walk over the whole scene tree is skipped when no listener needs it.
    if (anySceneGraph) {
        std::vector<Node*> drawOrder;
        Scene* running = Director::getInstance()->getRunningScene();
        if (auto* tr = dynamic_cast<TransitionScene*>(running)) {
            // Walked backwards below, this puts the transition's own nodes first, then the
            // incoming scene, then the outgoing one while it still runs.
            if (tr->getOutScene() && tr->getOutScene()->isRunning()) collectSceneGraph(tr->getOutScene(), drawOrder);
            if (tr->getInScene()) collectSceneGraph(tr->getInScene(), drawOrder);
            collectSceneGraph(tr, drawOrder);
        } else if (running) {
            collectSceneGraph(running, drawOrder);
        }
        // Reversed draw order lets what is drawn on top answer first. A listener whose node is
        // outside the running tree is not found here and misses the event.
        for (auto n = drawOrder.rbegin(); n != drawOrder.rend(); ++n) {
            auto found = nodeListeners_.find(*n);
            if (found == nodeListeners_.end()) continue;
            // A node's list mixes all kinds of listeners, hence the ID test; those on the same
            // node run in registration order.
            for (auto* l : found->second)
                if (l->getListenerID() == listenerID) result.push_back(l);
        }
    }
    result.insert(result.end(), positive.begin(), positive.end());
    return result;
}

// ---- dispatch ---------------------------------------------------------------------------

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) return;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouchEvent(static_cast<EventTouch*>(event));
        return;
    }
    // Events of other types are ignored.
    if (event->getType() != Event::Type::CUSTOM) return;
    auto* custom = static_cast<EventCustom*>(event);
    ++dispatching_;
    {
        // Listeners added by a callback are not in the snapshot and first hear the next event.
        ListenerSnapshot snap(orderedListeners(custom->getEventName()));
        for (auto* l : snap.list()) {
            // Tested right before each call, because an earlier callback may have removed,
            // disabled or paused this listener.
            if (!l->registered_ || !l->enabled_ || l->paused_) continue;
            auto* cl = static_cast<EventListenerCustom*>(l);
            Node* node = l->node_;
            if (!nodeAlive(node)) continue;
            // Holds the node until the callback returns, even if the callback takes it out of the
            // scene. The check above must come first, as a reference taken during destruction
            // saves nothing.
            RefPtr<Node> keep(node);
            event->setCurrentTarget(node);
            if (cl->onCustomEvent) {
                // Called through a copy, so the closure survives when the callback replaces
                // onCustomEvent on its own listener.
                auto fn = cl->onCustomEvent;
                fn(custom);
            }
            if (event->isStopped()) break;
        }
    }
    event->setCurrentTarget(nullptr);
    --dispatching_;
    compactIfIdle();
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom ev(eventName);
    ev.setUserData(userData);
    ev.retain();  // on the stack: never released to zero
    dispatchEvent(&ev);
}

void EventDispatcher::dispatchTouchEvent(EventTouch* event) {
    const auto code = event->getEventCode();
    // Works in two passes: each touch is offered to the one-by-one listeners in order, and the
    // touches nobody swallowed then go together to the all-at-once listeners. With fingers 0 and 1
    // down and finger 0 swallowed, the second pass receives only finger 1.
    std::vector<Touch*> remaining = event->getTouches();
    ++dispatching_;
    {
        ListenerSnapshot oneByOne(orderedListeners(EventListenerTouchOneByOne::LISTENER_ID));
        if (!oneByOne.list().empty()) {
            std::vector<Touch*> kept;
            for (Touch* touch : remaining) {
                bool swallowed = false;
                // Stopping the event for one finger must not silence the next finger.
                event->resetStopped();
                for (auto* base : oneByOne.list()) {
                    auto* l = static_cast<EventListenerTouchOneByOne*>(base);
                    if (!l->registered_ || !l->enabled_ || l->paused_) continue;
                    Node* node = l->node_;
                    if (!nodeAlive(node)) continue;
                    RefPtr<Node> keep(node);
                    event->setCurrentTarget(node);
                    if (code == EventTouch::EventCode::BEGAN) {
                        if (!l->onTouchBegan) continue;
                        auto fn = l->onTouchBegan;
                        bool claimed = fn(touch, event);
                        // A listener removed during its own callback gets no claim and swallows
                        // nothing, so the touch goes on to the next listener.
                        if (claimed && l->registered_) {
                            l->claimedTouches_.push_back(touch->getID());
                            if (l->swallowTouches_) swallowed = true;
                        }
                    } else {
                        auto& claims = l->claimedTouches_;
                        auto c = std::find(claims.begin(), claims.end(), touch->getID());
                        // Moves and ends reach only the listeners that claimed this finger when it
                        // began.
                        if (c == claims.end()) continue;
                        // Dropped before the callback, which may itself change the claims and
                        // leave this iterator invalid.
                        if (code != EventTouch::EventCode::MOVED) claims.erase(c);
                        std::function<void(Touch*, Event*)> fn;
                        if (code == EventTouch::EventCode::MOVED) fn = l->onTouchMoved;
                        else if (code == EventTouch::EventCode::ENDED) fn = l->onTouchEnded;
                        else fn = l->onTouchCancelled;
                        if (fn) fn(touch, event);
                        // The touch is swallowed even when the listener has no callback for this
                        // phase.
                        if (l->swallowTouches_) swallowed = true;
                    }
                    // Stopping alone ends this pass for the touch but leaves it in `kept`, so the
                    // all-at-once listeners still receive it.
                    if (swallowed || event->isStopped()) break;
                }
                if (!swallowed) kept.push_back(touch);
            }
            remaining = kept;
        }
        // A finished touch leaves no claim behind (also on listeners that were paused meanwhile).
        if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
            for (auto* base : oneByOne.list()) {
                auto* l = static_cast<EventListenerTouchOneByOne*>(base);
                // Uses the event's full list, since swallowed touches are no longer in
                // `remaining`.
                for (Touch* touch : event->getTouches()) {
                    auto& claims = l->claimedTouches_;
                    claims.erase(std::remove(claims.begin(), claims.end(), touch->getID()), claims.end());
                }
            }
        }

        if (!remaining.empty()) {
            // Ordered only now, so it reflects what the one-by-one callbacks added, removed or
            // moved.
            ListenerSnapshot allAtOnce(orderedListeners(EventListenerTouchAllAtOnce::LISTENER_ID));
            event->resetStopped();
            for (auto* base : allAtOnce.list()) {
                auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
                if (!l->registered_ || !l->enabled_ || l->paused_) continue;
                Node* node = l->node_;
                if (!nodeAlive(node)) continue;
                RefPtr<Node> keep(node);
                event->setCurrentTarget(node);
                std::function<void(const std::vector<Touch*>&, Event*)> fn;
                switch (code) {
                    case EventTouch::EventCode::BEGAN: fn = l->onTouchesBegan; break;
                    case EventTouch::EventCode::MOVED: fn = l->onTouchesMoved; break;
                    case EventTouch::EventCode::ENDED: fn = l->onTouchesEnded; break;
                    case EventTouch::EventCode::CANCELLED: fn = l->onTouchesCancelled; break;
                }
                if (fn) fn(remaining, event);
                if (event->isStopped()) break;
            }
        }
    }
    event->setCurrentTarget(nullptr);
    --dispatching_;
    compactIfIdle();
}

// ---- touch input ------------------------------------------------------------------------

void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<int>& ids,
                                      const std::vector<Vec2>& points) {
    std::vector<Touch*> touches;
    // Surplus ids or points without a partner are ignored.
    const size_t n = std::min(ids.size(), points.size());
    for (size_t i = 0; i < n; ++i) {
        int id = ids[i];
        auto it = activeTouches_.find(id);
        if (code == EventTouch::EventCode::BEGAN) {
            if (it != activeTouches_.end()) continue;  // that finger is already down
            auto* t = new Touch();
            t->setTouchInfo(id, points[i]);
            // The map takes over the reference from `new` and keeps it until the finger ends or
            // reset() is called.
            activeTouches_[id] = t;
            touches.push_back(t);
        } else {
            // A move or end for a finger that is not known to be down is dropped.
            if (it == activeTouches_.end()) continue;
            it->second->moveTo(points[i]);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) return;
    // A second reference for this call, so a callback that runs reset() cannot free the touches
    // still being delivered.
    for (Touch* t : touches) t->retain();

    // The finger table above is updated even when delivery is blocked, so fingers stay tracked
    // across a transition.
    bool blocked = !enabled_ || Director::getInstance()->isTransitionRunning();
    if (!blocked) {
        EventTouch ev;
        ev.retain();
        ev.setEventCode(code);
        ev.setTouches(touches);
        dispatchTouchEvent(&ev);
    } else if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Forget claims of touches that end unseen.
        for (auto& [id, list] : listeners_) {
            // Goes through the raw list instead of the ordered one, so listeners on nodes outside
            // the running tree lose their claims too.
            if (id != EventListenerTouchOneByOne::LISTENER_ID) continue;
            for (auto* base : list.slots) {
                if (!base) continue;
                auto& claims = static_cast<EventListenerTouchOneByOne*>(base)->claimedTouches_;
                for (Touch* t : touches) claims.erase(std::remove(claims.begin(), claims.end(), t->getID()), claims.end());
            }
        }
    }

    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        for (Touch* t : touches) {
            auto it = activeTouches_.find(t->getID());
            // A callback may have reset the dispatcher and begun a new touch with the same id. The
            // entry is released only if it still holds this very object.
            if (it != activeTouches_.end() && it->second == t) {
                activeTouches_.erase(it);
                t->release();
            }
        }
    }
    for (Touch* t : touches) t->release();
}

// Each of these sends a single finger along the same path as the batch handlers below.
void EventDispatcher::injectTouchBegan(int id, const Vec2& point) { handleTouchesBegin({id}, {point}); }
void EventDispatcher::injectTouchMoved(int id, const Vec2& point) { handleTouchesMove({id}, {point}); }
void EventDispatcher::injectTouchEnded(int id, const Vec2& point) { handleTouchesEnd({id}, {point}); }
void EventDispatcher::injectTouchCancelled(int id, const Vec2& point) { handleTouchesCancel({id}, {point}); }

void EventDispatcher::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    dispatchTouches(EventTouch::EventCode::BEGAN, ids, points);
}
void EventDispatcher::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    dispatchTouches(EventTouch::EventCode::MOVED, ids, points);
}
void EventDispatcher::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    dispatchTouches(EventTouch::EventCode::ENDED, ids, points);
}
void EventDispatcher::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    dispatchTouches(EventTouch::EventCode::CANCELLED, ids, points);
}

}  // namespace engine
