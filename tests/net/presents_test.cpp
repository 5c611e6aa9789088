// Present codes and support presents against the loopback game server and the real player
// database: the code's present kept as text, the refusals, the currency-log upload, grants and
// take-backs applied once, the received log rows deleted, and a take-back whose mark cannot be
// written taking nothing.
#include <gtest/gtest.h>

#include <map>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "support/RowHelpers.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::intAt;
using testsupport::ScriptedReply;
using testsupport::textAt;

// These are bare paths: sendAndSettle and the getters' tests take them as they stand, while the
// server's scripted replies are filed under apiPath of the same text.
constexpr const char* kCode = "/present/code/";
constexpr const char* kSupport = "/present/support/";

// Fixture for both present requests. A test scripts the server's reply, sends through the data
// server, waits for things to settle, and then reads the outcome twice over: from the player
// database through DataUser and from the layer's recorded events and pop-ups. The helpers build
// the reply entries and look up what was filed.
class PresentsTest : public NetTest {
protected:
    void TearDown() override {
        // The statement hook is static state of UserDb, so one left in place would go on refusing
        // writes in later tests. It goes before the base teardown, and also when a failed ASSERT
        // has cut a test short.
        userdb::UserDb::setStatementHookForTesting(nullptr);
        NetTest::TearDown();
    }
    static DataUser* du() { return DataUser::getInstance(); }
    std::vector<std::string> popupTexts() const { return textsUnder(layer->getChildByTag(OverlayTag::kPopup)); }

    // A currency-log row at that time.
    static void logRow(int time, const std::string& event = "gacha") {
        // No ID is given, so the database numbers the rows in the order of insertion, and tests
        // rely on that. The amounts differ from column to column so that a swapped pair shows up
        // in the upload.
        du()->userCandyLog_insert({{"EVENT", event}, {"EVENT_ID", "0"}, {"CANDY", 10}, {"CHANGE_CANDY", -5},
                                   {"TOTAL_CANDY", 100}, {"USED_CANDY", 90}, {"CANDY_F", 3}, {"CHANGE_CANDY_F", 0},
                                   {"TOTAL_CANDY_F", 4}, {"USED_CANDY_F", 1}, {"SYSTEM_FIRST_TIME", time}});
    }
    static json entry(int id, int type, int item, int count) {
        // An item type of 1000 marks a take-back and lower ones a grant. For take-backs the item
        // id picks the balance: 1 lowers the coins, 2 the free candy and 3 the other candy.
        return {{"id", id}, {"itemtype", type}, {"itemid", item}, {"itemnum", count}, {"title", "お詫び"},
                {"message", "運営より"}};
    }
    void support(const json& entries, const json& received = json::array()) {
        // The list under "d" names the log rows the server has received, by id; it defaults to
        // empty, so a test that doesn't pass it expects its log rows to stay.
        server.replyJson(apiPath(kSupport), json{{"status", "OK"}, {"presentsupport", entries}, {"d", received}}.dump());
        sendAndSettle(kSupport, [&] { ds()->getServerPresentSupport(); });
    }
    // A filed present is found by the event name SUPPORT plus the entry's id. That pair is also
    // what tells a repeated entry from a new one, so a size of 1 means it was applied once.
    static RecordList supportPresents(int id) { return du()->userPresent_get("SUPPORT", std::to_string(id)); }
    static RecordList candyLog() { return du()->userCandyLog_getRange(0, 100); }
};

TEST_F(PresentsTest, PresentCodeKeepsEveryKeyAsTextAndRefusalsKeepTheRecord) {
    // Here itemnum is a bare number while the other values are texts. Values are read as texts, so
    // the 50 is not converted and ITEM_NUM is expected to be empty below.
    server.replyJson(apiPath(kCode), R"({"status":"OK","id":"7","code":"spring2024","title":"春","message":"どうぞ",)"
                                     R"("itemtype":"0","itemid":"3","itemnum":50,"once":"1"})");
    auto sent = sendAndSettle(kCode, [&] { ds()->searchServerPresentCode("spring2024"); });
    EXPECT_EQ(sent.body, R"({"presentcode":"spring2024"})");
    EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth"));
    const Record kept = {{"ID", "7"},         {"CODE", "spring2024"}, {"TITLE", "春"},  {"MESSAGE", "どうぞ"},
                         {"ITEM_TYPE", "0"},  {"ITEM_ID", "3"},       {"ITEM_NUM", ""}, {"ONCE", "1"}};
    EXPECT_EQ(ds()->getSearchedPresentInfo(), kept);
    EXPECT_EQ(layer->events, std::vector<std::string>{"onSearchServerPresentCodeComplete"});

    for (const char* status : {"NG_CODE", "NG_ONCE"}) {
        // The refusal carries id 9 on purpose: if a refused reply were stored, ID would change
        // from 7 to 9 and the comparison with the kept record would fail.
        server.replyJson(apiPath(kCode), json{{"status", status}, {"id", "9"}}.dump());
        // The quote in the code has to reach the body as an escaped quote, otherwise the request
        // would not be valid JSON.
        auto again = sendAndSettle(kCode, [&] { ds()->searchServerPresentCode(R"(a"b)"); });
        EXPECT_EQ(again.body, R"({"presentcode":"a\"b"})");
        EXPECT_TRUE(contains(popupTexts(), "合言葉入力")) << status;
        EXPECT_TRUE(contains(popupTexts(), "合言葉が正しくありません")) << status;
        tapAlertOk();
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr);
        EXPECT_EQ(ds()->getSearchedPresentInfo(), kept) << status;
    }
    // The notice's button only closes it (its selector is empty).
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onSearchServerPresentCodeComplete", "", ""}));
}

TEST_F(PresentsTest, SupportUploadsTheFiveOldestLogRowsAsTexts) {
    server.replyJson(apiPath(kSupport), R"({"status":"OK"})");
    // With an empty log the list is still sent, as an empty array, rather than left out.
    EXPECT_EQ(sendAndSettle(kSupport, [&] { ds()->getServerPresentSupport(); }).body, R"({"os":"2","l":[]})");

    for (int time : {70, 10, 60, 20, 50, 30, 40}) logRow(time);  // ids 1 to 7
    auto sent = sendAndSettle(kSupport, [&] { ds()->getServerPresentSupport(); });
    EXPECT_TRUE(sent.hasHeader("AuthorizationOAuth"));
    const json body = json::parse(sent.body);
    EXPECT_EQ(body["os"], "2");
    std::vector<std::string> ids;
    for (const json& row : body["l"]) ids.push_back(row["ID"]);
    // Sorted by time, the rows are 10 (id 2), 20 (id 4), 30 (id 6), 40 (id 7) and 50 (id 5). The
    // two newest, 60 (id 3) and 70 (id 1), wait for a later upload.
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "4", "6", "7", "5"}));
    // Parsing and dumping again sorts the keys by name, so this compares the values, numbers sent
    // as texts, but says nothing about the order on the wire. The raw body is searched for that
    // below.
    EXPECT_EQ(body["l"][0].dump(),
              R"({"CANDY":"10","CANDY_F":"3","CHANGE_CANDY":"-5","CHANGE_CANDY_F":"0","EVENT":"gacha",)"
              R"("EVENT_ID":"0","ID":"2","SYSTEM_FIRST_TIME":"10","TOTAL_CANDY":"100","TOTAL_CANDY_F":"4",)"
              R"("USED_CANDY":"90","USED_CANDY_F":"1"})");
    // The fixed key order of the row.
    EXPECT_EQ(sent.body.find(R"({"ID":"2","EVENT":"gacha","EVENT_ID":"0","CANDY":"10","CHANGE_CANDY":"-5",)"),
              sent.body.find("[") + 1);
}

TEST_F(PresentsTest, GrantsAndTakeBacksAreAppliedOnceAndReceivedLogRowsGo) {
    for (int time : {1, 2, 3}) logRow(time);
    setUserInfo({{"USER_CANDY", 200}, {"USER_FREE_CANDY", 40}, {"USER_COIN", 1000}});
    du()->setUserStatus();
    // Resetting after the setup keeps the setup's own writes out of the count, which is expected
    // to be exactly 1 for the reply.
    userdb::UserDb::resetCounters();
    // Entry 11 comes twice in one reply to test duplicates inside it. Entry 12 asks for 300 when
    // the player has 200, and the received id 99 matches no log row, which must not stop rows 1
    // and 2 from being deleted.
    support(json::array({entry(11, 1, 5, 2), entry(12, 1000, 3, 300), entry(11, 1, 5, 2), entry(13, 1000, 2, 15),
                         entry(14, 1000, 1, 100)}),
            json::array({{{"id", 1}}, {{"id", 2}}, {{"id", 99}}}));
    EXPECT_EQ(layer->events.back(), "onGetServerPresentSupportComplete");
    // The reply's writes ran in one transaction.
    EXPECT_EQ(userdb::UserDb::counters().writeTransactions, 1);

    // The grant waits in the present box, once.
    const RecordList grant = supportPresents(11);
    // ASSERT rather than EXPECT, because the lines after it index the first element.
    ASSERT_EQ(grant.size(), 1u);
    EXPECT_EQ(textAt(grant[0], "STATUS"), "0");
    EXPECT_EQ(textAt(grant[0], "ITEM_TYPE"), "1");
    EXPECT_EQ(textAt(grant[0], "ITEM_ID"), "5");
    EXPECT_EQ(textAt(grant[0], "ITEM_NUM"), "2");
    EXPECT_EQ(textAt(grant[0], "TITLE"), "お詫び");
    // The take-backs: filed as received, with the item type less 1000.
    for (int id : {12, 13, 14}) {
        const RecordList back = supportPresents(id);
        ASSERT_EQ(back.size(), 1u) << id;
        // Status 9 sets a take-back apart from a waiting grant, which has status 0. The row stays
        // as the mark that this id has been dealt with. Its item type is 1000 - 1000 = 0.
        EXPECT_EQ(textAt(back[0], "STATUS"), "9") << id;
        EXPECT_EQ(textAt(back[0], "ITEM_TYPE"), "0") << id;
    }
    // The balance stops at zero instead of going negative: 200 - 300 gives 0. The free candy is 40
    // - 15 = 25 and the coins are 1000 - 100 = 900.
    EXPECT_EQ(du()->userCandy, 0);
    EXPECT_EQ(du()->userFreeCandy, 25);
    EXPECT_EQ(du()->userCoin, 900);
    EXPECT_EQ(intAt(du()->userInfo_get(), "USER_CANDY"), 0);
    // Log rows 1 and 2 went; row 3 and the two take-backs of the premium currency stay.
    const RecordList log = candyLog();
    // Three rows were logged, two were deleted and two take-backs were added: 3 - 2 + 2 = 3. The
    // coin take-back, entry 14, leaves no row in this log.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(intAt(log[0], "ID"), 3);
    std::map<std::string, Record> taken;  // by EVENT_ID
    for (const Record& row : log)
        if (textAt(row, "EVENT") == "MINUS_PRESENT") taken[textAt(row, "EVENT_ID")] = row;
    ASSERT_EQ(taken.size(), 2u);
    // The log records the full amount asked for, -300, although the balance could give just 200.
    // EVENT_ID holds the item id, so "3" and "2" tell the two candy kinds apart.
    EXPECT_EQ(intAt(taken["3"], "CHANGE_CANDY"), -300);
    EXPECT_EQ(intAt(taken["3"], "CHANGE_CANDY_F"), 0);
    EXPECT_EQ(intAt(taken["2"], "CHANGE_CANDY"), 0);
    EXPECT_EQ(intAt(taken["2"], "CHANGE_CANDY_F"), -15);

    // The same entries in a later reply change nothing.
    support(json::array({entry(12, 1000, 3, 300), entry(11, 1, 5, 2)}));
    EXPECT_EQ(supportPresents(11).size(), 1u);
    // This count is what would reveal a second taking of entry 12: the candy is already 0, so the
    // balance alone could not show it.
    EXPECT_EQ(candyLog().size(), 3u);
    EXPECT_EQ(du()->userFreeCandy, 25);
}

TEST_F(PresentsTest, TakeBackWhoseMarkCannotBeWrittenTakesNothing) {
    setUserInfo({{"USER_CANDY", 200}});
    du()->setUserStatus();
    // The hook sees the SQL of a statement and returns false to refuse it. Just the insert into
    // userPresent is refused, so the balance and log writes could still succeed if they were not
    // tied to the mark.
    userdb::UserDb::setStatementHookForTesting(
        [](const std::string& sql) { return sql.find("INSERT INTO userPresent") == std::string::npos; });
    support(json::array({entry(12, 1000, 3, 300)}));
    EXPECT_TRUE(supportPresents(12).empty());
    EXPECT_TRUE(candyLog().empty());
    // Both the value in memory and the stored row are checked, since a take-back undone in the
    // database but not in memory would leave the two disagreeing.
    EXPECT_EQ(du()->userCandy, 200);
    EXPECT_EQ(intAt(du()->userInfo_get(), "USER_CANDY"), 200);

    // Once the row can be written, the next reply takes the amount, once.
    userdb::UserDb::setStatementHookForTesting(nullptr);
    // Sent twice in a row: the first reply files the mark and takes the candy, the second finds
    // the mark and does nothing.
    support(json::array({entry(12, 1000, 3, 300)}));
    support(json::array({entry(12, 1000, 3, 300)}));
    EXPECT_EQ(supportPresents(12).size(), 1u);
    EXPECT_EQ(candyLog().size(), 1u);
    EXPECT_EQ(du()->userCandy, 0);
}

TEST_F(PresentsTest, EveryRefusedWriteOfASupportReplyShowsTheSaveNoticeAndItsRetryAppliesItOnce) {
    setUserInfo({{"USER_CANDY", 200}});
    logRow(5);
    logRow(6);
    const json reply = {{"status", "OK"},
                        {"presentsupport", json::array({entry(30, 0, 1, 5), entry(31, 1000, 3, 50)})},
                        {"d", json::array({{{"id", 1}}})}};
    // The reply and the request are passed as functions so that the helper can run them again as
    // it needs; the event name is the one that ends a successful run.
    sweepReplyWrites([&] { server.replyJson(apiPath(kSupport), reply.dump()); },
                     [&] { ds()->getServerPresentSupport(); }, "onGetServerPresentSupportComplete");
    EXPECT_EQ(supportPresents(30).size(), 1u);
    EXPECT_EQ(supportPresents(31).size(), 1u);
    // 200 - 50 = 150. The amount is well under the balance, so a take-back applied twice would
    // show as 100 instead of being hidden at zero.
    EXPECT_EQ(du()->userCandy, 150);
    EXPECT_EQ(intAt(du()->userInfo_get(), "USER_CANDY"), 150);
}

TEST_F(PresentsTest, SupportFailuresChangeNothingAndTheRetryReadsTheLogAfresh) {
    logRow(5);
    server.replyJson(apiPath(kSupport), "", 500);
    sendAndSettle(kSupport, [&] { ds()->getServerPresentSupport(); });
    ASSERT_TRUE(waitAlert());
    // This row is added between the failure and the retry. The retry's upload holding two rows
    // shows that its body is built when it is sent, not kept from the failed attempt.
    logRow(6);
    server.replyJson(apiPath(kSupport),
                     json{{"status", "OK"}, {"presentsupport", json::array({entry(20, 0, 1, 5)})}}.dump());
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onGetServerPresentSupportComplete"));
    EXPECT_EQ(json::parse(server.lastRequest(apiPath(kSupport)).body)["l"].size(), 2u);
    EXPECT_EQ(supportPresents(20).size(), 1u);

    // The refusal carries a present and a received row id as bait: neither may be acted on, so
    // entry 21 must not be filed and both log rows must remain.
    server.replyJson(apiPath(kSupport), json{{"status", "NG_DB"}, {"presentsupport", json::array({entry(21, 0, 1, 5)})},
                                             {"d", json::array({{{"id", 1}}})}}
                                            .dump());
    sendAndSettle(kSupport, [&] { ds()->getServerPresentSupport(); });
    EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_DB)");
    EXPECT_TRUE(supportPresents(21).empty());
    EXPECT_EQ(candyLog().size(), 2u);
}

TEST_F(PresentsTest, BothRequestsAreSentAgainAfterAFreshToken) {
    // Each triple gives the reply's key, the stored name and the value; the renewal has to succeed
    // before either request can be repeated.
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    for (const char* path : {kCode, kSupport}) {
        // The first request to the path is told its token is stale and the second is accepted, so
        // two requests with equal bodies are expected on each path.
        server.replySequence(apiPath(path), {ScriptedReply::json(R"({"status":"NG_TOKEN"})"),
                                             ScriptedReply::json(R"({"status":"OK"})")});
    }
    ds()->searchServerPresentCode("k");
    ASSERT_TRUE(waitEvent("onSearchServerPresentCodeComplete"));
    ds()->getServerPresentSupport();
    ASSERT_TRUE(waitEvent("onGetServerPresentSupportComplete"));
    for (const char* path : {kCode, kSupport}) {
        auto sent = server.requestsTo(apiPath(path));
        ASSERT_EQ(sent.size(), 2u) << path;
        EXPECT_EQ(sent[0].body, sent[1].body) << path;
    }
}

}  // namespace
