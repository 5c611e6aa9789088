// The selection lists: the cycling sort button, the drop-down pickers (who hears what, when, and
// what a press during an animation does), the member list that selects at once, and the scrolling
// pop-up list with its panel heights, row numbering and the close on a touch outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scale9Sprite.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "widgets/NodeCommonACList.h"
#include "widgets/NodeCommonACScrollList.h"

namespace {

using namespace widgettest;
using Events = std::vector<std::string>;

// Reads the picture in the button's normal state; an empty string means that the image is not a
// sprite.
std::string buttonPicture(const NodeCommonACList* list) {
    auto* sprite = dynamic_cast<engine::Sprite*>(list->button->getNormalImage());
    return sprite ? sprite->getResourceName() : std::string();
}

// An empty list also gives true, so the tests check the events next to it to be sure that
// something was reported.
bool allNull(const std::vector<engine::Ref*>& senders) {
    for (engine::Ref* s : senders)
        if (s) return false;
    return true;
}

// Lists are built from a parameter record and become children of the owner panel. Without a scene
// the owner hears the events; with one the scene does, although the parent stays the same.
class SelectionListTest : public WidgetTest {
protected:
    // A list of the type at `at`, added to the owner panel; rows of 40, margin 20.
    NodeCommonACList* make(int type, int rows, int chosen, engine::Vec2 at, Base* scene = nullptr) {
        // The text has five lines whatever the row count is; "default" is the index of the row
        // chosen at the start.
        Record params{{"type", type}, {"listCount", rows}, {"margin", 20}, {"rowHeight", 40}, {"default", chosen},
                      {"text", "1\n2\n3\n4\n5"}};
        auto* list = NodeCommonACList::createWithParams(owner, params, scene);
        list->setPosition(at);
        owner->addChild(list, 1);
        return list;
    }
};

TEST_F(SelectionListTest, CyclingButtonWrapsAroundAndReportsAtOnce) {
    for (int i = 1; i <= 6; ++i) writePackaged("image/live/btn_sort" + std::to_string(i) + ".png", 120, 40);
    // Indexes start at 0 and pictures at 1, so index 5 shows btn_sort6. The press moves on to (5 +
    // 1) mod 6 = 0 and btn_sort1.
    NodeCommonACList* list = make(0, 6, 5, {300, 300});
    EXPECT_EQ(buttonPicture(list), "image/live/btn_sort6.png");

    tap(300, 300);
    // Checked without stepping a frame: this type has no animation to wait for, so both events
    // come within the press.
    EXPECT_EQ(owner->events, (Events{"onACListSelect", "onACListClose"}));
    EXPECT_TRUE(allNull(owner->senders));
    EXPECT_EQ(list->touchIndex, 0);
    EXPECT_EQ(list->pendingIndex, 0);
    EXPECT_EQ(buttonPicture(list), "image/live/btn_sort1.png");
    EXPECT_EQ(soundCount("se_btn_negative"), 1);
    EXPECT_TRUE(list->canAction());

    tap(300, 300);
    // Gives an opening animation, if one had been started, ample time to show in the panel's
    // scale.
    step(30);
    EXPECT_EQ(list->touchIndex, 1);
    EXPECT_EQ(owner->count("onACListOpen"), 0);
    EXPECT_EQ(list->listPanel->getScaleY(), 0.0f);  // never opens
}

class DropDownTest : public SelectionListTest {
protected:
    void SetUp() override {
        SelectionListTest::SetUp();
        writePackaged("image/ranking/frame_select_number.png", 200, 40);
        writePackaged("image/ranking/popup_select_number.png", 380, 300);
        writePackaged("image/ranking/popup_selected_number.png", 380, 40);
        writePackaged("image/maker/frame_account.png", 200, 40);
        writePackaged("image/maker/popup_account.png", 400, 300);
        writePackaged("image/another/btn_menber_open.png", 120, 40);
        writePackaged("image/another/btn_menber_close.png", 120, 40);
        writePackaged("image/another/frame_member_open.png", 360, 200);
    }
    // The number picker (type 81) at (568, 500): five rows, the panel hangs from y 471 at x 505,
    // row i centred at y 301 + 40 i.
    NodeCommonACList* picker(int chosen) { return make(81, 5, chosen, {568, 500}); }
    // Index 0 is the lowest row and higher indexes lie further up. The panel is 200 high below y
    // 471, so its bottom is at 271; 10 of edge and half a row of 20 give 301. Row 3 is at 421.
    static engine::Vec2 pickerRow(int i) { return {505, 301.0f + 40 * i}; }
};

TEST_F(DropDownTest, NumberPickerOpensAtOnceAndIgnoresPressesWhileOpening) {
    NodeCommonACList* list = picker(1);
    auto* panel = dynamic_cast<engine::ui::Scale9Sprite*>(list->listPanel);
    ASSERT_NE(panel, nullptr);
    // Five rows of 40 give 200. The height follows the rows, not the picture, which is 300 high.
    EXPECT_EQ(panel->getContentSize(), engine::Size(380, 200));
    EXPECT_EQ(list->cursor->getPosition(), engine::Vec2(0, 40));

    tap(568, 500);
    EXPECT_EQ(owner->events, (Events{"onACListOpen"}));
    EXPECT_TRUE(list->isOpen);
    EXPECT_FALSE(list->canAction());
    step(3);
    tap(568, 500);  // inside the 0.1 s opening
    // Still the one sound of the first press: a press that is ignored is silent as well.
    EXPECT_EQ(soundCount("se_btn_negative"), 1);
    step(10);
    EXPECT_EQ(owner->events, (Events{"onACListOpen"}));
    EXPECT_FALSE(list->isBusy);
    EXPECT_EQ(list->listPanel->getScaleY(), 1.0f);
}

TEST_F(DropDownTest, ChoosingARowCommitsAfterTheClosingAnimation) {
    struct Case {
        const char* name;
        int row;
        Events events;
        int index;
    } cases[] = {
        {"another row", 3, {"onACListOpen", "onACListSelect", "onACListClose"}, 3},
        {"the row already chosen", 1, {"onACListOpen", "onACListClose"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The owner is shared by both cases, so the events of the first must go before the second
        // is compared.
        owner->events.clear();
        NodeCommonACList* list = picker(1);
        tap(568, 500);
        step(10);
        tap(pickerRow(c.row).x, pickerRow(c.row).y);
        // A row press only notes the choice here. touchIndex changes once the closing has
        // finished, so until then a reader still gets the old row.
        EXPECT_EQ(list->pendingIndex, c.row);
        EXPECT_EQ(list->touchIndex, 1);  // not yet committed
        step(5);
        EXPECT_FALSE(list->canAction());  // still closing
        step(6);
        // Pressing the row already chosen closes the list without a select event, so listeners
        // hear of real changes only.
        EXPECT_EQ(owner->events, c.events);
        EXPECT_EQ(list->touchIndex, c.index);
        EXPECT_EQ(list->cursor->getPosition(), engine::Vec2(0, 40));  // stays where it was placed
        EXPECT_TRUE(list->canAction());
        // Both lists would sit at the same point, so the first has to go before the next takes its
        // taps.
        list->removeFromParent();
    }
}

TEST_F(DropDownTest, OpenedAndClosedWithoutARowOnlyReportsTheClose) {
    NodeCommonACList* list = picker(2);
    tap(568, 500);
    step(10);
    tap(568, 500);
    EXPECT_EQ(soundCount("se_btn_negative"), 2);
    // The closing is still running after 8 frames, so nothing may be reported yet; the two frames
    // below bring the event.
    step(8);
    EXPECT_EQ(owner->events, (Events{"onACListOpen"}));
    step(2);  // 0.15 s after the second press
    EXPECT_EQ(owner->events, (Events{"onACListOpen", "onACListClose"}));
    EXPECT_EQ(list->touchIndex, 2);
    EXPECT_FALSE(list->isOpen);
}

TEST_F(DropDownTest, SceneOwnedFolderListReportsToTheSceneOnly) {
    // Type 80 at (568, 500): the panel (300 high) hangs from y 518, rows from y 228.
    NodeCommonACList* list = make(80, 5, 0, {568, 500}, layer);
    EXPECT_EQ(list->listPanel->getLocalZOrder(), 10);
    tap(568, 500);
    step(10);
    // 218 is the panel's bottom, 518 - 300. Adding 10, half a row and two rows gives 328, the
    // centre of row 2.
    tap(568, 218 + 10 + 20 + 40 * 2);  // row 2
    step(12);
    EXPECT_EQ(layer->events, (Events{"onACListOpen", "onACListSelect", "onACListClose"}));
    EXPECT_TRUE(allNull(layer->senders));
    EXPECT_TRUE(owner->events.empty());
    EXPECT_EQ(list->touchIndex, 2);
}

TEST_F(DropDownTest, MemberListSelectsAtEachRowChangeAndStaysOpen) {
    // Type 3 at (600, 500), margin 20: the panel (200 high) hangs from y 476 at x 420.
    NodeCommonACList* list = make(3, 4, 0, {600, 500});
    // The panel's bottom is 476 - 200 = 276, so row 0 is centred at y 306 and row 2 at 386.
    auto row = [](int i) { return 276.0f + 10 + 20 + 40 * i; };
    EXPECT_EQ(list->cursor->getPosition(), engine::Vec2(0, 0 * 40 + 20 - 4));
    tap(600, 500);
    step(10);
    EXPECT_EQ(buttonPicture(list), "image/another/btn_menber_close.png");

    tap(420, row(2));
    // No frame is stepped after the tap: this type commits at once, and its cursor moves along
    // from y 16 to 2 x 40 + 16 = 96.
    EXPECT_EQ(owner->events, (Events{"onACListOpen", "onACListSelect"}));
    EXPECT_EQ(list->touchIndex, 2);
    EXPECT_EQ(list->cursor->getPosition(), engine::Vec2(0, 2 * 40 + 20 - 4));
    // Events are compared only after the next tap as well: of these two, just the change back to
    // row 0 may add a select.
    tap(420, row(2));  // the same row: no change
    tap(420, row(0));
    step(20);
    EXPECT_EQ(owner->events, (Events{"onACListOpen", "onACListSelect", "onACListSelect"}));
    EXPECT_EQ(list->cursor->getPosition(), engine::Vec2(0, 20 - 4));
    EXPECT_TRUE(list->isOpen);
    EXPECT_EQ(soundCount("se_btn_negative"), 1);  // row taps of this type make no sound

    tap(600, 500);  // only the button closes it
    step(12);
    EXPECT_EQ(owner->events.back(), "onACListClose");
    // Closing adds no third select, as each choice was reported when it was made.
    EXPECT_EQ(owner->count("onACListSelect"), 2);
    EXPECT_EQ(buttonPicture(list), "image/another/btn_menber_open.png");
}

TEST_F(DropDownTest, RowsOfTheCollapsedPanelTakeNoTaps) {
    NodeCommonACList* list = picker(1);
    // Calls the handler directly, past the touch handling, so it is the handler's own check of the
    // closed state that must hold it back.
    list->onItem(list->listPanel);  // as a stray row tap would
    EXPECT_TRUE(owner->events.empty());
    EXPECT_FALSE(list->isOpen);
    EXPECT_EQ(soundCount("se_btn_negative"), 0);
}

TEST_F(DropDownTest, TextBlockIsShownAsItStands) {
    // The percent signs would be altered if the text were used as a format string; the label must
    // show them unchanged.
    Record params{{"type", 100}, {"listCount", 2}, {"rowHeight", 40}, {"text", "100%\n%d%s"}};
    auto* list = NodeCommonACList::createWithParams(owner, params);
    owner->addChild(list);
    engine::Label* text = nullptr;
    for (engine::Node* child : list->listPanel->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) text = label;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "100%\n%d%s");
    // One text line is as high as one row, which keeps each line level with the row it belongs to.
    EXPECT_EQ(text->getLineHeight(), 40.0f);
    EXPECT_EQ(text->getPosition(), engine::Vec2(30, -10));
}

// ---------------------------------------------------------------- scrolling list

class ScrollListTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        writePackaged("image/event/coop/fukidashi_teamvs_1.png", 300, 46);
        writePackaged("image/event/coop/fukidashi_teamvs_alpha.png", 300, 46);
        writePackaged("image/event/coop/frame_select_number.png", 330, 46);
        writePackaged("image/event/coop/btn_teamvs_message.png", 200, 40);
    }
    // Type 100 hangs down from its origin, the others stand on it.
    static int posY(int type) { return type == 100 ? 550 : 100; }
    // A given node hears the events; with null the scene does. A negative texts means one text for
    // each row, while a smaller number leaves the last rows without one.
    NodeCommonACScrollList* make(int type, int rows, Base* scene = nullptr, BaseNode* node = nullptr,
                                 int texts = -1) {
        // This list takes its texts as separate values, not as one block split by line breaks.
        RecordValueList list;
        for (int i = 0; i < (texts < 0 ? rows : texts); ++i) list.push_back(RecordValue("row" + std::to_string(i)));
        Record params{{"type", type}, {"listCount", rows}, {"margin", 0}, {"rowHeight", 50},
                      {"default", 1}, {"posX", 568}, {"posY", posY(type)}, {"text", RecordValue(list)}};
        auto* widget = NodeCommonACScrollList::createWithParams(node, params, scene);
        layer->addChild(widget, 10);
        return widget;
    }
    // The row labels of the column, top row first.
    static std::vector<std::string> rowTexts(NodeCommonACScrollList* list) {
        // Labels lie two levels down, in the column inside the scroll view; children of other
        // kinds are passed over.
        std::vector<std::string> out;
        for (engine::Node* column : list->scrollView->getChildren())
            for (engine::Node* child : column->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label->getString());
        return out;
    }
};

TEST_F(ScrollListTest, PanelHeightsByTypeAndLength) {
    struct Case {
        int type, rows;
        float panel, view;
        bool scrolls;
    } cases[] = {{100, 5, 300, 300, false}, {101, 5, 330, 300, false}, {102, 5, 300, 300, false},
                 {100, 12, 400, 400, true}, {101, 12, 510, 480, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " with " + std::to_string(c.rows) + " rows");
        NodeCommonACScrollList* list = make(c.type, c.rows, layer, owner);
        // The panel's scale is animated while it opens, so it is read only after these frames.
        step(8);
        EXPECT_EQ(list->panel->getContentSize().height, c.panel);
        EXPECT_EQ(list->panel->getScaleY(), 1.0f);
        EXPECT_EQ(list->scrollView->getContentSize().height, c.view);
        // The column is never shorter than the view: 5 rows need 250 and get 300, while 12 rows
        // need 600 and exceed views of 400 and 480, so only those scroll.
        EXPECT_EQ(list->scrollView->getInnerContainerSize().height, std::max(c.view, 50.0f * c.rows));
        if (c.scrolls) {
            // Dragging the column upwards from the top shows the rows below.
            const float top = list->scrollView->getInnerContainerPosition().y;
            // Turns a point 30 inside the view's corner into screen coordinates, so the drag
            // starts on the list for every type.
            const engine::Vec2 inView = list->scrollView->convertToWorldSpace(engine::Vec2(30, 30));
            testsupport::touchBegin(inView.x, inView.y);
            testsupport::touchMove(inView.x, inView.y + 60);
            testsupport::touchMove(inView.x, inView.y + 120);
            testsupport::touchEnd(inView.x, inView.y + 120);
            EXPECT_GT(list->scrollView->getInnerContainerPosition().y, top);
        }
        list->removeFromParent();
    }
}

TEST_F(ScrollListTest, TopRowOfFourReportsTheHighestIndexToTheOwnerNode) {
    // Type 101: the panel stands on (568, 100); the view starts at (417, 120), rows 50 high from
    // the top of a 200 high column, centred at x 567.
    NodeCommonACScrollList* list = make(101, 4, layer, owner);
    EXPECT_EQ(owner->events, (Events{"onACListOpen4Message"}));  // at the start of the opening
    step(8);
    // The top row's centre is half a row below the column's top: 120 + 200 - 25 = 295. Rows are
    // numbered from the bottom, so of four this one has index 3.
    tap(567, 120 + 200 - 25);
    EXPECT_EQ(list->pendingIndex, 3);
    step(10);
    // These lists send no select event. The owner learns of a choice from the close, and
    // touchIndex holds the new row by then.
    EXPECT_EQ(owner->events, (Events{"onACListOpen4Message", "onACListClose4Message"}));
    EXPECT_EQ(list->touchIndex, 3);
    EXPECT_TRUE(layer->events.empty());
    EXPECT_EQ(soundCount("se_btn_negative"), 1);
}

TEST_F(ScrollListTest, TouchOnTheDimmedScreenClosesWithoutAChoice) {
    NodeCommonACScrollList* list = make(102, 4, layer, owner);
    step(8);
    tap(50, 600);
    tap(60, 600);  // dropped: a close is under way
    step(10);
    EXPECT_EQ(owner->events, (Events{"onACListOpen4To", "onACListClose4To"}));
    // The index is still the default of 1: a touch outside closes the list but commits no row.
    EXPECT_EQ(list->touchIndex, 1);
    EXPECT_EQ(soundCount("se_btn_negative"), 1);
}

TEST_F(ScrollListTest, PeriodPickerReportsToTheSceneWithoutAnOwnerNode) {
    // With no node the scene is the one to hear the events, whose names end in Range for this
    // type, Message for 101 and To for 102.
    NodeCommonACScrollList* list = make(100, 3, layer, nullptr);
    step(8);
    // The close button sits at the list's origin (568, 550), hanging below it.
    tap(568, 550 - 23);
    step(10);
    EXPECT_EQ(layer->events, (Events{"onACListOpen4Range", "onACListClose4Range"}));
    EXPECT_TRUE(allNull(layer->senders));
    EXPECT_EQ(list->touchIndex, 1);
}

TEST_F(ScrollListTest, ShortTextListLeavesTheMissingRowsEmpty) {
    NodeCommonACScrollList* list = make(101, 4, layer, owner, 2);
    // Texts fill the rows from the top, while row indexes count from the bottom: with four rows
    // "row0" belongs to index 3. A row without a text still gets its label, with an empty string.
    EXPECT_EQ(rowTexts(list), (std::vector<std::string>{"row0", "row1", "", ""}));
}

}  // namespace
