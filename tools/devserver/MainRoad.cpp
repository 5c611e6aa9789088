/*
 * Runs the game, its development server and a script console together in one process. The
 * constructor prepares the profile, then starts the server, then makes the console; run starts the
 * game and feeds it the script. The console prints into one text buffer, and the scene, panel and
 * summary readers parse that buffer again on each call, so they can be asked at any time. A failed
 * profile leaves the server and console unmade, which run and the destructor check for.
 */
#include "MainRoad.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DevProfile.h"
#include "app/AppDelegate.h"
#include "app/LiveSummary.h"
#include "app/SceneRegistry.h"
#include "app/Manager.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"

namespace devserver {

namespace {

// An empty directory counts as no profile, so a home made in advance is still filled afresh even
// with keepProfile.
bool holdsProfile(const std::string& home) {
    std::error_code ec;
    return std::filesystem::is_directory(home, ec) && !std::filesystem::is_empty(home, ec);
}

}  // namespace

MainRoad::MainRoad(Options options) {
    const std::string home = absoluteDirectory(options.home);
    const std::string assets = absoluteDirectory(options.assets);
    if (!options.keepProfile || !holdsProfile(home)) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        std::filesystem::create_directories(home, ec);
        if (!prepareProfile(home, assets, error_, options.profile)) return;
    }
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(home);
    files->setAssetsRoot(assets);
    // The content has the pictures the road taps; the rest stand in empty, as with the runner's
    // --placeholders.
    engine::Config::setPlaceholderPictures(true);
    engine::Random::seed(options.seed);

    DevServer::Options serverOptions;
    serverOptions.privateKeyPem = options.privateKeyPem;
    serverOptions.yearOld = options.profile.yearOld;
    serverOptions.onLog = std::move(options.onServerLog);
    // The server comes first because its port, and so the address handed to the game, is known
    // only once it exists.
    server_ = std::make_unique<DevServer>(serverOptions);
    Manager::setLocalServer(server_->baseUrl());

    engine::ScriptConsole::Options fast;
    fast.reportScenes = true;
    fast.frameClock = true;
    fast.afterFrame = std::move(options.afterFrame);
    fast.beforeFrame = std::move(options.beforeFrame);
    console_ = std::make_unique<engine::ScriptConsole>(out_, fast);
    LiveSummary::addCommands(*console_);
    SceneRegistry::addCommands(*console_);
}

MainRoad::~MainRoad() {
    if (console_) {
        // Requests still on their way end (at most ten seconds of frames) before the server goes.
        for (int i = 0; i < 600; ++i) {
            if (engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0) break;
            console_->runFrames(1);
        }
    }
    // The game goes before the console and the server it uses. The address is cleared only if it
    // was set, while the server still stands.
    application_.reset();
    console_.reset();
    if (server_) Manager::clearLocalServer();
    server_.reset();
}

bool MainRoad::run(std::istream& script) {
    if (!ok()) return false;
    // Made here and not in the constructor, so a caller can add console commands before the game
    // starts.
    application_ = std::make_unique<AppDelegate>();
    application_->run();
    console_->runFrames(1);  // the first scene is in before the first command
    console_->run(script);
    return !console_->failed();
}

std::vector<std::string> MainRoad::scenes() const {
    std::vector<std::string> names;
    std::istringstream lines(out_.str());
    // In "scene Home frame 12" the name starts at 6 and " frame" at 10, giving 4 characters.
    // Without " frame" the count is huge and substr takes the rest of the line.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene ", 0) == 0) names.push_back(line.substr(6, line.find(" frame") - 6));
    return names;
}

std::vector<std::string> MainRoad::reached() const {
    std::vector<std::string> names;
    std::istringstream lines(out_.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("scene ", 0) == 0 || line.rfind("panel ", 0) == 0) names.push_back(line.substr(0, line.find(" frame")));
    return names;
}

// With several lives in one script, this is the first one's line.
std::string MainRoad::summaryLine() const {
    std::istringstream lines(out_.str());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("live ", 0) == 0) return line;
    return "";
}

namespace {

// A file that cannot be opened yields an iterator already at its end, hence an empty text.
std::string scriptText(const char* name) {
    std::ifstream in(std::string(SEVENLANE_DEVSERVER_DIR "/") + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::string mainRoadScript() { return scriptText("road.script"); }

std::string tourScript() { return scriptText("tour.script"); }

}  // namespace devserver
