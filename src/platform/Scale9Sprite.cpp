/*
 * Keeps the numbers behind a stretchable picture: the texture rectangle, the cap insets inside it
 * and a content size that may differ from the rectangle's. The inset setters and getters translate
 * between edge distances and the stored centre rectangle, going through getEffectiveCapInsets so
 * that a zero rectangle acts as the middle third. Until setContentSize is called the size follows
 * the texture rectangle; afterwards it stays put.
 */
#include "platform/Scale9Sprite.h"

#include <sstream>

namespace engine::ui {

Scale9Sprite* Scale9Sprite::create() {
    return createWithInit<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return create(file, Rect(Vec2::ZERO, texture->getContentSize()), Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return createInitialized<Scale9Sprite>([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return create(file, Rect(Vec2::ZERO, texture->getContentSize()), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    if (s->initWithSpriteFrame(frame)) {
        // The sprite frame init takes no insets, so they are stored once it has succeeded.
        s->capInsets_ = capInsets;
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        // When the probe yields a sprite, an empty nine-slice carrying the insets is returned
        // instead of null, and its resourceName_ is not set here.
        Sprite* probe = Sprite::createWithSpriteFrameName(name);  // logs, or gives a placeholder
        if (!probe) return nullptr;
        Scale9Sprite* s = create();
        if (s) s->capInsets_ = capInsets;
        return s;
    }
    Scale9Sprite* s = createWithSpriteFrame(frame, capInsets);
    if (s) s->resourceName_ = name;
    return s;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    if (!Sprite::initWithFile(file, rect)) return false;
    capInsets_ = capInsets;
    return true;
}

Rect Scale9Sprite::getEffectiveCapInsets() const {
    if (!capInsets_.equals(Rect::ZERO)) return capInsets_;
    float w = rect_.size.width, h = rect_.size.height;
    // A 90 x 60 rectangle gives a centre at (30, 20) of size 30 x 20.
    return Rect(w / 3.0f, h / 3.0f, w / 3.0f, h / 3.0f);
}

// Moves the left edge and keeps the right one: width 90 with the default thirds and v = 10 gives
// right = 30 and a centre from 10, 50 wide. Nothing is clamped, so v + right above the width gives
// a negative width.
void Scale9Sprite::setInsetLeft(float v) {
    Rect r = getEffectiveCapInsets();
    float right = rect_.size.width - r.getMaxX();
    capInsets_ = Rect(v, r.origin.y, rect_.size.width - v - right, r.size.height);
}

void Scale9Sprite::setInsetRight(float v) {
    Rect r = getEffectiveCapInsets();
    capInsets_ = Rect(r.origin.x, r.origin.y, rect_.size.width - r.origin.x - v, r.size.height);
}

void Scale9Sprite::setInsetBottom(float v) {
    Rect r = getEffectiveCapInsets();
    // The origin is the lower edge, so the top inset is what remains above getMaxY.
    float top = rect_.size.height - r.getMaxY();
    capInsets_ = Rect(r.origin.x, v, r.size.width, rect_.size.height - v - top);
}

void Scale9Sprite::setInsetTop(float v) {
    Rect r = getEffectiveCapInsets();
    capInsets_ = Rect(r.origin.x, r.origin.y, r.size.width, rect_.size.height - r.origin.y - v);
}

float Scale9Sprite::getInsetLeft() const { return getEffectiveCapInsets().origin.x; }
float Scale9Sprite::getInsetBottom() const { return getEffectiveCapInsets().origin.y; }
float Scale9Sprite::getInsetRight() const { return rect_.size.width - getEffectiveCapInsets().getMaxX(); }
float Scale9Sprite::getInsetTop() const { return rect_.size.height - getEffectiveCapInsets().getMaxY(); }

void Scale9Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // Node's setter is called directly because the override here would set preferredSet_ and
    // freeze the size.
    if (!preferredSet_) Node::setContentSize(untrimmedSize);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) { Sprite::setSpriteFrame(frame); }

void Scale9Sprite::setContentSize(const Size& size) {
    preferredSet_ = true;
    Node::setContentSize(size);
}

std::string Scale9Sprite::getDumpText() const {
    std::ostringstream out;
    out << Sprite::getDumpText();
    // Prints the insets as set, so unset ones show as zeros and not as the middle third.
    Rect r = capInsets_;
    out << (out.tellp() > 0 ? " " : "") << "insets(" << r.origin.x << "," << r.origin.y << ","
        << r.size.width << "," << r.size.height << ")";
    return out.str();
}

}  // namespace engine::ui
