/*
 * Chooses the picture paths for special-song marks and song or card attributes. The one-argument
 * specialMusicPicture looks up the kind's bonus row and passes its icon to the two-argument form,
 * so both answers go through Manager::getPathServerImage.
 */
#include "scenes/liveselect/LiveSelectUi.h"

#include "app/Manager.h"
#include "data/master/DataMaster.h"

namespace liveselect {

std::string specialMusicPicture(int kind, const std::string& icon) {
    // Kind 3 with an empty icon gives "image/live/icon_special3.png"; with a named icon the kind
    // plays no part.
    return Manager::getPathServerImage(icon.empty() ? "image/live/icon_special" + std::to_string(kind) + ".png"
                                                    : "image/live/" + icon + ".png");
}

std::string specialMusicPicture(int kind) {
    const Record bonus = DataMaster::getInstance()->getSpecialMusicBonusFromType(kind);
    return specialMusicPicture(kind, records::textOf(bonus, "ICON"));
}

const char* attributeIcon(int type) {
    switch (type) {
        case 1: return "image/live/icon_cute.png";
        case 2: return "image/live/icon_cool.png";
        case 3: return "image/live/icon_fine.png";
        default: return "image/live/icon_all.png";
    }
}

const char* attributeUpMark(int type) {
    switch (type) {
        case 2: return "image/live/icon_up_cool.png";
        case 3: return "image/live/icon_up_fine.png";
        default: return "image/live/icon_up_cute.png";
    }
}

}  // namespace liveselect
