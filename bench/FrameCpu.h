// The main thread's CPU time of frames: the worst frame of a step and the frames that follow it
// until its work is done, as the player waits for it.
#pragma once

#include <time.h>

#include <algorithm>

#include "platform/Director.h"

namespace framecpu {

inline constexpr float kFrame = 1.0f / 60.0f;

// The calling thread's CPU time in milliseconds.
inline double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// The worst of: the frame of `start` (start() and its frame step), then the frames that follow
// until `done` answers true (asked before each frame; one more frame runs after it), `most`
// frames at the most. `frames` counts them; `finished` tells whether done answered true.
template <typename Start, typename Done>
double worstFrame(Start&& start, Done&& done, int& frames, bool& finished, int most = 400) {
    engine::Director* director = engine::Director::getInstance();
    double begin = threadCpuMs();
    start();
    director->mainLoop(kFrame);
    double worst = threadCpuMs() - begin;
    frames = 1;
    finished = false;
    while (frames < most) {
        const bool wasDone = done();
        begin = threadCpuMs();
        director->mainLoop(kFrame);
        worst = std::max(worst, threadCpuMs() - begin);
        ++frames;
        if (finished) break;
        finished = wasDone;
    }
    return worst;
}

}  // namespace framecpu
