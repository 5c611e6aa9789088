// The exchange event tests' fixture: a served player (support/ServedPlayerFixture: the encrypted
// database, generated master tables, the loopback game server) in exchange event 5 (events row 9,
// open from 2024-03-01 00:00, ended 2024-04-01 10:00, complete 2024-06-30 15:05; the clock is
// pinned at 2024-04-01 12:00 JST), its exchange row (song "exchange_song" on the device, rule 3),
// no rewards unless a test writes them, the pictures of the panel's buttons, cells and pop-up,
// and a game server whose "/exchangeevent/point/" answers 12345 points with a status outside the
// handled ones until a test scripts another answer.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Record.h"
#include "support/ServedPlayerFixture.h"

class GameExchangeEventTopScene;
class NodeGameExchangeEventTop;

namespace engine {
class Label;
class MenuItem;
class Node;
}  // namespace engine

namespace exchangetest {

inline constexpr const char* kPointPath = "/api/v1/exchangeevent/point/";
inline constexpr const char* kCampaignPath = "/api/v1/campaign/point/";
inline constexpr const char* kSong = "exchange_song";

// A personal reward row of event 5: SUB_ID, price, limit; coins (ITEM_TYPE 0) unless the extra
// columns say otherwise.
nlohmann::json reward(int subId, int point, int max, const nlohmann::json& extra = nlohmann::json::object());

class ExchangeEventTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;

    void writeRewards(const std::vector<nlohmann::json>& rows);
    // Main reward rows (card ids with their captions).
    void writeMainRewards(const std::vector<std::pair<int, std::string>>& cards);
    // The events row with some columns replaced.
    void writeEvent(const nlohmann::json& columns);
    // The answer of the point request: {"status":"OK","exchagestatus":status,"eventpoint":points}.
    void answerPoints(int status, int points);
    void answerCampaign(int status);
    void removeSong();
    static void setCount(int subId, int count);
    static int count(int subId);
    static RecordList presents();

    // Scene 2000 entered from the home (previous scene 0), through the pending event; waits for
    // the panel and its slide-in.
    NodeGameExchangeEventTop* enter();
    static GameExchangeEventTopScene* scene();
    static NodeGameExchangeEventTop* panel();
    // Nodes of row i by the tags the result handling follows (null when missing).
    static engine::Node* cell(int i);
    static engine::Node* mark(int i);
    static std::string remaining(int i);
    static engine::MenuItem* button(int i);
    static std::string pointsLabel();
    // Presses row i's exchange button and lets the request (if any) come back.
    void exchange(int i);
    // The labels of the obtained pop-up, empty when none is open.
    static std::vector<std::string> gainTexts();
    static bool gainOpen();
    // The running scene's open pop-up's title, "" when none is open.
    static std::string popupTitle();
    static void closePopup();
    // The song middleware's calls so far, by name.
    static std::vector<std::string> audioCalls();
};

}  // namespace exchangetest
