// The backup document, the wipe, the restore (row rules, refused tables, atomic replacement of
// the live file) and the daily backup-due check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>

#include "PlayerDbFixture.h"
#include "app/AppData.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "platform/Json11.h"
#include "support/Harness.h"

namespace {

json11::Json parse(const std::string& text) {
    std::string err;
    json11::Json j = json11::Json::parse(text, err);
    EXPECT_TRUE(err.empty()) << err;
    return j;
}

class BackupTest : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        buildNewPlayer(now_);
    }

    // Japanese, spaces, line feeds and the characters that must be encoded, in text columns of
    // several tables.
    void fillWithAwkwardText() {
        Record info = du()->userInfo_get();
        info["USER_NAME"] = "あ b\n%+/:\"";
        info["COMMENT"] = "今日も\tがんばります！";
        du()->userInfo_update(info);
        Record team = du()->userParty_get(2);
        team["PARTY_NAME"] = "チーム・ニ";
        du()->userParty_update(team);
        exec("INSERT INTO userPresent (EVENT,EVENT_ID,TITLE,MESSAGE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS,"
             "SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) VALUES ('1','0','ログイン ボーナス','100%の\"お礼\"','0','1',"
             "'500','0','1','2')");
        exec("INSERT INTO userItem VALUES ('12', NULL, '3')");
        exec("DELETE FROM userPresent WHERE ID = 1");  // gaps in the ids and a used sequence
        exec("INSERT INTO userPresent (EVENT,TITLE) VALUES ('2','二通目')");
    }
};

}  // namespace

TEST_F(PlayerDbTest, PercentEncodingTableOfCases) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a b", "a%20b"},
        {"あ", "%E3%81%82"},
        {"%+/:\"", "%25%2B%2F%3A%22"},
        {".-_~", ".-_~"},
        {"\n", "%0A"},
        {"\t", "%09"},
        {"AZaz09", "AZaz09"},
        {"(null)", "%28null%29"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(du()->percentEnc(c.in), c.out) << c.in;
        EXPECT_EQ(DataUser::percentDec(c.out), c.in) << c.out;
    }
    EXPECT_EQ(du()->percentEnc(std::string("a\0b", 3)), "a");  // stops at the first zero byte
    EXPECT_EQ(DataUser::percentDec("100%"), "100%");         // not an escape: kept as it is
    EXPECT_EQ(DataUser::percentDec("%zz%4"), "%zz%4");
}

TEST_F(BackupTest, DumpOfANewPlayerIsCompactJsonInCreationOrder) {
    const std::string dump = du()->sqliteGetAllData();
    EXPECT_EQ(dump.find_first_of(" \n\t"), std::string::npos);
    EXPECT_EQ(dump.rfind("{\"db\":{\"userAlbum2\":[", 0), 0u);

    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(dump);
    ASSERT_EQ(doc.size(), 1u);
    std::vector<std::string> names;
    for (auto& [name, rows] : doc["db"].items()) names.push_back(name);
    EXPECT_EQ(names, newPlayerTableOrder());  // no sqlite_sequence

    auto& card = doc["db"]["userChara"][0];
    EXPECT_TRUE(card["ID"].is_number_integer());
    EXPECT_EQ(card["ID"], 1);
    EXPECT_TRUE(card["LEVEL"].is_string());
    EXPECT_EQ(card["LEVEL"], "1");
    EXPECT_TRUE(doc["db"]["userAlbum2"][0]["CHARA_ID"].is_number_integer());
    EXPECT_TRUE(doc["db"]["userParty"][0]["CHARA_ID_1"].is_string());  // no declared type: quoted
    EXPECT_EQ(doc["db"]["userInfo"][0]["ID"], "x00001");
    EXPECT_EQ(doc["db"]["userInfo"][0]["COMMENT"],
              "%E3%82%88%E3%82%8D%E3%81%97%E3%81%8F%E3%81%8A%E9%A1%98%E3%81%84%E3%81%97%E3%81%BE%E3%81%99");
    EXPECT_TRUE(doc["db"]["userGacha"].empty());
    // Columns in declaration order.
    std::vector<std::string> cols;
    for (auto& [k, v] : doc["db"]["userInfo"][0].items()) cols.push_back(k);
    EXPECT_EQ(cols, columnNames("userInfo"));
}

TEST_F(BackupTest, NullInATextColumnDumpsAsQuotedNullText) {
    exec("INSERT INTO userItem VALUES ('12', NULL, '3')");
    nlohmann::json doc = nlohmann::json::parse(du()->sqliteGetAllData());
    EXPECT_EQ(doc["db"]["userItem"][0]["ITEM_NUM"], "%28null%29");
}

TEST_F(BackupTest, DeclaredIntegerTypeIsComparedWithoutCase) {
    exec("CREATE TABLE caseCheck (ID INTEGER primary key, NAME TEXT)");
    exec("INSERT INTO caseCheck VALUES (41, 'x')");
    const std::string dump = du()->sqliteGetAllData();
    EXPECT_NE(dump.find("\"caseCheck\":[{\"ID\":41,\"NAME\":\"x\"}]"), std::string::npos) << dump;

    json11::Json doc = parse(dump);
    du()->sqliteDeleteAllData();
    EXPECT_TRUE(du()->sqliteInsertData("caseCheck", doc["db"]["caseCheck"].array_items()));
    EXPECT_EQ(rows("SELECT ID FROM caseCheck WHERE ID = 41").size(), 1u);
}

TEST_F(BackupTest, WipeEmptiesEveryTableAndResetsTheCounters) {
    fillWithAwkwardText();
    du()->sqliteDeleteAllData();
    for (const std::string& t : newPlayerTableOrder()) EXPECT_EQ(rowCount(t), 0) << t;
    EXPECT_EQ(tableNames().size(), 53u);  // the definitions stay
    for (const Record& r : rows("SELECT name,seq FROM sqlite_sequence")) EXPECT_EQ(r.at("seq").asString(), "0");
}

TEST_F(BackupTest, DumpWipeRestoreGivesBackTheSameDatabase) {
    fillWithAwkwardText();
    const std::string before = du()->sqliteGetAllData();
    json11::Json doc = parse(before);

    // The call order of the hand-over: wipe, then every table in ascending name order.
    du()->sqliteDeleteAllData();
    bool all = true;
    for (const auto& [name, tableRows] : doc["db"].object_items()) {
        all = du()->sqliteInsertData(name.c_str(), tableRows.array_items()) && all;
    }
    EXPECT_TRUE(all);
    EXPECT_EQ(du()->sqliteGetAllData(), before);
    EXPECT_EQ(du()->userInfo_get()["USER_NAME"].asString(), "あ b\n%+/:\"");
    EXPECT_EQ(du()->userParty_get(2)["PARTY_NAME"].asString(), "チーム・ニ");

    // The same through the one-call restore, from the whole document.
    du()->sqliteDeleteAllData();
    bool everyRow = false;
    EXPECT_TRUE(du()->sqliteRestoreAllData(doc, &everyRow));
    EXPECT_TRUE(everyRow);
    EXPECT_EQ(du()->sqliteGetAllData(), before);
    EXPECT_EQ(du()->userInfo_get()["COMMENT"].asString(), "今日も\tがんばります！");
    // The autoincrement counter carries on after the highest restored id.
    exec("INSERT INTO userPresent (EVENT) VALUES ('3')");
    EXPECT_EQ(rows("SELECT max(ID) AS M FROM userPresent")[0]["M"].asString(), "3");
}

TEST_F(BackupTest, RestoreRowRules) {
    du()->sqliteDeleteAllData();
    // ID as a JSON string is read through atoi; a text column takes only JSON strings.
    json11::Json cards = parse(R"([{"ID":"7","CHARA_ID":"1001","LEVEL":3,"SYSTEM_STATUS":"0"},
                                   {"ID":8,"CHARA_ID":"1002","SYSTEM_STATUS":"0"},
                                   {"ID":8,"CHARA_ID":"dup"},
                                   {"ID":9,"CHARA_ID":"1003","SYSTEM_STATUS":"0"}])");
    EXPECT_FALSE(du()->sqliteInsertData("userChara", cards.array_items()));  // the duplicate 8
    RecordList stored = du()->userChara_get_all();
    ASSERT_EQ(stored.size(), 3u);  // the row after the failing one still went in
    EXPECT_EQ(stored[0]["ID"].asString(), "7");
    EXPECT_EQ(stored[0]["LEVEL"].asString(), "");
    EXPECT_EQ(stored[1]["CHARA_ID"].asString(), "1002");
    EXPECT_EQ(stored[2]["ID"].asString(), "9");

    EXPECT_TRUE(du()->sqliteInsertData("userGacha", {}));
}

TEST_F(BackupTest, RestoreRefusesNamesThatAreNotTablesOfTheDatabase) {
    const std::string before = du()->sqliteGetAllData();
    json11::Json rowsDoc = parse(R"([{"name":"userChara","seq":999}])");
    for (const char* name : {"sqlite_sequence", "sqlite_master", "nope", "userChara; DROP TABLE userInfo",
                             "\"userChara\"", "userchara"}) {
        EXPECT_FALSE(du()->sqliteInsertData(name, rowsDoc.array_items())) << name;
    }
    EXPECT_FALSE(du()->sqliteInsertData(nullptr, {}));
    EXPECT_EQ(du()->sqliteGetAllData(), before);
    EXPECT_EQ(rows("SELECT seq FROM sqlite_sequence WHERE name = 'userChara'")[0]["seq"].asString(), "7");

    // In the whole restore such members are passed over and the result says so.
    json11::Json doc = parse(before);
    json11::Json::object tables = doc["db"].object_items();
    tables["sqlite_sequence"] = rowsDoc;
    bool everyRow = true;
    EXPECT_TRUE(du()->sqliteRestoreAllData(json11::Json(tables), &everyRow));
    EXPECT_FALSE(everyRow);
    EXPECT_EQ(du()->sqliteGetAllData(), before);
    EXPECT_EQ(rows("SELECT seq FROM sqlite_sequence WHERE name = 'userChara'")[0]["seq"].asString(), "7");
}

TEST_F(BackupTest, RestoreThatCannotBuildItsCopyLeavesTheDatabaseAlone) {
    fillWithAwkwardText();
    const std::string before = du()->sqliteGetAllData();
    json11::Json fresh = parse(before);
    exec("UPDATE userInfo SET USER_NAME = 'changed'");
    const std::string changed = du()->sqliteGetAllData();

    // The place of the copy is taken by a directory: nothing can be written there.
    const std::string staging = userdb::UserDb::databasePath() + ".restore";
    std::filesystem::create_directories(staging + "/x");
    EXPECT_FALSE(du()->sqliteRestoreAllData(fresh));
    EXPECT_EQ(du()->sqliteGetAllData(), changed);
    std::filesystem::remove_all(staging);

    // A document that is not an object of tables.
    EXPECT_FALSE(du()->sqliteRestoreAllData(parse("[1,2]")));
    EXPECT_EQ(du()->sqliteGetAllData(), changed);

    // A live file that cannot be read (another key or damaged) is never replaced.
    const std::string path = userdb::UserDb::databasePath();
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(std::string(8192, 'z'), path));
    EXPECT_FALSE(du()->sqliteRestoreAllData(fresh));
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(path), std::string(8192, 'z'));
}

// The restore renames a new file over the one a batch holds, and the schema steps change the
// tables under it: inside a batch each refuses with one log line and changes nothing; the wipe
// and the single-table insert take a savepoint and run.
TEST_F(BackupTest, RestoreAndSchemaStepsRefuseInsideABatch) {
    fillWithAwkwardText();
    const std::string before = du()->sqliteGetAllData();
    const std::vector<std::string> tablesBefore = tableNames();
    json11::Json doc = parse(before);
    {
        userdb::Batch batch;
        struct Refusal {
            const char* name;
            std::function<bool()> run;
        } refusals[] = {
            {"the restore", [&] { return du()->sqliteRestoreAllData(doc); }},
            {"schema step 1", [&] { return du()->sqliteCreateTable(int(now_)); }},
            {"schema step 10", [&] { return du()->sqliteCreateTable10(int(now_)); }},
            {"schema step 112", [&] { return du()->sqliteCreateTable112(int(now_)); }},
            {"schema step 113", [&] { return du()->sqliteCreateTable113(int(now_)); }},
            {"the new player's schema", [&] { return du()->sqliteCreateNewPlayerTables(int(now_)); }},
        };
        for (const Refusal& r : refusals) {
            testing::internal::CaptureStderr();
            EXPECT_FALSE(r.run()) << r.name;
            const std::string log = testing::internal::GetCapturedStderr();
            EXPECT_EQ(log, std::string("userdb: ") + r.name + " refused inside a batch\n");
        }
        EXPECT_TRUE(userdb::Batch::active());
        du()->sqliteDeleteAllData();
        EXPECT_TRUE(du()->sqliteInsertData("userParty", doc["db"]["userParty"].array_items()));
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_FALSE(std::filesystem::exists(userdb::UserDb::databasePath() + ".restore"));
    EXPECT_EQ(tableNames(), tablesBefore);
    EXPECT_EQ(rowCount("userInfo"), 0);
    EXPECT_EQ(rowCount("userParty"), int(doc["db"]["userParty"].array_items().size()));
    // Outside a batch the restore runs again.
    EXPECT_TRUE(du()->sqliteRestoreAllData(doc));
    EXPECT_EQ(du()->sqliteGetAllData(), before);
}

// A child process restores and is killed at one stage of the restore; the parent then finds
// either the old database whole or the new one whole.
class KilledRestoreTest : public BackupTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(KilledRestoreTest, LeavesTheOldOrTheNewDatabaseWhole) {
    const std::string target = du()->sqliteGetAllData();  // what the restore brings back
    fillWithAwkwardText();
    const std::string old = du()->sqliteGetAllData();
    ASSERT_NE(old, target);
    json11::Json doc = parse(target);
    const std::string stage = GetParam();

    fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        DataUser::setRestoreHookForTesting([stage](const std::string& s) {
            if (s == stage) ::kill(::getpid(), SIGKILL);
        });
        DataUser::getInstance()->sqliteRestoreAllData(doc);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was not killed at " << stage;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    const std::string now = du()->sqliteGetAllData();
    if (stage == "replaced") {
        EXPECT_EQ(now, target);
    } else {
        EXPECT_EQ(now, old);
    }
    EXPECT_EQ(rows("PRAGMA integrity_check")[0]["integrity_check"].asString(), "ok");

    // The next run: the same files in a folder this process has not opened a database in yet.
    // Its first open removes the staging copy the killed restore left; the database stays.
    auto* files = engine::FileUtils::getInstance();
    const std::string previousHome = files->getWritablePath();
    const std::string nextRun = testsupport::makeTempDir("sevenlane-next-run") + "/";
    std::filesystem::copy(previousHome, nextRun, std::filesystem::copy_options::recursive);
    files->setWritablePath(nextRun);
    const std::string staging = userdb::UserDb::stagingPath();
    if (stage != "replaced") {
        EXPECT_TRUE(std::filesystem::exists(staging)) << "the killed restore left its copy";
    }
    EXPECT_EQ(du()->sqliteGetAllData(), now);
    EXPECT_FALSE(std::filesystem::exists(staging));
    EXPECT_FALSE(std::filesystem::exists(staging + "-journal"));
    files->setWritablePath(previousHome);
    testsupport::removeTree(nextRun);

    // The next restore runs through despite the leftovers of the killed one.
    EXPECT_TRUE(du()->sqliteRestoreAllData(doc));
    EXPECT_EQ(du()->sqliteGetAllData(), target);
}

INSTANTIATE_TEST_SUITE_P(Stages, KilledRestoreTest,
                         ::testing::Values("copied", "wiped", "table:userChara", "table:userParty", "ready",
                                           "replaced"),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n) {
                                 if (c == ':') c = '_';
                             }
                             return n;
                         });

TEST_F(PlayerDbTest, BackupDueCheck) {
    EXPECT_FALSE(du()->sendBackupCheck());  // backups not switched on
    AppData::setInt("lastBackupSendTime", static_cast<int>(jst(2024, 5, 9, 3, 30)));
    EXPECT_FALSE(du()->sendBackupCheck());

    AppData::setBool("isServerDataSavingStarted", true);
    AppData::setInt("lastBackupSendTime", 0);
    EXPECT_TRUE(du()->sendBackupCheck());  // never sent

    struct Case {
        int lastH, lastM;  // on 2024-05-09
        int nowDay, nowH, nowM, nowS;
        bool due;
    } cases[] = {
        {3, 30, 9, 3, 59, 59, false}, {3, 30, 9, 4, 0, 0, true},     // due from 04:00 the same day
        {4, 0, 9, 23, 0, 0, false},   {4, 0, 10, 3, 59, 59, false},  {4, 0, 10, 4, 0, 0, true},
        {23, 59, 10, 3, 59, 59, false}, {23, 59, 10, 4, 0, 0, true}, {0, 0, 9, 4, 0, 1, true},
    };
    for (const Case& c : cases) {
        AppData::setInt("lastBackupSendTime", static_cast<int>(jst(2024, 5, 9, c.lastH, c.lastM)));
        engine::Clock::pin(jst(2024, 5, c.nowDay, c.nowH, c.nowM, c.nowS));
        EXPECT_EQ(du()->sendBackupCheck(), c.due)
            << c.lastH << ":" << c.lastM << " -> " << c.nowDay << " " << c.nowH << ":" << c.nowM << ":" << c.nowS;
    }
}
