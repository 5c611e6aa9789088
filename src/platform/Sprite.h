// Sprites: a picture (texture) or a rectangle of one, and the batch node that groups sprites of
// one sheet. Nothing is drawn; the content size is the texture rectangle's size (or a frame's
// untrimmed size).
#pragma once

#include <string>

#include "platform/Node.h"
#include "platform/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (no texture, size zero); setTextureRect gives it a size.
    static Sprite* create();
    // From a picture file; null when it is missing or not a PNG, unless placeholders are on
    // (Config::setPlaceholderPictures), which give an empty sprite of size zero.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // From the sprite-frame cache; null when no such frame (placeholders: an empty sprite).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Changes the picture and shows it whole; a missing file leaves no texture and size zero
    // (placeholders: the empty placeholder).
    virtual void setTexture(const std::string& filename);
    // Changes the picture, keeping the texture rectangle (as the engine does).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }

    // The part of the texture shown; the content size becomes the rectangle's size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // Nothing changes when the cache has no such frame.
    virtual void setSpriteFrame(const std::string& frameName);
    // A new frame describing what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // The file or frame name the sprite was made from ("" for none).
    const std::string& getResourceName() const { return resourceName_; }
    std::string getDumpText() const override;

    Sprite();

protected:
    void assignTexture(Texture2D* texture);

    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    std::string resourceName_;
};

// Groups sprites of one sheet (drawn in one call on the device). Children are ordinary nodes here.
class SpriteBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 29;
    // Null when the picture is missing (placeholders: an empty texture).
    static SpriteBatchNode* create(const std::string& filename, ssize_t capacity = DEFAULT_CAPACITY);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, ssize_t capacity = DEFAULT_CAPACITY);
    ~SpriteBatchNode() override;

    bool initWithTexture(Texture2D* texture, ssize_t capacity);
    Texture2D* getTexture() const { return texture_; }
    ssize_t getCapacity() const { return capacity_; }
    std::string getDumpText() const override;

    SpriteBatchNode() = default;

protected:
    Texture2D* texture_ = nullptr;  // retained
    ssize_t capacity_ = DEFAULT_CAPACITY;
};

}  // namespace engine
