#include "support/CheerContent.h"

#include <algorithm>
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"

using nlohmann::json;

namespace testsupport::cheer {

bool writeIdols(ContentFixture& content, const std::vector<int>& ignoredIdols) {
    json girls = json::array();
    for (int id = 1; id <= 9; ++id) {
        const bool ignored = std::find(ignoredIdols.begin(), ignoredIdols.end(), id) != ignoredIdols.end();
        girls.push_back({{"ID", id},
                         {"NAME", "IDOL" + std::to_string(id)},
                         {"PHONETIC", "r" + std::to_string(id)},
                         {"GROUP_ID", id <= 5 ? 1 : 2},
                         {"INITIAL_ID", 1},
                         {"IGNORE_ALBUM", ignored ? 1 : 0}});
    }
    json groups = json::array({{{"ID", 1}, {"NAME", "GROUP1"}, {"PHONETIC", "g1"}, {"INITIAL_ID", 1}},
                               {{"ID", 2}, {"NAME", "GROUP2"}, {"PHONETIC", "g2"}, {"INITIAL_ID", 1}}});
    const bool ok = content.writeTable("master_girl.json", girls) && content.writeTable("master_group.json", groups);
    DataMaster::getInstance()->clearCache();
    return ok;
}

bool writeTeam(ContentFixture& content, const std::vector<int>& idols, const std::vector<int>& rarities,
               const std::vector<int>& statuses) {
    auto at = [](const std::vector<int>& values, size_t i, int fallback) {
        return i < values.size() ? values[i] : fallback;
    };
    json cards = json::array();
    for (size_t i = 0; i < 12; ++i) {
        cards.push_back({{"ID", 1001 + int(i)},
                         {"TYPE", 1},
                         {"RARE", at(rarities, i, 1)},
                         {"NO", i < 7 ? at(idols, i, 9) : 9},
                         {"NAME", "CARD" + std::to_string(i + 1)},
                         {"SINMITSU_MAX", 50},
                         {"EVO_SINMITSU_MAX", 100}});
    }
    if (!content.writeTable("master_chara.json", cards)) return false;
    DataMaster::getInstance()->clearCache();
    DataUser* user = DataUser::getInstance();
    for (int id = 1; id <= 7; ++id) {
        Record card = user->userChara_get(id);
        card["STATUS"] = at(statuses, size_t(id - 1), 0);
        if (!user->userChara_update(card)) return false;
    }
    return true;
}

bool writeRankingEvents(ContentFixture& content, const json& events, const json& pickups, const json& stages) {
    const bool ok = content.writeTable("master_ranking_event.json", events) &&
                    content.writeTable("master_pickup_type.json", pickups) &&
                    content.writeTable("master_stage_type.json", stages);
    DataMaster::getInstance()->clearCache();
    return ok;
}

json eventRow(int id, const std::vector<int>& start, const std::vector<int>& end) {
    return {{"ID", id},
            {"START_YEAR", start[0]}, {"START_MONTH", start[1]}, {"START_DAY", start[2]},
            {"START_HOUR", start[3]}, {"START_MINUTE", start[4]},
            {"END_YEAR", end[0]}, {"END_MONTH", end[1]}, {"END_DAY", end[2]},
            {"END_HOUR", end[3]}, {"END_MINUTE", end[4]},
            {"PICKUP_TYPE", id}, {"STAGE_TYPE", id}, {"CLOSE", 0},
            {"ICON", "event" + std::to_string(id) + ".png"}, {"TEXT", "EVENT" + std::to_string(id)},
            {"POINTUSER_REWARD", 0}};
}

}  // namespace testsupport::cheer
