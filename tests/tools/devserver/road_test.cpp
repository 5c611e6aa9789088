// The main road in one process, as scripts/run plays it: tools/devserver/road.script over the
// generated content and the development server, in fast frames on the frame clock. Splash, title,
// the idle home, the live select (the first song at normal difficulty), the guest select's first
// row, the team and the autoplay confirmation, the live on autoplay to its end, the result pages,
// the live select again and its way home, the idle home.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "DevProfile.h"
#include "DevServerFixture.h"
#include "MainRoad.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/SqliteSetUp.h"
#include "platform/UserDefault.h"
#include "scenes/live/GameLiveScene.h"
#include "support/FrameFixture.h"
#include "support/PowerCut.h"
#include "support/SharedMemoryRefusal.h"

namespace {

// The road script with lines put in after the first line that starts with `after`.
std::string withLines(std::string script, const std::string& after, const std::string& lines) {
    const size_t at = script.find("\n" + after);
    if (at == std::string::npos) return "";
    const size_t end = script.find('\n', at + 1);
    return script.insert(end + 1, lines);
}

// The moment a road starts: the wall clock's time moved to noon (Japan) of the day the test
// program started, so that the roads of one run never cross midnight there (a new day brings the
// login bonus and a day's counts afresh) whenever the run is made.
time_t roadStart() {
    static const time_t wallStart = std::time(nullptr);
    static const time_t noon = [] {
        const time_t japan = wallStart + 9 * 3600;
        return japan - japan % 86400 + 3 * 3600;  // 12:00 in Japan is 03:00 UTC
    }();
    return noon + (std::time(nullptr) - wallStart);
}

class RoadTest : public testsupport::FrameTest {
protected:
    struct Outcome {
        bool passed = false;
        std::string output;
        std::vector<std::string> scenes;
        std::string summary;
        int counted = 0;                // the notes the live counts in its chart
        std::vector<int> songRecord;    // HIGH_SCORE, MAX_COMBO, CELAR_COUNT
        int coins = 0;
        int diamonds = 0;
        size_t currencyLog = 0;
        std::vector<std::string> log;   // the server's
        long long opens = 0;            // keyed opens of the player database over the road
        long mainThreadSyncs = -1;      // syncs the main thread ran from the first frame to the last
    };

    // One road over the profile at writableDir(); stopDuringTheLive stops the server once the
    // live runs, until the network-error alert comes, and the script then taps its retry.
    using ScriptLines = std::vector<std::pair<std::string, std::string>>;

    // More lines for the road: each put in after the first line that starts with its key (before
    // the first line for an empty key); addCommands puts commands of the test's own on its console;
    // onServerLog is told each line of the server's log as it is made (on the server's thread).
    Outcome road(bool keepProfile = false, bool stopDuringTheLive = false, const ScriptLines& more = {},
                 const std::function<void(devserver::MainRoad&)>& addCommands = {},
                 std::function<void(const std::string&)> onServerLog = {}) {
        // The road's frame clock starts there; the development server in this process tells it.
        engine::Clock::pin(roadStart());
        DataServer::getInstance()->resetForTesting();
        userdb::UserDb::resetCounters();
        Outcome outcome;
        std::string script = devserver::mainRoadScript();
        for (const auto& [after, lines] : more) script = after.empty() ? lines + script : withLines(script, after, lines);
        if (stopDuringTheLive)
            script = withLines(script, "waitscene GameLiveScene",
                               "stopserveruntilalert 300\ntapnode " + std::to_string(OverlayTag::kAlert) + "/retry\n");
        EXPECT_FALSE(script.empty());
        {
            devserver::MainRoad::Options options;
            options.home = writableDir();
            options.assets = devservertest::kContent;
            options.privateKeyPem = devservertest::readFile(devservertest::kPrivateKey);
            options.keepProfile = keepProfile;
            options.onServerLog = std::move(onServerLog);
            long firstFrameSyncs = -1;
            options.afterFrame = [&outcome, &firstFrameSyncs](double) {
                const long syncs = engine::sqliteSyncCounts().onMainThread;
                if (firstFrameSyncs < 0) firstFrameSyncs = syncs;
                outcome.mainThreadSyncs = syncs - firstFrameSyncs;
                if (auto* live = dynamic_cast<GameLiveScene*>(SceneRegistry::runningMainLayer()))
                    outcome.counted = std::max(outcome.counted, live->noteCount);
            };
            devserver::MainRoad road(options);
            EXPECT_TRUE(road.ok()) << road.error();
            devserver::DevServer* server = &road.server();
            engine::ScriptConsole* console = &road.console();
            road.console().addCommand("stopserveruntilalert", [server, console](std::istream& in, std::ostream& out) {
                double seconds = 0;
                in >> seconds;
                server->setStopped(true);
                bool alerted = false;
                for (int frame = 0; frame < seconds * 60 && !alerted; ++frame) {
                    console->runFrames(1);
                    Base* base = SceneRegistry::runningMainLayer();
                    alerted = base && base->getChildByTag(OverlayTag::kAlert);
                }
                server->setStopped(false);
                if (!alerted) out << "error: no network-error alert while the server was stopped\n";
                return alerted;
            });
            if (addCommands) addCommands(road);
            std::istringstream lines(script);
            outcome.passed = road.run(lines);
            outcome.output = road.output();
            outcome.scenes = road.scenes();
            outcome.summary = road.summaryLine();
            outcome.log = road.server().logLines();
        }
        DataUser* user = DataUser::getInstance();
        const Record song = user->userMusic_get(1, 2);
        for (const char* column : {"HIGH_SCORE", "MAX_COMBO", "CELAR_COUNT"}) outcome.songRecord.push_back(records::intOf(song, column));
        outcome.coins = records::intOf(user->userInfo_get(), "USER_COIN");
        outcome.diamonds = records::intOf(user->userInfo_get(), "USER_FREE_CANDY") +
                           records::intOf(user->userInfo_get(), "USER_CANDY");
        outcome.currencyLog = user->userCandyLog_getRange(0, 1000).size();
        outcome.opens = userdb::UserDb::counters().opens;
        return outcome;
    }

    // Another process, as far as the game can tell: the engine and the game's singletons reset;
    // the profile goes too unless it is kept.
    void restart(bool keepProfile) {
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        testsupport::resetEngine();
        Manager::resetSceneAndSoundStateForTesting();
        DataServer::getInstance()->resetForTesting();
        if (!keepProfile) {
            std::filesystem::remove_all(writableDir());
            std::filesystem::create_directories(writableDir());
        }
    }

    void TearDown() override {
        DataServer::getInstance()->resetForTesting();
        FrameTest::TearDown();
    }

    // The kept profile as more plays than the road's would leave it: no stamina left.
    static void spendTheStamina() {
        DataUser* user = DataUser::getInstance();
        Record status = user->userInfo_get();
        status["USER_STAMINA"] = 0;
        ASSERT_TRUE(user->userInfo_update(status));
        DataUser::resetForTesting();
    }

    // The rows of every table of the player schema, by table.
    static std::map<std::string, long> rowCounts() {
        std::map<std::string, long> rows;
        for (const std::string& table : userdb::UserDb::schemaTables())
            rows[table] = userdb::UserDb::readInt("SELECT COUNT(*) FROM " + table);
        return rows;
    }

    static long count(const std::vector<std::string>& log, const std::string& line) {
        return std::count(log.begin(), log.end(), line);
    }
};

const std::vector<std::string> kRoadScenes = {"SplashScene",   "TitleScene",          "Top",
                                              "GameLiveSelectScene", "GameLiveScene", "GameLiveResultScene",
                                              "GameLiveSelectScene", "Top"};

TEST_F(RoadTest, TheFirstSongPlaysOnAutoplayThroughItsResultAndTheRoadComesHome) {
    const Outcome plain = road();
    ASSERT_TRUE(plain.passed) << plain.output;
    EXPECT_EQ(plain.scenes, kRoadScenes) << plain.output;

    // The summary against the chart and what the game stored (the summary command itself fails
    // the road when the song record or the coins disagree with it).
    std::istringstream fields(plain.summary);
    std::map<std::string, int> value;
    std::map<std::string, std::string> text;
    for (std::string field; fields >> field;) {
        const size_t eq = field.find('=');
        if (eq == std::string::npos) continue;
        text[field.substr(0, eq)] = field.substr(eq + 1);
        const std::string digits = field.substr(field[eq + 1] == '+' ? eq + 2 : eq + 1);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 10)
            value[field.substr(0, eq)] = std::stoi(digits);
    }
    EXPECT_EQ(value["music"], 1);
    // The team and the guest the live was played with: the first team and the guest list's first row.
    EXPECT_NE(plain.summary.find(" team=1 \"チーム1\" guest=200000001 \"ゲストA\""), std::string::npos)
        << plain.summary;
    EXPECT_EQ(value["difficulty"], 2);
    EXPECT_GT(plain.counted, 1000);
    // Each counted note is judged once, a swipe chain's closing piece too (not counted); a hold
    // whose head is missed loses its release and a chain that breaks takes its pieces on screen
    // off unjudged. Over the dense chart the closing pieces outweigh what is lost.
    const int judged = value["perfect"] + value["great"] + value["good"] + value["bad"] + value["miss"];
    EXPECT_GE(judged, plain.counted) << plain.summary;
    EXPECT_LE(judged, plain.counted + 100) << plain.summary;  // the chart's hundred closing pieces
    EXPECT_EQ(plain.songRecord[0], value["score"]);
    EXPECT_GT(value["score"], 0);
    EXPECT_GT(value["coins"], 0);
    EXPECT_EQ(plain.songRecord[2], 1);
    EXPECT_EQ(count(plain.log, "POST /api/v1/music/send/"), 1);
    EXPECT_EQ(count(plain.log, "POST /api/v1/cheers/rankingsummary/"), 1);
    // The profile made afresh (its file deleted first), then every screen of the road, the live
    // and its settlement on the one connection that making opened.
    EXPECT_EQ(plain.opens, 1);

    // Once more on a fresh profile, with the server stopped during the live: the network-error
    // alert, its retry goes on, and the same summary, stored rows and requests as before.
    restart(false);
    const Outcome interrupted = road(false, true);
    ASSERT_TRUE(interrupted.passed) << interrupted.output;
    EXPECT_EQ(interrupted.summary, plain.summary);
    EXPECT_EQ(interrupted.scenes, plain.scenes);
    EXPECT_EQ(interrupted.songRecord, plain.songRecord);
    EXPECT_EQ(interrupted.coins, plain.coins);
    EXPECT_EQ(interrupted.currencyLog, plain.currencyLog);
    EXPECT_EQ(interrupted.log, plain.log);

    // And on the kept profile: the road again, the song cleared twice, the coins gained again.
    restart(true);
    const Outcome kept = road(true);
    ASSERT_TRUE(kept.passed) << kept.output;
    EXPECT_EQ(kept.scenes, kRoadScenes) << kept.output;
    EXPECT_EQ(kept.songRecord[2], 2);
    EXPECT_GT(kept.coins, interrupted.coins);
    EXPECT_EQ(count(kept.log, "POST /api/v1/music/send/"), 1);
    EXPECT_EQ(kept.opens, 0) << "the connection of the road before, kept";
}

// Twelve roads on one kept profile (the first makes it): each clears the song once more and gains
// coins again, through every pop-up a kept profile meets on the way (the stamina short, here
// before the sixth road, and its refill for diamonds; the reward of the 10th clear on the
// mission page).
TEST_F(RoadTest, TheKeptRoadPlaysTwelveTimesOnOneProfile) {
    Outcome first;
    Outcome last;
    for (int run = 1; run <= 12; ++run) {
        SCOPED_TRACE("kept road " + std::to_string(run));
        if (run > 1) restart(true);
        if (run == 6) spendTheStamina();
        const Outcome kept = road(true);
        ASSERT_TRUE(kept.passed) << kept.output;
        EXPECT_EQ(kept.scenes, kRoadScenes) << kept.output;
        EXPECT_EQ(kept.songRecord[2], run);
        if (run > 1) {
            EXPECT_GT(kept.coins, last.coins);
        }
        EXPECT_EQ(count(kept.log, "POST /api/v1/music/send/"), 1);
        if (run == 1) first = kept;
        last = kept;
    }
    EXPECT_LT(last.diamonds, first.diamonds) << "the stamina was refilled on the way";
}

// A member box one card past its cap (a gacha may draw past it): the live start asks for room,
// and the road sells the card a player would part with first at the lesson screen's sale, comes
// home, and plays the song as it does on a box within its cap. The spare of the lowest rarity, the
// newest of it, goes without a warning; where the only spare is rare (the others favourites), the
// sale's warning over it is answered too.
TEST_F(RoadTest, ABoxPastItsCapSellsASpareCardAndTheSongPlays) {
    struct Case {
        const char* what;
        bool favourites;  // cards 8 to 10, the profile's spares
        int sold;
    };
    for (const Case& c : {Case{"a plain spare", false, 10}, Case{"only a rare spare", true, 11}}) {
        SCOPED_TRACE(c.what);
        restart(false);
        {
            engine::Clock::pin(roadStart());  // made as the road makes it: no login bonus on the way
            std::string error;
            ASSERT_TRUE(devserver::prepareProfile(writableDir(), devservertest::kContent, error)) << error;
            DataUser* user = DataUser::getInstance();
            userdb::Batch batch;
            Record card = DataMaster::getInstance()->getInitialCharaData(1005, 0);  // ★★, in no team
            ASSERT_FALSE(card.empty());
            ASSERT_TRUE(user->userChara_insertNew(card));
            for (int id = 8; id <= 10 && c.favourites; ++id) {
                Record spare = user->userChara_get(id);
                spare["FAVORITE"] = 1;
                ASSERT_TRUE(user->userChara_update(spare));
            }
            Record info = user->userInfo_get();
            info["USER_CARD_MAX"] = 10;
            ASSERT_TRUE(user->userInfo_update(info));
            ASSERT_TRUE(batch.commit());
            ASSERT_EQ(user->userChara_count(), 11);
        }
        restart(true);
        DataUser::resetForTesting();
        const Outcome full = road(true);
        ASSERT_TRUE(full.passed) << full.output;
        EXPECT_EQ(full.scenes, (std::vector<std::string>{"SplashScene", "TitleScene", "Top", "GameLiveSelectScene",
                                                         "GameLessonTopScene", "Top", "GameLiveSelectScene",
                                                         "GameLiveScene", "GameLiveResultScene", "GameLiveSelectScene",
                                                         "Top"}))
            << full.output;
        EXPECT_NE(full.summary.find("music=1 "), std::string::npos) << full.summary;
        EXPECT_EQ(full.songRecord[2], 1);
        // The box within its cap again: the one card sold, the others kept.
        std::vector<int> owned;
        for (const Record& card : DataUser::getInstance()->userChara_get()) owned.push_back(records::intOf(card, "ID"));
        std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
        expected.erase(std::find(expected.begin(), expected.end(), c.sold));
        EXPECT_EQ(owned, expected);
        EXPECT_EQ(count(full.log, "POST /api/v1/userlog/deletedchra/"), 1);
        EXPECT_EQ(count(full.log, "POST /api/v1/music/send/"), 1);
    }
}

// Power cuts on the road: the profile put back to what its last syncs left (support/PowerCut.h)
// at the request after the registration, at the live's report (the server counts the live as it
// comes) and at the road's end, then the road played again on it. Both stores open sound, the
// player is the one registered (no second registration), and the live the server counted is
// stored with the coins it gave: nothing older comes back over it.
TEST_F(RoadTest, APowerCutKeepsWhatTheServerWasToldAndTheRoadPlaysOnAsTheSamePlayer) {
    enum class At { AfterTheRegistration, TheLiveReport, TheEnd };
    for (At at : {At::AfterTheRegistration, At::TheLiveReport, At::TheEnd}) {
        SCOPED_TRACE(at == At::AfterTheRegistration ? "after the registration"
                                                    : at == At::TheLiveReport ? "the live's report" : "the road's end");
        restart(false);
        testsupport::PowerCutLayer layer(writableDir());
        ASSERT_TRUE(layer.installed());
        testsupport::PowerCutLayer::Image image;
        std::atomic<bool> cut{false};
        bool registered = false;  // the server's thread's alone
        const Outcome first = road(false, false, {}, {}, [&](const std::string& line) {
            if (cut || line.rfind("POST ", 0) != 0) return;
            if ((at == At::AfterTheRegistration && registered) ||
                (at == At::TheLiveReport && line == "POST /api/v1/music/send/")) {
                image = layer.cut();
                cut = true;
            }
            registered = registered || line == "POST /api/v1/user/reg/";
        });
        ASSERT_TRUE(first.passed) << first.output;
        EXPECT_EQ(first.mainThreadSyncs, 0) << "the main thread waited for the disk";
        const std::string userId = records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
        ASSERT_FALSE(userId.empty());
        if (at == At::TheEnd) image = layer.cut();
        ASSERT_TRUE(cut || at == At::TheEnd);

        // The device goes dark: nothing of the run's end reaches the disk.
        restart(true);
        userdb::UserDb::checkpointAndClose();
        engine::UserDefault::closeForRestart();
        layer.restore(image);
        DataUser::resetForTesting();

        EXPECT_EQ(records::textOf(userdb::UserDb::readRow("PRAGMA integrity_check"), "integrity_check"), "ok");
        sqlite3* settings = nullptr;
        ASSERT_EQ(sqlite3_open_v2((writableDir() + "UserDefault.sqlite").c_str(), &settings, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* check = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(settings, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
        sqlite3_finalize(check);
        sqlite3_close_v2(settings);

        DataUser* user = DataUser::getInstance();
        EXPECT_EQ(records::textOf(user->userInfo_get(), "USER_ID"), userId) << "the registration was lost";
        const Record song = user->userMusic_get(1, 2);
        if (at != At::AfterTheRegistration) {
            EXPECT_EQ(records::intOf(song, "CELAR_COUNT"), 1) << "the live the server counted was lost";
            EXPECT_EQ(records::intOf(song, "HIGH_SCORE"), first.songRecord[0]);
            EXPECT_EQ(records::intOf(user->userInfo_get(), "USER_COIN"), first.coins);
        }
        DataUser::resetForTesting();

        restart(true);
        const Outcome again = road(true);
        ASSERT_TRUE(again.passed) << again.output;
        EXPECT_EQ(again.scenes, kRoadScenes) << again.output;
        EXPECT_EQ(count(first.log, "POST /api/v1/user/reg/") + count(again.log, "POST /api/v1/user/reg/"), 1);
        EXPECT_EQ(records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID"), userId);
        EXPECT_EQ(again.songRecord[2], at == At::AfterTheRegistration ? 1 : 2);
        userdb::UserDb::checkpointAndClose();
        engine::UserDefault::closeForRestart();
    }
}

// A settings file damaged between two runs of a played profile (zero-length, cut in half, random
// bytes): the store is made anew, and the next road plays on as the same player: no terms, no
// second registration, every row of the player database kept.
TEST_F(RoadTest, ADamagedSettingsFileLeavesThePlayerAsTheyWere) {
    const Outcome first = road();
    ASSERT_TRUE(first.passed) << first.output;
    ASSERT_EQ(count(first.log, "POST /api/v1/user/reg/"), 1);
    const std::string userId = records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    ASSERT_FALSE(userId.empty());

    enum class Damage { Zeroed, Cut, Random };
    int plays = 1;
    for (Damage damage : {Damage::Zeroed, Damage::Cut, Damage::Random}) {
        SCOPED_TRACE(damage == Damage::Zeroed ? "zeroed" : damage == Damage::Cut ? "cut in half" : "random bytes");
        const std::map<std::string, long> rowsBefore = rowCounts();
        const int coinsBefore = records::intOf(DataUser::getInstance()->userInfo_get(), "USER_COIN");
        restart(true);
        // Another process: the player data's copies of the settings read afresh.
        DataUser::resetForTesting();
        engine::UserDefault::closeForRestart();
        const std::string settings = writableDir() + "UserDefault.sqlite";
        const auto size = std::filesystem::file_size(settings);
        ASSERT_GT(size, 0u);
        ASSERT_FALSE(std::filesystem::exists(settings + "-wal") && std::filesystem::file_size(settings + "-wal") > 0);
        if (damage == Damage::Zeroed) std::filesystem::resize_file(settings, 0);
        if (damage == Damage::Cut) std::filesystem::resize_file(settings, size / 2);
        if (damage == Damage::Random) {
            std::string bytes(size, '\0');
            unsigned seed = 7;
            for (char& c : bytes) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
            std::ofstream(settings, std::ios::binary | std::ios::trunc) << bytes;
        }

        // What the player answered went with the settings: the data-saving prompt ("not now") and
        // the news read.
        const Outcome again = road(true, false,
                                   {{"tap 568 320", "tapnode 99999963/200/2 20\n"},
                                    {"waitscene Top", "maybe tapnode NodeCommonInfo/close 10\n"}});
        ASSERT_TRUE(again.passed) << again.output;
        ++plays;
        EXPECT_EQ(again.scenes, kRoadScenes) << again.output;
        EXPECT_EQ(count(again.log, "POST /api/v1/user/reg/"), 0);
        EXPECT_EQ(records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID"), userId);
        EXPECT_EQ(again.songRecord[2], plays) << "the song records kept and counted on";
        EXPECT_GT(again.coins, coinsBefore);
        const std::map<std::string, long> rowsAfter = rowCounts();
        for (const auto& [table, rows] : rowsBefore) EXPECT_GE(rowsAfter.at(table), rows) << table;
    }
}

// A disk so full that even a read of the player database fails (in write-ahead logging a read
// needs the "-shm" to grow) on a played profile: the splash's check reads the database and shows
// the save-failure notice (its button alone, no way into the title), nothing is registered or
// deleted; once the disk has room the button goes on and the road plays as the same player.
TEST_F(RoadTest, ADiskThatRefusesEvenReadsIsNoNewPlayer) {
    const Outcome first = road();
    ASSERT_TRUE(first.passed) << first.output;
    const std::string userId = records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
    const std::map<std::string, long> rowsBefore = rowCounts();
    restart(true);
    DataUser::resetForTesting();
    ASSERT_TRUE(userdb::UserDb::checkpointAndClose());

    testsupport::SharedMemoryRefusal fullDisk;
    std::vector<std::string> seen;  // what the notice's moment showed
    const Outcome again = road(true, false, {{"", "diskfull\ntapnode 99999999/positive 20\n"}},
                               [&](devserver::MainRoad& road) {
        devserver::DevServer* server = &road.server();
        engine::ScriptConsole* console = &road.console();
        road.console().addCommand("diskfull", [&, server, console](std::istream&, std::ostream& out) {
            Base* base = nullptr;
            for (int frame = 0; frame < 600; ++frame) {
                console->runFrames(1);
                base = SceneRegistry::runningMainLayer();
                if (base && base->getChildByTag(OverlayTag::kPopup)) break;
            }
            // A while longer: the splash's picture ends and nothing else may come.
            console->runFrames(300);
            base = SceneRegistry::runningMainLayer();
            if (!base || !base->getChildByTag(OverlayTag::kPopup)) {
                out << "error: no notice while the disk refused every read\n";
                return false;
            }
            seen = {base->getName(), records::textOf(base->popupDescription, "title"),
                    records::textOf(base->popupDescription, "negativeSelector")};
            for (const std::string& line : server->logLines())
                if (line.find("/user/") != std::string::npos) seen.push_back(line);
            fullDisk.lift();
            return true;
        });
    });
    ASSERT_TRUE(again.passed) << again.output;
    EXPECT_GT(testsupport::SharedMemoryRefusal::refusals(), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"SplashScene", "保存エラー", ""}));
    EXPECT_EQ(again.scenes, kRoadScenes) << again.output;
    EXPECT_EQ(count(again.log, "POST /api/v1/user/reg/"), 0);
    EXPECT_EQ(records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID"), userId);
    const std::map<std::string, long> rowsAfter = rowCounts();
    for (const auto& [table, rows] : rowsBefore) EXPECT_GE(rowsAfter.at(table), rows) << table;
}

// The account's keys kept and its USER_ID not (a power cut before the database's commit of it
// reached the disk): the next start asks the development server for the keys' account and plays
// on under it, never registering a second one.
TEST_F(RoadTest, KeysWithoutAUserIdResumeTheirAccount) {
    const Outcome first = road();
    ASSERT_TRUE(first.passed) << first.output;
    Record info = DataUser::getInstance()->userInfo_get();
    info["USER_ID"] = "";
    ASSERT_TRUE(DataUser::getInstance()->userInfo_update(info));
    restart(true);
    DataUser::resetForTesting();

    const Outcome again = road(true);
    ASSERT_TRUE(again.passed) << again.output;
    EXPECT_EQ(again.scenes, kRoadScenes) << again.output;
    EXPECT_EQ(count(again.log, "POST /api/v1/user/reg/"), 0);
    EXPECT_EQ(count(again.log, "POST /api/v1/user/uidget/"), 1);
    EXPECT_FALSE(records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID").empty());
    EXPECT_EQ(again.songRecord[2], 2);
}

// The development content's three songs play charts of their own (each song its own counts on the
// summary line): song 1 the dense chart the road plays, songs 2 and 3 shorter ones of other lanes;
// every difficulty of a song plays the song's chart.
using ContentSongsTest = devservertest::DevServerTest;

TEST_F(ContentSongsTest, EachSongHasAChartOfItsOwnAtEveryDifficulty) {
    DataMaster* master = DataMaster::getInstance();
    std::vector<RecordList> charts;
    for (int song = 1; song <= 3; ++song) {
        SCOPED_TRACE(song);
        const RecordList& chart = master->getLiveScoreData(song, 1);
        ASSERT_GT(chart.size(), 100u);
        for (int difficulty = 2; difficulty <= 5; ++difficulty)
            EXPECT_EQ(master->getLiveScoreData(song, difficulty), chart) << difficulty;
        charts.push_back(chart);
    }
    EXPECT_GT(charts[0].size(), charts[1].size());
    EXPECT_GT(charts[1].size(), charts[2].size());
    // The first rows of songs 2 and 3 differ beyond their length: other lanes.
    auto lanes = [](const RecordList& chart) {
        std::string out;
        for (size_t i = 0; i < 60 && i < chart.size(); ++i)
            for (int lane = 1; lane <= 7; ++lane) out += records::textOf(chart[i], "BUTTON" + std::to_string(lane)) + ",";
        return out;
    };
    EXPECT_NE(lanes(charts[1]), lanes(charts[2]));
    EXPECT_NE(lanes(charts[0]), lanes(charts[1]));
}

}  // namespace
