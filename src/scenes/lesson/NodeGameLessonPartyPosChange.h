// NodeGameLessonPartyPosChange: the team position change (least form).
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonPartyPosChange : public LessonPanelStandIn {
public:
    static NodeGameLessonPartyPosChange* createWithParent(Base* owner);
};
