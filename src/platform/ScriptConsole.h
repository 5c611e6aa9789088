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
//   tapnode PATH [SECONDS]
//                 taps the centre of the node at PATH (names and tags joined by '/', see
//                 platform/NodePath.h) in the running scene, as tap does, once the node is shown
//                 and at rest (its centre where it was a frame before, so a button that slides in
//                 is tapped where it stops); waits at most SECONDS (10 by default), then fails as
//                 waitscene
//   tapuntil SECONDS PATH [PATH ...]
//                 until the node at the last PATH has been tapped (as tapnode taps it), taps any
//                 of the other PATHs' nodes that is shown and at rest on the way (the first of them
//                 in the list, at most every half second): the pop-ups that may or may not come
//                 before a button. In the half second after such a tap, a node listed before the
//                 last that the tap brought up (one not standing where it stood at the tap) keeps
//                 the last from being tapped, so it goes first when its turn comes. Fails as
//                 waitscene when the last node is not tapped in SECONDS
//   panel PATH [SECONDS]
//                 runs frames until the node at PATH is shown in the running scene (at most
//                 SECONDS, 10 by default, then it fails as waitscene) and prints
//                 "panel PATH frame N": a script's record of the panels it reached
//   type PATH TEXT
//                 types TEXT (the rest of the line after PATH and its spaces, empty to clear the
//                 box) into the text edit box at PATH as a player does on the keyboard: once the
//                 box is shown (at most 10 s, as tapnode waits) it opens the keyboard (the
//                 delegate's editing-began call), replaces the whole text as typed (the box's
//                 limit and line rule apply; one text-changed call), presses the return key (the
//                 end-of-editing calls), then runs one frame; fails as waitscene when the box
//                 never shows, and at once when the node there is not a text box or takes no
//                 typing (disabled)
//                 tapnode, tapuntil and panel count a node as shown only where a player could
//                 touch its centre: inside every clipping layout above it and under no menu drawn
//                 in front of it with an item over that point (a list's touch shield). A node past the edge of a scroll view above it is first brought in: the
//                 view's list is moved (as a drag would move it, clamped at the list's ends) to
//                 bring the node's centre to the view's middle; one that no move brings in (a page
//                 view's other page, a cell parked outside the list) stays not shown, and a time-out
//                 on it says "(there, but out of a player's reach)" after the limit
//   maybe COMMAND ARGUMENTS
//                 runs a tapnode, tapuntil, panel or waitscene command, but when its node or
//                 scene does not come within the command's SECONDS (for tapuntil: its last node
//                 is not tapped) the script goes on, printing nothing: a step that a player meets
//                 once (a one-time reward, a first visit's choice) is answered when it shows and
//                 passed when it does not; any other command after maybe is an error line
//   skipunless SECONDS LINES PATH [PATH ...]
//                 runs frames until the node at the first PATH is shown (as tapnode counts it),
//                 at most SECONDS; when it does not come, the next LINES commands (blank lines
//                 and comments not counted) are passed over unrun, printing nothing. A node at
//                 one of the other PATHs ends the wait at once as one that did not come: the
//                 steps of a screen that shows only sometimes (a full box's way round), each
//                 costing nothing when it does not
//   dump          prints the running scene's tree
//   quit          stops
//
// A program adds commands of its own with addCommand (the runner's live summary).
//
// With reportScenes, each time another main layer comes to run, a line
//   scene NAME frame N
// tells its name and the director's frame count.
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
#include <map>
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
        // Print a "scene" line for each main layer that comes to run.
        bool reportScenes = false;
        // The game's clock follows the frames: pinned at the wall clock's time when the console
        // is made (unless a clock is pinned already) and moved on by frameSeconds each frame, so
        // that what the game times (a live above all) goes by frames, not by how fast they run.
        // Outside real time a frame while background work is in flight also lets 2 ms of wall
        // time pass, so that a request can end within the frames a wait allows.
        bool frameClock = false;
        // With frameClock: the game's clock is left to the wall (neither pinned nor moved by the
        // frames), while what goes by frames (a live: the audio's position, the actions and
        // timers) still does. For fast frames beside a server of its own, whose clock is the wall's:
        // frames run ahead of the wall, and a clock moved by them would part from the server's.
        bool wallClock = false;
        // Told after each frame how long the director's main loop took (wall seconds): the
        // road's benchmark times the live's frames with it.
        std::function<void(double)> afterFrame;
        // Told right before each frame's main loop (with afterFrame, what a benchmark measures
        // of the frame itself, the script's own steps between frames left out).
        std::function<void()> beforeFrame;
    };

    explicit ScriptConsole(std::ostream& out);
    ScriptConsole(std::ostream& out, Options options);

    // A command of the program's own: run with the rest of its line and the output stream; false
    // ends the script with failed() set (it prints its own error line).
    using Command = std::function<bool(std::istream& arguments, std::ostream& out)>;
    void addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

    // Executes one command; answers false once "quit" was given. Unknown commands print an error
    // line and are skipped.
    bool execute(const std::string& line);
    // Executes every line of the stream in order, until "quit" or the end of the stream.
    void run(std::istream& in);
    // The runner's loop at a terminal: frames keep running in real time while a person types
    // the next command (read on a thread of its own); none runs before the first command has
    // been read. Ends at "quit" or the end of the stream.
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
    // Runs frames until the node at path is shown (with reachable, also within reach as
    // bringIntoReach tells) and answers it; fails as "WHAT: not shown in SECONDS s" (null) when it
    // is not shown in time.
    Node* waitForNode(const std::string& path, double seconds, const std::string& what, bool reachable = false);
    // Whether a player could touch the node's centre: inside every clipping layout above it (a
    // scroll view above it is first moved, as a drag would, to bring the centre to its middle)
    // and under no menu drawn in front with an item over it (a touch shield).
    static bool bringIntoReach(Node* node);
    void waitForPanel(const std::string& path, double seconds);
    // Runs frames until the node at one of the paths is shown (as tapnode counts it), at most
    // SECONDS; answers whether the first path's node was the one.
    bool awaitFirstOf(const std::vector<std::string>& paths, double seconds);
    void tapWhile(const std::string& name, double seconds, const std::vector<Vec2>& points);
    void tapAt(const Vec2& point);
    void typeInto(const std::string& path, const std::string& text);
    // Taps the first of the paths whose node is shown and at rest, at most every half second, until
    // the last path's node has been tapped (tapnode: one path); fails as "WHAT: not shown".
    void tapNodes(const std::vector<std::string>& paths, double seconds, const std::string& what);
    void reportScene();

    std::ostream& out_;
    Options options_;
    bool quit_ = false;
    bool failed_ = false;
    // Within "maybe": a node that does not show in time is passed over, not a failure.
    bool optional_ = false;
    // Commands still to be passed over after a skipunless whose node did not come.
    int skip_ = 0;
    double lag_ = 0.0;
    std::string reportedScene_;
    std::map<std::string, Command> commands_;
};

}  // namespace engine
