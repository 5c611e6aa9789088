// NodeGameLessonLessonBase: the lesson confirm panel (least form): it records the operations the
// lesson scene calls on it.
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonLessonBase : public LessonPanelStandIn {
public:
    static NodeGameLessonLessonBase* createWithParent(Base* owner);
    void updateSozaiInfo();
    void setBaseCharaInfo();
    void doLesson();
    void gotoAnimation();
};
