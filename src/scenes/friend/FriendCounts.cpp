/*
 * Tallies the player's friends and requests in one pass over the summary rows and, separately,
 * lifts the stored friend cap once the count has outgrown it.
 */
#include "scenes/friend/FriendCounts.h"

#include "data/user/DataUser.h"

using records::intOf;
using records::textOf;

namespace friendcounts {

Counts count(const RecordList& summary, const std::string& self) {
    Counts counts;
    for (const Record& row : summary) {
        const int status = intOf(row, "STATUS");
        // The player's own rows are settled first, so one with another status adds to no count.
        if (textOf(row, "USER_ID") == self) {
            if (status == 1) ++counts.sent;
            if (status == 2) ++counts.friends;
        } else if (textOf(row, "FRIEND_ID") == self && status == 1) {
            ++counts.received;
        }
    }
    return counts;
}

bool raiseFriendMax(int friends) {
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    if (intOf(info, "USER_FRIEND_MAX") >= friends) return true;
    info["USER_FRIEND_MAX"] = std::to_string(friends);
    return user->userInfo_update(info);
}

}  // namespace friendcounts
