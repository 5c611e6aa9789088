// The weekly and monthly ranking scene over a real player and a loopback game server: idols 1..9
// in groups 1 (1..5) and 2 (6..9), ranking-event rows 1 to n with "ALWAYS" 1 running around the
// pinned clock, the summary, ranking-show, idol, group and friend-request replies, and the pictures
// whose presence the panels test.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/ServedPlayerFixture.h"

class GameRankingScene;
class NodeRankingBanner;

namespace weeklytest {

class WeeklySceneTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override;

    // Ranking-event rows with the ids given (default 1, 2, 3), running, "ALWAYS" 1.
    void writeRankings(const std::vector<int>& ids = {1, 2, 3});
    // The summary reply: weekly idols ("list"), last month's idols ("events"), this month's groups
    // ("userpoints") and last month's groups ("totalpoints"), rows {ranking, charaid, groupid,
    // totaleventpoint}.
    void answerSummary(const nlohmann::json& weekly, const nlohmann::json& pastMonthly = nlohmann::json::array(),
                       const nlohmann::json& groups = nlohmann::json::array(),
                       const nlohmann::json& pastGroups = nlohmann::json::array());
    // The idol reply with its totals and user rows.
    void answerIdol(const nlohmann::json& totals, const nlohmann::json& weekly = nlohmann::json::array(),
                    const nlohmann::json& monthly = nlohmann::json::array());
    void answerGroup(const nlohmann::json& totals, const nlohmann::json& top = nlohmann::json::array());
    // The scene entered and its start-up chain run.
    GameRankingScene* enterScene();
    NodeRankingBanner* banner() const;
    // Favourite marks, in the order given.
    void markIdols(const std::vector<int>& ids);
    void markGroups(const std::vector<int>& ids);
    // Sends the event to the scene and lets the replies and slides run.
    void send(const std::string& event);
    nlohmann::json lastBody(const std::string& path) const;

    // A user row of the ranking replies.
    static nlohmann::json userRow(int ranking, const std::string& userid, int points = 100);
    static nlohmann::json winner(int ranking, int chara, int group, int points);
    // The text of the label of that name under the node ("<none>" when there is none).
    static std::string textOf(engine::Node* node, const std::string& name);

    GameRankingScene* scene = nullptr;
};

}  // namespace weeklytest
