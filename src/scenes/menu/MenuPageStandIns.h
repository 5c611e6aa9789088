// The other menu's page that is not built yet (the item box): a stand-in of its class name (see
// widgets/StandInPanel.h). It records the events the scene hands it, and closing it sends its
// page's back event to the scene, as the page does once its nodes have slid out.
#pragma once

#include "widgets/StandInPanel.h"

class NodeGameMenuItemList : public StandInPanel {
public:
    static NodeGameMenuItemList* createWithParent(Base* owner);
};
