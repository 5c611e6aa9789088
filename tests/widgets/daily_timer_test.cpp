// The daily event timer: which window it shows (running, upcoming, none), the countdown on wall
// clock time with its short form, the choice made again when a countdown ends (at most once a
// frame, so a window already over cannot recurse) and the bell's reminder settings.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "WidgetFixture.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "support/TimeHelpers.h"
#include "widgets/NodeDailyEventTimer.h"

namespace {

using namespace widgettest;
using nlohmann::json;
using testsupport::localAt;

// Counts the window choices.
class CountingTimer : public NodeDailyEventTimer {
public:
    // Replaces the virtual method, so choices made by the timer itself, on entry or from its
    // update, are counted as well.
    void setDailyEventData() override {
        ++choices;
        NodeDailyEventTimer::setDailyEventData();
    }
    int choices = 0;
};

// Runs the timer on a pinned wall clock that starts at noon. A test writes the master tables,
// enters the timer, moves the clock with at() or pin() and steps a frame so that the timer reacts.
// Stepping alone does not bring a window nearer.
class DailyTimerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Each bell choice has its own picture, because bellPicture() tells the choices apart by
        // resource name.
        for (const char* name : {"off", "on", "on2", "on3"})
            writePackaged(std::string("image/live/btn_push_") + name + ".png", 40, 40);
        writePackaged("image/live/frame_daily_time_0.png", 300, 60);
        writePackaged("image/live/frame_daily_time_1.png", 300, 60);
    }

    // A boost event of every player's group; TIME_TABLE 0 rows are open on Mondays (the pinned
    // day, 2024-04-01).
    static json event(int id, const std::string& title, int timeTable, int priority = 1) {
        // OPEN_MON is 1 only for time table 0. An event with time table 1 gets its opening hours
        // from the windows passed to writeEvents().
        return {{"ID", id},         {"TITLE", title},  {"TYPE", 1},         {"VALUE", 2},     {"PRIORITY", priority},
                {"TIME_TABLE", timeTable}, {"MUSIC_ID", 0}, {"MUSIC_TYPE", -1}, {"USER_DIV", 1}, {"USER_REST", 0},
                {"OPEN_MON", timeTable == 0 ? 1 : 0}};
    }
    // The same windows on every day of the five-day rotation.
    void writeEvents(const json& events, const std::vector<std::vector<int>>& windows) {
        json table = json::array();
        // Writes every window once for each rotation day, so the result does not depend on which
        // of the five applies to the pinned date. Two windows make ten rows, and an empty list
        // makes an empty table.
        for (int base = 1; base <= 5; ++base) {
            // The sub-number starts again at 1 for each day.
            int sub = 0;
            for (const auto& w : windows)
                table.push_back({{"ID", base}, {"SUB_ID", ++sub}, {"START_HOUR", w[0]}, {"START_MINUTE", w[1]},
                                 {"END_HOUR", w[2]}, {"END_MINUTE", w[3]}});
        }
        ASSERT_TRUE(content->writeTable("master_event_daily.json", events));
        ASSERT_TRUE(content->writeTable("master_time_table.json", table));
        // Dropped after both tables are written, so that the next choice reads the new rows. This
        // matters most when a test rewrites the tables while a timer is running.
        DataMaster::getInstance()->clearCache();
    }
    CountingTimer* enter() {
        auto* timer = engine::createWithInit<CountingTimer>();
        // The owner is set before the node is added, because the first window choice has been made
        // by the time addChild() returns.
        timer->ownerBase = layer;
        layer->addChild(timer, 2);
        return timer;
    }
    // Gives an empty string if the bell's normal image is not a sprite, so a comparison fails
    // instead of crashing.
    static std::string bellPicture(NodeDailyEventTimer* timer) {
        auto* sprite = dynamic_cast<engine::Sprite*>(timer->bell->getNormalImage());
        return sprite ? sprite->getResourceName() : "";
    }
    // Sets the time on the test day without running a frame; the timer notices it at the next
    // step.
    static void at(int hour, int minute, int second) { engine::Clock::pin(localAt(2024, 4, 1, hour, minute, second)); }
};

TEST_F(DailyTimerTest, NoWindowHidesBothLayoutsAndTheUpdateDoesNothing) {
    writeEvents(json::array({event(1, "coin", 0)}), {});
    CountingTimer* timer = enter();
    step(3);
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kNothing);
    EXPECT_FALSE(timer->upcomingLayout->isVisible());
    EXPECT_FALSE(timer->runningLayout->isVisible());
    // Only the choice on entry was made. Having no window at all does not lead to a new choice
    // each frame, unlike a window that is already over.
    EXPECT_EQ(timer->choices, 1);
}

TEST_F(DailyTimerTest, AnOpenEventWithoutTimeTableIsNotRunningTheNextWindowIsUpcoming) {
    // Event 1 is open all day but has no window, so it is passed over. Event 2 starts at 15:00,
    // three hours after the pinned noon.
    writeEvents(json::array({event(1, "always", 0), event(2, "exp", 1, 2)}), {{15, 0, 16, 0}});
    CountingTimer* timer = enter();
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kUpcoming);
    EXPECT_TRUE(timer->upcomingLayout->isVisible());
    EXPECT_FALSE(timer->runningLayout->isVisible());
    EXPECT_EQ(timer->upcomingTitle->getString(), "exp開始まで");
    EXPECT_EQ(timer->startTime, localAt(2024, 4, 1, 15, 0));
    EXPECT_EQ(timer->upcomingCountdown->getString(), "3時間0分");
}

TEST_F(DailyTimerTest, RunningWindowCountsDownToItsEnd) {
    // Noon lies inside this window, and its end is 90 minutes away.
    writeEvents(json::array({event(1, "coin", 1)}), {{11, 0, 13, 30}});
    CountingTimer* timer = enter();
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kRunning);
    EXPECT_TRUE(timer->runningLayout->isVisible());
    EXPECT_FALSE(timer->upcomingLayout->isVisible());
    EXPECT_EQ(timer->runningTitle->getString(), "coin終了まで");
    EXPECT_EQ(timer->endTime, localAt(2024, 4, 1, 13, 30));
    EXPECT_EQ(timer->runningCountdown->getString(), "1時間30分");
}

TEST_F(DailyTimerTest, TomorrowsWindowCountsDownToTomorrowLocalTime) {
    writeEvents(json::array({event(1, "exp", 1)}), {{9, 30, 10, 0}});
    CountingTimer* timer = enter();
    ASSERT_EQ(timer->state, NodeDailyEventTimer::kUpcoming);
    // START_DAY counts days from today. Today's window closed at 10:00, so the next start is
    // tomorrow: 12 hours to midnight plus 9 hours 30 make 21 hours 30.
    EXPECT_EQ(records::intOf(timer->eventRow, "START_DAY"), 1);
    EXPECT_EQ(timer->startTime, localAt(2024, 4, 2, 9, 30, 0));
    EXPECT_EQ(timer->upcomingCountdown->getString(), "21時間30分");
}

TEST_F(DailyTimerTest, ShortFormThresholdsAreStrict) {
    writeEvents(json::array({event(1, "exp", 1)}), {{13, 0, 14, 0}});
    CountingTimer* timer = enter();
    const time_t start = localAt(2024, 4, 1, 13, 0);
    struct Case {
        int remaining;
        const char* text;
    } cases[] = {{3601, "1時間0分"}, {3600, "60分"}, {61, "1分"}, {60, "0分"}, {1, "0分"}};
    for (const Case& c : cases) {
        // Pins the clock by the seconds left until the start; the step then refreshes the text.
        engine::Clock::pin(start - c.remaining);
        step(1);
        EXPECT_EQ(timer->upcomingCountdown->getString(), c.text) << c.remaining;
    }
}

TEST_F(DailyTimerTest, UnderOneSecondLeftChoosesAgainInTheSameFrame) {
    // At noon the first window has one minute left, and the second follows at 15:00.
    writeEvents(json::array({event(1, "coin", 1)}), {{11, 0, 12, 1}, {15, 0, 16, 0}});
    CountingTimer* timer = enter();
    step(1);
    ASSERT_EQ(timer->state, NodeDailyEventTimer::kRunning);
    EXPECT_EQ(timer->runningCountdown->getString(), "0分");  // 60 s left

    // Exactly at the end nothing is left to count, and a single frame must both notice this and
    // show the next window.
    at(12, 1, 0);
    step(1);
    // One choice on entry and one now. A third would mean that the timer chose twice in the same
    // frame.
    EXPECT_EQ(timer->choices, 2);
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kUpcoming);
    EXPECT_TRUE(timer->upcomingLayout->isVisible());
    EXPECT_FALSE(timer->runningLayout->isVisible());
    EXPECT_EQ(timer->upcomingCountdown->getString(), "2時間59分");

    // The upcoming window's start turns it into the running one, again in one frame.
    at(15, 0, 0);
    step(1);
    EXPECT_EQ(timer->choices, 3);
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kRunning);
    // The whole window of 3600 seconds remains, which the strict threshold shows as 60 minutes.
    EXPECT_EQ(timer->runningCountdown->getString(), "60分");
    EXPECT_EQ(timer->endTime, localAt(2024, 4, 1, 16, 0));
}

TEST_F(DailyTimerTest, AWindowAlreadyOverShowsNothingAndIsChosenOnceEachLaterFrame) {
    // Tomorrow's first window is taken whatever its hour: -30 lies before now.
    writeEvents(json::array({event(1, "broken", 1)}), {{-30, 0, -29, 0}});
    // Hour -30 of tomorrow is 18:00 on March 31, so the countdown is below zero as soon as the
    // window is chosen.
    CountingTimer* timer = enter();
    EXPECT_EQ(timer->choices, 1);
    EXPECT_FALSE(timer->upcomingLayout->isVisible());
    EXPECT_FALSE(timer->runningLayout->isVisible());
    step(1);  // the frame of the entry: no second choice in it
    // The count is read here instead of being fixed, since the test is about its growth: three
    // frames must add exactly three choices.
    const int afterEntry = timer->choices;
    step(3);
    EXPECT_EQ(timer->choices, afterEntry + 3);
    // The state reads as nothing to show, yet the timer keeps choosing, which is how it finds the
    // corrected table below.
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kNothing);
    EXPECT_FALSE(timer->upcomingLayout->isVisible());
    EXPECT_FALSE(timer->runningLayout->isVisible());

    // Mended master data is picked up by the next frame's choice.
    writeEvents(json::array({event(1, "mended", 1)}), {{15, 0, 16, 0}});
    // writeEvents() has cleared the cache, so one frame is enough to pick up the new window.
    step(1);
    EXPECT_EQ(timer->state, NodeDailyEventTimer::kUpcoming);
    EXPECT_TRUE(timer->upcomingLayout->isVisible());
}

TEST_F(DailyTimerTest, BellCyclesTheChoiceAndItsStoredSettings) {
    writeEvents(json::array({event(1, "exp", 1)}), {{15, 0, 16, 0}});
    CountingTimer* timer = enter();
    ASSERT_EQ(timer->state, NodeDailyEventTimer::kUpcoming);
    EXPECT_EQ(bellPicture(timer), "image/live/btn_push_off.png");
    const int start = static_cast<int>(localAt(2024, 4, 1, 15, 0));
    // What each press must leave behind. Choice 1 stores the start and title of the shown window,
    // 2 clears both, and the fourth press wraps round to 0.
    struct Press {
        int choice, time;
        const char* title;
        const char* picture;
    } presses[] = {
        {1, start, "exp", "image/live/btn_push_on.png"},
        {2, 0, "", "image/live/btn_push_on2.png"},
        {3, 0, "", "image/live/btn_push_on3.png"},
        {0, 0, "", "image/live/btn_push_off.png"},
    };
    for (const Press& p : presses) {
        // Set again before each press, so that a false value afterwards can only come from that
        // press. It must still be true at choice 0.
        du()->isLocalNotificationDisable = true;
        step(12);  // the press effect of the last press has run
        // Taps the bell at its place on the screen, so this also covers the route from touch to
        // handler, which the tests calling onNotify() leave out.
        tap(62, 25);
        EXPECT_EQ(AppData::getInt("dailyEventNotificationType"), p.choice);
        EXPECT_EQ(AppData::getInt("dailyEventNotificationTime"), p.time) << p.choice;
        EXPECT_EQ(AppData::getString("dailyEventNotificationTitle"), p.title) << p.choice;
        EXPECT_EQ(bellPicture(timer), p.picture);
        EXPECT_EQ(du()->isLocalNotificationDisable, p.choice == 0) << p.choice;
    }
    EXPECT_EQ(soundCount("se_btn_positive"), 4);
}

TEST_F(DailyTimerTest, ThreeLeavesTimeAndTitleAsTheyAre) {
    writeEvents(json::array({event(1, "exp", 1)}), {{15, 0, 16, 0}});
    AppData::setInt("dailyEventNotificationType", 2);
    // Values that a press would not write itself. In the cycle above, time and title were already
    // empty on reaching 3, so clearing them could not be told from leaving them.
    AppData::setInt("dailyEventNotificationTime", 12345);
    AppData::setString("dailyEventNotificationTitle", "kept");
    CountingTimer* timer = enter();
    EXPECT_EQ(bellPicture(timer), "image/live/btn_push_on2.png");
    timer->onNotify(timer->bell);
    EXPECT_EQ(AppData::getInt("dailyEventNotificationType"), 3);
    EXPECT_EQ(AppData::getInt("dailyEventNotificationTime"), 12345);
    EXPECT_EQ(AppData::getString("dailyEventNotificationTitle"), "kept");
}

TEST_F(DailyTimerTest, AStoredSevenShowsOffAndTheNextPressStoresZero) {
    writeEvents(json::array({event(1, "exp", 1)}), {{15, 0, 16, 0}});
    // Choices run from 0 to 3, so 7 is outside the range.
    AppData::setInt("dailyEventNotificationType", 7);
    CountingTimer* timer = enter();
    EXPECT_EQ(bellPicture(timer), "image/live/btn_push_off.png");
    du()->isLocalNotificationDisable = true;
    timer->onNotify(timer->bell);
    // The result is 0, not 8, and also not 1 as it would be after a stored 0: the press brings the
    // value back into range although the bell already looked off.
    EXPECT_EQ(AppData::getInt("dailyEventNotificationType"), 0);
    EXPECT_TRUE(du()->isLocalNotificationDisable);
    EXPECT_EQ(bellPicture(timer), "image/live/btn_push_off.png");
}

TEST_F(DailyTimerTest, EnteringWithChoiceZeroResetsAPastReminder) {
    writeEvents(json::array({event(1, "exp", 1)}), {{15, 0, 16, 0}});
    const int now = static_cast<int>(engine::Clock::now());
    struct Case {
        int type, time;
        bool reset;
    } cases[] = {{0, 0, true}, {0, now, true}, {0, now - 60, true}, {0, now + 60, false}, {1, now - 60, false}};
    for (const Case& c : cases) {
        AppData::setInt("dailyEventNotificationType", c.type);
        AppData::setInt("dailyEventNotificationTime", c.time);
        AppData::setString("dailyEventNotificationTitle", "t");
        // Starts as true so that a reset shows as false.
        AppData::setBool("isDailyEventNotification", true);
        // The settings must be stored before this call, because the reset happens while the timer
        // enters.
        CountingTimer* timer = enter();
        EXPECT_EQ(AppData::getBool("isDailyEventNotification"), !c.reset) << c.type << " " << c.time;
        EXPECT_EQ(AppData::getInt("dailyEventNotificationTime"), c.reset ? 0 : c.time);
        EXPECT_EQ(AppData::getString("dailyEventNotificationTitle"), c.reset ? "" : "t");
        // The choice itself is left alone in both outcomes.
        EXPECT_EQ(AppData::getInt("dailyEventNotificationType"), c.type);
        // Each case needs a timer that enters afresh, so the previous one is taken out.
        timer->removeFromParent();
    }
}

}  // namespace
