/*
 * Exercises the encrypted user database through the static UserDb helpers, which take SQL with
 * bound parameters, and through the DataUser singleton, which answers for the file as a whole. A
 * test creates the tables it needs with schemaStep, writes rows, and reads them back in the
 * one-row and many-row forms. The tests work on a single path, UserDb::databasePath(), which some
 * of them also open directly, to look at the raw bytes or to apply a different key. Several tests
 * begin by expecting no file or no table, so they rely on starting without a database.
 */
#include <sqlite3.h>

#include <cstring>
#include <fstream>

#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

#include "UserFixture.h"

namespace {

using userdb::Param;
using userdb::UserDb;

class UserDbTest : public UserFixture {
protected:
    // A file shorter than n makes read() fail, but gcount() still tells how much arrived, so the
    // result shrinks to that length. A file that can't be opened gives an empty string, which is
    // why callers check the size first.
    std::string firstBytes(size_t n) {
        std::ifstream in(UserDb::databasePath(), std::ios::binary);
        std::string bytes(n, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(n));
        bytes.resize(static_cast<size_t>(in.gcount()));
        return bytes;
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves this helper but not the
    // calling test, which carries on without the table.
    static void createPresentTable() {
        ASSERT_TRUE(UserDb::schemaStep(
            "CREATE TABLE userPresent (ID integer primary key autoincrement, EVENT TEXT, EVENT_ID TEXT, "
            "TITLE TEXT, MESSAGE TEXT, ITEM_TYPE TEXT, ITEM_ID TEXT, ITEM_NUM TEXT, STATUS TEXT, "
            "SYSTEM_FIRST_TIME TEXT, SYSTEM_ACCESS_TIME TEXT)"));
    }
    // Opens the file with a key of our own, as another build would.
    static sqlite3* openWithOtherKey() {
        sqlite3* db = nullptr;
        sqlite3_open(UserDb::databasePath().c_str(), &db);
        const char* other = "x'FFEEDDCCBBAA99887766554433221100FFEEDDCCBBAA99887766554433221100'";
        // The key has to be set before the first statement touches the file. This call does not
        // reveal a wrong key; that shows once a page is read. The caller owns the handle and must
        // close it.
        sqlite3_key(db, other, static_cast<int>(std::strlen(other)));
        return db;
    }
};

TEST_F(UserDbTest, FileIsEncryptedOnDisk) {
    DataUser* user = DataUser::getInstance();
    EXPECT_FALSE(user->sqliteExists());
    sqlite3* db = nullptr;
    EXPECT_EQ(user->sqliteOpen(&db), SQLITE_OK);
    sqlite3_close_v2(db);
    EXPECT_TRUE(user->sqliteExists());  // an open alone creates the (empty) file

    createPresentTable();
    // The title holds a phrase that is searched for below in the raw bytes of the whole file, so a
    // row stored in clear would be found even if the header were scrambled.
    UserDb::write("INSERT INTO userPresent (TITLE) VALUES (?)", {"SQLite format 3 plain text title"});
    std::string head = firstBytes(16);
    ASSERT_EQ(head.size(), 16u);
    // The explicit length 16 keeps the closing zero byte of the plain SQLite header. Built without
    // it, the string would stop at 15 characters and differ from any 16-byte head, so the check
    // could not fail.
    EXPECT_NE(head, std::string("SQLite format 3\0", 16));
    std::ifstream in(UserDb::databasePath(), std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all.find("plain text title"), std::string::npos);
    EXPECT_GT(user->getSchemeVersion(), 0);
}

TEST_F(UserDbTest, AnotherKeyReadsNothingAndChangesNothing) {
    createPresentTable();
    UserDb::write("INSERT INTO userPresent (ID, TITLE) VALUES (?, ?)", {"3", "gift"});

    sqlite3* db = openWithOtherKey();
    sqlite3_stmt* stmt = nullptr;
    // Preparing has to read the schema, which makes it the first call to fail under a wrong key.
    // stmt then stays null, and finalizing a null statement does nothing.
    EXPECT_NE(sqlite3_prepare_v2(db, "SELECT TITLE FROM userPresent", -1, &stmt, nullptr), SQLITE_OK);
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    // Row 3 is still readable with the right key, so the failed attempt left the file as it was.
    EXPECT_EQ(UserDb::readRow("SELECT TITLE FROM userPresent WHERE ID = ?", {"3"})["TITLE"].asString(), "gift");

    // A file written with another key: every form answers empty, writes report failure.
    DataUser::getInstance()->deleteSqliteFile();
    // The old file has just been deleted, so this key applies to a brand new one and the CREATE
    // below succeeds.
    db = openWithOtherKey();
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE userPresent (ID integer primary key, TITLE TEXT);"
                               "INSERT INTO userPresent VALUES (9, 'theirs');", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
    // With a statement that prepares but matches no row, this form returns placeholder fields, so
    // an empty record here means the statement could not run at all.
    EXPECT_TRUE(UserDb::readRowOrDone("SELECT TITLE FROM userPresent WHERE ID = ?", {"9"}).empty());
    EXPECT_TRUE(UserDb::readRow("SELECT TITLE FROM userPresent", {}).empty());
    EXPECT_TRUE(UserDb::readRows("SELECT TITLE FROM userPresent", {}).empty());
    EXPECT_FALSE(UserDb::write("DELETE FROM userPresent", {}));
    EXPECT_FALSE(UserDb::schemaStep("CREATE TABLE userItem (ITEM_ID TEXT)"));
    EXPECT_EQ(DataUser::getInstance()->lastInsertId("userPresent"), 0);
    EXPECT_EQ(DataUser::getInstance()->getSchemeVersion(), 0);
    DataUser::getInstance()->updateUserStatus();  // no status row to write into: nothing happens
}

TEST_F(UserDbTest, RowOrDoneFormAndRowForm) {
    createPresentTable();
    const std::string sql = "SELECT ID,TITLE,ITEM_NUM FROM userPresent WHERE STATUS = ?";
    // No row has STATUS "0" yet. This form still names the three selected columns, each reading
    // "(null)" as text and 0 as a number, whereas readRow returns an empty record for the same
    // query.
    Record none = UserDb::readRowOrDone(sql, {"0"});
    ASSERT_EQ(none.size(), 3u);
    for (const char* key : {"ID", "TITLE", "ITEM_NUM"}) {
        EXPECT_EQ(none[key].asString(), "(null)") << key;
        EXPECT_EQ(none[key].asInt(), 0);
    }
    EXPECT_TRUE(UserDb::readRow(sql, {"0"}).empty());

    UserDb::write("INSERT INTO userPresent (TITLE, ITEM_NUM, STATUS) VALUES (?,?,?)", {"first", 1, "0"});
    UserDb::write("INSERT INTO userPresent (TITLE, ITEM_NUM, STATUS) VALUES (?,?,?)", {"second", 2.5f, "0"});
    // Both rows match. readRow keeps the last one, ID 2 "second", while readRowOrDone stops at the
    // first, "first". Swapping one form for the other changes which row a caller sees.
    Record last = UserDb::readRow(sql, {"0"});
    EXPECT_EQ(last["ID"].asString(), "2");
    EXPECT_EQ(last["TITLE"].asString(), "second");
    EXPECT_EQ(last["ITEM_NUM"].asString(), "2.5000000");  // a float is stored with 7 decimals
    EXPECT_EQ(last["ITEM_NUM"].getType(), engine::Value::Type::STRING);
    EXPECT_EQ(UserDb::readRowOrDone(sql, {"0"})["TITLE"].asString(), "first");

    RecordList all = UserDb::readRows(sql, {"0"});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["ITEM_NUM"].asString(), "1");
    // A statement that does not prepare answers empty.
    EXPECT_TRUE(UserDb::readRows("SELECT X FROM userMissing", {}).empty());
    EXPECT_TRUE(UserDb::readRowOrDone("SELECT X FROM userMissing", {}).empty());
}

// The many-row form names its columns once per statement: each row has every selected name once,
// a repeated name keeps the last column's value (as storing one column after another does), NULL
// reads as "(null)", and the rows match the one-row forms field by field.
TEST_F(UserDbTest, ManyRowsHaveTheOneRowFormsFieldsEveryRow) {
    createPresentTable();
    // Every fifth row gets an empty STATUS, which must come back as "" and not be confused with
    // NULL.
    for (int i = 1; i <= 40; ++i) {
        UserDb::write("INSERT INTO userPresent (TITLE, ITEM_NUM, STATUS) VALUES (?,?,?)",
                      {"t" + std::to_string(i), i, i % 5 == 0 ? "" : "0"});
    }
    // Row 7 loses its real TITLE, yet the query below also selects ITEM_NUM under that name. Its
    // TITLE must therefore read "7"; "(null)" would mean that the first column had won.
    UserDb::write("UPDATE userPresent SET MESSAGE = NULL, TITLE = NULL WHERE ID = 7");
    const std::string sql =
        "SELECT ID, TITLE, ITEM_NUM AS TITLE, MESSAGE, STATUS AS ID FROM userPresent ORDER BY rowid";
    const RecordList all = UserDb::readRows(sql);
    ASSERT_EQ(all.size(), 40u);
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        // LIMIT 1 matters because readRow would otherwise run on to the last row, and the ORDER BY
        // rowid in sql makes offset i pick the same row as all[i].
        const Record one = UserDb::readRow(sql + " LIMIT 1 OFFSET " + std::to_string(i));
        EXPECT_EQ(all[i], one);
        ASSERT_EQ(all[i].size(), 3u);
        EXPECT_EQ(all[i].at("TITLE").asString(), std::to_string(i + 1));
        // ID holds STATUS here, the later column of that name, not the row number.
        EXPECT_EQ(all[i].at("ID").asString(), (i + 1) % 5 == 0 ? "" : "0");
        EXPECT_EQ(all[i].at("MESSAGE").asString(), "(null)");
        std::vector<std::string> names;
        for (const auto& [name, value] : all[i]) names.push_back(name);
        // Five columns give three names. A repeated name keeps its first place in the order
        // although it takes the later value.
        EXPECT_EQ(names, (std::vector<std::string>{"ID", "TITLE", "MESSAGE"}));
    }
}

TEST_F(UserDbTest, ValuesAreBoundNeverFormattedIntoSql) {
    createPresentTable();
    // Pasted into a quoted literal, this text would end the string and drop the table. Bound as a
    // parameter, it is stored and matched as plain characters.
    const std::string hostile = "x'); DROP TABLE userPresent; --";
    EXPECT_TRUE(UserDb::write("INSERT INTO userPresent (TITLE, MESSAGE) VALUES (?, ?)", {hostile, "%s%n"}));
    Record row = UserDb::readRow("SELECT TITLE, MESSAGE FROM userPresent WHERE TITLE = ?", {hostile});
    EXPECT_EQ(row["TITLE"].asString(), hostile);
    EXPECT_EQ(row["MESSAGE"].asString(), "%s%n");
    // An integer parameter bound as an integer.
    EXPECT_EQ(UserDb::readInt("SELECT count(*) FROM userPresent WHERE ID = ?", {Param::integer(1)}), 1);
    // Values of a record by key, in order.
    Record r{{"TITLE", RecordValue("t")}, {"ITEM_NUM", RecordValue(7)}};
    // The order follows the key list, not the record: ITEM_NUM comes first although the record
    // holds it second, and its integer 7 becomes the text "7".
    userdb::Params p = UserDb::params(r, {"ITEM_NUM", "TITLE"});
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text(), "7");
    EXPECT_EQ(p[1].text(), "t");
}

TEST_F(UserDbTest, LastInsertIdAcceptsOnlySchemaTables) {
    DataUser* user = DataUser::getInstance();
    EXPECT_EQ(user->lastInsertId("userPresent"), 0);  // no table yet
    createPresentTable();
    EXPECT_EQ(user->lastInsertId("userPresent"), 0);
    UserDb::write("INSERT INTO userPresent (ID, TITLE) VALUES (?, ?)", {"1", "a"});
    // The gap between IDs 1 and 5 tells the last ID apart from a row count, which would be 2.
    UserDb::write("INSERT INTO userPresent (ID, TITLE) VALUES (?, ?)", {"5", "b"});
    EXPECT_EQ(user->lastInsertId("userPresent"), 5);

    // A table outside the schema is never asked, even when it exists.
    ASSERT_TRUE(UserDb::schemaStep("CREATE TABLE other (ID integer)"));
    // The table really holds a row, so the 0 below comes from refusing the name and not from
    // finding nothing.
    ASSERT_TRUE(UserDb::write("INSERT INTO other VALUES (?)", {Param::integer(9)}));
    EXPECT_EQ(user->lastInsertId("other"), 0);
    EXPECT_EQ(user->lastInsertId("userPresent; DROP TABLE userPresent"), 0);
    EXPECT_EQ(user->lastInsertId("userPresent"), 5);
    // Pins the size of the schema list, so adding or removing a table there means changing this
    // number too.
    EXPECT_EQ(UserDb::schemaTables().size(), 52u);
    EXPECT_TRUE(UserDb::isSchemaTable("userCoopEventBattleReward"));
    EXPECT_FALSE(UserDb::isSchemaTable("sqlite_master"));
}

TEST_F(UserDbTest, DeleteSqliteFile) {
    DataUser* user = DataUser::getInstance();
    // -1 means there was no file to delete, 0 that one was removed.
    EXPECT_EQ(user->deleteSqliteFile(), -1);
    createPresentTable();
    EXPECT_EQ(user->deleteSqliteFile(), 0);
    EXPECT_FALSE(user->sqliteExists());
    EXPECT_EQ(user->deleteSqliteFile(), -1);
}

TEST_F(UserDbTest, OneConnectionAcrossStatements) {
    UserDb::Connection c;
    ASSERT_TRUE(c.ok());
    EXPECT_TRUE(c.schemaStep("CREATE TABLE userItem (ITEM_ID TEXT PRIMARY KEY, ITEM_NUM TEXT, UPDATE_DATE TEXT)"));
    EXPECT_FALSE(c.schemaStep("CREATE TABLE userItem (ITEM_ID TEXT)"));  // exists already
    // Follows a refused CREATE on purpose: a failed step must leave the connection usable.
    EXPECT_TRUE(c.write("REPLACE INTO userItem VALUES (?,?,?)", {"3", "4", "0"}));
    // A second connection, opened while this one holds no statement, sees the row.
    EXPECT_EQ(UserDb::readRow("SELECT ITEM_NUM FROM userItem WHERE ITEM_ID = ?", {"3"})["ITEM_NUM"].asString(), "4");
    EXPECT_EQ(c.readInt("SELECT count(*) FROM userItem"), 1);
}

}  // namespace
