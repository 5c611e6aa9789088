#include "scenes/ranking/CheerEvents.h"

#include <algorithm>
#include <cstdio>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using records::intOf;

namespace cheerevents {

int OpenEvent::id() const { return intOf(row, "ID"); }

bool OpenEvent::features(int girlId) const {
    return std::find(pickupGirls.begin(), pickupGirls.end(), girlId) != pickupGirls.end();
}

std::vector<OpenEvent> openEvents() {
    DataMaster* master = DataMaster::getInstance();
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
    std::vector<TeamCard> cards;
    for (int slot = 1; slot <= 7; ++slot) {
        char key[16];
        std::snprintf(key, sizeof key, "CHARA_ID_%d", slot);
        const int id = intOf(party, key);
        if (id < 1) continue;
        TeamCard card;
        card.userCharaId = id;
        card.card = user->userChara_get(id);
        card.master = master->getCharaData(intOf(card.card, "CHARA_ID"));
        cards.push_back(std::move(card));
    }
    return cards;
}

}  // namespace cheerevents
