// NodeGameLessonUseItem: the item use on a lesson base card or an evolve card (least form); it
// reads DataUser::lessonItemUseMode when it is built.
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonUseItem : public LessonPanelStandIn {
public:
    static NodeGameLessonUseItem* createWithParent(Base* owner);
};
