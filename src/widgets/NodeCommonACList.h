// NodeCommonACList: the shared selection button. Either a cycling button that steps through
// "listCount" choices on each press, or a button that opens a small list panel below it from which
// one row is chosen.
//
// Parameters (creation record, lower camel case; a missing key reads as 0 or ""):
//   "type"       the look and behaviour (ACListType):
//                  0, 1, 2  cycling sort buttons (live / friend / friend-short pictures)
//                  3        member list: drops down, selects at each row tap, stays open
//                  80       folder list owned by a scene (white text; events go to the scene)
//                  81       ranking number picker (nine-slice panel)
//                  100      coop number picker (nine-slice panel)
//                Only these values are supported.
//   "listCount"  n, the number of rows (or choices)
//   "margin"     m, the gap between the button and the panel
//   "rowHeight"  r, the height of one row
//   "default"    the first touchIndex
//   "text"       types 80, 81, 100: the rows' texts as lines of one block, shown as they stand
//
// Rows are numbered from the bottom of the panel: row 0 is the lowest, row n - 1 the top one, and
// row i covers o + i * r to o + (i + 1) * r of the panel (o = 10 for types 3, 80 and 81, else 0).
// The text block is drawn from the top, so an owner listing its choices top-down converts with
// n - 1 - touchIndex.
//
// Events, always with a null sender, to the owning scene (Base::eventFromView) for type 80 and to
// the owner node (BaseNode::eventFromView) for every other type:
//   "onACListOpen"    a drop-down starts opening (at the start of its 0.1 s scale);
//   "onACListSelect"  touchIndex has just changed;
//   "onACListClose"   a cycling press is done, or a drop-down has finished closing.
// The owner reads touchIndex after "onACListSelect" or "onACListClose". A cycling press sends
// "onACListSelect" then "onACListClose" at once; a drop-down closes over 0.1 s (scale) + 0.05 s,
// then commits pendingIndex, sends "onACListSelect" only when it changed, then "onACListClose".
// Type 3 instead selects at each row tap (moving its cursor) and closes only through the button.
//
// While isBusy (a press is handled or a panel animation runs) presses and row taps are dropped
// without sound. canAction answers false from the start of the opening until the closing call.
// The widget blocks nothing else on the screen; its owner does that where it needs to.
#pragma once

#include "widgets/NodeCommonACListBase.h"

namespace engine {
class MenuItemSprite;
class Sprite;
}  // namespace engine

class NodeCommonACList : public NodeCommonACListBase {
public:
    // Owner node only (every type but 80).
    static NodeCommonACList* createWithParams(BaseNode* owner, Record params);
    // With an owning scene, which type 80 needs (the title screen passes itself twice).
    static NodeCommonACList* createWithParams(BaseNode* owner, Record params, Base* scene);

    void onEnter() override;

    void setUpUi();
    // The button: a cycling step, or open / close the panel.
    void onButon(engine::Ref* sender);
    // A row: its index is the sender's tag.
    void onItem(engine::Ref* sender);
    // The button's picture for the type and the current state.
    void setBtnImage();

    // ---- members (signedMargin: "margin" for type 0, minus "margin" for the others) ----
    engine::Sprite* listPanel = nullptr;
    engine::Sprite* cursor = nullptr;  // types 3, 80, 81, 100
    engine::MenuItemSprite* button = nullptr;

private:
    bool isCycling() const;
    // Where the events of this type go.
    void report(const std::string& event);
    void open();
    void close();
    void finishClosing();
};
