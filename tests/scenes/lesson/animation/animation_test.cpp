// The lesson and evolve animation: the projects and the player's operations, the lesson's touch,
// caption and end, the evolve's frame-counted effects, its skip, the modes' cards, and one end.
#include <algorithm>

#include "data/user/DataUser.h"
#include "platform/FileUtils.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/anim/AnimPlayer.h"
#include "scenes/lesson/NodeGameLessonAnimation.h"
#include "scenes/lesson/NodeGameLessonResult.h"
#include "scenes/lesson/TrainingFixture.h"
#include "support/Harness.h"
#include "support/PlayerFrameFixture.h"
#include "support/TinyPng.h"

namespace lessontest {
namespace {

using engine::AnimResourceManager;
using records::intOf;

// Drives the animation panel frame by frame and reads its state number, the sounds, the scene's
// events and the animation manager's log between steps. start() puts the finished result into the
// shared user data, provides the animation projects and adds the panel, so a test calls it before
// stepping. A tap, a skip or the player's own end then leads the panel to its end, which reports
// endLessonAnimation to the recording scene. Frame counts within a test add up from start(), so
// changing one step shifts the checks after it.
class AnimationTest : public TrainingTest {
protected:
    // The working state of a finished lesson (mode 0) or evolve (1, 2), both projects on the device
    // and the animation of frames engine frames; the panel entered on the recording scene.
    NodeGameLessonAnimation* start(int mode, int frames) {
        // Master card 3 has rarity 1 + (3 - 1) % 4 = 3, so the frame pictures are the card_rare3
        // ones. A lesson gets STATUS 1 here to cover the evolved frame, while an evolve starts
        // from STATUS 0.
        du()->lessonBaseBefore = {{"CHARA_ID", masterCard(3)}, {"STATUS", mode == 0 ? 1 : 0}};
        du()->evolvePartner1 = {{"CHARA_ID", masterCard(3)}, {"STATUS", 0}};
        du()->evolvePartner2 = {{"CHARA_ID", masterCard(3)}, {"STATUS", 1}};
        du()->lessonResult = {{"CHARA_ID", masterCard(3)}, {"RESULT_TYPE", mode}};
        provideAnimationProjects(frames);
        // Events from before the panel would be counted by endCount(), so they are dropped before
        // it is created.
        layer->events.clear();
        NodeGameLessonAnimation* panel = NodeGameLessonAnimation::createWithParent(layer);
        layer->addChild(panel, 1);
        return panel;
    }
    int endCount() const {
        return static_cast<int>(std::count(layer->events.begin(), layer->events.end(), "endLessonAnimation"));
    }
    static size_t released() { return AnimResourceManager::getInstance()->log().count("removeAllData"); }
    engine::Node* resultPanel() const {
        for (engine::Node* child : layer->getChildren())
            if (child->getName() == "NodeGameLessonResult") return child;
        return nullptr;
    }
    static int played(const std::string& effect) {
        const auto effects = testsupport::PlayerFrameTest::playedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), effect));
    }
};

TEST_F(AnimationTest, LessonTapEndsThePlayerThenTheCaptionAndTheEndSixtyFramesLater) {
    NodeGameLessonAnimation* panel = start(0, 600);
    step(5);
    // The log is compared whole, so an extra or reordered call fails: the data is registered
    // first, then given to the player, then played.
    const auto calls = AnimResourceManager::getInstance()->log().names();
    EXPECT_EQ(calls, (std::vector<std::string>{"addData", "player.setData", "player.play"}));
    const auto add = AnimResourceManager::getInstance()->log().named("addData")[0];
    EXPECT_NE(add.args[0].asString().find("resource/ssbp/lesson/NewProject.ssbp"), std::string::npos);
    const auto play = AnimResourceManager::getInstance()->log().named("player.play")[0];
    EXPECT_EQ(play.args[1].asString(), "NewAnimation/anime_1");
    EXPECT_EQ(play.args[2].asInt(), 1);
    EXPECT_EQ(play.args[3].asInt(), 0);
    EXPECT_EQ(played("se_lesson_animation"), 1);
    EXPECT_EQ(panel->skipButton, nullptr) << "the lesson has no skip";
    EXPECT_TRUE(panel->fadeOutCards.empty());

    tap(300, 300);
    EXPECT_EQ(panel->animState, 1);
    EXPECT_EQ(panel->ssPlayer, nullptr);
    EXPECT_EQ(released(), 1u);
    step(1);
    EXPECT_EQ(panel->animState, 10);
    EXPECT_EQ(played("se_lesson_animation2"), 1);
    tap(300, 300);  // not in state 0: nothing
    // State 10 was reached one step ago; 59 more frames leave the panel one short of the sixty it
    // waits, and the next step ends it.
    step(59);
    EXPECT_EQ(endCount(), 0);
    EXPECT_EQ(resultPanel(), nullptr);
    step(1);
    EXPECT_EQ(endCount(), 1);
    ASSERT_NE(resultPanel(), nullptr);
    EXPECT_EQ(resultPanel()->getLocalZOrder(), 5);
    EXPECT_NE(dynamic_cast<NodeGameLessonResult*>(resultPanel()), nullptr);
    step(30);
    EXPECT_EQ(endCount(), 1) << "once";
    EXPECT_EQ(released(), 1u);
}

TEST_F(AnimationTest, LessonEndsWithThePlayerWhenNotTouched) {
    NodeGameLessonAnimation* panel = start(0, 90);
    step(89);
    EXPECT_EQ(panel->animState, 0);
    step(1);
    EXPECT_NE(panel->animState, 0) << "the player has ended";
    EXPECT_EQ(AnimResourceManager::getInstance()->log().count("player.stop"), 1u);
    // One frame more than sixty: the player's end may leave the panel in a state before the
    // caption, which takes a frame to reach 10 before the wait runs.
    step(61);
    EXPECT_EQ(endCount(), 1);
}

TEST_F(AnimationTest, EvolveCardsFadeAfterSixtyFramesAndTheEvolvedCardTurnsFiftyLater) {
    NodeGameLessonAnimation* panel = start(1, 300);
    ASSERT_EQ(panel->fadeOutCards.size(), 3u) << "the base and both partners";
    ASSERT_NE(panel->afterCard, nullptr);
    EXPECT_FALSE(panel->afterCard->isVisible());
    ASSERT_NE(panel->skipButton, nullptr);
    tap(300, 300);  // the evolve takes no touch
    EXPECT_EQ(panel->animState, 0);
    // This reaches frame 59. Frame 60 then moves the panel to state 10, frame 61 to 20 and, fifty
    // frames on, frame 111 to 30.
    step(59);
    EXPECT_EQ(panel->animState, 0);
    EXPECT_EQ(panel->fadeOutCards[0]->getOpacity(), 255) << "faded in";
    step(1);
    EXPECT_EQ(panel->animState, 10);
    step(1);
    EXPECT_EQ(panel->animState, 20);
    EXPECT_EQ(played("se_lecture_animation"), 1);
    step(49);
    EXPECT_EQ(panel->animState, 20);
    for (engine::Sprite* card : panel->fadeOutCards) EXPECT_EQ(card->getOpacity(), 0);
    EXPECT_FALSE(panel->afterCard->isVisible());
    step(1);
    EXPECT_EQ(panel->animState, 30);
    EXPECT_TRUE(panel->afterCard->isVisible());
    EXPECT_LT(panel->afterCard->getScaleX(), 0.1f) << "widening from nothing";
    stepSeconds(0.4);
    EXPECT_FLOAT_EQ(panel->afterCard->getScaleX(), 0.85f);
    // The flash: the plain frame gives way to the evolved one.
    EXPECT_FALSE(panel->afterCard->getChildByTag(NodeGameLessonAnimation::kAfterFrameTag)->isVisible());
    EXPECT_EQ(panel->afterCard->getChildrenCount(), 2u);
    EXPECT_EQ(endCount(), 0);

    // The player ends at frame 300; the panel ends with it, once.
    step(299 - 111 - 24);
    // 111 frames were stepped before the 0.4 seconds, which are 24 frames at 60 per second; with
    // the 164 just run the panel stands at frame 299.
    EXPECT_EQ(panel->animState, 30);
    step(2);
    EXPECT_EQ(panel->animState, 90);
    EXPECT_EQ(endCount(), 1);
    panel->onSkip(nullptr);  // too late: nothing more
    step(5);
    EXPECT_EQ(endCount(), 1);
    EXPECT_EQ(released(), 1u);
}

// Skipping during the first sixty frames releases the player at once but leaves the end to the
// next frame, where the panel goes from state 1 straight to 90.
TEST_F(AnimationTest, SkipBeforeTheWaitEndsOnTheNextFrameWithoutEffects) {
    NodeGameLessonAnimation* panel = start(1, 300);
    step(10);
    panel->onSkip(panel->skipButton);
    EXPECT_FALSE(panel->skipButton->isVisible());
    EXPECT_FALSE(panel->skipButton->isEnabled());
    EXPECT_EQ(panel->animState, 1);
    EXPECT_EQ(released(), 1u);
    step(1);
    EXPECT_EQ(endCount(), 1);
    EXPECT_EQ(panel->animState, 90);
    // 120 frames go past frame 111, by which an unskipped run has played its sound, faded the
    // cards and turned the evolved card, so a leftover effect would show here.
    step(120);
    EXPECT_EQ(played("se_lecture_animation"), 0);
    EXPECT_EQ(panel->evolveSeId, -1);
    EXPECT_FALSE(panel->afterCard->isVisible());
    EXPECT_EQ(panel->fadeOutCards[0]->getOpacity(), 255) << "the cards never fade";
    EXPECT_EQ(endCount(), 1);
    EXPECT_EQ(released(), 1u);
}

TEST_F(AnimationTest, FramesFollowTheStatusAndTheRarityUpEvolveShowsNoPartners) {
    auto* files = engine::FileUtils::getInstance();
    const std::string dir = files->getWritablePath() + "resource/image/chara/card640/";
    files->createDirectory(dir);
    // Both pictures are written because the checks compare resource names under this directory,
    // and the plain one must exist for its absence from the lesson to mean anything.
    ASSERT_TRUE(testsupport::writeTinyPng(dir + "card_rare3.png", 10, 14));
    ASSERT_TRUE(testsupport::writeTinyPng(dir + "card_rare3rev.png", 10, 14));

    // A lesson on an evolved card: its frame is the "rev" one.
    NodeGameLessonAnimation* lesson = start(0, 300);
    EXPECT_EQ(testsupport::spritesOf(lesson, dir + "card_rare3rev.png").size(), 1u);
    EXPECT_TRUE(testsupport::spritesOf(lesson, dir + "card_rare3.png").empty());
    lesson->removeFromParent();

    // A rarity-up evolve: the card before alone; the evolved card's frame plain and tagged 1.
    NodeGameLessonAnimation* panel = start(2, 300);
    // The user data still holds both partners from start(), so a count of one shows that mode 2
    // leaves them out rather than finding none.
    ASSERT_EQ(panel->fadeOutCards.size(), 1u);
    auto* plain = dynamic_cast<engine::Sprite*>(panel->afterCard->getChildByTag(NodeGameLessonAnimation::kAfterFrameTag));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getResourceName(), dir + "card_rare3.png");
}

}  // namespace
}  // namespace lessontest
