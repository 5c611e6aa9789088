/*
 * Appends names and events to lists, and closes by handing its owner to a stored function.
 */
#include "widgets/StandInPanel.h"

std::vector<std::string>& StandInPanel::created() {
    static std::vector<std::string> names;
    return names;
}

void StandInPanel::close() {
    if (!ownerBase || !closeOperation_) return;
    // Keeps panel and owner alive until the call returns, as it may release them.
    engine::RefPtr<StandInPanel> keep(this);
    engine::RefPtr<Base> owner(ownerBase);
    closeOperation_(ownerBase);
}

void StandInPanel::eventFromView(const std::string& event, engine::Ref*) { receivedEvents.push_back(event); }
