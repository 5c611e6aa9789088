// NodeGameLessonCharaList: the list's values, the grid of card buttons and the card-count label.
#include "scenes/lesson/NodeGameLessonCharaList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/lesson/LessonPanelParts.h"
#include "widgets/NodeCommonCharaButton.h"
#include "widgets/NodeCommonSlider.h"
#include "widgets/SelectionOrderObj.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;

namespace {

std::string formatted(const char* format, int a) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a);
    return buf;
}

std::string formatted(const char* format, int a, int b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b);
    return buf;
}

bool contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// An unevolved card whose affection is full.
bool atFullAffection(const Record& card) {
    return intOf(card, "STATUS") == 0 && intOf(card, "LOVE") >= intOf(card, "SINMITSU_MAX");
}

}  // namespace

std::string NodeGameLessonCharaList::cardButtonName(int userCharaId) { return "card" + std::to_string(userCharaId); }

NodeGameLessonCharaList* NodeGameLessonCharaList::createWithParent(Base* owner) {
    auto* list = createWithInit<NodeGameLessonCharaList>();
    if (list) list->ownerBase = owner;
    return list;
}

NodeGameLessonCharaList::NodeGameLessonCharaList() = default;

NodeGameLessonCharaList::~NodeGameLessonCharaList() {
    engine::clearChildMaker(this);
    for (engine::Node* grid : retired_) grid->release();
    retired_.clear();
    buttonIndex_.clear();
    shownCards.clear();
}

bool NodeGameLessonCharaList::saleChoosable(const Record& card) const {
    return !contains(teamMemberIds, intOf(card, "ID")) && intOf(card, "FAVORITE") != 1;
}

int NodeGameLessonCharaList::spareCardId() const {
    const Record* spare = nullptr;
    for (const Record& card : DataUser::getInstance()->userCharaList) {
        if (!saleChoosable(card)) continue;
        const int rare = intOf(card, "RARE");
        if (!spare || rare < intOf(*spare, "RARE") || (rare == intOf(*spare, "RARE") && intOf(card, "ID") > intOf(*spare, "ID")))
            spare = &card;
    }
    return spare ? intOf(*spare, "ID") : 0;
}

bool NodeGameLessonCharaList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeGameLessonCharaList");
    return true;
}

void NodeGameLessonCharaList::onFirstEnter() {
    getSize();
    if (listMode != kExchangeMaterialMode) listMode = DataUser::getInstance()->lessonListMode;
    savedScrollX = 0;
    // The exchange list notes how long its build takes (the engine's debug log).
    const bool timed = listMode == kExchangeMaterialMode;
    auto noteTime = [timed](const char* step) {
        if (timed) engine::log("#%s Time: %llu", step, static_cast<unsigned long long>(engine::Clock::nowPrecise() * 1000.0));
    };
    noteTime("1-1");
    initValues();
    noteTime("2-1");
    setUpUi();
    noteTime("3-1");
    // A script taps a shown card by its button's name, also where the button is not made yet; in
    // the sale, "spareCard" is the card a player would part with first (see the header).
    engine::setChildMaker(this, [this](const std::string& step) -> engine::Node* {
        if (step.rfind("card", 0) != 0 && !(step == "spareCard" && listMode == 5)) return nullptr;
        const std::string name = step == "spareCard" ? cardButtonName(spareCardId()) : step;
        for (const Record& card : DataUser::getInstance()->userCharaList) {
            if (cardButtonName(intOf(card, "ID")) != name) continue;
            const int index = intOf(card, "_TARGET_INDEX");
            if (index < 0 || index >= static_cast<int>(slotOf_.size()) || slotOf_[static_cast<size_t>(index)] < 0) return nullptr;
            return buttonAt(index);
        }
        return nullptr;
    });
    if (ownerBase) ownerBase->closeLoading();
}

// ============================================================================ values

void NodeGameLessonCharaList::initValues() {
    DataUser* user = DataUser::getInstance();
    saleIds.clear();
    saleTotal = 0;
    userInfoRow = user->userInfo_get();
    const AppliedChoice choice = appliedChoice();
    if (listMode == kExchangeMaterialMode) {
        // The owned cards as they are now, and the count the wanted card requires. The idol last
        // picked for this list stays (a picker closed without a pick brings it back).
        user->setJoinUserCharaData();
        requiredCount = intOf(DataMaster::getInstance()->getCharaData(user->exchangeTargetCharaId), "EXCHANGE_FLAG");
    } else {
        *choice.pickedGirlId = 0;
    }

    pendingFilterCharaId = *choice.filterCharaId;
    pendingSortType = *choice.sortType;
    pendingSortOrder = *choice.sortOrder;
    for (int toggle = 1; toggle <= 10; ++toggle) {
        const bool* applied = choice.toggles[toggle - 1];
        *pendingToggle(toggle) = applied && *applied;
    }

    user->evolveFilterType = 0;
    // An unevolved card at full affection opens its tab: 1 when it can evolve now, else 2 (the
    // first card that can evolve decides for good).
    auto offerTab = [user](const Record& card, bool canEvolve) {
        if (atFullAffection(card) && user->evolveFilterType != 1) user->evolveFilterType = canEvolve ? 1 : 2;
    };

    if (listMode == 8) {
        // Rarity-up items held, by the card rarity each serves; a later item in "ORDER" replaces
        // the count of an earlier one of the same rarity.
        int counts[10] = {0};
        RecordList items = DataMaster::getInstance()->getSubItemData();
        for (Record& item : items) item["ORDER"] = intOf(item, "ORDER");
        for (const Record& item : user->sortData(std::move(items), "ORDER", true)) {
            if (intOf(item, "SYSTEM") != 8) continue;
            const int id = intOf(item, "ID");
            const int rarity = intOf(DataMaster::getInstance()->getSubItemDetail(8, id), "RARE");
            if (rarity < 0 || rarity >= 10) continue;
            Record held = user->userItem_get(id);
            counts[rarity] = held.empty() ? 0 : intOf(held, "ITEM_NUM");
        }
        for (Record& card : user->userCharaList) {
            const int rarity = intOf(card, "RARE");
            const int count = rarity >= 0 && rarity < 10 ? counts[rarity] : 0;
            card["EVOLVE_ITEM_ENOUGH"] = count > 0;
            offerTab(card, count >= 1);
        }
    } else if (listMode == 4 && !user->userCharaList.empty()) {
        // Copies of each master card among the owned ones; the others of a row are its partners.
        std::unordered_map<int, int> copies;
        for (const Record& card : user->userCharaList) ++copies[intOf(card, "CHARA_ID")];
        for (Record& card : user->userCharaList) {
            const int others = copies[intOf(card, "CHARA_ID")] - 1;
            card["EVOLVE_ITEM_ENOUGH"] = others > 1;
            offerTab(card, others >= 2);
        }
    }

    evolveFilter = user->evolveFilterType;
    setSortData();
}

// ============================================================================ grid

float NodeGameLessonCharaList::scrollableWidth() const {
    if (!listView) return 0.0f;
    const float width = listView->getInnerContainerSize().width - viewWidth;
    return width > 0.0f ? width : 0.0f;
}

const Record* NodeGameLessonCharaList::rowAt(int targetIndex) const {
    const RecordList& cards = DataUser::getInstance()->userCharaList;
    if (targetIndex < 0 || targetIndex >= static_cast<int>(cards.size())) return nullptr;
    return &cards[static_cast<size_t>(targetIndex)];
}

NodeCommonCharaButton* NodeGameLessonCharaList::builtButtonAt(int targetIndex) const {
    if (targetIndex < 0 || targetIndex >= static_cast<int>(buttonIndex_.size())) return nullptr;
    return buttonIndex_[static_cast<size_t>(targetIndex)];
}

NodeCommonCharaButton* NodeGameLessonCharaList::buttonAt(int targetIndex) {
    if (NodeCommonCharaButton* built = builtButtonAt(targetIndex)) return built;
    return makeButton(targetIndex);
}

void NodeGameLessonCharaList::setUpList() {
    DataUser* user = DataUser::getInstance();
    iconSize = 114;
    rowsPerColumn = 4;
    placeColumn = 0;
    placeRow = 0;
    gridMargin = 10;
    gridExtraWidth = 0;
    cellWidth = 134;
    cellHeight = 124;
    viewWidth = 939;
    viewHeight = 511;

    const RecordList& cards = user->userCharaList;
    auto gridWidth = [this](size_t n) {
        const float columns = std::ceil(static_cast<float>(n) / static_cast<float>(rowsPerColumn));
        return std::max(viewWidth, cellWidth * columns + gridMargin + gridExtraWidth);
    };
    if (listContainer) retireGrid(listContainer);
    buttonIndex_.assign(cards.size(), nullptr);
    slotOf_.assign(cards.size(), -1);
    builtCount_ = 0;
    listContainer = ui::Layout::create();
    listContainer->setContentSize(Size(gridWidth(cards.size()), viewHeight));
    // Every numbered button goes with the old grid.
    if (selectionOrder) selectionOrder->clearOrder();
    chosenOrder_.clear();

    teamMemberIds.clear();
    RecordList teams;
    if (listMode == 1)
        teams.push_back(user->userParty_get(user->selectedPartyId));
    else
        teams = user->userParty_get();
    for (const Record& team : teams)
        for (int slot = 1; slot <= 7; ++slot) teamMemberIds.push_back(intOf(team, "CHARA_ID_" + std::to_string(slot)));

    // The buttons are made as they come near the view, but the cards of a numbered choice take
    // their numbers now, in list order, so the numbers follow the list whatever the player sees
    // first (the base card takes none).
    if (std::vector<int>* chosen = numberedChoice(); chosen && !chosen->empty()) {
        for (const Record& card : cards) {
            const int id = intOf(card, "ID");
            if (id == user->selectedLessonCharaId || !contains(*chosen, id) || chosenOrder_.count(id)) continue;
            chosenOrder_[id] = selectionOrder ? selectionOrder->getOrder() : -1;
        }
    }

    if (!listView) {
        listView = ui::ScrollView::create();
        listView->setBounceEnabled(false);
        listView->setDirection(ui::ScrollView::Direction::HORIZONTAL);
        listView->setAnchorPoint(Vec2::ZERO);
        listView->setPosition((visibleSize.width - viewWidth) / 2, 40);
        if (baseLayer) baseLayer->addChild(listView, 1);
        rightNodes.push_back(listView);
        listView->setScrollBarEnabled(false);
        listView->addEventListener([this](Ref*, ui::ScrollView::EventType type) {
            if (type == ui::ScrollView::EventType::SCROLLING || type == ui::ScrollView::EventType::CONTAINER_MOVED)
                onListScrolled();
        });
        // Wide touch-eaters either side of the view.
        const float x = listView->getPositionX();
        const float middle = visibleSize.height / 2;
        lessonparts::addTapCatchers(baseLayer, {Vec2(x - 400, middle), Vec2(x + viewWidth + 400, middle)},
                                    Size(800, 800), 1);
        if (listMode == 3 || listMode == 5 || listMode == kExchangeMaterialMode) {
            listView->setScale(0.92f);
            listView->setPosition(listView->getPositionX() + 36, listView->getPositionY() + 44);
        }
    }
    listView->setContentSize(Size(viewWidth, viewHeight));
    listView->setInnerContainerSize(listContainer->getContentSize());
    listView->addChild(listContainer, 1, kListContainerTag);

    // Back to where the player was; a grid that does not scroll starts at its left end.
    const float scrollable = scrollableWidth();
    if (savedScrollX == 0)
        listView->jumpToTop();
    else if (scrollable <= 0)
        listView->jumpToLeft();
    else
        listView->jumpToPercentHorizontal(savedScrollX / scrollable * 100);
}

NodeCommonCharaButton* NodeGameLessonCharaList::makeButton(int index) {
    const RecordList& cards = DataUser::getInstance()->userCharaList;
    if (!listContainer || index < 0 || index >= static_cast<int>(cards.size()) ||
        index >= static_cast<int>(buttonIndex_.size()))
        return nullptr;
    if (NodeCommonCharaButton* built = buttonIndex_[static_cast<size_t>(index)]) return built;
    DataUser* user = DataUser::getInstance();
    const Record& card = cards[static_cast<size_t>(index)];
    NodeCommonCharaButton* button = NodeCommonCharaButton::createWithParent(
        ownerBase, this, DataMaster::getInstance()->getCharaData(intOf(card, "CHARA_ID")), card, iconSize);
    if (!button) return nullptr;
    button->setTag(index);
    button->setName(cardButtonName(intOf(card, "ID")));
    button->setPosition(kHiddenX, kHiddenY);
    listContainer->addChild(button, 1);
    buttonIndex_[static_cast<size_t>(index)] = button;
    ++builtCount_;

    const bool evolved = intOf(card, "STATUS") == 1;
    button->showRareImg(intOf(card, "RARE"));
    button->setFavoriteIcon(intOf(card, "FAVORITE") != 0);
    button->setStatusUi();
    button->setBadgeVisible(evolved, evolved && intOf(card, "LEVEL") >= intOf(card, "EVO_LEVEL_MAX"),
                            evolved && intOf(card, "LOVE") >= intOf(card, "EVO_SINMITSU_MAX"));
    button->setLvText(formatted("Lv.%d/%d", intOf(card, "LEVEL"), intOf(card, "EVO_LEVEL_MAX")));
    button->startStatusBlighting();

    const int id = intOf(card, "ID");
    if (contains(teamMemberIds, id)) {
        Sprite* mark = widgetpictures::pictureOrEmpty(formatted("image/lesson/txt_team_%d.png", intOf(card, "TYPE")));
        mark->setPosition(20, -24);
        button->addChild(mark, 2);
    }

    switch (listMode) {
        case 1:
            if (id == user->selectedPartyCharaId || contains(teamMemberIds, id)) button->setDisable(0);
            break;
        case 4:
        case 8:
            if (intOf(card, "STATUS") == 1) button->setDisable(0);
            break;
        case 3:
        case 5:
        case kExchangeMaterialMode:
            checkIconEnable(button, card);
            break;
        default:
            break;
    }
    if (listMode == 5) {
        // A card chosen for sale before its button was let go.
        auto chosen = chosenOrder_.find(id);
        if (chosen != chosenOrder_.end()) {
            button->setCharaSaleSelected(true);
            if (selectionOrder) button->setCharaSelectedOrder(chosen->second);
            button->toShowFavoriteBtn = false;
        }
    }
    if (listMode != 3 && listMode != 5 && listMode != kExchangeMaterialMode) button->toShowFavoriteBtn = true;
    const int slot = slotOf_[static_cast<size_t>(index)];
    if (slot >= 0) {
        placeButton(button, card, slot);
        // The placed buttons began their status cycles together; a late one joins theirs. The
        // cycle repeats after its first turn, so a long wait is caught up by its remainder.
        if (cycleFrames_ > 0) {
            using B = NodeCommonCharaButton;
            const int period = 1 + (button->hasStatusText ? B::kTextTurnFrames : 1) + B::kTextTurnFrames + B::kBadgeTurnFrames;
            int cycles = cycleFrames_;
            if (cycles > 2 * period) cycles = period + (cycles - period) % period;
            const int skipped = cycleFrames_ - cycles;
            const int steps = (inFillStep_ ? cycleFrames_ - 1 : cycleFrames_) - skipped;
            button->advanceStatusCycle(cycles, steps, frameDt_);
        }
    }
    return button;
}

void NodeGameLessonCharaList::placeButton(NodeCommonCharaButton* button, const Record& card, int slot) {
    const int column = slot / rowsPerColumn, row = slot % rowsPerColumn;
    button->setPosition(cellWidth / 2 + cellWidth * static_cast<float>(column),
                        viewHeight - cellHeight * static_cast<float>(row) - gridMargin - cellHeight / 2);
    const bool evolved = intOf(card, "STATUS") == 1;
    button->setBadgeVisible(evolved, evolved && intOf(card, "LEVEL") >= intOf(card, "LEVEL_MAX"),
                            evolved && intOf(card, "LOVE") >= intOf(card, "SINMITSU_MAX"));
    const std::string levelText = formatted("Lv.%d/%d", intOf(card, "LEVEL"), intOf(card, "LEVEL_MAX"));
    if (listMode == 4 || listMode == 8) {
        button->setLvText(levelText);
        return;
    }
    const int sortKey = *appliedChoice().sortType;
    static const char* const kStatKeys[] = {"TOTAL", "LIFE", "VOCAL", "PERFORM", "VISUAL"};
    if (sortKey == 2)
        button->setStatusText(formatted("%d", intOf(card, "RARE")));
    else if (sortKey == 4)
        button->setStatusText(formatted("%d/%d", intOf(card, "LOVE"),
                                        intOf(card, intOf(card, "STATUS") == 0 ? "SINMITSU_MAX" : "EVO_SINMITSU_MAX")));
    else if (sortKey >= 5 && sortKey <= 9)
        button->setStatusText(formatted("%d", intOf(card, kStatKeys[sortKey - 5])));
    else
        button->setLvText(levelText);
}

void NodeGameLessonCharaList::slotsAroundView(int before, int after, int& begin, int& end) const {
    begin = end = 0;
    if (!listView || shownCards.empty() || rowsPerColumn <= 0 || cellWidth <= 0) return;
    const float left = -listView->getInnerContainerPosition().x;
    const int first = std::max(0, static_cast<int>(std::floor(left / cellWidth)) - before);
    const int last = static_cast<int>(std::ceil((left + viewWidth) / cellWidth)) + after;
    begin = std::min(static_cast<int>(shownCards.size()), first * rowsPerColumn);
    end = std::min(static_cast<int>(shownCards.size()), std::max(0, last + 1) * rowsPerColumn);
}

void NodeGameLessonCharaList::buildNearView() {
    // The columns in the view and one either side.
    int begin = 0, end = 0;
    slotsAroundView(1, 1, begin, end);
    for (int slot = begin; slot < end; ++slot)
        makeButton(intOf(shownCards[static_cast<size_t>(slot)], "_TARGET_INDEX"));
}

void NodeGameLessonCharaList::releaseFarButtons() {
    if (!listContainer) return;
    // Shown buttons more than two columns from the view go; hidden ones only while too many stand.
    int begin = 0, end = 0;
    slotsAroundView(2, 2, begin, end);
    if (listView) releasedAtX_ = listView->getInnerContainerPosition().x;
    const bool dropHidden = builtCount_ > kKeptHiddenButtons;
    for (size_t index = 0; index < buttonIndex_.size(); ++index) {
        NodeCommonCharaButton* button = buttonIndex_[index];
        if (!button) continue;
        const int slot = slotOf_[index];
        if (slot < 0 ? !dropHidden : slot >= begin && slot < end) continue;
        buttonIndex_[index] = nullptr;
        --builtCount_;
        listContainer->removeChild(button, true);
    }
}

void NodeGameLessonCharaList::retireGrid(engine::Node* grid) {
    // A replaced grid goes a frame's share at a time, not all in the frame that replaces it.
    grid->retain();
    grid->removeFromParent();
    retired_.push_back(grid);
    scheduleGridStep();
}

void NodeGameLessonCharaList::releaseRetired() {
    int released = 0;
    while (!retired_.empty() && released < kButtonsPerFrame) {
        engine::Node* grid = retired_.front();
        if (grid->getChildrenCount() == 0) {
            grid->release();
            retired_.erase(retired_.begin());
            continue;
        }
        grid->removeChild(grid->getChildren().back(), true);
        ++released;
    }
}

void NodeGameLessonCharaList::scheduleGridStep() {
    if (isScheduled("cardGridStep")) return;
    // Runs while the list stands: it counts the frames of the status cycles, which a button made
    // later joins.
    schedule(
        [this](float dt) {
            // The buttons' own cycle step of this frame has run; the actions' is still to come.
            ++cycleFrames_;
            frameDt_ = dt;
            inFillStep_ = true;
            releaseRetired();
            buildNearView();
            // A grid moved without a scroll event lets its far buttons go too.
            if (listView && listView->getInnerContainerPosition().x != releasedAtX_) releaseFarButtons();
            inFillStep_ = false;
        },
        "cardGridStep");
}

void NodeGameLessonCharaList::onListScrolled() {
    const float x = listView->getInnerContainerPosition().x;
    savedScrollX = -x;
    scrollX = -x;
    const float scrollable = scrollableWidth();
    if (slider) slider->setValue(scrollable > 0 ? -x / scrollable : 0.0f);
    buildNearView();
    releaseFarButtons();
}

void NodeGameLessonCharaList::clearList() {
    for (NodeCommonCharaButton* button : buttonIndex_)
        if (button) button->setPosition(kHiddenX, kHiddenY);
    std::fill(slotOf_.begin(), slotOf_.end(), -1);
}

void NodeGameLessonCharaList::updateListOrder() {
    setSortBtnImage();
    placeColumn = 0;
    placeRow = 0;
    const float columns = std::ceil(static_cast<float>(shownCards.size()) / static_cast<float>(rowsPerColumn));
    const float width = std::max(viewWidth, cellWidth * columns + gridMargin + gridExtraWidth);
    if (listContainer) listContainer->setContentSize(Size(width, viewHeight));

    int slot = 0;
    for (const Record& card : shownCards) {
        const int index = intOf(card, "_TARGET_INDEX");
        const int at = slot++;
        if (index < 0 || index >= static_cast<int>(slotOf_.size())) continue;
        slotOf_[static_cast<size_t>(index)] = at;
        if (NodeCommonCharaButton* button = builtButtonAt(index)) placeButton(button, card, at);
    }
    placeColumn = slot / rowsPerColumn;
    placeRow = slot % rowsPerColumn;

    if (listView && listContainer) {
        // The new size first: a scroll aimed before a narrower grid took its place would carry
        // the grid past its end. The kept offsets and the slider follow where the grid stands.
        listView->setInnerContainerSize(listContainer->getContentSize());
        listView->scrollToTop(0.000001f, false);
        onListScrolled();
    }
    cycleFrames_ = 0;
    buildNearView();
    releaseFarButtons();
    scheduleGridStep();
}

void NodeGameLessonCharaList::checkIconEnable(NodeCommonCharaButton* button, const Record& card) {
    if (!button) return;
    DataUser* user = DataUser::getInstance();
    button->toShowFavoriteBtn = true;
    button->setEnable();
    const int id = intOf(card, "ID");
    if (std::vector<int>* chosen = numberedChoice()) {
        if (id == user->selectedLessonCharaId) {
            button->setDisable(0);
        } else {
            if (contains(teamMemberIds, id)) button->setDisable(0);
            for (int partner : *chosen) {
                if (partner != id) continue;
                button->setCharaSaleSelected(true);
                if (selectionOrder) {
                    // A button shown again takes the number its card holds; one checked again a
                    // new one.
                    auto held = chosenOrder_.find(id);
                    int order = -1;
                    if (button->selectedOrder > 0) {
                        selectionOrder->unsetOrder(button->selectedOrder);
                        button->unsetCharaSelectedOrder();
                        order = selectionOrder->getOrder();
                    } else {
                        order = held != chosenOrder_.end() ? held->second : selectionOrder->getOrder();
                    }
                    chosenOrder_[id] = order;
                    button->setCharaSelectedOrder(order);
                }
                // A chosen card offers no favourite switch, as after a tap.
                button->toShowFavoriteBtn = false;
            }
        }
        if (intOf(card, "FAVORITE") == 1) button->setDisable(0);
    } else if (listMode == 5) {
        if (contains(teamMemberIds, id)) button->setDisable(0);
        if (intOf(card, "FAVORITE") == 1) button->setDisable(0);
    }
}

void NodeGameLessonCharaList::updateCardLabel() {
    const int count = static_cast<int>(DataUser::getInstance()->userCharaList.size());
    const int cap = intOf(userInfoRow, "USER_CARD_MAX");
    if (!cardCountLabel || !cardMaxLabel) return;
    cardCountLabel->setString(formatted("%d", count));
    cardCountLabel->setTextColor(Manager::hexToColor(count <= cap ? "333333" : "ff5a98", 255));
    cardMaxLabel->setString(formatted("/%d", cap));
    cardCountLabel->setDimensions(0, 24);
    cardMaxLabel->setDimensions(0, 24);
    // The pair centred on the card-count frame's x 61.5.
    Manager::setTextAlignMultiLbl({cardCountLabel, cardMaxLabel}, Vec2(61.5f, 2), 1);
}
