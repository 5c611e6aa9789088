/*
 * Works out which cheer ranking events run now, who is on the player's team, and how points and
 * ranks map to stages and reward tiers. openEvents and teamCards read the master and user data
 * afresh at each call and return their own records, so a caller can match TeamCard::idol against
 * OpenEvent::features. The other functions work on the rows or numbers handed to them, except that
 * openState also reads the clock.
 */
#include "scenes/ranking/CheerEvents.h"

#include <algorithm>
#include <cstdio>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using records::intOf;
using records::textOf;

namespace cheerevents {

int OpenEvent::id() const { return intOf(row, "ID"); }

bool OpenEvent::features(int girlId) const {
    return std::find(pickupGirls.begin(), pickupGirls.end(), girlId) != pickupGirls.end();
}

std::vector<OpenEvent> openEvents() {
    DataMaster* master = DataMaster::getInstance();
    // Read once, so that the whole list is judged against the same second.
    const time_t now = engine::Clock::now();
    std::vector<OpenEvent> events;
    for (const Record& row : master->getRankingEventInfoByDate()) {
        if (DataMaster::getPeriodTime(row, "START_", 0) > now || now > DataMaster::getPeriodTime(row, "END_", 59))
            continue;
        OpenEvent event{row, {}};
        for (const Record& pickup : master->getRankingEventPickup(intOf(row, "PICKUP_TYPE")))
            event.pickupGirls.push_back(intOf(pickup, "GIRL_ID"));
        events.push_back(std::move(event));
    }
    return events;
}

int TeamCard::idol() const { return intOf(master, "NO"); }

std::vector<TeamCard> teamCards() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const Record party = user->userParty_get(user->selectedPartyId);
    RecordList positions = user->userParty_getCards(party);  // one read for the team
    std::vector<TeamCard> cards;
    for (int slot = 1; slot <= 7; ++slot) {
        char key[16];
        std::snprintf(key, sizeof key, "CHARA_ID_%d", slot);
        const int id = intOf(party, key);
        if (id < 1) continue;
        TeamCard card;
        card.userCharaId = id;
        // The index follows the slot, not the cards kept, so positions needs an entry for an empty
        // slot too. With slot 2 empty, slot 3 still takes positions[2] and becomes cards[1].
        card.card = std::move(positions[size_t(slot - 1)]);
        // CHARA_ID of the card row is the master card's id, while CHARA_ID_n of the party is the
        // player's own card id.
        card.master = master->getCharaData(intOf(card.card, "CHARA_ID"));
        cards.push_back(std::move(card));
    }
    return cards;
}

int openState(const Record& event) {
    const time_t now = engine::Clock::now();
    // Same bounds as openEvents, so the two agree on what is running.
    if (now > DataMaster::getPeriodTime(event, "END_", 59)) return -1;
    if (now < DataMaster::getPeriodTime(event, "START_", 0)) return 1;
    return 0;
}

const char* periodFramePicture(int open) {
    if (open == -1) return "image/ranking/frame_period_off2.png";
    if (open == 0) return "image/ranking/frame_period_on.png";
    return "image/ranking/frame_period_off1.png";
}

StarStage starStage(const RecordList& stageRows, int total) {
    StarStage result;
    int sum = 0;
    for (size_t i = 0; i < stageRows.size(); ++i) {
        const int point = intOf(stageRows[i], "POINT");
        sum += point;
        // Strictly greater, so a total that just completes a stage moves on to the next. With
        // POINT 100, 200, 300, a total of 250 gives row 1, size 200, missing 50; a total of 100
        // gives row 1 as well, missing 200.
        if (sum > total) {
            result.found = true;
            result.stage = intOf(stageRows[i], "STAGE");
            result.size = point;
            result.missing = sum - total;
            result.rowIndex = int(i);
            return result;
        }
    }
    return result;
}

std::string periodText(const Record& event) {
    char text[160];
    std::snprintf(text, sizeof text, "%i/%i(%s)%02d:%02d～%i/%i(%s)%02d:%02d", intOf(event, "START_MONTH"),
                  intOf(event, "START_DAY"), textOf(event, "START_DAY2").c_str(), intOf(event, "START_HOUR"),
                  intOf(event, "START_MINUTE"), intOf(event, "END_MONTH"), intOf(event, "END_DAY"),
                  textOf(event, "END_DAY2").c_str(), intOf(event, "END_HOUR"), intOf(event, "END_MINUTE"));
    return text;
}

std::string shortPeriodText(const Record& event) {
    char text[160];
    std::snprintf(text, sizeof text, "%i/%i(%s)～%i/%i(%s)", intOf(event, "START_MONTH"), intOf(event, "START_DAY"),
                  textOf(event, "START_DAY2").c_str(), intOf(event, "END_MONTH"), intOf(event, "END_DAY"),
                  textOf(event, "END_DAY2").c_str());
    return text;
}

std::string summaryEventEntry(int eventId, int points) {
    char text[64];
    // Two 11-character numbers make 39 characters at most, so the entry is never cut.
    std::snprintf(text, sizeof text, "{\"eid\": %d, \"up\": %d}", eventId, points);
    return text;
}

std::string summaryIdolEntry(int eventId, int girlId, int points) {
    char text[96];
    std::snprintf(text, sizeof text, "{\"eid\": %d, \"gid\": %d, \"up\": %d}", eventId, girlId, points);
    return text;
}

void appendEntry(std::string& list, const std::string& entry) {
    // The comma goes between entries only; enclosing brackets are left to the caller.
    if (!list.empty()) list += ",";
    list += entry;
}

RecordList rewardTier(const RecordList& rows, int rank) {
    RecordList kept;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        const int rankNum = intOf(*it, "RANK_NUM");
        if (rankNum < rank) break;
        // A smaller RANK_NUM that still covers the rank is a better match, so the group kept so
        // far is dropped. For RANK_NUM 1, 5, 5, 10 and rank 3, the 10 is kept first, then replaced
        // by both 5 rows, and the 1 ends the walk.
        if (!kept.empty() && intOf(kept.back(), "RANK_NUM") != rankNum) kept.clear();
        kept.push_back(*it);
    }
    return kept;
}

}  // namespace cheerevents
