// Songs, their title lists and the lists of title rows the player can choose now.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

constexpr int kCheckPlayMusicId = 9999;
// Fields a free-live list row may gain after its copy from the title table.
constexpr size_t kAddedFields = 4;

// The OPEN_ column of a weekday (0 Sunday .. 6 Saturday).
const char* openColumn(int weekday) {
    static const char* const kColumns[] = {"OPEN_SUN", "OPEN_MON", "OPEN_TUE", "OPEN_WED",
                                           "OPEN_THU", "OPEN_FRI", "OPEN_SAT"};
    return kColumns[(weekday % 7 + 7) % 7];
}

bool openToday(const Record& row, const std::tm& local) { return intOf(row, openColumn(local.tm_wday)) > 0; }

template <typename Rows>
Record firstTitle(Rows&& rows, int id, int level) {
    return firstByInt(std::forward<Rows>(rows), "ID", id, "LEVEL", level);
}

// The free-live title list is the downloaded table once the tutorial is far enough (and not for a
// check play), otherwise the packaged plain list.
bool serverTitleList() {
    const DataUser* user = DataUser::getInstance();
    return (user->isTutorialEnd || user->tutorialStep > 2) && !user->isCheckPlay;
}
constexpr const char* kTutorialTitles = "json/master_tutorial_title.json";

// A title row of the daily or an event list joined with the player's record of (ID, LEVEL); a
// song and difficulty the player has never played get their zero record written now.
RecordList joinWithPlayerRecords(RecordList rows) {
    DataUser* user = DataUser::getInstance();
    for (Record& row : rows) {
        row["IS_NEAREST"] = false;
        row["OPEN_RANK"] = 0;
        const int id = intOf(row, "ID");
        const int level = intOf(row, "LEVEL");
        const Record record = user->userMusic_get(id, level);
        if (intOf(record, "MUSIC_ID") == 0 && intOf(record, "DIFFICULTY") == 0) {
            Record zero;
            zero["MUSIC_ID"] = id;
            zero["DIFFICULTY"] = level;
            for (const char* key : {"PLAY_COUNT", "HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT",
                                    "MISSION_CLEAR", "OTHER"}) {
                zero[key] = "0";
            }
            user->userMusic_insert(zero);
        }
        row["PLAY_COUNT"] = intOf(record, "PLAY_COUNT");
    }
    return rows;
}

std::string format(const char* fmt, int a, int b = 0, int c = 0) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, a, b, c);
    return text;
}

}  // namespace

Record DataMaster::getMusic(int id) { return rowByInt("master_music.json", "ID", id); }

RecordList DataMaster::getAllMusicTitle() {
    RecordList packaged;
    return getAllMusicTitle(packaged);
}

const RecordList& DataMaster::getAllMusicTitle(RecordList& packaged) {
    if (serverTitleList()) return getJson_v2("master_title.json");
    packaged = getLocalJson(kTutorialTitles);
    return packaged;
}

const RecordList& DataMaster::getAllMusicTitleDaily() { return getJson_v2("master_title_daily.json"); }

RecordList DataMaster::getScoreEventTitle(int eventId) { return filterByInt(getScoreEventTitle(), "EVENT_ID", eventId); }

RecordList DataMaster::getTeamScoreEventTitle(int eventId) {
    return filterByInt(getTeamScoreEventTitle(), "EVENT_ID", eventId);
}

Record DataMaster::getMusicTitle(int id, int level) {
    if (serverTitleList()) return firstTitle(getJson_v2("master_title.json"), id, level);
    return firstTitle(getLocalJson(kTutorialTitles), id, level);
}

Record DataMaster::getMusicTitleDaily(int id, int level) { return firstTitle(getAllMusicTitleDaily(), id, level); }

Record DataMaster::getMusicTitleScoreEvent(int eventId, int id, int level) {
    return firstTitle(getScoreEventTitle(eventId), id, level);
}

Record DataMaster::getMusicTitleTeamScoreEvent(int eventId, int id, int level) {
    return firstTitle(getTeamScoreEventTitle(eventId), id, level);
}

Record DataMaster::getMusicTitleForLive(int liveType, int liveEventType, int eventDetailId, int id, int level) {
    if (liveType == 1) return getMusicTitleDaily(id, level);
    if (liveType != 2) return getMusicTitle(id, level);
    if (liveEventType == 1) return getMusicTitleScoreEvent(eventDetailId, id, level);
    if (liveEventType == 3) return getMusicTitleTeamScoreEvent(eventDetailId, id, level);
    return Record();
}

Record DataMaster::getTutorialSettings(int step, int subStep) {
    return firstByInt(getLocalJson("json/master_tutorial_settings.json"), "ID", step, "SUB_ID", subStep);
}

RecordList DataMaster::getMusicTitleCanSelect(bool favoritesOnly) {
    DataUser* user = DataUser::getInstance();
    RecordList packaged;
    const RecordList& titles = getAllMusicTitle(packaged);
    std::set<int> opened;
    for (const Record& r : user->userMusic_getOpened()) opened.insert(intOf(r, "MUSIC_ID"));
    std::set<int> favorites;
    for (const Record& r : user->userMusicInfo_get_is_favorite()) favorites.insert(intOf(r, "MUSIC_ID"));
    // One read of the song records; a pair without a record plays 0 times (the first record of a
    // pair counts).
    std::unordered_map<long long, int> playCount;
    {
        const RecordList records = user->userMusic_get();
        playCount.reserve(records.size());
        for (const Record& r : records)
            playCount.emplace(songLevelKey(intOf(r, "MUSIC_ID"), intOf(r, "DIFFICULTY")), intOf(r, "PLAY_COUNT"));
    }

    RecordList result;
    result.reserve(titles.size());
    for (const Record& title : titles) {
        const int id = intOf(title, "ID");
        if (favoritesOnly && !favorites.count(id)) continue;
        if (user->isTutorialEnd ? id == kCheckPlayMusicId : !opened.count(id)) continue;
        Record& row = result.emplace_back();
        // Room for the two fields added here and those the song lists add, so that none moves the
        // row's fields again.
        row.reserve(title.size() + kAddedFields);
        row = title;
        row["IS_NEAREST"] = false;
        auto count = playCount.find(songLevelKey(id, intOf(title, "LEVEL")));
        row["PLAY_COUNT"] = count == playCount.end() ? 0 : count->second;
    }
    return result;
}

RecordList DataMaster::getMusicTitleDailyCanSelect() {
    const std::tm local = engine::Clock::localTime(engine::Clock::now());
    return joinWithPlayerRecords(filterWhere(getAllMusicTitleDaily(), [&](const Record& r) {
        return openToday(r, local) || isInPeriod(r, 0);
    }));
}

RecordList DataMaster::getMusicTitleScoreEventCanSelect(int eventId) {
    return joinWithPlayerRecords(getScoreEventTitle(eventId));
}

RecordList DataMaster::getMusicTitleTeamScoreEventCanSelect(int eventId) {
    return joinWithPlayerRecords(getTeamScoreEventTitle(eventId));
}

std::string DataMaster::getDailyMusicLeftTime(const Record& row) {
    const time_t now = engine::Clock::now();
    const std::tm local = engine::Clock::localTime(now);
    if (openToday(row, local)) {
        // Open all day: it closes at the end of today.
        const int hours = std::max(0, 23 - local.tm_hour);
        const int minutes = std::max(0, 59 - local.tm_min);
        return hours >= 1 ? format("%d時間 %02d分", hours, minutes) : format("%02d分", minutes);
    }
    const long long left = static_cast<long long>(getPeriodTime(row, "END_", 0)) - now;
    if (left > 86400) {
        const long long days = left / 86400;
        const long long rest = left - days * 86400;
        return format("%d日 %d時間 %02d分", static_cast<int>(days), static_cast<int>(rest / 3600),
                      static_cast<int>(rest % 3600 / 60));
    }
    if (left > 3600) {
        return format("%d時間 %02d分", static_cast<int>(left / 3600), static_cast<int>(left % 3600 / 60));
    }
    return format("%d分", static_cast<int>(std::max(0LL, left / 60)));
}
