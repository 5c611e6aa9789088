/*
 * Simulates a cue-based sound library without producing sound. Once the library is initialized,
 * cue sheets are loaded, a player is pointed at a cue, and starting it looks the cue up and
 * creates a playback record that copies the player's settings. A frame hook takes each record
 * through preparation and playing, and removes it when its time reaches the cue's length. All
 * state sits in one shared object, and a player's status follows only its most recent playback.
 * Sheets without cue information accept whatever cue is asked for, and failed lookups or loads are
 * reported through the error callback.
 */
#include "platform/audio/SoundMiddleware.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <rapidjson/document.h>

#include "platform/FileUtils.h"
#include "platform/MainThread.h"

namespace engine {

namespace {

// One loaded cue sheet. The path is kept as the caller gave it, because cues from defineCue() are
// matched by that same string.
struct Sheet {
    int handle = 0;
    std::string acbPath;
    std::string awbPath;
    // True even when the side file lists no cues; this flag, not the size of the list, decides
    // whether the sheet is open.
    bool hasSideFile = false;
    std::vector<CueInfo> sideCues;
};

// One started cue, with its own copies of the cue and of the player's settings, so later changes
// on the player do not reach it.
struct PlaybackRec {
    // Not owned. Playbacks of a player have to be removed before the player is destroyed, because
    // tick() follows this pointer.
    SoundPlayer* player = nullptr;
    int sheet = 0;
    CueInfo cue;
    int64_t startMs = 0;
    int64_t elapsedUs = 0;
    // Ticks of preparation still to run; the play position stands still until they are used up.
    int prepLeft = 0;
    bool paused = false;
    PlaybackStatus status = PlaybackStatus::Prep;
    float volume = 1.0f;
    int priority = 0;
};

// The whole state of the library. Some of it, such as defined cues, the error callback and the
// counters, outlives finalize() and is reset only by resetForTests().
struct Middleware {
    bool initialized = false;
    std::function<void(const std::string&)> errorCallback;
    // One counter serves streaming buffers, voice pools and cue sheets, so a handle is unique
    // across all three. It starts at 1 because 0 means failure.
    int nextHandle = 1;
    std::set<int> streamBuffers;
    std::map<int, VoicePoolConfig> pools;
    std::vector<std::unique_ptr<SoundPlayer>> players;
    std::string project;
    // The order matters: a search over all sheets takes the first one that answers.
    std::vector<Sheet> sheets;  // load order
    std::map<int, PlaybackRec> playbacks;
    int nextPlayback = 1;
    std::map<std::string, float> categories;
    bool outputRunning = true;
    bool meterAttached = false;
    std::array<float, 8> testLevels{};
    bool estimatorOn = false;
    LatencyEstimate testEstimate{LatencyEstimatorStatus::Done, 40.0f};
    std::map<std::string, std::vector<CueInfo>> definedCues;  // by ".acb" path as given
    int prepareFrames = 0;
    int hookId = 0;
    int contexts = 0;
    CallLog log;
};

Middleware& mw() {
    static Middleware m;
    return m;
}

// Posted instead of called directly, so the callback does not run in the middle of the failing
// operation. The callback is copied, so a message already posted still goes to the one that was
// set when the error arose.
void reportError(const std::string& message) {
    auto cb = mw().errorCallback;
    if (cb) MainThread::post([cb, message] { cb(message); });
}

// Answers the full path, or an empty string when the path is empty, cannot be resolved or names no
// existing file.
std::string resolveExisting(const std::string& path) {
    if (path.empty()) return {};
    auto* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (full.empty() || !fu->isFileExist(full)) return {};
    return full;
}

// Reads "<acb>.cues.json"; false when there is no side file. A damaged side file counts as none
// (the sheet is then open) and is reported through the error callback.
bool readSideFile(const std::string& acbFullPath, std::vector<CueInfo>& out) {
    auto* fu = FileUtils::getInstance();
    std::string sidePath = acbFullPath + ".cues.json";
    if (!fu->isFileExist(sidePath)) return false;
    std::string text = fu->getStringFromFile(sidePath);
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        reportError("cue information unreadable: " + sidePath);
        return false;
    }
    // Two layouts are accepted: a bare array of cues, or an object with the array under "cues".
    const rapidjson::Value* list = nullptr;
    if (doc.IsArray()) {
        list = &doc;
    } else if (doc.IsObject() && doc.HasMember("cues") && doc["cues"].IsArray()) {
        list = &doc["cues"];
    } else {
        reportError("cue information has no cue list: " + sidePath);
        return false;
    }
    // Position in the list, used as the cue id when an item gives none. Items that are not objects
    // are skipped but still counted: for a cue, a number and another cue, the default ids are 0
    // and 2.
    int index = 0;
    for (const auto& item : list->GetArray()) {
        if (!item.IsObject()) {
            ++index;
            continue;
        }
        CueInfo cue;
        if (item.HasMember("name") && item["name"].IsString()) cue.name = item["name"].GetString();
        cue.id = index;
        if (item.HasMember("id") && item["id"].IsInt()) cue.id = item["id"].GetInt();
        // Fractions of a millisecond are cut off (1500.9 becomes 1500) and any negative length
        // becomes -1, which tick() treats as having no end.
        if (item.HasMember("length") && item["length"].IsNumber()) {
            double len = item["length"].GetDouble();
            cue.lengthMs = len < 0 ? -1 : static_cast<int64_t>(len);
        }
        out.push_back(std::move(cue));
        ++index;
    }
    // Reached for an empty list as well; such a sheet is not open and, unless cues are defined for
    // it, finds nothing.
    return true;
}

// Builds the list on each call from the side file's cues and those defined for the path. A defined
// cue replaces the first one that shares its name or its id, so defining "b" with id 3 also
// replaces a side file cue "a" with id 3; without a match it is appended.
std::vector<CueInfo> cuesOf(const Sheet& sheet) {
    std::vector<CueInfo> cues = sheet.sideCues;
    auto it = mw().definedCues.find(sheet.acbPath);
    if (it != mw().definedCues.end()) {
        for (const auto& d : it->second) {
            auto same = std::find_if(cues.begin(), cues.end(),
                                     [&](const CueInfo& c) { return c.name == d.name || c.id == d.id; });
            if (same != cues.end())
                *same = d;
            else
                cues.push_back(d);
        }
    }
    return cues;
}

// An open sheet has no cue information from either source and accepts any cue. Defining a single
// cue for its path closes it, and from then on only defined cues are found.
bool isOpen(const Sheet& sheet) {
    return !sheet.hasSideFile && mw().definedCues.count(sheet.acbPath) == 0;
}

// Handle 0 searches all sheets in load order. An open sheet answers at once with openAnswer, so it
// hides every sheet loaded after it: with an open sheet loaded first, a cue listed in the second
// sheet is still answered by the first.
template <typename Match>
std::optional<std::pair<int, CueInfo>> searchCue(int sheetHandle, Match match, CueInfo openAnswer) {
    for (const auto& sheet : mw().sheets) {
        if (sheetHandle != 0 && sheet.handle != sheetHandle) continue;
        if (isOpen(sheet)) return std::make_pair(sheet.handle, openAnswer);
        for (const auto& cue : cuesOf(sheet))
            if (match(cue)) return std::make_pair(sheet.handle, cue);
    }
    return std::nullopt;
}

// On an open sheet the answer carries the requested name and id -1, as no real id is known.
std::optional<std::pair<int, CueInfo>> searchByName(int sheet, const std::string& name) {
    CueInfo open;
    open.name = name;
    open.id = -1;
    return searchCue(sheet, [&](const CueInfo& c) { return c.name == name; }, open);
}

// On an open sheet the answer carries the id and no name; defineCue() relies on the missing name
// to match such playbacks by id.
std::optional<std::pair<int, CueInfo>> searchById(int sheet, int id) {
    CueInfo open;
    open.id = id;
    return searchCue(sheet, [&](const CueInfo& c) { return c.id == id; }, open);
}

// The pointer is valid only until this playback is erased.
PlaybackRec* findPlayback(int id) {
    auto it = mw().playbacks.find(id);
    return it == mw().playbacks.end() ? nullptr : &it->second;
}

// Position in the cue in milliseconds, counted from the start offset: a start at 500 ms with
// 1250000 us elapsed gives 1750.
int64_t timeOf(const PlaybackRec& pb) { return pb.startMs + pb.elapsedUs / 1000; }

Value cueValue(const std::optional<std::string>& name, const std::optional<int>& id) {
    if (name) return Value(*name);
    if (id) return Value(*id);
    return Value();
}

}  // namespace

// ----- library context -----------------------------------------------------------------------

std::unique_ptr<SoundLibraryContext> SoundLibraryContext::create(const SoundLibraryConfig& c) {
    mw().log.add("createLibraryContext",
                 {Value(c.maxVirtualVoices), Value(c.workMemoryBytes), Value(c.maxStreams),
                  Value(c.streamMemoryBytes), Value(c.maxCategories), Value(c.outputSamplingRate),
                  Value(c.rendererSamplingRate), Value(c.optionSwitch)});
    // Counted here and taken back in the destructor, so liveCount() follows the lifetime of the
    // objects whether or not the library is initialized.
    ++mw().contexts;
    return std::unique_ptr<SoundLibraryContext>(new SoundLibraryContext(c));
}

SoundLibraryContext::~SoundLibraryContext() {
    --mw().contexts;
    mw().log.add("destroyLibraryContext");
}

int SoundLibraryContext::liveCount() { return mw().contexts; }

// ----- player ----------------------------------------------------------------------------------

void SoundPlayer::setCueName(int sheet, const std::string& name) {
    mw().log.add("player.setCueName", {Value(sheet), Value(name)});
    cueSheet_ = sheet;
    cueName_ = name;
    // Name and id exclude each other; the sheet and cue are not checked until start().
    cueId_.reset();
}

void SoundPlayer::setCueId(int sheet, int id) {
    mw().log.add("player.setCueId", {Value(sheet), Value(id)});
    cueSheet_ = sheet;
    cueId_ = id;
    // Needed for the id to count at all, since start() looks at the name first.
    cueName_.reset();
}

void SoundPlayer::setVoicePriority(int priority) {
    mw().log.add("player.setVoicePriority", {Value(priority)});
    priority_ = priority;
}

void SoundPlayer::setStartTime(int64_t ms) {
    mw().log.add("player.setStartTime", {Value(static_cast<double>(ms))});
    // Negative offsets become 0. The value is used by later starts and leaves running playbacks as
    // they are.
    startMs_ = std::max<int64_t>(0, ms);
}

void SoundPlayer::setVolume(float volume) {
    mw().log.add("player.setVolume", {Value(volume)});
    volume_ = volume;
}

// Does not stop what the player is already playing, so one player can have several playbacks at
// once; only the newest one drives status() and time(). Fails when the library is not initialized,
// no cue is set or the cue is not found.
int SoundPlayer::start() {
    auto& m = mw();
    std::optional<std::pair<int, CueInfo>> found;
    if (m.initialized) {
        if (cueName_)
            found = searchByName(cueSheet_, *cueName_);
        else if (cueId_)
            found = searchById(cueSheet_, *cueId_);
    }
    if (!found) {
        status_ = SoundPlayerStatus::Error;
        // Forgetting the last playback keeps an older one that is still running from overwriting
        // the Error status when it ends.
        lastPlayback_ = INVALID_PLAYBACK;
        m.log.add("player.start", {cueValue(cueName_, cueId_), Value(static_cast<double>(startMs_))},
                  Value(INVALID_PLAYBACK));
        reportError("cue not found");
        return INVALID_PLAYBACK;
    }
    int id = m.nextPlayback++;
    PlaybackRec pb;
    pb.player = this;
    // The sheet that actually answered, not the requested handle, which may be 0.
    // releaseCueSheet() depends on this to find the playback.
    pb.sheet = found->first;
    pb.cue = found->second;
    pb.startMs = startMs_;
    pb.prepLeft = m.prepareFrames;
    // Without preparation frames the playback counts as playing at once and its time moves on the
    // next tick.
    pb.status = m.prepareFrames > 0 ? PlaybackStatus::Prep : PlaybackStatus::Playing;
    pb.volume = volume_;
    pb.priority = priority_;
    m.playbacks[id] = pb;
    lastPlayback_ = id;
    status_ = pb.status == PlaybackStatus::Prep ? SoundPlayerStatus::Prep : SoundPlayerStatus::Playing;
    m.log.add("player.start", {cueValue(cueName_, cueId_), Value(static_cast<double>(startMs_))}, Value(id));
    return id;
}

void SoundPlayer::stop() {
    mw().log.add("player.stop");
    // Ids are collected first because erasing inside the range loop would invalidate its iterator.
    std::vector<int> mine;
    for (auto& [id, pb] : mw().playbacks)
        if (pb.player == this) mine.push_back(id);
    for (int id : mine) mw().playbacks.erase(id);
    status_ = SoundPlayerStatus::Stop;
}

// Sets a flag on the player that tick() checks for each of its playbacks, including ones started
// while it is set. It is separate from a playback's own pause, and both must be off for time to
// run.
void SoundPlayer::pause(bool paused) {
    mw().log.add("player.pause", {Value(paused)});
    paused_ = paused;
}

SoundPlayerStatus SoundPlayer::status() const { return status_; }

// Answers -1 once the last playback has ended or was stopped, even if older playbacks of this
// player still run.
int64_t SoundPlayer::time() const {
    auto* pb = findPlayback(lastPlayback_);
    return pb ? timeOf(*pb) : -1;
}

// ----- library ---------------------------------------------------------------------------------

bool SoundMiddleware::initialize() {
    auto& m = mw();
    m.log.add("initialize", {}, Value(!m.initialized));
    if (m.initialized) return false;
    m.initialized = true;
    m.outputRunning = true;
    // The id check keeps a second hook from being added, which would make time run twice as fast.
    if (m.hookId == 0) m.hookId = FrameHooks::add([](float dt) { SoundMiddleware::tick(dt); });
    return true;
}

// Frees the players, so pointers from createPlayer() are invalid afterwards. The handle and
// playback counters go on, so old numbers are not given out again after the next initialize().
void SoundMiddleware::finalize() {
    auto& m = mw();
    m.log.add("finalize");
    if (!m.initialized) return;
    m.playbacks.clear();
    m.players.clear();
    m.pools.clear();
    m.streamBuffers.clear();
    m.sheets.clear();
    m.project.clear();
    m.categories.clear();
    m.meterAttached = false;
    m.estimatorOn = false;
    m.initialized = false;
    if (m.hookId != 0) {
        FrameHooks::remove(m.hookId);
        m.hookId = 0;
    }
}

bool SoundMiddleware::isInitialized() { return mw().initialized; }

void SoundMiddleware::setErrorCallback(std::function<void(const std::string&)> callback) {
    mw().log.add("setErrorCallback");
    mw().errorCallback = std::move(callback);
}

void SoundMiddleware::enablePackagedAssetAccess() { mw().log.add("enablePackagedAssetAccess"); }

int SoundMiddleware::createStreamingBuffer() {
    auto& m = mw();
    // Before initialize() the answer is 0 and no number is used up.
    int h = m.initialized ? m.nextHandle++ : 0;
    if (h) m.streamBuffers.insert(h);
    m.log.add("createStreamingBuffer", {}, Value(h));
    return h;
}

void SoundMiddleware::destroyStreamingBuffer(int handle) {
    mw().log.add("destroyStreamingBuffer", {Value(handle)});
    mw().streamBuffers.erase(handle);
}

int SoundMiddleware::allocateVoicePool(const VoicePoolConfig& c) {
    auto& m = mw();
    int h = m.initialized ? m.nextHandle++ : 0;
    if (h) m.pools[h] = c;
    m.log.add("allocateVoicePool",
              {Value(c.kind == VoicePoolKind::HcaMx ? "hcamx" : "standard"), Value(c.identifier),
               Value(c.numVoices), Value(c.numChannels), Value(c.maxSamplingRate), Value(c.streaming),
               Value(c.rendererType), Value(c.decodeLatency)},
              Value(h));
    return h;
}

void SoundMiddleware::freeVoicePool(int handle) {
    mw().log.add("freeVoicePool", {Value(handle)});
    mw().pools.erase(handle);
}

// In order of allocation, because the map is sorted by handle and handles only grow until a test
// reset.
std::vector<VoicePoolConfig> SoundMiddleware::voicePools() {
    std::vector<VoicePoolConfig> out;
    for (auto& [h, c] : mw().pools) out.push_back(c);
    return out;
}

// The library owns the player; the returned pointer is valid until destroyPlayer() or finalize().
// Later additions to the vector move the owning pointers, not the players themselves.
SoundPlayer* SoundMiddleware::createPlayer(const SoundPlayerConfig& c) {
    auto& m = mw();
    m.log.add("createPlayer", {Value(c.voiceAllocationMethod), Value(c.maxPathStrings), Value(c.maxPath),
                               Value(c.updatesTime), Value(c.syncTimerToOutput)},
              Value(m.initialized));
    if (!m.initialized) return nullptr;
    m.players.push_back(std::unique_ptr<SoundPlayer>(new SoundPlayer(c)));
    return m.players.back().get();
}

void SoundMiddleware::destroyPlayer(SoundPlayer* player) {
    auto& m = mw();
    m.log.add("destroyPlayer");
    if (!player) return;
    // The playbacks go first, since each holds a plain pointer to the player that the next tick
    // would follow.
    for (auto it = m.playbacks.begin(); it != m.playbacks.end();) {
        if (it->second.player == player)
            it = m.playbacks.erase(it);
        else
            ++it;
    }
    m.players.erase(std::remove_if(m.players.begin(), m.players.end(),
                                   [player](const std::unique_ptr<SoundPlayer>& p) { return p.get() == player; }),
                    m.players.end());
}

bool SoundMiddleware::registerProject(const std::string& acfPath) {
    auto& m = mw();
    bool ok = m.initialized && !resolveExisting(acfPath).empty();
    m.log.add("registerProject", {Value(acfPath)}, Value(ok));
    // A failed call leaves an earlier registered project in place.
    if (!ok) {
        reportError("project file not registered: " + acfPath);
        return false;
    }
    m.project = acfPath;
    return true;
}

void SoundMiddleware::unregisterProject() {
    mw().log.add("unregisterProject");
    mw().project.clear();
}

std::string SoundMiddleware::projectPath() { return mw().project; }

// Answers a new handle on each success, so loading the same path twice gives two separate sheets.
// Only the first path must exist; the second is stored and logged without a check.
int SoundMiddleware::loadCueSheet(const std::string& acbPath, const std::string& awbPath) {
    auto& m = mw();
    std::string full = m.initialized ? resolveExisting(acbPath) : std::string();
    if (full.empty()) {
        m.log.add("loadCueSheet", {Value(acbPath), Value(awbPath)}, Value(0));
        reportError("cue sheet not loaded: " + acbPath);
        return 0;
    }
    Sheet sheet;
    sheet.handle = m.nextHandle++;
    sheet.acbPath = acbPath;
    sheet.awbPath = awbPath;
    // The side file is looked for next to the resolved file. If it is damaged the load still
    // succeeds and the sheet behaves as if it had none.
    sheet.hasSideFile = readSideFile(full, sheet.sideCues);
    m.sheets.push_back(std::move(sheet));
    m.log.add("loadCueSheet", {Value(acbPath), Value(awbPath)}, Value(m.sheets.back().handle));
    return m.sheets.back().handle;
}

void SoundMiddleware::releaseCueSheet(int sheet) {
    auto& m = mw();
    m.log.add("releaseCueSheet", {Value(sheet)});
    // Playbacks of this sheet end with it, including those found by a search over all sheets.
    for (auto it = m.playbacks.begin(); it != m.playbacks.end();) {
        if (it->second.sheet == sheet)
            it = m.playbacks.erase(it);
        else
            ++it;
    }
    m.sheets.erase(std::remove_if(m.sheets.begin(), m.sheets.end(),
                                  [sheet](const Sheet& s) { return s.handle == sheet; }),
                   m.sheets.end());
}

void SoundMiddleware::releaseAllCueSheets() {
    auto& m = mw();
    m.log.add("releaseAllCueSheets");
    m.playbacks.clear();
    m.sheets.clear();
}

std::vector<int> SoundMiddleware::loadedCueSheets() {
    std::vector<int> out;
    for (const auto& s : mw().sheets) out.push_back(s.handle);
    return out;
}

std::optional<CueInfo> SoundMiddleware::findCue(int sheet, const std::string& name) {
    auto found = searchByName(sheet, name);
    if (!found) return std::nullopt;
    return found->second;
}

std::optional<CueInfo> SoundMiddleware::findCue(int sheet, int id) {
    auto found = searchById(sheet, id);
    if (!found) return std::nullopt;
    return found->second;
}

// ----- playbacks -------------------------------------------------------------------------------

void SoundMiddleware::stopPlayback(int playback) {
    auto& m = mw();
    m.log.add("stopPlayback", {Value(playback)});
    auto* pb = findPlayback(playback);
    if (!pb) return;
    // Copied out before the erase, after which pb no longer points to a record.
    SoundPlayer* player = pb->player;
    m.playbacks.erase(playback);
    // An older playback of the same player must not change the status, which belongs to the newest
    // one.
    if (player && player->lastPlayback_ == playback) player->status_ = SoundPlayerStatus::Stop;
}

void SoundMiddleware::pausePlayback(int playback, bool paused) {
    mw().log.add("pausePlayback", {Value(playback), Value(paused)});
    if (auto* pb = findPlayback(playback)) pb->paused = paused;
}

// Tells only about the playback's own flag; it stays false when the whole player is paused.
bool SoundMiddleware::isPlaybackPaused(int playback) {
    auto* pb = findPlayback(playback);
    return pb && pb->paused;
}

int64_t SoundMiddleware::playbackTime(int playback) {
    auto* pb = findPlayback(playback);
    return pb ? timeOf(*pb) : -1;
}

PlaybackStatus SoundMiddleware::playbackStatus(int playback) {
    auto* pb = findPlayback(playback);
    // Ended, stopped and never started playbacks cannot be told apart, as none of them has a
    // record.
    return pb ? pb->status : PlaybackStatus::Removed;
}

std::optional<CueInfo> SoundMiddleware::playbackCue(int playback) {
    auto* pb = findPlayback(playback);
    if (!pb) return std::nullopt;
    return pb->cue;
}

// ----- categories, output, meter, latency ------------------------------------------------------

void SoundMiddleware::setCategoryVolume(const std::string& name, float volume) {
    mw().log.add("setCategoryVolume", {Value(name), Value(volume)});
    // Stored for categoryVolume() only; the volume in the playback records does not change.
    mw().categories[name] = volume;
}

float SoundMiddleware::categoryVolume(const std::string& name) {
    auto it = mw().categories.find(name);
    return it == mw().categories.end() ? 1.0f : it->second;
}

// Freezes every playback, because tick() returns early while output is off. Positions are kept and
// go on after startSoundOutput().
void SoundMiddleware::stopSoundOutput() {
    mw().log.add("stopSoundOutput");
    mw().outputRunning = false;
}

void SoundMiddleware::startSoundOutput() {
    mw().log.add("startSoundOutput");
    mw().outputRunning = true;
}

bool SoundMiddleware::isSoundOutputRunning() { return mw().outputRunning; }

void SoundMiddleware::attachLevelMeter() {
    mw().log.add("attachLevelMeter");
    // Has no effect before initialize(): the meter then stays detached and levels() answers zeros.
    mw().meterAttached = mw().initialized;
}

void SoundMiddleware::detachLevelMeter() {
    mw().log.add("detachLevelMeter");
    mw().meterAttached = false;
}

bool SoundMiddleware::isLevelMeterAttached() { return mw().meterAttached; }

std::array<float, 8> SoundMiddleware::levels() {
    if (!mw().meterAttached) return {};
    return mw().testLevels;
}

void SoundMiddleware::initLatencyEstimator() {
    mw().log.add("initLatencyEstimator");
    mw().estimatorOn = true;
}

void SoundMiddleware::finishLatencyEstimator() {
    mw().log.add("finishLatencyEstimator");
    mw().estimatorOn = false;
}

LatencyEstimate SoundMiddleware::latencyEstimate() {
    // The estimate set by a test is visible only between init and finish; outside that the status
    // is Stop.
    if (!mw().estimatorOn) return LatencyEstimate{LatencyEstimatorStatus::Stop, 0.0f};
    return mw().testEstimate;
}

// ----- frame clock -----------------------------------------------------------------------------

void SoundMiddleware::tick(float dt) {
    auto& m = mw();
    if (!m.initialized || !m.outputRunning) return;
    int64_t stepUs = static_cast<int64_t>(std::llround(static_cast<double>(dt) * 1e6));
    if (stepUs <= 0) return;
    std::vector<int> ended;
    for (auto& [id, pb] : m.playbacks) {
        // Checked before preparation, so a pause holds back the preparation countdown as well as
        // the time.
        if (pb.paused || (pb.player && pb.player->paused_)) continue;
        if (pb.status == PlaybackStatus::Prep) {
            // The frame in which preparation completes does not advance the time.
            if (--pb.prepLeft <= 0) {
                pb.status = PlaybackStatus::Playing;
                if (pb.player && pb.player->lastPlayback_ == id) pb.player->status_ = SoundPlayerStatus::Playing;
            }
            continue;
        }
        pb.elapsedUs += stepUs;
        // With steps of 16667 us a 100 ms cue ends on its sixth playing tick (100002 us); started
        // at 50 ms it ends on the third. A start offset at or past the end finishes on the first
        // playing tick.
        if (pb.cue.lengthMs >= 0 && timeOf(pb) >= pb.cue.lengthMs) ended.push_back(id);
    }
    for (int id : ended) {
        auto* pb = findPlayback(id);
        if (!pb) continue;
        SoundPlayer* player = pb->player;
        m.playbacks.erase(id);
        // Only here does a player reach PlayEnd; an explicit stop gives Stop, so callers can tell
        // the two apart.
        if (player && player->lastPlayback_ == id) player->status_ = SoundPlayerStatus::PlayEnd;
    }
}

// ----- test hooks ------------------------------------------------------------------------------

void SoundMiddleware::defineCue(const std::string& acbPath, const std::string& name, int id, int64_t lengthMs) {
    // Works before the sheet is loaded, since cues are kept by path. A second definition with the
    // same name replaces the first.
    auto& list = mw().definedCues[acbPath];
    auto same = std::find_if(list.begin(), list.end(), [&](const CueInfo& c) { return c.name == name; });
    CueInfo cue{name, id, lengthMs < 0 ? -1 : lengthMs};
    if (same != list.end())
        *same = cue;
    else
        list.push_back(cue);
    // Playbacks of that cue already running take the new length.
    for (auto& [pid, pb] : mw().playbacks)
        if (pb.cue.name == name || (pb.cue.name.empty() && pb.cue.id == id)) pb.cue.lengthMs = cue.lengthMs;
}

void SoundMiddleware::setLevels(const std::vector<float>& levels) {
    auto& l = mw().testLevels;
    // Cleared first, so a list shorter than eight leaves the other channels at 0; extra values are
    // ignored.
    l.fill(0.0f);
    for (size_t i = 0; i < levels.size() && i < l.size(); ++i) l[i] = levels[i];
}

void SoundMiddleware::setLatencyEstimate(LatencyEstimatorStatus status, float ms) {
    mw().testEstimate = LatencyEstimate{status, ms};
}

// Negative counts become 0. Running playbacks keep the count they were started with.
void SoundMiddleware::setPrepareFrames(int frames) { mw().prepareFrames = std::max(0, frames); }
int SoundMiddleware::prepareFrames() { return mw().prepareFrames; }

CallLog& SoundMiddleware::log() { return mw().log; }

void SoundMiddleware::resetForTests() {
    // Called first because it writes a log entry, which the clear at the end removes. It returns
    // early when the library is not initialized, so settings that can change without it, such as
    // the output flag, are reset here. The context count is left alone because it follows live
    // objects.
    finalize();
    auto& m = mw();
    m.errorCallback = nullptr;
    m.definedCues.clear();
    m.testLevels.fill(0.0f);
    m.testEstimate = LatencyEstimate{LatencyEstimatorStatus::Done, 40.0f};
    m.prepareFrames = 0;
    m.outputRunning = true;
    m.nextHandle = 1;
    m.nextPlayback = 1;
    m.log.clear();
}

}  // namespace engine
