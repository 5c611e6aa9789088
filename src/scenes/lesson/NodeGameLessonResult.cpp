#include "scenes/lesson/NodeGameLessonResult.h"

NodeGameLessonResult* NodeGameLessonResult::createWithParent(Base* owner) {
    return make<NodeGameLessonResult>(owner, "NodeGameLessonResult");
}
