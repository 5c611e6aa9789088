/*
 * Helper functions shared by the ranking panels: some build buttons, pictures and touch layers,
 * others work out what a panel has to show. They hold no state of their own; the view modes, the
 * chosen idol or group, the favourites page and the period are kept in DataUser. A tap writes
 * those fields and sends an event name, viewModeStep turns that name into the period and the next
 * step, and idolToShow or groupToShow then reads the fields to find the id. The fields must
 * therefore be written before the event is sent.
 */
#include "scenes/ranking/RankingPanelParts.h"

#include <cstdio>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "framework/BaseNode.h"
#include "app/Manager.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;

namespace rankingparts {

// The same picture serves both states, so a press does not change the look. The node's name is
// derived from the picture, so replacing the picture renames the button as well.
MenuItemImage* pictureButton(const std::string& picture, const std::function<void(Ref*)>& callback) {
    auto* item = MenuItemImage::create(picture, picture, callback);
    item->setName(widgetpictures::nameAfterPicture(picture));
    return item;
}

Menu* buttonMenu(MenuItemImage* item, const Vec2& position) {
    // With the item at the menu's origin, the menu's position alone decides where the button
    // appears.
    item->setPosition(Vec2::ZERO);
    Menu* menu = Menu::create(item, nullptr);
    menu->setPosition(position);
    return menu;
}

// Never hands on a failed load: a missing picture becomes an empty sprite, to which children can
// still be added. Its size is zero, so code that divides by the size or lays out from it needs a
// check, as in iconSprite.
Sprite* pictureOrEmpty(const std::string& path) {
    Sprite* sprite = Sprite::create(path);
    return sprite ? sprite : Sprite::create();
}

Layer* addBlockingContent(BaseNode* panel) {
    const Size size = panel->visibleSize;
    // The transparent layer spans the whole visible area and is the parent of the content, so
    // removing it takes the content along. The panel's visibleSize must be set beforehand.
    LayerColor* blocker = LayerColor::create(Color4B(0, 0, 0, 0), size.width, size.height);
    panel->addChild(blocker, 1);
    Base::addTouchBlocker(blocker);
    Layer* content = Layer::create();
    content->setContentSize(size);
    blocker->addChild(content, 1);
    panel->contentLayer = content;
    return content;
}

bool passNavigation(BaseNode* panel, const std::string& event) {
    static const char* const kPassed[] = {"gotoRankingBanner",      "gotoRankingChara",  "gotoRankingCharaChange",
                                          "gotoRankingGroup",       "gotoRankingGroupChange", "showRankingSearch",
                                          "onGetCheersEventRankingCharaComplete"};
    for (const char* name : kPassed) {
        if (event != name) continue;
        // The event counts as handled even when the panel has no owner; false is returned only for
        // names that are not in the list. The original sender is not passed on.
        if (panel->ownerBase) panel->ownerBase->eventFromView(event, nullptr);
        return true;
    }
    return false;
}

// Mode 2 selects the favourites. The id -1 makes stepFavourite start from the first entry, which
// agrees with page 1, and all of this is stored before hideNodes is given the event.
void openFavourites(BaseNode* panel, bool groups) {
    DataUser* user = DataUser::getInstance();
    user->rankingPage = 1;
    if (groups) {
        user->rankingGroupViewMode = 2;
        user->rankingGroupId = -1;
        panel->hideNodes("gotoRankingGroup");
    } else {
        user->rankingCharaViewMode = 2;
        user->rankingGirlId = -1;
        panel->hideNodes("gotoRankingChara");
    }
}

int listMode(BaseNode* panel, Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    auto* node = dynamic_cast<Node*>(sender);
    panel->btnEffect(node);
    // A sender that is not a Node gives tag 0, which opens nothing. The tag is returned so that
    // the caller can tell which tab was pressed.
    const int tag = node ? node->getTag() : 0;
    if (tag == 1 || tag == 2) openFavourites(panel, tag == 2);
    if (tag == 3) panel->eventFromView("showRankingSearch", nullptr);
    return tag;
}

void addPassiveTouchListener(BaseNode* panel) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true from onTouchBegan claims the touch, but without swallowing it, so listeners
    // further down still receive it.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [](Touch*, Event*) {};
    listener->onTouchEnded = [](Touch*, Event*) {};
    listener->onTouchCancelled = [](Touch*, Event*) {};
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, panel);
}

Label* idolNameLabel(const std::string& name) {
    auto make = [&](int size) {
        Label* label = Manager::getCommonLbl2(size);
        label->setAlignment(TextHAlignment::LEFT, TextVAlignment::CENTER);
        label->setTextColor(Manager::hexToColor("333333", 255));
        label->setAdditionalKerning(-1);
        label->setLineHeight(17);
        label->setLineBreakWithoutSpace(true);
        label->setString(name);
        return label;
    };
    // First tries size 18 with no width limit. A name 105 or wider is made again at size 14 in a
    // box 100 wide, where it may break even without spaces; the height of 50 has room for two
    // lines of 17.
    Label* label = make(18);
    label->setDimensions(0, 50);
    if (label->getContentSize().width < 105.0f) return label;
    label = make(14);
    label->setDimensions(100, 50);
    return label;
}

void setDimmed(BaseNode* panel, LayerColor*& dimLayer, bool visible) {
    // The caller's pointer doubles as the state: null means not dimmed, so repeating a call
    // changes nothing. Clearing it after removal is what allows the layer to be made again.
    if (visible && !dimLayer) {
        dimLayer = LayerColor::create(Color4B(30, 30, 30, 170), panel->visibleSize.width, panel->visibleSize.height);
        panel->addChild(dimLayer, 0);
    } else if (!visible && dimLayer) {
        dimLayer->removeFromParent();
        dimLayer = nullptr;
    }
}

// For favourites 5, 8 and 9, index 1 at 9 wraps to 5 with page 1, and index -1 at 5 wraps to 9
// with page 3. An empty list, index 0 or an id that is not in the list returns the shown id and
// leaves the page alone.
int stepFavourite(const RecordList& favourites, const char* key, int shown) {
    DataUser* user = DataUser::getInstance();
    const int count = int(favourites.size());
    if (count == 0) return shown;
    if (shown < 1) {
        user->rankingPage = 1;
        return records::intOf(favourites[0], key);
    }
    for (int k = 0; k < count; ++k) {
        if (records::intOf(favourites[size_t(k)], key) != shown) continue;
        if (user->rankingListIndex == 1) {
            const bool wrap = k == count - 1;
            // The page moves relative to its old value, so it is right only while it equals k + 1.
            // The wraps and the start at the first favourite set it outright.
            user->rankingPage = wrap ? 1 : user->rankingPage + 1;
            return records::intOf(favourites[size_t(wrap ? 0 : k + 1)], key);
        }
        if (user->rankingListIndex == -1) {
            const bool wrap = k == 0;
            user->rankingPage = wrap ? count : user->rankingPage - 1;
            return records::intOf(favourites[size_t(wrap ? count - 1 : k - 1)], key);
        }
        return shown;
    }
    return shown;
}

void dropHiddenFavourites() {
    DataUser* user = DataUser::getInstance();
    const RecordList favourites = user->userGirlInfo_get_is_favorite();
    if (favourites.empty()) return;
    userdb::Batch batch;
    for (const Record& girl : DataMaster::getInstance()->getGirlListOrdebyInitial()) {
        if (records::intOf(girl, "IGNORE_ALBUM") != 1) continue;
        // Each row is copied because it is changed and then written back whole, with only FAVORITE
        // different; the list that was read stays as it was.
        for (Record row : favourites) {
            if (records::intOf(row, "GIRL_ID") != records::intOf(girl, "ID")) continue;
            row["FAVORITE"] = 0;
            user->userGirlInfo_insert(row);
        }
    }
    batch.commit();
}

// Uses the server picture for the id if that file exists, otherwise the picture numbered 0 from
// the plain path. The folder text already holds the start of the file name, so idol 12 gives
// "img_idol12.png".
std::string iconPath(bool group, int id) {
    const char* folder = group ? "image/chara/icon/info_pic/group/img_group" : "image/chara/icon/info_pic/idol/img_idol";
    const std::string path = Manager::getPathServerImage(folder + std::to_string(id) + ".png");
    if (FileUtils::getInstance()->isFileExist(path)) return path;
    return std::string(folder) + "0.png";
}

Sprite* iconSprite(bool group, int id, float width) {
    Sprite* icon = pictureOrEmpty(iconPath(group, id));
    const float shown = icon->getContentSize().width;
    // Scales both axes alike, so 180 asked of a picture 120 wide gives 1.5. An empty sprite is
    // left unscaled to avoid dividing by zero.
    if (shown > 0.0f) icon->setScale(width / shown);
    icon->setName("icon");
    return icon;
}

void confirmFriendRequest(Base* scene, BaseNode* first, BaseNode* second) {
    // The second panel is looked at only when there is no first one; a first panel that exists but
    // is hidden means neither gets "endRequest". The popup appears in every case.
    if (first) {
        if (first->isVisible()) first->eventFromView("endRequest", nullptr);
    } else if (second && second->isVisible()) {
        second->eventFromView("endRequest", nullptr);
    }
    scene->showPopup({{"type", 0},
                      {"title", "フレンド申請"},
                      {"message", "フレンド申請が完了しました"},
                      {"positiveSelector", ""},
                      {"positiveBtnTitle", "OK"}});
}

// The plain events start again at the current period with tab 2, while the "Change" events flip
// the period and keep the tab. Each "Change" call flips it, so call this once per event. Events of
// other kinds return an empty string and change nothing.
std::string viewModeStep(const std::string& event) {
    DataUser* user = DataUser::getInstance();
    const bool chara = event == "gotoRankingChara" || event == "gotoRankingCharaChange";
    const bool group = event == "gotoRankingGroup" || event == "gotoRankingGroupChange";
    if (!chara && !group) return "";
    if (event == "gotoRankingChara" || event == "gotoRankingGroup") {
        user->rankingViewMode = 0;
        user->rankingTab = 2;
    } else {
        user->rankingViewMode = user->rankingViewMode == 0 ? 1 : 0;
    }
    return chara ? "gotoRankingCharaDo" : "gotoRankingGroupDo";
}

int idolToShow() {
    DataUser* user = DataUser::getInstance();
    if (user->rankingCharaViewMode == 1) return user->rankingGirlId;
    if (user->rankingCharaViewMode != 2) return 0;
    // More than a lookup: the result is stored, and with a step direction set a second call would
    // move one favourite further. Mode 1 returns the chosen idol as it is, and modes other than 1
    // and 2 give 0.
    user->rankingGirlId = stepFavourite(user->userGirlInfo_get_is_favorite(), "GIRL_ID", user->rankingGirlId);
    return user->rankingGirlId;
}

int groupToShow() {
    DataUser* user = DataUser::getInstance();
    if (user->rankingGroupViewMode == 1) return user->rankingGroupId;
    if (user->rankingGroupViewMode != 2) return 0;
    // Steps and stores in the same way as idolToShow, but through the favourite groups.
    user->rankingGroupId = stepFavourite(user->userGroupInfo_get_is_favorite(), "GROUP_ID", user->rankingGroupId);
    return user->rankingGroupId;
}

std::string periodText(const Record& event, const char* between) {
    char text[96];
    // Numbers are not padded, so month 4 and day 1 come out as 4/1. A long separator is cut off at
    // the end of the buffer.
    std::snprintf(text, sizeof text, "%i/%i/%i%s%i/%i/%i", records::intOf(event, "START_YEAR"), records::intOf(event, "START_MONTH"),
                  records::intOf(event, "START_DAY"), between, records::intOf(event, "END_YEAR"), records::intOf(event, "END_MONTH"),
                  records::intOf(event, "END_DAY"));
    return text;
}

RecordList cheerRowsOf(const RecordList& summary, std::size_t count, std::map<std::string, int>& totals) {
    DataUser* user = DataUser::getInstance();
    RecordList rows;
    for (std::size_t i = 0; i < count && i < summary.size(); ++i) {
        const int eventId = records::intOf(summary[i], "EVENT_ID");
        // Totals are added to the caller's map without clearing it, and an event gets its total
        // even if it has no rows. Rows follow the order of the summary, which keeps those of one
        // event together as groupedHeight needs.
        totals[std::to_string(eventId)] = records::intOf(summary[i], "TOTAL_POINT");
        for (Record& row : user->userCheerPoint_get(eventId)) rows.push_back(std::move(row));
    }
    return rows;
}

float groupedHeight(const RecordList& rows, float perEvent, float perRow) {
    float h = 0.0f;
    bool first = true;
    int previous = 0;
    for (const Record& row : rows) {
        const int eventId = records::intOf(row, "EVENT_ID");
        // Rows of events 9, 9 and 8 with 34 per event and 68 per row give 2 * 34 + 3 * 68 = 272.
        // The first flag makes the opening row count as a new event even if its id is 0.
        if (first || eventId != previous) h += perEvent;
        first = false;
        previous = eventId;
        h += perRow;
    }
    return h;
}

engine::Sprite* longIdolFace(int girlId) {
    char file[96];
    std::snprintf(file, sizeof file, "image/chara/icon/info_pic/img_long_idol%d.png", girlId);
    const std::string path = Manager::getPathServerImage(file);
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return nullptr;
    engine::Sprite* face = engine::Sprite::create(path);
    if (!face) return nullptr;
    // Cuts a square of 148 starting 70 below the picture's top and shows it 56 wide. The result is
    // null if the file is missing or cannot be loaded, so callers must check it.
    face->setTextureRect(engine::Rect(0, 70, 148, 148));
    face->setScale(56.0f / 148.0f);
    face->setName("face");
    return face;
}

// Ids 1 to 3 become 0 to 2, and any other id, including 0 and negative ones, becomes 3.
int bonusKind(int rankingId) {
    if (rankingId == 1) return 0;
    if (rankingId == 2) return 1;
    if (rankingId == 3) return 2;
    return 3;
}

}  // namespace rankingparts
