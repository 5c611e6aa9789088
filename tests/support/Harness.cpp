/*
 * Drives the engine from a test without a device: every frame goes through step(), which moves a
 * pinned clock and then runs the director's main loop. The waiting helpers repeat that until a
 * condition holds, watching the main-thread queue and the count of background work, while touches
 * go straight to the director's event dispatcher. The fixture wraps each test in a temporary
 * directory tree and a reset engine. Its set-up order matters, since the paths, clock and random
 * seed must be in place before a test builds its first scene.
 */
#include "support/Harness.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/Scene.h"
#include "platform/ScriptConsole.h"

namespace testsupport {

void resetEngine() {
    // Closures left by the last test belong to its objects: run them while those still exist.
    engine::MainThread::drain();
    engine::Director::getInstance()->reset();
}

void step(int frames) {
    auto* director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by this frame already reads the time at the frame's
        // end.
        if (engine::Clock::isPinned()) engine::Clock::advance(kFrame);
        director->mainLoop(kFrame);
    }
}

void stepSeconds(double seconds) {
    if (seconds <= 0) return;
    // Rounds up to whole frames: 0.51 s is about 30.6 frames and runs 31. The small subtraction
    // stops a quotient such as 30.0000000001, which is only rounding error, from costing an extra
    // frame.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
    step(frames);
}

namespace {

// framesWhileWaiting: a frame (with a short sleep) also while only work in flight is awaited;
// otherwise a sleep without a frame.
bool runUntilWith(const std::function<bool()>& pred, double timeoutSeconds, bool framesWhileWaiting) {
    using clock = std::chrono::steady_clock;
    const auto wallStart = clock::now();
    // Real-time limit for work that never finishes: a timeout of 5 s gives 35 s, and one below a
    // second gives 31 s.
    const double wallCap = std::max(timeoutSeconds, 1.0) + 30.0;
    double frameTime = 0.0;
    while (true) {
        // Checked before any frame, so a condition that already holds costs none, and checked
        // again after the last frame before giving up.
        if (pred()) return true;
        const bool inFlight = engine::MainThread::workInFlight() > 0;
        const bool posted = engine::MainThread::pendingCount() > 0;
        // Frame time alone does not end the wait while work is in flight or a closure is queued.
        // With neither, 5 s runs out after 300 frames.
        if (!inFlight && !posted && frameTime >= timeoutSeconds) return false;
        if (std::chrono::duration<double>(clock::now() - wallStart).count() > wallCap) return false;
        // Sleeping here leaves frameTime and the pinned clock untouched, so in this mode only the
        // condition, a posted closure, the end of the work or the wall cap ends the wait.
        if (inFlight && !posted && !framesWhileWaiting) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            continue;
        }
        step(1);
        frameTime += kFrame;
        // Gives the other threads real time; otherwise thousands of frames could pass before a
        // reply arrives.
        if (engine::MainThread::workInFlight() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

bool runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    return runUntilWith(pred, timeoutSeconds, true);
}

bool runUntilOnFrames(const std::function<bool()>& pred, double timeoutSeconds) {
    return runUntilWith(pred, timeoutSeconds, false);
}

void touchBegin(float x, float y, int id) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouchBegan(id, engine::Vec2(x, y));
}
void touchMove(float x, float y, int id) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouchMoved(id, engine::Vec2(x, y));
}
void touchEnd(float x, float y, int id) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouchEnded(id, engine::Vec2(x, y));
}
void touchCancel(float x, float y, int id) {
    engine::Director::getInstance()->getEventDispatcher()->injectTouchCancelled(id, engine::Vec2(x, y));
}
void tap(float x, float y, int id) {
    touchBegin(x, y, id);
    touchEnd(x, y, id);
}

bool tapPath(engine::Node* root, const std::string& path, int id) {
    engine::Node* node = root ? engine::findNodeByPath(root, path) : nullptr;
    if (!node) return false;
    const engine::Vec2 at = engine::worldCentre(node);
    tap(at.x, at.y, id);
    return true;
}

engine::Node* findByTagPath(engine::Node* root, std::initializer_list<int> tags) {
    engine::Node* n = root;
    // An empty tag list answers root itself. The null check at the top of each pass covers a null
    // root as well as a missing child.
    for (int tag : tags) {
        if (!n) return nullptr;
        n = n->getChildByTag(tag);
    }
    return n;
}

std::string dumpTree(const engine::Node* node) { return engine::dumpNodeTree(node); }

std::string makeTempDir(const std::string& prefix) {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/" + prefix + "-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer with its
    // own terminating zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return std::string(buf.data()) + "/";
}

void removeTree(const std::string& path) {
    // An empty path is what makeTempDir answers on failure. GoogleTest still calls TearDown after
    // a failed SetUp, so that value can arrive here.
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void EngineTest::SetUp() {
    resetEngine();
    rootDir_ = makeTempDir();
    ASSERT_FALSE(rootDir_.empty()) << "cannot make a temporary directory";
    // Both directories sit under the one root, so TearDown removes them with a single call.
    writableDir_ = rootDir_ + "home/";
    assetsDir_ = rootDir_ + "assets/";
    std::filesystem::create_directories(writableDir_);
    std::filesystem::create_directories(assetsDir_);
    engine::FileUtils::getInstance()->setWritablePath(writableDir_);
    engine::FileUtils::getInstance()->setAssetsRoot(assetsDir_);
    engine::Clock::setZone("JST-9");
    engine::Clock::pin(kPinnedTime);
    engine::Random::reset();
    engine::Random::seed(20240401);
    engine::Config::setPlaceholderPictures(false);
}

void EngineTest::TearDown() {
    // Comes first, so that closures and scene objects finish while the test's files still exist;
    // the directory goes last.
    resetEngine();
    engine::Clock::unpin();
    engine::Random::reset();
    engine::Config::setPlaceholderPictures(false);
    removeTree(rootDir_);
}

int EngineTest::runRunnerDump(const std::string& extraArgs, std::string& output) const {
    std::string bin = std::string(SEVENLANE_BINARY_DIR) + "/sevenlane";
    // The shell pipes the two console commands into the runner. As the last command of the
    // pipeline, the runner supplies the status that pclose gives.
    std::string cmd = "printf 'dump\\nquit\\n' | " + bin + " --home " + writableDir() + " --assets " + assetsDir() +
                      (extraArgs.empty() ? "" : " " + extraArgs) + " 2>&1";
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    return pclose(p);
}

engine::Scene* EngineTest::runScene(engine::Scene* scene) {
    auto* director = engine::Director::getInstance();
    // runWithScene is kept for a director with no running scene; a later call in the same test
    // replaces the current one.
    if (director->getRunningScene()) director->replaceScene(scene);
    else director->runWithScene(scene);
    step(1);
    return scene;
}

}  // namespace testsupport
