// NodeGameLiveGuestSelect: the guest select step of the live select scene. The scene creates it
// (SceneRegistry panel "NodeGameLiveGuestSelect", z 1) when a song is confirmed and removes it on
// "backToMusicSelect".
//
// On entering it asks the game server for the guest list; nothing but an empty layer is shown
// until the scene passes on "onGetGuestListComplete" (after the best-friend search when the scene
// runs one). The list is then merged with the search result, every guest gets its friend status
// ("GUEST_STATUS": 0 no friend, 1 a friend not yet used today, 2 a friend used today) and its
// leader card's attribute ("TYPE"), it is sorted by the stored "GUEST_SORT_TYPE_INDEX" and shown
// as a vertical list of rows 110 high. A row tap stores that guest as DataUser::selectedGuestData
// and, after the slide-out, sends "gotoUnitSelect" to the scene; the back button sends
// "backToMusicSelect" the same way.
//
// The sort button (NodeCommonACList type 0) offers the keys 0 to 5; 998 (latest update first) and
// any other stored value (the recommended order of DataUser::customSortData) are kept as they are.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Ref.h"
#include "widgets/RowFill.h"

namespace engine {
class LayerColor;
class Ref;
namespace ui {
class ScrollView;
}
}  // namespace engine

class NodeCommonACList;

class NodeGameLiveGuestSelect : public BaseNode {
public:
    static constexpr int kScrollViewTag = 400;
    static constexpr int kContainerTag = 401;
    static constexpr int kDimmingTag = 99999983;
    static constexpr float kRowHeight = 110.0f;
    static constexpr float kListWidth = 1070.0f;
    static constexpr float kListHeight = 500.0f;
    static constexpr float kListBottom = 40.0f;

    static NodeGameLiveGuestSelect* createWithParent(Base* scene);
    static NodeGameLiveGuestSelect* create();
    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The header, back button, list, sort button and icons, once the list has arrived.
    void setUpUiLater();
    // Builds the list from sortedGuestList, or replaces the container of the list already built.
    void setUpList();
    // sortedGuestList := guestList in the order of guestSortIndex; stores the index.
    void setSortData();
    void onSort();
    // guestList := the client's guest list merged with its best-friend search result, each guest
    // with "GUEST_STATUS" and "TYPE".
    void mergeGuestList();

    void gotoMusicSelect(engine::Ref* sender);
    void gotoUnitSelect(engine::Ref* sender);
    void onDmy(engine::Ref* sender);

    // ---- members ----
    RecordList guestList;
    RecordList sortedGuestList;
    int guestSortIndex = 0;
    NodeCommonACList* guestSortList = nullptr;
    engine::LayerColor* listLayer = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    // The list has arrived and the panel is built.
    bool isListBuilt = false;

private:
    // The rows near the view at once, the others kRowsPerFrame a frame.
    static constexpr int kRowsPerFrame = 16;
    void startRows();
    void makeRowsNearView();
    void fillRows();
    void makeRow(int index);
    engine::RefPtr<engine::Node> rowContainer_;  // the container the rows go into (in the scroll view)
    widgetrows::RowFill rows_;

    void onGuestListArrived();
    void openDimming();
    void addTouchBlockers();
};
