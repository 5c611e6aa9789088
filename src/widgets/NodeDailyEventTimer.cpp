/*
 * Chooses one daily event window, shows the matching one of two layouts and counts down to its
 * start or end. onEnter resets stale settings, builds both layouts, makes the first choice and
 * then schedules update. update works from the state and times that setDailyEventData left and
 * calls it again when the time runs out; setDailyEventData itself ends by calling update, and the
 * frame stamp keeps the two from recursing without end. The bell stores the player's reminder
 * choice in AppData.
 */
#include "widgets/NodeDailyEventTimer.h"

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "widgets/WidgetPictures.h"

using namespace engine;
using records::intOf;
using records::textOf;

namespace {

constexpr const char* kTypeKey = "dailyEventNotificationType";
constexpr const char* kTimeKey = "dailyEventNotificationTime";
constexpr const char* kTitleKey = "dailyEventNotificationTitle";
constexpr const char* kFlagKey = "isDailyEventNotification";

// Today's local date at hour:minute:00, dayOffset days on (the calendar normalises the fields).
time_t localTodayAt(int hour, int minute, int dayOffset) {
    std::tm t = Clock::localTime(Clock::now());
    // On 31 January an offset of 1 gives day 32, which makeTime turns into 1 February.
    t.tm_mday += dayOffset;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = 0;
    // -1 lets the conversion work out daylight saving for the target time; today's flag could put
    // the result an hour off when the clocks change in between.
    t.tm_isdst = -1;
    return Clock::makeTime(t);
}

Label* addLabel(Node* frame, int size, const Size& box, const Vec2& position) {
    Label* label = Manager::getCommonLbl(size);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    label->setDimensions(box.width, box.height);
    label->setAdditionalKerning(-1);
    label->setPosition(position);
    frame->addChild(label, 2);
    return label;
}

// One layout: the frame with its title and countdown labels; answers the frame.
Sprite* addLayout(Node* panel, Layer*& layout, const char* framePicture, float countdownX, Label*& titleLabel,
                  Label*& countdownLabel) {
    // layout and both labels are references to the caller's members, which setDailyEventData and
    // update use later, so the layouts must be built before either runs.
    layout = Layer::create();
    // Opacity is handed down level by level: panel (set in setUpUi), layout, frame. Without one of
    // these flags, whatever lies below it would not fade with the panel.
    layout->setCascadeOpacityEnabled(true);
    panel->addChild(layout, 0);
    Sprite* frame = widgetpictures::pictureOrEmpty(framePicture);
    frame->setAnchorPoint(Vec2(0, 0));
    frame->setPosition(0, 0);
    frame->setCascadeOpacityEnabled(true);
    layout->addChild(frame, 0);
    const Size fs = frame->getContentSize();
    titleLabel = addLabel(frame, 18, Size(fs.width, fs.height - 9), Vec2(0, 0));
    titleLabel->setTextColor(Color4B::WHITE);
    titleLabel->enableOutline(Color4B::BLACK, 1);
    countdownLabel = addLabel(frame, 16, Size(fs.width, 32), Vec2(countdownX, 0));
    countdownLabel->setTextColor(Manager::hexToColor("363636", 255));
    return frame;
}

}  // namespace

NodeDailyEventTimer* NodeDailyEventTimer::createWithParent(Base* owner) {
    auto* node = createWithInit<NodeDailyEventTimer>();
    if (!node) return nullptr;
    node->ownerBase = owner;
    node->setName("NodeDailyEventTimer");
    return node;
}

const char* NodeDailyEventTimer::bellPicture(int choice) {
    switch (choice) {
        case 1: return "image/live/btn_push_on.png";
        case 2: return "image/live/btn_push_on2.png";
        case 3: return "image/live/btn_push_on3.png";
        default: return "image/live/btn_push_off.png";
    }
}

void NodeDailyEventTimer::onEnter() {
    BaseNode::onEnter();
    getSize();
    initValues();
    setUpUi();
    setDailyEventData();
    scheduleUpdate();
}

void NodeDailyEventTimer::eventFromView(const std::string&, Ref*) {}

void NodeDailyEventTimer::initValues() {
    eventRow.clear();
    state = kNothing;
    // A stored time of 0 passes too, so the reset repeats on such entries; any choice other than 0
    // keeps its settings, even with a past time.
    if (AppData::getInt(kTypeKey) == 0 && AppData::getInt(kTimeKey) <= Clock::now()) {
        AppData::setBool(kFlagKey, false);
        AppData::setInt(kTimeKey, 0);
        AppData::setString(kTitleKey, "");
        AppData::setInt(kTypeKey, 0);
    }
}

void NodeDailyEventTimer::setUpUi() {
    if (upcomingLayout) return;  // built once, on the first entry
    setCascadeOpacityEnabled(true);
    Sprite* frame = addLayout(this, upcomingLayout, "image/live/frame_daily_time_0.png", 53, upcomingTitle,
                              upcomingCountdown);
    const char* picture = bellPicture(AppData::getInt(kTypeKey));
    bell = MenuItemImage::create(picture, picture, [this](Ref* sender) { onNotify(sender); });
    Menu* menu = Menu::create(bell, nullptr);
    menu->setPosition(62, 25);
    // The bell hangs on the upcoming frame and is hidden with it, so the startTime and title that
    // onNotify stores belong to the upcoming window.
    frame->addChild(menu, 3);
    addLayout(this, runningLayout, "image/live/frame_daily_time_1.png", 19, runningTitle, runningCountdown);
}

void NodeDailyEventTimer::setDailyEventData() {
    // Stamped before the choice, so that the update call at the end knows it was made in this
    // frame.
    choiceFrame_ = Director::getInstance()->getTotalFrames();
    choiceMade_ = true;
    choicePending_ = false;
    eventRow.clear();
    state = kNothing;

    DataMaster* master = DataMaster::getInstance();
    for (const Record& row : master->getEnableDailyEventDataByUserId()) {
        if (intOf(row, "TIME_TABLE") > 0) {
            eventRow = row;
            state = kRunning;
            break;
        }
    }
    if (state == kNothing) {
        Record next = master->getNextDailyTimeTableEventDataByUserId();
        if (!next.empty()) {
            eventRow = std::move(next);
            state = kUpcoming;
        }
    }

    upcomingLayout->setVisible(state == kUpcoming);
    runningLayout->setVisible(state == kRunning);
    if (state == kUpcoming) {
        startTime = localTodayAt(intOf(eventRow, "START_HOUR"), intOf(eventRow, "START_MINUTE"),
                                 intOf(eventRow, "START_DAY"));
        title = textOf(eventRow, "TITLE");
        upcomingTitle->setString(title + "開始まで");
    } else if (state == kRunning) {
        // The end is always taken as today's. A row still open at 21:00 with an end of 20:00 gives
        // -3600 seconds left, which update treats as already over.
        endTime = localTodayAt(intOf(eventRow, "END_HOUR"), intOf(eventRow, "END_MINUTE"), 0);
        runningTitle->setString(textOf(eventRow, "TITLE") + "終了まで");
    }
    // Fills in the countdown at once and catches a window that is already over.
    update(0);
}

void NodeDailyEventTimer::update(float) {
    // choiceMade_ keeps the initial choiceFrame_ of 0 from passing for a choice made in frame 0.
    const bool choseThisFrame = choiceMade_ && choiceFrame_ == Director::getInstance()->getTotalFrames();
    // With nothing pending the panel stays empty: no frame looks for a window again until
    // setDailyEventData is called from elsewhere, as onEnter does.
    if (state == kNothing) {
        // A choice that found its window already over is made again, once per frame.
        if (choicePending_ && !choseThisFrame) setDailyEventData();
        return;
    }
    const time_t target = state == kRunning ? endTime : startTime;
    const double remaining = static_cast<double>(target - Clock::now());
    if (remaining < 1) {
        state = kNothing;
        // Choosing again here could return the same finished window and call straight back into
        // update, forever. So both layouts are hidden and the choice waits for the next frame.
        if (choseThisFrame) {
            choicePending_ = true;
            upcomingLayout->setVisible(false);
            runningLayout->setVisible(false);
            return;
        }
        setDailyEventData();
        return;
    }
    Label* countdown = state == kRunning ? runningCountdown : upcomingCountdown;
    countdown->setString(Manager::getShortTimeFormat(remaining, 1));
}

void NodeDailyEventTimer::onNotify(Ref* sender) {
    Manager::playSE("se_btn_positive", true);
    btnEffect(dynamic_cast<Node*>(sender));
    const int stored = AppData::getInt(kTypeKey);
    const int choice = stored >= 3 ? 0 : stored + 1;
    AppData::setInt(kTypeKey, choice);
    // Choice 2 has already cleared the time and title when the cycle reaches 3 and 0, so those two
    // write neither.
    if (choice == 1) {
        AppData::setInt(kTimeKey, static_cast<int>(startTime));
        AppData::setString(kTitleKey, title);
    } else if (choice == 2) {
        AppData::setInt(kTimeKey, 0);
        AppData::setString(kTitleKey, "");
    }
    if (choice >= 1 && choice <= 3) DataUser::getInstance()->isLocalNotificationDisable = false;
    widgetpictures::setButtonPicture(bell, bellPicture(choice));
}
