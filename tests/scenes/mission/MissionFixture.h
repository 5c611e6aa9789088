// The mission screens' fixtures over a real player (support/PlayerFrameFixture: the encrypted
// database, generated master tables, the pinned clock in JST).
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

class GamePanelMissionTopScene;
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

}  // namespace missiontest
