#include "scenes/lesson/NodeGameLessonUseItem.h"

NodeGameLessonUseItem* NodeGameLessonUseItem::createWithParent(Base* owner) {
    return make<NodeGameLessonUseItem>(owner, "NodeGameLessonUseItem");
}
