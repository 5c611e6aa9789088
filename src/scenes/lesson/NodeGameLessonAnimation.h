// NodeGameLessonAnimation: the lesson and evolve animation (least form).
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonAnimation : public LessonPanelStandIn {
public:
    static NodeGameLessonAnimation* createWithParent(Base* owner);
};
