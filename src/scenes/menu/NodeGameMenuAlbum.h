// NodeGameMenuAlbum: the album page of the other menu. Every master card that is not kept out of
// the album ("IGNORE_ALBUM" other than 0) is one entry, joined with the player's album rows (a
// card once owned stays got after it is sold) and shown as one icon in a horizontally scrolling
// grid of four rows filled column by column: a got card as its master card button with its three
// badges (a tap opens its detail pop-up), a card never got as the "not got" picture.
//
// The applied sort and filter live in DataUser (album*) and last for the run; the page keeps a
// pending copy that its sort and filter pop-up changes and its decide button applies. Every icon
// is made once per opening: a re-sort or re-filter parks them all far below the view (clearList)
// and places the shown ones (updateList), creating and destroying no node.
//
// The counter ("got / listed") is written once and does not follow the filter. Paging moves one
// view width at a time and does not wrap; the slider and the scroll view follow each other.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "widgets/SortFilterPopup.h"

namespace engine {
class Label;
class MenuItemImage;
class Node;
namespace ui {
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonSlider;

class NodeGameMenuAlbum : public BaseNode {
public:
    static constexpr int kSortPopupTag = 99999979;
    static constexpr int kGridTag = 99999978;
    static constexpr float kHiddenX = 0.0f;
    static constexpr float kHiddenY = -100000.0f;

    static NodeGameMenuAlbum* createWithParent(Base* owner);

    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // The shown entries from the applied sort and filter (never the pending ones).
    void setSortData();
    void setUpList();
    void clearList();
    void updateList();
    void setSortBtnImage();

    void onBack(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onSort(engine::Ref* sender);
    void onShowGirlSearchPopup(engine::Ref* sender);
    void setFilterName();
    void onSortConditionChange();

    // The grid's width for n placed icons.
    float gridWidth(size_t n) const;
    // The centre of the k-th placed icon.
    engine::Vec2 cellCentre(int k) const;
    // The icon of an entry by its "_TARGET_INDEX" (null when there is none).
    engine::Node* iconAt(int targetIndex) const;

    // ---- members ----
    float scrollOffset = 0.0f;
    engine::MenuItemImage* sortButton = nullptr;
    engine::ui::ScrollView* scrollView = nullptr;
    NodeCommonSlider* slider = nullptr;
    SortFilterPopup sortPopup;
    int pendingSortType = 0;
    int pendingSortOrder = 0;
    int pendingFilterCharaId = 0;
    // CUTE, COOL, FINE, rarity 1 to 4 off.
    bool pendingOff[7] = {false, false, false, false, false, false, false};
    RecordList allEntries;
    RecordList shownEntries;
    int gotCount = 0;
    engine::Node* gridNode = nullptr;
    engine::Node* rootLayer = nullptr;
    engine::Label* countLabel = nullptr;
    float iconWidth = 114;
    int rowsPerColumn = 4;
    int columnCursor = 0;
    int rowCursor = 0;
    float margin = 10;
    float extraWidth = 0;
    float columnWidth = 136;
    float rowHeight = 124;
    float viewWidth = 939;
    float viewHeight = 511;
    // The sort button's picture as last set (normal and pressed).
    std::string sortButtonPicture;

protected:
    void onFirstEnter() override;

private:
    void page(int direction, engine::Ref* sender);
    void onGridScrolled();
    // The next cell for an icon (the cursors move on).
    engine::Vec2 nextCell();

    std::vector<engine::Node*> icons_;  // by "_TARGET_INDEX"; owned by gridNode
};
