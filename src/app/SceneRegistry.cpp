#include "app/SceneRegistry.h"

#include <map>
#include <utility>

#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/Transition.h"
#include "scenes/live/GameLiveScene.h"

namespace {

using Factory = SceneRegistry::Factory;

Factory standIn(const char* name) {
    std::string sceneName = name;
    return [sceneName]() { return SceneRegistry::createStandIn(sceneName); };
}

// The scene classes of the game. Each scene's own code replaces its stand-in here.
const std::vector<std::pair<std::string, Factory>>& table() {
    static const std::vector<std::pair<std::string, Factory>> scenes = {
        {"SplashScene", standIn("SplashScene")},
        {"TitleScene", standIn("TitleScene")},
        {"LoginScene", standIn("LoginScene")},
        {"TutorialScene", standIn("TutorialScene")},
        {"LoginEventScene", standIn("LoginEventScene")},
        {"ResourceManageScene", standIn("ResourceManageScene")},
        {"Top", standIn("Top")},
        {"GameRankingEventScene", standIn("GameRankingEventScene")},
        {"GameExchangeScene", standIn("GameExchangeScene")},
        {"GameLiveSelectScene", standIn("GameLiveSelectScene")},
        {"GameLiveScene", &GameLiveScene::createScene},
        {"GameLiveResultScene", standIn("GameLiveResultScene")},
        {"GameGachaTopScene", standIn("GameGachaTopScene")},
        {"GameGachaAnimationScene", standIn("GameGachaAnimationScene")},
        {"GameGachaResultScene", standIn("GameGachaResultScene")},
        {"GameLessonTopScene", standIn("GameLessonTopScene")},
        {"GamePresentListScene", standIn("GamePresentListScene")},
        {"GameFriendTopScene", standIn("GameFriendTopScene")},
        {"GameMenuTopScene", standIn("GameMenuTopScene")},
        {"GameMissionTopScene", standIn("GameMissionTopScene")},
        {"GamePanelMissionTopScene", standIn("GamePanelMissionTopScene")},
        {"GameScoreEventTopScene", standIn("GameScoreEventTopScene")},
        {"GameExchangeEventTopScene", standIn("GameExchangeEventTopScene")},
        {"GameTeamScoreEventTopScene", standIn("GameTeamScoreEventTopScene")},
        {"GameCoopEventTopScene", standIn("GameCoopEventTopScene")},
    };
    return scenes;
}

std::map<std::string, Factory>& overrides() {
    static std::map<std::string, Factory> m;
    return m;
}

const Factory* lookup(const std::string& name) {
    auto o = overrides().find(name);
    if (o != overrides().end()) return &o->second;
    for (const auto& entry : table())
        if (entry.first == name) return &entry.second;
    return nullptr;
}

}  // namespace

std::vector<std::string> SceneRegistry::sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : table()) names.push_back(entry.first);
    return names;
}

bool SceneRegistry::has(const std::string& sceneName) { return lookup(sceneName) != nullptr; }

engine::Scene* SceneRegistry::create(const std::string& sceneName) {
    const Factory* factory = lookup(sceneName);
    if (!factory || !*factory) return nullptr;
    return (*factory)();
}

void SceneRegistry::set(const std::string& sceneName, Factory factory) {
    if (factory)
        overrides()[sceneName] = std::move(factory);
    else
        overrides().erase(sceneName);
}

void SceneRegistry::reset() { overrides().clear(); }

engine::Scene* SceneRegistry::wrap(Base* mainLayer) {
    if (!mainLayer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (scene->getChildrenCount() == 0) {
        engine::Node* first = engine::Node::create();
        first->setName("DefaultCamera");
        scene->addChild(first);
    }
    scene->addChild(mainLayer);
    return scene;
}

engine::Scene* SceneRegistry::createStandIn(const std::string& sceneName) {
    Base* layer = Base::create();
    if (!layer) return nullptr;
    layer->setName(sceneName);
    return wrap(layer);
}

Base* SceneRegistry::mainLayerOf(engine::Scene* scene) {
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) scene = transition->getInScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    if (children.size() < 2) return nullptr;
    return dynamic_cast<Base*>(children[1]);
}

Base* SceneRegistry::runningMainLayer() { return mainLayerOf(engine::Director::getInstance()->getRunningScene()); }
