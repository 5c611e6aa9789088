// LivePausePopups: the descriptions of the live's pop-ups (pause, give-up confirmation,
// continue, tutorial end, check-play end, song load error) for Base::showPopup, and the sub item
// a player gets before the first normal continue.
#pragma once

#include <string>

#include "data/Record.h"

class DataUser;

class LivePausePopups {
public:
    static constexpr int kContinueCandy = 20;
    static constexpr int kContinueItemId = 1001;
    static constexpr int kContinueItemCount = 3;

    // Type 14 for a check play, else 12 (13 in an unfinished tutorial) with "TITLE\nDIFFICULTY".
    static Record pause(bool isCheckPlay, bool isTutorialEnd, const std::string& title, int difficulty);
    // Type 20; back to the pause ("onPasue") from the pause, to the continue ("onContinuePop")
    // otherwise. The notice lines: boost item, then special song.
    static Record confirm(int fromContinue, int boostItemId, int specialMusicKind);
    // Type 19 in an unfinished tutorial (free, no negative button), else 17 for 20 diamonds.
    static Record continuePopup(bool isTutorialEnd);
    static Record tutorialEnd();
    static Record checkPlayEnd();
    static Record loadError();

    // Three of sub item 1001 for a player who has no row of it (even a row of count 0 counts).
    // Answers whether they were granted.
    static bool grantContinueItem(DataUser& user);
};
