// The cheer ranking events as the star-point screens see them: the events running now with the
// idols each one features, and the idols of the player's current team. The live result's gains
// page, its scene and the idol picker all read them the same way.
#pragma once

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

}  // namespace cheerevents
