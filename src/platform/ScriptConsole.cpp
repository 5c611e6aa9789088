/*
 * Plays a text script against the running game: execute parses one line, looks nodes up by path,
 * injects touches or text, and lets game time pass through frame(), which steps the Director by a
 * fixed frameSeconds. Waiting commands look first and then run a frame, up to a limit counted in
 * frames. A wait that runs out ends in fail(), which dumps the scene and sets quit_, whereas a
 * malformed line prints an error and the script goes on. Any frame may set quit_, so loops and
 * callers check it after running one.
 */
#include "platform/ScriptConsole.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <istream>
#include <memory>
#include <mutex>
#include <ostream>
#include <optional>
#include <sstream>
#include <thread>

#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/EditBox.h"
#include "platform/MainThread.h"
#include "platform/Menu.h"
#include "platform/Node.h"
#include "platform/NodePath.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Transition.h"

namespace engine {

namespace {
// %g keeps six significant digits and drops trailing zeros: 480 prints as 480, 0.5 as 0.5 and
// 1234567 as 1.23457e+06.
std::string num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Escapes quotes, backslashes, newlines and tabs, so a name holding a line break still takes one
// line of the dump.
std::string quoted(const std::string& s) {
    std::string r = "\"";
    for (char c : s) {
        switch (c) {
            case '"': r += "\\\""; break;
            case '\\': r += "\\\\"; break;
            case '\n': r += "\\n"; break;
            case '\t': r += "\\t"; break;
            default: r += c;
        }
    }
    return r + "\"";
}

// Writes a node before its children, two spaces deeper per level, in the order the parent stores
// them.
void dumpInto(const Node* node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += describeNodeLine(node);
    out += '\n';
    for (const Node* c : node->getChildren()) dumpInto(c, depth + 1, out);
}
}  // namespace

// Gives one line without its newline, or an empty string for null.
std::string describeNodeLine(const Node* node) {
    if (!node) return {};
    std::string line = node->getDumpClassName();
    line += " tag=" + std::to_string(node->getTag());
    line += " name=" + quoted(node->getName());
    const Vec2& p = node->getPosition();
    line += " pos=(" + num(p.x) + "," + num(p.y) + ")";
    const Size& s = node->getContentSize();
    line += " size=(" + num(s.width) + "," + num(s.height) + ")";
    line += node->isVisible() ? " visible=true" : " visible=false";
    std::string text = node->getDumpText();
    if (!text.empty()) line += " text=" + text;  // as the node words it (labels quote theirs)
    return line;
}

std::string dumpNodeTree(const Node* root) {
    std::string out;
    if (root) dumpInto(root, 0, out);
    return out;
}

ScriptConsole::ScriptConsole(std::ostream& out) : ScriptConsole(out, Options{}) {}
ScriptConsole::ScriptConsole(std::ostream& out, Options options) : out_(out), options_(options) {
    // The clock starts at the present time and from then on moves only as frame() advances it. One
    // that is already pinned keeps its time.
    if (options_.frameClock && !options_.wallClock && !Clock::isPinned()) Clock::pin(std::time(nullptr));
}

// The clock moves before the game's loop runs, so the loop sees the new time. The scene is
// reported after it, so a scene change is reported with the frame that made it.
void ScriptConsole::frame() {
    auto start = std::chrono::steady_clock::now();
    if (options_.frameClock) {
        // Fast frames still leave background work (a request) the wall time it needs.
        if (!options_.realTime && MainThread::workInFlight() > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!options_.wallClock) Clock::advance(options_.frameSeconds);
    }
    if (options_.beforeFrame) options_.beforeFrame();
    if (options_.afterFrame) {
        const auto loopStart = std::chrono::steady_clock::now();
        Director::getInstance()->mainLoop(options_.frameSeconds);
        // The hook gets the wall time of the main loop alone, in seconds, without beforeFrame or
        // the sleeps.
        options_.afterFrame(std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count());
    } else {
        Director::getInstance()->mainLoop(options_.frameSeconds);
    }
    if (Director::getInstance()->isEnded()) quit_ = true;
    reportScene();
    if (!options_.realTime) return;
    // Keep to the frame rate on average; a slow frame is made up by shorter sleeps.
    double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Positive when ahead of real time, negative when behind. With frames of 0.02 s, one that
    // takes 0.03 leaves -0.01; if the next takes 0.005 the sum is 0.005, and the sleep is 5 ms
    // instead of 15.
    lag_ += options_.frameSeconds - spent;
    if (lag_ > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(lag_));
        lag_ = 0;
    } else if (lag_ < -0.25) {
        // Limits the debt: after a stall of 2 s only a quarter of a second is made up, so the game
        // does not race on without sleeping.
        lag_ = -0.25;
    }
}

namespace {

// A limit in seconds: a finite number of zero or more, the whole word.
bool parseSeconds(const std::string& word, double& seconds) {
    char* end = nullptr;
    seconds = std::strtod(word.c_str(), &end);
    // end at the start means there was no number, and anything left after it means trailing text,
    // so "5s" is refused. The last two tests turn away negative values, nan and inf.
    return end && end != word.c_str() && *end == '\0' && seconds >= 0 && std::isfinite(seconds);
}

// Told after "not shown" when the node is there but where a player could not touch it.
constexpr const char* kOutOfReach = " (there, but out of a player's reach)";

// Neither background work still running nor posted functions waiting for the main thread.
bool idleWork() { return MainThread::workInFlight() == 0 && MainThread::pendingCount() == 0; }

}  // namespace

int ScriptConsole::framesFor(double seconds) const {
    // Rounds up, so a wait is not shorter than asked: at 60 frames a second 0.51 s is 30.6 and
    // becomes 31. The small subtraction keeps a quotient such as 30.0000000001 at 30.
    return static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-9));
}

void ScriptConsole::workFrame() {
    frame();
    // Limits are counted in frames, which can pass much faster than real time; the pause keeps a
    // wait from using up its frames before the background work had time to finish.
    if (!options_.realTime && !idleWork()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// Prints the reason and the tree of the running scene, then ends the script as failed. It returns
// normally, so callers have to leave by themselves.
void ScriptConsole::fail(const std::string& message) {
    out_ << "error: " << message << " (running: \"" << runningSceneName() << "\")\n";
    if (Scene* scene = Director::getInstance()->getRunningScene()) out_ << dumpNodeTree(scene);
    out_.flush();
    failed_ = true;
    quit_ = true;
}

// Presses, runs a frame, releases and runs another, so the game sees the touch held for one frame.
// A tap therefore costs two frames, which the callers add to their counts.
void ScriptConsole::tapAt(const Vec2& point) {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    const int id = 0;
    dispatcher->injectTouchBegan(id, point);
    runFrames(1);
    dispatcher->injectTouchEnded(id, point);
    runFrames(1);
}

// Idle means one second's worth of successive checks with the same scene name and no work; any
// change starts the count again. At 60 frames a second, 60 checks are needed, so a limit of 0.5 s,
// with its 31 checks, cannot succeed.
void ScriptConsole::waitIdle(double seconds) {
    const int limit = framesFor(seconds);
    const int quiet = framesFor(1.0);
    std::string name = runningSceneName();
    int still = 0;
    for (int i = 0; !quit_; ++i) {
        const std::string now = runningSceneName();
        if (now != name || !idleWork()) {
            name = now;
            still = 0;
        } else if (++still >= quiet) {
            return;
        }
        // Tested after the look, so a limit of 0 still gets one.
        if (i >= limit) break;
        workFrame();
    }
    if (!quit_) fail("waitidle: not idle in " + num(static_cast<float>(seconds)) + " s");
}

// Taps the points in turn, about two taps a second, until the named scene is no longer the one
// shown. points must not be empty, which execute checks. If another scene is already showing, it
// returns without a tap.
void ScriptConsole::tapWhile(const std::string& name, double seconds, const std::vector<Vec2>& points) {
    const int limit = framesFor(seconds);
    const int every = framesFor(0.5);
    size_t next = 0;
    // Starting at the full gap makes the first tap immediate.
    int sinceTap = every;
    for (int frames = 0; !quit_;) {
        if (runningSceneName() != name) return;
        if (frames >= limit) break;
        if (sinceTap >= every) {
            tapAt(points[next]);
            next = (next + 1) % points.size();
            frames += 2;
            // The two frames of the tap belong to the gap: at 60 frames a second 28 more follow
            // before the next one.
            sinceTap = 2;
        } else {
            workFrame();
            ++frames;
            ++sinceTap;
        }
    }
    if (!quit_) fail("tapwhile " + name + ": still running after " + num(static_cast<float>(seconds)) + " s");
}

void ScriptConsole::runFrames(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) frame();
}

void ScriptConsole::runSeconds(double seconds) {
    if (seconds <= 0) return;
    int frames = static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-9));
    runFrames(frames);
}

// Returns false once the console has quit. A malformed or unknown command still returns true, so
// one bad line does not end the script.
bool ScriptConsole::execute(const std::string& line) {
    if (quit_) return false;
    std::istringstream in(line);
    std::string cmd;
    if (!(in >> cmd) || cmd[0] == '#') return true;
    // Blank lines and comments returned above, so only command lines use up the count set by
    // skipunless. A quit among the skipped lines is passed over too.
    if (skip_ > 0) {
        --skip_;
        return true;
    }
    if (cmd == "quit" || cmd == "exit") {
        quit_ = true;
        return false;
    }
    if (cmd == "dump") {
        Scene* scene = Director::getInstance()->getRunningScene();
        if (scene) out_ << dumpNodeTree(scene);
        else out_ << "(no running scene)\n";
        out_.flush();
        return true;
    }
    if (cmd == "tap") {
        float x = 0, y = 0;
        if (!(in >> x >> y)) {
            out_ << "error: tap needs X Y\n";
            return true;
        }
        tapAt(Vec2(x, y));
        return !quit_;
    }
    if (cmd == "wait") {
        double seconds = 0;
        if (!(in >> seconds) || seconds < 0 || !std::isfinite(seconds)) {
            out_ << "error: wait needs SECONDS\n";
            return true;
        }
        runSeconds(seconds);
        return !quit_;
    }
    if (cmd == "waitscene") {
        std::string name;
        double seconds = 30;
        if (!(in >> name)) {
            out_ << "error: waitscene needs NAME [SECONDS]\n";
            return true;
        }
        std::string limit;
        // Without a second word the default limit stands; a word that is there must be a valid
        // number.
        if (in >> limit && !parseSeconds(limit, seconds)) {
            out_ << "error: waitscene needs NAME [SECONDS]\n";
            return true;
        }
        waitForScene(name, seconds);
        return !quit_;
    }
    if (cmd == "waitidle") {
        double seconds = 30;
        std::string limit;
        if (in >> limit && !parseSeconds(limit, seconds)) {
            out_ << "error: waitidle needs [SECONDS]\n";
            return true;
        }
        waitIdle(seconds);
        return !quit_;
    }
    if (cmd == "tapwhile") {
        std::string name, limit;
        double seconds = 0;
        std::vector<Vec2> points;
        float x = 0, y = 0;
        if (in >> name >> limit && parseSeconds(limit, seconds))
            while (in >> x >> y) points.emplace_back(x, y);
        // The loop stops at the end of the line or at a word that is not a number, and only the
        // former sets eof. "10 20 up" is thus refused even though it gave one point.
        if (points.empty() || !in.eof()) {
            out_ << "error: tapwhile needs NAME SECONDS X Y [X Y ...]\n";
            return true;
        }
        tapWhile(name, seconds, points);
        return !quit_;
    }
    // Registered commands are looked up here, so one named like a command handled further down
    // replaces it, while those above cannot be replaced. A handler returning false ends the script
    // as failed.
    if (auto own = commands_.find(cmd); own != commands_.end()) {
        if (!own->second(in, out_)) {
            out_.flush();
            failed_ = true;
            quit_ = true;
        }
        return !quit_;
    }
    if (cmd == "tapnode") {
        std::string path;
        double seconds = 10;
        std::string limit;
        if (!(in >> path) || (in >> limit && !parseSeconds(limit, seconds))) {
            out_ << "error: tapnode needs PATH [SECONDS]\n";
            return true;
        }
        tapNodes({path}, seconds, "tapnode " + path);
        return !quit_;
    }
    if (cmd == "panel") {
        std::string path;
        double seconds = 10;
        std::string limit;
        if (!(in >> path) || (in >> limit && !parseSeconds(limit, seconds))) {
            out_ << "error: panel needs PATH [SECONDS]\n";
            return true;
        }
        waitForPanel(path, seconds);
        return !quit_;
    }
    if (cmd == "type") {
        std::string path, text;
        if (!(in >> path)) {
            out_ << "error: type needs PATH TEXT\n";
            return true;
        }
        // Takes the rest of the line as it is, inner spaces included. A carriage return left by
        // Windows line ends is dropped, and empty text is allowed.
        std::getline(in >> std::ws, text);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        typeInto(path, text);
        return !quit_;
    }
    if (cmd == "maybe") {
        std::string rest, word;
        std::getline(in >> std::ws, rest);
        std::istringstream inner(rest);
        // Only commands whose waits consult optional_ are let through. maybe itself is not among
        // them, so the flag cannot be cleared early by a nested one.
        if (!(inner >> word) || (word != "tapnode" && word != "tapuntil" && word != "panel" && word != "waitscene")) {
            out_ << "error: maybe needs tapnode, tapuntil, panel or waitscene and its arguments\n";
            return true;
        }
        // While set, a wait that runs out returns quietly instead of calling fail(). Wrong
        // arguments of the inner command are still reported.
        optional_ = true;
        execute(rest);
        optional_ = false;
        return !quit_;
    }
    if (cmd == "skipunless") {
        std::string limit, path;
        double seconds = 0;
        int lines = -1;
        std::vector<std::string> paths;
        if (in >> limit && parseSeconds(limit, seconds) && in >> lines)
            while (in >> path) paths.push_back(path);
        if (paths.empty() || lines < 0) {
            out_ << "error: skipunless needs SECONDS LINES PATH [PATH ...]\n";
            return true;
        }
        // With "skipunless 5 2 a b", the next two commands run if a is the first in reach; if b
        // is, or neither within 5 s, they are skipped.
        if (!awaitFirstOf(paths, seconds)) skip_ = lines;
        return !quit_;
    }
    if (cmd == "tapuntil") {
        std::string limit, path;
        double seconds = 0;
        std::vector<std::string> paths;
        if (in >> limit && parseSeconds(limit, seconds))
            while (in >> path) paths.push_back(path);
        if (paths.empty()) {
            out_ << "error: tapuntil needs SECONDS PATH [PATH ...]\n";
            return true;
        }
        // The last path is the goal and the ones before it are only steps on the way, so the
        // message names the last.
        tapNodes(paths, seconds, "tapuntil " + paths.back());
        return !quit_;
    }
    out_ << "error: unknown command: " << cmd << "\n";
    return true;
}

namespace {

// The running scene, or the one coming in while a transition runs.
Scene* shownScene() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<TransitionScene*>(scene)) scene = transition->getInScene();
    return scene;
}

// Nodes in draw order (children with z < 0, the node, the other children), as the event
// dispatcher orders its listeners: a node later in the list takes a touch before one earlier.
void collectDrawOrder(Node* node, std::vector<Node*>& out) {
    // Relies on the children being sorted by z-order: the first loop stops at the first child that
    // is not negative. Children with z -1, 0 and 2 come out as -1, the node, 0, 2.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], out);
}

// A node counts as within itself.
bool isWithin(const Node* node, const Node* ancestor) {
    for (; node; node = node->getParent())
        if (node == ancestor) return true;
    return false;
}

bool shownWithParents(const Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A menu drawn in front of the node (not one of the node's own, nor one the node belongs to) with a
// shown, enabled item over the point: it takes the touch first and swallows it, as the touch
// shields around a list's window do for the cells that scrolled out of it.
bool coveredByMenu(Scene* scene, const Node* node, const Vec2& point) {
    // A node that is not under this scene is not found in the order and counts as uncovered.
    std::vector<Node*> order;
    collectDrawOrder(scene, order);
    auto at = std::find(order.begin(), order.end(), node);
    if (at == order.end()) return false;
    for (auto it = at + 1; it != order.end(); ++it) {
        auto* menu = dynamic_cast<Menu*>(*it);
        if (!menu || !menu->isEnabled() || isWithin(menu, node) || isWithin(node, menu) || !shownWithParents(menu))
            continue;
        for (Node* child : menu->getChildren()) {
            auto* item = dynamic_cast<MenuItem*>(child);
            if (!item || !item->isVisible() || !item->isEnabled()) continue;
            // The point is taken into the item's own space, where the item spans from zero to its
            // content size.
            if (Rect(Vec2::ZERO, item->getContentSize()).containsPoint(item->convertToNodeSpace(point))) return true;
        }
    }
    return false;
}

}  // namespace

// Tells whether a tap at the node's centre would land on it, and moves scroll views on the way if
// that helps. Looking for a node can therefore change what is on screen.
bool ScriptConsole::bringIntoReach(Node* node) {
    Scene* scene = shownScene();
    if (!node || !scene) return false;
    // A menu spans the screen: where its items are is what a player sees of it.
    if (auto* menu = dynamic_cast<Menu*>(node)) {
        for (Node* child : menu->getChildren())
            if (dynamic_cast<MenuItem*>(child) && child->isVisible()) {
                node = child;
                break;
            }
    }
    Vec2 centre = worldCentre(node);
    // Goes from the inside out, because moving an inner list shifts the centre that the outer
    // clipping areas are tested against. Areas that already contain the centre are left alone.
    for (Node* up = node->getParent(); up; up = up->getParent()) {
        auto* layout = dynamic_cast<ui::Layout*>(up);
        if (!layout || !layout->isClippingEnabled() || layout->hitTest(centre)) continue;
        // Past the edge of a scroll view: the list is moved as a player drags it, so that the
        // node's centre comes to the middle of the view (as near as the list's ends let it).
        auto* view = dynamic_cast<ui::ScrollView*>(layout);
        // Page views are not moved, so a node on a page outside the view is out of reach.
        if (view && !dynamic_cast<ui::PageView*>(view) && view->getDirection() != ui::ScrollView::Direction::NONE) {
            const Size& size = view->getContentSize();
            // In a view 200 high, a centre at y = -50 gives an offset of 150, and raising the
            // container by that much brings it to 100. Only the axes the view scrolls along are
            // changed.
            const Vec2 offset = Vec2(size.width / 2, size.height / 2) - view->convertToNodeSpace(centre);
            const auto direction = view->getDirection();
            const bool across = direction != ui::ScrollView::Direction::VERTICAL;
            const bool down = direction != ui::ScrollView::Direction::HORIZONTAL;
            const Vec2 from = view->getInnerContainerPosition();
            view->setInnerContainerPosition(Vec2(from.x + (across ? offset.x : 0.0f), from.y + (down ? offset.y : 0.0f)));
            // Measured again, as the container may not have moved by the full offset.
            centre = worldCentre(node);
        }
        if (!layout->hitTest(centre)) return false;
    }
    return !coveredByMenu(scene, node, centre);
}

// The name is that of the scene's second child, not of the scene itself, and is empty when there
// are fewer than two children. During a transition it is already that of the incoming scene.
std::string ScriptConsole::runningSceneName() {
    Scene* scene = shownScene();
    if (!scene) return "";
    const auto& children = scene->getChildren();
    return children.size() < 2 ? "" : children[1]->getName();
}

// True only if the first path is the one found. Another path in reach and a timeout both give
// false. Within one frame the earlier path wins.
bool ScriptConsole::awaitFirstOf(const std::vector<std::string>& paths, double seconds) {
    const int frames = framesFor(seconds);
    for (int i = 0; !quit_; ++i) {
        if (Scene* scene = shownScene()) {
            for (size_t p = 0; p < paths.size(); ++p) {
                Node* node = findNodeByPath(scene, paths[p]);
                if (node && bringIntoReach(node)) return p == 0;
            }
        }
        if (i >= frames) break;
        workFrame();
    }
    return false;
}

// Returns as soon as the name matches, which may be while the transition is still running.
void ScriptConsole::waitForScene(const std::string& name, double seconds) {
    const int frames = framesFor(seconds);
    for (int i = 0; !quit_; ++i) {
        if (runningSceneName() == name) return;
        if (i >= frames) break;
        frame();
    }
    if (quit_ || optional_) return;
    std::ostringstream message;
    message << "waitscene " << name << ": not reached in " << seconds << " s";
    fail(message.str());
}

// Returns the node, or null after a timeout or a quit; outside maybe, a timeout has then already
// gone through fail(). Without reachable, a node that is merely found is enough, and nothing is
// scrolled for it.
Node* ScriptConsole::waitForNode(const std::string& path, double seconds, const std::string& what, bool reachable) {
    const int frames = framesFor(seconds);
    bool outOfReach = false;
    for (int i = 0; !quit_; ++i) {
        Node* node = findNodeByPath(shownScene(), path);
        // Holds the result of the latest look, so the message tells a node that was there but
        // could not be touched from one that was missing.
        outOfReach = node && reachable && !bringIntoReach(node);
        if (node && !outOfReach) return node;
        if (i >= frames) break;
        workFrame();
    }
    if (quit_ || optional_) return nullptr;
    std::ostringstream message;
    message << what << ": not shown in " << seconds << " s" << (outOfReach ? kOutOfReach : "");
    fail(message.str());
    return nullptr;
}

void ScriptConsole::waitForPanel(const std::string& path, double seconds) {
    if (!waitForNode(path, seconds, "panel " + path, true)) return;
    out_ << "panel " << path << " frame " << Director::getInstance()->getTotalFrames() << "\n";
    out_.flush();
}

void ScriptConsole::typeInto(const std::string& path, const std::string& text) {
    Node* node = waitForNode(path, 10, "type " + path);
    if (!node) return;
    // Holds the box through the steps below, since reacting to the text or to return may remove it
    // from the scene.
    RefPtr<ui::EditBox> box(dynamic_cast<ui::EditBox*>(node));
    if (!box) return fail("type " + path + ": not a text box (" + describeNodeLine(node) + ")");
    box->openKeyboard();
    // A box may refuse the keyboard, and typing then would show nothing of what a player could do.
    if (!box->isKeyboardOpen()) return fail("type " + path + ": the text box takes no typing");
    box->replaceText(text);
    box->pressReturn();
    // One frame lets the game react before the next command.
    runFrames(1);
}

// Taps whichever listed nodes come up until the last one has been tapped, which ends the call.
// With "a b", a may be tapped several times, at least half a second apart, before b appears.
void ScriptConsole::tapNodes(const std::vector<std::string>& paths, double seconds, const std::string& what) {
    const int limit = static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-9));
    const int every = framesFor(0.5);
    // A node that slides in is tapped once it has come to rest: where it stood one frame ago.
    std::vector<std::optional<Vec2>> before(paths.size());
    // Where each node stood when the console last tapped (none before the first tap).
    std::vector<std::optional<Vec2>> atTap(paths.size());
    // Starts at the full gap, so the earlier nodes may be tapped from the start.
    int sinceTap = every;
    bool outOfReach = false;  // the last path's node, when last looked for
    for (int frames = 0; !quit_;) {
        Scene* scene = shownScene();
        std::vector<std::optional<Vec2>> now(paths.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            Node* node = findNodeByPath(scene, paths[i]);
            const bool inReach = node && bringIntoReach(node);
            if (inReach) now[i] = worldCentre(node);
            if (i + 1 == paths.size()) outOfReach = node && !inReach;
        }
        // In the half second after a tap, a node listed before the last that the tap brought up
        // (one not standing where it stood at the tap) holds the last back: it goes first, in the
        // list's order, when its turn comes. One that stood there already does not (it did not
        // take the tap), so it never keeps the last from its tap.
        bool held = false;
        bool tapped = false;
        for (size_t i = 0; i < paths.size(); ++i) {
            // The comparison is exact and needs a position from the previous look, so a node is
            // tapped at the second look at the earliest.
            const bool atRest = now[i] && before[i] && *now[i] == *before[i];
            const bool last = i + 1 == paths.size();
            if (!last && sinceTap < every) {
                held = held || (now[i] && !(atTap[i] && *atTap[i] == *now[i]));
                continue;
            }
            if (!atRest || (last && held)) continue;
            tapAt(*now[i]);
            if (last) return;
            frames += 2;
            sinceTap = 2;
            // These are the positions seen before the tap, so a node that the tap brought up or
            // moved will differ from them.
            atTap = now;
            tapped = true;
            break;
        }
        // The tap ran two frames, which makes the positions in now stale. Starting empty, each
        // node must be seen standing still twice again.
        before = tapped ? std::vector<std::optional<Vec2>>(paths.size()) : now;
        if (quit_) return;
        if (frames >= limit) break;
        workFrame();
        ++frames;
        ++sinceTap;
    }
    if (quit_ || optional_) return;
    std::ostringstream message;
    message << what << ": not shown in " << seconds << " s" << (outOfReach ? kOutOfReach : "");
    fail(message.str());
}

// Prints a line when the name changes. An empty name is passed over without being stored, so going
// from a named scene through an unnamed one and back prints nothing new.
void ScriptConsole::reportScene() {
    if (!options_.reportScenes) return;
    const std::string name = runningSceneName();
    if (name.empty() || name == reportedScene_) return;
    reportedScene_ = name;
    out_ << "scene " << name << " frame " << Director::getInstance()->getTotalFrames() << "\n";
    out_.flush();
}

// No frames pass between lines except those the commands run themselves, so the result does not
// depend on how fast the input arrives.
void ScriptConsole::run(std::istream& in) {
    std::string line;
    while (!quit_ && std::getline(in, line)) execute(line);
}

// Lets the game run on while waiting for input: a reader thread fills the queue, and this thread
// executes lines and runs frames. The stream must outlive the detached reader, which holds it by
// reference and may still be blocked on it after this returns.
void ScriptConsole::runLive(std::istream& in) {
    struct Shared {
        std::mutex m;
        std::condition_variable ready;
        std::deque<std::string> lines;
        bool eof = false;
    };
    auto shared = std::make_shared<Shared>();
    // The reader may stay blocked in getline after quit; it owns a share of the queue and is left
    // behind when the process ends.
    std::thread reader([shared, &in]() {
        std::string line;
        while (std::getline(in, line)) {
            std::lock_guard<std::mutex> lock(shared->m);
            shared->lines.push_back(line);
            shared->ready.notify_one();
        }
        std::lock_guard<std::mutex> lock(shared->m);
        shared->eof = true;
        shared->ready.notify_one();
    });
    reader.detach();
    // No frame passes before the first command is read: what a script's first lines see (a dump,
    // a waitscene) never depends on how soon the reader got to them.
    {
        std::unique_lock<std::mutex> lock(shared->m);
        // The predicate covers wake-ups without cause, as well as lines that arrived before the
        // wait began.
        shared->ready.wait(lock, [&] { return !shared->lines.empty() || shared->eof; });
    }
    while (!quit_) {
        std::string line;
        bool have = false, eof = false;
        {
            std::lock_guard<std::mutex> lock(shared->m);
            if (!shared->lines.empty()) {
                // The line is taken out under the lock but executed after it is released, so the
                // reader can go on queueing while a command runs many frames.
                line = std::move(shared->lines.front());
                shared->lines.pop_front();
                have = true;
            } else {
                // Looked at only when the queue is empty, so lines read before the end of input
                // are still executed.
                eof = shared->eof;
            }
        }
        if (have) {
            execute(line);
            // Lines already waiting are executed one after another, without a frame in between.
            continue;
        }
        if (eof) break;
        frame();
    }
}

}  // namespace engine
