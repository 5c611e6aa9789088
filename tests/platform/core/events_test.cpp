/*
 * Feeds touches and custom events through the EventDispatcher and compares the calls that arrive,
 * in order, with those expected. Boxes append to a shared log from their listeners, so one vector
 * shows who was asked, who claimed the touch and who was kept from it. Listeners of negative fixed
 * priority come first, then those bound to nodes from front to back, then positive priorities. The
 * later tests change the set of listeners from inside a callback or through the release of a
 * closure, where the dispatcher must keep its iteration and the listeners' lifetimes in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Engine.h"
#include "support/Harness.h"
#include "core_helpers.h"

using namespace engine;
using testsupport::step;
using testsupport::tap;
using testsupport::touchBegin;
using testsupport::touchEnd;
using testsupport::touchMove;

namespace {

// Starts each test with an empty running scene; the closures made by box write to the log through
// this, so they are usable only while the fixture lives.
class EventTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene(Scene::create());
    }

    // A 100x100 box at (x, y) (lower-left) with a one-by-one listener that records into `log`.
    Node* box(Node* parent, float x, float y, int z, const std::string& name, bool claim, bool swallow) {
        Node* n = Node::create();
        n->setContentSize(Size(100, 100));
        n->setPosition(Vec2(x, y));
        n->setName(name);
        parent->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Captures the node, name and claim by value because the handler outlives this call. The
        // name is logged only for a hit and before the claim is returned, so a box that declines
        // still shows that it was asked.
        l->onTouchBegan = [this, n, name, claim](Touch* t, Event*) {
            // The hit test is made in the box's own space: a touch at (75, 75) on a box placed at
            // (50, 50) becomes (25, 25).
            Vec2 p = n->convertTouchToNodeSpace(t);
            if (!Rect(0, 0, 100, 100).containsPoint(p)) return false;
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        n->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(EventTest, SwallowingFrontListenerBlocksTheNodeBehind) {
    box(scene, 0, 0, 0, "back", true, true);
    box(scene, 50, 50, 1, "front", true, true);
    tap(75, 75);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(EventTest, NonSwallowingListenerLetsTheTouchThrough) {
    box(scene, 0, 0, 0, "back", true, true);
    box(scene, 50, 50, 1, "front", true, false);
    // Both boxes claim the touch, and since the front one does not swallow it, each later phase
    // goes to both, front first.
    touchBegin(75, 75);
    touchMove(80, 80);
    touchEnd(80, 80);
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "front:moved", "back:moved", "front:ended",
                                             "back:ended"}));
}

TEST_F(EventTest, OrderFollowsDrawOrderAcrossTheTree) {
    // Arrival order breaks ties of z; a child with negative z lies behind its parent.
    Node* parent = box(scene, 0, 0, 0, "parent", false, false);
    // No box claims the touch, so each is asked in turn and the log gives the whole order from
    // front to back: the reverse of drawing floor, under, parent, child, later.
    box(parent, 0, 0, -1, "under", false, false);
    box(parent, 0, 0, 0, "child", false, false);
    box(scene, 0, 0, 0, "later", false, false);
    box(scene, 0, 0, -5, "floor", false, false);
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"later:began", "child:began", "parent:began", "under:began", "floor:began"}));
}

TEST_F(EventTest, FixedPrioritiesComeBeforeAndAfterTheSceneGraph) {
    box(scene, 0, 0, 0, "graph", false, false);
    auto* d = Director::getInstance()->getEventDispatcher();
    auto fixed = [&](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        d->addEventListenerWithFixedPriority(l, priority);
        return l;
    };
    // Added out of order, so that only the priorities can produce the sorted result; the lower
    // number is called first.
    fixed("after2", 2);
    fixed("before-1", -1);
    fixed("after1", 1);
    auto* first = fixed("before-9", -9);
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"before-9", "before-1", "graph:began", "after1", "after2"}));

    // A scene-graph listener keeps its place when asked for a priority; fixed ones move.
    log.clear();
    // Going from -9 to 5 takes the listener from ahead of the scene graph to the very end.
    d->setPriority(first, 5);
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"before-1", "graph:began", "after1", "after2", "before-9"}));
}

TEST_F(EventTest, NodeRemovedInsideItsOwnBeganHandlerIsNotCalledAgain) {
    auto destroyed = coretest::flag();
    auto* probe = coretest::ProbeNode::create(destroyed);
    probe->setContentSize(Size(100, 100));
    scene->addChild(probe);
    int began = 0, ended = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    // This closure belongs to a listener that goes away with the probe, so the dispatcher has to
    // keep the closure alive too for the lines after the removal, which still read its captured
    // pointer.
    l->onTouchBegan = [&, probe](Touch*, Event*) {
        ++began;
        probe->removeFromParent();  // last reference goes; the node lives until the handler returns
        probe->setPosition(Vec2(1, 1));
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    probe->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, probe);
    box(scene, 0, 0, -1, "behind", true, false);
    step(1);  // the pool lets go: only the scene graph holds the node now

    touchBegin(10, 10);
    // Checked without a step: the node must be destroyed by the time the dispatch returns, not a
    // frame later.
    EXPECT_TRUE(*destroyed);
    touchEnd(10, 10);
    tap(10, 10);
    step(1);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 0);
    // The node behind was swallowed the first time, reached the second.
    EXPECT_EQ(log, (std::vector<std::string>{"behind:began", "behind:ended"}));
}

TEST_F(EventTest, ListenerRemovedDuringDispatchIsSkippedAndListenersFollowTheirNode) {
    Node* a = box(scene, 0, 0, 1, "a", false, false);
    Node* b = box(scene, 0, 0, 0, "b", false, false);
    auto* d = Director::getInstance()->getEventDispatcher();
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&, b, d](Touch*, Event*) {
        d->removeEventListenersForTarget(b);
        return false;
    };
    // Priority -1 puts the remover ahead of both boxes, so b loses its listener within the same
    // dispatch, before its turn.
    d->addEventListenerWithFixedPriority(remover, -1);
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));

    // A node that leaves the scene stops hearing touches; back in, it hears them again.
    log.clear();
    // The extra reference keeps the node alive between parents; it may be released only once
    // addChild has taken the node back into the tree.
    a->retain();
    // Without cleanup the listener stays bound to the node and is only silent while the node is
    // off the scene.
    a->removeFromParentAndCleanup(false);
    tap(10, 10);
    EXPECT_TRUE(log.empty());
    scene->addChild(a, 1);
    a->release();
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

TEST_F(EventTest, TouchLocationsAndAllAtOnceGetsWhatIsNotSwallowed) {
    box(scene, 0, 0, 1, "swallower", true, true);
    std::vector<Vec2> seen;
    auto* all = EventListenerTouchAllAtOnce::create();
    // Writes three entries for each touch of a move, so the size of seen also tells how many moves
    // arrived.
    all->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        for (auto* t : touches) {
            seen.push_back(t->getLocation());
            seen.push_back(t->getPreviousLocation());
            seen.push_back(t->getStartLocation());
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    // Touch 3 misses the box and is left for the all-at-once listener; touch 4 below begins inside
    // the box, and the swallowing covers its move as well.
    touchBegin(500, 500, 3);
    touchMove(510, 520, 3);
    touchEnd(510, 520, 3);
    touchBegin(50, 50, 4);  // swallowed
    touchMove(60, 60, 4);
    touchEnd(60, 60, 4);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], Vec2(510, 520));
    // After a single move, the previous location is still the place where the touch began.
    EXPECT_EQ(seen[1], Vec2(500, 500));
    EXPECT_EQ(seen[2], Vec2(500, 500));
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getActiveTouchCount(), 0u);
}

TEST_F(EventTest, CustomEventsByNameWithUserData) {
    auto* d = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> got;
    auto* l = d->addCustomEventListener("board_notice", [&](EventCustom* e) {
        // The user data is an untyped pointer, so this cast holds only if each dispatch of
        // board_notice passes a std::string. It is read during the call, which is why a local
        // string will do.
        got.push_back(e->getEventName() + "=" + *static_cast<std::string*>(e->getUserData()));
    });
    Node* n = Node::create();
    scene->addChild(n);
    auto* nodeListener = EventListenerCustom::create("board_notice", [&](EventCustom*) { got.push_back("node"); });
    // Added second but called first: a listener bound to a node comes ahead of the one made by
    // addCustomEventListener.
    d->addEventListenerWithSceneGraphPriority(nodeListener, n);
    d->addCustomEventListener("other", [&](EventCustom*) { got.push_back("other"); });

    std::string text = "hello";
    d->dispatchCustomEvent("board_notice", &text);
    EXPECT_EQ(got, (std::vector<std::string>{"node", "board_notice=hello"}));

    got.clear();
    d->removeEventListener(l);
    n->removeFromParent();  // destroyed: its listener goes with it
    step(1);
    d->dispatchCustomEvent("board_notice", &text);
    EXPECT_TRUE(got.empty());
    d->dispatchCustomEvent("other");
    EXPECT_EQ(got, (std::vector<std::string>{"other"}));
}

// Custom listeners of one event, all of fixed priority 1 (so they are called in registration
// order), each recording its name; `act` runs inside the listener named `actor` on its first call.
class ListenerChangeTest : public EventTest {
public:  // the cases' changes use it
    // Registers a listener and notes its raw pointer under its name, where a case's change can
    // find it; the map does not keep the listener alive.
    EventListenerCustom* listen(const std::string& name) {
        auto* l = EventListenerCustom::create("tick", [this, name](EventCustom*) {
            log.push_back(name);
            // The exchange empties act before the call, so the change happens once even if the
            // actor is called again, and the function runs from a temporary that removing the
            // listener cannot destroy.
            if (name == actor && act) std::exchange(act, nullptr)();
        });
        d->addEventListenerWithFixedPriority(l, 1);
        named[name] = l;
        return l;
    }
    std::vector<std::string> dispatch() {
        log.clear();
        d->dispatchCustomEvent("tick");
        return log;
    }
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    std::map<std::string, EventListenerCustom*> named;
    std::string actor;
    std::function<void()> act;
};

TEST_F(ListenerChangeTest, ChangesMadeDuringADispatch) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        const char* actor;
        std::function<void(ListenerChangeTest&)> act;
        // The first list is what the dispatch that makes the change should call, the second what
        // the dispatch after it should call.
        Names during, next;
    } cases[] = {
        {"removes itself", "b", [](ListenerChangeTest& t) { t.d->removeEventListener(t.named["b"]); },
         {"a", "b", "c", "d"}, {"a", "c", "d"}},
        {"removes a later one", "b", [](ListenerChangeTest& t) { t.d->removeEventListener(t.named["c"]); },
         {"a", "b", "d"}, {"a", "b", "d"}},
        {"removes an earlier one", "c", [](ListenerChangeTest& t) { t.d->removeEventListener(t.named["a"]); },
         {"a", "b", "c", "d"}, {"b", "c", "d"}},
        {"removes and re-adds a later one", "b",
         [](ListenerChangeTest& t) {
             // Taken out and put back before its turn, c is still called in this dispatch, between
             // b and d; its new place, behind d, shows from the next one.
             t.d->removeEventListener(t.named["c"]);
             t.d->addEventListenerWithFixedPriority(t.named["c"], 1);
         },
         {"a", "b", "c", "d"}, {"a", "b", "d", "c"}},
        {"removes and re-adds itself", "b",
         [](ListenerChangeTest& t) {
             // b is already being called, so adding it back must not bring a second call in this
             // dispatch; it moves behind d for the next.
             t.d->removeEventListener(t.named["b"]);
             t.d->addEventListenerWithFixedPriority(t.named["b"], 1);
         },
         {"a", "b", "c", "d"}, {"a", "c", "d", "b"}},
        {"adds a new one", "b", [](ListenerChangeTest& t) { t.listen("n"); }, {"a", "b", "c", "d"},
         {"a", "b", "c", "d", "n"}},
        {"removes every one", "b", [](ListenerChangeTest& t) { t.d->removeCustomEventListeners("tick"); },
         {"a", "b"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d->removeCustomEventListeners("tick");
        named.clear();
        for (const char* name : {"a", "b", "c", "d"}) listen(name);
        actor = c.actor;
        act = [this, &c] { c.act(*this); };
        EXPECT_EQ(dispatch(), c.during);
        EXPECT_EQ(dispatch(), c.next);
        // The count covers the whole dispatcher, so a removed listener that lingered or one
        // entered twice would show here.
        EXPECT_EQ(d->getListenerCount(), c.next.size());
        EXPECT_EQ(d->hasEventListener("tick"), !c.next.empty());
    }
}

TEST_F(ListenerChangeTest, RemovalsFindTheirListenerAfterTheListIsTidied) {
    // Ten listeners; removals between dispatches and inside one, past half of them each time, so
    // the list is tidied in both places and every later removal must still find its listener.
    const std::string all = "abcdefghij";
    for (char c : all) listen(std::string(1, c));
    for (const char* name : {"a", "c", "d", "f", "h"}) d->removeEventListener(named[name]);
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"b", "e", "g", "i", "j"}));
    d->removeEventListener(named["j"]);
    // Of the ten, five went before the dispatch and j after it, which leaves b, e, g and i.
    EXPECT_EQ(d->getListenerCount(), 4u);

    actor = "b";
    act = [this] {
        // b takes out itself and the next two, 3 of the 4 left, so only i still follows in this
        // dispatch; k, added in the same call, waits for the next.
        for (const char* name : {"b", "e", "g"}) d->removeEventListener(named[name]);
        listen("k");
    };
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"b", "i"}));
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"i", "k"}));
    d->removeEventListener(named["i"]);
    EXPECT_EQ(dispatch(), (std::vector<std::string>{"k"}));
    d->removeEventListener(named["k"]);
    EXPECT_TRUE(dispatch().empty());
    EXPECT_FALSE(d->hasEventListener("tick"));
    EXPECT_EQ(d->getListenerCount(), 0u);
}

}  // namespace

namespace {

// A custom listener whose closure holds the last reference to a node with a listener of its own:
// removing the holder frees the node, which removes and frees that other listener while the same
// removal still has it to remove.
TEST_F(EventTest, ARemovalWhoseReleaseFreesAnotherListenerOfTheSameRemoval) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    const struct {
        const char* what;
        std::function<void(EventDispatcher*)> remove;
    } cases[] = {
        {"by event name", [](EventDispatcher* d) { d->removeCustomEventListeners("tick"); }},
        {"by type", [](EventDispatcher* d) { d->removeEventListenersForType(EventListener::Type::CUSTOM); }},
        {"all", [](EventDispatcher* d) { d->removeAllEventListeners(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int calls = 0;
        RefPtr<Node> held(Node::create());
        // The closure copies held, so once the test and the pool let go, the node lives exactly as
        // long as this listener.
        d->addEventListenerWithFixedPriority(
            EventListenerCustom::create("tick", [held, &calls](EventCustom*) { ++calls; }), 1);
        d->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("tick", [](EventCustom*) {}),
                                                  held.get());
        held = RefPtr<Node>();
        step(1);  // the listeners and the node are held by the dispatcher and the closure alone
        // Shows that the listener with the closure is really registered before the removal is
        // tried.
        d->dispatchCustomEvent("tick");
        EXPECT_EQ(calls, 1);
        c.remove(d);
        // Both listeners must be gone, whether the removal reached the second one itself or the
        // dying node took it along.
        EXPECT_FALSE(d->hasEventListener("tick"));
    }
}

}  // namespace
