// Scenes and layers.
#pragma once

#include "platform/Node.h"

namespace engine {

// The root of a screen: full visible size, positioned from its lower-left corner.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    ~Scene() override;

protected:
    Scene();
};

// A full-screen node for a screen's content (positioned from its lower-left corner).
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer();
};

// A layer filled with one colour (nothing is drawn; colour, opacity and size are kept).
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float w);
    void changeHeight(float h);
    void changeWidthAndHeight(float w, float h);
    std::string getDumpText() const override;

protected:
    LayerColor();
};

}  // namespace engine
