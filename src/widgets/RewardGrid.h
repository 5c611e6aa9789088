// The reward grid of the gain pop-ups (the login event's and the coop event's): rewards four to a
// row, 110 apart about x 220, rows 136 apart, in a vertical scroll area of 470 x 180 at (50, 44)
// on the pop-up's frame. Up to four rewards stand on one line at y 70 and nothing scrolls; more
// fill rows from the top, the content ceil(n / 4) x 136 high (at least 180), the scroll bar shown
// for good, and each row's line at rowBase + 136 x (rows below it). A row holding fewer than
// four rewards is centred.
#pragma once

#include <functional>

#include "platform/Geometry.h"

#include "data/Record.h"

namespace engine {
class Label;
class Node;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

namespace rewardgrid {

// The content height for n rewards.
float contentHeight(int count);
// The line (centre x, row line y) of reward i of n.
engine::Vec2 cellPoint(int index, int count, float rowBase);
// The scroll area on the frame (z 1), scrolled to the top; place(content, i, point) adds the
// pictures of reward i at its line.
engine::ui::ScrollView* build(engine::Node* frame, int count, float rowBase,
                              const std::function<void(engine::Node*, int, engine::Vec2)>& place);

// One reward at its line: the icon (80, of "ITEM_TYPE" and "ITEM_ID") 30 above it and the count
// label "×N" of "ITEM_NUM" (the caller's font; centred, colour (54, 54, 54), the icon's width by 30)
// 50 below it: centred on that point, or with its lower-left corner half the icon's width left of
// it when countByCorner. Both at depth z.
void placeReward(engine::Node* content, const Record& reward, engine::Vec2 at, engine::Label* count, int z,
                 bool countByCorner);

}  // namespace rewardgrid
