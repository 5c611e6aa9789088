// Teams: the five named line-ups of owned cards in userParty.
#include <string>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

using userdb::Param;
using userdb::UserDb;

namespace {
// Reads team rows, turns the card ids of a team into card records, and writes teams back as whole
// rows, one at a time or as a list that is stored completely or not at all.
const char* const kSelectParty =
    "SELECT ID,PARTY_NAME,PRIORITY,CHARA_ID_1,CHARA_ID_2,CHARA_ID_3,CHARA_ID_4,CHARA_ID_5,"
    "CHARA_ID_6,CHARA_ID_7,CHARA_ID_8 FROM userParty ";
}  // namespace

RecordList DataUser::userParty_get() {
    // The bound "0" differs from '1' for every row, so the condition holds throughout and the
    // whole table is returned.
    return UserDb::readRows(std::string(kSelectParty) + "WHERE ? != '1' ORDER BY ID", {"0"});
}

Record DataUser::userParty_get(int id) {
    return UserDb::readRow(std::string(kSelectParty) + "WHERE ID = ? LIMIT 1", {Param::integer(id)});
}

// The result has seven entries, one per position, with an empty record where the id is 0;
// CHARA_ID_8 is not looked at.
RecordList DataUser::userParty_getCards(const Record& party) {
    constexpr size_t kPositions = 7;
    std::vector<int> positionIds, held;
    for (size_t position = 1; position <= kPositions; ++position) {
        positionIds.push_back(records::intOf(party, "CHARA_ID_" + std::to_string(position)));
        if (positionIds.back() != 0) held.push_back(positionIds.back());
    }
    RecordList read = userChara_getList(held);
    RecordList cards(kPositions);
    // With ids 12, 0, 30 and then zeros, held is {12, 30}: read[0] goes to cards[0] and read[1] to
    // cards[2]. This needs userChara_getList to return one record per id asked for, in the same
    // order.
    for (size_t i = 0, next = 0; i < kPositions; ++i)
        if (positionIds[i] != 0) cards[i] = std::move(read[next++]);
    return cards;
}

namespace {
// REPLACE writes a complete new row in place of the old one, so the record must carry the whole
// team, not just the changed positions.
const char* const kReplaceParty =
    "REPLACE INTO userParty (ID,PARTY_NAME,PRIORITY,CHARA_ID_1,CHARA_ID_2,CHARA_ID_3,CHARA_ID_4,"
    "CHARA_ID_5,CHARA_ID_6,CHARA_ID_7,CHARA_ID_8) VALUES (?,?,?,?,?,?,?,?,?,?,?)";

userdb::Params partyParams(const Record& row) {
    return UserDb::params(row, {"ID", "PARTY_NAME", "PRIORITY", "CHARA_ID_1", "CHARA_ID_2", "CHARA_ID_3",
                                "CHARA_ID_4", "CHARA_ID_5", "CHARA_ID_6", "CHARA_ID_7", "CHARA_ID_8"});
}
}  // namespace

bool DataUser::userParty_update(Record row) { return UserDb::write(kReplaceParty, partyParams(row)); }

bool DataUser::userParty_updateAll(const RecordList& rows) {
    UserDb::Connection db;
    if (!db.ok()) return false;
    userdb::Transaction tx = db.transaction();
    if (!tx.ok()) return false;
    for (const Record& row : rows)
        if (!db.write(kReplaceParty, partyParams(row))) return false;  // the transaction's end undoes the others
    return tx.commit();
}
