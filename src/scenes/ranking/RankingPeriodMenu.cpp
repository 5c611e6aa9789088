/*
 * Lays ranking events out as a column of tabs in a scroll view and keeps selectedIndex, the row
 * that stands under a fixed frame. build makes the nodes, drawRows or refreshStatuses then fills
 * the tabs, and startAt places the list and draws the frame. From then on taps arrive through
 * select and drags through onScrollEvent; both move selectedIndex, redraw the frame and tell the
 * panel through the hooks. The events and periodTabs run in parallel by index, so a new list has
 * to come in through build.
 */
#include "scenes/ranking/RankingPeriodMenu.h"

#include <algorithm>
#include <cmath>

#include "app/Manager.h"
#include "framework/BaseNode.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "scenes/ranking/CheerEvents.h"
#include "scenes/ranking/RankingPanelParts.h"
#include "widgets/NodeCommonScrollButton.h"

using namespace engine;
using records::intOf;
using records::textOf;
using rankingparts::pictureOrEmpty;

namespace {

constexpr const char* kTabPicture = "image/ranking/tab_period_off.png";
constexpr const char* kFramePicture = "image/ranking/tab_period_on.png";

const char* statusPicture(int open) {
    if (open == -1) return "image/ranking/txt_period_off2.png";
    if (open == 0) return "image/ranking/txt_period_on.png";
    return "image/ranking/txt_period_off1.png";
}

}  // namespace

// The padding lets the first and the last row both reach the frame. Five rows give 80 * 12 = 960,
// so the inner position runs from 640 - 960 = -320 (row 0 under the frame) to 0 (row 4).
float RankingPeriodMenu::contentHeight(int rows) { return std::max(kPitch * float(rows + 7), kViewHeight); }

float RankingPeriodMenu::innerYFor(int rows, int index) { return -kPitch * float(rows - 1 - index); }

// The inverse of innerYFor, counted from 1. With five rows, -80 gives 5 - 1 = 4 (index 3) and -100
// gives 5 - ceil(1.25) = 3, so a position between two rows counts as the upper one. An empty list
// at 0 answers 0, which dragStep refuses.
int RankingPeriodMenu::rowAt(int rows, float innerY) {
    if (innerY == 0.0f) return rows;
    return rows - int(std::ceil(-innerY / kPitch));
}

// Can run again with a new list: the row layout is then made anew, while selectedIndex stays as it
// was. The tabs have no status, icon or period until they are drawn.
void RankingPeriodMenu::build(BaseNode* panel, Node* parent, const RecordList& rows, float visibleHeight) {
    events = rows;
    if (!selectionFrame) {
        selectionFrame = pictureOrEmpty(kFramePicture);
        selectionFrame->setAnchorPoint(Vec2::ZERO);
        selectionFrame->setPosition(0.0f, visibleHeight - 240.0f);
        selectionFrame->setName("periodFrame");
        parent->addChild(selectionFrame, 2);
        panel->leftNodes.push_back(selectionFrame);
    }

    const float height = contentHeight(rowCount());
    if (periodLayout) periodLayout->removeFromParent();
    // The tabs were children of the layout just removed, so their pointers are dropped with it.
    periodTabs.clear();
    periodLayout = ui::Layout::create();
    periodLayout->setContentSize(Size(kViewWidth, height));
    for (int i = 0; i < rowCount(); ++i) {
        const Vec2 centre(kViewWidth / 2.0f, height - 200.0f - kPitch * float(i));
        Sprite* tab = pictureOrEmpty(kTabPicture);
        tab->setPosition(centre);
        periodLayout->addChild(tab, 1);
        periodTabs.push_back(tab);
        // The button lies under the tab of the same picture and takes the tap; its tag is the row
        // index that select expects. The handler holds this, so the menu has to outlive its
        // buttons.
        auto* button = NodeCommonScrollButton::createWithParams(kTabPicture, [this](Ref* sender) {
            auto* node = dynamic_cast<Node*>(sender);
            if (node) select(node->getTag());
        });
        button->setEffectEnable(false);
        button->setTag(i);
        button->setName("period" + std::to_string(i));
        button->setPosition(centre);
        periodLayout->addChild(button, 0);
    }

    if (!periodList) {
        periodList = ui::ScrollView::create();
        periodList->setDirection(ui::ScrollView::Direction::VERTICAL);
        periodList->setBounceEnabled(false);
        periodList->setScrollBarEnabled(false);
        periodList->setInertiaScrollEnabled(false);
        periodList->setAnchorPoint(Vec2::ZERO);
        periodList->setPosition(Vec2::ZERO);
        periodList->setContentSize(Size(kViewWidth, kViewHeight));
        periodList->setName("periodList");
        periodList->addEventListener([this](Ref*, ui::ScrollView::EventType type) { onScrollEvent(type); });
        parent->addChild(periodList, 1);
        panel->leftNodes.push_back(periodList);
    }
    periodList->addChild(periodLayout, 1);
    periodList->setInnerContainerSize(periodLayout->getContentSize());
    periodList->jumpToTop();
    // draggable is read here, so a later change takes effect at the next build.
    periodList->setTouchEnabled(draggable);
}

// Serves the tabs and the selection frame alike. Clearing the children first lets the same node be
// drawn again without stacking old pictures under new ones.
void RankingPeriodMenu::drawPicture(Node* target, const Record& row) {
    target->removeAllChildren();
    const Size size = target->getContentSize();
    Sprite* status = pictureOrEmpty(statusPicture(intOf(row, "OPEN")));
    status->setPosition(size.width / 2.0f, size.height / 2.0f);
    target->addChild(status, 1);
    if (Sprite* icon = Sprite::create(Manager::getPathServerImage("image/event/ranking/" + textOf(row, "ICON")))) {
        icon->setScale(0.5f);
        icon->setPosition(61.0f, 31.0f);
        target->addChild(icon, 2);
    }
    Label* period = Manager::getCommonLbl(13);
    period->setTextColor(Manager::hexToColor("ffffff", 255));
    period->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    period->setDimensions(147.0f, 18.0f);
    period->setAnchorPoint(Vec2::ZERO);
    period->setPosition(20.0f, 52.0f);
    period->setString(cheerevents::shortPeriodText(row));
    target->addChild(period, 3);
}

void RankingPeriodMenu::drawRows() {
    for (int i = 0; i < rowCount(); ++i) drawRow(i);
    applyDimming();
}

// From the start the rows are drawn with the "OPEN" they carry, and the clock's state is not
// written back. On a refresh a state of 1 is passed over: "OPEN" 1 with state 0 is stored and
// redrawn, "OPEN" 0 with state 1 is left. The frame is not redrawn here; the answer tells the
// caller that setMainMenu is due.
bool RankingPeriodMenu::refreshStatuses(bool fromStart) {
    bool selectedRedrawn = false;
    for (int i = 0; i < rowCount(); ++i) {
        Record& row = events[size_t(i)];
        const int status = cheerevents::openState(row);
        bool redraw = fromStart;
        if (!fromStart && status != 1 && intOf(row, "OPEN") != status) {
            row["OPEN"] = status;
            redraw = true;
        }
        if (!redraw) continue;
        drawRow(i);
        if (i == selectedIndex) selectedRedrawn = true;
    }
    applyDimming();
    return selectedRedrawn;
}

void RankingPeriodMenu::drawRow(int index) {
    if (index < 0 || index >= int(periodTabs.size())) return;
    drawPicture(periodTabs[size_t(index)], events[size_t(index)]);
}

void RankingPeriodMenu::setMainMenu() {
    if (!selectionFrame) return;
    selectionFrame->removeAllChildren();
    if (const Record* row = selectedRow()) drawPicture(selectionFrame, *row);
    applyDimming();
}

// While dimOthers is false the opacities are left untouched, not set back to 255.
void RankingPeriodMenu::applyDimming() {
    if (!dimOthers) return;
    for (size_t i = 0; i < periodTabs.size(); ++i) {
        periodTabs[i]->setCascadeOpacityEnabled(true);  // the status picture, icon and period too
        periodTabs[i]->setOpacity(int(i) == selectedIndex ? 255 : 120);
    }
}

void RankingPeriodMenu::placeAtSelection() {
    if (!periodList || rowCount() < 1) return;
    periodList->setInnerContainerPosition(Vec2(0.0f, innerYFor(rowCount(), selectedIndex)));
}

void RankingPeriodMenu::startAt(int shownEventId) {
    placeAtSelection();
    // An id below 1 ends the loop at once, and an id no row has leaves the selection alone. The
    // first match wins. No hook is called on this path.
    for (int i = 0; shownEventId >= 1 && i < rowCount(); ++i) {
        if (intOf(events[size_t(i)], "ID") != shownEventId) continue;
        selectedIndex = i;
        scrollToSelection();
        break;
    }
    setMainMenu();
}

void RankingPeriodMenu::scrollToSelection() {
    if (!periodList || !selectedRow()) return;  // no row selected: nothing to scroll to
    // The percentage below divides by rowCount() - 1, which is 0 for a single row.
    if (rowCount() <= 1) {
        periodList->scrollToTop(0.25f, true);
        return;
    }
    // 0 percent is the top and 100 the bottom: index 3 of five rows gives 75, which is -80 between
    // -320 and 0, the same place as innerYFor(5, 3).
    periodList->scrollToPercentVertical(100.0f * float(selectedIndex) / float(rowCount() - 1), 0.25f, true);
}

void RankingPeriodMenu::select(int index) {
    if (index < 0 || index >= rowCount()) return;
    // Called while selectedIndex still names the row being left, so the hook can store that row's
    // state.
    if (hooks.saveScroll) hooks.saveScroll();
    selectedIndex = index;
    scrollToSelection();
    setMainMenu();
    if (hooks.choose) hooks.choose();
}

void RankingPeriodMenu::onScrollEvent(ui::ScrollView::EventType type) {
    // Only a finger's drag moves the selection: the list's own scrolls to a row (which end with a
    // scrolling-ended event as well) neither step it nor choose again.
    using Type = ui::ScrollView::EventType;
    if (type == Type::SCROLLING_BEGAN) {
        dragging_ = periodList && periodList->isScrolling();
        return;
    }
    if (!dragging_ || !periodList) return;
    if (type == Type::SCROLLING) {
        dragStep();
    } else if (type == Type::SCROLLING_ENDED) {
        // Cleared before scrollToSelection, so that the events of the scroll it starts are
        // ignored.
        dragging_ = false;
        scrollToSelection();
        if (hooks.saveScroll) hooks.saveScroll();
        setMainMenu();
        if (hooks.choose) hooks.choose();
    }
}

void RankingPeriodMenu::dragStep() {
    if (!periodList) return;
    const int k = rowAt(rowCount(), periodList->getInnerContainerPosition().y);
    // Runs for every scrolling event, so an unchanged row stops here and the sound comes once per
    // change. A fast drag can skip rows; the one reached is reported.
    if (k < 1 || k > rowCount() || k - 1 == selectedIndex) return;
    selectedIndex = k - 1;
    Manager::playSE("se_click", true);
    if (hooks.saveScroll) hooks.saveScroll();
    setMainMenu();
    if (hooks.moved) hooks.moved();
}

// Points into events, so the answer is good until the next build replaces the list.
const Record* RankingPeriodMenu::selectedRow() const {
    if (selectedIndex < 0 || selectedIndex >= rowCount()) return nullptr;
    return &events[size_t(selectedIndex)];
}
