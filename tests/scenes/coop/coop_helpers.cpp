/*
 * Gives the coop screen tests a prepared event, scripted server replies and a way to open and step
 * the real scene. SetUp writes the master tables and default answers, a test then changes rows,
 * tables or replies, and open() loads the scene from them, so whatever the screen should load has
 * to be in place before that call. The entry end and the extra coop columns are kept in members,
 * so rewriting the event keeps the columns and rewriting the columns keeps the entry end. runSteps
 * drives the panel's step machine to its end, board() reads back posted messages, and TearDown
 * checks that the screen let go of the shared message store.
 */
#include "CoopFixture.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "support/PlayerFrameFixture.h"
#include "support/TinyPng.h"

namespace cooptest {

namespace {

// Splits a time into five local-time columns under the prefix and drops the seconds. tm_year
// counts from 1900 and tm_mon from 0, hence the two additions. The row comes in by value and is
// returned, so calls can be nested to put START_ and END_ columns on one row.
json period(json row, const std::string& prefix, time_t when) {
    const std::tm t = engine::Clock::localTime(when);
    row[prefix + "YEAR"] = t.tm_year + 1900;
    row[prefix + "MONTH"] = t.tm_mon + 1;
    row[prefix + "DAY"] = t.tm_mday;
    row[prefix + "HOUR"] = t.tm_hour;
    row[prefix + "MINUTE"] = t.tm_min;
    return row;
}

// Pictures that SetUp writes as tiny files under the resource directory, so that the screen finds
// a file under each of these names. The tests compare sprites with some of these paths.
const char* const kPictures[] = {
    "image/bg/bg_teamvs.png", "image/event/coop/btn_teamvs_gacha.png", "image/event/coop/btn_teamvs_rule.png",
    "image/event/coop/btn_teamvs_entry.png", "image/event/coop/btn_teamvs_fin.png",
    "image/event/coop/btn_teamvs_off.png", "image/event/coop/btn_teamvs_on.png",
    "image/event/coop/btn_teamvs_opponent_on.png", "image/event/coop/board_teamvs.png",
    "image/event/coop/bar_teamvs_cursor.png", "image/event/coop/bar_teamvs_2.png",
    "image/event/coop/icon_teamvs_get.png", "image/event/coop/icon_teamvs_miss.png",
    "image/event/coop/frame_period_on.png", "image/event/coop/frame_period_off2.png",
    "image/event/coop/frame_select_number.png", "image/event/coop/frame_teamvs_user.png",
    "image/event/coop/frame_teamvs_user_me.png", "image/event/coop/btn_stamina1.png",
    "image/event/coop/btn_stamina2.png", "image/event/coop/btn_tab_teamvs2_1_on.png",
    "image/event/coop/btn_tab_teamvs2_1_off.png", "image/event/coop/btn_tab_teamvs2_2_on.png",
    "image/event/coop/btn_tab_teamvs2_2_off.png", "image/event/coop/icon_teamvs_rewardpt.png",
    "image/event/coop/txt_rank1.png",
};

}  // namespace

void CoopTest::SetUp() {
    ServedPlayerTest::SetUp();
    // The database app is rebuilt before the test starts, so the screen works with an instance of
    // its own and not one left by an earlier test.
    engine::DbApp::destroyAll();
    engine::DbApp::create();
    // Taken once and shared: the event window and the start dates in the tests are offsets from
    // this value.
    now = engine::Clock::now();
    setUserInfo({{"USER_ID", "me"}, {"USER_NAME", "Me"}});
    // 30 stamina covers the NEED_STAMINA of 10 that writeCoop sets, so a test of short stamina has
    // to lower it itself.
    du()->userStamina = 30;
    du()->userStaminaMax = 40;
    userdb::UserDb::write("DELETE FROM userParty");
    // The party's first member points at the userChara row with ID 41, inserted next. That row's
    // CHARA_ID 1003 is also the lcharaid that statusReply gives to members.
    userdb::UserDb::write("INSERT INTO userParty (ID,PARTY_NAME,PRIORITY,CHARA_ID_1) VALUES (?,?,?,?)",
                          {1, "team", 1, 41});
    userdb::UserDb::write(
        "INSERT INTO userChara (ID,CHARA_ID,STATUS,LEVEL,SKILL_LEVEL,LIFE,VOCAL,PERFORM,VISUAL,SYSTEM_STATUS) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        {41, 1003, 1, 1, 1, 0, 0, 0, 0, "0"});
    // -1 stands for no past score, as opposed to a real score of 0. The first index is the team
    // number minus one.
    for (int c = 0; c < 2; ++c)
        for (int k = 0; k < 4; ++k) du()->coopEventBattleScore[c][k] = -1.0;

    // Running since yesterday, entries open for one more hour and the event for two. A test can
    // therefore close the entries while the event goes on.
    writeEvent(now - 86400, now + 3600, now + 7200);
    writeCoop();
    json categories = json::array();
    // IDs 1 to 3 match the CATEGORY_1 to CATEGORY_3 columns of the coop row. The score text puts
    // PREFIX after the number and leaves out "[NULL]", so 1234 reads "1,234pt".
    for (int c = 1; c <= 3; ++c)
        categories.push_back({{"ID", c}, {"PREFIX", "pt"}, {"SUFFIX", "[NULL]"}, {"VALUE_TYPE", "%d"},
                              {"CATEGORY_NAME", "C" + std::to_string(c)}});
    ASSERT_TRUE(content->writeTable("master_coop_category.json", categories));
    ASSERT_TRUE(content->writeTable("master_coop_stamina.json", json::array({{{"ID", 1}, {"SEND_STAMINA", 5}, {"NEED_JEWEL", 50}}})));
    ASSERT_TRUE(content->writeTable("master_coop_fixed_message.json",
                                    json::array({{{"TYPE", 3}, {"SUB_ID", 1}, {"MESSAGE", "%sに参加"}}})));
    ASSERT_TRUE(content->writeTable("master_coop_team_reward.json", json::array()));
    ASSERT_TRUE(content->writeTable("master_coop_personal_reward.json", json::array()));
    // A user rank table for the members' stamina maxima.
    json ranks = json::array();
    // All ten ranks have a maximum of 40, so a member with 10 stamina reads "10/40" whatever rank
    // the test gives.
    for (int rank = 1; rank <= 10; ++rank) ranks.push_back({{"RANK", rank}, {"STAMINA", 40}, {"EXP", 10}});
    ASSERT_TRUE(content->writeTable("master_user_rank.json", ranks));
    for (const char* name : kPictures) writeResource(name);
    writeButton("image/system/btn_back.png");
    writeButton("image/system/btn_ok.png");
    writeButton("image/login/popup_event_login.png", 560, 360);
    // Default answers for a player who has not entered, and for an entry that lands in room 12,
    // team 2. Tests that need another state queue their own reply before open().
    answerStatus(statusReply("INFO_NOT_ENTRY", 0, 0, 0, 0, 0));
    answerEntry({{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"match", 0}});
}

// The order matters: pending database work and frames finish first, then the base class takes the
// screen down, and after that the shared store can be checked and emptied. Checking earlier would
// find the listener of a screen that still exists.
void CoopTest::TearDown() {
    if (engine::DbApp* app = engine::DbApp::getInstance())
        engine::RealtimeDatabase::getInstance(app)->waitIdle();
    settle();
    ServedPlayerTest::TearDown();
    // The screen is gone with the test: so is the board's listener, and the next test starts
    // from a detached store.
    FirebaseDatabaseController* store = FirebaseDatabaseController::getInstance();
    // An EXPECT and not an ASSERT, so the cleanup below still runs after a failure and the next
    // test is not affected by it.
    EXPECT_FALSE(store->isListening()) << "the board stayed attached after its screen had gone";
    store->removeAllHandle("message_board", "");
    engine::DbApp::destroyAll();
    // Last, so that main-thread work queued up to and during the app's removal is not left for the
    // next test.
    engine::MainThread::drain();
}

// The events table takes only the start and the end. The entry end belongs to the coop row, so it
// is remembered here and the coop row is written again with the columns the test chose earlier.
void CoopTest::writeEvent(time_t start, time_t entryEnd, time_t end) {
    json event = period(period({{"ID", 1007}, {"TYPE", 4}, {"EVENT_ID", kEvent}, {"TITLE", "協力バトル"}}, "START_", start),
                        "END_", end);
    ASSERT_TRUE(content->writeTable("master_events.json", json::array({event})));
    coopEntryEnd_ = entryEnd;
    writeCoop(coopColumns_);
}

// Writes the coop master row from defaults plus the given columns. The columns replace the
// remembered set and are not merged into it: a call with TEAM alone drops a MIN_ENTRY_POINT given
// by an earlier call.
void CoopTest::writeCoop(const json& columns) {
    coopColumns_ = columns;
    json row = {{"ID", kEvent},         {"CATEGORY_1", 1},        {"CATEGORY_2", 2},
                {"CATEGORY_3", 3},      {"TEAM", 2},              {"TEAM_NUM", 3},
                {"MIN_ENTRY_CATEGORY", "CATEGORY_1"},             {"MIN_ENTRY_POINT", 50},
                {"TEAM_REWARD_ID", 1},  {"PERSONAL_REWARD_ID", 1}, {"NEED_STAMINA", 10},
                {"ENTRY_ENABLE_TIME", 120}, {"BATTLE_TIME", 60},  {"RULE_ID", 0}};
    row = period(row, "ENTRY_END_", coopEntryEnd_);
    // Applied last, so a test's column wins over a default and also over the ENTRY_END_ columns
    // just filled in.
    for (auto it = columns.begin(); it != columns.end(); ++it) row[it.key()] = it.value();
    ASSERT_TRUE(content->writeTable("master_coop_master.json", json::array({row})));
    // DataMaster caches tables, so without this a table already read would keep its old row.
    DataMaster::getInstance()->clearCache();
}

// Builds the server's status answer: room and own team, the two flags, the start date, one user
// entry per member and the rankings by category.
json CoopTest::statusReply(const std::string& status, int room, int team, int started, int finished,
                           time_t startdate, const std::vector<Member>& members) {
    json reply = {{"status", status}, {"cid", room},     {"tid", team},
                  {"started", started}, {"finished", finished}, {"startdate", startdate}};
    json users = json::array();
    for (const Member& m : members) {
        // Without a given name "me" becomes "Me", the USER_NAME set in SetUp, and others are named
        // by their ID, so "u9" appears as "u9".
        users.push_back({{"userid", m.id},        {"username", !m.name.empty() ? m.name : m.id == "me" ? "Me" : m.id},
                         {"userinfoid", 100},     {"userrank", m.rank},
                         {"stamina", m.stamina},  {"stock", m.stock},
                         {"team_id", m.team},     {"category_score_1", m.scores[0]},
                         {"category_score_2", m.scores[1]}, {"category_score_3", m.scores[2]},
                         {"lcharaid", 1003},      {"lcharalv", 7},
                         {"lcharastatus", 0},     {"lcharavocal", 1},
                         {"lcharaperform", 2},    {"lcharavisual", 3}});
    }
    reply["user"] = users;
    // Keys u1_1 to u1_3 rank the own team, u2_1 to u2_3 everyone else, also when there are three
    // teams. Places follow the order of the member list and not the scores: with own team 2,
    // members me (2) and u1 (1) give me place 1 in u1_1 and u1 place 1 in u2_1.
    for (int side = 1; side <= 2; ++side) {
        for (int c = 1; c <= 3; ++c) {
            json ranking = json::array();
            int place = 1;
            for (const Member& m : members)
                if ((m.team == team) == (side == 1)) ranking.push_back({{"u", m.id}, {"r", place++}});
            reply["u" + std::to_string(side) + "_" + std::to_string(c)] = ranking;
        }
    }
    return reply;
}

void CoopTest::answerStatus(const json& reply) { server.replyJson(kStatusPath, reply.dump()); }
void CoopTest::answerEntry(const json& reply) { server.replyJson(kEntryPath, reply.dump()); }

// With exceptions turned off, a body that is not JSON gives a discarded value here and does not
// throw. The fields the tests read are strings, such as "1" for room 1.
json CoopTest::lastStatusBody() const { return json::parse(server.lastRequest(kStatusPath).body, nullptr, false); }

// Stores a battle row of the event. The tests use status 1 for a room waiting for members, 2 for a
// started battle and 9 for one whose result was handled. Given columns replace the zero defaults.
void CoopTest::insertBattle(int room, int status, const Record& columns) {
    Record row{{"EVENT_ID", kEvent},  {"COOPROOM_ID", room},     {"START_TIME", 0},
               {"STATUS", status},    {"STAMINA_COIN_CNT", 0},   {"CATEGORY_1_GET", 0.0},
               {"CATEGORY_2_GET", 0.0}, {"CATEGORY_3_GET", 0.0}, {"SYSTEM_FIRST_TIME", 0}};
    for (const auto& [key, value] : columns) row[key] = value;
    DataUser::getInstance()->userCoopEventBattleHistory_insert(row);
}

Record CoopTest::battle(int room) { return DataUser::getInstance()->userCoopEventBattleHistory_get(kEvent, room); }

// Opens the coop screen and returns it once the status request has gone out and the panel exists.
// It uses EXPECT because it returns a value, so after a failure the result can be null.
GameCoopEventTopScene* CoopTest::open() {
    DataUser* user = du();
    user->liveEventType = 4;
    user->liveEventDetailId = kEvent;
    user->liveEventId = 1007;
    // Counted before the scene change, so a second open() in the same test waits for its own
    // request and is not satisfied by an earlier one.
    const size_t asked = server.requestCount(kStatusPath);
    Manager::gotoScene(4000);
    EXPECT_TRUE(runUntil([&] { return server.requestCount(kStatusPath) > asked; }));
    EXPECT_TRUE(runUntil([&] { return scene() && scene()->coopTopNode; }));
    step(1);
    return scene();
}

// Null while another layer is running, which panel() passes on. The waiting loops can therefore
// poll both during a scene change.
GameCoopEventTopScene* CoopTest::scene() const {
    return dynamic_cast<GameCoopEventTopScene*>(SceneRegistry::runningMainLayer());
}

NodeGameCoopEventTop* CoopTest::panel() const { return scene() ? scene()->coopTopNode : nullptr; }

// The panel is looked up again on each poll, so this also works when it does not exist yet. False
// means the wait ended before the last step.
bool CoopTest::runSteps() {
    return runUntil([&] { return panel() && panel()->topTimerStep == COOP_EVENT_TOP_TIMER_DONE; });
}

// Reads the messages under a key made of room and team, such as "12_2". Waiting for idle first
// lets the screen's own posts arrive, otherwise a message just sent could be missed.
json CoopTest::board(const std::string& key) {
    engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance());
    db->waitIdle();
    engine::DbFuture read = db->getReference("message_board/" + key).getValue();
    read.wait();
    json out = json::array();
    for (const engine::DbSnapshot& child : read.result().children()) out.push_back(json(child.value()));
    return out;
}

std::vector<std::string> CoopTest::texts(engine::Node* node) { return testsupport::labelTexts(node); }

void CoopTest::writeResource(const std::string& name, int width, int height) {
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/" + name, width, height));
}

}  // namespace cooptest
