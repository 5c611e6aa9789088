// Render textures: an off-screen picture that other nodes are drawn into once (a baked
// background, a composed button). Nothing is drawn here; between begin() and end() every node that
// is visited (Node::visit) is recorded into the texture, with its descendants, so tests can read
// what a baked picture holds.
//
// The texture is shown by the render texture's own sprite (getSprite), a child of the same size.
// Recording nests: a begin() inside another render texture's begin() records into the inner one
// until its end().
#pragma once

#include <string>
#include <vector>

#include "platform/Node.h"

namespace engine {

class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // One thing drawn into the texture.
    struct DrawRecord {
        std::string className;  // dump class name of the node
        std::string text;       // its dump text (picture file, label text)
        int tag = INVALID_TAG;
        Vec2 position;          // in the drawn node's parent space
        Size size;              // content size
        uint8_t opacity = 255;
        bool isClear = false;   // a clear (beginWithClear / clear) instead of a node
        Color4B clearColor;
    };

    // width x height points; null for a size below 1.
    static RenderTexture* create(int width, int height);
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Clears what was recorded and records the clear.
    void clear(float r, float g, float b, float a);
    void end();
    bool isRecording() const { return recording_; }

    Sprite* getSprite() const { return sprite_; }
    const std::vector<DrawRecord>& getDrawnRecords() const { return records_; }
    // How many begin() .. end() passes ran.
    int getPassCount() const { return passes_; }
    std::string getDumpText() const override;

    // The render texture that records visits now (null when none).
    static RenderTexture* current();
    // Called by Node::visit for the visited node and each visible descendant.
    void record(const Node* node);

    RenderTexture() = default;

private:
    Sprite* sprite_ = nullptr;       // child
    Texture2D* texture_ = nullptr;   // retained
    std::vector<DrawRecord> records_;
    bool recording_ = false;
    int passes_ = 0;
};

}  // namespace engine
