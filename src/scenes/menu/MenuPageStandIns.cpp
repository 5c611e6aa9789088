#include "scenes/menu/MenuPageStandIns.h"

NodeGameMenuAlbum* NodeGameMenuAlbum::createWithParent(Base* owner) {
    return make<NodeGameMenuAlbum>(owner, "NodeGameMenuAlbum",
                                   [](Base* scene) { scene->eventFromView("backToTopFromAlbum", nullptr); });
}
