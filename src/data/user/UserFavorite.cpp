// Favourites: the marks of songs (userMusicInfo), idols (userGirlInfo) and groups (userGroupInfo).
// The three tables share one family of operations and differ only in table and id column.
#include <string>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using userdb::UserDb;

namespace {

struct FavoriteTable {
    const char* table;
    const char* idKey;
};

constexpr FavoriteTable kMusic{"userMusicInfo", "MUSIC_ID"};
constexpr FavoriteTable kGirl{"userGirlInfo", "GIRL_ID"};
constexpr FavoriteTable kGroup{"userGroupInfo", "GROUP_ID"};

std::string select(const FavoriteTable& t) {
    return std::string("SELECT ") + t.idKey + ",FAVORITE FROM " + t.table;
}

RecordList readAll(const FavoriteTable& t) { return UserDb::readRows(select(t)); }

// Row-or-done: both keys "(null)" when the thing has no row.
Record readOne(const FavoriteTable& t, int id) {
    return UserDb::readRowOrDone(select(t) + " WHERE " + t.idKey + " = ?", {id});
}

bool complete(const FavoriteTable& t, const Record& row) {
    return row.find(t.idKey) != row.end() && row.find("FAVORITE") != row.end();
}

void insertOrReplace(const FavoriteTable& t, const Record& row) {
    if (!complete(t, row)) return;
    UserDb::write(std::string("REPLACE INTO ") + t.table + " (" + t.idKey + ",FAVORITE) VALUES (?,?)",
                  {row.at(t.idKey), row.at("FAVORITE")});
}

void update(const FavoriteTable& t, const Record& row) {
    if (!complete(t, row)) return;
    UserDb::write(std::string("UPDATE ") + t.table + " SET FAVORITE = ? WHERE " + t.idKey + " = ?",
                  {row.at("FAVORITE"), row.at(t.idKey)});
}

// The id column is text, so "> 0" compares with the text "0": "0", "" and ids such as "-3" are
// left out, every positive decimal id passes.
RecordList favorites(const FavoriteTable& t) {
    return UserDb::readRows(select(t) + " WHERE FAVORITE = ? AND " + t.idKey + " > 0", {"1"});
}

}  // namespace

RecordList DataUser::userMusicInfo_get() { return readAll(kMusic); }
Record DataUser::userMusicInfo_get(int musicId) { return readOne(kMusic, musicId); }
void DataUser::userMusicInfo_insert(Record row) { insertOrReplace(kMusic, row); }
void DataUser::userMusicInfo_update(Record row) { update(kMusic, row); }
RecordList DataUser::userMusicInfo_get_is_favorite() { return favorites(kMusic); }

RecordList DataUser::userGirlInfo_get() { return readAll(kGirl); }
Record DataUser::userGirlInfo_get(int girlId) { return readOne(kGirl, girlId); }
void DataUser::userGirlInfo_insert(Record row) { insertOrReplace(kGirl, row); }
void DataUser::userGirlInfo_update(Record row) { update(kGirl, row); }
RecordList DataUser::userGirlInfo_get_is_favorite() { return favorites(kGirl); }

RecordList DataUser::userGroupInfo_get() { return readAll(kGroup); }
Record DataUser::userGroupInfo_get(int groupId) { return readOne(kGroup, groupId); }
void DataUser::userGroupInfo_insert(Record row) { insertOrReplace(kGroup, row); }
void DataUser::userGroupInfo_update(Record row) { update(kGroup, row); }
RecordList DataUser::userGroupInfo_get_is_favorite() { return favorites(kGroup); }
