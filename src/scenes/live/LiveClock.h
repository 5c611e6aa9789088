// LiveClock: the live's play clock and the motion of its notes.
//
// The clock is the song's playback time, read from the player once every 60 playing frames (and
// in every frame once the end marker has passed) and advanced by the frame times in between, so
// a frame never waits on the audio library. The song start waits for the player to report
// playing; after 300 waiting frames the live shows its load error.
#pragma once

#include <cstdint>
#include <vector>

class Panel;

class LiveClock {
public:
    static constexpr int kSyncFrames = 60;
    static constexpr int kLoadErrorFrames = 300;

    // The music-start step of a playing frame.
    enum class Start {
        Started,    // the song was seen playing in this frame (the live is charged now)
        Running,    // it had been seen playing before
        Waiting,    // not playing yet; the frame ends
        LoadError,  // not playing after 300 waiting frames: the load error (once); the frame ends
    };
    Start startStep(int audioState);

    // The clock step: reads the playback time (ms) when due, else advances by dt. Answers true
    // when the song is over (the playback time reads below 0, or the end marker has passed).
    template <class ReadMs>
    bool clockStep(float dt, ReadMs&& readMs) {
        if (clockSyncFrame < 1 || musicEnded) {
            musicTime = float(int64_t(readMs())) / 1000.0f;
            ++clockSyncFrame;
            return musicTime < 0.0f || musicEnded;
        }
        if (clockSyncFrame <= kSyncFrames - 1) {
            ++clockSyncFrame;
            musicTime += dt;
            if (clockSyncFrame >= kSyncFrames) clockSyncFrame = 0;
        } else {
            clockSyncFrame = 0;
        }
        return false;
    }

    // Sets musicEnded once an end marker's time has passed.
    void checkEndMarkers(const std::vector<Panel*>& endMarkers);

    // Progress along the path: (now - appear) / travel, with the fast approach (a quarter of the
    // path in the first half of the travel time, the rest in the second) when fast is set.
    static float progress(float now, float appear, float travel, bool fast);
    // start + p x distance x (cos angle, sin angle); not clamped.
    static void position(float startX, float startY, float distance, float angle, float p, float& x, float& y);
    // p, held at 1.0 once p passes it.
    static float scale(float p) { return p > 1.0f ? 1.0f : p; }
    // The cubic ease from + (t / duration)^3 x (to - from).
    static double inQuad(double t, double duration, double to, double from);

    float musicTime = 0.0f;
    int clockSyncFrame = 0;
    int musicStartWait = -1;
    int musicWaitFrames = 0;
    bool musicEnded = false;
    // The load error has been shown (it is shown once per live).
    bool loadErrorShown = false;
};
