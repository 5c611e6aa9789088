// The login check at the start of play: on the first check of a calendar day (and on the day the
// tutorial ends) it clears the daily records, runs the weekly, event-mission and personal-story
// checks, resets the special songs and the continue items, counts the day and the streak and puts
// the daily and continued-login bonuses into the present box.
#include <string>

#include "app/AppData.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserDay.h"
#include "data/user/UserRows.h"
#include "platform/Log.h"

using userrows::intOf;

namespace {

constexpr int kTimingCheckSong = 9999;
constexpr int kDailySongs = 1;
constexpr int kDailyMissions = 0;
constexpr int kContinueItem = 1001;  // offered by the live's continue pop-up
constexpr int kContinueItemStock = 3;
constexpr int kStreakBreakSeconds = 86401;  // a whole day or more skipped
constexpr int kTutorialLastStep = 9;

std::string textOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? std::string() : it->second.asString();
}

void track(const char* command, const char* text) { NativeLauncher::nativeLaunch(command, text, "", "", 0, 0, 0); }

// A bonus row of the master data as a present of the given event.
Record bonusPresent(const Record& bonus, const char* event, int now) {
    Record present;
    present["EVENT"] = event;
    present["EVENT_ID"] = intOf(bonus, "ID");
    userrows::setPresentItem(present, bonus);
    present["STATUS"] = 0;
    present["SYSTEM_FIRST_TIME"] = now;
    present["SYSTEM_ACCESS_TIME"] = now;
    return present;
}

}  // namespace

Record DataUser::loginCheck() {
    userdb::Batch batch;  // the whole of a new day's work together
    Record result = userrows::dayCheckResult(true);

    const Record status = userInfo_get();
    const int lastLoginTime = intOf(status, "LAST_LOGIN_TIME");
    const int lastLoginDay = intOf(status, "LAST_LOGIN_DAY");
    const int streak = intOf(status, "LOGIN_CONTINUE_COUNT");
    const int longest = intOf(status, "LOGIN_CONTINUE_COUNT_MAX");
    const int midnight = static_cast<int>(userday::todayMidnight());

    // The day the tutorial ends always counts as a new day. Its end is taken (and told) only
    // with the day's work stored, so a check that is tried again ends it then.
    const bool endsTutorial = !isTutorialEnd && tutorialStep == kTutorialLastStep;
    const int stepBefore = tutorialStep, subStepBefore = tutorialSubStep;
    if (endsTutorial) {
        isTutorialEnd = true;  // the grants below count by the ended tutorial's caps
        tutorialStep = -1;
        tutorialSubStep = -1;
        userMusic_delete(userMusic_get(kTimingCheckSong, 1));
    } else if (midnight <= lastLoginTime) {
        result["DAY"] = lastLoginDay;
        return result;
    }

    const int now = userrows::nowSeconds();
    userMusic_delete_by_type(kDailySongs);
    userMissionHistory_delete(kDailyMissions, 0);
    weeklyMissonLoginCheck();
    eventMissonLoginCheck();
    personalStoryLoginCheck();
    userGuestHistory_delete();

    userDailySpecialData_delete();
    for (Record pick : userDailySpecialData_get()) {
        pick["PLAY"] = intOf(pick, "STATUS");
        pick["SYSTEM_ACCESS_TIME"] = now;
        userDailySpecialData_update(pick);
    }

    const Record item = userItem_get(kContinueItem);
    addSubItem(kContinueItem, item.empty() ? kContinueItemStock : kContinueItemStock - intOf(item, "ITEM_NUM"));

    result["is_new"] = true;
    const long long diff = static_cast<long long>(midnight) - lastLoginTime;
    const int newStreak = diff >= kStreakBreakSeconds ? 1 : streak + 1;
    const int newLongest = longest > newStreak ? longest : newStreak;
    const int day = lastLoginDay + 1;
    result["DAY"] = day;

    DataMaster* master = DataMaster::getInstance();
    const Record loginBonus = master->getLoginBonus(day);
    if (!loginBonus.empty()) {
        userPresent_insert(bonusPresent(loginBonus, "LOGIN", now));
        result["is_login"] = true;
        result["ITEM_TYPE"] = textOf(loginBonus, "ITEM_TYPE");
        result["ITEM_ID"] = textOf(loginBonus, "ITEM_ID");
        result["ITEM_NUM"] = textOf(loginBonus, "ITEM_NUM");
    }
    const Record continueBonus = master->getContinueLoginBonus(newStreak);
    if (!continueBonus.empty()) {
        userPresent_insert(bonusPresent(continueBonus, "CONTINUE", now));
        result["is_continue_login"] = true;
        result["CONTINUE_DAY"] = textOf(continueBonus, "DAY");
        result["CONTINUE_ITEM_TYPE"] = textOf(continueBonus, "ITEM_TYPE");
        result["CONTINUE_ITEM_ID"] = textOf(continueBonus, "ITEM_ID");
        result["CONTINUE_ITEM_NUM"] = textOf(continueBonus, "ITEM_NUM");
    }

    // Read again: the work above may have saved the status row (the balances) in between.
    Record row = userInfo_get();
    if (!row.empty()) {
        row["LAST_LOGIN_TIME"] = midnight;
        row["LAST_LOGIN_DAY"] = day;
        row["LOGIN_CONTINUE_COUNT"] = newStreak;
        row["LOGIN_CONTINUE_COUNT_MAX"] = newLongest;
        userInfo_update(row);
    }
    if (!batch.commit()) {
        // Nothing of the day is stored: no bonus is shown as given, and the check may run again.
        setUserStatus();
        if (endsTutorial) {
            isTutorialEnd = false;
            tutorialStep = stepBefore;
            tutorialSubStep = subStepBefore;
        }
        engine::log("the login check: the player data was not stored");
        Record refused = userrows::dayCheckResult(false);
        refused["DAY"] = lastLoginDay;
        return refused;
    }
    if (endsTutorial) {
        NativeLauncher::nativeLaunch("onTrackEvent", "tutorial", "finish", "", 0, 0, 0);
        AppData::setBool("isTutorialEnd", true);
        if (!AppData::getBool("isTutorialTrackSend")) {
            AppData::setBool("isTutorialTrackSend", true);
            track("onSimplePartytrack", "tutorial");
            track("onAdbrixtrack", "tutorial");
            track("onAppsFlyer", "onTutorialEnd");
        }
    }
    track("onAppsFlyer", "onLogin");
    return result;
}
