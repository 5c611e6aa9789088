// NodeGameLessonCharaList: the shown cards (sort keys, filters, evolve tabs), the sort and filter
// pop-up and the pictures of the sort button.
//
// The applied choice lives in DataUser and is shared by every card list of the menu; the panel
// keeps a pending copy that the pop-up changes and the decide button applies. Closing the pop-up
// keeps the pending choice for its next opening.
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Action.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

// The picture number of a sort key: 2 to 11 for keys 0 to 9, 2 for any other value.
int sortPictureNumber(int key) { return key >= 0 && key <= 9 ? key + 2 : 2; }

// Formats one integer into a picture path. The format needs exactly one %d, and a result longer
// than 95 characters would be cut by snprintf.
std::string numbered(const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// One stable pass of the player data's sort.
void pass(RecordList& rows, const char* key, bool ascending) {
    // The rows are moved into the sort and its result is assigned back, so the caller's list is
    // valid again after each pass.
    rows = DataUser::getInstance()->sortData(std::move(rows), key, ascending);
}

// The cards in the order of a sort key, least significant criterion first. Direction 1 is down;
// any other value is up. It applies to the key's own field only.
RecordList sortedByKey(RecordList rows, int key, int direction) {
    const bool ascending = direction != 1;
    // Indexed by key - 3, so key 3 sorts by LEVEL and key 9 by VISUAL. A new field needs the key
    // range below widened with it.
    static const char* const kFields[] = {"LEVEL", "LOVE", "TOTAL", "LIFE", "VOCAL", "PERFORM", "VISUAL"};
    if (key >= 1 && key <= 9) {
        // Since each pass is stable, a later pass outranks the earlier ones. CHARA_ID and STATUS
        // therefore only settle ties left by everything that follows.
        pass(rows, "CHARA_ID", true);
        pass(rows, "STATUS", false);
        // For key 2 rarity has to be the last pass, with TYPE breaking its ties. The other keys
        // need the two the other way round.
        if (key == 2) {
            pass(rows, "TYPE", true);
            pass(rows, "RARE", ascending);
        } else {
            pass(rows, "RARE", false);
            // With key 1 this is the final pass and takes the chosen direction. From key 3 on it
            // is only a tie-breaker, so it stays ascending. Example: key 5 down gives TOTAL
            // falling, then TYPE rising, RARE falling, STATUS falling, CHARA_ID rising.
            pass(rows, "TYPE", key == 1 ? ascending : true);
            if (key >= 3) pass(rows, kFields[key - 3], ascending);
        }
    } else {
        // Key 0 and values outside 1 to 9 end here, ordered by the card's own ID alone.
        pass(rows, "ID", ascending);
    }
    return rows;
}

// The ten toggles: the column and value each hides.
struct Toggle {
    const char* column;
    int value;
};
// The order must match the toggle arrays in appliedChoice() and pendingToggle(), because all three
// are joined by position. Toggle 5, for example, is index 4 and hides RARE 2.
constexpr Toggle kToggles[10] = {{"TYPE", 1},   {"TYPE", 2},   {"TYPE", 3},   {"RARE", 1},   {"RARE", 2},
                                 {"RARE", 3},   {"RARE", 4},   {"STATUS", 0}, {"STATUS", 1}, {"AWAKE_STATUS", 1}};

// A card is dropped as soon as one switched-on toggle matches its column. A null flag means the
// list does not offer that toggle, so it hides nothing.
bool passesFilters(const NodeGameLessonCharaList::AppliedChoice& choice, const Record& card) {
    for (int toggle = 1; toggle <= 10; ++toggle) {
        const bool* off = choice.toggles[toggle - 1];
        if (off && *off && intOf(card, kToggles[toggle - 1].column) == kToggles[toggle - 1].value) return false;
    }
    // A character id of 0 stands for no character filter. Otherwise the card's GIRL_NO has to be
    // equal to it.
    return *choice.filterCharaId == 0 || intOf(card, "GIRL_NO") == *choice.filterCharaId;
}

// What an evolve tab shows. Evolved cards ("STATUS" 1) never stand on tabs 1 and 2.
bool shownOnTab(int tab, const Record& card) {
    const int status = intOf(card, "STATUS");
    const bool ready = records::cell(card, "EVOLVE_ITEM_ENOUGH").asBool();
    // Full affection counts for STATUS 0 only and is measured against the card's own SINMITSU_MAX.
    // A card with LOVE 50 of 50 passes, one with 49 does not.
    const bool fullAffection = status == 0 && intOf(card, "LOVE") >= intOf(card, "SINMITSU_MAX");
    const bool other = status != 0 && status != 1;
    // Tab 1 is the part of tab 2 that also has EVOLVE_ITEM_ENOUGH set. A STATUS 0 card at full
    // affection without that flag stands on tab 2 only.
    if (tab == 1) return (fullAffection && ready) || (other && ready);
    if (tab == 2) return fullAffection || other;
    return true;
}


}  // namespace

// Hands out pointers into DataUser, not values, so writing through the result changes the shared
// choice at once. The exchange material mode has its own set of fields, and its four rarity
// toggles are null.
NodeGameLessonCharaList::AppliedChoice NodeGameLessonCharaList::appliedChoice() const {
    DataUser* u = DataUser::getInstance();
    if (listMode == kExchangeMaterialMode) {
        return {&u->exchangeListSortType,
                &u->exchangeListSortOrder,
                &u->exchangeListFilterCharaId,
                &u->exchangeListFilterPickedGirlId,
                {&u->exchangeListFilterCuteOff, &u->exchangeListFilterCoolOff, &u->exchangeListFilterFineOff, nullptr,
                 nullptr, nullptr, nullptr, &u->exchangeListFilterBeforeEvolveOff, &u->exchangeListFilterAfterEvolveOff,
                 &u->exchangeListFilterAfterAwakeOff}};
    }
    return {&u->charaListSortType,
            &u->charaListSortOrder,
            &u->charaListFilterCharaId,
            &u->charaListFilterPickedGirlId,
            {&u->charaListFilterCuteOff, &u->charaListFilterCoolOff, &u->charaListFilterFineOff,
             &u->charaListFilterRare1Off, &u->charaListFilterRare2Off, &u->charaListFilterRare3Off,
             &u->charaListFilterRare4Off, &u->charaListFilterBeforeEvolveOff, &u->charaListFilterAfterEvolveOff,
             &u->charaListFilterAfterAwakeOff}};
}

// Rebuilds shownCards from the applied choice in DataUser, not from the pending copy. Pending
// changes must be written by onSortConditionChange() before they have an effect here.
void NodeGameLessonCharaList::setSortData() {
    DataUser* user = DataUser::getInstance();
    const AppliedChoice choice = appliedChoice();
    shownCards.clear();
    // These two modes use the evolve tab in place of the filters. The sort key and the toggles are
    // ignored, and only the direction of the ID order is taken from the shared choice.
    if (listMode == 4 || listMode == 8) {
        RecordList rows = user->sortData(user->userCharaList, "ID", user->charaListSortOrder != 1);
        for (Record& card : rows)
            if (shownOnTab(user->evolveFilterType, card)) shownCards.push_back(std::move(card));
    } else {
        RecordList rows = sortedByKey(user->userCharaList, *choice.sortType, *choice.sortOrder);
        // Only UR cards serve as exchange materials.
        const bool urOnly = listMode == kExchangeMaterialMode;
        for (Record& card : rows)
            if ((!urOnly || intOf(card, "RARE") == 4) && passesFilters(choice, card)) shownCards.push_back(std::move(card));
    }
    if (shownCards.empty() && ownerBase) {
        ownerBase->showPopup({{"type", 0},
                              {"title", "絞り込み結果"},
                              {"message", "該当するメンバーがいません。\n条件を変えて下さい。"},
                              {"positiveSelector", ""}});
    }
}

void NodeGameLessonCharaList::onSort(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    if (listMode == 4 || listMode == 8) {
        // The tag of the pressed tab is the filter number itself. A sender that is not a node
        // falls back to 0, the tab that shows every card.
        auto* tab = dynamic_cast<Node*>(sender);
        evolveFilter = tab ? tab->getTag() : 0;
        onSortConditionChange();
        return;
    }
    openSortPopup();
}

// Copies the pending choice to the applied one and then rebuilds the list. The copying has to come
// first, as setSortData() reads only the applied values. The character search result travels along
// as pendingFilterCharaId.
void NodeGameLessonCharaList::onSortConditionChange() {
    const AppliedChoice choice = appliedChoice();
    *choice.sortType = pendingSortType;
    *choice.sortOrder = pendingSortOrder;
    *choice.filterCharaId = pendingFilterCharaId;
    for (int toggle = 1; toggle <= 10; ++toggle)
        if (bool* applied = choice.toggles[toggle - 1]) *applied = *pendingToggle(toggle);
    // The exchange material list leaves the evolve tab of the other lists as it was.
    if (listMode != kExchangeMaterialMode) DataUser::getInstance()->evolveFilterType = evolveFilter;
    setSortData();
    clearList();
    updateListOrder();
}

void NodeGameLessonCharaList::setSortBtnImage() {
    if (listMode == 4 || listMode == 8) {
        static const char* const kSides[3] = {"left", "center", "right"};
        // Values other than 1 and 2 light the first tab, in line with shownOnTab(), which shows
        // every card for them.
        const int tab = evolveFilter == 1 || evolveFilter == 2 ? evolveFilter : 0;
        MenuItemImage* tabs[3] = {evolveTabAll, evolveTabReady, evolveTabLoveMax};
        for (int i = 0; i < 3; ++i) {
            evolveTabPictures[i] = std::string("image/lesson/btn_lecture_top_") + kSides[i] + (i == tab ? "_on" : "_off") +
                                   ".png";
            widgetpictures::setButtonPicture(tabs[i], evolveTabPictures[i]);
        }
        return;
    }
    const AppliedChoice choice = appliedChoice();
    const int p = sortPictureNumber(*choice.sortType);
    // The picture follows the applied choice, not the pending one. Key 4 with order 0 gives
    // btn_sort_up6.png.
    sortButtonPicture = numbered(*choice.sortOrder == 0 ? "image/lesson/btn_sort_up%d.png"
                                                               : "image/lesson/btn_sort_down%d.png",
                                 p);
    widgetpictures::setButtonPicture(sortButton, sortButtonPicture);
}

void NodeGameLessonCharaList::onShowGirlSearchPopup(Ref*) { eventFromView("onShowGirlSearchPopup", nullptr); }

void NodeGameLessonCharaList::setFilterName() {
    sortPopup.setIdolName(pendingFilterCharaId == 0 ? "ー" : DataMaster::getInstance()->getGirlName(pendingFilterCharaId));
}

// ============================================================================ the pop-up

bool* NodeGameLessonCharaList::pendingToggle(int toggle) {
    // Same order as kToggles: three types, four rarities, then the status and awake toggles.
    bool* flags[10] = {&pendingFilterCuteOff,  &pendingFilterCoolOff,         &pendingFilterFineOff,
                       &pendingFilterRare1Off, &pendingFilterRare2Off,        &pendingFilterRare3Off,
                       &pendingFilterRare4Off, &pendingFilterBeforeEvolveOff, &pendingFilterAfterEvolveOff,
                       &pendingFilterAfterAwakeOff};
    return toggle >= 1 && toggle <= 10 ? flags[toggle - 1] : nullptr;
}

void NodeGameLessonCharaList::openSortPopup() {
    // Positions by index: the keys stand in rows of three, three and four, and the toggles in rows
    // of three, four and three, so types, rarities and states each get a row.
    static const float kKeyX[10] = {-200, 0, 200, -200, 0, 200, -240, -80, 80, 240};
    static const float kKeyY[10] = {90, 90, 90, 10, 10, 10, -70, -70, -70, -70};
    static const float kToggleX[10] = {-160, 0, 160, -240, -80, 80, 240, -160, 0, 160};
    static const float kToggleY[10] = {20, 20, 20, -40, -40, -40, -40, -100, -100, -100};
    SortFilterPopup::Layout layout;
    layout.frameDepth = 2;
    layout.lineDepth = 1;
    layout.tabSpotDepth = 3;
    layout.tabSpotColour = "333333";
    layout.togglePressedFollows = true;
    for (int key = 0; key < 10; ++key)
        layout.keys.push_back({numbered("image/lesson/btn_sort1_%d.png", key + 2), Vec2(kKeyX[key], kKeyY[key])});
    const AppliedChoice choice = appliedChoice();
    for (int toggle = 1; toggle <= 10; ++toggle) {
        // A toggle the list does not offer has no flag here.
        layout.toggles.push_back({numbered("image/lesson/btn_sort2_off%d.png", toggle),
                                  numbered("image/lesson/btn_sort2_on%d.png", toggle),
                                  Vec2(kToggleX[toggle - 1], kToggleY[toggle - 1]),
                                  choice.toggles[toggle - 1] ? pendingToggle(toggle) : nullptr});
    }
    // The pop-up receives the addresses of the pending key and direction, so its changes land in
    // this panel without touching the shared choice. Only the first callback applies them.
    sortPopup.open(this, visibleSize, kSortPopupTag, layout, &pendingSortType, &pendingSortOrder,
                   {[this] { onSortConditionChange(); }, [this] { onShowGirlSearchPopup(nullptr); },
                    [this] { onFilterReset(); }});
    setFilterName();
}

// Clears the character filter in the pending and the applied choice at once, without waiting for
// the decide button. Toggles, key and direction stay, and shownCards is not rebuilt here.
void NodeGameLessonCharaList::onFilterReset() {
    pendingFilterCharaId = 0;
    const AppliedChoice choice = appliedChoice();
    *choice.filterCharaId = 0;
    *choice.pickedGirlId = 0;
    setFilterName();
}
