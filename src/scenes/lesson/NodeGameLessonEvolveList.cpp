#include "scenes/lesson/NodeGameLessonEvolveList.h"

NodeGameLessonEvolveList* NodeGameLessonEvolveList::createWithParent(Base* owner) {
    return make<NodeGameLessonEvolveList>(owner, "NodeGameLessonEvolveList");
}
