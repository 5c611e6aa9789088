// The album: every character card the player has ever owned (userAlbum2), and its first form
// (userAlbum), which only the migration reads.
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserAlbumRows.h"
#include "data/user/UserDb.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;

namespace {

using records::intOf;

// Keeps one album row per character, holding the highest STATUS reached and two marks for having
// reached the level and love limits. Stored cards pass through one rule, albumRowAfter, which
// compares the card with its album row and yields a row to write or nothing. That rule is reached
// through UserDb's static calls or on a caller's own connection, so both routes decide alike. The
// migration first copies the old table, then runs qualifying cards through the same rule.
const char* const kSelectAlbumRow =
    "SELECT CHARA_ID,STATUS,STATUS_EVO_LV_MAX,STATUS_EVO_LOVE_MAX FROM userAlbum2 WHERE CHARA_ID = ?";
const char* const kReplaceAlbumRow =
    "REPLACE INTO userAlbum2 (CHARA_ID,STATUS,STATUS_EVO_LV_MAX,STATUS_EVO_LOVE_MAX) VALUES (?,?,?,?)";

Params albumParams(const Record& row) {
    return UserDb::params(row, {"CHARA_ID", "STATUS", "STATUS_EVO_LV_MAX", "STATUS_EVO_LOVE_MAX"});
}

// The album row a stored card asks for, given the card's album row (empty: the character has
// none yet); an empty Record when the album already says all the card tells.
Record albumRowAfter(Record album, const Record& card) {
    if (album.empty()) {
        // The copy brings the card's other fields along; albumParams later picks out just the four
        // album columns.
        Record row = card;
        row["STATUS_EVO_LV_MAX"] = 0;
        row["STATUS_EVO_LOVE_MAX"] = 0;
        return row;
    }
    bool changed = false;
    const int cardStatus = intOf(card, "STATUS");
    // STATUS only rises: an album at 1 stays at 1 when a card with 0 is stored.
    if (intOf(album, "STATUS") < cardStatus) {
        album["STATUS"] = cardStatus;
        changed = true;
    }
    // Marks are set once and not taken back here. The card's own STATUS must be 1, so LEVEL 50
    // with EVO_LEVEL_MAX 50 counts at STATUS 1 but not at 0.
    if (intOf(album, "STATUS_EVO_LV_MAX") == 0 && cardStatus == 1 &&
        intOf(card, "LEVEL") >= intOf(card, "EVO_LEVEL_MAX")) {
        album["STATUS_EVO_LV_MAX"] = 1;
        changed = true;
    }
    if (intOf(album, "STATUS_EVO_LOVE_MAX") == 0 && cardStatus == 1 &&
        intOf(card, "LOVE") >= intOf(card, "EVO_SINMITSU_MAX")) {
        album["STATUS_EVO_LOVE_MAX"] = 1;
        changed = true;
    }
    return changed ? album : Record();
}

}  // namespace

bool useralbum::checkAndUpdateOn(UserDb::Connection& db, const Record& card) {
    // Reading on the caller's connection lets the check see rows its open transaction has written
    // but not committed.
    const Record row = albumRowAfter(db.readRow(kSelectAlbumRow, {Param::integer(intOf(card, "CHARA_ID"))}), card);
    // Nothing to write counts as success.
    return row.empty() || db.write(kReplaceAlbumRow, albumParams(row));
}

RecordList DataUser::userAlbumOld_get() {
    // Bound to "0", the condition holds for every row, so the whole table is returned.
    return UserDb::readRows("SELECT CHARA_ID,STATUS FROM userAlbum WHERE ? != '1'", {"0"});
}

RecordList DataUser::userAlbum_get() {
    return UserDb::readRows(
        "SELECT CHARA_ID,STATUS,STATUS_EVO_LV_MAX,STATUS_EVO_LOVE_MAX FROM userAlbum2 WHERE ? != '1'",
        {"0"});
}

Record DataUser::userAlbum_get(int charaId) { return UserDb::readRow(kSelectAlbumRow, {Param::integer(charaId)}); }

void DataUser::userAlbum_update(Record row) { UserDb::write(kReplaceAlbumRow, albumParams(row)); }

void DataUser::userAlbum_deleteAll() {
    UserDb::Connection c;
    if (!c.ok()) return;
    c.write("DELETE FROM userAlbum WHERE '1' = ?", {"1"});
    c.write("DELETE FROM userAlbum2 WHERE '1' = ?", {"1"});
}

void DataUser::userAlbum_delete(std::vector<int> ids) {
    Params params;
    std::string list;
    for (size_t i = 0; i < ids.size(); ++i) {
        // Three ids give "?,?,?", one placeholder for each bound value.
        list += (i + 1 < ids.size()) ? "?," : "?";
        params.emplace_back(std::to_string(ids[i]));
    }
    UserDb::write("DELETE FROM userAlbum2 WHERE CHARA_ID in (" + list + ")", params);
}

void DataUser::userAlbumCheckAndUpdate(Record card) {
    const Record row = albumRowAfter(userAlbum_get(intOf(card, "CHARA_ID")), card);
    if (!row.empty()) userAlbum_update(row);
}

void DataUser::userAlbumToAlbum2() {
    for (const Record& old : userAlbumOld_get()) {
        Record row;
        // A column absent from the old row becomes 0.
        row["CHARA_ID"] = old.count("CHARA_ID") ? old.at("CHARA_ID") : RecordValue(0);
        row["STATUS"] = old.count("STATUS") ? old.at("STATUS") : RecordValue(0);
        row["STATUS_EVO_LV_MAX"] = 0;
        row["STATUS_EVO_LOVE_MAX"] = 0;
        userAlbum_update(row);
    }
    for (const Record& card : userChara_get()) {
        if (intOf(card, "STATUS") != 1) continue;
        // Cards short of both limits are passed over, so this pass adds no album row for them.
        if (intOf(card, "LEVEL") >= intOf(card, "EVO_LEVEL_MAX") ||
            intOf(card, "LOVE") >= intOf(card, "EVO_SINMITSU_MAX")) {
            userAlbumCheckAndUpdate(card);
        }
    }
}
