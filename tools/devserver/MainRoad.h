// The main road in this process: the development server on a free port, the game pointed at it
// and started as the runner starts it, and a road script (tools/devserver/road.script, or the
// tour's tools/devserver/tour.script) run
// through the script console in fast frames on the frame clock. The road's test and benchmark
// drive it; scripts/run runs the same script through the runner and the server's own program.
//
//   devserver::MainRoad road({home, assets, privateKeyPem});
//   if (!road.ok()) ... road.error();
//   bool passed = road.run(script);   // road.output(), road.scenes(), road.summaryLine()
//
// One road at a time per process; the engine and the game's singletons are the process's own,
// so a second road in the same process needs them reset in between (the tests do).
#pragma once

#include <iosfwd>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DevProfile.h"
#include "DevServer.h"
#include "platform/ScriptConsole.h"

class AppDelegate;

namespace devserver {

class MainRoad {
public:
    struct Options {
        std::string home;           // the writable directory (the player's profile)
        std::string assets;         // the generated content (build/.../devcontent)
        std::string privateKeyPem;  // the development key the content was made with
        // Keep the profile found at home (made afresh when there is none).
        bool keepProfile = false;
        // What a fresh profile holds beyond the returning player (the tour's ended cheer event).
        ProfileOptions profile;
        // The random source's seed, as the runner's --seed.
        unsigned long long seed = 1;
        // Told each frame's main-loop time, as ScriptConsole::Options::afterFrame, and the
        // start of each frame, as its beforeFrame.
        std::function<void(double)> afterFrame;
        std::function<void()> beforeFrame;
        // Told each line of the server's log as it is made (the server's thread), as
        // DevServer::Options::onLog: a request's line comes before it is answered.
        std::function<void(const std::string&)> onServerLog;
    };

    explicit MainRoad(Options options);
    // Lets background work end, points the game back at its own hosts and stops the server.
    ~MainRoad();
    MainRoad(const MainRoad&) = delete;
    MainRoad& operator=(const MainRoad&) = delete;

    // False (with error()) when the profile could not be made or the server did not start.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    DevServer& server() { return *server_; }
    // The console the script runs in (the live summary's commands added): a caller may add
    // commands of its own before run.
    engine::ScriptConsole& console() { return *console_; }

    // Starts the game and runs the script's lines; false when one failed (its error line is in
    // the output).
    bool run(std::istream& script);

    // What the console printed: a "scene NAME frame N" line per screen, the summary line, errors.
    std::string output() const { return out_.str(); }
    // The screens in the order they came (the names of the "scene" lines).
    std::vector<std::string> scenes() const;
    // The screens and panels in the order they came: "scene NAME" for each "scene" line and
    // "panel PATH" for each "panel" line (without their frames).
    std::vector<std::string> reached() const;
    // The summary's "live ..." line; empty when the script printed none.
    std::string summaryLine() const;

private:
    std::string error_;
    std::ostringstream out_;
    std::unique_ptr<DevServer> server_;
    std::unique_ptr<engine::ScriptConsole> console_;
    std::unique_ptr<AppDelegate> application_;
};

// The road script's text from tools/devserver (the source tree's copy); empty when unreadable.
std::string mainRoadScript();
// The tour's script (tools/devserver/tour.script: every screen from the home and back), as above.
std::string tourScript();

}  // namespace devserver
