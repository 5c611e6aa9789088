// The level cap of a player's own card, as the card growth reads it.
#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"

int DataMaster::getMaxLevelByRareForUser(Record card) {
    return getMaxLevelByRare(masterquery::intOf(card, "RARE"), masterquery::intOf(card, "STATUS") == 0 ? 0 : 1);
}
