// Basic items, real presents, sub items, time-limited items, name plates and reward icons.
#include <cstdio>
#include <string>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "platform/FileUtils.h"
#include "platform/Sprite.h"

using namespace masterquery;

namespace {

// Fills one number into a table or picture name. snprintf cuts a result longer than 95 characters,
// so new formats must stay well below that.
std::string numbered(const char* format, int n) {
    char name[96];
    std::snprintf(name, sizeof(name), format, n);
    return name;
}

std::string numbered(const char* format, int a, int b) {
    char name[96];
    std::snprintf(name, sizeof(name), format, a, b);
    return name;
}

// Item type 2 and types 101 to 106 stand for cards: their itemId is a card ID, and they use the
// card image and frame.
bool isCardType(int itemType) { return itemType == 2 || (itemType >= 101 && itemType <= 106); }

// "", "0" and "0.0000000" (a float column printed as text) name no picture.
bool namesNoPicture(const std::string& fileName) {
    return fileName.empty() || fileName == "0" || fileName == "0.0000000";
}

// A picture name from the tables stays inside the image folder.
bool isConfinedName(const std::string& fileName) { return fileName.find("..") == std::string::npos; }

// Edge lengths of the pictures, used as divisors that turn a requested size into a sprite scale.
constexpr float kSmallEdge = 90.0f;
constexpr float kLargeEdge = 94.0f;
constexpr float kCardEdge = 127.0f;

}  // namespace

// ------------------------------------------------------------- basic items and real presents

const RecordList& DataMaster::getMainItem() { return getJson_v2("master_main_item.json"); }

Record DataMaster::getMainItem(int id) { return rowByInt("master_main_item.json", "ID", id); }

const RecordList& DataMaster::getRealPresent() { return getJson_v2("master_real_present.json"); }

// A present is identified by type and ID together.
Record DataMaster::getRealPresent(int itemType, int itemId) {
    return firstByInt(getRealPresent(), "ItemType", itemType, "ItemId", itemId);
}

// ---------------------------------------------------------------------------- item tables

const RecordList& DataMaster::getSubItemData() { return getJson_v2("master_sub_item.json"); }

RecordList DataMaster::getSubItemDataBySystemId(int system) { return filterByInt(getSubItemData(), "SYSTEM", system); }

Record DataMaster::getSubItemData(int id) { return rowByInt("master_sub_item.json", "ID", id); }

// The table number is part of the file name: table 3 reads master_sub_item_detail3.json.
const RecordList& DataMaster::getSubItemDetails(int table) {
    return getJson_v2(numbered("master_sub_item_detail%d.json", table));
}

Record DataMaster::getSubItemDetail(int table, int id) {
    return rowByInt(numbered("master_sub_item_detail%d.json", table), "ID", id);
}

const RecordList& DataMaster::getTimeLimitItemData() { return getJson_v2("master_time_limit_item.json"); }

Record DataMaster::getTimeLimitItemData(int id) { return rowByInt("master_time_limit_item.json", "ID", id); }

const RecordList& DataMaster::getTimeLimitItemDetails(int table) {
    return getJson_v2(numbered("master_time_limit_item_detail%d.json", table));
}

Record DataMaster::getTimeLimitItemDetail(int table, int id) {
    return rowByInt(numbered("master_time_limit_item_detail%d.json", table), "ID", id);
}

const RecordList& DataMaster::getPlate() { return getJson_v2("master_plate.json"); }

Record DataMaster::getPlateItemData(int id) { return rowByInt("master_plate.json", "ID", id); }

// ---------------------------------------------------------------------------------- icons

std::string DataMaster::getRewadIconFile(int basicItemId) {
    // Types 2 and 3 share one icon, as do 4 and 5; any ID not listed shows the coin.
    switch (basicItemId) {
        case 2:
        case 3: return "image/system/icon_juel.png";
        case 4:
        case 5: return "image/btn_dmy.png";
        case 6: return "image/system/icon_friendpoint.png";
        case 7: return "image/system/icon_storypoint.png";
        default: return "image/system/icon_coin.png";
    }
}

Record DataMaster::getIconImagePath(int itemType, int itemId, float size, const std::string& fileName) {
    // A size up to 90 uses the small picture, anything above it the 94 one.
    const bool large = size > kSmallEdge;
    float edge = large ? kLargeEdge : kSmallEdge;
    std::string path;

    if (isCardType(itemType)) {
        path = Manager::getPathServerCharaImage(itemId, 0, 0);
        // Card images have one size, so the large or small choice does not apply to them.
        edge = kCardEdge;
    } else if (itemType == 5) {
        path = Manager::getPathServerImage("image/item/icon_rewardplate.png");
    } else if (itemType == 6 || itemType == 7) {
        // Types 6 and 7 have a single picture each, so itemId is ignored and 1 is used: type 6 at
        // size 90 reads item6_1.png.
        path = Manager::getPathServerImage(
            numbered(large ? "image/item/item94_%d_%d.png" : "image/item/item%d_%d.png", itemType, 1));
    } else {
        path = Manager::getPathServerImage(
            numbered(large ? "image/item/item94_%d_%d.png" : "image/item/item%d_%d.png", itemType, itemId));
    }

    auto* files = engine::FileUtils::getInstance();
    // Only type 200 falls back here, because its pictures are per item and may not exist. This
    // runs before the file name is applied, so a usable name still wins.
    if (itemType == 200 && !files->isFileExist(path)) {
        path = Manager::getPathServerImage(large ? "image/item/icon_real_present94.png"
                                                 : "image/item/icon_real_present.png");
    }

    // Type 5 keeps its plate icon whatever name is passed. A name that is refused leaves the path
    // chosen so far.
    if (itemType != 5 && !namesNoPicture(fileName) && isConfinedName(fileName)) {
        path = Manager::getPathServerImage("image/item/" + fileName + ".png");
    }

    Record description;
    // The key must keep this spelling, since readers look the field up by it.
    description["isFileExits"] = files->isFileExist(path);
    description["itemFileName"] = path;
    // Size 45 gives 45 / 90 = 0.5, and a card at size 127 gives 1. The edge follows the item type
    // and size even when a file name replaced the picture.
    description["scale"] = size / edge;
    return description;
}

// Builds the sprite from getIconImagePath's description, adding a frame on top for cards.
engine::Sprite* DataMaster::getIconSprite(int itemType, int itemId, float size, const std::string& fileName) {
    const Record description = getIconImagePath(itemType, itemId, size, fileName);
    std::string picture = textOf(description, "itemFileName");
    const float scale = floatOf(description, "scale");

    std::string frame;
    if (isCardType(itemType)) {
        const Record card = getCharaData(itemId);
        // The frame depends on the card's TYPE and RARE, which the image description does not
        // hold, so the card row is read here.
        frame = Manager::getPathServerCharaFrame(intOf(card, "TYPE"), intOf(card, "RARE"), 2);
    }
    if (!engine::FileUtils::getInstance()->isFileExist(picture)) {
        picture = "image/btn_dmy.png";
        // The placeholder picture is shown without a card frame.
        frame.clear();
    }

    engine::Sprite* icon = engine::Sprite::create(picture);
    // Even the stand-in picture may be missing: the caller still gets a sprite to add.
    if (!icon) icon = engine::Sprite::create();
    icon->setScale(scale);

    if (!frame.empty()) {
        // A frame that cannot be created is left out, and the icon is still returned.
        if (engine::Sprite* front = engine::Sprite::create(frame)) {
            const engine::Size box = icon->getContentSize();
            // Half the icon's content size centres the frame: a 127 by 127 card puts it at 63.5,
            // 63.5.
            front->setPosition(engine::Vec2(box.width / 2.0f, box.height / 2.0f));
            icon->addChild(front);
        }
    }
    return icon;
}
