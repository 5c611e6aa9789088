// Song records: userMusic (all time) and its daily, weekly and event copies, chosen by
// MusicPeriodType.
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::UserDb;

namespace {

// Reads and writes song records in four tables that share the same nine columns. Each public
// method names its table, either the fixed userMusic or the one tableFor picks for a type, and
// passes it to the small helpers that build the statement. Table names go into the SQL text, while
// ids and row values are bound. An insert or update of a row that lacks a column is dropped
// without a word to the caller.
const char* const kMusicColumns =
    "MUSIC_ID,DIFFICULTY,PLAY_COUNT,HIGH_SCORE,MAX_COMBO,FULL_COMBO_COUNT,CELAR_COUNT,MISSION_CLEAR,OTHER";

// Values are bound by position, so this order must match kMusicColumns and the SET list in
// updateIn.
const std::vector<std::string> kMusicKeys = {"MUSIC_ID",         "DIFFICULTY",  "PLAY_COUNT",
                                             "HIGH_SCORE",       "MAX_COMBO",   "FULL_COMBO_COUNT",
                                             "CELAR_COUNT",      "MISSION_CLEAR", "OTHER"};

// The table of a MusicPeriodType. Only these four names ever reach the SQL text.
const char* tableFor(int type) {
    // Type 2 gives userWeeklyMusic, but 0, 4 or -1 all fall through to the all-time table, so an
    // unknown type still reads and writes real records.
    switch (type) {
        case 1: return "userDailyMusic";
        case 2: return "userWeeklyMusic";
        case 3: return "userEventMusic";
        default: return "userMusic";
    }
}

std::string selectFrom(const char* table) { return std::string("SELECT ") + kMusicColumns + " FROM " + table; }

Record readOne(const char* table, int musicId, int difficulty) {
    return UserDb::readRowOrDone(selectFrom(table) + " WHERE MUSIC_ID = ? AND DIFFICULTY = ?", {musicId, difficulty});
}

// The tables have no key: an insert always adds a row.
void insertInto(const char* table, const Record& row) {
    if (!userrows::hasKeys(row, kMusicKeys)) return;
    UserDb::write(std::string("INSERT OR REPLACE INTO ") + table + " (" + kMusicColumns + ") VALUES (?,?,?,?,?,?,?,?,?)",
                  UserDb::params(row, kMusicKeys));
}

void updateIn(const char* table, const Record& row) {
    if (!userrows::hasKeys(row, kMusicKeys)) return;
    userdb::Params params = UserDb::params(row, kMusicKeys);
    // The statement has eleven placeholders: nine for SET, then the song and difficulty once more
    // for WHERE. They must be appended last, and as both pairs come from the same row, an update
    // can't move a record to another song or difficulty.
    for (const userdb::Param& p : UserDb::params(row, {"MUSIC_ID", "DIFFICULTY"})) params.push_back(p);
    UserDb::write(std::string("UPDATE ") + table +
                      " SET MUSIC_ID = ?,DIFFICULTY = ?,PLAY_COUNT = ?,HIGH_SCORE = ?,MAX_COMBO = ?,"
                      "FULL_COMBO_COUNT = ?,CELAR_COUNT = ?,MISSION_CLEAR = ?,OTHER = ? "
                      "WHERE MUSIC_ID = ? AND DIFFICULTY = ?",
                  params);
}

}  // namespace

RecordList DataUser::userMusic_get() { return UserDb::readRows(selectFrom("userMusic")); }

Record DataUser::userMusic_get(int musicId, int difficulty) { return readOne("userMusic", musicId, difficulty); }

RecordList DataUser::userMusic_getIgnoreDifficulty(int musicId) {
    return UserDb::readRows(selectFrom("userMusic") + " WHERE MUSIC_ID = ?", {musicId});
}

// The single number is a difficulty here, not a song; userMusic_getIgnoreDifficulty looks up by
// song.
RecordList DataUser::userMusic_get(int difficulty) {
    return UserDb::readRows(selectFrom("userMusic") + " WHERE DIFFICULTY = ?", {difficulty});
}

// A song counts as opened with a row whose difficulty, compared as text, is below "5".
RecordList DataUser::userMusic_getOpened() {
    // Grouping returns a song once however many of its difficulties match, and the rows hold
    // MUSIC_ID alone.
    return UserDb::readRows("SELECT MUSIC_ID FROM userMusic WHERE DIFFICULTY < ? GROUP BY MUSIC_ID", {"5"});
}

RecordList DataUser::userMusicPlaySummary_get() {
    // Two rows of one difficulty with counts 4 and 6 give a single row with 10; a difficulty
    // without rows is absent, not zero.
    return UserDb::readRows("SELECT DIFFICULTY,sum(CELAR_COUNT) AS CELAR_COUNT FROM userMusic GROUP BY DIFFICULTY");
}

void DataUser::userMusic_insert(Record row) { insertInto("userMusic", row); }

void DataUser::userMusic_update(Record row) { updateIn("userMusic", row); }

void DataUser::userMusic_delete(Record row) {
    // Only MUSIC_ID is used, so the song's rows of every difficulty go, whatever else the row
    // says.
    auto it = row.find("MUSIC_ID");
    if (it == row.end()) return;
    UserDb::write("DELETE FROM userMusic WHERE MUSIC_ID = ?", {it->second});
}

RecordList DataUser::userMusic_get_by_type(int type) { return UserDb::readRows(selectFrom(tableFor(type))); }

Record DataUser::userMusic_get_by_type(int musicId, int difficulty, int type) {
    return readOne(tableFor(type), musicId, difficulty);
}

void DataUser::userMusic_insert_by_type(Record row, int type) { insertInto(tableFor(type), row); }

void DataUser::userMusic_update_by_type(Record row, int type) { updateIn(tableFor(type), row); }

void DataUser::userMusic_delete_by_type(int type) {
    // Without this check tableFor would turn a type such as 0 or 4 into userMusic, and the
    // statement below, which has no condition, would empty the all-time records.
    if (type < 1 || type > 3) return;
    UserDb::write(std::string("DELETE FROM ") + tableFor(type));
}
