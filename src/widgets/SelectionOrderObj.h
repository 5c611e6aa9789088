// SelectionOrderObj: hands out the numbers 1 to n of a multiple selection. The lowest free number
// goes to the next pick; a number freed by an unpick is given out again.
#pragma once

#include <vector>

class SelectionOrderObj {
public:
    // n free slots; n of 0 or less gives none.
    explicit SelectionOrderObj(int n);
    virtual ~SelectionOrderObj();

    // Takes the lowest free number (1 to n); -1 when every slot is taken or there are none.
    int getOrder();
    // Frees the number; a number outside 1 to n changes nothing.
    void unsetOrder(int order);
    void clearOrder();

private:
    std::vector<int> slots_;  // 0 free, 1 taken; slot i holds number i + 1
};
