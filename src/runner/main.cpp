// The desktop runner: starts the engine headless, shows the first scene and runs frames (in real
// time at 60 fps, or as fast as they come) inside the commands it executes (tap X Y, tapnode PATH
// [SECONDS], tapuntil SECONDS PATH [PATH ...], wait SECONDS, waitscene NAME [SECONDS], waitidle
// [SECONDS], tapwhile NAME SECONDS X Y [X Y ...], panel PATH [SECONDS], type PATH TEXT, maybe
// COMMAND ..., skipunless SECONDS LINES PATH [PATH ...], dump, quit) from a
// script file or standard input, and prints a line for each scene that comes to run. See
// platform/ScriptConsole.h for the commands and the dump format. It exits with 1 when a waitscene,
// waitidle, tapwhile, tapnode, tapuntil, panel or type failed (one after maybe that does not come in
// time lets the script go on).
// Two commands of its own tell the last live: markstatus (keeps the player's status row) and
// summary (prints the live's summary line, app/LiveSummary.h, and fails when it disagrees with
// what the game stored).
//
//   sevenlane [--home DIR] [--assets DIR] [--script FILE] [--placeholders] [--demo]
//             [--local-server URL] [--seed N] [--fast]
//
// --seed N (default 1) seeds the platform's random source, so that a run on the same profile
// draws the same numbers; --fast runs the frames (still of 1/60 s each) as fast as they come
// instead of at the wall clock's pace. A live goes by the frames (the audio's position, the
// actions and timers), so it takes the same frames however fast they run. The game's clock goes
// by the frames too in real time (ScriptConsole's frame clock); under --fast it is the wall's, as
// the server's is: fast frames run ahead of the wall, and a session of any length would otherwise
// part from the server's clock (the time-zone check refuses a clock more than an hour away).
//
// The platform's stand-ins (audio, SDKs) keep only a tail of the calls they record: no test reads
// them here, and a session of any length holds the same memory for them.
//
// The application delegate starts the game; --demo shows the engine's demonstration scene instead.
//
// --home (or SEVENLANE_HOME) sets the writable directory, --assets (or SEVENLANE_ASSETS) the root of
// the packaged assets, --placeholders gives missing pictures an empty stand-in instead of null.
// --local-server (development builds only) points every server address of the run, for every
// server environment, at one local server such as tools/devserver: the API and the server
// information at URL, the resources at URL/resource/, the web pages at URL/web, the purchase-record
// service at URL (Manager::setLocalServer, which spells URL as the build spells its hosts).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <unistd.h>

#include "platform/CallLog.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScriptConsole.h"
#include "platform/UserDefault.h"
#include "platform/Action.h"
#include "app/AppDelegate.h"
#include "app/LiveSummary.h"
#include "app/ProcessEnd.h"
#include "app/SceneRegistry.h"
#include "app/BuildConfig.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

namespace {

// The calls each stand-in's log keeps in a session.
constexpr size_t kSessionCallTail = 256;

// The demonstration scene shown until the game's own start-up takes over: a background, a title
// label, a menu with one button that counts taps into a second label, and a node that turns for
// ever.
engine::Scene* createDemoScene() {
    using namespace engine;
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getVisibleSize();

    LayerColor* background = LayerColor::create(Color4B(30, 30, 30, 255));
    scene->addChild(background, 0, 1);

    Label* title = Label::createWithSystemFont("sevenlane engine demo", "", 32);
    if (title) {
        title->setPosition(Vec2(size.width / 2, size.height - 80));
        background->addChild(title, 1, 2);
    }

    Label* counter = Label::createWithSystemFont("taps: 0", "", 24);
    if (counter) {
        counter->setPosition(Vec2(size.width / 2, size.height / 2 - 80));
        background->addChild(counter, 1, 4);
    }

    Label* buttonText = Label::createWithSystemFont("Tap me", "", 28);
    auto taps = std::make_shared<int>(0);
    MenuItemLabel* button = MenuItemLabel::create(buttonText, [counter, taps](Ref*) {
        ++*taps;
        if (counter) counter->setString("taps: " + std::to_string(*taps));
    });
    if (button) {
        button->setTag(31);
        button->setPosition(Vec2::ZERO);
        Menu* menu = Menu::createWithItem(button);
        if (menu) {
            menu->setPosition(Vec2(size.width / 2, size.height / 2));
            background->addChild(menu, 2, 3);
        }
    }

    Node* spinner = Node::create();
    spinner->setName("spinner");
    spinner->setContentSize(Size(64, 64));
    spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
    spinner->setPosition(Vec2(size.width - 80, 80));
    spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360.0f)));
    background->addChild(spinner, 1, 5);
    return scene;
}

void usage() {
    std::fprintf(stderr,
                 "usage: sevenlane [--home DIR] [--assets DIR] [--script FILE] [--placeholders] [--demo]\n"
                 "                 [--local-server URL]   (development builds)\n"
                 "                 [--seed N]   seed of the random source (default 1)\n"
                 "                 [--fast]     frames as fast as they come, not in real time\n"
                 "commands (script or standard input): tap X Y | tapnode NAME|TAG/TAG/... [SECONDS] |\n"
                 "                                     tapuntil SECONDS PATH [PATH ...] |\n"
                 "                                     wait SECONDS (that many seconds of frames: in real\n"
                 "                                       time, as fast as they come under --fast) |\n"
                 "                                     waitscene NAME [SECONDS] |\n"
                 "                                     waitidle [SECONDS] | tapwhile NAME SECONDS X Y [X Y ...] |\n"
                 "                                     panel PATH [SECONDS] | type PATH TEXT | openscene NAME |\n"
                 "                                     maybe tapnode|tapuntil|panel|waitscene ... |\n"
                 "                                     skipunless SECONDS LINES PATH [PATH ...] |\n"
                 "                                     markstatus | summary | dump | quit\n"
                 "  (maybe: the command's node or scene may not come; the script goes on after its SECONDS)\n"
                 "  (skipunless: the next LINES commands are passed over unless the first PATH's node\n"
                 "   shows within SECONDS; another PATH's node ends the wait as one that did not come)\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string home, assets, script, localServer;
    bool placeholders = false;
    bool demo = false;
    bool fast = false;
    bool localServerGiven = false;
    std::string seed = "1";
    if (const char* h = std::getenv("SEVENLANE_HOME")) home = h;
    if (const char* a = std::getenv("SEVENLANE_ASSETS")) assets = a;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "sevenlane: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            into = argv[++i];
        };
        if (arg == "--home") value(home);
        else if (arg == "--assets") value(assets);
        else if (arg == "--script") value(script);
        else if (arg == "--placeholders") placeholders = true;
        else if (arg == "--demo") demo = true;
        else if (arg == "--fast") fast = true;
        else if (arg == "--seed") value(seed);
        else if (arg == "--local-server") {
            value(localServer);
            localServerGiven = true;
            if (!buildconfig::kDevelopmentBuild) {
                std::fprintf(stderr, "sevenlane: --local-server is refused by a release build\n");
                return 2;
            }
        }
        else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "sevenlane: unknown option %s\n", arg.c_str());
            usage();
            return 2;
        }
    }

    char* seedEnd = nullptr;
    errno = 0;
    const unsigned long long seedValue = std::strtoull(seed.c_str(), &seedEnd, 10);
    if (seed.empty() || seed[0] == '-' || *seedEnd != '\0' || errno != 0) {
        std::fprintf(stderr, "sevenlane: --seed needs a whole number, not %s\n", seed.c_str());
        return 2;
    }
    engine::Random::seed(seedValue);
    engine::CallLog::keepTail(kSessionCallTail);

    auto* files = engine::FileUtils::getInstance();
    // Relative directories are taken from the current one: the engine resolves every relative
    // path against the assets root.
    auto absolute = [](const std::string& dir) { return std::filesystem::absolute(dir).lexically_normal().string(); };
    if (!home.empty()) files->setWritablePath(absolute(home));
    if (!assets.empty()) files->setAssetsRoot(absolute(assets));
    engine::Config::setPlaceholderPictures(placeholders);
    if (localServerGiven && !Manager::setLocalServer(localServer)) {
        std::fprintf(stderr, "sevenlane: --local-server needs an http:// or https:// address, not \"%s\"\n",
                     localServer.c_str());
        return 2;
    }

    // The script is opened before the game starts: a file that cannot be read ends the run with
    // nothing of the game begun, so no write of its is left pending.
    std::ifstream scriptFile;
    if (!script.empty()) {
        scriptFile.open(script);
        if (!scriptFile) {
            std::fprintf(stderr, "sevenlane: cannot read %s\n", script.c_str());
            return 1;
        }
    }

    auto* director = engine::Director::getInstance();
    // The delegate lives as long as the process.
    static AppDelegate* application = nullptr;
    if (demo) {
        director->runWithScene(createDemoScene());
    } else {
        application = new AppDelegate();
        application->run();
    }

    engine::ScriptConsole::Options options;
    options.realTime = !fast;
    options.reportScenes = true;
    options.frameClock = true;
    options.wallClock = fast;
    engine::ScriptConsole console(std::cout, options);
    console.runFrames(1);  // the first scene is in before the first command
    LiveSummary::addCommands(console);
    SceneRegistry::addCommands(console);

    // A script (a file, or standard input from a pipe) drives the frames: they pass only inside
    // its commands, so no frame runs while the next line is being read and a script plays the
    // same frames every time. At a terminal the game goes on while a person types.
    if (!script.empty()) {
        console.run(scriptFile);
    } else if (isatty(STDIN_FILENO)) {
        console.runLive(std::cin);
    } else {
        console.run(std::cin);
    }
    std::cout.flush();
    // The stdin reader may still be blocked; leave without unwinding the engine's singletons,
    // once the two databases are closed and the account's keys are on disk.
    ProcessEnd::storePendingAndExit(console.failed() ? 1 : 0);
}
