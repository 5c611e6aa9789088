// The cheer ranking events as the star-point screens see them: the events running now with the
// idols each one features, and the idols of the player's current team. The live result's gains
// page, its scene and the idol picker all read them the same way.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"

namespace cheerevents {

// One cheer ranking event that runs now: its master row and the "GIRL_ID" of each of its pickup
// rows, in table order.
struct OpenEvent {
    Record row;
    std::vector<int> pickupGirls;

    int id() const;
    bool features(int girlId) const;
};

// The rows of the dated event list (DataMaster::getRankingEventInfoByDate) whose period holds
// now: from second 0 of the START minute to second 59 of the END minute, local time, both ends
// included; in list order.
std::vector<OpenEvent> openEvents();

// One card of the current team (DataUser::selectedPartyId), in slot order; an empty slot (card id
// below 1) is left out.
struct TeamCard {
    int userCharaId = 0;
    Record card;    // the player's card ("CHARA_ID", "STATUS")
    Record master;  // its master card ("NO", "RARE")

    int idol() const;
};
std::vector<TeamCard> teamCards();

// An idol's star stage in an event: walking the event's stage rows in table order with a running
// sum of their "POINT", the first row whose sum exceeds the total gives the stage number, the
// stage's size and the points still missing. Beyond the last row (or with no rows) nothing is
// found: size and missing are 0 and the stage number is the caller's.
struct StarStage {
    bool found = false;
    int stage = 0;
    int size = 0;
    int missing = 0;
    int rowIndex = -1;  // the stage row found
};
StarStage starStage(const RecordList& stageRows, int total);

// The event's state against the clock: -1 ended (after second 59 of the END minute), 1 coming
// (before second 0 of the START minute), else 0 running.
int openState(const Record& event);
// The period frame of a state: "image/ranking/frame_period_off2.png" (ended), "..._on.png"
// (running), "..._off1.png" (coming).
const char* periodFramePicture(int open);

// The event's period as the detail strip shows it: "%i/%i(%s)%02d:%02d～%i/%i(%s)%02d:%02d" of the
// start and end month, day, weekday text, hour and minute.
std::string periodText(const Record& event);
// The short period of a period-menu row: "%i/%i(%s)～%i/%i(%s)".
std::string shortPeriodText(const Record& event);

// The entries of a cheer summary request: an event `{"eid": %d, "up": %d}` and an idol in an
// event `{"eid": %d, "gid": %d, "up": %d}`, joined with "," and no spaces by appendEntry.
std::string summaryEventEntry(int eventId, int points);
std::string summaryIdolEntry(int eventId, int girlId, int points);
void appendEntry(std::string& list, const std::string& entry);

// The reward tier of a rank: the table ("RANK_NUM" rising) walked from its last row, the group
// with the smallest "RANK_NUM" that is still at least the rank, in the order walked; empty above
// every row.
RecordList rewardTier(const RecordList& rows, int rank);

}  // namespace cheerevents
