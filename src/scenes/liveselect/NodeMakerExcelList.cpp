/*
 * Pages through the chart sheets and hands the chosen one on through the app settings. The sheet
 * rows are fetched once at set-up; setListData cuts the current page out of them into pageRows,
 * and setUpList builds one row of widgets for each. A row's button carries its index in pageRows
 * as its tag, so the two must be renewed together, data first, as turnPage does. onUse follows the
 * tag back to the row, stores its fields and then informs the owner.
 */
#include "scenes/liveselect/NodeMakerExcelList.h"

#include <algorithm>
#include <cstdio>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "widgets/WidgetPictures.h"

using engine::Vec2;
using records::intOf;
using records::textOf;

namespace {

constexpr float kFrameWidth = 1032;
constexpr float kFrameHeight = 540;
constexpr float kListWidth = 1100;

engine::Label* rowLabel(int size, const std::string& text, const char* colour, float width, const Vec2& position) {
    engine::Label* label = Manager::getCommonLbl(size);
    label->setAlignment(engine::TextHAlignment::LEFT);
    label->setDimensions(width, 40);
    label->setLineHeight(40);
    label->enableOutline(engine::Color4B(255, 255, 255, 255), 2);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setString(text);
    label->setPosition(position);
    return label;
}

}  // namespace

NodeMakerExcelList* NodeMakerExcelList::createWithParent(Base* scene) {
    NodeMakerExcelList* list = create();
    if (list) list->ownerBase = scene;
    return list;
}

NodeMakerExcelList* NodeMakerExcelList::create() { return engine::createWithInit<NodeMakerExcelList>(); }

void NodeMakerExcelList::onEnter() { BaseNode::onEnter(); }

bool NodeMakerExcelList::init() {
    if (!BaseNode::init()) return false;
    setName("NodeMakerExcelList");
    getSize();
    // The values come first: setUpUi decides by pageRows whether to build anything, and the page
    // label needs totalPage.
    initValues();
    setUpUi();
    return true;
}

void NodeMakerExcelList::eventFromView(const std::string&, engine::Ref*) {}

void NodeMakerExcelList::initValues() {
    // sheetRows is the panel's own list, filled only here; the arrows cut new pages from it
    // without asking DataServer again.
    sheetRows = DataServer::getInstance()->getMakerExcelListData();
    page = 0;
    setListData();
}

void NodeMakerExcelList::setListData() {
    const int rows = static_cast<int>(sheetRows.size());
    // Rounds up, so a part-filled page counts: 120 rows give (120 + 49) / 50 = 3 pages, 50 rows
    // give 1 and no rows give 0.
    totalPage = (rows + kPageRows - 1) / kPageRows;
    int start = page * kPageRows;
    if (start > kLastPageStart) return;
    // A page past the rows steps back to the last page that has some.
    while (rows > 0 && start >= rows) {
        // With 120 rows, page 3 would start at 150 and steps back to page 2 at 100. The rows > 0
        // test ends the loop for an empty list, where start 0 >= 0 would hold forever.
        page = std::max(0, page - 1);
        start = std::max(0, start - kPageRows);
    }
    const int end = std::min(rows, start + kPageRows);
    // With no rows both ends are clamped to the beginning, which leaves pageRows empty.
    pageRows.assign(sheetRows.begin() + std::min(start, rows), sheetRows.begin() + end);
}

void NodeMakerExcelList::setUpUi() {
    auto* kept = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), visibleSize.width, visibleSize.height);
    // Must be set before setUpList, which adds the scroll view to contentLayer.
    contentLayer = kept;
    addChild(kept, 0);

    // Without rows only the clear layer exists: no frame, scroll view, label or arrows.
    if (!pageRows.empty()) {
        auto* frame = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kFrameWidth, kFrameHeight);
        frame->setIgnoreAnchorPointForPosition(false);
        frame->setAnchorPoint(Vec2(0, 0));
        frame->setPosition(52, 30);
        kept->addChild(frame, 0);
        rightNodes.push_back(frame);
        setUpList();

        // In any other mode pageLabel stays null, which showPageLabel allows for, and with no
        // arrows the list stays on its first page.
        if (DataUser::getInstance()->presentListMode == 0) {
            pageLabel = Manager::getCommonLbl(24);
            pageLabel->setAlignment(engine::TextHAlignment::CENTER);
            pageLabel->setDimensions(kFrameWidth, 50);
            pageLabel->setPosition(0, 4);
            frame->addChild(pageLabel, 2);
            showPageLabel();

            engine::MenuItemImage* left =
                widgetpictures::imageButton("image/present/btn_left.png", [this](engine::Ref* sender) { onLeft(sender); });
            engine::MenuItemImage* right = widgetpictures::imageButton("image/present/btn_right.png",
                                                                   [this](engine::Ref* sender) { onRight(sender); });
            engine::Menu* arrows = engine::Menu::create(left, right, nullptr);
            arrows->alignItemsHorizontallyWithPadding(166);
            arrows->setPosition(kFrameWidth / 2 - 5, 42);
            frame->addChild(arrows, 3);
        }
    }
    setOutPosition();
    showNodes("onEndShowNodes");
}

void NodeMakerExcelList::setUpList() {
    // A short page is stretched to the view's height so that its rows hang from the top: 3 rows
    // need 276 but get 390, while 50 rows get 4600.
    const float height = std::max(kListHeight, kRowHeight * static_cast<float>(pageRows.size()));
    // Only the row layout is replaced on a page turn; the scroll view that holds it stays.
    if (rowLayout && rowLayout->getParent()) rowLayout->removeFromParent();
    rowLayout = engine::ui::Layout::create();
    rowLayout->setContentSize(engine::Size(kListWidth, height));

    for (size_t i = 0; i < pageRows.size(); ++i) {
        const Record& row = pageRows[i];
        engine::Sprite* frame = widgetpictures::pictureOrEmpty("image/maker/frame_music.png");
        // y counts upward, so rows are placed down from the top edge by their centres: in a layout
        // 390 high, row 0 is at 344 and row 1 at 252.
        frame->setPosition(545, height - kRowHeight * static_cast<float>(i) - kRowHeight / 2);
        rowLayout->addChild(frame, 1);
        // The colour follows "acb", while onUse tests "acbName"; the two fields are separate, so a
        // red row can still be chosen if it has a sound bank name.
        frame->addChild(rowLabel(30, textOf(row, "folder"), textOf(row, "acb").empty() ? "FF0000" : "000000", 400,
                                 Vec2(90, 16)),
                        3);
        frame->addChild(rowLabel(24, "最終更新日:" + textOf(row, "lastupdate"), "000000", 600, Vec2(550, 16)), 3);
        widgetpictures::addImageButton(frame, "image/maker/frame_music_btn2.png", Vec2(41, 41), 3, static_cast<int>(i),
                                   [this](engine::Ref* sender) { onUse(sender); });
    }

    // Made on the first call only, so rightNodes receives it once however often the page changes.
    if (!scrollView) {
        scrollView = engine::ui::ScrollView::create();
        scrollView->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
        scrollView->setContentSize(engine::Size(kListWidth, kListHeight));
        scrollView->setBounceEnabled(false);
        scrollView->setScrollBarEnabled(true);
        scrollView->setScrollBarAutoHideEnabled(false);
        scrollView->setAnchorPoint(Vec2(0, 0));
        scrollView->setPosition((visibleSize.width - kListWidth) / 2, 110);
        contentLayer->addChild(scrollView, 1);
        rightNodes.push_back(scrollView);
    }
    scrollView->addChild(rowLayout, 1);
    scrollView->setInnerContainerSize(rowLayout->getContentSize());
    // Comes after the new inner size, on which the top position depends; each new page opens at
    // its first row.
    scrollView->jumpToTop();
}

void NodeMakerExcelList::showPageLabel() {
    if (!pageLabel) return;
    char text[32];
    // page counts from 0 and is shown from 1: page 0 of 3 reads "1/3".
    std::snprintf(text, sizeof text, "%d/%d", page + 1, totalPage);
    pageLabel->setString(text);
}

// The callers check the range first, so the new page has rows and setListData does not need to
// step back after the label is written.
void NodeMakerExcelList::turnPage(engine::Ref* sender, int step) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<engine::Node*>(sender));
    page += step;
    showPageLabel();
    setListData();
    setUpList();
}

void NodeMakerExcelList::onLeft(engine::Ref* sender) {
    if (page <= 0) return;
    turnPage(sender, -1);
}

void NodeMakerExcelList::onRight(engine::Ref* sender) {
    // Also covers an empty list: totalPage 0 makes the limit -1, and page 0 is already past it.
    if (page >= totalPage - 1) return;
    turnPage(sender, 1);
}

void NodeMakerExcelList::onUse(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    Manager::playSE("se_btn_positive", true);
    btnEffect(button);
    // A sender that is not a node gives -1 and is refused by the range check below.
    const int index = button ? button->getTag() : -1;
    if (index < 0 || index >= static_cast<int>(pageRows.size())) return;
    const Record& row = pageRows[index];
    // The sound and the effect have already played, so a sheet without a sound bank name answers
    // the press but is not chosen.
    if (textOf(row, "acbName").empty()) return;
    // NodeMakerBpmInput builds its tempo key from this setting. All five settings are written
    // before the owner is told, so its handler can read them.
    AppData::setString("selectedExcel", textOf(row, "filename"));
    AppData::setString("selectedAcb", textOf(row, "acb"));
    AppData::setString("selectedAcbName", textOf(row, "acbName"));
    AppData::setInt("selectedAcbModified", intOf(row, "acbModified"));
    AppData::setInt("selectedModified", intOf(row, "modified"));
    if (ownerBase) ownerBase->eventFromView("gotoPlayLive", nullptr);
}
