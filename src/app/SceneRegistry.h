// SceneRegistry: the factory of every scene class, by the class's name ("SplashScene",
// "TitleScene", "Top", "GameLessonTopScene", ...). Manager::gotoScene maps a scene id to one of
// these names and the application delegate starts with "SplashScene".
//
// A scene that is not built yet is a stand-in: a plain Base layer named after the scene, in its
// own engine scene as the second child (index 1), like every real scene. A scene class registers
// itself by replacing its line in the table of SceneRegistry.cpp with its own createScene:
//
//     {"TitleScene", &TitleScene::createScene},
//
// Tests and tools may also set a factory at run time (set / reset).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"

class Base;

class SceneRegistry {
public:
    using Factory = std::function<engine::Scene*()>;

    // Every scene name of the table, in table order (the first is "SplashScene").
    static std::vector<std::string> sceneNames();
    static bool has(const std::string& sceneName);
    // The scene of that name (autoreleased), or null when the name is unknown or its factory
    // fails.
    static engine::Scene* create(const std::string& sceneName);

    // Replaces the factory of a name (null restores the table's). Tests and tools.
    static void set(const std::string& sceneName, Factory factory);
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
};
