// Stories (main, personal, event) with their day-open campaigns, idols, groups and the small
// lookup tables of the story, profile and card screens.
#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using namespace masterquery;

namespace {

// The script table a stage row names; none for a stage that does not exist.
RecordList scriptTable(const Record& stage) {
    const std::string name = textOf(stage, "STORY_CSV");
    if (name.empty()) return RecordList();
    return DataMaster::getInstance()->getJson_v2("master_" + name + ".json");
}

// Local time of a campaign's date (and, withTime, its hour and minute), daylight saving off.
time_t campaignTime(const Record& row, const std::string& prefix, bool withTime) {
    Record fields;
    for (const char* f : {"YEAR", "MONTH", "DAY"}) fields[prefix + f] = intOf(row, prefix + f);
    fields[prefix + "HOUR"] = withTime ? intOf(row, prefix + "HOUR") : 0;
    fields[prefix + "MINUTE"] = withTime ? intOf(row, prefix + "MINUTE") : 0;
    return DataMaster::getPeriodTime(fields, prefix, 0);
}

// Open campaigns: started, not over (an end date with a 0 field means no end) and within the
// player's rank.
RecordList openCampaigns(const RecordList& rows, bool withTime) {
    const time_t now = engine::Clock::now();
    const int rank = DataUser::getInstance()->userRank;
    return filterWhere(rows, [&](const Record& r) {
        const time_t start = campaignTime(r, "START_", withTime);
        const bool hasEnd = intOf(r, "FIN_YEAR") != 0 && intOf(r, "FIN_MONTH") != 0 && intOf(r, "FIN_DAY") != 0;
        const bool over = hasEnd && now >= campaignTime(r, "FIN_", withTime);
        return !over && start <= now && rank >= intOf(r, "RANK");
    });
}

// The rows ordered by the byte order of PHONETIC (a text that is the start of another first). Rows
// that share a reading keep their file order; each row appears once (readings are meant to be
// distinct, but a repeated one must neither repeat one idol nor drop another from the list).
RecordList orderByReading(const RecordList& rows) {
    std::vector<std::pair<std::string, size_t>> keyed;
    keyed.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) keyed.emplace_back(textOf(rows[i], "PHONETIC"), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    RecordList out;
    out.reserve(rows.size());
    for (const auto& entry : keyed) out.push_back(rows[entry.second]);
    return out;
}

}  // namespace

// ------------------------------------------------------------------------------ main story

const RecordList& DataMaster::getMainStory() { return getJson_v2("master_main_story.json"); }

Record DataMaster::getMainStory(int story, int stage) { return firstByInt(getMainStory(), "STORY", story, "STAGE", stage); }

Record DataMaster::getNextMainStory(int story, int stage) {
    const RecordList& rows = getMainStory();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (intOf(rows[i], "STORY") == story && intOf(rows[i], "STAGE") == stage) {
            return i + 1 < rows.size() ? rows[i + 1] : rows[i];
        }
    }
    return Record();
}

RecordList DataMaster::getMainStoryList(int story, int lastStage) {
    DataUser* user = DataUser::getInstance();
    RecordList result;
    for (const Record& row : getMainStory()) {
        if (intOf(row, "STORY") != story || intOf(row, "STAGE") > lastStage) continue;
        // Only the stages the list can keep are asked for: one database read each.
        const int status = intOf(user->userMainStoryStatus_get(story, intOf(row, "STAGE")), "STATUS");
        if (status == -1) continue;
        result.push_back(row);
        result.back()["STATUS"] = status;
    }
    return result;
}

RecordList DataMaster::getMainStoryDetail(int story, int stage) { return scriptTable(getMainStory(story, stage)); }

RecordList DataMaster::getChapterTitle(int story) {
    // Every chapter reached so far, in file order, and the first one above the story shown
    // disabled; later chapters above it are left out (the rows need not be sorted).
    RecordList result;
    bool nextShown = false;
    for (const Record& row : getJson_v2("master_main_chapter.json")) {
        const bool reached = intOf(row, "STORY") <= story;
        if (!reached && nextShown) continue;
        nextShown = nextShown || !reached;
        result.push_back(row);
        result.back()["IS_ENABLE"] = reached;
    }
    return result;
}

// -------------------------------------------------------------------------- personal story

const RecordList& DataMaster::getPersonalStory() { return getJson_v2("master_personal_story.json"); }

Record DataMaster::getPersonalStory(int id) { return rowByInt("master_personal_story.json", "ID", id); }

Record DataMaster::getPersonalStory(int girlId, int stage) {
    return firstByInt(getPersonalStory(), "GIRL", girlId, "STAGE", stage);
}

RecordList DataMaster::getPersonalStoryList(int girlId) { return filterByInt(getPersonalStory(), "GIRL", girlId); }

RecordList DataMaster::getPersonalStoryDetail(int girlId, int stage) {
    return scriptTable(getPersonalStory(girlId, stage));
}

const RecordList& DataMaster::getPersonalChapterTitle() { return getGirlList(); }

// ----------------------------------------------------------------------------- event story

const RecordList& DataMaster::getEventStory() { return getJson_v2("master_event_story.json"); }

Record DataMaster::getEventStory(int id) { return rowByInt("master_event_story.json", "ID", id); }

Record DataMaster::getEventStory(int eventId, int stage) {
    return firstByInt(getEventStory(), "EVENT_ID", eventId, "STAGE", stage);
}

RecordList DataMaster::getEventStoryList(int eventId) { return filterByInt(getEventStory(), "EVENT_ID", eventId); }

RecordList DataMaster::getEventStoryDetail(int eventId, int stage) { return scriptTable(getEventStory(eventId, stage)); }

RecordList DataMaster::getEventStoryMain() {
    RecordList result;
    for (const Record& row : getEventStory()) {
        const int eventId = intOf(row, "EVENT_ID");
        auto it = std::find_if(result.begin(), result.end(),
                               [eventId](const Record& r) { return intOf(r, "EVENT_ID") == eventId; });
        if (it == result.end()) {
            Record entry;
            entry["EVENT_ID"] = eventId;
            entry["STAGE_COUNT"] = 1;
            result.push_back(std::move(entry));
        } else {
            (*it)["STAGE_COUNT"] = intOf(*it, "STAGE_COUNT") + 1;
        }
    }
    return result;
}

// --------------------------------------------------------------------- day-open campaigns

RecordList DataMaster::getPersonalStoryDayOpen() {
    return openCampaigns(getJson_v2("master_personal_story_dayopen.json"), false);
}

int DataMaster::getDayOpenDetailOpenId(int campaignId, int day) {
    return intOf(firstByInt(getJson_v2("master_dayopen_detail.json"), "ID", campaignId, "DAY", day), "OPEN_ID");
}

RecordList DataMaster::getEventStoryDayOpen() {
    return openCampaigns(getJson_v2("master_event_story_dayopen.json"), true);
}

int DataMaster::getEventDayOpenDetailOpenId(int campaignId, int day) {
    return intOf(firstByInt(getJson_v2("master_event_dayopen_detail.json"), "ID", campaignId, "DAY", day), "OPEN_ID");
}

// --------------------------------------------------------------------------- idols, groups

const RecordList& DataMaster::getGroupList() { return getJson_v2("master_group.json"); }

Record DataMaster::getGroupInfo(int groupId) { return rowByInt("master_group.json", "ID", groupId); }

RecordList DataMaster::getGroupListOrdebyInitial() { return orderByReading(getGroupList()); }

const RecordList& DataMaster::getGirlList() { return getJson_v2("master_girl.json"); }

RecordList DataMaster::getGirlList(int groupId) { return filterByInt(getGirlList(), "GROUP_ID", groupId); }

RecordList DataMaster::getGirlListOrdebyInitial() { return orderByReading(getGirlList()); }

Record DataMaster::getGirlInfo(int girlId) { return rowByInt("master_girl.json", "ID", girlId); }

std::string DataMaster::getGirlName(int girlId) { return textOf(getGirlInfo(girlId), "NAME"); }

// ------------------------------------------------------------------------- lookup tables

const RecordList& DataMaster::getDescriptionData() { return getJson_v2("master_description.json"); }

Record DataMaster::getDescriptionData(int id) { return rowByInt("master_description.json", "ID", id); }

const RecordList& DataMaster::getCardBonusList() { return getJson_v2("master_card_bonus.json"); }

Record DataMaster::getCardBonus(int id) { return rowByInt("master_card_bonus.json", "ID", id); }

const RecordList& DataMaster::getProfileData() { return getJson_v2("master_profile.json"); }

Record DataMaster::getProfileStand(int girlId) {
    return rowByInt("master_profile_stand.json", "GIRL_ID", girlId);
}

const RecordList& DataMaster::getStoryEmotions() { return getJson_v2("master_story_emotions.json"); }

Record DataMaster::getL2dSettings(const std::string&) { return Record(); }
