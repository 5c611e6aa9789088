/*
 * Steps the actions running on nodes and keeps the bookkeeping that lets actions add or remove
 * actions while a step is under way. Each target has one element holding its action slots, reached
 * through the index by node and through the element list by update(). Removal empties a slot or
 * marks an element dead, then queues the element; purge() erases the leftovers, and never during a
 * step, so the loop's positions stay valid. The manager retains an action when it is added and
 * releases it on removal, on completion or in its destructor.
 */
#include "platform/ActionManager.h"

#include <algorithm>
#include <iterator>

#include "platform/Action.h"
#include "platform/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& e : elements_)
        for (auto& s : e->actions)
            if (s.action) s.action->release();
}

// The paused argument counts only when the target has no element yet; an existing element keeps
// its own state. An action already held by this target is neither retained nor started again.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = nullptr;
    auto it = index_.find(target);
    if (it != index_.end()) {
        e = it->second;
    } else {
        auto owned = std::make_unique<Element>();
        e = owned.get();
        e->target = target;
        e->paused = paused;
        elements_.push_back(std::move(owned));
        e->self = std::prev(elements_.end());
        index_[target] = e;
    }
    for (auto& s : e->actions)
        if (s.action == action) return;  // already running here
    action->retain();
    // An action added during a step carries the current tick, and update() skips it for the rest
    // of that pass. Added in tick 5, it is first stepped in tick 6, so it never receives a dt from
    // before it existed.
    e->actions.push_back(Slot{action, stepping_ ? tick_ : 0});
    action->startWithTarget(target);
}

// Looks only under the action's original target, and does not call stop(); update() does that for
// finished actions alone.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element* e = it->second;
    for (auto& s : e->actions) {
        if (s.action == action) {
            s.action = nullptr;
            markDirty(e);
            action->release();
            // An action fills at most one slot per element, and the release may have changed the
            // slots through a callback, so the loop must end here.
            break;
        }
    }
    if (!stepping_) purge();
}

void ActionManager::removeAllActions() {
    for (auto& e : elements_) {
        for (auto& s : e->actions) {
            if (s.action) {
                Action* a = s.action;
                s.action = nullptr;
                a->release();
            }
        }
        e->dead = true;
        markDirty(e.get());
    }
    index_.clear();
    if (!stepping_) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element* e = it->second;
    // With the index entry gone, an addAction() for this node during the same step builds a fresh
    // element beside the dead one.
    index_.erase(it);
    e->dead = true;
    markDirty(e);
    // Release after unlinking: a release may destroy nodes that call back in here.
    std::vector<Action*> drop;
    for (auto& s : e->actions) {
        if (s.action) drop.push_back(s.action);
        s.action = nullptr;
    }
    for (Action* a : drop) a->release();
    if (!stepping_) purge();
}

// Removes only the first match in the order of adding.
void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    for (auto& s : it->second->actions) {
        if (s.action && s.action->getTag() == tag) {
            Action* a = s.action;
            s.action = nullptr;
            markDirty(it->second);
            a->release();
            break;
        }
    }
    if (!stepping_) purge();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    // Releases wait until the scan is over, since a callback from one could alter the slots being
    // walked.
    std::vector<Action*> drop;
    for (auto& s : it->second->actions) {
        if (s.action && s.action->getTag() == tag) {
            drop.push_back(s.action);
            s.action = nullptr;
            markDirty(it->second);
        }
    }
    for (Action* a : drop) a->release();
    if (!stepping_) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = index_.find(target);
    if (it == index_.end()) return nullptr;
    for (auto& s : it->second->actions)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

ssize_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = index_.find(target);
    if (it == index_.end()) return 0;
    ssize_t n = 0;
    // Emptied slots can linger until the next purge, so the slot count alone would be too high.
    for (auto& s : it->second->actions)
        if (s.action) ++n;
    return n;
}

ssize_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    auto it = index_.find(target);
    if (it == index_.end()) return 0;
    ssize_t n = 0;
    for (auto& s : it->second->actions)
        if (s.action && s.action->getTag() == tag) ++n;
    return n;
}

ssize_t ActionManager::getNumberOfRunningActions() const {
    ssize_t n = 0;
    for (auto& [t, e] : index_)
        for (auto& s : e->actions)
            if (s.action) ++n;
    return n;
}

// Nothing is remembered for a node without an element.
void ActionManager::pauseTarget(Node* target) {
    auto it = index_.find(target);
    if (it != index_.end()) it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = index_.find(target);
    if (it != index_.end()) it->second->paused = false;
}

void ActionManager::update(float dt) {
    // A nested call from inside an action does nothing, and its dt is dropped.
    if (stepping_) return;
    stepping_ = true;
    ++tick_;
    for (auto it = elements_.begin(); it != elements_.end(); ++it) {
        Element* e = it->get();
        if (e->dead || e->paused) continue;
        Node* target = e->target;
        if (target->getReferenceCount() == 0) continue;  // being destroyed
        // The node may be removed (and released) by one of its own actions.
        RefPtr<Node> keepTarget(target);
        // Size and slot are read afresh by index because a step may append actions and move the
        // vector's storage.
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->dead || e->paused) break;
            Action* a = e->actions[i].action;
            if (!a || e->actions[i].bornTick == tick_) continue;
            RefPtr<Action> keepAction(a);
            a->step(dt);
            if (e->dead) break;
            // The step may have removed this very action, so the slot must still hold it before it
            // is finished; stop() can do the same, hence the second check.
            if (e->actions[i].action == a && a->isDone()) {
                a->stop();
                if (e->actions[i].action == a) {
                    e->actions[i].action = nullptr;
                    markDirty(e);
                    a->release();
                }
            }
        }
    }
    stepping_ = false;
    purge();
}

void ActionManager::markDirty(Element* e) {
    // A second entry would make purge() touch an element it had already erased.
    if (e->queued) return;
    e->queued = true;
    dirty_.push_back(e);
}

void ActionManager::purge() {
    if (stepping_) return;
    std::vector<Element*> dirty;
    dirty.swap(dirty_);
    for (Element* e : dirty) {
        e->queued = false;
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(),
                                        [](const Slot& s) { return s.action == nullptr; }),
                         e->actions.end());
        if (e->dead || e->actions.empty()) {
            // A dead element has already left the index, and its node may by now map to a newer
            // element that must stay.
            if (!e->dead) index_.erase(e->target);
            elements_.erase(e->self);
        }
    }
}

}  // namespace engine
