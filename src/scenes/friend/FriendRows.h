// The player row of the friends screen and the list that the friend list, the two request lists and
// the search result build of it.
//
// A row is a NodeCommonScrollButton (the frame "image/friend/frame_info_friend_0.png", 1070 x 110)
// holding the player's leader card icon, the card level in the colour of its attribute, the
// player's rank and name and two information panels that take turns every 3.6 s in a 7.0 s cycle:
// the leader card's stats, and its captain skill with the age of the player's last login. Which
// panel shows first is the list's statsFirst.
//
// FriendRowList is the base of the panels that show rows: a transparent base layer, the scroll view
// (tag 400) holding the list layout (tag 401) with the two touch shields above and below it (made
// once), and, for the three lists, the sort: sortType picks a key of sortChoice, DataUser::sortData
// orders the rows by it (largest first, stable), and the stepping sort button (NodeCommonACList)
// moves sortType on by one at each tap and rebuilds the layout in place, keeping the scroll
// position.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"
#include "platform/Ref.h"
#include "widgets/RowFill.h"

namespace engine {
class LayerColor;
class Node;
class Ref;
}  // namespace engine

class NodeCommonACList;

namespace friendrows {

inline constexpr int kScrollViewTag = 400;
inline constexpr int kLayoutTag = 401;
inline constexpr float kRowHeight = 110.0f;
inline constexpr float kListWidth = 1070.0f;
inline constexpr float kListHeight = 450.0f;
// Tags of a row's two information panels.
inline constexpr int kStatsPanelTag = 11;
inline constexpr int kSkillPanelTag = 12;

// The time since the last login: shown only for an entry whose "USER_INFO_UPDATE_DATE" has its full
// 19 characters (a shorter or empty text is never cut); then the seconds since its
// "USER_INFO_UPDATE_TIME_STAMP", in whole days above a day, whole hours above an hour, else whole
// minutes (truncated toward zero).
struct LoginAge {
    bool shown = false;
    int number = 0;
    std::string unit;
};
LoginAge loginAge(const Record& entry, long long now);

// The captain-skill text of a master card: "なし" without a skill, the notice of an unsupported
// skill when its table or row is missing, else its "DETAIL".
std::string captainSkillText(const Record& card);

// The key and the first panel of a sort entry (0 to 5, and 7 for the last login).
struct SortChoice {
    const char* key;
    bool statsFirst;
};
SortChoice sortChoice(int sortType);

// The list layout's height for n rows, and row i's centre in it.
float layoutHeight(int rows);
engine::Vec2 rowPosition(int index, float height);

// The descriptions of the screen's pop-ups: a one-button notice (type 0, "OK") and a yes / no
// question (type 3) whose yes sends the event and whose no sends nothing.
Record notice(const std::string& title, const std::string& message);
Record question(const std::string& title, const std::string& message, const std::string& positiveSelector);

}  // namespace friendrows

class FriendRowList : public BaseNode {
public:
    // ---- members ----
    RecordList listData;
    RecordList sortedListData;
    int sortType = 5;
    bool statsFirst = true;
    NodeCommonACList* acList = nullptr;
    engine::LayerColor* baseLayer = nullptr;
    engine::Size scrollSize;
    engine::Vec2 scrollPosition;

    // sortedListData and statsFirst from listData and sortType.
    void setSortData();
    // The whole list layout from sortedListData, into the scroll view.
    void setUpUiList();
    void onSort(engine::Ref* sender);
    void onDmy(engine::Ref* sender);

    // A list has arrived: sorted, then the screen built and slid in the first time (setUpUiLater),
    // only the rows rebuilt at a later arrival.
    void showArrivedList(RecordList list);
    virtual void setUpUiLater() {}

    // The list layout inside the scroll view (null before the first build).
    engine::Node* listLayout() const;

protected:
    // The transparent base layer of the visible size (z 0).
    void addBaseLayer();
    // One row of the entry at the centre point of the layout, tag index.
    engine::Node* addRow(engine::Node* layout, const Record& entry, int index, const engine::Vec2& at, bool stats);
    // Puts the layout into the scroll view, making the view and the shields the first time.
    void placeLayout(engine::Node* layout);
    // The stepping sort button at (W - 323, H - 40), right slide list.
    void addSortButton(int type, int margin);
    // Handles "onACListSelect" / "onACListClose"; true when the event was one of them.
    bool handleSortEvent(const std::string& event);
    // The row's icon size and its buttons (row index i).
    virtual float iconSize() const { return 90.0f; }
    virtual void addRowButtons(engine::Node* row, const Record& entry, int index) {}
    // Called by setUpUiList before the rows are built.
    virtual void beforeRows() {}
    // The header picture and the back button on the left slide list; the back button calls onBack.
    void addHeaderAndBack(const std::string& header);
    virtual void onBack(engine::Ref* sender);
    // "backToTop" (the end of the back slide): sends "showLeaderCharaImg" and the back event to
    // the scene; true when the event was it.
    bool relayBack(const std::string& event, const char* backEvent);
    // The row entry under the tag of the pressed button, or null when out of range.
    const Record* entryOf(engine::Ref* sender);
    const Record* selectedEntry() const;

private:
    // The rows are made as they come near the view and the others a frame's share at a time, so a
    // list of two hundred never builds in one frame. A row made late starts its panels' turns as
    // far on as the rows made with the layout.
    static constexpr int kRowsPerFrame = 16;
    void makeRow(int index);
    void makeRowsNearView();
    void fillRows(float dt);

    bool isBuilt_ = false;
    engine::RefPtr<engine::Node> rowLayout_;  // the layout the rows go into (in the scroll view)
    widgetrows::RowFill rows_;
    bool rowStats_ = true;
    float rowAge_ = 0.0f;  // seconds the layout's first rows have run their turns
    float rowPhase_ = 0.0f;  // the turns' start of the row being made

public:
    // The row of the last pressed row button (its tag).
    int selectIndex = -1;
};
