// The gacha scenes against real content: the player frame fixture (a new player's encrypted
// database, generated master tables), gacha rows, sheets and cards written by the content tool,
// the loopback game server answering the party post, the draw log and the coop status, the
// realtime database for the coop board, and the pictures of the buttons the tests press.
//
// Cards added to the generated ones (1001 to 1012): 1201 N and 1305 R (friend points), 2001 and
// 2002 UR ("ユーアールA", "ユーアールB"), 3001 and 3002 SR of idol 40, 3101 SR of idol 41 (on no
// sheet), 3201 N of idol 40. The stored time zone is "+0900".
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "scenes/gacha/GameGachaTopScene.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

namespace engine {
class MenuItem;
class Node;
class RealtimeDatabase;
}  // namespace engine

namespace gachatest {

using nlohmann::json;

// Gacha ids of the fixture's gachas.
constexpr int kPremium = 1;   // "GACHA_TYPE" 0, diamonds, sheet "gacha_premium", daily "gacha_daily"
constexpr int kFriend = 2;    // "GACHA_TYPE" 1, friend points, sheet "gacha_friend", gift 5001
constexpr int kLimited = 3;   // "GACHA_TYPE" 2, a limited single draw of 2
constexpr int kTutorial = 0;  // the tutorial gacha, "USE_ITEM" 3

class GachaSceneTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One gacha row (open, no end date); the changes replace columns.
    static json gachaRow(int id, int type, int order, const json& changes = json::object());
    void writeTable(const std::string& name, const json& rows);
    // "master_gacha_main.json" of the rows.
    void writeGachas(const json& rows);
    // The fixture's three open gachas (and the tutorial gacha).
    void writeStandardGachas();
    // A coop event of "TYPE" 4 running around now, with the fixed message (3, 30).
    void writeCoopEvent(const std::string& message = "%sさんが%sを引きました");
    // The balances of the status row.
    void setBalances(int paid, int free, int friendPoints, int tickets = 0);
    // A time-limited ticket of that item id expiring at the time.
    void addTicket(int itemId, time_t expiry);

    // The gacha top as the running scene (entered).
    GameGachaTopScene* openTop();
    // The scene layer the director runs now.
    static Base* running();

    // The first visible menu item under the node drawn from the picture (null when none).
    static engine::MenuItem* itemOf(engine::Node* root, const std::string& picture);
    // Presses it as the menu does (its callback with the item as sender); false when missing.
    static bool press(engine::Node* root, const std::string& picture);
    // The description of the data-driven pop-up shown on the layer (empty when none).
    static Record popupOf(Base* scene);
    // Scripted draws: one arc4random() value per card.
    static void draws(std::vector<uint32_t> values);

    // Realtime database of the board.
    engine::RealtimeDatabase* board();

    testsupport::GameServer server;
};

}  // namespace gachatest
