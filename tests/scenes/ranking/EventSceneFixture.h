// The cheer ranking event scene over a real player and a loopback game server: idols 1..9 (idol 4
// hidden from the album), events made relative to the pinned clock (ended, running, coming), the
// stage rows 100/200/300 of stage type 1, and the totals reply of "/cheers/rankingtotal/" in its
// short keys.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "support/ServedPlayerFixture.h"

class GameRankingEventScene;
class NodeRankingEventBanner;

namespace engine {
class Node;
}  // namespace engine

namespace rankingtest {

enum class State { Ended, Running, Coming };

class EventSceneTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;

    // Events 11, 12, ... in that order, each in the state against the pinned clock, every one
    // featuring the pickups (its PICKUP_TYPE is 1) on the stages 100/200/300 (STAGE 1, 2, 3) with
    // the idol reward 1 (STAGE 2, NUMBER 3) and the rank reward tables 1.
    // `adjust` may change each row before it is written.
    void writeEvents(const std::vector<State>& states, const std::vector<int>& pickups = {1, 2, 3},
                     const std::function<void(nlohmann::json&)>& adjust = {});
    // The totals reply: "bonus" and the idols' rows {girlid, userpoint, totalpoint, stage, bonus}.
    void answerTotals(const std::vector<std::vector<int>>& idols, int bonus = 0);
    // The scene entered and settled.
    GameRankingEventScene* enterScene();
    NodeRankingEventBanner* banner() const;
    // The card of the idol on the detail page (null when none is drawn).
    engine::Node* card(int girlId) const;
    // The text of the label of that name on the node ("<none>" when there is none).
    static std::string textOf(engine::Node* node, const std::string& name);
    size_t totalRequests() const { return apiRequests("/cheers/rankingtotal/"); }
    nlohmann::json lastBody(const std::string& path) const;

    GameRankingEventScene* scene = nullptr;
};

}  // namespace rankingtest
