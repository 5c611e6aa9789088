#include "scenes/lesson/NodeGameLessonAnimation.h"

NodeGameLessonAnimation* NodeGameLessonAnimation::createWithParent(Base* owner) {
    return make<NodeGameLessonAnimation>(owner, "NodeGameLessonAnimation");
}
