// The live result scene against real content: the frame fixture, encrypted master tables
// (ranks, cards, idols, groups, star-point rarity values, cheer ranking events), a new player's
// encrypted database (team 1 holds the owned cards 1..7, master cards 1001..1007), a hand-written
// result record, the loopback game server behind the client and the pinned clock (2024-04-01
// 12:00:00 JST). The scenes the results leave for are stand-ins.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/liveresult/GameLiveResultScene.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "support/ContentFixture.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"
#include "support/PlayerFrameFixture.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace resulttest {

inline constexpr const char* kSummaryPath = "/api/v1/cheers/rankingsummary/";
inline constexpr const char* kSendPath = "/api/v1/cheers/send/";
// The cheer ranking event that runs at the pinned time (March and April 2024), its pickup type and
// stage type.
inline constexpr int kEvent = 12;

using testsupport::labelsUnder;
// The label texts under the node, depth first; whether one of them is the text.
inline std::vector<std::string> textsUnder(engine::Node* node) { return testsupport::labelTexts(node); }
inline bool hasText(engine::Node* node, const std::string& text) {
    return testsupport::contains(testsupport::labelTexts(node), text);
}

class LiveResultTest : public testsupport::FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The seven team cards: the idol ("NO") and rarity of each master card 1001..1007, and the
    // status of each owned card 1..7 (missing entries: idol 9, rarity 1, status 0).
    void setTeam(const std::vector<int>& idols, const std::vector<int>& rarities = {},
                 const std::vector<int>& statuses = {});
    // The star-point rarity values "CHEERS_N", "CHEERS_R", "CHEERS_SR", "CHEERS_UR" for one status.
    void setCheerRare(int status, float n, float r, float sr, float ur);
    // Cheer ranking events: rows of "master_ranking_event.json" (period, PICKUP_TYPE, STAGE_TYPE,
    // ICON, TEXT) with their pickup rows and stage rows.
    void writeRankingEvents(const nlohmann::json& events, const nlohmann::json& pickups, const nlohmann::json& stages);
    // The running event kEvent featuring the idols, with stages of the given spans.
    void writeRunningEvent(const std::vector<int>& idols, const std::vector<int>& stageSpans = {100, 200, 300});
    // A cheer-point row of the player.
    void addCheerPoint(int eventId, int girlId, int point);
    // The result record with some keys replaced.
    void setResult(const Record& values);

    // The scene running as the director's scene.
    GameLiveResultScene* start();
    // The scene with its gains page, made by the step that skips the missions page (after the
    // tutorial, no mission reward) and slid in.
    NodeGameLiveResultGain* startOnGains();
    // Runs frames until the gains page waits in state 1000 (or leaves the state machine).
    bool runGainsToEnd();

    // The open data-driven pop-up's description (empty when none is open).
    Record popup() const;
    std::string popupTitle() const;
    // Taps button i of the open pop-up (its layout's place) once its pop-in has run.
    void tapPopupButton(size_t index);
    // Taps its positive (or negative) button.
    void tapPopupAnswer(bool positive);
    // Taps the gains page's OK button on the scene.
    void tapOk();

    // Server replies (their rows in the short keys the server sends: "ei", "gi", "tp", "up", "rk", "st").
    void replySummaryOk(const nlohmann::json& list = nlohmann::json::array(),
                        const nlohmann::json& userPoints = nlohmann::json::array(),
                        const nlohmann::json& totalPoints = nlohmann::json::array());
    void replySendOk(int girlId, int sendPoint, int totalScore, int userRank = 0, int totalRank = 0);
    // Runs frames until the server has n requests to the path and nothing is in flight.
    bool waitRequests(const std::string& path, size_t n);
    nlohmann::json lastBody(const std::string& path) const;

    testsupport::GameServer server;
    std::unique_ptr<testsupport::ContentFixture> content;
    GameLiveResultScene* scene = nullptr;
};

}  // namespace resulttest
