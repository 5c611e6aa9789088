#include "scenes/menu/MenuPageStandIns.h"

NodeGameMenuAlbum* NodeGameMenuAlbum::createWithParent(Base* owner) {
    return make<NodeGameMenuAlbum>(owner, "NodeGameMenuAlbum",
                                   [](Base* scene) { scene->eventFromView("backToTopFromAlbum", nullptr); });
}

NodeGameMenuSettings* NodeGameMenuSettings::createWithParent(Base* owner) {
    return make<NodeGameMenuSettings>(owner, "NodeGameMenuSettings",
                                      [](Base* scene) { scene->eventFromView("backToTopFromSettings", nullptr); });
}

NodeGameMenuSystemSettings* NodeGameMenuSystemSettings::createWithParent(Base* owner) {
    return make<NodeGameMenuSystemSettings>(
        owner, "NodeGameMenuSystemSettings",
        [](Base* scene) { scene->eventFromView("backToTopFromSystemSettings", nullptr); });
}
