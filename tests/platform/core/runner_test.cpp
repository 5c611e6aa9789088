#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ctime>
#include <sstream>
#include <streambuf>
#include <string>
#include <thread>

#include "platform/Clock.h"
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

// A scene whose main layer (its second child) has the name.
Scene* namedScene(const std::string& name) {
    Scene* scene = Scene::create();
    scene->addChild(Node::create());
    Node* main = Node::create();
    main->setName(name);
    scene->addChild(main);
    return scene;
}

TEST_F(RunnerTest, TapWhileTapsThePointsInTurnUntilAnotherSceneRuns) {
    Scene* s = runScene(namedScene("Bonus"));
    std::vector<Vec2> taps;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        taps.push_back(t->getLocation());
        if (taps.size() == 3) Director::getInstance()->replaceScene(namedScene("Home"));
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, s->getChildren()[1]);

    std::ostringstream out;
    ScriptConsole console(out);
    unsigned before = Director::getInstance()->getTotalFrames();
    console.execute("tapwhile Bonus 10 10 20 30 40");
    EXPECT_FALSE(console.failed());
    EXPECT_EQ(taps, (std::vector<Vec2>{{10, 20}, {30, 40}, {10, 20}}));
    // Taps half a second apart; the third replaced the scene.
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 30u + 30u + 2u);
    EXPECT_EQ(ScriptConsole::runningSceneName(), "Home");

    before = Director::getInstance()->getTotalFrames();
    console.execute("tapwhile Bonus 10 10 20");  // not running: nothing happens
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before);
    EXPECT_EQ(taps.size(), 3u);
    console.execute("tapwhile Bonus 10");
    console.execute("tapwhile Bonus x 1 2");
    EXPECT_EQ(out.str(), "error: tapwhile needs NAME SECONDS X Y [X Y ...]\n"
                         "error: tapwhile needs NAME SECONDS X Y [X Y ...]\n");

    console.execute("tapwhile Home 1 5 5");
    EXPECT_TRUE(console.failed());
    EXPECT_TRUE(console.isQuit());
    EXPECT_NE(out.str().find("error: tapwhile Home: still running after 1 s (running: \"Home\")"), std::string::npos);
}

TEST_F(RunnerTest, WaitIdleWaitsForASecondWithoutWorkOrASceneChange) {
    runScene(namedScene("Home"));
    std::ostringstream out;
    ScriptConsole console(out);
    MainThread::beginWork();
    int frames = 0;
    Director::getInstance()->getScheduler()->schedule(
        [&](float) {
            ++frames;
            if (frames == 20) MainThread::endWork();
            if (frames == 50) Director::getInstance()->replaceScene(namedScene("Bonus"));
        },
        this, 0, false, "count");
    unsigned before = Director::getInstance()->getTotalFrames();
    console.execute("waitidle 5");
    EXPECT_FALSE(console.failed());
    // Quiet from frame 51 (the scene changed at 50), for one second.
    EXPECT_NEAR(static_cast<int>(Director::getInstance()->getTotalFrames() - before), 51 + 60, 2);
    EXPECT_EQ(ScriptConsole::runningSceneName(), "Bonus");
    Director::getInstance()->getScheduler()->unschedule("count", this);

    MainThread::beginWork();
    console.execute("waitidle 0.5");
    MainThread::endWork();
    EXPECT_TRUE(console.failed());
    EXPECT_NE(out.str().find("error: waitidle: not idle in 0.5 s (running: \"Bonus\")"), std::string::npos);
}

// A stream whose first line comes once the console has run a few frames, or after a short
// bounded wait when it runs none (so that the test ends either way).
class LateFirstLine : public std::streambuf {
public:
    explicit LateFirstLine(std::atomic<int>& frames) : frames_(frames) {}

protected:
    int_type underflow() override {
        if (gptr() && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (given_) return traits_type::eof();
        for (int i = 0; i < 200 && frames_.load() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        given_ = true;
        setg(text_.data(), text_.data(), text_.data() + text_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::atomic<int>& frames_;
    std::string text_ = "quit\n";
    bool given_ = false;
};

// What a script's first command sees never depends on how soon its line was read.
TEST_F(RunnerTest, LiveLoopRunsNoFrameBeforeTheFirstCommand) {
    runScene(Scene::create());
    // The loop's reader thread is left behind after "quit", still reading: what it reads lives as
    // long as the process, as the runner's standard input does.
    static std::atomic<int> frames{0};
    frames = 0;
    ScriptConsole::Options options;
    options.afterFrame = [](double) { ++frames; };
    std::ostringstream out;
    ScriptConsole console(out, options);
    static LateFirstLine late(frames);
    static std::istream in(&late);
    console.runLive(in);
    EXPECT_TRUE(console.isQuit());
    EXPECT_EQ(frames.load(), 0);
}

// Fast frames on the frame clock: the game's clock goes with the frames, so a long session runs
// it far ahead of the wall; with wallClock it stays the wall's while the frames' own time (a
// scheduled step's) still goes by the frames.
TEST_F(RunnerTest, FastFramesMoveTheClockUnlessItIsLeftToTheWall) {
    for (bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        Clock::unpin();
        ScriptConsole::Options options;
        options.frameClock = true;
        options.wallClock = wall;
        std::ostringstream out;
        ScriptConsole console(out, options);
        const double start = Clock::nowPrecise();
        double framesTime = 0;
        Director::getInstance()->getScheduler()->schedule([&](float dt) { framesTime += dt; }, this, 0, false, "time");
        console.execute("wait 120");  // two minutes of frames, as fast as they come
        Director::getInstance()->getScheduler()->unschedule("time", this);
        EXPECT_FALSE(console.failed()) << out.str();
        EXPECT_NEAR(framesTime, 120.0, 0.1);
        EXPECT_EQ(Clock::isPinned(), !wall);
        if (wall)
            EXPECT_LT(std::abs(Clock::nowPrecise() - double(std::time(nullptr))), 2.0);
        else
            EXPECT_NEAR(Clock::nowPrecise() - start, 120.0, 0.1);
    }
}

// A script that cannot be read ends the run before the game starts: nothing of it is written to
// the writable folder, so no write is left pending at that way out.
TEST_F(RunnerTest, AScriptThatCannotBeReadEndsTheRunBeforeTheGameStarts) {
    const std::string home = writableDir() + "runnerhome/";
    std::filesystem::create_directories(home);
    const std::string cmd = std::string(SEVENLANE_BINARY_DIR) + "/sevenlane --home " + home + " --assets " + assetsDir() +
                            " --placeholders --fast --script " + writableDir() + "no-such.script </dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) text.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    EXPECT_NE(text.find("cannot read"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the game wrote into the home before the script was read";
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
