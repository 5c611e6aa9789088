#include "scenes/menu/MenuPageStandIns.h"

NodeGameMenuItemList* NodeGameMenuItemList::createWithParent(Base* owner) {
    return make<NodeGameMenuItemList>(owner, "NodeGameMenuItemList",
                                      [](Base* scene) { scene->eventFromView("backToTopFromItemList", nullptr); });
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
