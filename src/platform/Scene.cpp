/*
 * Creates window-sized nodes: scenes, layers and colour-filled layers. Each create runs the init
 * and either autoreleases the new object or deletes it when the init fails, so a caller that keeps
 * the result must retain it or add it to a parent. The LayerColor inits all end in the
 * three-argument initWithColor.
 */
#include "platform/Scene.h"

#include <cstdio>

#include "platform/Director.h"

namespace engine {

Scene::Scene() = default;
Scene::~Scene() = default;

Scene* Scene::create() {
    auto* s = new Scene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer::Layer() = default;

Layer* Layer::create() {
    auto* l = new Layer();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    auto* l = new LayerColor();
    if (l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* l = new LayerColor();
    if (l->initWithColor(color)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool LayerColor::init() {
    // Without a colour the layer is black with opacity 0.
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // Must come first, since it sets the window size that the given size then replaces. The
    // qualified name matters: a virtual init() would reach LayerColor::init, which calls back into
    // this method without end.
    if (!Layer::init()) return false;
    setColor(Color3B(color.r, color.g, color.b));
    // Alpha lives on as the node's opacity; getDumpText joins it to the colour again.
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
void LayerColor::changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
void LayerColor::changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }

std::string LayerColor::getDumpText() const {
    // The longest text, color=(255,255,255,255), has 23 characters.
    char buf[64];
    const Color3B& c = getColor();
    std::snprintf(buf, sizeof buf, "color=(%d,%d,%d,%d)", c.r, c.g, c.b, getOpacity());
    return buf;
}

}  // namespace engine
