// Daily boost events: the player's group by the last digits of the player id, the events active
// now (date events by weekday or period, time-table events by the hour windows of the day's base
// id in a five-day rotation) and the next time-table window.
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Log.h"

using namespace masterquery;

namespace {

const char* openColumn(int weekday) {
    static const char* const kColumns[] = {"OPEN_SUN", "OPEN_MON", "OPEN_TUE", "OPEN_WED",
                                           "OPEN_THU", "OPEN_FRI", "OPEN_SAT"};
    return kColumns[(weekday % 7 + 7) % 7];
}

// The number in the last four characters of the player's USER_ID (leading digits, as atoi
// reads them); a shorter id is read whole.
int playerIdNumber() {
    const std::string userId = textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    const std::string tail = userId.size() > 4 ? userId.substr(userId.size() - 4) : userId;
    return std::atoi(tail.c_str());
}

// Today at the current second with the hour and minute replaced (hour 24 is the next midnight).
time_t todayAt(const std::tm& local, int hour, int minute) {
    std::tm t = local;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = 0;
    return engine::Clock::makeTime(t);
}

void writeWindow(Record& row, int startDay, const Record& window) {
    row["START_DAY"] = startDay;
    row["START_HOUR"] = intOf(window, "START_HOUR");
    row["START_MINUTE"] = intOf(window, "START_MINUTE");
    row["END_HOUR"] = intOf(window, "END_HOUR");
    row["END_MINUTE"] = intOf(window, "END_MINUTE");
}

// DailyEventType group: 1 experience, 2 coins, 3 items (three time tables), 4 rare drop; 0 none.
int groupOf(int type) {
    switch (type) {
        case 1: return 1;
        case 2: return 2;
        case 3:
        case 4:
        case 5: return 3;
        case 6: return 4;
        default: return 0;
    }
}

}  // namespace

const RecordList& DataMaster::getDailyEventData() { return getJson_v2("master_event_daily.json"); }

const RecordList& DataMaster::getDailyEventTimeTable() { return getJson_v2("master_time_table.json"); }

RecordList DataMaster::getDailyEventTimeTable(int id) { return filterByInt(getDailyEventTimeTable(), "ID", id); }

int DataMaster::getDailyEventBaseId(const Record& event, int dayOffset) {
    const long long sum =
        static_cast<long long>(Manager::getPastDayCountFrom1970()) + intOf(event, "TIME_TABLE") + dayOffset;
    const int id = static_cast<int>(((sum % 5) + 5) % 5) + 1;
    engine::log("baseId[%d]", id);
    return id;
}

RecordList DataMaster::getAllDailyEventDataByUserId() {
    const int number = playerIdNumber();
    return filterWhere(getDailyEventData(), [number](const Record& r) {
        const int div = intOf(r, "USER_DIV");
        return div != 0 && intOf(r, "USER_REST") == number % div;
    });
}

namespace {

// The events active now, one per group, in PRIORITY order; perSong limits them to one song.
RecordList activeEvents(DataMaster* master, bool perSong, int musicId, int musicType) {
    const time_t now = engine::Clock::now();
    const std::tm local = engine::Clock::localTime(now);
    RecordList rows = DataUser::getInstance()->sortData(master->getAllDailyEventDataByUserId(), "PRIORITY", true);
    bool taken[5] = {false, false, false, false, false};
    RecordList result;
    for (Record& row : rows) {
        if (perSong) {
            const int eventMusic = intOf(row, "MUSIC_ID");
            const int eventType = intOf(row, "MUSIC_TYPE");
            if (eventMusic != 0 && eventMusic != musicId) continue;
            if (eventType != -1 && eventType != musicType) continue;
        }
        bool active = false;
        if (intOf(row, "TIME_TABLE") >= 1) {
            for (const Record& window : master->getDailyEventTimeTable(DataMaster::getDailyEventBaseId(row, 0))) {
                const time_t start = todayAt(local, intOf(window, "START_HOUR"), intOf(window, "START_MINUTE"));
                const time_t end = todayAt(local, intOf(window, "END_HOUR"), intOf(window, "END_MINUTE"));
                if (start <= now && now < end) {
                    writeWindow(row, 0, window);  // overlapping windows: the last one stands
                    active = true;
                }
            }
        } else {
            active = intOf(row, openColumn(local.tm_wday)) > 0 || DataMaster::isInPeriod(row, 0);
        }
        const int group = groupOf(intOf(row, "TYPE"));
        if (!active || group == 0 || taken[group]) continue;
        taken[group] = true;
        result.push_back(std::move(row));
    }
    return result;
}

}  // namespace

RecordList DataMaster::getEnableDailyEventDataByUserId() { return activeEvents(this, false, 0, 0); }

RecordList DataMaster::getEnableDailyEventDataByUserIdAndMusicId(int musicId, int musicType) {
    return activeEvents(this, true, musicId, musicType);
}

Record DataMaster::getNextDailyTimeTableEventDataByUserId() {
    const time_t now = engine::Clock::now();
    const std::tm local = engine::Clock::localTime(now);
    for (Record& row : getAllDailyEventDataByUserId()) {
        if (intOf(row, "TIME_TABLE") < 1) continue;
        for (const Record& window : getDailyEventTimeTable(getDailyEventBaseId(row, 0))) {
            if (todayAt(local, intOf(window, "START_HOUR"), intOf(window, "START_MINUTE")) > now) {
                writeWindow(row, 0, window);
                return row;
            }
        }
        const RecordList tomorrow = getDailyEventTimeTable(getDailyEventBaseId(row, 1));
        if (!tomorrow.empty()) {
            writeWindow(row, 1, tomorrow.front());
            return row;
        }
    }
    return Record();
}
