// The other menu's pages that are not built yet (the item box and the album): stand-ins of their
// class names (see widgets/StandInPanel.h). Each records the events the scene hands it, and
// closing it sends its page's back event to the scene, as the page does once its nodes have slid
// out.
#pragma once

#include "widgets/StandInPanel.h"

class NodeGameMenuItemList : public StandInPanel {
public:
    static NodeGameMenuItemList* createWithParent(Base* owner);
};

class NodeGameMenuAlbum : public StandInPanel {
public:
    static NodeGameMenuAlbum* createWithParent(Base* owner);
};
