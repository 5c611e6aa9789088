// The purchase summary and the action logs: bodies byte for byte from the player database, the
// master product table and the balances of the moment; the card log's local times; what each log
// does with a status the server does not accept; and the token replay of every report kind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NetFixture.h"
#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"

namespace {

using namespace nettest;
using nlohmann::json;
using testsupport::ScriptedReply;
using userdb::UserDb;

// The two times are Unix seconds, one of them 0, to show that a zero time is formatted like any
// other instead of being left blank.
const Record kCard = {{"CHARA_ID", 101},      {"STATUS", 1},          {"AWAKE_STATUS", 0},
                      {"LEVEL", 30},          {"LEVEL_EXP", 12},      {"LOVE", 50},
                      {"LUCK", 3},            {"SKILL_LEVEL", 2},     {"SYSTEM_FIRST_TIME", 0},
                      {"SYSTEM_ACCESS_TIME", 1709590089}, {"REASON_ID", 2}};
const Record kDraw = {{"GACHA_ID", 3},      {"GACHA_TYPE", 0},       {"GACHA_WAY", 2},         {"GACHA_COUNT", 10},
                      {"USE_ITEM_TYPE", 0}, {"USE_ITEM_COUNT", 250}, {"RESULT", "101:102"}};
// The keys stand in another order here than in kExchangeBody, where the way comes before the
// count: the body has a fixed order of its own.
const Record kExchange = {{"EXCHANGE_ID", 1201},    {"EXCHANGE_TYPE", 1},  {"EXCHANGE_COUNT", 2},
                          {"USE_ITEM_TYPE", 0},     {"USE_ITEM_COUNT", 0}, {"EXCHANGE_WAY", "1201 <- 33, 34"},
                          {"RESULT", "1201 <- 33, 34"}};

// Times are written at UTC+9. 0 becomes 09:00:00 on 1 January 1970, and 1709590089, which is
// 22:08:09 UTC on 4 March 2024, falls on the next day at 07:08:09.
const char* const kCardBody =
    R"({"charas": [{"cid":"101","cs":"1","cas":"0","cl":"30","ce":"12","clv":"50","clc":"3","cslv":"2",)"
    R"("lft":"1970-01-01 09:00:00","lat":"2024-03-05 07:08:09","rid":"2"}]})";
const char* const kDrawBody =
    R"({"gachaid":"3","gachatype":"0","gachaway":"2","gachacount":"10","useritemtype":"0","useritemcount":"250",)"
    R"("result":"101:102"})";
const char* const kExchangeBody =
    R"({"exchangeid":"1201","exchangetype":"1","exchangeway":"1201 <- 33, 34","exchangecount":"2",)"
    R"("useritemtype":"0","useritemcount":"0","result":"1201 <- 33, 34"})";

// The button menus under the node (the alert's retry and its way home).
int buttonMenus(const engine::Node* node) {
    // A missing alert counts as 0 menus, so the caller's check fails with a number instead of the
    // test crashing on a null node.
    if (!node) return 0;
    // The node itself is counted too, then the whole tree below it, so the depth at which the
    // alert holds its menus does not matter.
    int n = node->getTag() == OverlayTag::kPopupButtonMenu ? 1 : 0;
    for (const engine::Node* child : node->getChildren()) n += buttonMenus(child);
    return n;
}

// Clears the cards, purchases and draws after the base setup, so that the totals of the purchase
// summary come only from the rows a test adds.
class UserLogsTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        UserDb::write("DELETE FROM userChara");
        UserDb::write("DELETE FROM userPurchase");
        UserDb::write("DELETE FROM userGacha");
    }
    static void addPurchase(const std::string& productId) {
        UserDb::write("INSERT INTO userPurchase (CAMPAIGN_ID,SUB_ID,PRODUCT_ID) VALUES (?,?,?)", {"0", "0", productId});
    }
    // Writes a single row whose GACHA_COUNT is the count; addCards() below instead writes one row
    // for each card.
    static void addDraws(int type, int count) {
        UserDb::write("INSERT INTO userGacha (GACHA_ID,GACHA_TYPE,GACHA_COUNT) VALUES (?,?,?)", {1, type, count});
    }
    // Cards of one rarity share their CHARA_ID (101 for rarity 1), so the summary has to count
    // rows, not different characters.
    static void addCards(int rarity, int count, int systemStatus = 0) {
        for (int i = 0; i < count; ++i)
            UserDb::write("INSERT INTO userChara (CHARA_ID,RARE,SYSTEM_STATUS) VALUES (?,?,?)",
                          {100 + rarity, rarity, systemStatus});
    }
};

TEST_F(UserLogsTest, PurchaseSummaryAddsListedPricesAndSendsTheBalancesOfTheMoment) {
    ASSERT_TRUE(content->writeTable("master_jewel.json",
                                    json::array({{{"PRODUCT_ID", "pack_b"}, {"PRICE", 500}},
                                                 {{"PRODUCT_ID", "pack_a"}, {"PRICE", 120}}})));
    // The table was just rewritten on disk; without this, prices cached earlier could still be
    // used.
    DataMaster::getInstance()->clearCache();
    // Two purchases of pack_a at 120 make the expected 240. The empty product and pack_x have no
    // price in the table and add nothing, and pack_b is listed but not bought.
    for (const char* product : {"pack_a", "pack_a", "", "pack_x"}) addPurchase(product);
    // Draws are summed by type: 3 + 2 = 5 for type 0 and 2 for type 1, the friend draws. The 9
    // draws of type 3 go into neither field.
    addDraws(0, 3);
    addDraws(0, 2);
    addDraws(1, 2);
    addDraws(3, 9);
    // Rarities 1 to 4 fill the n, r, sr and ur counts. Both cards of rarity 3 have status 1, hence
    // the 0 for sr.
    addCards(1, 10);
    addCards(2, 4);
    addCards(3, 2, 1);  // given up: not owned
    addCards(4, 1);
    DataUser* user = DataUser::getInstance();
    user->userCandy = 30;
    user->userFreeCandy = 70;
    user->userCoin = 5000;

    const std::string path = apiPath("/summary/purchase/");
    server.reply(path, ScriptedReply::json("", 500));
    ds()->postPurchaseSummary();
    ASSERT_TRUE(waitAlert());
    EXPECT_EQ(server.lastRequest(path).body,
              R"({"totalpurchase":"240","freejewel":"70","jewel":"30","coin":"5000","gachacount":"5",)"
              R"("friendgachacount":"2","ncardcount":"10","rcardcount":"4","srcardcount":"0","urcardcount":"1"})");

    // Spending between the failure and the retry shows that the body is built anew for each send.
    // The 10 come out of userCandy (30 to 20) and leave the free 70 untouched.
    user->consumeCandy(10, "test");
    server.replyJson(path, R"({"status":"OK"})");
    tapAlertOk();
    ASSERT_TRUE(waitEvent("onPostPurchaseSummaryComplete"));
    EXPECT_NE(server.lastRequest(path).body.find(R"("freejewel":"70","jewel":"20",)"), std::string::npos);
}

TEST_F(UserLogsTest, LogBodiesFromTheirArguments) {
    EXPECT_EQ(sentBody("/userlog/deletedchra/", [&] { ds()->postDeletedChara({kCard}); }), kCardBody);
    // An empty list is still sent, as an empty array, and its event arrives like the others.
    EXPECT_EQ(sentBody("/userlog/deletedchra/", [&] { ds()->postDeletedChara(RecordList{}); }), R"({"charas": []})");
    EXPECT_EQ(sentBody("/userlog/gacharesult/", [&] { ds()->postGachaResult(kDraw); }), kDrawBody);
    EXPECT_EQ(sentBody("/userlog/exchangeresult/", [&] { ds()->postExchangeResult(kExchange); }), kExchangeBody);
    // Comparing the whole list checks the order of the events and that each of the four sends gave
    // exactly one.
    EXPECT_EQ(layer->events, (std::vector<std::string>{"onPostDeletedCharaComplete", "onPostDeletedCharaComplete",
                                                       "onPostGachaResultComplete", "onPostExchangeResultComplete"}));

    // Two cards, in list order, with a leading zero on every part below 10.
    Record second = kCard;
    second["CHARA_ID"] = 7;
    second["SYSTEM_FIRST_TIME"] = "1704034805";  // 2024-01-01 00:00:05 at UTC+9, kept as text
    const json two = json::parse(sentBody("/userlog/deletedchra/", [&] { ds()->postDeletedChara({kCard, second}); }));
    // This has to stop the test on failure, because reading element 1 of a shorter const JSON
    // array is undefined.
    ASSERT_EQ(two["charas"].size(), 2u);
    EXPECT_EQ(two["charas"][1]["cid"], "7");
    EXPECT_EQ(two["charas"][1]["lft"], "2024-01-01 00:00:05");
}

TEST_F(UserLogsTest, ResultTextsWithQuotesAndBackslashesStayIntact) {
    // The text is 10"1:\102. Put into the body unescaped, the quote would end the JSON string
    // early and the backslash before a digit would be an invalid escape, so parsing would throw.
    const std::string odd = "10\"1:\\102";
    Record draw = kDraw;
    draw["RESULT"] = odd;
    Record exchange = kExchange;
    exchange["EXCHANGE_WAY"] = odd;
    // The added "!" makes the two texts differ, so a mix-up of the way and the result would be
    // noticed.
    exchange["RESULT"] = odd + "!";
    const json drawBody = json::parse(sentBody("/userlog/gacharesult/", [&] { ds()->postGachaResult(draw); }));
    EXPECT_EQ(drawBody["result"], odd);
    const json exchangeBody =
        json::parse(sentBody("/userlog/exchangeresult/", [&] { ds()->postExchangeResult(exchange); }));
    EXPECT_EQ(exchangeBody["exchangeway"], odd);
    EXPECT_EQ(exchangeBody["result"], odd + "!");
}

TEST_F(UserLogsTest, RefusedCardAndGachaLogsShowTheAlertWhoseRetrySendsThemAgain) {
    // alert tells how a refused log ends: the card and gacha logs hold their event back behind an
    // alert until a retry is accepted, while the exchange log sends its event at once and shows
    // nothing.
    struct Case {
        const char* path;
        const char* event;
        const char* body;
        std::function<void()> send;
        bool alert;
    } cases[] = {
        {"/userlog/deletedchra/", "onPostDeletedCharaComplete", kCardBody, [&] { ds()->postDeletedChara({kCard}); },
         true},
        {"/userlog/gacharesult/", "onPostGachaResultComplete", kDrawBody, [&] { ds()->postGachaResult(kDraw); }, true},
        {"/userlog/exchangeresult/", "onPostExchangeResultComplete", kExchangeBody,
         [&] { ds()->postExchangeResult(kExchange); }, false},
    };
    for (const Case& c : cases) {
        const std::string path = apiPath(c.path);
        server.replyJson(path, R"({"status":"NG_X"})");
        c.send();
        // The wait is for the request, not the event, since two of the cases send no event yet.
        // Each case has its own path, so the count starts from 0.
        ASSERT_TRUE(runUntil([&] { return server.requestCount(path) == 1u; })) << c.path;
        settle();
        if (!c.alert) {
            EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr) << c.path;
            EXPECT_EQ(count(layer->events, c.event), 1) << c.path;
            continue;
        }
        EXPECT_EQ(alertMessage(), "電波の良いところで、\n再試行して下さい。\n(NG_X)") << c.path;
        EXPECT_EQ(buttonMenus(layer->getChildByTag(OverlayTag::kAlert)), 2) << c.path << ": retry and the way home";
        EXPECT_EQ(count(layer->events, c.event), 0) << c.path;
        // The new answer must be in place before the tap, which sends the retry.
        server.replyJson(path, R"({"status":"OK"})");
        tapAlertOk();
        ASSERT_TRUE(waitEvent(c.event)) << c.path;
        // Guards the two indexed reads that follow.
        ASSERT_EQ(server.requestCount(path), 2u) << c.path;
        EXPECT_EQ(server.requestsTo(path)[0].body, c.body) << c.path;
        EXPECT_EQ(server.requestsTo(path)[1].body, c.body) << c.path;
    }
}

// Each report kind, answered "NG_TOKEN" once, is sent again by the token replay with the same body.
TEST_F(UserLogsTest, TokenReplaySendsEveryReportAgainWithItsKeptArguments) {
    server.replyJson(apiPath("/token/get/"),
                     pairReply({{"token_key", "token", "NEW"}, {"secret_token_key", "secret_token", "S"}}));
    // No expected body is listed: the test only compares the two sends with each other. Some
    // records therefore get by with two keys.
    struct Case {
        const char* path;
        const char* event;
        std::function<void()> send;
    } cases[] = {
        {"/score/send/", "onPostScoreOldComplete", [&] { ds()->postScoreOld({{"MUSIC_ID", 12}, {"SCORE", 9}}); }},
        {"/music/send/", "onPostScoreComplete", [&] { ds()->postScore({{"MUSIC_ID", 12}, {"HIGHSCORE", 9}}); }},
        {"/summary/playcount/", "onPostPlayCountComplete", [&] { ds()->postPlayCount(); }},
        {"/summary/purchase/", "onPostPurchaseSummaryComplete", [&] { ds()->postPurchaseSummary(); }},
        {"/user/profget/", "onGetUserProfileComplete", [&] { ds()->getServerUserProfile("U7"); }},
        {"/user/profupdate/", "onPostUserProfileComplete", [&] { ds()->postUserProfile(); }},
        {"/user/violataion/", "onPostViolationReportComplete", [&] { ds()->postViolationReport("U9", 4); }},
        {"/userlog/deletedchra/", "onPostDeletedCharaComplete", [&] { ds()->postDeletedChara({kCard}); }},
        {"/userlog/gacharesult/", "onPostGachaResultComplete", [&] { ds()->postGachaResult(kDraw); }},
        {"/userlog/exchangeresult/", "onPostExchangeResultComplete", [&] { ds()->postExchangeResult(kExchange); }},
    };
    for (const Case& c : cases) {
        const std::string path = apiPath(c.path);
        // The first answer refuses the token and the second accepts, so one renewal per case is
        // enough.
        server.replySequence(path, {ScriptedReply::json(R"({"status":"NG_TOKEN"})"),
                                    ScriptedReply::json(R"({"status":"OK"})")});
        c.send();
        ASSERT_TRUE(waitEvent(c.event)) << c.path;
        settle();
        const auto sent = server.requestsTo(path);
        ASSERT_EQ(sent.size(), 2u) << c.path;
        EXPECT_EQ(sent[0].body, sent[1].body) << c.path;
        // The refused first send must not report completion as well.
        EXPECT_EQ(count(layer->events, c.event), 1) << c.path;
        EXPECT_EQ(layer->getChildByTag(OverlayTag::kAlert), nullptr) << c.path;
        layer->closePopup();  // the violation report's notice
    }
    // After ten replays no request kind may be left pending.
    EXPECT_EQ(ds()->pendingRequestKind, 0);
}

}  // namespace
