/*
 * Moves the notes of the live and judges them against the touch tables. A check creates the sprite
 * on its first call, places it by the progress of LiveClock, compares the lane's touch with the
 * hit time and reports through setJudge. States run from 0 (no sprite yet) over 1 (moving) to 2
 * (hit) or 3 (gone). A note that takes a touch sets the lane's judged flag, and other notes there
 * wait until LiveInput::endOfFrame clears it, so the order of the calls decides which note gets a
 * touch. Trails read no touches and follow the state of their parent note.
 */
#include "scenes/live/LiveJudge.h"

#include <cmath>

#include "scenes/live/LiveAutoplay.h"
#include "scenes/live/LivePlay.h"

namespace {
// The tail of a long note has no id of its own: note 12 uses tag 12 for the head and 300012 for
// the tail. Note ids must stay below this offset or the tags would clash.
constexpr int kEndTagOffset = 300000;
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

// The windows must be in ascending order, as the first one that holds the distance wins. With
// 0.05, 0.1, 0.15 and 0.2, a distance of 0.12 gives 2 and 0.25 gives -1, meaning no judgement. A
// miss is judge 4, which the callers pass themselves.
int LiveJudge::judgeFor(float d, const std::array<float, 4>& w) {
    for (int j = 0; j < 4; ++j)
        if (d <= w[size_t(j)]) return j;
    return -1;
}

int LiveJudge::singlePicture(const Panel& n) {
    switch (n.subtype) {
        case 1: return NotePicture::k6;
        case 2: return NotePicture::k4;
        case 3: return NotePicture::k7;
        case 4: return NotePicture::k9;
        default: return NotePicture::k1;
    }
}

int LiveJudge::headPicture(const Panel& n) {
    if (n.headKind == 2) return n.fast ? NotePicture::k10 : NotePicture::k3;
    return n.fast ? NotePicture::k9 : NotePicture::k2Head;
}

// Kinds 3, 4 and 5 share the pictures of single subtypes 1, 2 and 3; longEnd asks for a left
// flick, a right flick and a fast move for them.
int LiveJudge::tailPicture(const Panel& n) {
    switch (n.tailKind) {
        case 2: return n.fast ? NotePicture::k10 : NotePicture::k3;
        case 3: return NotePicture::k6;
        case 4: return NotePicture::k4;
        case 5: return NotePicture::k7;
        default: return n.fast ? NotePicture::k9 : NotePicture::k2Tail;
    }
}

int LiveJudge::multiPicture(int subtype) {
    if (subtype == 4) return NotePicture::k10;
    if (subtype == 3) return NotePicture::k8;
    return NotePicture::k3;
}

// Arrow 0 takes the picture of the right-flick single, any other value that of the left-flick one,
// each with its own variant for a multi row.
int LiveJudge::swipePicture(const Panel& n) {
    if (n.arrow == 0) return n.multiInRow ? NotePicture::k4_3 : NotePicture::k4;
    return n.multiInRow ? NotePicture::k6_3 : NotePicture::k6;
}

// Hands the progress back through p because the callers need it for their miss test.
void LiveJudge::move(const Panel& n, int tag, float now, float appear, bool fast, float& p) {
    p = LiveClock::progress(now, appear, play_.travelTime, fast);
    float x, y;
    LiveClock::position(n.startX, n.startY, n.distance, n.angle, p, x, y);
    play_.screen().placeNoteSprite(tag, x, y, LiveClock::scale(p));
}

// ============================================================================ single

void LiveJudge::checkSinglePanel(Panel* n, float now) {
    LiveInput& in = play_.input;
    const size_t lane = size_t(n->lane);
    // Leaving here also skips the placing, so the sprite stands still for the frame in which
    // another note took the lane.
    if (in.judged[lane]) return;
    LivePlayScreen& s = play_.screen();
    if (n->state == 0) {
        s.createNoteSprite(n->noteId, singlePicture(*n), true);
        n->state = 1;
        // Goes up when the note comes onto the screen, not when it is judged. A long note adds one
        // for head and tail together, a multi-tap one for each of its sub-notes.
        ++play_.judgedCount;
    }
    float p = 0.0f;
    move(*n, n->noteId, now, n->appearTime, n->subtype == 4, p);
    const float d = std::fabs(now - n->hitTime);
    bool played;
    switch (n->subtype) {
        case 1: played = in.flickState[lane] == LiveInput::kFlickLeft; break;
        case 2: played = in.flickState[lane] == LiveInput::kFlickRight; break;
        case 3: played = in.anyFlick[lane] == LiveInput::kFlicked; break;
        default: played = in.tapState[lane] == LiveInput::kTapPressed; break;
    }
    if (play_.isAutoplay && LiveAutoplay::takes(n->autoWindow, d)) played = true;
    if (played) {
        const int j = judgeFor(d, play_.judgeWindow);
        // A touch outside the widest window is ignored and the note stays in play, so tapping much
        // too early costs nothing.
        if (j >= 0) {
            // setJudge answers the judge it applied, which may differ from j. The tap sound
            // follows the applied one, the particle the measured one.
            const int applied = play_.setJudge(j, 1, 1);
            play_.showPartcle(n->lane, j);
            if (n->subtype >= 1 && n->subtype <= 3)
                play_.playSwipSound(0);
            else
                play_.playTapSound(applied);
            n->state = 2;
            s.noteHitEffect(n->noteId);
            in.judged[lane] = 1;
            return;
        }
    }
    // A miss needs both the sprite past the end of its path and the widest window over. Testing
    // the progress alone would take away a note that can still be hit late.
    if (n->state == 1 && p > 1.0f && now > n->hitTime + play_.judgeWindow[3]) {
        play_.setJudge(4, 1, 1);
        s.removeNoteSprite(n->noteId);
        n->state = 3;
    }
}

// ============================================================================ long note

void LiveJudge::checkLongTapPanel(Panel* n, float now) {
    LiveInput& in = play_.input;
    const size_t lane = size_t(n->lane);
    if (in.judged[lane]) return;
    LivePlayScreen& s = play_.screen();
    const std::array<float, 4>& w = play_.judgeWindow;

    if (n->state == 0) {
        s.createNoteSprite(n->noteId, headPicture(*n), !n->swipeJoin);
        n->state = 1;
        ++play_.judgedCount;
    }
    if (n->state == 1) {
        float p = 0.0f;
        move(*n, n->noteId, now, n->appearTime, n->fast, p);
        const float d = std::fabs(now - n->hitTime);
        const bool autoTakes = play_.isAutoplay && LiveAutoplay::takes(n->autoWindow, d);
        if (n->swipeJoin) {
            // A hold that begins where a swipe ends is taken, unjudged, by the held lane.
            if ((in.tapState[lane] == LiveInput::kTapHeld && d <= w[2]) || autoTakes) {
                n->state = 2;
                s.noteHitEffect(n->noteId);
                in.judged[lane] = 1;
                play_.showLongTapPartcle(n->lane);
            }
        } else if (in.tapState[lane] == LiveInput::kTapPressed || autoTakes) {
            const int j = judgeFor(d, w);
            if (j >= 0) {
                const int applied = play_.setJudge(j, 1, 1);
                // A BAD head still starts the hold, so the tail can be judged, but it shows
                // neither particle.
                if (j <= 2) {
                    play_.showPartcle(n->lane, j);
                    play_.showLongTapPartcle(n->lane);
                }
                play_.playTapSound(applied);
                n->state = 2;
                s.noteHitEffect(n->noteId);
                in.judged[lane] = 1;
            }
        }
        if (n->state == 1 && p > 1.0f && now > n->hitTime + w[3]) {
            // One miss stands for the whole note. The tail goes to state 3 unjudged, and its
            // sprite is removed only if it has appeared.
            play_.setJudge(4, 1, 1);
            s.removeNoteSprite(n->noteId);
            n->state = 3;
            if (n->tailState == 1) s.removeNoteSprite(n->noteId + kEndTagOffset);
            n->tailState = 3;
            return;
        }
    }
    longEnd(n, now);
}

// Does not test the lane's judged flag itself; the caller has done so before the head, which may
// have set the flag in this very call.
void LiveJudge::longEnd(Panel* n, float now) {
    LiveInput& in = play_.input;
    const size_t lane = size_t(n->lane);
    LivePlayScreen& s = play_.screen();
    const std::array<float, 4>& w = play_.judgeWindow;
    const int endTag = n->noteId + kEndTagOffset;

    if (n->tailState == 0) {
        if (now < n->endAppearTime) return;
        s.createNoteSprite(endTag, tailPicture(*n), !(n->holdJoin && n->tailKind == 1));
        n->tailState = 1;
    }
    if (n->tailState != 1) return;
    float p = 0.0f;
    move(*n, endTag, now, n->endAppearTime, n->fast, p);
    // The end can be taken only once the head is hit; until then the tail just moves.
    if (n->state == 2) {
        const float e = std::fabs(now - n->endHitTime);
        // Autoplay is not part of this value, so each use below has to test isAutoplay first.
        const bool autoTakes = LiveAutoplay::takes(n->autoWindow, e);
        if (n->holdJoin) {
            // A hold that ends straight into a swipe: held through, or released within GOOD
            // (a BAD that counts nothing).
            bool take = false;
            if (play_.isAutoplay) {
                take = autoTakes;
            } else if (e <= w[2]) {
                // Held through, the join is taken without a setJudge call.
                if (in.tapState[lane] == LiveInput::kTapHeld) {
                    take = true;
                } else if (in.tapState[lane] == LiveInput::kTapReleased) {
                    play_.setJudge(3, 0, 1);
                    take = true;
                }
            }
            if (take) {
                play_.stopLongTapPartcle(n->lane);
                n->tailState = 2;
                s.noteHitEffect(endTag);
                in.judged[lane] = 1;
            }
        } else {
            bool flag;
            switch (n->tailKind) {
                case 3: flag = in.flickState[lane] == LiveInput::kFlickLeft; break;
                case 4: flag = in.flickState[lane] == LiveInput::kFlickRight; break;
                case 5: flag = in.fastMove[lane] == LiveInput::kFlicked; break;
                // Sliding off the lane also sets released, so it ends the hold like a lift. As
                // released lasts until the next touch, a finger lifted before the tail appears
                // ends the note in the frame in which it does appear.
                default: flag = in.tapState[lane] == LiveInput::kTapReleased; break;
            }
            // In autoplay the touches do not end the hold, unlike at the head, where either one
            // will do.
            const bool released = play_.isAutoplay ? autoTakes : flag;
            if (released) {
                // However early the release, the end is at least a BAD.
                int j = judgeFor(e, w);
                if (j < 0 || j > 2) j = 3;
                const int applied = play_.setJudge(j, 1, 1);
                play_.showPartcle(n->lane, j);
                if (n->tailKind >= 3 && n->tailKind <= 5 && flag)
                    play_.playSwipSound(0);
                else
                    play_.playTapSound(applied);
                play_.stopLongTapPartcle(n->lane);
                n->tailState = 2;
                s.noteHitEffect(endTag);
                in.judged[lane] = 1;
                return;
            }
        }
    }
    // Also reached by a tail of kind 3 to 5 whose finger was lifted without the wanted move: a
    // plain release does not end such a note, so it runs on into the miss.
    if (n->tailState == 1 && p > 1.0f && now > n->endHitTime + w[3]) {
        play_.setJudge(4, 1, 1);
        s.removeNoteSprite(endTag);
        play_.stopLongTapPartcle(n->lane);
        n->tailState = 3;
    }
}

// ============================================================================ multi-tap

void LiveJudge::checkMultiTapPanel(Panel* n, float now) {
    LiveInput& in = play_.input;
    LivePlayScreen& s = play_.screen();
    const std::array<float, 4>& w = play_.judgeWindow;
    const float d = std::fabs(now - n->hitTime);
    const bool autoTakes = play_.isAutoplay && LiveAutoplay::takes(n->autoWindow, d);
    bool finished = true;
    for (Panel::PanelInfo& info : n->subNotes) {
        const size_t lane = size_t(info.lane);
        if (in.judged[lane]) {
            // A lane already used in this frame puts the group off to a later one, even if its own
            // sub-note was decided before.
            finished = false;
            continue;
        }
        if (info.state == 0) {
            s.createNoteSprite(info.noteId, multiPicture(n->subtype), true);
            info.state = 1;
            ++play_.judgedCount;
        }
        if (info.state == 1) {
            const float p = LiveClock::progress(now, n->appearTime, play_.travelTime, n->subtype == 4);
            float x, y;
            LiveClock::position(info.startX, info.startY, info.distance, info.angle, p, x, y);
            s.placeNoteSprite(info.noteId, x, y, LiveClock::scale(p));
            const bool played = (n->subtype == 3 ? in.anyFlick[lane] == LiveInput::kFlicked
                                                 : in.tapState[lane] == LiveInput::kTapPressed) ||
                                autoTakes;
            const int j = played ? judgeFor(d, w) : -1;
            if (j >= 0) {
                info.judge = j;
                play_.showPartcle(info.lane, j);
                info.state = 2;
                s.noteHitEffect(info.noteId);
                in.judged[lane] = 1;
            } else if (p > 1.0f && now > n->hitTime + w[3]) {
                info.judge = 4;
                s.removeNoteSprite(info.noteId);
                info.state = 3;
            }
        }
        // A judge of -1 marks a sub-note that is still open.
        if (info.judge == -1) finished = false;
    }
    // multiDone keeps a finished group from being reported again on later calls. A group without
    // sub-notes would count as finished, so it is turned away here.
    if (!finished || n->multiDone || n->subNotes.empty()) return;
    int worst = 0, best = 3;
    for (const Panel::PanelInfo& info : n->subNotes) {
        if (info.judge > worst) worst = info.judge;
        if (info.judge < best) best = info.judge;
    }
    // The worst judge counts for all sub-notes, while the better of best and applied picks the
    // sound: judges 0 and 2 report 2 for two notes, yet the sound is that of 0.
    const int applied = play_.setJudge(worst, int(n->subNotes.size()), 1);
    if (n->subtype == 3)
        play_.playSwipSound(0);
    else
        play_.playTapSound(best < applied ? best : applied);
    n->multiDone = true;
}

// ============================================================================ swipe piece

void LiveJudge::checkSwipePanel(Panel* n, float now) {
    LiveInput& in = play_.input;
    const size_t lane = size_t(n->lane);
    if (in.judged[lane]) return;
    LivePlayScreen& s = play_.screen();
    const std::array<float, 4>& w = play_.swipeJudgeWindow;

    if (n->state == 0) {
        s.createNoteSprite(n->noteId, swipePicture(*n), true);
        n->state = 1;
        ++play_.judgedCount;
    }
    float p = 0.0f;
    move(*n, n->noteId, now, n->appearTime, false, p);
    const float d = std::fabs(now - n->hitTime);
    Panel* head = n->chainHead;
    // Pieces must be touched in chain order. Hitting the head sets its nextChainIndex to 0, which
    // lets piece 0 be taken; that raises it to 1 and opens piece 1. A piece without a chainHead is
    // the head itself and has nothing to wait for. Autoplay passes over this rule.
    const bool inOrder = !head || head->nextChainIndex == n->chainIndex;
    const int tap = in.tapState[lane];
    bool touched;
    if (!head && n->holdJoin)
        touched = tap == LiveInput::kTapPressed || tap == LiveInput::kTapHeld;
    else if (!head)
        touched = tap == LiveInput::kTapPressed || tap == LiveInput::kTapSlidIn;
    else
        touched = tap == LiveInput::kTapPressed || tap == LiveInput::kTapHeld || tap == LiveInput::kTapSlidIn;
    const bool autoTakes = play_.isAutoplay && LiveAutoplay::takesSwipe(n->autoWindow, n->autoSwipeWindow, d);
    if ((touched && inOrder) || autoTakes) {
        int j;
        if (!head && n->holdJoin) {
            // The finger is already down from the hold and so touches all the time. With judgeFor
            // the piece would be taken as soon as the widest window opens; asking for the best
            // window makes it wait for its moment.
            j = d <= w[0] ? 0 : -1;
        } else {
            j = judgeFor(d, w);
            // A piece that does not count cannot be BAD, since a BAD would break the chain further
            // down.
            if (j == 3 && !n->counted) j = 2;
        }
        if (j >= 0) {
            play_.showPartcle(n->lane, j);
            if (!head)
                n->nextChainIndex = 0;
            else
                ++head->nextChainIndex;
            // Pieces that do not count still show their particle and move the chain on, but report
            // no judge. Only a counted head plays the swipe sound.
            if (n->counted) {
                play_.setJudge(j, 1, 1);
                if (!head) play_.playSwipSound(0);
            }
            n->state = 2;
            s.noteHitEffect(n->noteId);
            in.judged[lane] = 1;
            if (j == 3) breakChain(n);
            return;
        }
    }
    if (n->state == 1 && p > 1.0f && now > n->hitTime + w[3]) {
        // Unlike a hit, a miss is reported for uncounted pieces too, with 0 as the last argument.
        play_.setJudge(4, 1, n->counted ? 1 : 0);
        s.removeNoteSprite(n->noteId);
        n->state = 3;
        breakChain(n);
    }
}

// Takes the other moving pieces of the chain off the screen after a BAD or a miss. The given piece
// is left out because its caller has already set its state and dealt with its sprite. Pieces
// already hit, or not yet shown, keep their state.
void LiveJudge::breakChain(Panel* piece) {
    LivePlayScreen& s = play_.screen();
    // A piece's sprite is on the screen exactly while it moves (state 1).
    auto takeOff = [&s](Panel* p) {
        if (p->state != 1) return;
        s.removeNoteSprite(p->noteId);
        p->state = 3;
    };
    Panel* head = piece->chainHead ? piece->chainHead : piece;
    if (head != piece) takeOff(head);
    for (Panel* p : head->chain)
        if (p != piece) takeOff(p);
}

// ============================================================================ trail

void LiveJudge::checkLocus(Panel* piece, float now) {
    LivePlayScreen& s = play_.screen();
    const bool diagonal = piece->diagonal == 1;
    if (piece->state == 0) {
        // Turns radians into degrees with the sense reversed: an angle of 0 gives 90, a quarter
        // turn gives 0. Diagonal pieces are not rotated.
        const float rotation = diagonal ? 0.0f : piece->angle * -kDegreesPerRadian + 90.0f;
        s.createTrailSprite(piece->noteId, diagonal, int(piece->opacity), rotation);
        piece->state = 1;
    }
    float p = LiveClock::progress(now, piece->appearTime, play_.travelTime, piece->fast);
    float x, y;
    LiveClock::position(piece->startX, piece->startY, piece->distance, piece->angle, p, x, y);
    // Capped so that a frame landing beyond the end does not stretch the piece past its full size.
    // At progress 0.5 a diagonal piece has half its height, a straight one half its width.
    const float shown = p < 1.0f ? p : 1.0f;
    if (play_.chart) {
        const LivePieceSize& size = diagonal ? play_.chart->diagonalPieceSize : play_.chart->trailPieceSize;
        if (diagonal)
            s.placeTrailSprite(piece->noteId, true, x, y, size.width, shown * size.height);
        else
            s.placeTrailSprite(piece->noteId, false, x, y, shown * size.width, 3.0f * size.height);
    }
    const Panel* parent = nullptr;
    // An index outside the note list means no parent; the piece then ends by its progress alone.
    if (play_.chart && piece->parentIndex >= 0 && size_t(piece->parentIndex) < play_.chart->noteList.size())
        parent = play_.chart->noteList[size_t(piece->parentIndex)];
    // A missed parent takes its trail along. A straight piece also goes once the parent's tail is
    // hit or missed, but stays while the head is hit and the note is held. A diagonal piece
    // ignores the tail.
    const bool parentGone =
        parent && (parent->state == 3 || (!diagonal && (parent->tailState == 2 || parent->tailState == 3)));
    if (parentGone || p > 1.0f) {
        s.removeTrailSprite(piece->noteId, diagonal);
        piece->state = 3;
    }
}
