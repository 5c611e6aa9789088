// The account reports: request bodies byte for byte for a fixture player, the leader card choice,
// current values on retry, and the refused-name code.
#include <gtest/gtest.h>

#include "NetFixture.h"
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/ActivityBridge.h"

namespace {

using namespace nettest;
using testsupport::ScriptedReply;
using userdb::UserDb;

// Sends account reports to the loopback server and compares the bodies that arrive, character by
// character, with what the fixture player's rows should give. The set-up stores one status row and
// three cards, and the tests then add a plate, teams or a device name to change single fields.
// Because the bodies are compared as text, the order of the keys, the quoting of numbers and the
// escaping all count. The last test follows a failed report through the alert, a retry and a
// refusal by the server.
class AccountTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        // The name holds a quote and a backslash on purpose, so that each body with the name also
        // proves the escaping.
        setUserInfo({{"USER_NAME", "Mi\"ku\\ちゃん"}, {"USER_RANK", "25"}, {"PLATE_ID", "3"},
                     {"LAST_LOGIN_DAY", "19800"}, {"USER_ID", "U1"}});
        AppData::setString("timeZone", "+0900");
        // Leaves no team or card but those the tests add, since the leader card is chosen from
        // these tables.
        UserDb::write("DELETE FROM userParty");
        UserDb::write("DELETE FROM userChara");
        addCard(11, 101, 40, 1);
        addCard(12, 202, 55, 0);
        addCard(13, 303, 60, 1);
    }
    // An owned card with stats derived from its id.
    static void addCard(int id, int charaId, int level, int status) {
        // Distinct values for each stat show which card was sent and that no two stats were
        // swapped: card 12 gets vocal 1012, perform 2012, visual 3012 and life 42. The skill level
        // keeps its default of 3.
        NetTest::addCard({id, charaId, level, status, 1000 + id, 2000 + id, 3000 + id, 30 + id});
    }
};

TEST_F(AccountTest, UserInformationBodyWithAndWithoutAnActivePlate) {
    EXPECT_EQ(sentBody("/user/update2/", &DataServer::postUserInfo),
              R"({"username":"Mi\"ku\\ちゃん","userrank":"25","plateid":"3","p_eventid":"0","p_girlid":"0",)"
              R"("p_ranknum":"0","p_plateid":"0"})");
    DataUser::getInstance()->userPlateItem_insert(
        {{"EVENT_ID", 7}, {"GIRL_ID", 2}, {"PLATE_ID", 4}, {"RANK_NUM", 10}, {"ACTIVE", 1}});
    EXPECT_EQ(sentBody("/user/update2/", &DataServer::postUserInfo),
              R"({"username":"Mi\"ku\\ちゃん","userrank":"25","plateid":"3","p_eventid":"7","p_girlid":"2",)"
              R"("p_ranknum":"10","p_plateid":"4"})");
    EXPECT_EQ(count(layer->events, "onPostUserInfoComplete"), 2);
}

TEST_F(AccountTest, LeaderCardComesFromTheFirstPriorityTeamOrElseTheLastTeam) {
    // In the first case teams 2 and 3 both have priority 1 and the earlier one wins, which gives
    // card 12. In the second no team has priority 1, so the last team supplies card 13. Without
    // teams every field is sent as "0" and none is left out.
    struct Case {
        std::vector<std::tuple<int, int, int>> teams;  // id, priority, first card
        std::string body;
    } cases[] = {
        {{{1, 0, 11}, {2, 1, 12}, {3, 1, 13}},
         R"({"lcharaid":"202","lcharalv":"55","lcharaskilllv":"3","lcharalife":"42","lcharavocal":"1012",)"
         R"("lcharaperform":"2012","lcharavisual":"3012","lcharastatus":"0"})"},
        {{{1, 0, 11}, {2, 0, 12}, {3, 2, 13}},
         R"({"lcharaid":"303","lcharalv":"60","lcharaskilllv":"3","lcharalife":"43","lcharavocal":"1013",)"
         R"("lcharaperform":"2013","lcharavisual":"3013","lcharastatus":"1"})"},
        {{},
         R"({"lcharaid":"0","lcharalv":"0","lcharaskilllv":"0","lcharalife":"0","lcharavocal":"0",)"
         R"("lcharaperform":"0","lcharavisual":"0","lcharastatus":"0"})"},
    };
    for (const Case& c : cases) {
        // Teams of the case before would otherwise still take part in the choice.
        UserDb::write("DELETE FROM userParty");
        for (auto [id, priority, card] : c.teams) addTeam(id, priority, card);
        EXPECT_EQ(sentBody("/user/party/", &DataServer::postPartyInfo), c.body);
    }
}

TEST_F(AccountTest, LoginBodyWithTheDeviceNameOrWithoutIt) {
    // The leading quote closes the model value, so the first body ends up with an empty model, "".
    const std::string tail = R"(","loginnum":"19800","userid":"U1"})";
    EXPECT_EQ(sentBody("/user/login/", &DataServer::postLoginInfo),
              R"({"username":"Mi\"ku\\ちゃん","timezone":"+0900","os":"2","model":")" + tail);
    engine::ActivityBridge::install("doStringFunction", [](const engine::ValueVector& a) {
        return engine::Value(a[0].asString() == "getDeveiceName" ? "Pixel \"9\"" : "");
    });
    EXPECT_EQ(sentBody("/user/login/", &DataServer::postLoginInfo),
              R"({"username":"Mi\"ku\\ちゃん","timezone":"+0900","os":"2","model":"Pixel \"9\")" + tail);
    EXPECT_EQ(count(layer->events, "onPostLoginInfoComplete"), 2);
}

TEST_F(AccountTest, RetrySendsTheValuesOfTheMomentAndRefusedNameShowsThePopUp) {
    const std::string path = apiPath("/user/update2/");
    server.reply(path, ScriptedReply::json("", 500));
    ds()->postUserInfo();
    ASSERT_TRUE(waitAlert());
    setUserInfo({{"USER_NAME", "Rin"}});
    // The next reply has to be in place before the tap, because the tap sends the report again at
    // once.
    server.replyJson(path, R"({"status":"12302"})");
    tapAlertOk();
    ASSERT_TRUE(runUntil([&] { return layer->getChildByTag(OverlayTag::kPopup) != nullptr; }));
    // A match at position 0 means the body starts with the new name: the retry reads the player's
    // row again instead of repeating the body that failed.
    EXPECT_EQ(server.lastRequest(path).body.rfind(R"({"username":"Rin",)", 0), 0u);
    EXPECT_TRUE(contains(textsUnder(layer->getChildByTag(OverlayTag::kPopup)), "無効な文字が入力されています。"));
    // A refusal counts as no completion, yet the name stored locally is left as it was.
    EXPECT_EQ(count(layer->events, "onPostUserInfoComplete"), 0);
    EXPECT_EQ(DataUser::getInstance()->userInfo_get()["USER_NAME"].asString(), "Rin");
}

}  // namespace
