// Stamina gifts on the real coop screen, from the member rows' buttons: the gift choice and its
// confirmations with the balances, the checks (equal passes), the shop's way back, the charge
// only after the server's confirmation, the announcement on the board, and the collection.
#include <gtest/gtest.h>

#include "CoopFixture.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/NodePath.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/GameCoopEventTopScene.h"
#include "scenes/coop/NodeGameCoopEventTop.h"
#include "support/Harness.h"

namespace {

using namespace cooptest;
using records::intOf;
using records::textOf;

// Gives sends stamina to another member, gets collects what others have sent.
inline const std::string kGivesPath = "/api/v1/coop/gives/";
inline const std::string kGetsPath = "/api/v1/coop/gets/";

// Starts each test on the open coop screen, in a running battle in room 12 where the player and u9
// are both in team 2.
class CoopGiftTest : public CoopTest {
protected:
    void SetUp() override {
        CoopTest::SetUp();
        // With a history row the visit is not the first, so no rule pages come before the screen
        // is ready.
        du()->userCoopEventHistory_insert({{"EVENT_ID", kEvent}, {"STATUS", 1}, {"SYSTEM_FIRST_TIME", 0}});
        // The price depends on how many coin gifts the room already has. The battle below starts
        // with a count of 1, so the next gift is the second and costs 200.
        ASSERT_TRUE(content->writeTable("master_coop_stamina_coin.json",
                                        json::array({{{"COUNT", 1}, {"COIN", 100}},
                                                     {{"COUNT", 2}, {"COIN", 200}},
                                                     {{"COUNT", 3}, {"COIN", 300}}})));
        // This replaces the fixture's whole message table. Message 20 takes giver, receiver and
        // amount, message 21 takes the collector and the joined names of the givers, so the
        // placeholders must stay in that order.
        ASSERT_TRUE(content->writeTable(
            "master_coop_fixed_message.json",
            json::array({{{"TYPE", 3}, {"SUB_ID", 20}, {"MESSAGE", "%sが%sさんにスタミナを%d贈りました"}},
                         {{"TYPE", 3}, {"SUB_ID", 21}, {"MESSAGE", "%sが%sからスタミナを受け取りました"}}})));
        DataMaster::getInstance()->clearCache();
        insertBattle(12, 2, {{"STAMINA_COIN_CNT", 1}});
        // After the scores come stamina and stock: the player has 3 stamina and 4 in stock, u9 has
        // 20 stamina and names no stock.
        answerStatus(statusReply("OK", 12, 2, 1, 0, now - 60,
                                 {{"me", 2, {0, 0, 0}, 3, 4}, {"u9", 2, {0, 0, 0}, 20}}));
        // Opened last, since the tables, the battle row and the reply above are what the screen
        // loads. The steps then run out before a test taps anything.
        coop = open();
        EXPECT_TRUE(runSteps());
    }
    // Paid and free diamonds are separate balances, while the pop-ups show and check their sum: 30
    // and 20 count as 50.
    void setBalances(int paid, int free, int coins) {
        du()->userCandy = paid;
        du()->userFreeCandy = free;
        du()->userCoin = coins;
        du()->updateUserStatus();
    }
    // The member row's stamina button, tapped.
    void tapStamina(const std::string& userId) {
        // The button is named after the row's position in the list shown and not after the user.
        // If the user is not in the list, row stays -1 and the check below fails. An ASSERT here
        // leaves only this helper, not the calling test.
        int row = -1;
        for (size_t i = 0; i < panel()->memberListData.size(); ++i)
            if (textOf(panel()->memberListData[i], "userid") == userId) row = static_cast<int>(i);
        ASSERT_GE(row, 0);
        engine::Node* button = engine::findNodeByPath(coop, "stamina" + std::to_string(row));
        ASSERT_NE(button, nullptr);
        const engine::Vec2 at = engine::worldCentre(button);
        tap(at.x, at.y);
        step(2);
    }
    json lastBody(const std::string& path) const { return json::parse(server.lastRequest(path).body, nullptr, false); }
    // The open pop-up's button of the selector key.
    void press(const std::string& key) { pressPopup(coop, key); }

    GameCoopEventTopScene* coop = nullptr;
};

// Takes both currencies through a balance equal to the price and one unit below it. Most checks
// are started by their event and not by a tap, which lets the balance change between them.
TEST_F(CoopGiftTest, TheGiftChoiceAndItsChecks) {
    setBalances(30, 20, 200);
    tapStamina("u9");
    EXPECT_EQ(popupType(coop), 45);
    EXPECT_EQ(intOf(coop->popupDescription, "useCandy"), 50);
    EXPECT_EQ(intOf(coop->popupDescription, "useCoin"), 200);  // the price of the second coin gift

    // Diamonds: the confirmation with paid + free; equal to the price sends type 1.
    press("positiveCandySelector");
    EXPECT_EQ(popupText(coop, "title"), "ダイヤでスタミナを贈る");
    // 50 is the price and also the sum of 30 paid and 20 free diamonds; 5 is SEND_STAMINA from the
    // fixture's table.
    EXPECT_EQ(popupText(coop, "message"), "ダイヤを50個消費して\nu9さんにスタミナを5送信します\n\n所持ダイヤ：50個");
    // Set before the press, because the press sends the request. The refusal ends in the error
    // pop-up, after the request body has been recorded.
    server.replyJson(kGivesPath, R"({"status":"NG_NO_ROOM"})");
    press("positiveSelector");
    ASSERT_TRUE(waitRequests(kGivesPath));
    json body = lastBody(kGivesPath);
    // Type "1" means diamonds and "2" coins, c is the price and s the stamina sent. All arrive as
    // strings.
    EXPECT_EQ(body["t"], "1");
    EXPECT_EQ(body["c"], "50");
    EXPECT_EQ(body["s"], "5");
    EXPECT_EQ(popupText(coop, "title"), "エラー");
    coop->closePopup();

    // One diamond short: the to-buy question; after the shop the confirmation with the new balance.
    setBalances(29, 20, 199);
    // 29 + 20 = 49, one below the price of 50. purchaseReturnMode remembers that the shop was
    // entered from the gift, so closing the shop leads back to the confirmation.
    coop->eventFromView("onStaminaUseCandyCheck", nullptr);
    EXPECT_EQ(coop->purchaseReturnMode, 1);
    EXPECT_NE(coop->getChildByTag(OverlayTag::kToBuy), nullptr);
    coop->closeToBuyPopup();
    setBalances(100, 20, 199);
    coop->eventFromView("onClosePurchasePopup", nullptr);
    EXPECT_NE(popupText(coop, "message").find("所持ダイヤ：120個"), std::string::npos);
    coop->closePopup();

    // Coins: one short is refused and leads back to the choice; equal sends type 2.
    coop->eventFromView("onStaminaUseCoinCheck", nullptr);
    EXPECT_EQ(popupText(coop, "title"), "コイン不足");
    EXPECT_EQ(popupText(coop, "message"), "コインが不足しています");
    press("positiveSelector");
    EXPECT_EQ(popupType(coop), 45);
    coop->closePopup();
    setBalances(0, 0, 200);
    // The diamond gift has already made one request on this path, so the wait has to ask for one
    // more than the count so far.
    const size_t asked = server.requestCount(kGivesPath);
    // Coins have no second confirmation: with enough of them the check sends the request itself.
    coop->eventFromView("onStaminaUseCoinCheck", nullptr);
    ASSERT_TRUE(waitRequests(kGivesPath, asked + 1));
    EXPECT_EQ(lastBody(kGivesPath)["t"], "2");
    EXPECT_EQ(lastBody(kGivesPath)["c"], "200");
}

// Follows two confirmed gifts and one the server turns down. Balances are compared only after the
// result pop-up, because the charge waits for the reply.
TEST_F(CoopGiftTest, AConfirmedGiftIsChargedAndAnnounced) {
    // Diamonds: paid first, one currency-log entry, the board told, the balance after the charge.
    setBalances(30, 100, 0);
    const size_t logged = candyLog().size();
    tapStamina("u9");
    coop->staminaGiftPopup["useCandy"] = 50;
    press("positiveCandySelector");
    server.replyJson(kGivesPath, json{{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"give", 1}, {"type", 1}}.dump());
    press("positiveSelector");
    ASSERT_TRUE(runUntil([&] { return popupText(coop, "title") == "完了"; }));
    // The price of 50 uses up the 30 paid diamonds first and takes the other 20 from the free
    // ones, 100 - 20 = 80.
    EXPECT_EQ(du()->userCandy, 0);
    EXPECT_EQ(du()->userFreeCandy, 80);
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_FREE_CANDY") + intOf(du()->userInfo_get(), "USER_CANDY"), 80);
    EXPECT_EQ(candyLog().size(), logged + 1);
    EXPECT_EQ(popupText(coop, "message"), "u9さんにスタミナを5送信しました\n\n所持ダイヤ：80個");
    const json posted = board("12_2");
    ASSERT_EQ(posted.size(), 1u);
    // t is the message number, ut the receiver and tm the team. The text is already filled in with
    // names and amount when it is posted.
    EXPECT_EQ(posted[0]["t"], 20);
    EXPECT_EQ(posted[0]["ut"], "u9");
    EXPECT_EQ(posted[0]["tm"], 2);
    EXPECT_EQ(posted[0]["m"], "Meがu9さんにスタミナを5贈りました");
    coop->closePopup();

    // Coins lowered before the reply: the room's count + 1, coins stored and shown as 0.
    setBalances(0, 0, 200);
    server.replyJson(kGivesPath, json{{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"give", 1}, {"type", 2}}.dump());
    coop->eventFromView("onStaminaUseCoinCheck", nullptr);
    // The check has passed with 200 coins and the reply is still to come. Charging 200 from the
    // 100 left would give -100, and the balance is held at 0.
    du()->userCoin = 100;
    ASSERT_TRUE(runUntil([&] { return popupText(coop, "title") == "完了"; }));
    EXPECT_EQ(intOf(battle(12), "STAMINA_COIN_CNT"), 2);
    EXPECT_EQ(du()->userCoin, 0);
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_COIN"), 0);
    EXPECT_NE(popupText(coop, "message").find("所持コイン：0枚"), std::string::npos);
    coop->closePopup();

    // Not given: nothing charged, nothing posted.
    setBalances(0, 0, 500);
    server.replyJson(kGivesPath, json{{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"give", 0}, {"type", 2}}.dump());
    coop->eventFromView("onStaminaUseCoinCheck", nullptr);
    ASSERT_TRUE(runUntil([&] { return popupText(coop, "title") == "失敗"; }));
    EXPECT_EQ(du()->userCoin, 500);
    // The two messages are those of the diamond gift and the first coin gift.
    EXPECT_EQ(board("12_2").size(), 2u);
}

// Collects three times: with nothing to receive, with gifts from two members, and after the event
// has gone.
TEST_F(CoopGiftTest, CollectingTakesTheServersStaminaAndNamesTheGivers) {
    tapStamina("me");  // stock 4, stamina 3 of 40
    EXPECT_EQ(popupType(coop), 3);
    EXPECT_EQ(popupText(coop, "message"), "スタミナを受け取りますか？\n\nストック：4");
    server.replyJson(kGetsPath, json{{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"get", 0}}.dump());
    press("positiveSelector");
    ASSERT_TRUE(runUntil([&] { return popupText(coop, "message") == "スタミナの受け取りはありませんでした。"; }));
    EXPECT_EQ(du()->userStamina, 30);
    EXPECT_EQ(board("12_2").size(), 0u);
    coop->closePopup();

    // A maximum below the server's result of 8, to show that the received value is not cut to it.
    // The request sends this maximum as m.
    du()->userStaminaMax = 5;
    server.replyJson(kGetsPath, json{{"status", "OK"}, {"cid", 12}, {"tid", 2}, {"get", 5}, {"before", 3},
                                     {"after", 8}, {"user", json::array({{{"username", "A"}, {"stamina", 3}},
                                                                         {{"username", "B"}, {"stamina", 2}}})}}
                                       .dump());
    coop->eventFromView("onStaminaGetDo", nullptr);
    ASSERT_TRUE(waitRequests(kGetsPath, 2));
    EXPECT_EQ(lastBody(kGetsPath)["m"], "5");
    // The server's "after" value is taken over as it is: 3 + 5 = 8, not the local 30 plus 5 and
    // not the maximum of 5.
    EXPECT_EQ(du()->userStamina, 8);
    EXPECT_EQ(intOf(du()->userInfo_get(), "USER_STAMINA"), 8);
    ASSERT_TRUE(runUntil([&] { return popupText(coop, "title") == "スタミナ受け取り完了"; }));
    EXPECT_EQ(popupText(coop, "message"), "Aさん,Bさんからのスタミナを受け取りました\nスタミナ：3 → 8");
    const json posted = board("12_2");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0]["t"], 20);
    // A collection has no single receiver to name, so ut is empty, while t is 20 as for a gift.
    EXPECT_EQ(posted[0]["ut"], "");
    EXPECT_EQ(posted[0]["m"], "MeがAさん,Bさんからスタミナを受け取りました");
    coop->closePopup();

    server.replyJson(kGetsPath, R"({"status":"NG_NO_EVENT"})");
    coop->eventFromView("onStaminaGetDo", nullptr);
    ASSERT_TRUE(runUntil([&] { return popupText(coop, "title") == "終了"; }));
}

}  // namespace
