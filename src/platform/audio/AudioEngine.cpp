/*
 * Simulates audio playback as records in one shared map, without producing sound. Both engine
 * classes start playbacks through the same helper, which checks that the file exists, makes sure
 * the frame hook is installed and hands out the id that keys the record. The hook then moves
 * unpaused records forward, wraps looping ones and removes finished ones before running their
 * callbacks. Stopping erases the record, so later calls with that id find nothing and have no
 * effect or give a default answer. The id counter is shared, so ids of music, effects and plain
 * playbacks never collide.
 */
#include "platform/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/FileUtils.h"
#include "platform/MainThread.h"

namespace engine {

namespace {

// A record exists only while its playback is playing or paused; there is no finished state, the
// record is erased instead.
struct Playback {
    std::string path;
    bool loop = false;
    float volume = 1.0f;
    bool paused = false;
    // Whole microseconds, so that adding many frame steps does not build up floating-point error.
    int64_t elapsedUs = 0;
    std::function<void(int, const std::string&)> onFinish;
};

struct AudioRecords {
    std::map<int, Playback> playing;
    // Keyed by the path exactly as it was passed to the play call, not by the resolved full path.
    std::map<std::string, float> durations;  // seconds, set by tests
    int nextId = 1;
    // 0 means that no frame hook is installed.
    int hookId = 0;
    CallLog log;
};

AudioRecords& st() {
    static AudioRecords s;
    return s;
}

// Resolves the path through FileUtils first, so a name relative to a search path counts as
// existing. An empty path is refused before any lookup.
bool fileExists(const std::string& path) {
    if (path.empty()) return false;
    auto* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    return !full.empty() && fu->isFileExist(full);
}

float durationOf(const std::string& path) {
    auto it = st().durations.find(path);
    return it == st().durations.end() ? AudioEngine::TIME_UNKNOWN : it->second;
}

// Works in two passes: the first advances the records and collects finished ids, the second erases
// them and runs callbacks. A callback may start or stop playbacks, which would be unsafe while the
// map is being iterated.
void tick(float dt) {
    auto& s = st();
    // Rounding matters here: a step of 1/60 s becomes 16667 us, so a 1 s file finishes on tick 60
    // (1000020 us). Cut down to 16666 us it would reach only 999960 us and need one more tick.
    int64_t stepUs = static_cast<int64_t>(std::llround(static_cast<double>(dt) * 1e6));
    if (stepUs <= 0) return;
    std::vector<int> finished;
    for (auto& [id, pb] : s.playing) {
        if (pb.paused) continue;
        pb.elapsedUs += stepUs;
        // Looked up on every tick, so a duration set while the file is playing takes effect at
        // once. A length of zero or less counts as unknown and the playback runs on until it is
        // stopped.
        float dur = durationOf(pb.path);
        if (dur <= 0.0f) continue;
        int64_t durUs = static_cast<int64_t>(std::llround(static_cast<double>(dur) * 1e6));
        if (pb.elapsedUs < durUs) continue;
        if (pb.loop) {
            // Keeps the overshoot instead of restarting at 0: with a 2 s file, 2010000 us wraps to
            // 10000 us.
            pb.elapsedUs %= durUs;
        } else {
            finished.push_back(id);
        }
    }
    for (int id : finished) {
        // An earlier callback in this loop may already have stopped this id, in which case its own
        // callback must not run.
        auto it = s.playing.find(id);
        if (it == s.playing.end()) continue;
        // The record is moved out and erased before the callback runs, so inside the callback the
        // id already counts as stopped and the path passed to it stays valid.
        Playback pb = std::move(it->second);
        s.playing.erase(it);
        if (pb.onFinish) pb.onFinish(id, pb.path);
    }
}

void ensureHook() {
    auto& s = st();
    if (s.hookId == 0) s.hookId = FrameHooks::add(tick);
}

// Starts a playback without recording it; the callers record under their own names.
int startPlayback(const std::string& path, bool loop, float volume) {
    // A missing file uses up no id and installs no hook.
    if (!fileExists(path)) return AudioEngine::INVALID_AUDIO_ID;
    ensureHook();
    auto& s = st();
    int id = s.nextId++;
    Playback pb;
    pb.path = path;
    pb.loop = loop;
    pb.volume = std::clamp(volume, 0.0f, 1.0f);
    s.playing[id] = std::move(pb);
    return id;
}

// The pointer stays valid while other playbacks are added, since map nodes do not move, but not
// after this id is erased. Do not keep it across a call that may stop playbacks.
Playback* findPlayback(int id) {
    auto it = st().playing.find(id);
    return it == st().playing.end() ? nullptr : &it->second;
}

}  // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    int id = startPlayback(path, loop, volume);
    // Logged after the start so that the entry carries the resulting id; the volume is logged as
    // requested, before clamping.
    log().add("play2d", {Value(path), Value(loop), Value(volume)}, Value(id));
    return id;
}

void AudioEngine::setLoop(int id, bool loop) {
    log().add("setLoop", {Value(id), Value(loop)});
    if (auto* pb = findPlayback(id)) pb->loop = loop;
}

bool AudioEngine::isLoop(int id) {
    auto* pb = findPlayback(id);
    return pb && pb->loop;
}

void AudioEngine::setVolume(int id, float volume) {
    log().add("setVolume", {Value(id), Value(volume)});
    if (auto* pb = findPlayback(id)) pb->volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioEngine::getVolume(int id) {
    auto* pb = findPlayback(id);
    return pb ? pb->volume : 1.0f;
}

void AudioEngine::pause(int id) {
    log().add("pause", {Value(id)});
    if (auto* pb = findPlayback(id)) pb->paused = true;
}

void AudioEngine::pauseAll() {
    log().add("pauseAll");
    for (auto& [id, pb] : st().playing) pb.paused = true;
}

void AudioEngine::resume(int id) {
    log().add("resume", {Value(id)});
    if (auto* pb = findPlayback(id)) pb->paused = false;
}

void AudioEngine::resumeAll() {
    log().add("resumeAll");
    for (auto& [id, pb] : st().playing) pb.paused = false;
}

// Erases the record without running its finish callback; only a playback that reaches its end in
// tick() does that.
void AudioEngine::stop(int id) {
    log().add("stop", {Value(id)});
    st().playing.erase(id);
}

void AudioEngine::stopAll() {
    log().add("stopAll");
    st().playing.clear();
}

bool AudioEngine::setCurrentTime(int id, float seconds) {
    log().add("setCurrentTime", {Value(id), Value(seconds)});
    auto* pb = findPlayback(id);
    if (!pb || seconds < 0.0f) return false;
    float dur = durationOf(pb->path);
    if (dur > 0.0f && seconds > dur) return false;
    pb->elapsedUs = static_cast<int64_t>(std::llround(static_cast<double>(seconds) * 1e6));
    return true;
}

float AudioEngine::getCurrentTime(int id) {
    auto* pb = findPlayback(id);
    return pb ? static_cast<float>(static_cast<double>(pb->elapsedUs) / 1e6) : 0.0f;
}

float AudioEngine::getDuration(int id) {
    auto* pb = findPlayback(id);
    return pb ? durationOf(pb->path) : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int id) {
    auto* pb = findPlayback(id);
    if (!pb) return AudioState::ERROR;
    return pb->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int id, std::function<void(int, const std::string&)> cb) {
    log().add("setFinishCallback", {Value(id)});
    if (auto* pb = findPlayback(id)) pb->onFinish = std::move(cb);
}

int AudioEngine::getPlayingAudioCount() { return static_cast<int>(st().playing.size()); }

void AudioEngine::preload(const std::string& path, std::function<void(bool)> cb) {
    bool ok = fileExists(path);
    log().add("preload", {Value(path)}, Value(ok));
    // The result is worked out now and captured by value, so the callback reports the state at the
    // time of the call.
    if (cb) MainThread::post([cb, ok] { cb(ok); });
}

// Also stops every playback of that path, compared as the string given to play, and runs no finish
// callbacks. A duration set for the path is kept.
void AudioEngine::uncache(const std::string& path) {
    log().add("uncache", {Value(path)});
    auto& s = st();
    for (auto it = s.playing.begin(); it != s.playing.end();) {
        if (it->second.path == path)
            it = s.playing.erase(it);
        else
            ++it;
    }
}

void AudioEngine::uncacheAll() {
    log().add("uncacheAll");
    st().playing.clear();
}

// The hook id must go back to 0, because ensureHook() installs a new hook only then. The id
// counter and durations survive, so ids are not reused after a restart.
void AudioEngine::end() {
    log().add("end");
    auto& s = st();
    s.playing.clear();
    if (s.hookId != 0) {
        FrameHooks::remove(s.hookId);
        s.hookId = 0;
    }
}

void AudioEngine::setDuration(const std::string& path, float seconds) { st().durations[path] = seconds; }

std::vector<int> AudioEngine::activeIds() {
    std::vector<int> ids;
    for (auto& [id, pb] : st().playing) ids.push_back(id);
    return ids;
}

std::string AudioEngine::pathOf(int id) {
    auto* pb = findPlayback(id);
    return pb ? pb->path : std::string();
}

CallLog& AudioEngine::log() { return st().log; }

// Both end() calls write log entries, so the log is cleared last. The counter may restart at 1
// only because no playback is left that could hold a low id.
void AudioEngine::resetForTests() {
    end();
    SimpleAudioEngine::end();
    auto& s = st();
    s.durations.clear();
    s.nextId = 1;
    s.log.clear();
}

// ---------------------------------------------------------------------------------------------

namespace {
// Returns a reference to the pointer so that getInstance() can fill it and end() can reset it to
// null.
SimpleAudioEngine*& simpleInstance() {
    static SimpleAudioEngine* p = nullptr;
    return p;
}
}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    auto*& p = simpleInstance();
    if (!p) p = new SimpleAudioEngine();
    return p;
}

// Stops only the playbacks this object started; others from play2d go on. Pointers from
// getInstance() are invalid afterwards, and the next getInstance() creates a fresh object with
// default volumes.
void SimpleAudioEngine::end() {
    auto*& p = simpleInstance();
    if (!p) return;
    AudioEngine::log().add("SimpleAudioEngine::end");
    st().playing.erase(p->musicId_);
    for (int id : p->effectIds_) st().playing.erase(id);
    delete p;
    p = nullptr;
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& path) {
    AudioEngine::log().add("preloadBackgroundMusic", {Value(path)}, Value(fileExists(path)));
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    // The old music is stopped before the new file is checked, so a missing file leaves no music
    // playing.
    st().playing.erase(musicId_);
    musicId_ = startPlayback(path, loop, musicVolume_);
    AudioEngine::log().add("playBackgroundMusic", {Value(path), Value(loop)},
                           Value(musicId_ != AudioEngine::INVALID_AUDIO_ID));
}

// The releaseData flag is only logged; the music stops the same way with either value.
void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    AudioEngine::log().add("stopBackgroundMusic", {Value(releaseData)});
    st().playing.erase(musicId_);
    musicId_ = AudioEngine::INVALID_AUDIO_ID;
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    AudioEngine::log().add("pauseBackgroundMusic");
    if (auto* pb = findPlayback(musicId_)) pb->paused = true;
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    AudioEngine::log().add("resumeBackgroundMusic");
    if (auto* pb = findPlayback(musicId_)) pb->paused = false;
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    AudioEngine::log().add("rewindBackgroundMusic");
    if (auto* pb = findPlayback(musicId_)) pb->elapsedUs = 0;
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() const {
    auto* pb = findPlayback(musicId_);
    return pb && !pb->paused;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    AudioEngine::log().add("setBackgroundMusicVolume", {Value(volume)});
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (auto* pb = findPlayback(musicId_)) pb->volume = musicVolume_;
}

void SimpleAudioEngine::setEffectsVolume(float volume) {
    AudioEngine::log().add("setEffectsVolume", {Value(volume)});
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int id : effectIds_)
        if (auto* pb = findPlayback(id)) pb->volume = effectsVolume_;
}

unsigned int SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                           float gain) {
    // Forget effects that have finished on their own.
    effectIds_.erase(std::remove_if(effectIds_.begin(), effectIds_.end(), [](int id) { return !findPlayback(id); }),
                     effectIds_.end());
    // The start volume is the product of both factors: effects volume 0.5 and gain 0.5 give 0.25.
    // Pitch and pan are logged but have no effect on the record.
    int id = startPlayback(path, loop, effectsVolume_ * std::clamp(gain, 0.0f, 1.0f));
    // The answer is unsigned, so -1 would turn into a large id that looks valid; 0 stands for
    // failure instead.
    unsigned int answer = id == AudioEngine::INVALID_AUDIO_ID ? 0u : static_cast<unsigned int>(id);
    if (answer != 0) effectIds_.push_back(id);
    AudioEngine::log().add("playEffect", {Value(path), Value(loop), Value(pitch), Value(pan), Value(gain)},
                           Value(static_cast<int>(answer)));
    return answer;
}

void SimpleAudioEngine::pauseEffect(unsigned int id) {
    AudioEngine::log().add("pauseEffect", {Value(static_cast<int>(id))});
    if (auto* pb = findPlayback(static_cast<int>(id))) pb->paused = true;
}

void SimpleAudioEngine::pauseAllEffects() {
    AudioEngine::log().add("pauseAllEffects");
    for (int id : effectIds_)
        if (auto* pb = findPlayback(id)) pb->paused = true;
}

void SimpleAudioEngine::resumeEffect(unsigned int id) {
    AudioEngine::log().add("resumeEffect", {Value(static_cast<int>(id))});
    if (auto* pb = findPlayback(static_cast<int>(id))) pb->paused = false;
}

void SimpleAudioEngine::resumeAllEffects() {
    AudioEngine::log().add("resumeAllEffects");
    for (int id : effectIds_)
        if (auto* pb = findPlayback(id)) pb->paused = false;
}

// Id 0 is the failed answer of playEffect, so it is logged and otherwise ignored.
void SimpleAudioEngine::stopEffect(unsigned int id) {
    AudioEngine::log().add("stopEffect", {Value(static_cast<int>(id))});
    if (id == 0) return;
    st().playing.erase(static_cast<int>(id));
    effectIds_.erase(std::remove(effectIds_.begin(), effectIds_.end(), static_cast<int>(id)), effectIds_.end());
}

void SimpleAudioEngine::stopAllEffects() {
    AudioEngine::log().add("stopAllEffects");
    for (int id : effectIds_) st().playing.erase(id);
    effectIds_.clear();
}

void SimpleAudioEngine::preloadEffect(const std::string& path) {
    AudioEngine::log().add("preloadEffect", {Value(path)}, Value(fileExists(path)));
}

void SimpleAudioEngine::unloadEffect(const std::string& path) {
    AudioEngine::log().add("unloadEffect", {Value(path)});
}

}  // namespace engine
