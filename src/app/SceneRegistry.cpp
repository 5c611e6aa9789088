#include "app/SceneRegistry.h"

#include <istream>
#include <map>
#include <ostream>
#include <utility>

#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/ScriptConsole.h"
#include "platform/Transition.h"

namespace {

using Factory = SceneRegistry::Factory;
using PanelFactory = SceneRegistry::PanelFactory;

std::map<std::string, Factory>& overrides() {
    // A function-local static is built on first use, so set() works even when called while other
    // globals are being initialised.
    static std::map<std::string, Factory> m;
    return m;
}

std::map<std::string, PanelFactory>& panelOverrides() {
    static std::map<std::string, PanelFactory> m;
    return m;
}

// The result points into the override map or the table. A pointer to an override is valid only
// until that name is erased or reset() is called, so callers use it at once and do not keep it.
const Factory* lookup(const std::string& name) {
    auto o = overrides().find(name);
    if (o != overrides().end()) return &o->second;
    // A linear search in table order: if a name stands twice, the first entry wins.
    for (const auto& entry : SceneRegistry::sceneTable())
        if (entry.first == name) return &entry.second;
    return nullptr;
}

const PanelFactory* lookupPanel(const std::string& name) {
    auto o = panelOverrides().find(name);
    if (o != panelOverrides().end()) return &o->second;
    for (const auto& entry : SceneRegistry::panelTable())
        if (entry.first == name) return &entry.second;
    return nullptr;
}

}  // namespace

std::vector<std::string> SceneRegistry::sceneNames() {
    std::vector<std::string> names;
    // Lists the table only; a name known just through set() is found by has() but does not appear
    // here.
    for (const auto& entry : sceneTable()) names.push_back(entry.first);
    return names;
}

bool SceneRegistry::has(const std::string& sceneName) { return lookup(sceneName) != nullptr; }

engine::Scene* SceneRegistry::create(const std::string& sceneName) {
    const Factory* factory = lookup(sceneName);
    // An entry with an empty factory counts as present for has() but makes nothing here. Such an
    // entry can only come from the table, since set() erases an override instead of storing an
    // empty one.
    if (!factory || !*factory) return nullptr;
    return (*factory)();
}

void SceneRegistry::set(const std::string& sceneName, Factory factory) {
    if (factory)
        overrides()[sceneName] = std::move(factory);
    else
        overrides().erase(sceneName);
}

// The name is captured by copy because the stored factory outlives this call.
void SceneRegistry::setStandIn(const std::string& sceneName) {
    set(sceneName, [sceneName] { return createStandIn(sceneName); });
}

engine::Node* SceneRegistry::createPanel(const std::string& panelName, Base* owner, const Record& data) {
    // Works like create(), with the panel maps and with the owner and record handed to the factory
    // unchanged.
    const PanelFactory* factory = lookupPanel(panelName);
    if (!factory || !*factory) return nullptr;
    return (*factory)(owner, data);
}

void SceneRegistry::setPanel(const std::string& panelName, PanelFactory factory) {
    if (factory)
        panelOverrides()[panelName] = std::move(factory);
    else
        panelOverrides().erase(panelName);
}

void SceneRegistry::reset() {
    overrides().clear();
    panelOverrides().clear();
}

engine::Scene* SceneRegistry::wrap(Base* mainLayer) {
    if (!mainLayer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    // A scene that already has a child, such as its camera, is left as it is. An empty one gets a
    // placeholder, so that the layer added next lands at index 1 and not 0, where mainLayerOf
    // would miss it.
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
    // During a transition the running scene is the transition itself, so the search moves to the
    // incoming scene. The cast gives null for a null scene, and the check after it covers both a
    // null argument and a missing incoming scene.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) scene = transition->getInScene();
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    if (children.size() < 2) return nullptr;
    // The cast gives null when the second child is some other kind of node.
    return dynamic_cast<Base*>(children[1]);
}

Base* SceneRegistry::runningMainLayer() { return mainLayerOf(engine::Director::getInstance()->getRunningScene()); }

void SceneRegistry::addCommands(engine::ScriptConsole& console) {
    console.addCommand("openscene", [](std::istream& in, std::ostream& out) {
        std::string name;
        if (!(in >> name)) {
            out << "error: openscene needs NAME\n";
            return false;
        }
        // An unknown name and a factory that returns null end in the same error and leave the
        // running scene in place.
        engine::Scene* scene = has(name) ? create(name) : nullptr;
        if (!scene) {
            out << "error: openscene " << name << ": no such scene\n";
            return false;
        }
        engine::Director::getInstance()->replaceScene(scene);
        return true;
    });
}
