// The year-old player's profile (devserver::ProfileOptions::yearOld): its rows at the stated sizes
// and valid by the game's own reads, its team board in the realtime database, the friend lists of
// the server started for it, and the main road played on it to its end.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "DevServerFixture.h"
#include "MainRoad.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/rtdb/RealtimeDatabase.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "support/FrameFixture.h"

namespace {

using records::intOf;
using records::textOf;

int count(const std::string& sql) { return intOf(userdb::UserDb::readRow(sql), "N"); }

class YearOldTest : public testsupport::FrameTest {
protected:
    void makeProfile() {
        std::string error;
        devserver::ProfileOptions options;
        options.yearOld = true;
        ASSERT_TRUE(devserver::prepareProfile(writableDir(), devservertest::kContent, error, options)) << error;
    }
};

TEST_F(YearOldTest, TheProfileHoldsAYearAtTheGamesLimits) {
    engine::Clock::unpin();
    makeProfile();
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();

    // The member box at its cap, each card a master card of the content, the album a row for each.
    const RecordList cards = user->userChara_get_all();
    EXPECT_EQ(cards.size(), 990u);
    EXPECT_EQ(intOf(user->userInfo_get(), "USER_CARD_MAX"), 990);
    std::set<int> charas;
    for (const Record& card : cards) charas.insert(intOf(card, "CHARA_ID"));
    EXPECT_EQ(charas.size(), master->getJson_v2("master_chara.json").size());
    for (int chara : charas) EXPECT_FALSE(user->userAlbum_get(chara).empty()) << chara;

    // 300 item rows of five kinds, none of them empty.
    const int items[] = {
        count("SELECT count(*) AS N FROM userItem"), count("SELECT count(*) AS N FROM userScoreEventItem"),
        count("SELECT count(*) AS N FROM userTimeLimitItem"), count("SELECT count(*) AS N FROM userEventPlateItem")};
    EXPECT_EQ(items[0] + items[1] + items[2] + items[3], 300);
    for (int n : items) EXPECT_GT(n, 0);
    EXPECT_GT(count("SELECT count(*) AS N FROM userItem WHERE ITEM_ID >= 1000"),
              0);  // the sub items

    EXPECT_EQ(user->userPresent_get_yet().size(), 500u);

    // Every song of the content at every difficulty, played.
    for (const Record& title : master->getJson_v2("master_title.json")) {
        const Record song = user->userMusic_get(intOf(title, "ID"), intOf(title, "LEVEL"));
        EXPECT_GT(intOf(song, "PLAY_COUNT"), 0) << intOf(title, "ID") << "/" << intOf(title, "LEVEL");
    }
    EXPECT_EQ(count("SELECT count(*) AS N FROM userMusic"),
              static_cast<int>(master->getJson_v2("master_title.json").size()));

    // The currency log of a year, its last entry at the balance the player holds.
    EXPECT_EQ(count("SELECT count(*) AS N FROM userCandyLog"), 5000);
    const RecordList last = user->userCandyLog_getRange(4999, 1);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(intOf(last[0], "CANDY_F"), intOf(user->userInfo_get(), "USER_FREE_CANDY"));

    EXPECT_EQ(count("SELECT count(*) AS N FROM userMissionHistory"), 1000);
    EXPECT_EQ(count("SELECT count(DISTINCT MISSION_ID) AS N FROM userMissionHistory"), 300);
    EXPECT_EQ(count("SELECT count(*) AS N FROM (SELECT DISTINCT TYPE, EVENT_ID, "
                    "MISSION_ID FROM userMissionHistory)"),
              1000);

    // The team board: 10,000 messages in the order they were sent, each a message by the board's
    // columns, from a teammate of the room.
    engine::DbApp* app = engine::DbApp::create();
    engine::RealtimeDatabase* db = engine::RealtimeDatabase::getInstance(app);
    db->setPersistenceEnabled(true);
    engine::DbFuture read = db->getReference(devserver::yearold::kBoardPath).getValue();
    read.wait();
    const std::vector<engine::DbSnapshot> messages = read.result().children();
    EXPECT_EQ(messages.size(), 10000u);
    long long previous = 0;
    std::set<int> kinds;
    const RecordList columns = {FirebaseDatabaseController::column("s", BoardColumnType::Integer, 0),
                                FirebaseDatabaseController::column("t", BoardColumnType::Integer, 0),
                                FirebaseDatabaseController::column("u", BoardColumnType::Text, ""),
                                FirebaseDatabaseController::column("m", BoardColumnType::Text, "")};
    for (const engine::DbSnapshot& message : messages) {
        Record row;
        ASSERT_TRUE(FirebaseDatabaseController::messageRecord(message.value(), columns, row));
        ASSERT_EQ(row.size(), 4u) << message.value().dump();
        EXPECT_GE(intOf(row, "s"), previous);
        EXPECT_LT(intOf(row, "s"), engine::Clock::now());
        previous = intOf(row, "s");
        kinds.insert(intOf(row, "t"));
        EXPECT_TRUE(textOf(row, "u") == "300000001" || textOf(row, "u") == "300000002") << textOf(row, "u");
        EXPECT_FALSE(textOf(row, "m").empty());
        EXPECT_EQ(textOf(row, "m").find('%'), std::string::npos) << textOf(row, "m");
    }
    EXPECT_EQ(kinds, (std::set<int>{1, 11, 20, 30, 50, 999}));
    engine::DbApp::destroyAll();
}

TEST_F(YearOldTest, TheServerForItListsItsFriendsAndRequests) {
    struct Case {
        bool yearOld;
        const char* path;
        size_t rows;
    };
    const Case cases[] = {{true, "/friend/list/", 200},      {true, "/friend/requested/", 200},
                          {true, "/friend/requesting/", 20}, {false, "/friend/list/", 2},
                          {false, "/friend/requested/", 1},  {false, "/friend/requesting/", 0}};
    for (const Case& c : cases) {
        devserver::DevServer::Options options;
        options.privateKeyPem = devservertest::readFile(devservertest::kPrivateKey);
        options.yearOld = c.yearOld;
        devserver::DevServer server(options);
        httplib::Client client("127.0.0.1", server.port());
        auto reply = client.Post(std::string("/api/v1") + c.path, "", "application/json");
        ASSERT_TRUE(reply && reply->status == 200) << c.path;
        const nlohmann::json body = nlohmann::json::parse(reply->body, nullptr, false);
        ASSERT_TRUE(body.is_object() && body["friend"].is_array()) << reply->body;
        EXPECT_EQ(body["friend"].size(), c.rows) << c.path << " yearOld " << c.yearOld;
        std::set<std::string> ids, names;
        for (const nlohmann::json& entry : body["friend"]) {
            ids.insert(entry["userid"].get<std::string>());
            names.insert(entry["username"].get<std::string>());
            const int leader = std::stoi(entry["lcharaid"].get<std::string>());
            EXPECT_TRUE(leader >= 1001 && leader <= 1012) << entry.dump();  // a card of the content
        }
        EXPECT_EQ(ids.size(), c.rows) << c.path;
        EXPECT_EQ(names.size(), c.rows) << c.path;
        if (c.yearOld && c.rows) {
            // A friend found by a search is a friend both ways.
            const std::string first = body["friend"][0]["userid"].get<std::string>();
            auto found =
                client.Post("/api/v1/friend/search/", "{\"searchuserid\":\"" + first + "\"}", "application/json");
            ASSERT_TRUE(found && found->status == 200);
            const nlohmann::json user = nlohmann::json::parse(found->body, nullptr, false)["userinfo"][0];
            EXPECT_EQ(user["username"], body["friend"][0]["username"]);
            const std::string both = std::string(c.path) == "/friend/list/" ? "2" : "";
            if (!both.empty()) EXPECT_EQ(user["requestingstatus"], both);
        }
    }
}

TEST_F(YearOldTest, TheMainRoadPlaysToItsEndOnTheProfile) {
    // Noon in Japan today: the road crosses no midnight there.
    const time_t japan = std::time(nullptr) + 9 * 3600;
    engine::Clock::pin(japan - japan % 86400 + 3 * 3600);
    devserver::MainRoad::Options options;
    options.home = writableDir();
    options.assets = devservertest::kContent;
    options.privateKeyPem = devservertest::readFile(devservertest::kPrivateKey);
    options.profile.yearOld = true;
    bool passed = false;
    std::vector<std::string> scenes;
    std::string output;
    {
        devserver::MainRoad road(options);
        ASSERT_TRUE(road.ok()) << road.error();
        std::istringstream lines(devserver::mainRoadScript());
        passed = road.run(lines);
        scenes = road.scenes();
        output = road.output();
    }
    EXPECT_TRUE(passed) << output;
    const std::vector<std::string> expected = {
        "SplashScene",         "TitleScene",          "Top", "GameLiveSelectScene", "GameLiveScene",
        "GameLiveResultScene", "GameLiveSelectScene", "Top"};
    EXPECT_EQ(scenes, expected) << output;
    // Nothing of the year was lost on the way: the member box is full, the presents wait.
    EXPECT_GE(DataUser::getInstance()->userChara_get_all().size(), 990u);
    EXPECT_GE(DataUser::getInstance()->userPresent_get_yet().size(), 500u);
    // The home counted the friends of the server's summary.
    EXPECT_EQ(intOf(DataUser::getInstance()->userInfo_get(), "USER_FRIEND_MAX"), 200);
}

}  // namespace
