/*
 * Points the client at the loopback server and gives the network tests their common steps: sending
 * a request, waiting for its outcome and reading what the screen shows. A reply has to be scripted
 * before its request is sent; the send helpers then wait for the request to be counted and call
 * settle(), after which the data server, the player database and the layer's events and pop-ups
 * can be checked. The helpers share the fixture's server, content and layer, which SetUp() builds
 * and a test may change as it goes. The largest helper drives a reply through failing database
 * writes and checks that the notice's retry stores it whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/MainThread.h"
#include "support/DatabaseFile.h"
#include "support/FaultSweep.h"
#include "support/Harness.h"
#include "support/ReadLock.h"

namespace nettest {

namespace {
// Depth first, a parent before its children, so texts come out in tree order. The walk goes on
// below a label too, since a label is a node that can have children.
void collect(const engine::Node* node, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const engine::Label*>(node)) out.push_back(label->getString());
    for (engine::Node* c : node->getChildren()) collect(c, out);
}
}  // namespace

// A null node gives an empty list, so the result of getChildByTag() can be passed in unchecked.
std::vector<std::string> textsUnder(const engine::Node* node) {
    std::vector<std::string> out;
    if (node) collect(node, out);
    return out;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

int count(const std::vector<std::string>& items, const std::string& item) {
    return static_cast<int>(std::count(items.begin(), items.end(), item));
}

// The order matters: the hosts are overridden before the scene starts, so that nothing it asks for
// goes to another address, and the tables exist before the player's fields are set. A failed
// ASSERT here leaves layer unset, and the test body is then not run.
void NetTest::SetUp() {
    FrameTest::SetUp();
    content = std::make_unique<testsupport::ContentFixture>(testsupport::ContentFixture::Dirs::Current);
    Manager::setEnvHostsOverride(server.baseUrl(), server.url("/res/"), server.url("/web"));
    ds()->resetForTesting();
    DataUser* user = DataUser::getInstance();
    // Created at the pinned time and not the real one, so times stored at creation are the same in
    // every run.
    ASSERT_TRUE(user->sqliteCreateNewPlayerTables(static_cast<int>(testsupport::kPinnedTime)));
    user->isTutorialEnd = true;
    user->tutorialStep = 99;
    writePicture("image/system/btn_ok.png", 120, 60);
    layer = runRecordingScene();
}

void NetTest::TearDown() {
    // First of all, so that no reply still on its way lands after the hosts, the data server's
    // state and the content are gone. The rest is taken down in roughly the reverse order of
    // SetUp().
    settle();
    Manager::clearEnvHostsOverride();
    ds()->resetForTesting();
    content.reset();
    FrameTest::TearDown();
}

// Counts what has piled up in layer->events, not what is new: to wait for an event a second time,
// pass 2 or clear the list first.
bool NetTest::waitEvent(const std::string& event, int times) {
    return runUntil([&] { return count(layer->events, event) >= times; });
}

bool NetTest::waitAlert() {
    return runUntil([&] { return layer->getChildByTag(OverlayTag::kAlert) != nullptr; });
}

std::string NetTest::alertMessage() const {
    engine::Node* alert = layer->getChildByTag(OverlayTag::kAlert);
    // Found by how the text starts, so a status added at the end, such as "(NG_DB)", is returned
    // with it. Without an alert there are no texts and the result is empty.
    for (const std::string& text : textsUnder(alert))
        if (text.rfind("電波の良いところで", 0) == 0) return text;
    return "";
}

// The tap goes to a fixed point of the screen, so it depends on the alert's layout and on the
// frames before it, which let the alert come up.
void NetTest::tapAlertOk() {
    step(8);
    tap(568, 130);
}

void NetTest::settle() {
    // Frames only when something waits for them: what the pinned clock shows when a reply lands
    // does not depend on how long the request took (its commits' sync included).
    testsupport::runUntilOnFrames(
        [] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
    step(2);
}

// A failed ASSERT leaves this helper but not its caller, so callers check the outcome themselves
// afterwards.
void NetTest::tapNoticeOk() {
    ASSERT_TRUE(layer->isPopupOpen);
    step(8);  // the pop-in has run
    ASSERT_TRUE(testsupport::tapPath(layer->getChildByTag(OverlayTag::kPopup), "positive"));
    step(1);
}

// Sends the same request many times, with a database fault at a different point per run, and
// expects the reply to end up stored whole. "prepare" has to script the reply and set the state,
// as it runs before each send. The result is the number of runs that showed the save-error notice,
// the last one with the locked file included.
int NetTest::sweepReplyWrites(const std::function<void()>& prepare, const std::function<void()>& send,
                              const std::string& event) {
    DataUser* user = DataUser::getInstance();
    const std::string db = userdb::UserDb::databasePath();
    // A copy from before the sweep, for the last run, which happens outside the sweep and has to
    // start from the same rows.
    const std::string before = db + ".reply";
    testsupport::copyPlayerDatabase(db, before);
    const bool pinned = engine::Clock::isPinned();
    const time_t start = engine::Clock::now();
    int noticed = 0;
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [&] {
            prepare();
            layer->events.clear();
        },
        [&] {
            send();
            // No frame while only the request is on its way: the reply's writes take the same
            // moment of the pinned clock in every run, however long the request took.
            ASSERT_TRUE(testsupport::runUntilOnFrames([&] {
                // Three ends are possible, and waiting for the event alone would run into the
                // timeout when a notice or an alert comes instead. An alert then fails the check
                // below, since a storage fault is not a connection failure.
                return count(layer->events, event) > 0 || layer->isPopupOpen ||
                       layer->getChildByTag(OverlayTag::kAlert) != nullptr;
            }));
            settle();
            EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr) << "an alert: " << alertMessage();
            // The fault hit this run's writes. The event has to hold back until the retry
            // succeeds, so the count is 0 here and 1 after the tap; a run without a notice goes
            // straight to 1.
            if (layer->isPopupOpen) {
                ++noticed;
                EXPECT_EQ(layer->popupDescription["title"].asString(), "保存エラー");
                EXPECT_EQ(count(layer->events, event), 0) << "a success reported with the notice";
                tapNoticeOk();
                settle();
                EXPECT_FALSE(layer->isPopupOpen) << "the notice's retry did not store the reply";
            }
            EXPECT_EQ(count(layer->events, event), 1);
        });
    // The retry stores what the faulted run could not: every run ends as the whole reply stored.
    EXPECT_EQ(sweep.endedBefore, 0);
    EXPECT_EQ(sweep.endedAfter, sweep.statements);
    // Guards against an empty success: if no fault had reached the reply's writes, the checks
    // inside the branch above would not have run at all.
    EXPECT_GT(noticed, 0);

    // A batch that cannot begin at all (the file cannot be written, as when a full disk keeps the
    // write-ahead log's shared memory from growing): the same notice, and once the file can be
    // written its button stores the reply as the sweep's runs did.
    const std::string after = user->sqliteGetAllData();
    // File, player, clock and random numbers go back to a known start before the last run. Its
    // whole database is compared with the sweep's result, so a different time or random value in
    // one row would fail the test.
    testsupport::copyPlayerDatabase(before, db);
    std::filesystem::remove(before);
    user->setUserStatus();
    if (pinned) engine::Clock::pin(start);
    engine::Random::reset();
    engine::Random::seed(2027);
    prepare();
    layer->events.clear();
    {
        // Held until the reply has been worked off and released at the end of the block. The tap
        // on the notice has to stay outside, or the retry would meet the same locked file.
        testsupport::ReadLock lock;
        EXPECT_TRUE(lock.ok());
        send();
        EXPECT_TRUE(testsupport::runUntilOnFrames([&] {
            return count(layer->events, event) > 0 || layer->isPopupOpen ||
                   layer->getChildByTag(OverlayTag::kAlert) != nullptr;
        }));
        settle();
    }
    EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr) << "an alert: " << alertMessage();
    EXPECT_TRUE(layer->isPopupOpen) << "no notice for a reply that could not be stored";
    EXPECT_EQ(count(layer->events, event), 0);
    if (layer->isPopupOpen) {
        ++noticed;
        tapNoticeOk();
        settle();
    }
    EXPECT_EQ(count(layer->events, event), 1);
    EXPECT_EQ(user->sqliteGetAllData(), after) << "the stored reply differs from the sweep's";
    return noticed;
}

// Takes the path without the API prefix, unlike the server's own methods, and adds it here. The
// count is read before the send, so a path used earlier in the test does not end the wait too
// soon.
testsupport::ReceivedRequest NetTest::sendAndSettle(const std::string& path, const std::function<void()>& send) {
    const std::string full = apiPath(path);
    size_t before = server.requestCount(full);
    send();
    EXPECT_TRUE(testsupport::runUntilOnFrames([&] { return server.requestCount(full) > before; })) << path;
    settle();
    return server.lastRequest(full);
}

std::string NetTest::sent(const std::string& path, void (DataServer::*send)(Record), const Record& params,
                          const std::string& reply) {
    server.replyJson(apiPath(path), reply);
    return sendAndSettle(path, [&] { (ds()->*send)(params); }).body;
}

std::string NetTest::resent(const std::string& path, void (DataServer::*send)(), const std::string& reply) {
    server.replyJson(apiPath(path), reply);
    return sendAndSettle(path, [&] { (ds()->*send)(); }).body;
}

// Each tuple holds the name for the key block, the name for the data block and the plain text:
// {"token_key", "token", "NEW"} puts the encrypted "NEW" under "token" and what belongs to its key
// under "token_key".
std::string NetTest::pairReply(const std::vector<std::tuple<std::string, std::string, std::string>>& pairs) const {
    nlohmann::json reply = {{"status", "OK"}};
    for (const auto& [keyName, dataName, plain] : pairs) {
        auto pair = content->encrypt(plain);
        reply[keyName] = pair.keyBlock;
        reply[dataName] = pair.dataBlock;
    }
    return reply.dump();
}

// Reads the whole record, lays the given values over it and writes it back, so fields not named
// keep what they had.
void NetTest::setUserInfo(const Record& values) {
    DataUser* user = DataUser::getInstance();
    Record info = user->userInfo_get();
    for (const auto& [key, value] : values) info[key] = value;
    user->userInfo_update(info);
}

void NetTest::addCard(const Card& c) {
    userdb::UserDb::write(
        "INSERT INTO userChara (ID,CHARA_ID,STATUS,LEVEL,SKILL_LEVEL,LIFE,VOCAL,PERFORM,VISUAL,SYSTEM_STATUS) "
        "VALUES (?,?,?,?,?,?,?,?,?,?)",
        {c.id, c.charaId, c.status, c.level, c.skillLevel, c.life, c.vocal, c.perform, c.visual, "0"});
}

// Fills the first of the team's places; the other columns get the table's defaults.
void NetTest::addTeam(int id, int priority, int firstCard) {
    userdb::UserDb::write("INSERT INTO userParty (ID,PARTY_NAME,PRIORITY,CHARA_ID_1) VALUES (?,?,?,?)",
                          {id, "team", priority, firstCard});
}

// While the trigger exists, SQLite aborts an insert into userPresent, which lets a test fail one
// table's write and leave the others working. Calls have to alternate: creating the trigger twice,
// or dropping it when it is absent, is an error and gives false.
bool NetTest::refusePresentInserts(bool refuse) {
    return userdb::UserDb::write(refuse ? "CREATE TRIGGER refusePresent BEFORE INSERT ON userPresent "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                        : "DROP TRIGGER refusePresent");
}

// The values follow the column list and not the parameters: fullCombos goes in before clears.
// CELAR_COUNT is the column's name as spelled in the table.
void NetTest::addSongRecord(int musicId, int difficulty, int highScore, int clears, int fullCombos) {
    userdb::UserDb::write(
        "INSERT INTO userMusic (MUSIC_ID,DIFFICULTY,PLAY_COUNT,HIGH_SCORE,MAX_COMBO,FULL_COMBO_COUNT,CELAR_COUNT,"
        "MISSION_CLEAR,OTHER) VALUES (?,?,?,?,?,?,?,?,?)",
        {musicId, difficulty, 0, highScore, 0, fullCombos, clears, 0, 0});
}

// For tests that care about the request and not the reply: it scripts a bare OK, so a reply set
// for this path beforehand is replaced.
std::string NetTest::sentBody(const std::string& path, const std::function<void()>& send) {
    server.replyJson(apiPath(path), R"({"status":"OK"})");
    size_t before = server.requestCount(apiPath(path));
    send();
    EXPECT_TRUE(testsupport::runUntilOnFrames([&] { return server.requestCount(apiPath(path)) > before; }));
    settle();
    return server.lastRequest(apiPath(path)).body;
}

}  // namespace nettest
