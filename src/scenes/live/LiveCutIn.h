// LiveCutIn: the skill cut-in's two sides and its pieces. Members 0 to 4 take the left side when
// it is free, else the right; members 5 and 6 only the right. A side stays busy for the 1.7 s
// the card takes to cross; with cut-ins switched off both sides start busy and stay so.
#pragma once

#include <vector>

#include "scenes/live/LivePlayScreen.h"

class LiveCutIn {
public:
    static constexpr float kBusySeconds = 1.7f;

    struct Pieces {
        int count = 6;
        float factor = 1.0f;
    };
    // By rarity: 2 (R) 8 at 1.0, 3 (SR) 9 at 1.2, 4 (UR) 12 at 1.2, any other 6 at 1.0.
    static Pieces piecesFor(int rarity);
    // The pieces of one cut-in, drawn from arc4random() in the order of their fields.
    static std::vector<CutInPiece> drawPieces(int rarity, float visibleWidth, float visibleHeight);

    // showSkillEffect: takes a side (or shows nothing when the wanted side is busy), draws the
    // pieces and hands them to the screen; the side is free again when the card has crossed.
    // Answers whether anything was shown.
    bool show(int member, int rarity, float visibleWidth, float visibleHeight, LivePlayScreen& screen);

    bool isSkillCutInOff = false;   // the left side is busy
    bool isSkillCutInOff2 = false;  // the right side is busy
};
