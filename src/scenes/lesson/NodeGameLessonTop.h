// NodeGameLessonTop: the lesson home menu, the first panel of the lesson scene. Six picture
// buttons lead to the teams, the card lesson, the evolve, the sale, the member list and the raise
// of the member cap; the back button goes home. It is built as soon as it is made (init), so it
// is complete before the scene adds it. For scripts the entries are named after their events
// ("onParty", "onLesson", "onEvolve", "onSale", "onList", "onMemberUp") and the back button
// "onBack".
//
// An entry (onMenu) is ignored while the panel is busy. The member-cap entry (tag 5) hands
// "onMemberUp" to the scene at once and leaves the menu as it is; every other entry makes the
// panel busy, shows the scene's loading overlay, slides the menu out with its event (passed on
// to the scene at the end of the slide) and asks the scene to hide the leader picture.
//
// The scene's preset modes: on the first frame in which the panel is not busy (the end of its
// slide-in), sub-modes 2, 3, 10 and 12 clear DataUser::sceneSubMode and press the entry tagged 1,
// 2, 10 or 12; sub-mode 1 is the scene's "gotoForceTeam".
#pragma once

#include <string>

#include "framework/BaseNode.h"

class NodeGameLessonTop : public BaseNode {
public:
    static NodeGameLessonTop* createWithParent(Base* owner);

    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    // The entries' handler; also called with a bare node carrying a tag for the preset modes.
    void onMenu(engine::Ref* sender);

    // The event of an entry's tag; empty for a tag the menu does not know.
    static std::string eventOfTag(int tag);

private:
    void slideOutTo(const std::string& event);
};
