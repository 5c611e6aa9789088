// NodeGameProfile: another player's profile page, hosted by Base::showProfilePopup.
// (Stand-in until the profile page is built: it keeps the record it was opened for.)
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

class NodeGameProfile : public BaseNode {
public:
    static NodeGameProfile* createWithParent(Base* scene, Record profile);
    // "userid", "userrank", "username", "lcharaid", "lcharastatus" as handed over.
    Record profileRecord;
};
