// NodeCommonCustomLabel: a number that counts up from a start value to a target after a delay,
// one digit position at a time like a mechanical counter: first the ones digit rolls until it
// shows the target's ones digit, then the tens, and so on (95 -> 123 runs 96, 97, 98, 99, 100,
// 101, 102, 103, 113, 123). It has no owner and sends no events; its page polls isCounting and
// isEnd, may pause and resume the count, and can jump to the end (toEnd) when the player skips.
//
// Parameters (creation record, all ints; a missing key reads as 0):
//   "TYPE"   the look, 0 to 9 (below)
//   "VALUE"  the target
//   "DELAY"  frames to wait before the count starts
//   "START"  types 4, 5, 6: when not 0 the value to start from (capped at VALUE), shown at once
//   "IS_MAX" type 6: read, no effect on the look
//
// Timing, per frame of the update: "DELAY" frames of waiting, one frame to start, then a step
// every 2nd frame (every 9th for type 6, every 5th for type 9). A step adds one unit of the lowest
// digit position where the value differs from the target; the count ends (isEnd) once the value
// has reached or passed the target. Types 0 and 7 compare the "%04d" forms, type 8 the "%05d"
// forms, the others the plain forms over the target's digits (a position the value lacks differs).
//
// Looks (labels by tag: 100 leading zeros, 200 number, 201 the second number of type 2):
//   0  zeros "0000" + number, medium 20, "333333"               (judge counts)
//   1  "%04d", bold 32 with a white outline                      (maximum combo)
//   2  "%07d" twice, bold 32: the grey label (200) shows the leading zeros, the pink one (201) the
//      significant digits, by per-letter transparency; both rebuilt at every step   (score)
//   3  no label at all: nothing is drawn, toEnd only ends the count
//   4, 5  "%d", bold 16                                          (gains)
//   6  "%d", bold 16, outlined, slower steps                     (affection)
//   7  zeros "0000" + number, medium 40, white with a dark outline   (login)
//   8  zeros "00000" + number, medium 22                         (gains)
//   9  "%d", bold 48, centred, slower steps
// The zero-filled looks (0, 7, 8) put the number label so that both labels end at the same right
// edge; the zeros label then shows as many zeros as the value lacks digits. The display is built
// for values up to 9999 (0, 1, 7), 99999 (8) and 9999999 (2).
#pragma once

#include "framework/BaseNode.h"

namespace engine {
class Label;
}

class NodeCommonCustomLabel : public BaseNode {
public:
    static constexpr int kZerosTag = 100;
    static constexpr int kNumberTag = 200;
    static constexpr int kSecondNumberTag = 201;
    // Count states.
    static constexpr int kWaiting = 0;
    static constexpr int kCounting = 1;
    static constexpr int kEnded = 999;
    static constexpr int kPaused = -1;

    static NodeCommonCustomLabel* createWithParams(Record params);
    ~NodeCommonCustomLabel() override;

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // Holds the count where it is (also during the delay) until resumeCountUp.
    void pauseCountUp();
    void resumeCountUp();
    // Ends the count at once, showing the target as the last step would.
    void toEnd();
    bool isCounting() const { return countState == kCounting; }
    bool isEnd() const { return countState == kEnded; }
    // Sets both values without redrawing.
    void setValue(int current, int target);

    // ---- members ----
    Record params;
    int currentValue = 0;
    int targetValue = 0;
    int type = 0;
    int savedState = 0;
    int countState = kWaiting;
    int delay = 0;
    float stepInterval = 1.0f;
    int frameCounter = 0;

private:
    void countStep();
    void redraw();
    // Type 2: both number labels made again for the current value.
    void rebuildTwoColour();
    engine::Label* labelAt(int tag) const;
};
