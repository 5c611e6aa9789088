// Parts shared by the lesson confirm panel, the evolve panel and the lesson animation: number
// texts, labels, the experience bar of the status frames, the stray-tap catchers beside a scrolling
// window, the status frame, the log rows of cards given up and the chosen cards' team check.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Geometry.h"

namespace engine {
class Label;
class Node;
class Ref;
class Sprite;
enum class TextHAlignment;
}  // namespace engine

namespace lessonparts {

// Width and height of a full experience bar.
inline constexpr float kExpBarWidth = 150.0f;
inline constexpr float kExpBarHeight = 15.0f;

// A format of this code (never one from data) with one or two integers.
std::string formatted(const char* format, int value);
std::string formatted(const char* format, int a, int b);

// A label of the standard font at the size, in the colour ("333333"), aligned in its box; the
// position is the box's lower-left corner, or the middle or the right end of its bottom edge for a
// centred or right-aligned label.
engine::Label* addLabel(engine::Node* parent, int size, const std::string& text, const std::string& colour,
                        const engine::Vec2& position, engine::TextHAlignment align, int z = 1);

// The part of a full bar that the experience fills: have / need within 0 and 1, and 0 when the
// need is not positive.
float expFraction(int have, int need);
// The experience bar "image/lesson/bar_chara_exp_lesson_before.png", anchored at its left middle
// at the position, cut to the fraction of its full width.
engine::Sprite* addExpBar(engine::Node* parent, const engine::Vec2& leftMiddle, float fraction);

// A panel's status frame: on the first call (frame null) the picture at the position in the parent
// (z 2), added to the panel's left nodes so it slides with them; on a later call it is emptied.
void readyStatusFrame(engine::Sprite*& frame, const char* picture, const engine::Vec2& at, engine::Node* parent,
                      std::vector<engine::Node*>& leftNodes);

// Two invisible menu items (a "." label in a box of the size) centred at the points; they take
// the taps that would otherwise reach parts of a scrolling list out of its window.
void addTapCatchers(engine::Node* parent, const std::vector<engine::Vec2>& centres, const engine::Size& box,
                    int z = 0);

// The cards of the ids, read fresh, each with "REASON_ID" (a card-delete reason), for the log of
// cards given up.
RecordList givenUpCards(const std::vector<int>& userCharaIds, int reason);

// The owned-card ids in the first seven slots of every team.
std::vector<int> teamMemberIds();

bool contains(const std::vector<int>& ids, int id);

// Particles of the file that remove themselves when finished, at the position (none when the file
// is missing).
void addParticles(engine::Node* parent, const char* plist, const engine::Vec2& at, int z);

}  // namespace lessonparts
