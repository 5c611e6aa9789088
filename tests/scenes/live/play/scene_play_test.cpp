// The play through GameLiveScene with the headless engine and audio: the start caption's timing,
// an autoplay live to the end with the blocking layer, the failure's continue pop-up on the real
// player database, the autoplay switch's pause and resume, and the cut-in's real actions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/AppData.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "scenes/live/LiveFixture.h"
#include "support/Harness.h"

using nlohmann::json;

namespace {

// Time in these tests is a count of frames at 60 per second, advanced by hand with step, so limits
// and waits come out the same on each run.
class LivePlaySceneTest : public livetest::LiveTest {
protected:
    // Runs the live until it reaches the state (or the frame time runs out).
    bool runTo(GameLiveScene* live, int state, double seconds = 10.0) {
        // The state is checked before each step, so a live already in the wanted state advances no
        // frame. The default of 10.0 s allows 600 steps.
        for (int f = 0; f < int(seconds * 60.0) && live->liveState != state; ++f) step(1);
        return live->liveState == state;
    }
    // An ASSERT macro returns from the function without a value, which a function returning a
    // pointer can't do. EXPECT records a missed state, and the test then goes on with the live as
    // it stands.
    GameLiveScene* playing() {
        GameLiveScene* live = startLive();
        EXPECT_TRUE(runTo(live, LiveState::Playing));
        return live;
    }
    // Writes the same two weights for all 4 x 2 pairs of rarity and status, so the odds don't
    // depend on the cards in the party. Call it before the live starts. The cache is cleared so
    // that rows read earlier don't hide the new table.
    void writeWeights(int perfect, int great) {
        json ratio = json::array();
        for (int rare = 1; rare <= 4; ++rare)
            for (int status = 0; status <= 1; ++status)
                ratio.push_back({{"RARITY", rare}, {"STATUS", status}, {"PERFECT", perfect}, {"GREAT", great}});
        ASSERT_TRUE(content->writeTable("master_auto_ratio.json", ratio));
        DataMaster::getInstance()->clearCache();
    }
};

}  // namespace

TEST_F(LivePlaySceneTest, StartCaptionStartsTheSongAfterOnePointSevenSeconds) {
    GameLiveScene* live = startLive();
    ASSERT_TRUE(runTo(live, LiveState::StartAnimation));
    int frames = 0;
    while (live->liveState == LiveState::StartAnimation && frames < 200) {
        step(1);
        ++frames;
    }
    EXPECT_EQ(live->liveState, LiveState::Playing);
    // 1.7 s x 60 = 102 frames, with one frame allowed either way.
    EXPECT_NEAR(frames, 102, 1);
    EXPECT_FALSE(live->isFirstStart);
    EXPECT_NE(live->musicPlaybackId, -999);
    step(2);
    EXPECT_EQ(live->musicStartWait, 0);  // seen playing: charged
    EXPECT_GT(live->musicTime, 0.0f);
}

TEST_F(LivePlaySceneTest, AutoplayLiveEndsInFullComboAndTheLayerTakesEveryTouch) {
    // The switch and the weights must be stored before playing() creates the live. With only
    // PERFECT and GREAT weighted, each draw keeps the combo, so the full combo doesn't depend on
    // the random numbers.
    AppData::setInt("AUTOPLAY_SWITCH", 1);
    writeWeights(90, 10);
    GameLiveScene* live = playing();
    ASSERT_TRUE(live->isAutoplay);
    engine::Node* layer = live->getChildByTag(GameLiveScene::kAutoplayBlockTag);
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getLocalZOrder(), 10);
    EXPECT_TRUE(DataUser::getInstance()->isAutoPlay);

    // A finger in lane 3 reaches no lane.
    const engine::Vec2 lane3 = live->laneRects[3].origin;
    testsupport::touchBegin(lane3.x, lane3.y, 7);
    EXPECT_EQ(live->laneTapState[3], 0);
    testsupport::touchEnd(lane3.x, lane3.y, 7);

    ASSERT_TRUE(runTo(live, LiveState::FullComboAnimation, 15.0));
    EXPECT_EQ(live->judgeCount[2] + live->judgeCount[3] + live->judgeCount[4], 0);
    EXPECT_EQ(live->judgeCount[0] + live->judgeCount[1], 3);
    EXPECT_TRUE(DataUser::getInstance()->liveResult["isFullCombo"].asBool());
    // Full combo 1.7 s, then the clear caption's 2.5 s, then the reports.
    EXPECT_TRUE(runTo(live, LiveState::Reporting, 4.5));
    // The limit of 4.5 s is 270 frames, against 102 + 150 = 252 for the two captions.
    EXPECT_TRUE(live->getChildByTag(GameLiveScene::kResultOverlayTag));
}

TEST_F(LivePlaySceneTest, PauseButtonUnderTheAutoplayLayerPauses) {
    AppData::setInt("AUTOPLAY_SWITCH", 1);
    GameLiveScene* live = playing();
    const engine::Vec2 pause(live->pauseRect.getMidX(), live->pauseRect.getMidY());
    testsupport::tap(pause.x, pause.y, 3);
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    EXPECT_EQ(live->popupDescription["type"].asInt(), 12);
    EXPECT_EQ(live->popupDescription["message"].asString(), "曲名\nEXPERT");
}

TEST_F(LivePlaySceneTest, SwitchPausesAndResumesThroughTheStartCaption) {
    GameLiveScene* live = playing();
    step(30);
    // The switch pauses the live at once and schedules the resume 0.5 s, or 30 frames, later. The
    // checks after 29 and 31 frames enclose that moment.
    live->onChangeAutoplay(nullptr);
    EXPECT_TRUE(live->isAutoplay);
    EXPECT_EQ(AppData::getInt("AUTOPLAY_SWITCH"), 1);
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    step(29);
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    step(2);
    EXPECT_EQ(live->liveState, LiveState::StartAnimation);
    const float pausedAt = live->musicTime;
    EXPECT_TRUE(runTo(live, LiveState::Playing, 3.0));
    // The caption runs for about 102 frames, so a clock left running would be some 1.7 s ahead.
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(live->musicTime, pausedAt, 0.05f);  // resumed where it stopped
}

TEST_F(LivePlaySceneTest, FailureOpensTheContinuePopupAndGrantsTheItem) {
    GameLiveScene* live = playing();
    DataUser* user = DataUser::getInstance();
    // The item must be absent at the start, or the count of 3 at the end would not prove that the
    // failure granted it.
    ASSERT_TRUE(user->userItem_get(1001).empty());
    live->life = 1;
    // A MISS on the last point of life changes the state inside setJudge, before a frame runs. The
    // next frame starts the failure sequence and moves on to Waiting; 1 + 134 frames make the 2.25
    // s at which the pop-up opens.
    live->setJudge(4, 1, 1);
    EXPECT_EQ(live->liveState, LiveState::FailedAnimation);
    step(1);
    EXPECT_EQ(live->liveState, LiveState::Waiting);
    step(134);
    EXPECT_EQ(live->popupDescription["type"].asInt(), 17);
    EXPECT_EQ(live->popupDescription["message"].asString(),
              "エナジーが0になってしまいました。\nダイヤを20個使用して\nエナジー全快で再開しますか？");
    Record item = user->userItem_get(1001);
    ASSERT_FALSE(item.empty());
    EXPECT_EQ(item["ITEM_NUM"].asInt(), 3);
}

TEST_F(LivePlaySceneTest, CutInSidesFollowTheCardsActions) {
    GameLiveScene* live = playing();
    // Despite their names, these flags are true while a side is busy. Both are cleared so that two
    // cut-ins can start.
    live->isSkillCutInOff = live->isSkillCutInOff2 = false;
    const size_t children = live->getChildrenCount();
    live->showSkillEffect(0, 3, 0, 4);
    live->showSkillEffect(1, 4, 1, 1);
    live->showSkillEffect(2, 2, 2, 1);
    EXPECT_TRUE(live->isSkillCutInOff);
    EXPECT_TRUE(live->isSkillCutInOff2);
    // The last argument sets the number of pieces: 4 gives 12 and 1 gives 6. The third call adds
    // no child because both sides are taken.
    EXPECT_EQ(live->getChildrenCount(), children + 12 + 6);
    // The sides stay busy for 1.7 s: 101 frames are 1.683 s and 103 are 1.717 s.
    step(101);
    EXPECT_TRUE(live->isSkillCutInOff);
    step(2);
    EXPECT_FALSE(live->isSkillCutInOff);
    EXPECT_FALSE(live->isSkillCutInOff2);
    EXPECT_FLOAT_EQ(live->cutInCards[0]->getPositionX(), live->visibleSize.width * 1.5f);
    EXPECT_FLOAT_EQ(live->cutInCards[1]->getPositionX(), -live->visibleSize.width * 0.5f);
}
