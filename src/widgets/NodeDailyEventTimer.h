// NodeDailyEventTimer: the daily boost-event panel of the song select. It shows how long the open
// time-table window still runs ("<title>終了まで", state 2) or how long until the next one starts
// ("<title>開始まで", state 1), counting down on wall-clock time in the short form of
// Manager::getShortTimeFormat type 1, and carries the bell that cycles the player's reminder
// choice for these windows (upcoming layout only).
//
// The window: the first open boost event with a "TIME_TABLE" above 0
// (DataMaster::getEnableDailyEventDataByUserId) runs until today's "END_HOUR":"END_MINUTE":00;
// else the next window (DataMaster::getNextDailyTimeTableEventDataByUserId) starts at today's
// "START_HOUR":"START_MINUTE":00 plus "START_DAY" days, local time; else nothing shows.
// When less than a second is left the window is chosen again in the same frame, so an ending
// window gives way to the next and a starting one turns into a running one. A choice is made at
// most once per frame: a chosen window that is already over (a time-table hour out of range, a
// local time that occurs twice at a daylight-saving change) shows nothing, and the next frame
// chooses again.
//
// Stored settings (AppData): "dailyEventNotificationType" (0 off, 1 remind once of the upcoming
// window, 2 the windows of the next five days, 3 the same without the night ones),
// "dailyEventNotificationTime" and "dailyEventNotificationTitle" (choice 1's window), and
// "isDailyEventNotification". The bell goes 0 -> 1 -> 2 -> 3 -> 0 (any stored value of 3 or more
// gives 0): choice 1 stores the upcoming start and title, 2 clears them, 3 and 0 leave them;
// choices 1 to 3 clear the in-memory DataUser::isLocalNotificationDisable. The notifications are
// built from these settings by the frame's background step; this panel only writes them.
// Entering with choice 0 and a stored time of now or earlier resets the four settings.
#pragma once

#include <ctime>
#include <string>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Label;
class Layer;
class MenuItemImage;
}  // namespace engine

class NodeDailyEventTimer : public BaseNode {
public:
    enum State { kNothing = 0, kUpcoming = 1, kRunning = 2 };

    static NodeDailyEventTimer* createWithParent(Base* owner);

    void onEnter() override;
    void update(float dt) override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    // Chooses the state and the window, then refreshes the countdown once.
    virtual void setDailyEventData();
    // The bell.
    void onNotify(engine::Ref* sender);

    // The bell picture of a stored choice ("off" for any value but 1 to 3).
    static const char* bellPicture(int choice);

    // ---- members ----
    int state = kNothing;
    Record eventRow;
    time_t startTime = 0;
    time_t endTime = 0;
    std::string title;
    engine::Layer* upcomingLayout = nullptr;
    engine::Layer* runningLayout = nullptr;
    engine::Label* upcomingTitle = nullptr;
    engine::Label* upcomingCountdown = nullptr;
    engine::Label* runningTitle = nullptr;
    engine::Label* runningCountdown = nullptr;
    engine::MenuItemImage* bell = nullptr;

private:
    // The frame of the last choice, and a choice left for the next frame.
    unsigned int choiceFrame_ = 0;
    bool choiceMade_ = false;
    bool choicePending_ = false;
};
