// The score event tests' fixture: a player against the loopback game server (support/
// ServedPlayerFixture) with generated master tables for one score event (its "master_events.json"
// row 11 for event 5, running from day 1 10:00 to day 3 20:00 of April 2024, tallied until day 4
// 12:00 and delivering its results until day 6 12:00; the pinned clock is day 1 12:00), the
// event's song on the device, and helpers that script the server's summary and ranking pages,
// open the screen and read its panels.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "data/Record.h"
#include "support/ServedPlayerFixture.h"

class GameScoreEventTopScene;
class NodeGameScoreEventTop;
class NodeGameScoreEventRankingList;
class NodeGameScoreEventRewardList;

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace eventtest {

using nlohmann::json;

inline constexpr int kEventId = 5;
inline constexpr int kEventRowId = 11;
inline constexpr int kEventItemId = 2;
inline const std::string kSong = "event_song5";
inline const std::string kSummaryPath = "/api/v1/scoreevent/summary/";
inline const std::string kPointPath = "/api/v1/scoreevent/pointranking/";
inline const std::string kHighScorePath = "/api/v1/scoreevent/highscoreranking/";

class ScoreEventTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;

    // A master table written (and the master cache emptied).
    void table(const std::string& name, const json& rows);
    // The event's score-event row with the columns changed.
    void scoreEventRow(const json& changes);
    // The server's summary reply.
    void replySummary(int totalEventPoint, int pointRanking = 0, int highScoreRanking = 0, int totalUserEventPoint = 0,
                      int highScore = 0);
    // A ranking page reply (point or high-score ranking) with its meta and rows.
    void replyPage(bool highScore, int totalCount, int offset, int count, int ownRank, const json& rows);
    static json rankingRow(int rank, const std::string& userId, const std::string& name, int value);
    // The clock pinned at April `day` of 2024, local time.
    static void pinAt(int day, int hour, int minute, int second = 0);
    // The event's song on the device (or gone).
    void placeSong(bool present);

    // The screen entered and its summary answered (the home panel built and slid in).
    GameScoreEventTopScene* openScene();
    static GameScoreEventTopScene* scene();
    static NodeGameScoreEventTop* home();
    static NodeGameScoreEventRankingList* rankingList();
    static NodeGameScoreEventRewardList* rewardList();
    // The running scene's sequence of scene changes asks for the home: true when the stand-in of
    // the home ("Top") runs after a few frames.
    bool wentHome();
    // The bodies the server received on the path, as JSON.
    std::vector<json> bodiesTo(const std::string& path) const;
    // The player's history row of the event.
    Record history();
    // Every label under the node whose text is the text.
    static std::vector<engine::Label*> labelsWithText(engine::Node* root, const std::string& text);
    static engine::Node* named(engine::Node* root, const std::string& name);
};

}  // namespace eventtest
