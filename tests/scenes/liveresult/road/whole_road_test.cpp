// The whole road of a live: the live select's song start, a short chart played by autoplay through
// the live scene, its reports answered by the loopback game server, then the live result's score
// page, gains page (its star-point question answered yes) and affection page, and back to the live
// select. The guest and team steps between the song start and the live are the least forms a later
// step completes: the test picks their guest and goes on from them as the player would.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "scenes/liveresult/LiveResultFixture.h"
#include "scenes/liveresult/NodeGameLiveResultGain.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/NodeGameLiveResultScore.h"
#include "scenes/liveselect/GameLiveSelectScene.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeGameLiveUnitSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"
#include "support/LiveContent.h"
#include "support/ServerInfo.h"
#include "widgets/NodeCommonCustomLabel.h"

using nlohmann::json;

namespace resulttest {
namespace {

class WholeRoadTest : public LiveResultTest {
protected:
    void SetUp() override {
        LiveResultTest::SetUp();
        SceneRegistry::set("GameLiveSelectScene", &GameLiveSelectScene::createScene);
        ASSERT_TRUE(testsupport::live::writeContent(*content, assetsDir(), writableDir()));
        testsupport::live::setUpPlayer();
        // No mission within the live's reach; 30 star points for any score.
        json mission = {{"ID", 11}};
        for (const char* kind : {"SCORE", "COMBO", "PLAY"})
            for (const char* rank : {"C", "B", "A", "S"}) mission[std::string("MISSION_") + kind + "_" + rank] = 99999999;
        ASSERT_TRUE(content->writeTable("master_mission.json", json::array({mission})));
        json low = json::object(), high = json::object();
        for (const char* level : {"_EASY", "_NORMAL", "_HARD", "_EXPERT", ""}) {
            low[std::string("SCORE") + level] = 0;
            low[std::string("POINT") + level] = 0;
            high[std::string("SCORE") + level] = 99999999;
            high[std::string("POINT") + level] = 30;
        }
        ASSERT_TRUE(content->writeTable("master_cheer_reward_score.json", json::array({low, high})));
        DataMaster::getInstance()->clearCache();

        testsupport::answerUpToDateServerInfo(server, writableDir());  // the live select's check

        // The player: stamina for the song, a guest who is no friend, autoplay on.
        DataUser* user = DataUser::getInstance();
        user->setUserRankData();
        user->userStamina = 30;
        user->userStaminaMax = 40;
        user->musicSelectVisited = true;
        user->selectedGuestData = {{"USER_ID", "guest-9"}, {"USER_NAME", "GUEST"}, {"USER_RANK", 12},
                                   {"IS_FRIEND", "0"},     {"LEADER_CHARA_ID", 1003}, {"LEADER_CHARA_LV", 20}};
        user->selectedBoostItemId = 0;
        user->liveEventType = 0;
        user->liveEventDetailId = 0;
        user->scoreEventStaminaKeisu = 1.0f;
        user->scoreEventItemKeisu = 1.0f;
        user->isCheckPlay = false;
        user->isCoopEventLive = false;
        user->coopEventSentStatus = 0;
        user->liveResult = Record();
        AppData::setInt("AUTOPLAY_SWITCH", 1);

        for (const char* path : {"/api/v1/user/update2/", "/api/v1/music/send/", "/api/v1/user/profupdate/",
                                 "/api/v1/music/migrate/", "/api/v1/user/party/"})
            server.replyJson(path, R"({"status":"OK"})");
        replySummaryOk();
    }
};

TEST_F(WholeRoadTest, AnAutoplayLiveLeadsThroughScoreGainsAndAffectionBackToTheLiveSelect) {
    DataUser* user = DataUser::getInstance();
    Manager::gotoScene(10, 0);
    GameLiveSelectScene* select = nullptr;
    ASSERT_TRUE(runUntil([&select] {
        return (select = dynamic_cast<GameLiveSelectScene*>(SceneRegistry::runningMainLayer())) != nullptr;
    }));
    ASSERT_TRUE(runUntil([select] {
        NodeGameLiveMusicSelect* songs = select->songSelectPanel.get();
        return songs && songs->musicSelector && songs->musicSelector->canAction() && !songs->isAnimating;
    }));
    NodeGameLiveMusicSelect* songs = select->songSelectPanel.get();
    ASSERT_EQ(songs->musicSelector->musicId, testsupport::live::kSong);
    songs->currentDifficulty = testsupport::live::kDifficulty;
    songs->eventFromView("onDiscTap", nullptr);
    EXPECT_EQ(user->selectedMusicResName, "song01");
    EXPECT_EQ(user->selectedDifficulty, testsupport::live::kDifficulty);
    ASSERT_TRUE(runUntil([select] { return select->guestSelectPanel.get() != nullptr; }));
    // The guest chosen (the working state above), the team confirmed.
    select->eventFromView("gotoUnitSelect", nullptr);
    auto* team = dynamic_cast<NodeGameLiveUnitSelect*>(select->unitConfirmPanel.get());
    ASSERT_NE(team, nullptr);
    // The start waits for the panel's slide-in.
    ASSERT_TRUE(runUntil([team] { return !team->isAnimating; }));
    team->gotoLiveDone();
    ASSERT_TRUE(runUntil([user] { return user->currentSceneId == 20; }));
    ASSERT_TRUE(runUntil([user] { return user->currentSceneId == 30; }, 40.0));
    step(1);
    scene = dynamic_cast<GameLiveResultScene*>(SceneRegistry::runningMainLayer());
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(user->isAutoPlay);
    EXPECT_TRUE(user->liveGainMissionRewards.empty());
    EXPECT_EQ(user->liveStarPoint, 30);

    // The score page counts up to what the live wrote.
    NodeGameLiveResultScore* score = scene->scorePage;
    ASSERT_NE(score, nullptr);
    const Record& result = user->liveResult;
    const int written[7] = {records::intOf(result, "perfectCount"), records::intOf(result, "greatCount"),
                            records::intOf(result, "goodCount"),    records::intOf(result, "badCount"),
                            records::intOf(result, "missCount"),    records::intOf(result, "combo"),
                            records::intOf(result, "score")};
    EXPECT_EQ(written[0] + written[1] + written[2] + written[3] + written[4], 3);
    EXPECT_GE(written[5], 1);
    EXPECT_GT(written[6], 0);
    ASSERT_TRUE(runUntil([score] { return score->okMenu != nullptr; }, 20.0));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(score->countLabels[size_t(i)]->currentValue, written[i]) << i;
    tap(998, 54);

    // No mission reward: the gains page comes next; its OK asks about the undistributed points.
    NodeGameLiveResultGain* gains = scene->gainPage;
    ASSERT_NE(gains, nullptr);
    EXPECT_EQ(scene->missionPage, nullptr);
    ASSERT_TRUE(runUntil([gains] { return gains->okMenu != nullptr; }, 30.0));
    EXPECT_EQ(server.requestCount(kSummaryPath), 1u);
    tapOk();
    EXPECT_EQ(popupTitle(), "振り分けしていません");
    tapPopupAnswer(true);
    step(15);
    EXPECT_EQ(scene->gainPage, nullptr);

    NodeGameLiveResultLove* love = scene->lovePage;
    ASSERT_NE(love, nullptr);
    EXPECT_NE(love->friendRequestMenu, nullptr);
    ASSERT_TRUE(runUntil([love] { return love->pageState == 999; }, 20.0));
    tap(998, 54);
    scene = nullptr;  // the scene goes with the switch
    ASSERT_TRUE(runUntil([user] { return user->currentSceneId == 10; }));
    EXPECT_TRUE(runUntil([] { return dynamic_cast<GameLiveSelectScene*>(SceneRegistry::runningMainLayer()) != nullptr; }));
}

}  // namespace
}  // namespace resulttest
