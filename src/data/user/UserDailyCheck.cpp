// The per-period checks: the weekly, event-mission and personal-story checks of each new day, the
// daily login checks of score events and team score events, and the event-story day opening.
// Days change at 00:00 local time, weeks at Monday 00:00.
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserDay.h"
#include "data/user/UserRows.h"
#include "platform/Log.h"
#include "platform/Clock.h"

using userrows::intOf;

namespace {

constexpr int kWeeklySongs = 2;
constexpr int kEventSongs = 3;
constexpr int kWeeklyMissions = 1;
// Compared with the distance between two midnights. A login on the next 24-hour day gives 86400,
// just below the limit, and the streak goes on; one missed day gives 172800 and the streak
// restarts at 1.
constexpr int kStreakBreakSeconds = 86401;  // a whole day or more skipped

std::string textOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second.asString();
}

// The shared day count of the two point-event checks.
Record pointEventLoginCheck(DataUser* du, int eventId, Record (DataUser::*read)(int), void (DataUser::*write)(Record),
                            Record (DataMaster::*masterRow)(int)) {
    userdb::Batch batch;  // the join reward and the day counted together
    Record result = userrows::dayCheckResult(true);

    // The member pointers choose the tables, so score events and team score events share these
    // steps while each keeps its own history.
    Record history = (du->*read)(eventId);
    const int lastTime = intOf(history, "LAST_LOGIN_TIME");
    const int lastDay = intOf(history, "LAST_LOGIN_DAY");
    int streak = intOf(history, "LOGIN_CONTINUE_COUNT");
    const int midnight = static_cast<int>(userday::todayMidnight());
    // The stored time is the midnight of the last counted day, so this holds for the rest of that
    // day and repeated checks grant nothing more. A last day of 0 means no day was counted yet,
    // and the check goes on whatever the time says.
    if (lastDay != 0 && midnight <= lastTime) {
        result["DAY"] = lastDay;
        return result;
    }

    result["is_new"] = true;
    const long long diff = static_cast<long long>(midnight) - lastTime;
    // On a first login the stored time is normally 0, which makes the difference huge and starts
    // the streak at 1.
    streak = diff >= kStreakBreakSeconds ? 1 : streak + 1;
    // The day number counts logins and is not reset by a gap: after day 4 and a missed day, the
    // next login is day 5 with a streak of 1.
    const int day = lastDay + 1;
    result["DAY"] = day;

    const int now = userrows::nowSeconds();
    // The event on screen: the screens pass the same id as the argument.
    const Record event = (DataMaster::getInstance()->*masterRow)(du->liveEventDetailId);
    const int type = intOf(event, "JOIN_ITEM_TYPE");
    const int id = intOf(event, "JOIN_ITEM_ID");
    const int num = intOf(event, "JOIN_ITEM_NUM");
    du->addItemByType(type, id, num, now);
    result["JOIN_ITEM_TITLE"] = textOf(event, "JOIN_ITEM_TITLE");
    result["JOIN_ITEM_TYPE"] = type;
    result["JOIN_ITEM_ID"] = id;
    result["JOIN_ITEM_NUM"] = num;

    // Midnight is stored instead of the current time, so the next difference spans whole days and
    // does not depend on the hour of login.
    history["LAST_LOGIN_TIME"] = midnight;
    history["LAST_LOGIN_DAY"] = day;
    history["LOGIN_CONTINUE_COUNT"] = streak;
    history["SYSTEM_ACCESS_TIME"] = now;
    (du->*write)(history);
    if (!batch.commit()) {
        // Neither the day nor its reward is stored: nothing is shown as given.
        du->setUserStatus();
        engine::log("the point event's login check: the player data was not stored");
        Record refused = userrows::dayCheckResult(false);
        // Reports the day number from before this check, as the new one did not reach storage.
        refused["DAY"] = lastDay;
        return refused;
    }
    return result;
}

}  // namespace

void DataUser::weeklyMissonLoginCheck() {
    userdb::Batch batch;  // a new week's clearing and its count together
    Record info = userMissionSubInfo_get();
    const int now = userrows::nowSeconds();
    int count = intOf(info, "WEEKLAY_LOGIN_COUNT");
    int last = intOf(info, "WEEKLY_ACCESS_TIME");
    // A player without a recorded access starts from now: the next week start then lies ahead,
    // nothing is cleared, and the count becomes 1.
    if (last == 0) {
        count = 0;
        last = now;
    }
    // Measured from the last access, so a gap of several weeks still clears once. Last seen on
    // Wednesday, a login from the following Monday 00:00 on starts a new week.
    const bool newWeek = now >= userday::nextWeekStart(last);
    if (newWeek) {
        userMusic_delete_by_type(kWeeklySongs);
        userMissionHistory_delete(kWeeklyMissions, 0);
        // This login is already the first of the new week, hence 1 and not 0.
        info["WEEKLAY_LOGIN_COUNT"] = 1;
    } else {
        info["WEEKLAY_LOGIN_COUNT"] = count + 1;
    }
    info["WEEKLY_ACCESS_TIME"] = now;
    userMissionSubInfo_update(info);
    if (newWeek) userDailySpecialData_deleteWeekly();
}

void DataUser::eventMissonLoginCheck() {
    userdb::Batch batch;
    Record info = userMissionSubInfo_get();
    const Record event = DataMaster::getInstance()->getOpenEventMissionData();
    // With no event open the songs go and the stored event is zeroed. The zero access time makes
    // the next event start afresh, even if it carries the same id as before.
    if (event.empty()) {
        userMusic_delete_by_type(kEventSongs);
        info["EVENT_ID"] = 0;
        info["EVENT_ID_LOGIN_COUNT"] = 0;
        info["EVENT_ACCESS_TIME"] = 0;
    } else {
        const int id = intOf(event, "ID");
        int count = intOf(info, "EVENT_ID_LOGIN_COUNT");
        // A different event, or one met after a pause, drops the old event's songs and restarts
        // the count, so this login is stored as 1.
        if (intOf(info, "EVENT_ACCESS_TIME") == 0 || intOf(info, "EVENT_ID") != id) {
            userMusic_delete_by_type(kEventSongs);
            count = 0;
        }
        info["EVENT_ID"] = id;
        info["EVENT_ID_LOGIN_COUNT"] = count + 1;
        info["EVENT_ACCESS_TIME"] = userrows::nowSeconds();
    }
    userMissionSubInfo_update(info);
}

void DataUser::personalStoryLoginCheck() {
    userdb::Batch batch;  // each day counted with the stage it opens
    DataMaster* master = DataMaster::getInstance();
    for (const Record& campaign : master->getPersonalStoryDayOpen()) {
        Record counter = userPersonalStoryLogin_get(intOf(campaign, "ID"));
        // Each call adds a day without looking at the date, so the caller must run this once per
        // new day; a second run would open stages early.
        const int day = intOf(counter, "LAST_LOGIN_DAY") + 1;
        counter["LAST_LOGIN_DAY"] = day;
        userPersonalStoryLogin_update(counter);

        const int openId = master->getDayOpenDetailOpenId(intOf(campaign, "ID"), day);
        // No stage belongs to this day; the day just counted stays stored.
        if (openId == 0) continue;
        const Record story = master->getPersonalStory(openId);
        const int girl = intOf(story, "GIRL");
        const int stage = intOf(story, "STAGE");
        // Only a status of -1 leads to the insert. A stage that already has another status is left
        // alone, so its progress is not set back to 0.
        if (intOf(userPersonalStoryStatus_get(girl, stage), "STATUS") != -1) continue;
        const std::string now = std::to_string(userrows::nowSeconds());
        Record status;
        status["STORY_ID"] = girl;
        status["STAGE_ID"] = stage;
        status["STATUS"] = 0;
        status["SYSTEM_FIRST_TIME"] = now;
        status["SYSTEM_ACCESS_TIME"] = now;
        userPersonalStoryStatus_insert(status);
        // Keeps the first story opened; later campaigns in the loop still store their stages but
        // do not replace it.
        if (openedPersonalStory.empty()) openedPersonalStory = story;
    }
}

Record DataUser::scoreEventLoginCheck(int eventId) {
    return pointEventLoginCheck(this, eventId, &DataUser::userScoreEventHistory_get,
                                &DataUser::userScoreEventHistory_update, &DataMaster::getScoreEvent);
}

Record DataUser::teamScoreEventLoginCheck(int eventId) {
    return pointEventLoginCheck(this, eventId, &DataUser::userTeamScoreEventHistory_get,
                                &DataUser::userTeamScoreEventHistory_update, &DataMaster::getTeamScoreEvent);
}

void DataUser::eventStoryOpenCheck() {
    userdb::Batch batch;  // each day counted with the stage it opens
    DataMaster* master = DataMaster::getInstance();
    const int midnight = static_cast<int>(userday::todayMidnight());
    for (const Record& campaign : master->getEventStoryDayOpen()) {
        Record counter = userEventStoryLogin_get(intOf(campaign, "ID"));
        int day = intOf(counter, "LAST_LOGIN_DAY");
        // Unlike the personal-story check, this one compares dates itself: the access time is
        // moved to now when a day is counted, so further calls on the same day leave the counter
        // alone.
        if (intOf(counter, "SYSTEM_ACCESS_TIME") < midnight) {
            day += 1;
            counter["LAST_LOGIN_DAY"] = day;
            counter["SYSTEM_ACCESS_TIME"] = userrows::nowSeconds();
            userEventStoryLogin_update(counter);
        }

        // Looked up even when no day was added, so the stage of the current day is still opened if
        // its status is missing. The status test below keeps repeated calls from inserting it
        // twice.
        const int openId = master->getEventDayOpenDetailOpenId(intOf(campaign, "ID"), day);
        if (openId == 0) continue;
        const Record story = master->getEventStory(openId);
        const int event = intOf(story, "EVENT_ID");
        const int stage = intOf(story, "STAGE");
        if (intOf(userEventStoryStatus_get(event, stage), "STATUS") != -1) continue;
        const std::string now = std::to_string(userrows::nowSeconds());
        Record status;
        status["EVENT_ID"] = event;
        status["STAGE_ID"] = stage;
        status["STATUS"] = 0;
        status["SYSTEM_FIRST_TIME"] = now;
        status["SYSTEM_ACCESS_TIME"] = now;
        userEventStoryStatus_insert(status);
        if (openedEventStory.empty()) openedEventStory = story;
    }
}
