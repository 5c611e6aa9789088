// NodeGamePresentList: the present box panel, built whole inside init (before its owner is
// recorded). Tabs (DataUser::presentListMode): 0 to receive (real presents left out of the list,
// their new mark on the event button while one is not received), 1 the 20 latest received rows
// (not paged), 2 every real present whatever its STATUS. 20 rows to a page
// (DataUser::presentListPage; a page left past the end falls back).
//
// Layout (W, H the visible size, from the lower left): header (240, 598) and back (50, H - 43) on
// the left list; the list frame, receive-all (W - 142, H - 50), the tab buttons and the scroll
// view (1035 x 420 at ((W - 1035) / 2, 90)) on the right list. Rows in two columns, frame centre
// (265 + 486 col, layer height - 69.5 - 139 line); the receive button at (375, 36) in the frame,
// tagged with the row's index in the page rows.
//
// Receiving writes in one userdb::Batch (one row, or every row of the page), committed through
// Base::commitOrShowSaveFailed: a batch that does not commit grants nothing, leaves its rows
// unreceived (in the database and in pageRows) and shows the save-failure notice (its OK rebuilds
// the box from the database), never the "received" pop-up nor a real present's form. Buttons are named after
// their handlers ("onAllReceive", "onUse", "onLeft", ...) for scripts.
#pragma once

#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class Layer;
namespace ui {
class ScrollView;
}
}  // namespace engine

class NodeGamePresentList : public BaseNode {
public:
    static constexpr int kRowsPerPage = 20;

    static NodeGamePresentList* createWithParent(Base* owner);
    static NodeGamePresentList* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setListData();
    void setUpUi();
    void setUpList();

    void onBack(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onAllReceive(engine::Ref* sender);
    void onReceivedList(engine::Ref* sender);
    void onRealPresentList(engine::Ref* sender);
    void onUse(engine::Ref* sender);
    // Receives page row `index` (no pop-up, no redraw); the caller holds the batch.
    void onReceive(int index);
    // Bound to no control: every received row becomes 99; the developer row injector.
    void onRemoveReceived(engine::Ref* sender);
    void onDebug(engine::Ref* sender);

    // ---- members ----
    int pageCount = 0;
    RecordList tabRows;
    RecordList receivedRows;
    RecordList pageRows;
    engine::Label* pageLabel = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    engine::Layer* listLayer = nullptr;
    bool hasUnreceivedRealPresent = false;

private:
    // Receives page rows [from, to) in one batch; they show received only once it is stored. A
    // batch that is not stored shows the save-failure notice (when owned) and answers false.
    bool receiveStored(int from, int to, const char* what);
    void showReceivedPopup(int count);
    void writePageLabel();
};
