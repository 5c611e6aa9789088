// The engine test harness: a GoogleTest fixture base and free helpers that drive frames, touches
// and the clock the way the device would, deterministically.
//
// EngineTest gives every test a fresh writable directory and assets directory (made with mkdtemp,
// removed afterwards), a pinned clock (kPinnedTime), the zone "JST-9", a seeded random source and a
// clean director (running scene, stack, schedules, actions, listeners and touches all dropped).
// A frame is exactly 1/60 s and moves the pinned clock by the same amount.
#pragma once

#include <ctime>
#include <functional>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace testsupport {

constexpr float kFrame = 1.0f / 60.0f;
// 2024-04-01 12:00:00 in Japan.
constexpr time_t kPinnedTime = 1711940400;

// Tears down the running scene safely and resets the director and its services.
void resetEngine();

// Runs frames of exactly 1/60 s.
void step(int frames = 1);
// Runs whole frames for at least `seconds` of frame time.
void stepSeconds(double seconds);
// Steps until pred() holds. Gives up after timeoutSeconds of frame time, but keeps going (with a
// short sleep between frames) while background work is in flight or closures wait for the main
// thread, up to a wall-clock cap. Answers whether pred() held.
bool runUntil(const std::function<bool()>& pred, double timeoutSeconds = 5.0);
// As runUntil, but the frames it runs do not depend on how long other threads take: while work
// is in flight and nothing waits for the main thread it sleeps without running a frame (so a
// pinned clock stays where it is), and it runs a frame only when a closure waits or nothing is in
// flight. For a check of what the clock shows once the replies are in.
bool runUntilOnFrames(const std::function<bool()>& pred, double timeoutSeconds = 5.0);

// Touches by design point (origin bottom left). tap = began then ended at the same point, with no
// frame between.
void tap(float x, float y, int id = 0);
void touchBegin(float x, float y, int id = 0);
void touchMove(float x, float y, int id = 0);
void touchEnd(float x, float y, int id = 0);
void touchCancel(float x, float y, int id = 0);

// Taps the centre of the shown node at path under root (engine::findNodeByPath: names and tags,
// "positive" for a pop-up's OK); false, with no touch, when there is none.
bool tapPath(engine::Node* root, const std::string& path, int id = 0);

// Follows child tags from root: findByTagPath(scene, {1, 200, 3}). Null when a step is missing.
engine::Node* findByTagPath(engine::Node* root, std::initializer_list<int> tags);
// The indented tree text of the runner's dump.
std::string dumpTree(const engine::Node* node);

// A fresh directory under the system temp directory ("/"-terminated); empty on failure.
std::string makeTempDir(const std::string& prefix = "sevenlane-test");
void removeTree(const std::string& path);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Both end in "/".
    const std::string& writableDir() const { return writableDir_; }
    const std::string& assetsDir() const { return assetsDir_; }

    // Makes the scene the running one (runWithScene / replaceScene and one frame).
    engine::Scene* runScene(engine::Scene* scene);

    void step(int frames = 1) { testsupport::step(frames); }
    void stepSeconds(double s) { testsupport::stepSeconds(s); }
    bool runUntil(const std::function<bool()>& pred, double timeoutSeconds = 5.0) {
        return testsupport::runUntil(pred, timeoutSeconds);
    }
    void tap(float x, float y, int id = 0) { testsupport::tap(x, y, id); }

    // Runs the runner binary over this test's writable and assets directories, with extraArgs
    // after them, and types "dump" and "quit" into its console. output receives all it printed
    // (both streams). Answers the exit status as pclose gives it, -1 when it could not start.
    int runRunnerDump(const std::string& extraArgs, std::string& output) const;

private:
    std::string rootDir_;
    std::string writableDir_;
    std::string assetsDir_;
};

}  // namespace testsupport
