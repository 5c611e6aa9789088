// CRIUtil: the game's thin wrapper over the audio middleware. It starts and stops the middleware
// with a reference count, loads cue sheets, starts cues on two players (A: the song, B: effects)
// and answers the playback time that drives the live.
//
// The middleware is process-wide; so is everything this wrapper keeps. Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CRIUtil {
public:
    static CRIUtil* getInstance();

    // Reference-counted start and stop: only the first initilaize starts the middleware and only
    // the finalize that balances it stops it. A finalize with nothing started does nothing.
    void initilaize();
    void finalize();
    // Number of initilaize calls not yet balanced by finalize.
    int referenceCount() const;

    // Registers the project file (on every call) and loads the cue sheet.
    void loadAudio(const std::string& acfPath, const std::string& acbPath);
    // Releases every loaded cue sheet.
    void unloadAudio();

    // Player A (the song player). Answers the playback id (-1 when nothing started).
    int playAudio(int cueId, int priority);
    int playAudio(int cueId);
    int playAudioByName(const std::string& name, int priority);
    // Player B (effects).
    int playAudioByNameSe(const std::string& name, int priority);

    void stopAudio(int playbackId);
    void pauseAudioByCueId(int playbackId);
    void resumeAudioByCueId(int playbackId);
    // Playback time in milliseconds, synchronised to the output (-1 once ended or unknown).
    int64_t getAudioTime(int playbackId);
    // Start position of player A's next start, in milliseconds.
    void setAudioTime(int ms);
    // Length of the named cue in milliseconds; -999999 when no loaded cue sheet has it.
    int getAudioLength(const std::string& name);
    // Player A's status: 0 stopped, 1 preparing, 2 playing, 3 play ended; -1 otherwise.
    int getAudioState();

    void pauseAudio();   // pauses player A, then stops the sound output
    void resumeAudio();  // restarts the sound output, then un-pauses player A
    void stopAll();      // stops player A (player B plays on)
    void setVolume(float volume);
    void setVolumeByCategory(const std::string& name, float volume);

    // Output-latency estimator: 0 once the estimate is ready; -2, -3, -4 or -1 otherwise.
    int latencyState();
    float getLatencyEstimateMsec();
    // Sum of the level meter's eight channel levels, truncated.
    int getAudioLevel();
    int getPerformanseInfo();

    void setCriManaLock(bool lock);
    void applicationWillResignActive();
    void applicationDidBecomeActive();

    // Drops all state and stops the middleware (between tests).
    static void resetForTesting();

private:
    CRIUtil() = default;
};
