// The four list pages of the mission panel, built by one operation from the table of their
// differences: background, the scrolling column of cells, the touch blockers above and below
// it, the caption, the page counter, the daily all-clear box and the tab's count badge.
#include <algorithm>
#include <ctime>
#include <functional>

#include "app/JumpLink.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "scenes/mission/NodeGameMissionTop.h"
#include "widgets/ListShields.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr float kCellHeight = 124;
constexpr float kListWidth = 540;
// Width of a full meter; addMeter shows a share of it.
constexpr float kMeterWidth = 134;

// What differs between the pages. fileIndex picks the background and meter pictures, listHeight
// and scrollY place the visible window of the list, and the two member pointers are the handlers
// its cell buttons call.
struct PageSpec {
    int fileIndex;
    float listHeight;
    float scrollY;
    bool pageCounter;
    int badgeTag;
    Vec2 badgePosition;
    void (NodeGameMissionTop::*receive)(Ref*);
    void (NodeGameMissionTop::*challenge)(Ref*);
};

// Indexed by kind, so the order must match lists and contentLayers; fileIndex is kind + 1. Each
// badge sits 30 to the right of its tab's x in setUpUi (63 gives 93, 410 gives 440), so moving a
// tab means changing both tables. The badge tags must differ, since all four badges are children
// of tabFrame.
const PageSpec kPages[4] = {
    {1, 372, 116, false, 1001, Vec2(93, 51.5f), &NodeGameMissionTop::onDailyReceive, &NodeGameMissionTop::onDailyChallenge},
    {2, 404, 84, true, 1002, Vec2(211, 51.5f), &NodeGameMissionTop::onWeeklyReceive, &NodeGameMissionTop::onWeeklyChallenge},
    {3, 452, 84, true, 1003, Vec2(324, 51.5f), &NodeGameMissionTop::onNormalReceive, &NodeGameMissionTop::onNormalChallenge},
    {4, 454, 33, false, 1004, Vec2(440, 51.5f), &NodeGameMissionTop::onEventReceive, &NodeGameMissionTop::onEventChallenge},
};

// Adds the label to the parent and also returns it, so that a caller can chain a name or a line
// height. The colour is a hex string without "#", drawn at full opacity.
Label* pageLabel(Node* parent, int size, const std::string& text, const std::string& colour, float width, float height,
                 TextHAlignment align, const Vec2& at, int z) {
    Label* label = Manager::getCommonLbl(size);
    label->setTextColor(Manager::hexToColor(colour, 255));
    label->setDimensions(width, height);
    label->setHorizontalAlignment(align);
    label->setString(text);
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

std::string countText(int a, int b) { return std::to_string(a) + "/" + std::to_string(b); }

// tm_mon counts from 0, hence the + 1.
std::string monthDay(time_t t) {
    const std::tm tm = Clock::localTime(t);
    return std::to_string(tm.tm_mon + 1) + "月" + std::to_string(tm.tm_mday) + "日";
}

// Takes calendar values as people write them and turns them into the offsets of std::tm: 2024, 5,
// 1 becomes tm_year 124, tm_mon 4, tm_mday 1. Hours, minutes and seconds stay 0 from the braces.
time_t localMidnight(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = 0;
    return Clock::makeTime(tm);
}

// Drops the time of day, so the week caption counts its days from the start of today and not from
// the current moment.
time_t todayMidnight() {
    const std::tm now = Clock::localTime(Clock::now());
    return localMidnight(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday);
}

// The share of a meter, held to [0, 1]; `whenEmpty` for a total of 0 or less.
float share(int part, int total, float whenEmpty) {
    // Tested before the division, which would otherwise divide by 0. Progress beyond the goal is
    // held at a full meter: 7 of 5 gives 1.0, 2 of 5 gives 0.4.
    if (total <= 0) return whenEmpty;
    return std::clamp(static_cast<float>(part) / static_cast<float>(total), 0.0f, 1.0f);
}

// The meter picture showing the part 134 x p of its width.
void addMeter(Node* parent, int fileIndex, float p) {
    Sprite* meter = Sprite::create("image/mission/mission_meter_" + std::to_string(fileIndex) + ".png");
    if (!meter) meter = Sprite::create();
    // Cuts the picture instead of scaling it, so its pattern is not squeezed: p = 0.5 shows the
    // left 67 units. With the anchor at the lower left corner the meter grows to the right from x
    // = 98.
    meter->setTextureRect(Rect(0, 0, kMeterWidth * p, 16));
    meter->setAnchorPoint(Vec2::ZERO);
    meter->setPosition(98, 16);
    meter->setName("meter");
    parent->addChild(meter, 3);
}

}  // namespace

void NodeGameMissionTop::setUpDailyMissionList() { setUpMissionList(0); }
void NodeGameMissionTop::setUpWeeklyMissionList() { setUpMissionList(1); }
void NodeGameMissionTop::setUpNormalMissionList() { setUpMissionList(2); }
void NodeGameMissionTop::setUpEventMissionList() { setUpMissionList(3); }

// Builds the page from lists[kind] as it stands, so the check of that kind has to run first. It
// can be called again at any time after setUpUi, as it empties the layer and replaces the tab's
// badge.
void NodeGameMissionTop::setUpMissionList(int kind) {
    if (kind < 0 || kind > 3) return;
    Layer* layer = contentLayers[static_cast<size_t>(kind)];
    if (!layer) return;
    const PageSpec& spec = kPages[kind];
    const RecordList& rows = lists[static_cast<size_t>(kind)];
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // Removes the old cells together with their buttons, whose tags may no longer fit the rows of
    // the new list.
    layer->removeAllChildren();

    Sprite* background = widgetpictures::pictureOrEmpty("image/mission/frame_mission_bg" + std::to_string(spec.fileIndex) + ".png");
    background->setAnchorPoint(Vec2(0, 1));
    background->setPosition(524, h - 86);
    layer->addChild(background, 0);

    if (kind == 3 && openEventPeriod.empty()) {
        pageLabel(layer, 24, "開催中のイベントがありません", "ffffff", 544, 30, TextHAlignment::CENTER, Vec2(524, 328), 3);
        return;  // an earlier event badge stays
    }

    const float listHeight = spec.listHeight;
    const int n = static_cast<int>(rows.size());
    // The column is never shorter than the window, so a short list still starts at the top. On the
    // daily page 5 rows give 620, while 1 row gives 372 and not 124.
    const float inner = std::max(n * kCellHeight, listHeight);
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(kListWidth, inner));
    // openMask finds the layout by this tag.
    layout->setTag(0);

    int ready = 0;
    int received = 0;
    DataMaster* master = DataMaster::getInstance();
    for (int i = 0; i < n; ++i) {
        const Record& row = rows[static_cast<size_t>(i)];
        Sprite* cell = Sprite::create("image/mission/frame_mission_cell.png");
        if (!cell) cell = Sprite::create();
        // y grows upwards, so row 0 is placed from the top edge and 62 is half a cell. With 5 rows
        // (inner 620) the centres run from 558 down to 62.
        cell->setPosition(265, inner - kCellHeight * i - 62);
        layout->addChild(cell, 1, kCellTag + i);

        Sprite* icon = master->getIconSprite(intOf(row, "ITEM_TYPE"), intOf(row, "ITEM_ID"), 70, "");
        icon->setPosition(55, 46);
        cell->addChild(icon, 1);
        pageLabel(cell, 20, textOf(row, "TITLE"), "ea0000", 300, 30, TextHAlignment::LEFT, Vec2(24, 74), 3);
        pageLabel(cell, 16, textOf(row, "DESC"), "363636", 224, 34, TextHAlignment::LEFT, Vec2(94, 43), 3)->setLineHeight(18);
        const int current = intOf(row, "CURRENT_TASK_NUM");
        const int target = intOf(row, "TASK_NUM");
        addMeter(cell, spec.fileIndex, share(current, target, 1.0f));  // a target of 0 is full
        // The text is capped at the target just as the meter is, so 7 of 5 reads "5/5".
        pageLabel(cell, 12, countText(std::min(current, target), target), "ffffff", 280, 30, TextHAlignment::CENTER,
                  Vec2(28, 1), 3)
            ->setName("progress");
        pageLabel(cell, 16, textOf(row, "REWARD_DESC"), "363636", 400, 30, TextHAlignment::LEFT, Vec2(298, 3), 3);

        // Decides what stands at the right of the cell: 1 and 2 give the receive button, 0 gives
        // the challenge button if the row has a link to follow and nothing otherwise, 3 gives the
        // received mark.
        const int state = rowState(row);
        std::string picture;
        const char* name = nullptr;
        void (NodeGameMissionTop::*handler)(Ref*) = nullptr;
        if (state == 1 || state == 2) {
            picture = "image/mission/btn_receive.png";
            name = "onReceive";
            handler = spec.receive;
            // Feeds the badge on the tab. Only listed rows are counted, since hidden ones are not
            // in lists.
            ++ready;
        } else if (state == 0 && jumplink::isSet(row)) {
            picture = "image/mission/btn_challenge.png";
            name = "onChallenge";
            handler = spec.challenge;
        } else if (state == 3) {
            ++received;
        }
        // handler stays null for a received row or one without a link, and such a cell gets no
        // menu at all.
        if (handler) {
            if (auto* item = MenuItemImage::create(picture, picture, [this, handler](Ref* s) { (this->*handler)(s); })) {
                // The index that receiveFrom and challengeFrom read back to find the row.
                item->setTag(i);
                item->setName(name);
                auto* menu = Menu::create(item, nullptr);
                menu->setPosition(390, 70);
                cell->addChild(menu, 3);
            }
        }
        // Every cell carries the mark, hidden unless the row is received, so tag 2000 + i can be
        // looked up in any state.
        Sprite* mark = widgetpictures::pictureOrEmpty("image/mission/icon_clear.png");
        mark->setPosition(390, 70);
        mark->setVisible(state == 3);
        cell->addChild(mark, 1, kMarkTag + i);
    }

    auto* view = ui::ScrollView::create();
    view->setContentSize(Size(kListWidth, listHeight));
    view->setDirection(ui::ScrollView::Direction::VERTICAL);
    view->setBounceEnabled(false);
    view->setScrollBarColor(Color3B(255, 255, 255));
    view->setInnerContainerSize(layout->getContentSize());
    view->setAnchorPoint(Vec2::ZERO);
    view->setPosition(w / 2 - 44, spec.scrollY);
    view->addChild(layout, 1);
    // Needs the inner size and the layout in place, because the top position depends on how much
    // taller the column is than the window.
    view->jumpToTop();
    // The last argument is the tag openMask looks for on the content layer.
    layer->addChild(view, 1, 0);

    // Every tap above and below the list goes to these, so cells scrolled out of sight take none.
    listshields::addAround(layer, w, spec.scrollY, spec.scrollY + listHeight, 1, "blocker");

    if (spec.pageCounter) {
        pageLabel(layer, 16, countText(received, n), "363636", 280, 30, TextHAlignment::CENTER, Vec2(840, 28), 3)
            ->setName("pageCounter");
    }
    if (kind == 0) {
        const std::tm today = Clock::localTime(Clock::now());
        pageLabel(layer, 24, std::to_string(today.tm_mon + 1) + "月" + std::to_string(today.tm_mday) + "日の課題", "363636",
                  280, 30, TextHAlignment::CENTER, Vec2(662, h - 140), 3)
            ->setName("caption");
    } else if (kind == 1) {
        // Days from today to the Monday and Sunday of the running week, indexed by tm_wday, where
        // 0 is Sunday. A Wednesday (3) gives -2 and +4; a Sunday gives -6 and 0, so it closes the
        // week and does not open a new one. The two entries of a weekday lie 6 apart.
        static const int toMonday[7] = {-6, 0, -1, -2, -3, -4, -5};
        static const int toSunday[7] = {0, 6, 5, 4, 3, 2, 1};
        const int weekday = Clock::localTime(Clock::now()).tm_wday;
        const time_t today = todayMidnight();
        pageLabel(layer, 24, monthDay(today + toMonday[weekday] * 86400) + "〜" + monthDay(today + toSunday[weekday] * 86400) + "の課題",
                  "363636", 380, 30, TextHAlignment::CENTER, Vec2(612, h - 140), 3)
            ->setName("caption");
    } else if (kind == 3) {
        const std::string start = std::to_string(intOf(openEventPeriod, "START_MONTH")) + "月" +
                                  std::to_string(intOf(openEventPeriod, "START_DAY")) + "日";
        // The end date is the first day after the period, so one day is taken off for the caption:
        // an end of 1 May is shown as 30 April. Going through time_t gets the month change right,
        // which subtracting 1 from "END_DAY" would not.
        const time_t end = localMidnight(intOf(openEventPeriod, "END_YEAR"), intOf(openEventPeriod, "END_MONTH"),
                                         intOf(openEventPeriod, "END_DAY")) - 86400;
        pageLabel(layer, 24, start + "〜" + monthDay(end) + "の課題", "363636", 380, 30, TextHAlignment::CENTER,
                  Vec2(612, h - 140), 3)
            ->setName("caption");
    }

    // The bonus has no cell in the list, so this box is where its reward and the progress towards
    // it appear. It is left out when there is no all-clear row.
    if (kind == 0 && !dailyAllClearRow.empty()) {
        Sprite* box = widgetpictures::pictureOrEmpty("image/mission/frame_mission_daily.png");
        box->setAnchorPoint(Vec2(0, 0.5f));
        box->setPosition(556, 70);
        box->setName("allClearBox");
        layer->addChild(box, 1);
        Sprite* icon = master->getIconSprite(intOf(dailyAllClearRow, "ITEM_TYPE"), intOf(dailyAllClearRow, "ITEM_ID"), 70, "");
        icon->setPosition(55, 44);
        box->addChild(icon, 1);
        pageLabel(box, 20, received < n ? "今日の課題を全てクリアしよう！" : "今日の課題は完了しました！", "ea0000", 300, 30,
                  TextHAlignment::LEFT, Vec2(94, 37), 3);
        // A list without rows draws an empty meter here, whereas a cell with a target of 0 draws a
        // full one.
        addMeter(box, 1, share(received, n, 0.0f));
        pageLabel(box, 12, countText(received, n), "ffffff", 280, 30, TextHAlignment::CENTER, Vec2(28, 1), 3);
        pageLabel(box, 16, textOf(dailyAllClearRow, "REWARD_DESC"), "363636", 400, 30, TextHAlignment::LEFT, Vec2(298, 3), 3);
    }

    if (tabFrame) {
        // The badge hangs on the tab frame and not on the content layer, so removeAllChildren
        // above did not take it; without this line each rebuild would lay another badge over the
        // old one.
        tabFrame->removeChildByTag(spec.badgeTag);
        Manager::addCountBadge(0, tabFrame, ready, spec.badgePosition, spec.badgeTag);
    }
}
