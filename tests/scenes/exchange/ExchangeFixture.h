// The card exchange tests' fixture: the application frame over a new player (support/
// PlayerFrameFixture) with generated master tables (idol 1 with wanted cards 1201 (six
// materials), 1203 and 1204 (three), 1205 (one, no skill) and 1202 (not exchangeable); idols 2
// and 3 with UR material cards 101, 305 and 306 and an R card 110; idol 4 with no card at all;
// skills, a captain skill, rarities and levels), a loopback game server for the two logs, owned
// cards made to measure, and helpers that open the exchange scene and walk its steps.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

class GameExchangeScene;
class NodeCommonCharaButton;
class NodeGameExchangeBase;
class NodeGameExchangeCharaList;

namespace exchangetest {

inline const std::string kDeletedLog = "/api/v1/userlog/deletedchra/";
inline const std::string kExchangeLog = "/api/v1/userlog/exchangeresult/";

class ExchangeTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An owned card of the master card with its master columns, level 1, over which the given
    // columns go; the cache of owned cards is refreshed.
    void own(int userCharaId, int masterCharaId, const Record& columns = {});
    // A team's seven slots (zeros fill the rest).
    void setTeam(int teamId, const std::vector<int>& slots);
    // The userChara IDs owned now, ascending.
    static std::vector<int> ownedIds();

    // Scene 8 entered, its panel slid in.
    GameExchangeScene* openScene();
    NodeGameExchangeBase* panel();
    // Step 1 by the panel's events: the idol as the picker leaves her, the wanted card's tap and
    // (when confirm) OK.
    void chooseWanted(int girlId, int masterCharaId, bool confirm = true);
    // Step 2 through the material list: it opens from the step-2 frame, the cards are tapped in
    // order and the decision is pressed; back on the panel.
    void chooseMaterials(const std::vector<int>& userCharaIds);
    // The open material list (null when none).
    NodeGameExchangeCharaList* list();
    static NodeCommonCharaButton* buttonOf(NodeGameExchangeCharaList* list, int userCharaId);
    static void tapCard(NodeGameExchangeCharaList* list, int userCharaId);
    static std::vector<int> shownIds(const NodeGameExchangeCharaList* list);

    // The running scene's data-driven pop-up: its description, or empty.
    Record popup();
    void closePopup();
    // Answers the open pop-up as its button of the selector key does ("positiveSelector").
    void answerPopup(const char* selectorKey);
    // The running scene's main layer.
    static Base* running();

    void settle();

    testsupport::GameServer server;
};

}  // namespace exchangetest
