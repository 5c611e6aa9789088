#include "scenes/lesson/NodeGameLessonTop.h"

#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"

NodeGameLessonTop* NodeGameLessonTop::createWithParent(Base* owner) {
    return make<NodeGameLessonTop>(owner, "NodeGameLessonTop");
}

void NodeGameLessonTop::onEnter() {
    LessonPanelStandIn::onEnter();
    if (entered_) return;
    entered_ = true;
    scheduleOnce([this](float) { pressEntryOfSubMode(); }, 0.0f, "subMode");
}

void NodeGameLessonTop::pressEntryOfSubMode() {
    DataUser* user = DataUser::getInstance();
    const char* entry = nullptr;
    switch (user->sceneSubMode) {
        case 2: entry = "onLesson"; break;
        case 3: entry = "onEvolve"; break;
        case 10: entry = "onLessonOnSkilllevelItem"; break;
        case 12: entry = "onEvolveOnRareupItem"; break;
        default: return;
    }
    user->sceneSubMode = 0;
    if (ownerBase) ownerBase->eventFromView(entry, nullptr);
}

void NodeGameLessonTop::eventFromView(const std::string& event, engine::Ref* sender) {
    LessonPanelStandIn::eventFromView(event, sender);
    if (event == "gotoForceTeam") {
        if (ownerBase) ownerBase->eventFromView("onParty", nullptr);
    } else if (event == "onMemberUped") {
        Manager::gotoScene(60);
    } else if (event == "onJewel") {
        if (ownerBase) ownerBase->eventFromView("onJewel", nullptr);
    }
}
