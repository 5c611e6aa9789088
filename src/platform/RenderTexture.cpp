/*
 * Records the nodes a visit passes instead of drawing them. begin() puts a texture on a shared
 * stack, Node::visit() adds a record to the texture on top, and end() takes it off again. begin()
 * alone keeps earlier records, while beginWithClear() drops them. The stack has no lock, so these
 * calls belong on one thread.
 */
#include "platform/RenderTexture.h"

#include <algorithm>

#include "platform/Sprite.h"
#include "platform/Texture.h"

namespace engine {

namespace {
// The render textures between begin() and end(), innermost last.
std::vector<RenderTexture*>& recordingStack() {
    static std::vector<RenderTexture*> stack;
    return stack;
}

// Clamps, then rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
uint8_t colourByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

// A visit draws nothing; it only feeds the render texture that is recording.
void Node::visit() {
    // An invisible node hides its whole subtree, as the children are not reached.
    if (!isVisible()) return;
    RenderTexture* target = RenderTexture::current();
    // The recording texture skips itself, and with that its own sprite.
    if (!target || target == this) return;
    target->record(this);
    for (Node* child : getChildren()) child->visit();
}

RenderTexture* RenderTexture::create(int width, int height) {
    return createInitialized<RenderTexture>([&](RenderTexture* rt) {
        return rt->initWithWidthAndHeight(width, height);
    });
}

RenderTexture::~RenderTexture() {
    auto& stack = recordingStack();
    // A texture destroyed between begin() and end() would otherwise leave a dangling pointer for
    // current().
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    if (texture_) texture_->release();
}

bool RenderTexture::initWithWidthAndHeight(int width, int height) {
    if (width < 1 || height < 1 || !Node::init()) return false;
    // The reference from new is kept by this object and dropped in the destructor, which also
    // covers a failure further down.
    texture_ = new Texture2D("<render texture>", std::string(), width, height, true);
    sprite_ = Sprite::createWithTexture(texture_);
    if (!sprite_) return false;
    setContentSize(Size(float(width), float(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setPosition(Vec2(width / 2.0f, height / 2.0f));
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    // A second begin() changes nothing, so a texture is on the stack at most once and passes_
    // counts it once.
    if (recording_) return;
    recording_ = true;
    ++passes_;
    recordingStack().push_back(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // The clear itself becomes the first record, so a clear followed by two nodes dumps as "3
    // drawn".
    records_.clear();
    DrawRecord rec;
    rec.className = "clear";
    rec.isClear = true;
    rec.clearColor = Color4B(colourByte(r), colourByte(g), colourByte(b), colourByte(a));
    records_.push_back(rec);
}

void RenderTexture::end() {
    if (!recording_) return;
    recording_ = false;
    auto& stack = recordingStack();
    // Removed by value, not popped, so the order of ending is free: with A begun before B, ending
    // A leaves B current.
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

RenderTexture* RenderTexture::current() {
    auto& stack = recordingStack();
    return stack.empty() ? nullptr : stack.back();
}

void RenderTexture::record(const Node* node) {
    DrawRecord rec;
    rec.className = node->getDumpClassName();
    rec.text = node->getDumpText();
    rec.tag = node->getTag();
    rec.position = node->getPosition();
    rec.size = node->getContentSize();
    rec.opacity = node->getOpacity();
    records_.push_back(std::move(rec));
}

std::string RenderTexture::getDumpText() const {
    return std::to_string(records_.size()) + " drawn";
}

}  // namespace engine
