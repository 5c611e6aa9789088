#include <gtest/gtest.h>

#include <vector>

#include "widgets/RowFill.h"

namespace {

TEST(RowFill, TheRowsInViewComeFirstThenAShareAFrameFromTheTopEachOnce) {
    widgetrows::RowFill rows;
    rows.reset(20);  // rows of 10 in a container 200 high
    std::vector<int> made;
    auto make = [&](int i) {
        if (rows.take(i)) made.push_back(i);
    };
    // A view 30 high, the container's bottom 100 below the view's: it shows rows 7 to 9, and
    // one row either side is made too.
    rows.makeInView(200, 100, 30, 10, make);
    EXPECT_EQ(made, (std::vector<int>{6, 7, 8, 9, 10, 11}));
    made.clear();
    EXPECT_FALSE(rows.makeNext(4, make));
    EXPECT_EQ(made, (std::vector<int>{0, 1, 2, 3}));  // the made ones are passed over, not counted
    made.clear();
    EXPECT_FALSE(rows.makeNext(4, make));
    EXPECT_EQ(made, (std::vector<int>{4, 5, 12, 13}));
    made.clear();
    rows.makeInView(200, 0, 30, 10, make);  // the list's end: nothing past the last row
    EXPECT_EQ(made, (std::vector<int>{16, 17, 18, 19}));
    made.clear();
    EXPECT_TRUE(rows.makeNext(4, make));
    EXPECT_EQ(made, (std::vector<int>{14, 15}));
    EXPECT_FALSE(rows.take(3));
    EXPECT_FALSE(rows.take(-1));
    EXPECT_FALSE(rows.take(20));
    rows.reset(0);
    EXPECT_TRUE(rows.makeNext(4, make));
}

}  // namespace
