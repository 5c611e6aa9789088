// Owned cards: the rows of userChara with the keys the card lists compute from them.
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserAlbumRows.h"
#include "data/user/UserDb.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;

namespace {

const std::vector<std::string> kCharaColumns = {
    "ID", "CHARA_ID", "STATUS", "AWAKE_STATUS", "LEVEL", "LEVEL_EXP", "LIFE", "VOCAL", "PERFORM",
    "VISUAL", "LOVE", "LOVE_EXP", "LUCK", "SKILL_LEVEL", "FAVORITE", "MEMBER", "GIRL_NO", "TYPE",
    "RARE", "LEVEL_MAX", "EVO_LEVEL_MAX", "SINMITSU_MAX", "EVO_SINMITSU_MAX", "EVO_ITEM",
    "SYSTEM_STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"};

const char* const kSelectChara =
    "SELECT ID,CHARA_ID,STATUS,AWAKE_STATUS,LEVEL,LEVEL_EXP,LIFE,VOCAL,PERFORM,VISUAL,LOVE,"
    "LOVE_EXP,LUCK,SKILL_LEVEL,FAVORITE,MEMBER,GIRL_NO,TYPE,RARE,LEVEL_MAX,EVO_LEVEL_MAX,"
    "SINMITSU_MAX,EVO_SINMITSU_MAX,EVO_ITEM,SYSTEM_STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME "
    "FROM userChara ";

using records::intOf;

// "TOTAL": the three live stats; life is not part of it.
void addTotal(Record& card) {
    card["TOTAL"] = intOf(card, "VOCAL") + intOf(card, "PERFORM") + intOf(card, "VISUAL");
}

RecordList withComputedKeys(RecordList cards) {
    int index = 0;
    for (Record& card : cards) {
        addTotal(card);
        card["_TARGET_INDEX"] = index++;
    }
    return cards;
}

// "?,?,...,?" with one placeholder per id, and the ids as decimal text.
std::string inList(const std::vector<int>& ids, Params& params) {
    std::string s;
    for (size_t i = 0; i < ids.size(); ++i) {
        s += (i + 1 < ids.size()) ? "?," : "?";
        params.emplace_back(std::to_string(ids[i]));
    }
    return s;
}

// REPLACE (an existing card) or INSERT (a new one) of all 27 columns.
std::string cardRowSql(const char* verb) {
    return std::string(verb) +
           " INTO userChara (ID,CHARA_ID,STATUS,AWAKE_STATUS,LEVEL,LEVEL_EXP,LIFE,VOCAL,PERFORM,"
           "VISUAL,LOVE,LOVE_EXP,LUCK,SKILL_LEVEL,FAVORITE,MEMBER,GIRL_NO,TYPE,RARE,LEVEL_MAX,"
           "EVO_LEVEL_MAX,SINMITSU_MAX,EVO_SINMITSU_MAX,EVO_ITEM,SYSTEM_STATUS,SYSTEM_FIRST_TIME,"
           "SYSTEM_ACCESS_TIME) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
}

bool writeCardRow(DataUser* du, const char* verb, const Record& row) {
    const bool written = UserDb::write(cardRowSql(verb), UserDb::params(row, kCharaColumns));
    // The album learns of the character only from a card that was really stored.
    if (written) du->userAlbumCheckAndUpdate(row);
    return written;
}

std::string deleteCardsSql(const std::vector<int>& ids, Params& params) {
    return "DELETE FROM userChara WHERE ID in (" + inList(ids, params) + ")";
}

}  // namespace

RecordList DataUser::userChara_get() {
    return withComputedKeys(UserDb::readRows(std::string(kSelectChara) + "WHERE SYSTEM_STATUS = ?", {"0"}));
}

RecordList DataUser::userChara_get_all() {
    return withComputedKeys(UserDb::readRows(std::string(kSelectChara) + "WHERE ? != '1'", {"0"}));
}

Record DataUser::userChara_get(int id) {
    Record card = UserDb::readRowOrDone(std::string(kSelectChara) + "WHERE ID = ? AND SYSTEM_STATUS = ?",
                                        {Param::integer(id), "0"});
    if (!card.empty()) addTotal(card);
    return card;
}

bool DataUser::userChara_update(Record row) { return writeCardRow(this, "REPLACE", row); }

bool DataUser::userChara_insertNew(Record& card) {
    card["ID"] = lastInsertId("userChara") + 1;
    return writeCardRow(this, "INSERT", card);
}

bool DataUser::userChara_exchange(Record& card, const std::vector<int>& materialIds) {
    UserDb::Connection db;
    if (!db.ok()) return false;
    userdb::Transaction tx = db.transaction();
    if (!tx.ok()) return false;
    card["ID"] = db.readInt("select max(ID) from userChara") + 1;
    Params params;
    const std::string deleteSql = deleteCardsSql(materialIds, params);
    const bool ok = db.write(cardRowSql("INSERT"), UserDb::params(card, kCharaColumns)) &&
                    useralbum::checkAndUpdateOn(db, card) && db.write(deleteSql, params);
    // Any step that failed leaves the transaction to its end, which undoes the others.
    return ok && tx.commit();
}

bool DataUser::userChara_isNew(int charaId) {
    Record r = UserDb::readRowOrDone("SELECT count(CHARA_ID) AS N FROM userAlbum2 WHERE CHARA_ID = ?",
                                     {Param::integer(charaId)});
    // An album that cannot be read marks nothing as new.
    if (r.empty()) return false;
    return intOf(r, "N") == 0;
}

void DataUser::userChara_delete(std::vector<int> ids, int reason) {
    Params params;
    const std::string sql = deleteCardsSql(ids, params);
    UserDb::write(sql, params);
}

void DataUser::userChara_deleteAll() { UserDb::write("DELETE FROM userChara WHERE '1' = ?", {"1"}); }

void DataUser::userChara_delete_by_status() {
    UserDb::write("DELETE FROM userChara WHERE SYSTEM_STATUS != ?", {"0"});
}

RecordList DataUser::userCharaCardSummary_get() {
    return UserDb::readRows(
        "SELECT RARE,count(ID) AS CARD_COUNT FROM userChara WHERE SYSTEM_STATUS = ? GROUP BY RARE "
        "ORDER BY RARE",
        {"0"});
}
