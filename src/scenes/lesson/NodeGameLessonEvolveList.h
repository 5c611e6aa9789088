// NodeGameLessonEvolveList: the evolve panel (least form).
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonEvolveList : public LessonPanelStandIn {
public:
    static NodeGameLessonEvolveList* createWithParent(Base* owner);
};
