// NodeGameMenuItemList: the item box of the other menu (menu button 1, or scene 237). One scrolling
// list of two columns shows the basic items that master data marks for the box ("ITEMBOX" 1),
// every sub item and every time-limited item, ordered by "ORDER" (a tie keeps basic, then sub, then
// time-limited, each table in file order), each with the number the player holds and a use
// button. The use buttons lead where the item is used: the gacha, the live select, the lesson
// menu's views, the stamina-recovery and member-cap pop-ups of Base, or the diamond shop.
//
// Built whole when it is made; afterwards only the used row's count is read again, after a
// stamina or member-cap item was used ("onStaminaRecoveredByItem", "onMemberUpedByItem" from the
// scene). A use button's picture keeps its first state, and a button drawn "off" still reacts.
#pragma once

#include <string>
#include <unordered_map>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class LayerColor;
class Label;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeGameMenuItemList : public BaseNode {
public:
    // The row's "ITEM_CATEGORY": the table it comes from.
    enum Category { kBasicItem = 0, kSubItem = 1, kTimeLimitItem = 2 };

    static constexpr int kCellTagBase = 100;  // row i's cell has tag 100 + i
    static constexpr float kListWidth = 1035.0f;
    static constexpr float kListHeight = 470.0f;  // the window, and the least content height
    static constexpr float kLineHeight = 139.0f;
    static constexpr float kColumnPitch = 486.0f;

    static NodeGameMenuItemList* createWithParent(Base* owner) { return createFor<NodeGameMenuItemList>(owner); }

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void setUpUi();
    void setUpList();

    // The rows the box lists, in display order, each with its "ORDER" and "ITEM_CATEGORY" (and,
    // for a time-limited item, the "COUNT" of its valid pieces).
    static RecordList listedRows();
    // The use button's picture for an item's "SYSTEM" and held count ("" for none).
    static std::string useButtonPicture(int system, int count);
    // The content height of the list for n rows.
    static float contentHeight(size_t rows);

    // Use buttons, each taking the tapped button (its tag is the row index).
    void onUseMainItem(engine::Ref* sender);
    void onAddDiamond(engine::Ref* sender);
    void onUse(engine::Ref* sender);
    void onUseTimeLimit(engine::Ref* sender);
    void onBack(engine::Ref* sender);

    // The count label of row i (null when there is no such row).
    engine::Label* countLabel(int index) const;

    // ---- members ----
    engine::LayerColor* baseLayer = nullptr;
    RecordList itemRows;
    engine::ui::Layout* listContainer = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    int selectedIndex = 0;

private:
    // Keeps the tapped row as selectedIndex; null when the sender is no row's button.
    const Record* selectRow(engine::Ref* sender);
    // Row i's cell; a sub item's count is taken from `held` (heldSubItems()).
    void addCell(size_t index, float contentHeight, const std::unordered_map<std::string, int>& held);
    static int heldSubItems(int itemId);
    // The count of every sub item the player holds ("ITEM_NUM" by "ITEM_ID"), in one read.
    static std::unordered_map<std::string, int> heldSubItems();
};
