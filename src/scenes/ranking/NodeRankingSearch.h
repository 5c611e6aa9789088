// NodeRankingSearch: the pop-up panel in which the player picks one idol. Several screens (the
// hosts) open it, each with a mode that decides what the picker lists, which working-state member
// of DataUser receives the pick and which event the host gets when the picker is done.
//
// Host protocol
//   1. Create it with createWithParent(host, mode).
//   2. Set its tag to the first tab: 1 solo, 2 group, 3 my list (the picker reads its own tag as
//      the current tab when it enters).
//   3. Add it to a colour layer of the visible size with the tag kHostLayerTag (99999960), added to
//      the host: as a rule at z 999999999, colour (30, 30, 30) with alpha 170 and a one-by-one
//      touch listener that swallows touches at priority -1. The live result (mode 7) instead adds a
//      fully transparent layer (alpha 0) at z 1 without a listener, so that the list shows inside
//      its result page.
//   4. Closing the picker means that the host removes its child with tag kHostLayerTag. The picker
//      only removes it itself after "gotoRankingChara", "gotoRankingGroup" and "backToTop".
//
// Events to the host's eventFromView (sender null) when the picker is done ("onCloseSearch"):
//   modes 1 to 4 "closeGirlSearchPopup"; 5, 6 and 7 "closeGirlSearchPopup4List"; 8 "onCloseSearch";
//   10 "onSetSearchGirl"; any other mode nothing.
//
// Modes and what a pick stores
//   1, 8  the weekly rankings and the cheer ranking event: DataUser::rankingCharaViewMode 1 (the
//         single idol), rankingGirlId the idol, rankingPage 1; the picker slides out and sends
//         "gotoRankingChara" to the host, then removes the host's layer itself.
//   2     the album filter: DataUser::albumFilterPickedGirlId.
//   3     the lesson card list's filter: DataUser::charaListFilterPickedGirlId.
//   4, 5  the card exchange: DataUser::exchangeGirlId, exchangeListFilterPickedGirlId.
//   6     the cheer target (no host opens it): DataUser::cheerTargetGirlId.
//   7     the star-point list of the live result: the idols of the team that played, once per
//         running cheer ranking event that features them, with the idol's stage in it (after the
//         tutorial only those can be picked). A pick stores the idol in
//         DataUser::cheerTargetGirlId and the event of her row in DataUser::cheerTargetGirlId2 (0
//         in the tutorial); with no star points left (DataUser::liveStarPoint 0 or less) it shows
//         "振り分け済みです" instead and the list stays. Mode 7 has no frame, no tabs and no close
//         button: its host ends it.
//   10    the select draw of the gacha top: DataUser::gachaSelectGirlId; the close button leaves
//         it at -1 (as every picker's entry sets it).
// Every mode but 7 is the framed form: the frame with its close button, three tabs down its right
// side (solo, group, my list) and the idols or groups by initial, a section header before each
// initial; picking a group lists that group's idols under its name, with a back button to the
// groups. In modes 1, 6, 8 and 10 the idols hidden from the album are not listed on the idol tabs.
#pragma once

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Menu;
class MenuItemImage;
class Node;
class SpriteBatchNode;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeRankingSearch : public BaseNode {
public:
    static constexpr int kHostLayerTag = 99999960;
    static constexpr int kModeStarPoints = 7;
    static constexpr int kModeRankingEvent = 8;
    static constexpr int kModeGacha = 10;
    static constexpr int kTabSolo = 1;
    static constexpr int kTabGroup = 2;
    static constexpr int kTabMyList = 3;

    static NodeRankingSearch* createWithParent(Base* owner, int mode);
    // The hosts' standard overlay: a (30, 30, 30) layer of alpha 170 and the visible size at z
    // 999999999 with the tag kHostLayerTag, swallowing every touch at priority -1, holding a picker
    // of the mode whose tag is the first tab. Answers the picker (null when it cannot be made).
    static NodeRankingSearch* openOnOverlay(Base* host, int mode, int firstTab);
    ~NodeRankingSearch() override;

    void onEnter() override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The entry list of the current tab, then its display.
    void setListData();
    void setUpList();

    // Button handlers (the sender is the pressed button).
    void onClose(engine::Ref* sender);
    void onTabChange(engine::Ref* sender);
    void onGroup(engine::Ref* sender);
    void onGroupBack(engine::Ref* sender);
    void onChara(engine::Ref* sender);
    void onDummy(engine::Ref* sender);
    void onDmy(engine::Ref* sender);
    // Tag 1: the favourite idols' ranking ("gotoRankingChara"); tag 2: the favourite groups'.
    void onListMode(engine::Ref* sender);

    // ---- members, in declaration order ----
    // The listed rows; a pick button's tag is an index into it. In mode 7 each row also carries
    // "LIST_INDEX", "SAME_NUM" (cards of the team showing the idol), "EVENT_ID" (0: no running
    // event features her) and "ICON" (that event's picture).
    RecordList entries;
    int currentTab = kTabSolo;
    int selectedGroupId = -1;
    int mode = 0;
    // The tab buttons and their menus (solo, group, my list); the group view's back button.
    engine::Menu* tabMenus[3] = {nullptr, nullptr, nullptr};
    engine::MenuItemImage* tabButtons[3] = {nullptr, nullptr, nullptr};
    engine::Menu* groupBackMenu = nullptr;
    engine::ui::Layout* listContainer = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    bool ready = false;
    bool busy = false;
    engine::SpriteBatchNode* atlasBatch = nullptr;

private:
    // The framed form: frame, close button, tabs; the list of idols or groups by initial.
    void setUpFrame();
    void setUpStandardList();
    // The current tab's button shows "on" and its menu takes no taps; the others show "off".
    void showTabs(int tab);
    void setUpStarPointList();
    // One row of the star-point list at its grid cell.
    void addStarPointRow(const Record& row, const engine::Vec2& centre, bool tutorial);
    // The stage the star-point row's idol stands on in the row's event, from the last cheer
    // summary; 0 when none is shown.
    int starPointStage(const Record& row) const;
};
