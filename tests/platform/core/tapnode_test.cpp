// The script console's taps by node path, and its scene lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/NodePath.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class TapNodeTest : public testsupport::EngineTest {
protected:
    // A scene with a layer "Main" holding a shown and a hidden menu, each with a button of tag 31
    // (the hidden one first in child order), and a panel "panel" moved to (600, 300) whose button
    // "ok" of 80 x 40 sits at (20, 10) inside it.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runScene(Scene::create());
        Node* main = Node::create();
        main->setName("Main");
        scene->addChild(main);
        Node* hidden = Node::create();
        hidden->setName("menu");
        hidden->setVisible(false);
        main->addChild(hidden);
        hidden->addChild(button(31, "", Vec2(0, 0)));
        Node* shown = Node::create();
        shown->setName("menu");
        main->addChild(shown);
        shown->addChild(button(31, "", Vec2(100, 200)));
        Node* panel = Node::create();
        panel->setName("panel");
        panel->setPosition(Vec2(600, 300));
        main->addChild(panel);
        panel->addChild(button(-1, "ok", Vec2(20, 10)));
    }

    Node* button(int tag, const std::string& name, const Vec2& at) {
        Node* node = Node::create();
        node->setTag(tag);
        node->setName(name);
        node->setContentSize(Size(80, 40));
        node->setPosition(at);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [node](Touch* t, Event*) {
            Vec2 p = node->convertToNodeSpace(t->getLocation());
            return Rect(0, 0, 80, 40).containsPoint(p);
        };
        listener->onTouchEnded = [this, node](Touch*, Event*) { tapped += describeNodeLine(node) + "\n"; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return node;
    }

    // Each tap on the node adds "NAME " to order (besides the button's own record).
    static void recordTaps(Node* node, const std::string& name, std::string& order) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [node](Touch* t, Event*) {
            return Rect(0, 0, 80, 40).containsPoint(node->convertToNodeSpace(t->getLocation()));
        };
        listener->onTouchEnded = [&order, name](Touch*, Event*) { order += name + " "; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }

    // A new running scene whose layer "Main" holds the button "late" (tag 7 at (300, 300)), shown
    // after half a second, its taps recorded in order; answers the layer.
    Node* sceneWithLateButton(std::string& order) {
        scene = runScene(Scene::create());
        Node* main = Node::create();
        main->setName("Main");
        scene->addChild(main);
        Node* late = button(7, "late", Vec2(300, 300));
        recordTaps(late, "late", order);
        late->setVisible(false);
        main->addChild(late);
        late->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
        return main;
    }

    Scene* scene = nullptr;
    std::string tapped;
};

TEST_F(TapNodeTest, PathsFindShownNodesByNameAndTag) {
    struct Case {
        const char* path;
        const char* found;  // the found node's position, "" for none
    };
    const Case cases[] = {
        {"Main/menu/31", "(100,200)"},  // the hidden menu and its button are passed over
        {"31", "(100,200)"},            // a first step searches the whole tree
        {"panel/ok", "(20,10)"},
        {"Main/ok", "(20,10)"},         // a step searches all descendants, not only children
        {"ok/31", ""},                  // later steps search below the node found before
        {"Main/missing", ""},
        {"Main//ok", ""},
        {"Main/", ""},
        {"", ""},
        {"99999999999", ""},            // out of the tag range: a name nothing has
    };
    for (const Case& c : cases) {
        Node* node = findNodeByPath(scene, c.path);
        if (!*c.found) {
            EXPECT_EQ(node, nullptr) << c.path;
            continue;
        }
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_NE(describeNodeLine(node).find("pos=" + std::string(c.found)), std::string::npos) << c.path;
    }
    EXPECT_EQ(worldCentre(findNodeByPath(scene, "panel/ok")), Vec2(660, 330));
}

// A maker is asked only when a step finds nothing, only for a shown owner at or below the node
// searched, with the step's text; a cleared one no more.
TEST_F(TapNodeTest, MakersMakeTheNodesAStepDoesNotFind) {
    Node* panel = findNodeByPath(scene, "panel");
    std::vector<std::string> asked;
    setChildMaker(panel, [&](const std::string& step) -> Node* {
        asked.push_back(step);
        if (step != "late") return nullptr;
        Node* late = panel->getChildByName("late");
        if (!late) panel->addChild(late = button(-1, "late", Vec2(40, 0)));
        return late;
    });
    EXPECT_EQ(findNodeByPath(scene, "panel/ok"), panel->getChildByName("ok"));
    EXPECT_TRUE(asked.empty()) << "a found node asks no maker";
    Node* late = findNodeByPath(scene, "Main/late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->getParent(), panel);
    EXPECT_EQ(asked, (std::vector<std::string>{"late"}));
    EXPECT_EQ(findNodeByPath(scene, "late"), late) << "made once, then found";
    EXPECT_EQ(findNodeByPath(scene, "Main/menu/late"), nullptr) << "the owner is not below the menu";
    EXPECT_EQ(findNodeByPath(scene, "panel/other"), nullptr);
    panel->setVisible(false);
    asked.clear();
    EXPECT_EQ(findNodeByPath(scene, "Main/other"), nullptr);
    EXPECT_TRUE(asked.empty()) << "a hidden owner is not asked";
    panel->setVisible(true);
    clearChildMaker(panel);
    EXPECT_EQ(findNodeByPath(scene, "Main/other"), nullptr);
    EXPECT_TRUE(asked.empty()) << "a cleared maker is not asked";
}

TEST_F(TapNodeTest, ConsoleTapsTheNodeAndFailsWhenItIsNeverShown) {
    std::ostringstream out;
    ScriptConsole console(out);
    std::istringstream script("tapnode panel/ok\ntapnode Main/menu/31\ntapnode\ntapnode ok x\n");
    console.run(script);
    EXPECT_EQ(tapped,
              "Node tag=-1 name=\"ok\" pos=(20,10) size=(80,40) visible=true\n"
              "Node tag=31 name=\"\" pos=(100,200) size=(80,40) visible=true\n");
    EXPECT_EQ(out.str(), "error: tapnode needs PATH [SECONDS]\nerror: tapnode needs PATH [SECONDS]\n");
    EXPECT_FALSE(console.failed());

    // A node that comes within the limit is waited for; one that never does ends the script.
    Node* late = button(7, "late", Vec2(300, 300));
    late->setVisible(false);
    scene->getChildren()[0]->addChild(late);
    late->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    const unsigned before = Director::getInstance()->getTotalFrames();
    EXPECT_TRUE(console.execute("tapnode late 1"));
    EXPECT_GE(Director::getInstance()->getTotalFrames() - before, 30u);
    EXPECT_NE(tapped.find("name=\"late\""), std::string::npos);
    out.str("");
    EXPECT_FALSE(console.execute("tapnode Main/nothing 0.5"));
    EXPECT_TRUE(console.failed());
    EXPECT_EQ(out.str().rfind("error: tapnode Main/nothing: not shown in 0.5 s (running: \"\")\nScene tag=-1", 0), 0u)
        << out.str();
}

// "panel" waits for a node to show and records it with the frame, taps nothing, and ends the
// script as tapnode does when the node never shows.
TEST_F(TapNodeTest, PanelRecordsANodeOnceItShowsAndFailsWhenItNeverDoes) {
    std::ostringstream out;
    ScriptConsole console(out);
    Node* late = button(7, "late", Vec2(300, 300));
    late->setVisible(false);
    scene->getChildren()[0]->addChild(late);
    late->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    EXPECT_TRUE(console.execute("panel Main/late 1"));
    const std::string frame = std::to_string(Director::getInstance()->getTotalFrames());
    EXPECT_EQ(out.str(), "panel Main/late frame " + frame + "\n");
    EXPECT_EQ(tapped, "");
    out.str("");
    EXPECT_TRUE(console.execute("panel"));
    EXPECT_EQ(out.str(), "error: panel needs PATH [SECONDS]\n");
    EXPECT_FALSE(console.execute("panel Main/nothing 0.5"));
    EXPECT_TRUE(console.failed());
    EXPECT_NE(out.str().find("error: panel Main/nothing: not shown in 0.5 s"), std::string::npos) << out.str();
}

// "type" finds the text box at the path once it shows and types into it as a player does: the
// keyboard opens, the whole text is replaced as typed (within the box's limit) and the return key
// ends the editing, each with the delegate's calls in a player's order.
TEST_F(TapNodeTest, TypeEntersTextIntoABoxWithTheDelegateCallsOfAPlayersTyping) {
    struct Recorder : ui::EditBoxDelegate {
        std::string calls;
        void editBoxEditingDidBegin(ui::EditBox* box) override { calls += "begin \"" + box->getText() + "\"\n"; }
        void editBoxTextChanged(ui::EditBox*, const std::string& text) override { calls += "changed \"" + text + "\"\n"; }
        void editBoxEditingDidEndWithAction(ui::EditBox*, EditBoxEndAction action) override {
            calls += action == EditBoxEndAction::RETURN ? "end return\n" : "end other\n";
        }
        void editBoxEditingDidEnd(ui::EditBox* box) override { calls += "ended \"" + box->getText() + "\"\n"; }
        void editBoxReturn(ui::EditBox* box) override { calls += "return \"" + box->getText() + "\"\n"; }
    } recorder;
    ui::EditBox* box = ui::EditBox::create(Size(300, 50), nullptr);
    box->setName("box");
    box->setMaxLength(10);
    box->setText("old");
    box->setDelegate(&recorder);
    box->setVisible(false);
    scene->getChildren()[0]->addChild(box);
    box->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));

    std::ostringstream out;
    ScriptConsole console(out);
    const unsigned before = Director::getInstance()->getTotalFrames();
    EXPECT_TRUE(console.execute("type Main/box   two words and more"));
    EXPECT_GE(Director::getInstance()->getTotalFrames() - before, 30u);
    EXPECT_EQ(recorder.calls,
              "begin \"old\"\nchanged \"two words \"\nend return\nended \"two words \"\nreturn \"two words \"\n");
    EXPECT_EQ(box->getText(), "two words ");  // ten characters at most, as typed
    EXPECT_FALSE(box->isKeyboardOpen());
    // The same text again changes nothing; no text clears the box.
    recorder.calls.clear();
    EXPECT_TRUE(console.execute("type box two words "));
    EXPECT_EQ(recorder.calls, "begin \"two words \"\nend return\nended \"two words \"\nreturn \"two words \"\n");
    EXPECT_TRUE(console.execute("type box"));
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(out.str(), "");
    EXPECT_FALSE(console.failed());
}

TEST_F(TapNodeTest, TypeFailsClearlyWhereNoTextBoxTakesTheText) {
    ui::EditBox* disabled = ui::EditBox::create(Size(300, 50), nullptr);
    disabled->setName("disabled");
    disabled->setEnabled(false);
    scene->getChildren()[0]->addChild(disabled);
    struct Case {
        const char* line;
        const char* error;  // the output's start
        bool ends;          // the script stops, failed
    };
    const Case cases[] = {
        {"type", "error: type needs PATH TEXT\n", false},
        {"type panel/ok 123", "error: type panel/ok: not a text box (Node tag=-1 name=\"ok\"", true},
        {"type disabled 123", "error: type disabled: the text box takes no typing (running: \"\")\nScene", true},
        {"type Main/nothing 123", "error: type Main/nothing: not shown in 10 s (running: \"\")\nScene", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream out;
        ScriptConsole console(out);
        EXPECT_EQ(console.execute(c.line), !c.ends);
        EXPECT_EQ(console.failed(), c.ends);
        EXPECT_EQ(out.str().rfind(c.error, 0), 0u) << out.str();
    }
    EXPECT_EQ(disabled->getText(), "");
}

TEST_F(TapNodeTest, ASlidingNodeIsTappedWhereItStops) {
    std::ostringstream out;
    ScriptConsole console(out);
    // Slides from (0, 0) to (400, 100) in half a second: a tap while it moves would miss.
    Node* sliding = button(8, "sliding", Vec2(0, 0));
    scene->getChildren()[0]->addChild(sliding);
    sliding->runAction(MoveTo::create(0.5f, Vec2(400, 100)));
    EXPECT_TRUE(console.execute("tapnode sliding 2"));
    EXPECT_EQ(tapped, "Node tag=8 name=\"sliding\" pos=(400,100) size=(80,40) visible=true\n");
    EXPECT_EQ(out.str(), "");
}

// Where a player could not touch a node, tapnode, tapuntil and panel count it as not shown: past
// the edge of its scroll view the list is first moved (as a drag would) to bring it to the view's
// middle; a node that no move brings in, or one under a menu drawn in front of it (a list's touch
// shield), is never tapped, and is tapped once the shield goes.
TEST_F(TapNodeTest, NodesOutOfAPlayersReachAreNotShownAndAListIsMovedToShowItsNode) {
    Node* main = scene->getChildren()[0];
    // A list of ten cells of 110 across in a view of 300 by 100 at (100, 100), and a cell parked
    // far left of the list, where no move of it reaches.
    auto* list = ui::ScrollView::create();
    list->setName("list");
    list->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    list->setPosition(Vec2(100, 100));
    list->setContentSize(Size(300, 100));
    list->setInnerContainerSize(Size(1100, 100));
    main->addChild(list);
    for (int i = 0; i < 10; ++i) list->addChild(button(-1, "cell" + std::to_string(i), Vec2(10.0f + 110.0f * i, 30)));
    list->addChild(button(-1, "parked", Vec2(-5000, 30)));
    // A button at (700, 500) under a menu added after it, whose item covers it.
    main->addChild(button(-1, "covered", Vec2(700, 500)));
    auto* shieldItem = MenuItem::create([](Ref*) {});
    shieldItem->setContentSize(Size(400, 200));
    shieldItem->setPosition(Vec2(640, 450));
    Menu* shield = Menu::create(shieldItem, nullptr);
    shield->setPosition(Vec2::ZERO);
    main->addChild(shield);

    struct Case {
        const char* line;
        bool ok;
        const char* tapped;  // the tapped node's line, "" for none
        float listX;         // the list's container position after the line
    };
    const Case cases[] = {
        {"tapnode list/cell1 1", true, "Node tag=-1 name=\"cell1\" pos=(120,30) size=(80,40) visible=true\n", 0},
        // Cell 7's centre (820) comes to the view's middle (150): the container moves by -670.
        {"tapnode list/cell7 1", true, "Node tag=-1 name=\"cell7\" pos=(780,30) size=(80,40) visible=true\n", -670},
        // The last cell: as far as the list's end lets it (-800).
        {"tapuntil 1 list/cell9", true, "Node tag=-1 name=\"cell9\" pos=(1000,30) size=(80,40) visible=true\n", -800},
        {"tapnode list/cell0 1", true, "Node tag=-1 name=\"cell0\" pos=(10,30) size=(80,40) visible=true\n", 0},
        {"tapnode list/parked 0.5", false, "", 0},
        {"maybe panel list/parked 0.5", true, "", 0},
        {"tapnode covered 0.5", false, "", 0},
        {"panel covered 0.5", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::ostringstream out;
        ScriptConsole console(out);
        tapped.clear();
        console.execute(c.line);
        EXPECT_EQ(console.failed(), !c.ok) << out.str();
        if (!c.ok) EXPECT_NE(out.str().find("s (there, but out of a player's reach) (running:"), std::string::npos) << out.str();
        EXPECT_EQ(tapped, c.tapped);
        EXPECT_EQ(list->getInnerContainerPosition().x, c.listX);
    }
    // The shield gone, the covered button is tapped.
    shield->setVisible(false);
    std::ostringstream out;
    ScriptConsole console(out);
    tapped.clear();
    EXPECT_TRUE(console.execute("tapnode covered 1"));
    EXPECT_EQ(tapped, "Node tag=-1 name=\"covered\" pos=(700,500) size=(80,40) visible=true\n");
}

TEST_F(TapNodeTest, TapUntilTapsThePopUpsOnTheWayToTheLastNode) {
    struct Case {
        const char* name;
        bool popUp;           // a pop-up "popup/yes" shows first and hides the button till tapped
        const char* script;
        const char* tapped;   // names in tap order
        bool passes;
    };
    const Case cases[] = {
        {"with the pop-up", true, "tapuntil 2 yes target", "yes target ", true},
        {"without it", false, "tapuntil 2 yes target", "target ", true},
        // The pop-up's tap brings up the choice with the target: the choice goes first, and once
        // it stood through a tap it does not keep the target waiting.
        {"a node the pop-up's tap brings up", true, "tapuntil 2 yes choice target", "yes choice target ", true},
        {"the others need not show", true, "tapuntil 1 nothing yes", "yes ", true},
        {"nothing but a pop-up", true, "tapuntil 1 yes nothing", "yes ", false},
        {"no path", false, "tapuntil 2", "", true},
        {"no limit", false, "tapuntil target", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = runScene(Scene::create());
        Node* main = Node::create();
        scene->addChild(main);
        std::string order;
        auto add = [&](const char* name, Node* parent, const Vec2& at) {
            Node* node = button(-1, name, at);
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [node](Touch* t, Event*) {
                return Rect(0, 0, 80, 40).containsPoint(node->convertToNodeSpace(t->getLocation()));
            };
            listener->onTouchEnded = [&order, node, name](Touch*, Event*) {
                order += std::string(name) + " ";
                if (node->getName() == "yes") node->getParent()->setVisible(false);
            };
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
            parent->addChild(node);
            return node;
        };
        Node* target = add("target", main, Vec2(300, 300));
        Node* choice = add("choice", main, Vec2(100, 300));
        if (c.popUp) {
            Node* popup = Node::create();
            popup->setName("popup");
            scene->addChild(popup);
            add("yes", popup, Vec2(100, 100));
            // The target and the choice show once the pop-up is gone.
            for (Node* below : {target, choice}) {
                below->setVisible(false);
                below->schedule([below, popup](float) { below->setVisible(!popup->isVisible()); }, "show");
            }
        }
        std::ostringstream out;
        ScriptConsole console(out);
        const bool going = console.execute(c.script);
        EXPECT_EQ(order, c.tapped);
        const bool usage = std::string(c.script) == "tapuntil 2" || std::string(c.script) == "tapuntil target";
        EXPECT_EQ(going && !console.failed(), c.passes || usage) << out.str();
        if (usage) {
            EXPECT_EQ(out.str(), "error: tapuntil needs SECONDS PATH [PATH ...]\n");
        }
    }
}

// "maybe" runs a waiting command whose node or scene may not come: it is answered when it comes
// in time and passed (silently, after the command's limit) when it does not, and the script goes
// on either way; without maybe the same command ends the script.
TEST_F(TapNodeTest, MaybeAnswersAStepWhenItComesAndPassesItWhenItDoesNot) {
    struct Case {
        const char* line;
        const char* tapped;   // the tapped nodes' names
        const char* printed;  // "" or the start of what is printed ("frame" stands for the frame number)
        float frames;         // the frames it ran at least (at most a second more)
    };
    const Case cases[] = {
        {"maybe tapnode late 1", "late ", "", 30},             // shown after half a second
        {"maybe tapnode Main/nothing 0.5", "", "", 30},        // never shown: passed after its limit
        {"maybe panel Main/late 1", "", "panel Main/late frame", 30},
        {"maybe panel Main/nothing 0.5", "", "", 30},
        {"maybe tapuntil 1 nothing late", "late ", "", 30},
        {"maybe tapuntil 1 late nothing", "late ", "", 60},  // the pop-up tapped, the last never shown
        {"maybe waitscene Other 0.5", "", "", 30},
        {"maybe waitscene", "", "error: waitscene needs NAME [SECONDS]\n", 0},
        {"maybe", "", "error: maybe needs tapnode, tapuntil, panel or waitscene and its arguments\n", 0},
        {"maybe wait 1", "", "error: maybe needs tapnode, tapuntil, panel or waitscene and its arguments\n", 0},
        {"maybe maybe tapnode late", "", "error: maybe needs tapnode, tapuntil, panel or waitscene and its arguments\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string order;
        Node* main = sceneWithLateButton(order);
        // A node of the script's next line, to show that the script goes on.
        main->addChild(button(9, "next", Vec2(700, 500)));

        std::ostringstream out;
        ScriptConsole console(out);
        const unsigned before = Director::getInstance()->getTotalFrames();
        std::istringstream script(std::string(c.line) + "\ntapnode Main/next 1\n");
        tapped.clear();
        console.run(script);
        const unsigned ran = Director::getInstance()->getTotalFrames() - before;
        EXPECT_FALSE(console.failed()) << out.str();
        EXPECT_EQ(order, c.tapped);
        EXPECT_NE(tapped.find("tag=9 name=\"next\""), std::string::npos) << "the script went on";
        std::string printed = c.printed;
        if (const size_t at = printed.find("frame"); at != std::string::npos) printed.resize(at + 5);
        EXPECT_EQ(out.str().substr(0, printed.size()), printed);
        if (printed.empty()) {
            EXPECT_EQ(out.str(), "");
        }
        EXPECT_GE(ran, static_cast<unsigned>(c.frames));
        EXPECT_LE(ran, static_cast<unsigned>(c.frames) + 60);
    }

    // A miss within maybe leaves the next command as strict as ever.
    std::ostringstream out;
    ScriptConsole console(out);
    EXPECT_TRUE(console.execute("maybe tapnode Main/nothing 0.5"));
    EXPECT_FALSE(console.execute("tapnode Main/nothing 0.5"));
    EXPECT_TRUE(console.failed());
    EXPECT_EQ(out.str().rfind("error: tapnode Main/nothing: not shown in 0.5 s", 0), 0u) << out.str();
}

// "skipunless" waits for a node and, when it does not come, passes over the next LINES commands
// (comments and blank lines not counted) unrun; a node at one of its other paths ends the wait at
// once as a miss, so a step that did not come costs nothing.
TEST_F(TapNodeTest, SkipUnlessPassesOverTheNextCommandsWhenItsNodeDoesNotCome) {
    struct Case {
        const char* line;
        const char* tapped;  // the tapped nodes' names, in order
        const char* printed;
        int minFrames;       // the frames it ran at least
        int maxFrames;       // and at most
    };
    const Case cases[] = {
        {"skipunless 2 1 Main/late", "a b ", "", 30, 80},                  // shown after half a second
        {"skipunless 0.5 1 Main/nothing", "b ", "", 30, 60},             // passed over after its limit
        {"skipunless 0.5 0 Main/nothing", "a b ", "", 30, 60},
        {"skipunless 5 2 Main/nothing Main/other", "", "", 0, 10},       // the other node ends it at once
        {"skipunless 5 2 Main/late Main/nothing", "a b ", "", 30, 80},
        {"skipunless 1 Main/late", "a b ", "error: skipunless needs SECONDS LINES PATH [PATH ...]\n", 0, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string order;
        Node* main = sceneWithLateButton(order);
        main->addChild(button(8, "other", Vec2(500, 300)));
        for (const char* name : {"a", "b"}) {
            Node* node = button(9, name, name[0] == 'a' ? Vec2(100, 500) : Vec2(300, 500));
            recordTaps(node, name, order);
            main->addChild(node);
        }

        std::ostringstream out;
        ScriptConsole console(out);
        const unsigned before = Director::getInstance()->getTotalFrames();
        std::istringstream script(std::string(c.line) + "\n# a comment\n\ntapnode Main/a 1\ntapnode Main/b 1\n");
        console.run(script);
        // The taps' own frames (two a tap) left out.
        const int ran = static_cast<int>(Director::getInstance()->getTotalFrames() - before) -
                        2 * static_cast<int>(std::count(order.begin(), order.end(), ' '));
        EXPECT_FALSE(console.failed()) << out.str();
        EXPECT_EQ(order, c.tapped);
        EXPECT_EQ(out.str(), c.printed);
        EXPECT_GE(ran, c.minFrames);
        EXPECT_LE(ran, c.maxFrames);
    }
}

TEST_F(TapNodeTest, ScenesAreReportedOnceEachWithTheirFrame) {
    std::ostringstream out;
    ScriptConsole::Options options;
    options.reportScenes = true;
    ScriptConsole console(out, options);
    console.runFrames(2);
    // The main layer is the scene's second child.
    Scene* next = Scene::create();
    next->addChild(Node::create());
    Node* layer = Node::create();
    layer->setName("NextScene");
    next->addChild(layer);
    Director::getInstance()->replaceScene(next);
    console.runFrames(3);
    const unsigned frame = Director::getInstance()->getTotalFrames() - 2;
    EXPECT_EQ(out.str(), "scene NextScene frame " + std::to_string(frame) + "\n");
}

}  // namespace
