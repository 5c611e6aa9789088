// The counts of the friend summary, shared by the friends screen and the home's friend badge: only
// the rows the player made count towards friends ("STATUS" 2) and sent requests ("STATUS" 1); a
// received request is a row made to the player ("FRIEND_ID" the player) with "STATUS" 1.
#pragma once

#include <string>

#include "data/Record.h"

namespace friendcounts {

struct Counts {
    int friends = 0;
    int sent = 0;
    int received = 0;
};

Counts count(const RecordList& summary, const std::string& self);
// Raises the status row's "USER_FRIEND_MAX" to the friend count; never lowers it. False when the
// raised cap could not be stored (the row keeps the old one).
bool raiseFriendMax(int friends);

}  // namespace friendcounts
