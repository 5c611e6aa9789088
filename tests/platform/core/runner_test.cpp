#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class RunnerTest : public testsupport::EngineTest {};

TEST_F(RunnerTest, ConsoleTapsWaitsAndDumps) {
    Scene* s = runScene(Scene::create());
    Node* button = Node::create();
    button->setContentSize(Size(100, 100));
    s->addChild(button, 0, 9);
    int taps = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        return Rect(0, 0, 100, 100).containsPoint(t->getLocation());
    };
    l->onTouchEnded = [&](Touch*, Event*) { ++taps; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    button->runAction(MoveBy::create(0.5f, Vec2(300, 0)));

    std::ostringstream out;
    ScriptConsole console(out);
    std::istringstream script("tap 50 50\n# a comment\n\nwait 0.5\nbogus\ndump\nquit\ndump\n");
    unsigned before = Director::getInstance()->getTotalFrames();
    console.run(script);
    EXPECT_TRUE(console.isQuit());
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 32u);  // 2 for the tap, 30 for the wait
    EXPECT_EQ(out.str(),
              "error: unknown command: bogus\n"
              "Scene tag=-1 name=\"\" pos=(0,0) size=(1136,640) visible=true\n"
              "  Node tag=9 name=\"\" pos=(300,0) size=(100,100) visible=true\n");
}

// The game starts by default; --demo shows the engine's demonstration scene.
TEST_F(RunnerTest, BinaryPrintsTheDemonstrationTree) {
    std::string text;
    int status = runRunnerDump("--placeholders --demo", text);
    ASSERT_NE(status, -1) << "the runner did not start";
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(text.rfind("Scene tag=-1", 0), 0u) << text;
    EXPECT_NE(text.find("  LayerColor tag=1"), std::string::npos) << text;
    EXPECT_NE(text.find("Menu tag=3"), std::string::npos) << text;
    EXPECT_NE(text.find("text=\"sevenlane engine demo\""), std::string::npos) << text;
    EXPECT_NE(text.find("name=\"spinner\""), std::string::npos) << text;
}

}  // namespace
