/*
 * Fills a two-column scrolling list with the player's items and gives every row a button that
 * opens the place where the item is used. Rows from three master tables are merged and sorted into
 * itemRows, and from then on the index in that list ties everything together: it is the tag of the
 * button and the count label, and the base of the cell's tag. A tap goes through selectRow, which
 * stores the index in selectedIndex, and the handler then changes scene or asks the owner for a
 * pop-up. When the owner reports that an item was used, eventFromView takes the same index to
 * refresh one count. itemRows must therefore keep its order for as long as the cells exist.
 */
#include "scenes/menu/NodeGameMenuItemList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "framework/EntryScope.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/ListShields.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

// What a sub item's or time-limited item's "SYSTEM" does.
enum ItemSystem {
    // These numbers are compared with the "SYSTEM" value of a row, so they are fixed by the data
    // and cannot be renumbered here alone. A value outside 1 to 8 gets no picture name from
    // useButtonPicture and does nothing in onUse.
    kEvolutionView = 1,
    kStaminaRecovery = 2,
    kLessonView = 3,
    kMemberCap = 4,
    kGacha = 5,
    kLiveSelect = 6,
    kSkillUpLesson = 7,
    kRarityUpEvolution = 8,
};

// The ad spot of the item box: the fourth.
constexpr int kItemBoxBanner = 3;

// Returns the label it was given, so that a cell can create and style one in a single expression.
// The fixed dimensions give the text a box to be aligned in, which is what makes a right-aligned
// count end at the same x whatever its number of digits.
Label* cellLabel(Label* label, const std::string& text, const char* colour, TextHAlignment align, float width,
                 float height) {
    label->setString(text);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setHorizontalAlignment(align);
    label->setDimensions(width, height);
    return label;
}

}  // namespace

bool NodeGameMenuItemList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameMenuItemList");
    // Comes before setUpUi, which places everything from visibleSize.
    getSize();
    EntryScope entry;  // the counts' reads on one connection, the pictures looked up once
    setUpUi();
    return true;
}

// The banner is requested on entering and not while building; onBack makes the matching call with
// 0.
void NodeGameMenuItemList::onEnter() {
    BaseNode::onEnter();
    Manager::showIconBanner(kItemBoxBanner, 1);
}

// ===================================================================================== page

void NodeGameMenuItemList::setUpUi() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    baseLayer = LayerColor::create(Color4B(0, 0, 0, 0), w, h);
    addChild(baseLayer, 0);

    Sprite* background = widgetpictures::pictureOrEmpty(Manager::getPathServerImage("image/bg/bg5.png"));
    background->setAnchorPoint(Vec2::ZERO);
    background->setPosition(0, 0);
    baseLayer->addChild(background, 0);

    Sprite* header = widgetpictures::pictureOrEmpty("image/another/header_item.png");
    header->setPosition(240, 598);
    baseLayer->addChild(header, 3);
    // Nodes put in leftNodes or rightNodes take part in the slide in and out. The background is in
    // neither list and stays where it is.
    leftNodes.push_back(header);

    auto* back = MenuItemImage::create("image/system/btn_back.png", "image/system/btn_back.png",
                                       [this](Ref* sender) { onBack(sender); });
    back->setName("btn_back");
    Menu* backMenu = Menu::createWithItem(back);
    backMenu->setPosition(50, h - 43);
    baseLayer->addChild(backMenu, 3);
    leftNodes.push_back(backMenu);

    Sprite* frame = widgetpictures::pictureOrEmpty("image/another/popup_2.png");
    frame->setPosition(w / 2, h / 2 - 40);
    baseLayer->addChild(frame, 0);
    rightNodes.push_back(frame);

    setUpList();
    // Runs only after the list is built, because the scroll view has to be in rightNodes before
    // the nodes are moved out and shown.
    setOutPosition();
    showNodes("onEndShowNodes");
}

// ===================================================================================== list

RecordList NodeGameMenuItemList::listedRows() {
    DataMaster* master = DataMaster::getInstance();
    DataUser* user = DataUser::getInstance();
    RecordList rows;
    for (const Record& item : master->getMainItem()) {
        // Basic items need the "ITEMBOX" mark and have an order column of their own, which is
        // copied to "ORDER" so that all three tables can be sorted by one key.
        if (intOf(item, "ITEMBOX") != 1) continue;
        Record row = item;
        row["ORDER"] = intOf(item, "ITEMBOX_ORDER");
        row["ITEM_CATEGORY"] = int(kBasicItem);
        rows.push_back(std::move(row));
    }
    for (const Record& item : master->getSubItemData()) {
        Record row = item;
        row["ORDER"] = intOf(item, "ORDER");
        row["ITEM_CATEGORY"] = int(kSubItem);
        rows.push_back(std::move(row));
    }
    // The valid pieces of every time-limited item in one read.
    const RecordList timeLimited = master->getTimeLimitItemData();
    std::vector<int> ids;
    ids.reserve(timeLimited.size());
    for (const Record& item : timeLimited) ids.push_back(intOf(item, "ID"));
    // counts runs parallel to ids, and so to timeLimited: counts[i] belongs to timeLimited[i].
    // Skipping a row in one of the loops but not in the other would give items the count of a
    // neighbour.
    const std::vector<int> counts = user->userTimeLimitItem_countValid(ids);
    for (size_t i = 0; i < timeLimited.size(); ++i) {
        Record row = timeLimited[i];
        row["ORDER"] = intOf(row, "ORDER");
        row["ITEM_CATEGORY"] = int(kTimeLimitItem);
        row["COUNT"] = counts[i];
        rows.push_back(std::move(row));
    }
    // Sorting comes last, over the merged list, so the tables mix by "ORDER": a sub item with 5
    // stands between a basic item with 3 and a time-limited one with 8.
    return user->sortData(std::move(rows), "ORDER", true);
}

// One piece is enough for the "held" picture. At a count of 0 the gacha case offers a purchase
// instead of a greyed button, which fits the basic item's tap opening the diamond shop in that
// state.
std::string NodeGameMenuItemList::useButtonPicture(int system, int count) {
    const bool held = count >= 1;
    switch (system) {
        case kEvolutionView:
        case kStaminaRecovery:
        case kLessonView:
        case kMemberCap:
        case kSkillUpLesson:
        case kRarityUpEvolution: return held ? "image/another/btn_use_on.png" : "image/another/btn_use_off.png";
        case kGacha: return held ? "image/another/btn_use_on.png" : "image/another/btn_purchase_on.png";
        case kLiveSelect: return held ? "image/another/btn_live_on.png" : "image/another/btn_live_off.png";
        default: return "";
    }
}

float NodeGameMenuItemList::contentHeight(size_t rows) {
    // Integer division rounds the line count up, so an odd last row gets a line of its own. Five
    // rows make 3 lines or 417, which is raised to the window's 470; seven rows make 4 lines or
    // 556, and the list scrolls.
    return std::max(kListHeight, float((rows + 1) / 2) * kLineHeight);
}

// Reads the player's data afresh for one item, which is what a count needs after a use. No row for
// the item counts as 0.
int NodeGameMenuItemList::heldSubItems(int itemId) {
    const Record held = DataUser::getInstance()->userItem_get(itemId);
    return held.empty() ? 0 : intOf(held, "ITEM_NUM");
}

std::unordered_map<std::string, int> NodeGameMenuItemList::heldSubItems() {
    std::unordered_map<std::string, int> held;  // by ITEM_ID as stored
    // If an "ITEM_ID" occurred twice, the later row would win, as the counts are not added up.
    for (const Record& row : DataUser::getInstance()->userItem_get()) held[textOf(row, "ITEM_ID")] = intOf(row, "ITEM_NUM");
    return held;
}

void NodeGameMenuItemList::setUpList() {
    // itemRows has to be complete before the first addCell, which reads its row from it by index.
    // The height also has to be known first, since cells are placed downwards from the top edge.
    itemRows = listedRows();
    const std::unordered_map<std::string, int> held = heldSubItems();  // every sub item's count in one read
    const float height = contentHeight(itemRows.size());
    listContainer = ui::Layout::create();
    listContainer->setContentSize(Size(kListWidth, height));
    for (size_t i = 0; i < itemRows.size(); ++i) addCell(i, height, held);

    const Vec2 windowOrigin((visibleSize.width - kListWidth) / 2, 40);
    scrollView = ui::ScrollView::create();
    scrollView->setContentSize(Size(kListWidth, kListHeight));
    scrollView->setDirection(ui::ScrollView::Direction::VERTICAL);
    scrollView->setBounceEnabled(false);
    scrollView->setAnchorPoint(Vec2::ZERO);
    scrollView->setPosition(windowOrigin);
    scrollView->addChild(listContainer, 1);
    // The inner size is set before jumpToTop, because the top position depends on how tall the
    // content is.
    scrollView->setInnerContainerSize(listContainer->getContentSize());
    scrollView->jumpToTop();
    baseLayer->addChild(scrollView, 1);
    rightNodes.push_back(scrollView);

    // The shields frame the window from y 40 to 510, the band in which the rows are meant to be
    // seen.
    listshields::addAround(baseLayer, visibleSize.width, windowOrigin.y, windowOrigin.y + kListHeight, 1);
}

void NodeGameMenuItemList::addCell(size_t index, float height, const std::unordered_map<std::string, int>& held) {
    const Record& row = itemRows[index];
    const int id = intOf(row, "ID");
    const int column = int(index % 2);
    const int line = int(index / 2);
    const int tag = int(index);

    Sprite* cell = widgetpictures::pictureOrEmpty("image/another/frame_itemsell.png");
    // y grows upwards, so lines are subtracted from the height; 69.5 is half a line and centres
    // the cell in it. Index 3 in a list 556 high lands at x 265 + 486 = 751 and y 556 - 69.5 - 139
    // = 347.5.
    cell->setPosition(265 + kColumnPitch * float(column), height - 69.5f - kLineHeight * float(line));
    listContainer->addChild(cell, 1, kCellTagBase + tag);

    std::string picture;
    int count = 0;
    ccMenuCallback onTap;
    // The category decides three things together: the picture's path, the source of the count and
    // the tap handler. The handler is chosen once, here, so a basic item built with 0 tickets
    // keeps leading to the shop until the page is made again.
    switch (intOf(row, "ITEM_CATEGORY")) {
        case kBasicItem:
            picture = Manager::getPathServerItem(0, id);
            count = DataUser::getInstance()->userTicket;
            if (count >= 1)
                onTap = [this](Ref* sender) { onUseMainItem(sender); };
            else
                onTap = [this](Ref* sender) { onAddDiamond(sender); };
            break;
        case kSubItem:
            picture = Manager::getPathServerItem(id);
            // The map is keyed by text, so the number is turned into its decimal form first: ID 7
            // looks up "7". An item that is not found keeps the count of 0.
            if (auto it = held.find(std::to_string(id)); it != held.end()) count = it->second;
            onTap = [this](Ref* sender) { onUse(sender); };
            break;
        default:
            picture = Manager::getPathServerItem(4, id);
            count = intOf(row, "COUNT");
            onTap = [this](Ref* sender) { onUseTimeLimit(sender); };
            break;
    }

    Sprite* itemPicture = widgetpictures::pictureOrEmpty(picture);
    itemPicture->setPosition(54, 56);
    cell->addChild(itemPicture, 1);

    Label* name = cellLabel(Manager::getCommonLbl(20), textOf(row, "NAME"), "ea0000", TextHAlignment::LEFT, 300, 30);
    name->setPosition(110, 66);
    cell->addChild(name, 3);

    Label* description =
        cellLabel(Manager::getCommonLbl(16), textOf(row, "DESC"), "363636", TextHAlignment::LEFT, 200, 60);
    description->setVerticalAlignment(TextVAlignment::CENTER);
    description->setLineHeight(20);
    description->setPosition(110, 4);
    cell->addChild(description, 3);

    Label* countText =
        cellLabel(Manager::getCommonLbl(14), std::to_string(count), "ffffff", TextHAlignment::RIGHT, 300, 30);
    countText->setPosition(124, 60);
    // The label carries the plain row index as its tag among the cell's children, and countLabel
    // finds it by that.
    cell->addChild(countText, 3, tag);

    // The callback is bound whatever the picture: an "off" button still reacts.
    const std::string buttonPicture = useButtonPicture(intOf(row, "SYSTEM"), count);
    auto* button = MenuItemImage::create(buttonPicture, buttonPicture, onTap);
    // The handlers find their row by this tag. The name holds the item's ID instead, which is not
    // the position in the list.
    button->setTag(tag);
    button->setName("btn_use" + std::to_string(id));
    Menu* menu = Menu::createWithItem(button);
    menu->setPosition(377, 34);
    cell->addChild(menu, 3);
}

Label* NodeGameMenuItemList::countLabel(int index) const {
    if (!listContainer) return nullptr;
    // Two steps down: the cell by 100 + index in the container, then the label by index in the
    // cell. For row 4 these are tags 104 and 4. The button has tag 4 as well, but sits one level
    // deeper, inside the menu, and is not mistaken for the label.
    Node* cell = listContainer->getChildByTag(kCellTagBase + index);
    return cell ? dynamic_cast<Label*>(cell->getChildByTag(index)) : nullptr;
}

// ===================================================================================== use buttons

const Record* NodeGameMenuItemList::selectRow(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    // The tag is tested for a negative value before the cast to size_t, which would turn it into a
    // huge number. selectedIndex changes only for a valid row, and the returned pointer is good
    // only while itemRows is left unchanged.
    if (!button || button->getTag() < 0 || size_t(button->getTag()) >= itemRows.size()) return nullptr;
    selectedIndex = button->getTag();
    return &itemRows[size_t(selectedIndex)];
}

void NodeGameMenuItemList::onUseMainItem(Ref* sender) {
    if (isAnimating) return;
    const Record* row = selectRow(sender);
    if (!row || intOf(*row, "SYSTEM") != kGacha) return;
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(50);
}

void NodeGameMenuItemList::onAddDiamond(Ref* sender) {
    if (isAnimating || !selectRow(sender)) return;
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    if (ownerBase) ownerBase->showPurchasePopup();
}

void NodeGameMenuItemList::onUseTimeLimit(Ref* sender) {
    if (isAnimating) return;
    const Record* row = selectRow(sender);
    // "COUNT" is the number stored when the rows were built, not a fresh read.
    if (!row || intOf(*row, "SYSTEM") != kGacha || intOf(*row, "COUNT") == 0) return;
    Manager::playSE("se_btn_positive", true);
    Manager::gotoScene(50);
}

void NodeGameMenuItemList::onUse(Ref* sender) {
    if (isAnimating) return;
    const Record* row = selectRow(sender);
    if (!row) return;
    const int id = intOf(*row, "ID");
    // Read again at the tap, since the count may have changed since the list was built. A row with
    // "ITEM_NUM" 0 is not empty and passes, so the cases that only change scene still run for it.
    const Record held = DataUser::getInstance()->userItem_get(id);
    if (held.empty()) return;  // never had the item
    switch (intOf(*row, "SYSTEM")) {
        case kEvolutionView: Manager::gotoScene(63); break;
        case kStaminaRecovery: {
            const int count = intOf(held, "ITEM_NUM");
            if (count <= 0) {
                Manager::playSE("se_btn_negative", true);
                break;
            }
            Manager::playSE("se_btn_positive", true);
            if (!ownerBase) break;
            DataUser* user = DataUser::getInstance();
            // Stamina may lie above its maximum, hence the >=. At 120 of 100 the player is told
            // that it is full and the use pop-up does not open.
            if (user->userStamina >= user->userStaminaMax)
                ownerBase->showPopup({{"type", 11},
                                      {"title", ""},
                                      {"message", "スタミナはすでに満タンです。"},
                                      {"count", count},
                                      {"positiveSelector", ""}});
            else
                ownerBase->showUseStaminaRecoverItemPopup(id);
            break;
        }
        case kLessonView: Manager::gotoScene(62); break;
        case kMemberCap:
            Manager::playSE("se_btn_positive", true);
            // checkMemberLimit comes first: when it returns true, the use pop-up is not opened
            // from here.
            if (ownerBase && !ownerBase->checkMemberLimit()) ownerBase->showUseBoxUpItemPopup(id);
            break;
        case kGacha:
            Manager::playSE("se_btn_positive", true);
            Manager::gotoScene(50);
            break;
        case kLiveSelect: Manager::gotoScene(10); break;
        case kSkillUpLesson:
            Manager::playSE("se_btn_negative", true);
            Manager::gotoScene(64);
            break;
        case kRarityUpEvolution:
            Manager::playSE("se_btn_negative", true);
            Manager::gotoScene(65);
            break;
        default: break;
    }
}

void NodeGameMenuItemList::onBack(Ref* sender) {
    if (isAnimating) return;
    // Set at once, so that a second tap during the slide-out returns at the check above and the
    // event is not sent twice.
    isAnimating = true;
    Manager::playSE("se_btn_negative", true);
    btnEffect(dynamic_cast<Node*>(sender));
    hideNodes("backToTopFromItemList");
    Manager::showIconBanner(kItemBoxBanner, 0);
}

// ===================================================================================== events

void NodeGameMenuItemList::eventFromView(const std::string& event, Ref*) {
    if (event == "backToTopFromItemList") {
        if (ownerBase) ownerBase->eventFromView(event, nullptr);
    } else if (event == "onStaminaRecoveredByItem" || event == "onMemberUpedByItem") {
        // selectedIndex still names the row tapped last, the one whose item was used. It starts at
        // 0, so the size check also covers an empty list.
        if (selectedIndex < 0 || size_t(selectedIndex) >= itemRows.size()) return;
        if (Label* count = countLabel(selectedIndex))
            count->setString(std::to_string(heldSubItems(intOf(itemRows[size_t(selectedIndex)], "ID"))));
    }
}
