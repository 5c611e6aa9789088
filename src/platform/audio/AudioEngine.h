// The simple audio player: ".mp3" music and effects played by path, headless. Nothing is decoded or
// heard; each playback is a record with a path, loop flag, volume, state and a play position that
// follows the frame clock (FrameHooks) while it plays. A file's length is unknown unless a test
// sets it (setDuration); a playback of known length that does not loop finishes when its position
// reaches the length. Every call is recorded (calls()).
//
// Two faces over the same records:
//  - AudioEngine: id-based (play2d answers an id above 0, or INVALID_AUDIO_ID (-1) when the file
//    is missing; the failed play is recorded all the same);
//  - SimpleAudioEngine: one background music plus effects (playEffect answers 0 for a missing
//    file).
// Main thread only. Finish callbacks run from the frame hook, never inside the call that started
// the playback.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/CallLog.h"

namespace engine {

class AudioEngine {
public:
    static constexpr int INVALID_AUDIO_ID = -1;
    static constexpr float TIME_UNKNOWN = -1.0f;
    enum class AudioState { ERROR = -1, INITIALIZING = 0, PLAYING = 1, PAUSED = 2 };

    // Starts a playback; the id is above 0, or INVALID_AUDIO_ID when the file is missing.
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);

    static void setLoop(int id, bool loop);
    static bool isLoop(int id);
    static void setVolume(int id, float volume);
    static float getVolume(int id);  // 1.0 for an unknown id
    static void pause(int id);
    static void pauseAll();
    static void resume(int id);
    static void resumeAll();
    static void stop(int id);  // ids that play nothing (-1, 0, finished ones) are ignored
    static void stopAll();
    static bool setCurrentTime(int id, float seconds);
    static float getCurrentTime(int id);  // 0 for an unknown id
    static float getDuration(int id);     // TIME_UNKNOWN unless known
    static AudioState getState(int id);   // ERROR for an id that plays nothing
    static void setFinishCallback(int id, std::function<void(int, const std::string&)> cb);
    static int getPlayingAudioCount();

    // Preload answers through the callback on the main thread at the next drain.
    static void preload(const std::string& path, std::function<void(bool)> cb = nullptr);
    static void uncache(const std::string& path);
    static void uncacheAll();
    static void end();  // stops everything and forgets the frame hook

    // Test hooks.
    static void setDuration(const std::string& path, float seconds);
    static std::vector<int> activeIds();
    static std::string pathOf(int id);  // empty for an id that plays nothing
    static CallLog& log();
    static void resetForTests();  // end(), forget durations, clear the log
};

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* getInstance();
    static void end();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic() const { return true; }
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);
    // The id is above 0, or 0 when the file is missing.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                            float pan = 0.0f, float gain = 1.0f);
    void pauseEffect(unsigned int id);
    void pauseAllEffects();
    void resumeEffect(unsigned int id);
    void resumeAllEffects();
    void stopEffect(unsigned int id);
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    // The playback id of the current background music, INVALID_AUDIO_ID when none.
    int backgroundMusicId() const { return musicId_; }

private:
    SimpleAudioEngine() = default;
    int musicId_ = AudioEngine::INVALID_AUDIO_ID;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::vector<int> effectIds_;
};

}  // namespace engine
