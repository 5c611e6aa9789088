// Owned cards: the rows of userChara with the keys the card lists compute from them.
#include <string>
#include <unordered_map>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserAlbumRows.h"
#include "data/user/UserDb.h"
#include "data/user/UserRows.h"

using userdb::Param;
using userdb::Params;
using userdb::UserDb;

namespace {

const std::vector<std::string> kCharaColumns = {
    "ID", "CHARA_ID", "STATUS", "AWAKE_STATUS", "LEVEL", "LEVEL_EXP", "LIFE", "VOCAL", "PERFORM",
    "VISUAL", "LOVE", "LOVE_EXP", "LUCK", "SKILL_LEVEL", "FAVORITE", "MEMBER", "GIRL_NO", "TYPE",
    "RARE", "LEVEL_MAX", "EVO_LEVEL_MAX", "SINMITSU_MAX", "EVO_SINMITSU_MAX", "EVO_ITEM",
    "SYSTEM_STATUS", "SYSTEM_FIRST_TIME", "SYSTEM_ACCESS_TIME"};

const std::string kSelectCharaColumns =
    "SELECT ID,CHARA_ID,STATUS,AWAKE_STATUS,LEVEL,LEVEL_EXP,LIFE,VOCAL,PERFORM,VISUAL,LOVE,"
    "LOVE_EXP,LUCK,SKILL_LEVEL,FAVORITE,MEMBER,GIRL_NO,TYPE,RARE,LEVEL_MAX,EVO_LEVEL_MAX,"
    "SINMITSU_MAX,EVO_SINMITSU_MAX,EVO_ITEM,SYSTEM_STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME ";
const std::string kSelectChara = kSelectCharaColumns + "FROM userChara ";

using records::intOf;

// "TOTAL": the three live stats; life is not part of it.
void addTotal(Record& card) {
    card["TOTAL"] = intOf(card, "VOCAL") + intOf(card, "PERFORM") + intOf(card, "VISUAL");
}

RecordList withComputedKeys(RecordList cards) {
    int index = 0;
    for (Record& card : cards) {
        // A row is read at its size: room for the two keys, or the row would double its room.
        card.reserve(card.size() + 2);
        addTotal(card);
        card["_TARGET_INDEX"] = index++;
    }
    return cards;
}

// "?,?,...,?" with one placeholder per id, and the ids as decimal text.
std::string inList(const std::vector<int>& ids, Params& params) {
    for (int id : ids) params.emplace_back(std::to_string(id));
    return userrows::placeholders(ids.size());
}

// The record a card that is not owned reads as: every column "(null)", as a read that finds no
// row gives it, with its "TOTAL".
Record notOwnedCard() {
    Record card;
    for (const std::string& column : kCharaColumns) card.appendNew(column, std::string("(null)"));
    addTotal(card);
    return card;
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
    return withComputedKeys(UserDb::readRows(kSelectChara + "WHERE SYSTEM_STATUS = ?", {"0"}));
}

RecordList DataUser::userChara_get_all() {
    return withComputedKeys(UserDb::readRows(kSelectChara + "WHERE ? != '1'", {"0"}));
}

Record DataUser::userChara_get(int id) {
    Record card = UserDb::readRowOrDone(kSelectChara + "WHERE ID = ? AND SYSTEM_STATUS = ?",
                                        {Param::integer(id), "0"});
    if (!card.empty()) addTotal(card);
    return card;
}

RecordList DataUser::userChara_getList(const std::vector<int>& ids) {
    if (ids.empty()) return RecordList();
    Params params;
    const std::string listed = userrows::idCondition("ID", ids, 1, params, true);
    params.emplace_back("0");
    // The outer side of the join makes a read that succeeds answer at least one row (all NULL
    // when none of the listed cards is owned), so a refused read is told from cards not owned.
    const RecordList rows = UserDb::readRows(
        kSelectCharaColumns + "FROM (SELECT 1) LEFT JOIN userChara ON " + listed + " AND SYSTEM_STATUS = ?", params);
    std::unordered_map<int, Record> owned;
    for (const Record& row : rows) {
        if (records::textOf(row, "ID") == "(null)") continue;
        Record card = row;
        addTotal(card);
        owned.emplace(intOf(row, "ID"), std::move(card));
    }
    const Record missing = rows.empty() ? Record() : notOwnedCard();
    RecordList cards;
    cards.reserve(ids.size());
    for (int id : ids) {
        auto it = owned.find(id);
        cards.push_back(it != owned.end() ? it->second : missing);
    }
    return cards;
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

RecordList DataUser::userCharaCountByChara_get() {
    return UserDb::readRows("SELECT CHARA_ID,count(ID) AS CARD_COUNT FROM userChara WHERE ? != '1' GROUP BY CHARA_ID",
                            {"0"});
}

int DataUser::userChara_countLevelAtLeast(int level) {
    return UserDb::readInt(
        "SELECT count(ID) FROM userChara WHERE SYSTEM_STATUS = ? AND CAST(LEVEL AS INTEGER) >= ?",
        {"0", Param::integer(level)});
}

int DataUser::userChara_count() {
    return UserDb::readInt("SELECT count(ID) FROM userChara WHERE SYSTEM_STATUS = ?", {"0"});
}
