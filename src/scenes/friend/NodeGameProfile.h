// NodeGameProfile: another player's profile page, hosted by Base::showProfilePopup.
// (Stand-in until the profile page is built: it keeps the record it was opened for.)
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeGameProfile : public BaseNode {
public:
    static NodeGameProfile* createWithParent(Base* scene, Record profile);
    // The server client hands the profile's completion events on to the open page.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // "userid", "userrank", "username", "lcharaid", "lcharastatus" as handed over.
    Record profileRecord;
    // The event names received through eventFromView, in order.
    std::vector<std::string> receivedEvents;
};
