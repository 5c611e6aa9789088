// GameCoopEventTopScene: stamina gifts between the members of a team. A gift is offered on
// another member's row (the choice of diamonds or coins, then a confirmation with the price and
// the balance), checked against the balance, sent to the server and charged only once the server
// confirms it, then announced on the team's board; the player's own row collects what was sent.
// Every flow ends in "onReload" but the way back from a coin shortage to the choice.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "net/DataServer.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/coop/GameCoopEventTopScene.h"

using records::intOf;
using records::textOf;

namespace {

// These values are sent to the server as "TYPE" and compared with the "type" of its reply, so they
// belong to the protocol and cannot be renumbered on this side alone.
constexpr int kGiveDiamonds = 1;
constexpr int kGiveCoins = 2;
// The fixed message of a collection (the gift's own is BoardMessageKind::GiveStamina's).
constexpr int kGetStaminaMessage = 21;

// Room 57 and team 2 give "57_2", the same form the entry messages use; a different form would
// post to another board. Room and team come from the server's reply.
std::string boardKey(const Record& reply) {
    char key[32];
    std::snprintf(key, sizeof key, "%d_%d", intOf(reply, "cooproom_id"), intOf(reply, "team_id"));
    return key;
}

// The balance is the sum of two stocks: 30 and 20 count as 50. The price check and the displayed
// balance both use it, so they cannot disagree.
int diamonds() {
    DataUser* user = DataUser::getInstance();
    return user->userCandy + user->userFreeCandy;
}

}  // namespace

// Drives both flows by event name. A gift runs from choice to confirmation, balance check, server
// reply, charge, board post and closing notice; a collection runs from pop-up to request, reply,
// save, board post and notice. The result is false only for a name that belongs to neither.
bool GameCoopEventTopScene::onGiftEvent(const std::string& event) {
    if (event == "onStamina") {
        showPopup(staminaGiftPopup);
    } else if (event == "onStaminaUseCandy" || event == "onStaminaUseCoin") {
        // The diamond and coin events share one method, with the comparison telling it which was
        // chosen; the check events below work the same way.
        showGiftConfirmation(event == "onStaminaUseCandy");
    } else if (event == "onStaminaUseCandyCheck" || event == "onStaminaUseCoinCheck") {
        sendGift(event == "onStaminaUseCandyCheck");
    } else if (event == "onPostCoopEventGiveStaminaComplete") {
        onGiftConfirmed();
    } else if (event == "onPostCoopEventMessage4giveStaminaComplete") {
        onGiftAnnounced();
    } else if (event == "onPostCoopEventGiveStaminaFaild") {
        showReloadNotice("エラー", "イベント情報を取得できませんでした");
    } else if (event == "onStaminaGet") {
        showPopup(staminaGetPopup);
    } else if (event == "onStaminaGetDo") {
        DataUser* user = DataUser::getInstance();
        // Sends the current stamina and the maximum along with the room and team. The reply's
        // "after" later replaces the local figure, so nothing is added up here.
        DataServer::getInstance()->postCoopEventGetStamina({{"EVENT_ID", user->liveEventDetailId},
                                                            {"COOPROOM_ID", intOf(staminaGetPopup, "cooproom_id")},
                                                            {"TEAM_ID", intOf(staminaGetPopup, "team_id")},
                                                            {"STAMINA", user->userStamina},
                                                            {"STAMINA_MAX", user->userStaminaMax}});
    } else if (event == "onPostCoopEventGetStaminaComplete") {
        onStaminaCollected();
    } else if (event == "onPostCoopEventGetStaminaFaild") {
        showReloadNotice("終了", "終了したためスタミナは受け取れませんでした。");
    } else {
        return false;
    }
    return true;
}

// Shows price, receiver, amount and current balance, all but the balance taken from the stored
// gift record. Accepting leads to the matching check event and so to sendGift; declining sends
// "onStamina", which shows the choice again from the same record.
void GameCoopEventTopScene::showGiftConfirmation(bool withDiamonds) {
    const Record& gift = staminaGiftPopup;
    char message[512];
    if (withDiamonds)
        std::snprintf(message, sizeof message, "ダイヤを%d個消費して\n%sさんにスタミナを%d送信します\n\n所持ダイヤ：%d個",
                      intOf(gift, "useCandy"), textOf(gift, "username").c_str(), intOf(gift, "sendStamina"), diamonds());
    else
        std::snprintf(message, sizeof message, "コインを%d枚消費して\n%sさんにスタミナを%d送信します\n\n所持コイン：%d枚",
                      intOf(gift, "useCoin"), textOf(gift, "username").c_str(), intOf(gift, "sendStamina"),
                      DataUser::getInstance()->userCoin);
    showPopup({{"type", 3},
               {"title", withDiamonds ? "ダイヤでスタミナを贈る" : "コインでスタミナを贈る"},
               {"message", std::string(message)},
               {"positiveSelector", withDiamonds ? "onStaminaUseCandyCheck" : "onStaminaUseCoinCheck"},
               {"positiveBtnTitle", ""},
               {"negativeSelector", "onStamina"},
               {"negativeBtnTitle", ""}});
}

// Tests the balance at the moment of sending, not when the confirmation was drawn. A balance equal
// to the price is enough: at a price of 50, 50 passes and 49 does not.
void GameCoopEventTopScene::sendGift(bool withDiamonds) {
    const Record& gift = staminaGiftPopup;
    DataUser* user = DataUser::getInstance();
    const int price = intOf(gift, withDiamonds ? "useCandy" : "useCoin");
    if (withDiamonds && diamonds() < price) {
        // Mode 1 makes the closing of the purchase pop-up return to the diamond confirmation,
        // where the balance is read anew.
        purchaseReturnMode = 1;
        showToBuyPopup();
        return;
    }
    if (!withDiamonds && user->userCoin < price) {
        // Coins lead to no purchase pop-up; the notice goes back to the choice, where diamonds can
        // still be taken.
        showPopup({{"type", 0},
                   {"title", "コイン不足"},
                   {"message", "コインが不足しています"},
                   {"positiveSelector", "onStamina"},
                   {"positiveBtnTitle", "OK"}});
        return;
    }
    // The price is charged only once the server confirms the gift.
    DataServer::getInstance()->postCoopEventGiveStamina({{"EVENT_ID", user->liveEventDetailId},
                                                         {"COOPROOM_ID", intOf(gift, "cooproom_id")},
                                                         {"TEAM_ID", intOf(gift, "team_id")},
                                                         {"TO_USERINFOID", intOf(gift, "userinfoid")},
                                                         {"STAMINA", intOf(gift, "sendStamina")},
                                                         {"TYPE", withDiamonds ? kGiveDiamonds : kGiveCoins},
                                                         {"CONSUME", price}});
}

// Charges the gift, saves, and then posts to the board. The currency follows the type in the
// server's reply, while the price comes from the stored gift record, so that record must still be
// the one that was sent.
void GameCoopEventTopScene::onGiftConfirmed() {
    const Record reply = DataServer::getInstance()->getPostCoopEventGiveStaminaData();
    // A reply without "give" equal to 1 ends here, before any charge or board message.
    if (intOf(reply, "give") != 1) {
        showReloadNotice("失敗", "スタミナ送信に失敗しました");
        return;
    }
    DataUser* user = DataUser::getInstance();
    const Record& gift = staminaGiftPopup;
    const int type = intOf(reply, "type");
    if (type == kGiveDiamonds || type == kGiveCoins) {
        // The batch covers the diamond charge, or the coin charge and its counter, so one commit
        // decides on them together.
        userdb::Batch batch;
        if (type == kGiveDiamonds) {
            user->consumeCandy(intOf(gift, "useCandy"), "coop_give_stamina");
        } else {
            Record row = user->userCoopEventBattleHistory_get(user->liveEventDetailId, intOf(reply, "cooproom_id"));
            // Only coin gifts are counted, in the battle row of this room: a count of 3 becomes 4.
            // Without a row the count is skipped and the coins are still charged.
            if (!row.empty()) {
                row["STAMINA_COIN_CNT"] = intOf(row, "STAMINA_COIN_CNT") + 1;
                user->userCoopEventBattleHistory_update(row);
            }
            user->userCoin -= intOf(gift, "useCoin");
            // Keeps the balance from going below zero: 100 coins less a price of 120 would leave
            // 0, not -20.
            if (user->userCoin <= 0) user->userCoin = 0;
            user->updateUserStatus();
        }
        // If the save fails, the method stops before the post, so the team is not told of a gift
        // whose charge was not stored.
        if (!commitOrShowSaveFailed(batch, "coop stamina gift", "onReload")) return;
    }
    // The fixed message is downloaded text: filled only through the checked formatter.
    const std::string name = textOf(user->userInfo_get(), "USER_NAME");
    // The values are passed in the order giver, receiver, amount, and the template has to expect
    // them that way.
    const std::string message = Manager::fillMessage(
        DataMaster::getInstance()->getCoopFixedMessage(3, static_cast<int>(BoardMessageKind::GiveStamina)),
        {name, textOf(gift, "username"), intOf(gift, "sendStamina")});
    // The receiver is given here by the text "userid", whereas the server request used the number
    // "userinfoid"; the two are not interchangeable.
    postBoardMessage(boardKey(reply),
                     FirebaseDatabaseController::messageColumns(intOf(reply, "team_id"), BoardMessageKind::GiveStamina,
                                                                textOf(gift, "userid"), message),
                     -1, [this] {
                         closeLoading();
                         // The closing notice waits for this event, so it appears only after the
                         // post has been answered and the pause has passed.
                         eventFromView("onPostCoopEventMessage4giveStaminaComplete", nullptr);
                     });
}

// Runs after onGiftConfirmed has charged the price, so the balance shown is what is left. With 50
// diamonds and a price of 10 it reads 40.
void GameCoopEventTopScene::onGiftAnnounced() {
    const Record reply = DataServer::getInstance()->getPostCoopEventGiveStaminaData();
    const Record& gift = staminaGiftPopup;
    DataUser* user = DataUser::getInstance();
    // Starts as an empty string because a type that is neither diamonds nor coins fills in
    // nothing, and the buffer is still turned into a string below.
    char message[256] = "";
    const int type = intOf(reply, "type");
    if (type == kGiveDiamonds)
        std::snprintf(message, sizeof message, "%sさんにスタミナを%d送信しました\n\n所持ダイヤ：%d個",
                      textOf(gift, "username").c_str(), intOf(gift, "sendStamina"), diamonds());
    else if (type == kGiveCoins)
        std::snprintf(message, sizeof message, "%sさんにスタミナを%d送信しました\n\n所持コイン：%d枚",
                      textOf(gift, "username").c_str(), intOf(gift, "sendStamina"), user->userCoin);
    showPopup({{"type", 0},
               {"title", "完了"},
               {"message", std::string(message)},
               {"positiveSelector", "onReload"},
               {"positiveBtnTitle", ""}});
}

// Finishes a collection: takes over the new stamina, saves it, lists the givers, posts to the
// team's board and then shows the notice. A "get" of 0 or less means nothing was waiting, and only
// a short notice follows.
void GameCoopEventTopScene::onStaminaCollected() {
    DataServer* server = DataServer::getInstance();
    const Record reply = server->getPostCoopEventGetStaminaData();
    if (intOf(reply, "get") <= 0) {
        showPopup({{"type", 0},
                   {"title", "スタミナ受け取り完了"},
                   {"message", "スタミナの受け取りはありませんでした。"},
                   {"positiveSelector", "onReload"},
                   {"positiveBtnTitle", ""}});
        return;
    }
    DataUser* user = DataUser::getInstance();
    // Kept so that a failed save can be undone in memory. With 12 before and 42 in the reply, a
    // failure puts 12 back, and the screen does not go on with a figure that was never stored.
    const int before = user->userStamina;
    // The server's figure is taken as it is, also above the maximum.
    user->userStamina = intOf(reply, "after");
    if (!user->updateUserStatus()) {
        user->userStamina = before;
        showSaveFailedPopup("onReload");
        return;
    }
    std::string givers;
    // Joins the names with commas, the separator going in front of each name but the first: two
    // givers A and B give "Aさん,Bさん".
    for (const Record& row : server->getCoopEventGiveStaminaUserList()) {
        if (!givers.empty()) givers += ",";
        givers += textOf(row, "username") + "さん";
    }
    const std::string name = textOf(user->userInfo_get(), "USER_NAME");
    const std::string text = Manager::fillMessage(
        DataMaster::getInstance()->getCoopFixedMessage(3, kGetStaminaMessage), {name, givers});
    // The notice is composed now and kept with the continuation.
    const std::string notice = givers + "からのスタミナを受け取りました" + "\nスタミナ：" +
                               std::to_string(intOf(reply, "before")) + " → " + std::to_string(intOf(reply, "after"));
    // The post uses the GiveStamina kind although the text is the collection's own. The notice is
    // captured by value because the continuation runs long after this method's locals are gone.
    postBoardMessage(boardKey(reply),
                     FirebaseDatabaseController::messageColumns(intOf(reply, "team_id"), BoardMessageKind::GiveStamina,
                                                                "", text),
                     LoadingMode::kLateDelayed, [this, notice] {
                         closeLoading();
                         showPopup({{"type", 0},
                                    {"title", "スタミナ受け取り完了"},
                                    {"message", notice},
                                    {"positiveSelector", "onReload"},
                                    {"positiveBtnTitle", ""}});
                     });
}
