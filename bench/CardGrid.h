// The lesson lists' card grid made whole: every owned card's button at once, as the grid's build
// made them all before it made them near the view first (what its build is measured as, or
// against).
#pragma once

#include "data/user/DataUser.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"

namespace cardgrid {

inline void makeEveryButton(NodeGameLessonCharaList* list) {
    const int cards = static_cast<int>(DataUser::getInstance()->userCharaList.size());
    for (int i = 0; i < cards; ++i) list->buttonAt(i);
}

}  // namespace cardgrid
