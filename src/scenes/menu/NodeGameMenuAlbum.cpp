/*
 * Shows the cards of the album as a grid that scrolls sideways, with a slider, a sort and filters.
 * The master cards are joined with the player's album rows into allEntries, and one icon is made
 * for each entry. A new sort or filter makes no icons: it rebuilds shownEntries, parks all icons
 * out of view and moves the shown ones into their cells. The entry's _TARGET_INDEX is the link to
 * its icon. The applied choices live in DataUser, while the popup edits the pending copies kept
 * here.
 */
#include "scenes/menu/NodeGameMenuAlbum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/menu/GameMenuTopScene.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

// The seven off flags of the applied filter, in the pending flags' order.
struct AppliedOff {
    // Pointers to the DataUser members, not copies: the same table serves to read the flags and,
    // in onSortConditionChange(), to write them.
    bool* flags[7];
};

AppliedOff appliedOff() {
    DataUser* u = DataUser::getInstance();
    // This order is shared with kHides, pendingOff and the popup's toggles, so a change here must
    // be made in all of them.
    return {{&u->albumFilterCuteOff, &u->albumFilterCoolOff, &u->albumFilterFineOff, &u->albumFilterRare1Off,
             &u->albumFilterRare2Off, &u->albumFilterRare3Off, &u->albumFilterRare4Off}};
}

// Which flag hides a card: the column and its value.
struct Hides {
    const char* column;
    int value;
};
// Parallel to AppliedOff: index 4 is albumFilterRare2Off and hides cards with RARE 2.
constexpr Hides kHides[7] = {{"TYPE", 1}, {"TYPE", 2}, {"TYPE", 3}, {"RARE", 1}, {"RARE", 2}, {"RARE", 3}, {"RARE", 4}};

// A true flag hides, so with all flags false nothing is filtered by type or rarity. A card has to
// get past both its flags: TYPE 2 with RARE 3 is hidden by flag 1 or by flag 5. Idol 0 means that
// the idol is not filtered.
bool passes(const Record& entry, int idol, const AppliedOff& off) {
    if (idol != 0 && intOf(entry, "NO") != idol) return false;
    for (int i = 0; i < 7; ++i)
        if (*off.flags[i] && intOf(entry, kHides[i].column) == kHides[i].value) return false;
    return true;
}

// Takes a format with exactly one %d; snprintf cuts a result longer than 95 characters.
std::string numbered(const char* format, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

// A picture button alone in its menu, placed and added to the parent at the depth.
Menu* addButton(Node* parent, const std::string& picture, const Vec2& position, int depth,
                const ccMenuCallback& callback, MenuItemImage** item = nullptr) {
    auto* button = MenuItemImage::create(picture, picture, callback);
    // The 5 stands for the slash and a four-character ending such as ".png":
    // "image/another/btn_left.png" has 26 characters with the slash at 13, which leaves the 8 of
    // "btn_left".
    const size_t slash = picture.find_last_of('/');
    button->setName(picture.substr(slash + 1, picture.size() - slash - 5));  // "btn_sort_up1": scripts tap it
    Menu* menu = SortFilterPopup::menuAt(button, position);
    parent->addChild(menu, depth);
    if (item) *item = button;
    return menu;
}

}  // namespace

NodeGameMenuAlbum* NodeGameMenuAlbum::createWithParent(Base* owner) {
    NodeGameMenuAlbum* panel = BaseNode::createFor<NodeGameMenuAlbum>(owner);
    if (panel) panel->setName("NodeGameMenuAlbum");
    return panel;
}

// The page is built here and not at creation. initValues() comes before setUpUi(), which needs the
// finished entries for the icons and the counter.
void NodeGameMenuAlbum::onFirstEnter() {
    getSize();
    initValues();
    setUpUi();
}

// ============================================================================ entries

void NodeGameMenuAlbum::initValues() {
    DataUser* user = DataUser::getInstance();
    gotCount = 0;
    scrollOffset = 0;
    allEntries.clear();
    // A card with IGNORE_ALBUM set is left out entirely: it gets no icon and does not count in the
    // total.
    for (const Record& row : DataMaster::getInstance()->getCharaData())
        if (intOf(row, "IGNORE_ALBUM") == 0) allEntries.push_back(row);

    // Only the girl picked in the search is forgotten; the applied idol filter stays and still
    // holds when the page is opened again.
    user->albumFilterPickedGirlId = 0;
    // The pending values start equal to the applied ones, so confirming the popup without a change
    // gives the same list.
    pendingSortType = user->albumSortType;
    pendingSortOrder = user->albumSortOrder;
    pendingFilterCharaId = user->albumFilterCharaId;
    const AppliedOff off = appliedOff();
    for (int i = 0; i < 7; ++i) pendingOff[i] = *off.flags[i];

    // Every album row is looked at: of several rows of one card the last one counts.
    const RecordList albumRows = user->userAlbum_get();
    // Holds pointers into albumRows, which must therefore stay unchanged until the loop below is
    // done.
    std::unordered_map<int, const Record*> byCard;
    byCard.reserve(albumRows.size());
    for (const Record& row : albumRows) byCard[intOf(row, "CHARA_ID")] = &row;
    for (size_t i = 0; i < allEntries.size(); ++i) {
        Record& entry = allEntries[i];
        const auto found = byCard.find(intOf(entry, "ID"));
        // The entry's place in allEntries and the slot of its icon in icons_. It travels with the
        // entry through sorting and filtering.
        entry["_TARGET_INDEX"] = static_cast<int>(i);
        if (found != byCard.end()) {
            const Record& row = *found->second;
            entry["STATUS"] = intOf(row, "STATUS");
            entry["STATUS_EVO_LV_MAX"] = intOf(row, "STATUS_EVO_LV_MAX");
            entry["STATUS_EVO_LOVE_MAX"] = intOf(row, "STATUS_EVO_LOVE_MAX");
            entry["IS_GET"] = true;
            ++gotCount;
        } else {
            // A card the player lacks gets the same columns with zeros, so later code can read
            // them without telling the two kinds apart.
            entry["IS_GET"] = false;
            entry["STATUS"] = 0;
            entry["STATUS_EVO_LV_MAX"] = 0;
            entry["STATUS_EVO_LOVE_MAX"] = 0;
        }
    }
    // Last, because it works on the entries with the columns just added.
    setSortData();
}

// Reads the applied settings from DataUser, not the pending ones. Type 1 sorts by TYPE, type 2 by
// RARE and any other value by ID.
void NodeGameMenuAlbum::setSortData() {
    DataUser* user = DataUser::getInstance();
    const char* key = user->albumSortType == 1 ? "TYPE" : user->albumSortType == 2 ? "RARE" : "ID";
    RecordList sorted = user->sortData(allEntries, key, user->albumSortOrder != 1);
    const AppliedOff off = appliedOff();
    shownEntries.clear();
    // The entries can be moved out because sorted is a local list that is dropped afterwards;
    // allEntries stays as the full set for the next filter.
    for (Record& entry : sorted)
        if (passes(entry, user->albumFilterCharaId, off)) shownEntries.push_back(std::move(entry));
}

// ============================================================================ screen

void NodeGameMenuAlbum::setUpUi() {
    const float w = visibleSize.width, h = visibleSize.height;
    auto* root = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    // Touches the page's own nodes leave go no further down (in the order of the scene graph, so
    // the buttons and icons above it still get theirs first).
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, root);
    addChild(root, 0);
    rootLayer = root;

    if (Sprite* background = Sprite::create(Manager::getPathServerImage("image/bg/bg56.png"))) {
        background->setAnchorPoint(Vec2::ZERO);
        root->addChild(background, 0);
    }
    Sprite* header = widgetpictures::pictureOrEmpty("image/another/header_album.png");
    header->setPosition(240, 598);
    root->addChild(header, 3);
    leftNodes.push_back(header);
    leftNodes.push_back(addButton(root, "image/system/btn_back.png", Vec2(50, h - 43), 3,
                                  [this](Ref* sender) { onBack(sender); }));

    // Starts at 0, which matches a grid at its left end. Its "onSlide" events arrive in
    // eventFromView().
    slider = NodeCommonSlider::createWithParentNode(this, {{"TYPE", 0},
                                                            {"WIDTH", 800},
                                                            {"HEIGHT", 17},
                                                            {"IMAGE_NAME", "image/another/bar_scroll.png"},
                                                            {"DEFAULT", 0}});
    // The page also works without the slider; the code that uses it later checks for null again.
    if (slider) {
        slider->setPosition(166, 36);
        root->addChild(slider, 2);
        rightNodes.push_back(slider);
    }
    rightNodes.push_back(addButton(root, "image/another/btn_left.png", Vec2(80, h / 2 - 40), 3,
                                   [this](Ref* sender) { onLeft(sender); }));
    rightNodes.push_back(addButton(root, "image/another/btn_right.png", Vec2(w - 80, h / 2 - 40), 3,
                                   [this](Ref* sender) { onRight(sender); }));
    // The picture is only a start value: updateList() sets the one for the applied sort. The
    // button is kept in sortButton for that purpose.
    rightNodes.push_back(addButton(root, "image/another/btn_sort_up1.png", Vec2(w - 376, h - 44), 3,
                                   [this](Ref* sender) { onSort(sender); }, &sortButton));

    Sprite* countFrame = widgetpictures::pictureOrEmpty("image/another/frame_comp.png");
    countFrame->setPosition(w - 236, h - 43);
    countLabel = Manager::getCommonLbl(16);
    countLabel->setHorizontalAlignment(TextHAlignment::CENTER);
    countLabel->setDimensions(123, 25);
    countLabel->setTextColor(Manager::hexToColor("363636", 255));
    countLabel->setAnchorPoint(Vec2::ZERO);
    countLabel->setPosition(0, 0);
    char count[48];
    // Both numbers come from allEntries, so a filter does not change them: 120 owned of 300 reads
    // "120 / 300" whatever is shown.
    std::snprintf(count, sizeof count, "%d / %d", gotCount, static_cast<int>(allEntries.size()));
    countLabel->setString(count);
    countFrame->addChild(countLabel);
    root->addChild(countFrame, 0);
    rightNodes.push_back(countFrame);

    Sprite* listFrame = widgetpictures::pictureOrEmpty("image/another/popup_3.png");
    listFrame->setPosition(w / 2, h / 2 - 40);
    root->addChild(listFrame, 0);
    rightNodes.push_back(listFrame);

    // setUpList() makes the icons for all entries, clearList() parks them and updateList() places
    // those that pass the applied filter. The slide calls follow last, when all nodes are in
    // leftNodes and rightNodes.
    setUpList();
    clearList();
    updateList();
    setOutPosition();
    showNodes("onEndShowNodes");
}

// ============================================================================ grid

float NodeGameMenuAlbum::gridWidth(size_t n) const {
    // A started column counts as a full one, and the width never falls below the view. 30 entries
    // need 8 columns, so 136 * 8 + 10 = 1098; 10 entries need 3, so 418, which is raised to 939.
    const float columns = std::ceil(static_cast<float>(n) / static_cast<float>(rowsPerColumn));
    return std::max(viewWidth, columnWidth * columns + margin + extraWidth);
}

// Cells fill a column from top to bottom, then go on to the right; y grows upwards, so lower rows
// subtract. Cell 5 is column 1, row 1: x = 68 + 136 = 204, y = 511 - 10 - 62 - 124 = 315.
Vec2 NodeGameMenuAlbum::cellCentre(int k) const {
    const int column = k / rowsPerColumn, row = k % rowsPerColumn;
    return Vec2(columnWidth * 0.5f + columnWidth * static_cast<float>(column),
                viewHeight - margin - rowHeight * 0.5f - rowHeight * static_cast<float>(row));
}

// Hands out the current cell and then steps on, so each layout pass must first set both cursors to
// 0.
Vec2 NodeGameMenuAlbum::nextCell() {
    const Vec2 centre = cellCentre(columnCursor * rowsPerColumn + rowCursor);
    if (++rowCursor >= rowsPerColumn) {
        rowCursor = 0;
        ++columnCursor;
    }
    return centre;
}

// Null for an index out of range and for an entry whose icon could not be made; callers have to
// check.
Node* NodeGameMenuAlbum::iconAt(int targetIndex) const {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(icons_.size())) return nullptr;
    return icons_[static_cast<size_t>(targetIndex)];
}

void NodeGameMenuAlbum::setUpList() {
    // The measures come first because gridWidth() and nextCell() work from them. Four rows of 124
    // and the margin take 506 of the 511 in height.
    iconWidth = 114;
    rowsPerColumn = 4;
    columnCursor = 0;
    rowCursor = 0;
    margin = 10;
    extraWidth = 0;
    columnWidth = 136;
    rowHeight = 124;
    viewWidth = 939;
    viewHeight = 511;

    gridNode = Node::create();
    gridNode->setContentSize(Size(gridWidth(allEntries.size()), viewHeight));
    // One slot per entry from the start, so an icon that is skipped leaves a null and does not
    // shift the others.
    icons_.assign(allEntries.size(), nullptr);
    for (const Record& entry : allEntries) {
        Node* icon = nullptr;
        // Only an owned card becomes a button with badges; a missing one is a plain picture and
        // cannot be tapped.
        if (records::cell(entry, "IS_GET").asBool()) {
            NodeCommonCharaButton* button =
                NodeCommonCharaButton::createMasterWithParent(ownerBase, this, intOf(entry, "ID"), iconWidth);
            if (button)
                button->setBadge(intOf(entry, "STATUS") == 1, intOf(entry, "STATUS_EVO_LV_MAX") == 1,
                                 intOf(entry, "STATUS_EVO_LOVE_MAX") == 1);
            icon = button;
        } else {
            Sprite* picture = widgetpictures::pictureOrEmpty("image/another/icon_noget.png");
            widgetpictures::fitWidth(picture, iconWidth);
            icon = picture;
        }
        // Before nextCell() is called, so a failed icon uses up no cell.
        if (!icon) continue;
        const int index = intOf(entry, "_TARGET_INDEX");
        icon->setTag(index);
        icon->setPosition(nextCell());
        gridNode->addChild(icon, 1);
        if (index >= 0 && index < static_cast<int>(icons_.size())) icons_[static_cast<size_t>(index)] = icon;
    }

    scrollView = ui::ScrollView::create();
    scrollView->setContentSize(Size(viewWidth, viewHeight));
    scrollView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
    scrollView->setBounceEnabled(false);
    scrollView->setScrollBarEnabled(false);
    scrollView->setAnchorPoint(Vec2::ZERO);
    scrollView->setPosition((visibleSize.width - viewWidth) / 2, 40);
    scrollView->addChild(gridNode, 1, kGridTag);
    // Without this the container would not know the grid's width and the columns past the view
    // could not be reached.
    scrollView->setInnerContainerSize(gridNode->getContentSize());
    scrollView->jumpToTop();
    rootLayer->addChild(scrollView, 1);
    rightNodes.push_back(scrollView);
    scrollView->addEventListener([this](Ref*, ui::ScrollView::EventType type) {
        if (type == ui::ScrollView::EventType::SCROLLING || type == ui::ScrollView::EventType::CONTAINER_MOVED)
            onGridScrolled();
    });
}

void NodeGameMenuAlbum::onGridScrolled() {
    if (!scrollView) return;
    // The container's x goes from 0 into the negative as the grid moves left; the sign is turned
    // so that the offset counts up from 0.
    scrollOffset = -scrollView->getInnerContainerPosition().x;
    const float scrollable = (gridNode ? gridNode->getContentSize().width : 0.0f) - viewWidth;
    // The slider takes a fraction: a grid of 1098 leaves 159 to scroll, so an offset of 53 gives
    // 0.33. A grid that fits the view gives 0, which also avoids dividing by zero.
    if (slider) slider->setValue(scrollable > 0 ? scrollOffset / scrollable : 0.0f);
}

// Icons are moved away, not removed, so they can come back without being made again. This has to
// run before updateList(), which touches only the shown icons; the filtered ones would otherwise
// stay in their old cells among the new ones.
void NodeGameMenuAlbum::clearList() {
    for (Node* icon : icons_)
        if (icon) icon->setPosition(kHiddenX, kHiddenY);
}

void NodeGameMenuAlbum::updateList() {
    setSortBtnImage();
    columnCursor = 0;
    rowCursor = 0;
    // The width follows the shown entries, so a filter that leaves few cards also shortens the
    // scroll range.
    if (gridNode) gridNode->setContentSize(Size(gridWidth(shownEntries.size()), viewHeight));
    // The order of shownEntries is the order of the cells. An entry without an icon takes no cell,
    // so no gap appears.
    for (const Record& entry : shownEntries)
        if (Node* icon = iconAt(intOf(entry, "_TARGET_INDEX"))) icon->setPosition(nextCell());
    if (scrollView && gridNode) {
        // The new size before the scroll: a grid that became narrower must not be left scrolled
        // past its end. The offset and the slider follow where the grid then stands.
        scrollView->setInnerContainerSize(gridNode->getContentSize());
        scrollView->scrollToTop(0.000001f, false);
        onGridScrolled();
    }
}

void NodeGameMenuAlbum::setSortBtnImage() {
    DataUser* user = DataUser::getInstance();
    // The number in the file name differs from the sort type: 1 becomes 3, 2 becomes 4 and the
    // rest 1. Type 2 with order 0 gives "btn_sort_up4.png".
    const int picture = user->albumSortType == 1 ? 3 : user->albumSortType == 2 ? 4 : 1;
    sortButtonPicture =
        numbered(user->albumSortOrder == 0 ? "image/another/btn_sort_up%d.png" : "image/another/btn_sort_down%d.png",
                 picture);
    widgetpictures::setButtonPicture(sortButton, sortButtonPicture);
}

// ============================================================================ buttons

void NodeGameMenuAlbum::page(int direction, Ref* sender) {
    // Turns a tap into a scroll by one view width. Sound and press effect come before the width
    // check, so the button also reacts when there is nothing to scroll.
    if (isAnimating) return;
    Manager::playSE("se_swipe", true);
    btnEffect(dynamic_cast<Node*>(sender));
    if (!scrollView) return;
    const float scrollable = scrollView->getInnerContainerSize().width - viewWidth;
    // Also keeps zero out of the divisions below.
    if (scrollable <= 0) return;
    const float pages = std::ceil(scrollable / viewWidth);
    // The current page is rounded down from the offset. With 22 columns the grid is 3002 wide,
    // 2063 of it scrollable, so there are 3 pages; offset 700 gives floor(1.02) = 1, and a tap on
    // the right aims at 939 * 2 = 1878, about 91 %.
    const float current = std::floor(scrollOffset / scrollable * pages);
    float fraction = viewWidth * (current + static_cast<float>(direction)) / scrollable;
    // The ends are clamped: from page 2 of that grid the right button would aim at 2817 of 2063
    // and stops at 1 instead.
    if (direction < 0 && fraction < 0) fraction = 0;
    if (direction > 0 && fraction > 1) fraction = 1;
    scrollView->scrollToPercentHorizontal(fraction * 100, 0.1f, false);
}

void NodeGameMenuAlbum::onLeft(Ref* sender) { page(-1, sender); }

void NodeGameMenuAlbum::onRight(Ref* sender) { page(1, sender); }

void NodeGameMenuAlbum::onBack(Ref* sender) {
    if (isAnimating) return;
    // The sort, paging and back buttons all test this flag, so none of them acts once the page is
    // leaving.
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    // The event named here comes back to eventFromView() after the slide, and only there is it
    // passed on to the owner.
    hideNodes("backToTopFromAlbum");
}

void NodeGameMenuAlbum::eventFromView(const std::string& event, Ref* sender) {
    if (event == "backToTopFromAlbum") {
        // The owner may remove the page on this event, so nothing may follow it in this branch.
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onSlide") {
        // The slider's fraction becomes a percentage; the tiny duration makes the grid follow the
        // finger practically at once.
        if (scrollView && slider) scrollView->scrollToPercentHorizontal(slider->value * 100, 0.000000001f, false);
    } else if (event == "onSetSearchGirl") {
        // The picked girl only changes the pending filter and the name in the popup. The grid
        // follows when onSortConditionChange() runs.
        pendingFilterCharaId = DataUser::getInstance()->albumFilterPickedGirlId;
        setFilterName();
    } else if (event == "onCommonCharaTap") {
        // An event whose sender is not a card button ends here, before any sound.
        auto* button = dynamic_cast<NodeCommonCharaButton*>(sender);
        if (!button) return;
        Manager::playSE("se_btn_positive", true);
        if (ownerBase) ownerBase->showCharaDetailPopup({{"type", 26}, {"masterCharaId", button->masterCharaId}});
    } else if (event == "onShowGirlSearchPopup") {
        Manager::playSE("se_btn_positive", true);
        // The search popup belongs to GameMenuTopScene; under an owner of another class only the
        // sound is played.
        if (auto* scene = dynamic_cast<GameMenuTopScene*>(ownerBase)) scene->showGirlSearchPopup();
    }
}

// ============================================================================ sort and filter

void NodeGameMenuAlbum::onSort(Ref*) {
    if (isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    SortFilterPopup::Layout layout;
    layout.keys = {{"image/another/btn_sort1_1.png", Vec2(-200, 0)},
                   {"image/another/btn_sort1_3.png", Vec2(0, 0)},
                   {"image/another/btn_sort1_4.png", Vec2(200, 0)}};
    // Places for the toggles in flag order: the three types in the upper row, the four rarities 80
    // below. Toggle i works on pendingOff[i], and its pictures are numbered from i + 1.
    static const float kToggleX[7] = {-160, 0, 160, -240, -80, 80, 240};
    static const float kToggleY[7] = {0, 0, 0, -80, -80, -80, -80};
    for (int i = 0; i < 7; ++i)
        layout.toggles.push_back({numbered("image/another/btn_sort2_off%d.png", i + 1),
                                  numbered("image/another/btn_sort2_on%d.png", i + 1), Vec2(kToggleX[i], kToggleY[i]),
                                  &pendingOff[i]});
    // The popup receives pointers to the pending members and edits them in place, so no values
    // have to be read back when it confirms.
    sortPopup.open(this, visibleSize, kSortPopupTag, layout, &pendingSortType, &pendingSortOrder,
                   {[this] { onSortConditionChange(); }, [this] { onShowGirlSearchPopup(nullptr); },
                    [this] {
                        DataUser* user = DataUser::getInstance();
                        pendingFilterCharaId = 0;
                        user->albumFilterCharaId = 0;
                        user->albumFilterPickedGirlId = 0;
                        setFilterName();
                    }});
    // After open(), so that the name goes into the popup just built.
    setFilterName();
}

// Sent through eventFromView() so that the sound and the check of the owner stay in one place.
void NodeGameMenuAlbum::onShowGirlSearchPopup(Ref*) { eventFromView("onShowGirlSearchPopup", nullptr); }

void NodeGameMenuAlbum::setFilterName() {
    // Id 0 stands for no idol filter and shows a dash instead of looking up a name.
    sortPopup.setIdolName(pendingFilterCharaId == 0 ? "ー" : DataMaster::getInstance()->getGirlName(pendingFilterCharaId));
}

// Turns the pending choices into the applied ones. They must be in DataUser before setSortData(),
// which reads them only from there; then the icons are parked and placed anew.
void NodeGameMenuAlbum::onSortConditionChange() {
    DataUser* user = DataUser::getInstance();
    user->albumSortType = pendingSortType;
    user->albumSortOrder = pendingSortOrder;
    user->albumFilterCharaId = pendingFilterCharaId;
    const AppliedOff off = appliedOff();
    // Writes through the pointers straight into the DataUser flags, in the same index order in
    // which initValues() read them.
    for (int i = 0; i < 7; ++i) *off.flags[i] = pendingOff[i];
    setSortData();
    clearList();
    updateList();
}
