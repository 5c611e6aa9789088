// LoginEventScene: one login stamp event (scene id 4). The login-event check has already counted
// today and put today's rewards into the present box; DataUser::loginEventResult names the event
// and the day. The scene shows the event's card of the current page with a stamp on every day the
// player logged in, stamps today with an animation, lists today's rewards in a pop-up, and its OK
// button (shown once the pop-up is closed) asks the check for the next open event: scene 4 again
// for that one, or home when there is none.
//
// The card (onEnter) walks the event's day table up to today: a row of a new page empties the
// page's rows, each day is placed once (its first row carries the stamp, later rows of the day
// only add rewards), and the background is the "BG" of the last row read (the first row after
// today, or the table's last row when today is its last day). A pending record of day 0, no row
// for today or a missing background go straight to endCheck.
#pragma once

#include <set>
#include <string>

#include "framework/Base.h"

namespace engine {
class Event;
class MenuItemImage;
class Sprite;
class Touch;
}  // namespace engine

class LoginEventScene : public Base {
public:
    // The reward pop-up's dimming layer.
    static constexpr int kGainPopTag = 99999993;
    // The phase once the reward pop-up has been closed.
    static constexpr int kPopClosed = 999;

    static engine::Scene* createScene();
    static LoginEventScene* create();

    ~LoginEventScene() override;
    bool init() override;
    void onEnter() override;

    void showGainPop();
    void endCheck();
    void setListener();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // Every event is ignored.
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    // ---- members ----
    int startId = 0;
    int day = 0;
    std::string title;
    int eventId = 0;
    int phase = 0;
    engine::Sprite* todayStamp = nullptr;
    RecordList todayRows;
    // The rows of the page that carry a stamp, with "IS_PAST".
    RecordList pageRows;
    engine::MenuItemImage* okButton = nullptr;

private:
    // The walk over the day table; false when there is no row for today.
    bool readDayTable(std::string& backgroundName);
    void runTodayStamp();
    void onGainPopOk();
    void onOk();
};
