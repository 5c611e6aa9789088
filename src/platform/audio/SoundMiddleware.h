// The audio middleware, headless: a library context, a project file, cue sheets, voice pools,
// players and playbacks. Nothing is decoded or heard. A playback's time is in milliseconds and
// follows the frame clock: once initialised, the middleware runs a frame hook (FrameHooks) that
// advances every playing playback by the frame's dt; a paused playback (or player), and every
// playback while the sound output is stopped, holds its time.
//
// Cue information. A cue sheet is loaded by the path of its ".acb" file (which must exist; its
// bytes are not read). Its cues come from a side file next to it, "<acb path>.cues.json":
//
//     { "cues": [ { "name": "song_001", "id": 0, "length": 2000 }, ... ] }
//
// (a bare array of the same objects is accepted too). "length" is in milliseconds; a missing or
// negative length means unknown, and a cue of unknown length plays until it is stopped. A missing
// "id" takes the cue's index in the list. Tests can add or replace cues of a sheet path with
// defineCue, before or after the sheet is loaded. A sheet with neither a side file nor defined
// cues is open: it answers every cue name and id, with an unknown length.
//
// A playback of known length ends in the frame in which its time reaches the length: a cue of
// 2000 ms started at 0 ends after 120 frames of 1/60 s. An ended playback answers time -1 and
// status Removed; its player, when that was its last playback, reports PlayEnd.
//
// Start-up delay: a started playback is Prep for prepareFrames() frames (0 by default, so it is
// Playing at once; tests raise it to exercise waiting for the start).
//
// Every call is recorded (log()). Main thread only; nothing calls back inside the call that
// caused it (the error callback runs from the main-thread queue).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace engine {

// The library configuration the game builds at start-up. The five numbers are kept and recorded;
// this implementation does not need them. The output rates default to 44100 Hz.
struct SoundLibraryConfig {
    SoundLibraryConfig() = default;
    SoundLibraryConfig(int maxVirtualVoices, int workMemoryBytes, int maxStreams, int streamMemoryBytes,
                       int maxCategories)
        : maxVirtualVoices(maxVirtualVoices),
          workMemoryBytes(workMemoryBytes),
          maxStreams(maxStreams),
          streamMemoryBytes(streamMemoryBytes),
          maxCategories(maxCategories) {}

    int maxVirtualVoices = 16;
    int workMemoryBytes = 0;
    int maxStreams = 8;
    int streamMemoryBytes = 0;
    int maxCategories = 8;
    int outputSamplingRate = 44100;
    int rendererSamplingRate = 44100;
    bool optionSwitch = false;
};

// The plug-in's library context: created at start-up, kept by the application, destroyed with it.
class SoundLibraryContext {
public:
    static std::unique_ptr<SoundLibraryContext> create(const SoundLibraryConfig& config);
    ~SoundLibraryContext();
    SoundLibraryContext(const SoundLibraryContext&) = delete;
    SoundLibraryContext& operator=(const SoundLibraryContext&) = delete;

    const SoundLibraryConfig& config() const { return config_; }
    static int liveCount();  // contexts currently alive

private:
    explicit SoundLibraryContext(const SoundLibraryConfig& config) : config_(config) {}
    SoundLibraryConfig config_;
};

enum class VoicePoolKind { Standard, HcaMx };

struct VoicePoolConfig {
    VoicePoolKind kind = VoicePoolKind::Standard;
    int identifier = 0;
    int numVoices = 8;
    int numChannels = 2;
    int maxSamplingRate = 48000;
    bool streaming = false;
    int rendererType = 0;   // Standard pools only
    int decodeLatency = 0;  // Standard pools only
};

struct SoundPlayerConfig {
    int voiceAllocationMethod = 0;
    int maxPathStrings = 1;
    int maxPath = 0;
    bool updatesTime = true;
    bool syncTimerToOutput = false;
};

// Status of a player: that of the playback it started last.
enum class SoundPlayerStatus { Stop = 0, Prep = 1, Playing = 2, PlayEnd = 3, Error = 4 };
// Status of one playback.
enum class PlaybackStatus { Prep = 1, Playing = 2, Removed = 3 };

enum class LatencyEstimatorStatus { Stop = 0, Processing = 1, Done = 2, Error = 3 };
struct LatencyEstimate {
    LatencyEstimatorStatus status = LatencyEstimatorStatus::Stop;
    float estimatedMs = 0.0f;
};

struct CueInfo {
    std::string name;
    int id = 0;
    int64_t lengthMs = -1;  // -1: unknown
};

class SoundPlayer {
public:
    static constexpr int INVALID_PLAYBACK = -1;

    // The cue for the next start. sheet 0 searches every loaded sheet in load order.
    void setCueName(int sheet, const std::string& name);
    void setCueId(int sheet, int id);
    void setVoicePriority(int priority);
    void setStartTime(int64_t ms);  // start position of the next start
    void setVolume(float volume);
    float volume() const { return volume_; }
    int voicePriority() const { return priority_; }
    int64_t startTime() const { return startMs_; }

    // Starts the cue set last; the playback id, or INVALID_PLAYBACK (status Error) when the cue
    // is in no loaded sheet or none was set.
    int start();
    void stop();               // stops every playback of this player
    void pause(bool paused);   // holds (or releases) every playback of this player
    bool isPaused() const { return paused_; }
    SoundPlayerStatus status() const;
    int64_t time() const;      // time of the last playback, -1 when none is alive
    int lastPlayback() const { return lastPlayback_; }
    const SoundPlayerConfig& config() const { return config_; }

private:
    friend class SoundMiddleware;
    explicit SoundPlayer(const SoundPlayerConfig& config) : config_(config) {}

    SoundPlayerConfig config_;
    int cueSheet_ = 0;
    std::optional<std::string> cueName_;
    std::optional<int> cueId_;
    int priority_ = 0;
    int64_t startMs_ = 0;
    float volume_ = 1.0f;
    bool paused_ = false;
    int lastPlayback_ = INVALID_PLAYBACK;
    SoundPlayerStatus status_ = SoundPlayerStatus::Stop;
};

class SoundMiddleware {
public:
    // Library. initialize answers false (and does nothing) when already initialised. finalize
    // destroys every player, pool, sheet and playback, unregisters the project and stops the
    // frame hook.
    static bool initialize();
    static void finalize();
    static bool isInitialized();
    static void setErrorCallback(std::function<void(const std::string&)> callback);
    static void enablePackagedAssetAccess();

    static int createStreamingBuffer();  // handle above 0, 0 when not initialised
    static void destroyStreamingBuffer(int handle);

    static int allocateVoicePool(const VoicePoolConfig& config);  // handle above 0, or 0
    static void freeVoicePool(int handle);
    static std::vector<VoicePoolConfig> voicePools();

    // Players belong to the middleware: destroyPlayer or finalize ends them.
    static SoundPlayer* createPlayer(const SoundPlayerConfig& config = SoundPlayerConfig());
    static void destroyPlayer(SoundPlayer* player);

    // Project file (".acf"). Registering again replaces the registration. False when the file is
    // missing or the library is not initialised.
    static bool registerProject(const std::string& acfPath);
    static void unregisterProject();
    static std::string projectPath();

    // Cue sheets. The handle is above 0, or 0 when the ".acb" file is missing or the library is
    // not initialised.
    static int loadCueSheet(const std::string& acbPath, const std::string& awbPath = "");
    static void releaseCueSheet(int sheet);  // stops its playbacks
    static void releaseAllCueSheets();
    static std::vector<int> loadedCueSheets();
    static std::optional<CueInfo> findCue(int sheet, const std::string& name);  // sheet 0: all
    static std::optional<CueInfo> findCue(int sheet, int id);

    // Playbacks.
    static void stopPlayback(int playback);
    static void pausePlayback(int playback, bool paused);
    static bool isPlaybackPaused(int playback);
    static int64_t playbackTime(int playback);  // -1 once ended or unknown
    static PlaybackStatus playbackStatus(int playback);
    static std::optional<CueInfo> playbackCue(int playback);

    // Categories of the project: volume by name (1.0 until set).
    static void setCategoryVolume(const std::string& name, float volume);
    static float categoryVolume(const std::string& name);

    // The platform's sound output.
    static void stopSoundOutput();
    static void startSoundOutput();
    static bool isSoundOutputRunning();

    // Level meter of the output: eight per-channel levels (0 unless a test sets them).
    static void attachLevelMeter();
    static void detachLevelMeter();
    static bool isLevelMeterAttached();
    static std::array<float, 8> levels();  // zeros while detached

    // Output-latency estimator: once initialised it reports Done with the test-set estimate
    // (40 ms unless set).
    static void initLatencyEstimator();
    static void finishLatencyEstimator();
    static LatencyEstimate latencyEstimate();

    // Test hooks.
    static void defineCue(const std::string& acbPath, const std::string& name, int id, int64_t lengthMs);
    static void setLevels(const std::vector<float>& levels);
    static void setLatencyEstimate(LatencyEstimatorStatus status, float ms);
    static void setPrepareFrames(int frames);
    static int prepareFrames();
    static CallLog& log();
    static void resetForTests();  // finalize, forget hooks and test settings, clear the log

private:
    friend class SoundPlayer;
    static void tick(float dt);
};

}  // namespace engine
