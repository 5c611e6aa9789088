// SceneRegistry: the factory of every scene class, by the class's name ("SplashScene",
// "TitleScene", "Top", "GameLessonTopScene", ...). Manager::gotoScene maps a scene id to one of
// these names and the application delegate starts with "SplashScene".
//
// The registry is only the mechanism (lookup, stand-ins, wrap, run-time overrides). The list of
// scenes is the scene table, src/scenes/SceneTable.cpp: the one file that knows every screen. A
// scene that is not built yet is a stand-in there: a plain Base layer named after the scene, in its
// own engine scene as the second child (index 1), like every real scene. A scene class registers
// itself by replacing its line in that table with its own createScene:
//
//     {"TitleScene", &TitleScene::createScene},
//
// Panels of the screens that the framework opens itself (the profile page of Base's profile
// pop-up, ...) come the same way: the scene table names their factories (panelTable), and the
// framework asks for them by name (createPanel), so it includes no screen's header.
//
// Tests and tools may also set a factory at run time (set / setPanel / reset).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/Record.h"
#include "platform/Scene.h"

class Base;
namespace engine {
class Node;
class ScriptConsole;
}

class SceneRegistry {
public:
    using Factory = std::function<engine::Scene*()>;
    // A panel made for its owner from a record of what it shows (autoreleased, or null).
    using PanelFactory = std::function<engine::Node*(Base* owner, const Record& data)>;
    using Table = std::vector<std::pair<std::string, Factory>>;
    using PanelTable = std::vector<std::pair<std::string, PanelFactory>>;

    // Filled by the scene table (src/scenes/SceneTable.cpp), asked once on first use.
    static const Table& sceneTable();
    static const PanelTable& panelTable();

    // Every scene name of the table, in table order (the first is "SplashScene").
    static std::vector<std::string> sceneNames();
    static bool has(const std::string& sceneName);
    // The scene of that name (autoreleased), or null when the name is unknown or its factory
    // fails.
    static engine::Scene* create(const std::string& sceneName);

    // Replaces the factory of a name (null restores the table's). Tests and tools.
    static void set(const std::string& sceneName, Factory factory);
    // Replaces the name's factory by one making its stand-in (createStandIn). Tests and tools.
    static void setStandIn(const std::string& sceneName);
    // Panels by name ("NodeGameProfile", ...): null when the name is unknown or its factory
    // fails. setPanel replaces a factory (null restores the table's).
    static engine::Node* createPanel(const std::string& panelName, Base* owner, const Record& data);
    static void setPanel(const std::string& panelName, PanelFactory factory);
    // Drops every run-time override, of scenes and of panels.
    static void reset();

    // An engine scene with the layer as its second child (index 1); the first child is a plain
    // node standing where the engine keeps its default camera.
    static engine::Scene* wrap(Base* mainLayer);
    // The stand-in scene of a scene not built yet.
    static engine::Scene* createStandIn(const std::string& sceneName);

    // The main layer of a scene: its second child when that is a Base (for a transition, that of
    // the incoming scene); null otherwise.
    static Base* mainLayerOf(engine::Scene* scene);
    // The main layer of the director's running scene.
    static Base* runningMainLayer();

    // The console command "openscene NAME": the scene of the table's name replaces the running
    // one at the next frame (a screen no scene id opens, such as "GameShopTopScene"); an unknown
    // name fails the script.
    static void addCommands(engine::ScriptConsole& console);
};
