#include "scenes/menu/MenuPageStandIns.h"

NodeGameMenuItemList* NodeGameMenuItemList::createWithParent(Base* owner) {
    return make<NodeGameMenuItemList>(owner, "NodeGameMenuItemList",
                                      [](Base* scene) { scene->eventFromView("backToTopFromItemList", nullptr); });
}
