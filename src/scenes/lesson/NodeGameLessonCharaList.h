// NodeGameLessonCharaList: the one card list of the lesson and teams menu. Its mode (a
// CardListMode, read from DataUser::lessonListMode when the panel enters) says what picking a card
// means:
//
//   1 the card for a team slot        5 the cards to sell (at most 60 by taps)
//   2 the base card of a lesson       6 the member list (view only)
//   3 the lesson partners (at most 11) 7 the base card of a skill-level item lesson
//   4 the base card of an evolve      8 the card for a rarity-up item evolve
//   9 the materials of a card exchange (NodeGameExchangeCharaList: UR cards only, as many as the
//     wanted card requires, with the exchange's own sort and filter choice)
//
// Every owned card (DataUser::userCharaList) gets one NodeCommonCharaButton per build, tagged with
// its row's "_TARGET_INDEX" and named after its ID (cardButtonName), in a horizontally scrolling
// grid of four rows filled column by column. A button is made when it comes near the view, when
// buttonAt asks for it, or a few each frame until every card has one. Sorting and filtering never remake buttons: they move
// every button out of sight (clearList) and place the shown ones (updateListOrder); buttons are
// remade only when the owned cards change (updateList). Buttons are found by their tag through an
// index, not by a search of the grid. For scripts, the panel's buttons are named after what they
// call ("onBack", "onLeft", "onRight", "onSort", "onClear", "onSozaiSelectOk", "onRareOneAll",
// "onSalePopup"), and the sale and team-change pop-ups' buttons "positive" and "negative".
//
// Where the grid is no wider than its view (24 cards or fewer), it does not scroll: the scroll
// restore jumps to the start, the slider stays at 0 and the arrows go nowhere (the formulas that
// divide by the inner width less the view width are not used then).
//
// The sources: NodeGameLessonCharaList.cpp (contents and grid), ...Sort.cpp (sort, filter, evolve
// tabs), ...Panel.cpp (layout, paging, taps, events, tutorials), ...Sale.cpp (sale),
// ...Party.cpp (team change, favourites).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"
#include "platform/Geometry.h"
#include "widgets/SortFilterPopup.h"

namespace engine {
class Label;
class LayerColor;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class Sprite;
namespace ui {
class Layout;
class ScrollView;
}  // namespace ui
}  // namespace engine

class NodeCommonCharaButton;
class NodeCommonSlider;
class SelectionOrderObj;

class NodeGameLessonCharaList : public BaseNode {
public:
    // Tags.
    static constexpr int kSortPopupTag = 99999979;
    static constexpr int kListContainerTag = 99999978;
    static constexpr int kSalePopupTag = 99999994;
    static constexpr int kChangePopupTag = 99999995;
    static constexpr int kRareOneAllTag = 200;
    static constexpr int kSaleButtonTag = 100;
    static constexpr int kTutorialTag = 66666666;
    // Menus of the filter toggles are 1000 to 1009 (toggle i at 999 + i), their items tag 1; the
    // idol button's menu is 999.
    static constexpr int kFilterMenuTagBase = 999;
    // Limits of a multiple choice.
    static constexpr int kPartnerLimit = 11;
    static constexpr int kSaleLimit = 60;
    // The card exchange's material list.
    static constexpr int kExchangeMaterialMode = 9;
    // Where a button out of sight stands.
    static constexpr float kHiddenX = 0.0f;
    static constexpr float kHiddenY = -99999.0f;

    static NodeGameLessonCharaList* createWithParent(Base* owner);

    NodeGameLessonCharaList();
    ~NodeGameLessonCharaList() override;
    bool init() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;
    void onCharaFavorite(bool favorite, int userCharaId) override;

    // ---- contents and grid ----
    void initValues();
    void setUpList();
    void clearList();
    void updateListOrder();
    void checkIconEnable(NodeCommonCharaButton* button, const Record& card);
    void updateCardLabel();

    // ---- sort and filter ----
    void setSortData();
    void onSort(engine::Ref* sender);
    void onSortConditionChange();
    void setSortBtnImage();
    void onShowGirlSearchPopup(engine::Ref* sender);
    void setFilterName();

    // ---- panel ----
    void setUpUi();
    void onBack(engine::Ref* sender);
    void onLeft(engine::Ref* sender);
    void onRight(engine::Ref* sender);
    void onClear(engine::Ref* sender);
    void onSozaiSelectOk(engine::Ref* sender);
    void setTotalCostLabel();
    void onDmy(engine::Ref* sender);
    void updateList();
    RecordList getSelectedIds(std::vector<int> ids);

    // ---- sale ----
    void onRareOneAll(engine::Ref* sender);
    void onSalePopup(engine::Ref* sender);
    void setTotalSaleLabel();
    void onSaleConfirm();
    void onSale();
    void onSaleConfirmed();

    // ---- team change ----
    void onChangePopup(int currentUserCharaId, int newUserCharaId);

    // A picture button alone in its menu at the position (the item's tag when given). A script
    // taps it by its name: the one given, else its picture's file name without extension.
    static engine::Menu* pictureButton(const std::string& picture, const engine::Vec2& position,
                                       const std::function<void(engine::Ref*)>& onTap, int itemTag = -1,
                                       const char* name = nullptr);

    // The applied sort and filter choice the mode's list reads and decides (DataUser members): the
    // card lists of the lesson menu share one, the exchange material list has its own, which
    // offers no rarity toggles (their places, toggles 4 to 7, are null).
    struct AppliedChoice {
        int* sortType;
        int* sortOrder;
        int* filterCharaId;
        int* pickedGirlId;
        bool* toggles[10];
    };
    AppliedChoice appliedChoice() const;

    // ---- reading the grid ----
    // The name of a card's button in the grid ("card" and its userChara ID), by which a script
    // taps it.
    static std::string cardButtonName(int userCharaId);
    // The button of a cached row's "_TARGET_INDEX" (made now if it was not yet); null when there
    // is none.
    NodeCommonCharaButton* buttonAt(int targetIndex);
    // The cached row of a button's tag; null when the tag is not a row index.
    const Record* rowAt(int targetIndex) const;
    // The inner width of the grid less the view width: 0 when the grid does not scroll.
    float scrollableWidth() const;

    // ---- members, in declaration order ----
    int listMode = 0;
    int pendingSortType = 0;
    int pendingSortOrder = 1;
    int pendingFilterCharaId = 0;
    bool pendingFilterCuteOff = false;
    bool pendingFilterCoolOff = false;
    bool pendingFilterFineOff = false;
    bool pendingFilterRare1Off = false;
    bool pendingFilterRare2Off = false;
    bool pendingFilterRare3Off = false;
    bool pendingFilterRare4Off = false;
    bool pendingFilterBeforeEvolveOff = false;
    bool pendingFilterAfterEvolveOff = false;
    bool pendingFilterAfterAwakeOff = false;
    float savedScrollX = 0.0f;
    engine::ui::Layout* listContainer = nullptr;
    float iconSize = 114.0f;
    int rowsPerColumn = 4;
    int placeColumn = 0;
    int placeRow = 0;
    float gridMargin = 10.0f;
    float gridExtraWidth = 0.0f;
    float cellWidth = 134.0f;
    float cellHeight = 124.0f;
    float viewWidth = 939.0f;
    float viewHeight = 511.0f;
    RecordList shownCards;
    Record editParty;
    Record userInfoRow;
    std::vector<int> teamMemberIds;
    engine::Label* cardCountLabel = nullptr;
    engine::Label* cardMaxLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    int saleTotal = 0;
    std::vector<int> saleIds;
    engine::Label* totalLabel = nullptr;
    bool saleHasRare = false;
    float scrollX = 0.0f;
    engine::MenuItemImage* sortButton = nullptr;
    engine::MenuItemImage* evolveTabAll = nullptr;
    engine::MenuItemImage* evolveTabReady = nullptr;
    engine::MenuItemImage* evolveTabLoveMax = nullptr;
    engine::ui::ScrollView* listView = nullptr;
    NodeCommonSlider* slider = nullptr;
    // The sort and filter pop-up's nodes while it is open.
    SortFilterPopup sortPopup;
    engine::Node*& filterPage = sortPopup.filterPane;
    engine::Node*& sortKeyFrame = sortPopup.keyFrame;
    engine::Node*& sortOrderFrame = sortPopup.orderFrame;
    std::vector<engine::Node*>& sortKeyMenus = sortPopup.keyMenus;  // ten, keys 0 to 9
    engine::Node*& sortUpMenu = sortPopup.upMenu;
    engine::Node*& sortDownMenu = sortPopup.downMenu;
    engine::Label*& filterNameLabel = sortPopup.idolLabel;
    int evolveFilter = 0;
    std::unique_ptr<SelectionOrderObj> selectionOrder;
    bool saleFromRareOneAll = false;
    bool isChangePopupOpen = false;
    // Exchange materials: the number the wanted card requires ("EXCHANGE_FLAG") and its label.
    int requiredCount = 0;
    engine::Label* requiredCountLabel = nullptr;

    // The panel's content layer (the panel base's contentLayer).
    engine::Node*& baseLayer = contentLayer;

    // The pictures of the sort button and the evolve tabs as last set (normal and selected).
    std::string sortButtonPicture;
    std::string evolveTabPictures[3];

private:
    // Sort and filter.
    void openSortPopup();
    bool* pendingToggle(int toggle);
    // The reset's own step after the toggles: the idol filter, pending and applied, cleared.
    void onFilterReset();
    // Panel.
    void onCardTap(NodeCommonCharaButton* button);
    void onPartnerTap(NodeCommonCharaButton* button, const Record& card);
    void onMaterialTap(NodeCommonCharaButton* button, const Record& card);
    // A tapped card of a multiple choice (partners, materials, sale) marked chosen with the next
    // number and no favourite switch; or unmarked (its number freed, the switch back, the cancel
    // sound and the tap effect).
    void markChosen(NodeCommonCharaButton* button);
    void unmarkChosen(NodeCommonCharaButton* button);
    // The chosen ids of the modes that number their choice (partners, exchange materials).
    std::vector<int>* numberedChoice() const;
    void addPartnerValues(const Record& card, int sign);
    void page(int direction);
    void showTutorialPage();
    void onTutorialNext();
    // Sale.
    void onSaleTap(NodeCommonCharaButton* button, const Record& card);
    int salePrice(const Record& card) const;
    void onSaleNo(engine::Ref* sender);
    // Team change.
    void onPartyTap(NodeCommonCharaButton* button, const Record& card);
    void addChangeHalf(engine::Node* frame, const Record& card, float x);
    // The dimmed layer of a pop-up of this panel (tag, z 999999999, swallowing touches) with its
    // inner layer, which grows in from scale 0.
    engine::Node* addPanelPopup(int tag);
    // The scroll listener.
    void onListScrolled();

    // The grid's buttons are made as they come near the view, and the others a frame's share at a
    // time (kButtonsPerFrame), so a box of a thousand cards never builds in one frame; a replaced
    // grid is released the same way.
    static constexpr int kButtonsPerFrame = 48;
    NodeCommonCharaButton* builtButtonAt(int targetIndex) const;  // null when not made yet
    NodeCommonCharaButton* makeButton(int targetIndex);
    // Position and sort-key text of a button at its place in the shown order.
    void placeButton(NodeCommonCharaButton* button, const Record& card, int slot);
    void buildNearView();
    void fillStep();
    void scheduleFill();
    void retireGrid(engine::Node* grid);
    void releaseRetired();

    std::vector<NodeCommonCharaButton*> buttonIndex_;  // by "_TARGET_INDEX"; owned by listContainer
    std::vector<int> slotOf_;                          // by "_TARGET_INDEX": place in the shown order, -1 hidden
    int fillCursor_ = 0;                               // over the shown cards, then every card
    int cycleFrames_ = 0;     // frames since the shown buttons began their status cycles
    float frameDt_ = 1.0f / 60.0f;
    bool inFillStep_ = false;  // inside the frame's fill step
    std::vector<engine::Node*> retired_;               // replaced grids still being released (retained)
    void onFirstEnter() override;
};
