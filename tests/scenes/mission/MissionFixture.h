// The mission screens' fixtures over a real player (support/PlayerFrameFixture: the encrypted
// database, generated master tables, the pinned clock in JST).
//
// MissionTest: songs 101 (TYPE 1), 102 (TYPE 2) and 105 (TYPE 3) (the new player's cards 1000 + i
// have "NO" i), empty mission tables and no open event period unless a test writes them,
// no song or mission history rows, and the pictures of the mission pages and their buttons.
//
// PanelMissionTest: panel 1 of nine tasks (task i rewards i x 100 coins; "URL" "0" unless a test
// writes its own rows), its tile, done and completion pictures, and a player for whom every task
// is open (the starting comment, no gacha, story, friend, song or album rows, cards below level
// 20), so a test completes exactly the tasks it means to.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/Record.h"
#include "support/PlayerFrameFixture.h"

class GameMissionTopScene;
class GamePanelMissionTopScene;
class NodeGameMissionTop;
class NodeGamePanelMissionTop;

namespace missiontest {

class PanelMissionTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;

    // The task rows of panel 1 (nine by default); a row's own keys go over the defaults.
    void writeTasks(const std::vector<nlohmann::json>& overrides = {});
    // The panel rows (panel 1 by default; more ids add more panels).
    void writePanels(const std::vector<int>& ids);
    // Task 2 done (a changed comment); task 5 done with `stories` personal story rows at STATUS 1.
    void completeComment();
    void addStoryRows(int stories);
    void setHistory(int panelId, int taskId, int status);
    static int history(int panelId, int taskId);
    // The present rows of panel 1 (EVENT "PANEL_MISSION_1"), by ID.
    static RecordList panelPresents(int panelId = 1);

    // Scene 250 entered (one frame); `slideIn` also runs the 0.2 s slide-in and its check.
    NodeGamePanelMissionTop* enter(bool slideIn = true);
    static GamePanelMissionTopScene* scene();
    static NodeGamePanelMissionTop* panel();
    // Labels on the panel's overlay (tag 99999962): the reward or description pop-up.
    static std::vector<std::string> overlayTexts();
    static bool overlayOpen();
    // The tile picture's full path.
    std::string tile(int taskId, int done) const;
};

// A mission master row: ID, the task code and target, the reward (coins unless given), and any
// other columns over them.
nlohmann::json mission(int id, int main, int sub, int target, const nlohmann::json& extra = nlohmann::json::object());

class MissionTest : public testsupport::PlayerFrameTest {
protected:
    void SetUp() override;

    // The master table of a kind (0 daily, 1 weekly, 2 normal, 3 event rows with their
    // "EVENT_ID").
    void writeMissions(int kind, const std::vector<nlohmann::json>& rows);
    // The event mission period ID 1 from the start day to the end day (00:00 local).
    void writePeriod(int id, int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay);
    // A song record in the table of the period type (0 all time, 1 daily, 2 weekly, 3 event).
    static void addSong(int table, int musicId, int difficulty, int clears, int highScore = 0, int fullCombos = 0);
    static void setHistory(int kind, int eventId, int missionId, int status);
    // The STATUS of a history row, -1 when there is none.
    static int history(int kind, int eventId, int missionId);
    static int historyRows(int kind);

    // Scene 240 entered (one frame); `slideIn` also runs the 0.2 s slide-in.
    NodeGameMissionTop* enter(bool slideIn = true);
    static GameMissionTopScene* scene();
    static NodeGameMissionTop* panel();
    // The cell of row i on the page of a kind, by the tag path the receive sequence follows.
    static engine::Node* cell(int kind, int index);
    // A shown node of that name under the node, or null.
    static engine::Node* named(engine::Node* root, const std::string& name);
    // Labels of the reward pop-up (tag 99999993), empty when none is open.
    static std::vector<std::string> popupTexts();
    // Presses the open reward pop-up's OK.
    void pressOk();
    // A particle file of the packaged assets (two seconds of ten particles).
    void writeParticle(const std::string& name);
};

}  // namespace missiontest
