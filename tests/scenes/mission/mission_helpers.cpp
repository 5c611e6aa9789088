#include "MissionFixture.h"

#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/mission/GamePanelMissionTopScene.h"
#include "scenes/mission/NodeGamePanelMissionTop.h"
#include "support/TinyPng.h"

using userdb::UserDb;

namespace missiontest {

void PanelMissionTest::SetUp() {
    PlayerFrameTest::SetUp();
    writePanels({1});
    writeTasks();
    for (int task = 1; task <= 9; ++task) {
        for (int done : {0, 1}) ASSERT_TRUE(testsupport::writeTinyPng(tile(task, done), 150, 150));
    }
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/home/mission/1/mission_complete.png", 600, 400));
    for (const char* picture : {"image/panel_mission/icon_mission.png", "image/mission/popup_mission_get.png",
                                "image/panel_mission/popup_mission_panel.png", "image/system/btn_ok.png",
                                "image/panel_mission/btn_close.png", "image/panel_mission/btn_challenge.png"}) {
        writeButton(picture, 160, 80);
    }
    setUserInfo({{"COMMENT", "よろしくお願いします"}, {"LOGIN_CONTINUE_COUNT_MAX", "1"}});
    for (const char* sql : {"DELETE FROM userAlbum2", "DELETE FROM userPersonalStoryStatus", "DELETE FROM userGacha",
                            "DELETE FROM userMusic", "DELETE FROM userMainStoryStatus", "UPDATE userChara SET LEVEL = '1'"}) {
        UserDb::write(sql);
    }
    DataMaster::getInstance()->friendSummary.clear();
}

std::string PanelMissionTest::tile(int taskId, int done) const {
    return writableDir() + "resource/image/home/mission/1/frame_mission_1_" + std::to_string(taskId) + "_" +
           std::to_string(done) + ".png";
}

void PanelMissionTest::writeTasks(const std::vector<nlohmann::json>& overrides) {
    nlohmann::json rows = nlohmann::json::array();
    for (int task = 1; task <= 9; ++task) {
        nlohmann::json row = {{"ID", task},          {"TITLE", "task " + std::to_string(task)},
                              {"DESC", "do it"},     {"ITEM_TYPE", 0},
                              {"ITEM_ID", 1},        {"ITEM_NUM", task * 100},
                              {"REWARD", "coins"},   {"REWARD_DESC", std::to_string(task * 100) + " coins"},
                              {"URL", "0"},          {"URL_VALUE", 0}};
        for (const nlohmann::json& o : overrides) {
            if (o.value("ID", 0) != task) continue;
            for (auto it = o.begin(); it != o.end(); ++it) row[it.key()] = it.value();
        }
        rows.push_back(row);
    }
    content->writeTable("master_panel_detail_1.json", rows);
    DataMaster::getInstance()->clearCache();
}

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

void PanelMissionTest::addStoryRows(int stories) {
    for (int i = 0; i < stories; ++i) {
        UserDb::write("INSERT INTO userPersonalStoryStatus (STORY_ID,STAGE_ID,STATUS,SYSTEM_FIRST_TIME,SYSTEM_ACCESS_TIME) "
                      "VALUES (?,?,?,?,?)",
                      {std::to_string(i + 1), "1", "1", "0", "0"});
    }
}

void PanelMissionTest::setHistory(int panelId, int taskId, int status) {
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
    return overlay ? testsupport::labelTexts(overlay) : std::vector<std::string>();
}

}  // namespace missiontest
