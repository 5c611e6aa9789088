// NodeGameProfile: a player's profile page, hosted by Base::showProfilePopup.
// (Stand-in until the profile page is built: see widgets/StandInPanel.h. It keeps the record it
// was opened for, records the events given to it in receivedEvents (the server client hands the
// profile's completion events on to the open page), and closing it calls Base::closeProfilePopup.)
#pragma once

#include "data/Record.h"
#include "widgets/StandInPanel.h"

class NodeGameProfile : public StandInPanel {
public:
    static NodeGameProfile* createWithParent(Base* scene, Record profile);
    // "userid", "userrank", "username", "plateid", "lcharaid", "lcharastatus" and the four plate
    // keys, as handed over.
    Record profileRecord;
};
