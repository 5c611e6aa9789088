// The other menu's pages that are not built yet (the album, the live settings and the system
// settings): stand-ins of their class names (see widgets/StandInPanel.h). Each records
// the events the scene hands it, and closing it sends its page's back event to the scene, as the
// page does once its nodes have slid out.
#pragma once

#include "widgets/StandInPanel.h"

class NodeGameMenuAlbum : public StandInPanel {
public:
    static NodeGameMenuAlbum* createWithParent(Base* owner);
};

class NodeGameMenuSettings : public StandInPanel {
public:
    static NodeGameMenuSettings* createWithParent(Base* owner);
};

class NodeGameMenuSystemSettings : public StandInPanel {
public:
    static NodeGameMenuSystemSettings* createWithParent(Base* owner);
};
