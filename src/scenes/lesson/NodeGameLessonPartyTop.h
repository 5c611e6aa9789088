// NodeGameLessonPartyTop: the overview of teams (least form): it records updateParty.
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonPartyTop : public LessonPanelStandIn {
public:
    static NodeGameLessonPartyTop* createWithParent(Base* owner);
    // Reloads the teams and posts the main team's leader card (recorded only in this form).
    void updateParty();
};
