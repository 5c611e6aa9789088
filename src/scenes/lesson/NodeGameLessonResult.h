// NodeGameLessonResult: the result panel after a lesson, an item use or an evolve (least form): it
// is made by the lesson animation's end with the scene as owner and added to the scene at z 5;
// it reads DataUser::lessonBaseBefore and DataUser::lessonResult ("RESULT_TYPE") and, once built,
// closes with "onCloseLessonResult" to the scene.
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonResult : public LessonPanelStandIn {
public:
    static NodeGameLessonResult* createWithParent(Base* owner);
};
