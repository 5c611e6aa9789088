// RankingPeriodMenu: the vertical period menu of the cheer ranking event panels (the event list,
// the reward tables, the past events): one row per ranking event, read as a drum under a fixed
// selection frame, 80 points a row in a 200 x 640 view at the lower left of the panel's content
// layer. The selected row always stands 200 points below the view's top, under the frame.
//
// The menu lays the rows out, draws their pictures, follows taps and drags and scrolls to the
// selection; what a choice means belongs to the panel, through three hooks:
//   saveScroll   before the selection moves (tap, drag step, drag end): the event list keeps its
//                idol list's position of the event shown;
//   choose       a tap on a row or the end of a drag, after the selection frame is redrawn (also
//                when a drag ends on the row it started from);
//   moved        a drag step that changed the row (after "se_click" and the frame).
// Variation points: `draggable` (false: the list does not follow a finger, row taps still select)
// and `dimOthers` (rows other than the selected one at opacity 120, with their children).
#pragma once

#include <functional>
#include <vector>

#include "data/Record.h"
#include "platform/ScrollView.h"

class BaseNode;

namespace engine {
class Node;
class Sprite;
namespace ui {
class Layout;
}  // namespace ui
}  // namespace engine

class RankingPeriodMenu {
public:
    static constexpr float kPitch = 80.0f;
    static constexpr float kViewWidth = 200.0f;
    static constexpr float kViewHeight = 640.0f;

    struct Hooks {
        std::function<void()> saveScroll;
        std::function<void()> choose;
        std::function<void()> moved;
    };

    // The content height for that many rows: two empty rows above, five below, at least the view.
    static float contentHeight(int rows);
    // The inner vertical position that puts row `index` of `rows` under the frame.
    static float innerYFor(int rows, int index);
    // The row under the frame at an inner vertical position (1-based k of the drag rule).
    static int rowAt(int rows, float innerY);

    // Builds the frame, the rows and the view (once) inside `parent` (the panel's content layer),
    // registering the frame and the view in the panel's left slide list.
    void build(BaseNode* panel, engine::Node* parent, const RecordList& events, float visibleHeight);
    // Every row drawn with its status picture, icon and short period.
    void drawRows();
    // The rows' states against the clock: from the start every row is drawn; on a refresh a row
    // that ended or began running since gets its new "OPEN" and is drawn again. Answers whether
    // the selected row was drawn.
    bool refreshStatuses(bool fromStart);
    void drawRow(int index);
    // The selection frame shows the selected row (nothing for an index outside the list).
    void setMainMenu();
    // Places the list with the selection under the frame at once.
    void placeAtSelection();
    // The start of a build: the list placed at the selection, then the row of the shown event
    // (when the id is 1 or more and a row has it) selected and scrolled to, and the frame drawn.
    void startAt(int shownEventId);
    // Scrolls to the selection in 0.25 s (the top when there is a single row; nothing without one).
    void scrollToSelection();
    // Rows other than the selected one dimmed (dimOthers only).
    void applyDimming();
    // A tap on row `index`.
    void select(int index);
    // The scroll view's events: a drag step moves the selection, a drag end chooses.
    void onScrollEvent(engine::ui::ScrollView::EventType type);
    // One step of a drag: the row under the frame at the list's position becomes the selection
    // ("se_click" when it changes).
    void dragStep();

    const Record* selectedRow() const;

    RecordList events;
    int selectedIndex = 0;
    bool draggable = true;
    bool dimOthers = false;
    Hooks hooks;

    std::vector<engine::Sprite*> periodTabs;
    engine::ui::ScrollView* periodList = nullptr;
    engine::ui::Layout* periodLayout = nullptr;
    engine::Sprite* selectionFrame = nullptr;

private:
    // Draws the row's status picture, icon and period on the picture.
    void drawPicture(engine::Node* target, const Record& row);
    int rowCount() const { return int(events.size()); }
    bool dragging_ = false;
};
