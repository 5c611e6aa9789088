// NodeGamePanelMissionTop: the open panel of nine tasks as a grid of picture tiles. When it has
// slid in ("endShowNodes") it checks the tasks strictly one at a time: a task found done and not
// yet rewarded gets its present row ("PANEL_MISSION_<panel>", EVENT_ID the task id) and history
// STATUS 3 in one userdb::Batch, then the 1.9 s clear animation and the reward pop-up, whose OK
// goes on with the next task. After the last task, when every task is done and the panel's own
// history row (task 0) is still 0, the completion reward goes to the present box the same way
// (EVENT_ID 0) and the completion pop-up follows.
//
// A reward is marked given only once its present exists: the present row is inserted only when
// the box has none of that panel and task yet, and the history becomes 3 only when the insert
// wrote or the row was there; otherwise the check stops for this visit (and the save-failure
// notice shows), so neither a lost reward nor a second present can come of a failed write.
//
// Tiles: task i at column i % 3, line i / 3, menu at (655 + 170 col, H - 227 - 160 line), tagged
// i; only tasks whose tile picture exists get one. A done tile is disabled, tagged -1 and carries
// the done mark; an open tile holds its done picture as child 99999 at opacity 0. The animation
// finds a tile by the task id; a task without a tile animates where its tile would stand.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/Record.h"
#include "framework/BaseNode.h"

namespace engine {
class Menu;
class MenuItemImage;
}  // namespace engine

class NodeGamePanelMissionTop : public BaseNode {
public:
    static constexpr int kOverlayTag = 99999962;
    static constexpr int kDonePictureTag = 99999;

    static NodeGamePanelMissionTop* createWithParent(Base* owner);
    static NodeGamePanelMissionTop* create();

    bool init() override;
    void onEnter() override;
    void eventFromView(const std::string& event, engine::Ref* sender) override;

    void initValues();
    void setUpUi();
    void setUpList();
    void check();
    void clearAnimation();
    void showGainItemPop();
    void showCompletePop();
    void onMission(engine::Ref* sender);

    // The centre of task i's tile (column i % 3, line i / 3), tile or not.
    engine::Vec2 tilePosition(int index) const;

    // ---- members ----
    int panelId = 0;
    int cursor = 0;
    int doneCount = 0;
    bool busy = false;
    Record panelRecord;
    RecordList tasks;
    std::vector<engine::Menu*> tileMenus;
    std::vector<engine::MenuItemImage*> tileItems;
    std::map<int, engine::MenuItemImage*> tilesByTask;  // task id -> its tile
    Record rewardedTask;
    Record selectedTask;

private:
    // The present row of the reward and the history row at STATUS 3, in one batch; false (the
    // check stops) when the present could not be written or the batch did not commit.
    bool grant(int eventId, const Record& reward, Record history);
    void onRewardOk(engine::Ref* sender);
    void closeOverlay(const char* sound);
};
