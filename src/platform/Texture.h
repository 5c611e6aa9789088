// Pictures: textures (a picture file known by its size), the texture cache, sprite frames and the
// sprite-frame cache.
//
// Nothing is decoded or drawn. A texture is a PNG file whose width and height come from its IHDR
// header (platform/PngHeader.h). Names are resolved through FileUtils::fullPathForFilename (the
// writable directory first, then the packaged assets). A missing or unreadable picture answers
// null, as the engine does, unless Config::setPlaceholderPictures(true) is on: then it answers an
// empty placeholder texture of size zero, so that a build without art runs.
//
// Both caches are registered with Director::purgeCachedData, which drops every texture and frame
// that nothing else holds.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Path as it was asked for (e.g. "image/system/btn_ok.png") and the resolved file.
    const std::string& getPath() const { return path_; }
    const std::string& getFullPath() const { return fullPath_; }
    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    Size getContentSizeInPixels() const { return getContentSize(); }
    bool isPlaceholder() const { return placeholder_; }

    // Stored only.
    void setAntiAliasTexParameters() {}
    void setAliasTexParameters() {}

    Texture2D(std::string path, std::string fullPath, int width, int height, bool placeholder);

private:
    std::string path_;
    std::string fullPath_;
    int width_ = 0;
    int height_ = 0;
    bool placeholder_ = false;
};

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of a picture file, loaded once per resolved path. Null when the file is missing
    // or not a PNG (unless placeholders are on). The cache holds one reference.
    Texture2D* addImage(const std::string& path);
    // The cached texture for a name or resolved path; null when not loaded.
    Texture2D* getTextureForKey(const std::string& key) const;
    // Why the last failed addImage failed ("not found", "not a PNG file", ...).
    const std::string& getLastError() const { return lastError_; }

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    std::string getCachedTextureInfo() const;

private:
    TextureCache();
    std::unordered_map<std::string, Texture2D*> textures_;  // by resolved path (or "?" + name for placeholders)
    std::string lastError_;
    // Names whose failure was logged since the resource folders last changed: each once.
    std::set<std::string> loggedFailures_;
    unsigned loggedGeneration_ = 0;
};

// A rectangle of a texture, optionally rotated in the sheet, with its untrimmed size and offset.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& s) { originalSize_ = s; }
    SpriteFrame* clone() const;

    SpriteFrame() = default;
    void setTexture(Texture2D* texture);
    void set(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds the frames of a sprite-sheet property list ("frames" dictionary in the formats 0 to 3
    // written by sheet packers, "metadata"/"textureFileName" naming the sheet picture). Without a
    // texture name the picture is the list's path with ".png" for ".plist". A missing list or
    // picture adds nothing (and answers false).
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeUnusedSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache();
    std::unordered_map<std::string, SpriteFrame*> frames_;                  // retained
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;  // plist -> names
};

// Parses "{x,y}" / "{{x,y},{w,h}}" as sprite sheets write them; malformed text gives zeros.
Vec2 pointFromString(const std::string& s);
Size sizeFromString(const std::string& s);
Rect rectFromString(const std::string& s);

}  // namespace engine
