/*
 * Keeps one int per number in slots_; taking a number scans from the front, so with 1 and 3 taken
 * the next is 2.
 */
#include "widgets/SelectionOrderObj.h"

#include <algorithm>

SelectionOrderObj::SelectionOrderObj(int n) : slots_(static_cast<size_t>(std::max(n, 0)), 0) {}

SelectionOrderObj::~SelectionOrderObj() = default;

int SelectionOrderObj::getOrder() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] == 0) {
            slots_[i] = 1;
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

void SelectionOrderObj::unsetOrder(int order) {
    // The lower bound is tested first, so a negative order never reaches the cast to size_t.
    if (order < 1 || static_cast<size_t>(order) > slots_.size()) return;
    slots_[static_cast<size_t>(order) - 1] = 0;
}

void SelectionOrderObj::clearOrder() { std::fill(slots_.begin(), slots_.end(), 0); }
