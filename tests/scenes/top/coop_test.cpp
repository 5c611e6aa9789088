// The coop event on the home: which event is announced, the captions its status leaves, the
// login message posted to the team board once after a start, and a chain restarted by a token
// renewal on that visit.
#include <gtest/gtest.h>

#include "TopFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/rtdb/RealtimeDatabase.h"

namespace {

using namespace toptest;
using nlohmann::json;

// The periods in a test are offsets from one instant, read once in SetUp, so an expected end such
// as now - 60 + 30 * 60 can be compared exactly even if the clock moves while the home runs.
class CoopTest : public TopTest {
protected:
    void SetUp() override {
        TopTest::SetUp();
        now = engine::Clock::now();
        // The %s takes the player's name, giving "Aoi参上" for the fixture's player, and SUB_ID 50
        // comes back as field "t" of the posted message.
        writeTable("master_coop_fixed_message.json", json::array({{{"TYPE", 3}, {"SUB_ID", 50}, {"MESSAGE", "%s参上"}}}));
        // The default is a player without room or team. A test that needs a battle replaces this
        // answer through runningBattle().
        answerCoopStatus(0, 0, 0, 0, 0);
    }

    // start and end bound the event itself, entryEnd bounds the entries within it, and
    // battleMinutes is added to the start date of the status answer to get the end of the battle.
    struct Event {
        int id;
        time_t start, entryEnd, end;
        int battleMinutes = 30;
    };
    // One event is spread over two tables: the event row points with EVENT_ID to the coop row's
    // ID. The event row's own ID is shifted by 1000, so event 100 has row 1100 and code that mixes
    // up the two ids fails.
    void writeEvents(const std::vector<Event>& events) {
        json rows = json::array();
        json coop = json::array();
        for (const Event& e : events) {
            rows.push_back(period(period({{"ID", e.id + 1000}, {"TYPE", 4}, {"EVENT_ID", e.id}}, "START_", e.start),
                                  "END_", e.end));
            coop.push_back(period({{"ID", e.id}, {"BATTLE_TIME", e.battleMinutes}}, "ENTRY_END_", e.entryEnd));
        }
        writeTable("master_events.json", rows);
        writeTable("master_coop_master.json", coop);
    }
    // The body is built when this is called, so a change of state needs another call before the
    // next visit. A status other than "OK" still carries the other fields.
    void answerCoopStatus(int room, int team, time_t startdate, int started, int finished,
                          const std::string& status = "OK") {
        server.replyJson(std::string(kApi) + "/coop/status/",
                         json{{"status", status}, {"cid", room}, {"tid", team}, {"startdate", startdate},
                              {"started", started}, {"finished", finished}}
                             .dump());
    }
    // A matched battle of room 12, team 3, started a minute ago.
    void runningBattle(int event) {
        // This local history row and the status answer below must name the same event and room.
        // Room 12 and team 3 also form the board path that board() reads.
        du()->userCoopEventBattleHistory_insert({{"EVENT_ID", event}, {"COOPROOM_ID", 12}, {"START_TIME", 0},
                                                 {"STATUS", 2}, {"STAMINA_COIN_CNT", 0}, {"CATEGORY_1_GET", 0},
                                                 {"CATEGORY_2_GET", 0}, {"CATEGORY_3_GET", 0},
                                                 {"SYSTEM_FIRST_TIME", 0}});
        // With the default 30 minutes this battle ends at now - 60 + 1800, that is 29 minutes
        // ahead, so it does not run out during a test.
        answerCoopStatus(12, 3, now - 60, 1, 0);
    }
    // The messages posted to the board of room 12, team 3.
    static json board() {
        engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance());
        // Writes still under way must be finished before the read, or a message just posted could
        // be missing from the count.
        db->waitIdle();
        engine::DbFuture read = db->getReference("message_board/12_3").getValue();
        read.wait();
        json out = json::array();
        for (const engine::DbSnapshot& child : read.result().children()) out.push_back(json(child.value()));
        return out;
    }
    Top* visit() {
        Top* top = enterHome();
        // EXPECT is used because ASSERT cannot return from a function with a result. A chain that
        // does not come to rest marks the test as failed, but the caller goes on.
        EXPECT_TRUE(runToIdle());
        return top;
    }

    time_t now = 0;
};

TEST_F(CoopTest, TheLaterOfTwoOpenEventsIsAnnounced) {
    // Both events have the same periods, so the dates cannot decide between them. Event 200 has
    // both the later row and the higher id.
    writeEvents({{100, now - 3600, now + 3600, now + 7200}, {200, now - 3600, now + 3600, now + 7200}});
    Top* top = visit();
    EXPECT_EQ(top->coopEventId, 200);
    EXPECT_TRUE(top->coopEntryOpen);
    // The id goes out as text, although the tables hold it as a number.
    EXPECT_EQ(json::parse(server.lastRequest(std::string(kApi) + "/coop/status/").body)["eventid"], "200");
    EXPECT_EQ(top->coopMessage, "[参加受付中]仲間と協力バトル!");
    EXPECT_NE(top->getChildByTag(Top::kCoopButtonTag), nullptr);
}

TEST_F(CoopTest, CaptionsOfTheEventState) {
    // shown is the expected event id, with 0 for none. It also decides whether a status request
    // and a button are expected, so a refused status still keeps the button, only without a
    // caption.
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::string status;
        int shown;
        std::string caption;
    } cases[] = {
        {"entry closed, still running", {{100, now - 7200, now - 60, now + 3600}}, "OK", 100, "エントリー期間外"},
        {"finished", {{100, now - 7200, now - 3600, now - 60}}, "OK", 100, "[期間外]次回開催をお楽しみに!"},
        {"status refused", {{100, now - 7200, now + 60, now + 3600}}, "NG_NO_EVENT", 100, ""},
        {"entries over", {{100, now - 7200, now + 60, now + 3600}}, "INFO_EVENTEND_ENTRY", 100,
         "[参加受付中]仲間と協力バトル!"},
        {"not yet started", {{100, now + 60, now + 3600, now + 7200}}, "OK", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeEvents(c.events);
        answerCoopStatus(0, 0, 0, 0, 0, c.status);
        // Requests add up over the loop, so each case is judged by the growth since this point.
        const size_t asked = apiCount("/coop/status/");
        Top* top = visit();
        EXPECT_EQ(top->coopEventId, c.shown);
        EXPECT_EQ(top->coopMessage, c.caption);
        EXPECT_EQ(apiCount("/coop/status/"), asked + (c.shown ? 1 : 0));
        EXPECT_EQ(top->getChildByTag(Top::kCoopButtonTag) != nullptr, c.shown != 0);
    }
}

TEST_F(CoopTest, LoginMessageOnceAfterAStartWhileTheBattleRuns) {
    AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", true);
    addCard(41, 1003, 1);
    // Only the two teams added next may supply the leader. Team 1 has none and team 2 is the main
    // one with card 41, from which the expected "lc" 1003 and "ls" 1 come.
    ASSERT_TRUE(userdb::UserDb::write("DELETE FROM userParty"));
    addTeam(1, 0, 0);
    addTeam(2, 1, 41);
    writeEvents({{100, now - 3600, now + 3600, now + 7200, 30}});
    runningBattle(100);

    Top* top = visit();
    // The start date of the status answer plus BATTLE_TIME in minutes, counted in seconds.
    EXPECT_EQ(top->coopBattleEndTime, now - 60 + 30 * 60);
    EXPECT_FALSE(top->coopLoginMessagePending);
    EXPECT_EQ(top->getChildByTag(OverlayTag::kLoading), nullptr);
    const json messages = board();
    ASSERT_EQ(messages.size(), 1u);
    // "s" is compared with itself, so its value is left open while the key must be there. The
    // other fields are compared as a whole object, so an extra or missing one fails.
    EXPECT_EQ(messages[0], (json{{"s", messages[0]["s"]}, {"tm", 3}, {"t", 50}, {"u", "U-1"}, {"ut", ""},
                                 {"h", "Aoi"}, {"m", "Aoi参上"}, {"lc", 1003}, {"ls", 1}}));

    // The fields in posting order and kind.
    std::vector<std::string> order;
    // Each entry becomes "key:type". In the message above the fields of type 0 hold numbers and
    // those of type 3 hold texts.
    for (const Record& field : top->coopLoginMessageFields({{"team_id", 3}}))
        order.push_back(records::textOf(field, "key") + ":" + records::textOf(field, "type"));
    EXPECT_EQ(order, (std::vector<std::string>{"s:0", "tm:0", "t:0", "u:3", "ut:3", "h:3", "m:3", "lc:0", "ls:0"}));

    // The next visit of the same run posts none.
    visit();
    // The first visit has used up the flag, so the battle still running is not enough for a second
    // message.
    EXPECT_EQ(board().size(), 1u);
    EXPECT_FALSE(AppData::getBool("IS_YET_COOP_LOGIN_MESSAGE"));
}

TEST_F(CoopTest, NoMessageWithoutARunningBattle) {
    AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", true);
    writeEvents({{100, now - 3600, now + 3600, now + 7200}});
    runningBattle(100);
    // This replaces the answer set by runningBattle(). The flag is set and the end time lies
    // ahead, so the finished mark alone has to hold the message back.
    answerCoopStatus(12, 3, now - 60, 1, 1);  // the battle has finished
    visit();
    EXPECT_TRUE(board().empty());
}

TEST_F(CoopTest, TheFixedMessageIsFilledOnlyThroughTheCheckedFormatter) {
    // A refused format stays as it is. In an accepted one the first %s takes the name, a second
    // one becomes empty, and %% becomes a single percent sign.
    struct Case {
        const char* fixed;
        const char* posted;
    } cases[] = {{"%n%s%s", "%n%s%s"}, {"%s 100%%", "Aoi 100%"}, {"%s%s", "Aoi"}};
    writeEvents({{100, now - 3600, now + 3600, now + 7200}});
    runningBattle(100);
    for (const Case& c : cases) {
        writeTable("master_coop_fixed_message.json", json::array({{{"TYPE", 3}, {"SUB_ID", 50}, {"MESSAGE", c.fixed}}}));
        Top* top = visit();
        const RecordList fields = top->coopLoginMessageFields({{"team_id", 3}});
        // Index 6 is "m" in the posting order s, tm, t, u, ut, h, m.
        EXPECT_EQ(records::textOf(fields[6], "val"), c.posted) << c.fixed;
    }
    // Posted unchanged when the format is refused.
    writeTable("master_coop_fixed_message.json", json::array({{{"TYPE", 3}, {"SUB_ID", 50}, {"MESSAGE", "%n%s%s"}}}));
    // The loop above does not set the flag, so its three visits are expected to post nothing and
    // the board holds just the message of the next visit.
    AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", true);
    visit();
    ASSERT_EQ(board().size(), 1u);
    EXPECT_EQ(board()[0]["m"], "%n%s%s");
}

TEST_F(CoopTest, TokenRenewalAfterTheNewsStepLeavesOneLayoutOneCountdownAndOneMessage) {
    AppData::setBool("IS_YET_COOP_LOGIN_MESSAGE", true);
    writeEvents({{100, now - 3600, now + 3600, now + 7200, 30}});
    runningBattle(100);
    Top* top = visit();
    top->eventFromView("onGetRequestTokenComplere", nullptr);
    // The restarted chain is known to be under way once this request is seen. Waiting for idle
    // alone could end before it has begun.
    ASSERT_TRUE(runUntil([&] { return apiCount("/user/party/") == 1; }));
    ASSERT_TRUE(runToIdle());
    EXPECT_EQ(apiCount("/coop/status/"), 2u);
    int backgrounds = 0;
    // Children are counted because a lookup by tag gives a single node and would hide a second
    // background. Each match adds 1.
    for (engine::Node* child : top->getChildren()) backgrounds += child->getTag() == Top::kBackgroundTag;
    EXPECT_EQ(backgrounds, 1);
    EXPECT_EQ(top->getNumberOfRunningActionsByTag(Top::kCoopCountdownActionTag), 1);
    EXPECT_EQ(board().size(), 1u);
}

}  // namespace
