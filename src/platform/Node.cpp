/*
 * Implements the tree of nodes that everything on the stage is built from. A parent holds one
 * reference to each child, taken on insertion and given up on detaching or destruction. Child
 * order is sorted lazily: changes set a dirty flag, and readers sort before they use the list.
 * Entering and leaving the stage spreads from parent to children and resumes or pauses schedules,
 * actions and listeners along the way. Those callbacks may change the tree, so the walks run over
 * retained copies and check each child's parent again. Transforms are computed on demand, while
 * displayed opacity and colour are pushed down when they change.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "platform/Action.h"
#include "platform/ActionManager.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counted up, so no two insertions get the same number. This
// makes it a definite tie-breaker between children of equal z order.
unsigned long long gNextArrival = 1;

// A copy of a child list with every child retained, so a callback may change the list.
class ChildSnapshot {
public:
    // Copies the list in its present order, so callers that care about z order sort first.
    // Retaining keeps the pointers valid even when a callback removes a child.
    explicit ChildSnapshot(const std::vector<Node*>& children) : nodes_(children) {
        for (Node* n : nodes_) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes_) n->release();
    }
    // A copy would release the children a second time without having retained them.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return nodes_; }

private:
    std::vector<Node*> nodes_;
};
}  // namespace

// The managers are looked up once and used without a check from then on. The destructor calls them
// too, so they must outlive every node.
Node::Node() {
    _director = Director::getInstance();
    _scheduler = _director->getScheduler();
    _actionManager = _director->getActionManager();
    _eventDispatcher = _director->getEventDispatcher();
}

Node* Node::create() {
    Node* n = new Node();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    // Nothing else holds the node yet when init() fails, so it is deleted directly instead of
    // going through the autorelease pool.
    delete n;
    return nullptr;
}

// Lets others find out whether the node still exists without retaining it. The flag is created on
// first request, so nodes nobody watches pay nothing. A holder must test both that the token can
// be locked and that the value is true, because the value turns false as soon as destruction
// begins.
std::weak_ptr<bool> Node::aliveToken() {
    if (!alive_) alive_ = std::make_shared<bool>(true);
    return alive_;
}

Node::~Node() {
    if (alive_) *alive_ = false;
    // The managers know this node by its address, so every entry must go before the memory does.
    _actionManager->removeAllActionsFromTarget(this);
    _scheduler->unscheduleAllForTarget(this);
    _eventDispatcher->removeEventListenersForTarget(this);
    if (userObject_) {
        Ref* o = userObject_;
        // The field is cleared before the release, since the object's own destructor could look
        // back at this node.
        userObject_ = nullptr;
        o->release();
    }
    std::vector<Node*> children;
    // Moving the list out first leaves the node without children while the releases below run
    // other destructors.
    children.swap(children_);
    std::vector<Node*>* leftTo = childrenLeftTo();
    for (Node* c : children) {
        // A child may be held elsewhere and live on, so its parent pointer must not keep pointing
        // here.
        c->parent_ = nullptr;
        // With a list set, the reference to each child passes to that list instead of being
        // released, and whoever set the list has to release it. Destruction then does not run on
        // into the children from here.
        if (leftTo) leftTo->push_back(c);
        else c->release();
    }
}

std::vector<Node*>*& Node::childrenLeftTo() {
    static std::vector<Node*>* list = nullptr;
    return list;
}

void Node::setChildrenLeftTo(std::vector<Node*>* list) { childrenLeftTo() = list; }

bool Node::init() { return true; }

void Node::setUserObject(Ref* object) {
    if (object == userObject_) return;
    // The new object is retained before the old one is released, in case the old one held the last
    // other reference to it.
    if (object) object->retain();
    Ref* old = userObject_;
    userObject_ = object;
    if (old) old->release();
}

// ---- order ------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // The parent has to mark its list as unsorted, so the change goes through it. Without a parent
    // the value is just stored.
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Gives the child a fresh arrival number even if z stays the same, which moves it in front of its
// equals. With A and B at z 0 and arrivals 1 and 2, reordering A to 0 gives it 3, so it now sorts
// after B.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = gNextArrival++;
    reorderDirty_ = true;
}

// Sorts in place even from const methods. A loop over the live list must not trigger this after a
// reorder, or the elements move under it. std::sort is not stable, so equal z values rely on the
// arrival number.
void Node::sortAllChildren() const {
    if (!reorderDirty_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// ---- transform --------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }

void Node::getPosition(float* x, float* y) const {
    if (x) *x = position_.x;
    if (y) *y = position_.y;
}

// Converts to a plain position once, from the parent's present size: (0.5, 0.25) in a 200 x 100
// parent gives (100, 25). Later size changes do not move the node, and without a parent the result
// is (0, 0).
void Node::setNormalizedPosition(const Vec2& p) {
    Size s = parent_ ? parent_->getContentSize() : Size::ZERO;
    setPosition(Vec2(p.x * s.width, p.y * s.height));
}

void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

void Node::setContentSize(const Size& size) { contentSize_ = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) { scaleX_ = scaleX; }
void Node::setScaleY(float scaleY) { scaleY_ = scaleY; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setSkewX(float degrees) { skewX_ = degrees; }
void Node::setSkewY(float degrees) { skewY_ = degrees; }

AffineTransform Node::getNodeToParentTransform() const {
    const double kPi = 3.14159265358979323846;
    Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Adding the anchor offset here cancels the one subtracted below, so the node's origin lands
    // on its position while scale and rotation still work about the anchor. For size 100 x 50,
    // anchor (0.5, 0.5) and position (10, 10), the origin lands at (10, 10) instead of (-40, -15).
    if (ignoreAnchorPointForPosition_) pos += ap;

    // translate(pos) * rotate(clockwise) * skew * scale * translate(-ap)
    AffineTransform scale;
    scale.a = scaleX_;
    scale.d = scaleY_;
    AffineTransform skew;
    if (skewX_ != 0.0f || skewY_ != 0.0f) {
        skew.b = static_cast<float>(std::tan(skewY_ * kPi / 180.0));
        skew.c = static_cast<float>(std::tan(skewX_ * kPi / 180.0));
    }
    AffineTransform rot;
    if (rotation_ != 0.0f) {
        double r = rotation_ * kPi / 180.0;
        float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
        rot.a = c;
        rot.b = -s;
        rot.c = s;
        rot.d = c;
    }
    AffineTransform toAnchor;
    toAnchor.tx = -ap.x;
    toAnchor.ty = -ap.y;
    // The right-hand operand acts on a point first: the anchor moves to the origin, then scale,
    // skew and rotation apply around it. The position is added last, so it is not scaled or
    // turned.
    AffineTransform m = rot.concat(skew).concat(scale).concat(toAnchor);
    m.tx += pos.x;
    m.ty += pos.y;
    return m;
}

AffineTransform Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

// Multiplies the transforms up to the root on each call. Since nothing is cached, the setters
// above can simply store their values, but repeated conversions deep in the tree cost a walk each.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform m = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform().concat(m);
    return m;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
// The AR forms count from the anchor instead of the origin. In a 100 x 50 node with anchor (0.5,
// 0.5), the point (0, 0) here means (50, 25) in node space.
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2::ZERO;
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2::ZERO;
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- visibility, opacity, colour --------------------------------------------------------

void Node::setVisible(bool visible) { visible_ = visible; }

void Node::setOpacity(uint8_t opacity) {
    realOpacity_ = opacity;
    // A parent that does not cascade counts as fully opaque.
    uint8_t parentOpacity = (parent_ && parent_->isCascadeOpacityEnabled()) ? parent_->getDisplayedOpacity() : 255;
    updateDisplayedOpacity(parentOpacity);
}

// Keeps the node's own value apart from the displayed one, so a parent can fade and return without
// loss. The product is computed as int and cannot overflow; 128 under a parent of 128 shows as
// 16384 / 255 = 64. The walk stops at nodes that do not cascade.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacityEnabled_) {
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacityEnabled_ == enabled) return;
    cascadeOpacityEnabled_ = enabled;
    // Switching off passes 255 down, so the children return to their own opacity rather than
    // keeping the last faded one.
    for (Node* c : children_) c->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = (parent_ && parent_->isCascadeColorEnabled()) ? parent_->getDisplayedColor() : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

// Works like opacity, for each channel: 200 under a parent channel of 100 shows as 20000 / 255 =
// 78.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_.r = static_cast<uint8_t>(realColor_.r * parentColor.r / 255);
    displayedColor_.g = static_cast<uint8_t>(realColor_.g * parentColor.g / 255);
    displayedColor_.b = static_cast<uint8_t>(realColor_.b * parentColor.b / 255);
    if (cascadeColorEnabled_) {
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColorEnabled_ == enabled) return;
    cascadeColorEnabled_ = enabled;
    for (Node* c : children_) c->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

// ---- children ---------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    addChild(child, localZOrder, child->tag_);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A node can have only one parent, so it must be removed from the old one first. A refused
    // child keeps its tag, order and place.
    if (!child || child == this || child->parent_) {
        if (child && child->parent_) std::fprintf(stderr, "engine: addChild of a node that already has a parent\n");
        return;
    }
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child || child == this || child->parent_) {
        if (child && child->parent_) std::fprintf(stderr, "engine: addChild of a node that already has a parent\n");
        return;
    }
    // This form leaves the tag as it was.
    child->name_ = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    // This is the reference that the child list owns; detachChild() releases it.
    child->retain();
    // A child that sorts after the last one keeps the list in order: no sort needed.
    if (!children_.empty() && children_.back()->localZOrder_ > localZOrder) reorderDirty_ = true;
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = gNextArrival++;
    // Until now the child's displayed values were worked out without this parent, so they are
    // brought up to date before it enters the stage.
    if (cascadeOpacityEnabled_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColorEnabled_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        // onEnter() may remove the child again, which could free it; the guard keeps it valid for
        // the checks on the next line.
        RefPtr<Node> guard(child);
        child->onEnter();
        // If this node's transition is already over, the child would miss that call, so it gets it
        // at once. Otherwise it comes later, together with the other children.
        if (transitionFinished_ && child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    // Sorting first settles duplicates: the match with the lowest z order wins, and among equals
    // the one that arrived first. Only direct children are searched.
    sortAllChildren();
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    sortAllChildren();
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Returns the live list, not a copy. Adding or removing children while looping over it invalidates
// the iterators.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return children_;
}

// Climbs to the root and returns null when that is not a Scene, as for a subtree that is not
// attached to one.
Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

// Exit callbacks and cleanup run while the child is still attached, so they can still reach the
// parent. Only then is it taken off the list.
void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit callbacks, whoever else lets go of it meanwhile.
    RefPtr<Node> guard(child);
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Cleanup does not depend on running. Without it, the child keeps its actions and schedules,
    // paused by onExit(), and they go on when it is added to a running parent again.
    if (cleanup) child->cleanup();
    // A callback may already have taken it out.
    if (child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* c = getChildByTag(tag);
    if (c) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* c = getChildByName(name);
    if (c) removeChild(c, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    sortAllChildren();
    // Children that a callback adds during the loop are not in the copy and stay.
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this) detachChild(c, cleanup);
}

// ---- life cycle -------------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the children are visited, so a child added by a callback enters through
    // insertChild(). The running check in the loop then skips one that was removed and added again
    // meanwhile.
    running_ = true;
    resume();
    sortAllChildren();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    sortAllChildren();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    sortAllChildren();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children leave, so a child added by an exit callback is not entered.
    running_ = false;
    sortAllChildren();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this && c->running_) c->onExit();
}

// Drops actions and schedules in the whole subtree but leaves event listeners registered; those go
// with the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes())
        if (c->parent_ == this) c->cleanup();
}

// Stops schedules, actions and listeners together, for this node only. Children are reached
// through onExit(), not from here.
void Node::pause() {
    paused_ = true;
    _scheduler->pauseTarget(this);
    _actionManager->pauseTarget(this);
    _eventDispatcher->pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    _scheduler->resumeTarget(this);
    _actionManager->resumeTarget(this);
    _eventDispatcher->resumeEventListenersForTarget(this);
}

// ---- actions ----------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action started on a paused node, for example one not yet on the stage, is added paused
    // and waits for resume().
    _actionManager->addAction(action, this, isPausedNode());
    return action;
}

void Node::stopAllActions() { _actionManager->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { _actionManager->removeAction(action); }
void Node::stopActionByTag(int tag) { _actionManager->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { _actionManager->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return _actionManager->getActionByTag(tag, this); }
ssize_t Node::getNumberOfRunningActions() const { return _actionManager->getNumberOfRunningActionsInTarget(this); }
ssize_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return _actionManager->getNumberOfRunningActionsInTargetByTag(this, tag);
}
ActionManager* Node::getActionManager() const { return _actionManager; }

// ---- schedules --------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The function captures a bare this pointer, which is valid because the destructor removes all
    // schedules of this target.
    _scheduler->scheduleUpdate(this, priority, isPausedNode(), [this](float dt) { update(dt); }, this);
}

void Node::unscheduleUpdate() { _scheduler->unscheduleUpdate(this); }
bool Node::isScheduledUpdate() const { return _scheduler->isScheduledUpdate(this); }
void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // An empty function is ignored before it reaches the scheduler.
    if (!callback) return;
    _scheduler->schedule(callback, this, interval, repeat, delay, isPausedNode(), key, this);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    // The repeat count of 0 means no runs after the first.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { _scheduler->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return _scheduler->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { _scheduler->unscheduleAllForTarget(this); }
Scheduler* Node::getScheduler() const { return _scheduler; }
EventDispatcher* Node::getEventDispatcher() const { return _eventDispatcher; }

// ---- inspection -------------------------------------------------------------------------

std::string Node::getDumpClassName() const {
    // typeid on the object gives the real derived class, since Node has virtual methods.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is freed here, after the copy into
    // name. Freeing null after a failure is harmless, and the mangled name is used then.
    std::free(demangled);
    const std::string prefix = "engine::";
    if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
    return name;
}

// Gives a line such as: Menu tag=7 name="main". The buffer holds only the tag part, which fits for
// any int; the name is appended as a string and may have any length.
std::string Node::getDescription() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, " tag=%d", tag_);
    return getDumpClassName() + buf + " name=\"" + name_ + "\"";
}

}  // namespace engine
