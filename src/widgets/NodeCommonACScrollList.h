// NodeCommonACScrollList: the pop-up selection list for lists that may be longer than the screen.
// It dims the whole screen, shows a framed panel with a scrolling column of picture rows (one line
// of text each) and a close button, opens itself on entering, and closes on a row tap, on the
// close button or on a touch anywhere on the dimmed screen outside its controls. The owner waits
// for the close event, reads touchIndex and removes the widget.
//
// Parameters (creation record; a missing key reads as 0 or empty):
//   "type"        100 period picker, 101 coop message, 102 coop addressee (only these)
//   "listCount"   n, the number of rows (each 50 high)
//   "margin"      offset of the panel below the list's origin (callers pass 0)
//   "rowHeight"   kept (callers pass 50, the fixed row height)
//   "default"     the first touchIndex
//   "posX","posY" the list's origin in the widget; the close button sits there
//   "text"        a list of n texts, the first on the top row (a shorter list leaves the missing
//                 rows empty)
//
// Rows are numbered from the bottom: the top row (text 0) has index n - 1. With the column's
// height C = 50 * n, the visible height V is 400 once C reaches 400 for type 100 (480 once C
// reaches 480 for types 101 and 102), else C + 50; beyond V the column scrolls. The panel is V high
// (V + 30 for type 101).
//
// Events (null sender), one pair per type: "onACListOpen4Range" / "onACListClose4Range" to the
// owning scene for type 100 (the owner node may be null); "onACListOpen4Message" /
// "onACListClose4Message" (101) and "onACListOpen4To" / "onACListClose4To" (102) to the owner
// node. The open event goes out at the start of the 0.1 s opening. There is no selection event:
// the closing (0.1 s scale, 0.05 s delay) commits pendingIndex just before the close event.
// While a close is under way (isBusy) further closes and row taps are dropped.
//
// Touches: the row buttons do not swallow, the scroll view takes the touches inside it, the close
// button's menu those on it; every other touch reaches the dimming layer, which closes the list
// without a new choice.
#pragma once

#include "widgets/NodeCommonACListBase.h"

namespace engine {
class LayerColor;
class MenuItemSprite;
namespace ui {
class Scale9Sprite;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonACScrollList : public NodeCommonACListBase {
public:
    static constexpr float kRowHeight = 50.0f;

    static NodeCommonACScrollList* createWithParams(BaseNode* owner, Record params);
    static NodeCommonACScrollList* createWithParams(BaseNode* owner, Record params, Base* scene);

    void onEnter() override;

    // Builds the list and opens it.
    void setUpUi();
    // Closes the list (the close button, the dimming layer and every row lead here).
    void onButon(engine::Ref* sender);
    // A row: pendingIndex takes the sender's tag, then the list closes.
    void onItem(engine::Ref* sender);

    // ---- members (isOpen is never set here; signedMargin is minus "margin"; rowHeight keeps
    // the parameter, the rows being kRowHeight high) ----
    engine::LayerColor* dimmingLayer = nullptr;
    engine::ui::Scale9Sprite* panel = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;

private:
    void report(bool opening);
};
