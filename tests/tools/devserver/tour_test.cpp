// The tour in one process, as scripts/run --tour plays it: tools/devserver/tour.script over the
// generated content and the development server, in fast frames on the frame clock, from the resting
// home through every screen the home leads to and back. What its actions leave behind is read from
// the player database and the server; every request must have been answered (no 404, no refusal).
// Then the tour again with the server stopped at a request drawn by a seed (placed by its path and
// its turn among the requests of that path, which timing does not change): the network-error
// alert comes, its retry (once the server is back) lets the tour go on, and the database ends as
// after the uninterrupted tour. And the tour again on the kept profile with a fresh server, as
// scripts/run --tour --keep-profile plays it: every screen again, nothing counted twice. Last, the
// tour on a profile of sixty cards, whose card lists run past their view.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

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
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/EventDispatcher.h"
#include "platform/MainThread.h"
#include "platform/NodePath.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "support/FrameFixture.h"

namespace {

using nlohmann::json;

class TourTest : public testsupport::FrameTest {
protected:
    // The friends' and the own profile's steps as the server and the player hold them.
    struct FriendsAndProfile {
        // The player's sent requests as the server holds them: the asked player's id and the
        // "requestingstatus" the asked player's search answers ("1": a request waiting).
        std::map<std::string, std::string> sent;
        std::vector<std::string> shownSent;  // the sent requests the player was last given (ids)
        std::string name;                    // "USER_NAME" as stored
        std::string plate;                   // the plate in use as stored: "EVENT GIRL PLATE RANK"
        // The last status report the server took ("/user/update2/", answered "OK"): its name and
        // its plate, in the same form.
        std::string reportedName;
        std::string reportedPlate;

        // Told of every request the server answers.
        void heard(const testsupport::ReceivedRequest& request, const testsupport::ScriptedReply& reply) {
            if (request.path != "/api/v1/user/update2/" || reply.status != 200 ||
                json::parse(reply.body, nullptr, false).value("status", "") != "OK")
                return;
            const json body = json::parse(request.body, nullptr, false);
            std::lock_guard<std::mutex> lock(mutex);
            reportedName = body.value("username", "");
            reportedPlate = body.value("p_eventid", "") + " " + body.value("p_girlid", "") + " " +
                            body.value("p_plateid", "") + " " + body.value("p_ranknum", "");
        }
        // What the server and the player hold at the tour's end.
        void read(httplib::Client& client) {
            auto requesting = client.Post("/api/v1/friend/requesting/", "", "application/json");
            const json list = requesting && requesting->status == 200 ? json::parse(requesting->body, nullptr, false) : json();
            if (list.is_object() && list.contains("friend") && list["friend"].is_array()) {
                for (const json& row : list["friend"]) {
                    const std::string id = row.value("userid", "");
                    const json body = {{"searchuserid", id}};
                    auto search = client.Post("/api/v1/friend/search/", body.dump(), "application/json");
                    const json seen = search && search->status == 200 ? json::parse(search->body, nullptr, false) : json();
                    sent[id] = seen.is_object() && seen.contains("userinfo") && seen["userinfo"].is_array() &&
                                       !seen["userinfo"].empty()
                                   ? seen["userinfo"][0].value("requestingstatus", "")
                                   : "";
                }
            }
            for (const Record& row : DataServer::getInstance()->getRequestingFriendList())
                shownSent.push_back(records::textOf(row, "USER_ID"));
            DataUser* user = DataUser::getInstance();
            name = records::textOf(user->userInfo_get(), "USER_NAME");
            const Record active = user->userPlateItem_getActive();
            plate = records::textOf(active, "EVENT_ID") + " " + records::textOf(active, "GIRL_ID") + " " +
                    records::textOf(active, "PLATE_ID") + " " + records::textOf(active, "RANK_NUM");
        }

        std::mutex mutex;
    };

    // The coop event's stamina gift and board message as the player, its database, the realtime
    // database of the board and the server's room hold them.
    struct CoopGiftAndBoard {
        static constexpr const char* kMessage = "よろしくお願いします！";  // the first prepared message
        static constexpr const char* kTeammate = "300000001";            // the gift's addressee
        int coinsAtEntry = -1;  // USER_COIN as stored when the coop screen first showed
        int coinsAtLeave = -1;  // and when the home came back after it
        int diamondsAtEntry = -1;  // USER_FREE_CANDY + USER_CANDY, as the coins
        int diamondsAtLeave = -1;
        int listedRows = -1;    // the board's rows of the message in its players' list, last shown
        std::string shown;      // the main layer of the frame before
        int coinGifts = -1;     // the battle row's "STAMINA_COIN_CNT"
        int boardPosts = -1;    // the player's messages of that text stored on the team's board
        int giftPosts = -1;     // the player's gift announcements to the teammate stored there
        // The own team's stock in the server's room by member ("player" the player's own row).
        std::map<std::string, int> stock;

        static int labelsOf(const engine::Node* node, const std::string& text) {
            int n = 0;
            if (auto* label = dynamic_cast<const engine::Label*>(node); label && label->getString() == text) ++n;
            for (const engine::Node* child : node->getChildren()) n += labelsOf(child, text);
            return n;
        }
        static engine::Node* named(engine::Node* node, const std::string& name) {
            if (!node || node->getName() == name) return node;
            for (engine::Node* child : node->getChildren())
                if (engine::Node* found = named(child, name)) return found;
            return nullptr;
        }
        // After every frame: the coins around the coop screen's visit and its board's rows.
        void watch() {
            Base* layer = SceneRegistry::runningMainLayer();
            const std::string name = layer ? layer->getName() : "";
            static constexpr const char* kDiamonds = "SELECT USER_FREE_CANDY + USER_CANDY FROM userInfo";
            if (name != shown) {
                if (name == "GameCoopEventTopScene" && coinsAtEntry < 0) {
                    coinsAtEntry = userdb::UserDb::readInt("SELECT USER_COIN FROM userInfo");
                    diamondsAtEntry = userdb::UserDb::readInt(kDiamonds);
                }
                if (shown == "GameCoopEventTopScene") {
                    coinsAtLeave = userdb::UserDb::readInt("SELECT USER_COIN FROM userInfo");
                    diamondsAtLeave = userdb::UserDb::readInt(kDiamonds);
                }
                shown = name;
            }
            if (name != "GameCoopEventTopScene") return;
            if (engine::Node* list = named(layer->getChildByName("NodeGameCoopEventMessage"), "list1"))
                listedRows = labelsOf(list, kMessage);
        }
        // What the server, the player database and the board hold at the tour's end.
        void read(httplib::Client& client) {
            auto status = client.Post("/api/v1/coop/status/", R"({"eventid":"1","cid":"1","stamina":"0","list":1,"mod":0})",
                                      "application/json");
            const json room = status && status->status == 200 ? json::parse(status->body, nullptr, false) : json();
            const std::string own = records::textOf(DataUser::getInstance()->userInfo_get(), "USER_ID");
            if (room.is_object() && room.contains("user") && room["user"].is_array())
                for (const json& user : room["user"])
                    if (user.value("team_id", 0) == 1)
                        stock[user.value("userid", "") == own ? "player" : user.value("userid", "")] = user.value("stock", -1);
            coinGifts = userdb::UserDb::readInt(
                "SELECT STAMINA_COIN_CNT FROM userCoopEventBattleHistory WHERE EVENT_ID = '1' AND COOPROOM_ID = '1'");
            engine::DbFuture read = engine::RealtimeDatabase::getInstance(engine::DbApp::getInstance())
                                        ->getReference("message_board/1_1")
                                        .getValue();
            read.wait();
            boardPosts = giftPosts = 0;
            for (const engine::DbSnapshot& message : read.result().children()) {
                const json& m = message.value();
                if (!m.is_object() || m.value("u", "") != own) continue;
                if (m.value("t", 0) == 999 && m.value("m", "") == kMessage) ++boardPosts;
                if (m.value("t", 0) == 20 && m.value("ut", "") == kTeammate) ++giftPosts;
            }
        }
    };
    // ---- The lesson screen (a team change, one lesson) and the missions (one receive) ----
    // The player's coins on the first frame of each screen after the first home, so a screen's
    // charge or reward is read over its visit.
    struct CoinsByScreen {
        std::vector<std::pair<std::string, int>> entries;
        void note() {
            Base* layer = SceneRegistry::runningMainLayer();
            const std::string name = layer ? layer->getName() : "";
            if (name.empty() || (!entries.empty() && entries.back().first == name)) return;
            if (entries.empty() && name != "Top") return;
            entries.emplace_back(name, userdb::UserDb::readInt("SELECT USER_COIN FROM userInfo"));
        }
        // The change of coins from the screen's first visit to the screen after it (-1000000 when
        // the screen was not left).
        int changeOver(const std::string& screen) const {
            for (size_t i = 0; i + 1 < entries.size(); ++i)
                if (entries[i].first == screen) return entries[i + 1].second - entries[i].second;
            return -1000000;
        }
    };
    struct LessonOutcome {
        Record card;             // the lesson's base card (ID 1) as the database holds it
        int partnersLeft = -1;   // of the two partners (IDs 9 and 10)
        int cards = -1;          // of the profile's first ten (the seven first members, 8 to 10)
        int teamSlot7 = -1;      // the main team's seventh member after the team change
        int lessonCoins = 0;     // the change of coins over the lesson screen's visit
        std::string missionStatus;  // the received normal mission's history ("3": received)
        int missionCoins = 0;    // the change of coins over the missions' visit
    };
    static LessonOutcome lessonOutcome(const CoinsByScreen& coins) {
        LessonOutcome outcome;
        outcome.card = userdb::UserDb::readRow(
            "SELECT LEVEL, LEVEL_EXP, VOCAL, PERFORM, VISUAL, SKILL_LEVEL, LUCK FROM userChara WHERE ID = 1");
        outcome.partnersLeft = userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE ID IN (9, 10)");
        outcome.cards = userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE ID <= 10");
        outcome.teamSlot7 = userdb::UserDb::readInt("SELECT CHARA_ID_7 FROM userParty WHERE ID = 1");
        outcome.lessonCoins = coins.changeOver("GameLessonTopScene");
        outcome.missionStatus = userdb::UserDb::readRow(
            "SELECT STATUS FROM userMissionHistory WHERE TYPE = '2' AND EVENT_ID = '0' AND MISSION_ID = '5'")["STATUS"]
                                    .asString();
        outcome.missionCoins = coins.changeOver("GameMissionTopScene");
        return outcome;
    }
    // The lesson's card after two partners of the lowest rarity at level 1 (60 experience each, 100
    // a level): level 2 with 20 over, each level's raises of its master card (3, 4, 5), its skill
    // and luck as they were; 100 coins a partner at the base's level 1 and rarity 2.
    static void expectLessonDone(const LessonOutcome& lesson) {
        EXPECT_EQ(records::intOf(lesson.card, "LEVEL"), 2);
        EXPECT_EQ(records::intOf(lesson.card, "LEVEL_EXP"), 20);
        EXPECT_EQ(records::intOf(lesson.card, "VOCAL"), 201 + 3);
        EXPECT_EQ(records::intOf(lesson.card, "PERFORM"), 301 + 4);
        EXPECT_EQ(records::intOf(lesson.card, "VISUAL"), 401 + 5);
        EXPECT_EQ(records::intOf(lesson.card, "SKILL_LEVEL"), 1);
        EXPECT_EQ(records::intOf(lesson.card, "LUCK"), 0);
        EXPECT_EQ(lesson.partnersLeft, 0);
        EXPECT_EQ(lesson.cards, 8);
        EXPECT_EQ(lesson.teamSlot7, 8);
        EXPECT_EQ(lesson.lessonCoins, -200);
        // The normal mission "ランク1" received once: its 500 coins, its row no longer ready.
        EXPECT_EQ(lesson.missionStatus, "3");
        EXPECT_EQ(lesson.missionCoins, 500);
    }
    // ---- end of the lesson screen and the missions ----

    struct Outcome {
        bool passed = false;
        std::string output;
        std::vector<std::string> reached;
        std::vector<std::string> log;       // the server's
        std::vector<std::string> unanswered;  // requests answered with no 200 or with a refusal
        int requestsBefore = 0;             // at the stop (0: not stopped)
        bool alerted = false;
        // What the tour's actions leave.
        int freeDiamondsBefore = 0;
        int freeDiamonds = 0;
        int followPresents = 0;    // the follow reward's rows, received
        int waitingFollow = 0;     // the follow reward's rows still waiting
        int panelPresents = 0;     // the panel missions' login task's reward in the box
        int exchangePresents = 0;  // the exchange's reward in the box
        int exchangePoints = -1;   // as the server holds them
        std::string integrity;
        // The ended cheer event's result, the check play, the event missions and the item box.
        int endedEventStatus = -1;  // the ended event's history row: 1 once booked
        int endedEventRank = -1;
        int endedEventRows = -1;
        std::vector<std::string> itemBox;  // the item box's use buttons, in the box's order
        std::map<int, int> eventMissions;  // the running event's missions as first seen: id, status
        // The gacha's draw and the card exchange's trade.
        int drawnId = 0;        // the newest owned card while the draw's result shows
        int drawnChara = 0;     // its master card
        int draws = -1;         // the UR gacha's draw logs in the player database
        int drawCharged = -1;   // the diamonds they charged
        int drawnLeft = -1;     // the drawn card still owned (given up in the trade)
        int tradedCards = -1;   // owned copies of the exchange's card
        int ownedCards = -1;
        int premiumDraws = -1;  // the premium gacha's draw logs in the player database
        int premiumCharged = -1;
        int supportPresents = -1;          // the server's support grants as filed in the box
        int supportReceived = -1;          // and received from it
        std::map<int, int> normalMissions;  // the normal missions' history: id, status
        std::shared_ptr<FriendsAndProfile> friendsAndProfile = std::make_shared<FriendsAndProfile>();
        CoopGiftAndBoard coop;
        LessonOutcome lesson;
    };

    // The draw as the player database holds it once its result shows.
    static void noteDrawnCard(Outcome& outcome) {
        if (outcome.drawnId != 0) return;
        Base* layer = SceneRegistry::runningMainLayer();
        if (!layer || layer->getName() != "GameGachaResultScene") return;
        const Record card = userdb::UserDb::readRow("SELECT ID, CHARA_ID FROM userChara ORDER BY ID DESC LIMIT 1");
        outcome.drawnId = records::intOf(card, "ID");
        outcome.drawnChara = records::intOf(card, "CHARA_ID");
    }

    // A request of a tour by its log line ("POST /api/v1/...") and its turn among the requests of
    // that line (1: the first).
    struct Stop {
        std::string line;
        int turn = 0;
    };
    // The stop at the log's request at index i.
    static Stop stopAtIndex(const std::vector<std::string>& log, size_t i) {
        return {log[i], static_cast<int>(std::count(log.begin(), log.begin() + static_cast<long>(i) + 1, log[i]))};
    }

    // One tour on a fresh profile at writableDir() (on the profile found there with keepProfile);
    // a stop with a line stops the server from that request on until the network-error alert
    // shows, then starts it again and taps the alert's retry.
    Outcome tour() { return tour(Stop{}, false); }
    Outcome tour(const Stop& stopAt, bool keepProfile = false) {
        engine::Clock::unpin();
        DataServer::getInstance()->resetForTesting();
        Outcome outcome;
        const std::string script = devserver::tourScript();
        EXPECT_FALSE(script.empty());
        {
            devserver::MainRoad::Options options;
            options.home = writableDir();
            options.assets = devservertest::kContent;
            options.privateKeyPem = devservertest::readFile(devservertest::kPrivateKey);
            options.keepProfile = keepProfile;
            // The stop: the server drops every connection from the stop's request on; once the
            // alert has shown for half a second the server comes back and the retry is tapped.
            enum class Step { before, stopped, tapping, done } stop = Step::before;
            auto fired = std::make_shared<std::atomic<bool>>(false);
            int shownFrames = 0;
            engine::Vec2 retryAt;
            devserver::MainRoad* roadRef = nullptr;
            // The player took part in the ended cheer ranking event (scripts/run --tour's profile).
            options.profile.endedCheerEvents = true;
            options.afterFrame = [&](double) {
                noteDrawnCard(outcome);
                outcome.coop.watch();
                if (outcome.itemBox.empty()) outcome.itemBox = itemBoxButtons();
                if (!roadRef || stop == Step::done || stopAt.line.empty()) return;
                devserver::DevServer& server = roadRef->server();
                auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
                if (stop == Step::before) {
                    if (!fired->load()) return;
                    stop = Step::stopped;
                }
                if (stop == Step::tapping) {
                    dispatcher->injectTouchEnded(0, retryAt);
                    stop = Step::done;
                    return;
                }
                Base* layer = SceneRegistry::runningMainLayer();
                engine::Node* retry =
                    layer ? engine::findNodeByPath(layer, std::to_string(OverlayTag::kAlert) + "/retry") : nullptr;
                if (!retry) return;
                if (++shownFrames < 30) return;
                outcome.alerted = true;
                // Nothing is logged while the server is stopped: the log is the one at the stop.
                outcome.requestsBefore = static_cast<int>(server.logLines().size());
                server.setStopped(false);
                retryAt = engine::worldCentre(retry);
                dispatcher->injectTouchBegan(0, retryAt);
                stop = Step::tapping;
            };
            CoinsByScreen coins;
            options.afterFrame = [&coins, stopStep = std::move(options.afterFrame)](double t) {
                stopStep(t);
                coins.note();
            };
            devserver::MainRoad road(options);
            EXPECT_TRUE(road.ok()) << road.error();
            roadRef = &road;
            if (!stopAt.line.empty()) {
                road.server().loopback().setUnreachableFrom(
                    [fired, stopAt, seen = 0](const testsupport::ReceivedRequest& request) mutable {
                        if (request.method + " " + request.path != stopAt.line || ++seen < stopAt.turn) return false;
                        fired->store(true);
                        return true;
                    });
            }
            outcome.freeDiamondsBefore = userdb::UserDb::readInt("SELECT USER_FREE_CANDY FROM userInfo");
            auto refused = std::make_shared<std::pair<std::mutex, std::vector<std::string>>>();
            road.server().loopback().onEveryReply(
                [refused, heard = outcome.friendsAndProfile](const testsupport::ReceivedRequest& request,
                                                             const testsupport::ScriptedReply& reply) {
                    heard->heard(request, reply);
                    std::string why;
                    if (reply.status != 200) {
                        why = std::to_string(reply.status);
                    } else {
                        const json body = json::parse(reply.body, nullptr, false);
                        // A refusal: "NG..." or a numbered error; an "INFO_..." status (the coop
                        // event before the entry) tells a state, as "OK" does.
                        const std::string status =
                            body.is_object() && body.contains("status") && body["status"].is_string()
                                ? body["status"].get<std::string>()
                                : "";
                        if (status.rfind("NG", 0) == 0 ||
                            (!status.empty() && status.find_first_not_of("0123456789") == std::string::npos))
                            why = status;
                    }
                    if (why.empty()) return;
                    std::lock_guard<std::mutex> lock(refused->first);
                    refused->second.push_back(request.method + " " + request.path + " " + why);
                });
            std::istringstream lines(script);
            outcome.passed = road.run(lines);
            outcome.output = road.output();
            // The login bonus comes on the first home visit of a day only.
            for (const std::string& line : road.reached())
                if (line != "scene LoginScene" && line != "scene LoginEventScene" &&
                    (outcome.reached.empty() || outcome.reached.back() != line))
                    outcome.reached.push_back(line);
            outcome.log = road.server().logLines();
            httplib::Client client("127.0.0.1", road.server().port());
            auto points = client.Post("/api/v1/exchangeevent/point/", R"({"eventid":"5","eventpoint":0})", "application/json");
            if (points && points->status == 200)
                outcome.exchangePoints = json::parse(points->body, nullptr, false).value("eventpoint", -1);
            road.server().loopback().onEveryReply(nullptr);
            outcome.friendsAndProfile->read(client);
            outcome.coop.read(client);
            std::lock_guard<std::mutex> lock(refused->first);
            outcome.unanswered = refused->second;
            roadRef = nullptr;
            outcome.lesson = lessonOutcome(coins);
        }
        DataUser* user = DataUser::getInstance();
        outcome.freeDiamonds = records::intOf(user->userInfo_get(), "USER_FREE_CANDY");
        outcome.followPresents =
            userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'TWITTER' AND STATUS = 9");
        outcome.waitingFollow =
            userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'TWITTER' AND STATUS != 9");
        outcome.panelPresents =
            userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'PANEL_MISSION_1'");
        outcome.exchangePresents =
            userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'EXCHANGE_EVENT_PERSONAL'");
        outcome.integrity = userdb::UserDb::readRow("PRAGMA integrity_check")["integrity_check"].asString();
        const Record ended = userdb::UserDb::readRow("SELECT STATUS, FINAL_RANK FROM userRankingEventHistory WHERE EVENT_ID = '1'");
        outcome.endedEventStatus = ended.empty() ? -1 : records::intOf(ended, "STATUS");
        outcome.endedEventRank = ended.empty() ? -1 : records::intOf(ended, "FINAL_RANK");
        outcome.endedEventRows = userdb::UserDb::readInt("SELECT count(*) FROM userRankingEventHistory");
        for (const Record& row : userdb::UserDb::readRows(
                 "SELECT MISSION_ID, STATUS FROM userMissionHistory WHERE TYPE = '3' AND EVENT_ID = '1'"))
            outcome.eventMissions[records::intOf(row, "MISSION_ID")] = records::intOf(row, "STATUS");
        outcome.draws = userdb::UserDb::readInt("SELECT count(*) FROM userGacha WHERE GACHA_ID = '2'");
        outcome.drawCharged = userdb::UserDb::readInt("SELECT total(USE_ITEM_COUNT) FROM userGacha WHERE GACHA_ID = '2'");
        outcome.drawnLeft =
            userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE ID = ?", {std::to_string(outcome.drawnId)});
        outcome.tradedCards = userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE CHARA_ID = '1011'");
        outcome.ownedCards = userdb::UserDb::readInt("SELECT count(*) FROM userChara");
        outcome.premiumDraws = userdb::UserDb::readInt("SELECT count(*) FROM userGacha WHERE GACHA_ID = '1'");
        outcome.premiumCharged =
            userdb::UserDb::readInt("SELECT total(USE_ITEM_COUNT) FROM userGacha WHERE GACHA_ID = '1'");
        outcome.supportPresents = userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'SUPPORT'");
        outcome.supportReceived =
            userdb::UserDb::readInt("SELECT count(*) FROM userPresent WHERE EVENT = 'SUPPORT' AND STATUS = 9");
        for (const Record& row : userdb::UserDb::readRows(
                 "SELECT MISSION_ID, STATUS FROM userMissionHistory WHERE TYPE = '2' AND EVENT_ID = '0'"))
            outcome.normalMissions[records::intOf(row, "MISSION_ID")] = records::intOf(row, "STATUS");
        return outcome;
    }

    // Another process, as far as the game can tell: the engine and the game's singletons reset and
    // the profile gone (kept with keepProfile, the board's store file in it).
    void restart(bool keepProfile = false) {
        runUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; });
        testsupport::resetEngine();
        engine::DbApp::destroyAll();  // the board's store with its file
        Manager::resetSceneAndSoundStateForTesting();
        DataServer::getInstance()->resetForTesting();
        if (keepProfile) return;
        std::filesystem::remove_all(writableDir());
        std::filesystem::create_directories(writableDir());
    }

    void TearDown() override {
        DataServer::getInstance()->resetForTesting();
        FrameTest::TearDown();
    }

    // The names of the item box's use buttons in its order, once the box is open (else none); a
    // button the content gives no picture (no size, so no tap reaches it) is marked so.
    static std::vector<std::string> itemBoxButtons() {
        Base* layer = SceneRegistry::runningMainLayer();
        engine::Node* box = layer ? engine::findNodeByPath(layer, "NodeGameMenuItemList") : nullptr;
        std::vector<std::string> names;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (node->getName().rfind("btn_use", 0) == 0) {
                const engine::Size size = node->getContentSize();
                names.push_back(node->getName() + (size.width > 0 && size.height > 0 ? "" : " without a picture"));
            }
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        if (box) walk(box);
        return names;
    }

    // What the tour's visits to the ended cheer event's result, the check play, the event missions
    // and the item box leave: the event booked once with its final place; the running event's
    // missions seen as a player sees them (the one-day login ready, the rest under way); the item
    // box listing the boxed main item, the sub items and the time-limited items in the box's order,
    // each use button drawn from the content's pictures.
    static void expectEventsAndItems(const Outcome& outcome) {
        EXPECT_EQ(outcome.endedEventStatus, 1);
        EXPECT_EQ(outcome.endedEventRank, 12);
        EXPECT_EQ(outcome.endedEventRows, 1);
        EXPECT_EQ(outcome.eventMissions, (std::map<int, int>{{1, 0}, {2, 0}, {3, 1}}));
        EXPECT_EQ(outcome.itemBox, (std::vector<std::string>{"btn_use9", "btn_use1001", "btn_use1002", "btn_use1",
                                                            "btn_use1003", "btn_use2"}));
        // The check play's song is on the device: no size or download request, and no live report.
        for (const std::string& line : outcome.log) {
            EXPECT_EQ(line.find("/resource/music/"), std::string::npos) << line;
            EXPECT_EQ(line.find("/resource/dl"), std::string::npos) << line;
            EXPECT_EQ(line.find("/score/send/"), std::string::npos) << line;
            EXPECT_EQ(line.find("/music/send/"), std::string::npos) << line;
        }
    }

    static void expectFriendsAndProfile(const Outcome& outcome);
    // visits: the coop screen's visits on this profile (the board and the player database keep
    // the earlier ones; the server's room is the run's own).
    static void expectCoopGiftAndBoard(const Outcome& outcome, int visits = 1);
    static void expectKeptTourCountsNothingTwice(const Outcome& kept, const Outcome& first);

    // A tour stopped at a request went on as the plain one did: the alert shown, its retry taken, the
    // same screens and panels reached, every request answered.
    static void expectWentOn(const Outcome& stopped, const Outcome& plain) {
        ASSERT_TRUE(stopped.passed) << stopped.output;
        EXPECT_TRUE(stopped.alerted);
        EXPECT_EQ(stopped.reached, plain.reached);
        EXPECT_EQ(stopped.unanswered, std::vector<std::string>{});
    }

    static long count(const std::vector<std::string>& log, const std::string& line) {
        return std::count(log.begin(), log.end(), line);
    }

    // The follow reward went into the box once and was received from it, the panel missions'
    // ready task granted once; each exchange-event trade (one a tour) filed its reward in the box,
    // and the run's server holds its points less one trade.
    static void expectOnceGrantsAndTrades(const Outcome& outcome, int trades) {
        EXPECT_EQ(outcome.followPresents, 1);
        EXPECT_EQ(outcome.waitingFollow, 0);
        EXPECT_EQ(outcome.panelPresents, 1);
        EXPECT_EQ(outcome.exchangePresents, trades);
        EXPECT_EQ(outcome.exchangePoints, 19900);
    }

    // The UR gacha's one draw (250 diamonds, one of its two UR cards, stored as the eleventh owned
    // card) and the card exchange's one trade (that card given up for card 1011): the seven first
    // cards, the three in no team less the lesson's two partners, the traded one.
    static void expectDrawAndTrade(const Outcome& outcome) {
        EXPECT_EQ(outcome.draws, 1);
        EXPECT_EQ(outcome.drawCharged, 250);
        EXPECT_EQ(outcome.drawnId, 11);
        EXPECT_TRUE(outcome.drawnChara == 1003 || outcome.drawnChara == 1007) << outcome.drawnChara;
        EXPECT_EQ(outcome.drawnLeft, 0);
        EXPECT_EQ(outcome.tradedCards, 1);
        EXPECT_EQ(outcome.ownedCards, 9);
    }
};

// The friends' and the own profile's steps: one friend request from the cheer total ranking's first
// row and one from the id search's result, each among the player's sent requests on the server and
// in the list the player was given, and waiting in the asked player's search; the typed name and
// the chosen group plate stored and in the last status report the server took.
void TourTest::expectFriendsAndProfile(const Outcome& outcome) {
    const FriendsAndProfile& held = *outcome.friendsAndProfile;
    EXPECT_EQ(count(outcome.log, "POST /api/v1/friend/request/"), 2);
    EXPECT_EQ(held.sent, (std::map<std::string, std::string>{{"300000001", "1"}, {"90000001", "1"}}));
    std::vector<std::string> shown = held.shownSent;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"300000001", "90000001"}));
    EXPECT_EQ(held.name, "開発テスター");
    EXPECT_EQ(held.reportedName, "開発テスター");
    EXPECT_EQ(held.plate, "0 0 1 0");
    EXPECT_EQ(held.reportedPlate, "0 0 1 0");
}

// The coop event's gift and board: one gift of five stamina to the first teammate, paid in
// diamonds (the server took it once and keeps it in that member's stock; five diamonds over the
// coop screen's visit, whatever visit it is, no coins and no coin gift counted) and announced
// once a visit on the team's board; on the first visit the player's own row in the room, its
// stock the five a teammate sent (not collected: the player's stamina is full); the player's
// message stored once a visit on the board and read back into the board's players' list.
void TourTest::expectCoopGiftAndBoard(const Outcome& outcome, int visits) {
    const CoopGiftAndBoard& coop = outcome.coop;
    EXPECT_EQ(count(outcome.log, "POST /api/v1/coop/gives/"), 1);
    std::map<std::string, int> teammates = coop.stock;
    // A server of a later run does not know the kept profile's token: the room has no own row.
    if (visits == 1) {
        EXPECT_EQ(teammates["player"], 5);
    }
    teammates.erase("player");
    EXPECT_EQ(teammates, (std::map<std::string, int>{{"300000001", 5}, {"300000002", 0}}));
    EXPECT_EQ(coop.coinGifts, 0);
    EXPECT_EQ(coop.coinsAtEntry, coop.coinsAtLeave);
    EXPECT_EQ(coop.diamondsAtEntry - coop.diamondsAtLeave, 5);
    EXPECT_EQ(coop.giftPosts, visits);
    EXPECT_EQ(coop.boardPosts, visits);
    EXPECT_EQ(coop.listedRows, visits);
}

// Every screen and panel the tour reaches, in order.
const std::vector<std::string> kReached = {
    "scene SplashScene",
    "scene TitleScene",
    "scene Top",
    "panel NodeRankingEventResult",
    "scene GameMenuTopScene",
    "panel GameMenuTopScene/NodeGameMenuItemList",
    "panel GameMenuTopScene/NodeGameMenuMigration",
    "panel GameMenuTopScene/NodeGameMenuAlbum",
    "scene GameLiveScene",
    "scene GameMenuTopScene",
    "scene Top",
    "scene GamePresentListScene",
    "scene Top",
    "scene GamePanelMissionTopScene",
    "scene Top",
    "scene GameMissionTopScene",
    "panel NodeGameMissionTop/onReceive",
    "panel NodeGameMissionTop/99999993",
    "scene Top",
    "panel NodeCommonPurchase/onSelect",
    "scene GameShopTopScene",
    "panel NodeGameShopCampaign",
    "scene Top",
    "scene GameExchangeEventTopScene",
    "scene Top",
    "scene GameScoreEventTopScene",
    "panel NodeGameScoreEventRankingList",
    "panel NodeGameScoreEventRewardList",
    "scene Top",
    "scene GameTeamScoreEventTopScene",
    "panel NodeGameTeamScoreEventTeamSelect",
    "panel NodeGameTeamScoreEventRankingList",
    "panel NodeGameTeamScoreEventRewardList",
    "scene Top",
    "scene GameCoopEventTopScene",
    "panel NodeGameCoopEventMessage",
    "panel NodeGameCoopEventMessage/choice_message",
    "panel 99999999/candy",
    "scene Top",
    "scene GameRankingEventScene",
    "panel NodeRankingEventChara",
    "panel NodeRankingEventTotal",
    "scene Top",
    "scene GameRankingEventScene",
    "panel 99999960",
    "panel NodeRankingEventRewardList",
    "panel NodeRankingEventHistoryList",
    "scene Top",
    "scene GameRankingScene",
    "panel NodeRankingChara",
    "panel NodeRankingInfo",
    "panel NodeRankingGroup",
    "scene Top",
    "scene GameFriendTopScene",
    "panel NodeGameFriendSearch",
    "panel NodeGameFriendList",
    "panel NodeGameRequestingFriendList",
    "panel NodeGameRequestedFriendList",
    "scene Top",
    "scene GameMenuTopScene",
    "panel NodeGameProfile/frame",
    "panel NodeGameProfile/platepicker",
    "scene Top",
    "scene GameGachaTopScene",
    "scene GameGachaAnimationScene",
    "scene GameGachaResultScene",
    "scene GameGachaTopScene",
    "scene Top",
    "scene GameExchangeScene",
    "panel 99999960",
    "panel NodeGameExchangeCharaList",
    "panel NodeGameExchangeResult",
    "scene Top",
    "scene GameLessonTopScene",
    "panel NodeGameLessonPartyTop",
    "panel NodeGameLessonCharaList",
    "panel NodeGameLessonLessonBase",
    "panel NodeGameLessonResult",
    "scene Top",
    "scene GameScoreEventTopScene",
    "scene Top",
    "scene GameLiveSelectScene",
    "panel NodeGameNormalRankingList",
    "scene GameScoreEventTopScene",
    "scene Top",
};

// The panels of the steps a player meets once, which the tour passes on a profile that has done
// them: the ended event's result, the team choice, the card exchange's and the lesson's results
// (their materials are gone).
const std::vector<std::string> kOnceOnly = {"panel NodeRankingEventResult", "panel NodeGameTeamScoreEventTeamSelect",
                                            "panel NodeGameExchangeResult", "panel NodeGameLessonResult"};

// The tour again on the first tour's profile with a fresh server: every screen of the first and
// each panel but the once-only ones, every request answered; and what the player database and the
// server hold is what one more visit gives. Taken once, not again: the ended event's booking, the
// follow reward, the panel missions' login task, the received mission, the UR gacha's one draw,
// the traded and the lesson's cards (no trade or lesson without their materials), the support
// grants filed by id. Taken now for the first time: the support diamonds the box still held, the
// normal mission the first tour left ready. Done again as any visit does: an exchange-event trade
// and the coop gift and message on the fresh server's points and room, the two friend requests it
// does not know, one premium draw in place of the spent UR draw, the name and plate again.
void TourTest::expectKeptTourCountsNothingTwice(const Outcome& kept, const Outcome& first) {
    std::vector<std::string> reached;
    for (const std::string& line : kReached)
        if (std::find(kOnceOnly.begin(), kOnceOnly.end(), line) == kOnceOnly.end()) reached.push_back(line);
    EXPECT_EQ(kept.reached, reached) << kept.output;
    EXPECT_EQ(kept.unanswered, std::vector<std::string>{}) << kept.output;
    EXPECT_EQ(kept.integrity, "ok");
    expectEventsAndItems(kept);
    EXPECT_EQ(kept.freeDiamondsBefore, first.freeDiamonds);
    EXPECT_EQ(kept.freeDiamonds, first.freeDiamonds + 50 - 5 - 50);
    expectOnceGrantsAndTrades(kept, 2);
    EXPECT_EQ(first.supportPresents, 2);
    EXPECT_EQ(first.supportReceived, 0);
    EXPECT_EQ(kept.supportPresents, 2);
    EXPECT_EQ(kept.supportReceived, 1);
    // The normal missions: those received stay received, the one left ready ("アイドルを10人", 1000
    // coins) is received now.
    EXPECT_EQ(first.normalMissions.at(5), 3);
    EXPECT_EQ(first.normalMissions.at(2), 1);
    std::map<int, int> received = first.normalMissions;
    received[2] = 3;
    EXPECT_EQ(kept.normalMissions, received);
    EXPECT_EQ(kept.lesson.missionCoins, 1000);
    // The draws: the UR gacha's once, the premium gacha's one draw of 50 diamonds.
    EXPECT_EQ(kept.draws, 1);
    EXPECT_EQ(kept.drawCharged, 250);
    EXPECT_EQ(kept.premiumDraws, 1);
    EXPECT_EQ(kept.premiumCharged, 50);
    EXPECT_EQ(count(kept.log, "POST /api/v1/userlog/gacharesult/"), 1);
    // No trade and no lesson: the cards as the first tour left them and the premium draw's.
    EXPECT_EQ(kept.tradedCards, 1);
    EXPECT_EQ(kept.ownedCards, first.ownedCards + 1);
    EXPECT_EQ(count(kept.log, "POST /api/v1/userlog/exchangeresult/"), 0);
    EXPECT_EQ(count(kept.log, "POST /api/v1/userlog/deletedchra/"), 0);
    EXPECT_EQ(kept.lesson.card, first.lesson.card);
    EXPECT_EQ(kept.lesson.cards, 8);
    EXPECT_EQ(kept.lesson.teamSlot7, 8);
    EXPECT_EQ(kept.lesson.lessonCoins, 0);
    EXPECT_EQ(count(kept.log, "POST /api/v1/coop/entry/"), 1);
    expectFriendsAndProfile(kept);
    expectCoopGiftAndBoard(kept, 2);
}

TEST_F(TourTest, TheTourReachesEveryScreenDoesItsActionsAndLeavesNothingUnanswered) {
    const Outcome plain = tour();
    ASSERT_TRUE(plain.passed) << plain.output;
    EXPECT_EQ(plain.reached, kReached) << plain.output;
    EXPECT_EQ(plain.unanswered, std::vector<std::string>{}) << plain.output;

    // The follow reward's diamonds counted once (the coop gift and the gacha's draw charged once); the follow
    // reward and the panel missions' task granted once, one exchange.
    EXPECT_EQ(plain.freeDiamonds, plain.freeDiamondsBefore + 20 - 5 - 250);
    expectOnceGrantsAndTrades(plain, 1);
    // The coop entry, the song leaderboards.
    EXPECT_EQ(count(plain.log, "POST /api/v1/coop/entry/"), 1);
    EXPECT_GE(count(plain.log, "POST /api/v1/normalranking/highscoreranking/"), 1);
    EXPECT_GE(count(plain.log, "POST /api/v1/normalranking/clearcountranking/"), 1);
    EXPECT_EQ(plain.integrity, "ok");
    // The gacha's draw logged once, the card exchange's two logs once each (the trade's material
    // and the lesson's partners are the two logs of cards given up).
    expectDrawAndTrade(plain);
    EXPECT_EQ(count(plain.log, "POST /api/v1/userlog/gacharesult/"), 1);
    EXPECT_EQ(count(plain.log, "POST /api/v1/userlog/deletedchra/"), 2);
    EXPECT_EQ(count(plain.log, "POST /api/v1/userlog/exchangeresult/"), 1);
    expectFriendsAndProfile(plain);
    expectCoopGiftAndBoard(plain);
    // The team change and the lesson, the mission received.
    expectLessonDone(plain.lesson);

    // The ended event's result, the check play, the event missions, the item box.
    expectEventsAndItems(plain);

    // The tour again on this profile with a fresh server (scripts/run --tour --keep-profile).
    {
        SCOPED_TRACE("the tour again on the kept profile");
        restart(true);
        const Outcome kept = tour(Stop{}, true);
        ASSERT_TRUE(kept.passed) << kept.output;
        expectKeptTourCountsNothingTwice(kept, plain);
    }

    // The server stopped at a request drawn by each seed: the alert, the retry, the same tour.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 draw(seed);
        // A request after the start-up (the home's first requests have a road test of their own).
        const int first = static_cast<int>(std::find(plain.log.begin(), plain.log.end(), "POST /api/v1/present/support/") -
                                           plain.log.begin()) + 2;
        const int stopAt = std::uniform_int_distribution<int>(first, static_cast<int>(plain.log.size()))(draw);
        const Stop stop = stopAtIndex(plain.log, size_t(stopAt - 1));
        SCOPED_TRACE("stopped at " + stop.line + " (turn " + std::to_string(stop.turn) + ")");
        restart();
        const Outcome stopped = tour(stop);
        ASSERT_NO_FATAL_FAILURE(expectWentOn(stopped, plain));
        EXPECT_EQ(stopped.freeDiamonds, plain.freeDiamonds);
        expectOnceGrantsAndTrades(stopped, 1);
        expectFriendsAndProfile(stopped);
        expectCoopGiftAndBoard(stopped);
        EXPECT_EQ(stopped.integrity, "ok");
        expectEventsAndItems(stopped);
        expectDrawAndTrade(stopped);
        // No half-done lesson, team change or receive.
        expectLessonDone(stopped.lesson);
    }

    // The server stopped at the draw's log and at the trade's first log: the draw and the trade
    // were stored before them, so the retried log finds them done once, charged and traded once.
    for (const char* at : {"POST /api/v1/userlog/gacharesult/", "POST /api/v1/userlog/deletedchra/"}) {
        SCOPED_TRACE(std::string("stopped at ") + at);
        ASSERT_NE(std::find(plain.log.begin(), plain.log.end(), at), plain.log.end());
        restart();
        const Outcome stopped = tour({at, 1});
        ASSERT_NO_FATAL_FAILURE(expectWentOn(stopped, plain));
        EXPECT_EQ(stopped.freeDiamonds, plain.freeDiamonds);
        EXPECT_EQ(count(stopped.log, at), count(plain.log, at)) << "the log, sent again by the retry";
        EXPECT_EQ(stopped.integrity, "ok");
        expectDrawAndTrade(stopped);
    }

    // The server stopped at the lesson's own report (its partners given up, the last such log):
    // the lesson was stored before it, once; the alert's retry sends the report and the lesson's
    // screens go on.
    {
        const std::string report = "POST /api/v1/userlog/deletedchra/";
        ASSERT_GE(count(plain.log, report), 1);
        restart();
        const Outcome stopped = tour({report, static_cast<int>(count(plain.log, report))});
        ASSERT_NO_FATAL_FAILURE(expectWentOn(stopped, plain));
        EXPECT_EQ(stopped.log[size_t(stopped.requestsBefore)], "POST /api/v1/userlog/deletedchra/");
        expectLessonDone(stopped.lesson);
        EXPECT_EQ(stopped.integrity, "ok");
    }
}

// Sixty cards: the profile's ten and fifty more UR cards in no team (IDs 11 to 60), so the
// lesson's and the exchange's lists run far past their view and the cards the tour taps (the
// team change's, the lesson's base and partners, the exchange's material) lie where the list must
// be moved to show them. Every screen and panel is reached, each step done once.
TEST_F(TourTest, TheTourFindsTheCardsItNeedsOnAProfileWhoseCardListsRunPastTheirView) {
    {
        devserver::ProfileOptions profile;
        profile.endedCheerEvents = true;
        std::string error;
        ASSERT_TRUE(devserver::prepareProfile(writableDir(), devservertest::kContent, error, profile)) << error;
        userdb::Batch batch;
        for (int i = 0; i < 50; ++i) {
            Record card = DataMaster::getInstance()->getInitialCharaData(i % 2 == 0 ? 1003 : 1007, 0);
            ASSERT_FALSE(card.empty());
            ASSERT_TRUE(DataUser::getInstance()->userChara_insertNew(card));
        }
        ASSERT_TRUE(batch.commit());
        ASSERT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userChara"), 60);
    }
    restart(true);
    const Outcome outcome = tour(Stop{}, true);
    ASSERT_TRUE(outcome.passed) << outcome.output;
    EXPECT_EQ(outcome.reached, kReached) << outcome.output;
    EXPECT_EQ(outcome.unanswered, std::vector<std::string>{}) << outcome.output;
    EXPECT_EQ(outcome.integrity, "ok");
    // The team change took card 8, the lesson raised card 1 with cards 9 and 10, the exchange
    // gave up card 11 for card 1011 (the drawn card is the sixty-first).
    EXPECT_EQ(outcome.lesson.teamSlot7, 8);
    EXPECT_EQ(records::intOf(outcome.lesson.card, "LEVEL"), 2);
    EXPECT_EQ(outcome.lesson.partnersLeft, 0);
    EXPECT_EQ(outcome.tradedCards, 1);
    EXPECT_EQ(userdb::UserDb::readInt("SELECT count(*) FROM userChara WHERE ID = 11"), 0);
    EXPECT_EQ(outcome.drawnId, 61);
    EXPECT_EQ(outcome.ownedCards, 60 + 1 - 1 + 1 - 2);
}

}  // namespace
