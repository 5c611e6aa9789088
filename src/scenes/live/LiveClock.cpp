/*
 * Decides when the song counts as started or ended, and turns times into note positions. progress
 * gives the share of the path covered, and position turns that share into a point.
 */
#include "scenes/live/LiveClock.h"

#include <cmath>

#include "scenes/live/Panel.h"

LiveClock::Start LiveClock::startStep(int audioState) {
    if (musicStartWait != -1) return Start::Running;
    if (audioState == 2) {
        musicStartWait = 0;
        return Start::Started;
    }
    // The count is compared before it is raised, so the error comes on the 301st waiting call.
    // Later calls answer Waiting, and the song can still start.
    const int waited = musicWaitFrames++;
    if (waited >= kLoadErrorFrames && !loadErrorShown) {
        loadErrorShown = true;
        return Start::LoadError;
    }
    return Start::Waiting;
}

void LiveClock::checkEndMarkers(const std::vector<Panel*>& endMarkers) {
    if (musicEnded) return;
    for (const Panel* marker : endMarkers)
        if (marker->hitTime <= musicTime) {
            musicEnded = true;
            return;
        }
}

float LiveClock::progress(float now, float appear, float travel, bool fast) {
    float p = (now - appear) / travel;
    if (fast) {
        // With travel 0.5, 0.25 s after appear gives 0.25 and 0.375 s gives 0.625. Both branches
        // meet at 0.25, so the note doesn't jump.
        if (p <= 0.5f)
            p = p * 0.5f;
        else
            p = ((now - (appear + travel * 0.5f)) / (travel - travel * 0.5f)) * 0.75f + 0.25f;
    }
    return p;
}

void LiveClock::position(float startX, float startY, float distance, float angle, float p, float& x, float& y) {
    x = startX + p * distance * std::cos(angle);
    y = startY + p * distance * std::sin(angle);
}

double LiveClock::inQuad(double t, double duration, double to, double from) {
    double k = t / duration;
    return from + k * k * k * (to - from);
}
