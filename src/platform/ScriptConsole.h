// The scene-tree dump and the command interpreter of the desktop runner.
//
// Commands, one a line (blank lines and lines starting with '#' are skipped):
//   tap X Y       a finger down at the design point (X, Y) (origin bottom left), one frame, the
//                 finger up at the same point, one frame
//   wait SECONDS  runs frames for that long (rounded up to whole frames of 1/60 s)
//   waitscene NAME [SECONDS]
//                 runs frames until the running scene's main layer (its second child) is named
//                 NAME, at most SECONDS (30 by default); on time-out it prints an error line naming
//                 NAME and the running scene's tree, and stops with failed() set
//   waitidle [SECONDS]
//                 runs frames until the screen has been idle for one second of frames: the running
//                 scene's main layer kept its name and no background work was in flight or waiting
//                 for the main thread; at most SECONDS (30 by default), then it fails as waitscene
//   tapwhile NAME SECONDS X Y [X Y ...]
//                 while the running scene's main layer is named NAME, taps the points in turn, one
//                 tap every half second; returns as soon as another scene runs (at once when NAME is
//                 not running); fails as waitscene when NAME still runs after SECONDS
//   dump          prints the running scene's tree
//   quit          stops
//
// Outside real time (tests), a frame while background work is in flight also lets a little wall
// time pass, so that the limits of waitidle and tapwhile leave the work time to end.
//
// Tree dump: one line a node, indented two spaces a level, children in child order:
//   Class tag=T name="N" pos=(X,Y) size=(W,H) visible=true|false [text=<the node's dump text>]
// (a label's dump text is its string in double quotes).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace engine {

class Node;

// The tree under root as indented text (empty for null).
std::string dumpNodeTree(const Node* root);
// One node's line, without indentation or newline.
std::string describeNodeLine(const Node* node);

class ScriptConsole {
public:
    struct Options {
        // Sleep so that frames follow the wall clock (the runner); tests run as fast as they can.
        bool realTime = false;
        float frameSeconds = 1.0f / 60.0f;
    };

    explicit ScriptConsole(std::ostream& out);
    ScriptConsole(std::ostream& out, Options options);

    // Executes one command; answers false once "quit" was given. Unknown commands print an error
    // line and are skipped.
    bool execute(const std::string& line);
    // Executes every line of the stream in order, until "quit" or the end of the stream.
    void run(std::istream& in);
    // The runner's loop: frames keep running in real time while commands arrive on the stream
    // (read on a thread of its own); ends at "quit" or the end of the stream.
    void runLive(std::istream& in);

    void runFrames(int frames);
    void runSeconds(double seconds);
    bool isQuit() const { return quit_; }
    // A waitscene timed out.
    bool failed() const { return failed_; }
    // The name of the running scene's second child ("" when there is none).
    static std::string runningSceneName();

private:
    void frame();
    int framesFor(double seconds) const;
    // A frame that waits a little for background work outside real time.
    void workFrame();
    // Ends the script with an error line and the running scene's tree.
    void fail(const std::string& message);
    void waitForScene(const std::string& name, double seconds);
    void waitIdle(double seconds);
    void tapWhile(const std::string& name, double seconds, const std::vector<Vec2>& points);
    void tapAt(const Vec2& point);

    std::ostream& out_;
    Options options_;
    bool quit_ = false;
    bool failed_ = false;
    double lag_ = 0.0;
};

}  // namespace engine
