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
// An owned card (DataUser::userCharaList) has a NodeCommonCharaButton, tagged with its row's
// "_TARGET_INDEX" and named after its ID (cardButtonName), in a horizontally scrolling grid of four
// rows filled column by column, only while it stands near the view: a button is made when it comes
// within a column of the view (or when buttonAt asks for it) and let go when the grid scrolls or
// reorders and it stands more than two columns away (as a list view reuses its cells); a box of a
// thousand cards keeps a few dozen buttons. Everything a button shows (team marks, the mode's greying,
// selection marks and their numbers, favourites, the status cycle's turn) is kept here by card and
// given again to a remade button. Sorting and filtering move the buttons there are out of sight
// (clearList) and place the shown ones (updateListOrder); hidden buttons stay until too many are
// kept. The whole grid is replaced only when the owned cards change (updateList). Buttons are found
// by their tag through an index, not by a search of the grid. For scripts, the panel's buttons are named after what they
// call ("onBack", "onLeft", "onRight", "onSort", "onClear", "onSozaiSelectOk", "onRareOneAll",
// "onSalePopup"), and the sale and team-change pop-ups' buttons "positive" and "negative" (the
// sale's pop-up is named "saleConfirm", the warning over a rare card in it "rareSale").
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
#include <unordered_map>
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
    // The card a player would sell first: of those the sale may take (in no team, not a
    // favourite), the lowest rarity, the newest of it; 0 when there is none. In the sale, a
    // script's path step "spareCard" finds its button.
    int spareCardId() const;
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

    // A replaced grid is released a frame's share (kButtonsPerFrame) at a time. Hidden buttons
    // (filtered out, or made by buttonAt for a hidden card) are kept until more than
    // kKeptHiddenButtons buttons stand in the grid.
    static constexpr int kButtonsPerFrame = 48;
    static constexpr int kKeptHiddenButtons = 96;
    NodeCommonCharaButton* builtButtonAt(int targetIndex) const;  // null when not made yet
    NodeCommonCharaButton* makeButton(int targetIndex);
    // Position and sort-key text of a button at its place in the shown order.
    void placeButton(NodeCommonCharaButton* button, const Record& card, int slot);
    // The shown order's slots [begin, end) of the columns from `before` columns left of the view to
    // `after` columns right of it.
    void slotsAroundView(int before, int after, int& begin, int& end) const;
    void buildNearView();
    void releaseFarButtons();
    void scheduleGridStep();
    void retireGrid(engine::Node* grid);
    void releaseRetired();
    // A card of the sale that can be chosen (in no team, no favourite).
    bool saleChoosable(const Record& card) const;

    std::vector<NodeCommonCharaButton*> buttonIndex_;  // by "_TARGET_INDEX"; owned by listContainer
    std::vector<int> slotOf_;                          // by "_TARGET_INDEX": place in the shown order, -1 hidden
    int builtCount_ = 0;                               // buttons in buttonIndex_
    float releasedAtX_ = 0.0f;                         // the grid's x at the last letting go
    // The cards marked chosen (partners, sale, materials) and the number each shows (-1 none), by
    // card ID: a remade button shows its mark and number again.
    std::unordered_map<int, int> chosenOrder_;
    int cycleFrames_ = 0;     // frames since the shown buttons began their status cycles
    float frameDt_ = 1.0f / 60.0f;
    bool inFillStep_ = false;  // inside the frame's grid step
    std::vector<engine::Node*> retired_;               // replaced grids still being released (retained)
    void onFirstEnter() override;
};
