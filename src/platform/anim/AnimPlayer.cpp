/*
 * Keeps a registry of named animation data and plays clips by turning elapsed time into frame
 * numbers; nothing is drawn here. addData registers a file and reads clip lengths from a JSON file
 * beside it. A player picks its data with setData, and play copies the clip, so later registry
 * changes do not affect a running animation. AnimPlayerNode owns a player and passes it the
 * scheduled updates. Calls are also written to the manager's log.
 */
#include "platform/anim/AnimPlayer.h"

#include <algorithm>
#include <cmath>

#include <rapidjson/document.h>

#include "platform/FileUtils.h"
#include "platform/Log.h"

namespace engine {

namespace {

// Drops the folders and the last extension only: "anims/hero.v2.ssbp" gives "hero.v2".
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Reads clip lengths, given as a plain frame count or an object. With a file fps of 60, walk: 24
// becomes 24 frames at 60, and run: {frames: 12, fps: 20} keeps its own 20. A missing or
// unreadable file gives an empty map, and the data is still registered.
std::map<std::string, AnimClip> readSideFile(const std::string& fullPath) {
    std::map<std::string, AnimClip> out;
    auto* fu = FileUtils::getInstance();
    std::string sidePath = fullPath + ".anims.json";
    if (!fu->isFileExist(sidePath)) return out;
    std::string text = fu->getStringFromFile(sidePath);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        engine::log("animation information unreadable: %s", sidePath.c_str());
        return out;
    }
    int fps = 30;
    // Only positive rates are taken, because update divides by the rate.
    if (doc.HasMember("fps") && doc["fps"].IsInt() && doc["fps"].GetInt() > 0) fps = doc["fps"].GetInt();
    if (!doc.HasMember("animations") || !doc["animations"].IsObject()) return out;
    for (auto it = doc["animations"].MemberBegin(); it != doc["animations"].MemberEnd(); ++it) {
        AnimClip clip;
        clip.fps = fps;
        if (it->value.IsInt()) {
            // A negative count becomes 0, which the player treats as a clip that ends on its first
            // update.
            clip.frames = std::max(0, it->value.GetInt());
        } else if (it->value.IsObject()) {
            const auto& o = it->value;
            if (o.HasMember("frames") && o["frames"].IsInt()) clip.frames = std::max(0, o["frames"].GetInt());
            if (o.HasMember("fps") && o["fps"].IsInt() && o["fps"].GetInt() > 0) clip.fps = o["fps"].GetInt();
        } else {
            continue;
        }
        out[it->name.GetString()] = clip;
    }
    return out;
}

}  // namespace

// ----- resource manager ------------------------------------------------------------------------

AnimResourceManager* AnimResourceManager::getInstance() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static AnimResourceManager* instance = new AnimResourceManager();
    return instance;
}

void AnimResourceManager::platformInit() { getInstance()->log_.add("platformInit"); }

std::string AnimResourceManager::addData(const std::string& ssbpPath, const std::string& imageBaseDir,
                                         const std::string& dataName, bool overwrite) {
    auto* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(ssbpPath);
    std::string name = dataName.empty() ? baseName(ssbpPath) : dataName;
    // Checked before the registry, so a missing file answers "" even when the name is already
    // registered.
    if (full.empty() || !fu->isFileExist(full)) {
        log_.add("addData", {Value(ssbpPath), Value(imageBaseDir), Value(dataName), Value(overwrite)}, Value(""));
        return "";
    }
    // The existing path and clips stay, and the caller still gets a name it can use.
    if (projects_.count(name) && !overwrite) {
        log_.add("addData", {Value(ssbpPath), Value(imageBaseDir), Value(dataName), Value(overwrite)}, Value(name));
        return name;
    }
    projects_[name] = Project{ssbpPath, readSideFile(full)};
    log_.add("addData", {Value(ssbpPath), Value(imageBaseDir), Value(dataName), Value(overwrite)}, Value(name));
    return name;
}

void AnimResourceManager::removeData(const std::string& dataName) {
    log_.add("removeData", {Value(dataName)});
    // Clips given through defineAnimation stay in defined_ and apply again once the name is
    // registered anew.
    projects_.erase(dataName);
}

void AnimResourceManager::removeAllData() {
    log_.add("removeAllData");
    projects_.clear();
}

bool AnimResourceManager::isDataKeyExists(const std::string& dataName) const { return projects_.count(dataName) != 0; }

std::vector<std::string> AnimResourceManager::dataNames() const {
    std::vector<std::string> out;
    for (const auto& [name, p] : projects_) out.push_back(name);
    return out;
}

std::string AnimResourceManager::pathOf(const std::string& dataName) const {
    auto it = projects_.find(dataName);
    return it == projects_.end() ? std::string() : it->second.path;
}

std::optional<AnimClip> AnimResourceManager::findAnimation(const std::string& dataName,
                                                           const std::string& animName) const {
    auto p = projects_.find(dataName);
    if (p == projects_.end()) return std::nullopt;
    // Clips from defineAnimation win over those of the side file, but count only while the data
    // itself is registered.
    auto d = defined_.find(dataName);
    if (d != defined_.end()) {
        auto a = d->second.find(animName);
        if (a != d->second.end()) return a->second;
    }
    auto a = p->second.animations.find(animName);
    if (a != p->second.animations.end()) return a->second;
    return std::nullopt;
}

void AnimResourceManager::defineAnimation(const std::string& dataName, const std::string& animName, int frames,
                                          int fps) {
    // May run before addData, since it does not look at the registry. A rate of 0 or less becomes
    // 30.
    defined_[dataName][animName] = AnimClip{std::max(0, frames), fps > 0 ? fps : 30};
}

void AnimResourceManager::resetForTests() {
    projects_.clear();
    defined_.clear();
    log_.clear();
}

// ----- player ----------------------------------------------------------------------------------

AnimPlayer::AnimPlayer(AnimResourceManager* resources)
    : resources_(resources ? resources : AnimResourceManager::getInstance()) {}

bool AnimPlayer::setData(const std::string& dataName) {
    bool ok = resources_->isDataKeyExists(dataName);
    resources_->log().add("player.setData", {Value(dataName)}, Value(ok));
    // On failure the player keeps its earlier data name.
    if (!ok) {
        engine::log("animation data not registered: %s", dataName.c_str());
        return false;
    }
    dataName_ = dataName;
    return true;
}

void AnimPlayer::play(const std::string& animName, int loop, int startFrame) {
    resources_->log().add("player.play", {Value(dataName_), Value(animName), Value(loop), Value(startFrame)});
    auto clip = resources_->findAnimation(dataName_, animName);
    if (!clip) engine::log("animation unknown: %s of %s; it ends at once", animName.c_str(), dataName_.c_str());
    animName_ = animName;
    // An unknown clip gets zero frames, so the next update ends it and the end callback still
    // runs; callers waiting for the end are not left hanging.
    clip_ = clip.value_or(AnimClip{0, 30});
    // 0 means repeat without end, and negative values are turned into it; 2 plays the clip twice.
    loop_ = std::max(0, loop);
    loopsDone_ = 0;
    // The inner max keeps the upper bound at 0 for an empty clip, as std::clamp must not get a
    // bound of -1 below its lower one.
    startFrame_ = std::clamp(startFrame, 0, std::max(0, clip_.frames - 1));
    frame_ = startFrame_;
    elapsedUs_ = 0;
    playing_ = true;
    paused_ = false;
}

void AnimPlayer::stop() {
    resources_->log().add("player.stop", {Value(animName_)});
    // Stopping does not run the end callback, and the current frame stays.
    playing_ = false;
    paused_ = false;
}

void AnimPlayer::pause() { paused_ = true; }
void AnimPlayer::resume() { paused_ = false; }

void AnimPlayer::setFrameNo(int frame) {
    frame_ = std::clamp(frame, 0, std::max(0, clip_.frames - 1));
    // Time is counted from startFrame_, so the jump moves that origin and clears the elapsed time.
    // Finished passes and the playing state are kept.
    startFrame_ = frame_;
    elapsedUs_ = 0;
}

void AnimPlayer::update(float dt) {
    if (!playing_ || paused_) return;
    // Time is summed in whole microseconds, so the running total gathers no floating-point error:
    // 0.5 s with a step_ of 2 adds 1000000.
    auto stepUs = static_cast<long long>(std::llround(static_cast<double>(dt) * static_cast<double>(step_) * 1e6));
    if (stepUs < 0) stepUs = 0;
    elapsedUs_ += stepUs;
    bool ended = false;
    if (clip_.frames <= 0) {
        ended = true;
    } else {
        // One long step may cross several passes, hence the loop. For 10 frames at 25 fps, 500000
        // us gives position 12; taking off a pass of 400000 leaves 100000, which is frame 2.
        for (;;) {
            long long framesRun = elapsedUs_ * clip_.fps / 1000000;  // whole frames since startFrame_
            long long pos = startFrame_ + framesRun;
            if (pos < clip_.frames) {
                frame_ = static_cast<int>(pos);
                break;
            }
            // One pass is over.
            ++loopsDone_;
            // An endless loop_ of 0 never gets in here; a counted one stops on the last frame
            // instead of wrapping.
            if (loop_ > 0 && loopsDone_ >= loop_) {
                frame_ = clip_.frames - 1;
                ended = true;
                break;
            }
            // Rounded up to the first microsecond at which the pass counts as over: 10 frames at
            // 30 fps need 333334. It is at least 1, so the loop always moves on.
            long long passUs = (static_cast<long long>(clip_.frames - startFrame_) * 1000000 + clip_.fps - 1) / clip_.fps;
            elapsedUs_ = std::max(0LL, elapsedUs_ - passUs);
            // The start frame shortens the first pass only; later ones run from 0.
            startFrame_ = 0;
        }
    }
    if (!ended) return;
    // Cleared before the callback, so a play() made inside it is not undone. Nothing of the player
    // is touched after the callback returns.
    playing_ = false;
    resources_->log().add("player.end", {Value(animName_)});
    if (onEnd_) {
        auto cb = onEnd_;  // the callback may replace itself
        cb(this);
    }
}

// ----- node ------------------------------------------------------------------------------------

AnimPlayerNode* AnimPlayerNode::create(AnimResourceManager* resources) {
    auto* node = new AnimPlayerNode();
    // Only a node that initialised goes to the autorelease pool; a failed one is deleted directly.
    if (node->init(resources)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool AnimPlayerNode::init(AnimResourceManager* resources) {
    if (!Node::init()) return false;
    player_ = std::make_unique<AnimPlayer>(resources);
    scheduleUpdate();
    return true;
}

void AnimPlayerNode::update(float dt) {
    // The end callback may remove this node from its parent: keep it alive until the update ends.
    RefPtr<AnimPlayerNode> keep(this);
    if (player_) player_->update(dt);
}

std::string AnimPlayerNode::getDumpText() const {
    if (!player_) return {};
    // Gives text such as "walk frame 3".
    return player_->getPlayAnimeName() + " frame " + std::to_string(player_->getFrameNo());
}

}  // namespace engine
