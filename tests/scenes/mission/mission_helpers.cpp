/*
 * Sets up master tables, user rows and pictures for tests of two mission screens, then opens a
 * screen and reads back what it shows and what it stored. Each SetUp lays down a neutral starting
 * state, and the write, add and set helpers change only what a test needs. Master rows go through
 * content as JSON tables and are followed by a cache clear, while player state goes through
 * UserDb, DataUser or setUserInfo. After enter() has switched scene, the lookups start again from
 * the running scene on each call, so the tests share no stored node pointers.
 */
#include "MissionFixture.h"

#include <filesystem>
#include <fstream>

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/mission/GameMissionTopScene.h"
#include "scenes/mission/GamePanelMissionTopScene.h"
#include "scenes/mission/NodeGameMissionTop.h"
#include "scenes/mission/NodeGamePanelMissionTop.h"
#include "support/TinyPng.h"

using userdb::UserDb;

namespace missiontest {

// The base SetUp has to come first, because content, the writable directory and the player's
// database used below belong to it.
void PanelMissionTest::SetUp() {
    PlayerFrameTest::SetUp();
    SceneRegistry::setStandIn("Top");  // the way home, without the home's requests
    writePanels({1});
    writeTasks();
    for (int task = 1; task <= 9; ++task) {
        // Both states of each of the nine tiles are written, 18 pictures in all. A failed ASSERT
        // leaves SetUp at once, and GoogleTest then skips the test body, so no test runs on half a
        // set of tiles.
        for (int done : {0, 1}) ASSERT_TRUE(testsupport::writeTinyPng(tile(task, done), 150, 150));
    }
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/home/mission/1/mission_complete.png", 600, 400));
    for (const char* picture : {"image/panel_mission/icon_mission.png", "image/mission/popup_mission_get.png",
                                "image/panel_mission/popup_mission_panel.png", "image/system/btn_ok.png",
                                "image/panel_mission/btn_close.png", "image/panel_mission/btn_challenge.png"}) {
        writeButton(picture, 160, 80);
    }
    // The comment must differ from the "hi" that completeComment() writes, since the change of
    // text is what completes task 2.
    setUserInfo({{"COMMENT", "よろしくお願いします"}, {"LOGIN_CONTINUE_COUNT_MAX", "1"}});
    // Removes the rows that could complete a task before the test begins. Cards are kept but put
    // back to level 1, below the level 20 that counts.
    for (const char* sql : {"DELETE FROM userAlbum2", "DELETE FROM userPersonalStoryStatus", "DELETE FROM userGacha",
                            "DELETE FROM userMusic", "DELETE FROM userMainStoryStatus", "UPDATE userChara SET LEVEL = '1'"}) {
        UserDb::write(sql);
    }
    // The friend summary is held in memory on the DataMaster singleton, so the SQL above does not
    // touch it and it has to be emptied separately.
    DataMaster::getInstance()->friendSummary.clear();
}

// Panel 1 is fixed in the path; done is 0 for the open picture and 1 for the finished one. For
// example, tile(3, 1) ends in "frame_mission_1_3_1.png".
std::string PanelMissionTest::tile(int taskId, int done) const {
    return writableDir() + "resource/image/home/mission/1/frame_mission_1_" + std::to_string(taskId) + "_" +
           std::to_string(done) + ".png";
}

// Builds all nine rows each time, so a call with no overrides restores the defaults and overrides
// from an earlier call do not carry over.
void PanelMissionTest::writeTasks(const std::vector<nlohmann::json>& overrides) {
    nlohmann::json rows = nlohmann::json::array();
    for (int task = 1; task <= 9; ++task) {
        // The reward grows with the task number so that a test can tell from the amount which task
        // paid: task 3 gives 300 and reads "300 coins".
        nlohmann::json row = {{"ID", task},          {"TITLE", "task " + std::to_string(task)},
                              {"DESC", "do it"},     {"ITEM_TYPE", 0},
                              {"ITEM_ID", 1},        {"ITEM_NUM", task * 100},
                              {"REWARD", "coins"},   {"REWARD_DESC", std::to_string(task * 100) + " coins"},
                              {"URL", "0"},          {"URL_VALUE", 0}};
        for (const nlohmann::json& o : overrides) {
            // An override is matched by its "ID". One without an ID counts as 0 and, like any ID
            // outside 1 to 9, changes nothing. If two name the same task both apply, and the later
            // one wins on shared keys.
            if (o.value("ID", 0) != task) continue;
            // Only the named keys change. {"ID": 3, "ITEM_NUM": 5} pays 5 but leaves REWARD_DESC
            // at "300 coins", so override both when the text matters.
            for (auto it = o.begin(); it != o.end(); ++it) row[it.key()] = it.value();
        }
        rows.push_back(row);
    }
    content->writeTable("master_panel_detail_1.json", rows);
    DataMaster::getInstance()->clearCache();
}

// Each panel gets the same completion reward. Only the panel table is written here, and
// writeTasks() fills the detail table of panel 1 alone, so a further panel needs its own task
// rows.
void PanelMissionTest::writePanels(const std::vector<int>& ids) {
    nlohmann::json rows = nlohmann::json::array();
    for (int id : ids) {
        rows.push_back({{"ID", id}, {"ITEM_TYPE", 0}, {"ITEM_ID", 2}, {"ITEM_NUM", 50}, {"REWARD", "complete"},
                        {"REWARD_DESC", "50 diamonds"}});
    }
    content->writeTable("master_panel_mission.json", rows);
    DataMaster::getInstance()->clearCache();
}

void PanelMissionTest::completeComment() { setUserInfo({{"COMMENT", "hi"}}); }

// Story IDs run from 1 to the given number, all on stage 1, and zero adds nothing. A second call
// starts at ID 1 again instead of continuing.
void PanelMissionTest::addStoryRows(int stories) {
    for (int i = 0; i < stories; ++i) {
        UserDb::write("INSERT INTO userPersonalStoryStatus (STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
                      "VALUES (?,?,?,?,?)",
                      {std::to_string(i + 1), "1", "1", "0", "0"});
    }
}

void PanelMissionTest::setHistory(int panelId, int taskId, int status) {
    // Reads the row first and changes only STATUS, so its other columns go back as they were read.
    Record row = du()->userPanelMissionHistory_get(panelId, taskId);
    row["STATUS"] = std::to_string(status);
    du()->userPanelMissionHistory_update(row);
}

int PanelMissionTest::history(int panelId, int taskId) {
    return records::intOf(
        UserDb::readRow("SELECT STATUS FROM userPanelMissionHistory WHERE PANEL_MISSION_ID = ? AND MISSION_ID = ?",
                        {std::to_string(panelId), std::to_string(taskId)}),
        "STATUS");
}

RecordList PanelMissionTest::panelPresents(int panelId) {
    return UserDb::readRows("SELECT EVENT_ID,TITLE,ITEM_TYPE,ITEM_ID,ITEM_NUM,STATUS FROM userPresent WHERE EVENT = ? "
                            "ORDER BY ID",
                            {"PANEL_MISSION_" + std::to_string(panelId)});
}

NodeGamePanelMissionTop* PanelMissionTest::enter(bool slideIn) {
    Manager::gotoScene(250);
    step(1);
    // A quarter of a second outlasts the 0.2 s slide-in, leaving a small margin for frame
    // rounding.
    if (slideIn) stepSeconds(0.25);
    return panel();
}

GamePanelMissionTopScene* PanelMissionTest::scene() {
    return dynamic_cast<GamePanelMissionTopScene*>(SceneRegistry::runningMainLayer());
}

NodeGamePanelMissionTop* PanelMissionTest::panel() {
    GamePanelMissionTopScene* s = scene();
    return s ? s->panel : nullptr;
}

bool PanelMissionTest::overlayOpen() {
    NodeGamePanelMissionTop* p = panel();
    return p && p->getChildByTag(NodeGamePanelMissionTop::kOverlayTag);
}

std::vector<std::string> PanelMissionTest::overlayTexts() {
    NodeGamePanelMissionTop* p = panel();
    engine::Node* overlay = p ? p->getChildByTag(NodeGamePanelMissionTop::kOverlayTag) : nullptr;
    // An empty list can mean no panel, no overlay or an overlay without labels; overlayOpen()
    // tells the last case apart.
    return overlay ? testsupport::labelTexts(overlay) : std::vector<std::string>();
}

// ============================================================================ missions

nlohmann::json mission(int id, int main, int sub, int target, const nlohmann::json& extra) {
    nlohmann::json row = {{"ID", id},
                          {"TITLE", "mission " + std::to_string(id)},
                          {"DESC", "desc"},
                          {"REWARD_DESC", "coins"},
                          {"ITEM_TYPE", 0},
                          {"ITEM_ID", 1},
                          {"ITEM_NUM", 100},
                          {"TASK_ID_MAIN", main},
                          {"TASK_ID_SUB", sub},
                          {"TASK_NUM", target},
                          {"URL", "0"},
                          {"URL_VALUE", 0},
                          {"OPEN_ID", 0},
                          {"CLEAR_INVISIBLE", 0}};
    // The extra columns go in last, so they can replace any default, even the ID or the task code,
    // as well as add new ones such as "EVENT_ID".
    for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
    return row;
}

void MissionTest::SetUp() {
    PlayerFrameTest::SetUp();
    SceneRegistry::setStandIn("Top");  // the way home, without the home's requests
    content->writeTable("master_music.json", {{{"ID", 101}, {"TYPE", 1}, {"TITLE", "a"}},
                                              {{"ID", 102}, {"TYPE", 2}, {"TITLE", "b"}},
                                              {{"ID", 105}, {"TYPE", 3}, {"TITLE", "c"}}});
    // Empties all four mission tables, so a page has rows only when the test writes them.
    for (int kind = 0; kind < 4; ++kind) writeMissions(kind, {});
    content->writeTable("master_event_mission_master.json", nlohmann::json::array());
    DataMaster::getInstance()->clearCache();
    for (const char* sql : {"DELETE FROM userMusic", "DELETE FROM userDailyMusic", "DELETE FROM userWeeklyMusic",
                            "DELETE FROM userEventMusic", "DELETE FROM userMissionHistory", "DELETE FROM userAlbum2"}) {
        UserDb::write(sql);
    }
    for (const char* picture : {"image/mission/btn_receive.png", "image/mission/btn_challenge.png",
                                "image/mission/frame_mission_cell.png", "image/mission/icon_clear.png",
                                "image/mission/mission_meter_1.png", "image/mission/mission_meter_2.png",
                                "image/mission/mission_meter_3.png", "image/mission/mission_meter_4.png",
                                "image/mission/popup_mission_get.png", "image/system/btn_ok.png",
                                "image/system/btn_back.png", "image/mission/frame_mission_tab.png",
                                "image/mission/tab_mission_1_on.png", "image/mission/tab_mission_1_off.png",
                                "image/mission/tab_mission_2_on.png", "image/mission/tab_mission_2_off.png",
                                "image/mission/tab_mission_3_on.png", "image/mission/tab_mission_3_off.png",
                                "image/mission/tab_mission_4_on.png", "image/mission/tab_mission_4_off.png",
                                "image/system/icon_frame_num1.png"}) {
        writeButton(picture, 134, 60);
    }
}

void MissionTest::writeMissions(int kind, const std::vector<nlohmann::json>& rows) {
    static const char* const tables[4] = {"master_daily_mission.json", "master_weekly_mission.json",
                                          "master_normal_mission.json", "master_event_mission.json"};
    // Starts as an explicit array, because a default json value is null and an empty list of rows
    // would otherwise be written as null instead of [].
    nlohmann::json all = nlohmann::json::array();
    for (const nlohmann::json& row : rows) all.push_back(row);
    // The kind is a direct index into the four names above, so it must be 0 to 3 and the order of
    // the names must stay as it is.
    content->writeTable(tables[kind], all);
    DataMaster::getInstance()->clearCache();
}

void MissionTest::writePeriod(int id, int startYear, int startMonth, int startDay, int endYear, int endMonth, int endDay) {
    content->writeTable("master_event_mission_master.json",
                        {{{"ID", id}, {"START_YEAR", startYear}, {"START_MONTH", startMonth}, {"START_DAY", startDay},
                          {"END_YEAR", endYear}, {"END_MONTH", endMonth}, {"END_DAY", endDay}}});
    DataMaster::getInstance()->clearCache();
}

void MissionTest::addSong(int table, int musicId, int difficulty, int clears, int highScore, int fullCombos) {
    Record row;
    row["MUSIC_ID"] = musicId;
    row["DIFFICULTY"] = difficulty;
    row["PLAY_COUNT"] = clears;
    row["HIGH_SCORE"] = highScore;
    row["MAX_COMBO"] = 0;
    row["FULL_COMBO_COUNT"] = fullCombos;
    // Clears fill both the play count and this column, so each play counts as a clear: addSong(0,
    // 101, 1, 3) records 3 plays and 3 clears. The key's spelling is the one used for the row and
    // has to be kept.
    row["CELAR_COUNT"] = clears;
    row["MISSION_CLEAR"] = 0;
    row["OTHER"] = 0;
    // The all-time table has its own insert; the daily, weekly and event tables share one that
    // takes the period type.
    if (table == 0)
        DataUser::getInstance()->userMusic_insert(row);
    else
        DataUser::getInstance()->userMusic_insert_by_type(row, table);
}

void MissionTest::setHistory(int kind, int eventId, int missionId, int status) {
    // Deleting first leaves one row per kind, event and mission, so a test can set the status
    // repeatedly and history(), which reads the first row found, sees the latest.
    UserDb::write("DELETE FROM userMissionHistory WHERE TYPE = ? AND EVENT_ID = ? AND MISSION_ID = ?",
                  {std::to_string(kind), std::to_string(eventId), std::to_string(missionId)});
    Record row;
    row["TYPE"] = std::to_string(kind);
    row["EVENT_ID"] = std::to_string(eventId);
    row["MISSION_ID"] = std::to_string(missionId);
    row["STATUS"] = std::to_string(status);
    row["SYSTEM_FIRST_TIME"] = "1";
    row["SYSTEM_ACCESS_TIME"] = "1";
    DataUser::getInstance()->userMissionHistory_insert(row);
}

int MissionTest::history(int kind, int eventId, int missionId) {
    const RecordList rows = UserDb::readRows(
        "SELECT STATUS FROM userMissionHistory WHERE TYPE = ? AND EVENT_ID = ? AND MISSION_ID = ?",
        {std::to_string(kind), std::to_string(eventId), std::to_string(missionId)});
    // -1 keeps a missing row apart from a stored STATUS of 0.
    return rows.empty() ? -1 : records::intOf(rows.front(), "STATUS");
}

int MissionTest::historyRows(int kind) {
    return UserDb::readInt("SELECT count(*) FROM userMissionHistory WHERE TYPE = ?", {std::to_string(kind)});
}

NodeGameMissionTop* MissionTest::enter(bool slideIn) {
    Manager::gotoScene(240);
    step(1);
    if (slideIn) stepSeconds(0.25);
    return panel();
}

GameMissionTopScene* MissionTest::scene() { return dynamic_cast<GameMissionTopScene*>(SceneRegistry::runningMainLayer()); }

NodeGameMissionTop* MissionTest::panel() {
    GameMissionTopScene* s = scene();
    return s ? s->panel : nullptr;
}

engine::Node* MissionTest::cell(int kind, int index) {
    NodeGameMissionTop* p = panel();
    if (!p || !p->contentLayers[static_cast<size_t>(kind)]) return nullptr;
    // Follows tag 0 twice down from the page's layer, then the cell's own tag, which is kCellTag
    // plus the row index, so row 2 is kCellTag + 2.
    return testsupport::findByTagPath(p->contentLayers[static_cast<size_t>(kind)], {0, 0, NodeGameMissionTop::kCellTag + index});
}

engine::Node* MissionTest::named(engine::Node* root, const std::string& name) {
    // A hidden node ends the search of its whole branch, so a visible child under a hidden parent
    // is not found. Parents above the starting node are not checked.
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (engine::Node* child : root->getChildren()) {
        // Searches depth first and returns the first match in child order, so with repeated names
        // start from a narrower root, such as one cell.
        if (engine::Node* found = named(child, name)) return found;
    }
    return nullptr;
}

std::vector<std::string> MissionTest::popupTexts() {
    NodeGameMissionTop* p = panel();
    engine::Node* popup = p ? p->getChildByTag(NodeGameMissionTop::kPopupTag) : nullptr;
    return popup ? testsupport::labelTexts(popup) : std::vector<std::string>();
}

// EXPECT records a missing button as a failure but lets the test carry on.
void MissionTest::pressOk() { EXPECT_TRUE(tapShown("image/system/btn_ok.png")); }

void MissionTest::writeParticle(const std::string& name) {
    // Only the "particle" directory is created, while the name is joined straight to the assets
    // path, so it should carry the prefix itself, as in "particle/x.plist".
    std::filesystem::create_directories(assetsDir() + "particle");
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read straight afterwards.
    std::ofstream(assetsDir() + name)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>duration</key><real>2</real><key>maxParticles</key><integer>10</integer>"
           "<key>particleLifespan</key><real>1</real></dict></plist>\n";
}

}  // namespace missiontest
