// The draw animation frame by frame: the opening and its sound, the friend-point short way, the
// stage of a card with a background, the card reveal's waits, skip and touch, and the
// sprite-animation data that every end of the opening removes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "GachaFixture.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/anim/AnimPlayer.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/gacha/GameGachaAnimationScene.h"

namespace gachatest {
namespace {

class AnimationTest : public GachaSceneTest {
protected:
    void SetUp() override {
        GachaSceneTest::SetUp();
        writeStandardGachas();
        writeFile(writableDir() + "resource/ssbp/gacha/NewProject.ssbp");
        // A one-second opening: 30 frames at 30 per second, each shown for two engine frames.
        engine::AnimResourceManager::getInstance()->defineAnimation("NewProject", "NewAnimation/anime_1", 30, 30);
        SceneRegistry::setStandIn("GameGachaResultScene");
        // The sounds that must play (a missing file plays nothing).
        for (const char* effect : {"se_gacha_premium1", "se_gacha_premium11", "se_gacha_other"})
            writeFile(assetsDir() + "sound/se/" + effect + ".mp3");
        writeFile(writableDir() + "resource/sound/system_voice/gacha/gacha_girl30.mp3");
        writeFile(writableDir() + "resource/sound/system_voice/gacha/gacha_girl30_2.mp3");
    }
    static void writeFile(const std::string& path) {
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/')));
        std::ofstream(path) << "mp3";
    }
    static Record cardRow(int id, int rare, bool isNew, const std::string& bg = "") {
        return {{"TYPE", 2}, {"ID", id}, {"USER_CHARA_ID", 1}, {"RARE", rare}, {"IS_NEW", isNew}, {"BG", bg}};
    }
    GameGachaAnimationScene* open(int gachaId, RecordList cards) {
        du()->selectedGachaId = gachaId;
        du()->gachaResultCards = std::move(cards);
        runScene(GameGachaAnimationScene::createScene());
        return dynamic_cast<GameGachaAnimationScene*>(running());
    }
    bool onResult() { return du()->currentSceneId == GachaDrawScene::kResultSceneId; }
    static bool played(const std::string& effect) {
        const std::vector<std::string> effects = playedEffects();
        return std::find(effects.begin(), effects.end(), effect) != effects.end();
    }
    static bool noProjectData() { return engine::AnimResourceManager::getInstance()->dataNames().empty(); }
    // Frames until the predicate holds (at most the limit); -1 when it never does.
    int framesUntil(const std::function<bool()>& pred, int limit = 600) {
        for (int f = 0; f <= limit; ++f) {
            if (pred()) return f;
            step(1);
        }
        return -1;
    }
};

TEST_F(AnimationTest, OpeningSoundStartsOnTheFrameThePlayerReportsFrameOne) {
    GameGachaAnimationScene* scene = open(kPremium, {cardRow(2001, 4, true)});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->openingSeName, "se_gacha_premium1");
    engine::AnimPlayer* player = scene->playerControl->getPlayer();
    while (player->getFrameNo() < 1) {
        EXPECT_FALSE(played("se_gacha_premium1"));
        step(1);
    }
    EXPECT_EQ(player->getFrameNo(), 1);
    EXPECT_TRUE(played("se_gacha_premium1")) << "on the very frame";
    EXPECT_NE(scene->openingSeId, -1);
    // It stops on the first frame of the card.
    ASSERT_GE(framesUntil([&] { return scene->stage == 2; }), 0);
    step(1);
    EXPECT_EQ(scene->openingSeId, -1);
    EXPECT_TRUE(noProjectData());

    // Skipped before frame 1: no opening sound at all; the first card follows.
    engine::AudioEngine::resetForTests();
    engine::AnimResourceManager::getInstance()->defineAnimation("NewProject", "NewAnimation/anime_1", 30, 30);
    scene = open(kPremium, {cardRow(2001, 4, true), cardRow(1201, 1, false)});
    EXPECT_EQ(scene->openingSeName, "se_gacha_premium11");
    scene->onSkip(nullptr);
    EXPECT_TRUE(noProjectData());
    EXPECT_EQ(scene->playerControl, nullptr);
    EXPECT_EQ(scene->stage, 2);
    EXPECT_EQ(scene->cardIndex, 0);
    step(120);
    EXPECT_FALSE(played("se_gacha_premium11"));
    EXPECT_TRUE(played("se_gacha_ur"));
}

TEST_F(AnimationTest, TheLastCardWaitsLongerAndLongerStillWhenNew) {
    struct Case {
        bool isNew;
        double wait;  // from the reveal to the result: 0.5 s of its entrance, then the waits
    } cases[] = {{false, 0.5 + 1.5}, {true, 0.5 + 1.5 + 2.4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isNew);
        du()->currentSceneId = 51;
        GameGachaAnimationScene* scene = open(kPremium, {cardRow(2001, 4, c.isNew, "0.0000000")});
        ASSERT_GE(framesUntil([&] { return scene->stage != 0; }), 0);
        EXPECT_EQ(scene->stage, 2) << "\"0.0000000\" is no background";
        EXPECT_TRUE(scene->isLastCard);
        const int frames = framesUntil([&] { return onResult(); });
        EXPECT_NEAR(frames / 60.0, c.wait, 0.05);
        EXPECT_TRUE(noProjectData());
    }

    // Two cards: the first, not the last, waits 0.5 s and 0.8 s.
    du()->currentSceneId = 51;
    GameGachaAnimationScene* scene = open(kPremium, {cardRow(2001, 4, true), cardRow(1201, 1, false)});
    scene->onSkip(nullptr);
    EXPECT_FALSE(scene->isLastCard);
    const int frames = framesUntil([&] { return scene->cardIndex == 1; });
    EXPECT_NEAR(frames / 60.0, 0.5 + 0.5 + 0.8, 0.05);
    EXPECT_TRUE(scene->isLastCard);
}

TEST_F(AnimationTest, StageOfACardWithABackgroundAndATouchThatEndsIt) {
    GameGachaAnimationScene* scene = open(kPremium, {cardRow(2001, 4, false, "bg_stage")});
    scene->onSkip(nullptr);
    EXPECT_EQ(scene->stage, 1);
    ASSERT_NE(scene->stageLayer, nullptr);
    stepSeconds(1.0);  // past the fade-in: the voice plays
    const int voice = Manager::getCurrentVoiceId();
    const std::string voicePath = engine::AudioEngine::pathOf(voice);
    EXPECT_NE(voicePath.find("gacha/gacha_girl30"), std::string::npos) << voicePath;

    tap(100, 100);
    EXPECT_EQ(scene->stage, 2);
    EXPECT_EQ(scene->cardIndex, 0) << "the same card";
    EXPECT_EQ(scene->stageLayer, nullptr);
    EXPECT_TRUE(engine::AudioEngine::pathOf(voice).empty()) << "the voice stopped";
    // The stage's own hand-over never comes back for it.
    for (int f = 0; f < 60 * 5 && !onResult(); ++f) {
        step(1);
        EXPECT_NE(scene->stage, 1);
    }
    EXPECT_TRUE(onResult());

    // Without a touch the stage lasts 4.3 s.
    du()->currentSceneId = 51;
    scene = open(kPremium, {cardRow(2001, 4, false, "bg_stage")});
    scene->onSkip(nullptr);
    const int frames = framesUntil([&] { return scene->stage == 2; });
    EXPECT_NEAR(frames / 60.0, 4.3, 0.05);
    // Skip during a card: straight to the result.
    scene->onSkip(nullptr);
    EXPECT_TRUE(onResult());
}

TEST_F(AnimationTest, FriendPointDrawGoesToTheResultAfterTheOpening) {
    GameGachaAnimationScene* scene = open(kFriend, {cardRow(1201, 1, true), cardRow(1305, 2, true)});
    EXPECT_EQ(scene->openingSeName, "se_gacha_other");
    const int frames = framesUntil([&] { return onResult(); });
    EXPECT_NEAR(frames / 60.0, 1.0, 0.05);
    EXPECT_EQ(scene->stage, 0) << "no card is revealed";
    EXPECT_TRUE(noProjectData());

    du()->currentSceneId = 51;
    scene = open(kFriend, {cardRow(1201, 1, true)});
    scene->onSkip(nullptr);
    EXPECT_TRUE(onResult());
    EXPECT_TRUE(noProjectData());

    // No cards at all: the result as soon as the opening ends.
    du()->currentSceneId = 51;
    scene = open(kPremium, {});
    scene->onSkip(nullptr);
    EXPECT_TRUE(onResult());
}

}  // namespace
}  // namespace gachatest
