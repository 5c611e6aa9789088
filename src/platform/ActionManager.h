// Runs the actions of every node, once a frame.
//
// Actions are retained while they run; their node is not (a node's destructor removes its
// actions), but it is retained around each step so an action may remove its own node. Targets are
// stepped in the order their first action was added, each target's actions in the order they were
// run. An action added while the manager steps first moves in the next frame.
#pragma once

#include <list>
#include <memory>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include "platform/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    ssize_t getNumberOfRunningActionsInTarget(const Node* target) const;
    ssize_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    ssize_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Slot {
        Action* action = nullptr;  // retained; null once removed
        unsigned long long bornTick = 0;
    };
    struct Element;
    using ElementList = std::list<std::unique_ptr<Element>>;
    struct Element {
        Node* target = nullptr;
        bool paused = false;
        bool dead = false;
        bool queued = false;  // in dirty_
        std::vector<Slot> actions;
        ElementList::iterator self;
    };

    // Removed actions leave an empty slot and their target is queued; purge sweeps only the
    // queued targets (at once outside a step, after the step otherwise), so a removal costs the
    // same whatever the number of targets.
    void markDirty(Element* e);
    void purge();

    ElementList elements_;  // in the order of each target's first action
    std::unordered_map<const Node*, Element*> index_;
    bool stepping_ = false;
    unsigned long long tick_ = 0;
    std::vector<Element*> dirty_;
};

}  // namespace engine
