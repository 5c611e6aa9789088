#include "scenes/lesson/NodeGameLessonLessonBase.h"

NodeGameLessonLessonBase* NodeGameLessonLessonBase::createWithParent(Base* owner) {
    return make<NodeGameLessonLessonBase>(owner, "NodeGameLessonLessonBase");
}

void NodeGameLessonLessonBase::updateSozaiInfo() { record("updateSozaiInfo()"); }
void NodeGameLessonLessonBase::setBaseCharaInfo() { record("setBaseCharaInfo()"); }
void NodeGameLessonLessonBase::doLesson() { record("doLesson()"); }
void NodeGameLessonLessonBase::gotoAnimation() { record("gotoAnimation()"); }
