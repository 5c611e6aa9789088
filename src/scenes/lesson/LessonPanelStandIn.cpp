#include "scenes/lesson/LessonPanelStandIn.h"

void LessonPanelStandIn::eventFromView(const std::string& event, engine::Ref*) { record(event); }

void LessonPanelStandIn::onCharaFavorite(bool favorite, int userCharaId) {
    record("onCharaFavorite(" + std::string(favorite ? "1" : "0") + "," + std::to_string(userCharaId) + ")");
}

std::vector<std::string>& LessonPanelStandIn::creations() {
    // Built on the first call and shared by every caller, so the names outlast their panels.
    static std::vector<std::string> made;
    return made;
}
