// Friend invitations (userFriendInvite) with the invitation rule run at the end of a live, and the
// player's best friends (userBestFriend). User ids are texts and compare as texts.
#include <cctype>
#include <ctime>
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"
#include "platform/Clock.h"

using userdb::UserDb;

namespace {

constexpr int kInviteCampaign = 1;
constexpr int kMaxInvitedFriends = 8;
constexpr int kInviteWindowSeconds = 259200;  // three days after the friend's registration

const char* const kSelectInvite = "SELECT EVENT_ID,FRIEND_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userFriendInvite ";

// The decimal number in text[pos, pos + len); false when a character there is not a digit.
bool fixedNumber(const std::string& text, size_t pos, size_t len, int& out) {
    if (pos + len > text.size()) return false;
    int value = 0;
    for (size_t i = pos; i < pos + len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isdigit(c)) return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

// "YYYY-MM-DD hh:mm:ss" as local time with daylight saving off; false for a text that is too
// short or has no digits where the fields stand.
bool registrationTime(const std::string& text, time_t& out) {
    int year, month, day, hour, minute, second;
    if (!fixedNumber(text, 0, 4, year) || !fixedNumber(text, 5, 2, month) || !fixedNumber(text, 8, 2, day) ||
        !fixedNumber(text, 11, 2, hour) || !fixedNumber(text, 14, 2, minute) || !fixedNumber(text, 17, 2, second)) {
        return false;
    }
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = 0;
    out = engine::Clock::makeTime(tm);
    return true;
}

}  // namespace

RecordList DataUser::userFriendInvite_get(int eventId) {
    return UserDb::readRows(std::string(kSelectInvite) + "WHERE EVENT_ID = ?", {std::to_string(eventId)});
}

Record DataUser::userFriendInvite_get_friend(std::string friendId) {
    return UserDb::readRow(std::string(kSelectInvite) + "WHERE FRIEND_ID = ?", {friendId});
}

void DataUser::userFriendInvite_insert(Record row) {
    if (!userrows::hasKeys(row, {"EVENT_ID", "FRIEND_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write(
        "INSERT INTO userFriendInvite (EVENT_ID,FRIEND_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?,?)",
        UserDb::params(row, {"EVENT_ID", "FRIEND_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

RecordList DataUser::userBestFriend_get() {
    return UserDb::readRows("SELECT FRIEND_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME FROM userBestFriend");
}

void DataUser::userBestFriend_insert(Record row) {
    if (!userrows::hasKeys(row, {"FRIEND_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"})) return;
    UserDb::write("INSERT INTO userBestFriend (FRIEND_ID,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES (?,?,?)",
                  UserDb::params(row, {"FRIEND_ID", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"}));
}

void DataUser::userBestFriend_delete(std::string friendId) {
    UserDb::write("DELETE FROM userBestFriend WHERE FRIEND_ID = ?", {friendId});
}

// Books the guest of the live just played for the invitation campaign and rewards the player,
// when the campaign is on, the player is rank 10 or more, and the guest is a friend registered
// at most three days ago who is not booked yet; at most eight friends are booked. Any condition
// that fails (a guest record without its keys or with a short date included) writes nothing.
void DataUser::friendInviteCheck() {
    if (serverFriendInvite < 1 || userRank < 10) return;

    const Record& guest = selectedGuestData;
    auto isFriend = guest.find("IS_FRIEND");
    auto registered = guest.find("USER_INFO_REGIST_DATE");
    auto userId = guest.find("USER_ID");
    if (isFriend == guest.end() || registered == guest.end() || userId == guest.end()) return;
    if (isFriend->second.asInt() != 1) return;

    time_t registeredAt = 0;
    if (!registrationTime(registered->second.asString(), registeredAt)) return;
    const time_t now = engine::Clock::now();
    if (now - registeredAt > kInviteWindowSeconds) return;

    const int booked = static_cast<int>(userFriendInvite_get(kInviteCampaign).size());
    if (booked >= kMaxInvitedFriends) return;
    const std::string friendId = userId->second.asString();
    if (!userFriendInvite_get_friend(friendId).empty()) return;

    const int nowSeconds = static_cast<int>(now);
    const Record reward = DataMaster::getInstance()->getFriendInviteReward(kInviteCampaign, booked + 1);
    if (!reward.empty()) {
        auto field = [&reward](const char* key) {
            auto it = reward.find(key);
            return it == reward.end() ? RecordValue(std::string()) : it->second;
        };
        Record present;
        present["EVENT"] = "FRIEND_INVITE";
        present["EVENT_ID"] = "1";
        present["TITLE"] = field("REWARD");
        present["MESSAGE"] = field("REWARD_DESC");
        present["ITEM_TYPE"] = field("ITEM_TYPE");
        present["ITEM_ID"] = field("ITEM_ID");
        present["ITEM_NUM"] = field("ITEM_NUM");
        present["STATUS"] = 0;
        present["SYSTEM_FIRST_TIME"] = nowSeconds;
        present["SYSTEM_ACCESS_TIME"] = nowSeconds;
        userPresent_insert(present);
    }

    Record booking;
    booking["EVENT_ID"] = "1";
    booking["FRIEND_ID"] = friendId;
    booking["SYSTEM_FIRST_TIME"] = nowSeconds;
    booking["SYSTEM_ACCESS_TIME"] = nowSeconds;
    userFriendInvite_insert(booking);
}
