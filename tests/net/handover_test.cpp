// The data hand-over, the backup and the PIN against the loopback game server and the real
// encrypted player database: the upload document, the code check, the take-over round trip (the
// server hands back the table object of the uploaded document), a take-over that fails part way,
// the old device's wipe, the refusals and the bound of the upload.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <memory>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/UserDefault.h"
#include "support/FaultSweep.h"
#include "support/Harness.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::kPinnedTime;
using testsupport::ScriptedReply;

// These tails go bare to sendAndSettle, while calls on the server object take them through
// apiPath.
constexpr const char* kSend = "/user/send/";
constexpr const char* kCode = "/user/continuecode/";
// The spelling is part of the path the client requests; changing it here alone would leave the
// scripted reply unmatched.
constexpr const char* kFinish = "/user/migrarionfinish/";
constexpr const char* kCheck = "/user/getcontinue/";
constexpr const char* kBackup = "/user/backup/";
// Compared with the whole alert message, so the line break in the middle counts as well.
constexpr const char* kNetworkAlert = "電波の良いところで、\n再試行して下さい。";

// A reply the server holds back until the test opens the gate.
struct Gate {
    // A promise can be fulfilled once, so a gate serves one held reply and a second one needs a
    // new Gate.
    std::promise<void> open;
    // Initialised from open, so it has to stay declared after it.
    std::shared_future<void> opened = open.get_future().share();
};

// The tests steer three things: the scripted replies, the player database and the hand-over
// settings. The numeric settings exist twice, in AppData and as fields of DataUser, so the helpers
// below read and write both sides together.
class HandOverTest : public NetTest {
protected:
    // Puts back the DataUser state that single tests change, before the base class takes its own
    // part down. serverUseSsl matters most: left at 1 it would turn the loopback address of a
    // later test to https.
    void TearDown() override {
        DataUser* user = du();
        user->serverUseSsl = 0;
        user->serverUseReward = false;
        user->serverUseAppdriver = false;
        // A failed ASSERT leaves a test early, past its own reset of the hook. A hook still set
        // would remove the restore file during later take-overs.
        DataUser::setRestoreHookForTesting(nullptr);
        NetTest::TearDown();
    }

    static DataUser* du() { return DataUser::getInstance(); }

    // The fixture player: a name and comment that need encoding, balances, cards and presents.
    void fillFixturePlayer() {
        // The two balances differ, 500 paid and 300 free, so a take-over that swapped them or kept
        // just one would show.
        setUserInfo({{"USER_NAME", "あ"}, {"COMMENT", "say \"hi\"\nbye"}, {"USER_CANDY", 500},
                     {"USER_FREE_CANDY", 300}});
        // Gives the rows (1, 1001, 40) and (2, 1002, 40). An ASSERT inside a helper returns from
        // the helper alone: the calling test is marked failed but runs on with a partly filled
        // player.
        for (int id : {1, 2})
            ASSERT_TRUE(userdb::UserDb::write("INSERT INTO userChara (ID, CHARA_ID, LEVEL) VALUES (?,?,?)",
                                              {userdb::Param::integer(id), std::to_string(1000 + id), "40"}));
        for (int id : {1, 2})
            ASSERT_TRUE(du()->userPresent_insert({{"EVENT", "LOGIN"}, {"EVENT_ID", std::to_string(id)},
                                                  {"TITLE", "ログイン"}, {"MESSAGE", "7日目\nです"},
                                                  {"ITEM_TYPE", 0}, {"ITEM_ID", 3}, {"ITEM_NUM", 10}, {"STATUS", 0},
                                                  {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}}));
    }
    // This device as a new player's database, nothing else.
    void freshPlayer() {
        // The file goes first, so that the tables are created in an empty database and no row of
        // the earlier player is left. remove answers false, without throwing, when there is no
        // file.
        std::filesystem::remove(userdb::UserDb::databasePath());
        ASSERT_TRUE(du()->sqliteCreateNewPlayerTables(static_cast<int>(kPinnedTime)));
        du()->setUserStatus();
    }
    // Uploads the database and answers with the table object the server received.
    json uploadAndTakeTables() {
        // The reply has to be scripted before the request goes out. Because the upload is
        // accepted, it also changes the hand-over settings on this device: the code "C1" is stored
        // as if the player had asked for it.
        server.replyJson(apiPath(kSend), R"({"status":"OK","continueCode":"C1"})");
        auto sent = sendAndSettle(kSend, [&] { ds()->postUserData(); });
        // The dump is an object whose "db" member maps table names to rows; that member alone is
        // what the take-over reply carries back.
        return json::parse(sent.body)["data"]["db"];
    }
    // The take-over reply: "finish" 1 and the tables as the JSON text "db"; os null leaves "os" out.
    static std::string takeOverReply(const json& tables, const json& os = 2) {
        // dump() makes the tables a string inside the reply, so the client has to parse twice:
        // first the reply, then the text of "db". "finish" is the number 1, since the text "1"
        // does not start a take-over.
        json reply = {{"status", "OK"}, {"err", 0}, {"finish", 1}, {"db", tables.dump()}};
        // Added separately because a null in the list above would be sent as "os":null, which is
        // not the same as a missing key.
        if (!os.is_null()) reply["os"] = os;
        return reply.dump();
    }
    // The receiving side's confirmed request.
    void sendCode() { ds()->postMigrationCode({{"MIGRATION_CODE", "ABCD1234"}, {"FINISH", 0}, {"DO", 1}}); }
    // A table name cannot be bound as a parameter, so it is put into the text in double quotes.
    // count(*) gives one row even for an empty table, which is what makes [0] valid. Inside the
    // tests this member hides nettest::count, so the event counter has to be called with its
    // namespace.
    int count(const std::string& table) {
        return userdb::UserDb::readRows("SELECT count(*) AS N FROM \"" + table + "\"")[0]["N"].asInt();
    }
    // Looks under the popup overlay; the alert for transport failures has a tag of its own, and
    // its text does not appear here.
    std::vector<std::string> popupTexts() const { return textsUnder(layer->getChildByTag(OverlayTag::kPopup)); }

    // The hand-over settings and mirrors as one comparable line.
    std::string handOverState() {
        // The form is code|start|org|done|target, and the four numbers are written as
        // setting/mirror. After an accepted upload at time T it reads "ABCD1234|T/T|1/1|0/0|0/0".
        // A setting changed without its mirror shows up as unequal halves, such as "1/0".
        DataUser* u = du();
        return AppData::getString("continueCode") + "|" + std::to_string(AppData::getInt("continueCodeStart")) + "/" +
               std::to_string(u->continueCodeStart) + "|" + std::to_string(AppData::getInt("continueCodeOrgDevice")) +
               "/" + std::to_string(u->continueCodeOrgDevice) + "|" +
               std::to_string(AppData::getInt("continueCodeDone")) + "/" + std::to_string(u->continueCodeDone) + "|" +
               std::to_string(AppData::getInt("continueCodeTargetDevice")) + "/" +
               std::to_string(u->continueCodeTargetDevice);
    }
    // The inner assignments set the DataUser field and pass the same value on to AppData, so both
    // sides start out equal. The code is written to AppData alone.
    void setHandOverState(const std::string& code, int start, int org, int done, int target) {
        DataUser* u = du();
        AppData::setString("continueCode", code);
        AppData::setInt("continueCodeStart", u->continueCodeStart = start);
        AppData::setInt("continueCodeOrgDevice", u->continueCodeOrgDevice = org);
        AppData::setInt("continueCodeDone", u->continueCodeDone = done);
        AppData::setInt("continueCodeTargetDevice", u->continueCodeTargetDevice = target);
    }
};

// ------------------------------------------------------------------------------------ upload

TEST_F(HandOverTest, UploadSendsTheDumpUnchangedAndKeepsTheIssuedCode) {
    fillFixturePlayer();
    // Taken before the request, so the body is held against the database as it stood when the
    // upload began.
    const std::string dump = du()->sqliteGetAllData();
    server.replyJson(apiPath(kSend), R"({"status":"OK","continueCode":"ABCD1234"})");
    auto sent = sendAndSettle(kSend, [&] { ds()->postUserData(); });
    // The dump is JSON already and is expected byte for byte inside the body. Comparing parsed
    // documents would not notice text that had been encoded again or members put in another order.
    EXPECT_EQ(sent.body, "{\"data\":" + dump + ",\"os\":\"2\"}");
    EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth"));
    // The issuing device is marked with org 1 and the start time; done and target stay 0 because
    // no data has moved yet.
    EXPECT_EQ(handOverState(), "ABCD1234|" + std::to_string(kPinnedTime) + "/" + std::to_string(kPinnedTime) +
                                   "|1/1|0/0|0/0");
    // The whole list is compared, so a second event or one of another kind fails too.
    EXPECT_EQ(layer->events, std::vector<std::string>{"onPostUserDataComplete"});
    // The code lives in the credential store.
    EXPECT_EQ(engine::CredentialStore::getInstance()->get("continueCode"), "ABCD1234");

    // Refused: the notice, whose button sends the event; nothing stored.
    setHandOverState("", 0, 0, 0, 0);
    // The refusal carries a code on purpose: a client that stored "continueCode" without looking
    // at the status would leave "ZZ" in the state checked below.
    server.replyJson(apiPath(kSend), R"({"status":"NG_SEND","continueCode":"ZZ"})");
    sendAndSettle(kSend, [&] { ds()->postUserData(); });
    EXPECT_TRUE(contains(popupTexts(), "エラー"));
    EXPECT_TRUE(contains(popupTexts(), "データの送信に失敗しました。"));
    // The event is looked for after the tap, because the button of the notice is what sends it.
    tapAlertOk();
    EXPECT_EQ(layer->events.back(), "onPostUserDataNgSend");
    EXPECT_EQ(handOverState(), "|0/0|0/0|0/0|0/0");
}

// Both senders of the full dump have to refuse it on the device, first for its size and then
// because there is nothing to read. The request count at the end covers all three attempts.
TEST_F(HandOverTest, UploadsAreNeverSentCutOrEmpty) {
    // One text of 35,000,000 percent signs: three times as long in the dump, past the bound.
    setUserInfo({{"COMMENT", std::string(35000000, '%')}});
    // The comment encodes to 105,000,000 characters, as a percent sign becomes three. Both entry
    // points are run against the same oversized player.
    struct Case {
        void (DataServer::*send)();
        const char* path;
        const char* event;
    } cases[] = {{&DataServer::postUserData, kSend, "onPostUserDataNgSend"},
                 {&DataServer::postDataBackup, kBackup, "onPostDataBackupNgSend"}};
    for (const Case& c : cases) {
        (ds()->*c.send)();
        // No frames are run between the call and this check: the refusal has to happen inside the
        // call, with the notice up and no loading overlay left behind.
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr) << c.path;
        EXPECT_TRUE(contains(popupTexts(), "データの送信に失敗しました。")) << c.path;
        tapAlertOk();
        EXPECT_EQ(layer->events.back(), c.event);
    }
    // A database that cannot be read dumps as no tables at all: never an upload either.
    std::filesystem::remove(userdb::UserDb::databasePath());
    ds()->postUserData();
    EXPECT_TRUE(contains(popupTexts(), "データの送信に失敗しました。"));
    // Lets a request that was queued after all reach the server, so that the count of zero means
    // something.
    settle();
    EXPECT_EQ(server.requestCount(), 0u);
    // An accepted upload would have set this to 1, and an accepted backup would have written its
    // time to the next one.
    EXPECT_EQ(AppData::getInt("continueCodeOrgDevice"), 0);
    EXPECT_EQ(AppData::getInt("lastBackupSendTime"), 0);
}

// ------------------------------------------------------------------------------------ code check

TEST_F(HandOverTest, CodeCheckChoosesItsEventByTheReplyAndTheRequest) {
    // The quote in the code shows that the body is escaped JSON, while inputContinueCode keeps the
    // code as typed. FINISH goes out as the text "0", and DO stays on the device: it does not
    // appear in the body.
    server.replyJson(apiPath(kCode), R"({"status":"OK","err":0,"finish":0})");
    auto sent = sendAndSettle(kCode, [&] { ds()->postMigrationCode({{"MIGRATION_CODE", "AB\"C"}, {"FINISH", 0}, {"DO", 0}}); });
    EXPECT_EQ(sent.body, R"({"cc":"AB\"C","finish":"0","os":"2"})");
    EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth"));
    EXPECT_EQ(AppData::getString("inputContinueCode"), "AB\"C");
    EXPECT_EQ(layer->events.back(), "onPostMigrationCodeCheck");

    // Some replies below carry a "db", yet none of them may touch the database, so each round is
    // compared with this dump.
    const std::string before = du()->sqliteGetAllData();
    // The choice runs in order: a non-zero "err" gives the error event, whatever "finish" says;
    // otherwise DO 1 gives the Do event and DO 0 the Check event. So err 1 with finish 1 and DO 1
    // ends in the error event.
    struct Case {
        const char* reply;
        int doFlag;
        const char* event;
    } cases[] = {
        {R"({"status":"OK","err":0,"finish":0})", 1, "onPostMigrationCodeDo"},
        // The text "1" is not the number 1: no hand-over.
        {R"({"status":"OK","finish":"1","db":"{}"})", 0, "onPostMigrationCodeCheck"},
        {R"({"status":"OK","finish":"1","db":"{}"})", 1, "onPostMigrationCodeDo"},
        // A refused code wins over "finish".
        {R"({"status":"OK","err":1,"finish":1,"db":"{}"})", 1, "onPostMigrationCodeError"},
        {R"({"status":"OK","err":3})", 0, "onPostMigrationCodeError"},
    };
    for (const Case& c : cases) {
        server.replyJson(apiPath(kCode), c.reply);
        sendAndSettle(kCode, [&] { ds()->postMigrationCode({{"MIGRATION_CODE", "K"}, {"FINISH", 0}, {"DO", c.doFlag}}); });
        EXPECT_EQ(layer->events.back(), c.event) << c.reply;
        EXPECT_EQ(du()->sqliteGetAllData(), before) << c.reply;
    }
    // "DO" is read from the params when the reply arrives.
    auto gate = std::make_shared<Gate>();
    server.onRequest(apiPath(kCode), [gate](const testsupport::ReceivedRequest&) {
        // The wait has a limit, so a test that fails before it opens the gate does not hold the
        // server's handler for good.
        gate->opened.wait_for(std::chrono::seconds(5));
        return ScriptedReply::json(R"({"status":"OK"})");
    });
    ds()->postMigrationCode({{"MIGRATION_CODE", "K"}, {"FINISH", 0}, {"DO", 0}});
    // One request came before the loop, five from the cases and this is the next, so the count is
    // 5 + 2 = 7. Waiting for it proves that the request was sent while DO was still 0.
    ASSERT_TRUE(runUntil([&] { return server.requestCount(apiPath(kCode)) == std::size(cases) + 2; }));
    // Changed while the reply is held back. Had the flag been copied at the time of sending, the
    // Check event would arrive instead.
    ds()->postMigrationCodeParams["DO"] = 1;
    gate->open.set_value();
    settle();
    EXPECT_EQ(layer->events.back(), "onPostMigrationCodeDo");
}

// ------------------------------------------------------------------------------------ take-over

TEST_F(HandOverTest, TakeOverRestoresTheUploadedDatabaseAndKeepsTheServerSwitches) {
    fillFixturePlayer();
    const std::string fixture = du()->sqliteGetAllData();
    const json tables = uploadAndTakeTables();
    freshPlayer();
    // Without this the equality at the end could hold although nothing had been restored.
    ASSERT_NE(du()->sqliteGetAllData(), fixture);

    auto gate = std::make_shared<Gate>();
    const std::string reply = takeOverReply(tables);
    // The handler runs while the test goes on, so it holds its own copies of the gate and the
    // reply text.
    server.onRequest(apiPath(kCode), [gate, reply](const testsupport::ReceivedRequest&) {
        gate->opened.wait_for(std::chrono::seconds(5));
        return ScriptedReply::json(reply);
    });
    sendCode();
    ASSERT_TRUE(runUntil([&] { return server.requestCount(apiPath(kCode)) == 1; }));
    // Set once the request has gone (the switch would turn the loopback address to https).
    du()->serverUseSsl = 1;
    // These two are set behind the same closed gate, so all three switches are on while the
    // restore replaces the player's data.
    du()->serverUseReward = true;
    du()->serverUseAppdriver = true;
    gate->open.set_value();
    ASSERT_TRUE(waitEvent("onPostMigrationCodeDone"));

    EXPECT_EQ(du()->sqliteGetAllData(), fixture);
    const std::string t = std::to_string(kPinnedTime);
    // The receiving device ends with target 1 and the time in done. The issuing side is blank: no
    // code, start 0 and org 0, although this same device had uploaded before.
    EXPECT_EQ(handOverState(), "|0/0|0/0|" + t + "/" + t + "|1/1");
    EXPECT_EQ(du()->serverUseSsl, 1);
    EXPECT_TRUE(du()->serverUseReward);
    EXPECT_TRUE(du()->serverUseAppdriver);
    // The fields in memory have to follow the restored rows; a right database with stale balances
    // would pass the dump check alone.
    EXPECT_EQ(du()->userCandy, 500);
    EXPECT_EQ(du()->userFreeCandy, 300);
    EXPECT_EQ(du()->userInfo_get()["USER_NAME"].asString(), "あ");
}

// The document names one table too few and one too many. A missing table leaves the new player's
// empty one in place, and a key that matches no table is passed over without ending the take-over.
TEST_F(HandOverTest, TakeOverRestoresOnlyTheDatabasesOwnTables) {
    fillFixturePlayer();
    json tables = uploadAndTakeTables();
    tables.erase("userPresent");
    // The key holds SQL text, so a restore that pasted keys into statements would lose userInfo or
    // fail.
    tables["evil; DROP TABLE userInfo"] = json::array({{{"ID", 1}}});
    freshPlayer();
    // The number of tables is compared before and after, so a table created from an unknown key is
    // noticed even if its name came out changed.
    const size_t tablesBefore = userdb::UserDb::readRows("SELECT name FROM sqlite_master WHERE type = 'table'").size();
    server.replyJson(apiPath(kCode), takeOverReply(tables));
    sendAndSettle(kCode, [&] { sendCode(); });
    ASSERT_EQ(layer->events.back(), "onPostMigrationCodeDone");
    // The uploaded player had two presents; with their table erased from the document, none may
    // appear.
    EXPECT_EQ(count("userPresent"), 0);
    EXPECT_EQ(count("userChara"), 2);
    EXPECT_EQ(count("userInfo"), 1);
    EXPECT_EQ(du()->userInfo_get()["USER_NAME"].asString(), "あ");
    EXPECT_EQ(userdb::UserDb::readRows("SELECT name FROM sqlite_master WHERE type = 'table'").size(), tablesBefore);
}

TEST_F(HandOverTest, DataFromAnotherPlatformLeavesNoPremiumCurrency) {
    fillFixturePlayer();
    const json tables = uploadAndTakeTables();
    struct Case {
        // A null here makes takeOverReply leave "os" out. Just the number 2 counts as the same
        // platform: a missing value, 1 and the text "2" all lose both balances and add one log
        // row, while 2 keeps 500 and 300 and adds none.
        json os;
        int paid, free;
        int migrationLog;
    } cases[] = {{nullptr, 0, 0, 1}, {1, 0, 0, 1}, {"2", 0, 0, 1}, {2, 500, 300, 0}};
    for (const Case& c : cases) {
        // Starts each round from an empty log, so the rows counted at its end come from this
        // take-over.
        freshPlayer();
        server.replyJson(apiPath(kCode), takeOverReply(tables, c.os));
        sendAndSettle(kCode, [&] { sendCode(); });
        ASSERT_EQ(layer->events.back(), "onPostMigrationCodeDone") << c.os.dump();
        EXPECT_EQ(du()->userCandy, c.paid) << c.os.dump();
        EXPECT_EQ(du()->userFreeCandy, c.free) << c.os.dump();
        // Read back from the database, because zero balances in memory alone would return with the
        // stored row.
        const Record saved = du()->userInfo_get();
        EXPECT_EQ(saved.at("USER_CANDY").asInt(), c.paid) << c.os.dump();
        EXPECT_EQ(saved.at("USER_FREE_CANDY").asInt(), c.free) << c.os.dump();
        EXPECT_EQ(userdb::UserDb::readRows("SELECT ID FROM userCandyLog WHERE EVENT = 'migration'").size(),
                  size_t(c.migrationLog))
            << c.os.dump();
    }
}

TEST_F(HandOverTest, ACurrencyRemovalThatIsNotStoredShowsTheSaveNoticeAndItsButtonTakesTheDataOverOnce) {
    fillFixturePlayer();
    const json tables = uploadAndTakeTables();
    freshPlayer();
    // Drops the events of the upload, so what is found later belongs to the take-over.
    layer->events.clear();
    server.replyJson(apiPath(kCode), takeOverReply(tables, 1));
    // The fault lasts as long as the callback, so the request, the restore and the refused write
    // have to happen inside it. The button is tapped after it has ended. "os" 1 in the reply is
    // what makes the currency removal necessary.
    testsupport::withSaveFault(testsupport::SaveFault::RefusedStatusWrite,
                               [&] { sendAndSettle(kCode, [&] { sendCode(); }); });
    ASSERT_TRUE(layer->isPopupOpen);
    EXPECT_EQ(layer->popupDescription["title"].asString(), "保存エラー");
    // A failed save must not be shown as a network fault, whose retry would send the request
    // again.
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(nettest::count(layer->events, "onPostMigrationCodeDone"), 0)
        << "no hand-over reported with the currency there";

    // Remembered so that the unchanged count below proves that the button worked from the reply
    // already received.
    const size_t sent = server.requestCount(apiPath(kCode));
    tapNoticeOk();
    ASSERT_TRUE(waitEvent("onPostMigrationCodeDone"));
    EXPECT_EQ(server.requestCount(apiPath(kCode)), sent) << "taken over again from the kept reply";
    EXPECT_EQ(du()->userCandy + du()->userFreeCandy, 0);
    EXPECT_EQ(du()->userInfo_get().at("USER_CANDY").asInt(), 0);
    EXPECT_EQ(du()->userInfo_get().at("USER_FREE_CANDY").asInt(), 0);
    // The take-over ran twice, but the removal is logged once: the failed attempt may leave no row
    // behind.
    EXPECT_EQ(userdb::UserDb::readRows("SELECT ID FROM userCandyLog WHERE EVENT = 'migration'").size(), 1u);
}

TEST_F(HandOverTest, TakeOverThatDoesNotCompleteChangesNothingAndIsOfferedAgain) {
    fillFixturePlayer();
    const json tables = uploadAndTakeTables();
    const std::string good = takeOverReply(tables);
    // Three replies are unusable as they arrive: "db" cut off in the middle, "db" with an array as
    // its root, and no "db" at all. The fourth reply is good, and the hook makes its restore fail
    // instead.
    struct Case {
        const char* what;
        std::string reply;
        bool failRestore;
    } cases[] = {
        {"db not JSON", R"({"status":"OK","err":0,"finish":1,"os":2,"db":"{\"userInfo\":[{"})", false},
        {"db an array", R"({"status":"OK","err":0,"finish":1,"os":2,"db":"[]"})", false},
        {"no db", R"({"status":"OK","err":0,"finish":1,"os":2})", false},
        {"restore fails part way", good, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        freshPlayer();
        // Values other than zero, so that a failed take-over which cleared or overwrote the
        // settings would be seen.
        setHandOverState("MINE", 5, 1, 0, 0);
        const std::string before = du()->sqliteGetAllData();
        const std::string stateBefore = handOverState();
        layer->events.clear();
        if (c.failRestore) {
            // Part way through the tables the new file goes missing: the restore cannot finish.
            DataUser::setRestoreHookForTesting([](const std::string& stage) {
                // The restore builds a file named like the database with ".restore" added.
                // Removing it at this stage, after the restore has begun, leaves the live database
                // as the copy that must stay whole.
                if (stage == "table:userChara") std::filesystem::remove(userdb::UserDb::databasePath() + ".restore");
            });
        }
        server.replyJson(apiPath(kCode), c.reply);
        // Kept for the comparison with the request that the alert's retry sends.
        auto first = sendAndSettle(kCode, [&] { sendCode(); });
        if (c.failRestore) {
            // A restore that cannot be stored is a storage fault: the save-failure notice.
            ASSERT_TRUE(layer->isPopupOpen);
            EXPECT_EQ(layer->popupDescription["title"].asString(), "保存エラー");
            EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
        } else {
            ASSERT_TRUE(waitAlert());
            EXPECT_EQ(alertMessage(), kNetworkAlert);
        }
        // Three things must be untouched: the database, the settings with their mirrors, and the
        // event list, which stays empty because the player has been given neither success nor
        // refusal.
        EXPECT_EQ(du()->sqliteGetAllData(), before);
        EXPECT_EQ(handOverState(), stateBefore);
        EXPECT_TRUE(layer->events.empty());

        // The fault gone: the alert's retry sends the same request, the notice's button restores
        // the kept reply without one; either completes.
        DataUser::setRestoreHookForTesting(nullptr);
        // Scripted before the tap, since the retry may send its request at once.
        server.replyJson(apiPath(kCode), good);
        const size_t sent = server.requestCount(apiPath(kCode));
        if (c.failRestore) {
            tapNoticeOk();
        } else {
            tapAlertOk();
        }
        ASSERT_TRUE(waitEvent("onPostMigrationCodeDone"));
        // The notice adds no request and the alert adds one. In the notice case the last request
        // is therefore still the first one, and the body check below holds by itself.
        EXPECT_EQ(server.requestCount(apiPath(kCode)), c.failRestore ? sent : sent + 1);
        auto again = server.lastRequest(apiPath(kCode));
        EXPECT_EQ(again.body, first.body);
        EXPECT_NE(du()->sqliteGetAllData(), before);
        EXPECT_EQ(AppData::getInt("continueCodeTargetDevice"), 1);
    }
}

// ------------------------------------------------------------------------------------ old device, finish

TEST_F(HandOverTest, OldDeviceWipesOnlyWhenItsDataHasMoved) {
    fillFixturePlayer();
    struct Case {
        const char* reply;
        const char* event;
    } cases[] = {{R"({"status":"OK","flag":0})", "onCheckMigratedNone"},
                 {R"({"status":"OK","flag":2})", "onCheckMigratedNone"},
                 {R"({"status":"OK","flag":"1"})", "onCheckMigratedNone"},
                 {R"({"status":"OK"})", "onCheckMigratedNone"}};
    // Taken once before the loop, as none of these replies may change the database.
    const std::string before = du()->sqliteGetAllData();
    for (const Case& c : cases) {
        // Set again in each round, because the check itself clears part of it.
        setHandOverState("C", 100, 1, 7, 1);
        auto sent = sendAndSettle(kCheck, [&] {
            server.replyJson(apiPath(kCheck), c.reply);
            ds()->checkMigrated();
        });
        EXPECT_EQ(sent.body, R"({"os":"2"})");
        EXPECT_EQ(layer->events.back(), c.event) << c.reply;
        // An unmoved answer ends the issued code: "C|100/100|1/1" becomes "|0/0|0/0". The record
        // of an earlier take-over on this device, done 7 and target 1, is kept.
        EXPECT_EQ(handOverState(), "|0/0|0/0|7/7|1/1") << c.reply;
        EXPECT_EQ(du()->sqliteGetAllData(), before) << c.reply;
    }

    // The loop has cleared the code, the start and the origin, so they are filled in again to show
    // that the wipe removes them.
    setHandOverState("C", 100, 1, 7, 1);
    AppData::setBool("isTutorialEnd", true);
    du()->isTutorialEnd = true;
    // Both steps are moved away from 1, the value the wipe has to bring back.
    du()->tutorialStep = 5;
    du()->tutorialSubStep = 3;
    // The server switches come from the server information: the wipe keeps them.
    du()->serverUseReward = true;
    du()->serverUseAppdriver = true;
    server.replyJson(apiPath(kCheck), R"({"status":"OK","flag":1})");
    sendAndSettle(kCheck, [&] { ds()->checkMigrated(); });
    EXPECT_EQ(layer->events.back(), "onCheckMigratedComplete");
    // The names come from the database itself, so a table added later is covered without a change
    // here.
    for (const Record& table : userdb::UserDb::readRows("SELECT name FROM sqlite_master WHERE type = 'table'")) {
        const std::string name = table.at("name").asString();
        // SQLite keeps this table for its AUTOINCREMENT counters; it holds no player rows, and the
        // test does not ask for it to be empty.
        if (name != "sqlite_sequence") {
            EXPECT_EQ(count(name), 0) << name;
        }
    }
    // Unlike the unmoved case, done and target are cleared too: nothing of the old player's
    // hand-over remains.
    EXPECT_EQ(handOverState(), "|0/0|0/0|0/0|0/0");
    EXPECT_FALSE(AppData::getBool("isTutorialEnd"));
    EXPECT_FALSE(du()->isTutorialEnd);
    EXPECT_EQ(du()->tutorialStep, 1);
    EXPECT_EQ(du()->tutorialSubStep, 1);
    EXPECT_TRUE(du()->serverUseReward);
    EXPECT_TRUE(du()->serverUseAppdriver);
}

TEST_F(HandOverTest, FinishSendsTheCodeAndReportsTheServersAnswer) {
    // A missing "err" counts like 0, so a bare OK finishes the hand-over.
    struct Case {
        const char* reply;
        const char* event;
    } cases[] = {{R"({"status":"OK","err":1})", "onPostMigrationCodeError"},
                 {R"({"status":"OK","err":0})", "onPostMigrationCodeFinish"},
                 {R"({"status":"OK"})", "onPostMigrationCodeFinish"}};
    for (const Case& c : cases) {
        server.replyJson(apiPath(kFinish), c.reply);
        auto sent = sendAndSettle(kFinish, [&] {
            ds()->postMigrationFinish({{"MIGRATION_CODE", "X"}, {"FINISH", 1}, {"DO", 1}});
        });
        // The code, the finish flag as text and the platform make up the whole body; DO is given
        // but not sent.
        EXPECT_EQ(sent.body, R"({"cc":"X","finish":"1","os":"2"})");
        EXPECT_EQ(layer->events.back(), c.event) << c.reply;
    }
    // A transport failure: the alert, whose retry sends the same request again.
    server.replyJson(apiPath(kFinish), "", 500);
    sendAndSettle(kFinish, [&] { ds()->postMigrationFinish({{"MIGRATION_CODE", "Y"}, {"FINISH", 1}}); });
    ASSERT_TRUE(waitAlert());
    server.replyJson(apiPath(kFinish), R"({"status":"OK"})");
    tapAlertOk();
    // The loop has already produced this event twice, so the one from the retry is the third.
    ASSERT_TRUE(waitEvent("onPostMigrationCodeFinish", 3));
    EXPECT_EQ(server.lastRequest(apiPath(kFinish)).body, R"({"cc":"Y","finish":"1","os":"2"})");
}

// ------------------------------------------------------------------------------------ backup

TEST_F(HandOverTest, BackupTimeIsWrittenOnlyWhenTheServerTookIt) {
    // A value that is neither 0 nor the pinned time, so both clearing and writing would be
    // noticed.
    AppData::setInt("lastBackupSendTime", 77);
    server.replyJson(apiPath(kBackup), R"({"status":"NG_SEND"})");
    auto sent = sendAndSettle(kBackup, [&] { ds()->postDataBackup(); });
    EXPECT_EQ(sent.body, "{\"data\":" + du()->sqliteGetAllData() + ",\"os\":\"2\"}");
    EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth"));
    EXPECT_TRUE(contains(popupTexts(), "データの送信に失敗しました。"));
    tapAlertOk();
    EXPECT_EQ(layer->events.back(), "onPostDataBackupNgSend");
    EXPECT_EQ(AppData::getInt("lastBackupSendTime"), 77);

    server.replyJson(apiPath(kBackup), "", 500);
    sendAndSettle(kBackup, [&] { ds()->postDataBackup(); });
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(AppData::getInt("lastBackupSendTime"), 77);
    // Closed without a retry, so the next request is the one the test sends itself.
    layer->closeAlertPopup();

    server.replyJson(apiPath(kBackup), R"({"status":"OK"})");
    sendAndSettle(kBackup, [&] { ds()->postDataBackup(); });
    EXPECT_EQ(AppData::getInt("lastBackupSendTime"), static_cast<int>(kPinnedTime));
    EXPECT_EQ(layer->events.back(), "onPostDataBackupComplete");
}

TEST_F(HandOverTest, EveryHandOverRequestIsSentAgainAfterAFreshToken) {
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    // The overloads without arguments send what is stored in these members, so they have to be
    // filled before the loop. DO 0 leads to the Check event expected below.
    ds()->postMigrationCodeParams = {{"MIGRATION_CODE", "K"}, {"FINISH", 0}, {"DO", 0}};
    ds()->postMigrationFinishParams = {{"MIGRATION_CODE", "K"}, {"FINISH", 1}};
    // The two casts pick the overload without arguments; a plain address would not say which one
    // is meant where the name is overloaded.
    struct Case {
        const char* path;
        void (DataServer::*send)();
        const char* event;
    } cases[] = {
        {kSend, &DataServer::postUserData, "onPostUserDataComplete"},
        {kCode, static_cast<void (DataServer::*)()>(&DataServer::postMigrationCode), "onPostMigrationCodeCheck"},
        {kFinish, static_cast<void (DataServer::*)()>(&DataServer::postMigrationFinish), "onPostMigrationCodeFinish"},
        {kCheck, &DataServer::checkMigrated, "onCheckMigratedNone"},
        {kBackup, &DataServer::postDataBackup, "onPostDataBackupComplete"},
    };
    for (const Case& c : cases) {
        // The first answer rejects the token and the second accepts the repeated request. The
        // token reply scripted above serves the fetch in between.
        server.replySequence(apiPath(c.path),
                             {ScriptedReply::json(R"({"status":"NG_TOKEN"})"), ScriptedReply::json(R"({"status":"OK"})")});
        (ds()->*c.send)();
        ASSERT_TRUE(waitEvent(c.event)) << c.path;
        auto sent = server.requestsTo(apiPath(c.path));
        ASSERT_EQ(sent.size(), 2u) << c.path;
        // The repeat has to carry the same content as the first try; just the token around it is
        // new.
        EXPECT_EQ(sent[0].body, sent[1].body) << c.path;
        // Zero means that no request is still marked for sending again; a leftover kind could be
        // repeated after a later token fetch.
        EXPECT_EQ(ds()->pendingRequestKind, 0);
    }
}

}  // namespace
