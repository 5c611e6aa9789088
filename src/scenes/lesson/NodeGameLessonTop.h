// NodeGameLessonTop: the lesson menu (least form). Its entries are not drawn yet; what the lesson
// scene relies on is here: "gotoForceTeam" opens the teams screen at once ("onParty" to the
// scene), "onMemberUped" reloads the scene (scene 60), "onJewel" is passed on to the scene, and
// once idle (the frame after it entered) the sub-modes 2, 3, 10 and 12 press the lesson, evolve,
// skill-level item or rarity-up item entry after setting the sub-mode back to 0.
#pragma once

#include "scenes/lesson/LessonPanelStandIn.h"

class NodeGameLessonTop : public LessonPanelStandIn {
public:
    static NodeGameLessonTop* createWithParent(Base* owner);
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

private:
    void pressEntryOfSubMode();
    bool entered_ = false;
};
