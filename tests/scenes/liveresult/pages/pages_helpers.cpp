/*
 * These are the shared steps of the result page tests, built on the general live result fixture.
 * SetUp puts the player's choices, one song and the pictures in place before a test starts the
 * scene. A test may then change the song or add pictures, open a later page by sending the scene
 * its events, and read back sounds and sprites. Content has to be written before the page that
 * reads it opens.
 */
#include "scenes/liveresult/pages/PagesFixture.h"

#include <algorithm>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "support/PlayerFrameFixture.h"
#include "support/TinyPng.h"

using nlohmann::json;

namespace resulttest {

void PagesTest::SetUp() {
    LiveResultTest::SetUp();
    DataUser* user = DataUser::getInstance();
    user->selectedMusicId = kSong;
    user->selectedDifficulty = kExpert;
    user->liveType = 0;
    user->liveEventType = 0;
    user->liveEventDetailId = 0;
    user->selectedGuestData = Record();
    user->liveGainMissionRewards.clear();
    writeSong("曲名", 1);
    ASSERT_TRUE(content->writeTable("master_music.json", json::array({{{"ID", kSong}, {"GROUP_ID", 1}}})));
    DataMaster::getInstance()->clearCache();
    for (const char* picture : {"image/live/btn_get.png", "image/live/btn_friend.png"}) writePicture(picture, 120, 60);
    writePicture("image/live/popup_mission_clear.png", 800, 400);
    writePicture("image/event/popup_get.png", 400, 300);
}

void PagesTest::writeSong(const std::string& title, int type) {
    const json row = {{"ID", kSong}, {"LEVEL", kExpert}, {"TITLE", title}, {"TYPE", type}, {"MISSION", 11}, {"EVENT_ID", 5}};
    for (const char* table : {"master_title.json", "master_title_daily.json", "master_title_score_event.json",
                              "master_title_team_score_event.json"})
        ASSERT_TRUE(content->writeTable(table, json::array({row})));
    // Tables read earlier stay cached, so a title changed in mid-test would go unseen without
    // this.
    DataMaster::getInstance()->clearCache();
}

void PagesTest::writeBoth(const std::string& name, int width, int height) {
    writePicture(name, width, height);
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/" + name, width, height));
}

void PagesTest::openAfterGains(const std::string& event) {
    DataUser* user = DataUser::getInstance();
    // A copy, because the player's own list is emptied below. With no rewards left and the
    // tutorial over, the scene skips the missions page; otherwise the next event passes it.
    const RecordList rewards = user->liveGainMissionRewards;
    ASSERT_TRUE(start());
    user->liveGainMissionRewards.clear();
    scene->eventFromView("gotoResultMission", nullptr);
    if (scene->missionPage) scene->eventFromView("gotoResultGain", nullptr);
    // The rewards return before the last event, so the page it opens finds them.
    user->liveGainMissionRewards = rewards;
    scene->eventFromView(event, nullptr);
}

void PagesTest::tapEmpty() {
    tap(kEmptyX, kEmptyY);
    step(1);
}

int PagesTest::played(const std::string& effect) {
    const std::vector<std::string> all = playedEffects();
    return int(std::count(all.begin(), all.end(), effect));
}

bool PagesTest::shows(engine::Node* node, const std::string& picture) {
    return !testsupport::spritesOf(node, picture).empty();
}

}  // namespace resulttest
