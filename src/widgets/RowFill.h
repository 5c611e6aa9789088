// Rows of a vertical list made as they come, so that a long list never builds in one frame: the
// rows the view shows, and one either side, at once; the others a share a frame from the top
// until every row is made. The list makes its rows; this keeps which ones are made.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace widgetrows {

class RowFill {
public:
    // A list of this many rows, none made yet.
    void reset(int rows) {
        made_.assign(static_cast<size_t>(std::max(rows, 0)), false);
        cursor_ = 0;
    }
    int size() const { return static_cast<int>(made_.size()); }
    // Marks the row made: false when it is not a row of the list or was made already.
    bool take(int row) {
        if (row < 0 || row >= size() || made_[static_cast<size_t>(row)]) return false;
        made_[static_cast<size_t>(row)] = true;
        return true;
    }
    // Makes the rows a view shows of rows laid from the top of their container: the container's
    // height, how far its bottom lies below the view's (the inner container's position, negated)
    // and the view's height.
    template <class Make>
    void makeInView(float containerHeight, float bottom, float viewHeight, float rowHeight, Make make) const {
        const float fromTop = containerHeight - (bottom + viewHeight);
        const int first = std::max(0, static_cast<int>(std::floor(fromTop / rowHeight)) - 1);
        const int last = static_cast<int>(std::ceil((containerHeight - bottom) / rowHeight)) + 1;
        for (int i = first; i <= last && i < size(); ++i) make(i);
    }
    // Makes the next rows from the top not made yet, at most perFrame. True once every row is made.
    template <class Make>
    bool makeNext(int perFrame, Make make) {
        int made = 0;
        while (cursor_ < size() && made < perFrame) {
            const int row = cursor_++;
            if (made_[static_cast<size_t>(row)]) continue;
            make(row);
            ++made;
        }
        return cursor_ >= size();
    }

private:
    std::vector<bool> made_;
    int cursor_ = 0;
};

}  // namespace widgetrows
