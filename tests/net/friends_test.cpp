// Friends on the game server: the summary with the pending purchases, the guest cache, reading a
// player entry, the three lists, the single search, the best-friend check with its deletions, and
// the friend actions with their notices, retries and token replays.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/ActivityBridge.h"
#include "platform/MainThread.h"

namespace {

using namespace nettest;
using records::intOf;
using records::textOf;
using testsupport::ScriptedReply;
using userdb::UserDb;

// One entry of a reply array: every common key as a text derived from the id, plus extra members
// (JSON text) appended as given.
std::string entry(const std::string& id, const std::string& extra = "") {
    // Adjacent raw strings are joined into one JSON object, so the text order is fixed and the id
    // is pasted in without escaping. The three leader values 100, 200 and 300 give the total of
    // 600 that the list test expects. Keys such as friendid, requestingstatus and userexits are
    // left out on purpose of no default: a test that needs one passes it in extra.
    std::string out = R"({"userid":")" + id + R"(","username":"name-)" + id +
                      R"(","userrank":"12","plateid":"3","p_eventid":"0","p_girlid":"0","p_ranknum":"0",)"
                      R"("p_plateid":"0","lcharaid":"101","lcharalv":"40","lcharaskilllv":"2","lcharalife":"50",)"
                      R"("lcharavocal":"100","lcharaperform":"200","lcharavisual":"300","lcharastatus":"0",)"
                      R"("userinfoupdatedate":"2016-01-01 00:00:00","userinforegistdate":"2015-12-24 10:00:00",)"
                      R"("updatedate":"2016-01-02 03:04:05")";
    if (!extra.empty()) out += "," + extra;
    return out + "}";
}

// Joins the entries with commas and pastes them as they are, so an element may come from entry()
// or be hand-written JSON. An empty vector gives an empty array.
std::string okReply(const std::string& arrayName, const std::vector<std::string>& entries) {
    std::string out = R"({"status":"OK",")" + arrayName + R"(":[)";
    for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
    return out + "]}";
}

// Keeps the order of the rows, which lets a test compare both content and order in one step.
std::vector<std::string> userIds(const RecordList& rows) {
    std::vector<std::string> out;
    for (const Record& row : rows) out.push_back(textOf(row, "USER_ID"));
    return out;
}

// Shared base of the tests below. It adds a send-and-wait helper and small best-friend table
// helpers to the network fixture.
class FriendsTest : public NetTest {
protected:
    // The summary copy lives in a singleton that outlasts a single test, so it is emptied on both
    // sides of each test. The base set-up runs first here and the base tear-down runs last, so the
    // clearing happens while the fixture is up.
    void SetUp() override {
        NetTest::SetUp();
        DataMaster::getInstance()->friendSummary.clear();
    }
    void TearDown() override {
        DataMaster::getInstance()->friendSummary.clear();
        NetTest::TearDown();
    }

    // Sends, waits for the request to arrive and for its reply to be handled; the request.
    testsupport::ReceivedRequest send(const std::string& path, const std::function<void()>& sender) {
        // The count is taken before sending because a test may use the same path several times.
        // Waiting for a count above it ignores the earlier requests.
        size_t before = server.requestCount(apiPath(path));
        sender();
        // This has to be EXPECT, since the fatal ASSERT macros cannot be used in a function that
        // returns a value. On a timeout the helper therefore goes on and returns whatever request
        // was last. It also means that a call answered from a cache, which sends nothing, must not
        // go through this helper.
        EXPECT_TRUE(runUntil([&] { return server.requestCount(apiPath(path)) > before; })) << path;
        settle();
        return server.lastRequest(apiPath(path));
    }
    // The popup for titled notices and the alert for errors carry different overlay tags, and the
    // tests use that to tell which of the two was shown.
    bool popupUp() const { return layer->getChildByTag(OverlayTag::kPopup) != nullptr; }
    void closePopup() { layer->closePopup(); }
    static void addBestFriend(const std::string& id) {
        DataUser::getInstance()->userBestFriend_insert(
            {{"FRIEND_ID", id}, {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    }
    static std::vector<std::string> bestFriends() {
        std::vector<std::string> out;
        for (const Record& row : DataUser::getInstance()->userBestFriend_get()) out.push_back(textOf(row, "FRIEND_ID"));
        return out;
    }
    // Scripts the answer of the token endpoint. It must be in place before a reply with NG_TOKEN
    // is served, because the client then fetches a token and repeats the request.
    void useToken() {
        server.replyJson(apiPath("/token/get/"),
                         pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    }
};

// ------------------------------------------------------------------------------------ summary

TEST_F(FriendsTest, SummaryBodyCarriesEachPendingPurchaseAsBase64) {
    const std::string path = "/friend/summary/";
    server.replyJson(apiPath(path), R"({"status":"OK","summary":[]})");
    EXPECT_EQ(send(path, [&] { ds()->getServerFriendSummary(); }).body, R"({"yp":[]})");  // no method: -1

    // The second text contains a double quote, which would need escaping in JSON. In base64 it
    // does not: the bytes 70 22 71 (hex) become cCJx, and "abc" becomes YWJj.
    std::vector<std::string> answers = {"abc", "p\"q"};
    size_t next = 0;
    // Only the size query is answered with 2. Every other integer method gets -1, the same value
    // as with no method installed.
    engine::ActivityBridge::install("nativeLaunchInt", [](const engine::ValueVector& a) {
        return engine::Value(a[0].asString() == "getYetPurchaseDataSize" ? 2 : -1);
    });
    // The counter is captured by reference, so it advances with each call and can be read by the
    // test afterwards. The modulo keeps the index in range should more than two texts be asked
    // for.
    engine::ActivityBridge::install("nativeLaunchString", [&](const engine::ValueVector&) {
        return engine::Value(answers[next++ % answers.size()]);
    });
    // Drops the calls recorded during the first send, so that the log holds only those of the next
    // one.
    engine::ActivityBridge::clearCalls();
    EXPECT_EQ(send(path, [&] { ds()->getServerFriendSummary(); }).body, R"({"yp":["YWJj","cCJx"]})");
    std::vector<engine::ActivityBridge::Call> dataCalls;
    // The log also holds the integer calls, so the data calls are picked out by method name before
    // they are counted.
    for (const auto& call : engine::ActivityBridge::calls())
        if (call.method == "nativeLaunchString") dataCalls.push_back(call);
    ASSERT_EQ(dataCalls.size(), 2u);
    for (const auto& call : dataCalls) {
        // Fatal on a mismatch, because the checks below index up to args[6].
        ASSERT_EQ(call.args.size(), 7u);
        EXPECT_EQ(call.args[0].asString(), "getYetPurchaseData");
        // Type and content are checked apart, so an argument of another type that merely reads as
        // an empty text or as 0 does not pass.
        for (int i : {1, 2, 3}) EXPECT_EQ(call.args[i].getType(), engine::Value::Type::STRING);
        for (int i : {1, 2, 3}) EXPECT_EQ(call.args[i].asString(), "");
        for (int i : {4, 5, 6}) EXPECT_EQ(call.args[i].getType(), engine::Value::Type::INTEGER);
        for (int i : {4, 5, 6}) EXPECT_EQ(call.args[i].asInt(), 0);
    }

    // A count of 0 asks for no data.
    engine::ActivityBridge::install("nativeLaunchInt", [](const engine::ValueVector&) { return engine::Value(0); });
    // The string method from above is still installed, so a counter that stays at 0 proves it was
    // not called even once.
    next = 0;
    EXPECT_EQ(send(path, [&] { ds()->getServerFriendSummary(); }).body, R"({"yp":[]})");
    EXPECT_EQ(next, 0u);
}

TEST_F(FriendsTest, SummaryRowsTakeStatusFromNumbersOnlyAndFeedThePanelMission) {
    const std::string path = "/friend/summary/";
    setUserInfo({{"USER_ID", "ME"}});
    // The mission check is false with no summary, true once the three rows are in and false again
    // after the last reply empties them. This ties its result to the rows held by DataMaster.
    EXPECT_FALSE(DataMaster::getInstance()->panelMissionCheck(1, 6));

    // The rows cover the conversions. The number 2 stays 2, the text "2" counts as 0 and the
    // number 1.9 is cut to 1. For the two ids only texts are taken: the number 7 and null both
    // become an empty text.
    server.replyJson(apiPath(path), R"({"status":"OK","summary":[)"
                                    R"({"userinfoid":"ME","friendid":"F1","status":2},)"
                                    R"({"userinfoid":"ME","friendid":"F2","status":"2"},)"
                                    R"({"userinfoid":7,"friendid":null,"status":1.9}]})");
    send(path, [&] { ds()->getServerFriendSummary(); });
    RecordList rows = ds()->getFriendSummary();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(textOf(rows[0], "USER_ID"), "ME");
    EXPECT_EQ(textOf(rows[0], "FRIEND_ID"), "F1");
    EXPECT_EQ(rows[0]["STATUS"].getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(intOf(rows[0], "STATUS"), 2);
    EXPECT_EQ(intOf(rows[1], "STATUS"), 0);
    EXPECT_EQ(textOf(rows[2], "USER_ID"), "");
    EXPECT_EQ(textOf(rows[2], "FRIEND_ID"), "");
    EXPECT_EQ(intOf(rows[2], "STATUS"), 1);
    // A good reply fills two copies, one read through DataServer and one in DataMaster, and they
    // have to change together.
    EXPECT_EQ(DataMaster::getInstance()->friendSummary.size(), 3u);
    EXPECT_TRUE(DataMaster::getInstance()->panelMissionCheck(1, 6));
    EXPECT_EQ(count(layer->events, "onGetFriendSummaryComplete"), 1);

    // A refusal and a broken reply leave both copies as they were.
    for (const char* body : {R"({"status":"E9"})", "not json"}) {
        server.replyJson(apiPath(path), body);
        // Called directly and not through send(), since the thing to wait for here is the alert.
        ds()->getServerFriendSummary();
        ASSERT_TRUE(waitAlert()) << body;
        // The alert is closed before the next round, so that the next waitAlert() cannot be
        // satisfied by the old one.
        layer->closeAlertPopup();
        settle();
        EXPECT_EQ(ds()->getFriendSummary().size(), 3u) << body;
        EXPECT_EQ(DataMaster::getInstance()->friendSummary.size(), 3u) << body;
    }

    // "OK" without "summary": no rows, and the event.
    server.replyJson(apiPath(path), R"({"status":"OK"})");
    send(path, [&] { ds()->getServerFriendSummary(); });
    EXPECT_TRUE(ds()->getFriendSummary().empty());
    EXPECT_TRUE(DataMaster::getInstance()->friendSummary.empty());
    EXPECT_FALSE(DataMaster::getInstance()->panelMissionCheck(1, 6));
    // Two events for four replies: one for each "OK". The refusal and the broken reply between
    // them sent none.
    EXPECT_EQ(count(layer->events, "onGetFriendSummaryComplete"), 2);
}

// ------------------------------------------------------------------------------------ guests

TEST_F(FriendsTest, GuestListTakesOnlyTheFirstGuestDuringTheTutorial) {
    const std::string path = "/friend/guest/";
    // The friendid values cover an empty text, a filled text and a number. Only the filled text
    // marks the guest as a friend, hence "0", "1", "0" below.
    server.replyJson(apiPath(path), okReply("guest", {entry("G1", R"("friendid":"")"), entry("G2", R"("friendid":"x")"),
                                                      entry("G3", R"("friendid":5)")}));
    // With this flag false the same three-entry reply yields one row, and with it true all three.
    // The reply stays scripted for both sends.
    DataUser::getInstance()->isTutorialEnd = false;
    send(path, [&] { ds()->getServerGuestList(); });
    EXPECT_EQ(userIds(ds()->getGuestList()), (std::vector<std::string>{"G1"}));

    // Without this clear the second call would be answered from the filled cache, no request would
    // arrive and send() would time out.
    ds()->clearGuestList();
    DataUser::getInstance()->isTutorialEnd = true;
    send(path, [&] { ds()->getServerGuestList(); });
    RecordList guests = ds()->getGuestList();
    EXPECT_EQ(userIds(guests), (std::vector<std::string>{"G1", "G2", "G3"}));
    ASSERT_EQ(guests.size(), 3u);
    const char* isFriend[] = {"0", "1", "0"};
    for (size_t i = 0; i < guests.size(); ++i) {
        EXPECT_EQ(textOf(guests[i], "IS_FRIEND"), isFriend[i]) << i;
        EXPECT_EQ(guests[i]["FRIEND_TYPE"].getType(), engine::Value::Type::INTEGER) << i;
        EXPECT_EQ(intOf(guests[i], "FRIEND_TYPE"), 0) << i;
        EXPECT_EQ(textOf(guests[i], "USER_INFO_REGIST_DATE"), "2015-12-24 10:00:00") << i;
        EXPECT_EQ(textOf(guests[i], "UPDATE_AT"), "2016-01-02 03:04:05") << i;
        // count() is used because the status keys must be missing from the row, not just empty.
        EXPECT_EQ(guests[i].count("REQUESTING_STATUS"), 0u) << i;
        EXPECT_EQ(guests[i].count("REQUESTED_STATUS"), 0u) << i;
    }
    EXPECT_EQ(count(layer->events, "onGetGuestListComplete"), 2);
}

TEST_F(FriendsTest, FilledGuestListAnswersAtOnceUntilCleared) {
    const std::string path = "/friend/guest/";
    server.replyJson(apiPath(path), okReply("guest", {entry("G1")}));
    // The guest request has an empty body, not an empty JSON object.
    EXPECT_EQ(send(path, [&] { ds()->getServerGuestList(); }).body, "");
    EXPECT_EQ(server.requestCount(apiPath(path)), 1u);

    // Emptied so that the whole event list can be compared, which also rules out any additional
    // event.
    layer->events.clear();
    ds()->getServerGuestList();
    EXPECT_EQ(layer->events, std::vector<std::string>{"onGetGuestListComplete"});  // before returning
    // An answer from the cache shows no loading overlay and starts no background work. Both are
    // checked before settle(), while a trace of either could still be seen.
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    EXPECT_EQ(engine::MainThread::workInFlight(), 0);
    // Gives a request sent by mistake the time to arrive before the count is checked.
    settle();
    EXPECT_EQ(server.requestCount(apiPath(path)), 1u);

    // The clear empties the cache, so the next call asks the server again.
    ds()->clearGuestList();
    EXPECT_TRUE(ds()->getGuestList().empty());
    server.replyJson(apiPath(path), okReply("guest", {entry("G2")}));
    EXPECT_EQ(send(path, [&] { ds()->getServerGuestList(); }).body, "");
    EXPECT_EQ(server.requestCount(apiPath(path)), 2u);
    EXPECT_EQ(userIds(ds()->getGuestList()), std::vector<std::string>{"G2"});
}

// ------------------------------------------------------------------------------------ entries

TEST_F(FriendsTest, PlayerEntryReadsTextsOnlyAndComputesTotalAndTimeStamp) {
    // Calls the entry reader directly, without a request. The second argument adds the
    // registration date and the third the two request statuses. Parse errors are not looked at, so
    // the JSON texts here must be well-formed.
    auto read = [](const std::string& text, bool regist = false, bool statuses = false) {
        std::string error;
        return DataServer::readUserEntry(json11::Json::parse(text, error), regist, statuses);
    };
    Record row = read(R"({"lcharavocal":"1200","lcharaperform":"800","lcharavisual":"1000","lcharalife":"50",)"
                      R"("userinfoupdatedate":"2016-01-01 00:00:00"})");
    EXPECT_EQ(row["LEADER_CHARA_TOTAL"].getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(intOf(row, "LEADER_CHARA_TOTAL"), 3000);
    // The date is read as Japan time (UTC+9): midnight UTC on 2016-01-01 is 1451606400, and nine
    // hours (32400 seconds) less gives 1451574000.
    EXPECT_EQ(intOf(row, "USER_INFO_UPDATE_TIME_STAMP"), 1451574000);
    EXPECT_EQ(textOf(row, "LEADER_CHARA_LIFE"), "50");
    // Exactly the sixteen texts, the total, the date and its stamp.
    EXPECT_EQ(row.size(), 19u);
    for (const char* absent : {"USER_INFO_REGIST_DATE", "REQUESTING_STATUS", "REQUESTED_STATUS", "IS_FRIEND",
                               "UPDATE_AT", "FRIEND_TYPE"})
        EXPECT_EQ(row.count(absent), 0u) << absent;

    // The vocal value is a number here, so it is stored as an empty text and adds 0 to the total:
    // 0 + 800 + 1000 = 1800. The incomplete date gives the stamp 0 but is itself kept as received.
    row = read(R"({"lcharavocal":1200,"lcharaperform":"800","lcharavisual":"1000","username":null,)"
               R"("userid":" 0042 ","userinfoupdatedate":"2016-01"})");
    EXPECT_EQ(row["LEADER_CHARA_VOCAL"].getType(), engine::Value::Type::STRING);
    EXPECT_EQ(textOf(row, "LEADER_CHARA_VOCAL"), "");
    EXPECT_EQ(intOf(row, "LEADER_CHARA_TOTAL"), 1800);
    EXPECT_EQ(textOf(row, "USER_NAME"), "");
    EXPECT_EQ(textOf(row, "USER_ID"), " 0042 ");  // stored unchanged
    EXPECT_EQ(intOf(row, "USER_INFO_UPDATE_TIME_STAMP"), 0);
    EXPECT_EQ(textOf(row, "USER_INFO_UPDATE_DATE"), "2016-01");

    // Texts read from their start: blanks, a sign, digits up to the first other character.
    row = read(R"({"lcharavocal":" +12abc","lcharaperform":"-2","lcharavisual":"x9","userinforegistdate":"R",)"
               R"("requestingstatus":2,"requestedstatus":"1"})",
               true, true);
    // " +12abc" reads as 12, "-2" as -2 and "x9" as 0, which adds up to 10.
    EXPECT_EQ(intOf(row, "LEADER_CHARA_TOTAL"), 10);
    EXPECT_EQ(intOf(row, "USER_INFO_UPDATE_TIME_STAMP"), 0);  // no date at all
    EXPECT_EQ(textOf(row, "USER_INFO_REGIST_DATE"), "R");
    // The numeric status 2 becomes an empty text, while the text "1" is kept. A number is not
    // converted for these keys either.
    EXPECT_EQ(textOf(row, "REQUESTING_STATUS"), "");
    EXPECT_EQ(textOf(row, "REQUESTED_STATUS"), "1");

    // Huge values stay within the integer instead of overflowing.
    row = read(R"({"lcharavocal":"2147483647","lcharaperform":"2147483647","lcharavisual":"99999999999"})");
    // The third value alone is beyond the 32-bit range, and the first two would wrap to -2 if
    // added in 32 bits. The total stops at the maximum instead.
    EXPECT_EQ(intOf(row, "LEADER_CHARA_TOTAL"), 2147483647);
}

// ------------------------------------------------------------------------------------ lists

TEST_F(FriendsTest, ListsCarryTheirOwnKeys) {
    // The three lists share their flow and differ in path, event, friend mark and registration
    // date, so one loop runs them through member pointers. The event names do not follow one
    // pattern and must match as written.
    struct Case {
        const char* path;
        void (DataServer::*sender)();
        RecordList (DataServer::*getter)() const;
        const char* event;
        const char* isFriend;
        bool registDate;
    } cases[] = {
        {"/friend/list/", &DataServer::getServerFriendList, &DataServer::getFriendList, "onGetFriendListComplete", "1",
         true},
        {"/friend/requesting/", &DataServer::getServerRequestingFriendList, &DataServer::getRequestingFriendList,
         "onGetServerRequestingFriendListComplete", "0", false},
        {"/friend/requested/", &DataServer::getServerRequestedFriendList, &DataServer::getRequestedFriendList,
         "onGetServerRequestedFriendListComplete", "0", false},
    };
    for (const Case& c : cases) {
        // Entry A carries a request status that these lists do not read: the loop below expects
        // the key to be missing from the row.
        server.replyJson(apiPath(c.path), okReply("friend", {entry("A", R"("requestingstatus":"2")"), entry("B")}));
        EXPECT_EQ(send(c.path, [&] { (ds()->*c.sender)(); }).body, "") << c.path;
        EXPECT_EQ(count(layer->events, c.event), 1) << c.path;
        RecordList rows = (ds()->*c.getter)();
        EXPECT_EQ(userIds(rows), (std::vector<std::string>{"A", "B"})) << c.path;
        for (const Record& row : rows) {
            EXPECT_EQ(textOf(row, "IS_FRIEND"), c.isFriend) << c.path;
            EXPECT_EQ(textOf(row, "UPDATE_AT"), "2016-01-02 03:04:05") << c.path;
            // Every entry has a registration date in the reply, but only the friend list stores
            // it.
            EXPECT_EQ(row.count("USER_INFO_REGIST_DATE"), c.registDate ? 1u : 0u) << c.path;
            EXPECT_EQ(row.count("FRIEND_TYPE"), 0u) << c.path;
            EXPECT_EQ(row.count("REQUESTING_STATUS"), 0u) << c.path;
            EXPECT_EQ(intOf(row, "LEADER_CHARA_TOTAL"), 600) << c.path;
            EXPECT_EQ(intOf(row, "USER_INFO_UPDATE_TIME_STAMP"), 1451574000) << c.path;
        }
    }
    // Each list is its own: the three hold their rows side by side.
    EXPECT_EQ(ds()->getFriendList().size(), 2u);
    EXPECT_EQ(ds()->getRequestingFriendList().size(), 2u);
}

TEST_F(FriendsTest, EachListReplyReplacesTheRowsAndAStaleTokenKeepsThem) {
    // Two rows, then one, then an object where an array is expected. The second reply must replace
    // the rows and not add to them, and the third counts as no rows but still as a completed call.
    server.replySequence(apiPath("/friend/list/"), {ScriptedReply::json(okReply("friend", {entry("A"), entry("B")})),
                                                    ScriptedReply::json(okReply("friend", {entry("C")})),
                                                    ScriptedReply::json(R"({"status":"OK","friend":{}})")});
    send("/friend/list/", [&] { ds()->getServerFriendList(); });
    send("/friend/list/", [&] { ds()->getServerFriendList(); });
    EXPECT_EQ(userIds(ds()->getFriendList()), std::vector<std::string>{"C"});
    send("/friend/list/", [&] { ds()->getServerFriendList(); });
    EXPECT_TRUE(ds()->getFriendList().empty());
    EXPECT_EQ(count(layer->events, "onGetFriendListComplete"), 3);

    const std::string requesting = apiPath("/friend/requesting/");
    // Puts one known row in the list, so that the hook below can see whether the refused request
    // touched it.
    server.replyJson(requesting, okReply("friend", {entry("R1")}));
    send("/friend/requesting/", [&] { ds()->getServerRequestingFriendList(); });
    useToken();
    bool checkedInBetween = false;
    // Runs when the new token has arrived and before the repeated request is answered. At that
    // point the old row must still be there and the kind of the request to repeat must still be
    // stored. The event name is spelled as it is sent.
    layer->onEvent = [&](const std::string& event) {
        if (event != "onGetRequestTokenComplere") return;
        checkedInBetween = true;
        EXPECT_EQ(userIds(ds()->getRequestingFriendList()), std::vector<std::string>{"R1"});
        EXPECT_EQ(ds()->pendingRequestKind, RequestKind::kGetServerRequestingFriendList);
    };
    server.replySequence(requesting, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"),
                                      ScriptedReply::json(okReply("friend", {entry("R2")}))});
    // Not sent through send(), because one call leads to two requests here and only the final
    // event marks the end.
    ds()->getServerRequestingFriendList();
    // The second event, as the first came from the reply with R1.
    ASSERT_TRUE(waitEvent("onGetServerRequestingFriendListComplete", 2));
    // Guards against the hook never having run, in which case its checks would pass unnoticed.
    EXPECT_TRUE(checkedInBetween);
    // One request for R1, the refused one and its repetition.
    EXPECT_EQ(server.requestCount(requesting), 3u);
    EXPECT_EQ(userIds(ds()->getRequestingFriendList()), std::vector<std::string>{"R2"});
    // The stored kind is reset once the repetition is done.
    EXPECT_EQ(ds()->pendingRequestKind, 0);
}

// ------------------------------------------------------------------------------------ single search

TEST_F(FriendsTest, SingleSearchKeepsTheFirstEntryWithItsStatuses) {
    const std::string path = apiPath("/friend/search/");
    // The reply has two entries and only the first is kept. Its statuses are read, unlike in the
    // three lists.
    server.replyJson(path, okReply("userinfo", {entry("S1", R"("requestingstatus":"1","requestedstatus":"0")"),
                                                entry("S2")}));
    ds()->searchServerFriendInfo("123456789");
    EXPECT_TRUE(ds()->getSearchedfriendInfo().empty());
    ASSERT_TRUE(waitEvent("onSearchServerFriendInfoComplete"));
    EXPECT_EQ(server.lastRequest(path).body, R"({"searchuserid":"123456789"})");
    Record found = ds()->getSearchedfriendInfo();
    EXPECT_EQ(textOf(found, "USER_ID"), "S1");
    EXPECT_EQ(textOf(found, "REQUESTING_STATUS"), "1");
    EXPECT_EQ(textOf(found, "REQUESTED_STATUS"), "0");
    for (const char* absent : {"IS_FRIEND", "USER_INFO_REGIST_DATE", "UPDATE_AT", "FRIEND_TYPE"})
        EXPECT_EQ(found.count(absent), 0u) << absent;

    // A new search empties the result at once; an "OK" reply without an entry leaves it empty.
    server.replyJson(path, R"({"status":"OK","userinfo":[]})");
    // S1 is still stored when this search starts, so the empty result right after the call comes
    // from the call itself and not from the reply. The id holds a quote and a backslash, and both
    // must be escaped in the body.
    ds()->searchServerFriendInfo("a\"b\\c");
    EXPECT_TRUE(ds()->getSearchedfriendInfo().empty());
    ASSERT_TRUE(waitEvent("onSearchServerFriendInfoComplete", 2));
    EXPECT_EQ(server.lastRequest(path).body, R"({"searchuserid":"a\"b\\c"})");
    EXPECT_TRUE(ds()->getSearchedfriendInfo().empty());
}

TEST_F(FriendsTest, SingleSearchRefusalShowsTheIdSearchNotice) {
    const std::string path = apiPath("/friend/search/");
    server.replyJson(path, R"({"status":"NG_NOT_FOUND"})");
    ds()->searchServerFriendInfo("999");
    // A refused search answers with the titled popup and not with the alert, so the test waits for
    // the popup and later checks that no alert is there.
    ASSERT_TRUE(runUntil([&] { return popupUp(); }));
    settle();
    EXPECT_EQ(layer->popupDescription["type"].asInt(), 0);
    // The title names the search and the message is the raw status from the reply.
    EXPECT_EQ(textOf(layer->popupDescription, "title"), "ID検索");
    EXPECT_EQ(textOf(layer->popupDescription, "message"), "NG_NOT_FOUND");
    EXPECT_EQ(textOf(layer->popupDescription, "positiveSelector"), "");
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(count(layer->events, "onSearchServerFriendInfoComplete"), 0);
    EXPECT_TRUE(ds()->getSearchedfriendInfo().empty());
}

// ------------------------------------------------------------------------------------ best-friend check

TEST_F(FriendsTest, MultiSearchBodyListsTheIdsInOrder) {
    const std::string path = "/friend/msearch/";
    server.replyJson(apiPath(path), R"({"status":"OK","userinfo":[]})");
    // The body is compared as exact text, including the blank after the colon.
    EXPECT_EQ(send(path, [&] { ds()->multiSearchServerFriendInfo(std::vector<std::string>{"A", "B"}); }).body,
              R"({"searchusers": [{"searchuserid":"A"},{"searchuserid":"B"}]})");
    // An empty vector sends an empty array. This differs from the call without arguments, which
    // sends the ids of the last call again. The request goes out at all only because the first
    // reply left the result empty.
    EXPECT_EQ(send(path, [&] { ds()->multiSearchServerFriendInfo(std::vector<std::string>{}); }).body,
              R"({"searchusers": []})");
    EXPECT_EQ(count(layer->events, "onMultiSearchServerFriendInfoComplete"), 2);
}

TEST_F(FriendsTest, MultiSearchKeepsMutualFriendsAndDeletesTheOthersInReplyOrder) {
    // W is asked for but is missing from the reply, so it must survive: only entries that the
    // reply reports can cause a deletion.
    for (const char* id : {"X", "Y", "Z", "W", "T"}) addBestFriend(id);
    // Every deletion from the table is logged in order.
    UserDb::write("CREATE TABLE deletionLog (FRIEND_ID TEXT)");
    // The trigger writes each deleted id to the log, and the rowid then gives the order. The table
    // itself could only show what is left.
    UserDb::write("CREATE TRIGGER logDeletion AFTER DELETE ON userBestFriend "
                  "BEGIN INSERT INTO deletionLog VALUES (old.FRIEND_ID); END");

    const std::string path = "/friend/msearch/";
    // Only Y is kept: it exists and both statuses are "2". X does not exist, Z has the requested
    // status "1", and T has the text "true" where a boolean is needed, so these three are deleted.
    server.replyJson(apiPath(path),
                     okReply("userinfo", {R"({"userid":"X","userexits":false})",
                                          entry("Y", R"("userexits":true,"requestingstatus":"2","requestedstatus":"2")"),
                                          entry("Z", R"("userexits":true,"requestingstatus":"2","requestedstatus":"1")"),
                                          entry("T", R"("userexits":"true","requestingstatus":"2","requestedstatus":"2")")}));
    ds()->multiSearchServerFriendInfo(std::vector<std::string>{"X", "Y", "Z", "W", "T"});
    // Reset after sending and before the wait, so that the counters cover the handling of the
    // reply. The inserts made by the trigger do not appear as statements of their own.
    UserDb::resetCounters();
    ASSERT_TRUE(waitEvent("onMultiSearchServerFriendInfoComplete"));
    // The three deletions, one bound statement each, in one transaction on one connection.
    EXPECT_EQ(UserDb::counters().statements, 3);
    EXPECT_EQ(UserDb::counters().writeTransactions, 1);
    EXPECT_EQ(UserDb::counters().opens, 0) << "no open: the kept connection";
    settle();
    RecordList kept = ds()->getMultiSearchedfriendInfo();
    ASSERT_EQ(userIds(kept), std::vector<std::string>{"Y"});
    // Kept rows are marked as friends with the type 1, whereas guest rows have the type 0.
    EXPECT_EQ(textOf(kept[0], "IS_FRIEND"), "1");
    EXPECT_EQ(kept[0]["FRIEND_TYPE"].getType(), engine::Value::Type::INTEGER);
    EXPECT_EQ(intOf(kept[0], "FRIEND_TYPE"), 1);
    EXPECT_EQ(textOf(kept[0], "USER_INFO_REGIST_DATE"), "2015-12-24 10:00:00");
    EXPECT_EQ(textOf(kept[0], "REQUESTED_STATUS"), "2");
    // The entry does carry an update date, but this check does not store it.
    EXPECT_EQ(kept[0].count("UPDATE_AT"), 0u);

    std::vector<std::string> deleted;
    for (const Record& row : UserDb::readRows("SELECT FRIEND_ID FROM deletionLog ORDER BY rowid"))
        deleted.push_back(textOf(row, "FRIEND_ID"));
    EXPECT_EQ(deleted, (std::vector<std::string>{"X", "Z", "T"}));
    // Y was kept and W was never reported. Both remain in the order in which they were added.
    EXPECT_EQ(bestFriends(), (std::vector<std::string>{"Y", "W"}));
    EXPECT_EQ(count(layer->events, "onMultiSearchServerFriendInfoComplete"), 1);

    // While filled, any call answers at once; after the clear the new ids are sent.
    layer->events.clear();
    // Answered from the stored result without a request, yet the new id is remembered: the call
    // without arguments below sends Q.
    ds()->multiSearchServerFriendInfo(std::vector<std::string>{"Q"});
    EXPECT_EQ(layer->events, std::vector<std::string>{"onMultiSearchServerFriendInfoComplete"});
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kLoading), nullptr);
    settle();
    EXPECT_EQ(server.requestCount(apiPath(path)), 1u);
    // Clears the rows but not the ids, which is what allows the next call to come without
    // arguments.
    ds()->clearMultiSearchResult();
    server.replyJson(apiPath(path), R"({"status":"OK"})");
    EXPECT_EQ(send(path, [&] { ds()->multiSearchServerFriendInfo(); }).body,
              R"({"searchusers": [{"searchuserid":"Q"}]})");
    EXPECT_TRUE(ds()->getMultiSearchedfriendInfo().empty());
    EXPECT_EQ(bestFriends(), (std::vector<std::string>{"Y", "W"}));  // nothing reported, nothing deleted
}

TEST_F(FriendsTest, EveryRefusedDeletionOfAMultiSearchShowsTheSaveNoticeAndItsRetryDeletesThem) {
    for (const char* id : {"X", "Y", "Z"}) addBestFriend(id);
    const std::string path = "/friend/msearch/";
    // X and Z are to be deleted and Y is to be kept, so the reply causes two deletions in one go.
    const std::string reply =
        okReply("userinfo", {R"({"userid":"X","userexits":false})",
                             entry("Y", R"("userexits":true,"requestingstatus":"2","requestedstatus":"2")"),
                             entry("Z", R"("userexits":true,"requestingstatus":"2","requestedstatus":"1")")});
    sweepReplyWrites(
        [&] {
            // A result left from an earlier round would answer the call at once, without a request
            // and so without the writes under test.
            ds()->clearMultiSearchResult();
            server.replyJson(apiPath(path), reply);
        },
        [&] { ds()->multiSearchServerFriendInfo(std::vector<std::string>{"X", "Y", "Z"}); },
        "onMultiSearchServerFriendInfoComplete");
    // In the end both deletions are done and Y is untouched, in the table as well as in the
    // result.
    EXPECT_EQ(bestFriends(), std::vector<std::string>{"Y"});
    EXPECT_EQ(userIds(ds()->getMultiSearchedfriendInfo()), std::vector<std::string>{"Y"});
}

TEST_F(FriendsTest, MultiSearchIdsAreQuotedAndDeleteOnlyTheirOwnRow) {
    // The id holds both kinds of quotes. The others are two prefixes of it and a text that would
    // match every row if it were pasted into the SQL statement. Exactly one row may go.
    const std::string odd = "a'b\"c";
    for (const std::string& id : {odd, std::string("a"), std::string("a'b"), std::string("' OR '1'='1")})
        addBestFriend(id);
    const std::string path = "/friend/msearch/";
    server.replyJson(apiPath(path), R"({"status":"OK","userinfo":[{"userid":"a'b\"c","userexits":false}]})");
    // In the JSON body only the double quote is escaped, the single quote is sent as it is.
    EXPECT_EQ(send(path, [&] { ds()->multiSearchServerFriendInfo(std::vector<std::string>{odd}); }).body,
              R"({"searchusers": [{"searchuserid":"a'b\"c"}]})");
    EXPECT_EQ(bestFriends(), (std::vector<std::string>{"a", "a'b", "' OR '1'='1"}));

    // A refused check deletes nothing.
    server.replyJson(apiPath(path), R"({"status":"E1","userinfo":[{"userid":"a","userexits":false}]})");
    // Repeats the last ids. The result is empty, since the only reported entry was deleted, so the
    // request really goes out. The reply names an existing row as gone, but its status is not "OK"
    // and the entry must be ignored.
    ds()->multiSearchServerFriendInfo();
    ASSERT_TRUE(waitAlert());
    settle();
    EXPECT_EQ(bestFriends().size(), 3u);
}

// ------------------------------------------------------------------------------------ friend actions

TEST_F(FriendsTest, FriendActionsSendTheIdAndAnswerByEventOrTitledNotice) {
    // The five actions take an id and send the same body, so they differ only in path, event and
    // notice title. The event of the removal starts with a lower-case "post" part and must match
    // as written.
    struct Case {
        const char* path;
        void (DataServer::*action)(const std::string&);
        const char* event;
        const char* title;
    } cases[] = {
        {"/friend/request/", &DataServer::postFriendRequest, "onPostFriendRequestComplete", "フレンド申請"},
        {"/friend/cancel/", &DataServer::postFriendCancel, "onPostFriendCancelComplete", "フレンド申請"},
        {"/friend/accept/", &DataServer::postFriendAccept, "onPostFriendAcceptComplete", "フレンド申請"},
        {"/friend/refuse/", &DataServer::postFriendRefuse, "onPostFriendRefuseComplete", "フレンド申請"},
        {"/friend/remove/", &DataServer::postFriendRemove, "onpostFriendRemoveComplete", "友達解除"},
    };
    for (const Case& c : cases) {
        server.replyJson(apiPath(c.path), R"({"status":"OK"})");
        EXPECT_EQ(send(c.path, [&] { (ds()->*c.action)("U1"); }).body, R"({"searchuserid":"U1"})") << c.path;
        EXPECT_EQ(count(layer->events, c.event), 1) << c.path;
        // The id is also kept in a field that the actions and the single search share. The retry
        // test below relies on this.
        EXPECT_EQ(ds()->searchUserId, "U1");

        server.replyJson(apiPath(c.path), R"({"status":"E1"})");
        // The id is U, a backslash and 2, so the body must hold the backslash twice.
        send(c.path, [&] { (ds()->*c.action)("U\\2"); });
        EXPECT_EQ(server.lastRequest(apiPath(c.path)).body, R"({"searchuserid":"U\\2"})") << c.path;
        ASSERT_TRUE(popupUp()) << c.path;
        EXPECT_EQ(textOf(layer->popupDescription, "title"), c.title) << c.path;
        EXPECT_EQ(textOf(layer->popupDescription, "message"), "E1") << c.path;
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr) << c.path;
        // Still the one event from the accepted call: a refusal shows the notice and sends no
        // event.
        EXPECT_EQ(count(layer->events, c.event), 1) << c.path;
        // Closed so that the popup check of the next case cannot find this one.
        closePopup();
    }
}

TEST_F(FriendsTest, RetryOfAFriendActionSendsTheIdOfTheMoment) {
    const std::string request = apiPath("/friend/request/");
    // The server receives the request but its reply is lost, which leads to the alert with a
    // retry. The first body is therefore on record with U1.
    server.reply(request, ScriptedReply::json(R"({"status":"OK"})").dropped());
    ds()->postFriendRequest("U1");
    ASSERT_TRUE(waitAlert());
    settle();
    EXPECT_EQ(server.lastRequest(request).body, R"({"searchuserid":"U1"})");

    server.replyJson(apiPath("/friend/search/"), okReply("userinfo", {entry("U2")}));
    // While the alert is still up, the search replaces the shared id U1 with U2.
    send("/friend/search/", [&] { ds()->searchServerFriendInfo("U2"); });
    server.replyJson(request, R"({"status":"OK"})");
    // The retry reads the shared id when it is tapped and not the argument of the first call, so
    // the second request carries U2.
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onPostFriendRequestComplete"));
    EXPECT_EQ(server.requestCount(request), 2u);
    EXPECT_EQ(server.lastRequest(request).body, R"({"searchuserid":"U2"})");
}

TEST_F(FriendsTest, StaleTokenReplaysEachFriendRequestWithItsOwnArguments) {
    useToken();
    // Each case that sends an id uses a different one, so a repetition that picked up an argument
    // left from an earlier case would show in the body.
    struct Case {
        const char* path;
        std::function<void()> send;
        const char* event;
        const char* body;
    } cases[] = {
        {"/friend/summary/", [&] { ds()->getServerFriendSummary(); }, "onGetFriendSummaryComplete", R"({"yp":[]})"},
        {"/friend/guest/", [&] { ds()->getServerGuestList(); }, "onGetGuestListComplete", ""},
        {"/friend/list/", [&] { ds()->getServerFriendList(); }, "onGetFriendListComplete", ""},
        {"/friend/requested/", [&] { ds()->getServerRequestedFriendList(); },
         "onGetServerRequestedFriendListComplete", ""},
        {"/friend/search/", [&] { ds()->searchServerFriendInfo("S"); }, "onSearchServerFriendInfoComplete",
         R"({"searchuserid":"S"})"},
        {"/friend/msearch/", [&] { ds()->multiSearchServerFriendInfo(std::vector<std::string>{"M"}); },
         "onMultiSearchServerFriendInfoComplete", R"({"searchusers": [{"searchuserid":"M"}]})"},
        {"/friend/request/", [&] { ds()->postFriendRequest("Q"); }, "onPostFriendRequestComplete",
         R"({"searchuserid":"Q"})"},
        {"/friend/cancel/", [&] { ds()->postFriendCancel("C"); }, "onPostFriendCancelComplete",
         R"({"searchuserid":"C"})"},
        {"/friend/accept/", [&] { ds()->postFriendAccept("A"); }, "onPostFriendAcceptComplete",
         R"({"searchuserid":"A"})"},
        {"/friend/refuse/", [&] { ds()->postFriendRefuse("R"); }, "onPostFriendRefuseComplete",
         R"({"searchuserid":"R"})"},
        {"/friend/remove/", [&] { ds()->postFriendRemove("D"); }, "onpostFriendRemoveComplete",
         R"({"searchuserid":"D"})"},
    };
    for (const Case& c : cases) {
        const std::string path = apiPath(c.path);
        // The first reply reports the stale token and the second is a bare "OK" without any rows,
        // which is enough for each of these calls to complete.
        server.replySequence(path, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"),
                                    ScriptedReply::json(R"({"status":"OK"})")});
        c.send();
        ASSERT_TRUE(waitEvent(c.event)) << c.path;
        auto sent = server.requestsTo(path);
        ASSERT_EQ(sent.size(), 2u) << c.path;
        // The refused request and its repetition must have the same body, which is empty for the
        // plain lists.
        EXPECT_EQ(sent[0].body, c.body) << c.path;
        EXPECT_EQ(sent[1].body, c.body) << c.path;
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kPopup), nullptr) << c.path;
    }
    // One token request per case: each stale token is answered by a single fetch, and none is made
    // without need.
    EXPECT_EQ(server.requestCount(apiPath("/token/get/")), std::size(cases));
}

}  // namespace
