// Two computations over the members of a team: sharing a live's affection points and the team's
// stat totals with the leader-skill and song-attribute bonuses.
#include <string>
#include <vector>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserRows.h"

using userrows::intOf;

namespace {

constexpr int kTeamPositions = 7;

}  // namespace

std::vector<int> DataUser::changeLovePointArray(int points, int memberCount) {
    const int count = memberCount < 0 ? 0 : memberCount;
    std::vector<int> gains(static_cast<size_t>(count), 0);
    // Points go round the team's positions (at most seven); positions beyond them gain nothing.
    const int positions = count < kTeamPositions ? count : kTeamPositions;

    const RecordList cards = userParty_getCards(userParty_get(selectedPartyId));
    DataMaster* master = DataMaster::getInstance();
    std::vector<int> love(static_cast<size_t>(positions), 0);
    std::vector<int> maximum(static_cast<size_t>(positions), 0);
    int full = 0;
    for (int i = 0; i < positions; ++i) {
        const Record& card = cards[size_t(i)];
        // An empty position or one naming a card that is no longer owned takes no points.
        if (intOf(card, "ID") == 0) {
            ++full;
            continue;
        }
        const Record chara = master->getCharaData(intOf(card, "CHARA_ID"));
        maximum[i] = intOf(card, "STATUS") != 0 ? intOf(chara, "EVO_SINMITSU_MAX") : intOf(chara, "SINMITSU_MAX");
        love[i] = intOf(card, "LOVE");
        if (love[i] >= maximum[i]) ++full;
    }

    int i = 0;
    while (full < positions && points > 0) {
        if (love[i] < maximum[i]) {
            ++gains[i];
            ++love[i];
            --points;
            if (love[i] >= maximum[i]) ++full;
        }
        i = (i + 1) % positions;
    }
    return gains;
}

Record DataUser::getPartyInfo(int partyId, int musicType, float attributeBonus, int skillId, int skillSubId,
                              int guestSkillId, int guestSkillSubId, Record guest) {
    return getPartyInfo(userParty_getCards(userParty_get(partyId)), musicType, attributeBonus, skillId, skillSubId,
                        guestSkillId, guestSkillSubId, guest);
}

Record DataUser::getPartyInfo(const RecordList& positionCards, int musicType, float attributeBonus, int skillId,
                              int skillSubId, int guestSkillId, int guestSkillSubId, const Record& guest) {
    static const char* const kStats[4] = {"LIFE", "VOCAL", "PERFORM", "VISUAL"};
    int total[4] = {0, 0, 0, 0};
    int base[4] = {0, 0, 0, 0};
    int luckTotal = 0;

    DataMaster* master = DataMaster::getInstance();

    // Adds one contributor: its attribute, its four stats and its luck.
    auto add = [&](int attribute, const int (&stats)[4], int luck) {
        for (int s = 0; s < 4; ++s) {
            int percent = master->getCaptainSkillUp(skillId, skillSubId, s, attribute) +
                          master->getCaptainSkillUp(guestSkillId, guestSkillSubId, s, attribute);
            // The song's attribute bonus raises vocal, perform and visual, never life.
            if (s != 0 && (musicType == 0 || musicType == attribute)) {
                percent = static_cast<int>(static_cast<float>(percent) + attributeBonus);
            }
            total[s] += DataMaster::getUpParam(stats[s], static_cast<float>(percent));
            base[s] += stats[s];
        }
        luckTotal += luck;
    };

    // An empty position adds nothing (a card not owned adds its zero stats).
    for (const Record& card : positionCards) {
        if (card.empty()) continue;
        const int attribute = intOf(master->getCharaData(intOf(card, "CHARA_ID")), "TYPE");
        const int stats[4] = {intOf(card, "LIFE"), intOf(card, "VOCAL"), intOf(card, "PERFORM"),
                              intOf(card, "VISUAL")};
        add(attribute, stats, intOf(card, "LUCK"));
    }
    if (!guest.empty()) {
        const int attribute = intOf(master->getCharaData(intOf(guest, "LEADER_CHARA_ID")), "TYPE");
        const int stats[4] = {intOf(guest, "LEADER_CHARA_LIFE"), intOf(guest, "LEADER_CHARA_VOCAL"),
                              intOf(guest, "LEADER_CHARA_PERFORM"), intOf(guest, "LEADER_CHARA_VISUAL")};
        add(attribute, stats, 0);
    }

    Record info;
    for (int s = 0; s < 4; ++s) {
        info[std::string("TOTAL_") + kStats[s]] = total[s];
        info[std::string("TOTAL_") + kStats[s] + "_BASE"] = base[s];
    }
    info["TOTAL_LUCK"] = luckTotal;
    return info;
}
