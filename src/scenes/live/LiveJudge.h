// LiveJudge: the four note checks of the playing frame (single, long note, multi-tap, swipe
// piece) and the trail pieces' step. A check creates the note's sprite when the note comes onto
// the screen, moves it, decides from the lane tables (or autoplay) whether it is played, judges
// it against the windows (inclusive bounds) and hands the judgement to LivePlay::setJudge; a note
// that has passed its hit point by more than the BAD window is missed.
#pragma once

#include <array>

class LivePlay;
class Panel;

class LiveJudge {
public:
    explicit LiveJudge(LivePlay& play) : play_(play) {}

    // 0 PERFECT .. 3 BAD for a distance inside the windows, -1 outside them.
    static int judgeFor(float d, const std::array<float, 4>& windows);
    // The pictures of the note table.
    static int singlePicture(const Panel& note);
    static int headPicture(const Panel& note);
    static int tailPicture(const Panel& note);
    static int multiPicture(int subtype);
    static int swipePicture(const Panel& note);

    void checkSinglePanel(Panel* note, float now);
    void checkLongTapPanel(Panel* note, float now);
    void checkMultiTapPanel(Panel* note, float now);
    void checkSwipePanel(Panel* note, float now);
    void checkLocus(Panel* piece, float now);

private:
    void move(const Panel& note, int tag, float now, float appear, bool fast, float& p);
    void longEnd(Panel* note, float now);
    void breakChain(Panel* piece);

    LivePlay& play_;
};
