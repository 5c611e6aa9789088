// SelectionOrderObj: the numbers of a multiple pick.
#include <gtest/gtest.h>

#include <vector>

#include "widgets/SelectionOrderObj.h"

namespace {

// Draws n numbers one after another and keeps any -1, so a single comparison checks both the
// numbers and the point where they run out.
std::vector<int> take(SelectionOrderObj& order, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(order.getOrder());
    return out;
}

TEST(SelectionOrderTest, HandsOutTheLowestFreeNumber) {
    SelectionOrderObj order(3);
    EXPECT_EQ(take(order, 4), (std::vector<int>{1, 2, 3, -1}));
    order.unsetOrder(1);
    EXPECT_EQ(order.getOrder(), 1);
    // Number 1 was taken again just above, so 2 is the one free slot and the second of the two
    // draws must fail.
    order.unsetOrder(2);
    EXPECT_EQ(take(order, 2), (std::vector<int>{2, -1}));
    order.clearOrder();
    EXPECT_EQ(order.getOrder(), 1);

    for (int n : {0, -4}) {
        SelectionOrderObj none(n);
        EXPECT_EQ(none.getOrder(), -1);
    }
}

TEST(SelectionOrderTest, NumbersOutsideTheSlotsChangeNothing) {
    SelectionOrderObj order(3);
    // With all three slots taken, a slot freed by mistake would show up as a number other than -1
    // at the next draw.
    take(order, 3);
    for (int outside : {0, 4, -1, 1000000}) order.unsetOrder(outside);
    EXPECT_EQ(order.getOrder(), -1);
    SelectionOrderObj none(0);
    none.unsetOrder(0);
    none.unsetOrder(1);
    EXPECT_EQ(none.getOrder(), -1);
}

}  // namespace
