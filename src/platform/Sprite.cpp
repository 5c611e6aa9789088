/*
 * Gives a node a picture: a texture, the part of it to show, and a content size taken from that
 * part or from the frame's untrimmed size. The ways of creating a sprite lead to assignTexture,
 * which manages the counted texture reference, and to setTextureRect, which stores the part and
 * sets the size. A name for the picture is kept alongside for the dump text. The batch node at the
 * end holds a texture reference and a capacity in the same manner.
 */
#include "platform/Sprite.h"

#include "platform/Config.h"
#include "platform/Log.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() {
    // Gives back the reference taken in assignTexture.
    if (texture_) texture_->release();
}

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return createInitialized<Sprite>([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createInitialized<Sprite>([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createInitialized<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return createInitialized<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createInitialized<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        // With placeholder pictures on, an unknown name still yields a sprite, without a texture
        // but carrying the name for the dump. Otherwise the miss is logged and the caller gets
        // null, so the result must be checked.
        if (!Config::isPlaceholderPictures()) {
            engine::log("sprite frame \"%s\": not in the frame cache", frameName.c_str());
            return nullptr;
        }
        Sprite* s = create();
        if (s) s->resourceName_ = frameName;
        return s;
    }
    Sprite* s = createWithSpriteFrame(frame);
    // Creating from a frame does not set a name, so it is added here.
    if (s) s->resourceName_ = frameName;
    return s;
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture || !init()) return false;
    assignTexture(texture);
    // Loading from a file sets the name beforehand, and that name wins. The texture's path only
    // fills in when none was given.
    if (resourceName_.empty()) resourceName_ = texture->getPath();
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    resourceName_ = filename;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return false;
    resourceName_ = filename;
    return initWithTexture(texture, rect, false);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture() || !init()) return false;
    // setSpriteFrame assigns the same texture again, which assignTexture turns into a no-op.
    assignTexture(frame->getTexture());
    setSpriteFrame(frame);
    return true;
}

// The only place where a sprite's texture_ changes, so each reference taken is matched by one
// release. Null is allowed and drops the current texture.
void Sprite::assignTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

// If loading fails, the sprite loses its old picture: texture, name and rectangle are cleared and
// the content size becomes zero.
void Sprite::setTexture(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    assignTexture(texture);
    resourceName_ = texture ? filename : std::string();
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

// Swaps the texture but keeps the rectangle and content size, so a caller whose new texture has
// another layout must set the rectangle too.
void Sprite::setTexture(Texture2D* texture) {
    assignTexture(texture);
    if (texture) resourceName_ = texture->getPath();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The content size comes from untrimmedSize, not from the rectangle. A 64x64 picture trimmed to
// 40x30 still measures 64x64, so anchor and layout hold steady when frames change.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Keeps the frame alive until its offset, rectangle and size have been read, even if the calls
    // in between release it elsewhere.
    RefPtr<SpriteFrame> keep(frame);
    assignTexture(frame->getTexture());
    frameOffset_ = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the current picture and its name untouched.
    if (!frame) return;
    setSpriteFrame(frame);
    resourceName_ = frameName;
}

// Describes the current state as a frame; the frame given to setSpriteFrame is not stored, so
// compare with isFrameDisplayed rather than by pointer.
SpriteFrame* Sprite::getSpriteFrame() const {
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, frameOffset_, getContentSize());
}

// Compares texture and rectangle only; rotation, offset and original size are ignored.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_;
}

std::string Sprite::getDumpText() const {
    // Without a name the text stays empty, even if a texture is set.
    if (resourceName_.empty()) return {};
    std::string out = "\"" + resourceName_ + "\"";
    if (texture_ && texture_->isPlaceholder()) out += " (placeholder)";
    return out;
}

// ---- SpriteBatchNode ---------------------------------------------------------------------------

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, ssize_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, ssize_t capacity) {
    return createInitialized<SpriteBatchNode>([&](SpriteBatchNode* b) {
        return b->initWithTexture(texture, capacity);
    });
}

SpriteBatchNode::~SpriteBatchNode() {
    if (texture_) texture_->release();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, ssize_t capacity) {
    if (!texture || !Node::init()) return false;
    // Matched by the release in the destructor.
    texture->retain();
    texture_ = texture;
    // Zero or a negative capacity selects the default.
    capacity_ = capacity > 0 ? capacity : DEFAULT_CAPACITY;
    return true;
}

std::string SpriteBatchNode::getDumpText() const {
    return texture_ ? "\"" + texture_->getPath() + "\"" : std::string();
}

}  // namespace engine
