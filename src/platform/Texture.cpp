/*
 * Turns picture names into reference-counted textures, and sprite-sheet lists into named frames
 * that point into those textures. Both caches live for the whole process and own one reference to
 * each entry, so a count of 1 means that nobody else holds it. A frame retains its texture, which
 * is why frames have to be dropped before their textures can count as unused. Loading a sheet
 * resolves the list, fetches its picture through the texture cache, reads each frame by the list's
 * format and records which names the sheet added. Pointers handed out are borrowed: whoever keeps
 * one must retain it.
 */
#include "platform/Texture.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Log.h"
#include "platform/PngHeader.h"
#include "platform/Value.h"

namespace engine {

// ---- Texture2D ---------------------------------------------------------------------------------

Texture2D::Texture2D(std::string path, std::string fullPath, int width, int height, bool placeholder)
    : path_(std::move(path)), fullPath_(std::move(fullPath)), width_(width), height_(height),
      placeholder_(placeholder) {}

// ---- TextureCache ------------------------------------------------------------------------------

TextureCache* TextureCache::getInstance() {
    // Never deleted, so the `this` captured by the purge hook stays valid until the process ends.
    static TextureCache* cache = new TextureCache();
    return cache;
}

TextureCache::TextureCache() {
    Director::getInstance()->addPurgeHook([this] { removeUnusedTextures(); });
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // Cleared before anything else, so a cache hit does not leave the error of an earlier call
    // behind.
    lastError_.clear();
    std::string full = path.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(path);
    PngHeader header;
    if (full.empty()) {
        header.error = "not found";
    } else {
        // Keyed by the resolved file, so two names that lead to one file share a texture; its
        // getPath() keeps the name that was asked for first.
        auto it = textures_.find(full);
        if (it != textures_.end()) return it->second;
        header = readPngHeaderFromFile(full);
        // A file that resolves but cannot be opened is reported in the same words as a name that
        // does not resolve.
        if (header.error == "cannot open") header.error = "not found";
    }
    if (header.ok) {
        auto* texture = new Texture2D(path, full, header.width, header.height, false);
        // No retain here: the reference the object is born with becomes the cache's.
        textures_[full] = texture;
        return texture;
    }
    // Set in placeholder mode too, so there a non-null result can come with an error text.
    lastError_ = header.error;
    if (!Config::isPlaceholderPictures()) {
        // Once per name until the resource folders change, not once per sprite that asks.
        const unsigned generation = FileUtils::getInstance()->cacheGeneration();
        if (generation != loggedGeneration_) {
            loggedFailures_.clear();
            loggedGeneration_ = generation;
        }
        // insert() reports true just for a name not yet in the set, so testing and recording are
        // one step.
        if (loggedFailures_.insert(path).second) engine::log("picture \"%s\": %s", path.c_str(), header.error.c_str());
        return nullptr;
    }
    // The "?" keeps placeholders apart from resolved paths. If the file turns up later, addImage
    // finds no entry under its full path and loads the real picture, while holders of the
    // placeholder keep that one.
    std::string key = "?" + path;
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    auto* texture = new Texture2D(path, std::string(), 0, 0, true);
    textures_[key] = texture;
    return texture;
}

// Tries the key as it stands, then as a name to resolve, then as a placeholder, so a real texture
// wins over a placeholder of the same name. Loads nothing.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (!full.empty()) {
        it = textures_.find(full);
        if (it != textures_.end()) return it->second;
    }
    it = textures_.find("?" + key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // Searched by pointer, because a placeholder has no full path that would lead back to its key.
    // A texture that is not in the cache is not released.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) { removeTexture(getTextureForKey(key)); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Just the cache's own reference is left, so release() deletes the texture; erase() then
        // yields the next valid position.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Moved out first, so the cache is already empty while the textures are released. A texture
    // retained elsewhere lives on, but a later addImage of its file makes a second object.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& kv : all) kv.second->release();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::ostringstream out;
    // In the order of their keys, as the listing has always been.
    std::vector<std::pair<std::string, Texture2D*>> sorted(textures_.begin(), textures_.end());
    // The hash map has no order of its own. Sorting is by key while the line prints the path as
    // asked for, so the printed names need not look sorted.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& kv : sorted)
        out << "\"" << kv.second->getPath() << "\" " << kv.second->getPixelsWide() << "x"
            << kv.second->getPixelsHigh() << " refs " << kv.second->getReferenceCount() << "\n";
    out << "textures: " << textures_.size() << "\n";
    return out.str();
}

// ---- SpriteFrame -------------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: no offset, and the original size is that of the rectangle.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->set(rect, rotated, offset, originalSize);
    // The caller gets a frame without owning it; one that nobody retains goes when the autorelease
    // pool is drained.
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() {
    if (texture_) texture_->release();
}

void SpriteFrame::setTexture(Texture2D* texture) {
    // Retain before release: if the frame already holds this texture by its last reference, the
    // other order would delete it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void SpriteFrame::set(const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
}

// The copy shares the texture, with a reference of its own, and is autoreleased like any created
// frame.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_);
}

// ---- sheet text forms --------------------------------------------------------------------------

namespace {

// Collects runs of number characters; any other character ends a run. "{{2,4},{30,16}}" gives 2,
// 4, 30, 16. Braces are not checked, so the callers judge the text by the count of numbers alone.
std::vector<float> numbersIn(const std::string& s) {
    std::vector<float> out;
    std::string cur;
    auto flush = [&] {
        if (!cur.empty()) {
            out.push_back(std::strtof(cur.c_str(), nullptr));
            cur.clear();
        }
    };
    for (char c : s) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == '+' || c == 'e' || c == 'E') cur += c;
        else flush();
    }
    // A number that ends the text has no character after it to close its run.
    flush();
    return out;
}

}  // namespace

Vec2 pointFromString(const std::string& s) {
    auto n = numbersIn(s);
    // Exactly two numbers are needed: "{3}" and "{1,2,3}" both give zero.
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

Size sizeFromString(const std::string& s) {
    auto n = numbersIn(s);
    return n.size() == 2 ? Size(n[0], n[1]) : Size::ZERO;
}

Rect rectFromString(const std::string& s) {
    auto n = numbersIn(s);
    return n.size() == 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

// ---- SpriteFrameCache --------------------------------------------------------------------------

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();
    return cache;
}

SpriteFrameCache::SpriteFrameCache() {
    // Frames hold their textures: drop the frames first, then the textures they freed.
    Director::getInstance()->addPurgeHook([this] {
        removeUnusedSpriteFrames();
        TextureCache::getInstance()->removeUnusedTextures();
    });
}

// Works out the picture's path, then leaves the loading to the other overload, which reads the
// list again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    if (full.empty()) {
        engine::log("sprite frames \"%s\": not found", plist.c_str());
        return false;
    }
    ValueMap dict = fu->getValueMapFromFile(full);
    std::string texturePath;
    auto meta = dict.find("metadata");
    if (meta != dict.end()) {
        const ValueMap& m = meta->second.asValueMap();
        auto t = m.find("textureFileName");
        if (t != m.end()) texturePath = t->second.asString();
    }
    if (!texturePath.empty()) {
        // The sheet picture lies beside its list.
        auto slash = plist.find_last_of('/');
        // A bare picture name gets the list's folder: "ui/a.plist" with "a.png" gives "ui/a.png".
        // A name with a slash of its own is used as written.
        if (slash != std::string::npos && texturePath.find('/') == std::string::npos)
            texturePath = plist.substr(0, slash + 1) + texturePath;
    } else {
        // Without a texture name, "ui/a.plist" becomes "ui/a.png".
        texturePath = plist;
        auto dot = texturePath.find_last_of('.');
        if (dot != std::string::npos) texturePath.erase(dot);
        texturePath += ".png";
    }
    return addSpriteFramesWithFile(plist, texturePath);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // Sheets are known by the name as passed, not by the resolved path, and a loaded one is not
    // read again even when another picture is named.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(plist);
    ValueMap dict = full.empty() ? ValueMap() : fu->getValueMapFromFile(full);
    auto framesIt = dict.find("frames");
    if (framesIt == dict.end()) {
        engine::log("sprite frames \"%s\": not found or without frames", plist.c_str());
        return false;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    // Leaves before framesOfFile_ is touched, so the sheet does not count as loaded and can be
    // tried again.
    if (!texture) return false;
    int format = 0;
    auto meta = dict.find("metadata");
    if (meta != dict.end()) {
        const ValueMap& m = meta->second.asValueMap();
        auto f = m.find("format");
        if (f != m.end()) format = f->second.asInt();
    }
    // Creating this entry is what marks the sheet as loaded, even if all its frame names turn out
    // to be taken.
    std::vector<std::string>& names = framesOfFile_[plist];
    for (const auto& kv : framesIt->second.asValueMap()) {
        const ValueMap& fd = kv.second.asValueMap();
        // A missing key gives null here, which the helpers below turn into an empty string, 0 or
        // false.
        auto get = [&fd](const char* key) -> const Value* {
            auto it = fd.find(key);
            return it == fd.end() ? nullptr : &it->second;
        };
        auto str = [&](const char* key) { const Value* v = get(key); return v ? v->asString() : std::string(); };
        auto num = [&](const char* key) { const Value* v = get(key); return v ? v->asFloat() : 0.0f; };
        auto flag = [&](const char* key) { const Value* v = get(key); return v ? v->asBool() : false; };
        Rect rect;
        Vec2 offset;
        Size original;
        bool rotated = false;
        if (format == 0) {
            rect = Rect(num("x"), num("y"), num("width"), num("height"));
            offset = Vec2(num("offsetX"), num("offsetY"));
            original = Size(num("originalWidth"), num("originalHeight"));
        } else if (format == 1 || format == 2) {
            // Formats 1 and 2 hold their geometry as text; the rotated flag counts in format 2
            // alone.
            rect = rectFromString(str("frame"));
            rotated = format == 2 && flag("rotated");
            offset = pointFromString(str("offset"));
            original = sizeFromString(str("sourceSize"));
        } else {
            Size spriteSize = sizeFromString(str("spriteSize"));
            Rect textureRect = rectFromString(str("textureRect"));
            // The size comes from spriteSize when its width is positive, otherwise from
            // textureRect: "{{2,2},{10,20}}" without a spriteSize gives a 10x20 frame at (2,2).
            rect = Rect(textureRect.origin, spriteSize.width > 0 ? spriteSize : textureRect.size);
            rotated = flag("textureRotated");
            offset = pointFromString(str("spriteOffset"));
            original = sizeFromString(str("spriteSourceSize"));
        }
        // Without a usable original size the frame is taken as untrimmed.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        if (frames_.count(kv.first)) continue;  // the first sheet that names a frame keeps it
        auto* frame = SpriteFrame::createWithTexture(texture, rect, rotated, offset, original);
        // The new frame is autoreleased, so the cache needs a reference of its own.
        frame->retain();
        frames_[kv.first] = frame;
        // Only names this sheet really added are listed, so removing it leaves frames that came
        // from an earlier sheet alone.
        names.push_back(kv.first);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Replaces a frame of the same name, unlike sheet loading. Retaining first keeps a frame alive
    // that is added again under its own name.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) it->second->release();
    frames_[name] = frame;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return framesOfFile_.count(plist) > 0;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* f = it->second;
    frames_.erase(it);
    f->release();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it == framesOfFile_.end()) return;
    // Removal by name changes frames_ only, so the list walked here stays as it is; names already
    // gone are skipped.
    for (const auto& name : it->second) removeSpriteFrameByName(name);
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    auto all = std::move(frames_);
    frames_.clear();
    // Forgetting the sheets as well lets them be loaded afresh.
    framesOfFile_.clear();
    for (auto& kv : all) kv.second->release();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // Names whose frames are gone leave their sheet's list. A sheet with no names left is
    // forgotten, so the next request reads it again.
    for (auto it = framesOfFile_.begin(); it != framesOfFile_.end();) {
        auto& names = it->second;
        names.erase(std::remove_if(names.begin(), names.end(),
                                   [this](const std::string& n) { return frames_.count(n) == 0; }),
                    names.end());
        it = names.empty() ? framesOfFile_.erase(it) : std::next(it);
    }
}

}  // namespace engine
