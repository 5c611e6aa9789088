#include <gtest/gtest.h>

#include "SdkTestDirs.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/anim/AnimPlayer.h"

using namespace engine;

namespace {

class AnimPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        AnimResourceManager::getInstance()->resetForTests();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        step(1);
        ssbp = dirs.asset("ssbp/gacha/NewProject.ssbp");
    }
    void TearDown() override {
        Director::getInstance()->reset();
        AnimResourceManager::getInstance()->resetForTests();
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(1.0f / 60.0f);
    }

    sdktest::TempDirs dirs;
    Scene* scene = nullptr;
    std::string ssbp;
};

TEST_F(AnimPlayerTest, EndCallbackAfterTheFramesHaveRunAndTheNodeMayRemoveItself) {
    dirs.asset("ssbp/gacha/NewProject.ssbp.anims.json", R"({"fps":30,"animations":{"NewAnimation/anime_1":30}})");
    auto* rm = AnimResourceManager::getInstance();
    EXPECT_EQ(rm->addData(ssbp, "", "", true), "NewProject");

    auto* node = AnimPlayerNode::create();
    scene->addChild(node, 1);
    AnimPlayer* player = node->getPlayer();
    ASSERT_TRUE(player->setData("NewProject"));
    int ends = 0;
    player->setPlayEndCallback([&](AnimPlayer* p) {
        ++ends;
        p->stop();
        node->removeFromParent();  // as the scenes do, inside the callback
        AnimResourceManager::getInstance()->removeAllData();
    });
    player->play("NewAnimation/anime_1", 1, 0);
    EXPECT_EQ(player->getFrameNo(), 0);
    EXPECT_EQ(ends, 0);

    step(2);
    EXPECT_EQ(player->getFrameNo(), 1);
    step(57);  // 59 frames: 0.983 s of a 1 s animation
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player->getFrameNo(), 29);
    step(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
    EXPECT_TRUE(rm->dataNames().empty());
    step(60);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimPlayerTest, UnknownAnimationEndsAtTheNextFrameNotInsidePlay) {
    auto* rm = AnimResourceManager::getInstance();
    EXPECT_EQ(rm->addData("ssbp/missing/NewProject.ssbp"), "");
    rm->addData(ssbp);
    auto* node = AnimPlayerNode::create();
    scene->addChild(node);
    int ends = 0;
    node->getPlayer()->setPlayEndCallback([&](AnimPlayer*) { ++ends; });
    node->getPlayer()->setData("NewProject");
    node->getPlayer()->play("NewAnimation/none", 1, 0);
    EXPECT_EQ(ends, 0);
    step(1);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimPlayerTest, LoopsAndPauseFollowTheTestLength) {
    auto* rm = AnimResourceManager::getInstance();
    rm->addData(ssbp);
    rm->defineAnimation("NewProject", "loop", 10, 60);
    auto* node = AnimPlayerNode::create();
    scene->addChild(node);
    AnimPlayer* p = node->getPlayer();
    int ends = 0;
    p->setPlayEndCallback([&](AnimPlayer*) { ++ends; });
    p->setData("NewProject");
    p->play("loop", 2, 5);  // 5 frames, then 10
    step(5);
    EXPECT_EQ(p->getLoopCount(), 1);
    EXPECT_EQ(p->getFrameNo(), 0);
    p->pause();
    step(30);
    EXPECT_EQ(p->getFrameNo(), 0);
    p->resume();
    step(9);
    EXPECT_EQ(ends, 0);
    step(1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p->isPlaying());
}

}  // namespace
