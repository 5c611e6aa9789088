/*
 * Lays rewards out in rows of four inside a vertical scroll area, and draws a single reward's icon
 * and count. build sizes the content, gets each reward's point from cellPoint and hands it to the
 * caller's place callback. contentHeight and cellPoint both rely on rowsOf, which keeps the
 * content height in step with the rows.
 */
#include "widgets/RewardGrid.h"

#include <algorithm>

#include "data/master/DataMaster.h"
#include "platform/Label.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"

using namespace engine;

namespace rewardgrid {

namespace {
const Size kArea(470, 180);
constexpr int kPerRow = 4;
constexpr float kColumnGap = 110;
constexpr float kRowGap = 136;
constexpr float kRowCentre = 220;
constexpr float kSingleRowY = 70;

// Integer division rounded up: 4 rewards give 7 / 4 = 1 row, 5 give 8 / 4 = 2, and 0 give 0.
int rowsOf(int count) { return (count + kPerRow - 1) / kPerRow; }
bool scrolls(int count) { return count > kPerRow; }
}  // namespace

float contentHeight(int count) { return std::max(kArea.height, kRowGap * static_cast<float>(rowsOf(count))); }

Vec2 cellPoint(int index, int count, float rowBase) {
    const int row = index / kPerRow;
    const int inRow = std::min(kPerRow, count - row * kPerRow);
    // With 6 rewards the second row holds 2: it starts at 220 - 110 / 2 = 165, and its next reward
    // is at 275. A full row starts at 55.
    const float x = kRowCentre - kColumnGap * static_cast<float>(inRow - 1) / 2 +
                    kColumnGap * static_cast<float>(index % kPerRow);
    // y grows upwards, so rows count from the bottom: with 6 rewards row 0 is at rowBase + 136 and
    // row 1 at rowBase.
    const float y = scrolls(count) ? rowBase + kRowGap * static_cast<float>(rowsOf(count) - 1 - row) : kSingleRowY;
    return Vec2(x, y);
}

ui::ScrollView* build(Node* frame, int count, float rowBase,
                      const std::function<void(Node*, int, Vec2)>& place) {
    auto* area = ui::ScrollView::create();
    area->setDirection(ui::ScrollView::Direction::VERTICAL);
    area->setBounceEnabled(false);
    area->setContentSize(kArea);
    area->setInnerContainerSize(Size(kArea.width, contentHeight(count)));
    area->setScrollBarEnabled(scrolls(count));
    area->setScrollBarAutoHideEnabled(false);
    area->setInertiaScrollEnabled(scrolls(count));
    area->setAnchorPoint(Vec2::ZERO);
    area->setPosition(Vec2(50, 44));
    frame->addChild(area, 1);
    for (int i = 0; i < count; ++i) place(area, i, cellPoint(i, count, rowBase));
    // The first reward has the highest y, so the view must start at the top to show it.
    area->jumpToTop();
    return area;
}

void placeReward(Node* content, const Record& reward, Vec2 at, Label* count, int z, bool countByCorner) {
    Sprite* icon = DataMaster::getInstance()->getIconSprite(records::intOf(reward, "ITEM_TYPE"),
                                                            records::intOf(reward, "ITEM_ID"), 80, "");
    // Stands in when there is no icon, so the count label still gets a width.
    float iconWidth = 80;
    if (icon) {
        icon->setPosition(at.x, at.y + 30);
        content->addChild(icon, z);
        iconWidth = icon->getBoundingBox().size.width;
    }
    count->setHorizontalAlignment(TextHAlignment::CENTER);
    count->setTextColor(Color4B(54, 54, 54, 255));
    count->setDimensions(iconWidth, 30);
    if (countByCorner) {
        count->setPosition(at.x - iconWidth / 2, at.y - 50);
    } else {
        // The centre anchor set next counts for the position only with this flag off.
        count->setIgnoreAnchorPointForPosition(false);
        count->setAnchorPoint(Vec2(0.5f, 0.5f));
        count->setPosition(at.x, at.y - 50);
    }
    count->setString("×" + std::to_string(records::intOf(reward, "ITEM_NUM")));
    content->addChild(count, z);
}

}  // namespace rewardgrid
