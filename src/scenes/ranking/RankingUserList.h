// RankingUserList: the list of ranked players that the cheer ranking panels share (the idol and
// total rankings here, the weekly and monthly panels later). Two lists of ranking rows (around
// the player, "listself", and the top, "listtop"), one of them shown at a time; each row 72 points
// high in a 550-wide container, row 0 at the top, with the place badge, the player's leader card
// (held: the profile), a friend-request button tagged with the row index (the player's own row
// included) and two faces taking turns every 7.0 s: the info face (name, rank, points) and the
// plate face (the player's name plate with the idol, period and place it was earned for), 3.6 s
// behind. The player's own row ("userid" equal, as text, to the player's "USER_ID") shows the
// "me" frames and the player's own rank.
//
// The scroll view is made once, by the first setUpList; the container is rebuilt by every one.
// Its rows are made as they come near the view (those the view shows and one either side with the
// container, the others a share a frame from the top, on the panel's schedule), so a list of five
// hundred never builds in one frame; a row made late starts its faces' turns as far on as the rows
// made with the container. A container replaced is hidden and deaf to touches at once and emptied
// the same way, a share of its rows a frame. A script's node path that names a row not made yet
// ("row12") has it made.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Geometry.h"
#include "platform/Ref.h"
#include "widgets/RowFill.h"

class Base;
class BaseNode;

namespace engine {
class Node;
class Ref;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class RankingUserList {
public:
    static constexpr float kRowPitch = 72.0f;
    static constexpr float kWidth = 550.0f;
    static constexpr float kFaceCycle = 7.0f;   // fade in 0.2, stay 3.0, fade out 0.2, wait 3.6
    static constexpr float kPlateDelay = 3.6f;

    // Where the list stands and how it scrolls (the idol panel's values by default).
    struct Layout {
        float minHeight = 360.0f;
        engine::Size view{550.0f, 360.0f};
        engine::Vec2 origin{558.0f, 27.0f};
        bool scrollBarHides = false;
        bool inRightSlideList = true;
    };

    // The period texts of every ranking event by its id as text: "%i/%i/%i\n ～%i/%i/%i" of the
    // start and end year, month and day (the plate face's period).
    static std::map<std::string, std::string> periodTexts();

    RankingUserList() = default;
    ~RankingUserList();
    RankingUserList(const RankingUserList&) = delete;
    RankingUserList& operator=(const RankingUserList&) = delete;

    // userRows := the list of listTab (1 self, 2 top; anything else none); requestButtons emptied.
    void setListData();
    // Rebuilds the container from userRows inside the panel's content layer (the panel holds this
    // list: its schedule makes the rows left); the request buttons call onFriendRequest with
    // themselves.
    void setUpList(Base* owner, BaseNode* panel, engine::Node* parent);
    // Whether every row of the container is made.
    bool allRowsMade() const;

    Layout layout;
    int listTab = 1;
    RecordList selfRows;
    RecordList topRows;
    RecordList userRows;
    std::vector<engine::Node*> requestButtons;  // by row, in the container, not owned; null until made
    int friendRequestIndex = -1;
    std::map<std::string, std::string> eventPeriodTexts;
    engine::ui::ScrollView* userListView = nullptr;
    engine::Node* userListContainer = nullptr;
    std::function<void(engine::Ref*)> onFriendRequest;

private:
    static constexpr int kRowsPerFrame = 16;
    void addRow(Base* owner, BaseNode* panel, const Record& row, int index, float height, const std::string& selfId,
                int selfRank);
    void makeRow(int index);
    void makeRowsNearView();
    void fillRows(float dt);

    engine::RefPtr<engine::Node> rowContainer_;  // the container the rows go into
    engine::RefPtr<engine::Node> retired_;  // the container shown before, hidden, emptied a share a frame
    Base* rowOwner_ = nullptr;
    BaseNode* rowPanel_ = nullptr;
    std::string selfId_;
    int selfRank_ = 0;
    widgetrows::RowFill rows_;
    float rowAge_ = 0.0f;    // seconds the container's first rows have run their turns
    float rowPhase_ = 0.0f;  // the turns' start of the row being made
};
