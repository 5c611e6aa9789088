// The exchange animation frame by frame and the result panel it hands over to.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ExchangeFixture.h"
#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "platform/FileUtils.h"
#include "platform/Label.h"
#include "platform/Particle.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/exchange/GameExchangeScene.h"
#include "scenes/exchange/NodeGameExchangeAnimation.h"
#include "scenes/exchange/NodeGameExchangeResult.h"
#include "support/Harness.h"

namespace {

using namespace exchangetest;
using records::intOf;

// Every node under the root of the type, depth first.
template <class T>
void collect(engine::Node* root, std::vector<T*>& out) {
    // A null root adds nothing to the list, so a caller can search below a pointer that may be
    // empty.
    if (!root) return;
    // The root itself is tested as well, and the cast also accepts classes derived from T.
    if (auto* t = dynamic_cast<T*>(root)) out.push_back(t);
    for (engine::Node* child : root->getChildren()) collect(child, out);
}

// Adds the files that the animation and the result panel load, and puts an exchange's outcome
// straight into DataUser, so no exchange has to be played first. Call leaveExchange before
// startAnimation, because the scene is asked for the animation as soon as it is open.
class AnimationTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // The two particle descriptions are minimal: a duration of 0.5 and at most 10 particles.
        for (const char* plist : {"particle/exchange_effect1.plist", "particle/game_score.plist"}) {
            std::filesystem::path p(assetsDir() + plist);
            std::filesystem::create_directories(p.parent_path());
            ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(
                {{"duration", engine::Value(0.5)}, {"maxParticles", engine::Value(10)}}, p.string()));
        }
        std::string music = Manager::getPathServerImage("sound/bgm/bgm_exchange.mp3");
        // A path that does not begin with a slash is taken as relative to the assets directory.
        if (music.empty() || music[0] != '/') music = assetsDir() + music;
        std::filesystem::create_directories(std::filesystem::path(music).parent_path());
        // The three letters only make the file exist; it holds no playable audio. The temporary
        // stream closes at the end of the statement, so the file is complete before a scene opens.
        std::ofstream(music) << "mp3";
        for (const char* frame : {"image/chara/card640/card_rare4.png", "image/chara/card640/card_rare4rev.png"})
            writeButton(frame, 640, 900);
    }

    // The working state an exchange leaves: the new card 1203 and the given-up cards.
    void leaveExchange(const std::vector<std::pair<int, int>>& used) {
        // The master columns of card 1203 with an owned card's ID on top. The card goes only into
        // the working state here, not into the player's owned cards.
        Record card = DataMaster::getInstance()->getInitialCharaData(1203, 0);
        card["ID"] = 50;
        du()->exchangeResultChara = card;
        // Emptied first, so a second call replaces the given-up cards and does not add to them. A
        // status of 1 marks an evolved card.
        du()->exchangeUsedCharas.clear();
        for (const auto& [charaId, status] : used)
            du()->exchangeUsedCharas.push_back({{"CHARA_ID", charaId}, {"STATUS", status}, {"REASON_ID", 5}});
    }

    // Returns null when the scene did not open. No frame is stepped after the event, so the tests
    // can count frames from the animation's start.
    NodeGameExchangeAnimation* startAnimation() {
        scene = openScene();
        if (!scene) return nullptr;
        scene->eventFromView("gotoExchangeAnimation", nullptr);
        return scene->animation;
    }

    // The given-up cards' pictures in order (the stage's pictures after the obtained one).
    std::vector<engine::Sprite*> materialPictures(NodeGameExchangeAnimation* a) {
        std::vector<engine::Sprite*> out;
        // The layer is filtered by type and by z-order 2, with the obtained card's picture left
        // out; the child order is kept, so index k matches entry k of exchangeUsedCharas.
        for (engine::Node* child : a->contentLayer->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s != a->resultPicture && child->getLocalZOrder() == 2)
                out.push_back(s);
        return out;
    }

    static int count(const std::vector<std::string>& v, const std::string& x) {
        return static_cast<int>(std::count(v.begin(), v.end(), x));
    }

    static std::vector<std::string> particleFiles(engine::Node* root) {
        std::vector<engine::ParticleSystem*> systems;
        collect(root, systems);
        std::vector<std::string> files;
        for (auto* p : systems) files.push_back(p->getFileName());
        return files;
    }

    // Set by startAnimation and showResult, null before either has run.
    GameExchangeScene* scene = nullptr;
};

TEST_F(AnimationTest, MaterialSlotsFollowTheWideAndTheNarrowTable) {
    // Even k lie in the row at y 445, odd k 100 further right at y 215. Three cards start at x 315
    // with 400 between pairs, so k = 2 gives 715. Five and seven start at 225 with 340 between
    // pairs, so k = 4 gives 225 + 2 * 340 = 905 and k = 6 gives 1245.
    struct Case {
        int n;
        std::vector<engine::Vec2> places;
    } cases[] = {
        {3, {{315, 445}, {415, 215}, {715, 445}}},
        {5, {{225, 445}, {325, 215}, {565, 445}, {665, 215}, {905, 445}}},
        {7, {{225, 445}, {325, 215}, {565, 445}, {665, 215}, {905, 445}, {1005, 215}, {1245, 445}}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < c.n; ++k) EXPECT_EQ(NodeGameExchangeAnimation::materialSlot(k, c.n), c.places[k]) << c.n;

    // Card 101 is given up twice, once evolved. Each entry must get its own picture, so three are
    // expected.
    leaveExchange({{101, 0}, {101, 1}, {305, 0}});
    NodeGameExchangeAnimation* a = startAnimation();
    ASSERT_NE(a, nullptr);
    step(1);
    const auto pictures = materialPictures(a);
    ASSERT_EQ(pictures.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(pictures[k]->getPosition(), cases[0].places[k]);
}

// Frames are counted from the start of the animation: nothing is revealed at 89, the card shows at
// 90, the ending state begins by 91, and the node is gone at 91 + 360 = 451. Any extra step put in
// between shifts every later check.
TEST_F(AnimationTest, RunsItsSequenceFrameByFrameAndHandsOverToTheResult) {
    leaveExchange({{101, 0}, {101, 1}, {305, 0}});
    NodeGameExchangeAnimation* a = startAnimation();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "") << "the music stops on entry";
    EXPECT_FALSE(scene->getChildByTag(OverlayTag::kHeader)->isVisible());
    EXPECT_FALSE(scene->getChildByTag(OverlayTag::kHomeButton)->isVisible());

    // An evolved given-up card carries the "rev" frame; the obtained card the plain one.
    const auto pictures = materialPictures(a);
    ASSERT_EQ(pictures.size(), 3u);
    auto frameOf = [](engine::Node* picture) {
        // The frame is expected as the picture's first child. If that child is not a sprite the
        // name comes back empty, and the searches below fail without a crash.
        auto* frame = dynamic_cast<engine::Sprite*>(picture->getChildren().at(0));
        return frame ? frame->getResourceName() : std::string();
    };
    // The two names cannot be mistaken for each other: "card_rare4.png" has a dot after the 4, so
    // it is not contained in "card_rare4rev.png".
    EXPECT_NE(frameOf(pictures[1]).find("card_rare4rev.png"), std::string::npos) << frameOf(pictures[1]);
    EXPECT_NE(frameOf(pictures[0]).find("card_rare4.png"), std::string::npos) << frameOf(pictures[0]);
    EXPECT_NE(frameOf(a->resultPicture).find("card_rare4.png"), std::string::npos);

    // The log of played effects keeps growing, so its length is noted here to leave out the sounds
    // made while the scene opened.
    const size_t soundsBefore = playedEffects().size();
    step(89);
    EXPECT_FALSE(a->resultPicture->isVisible());
    EXPECT_EQ(a->state, NodeGameExchangeAnimation::kStateRunning);
    // Taps change nothing.
    testsupport::tap(568, 320);
    // If a tap skipped or delayed the sequence, the exact frame counts that follow would no longer
    // hold.
    testsupport::tap(1000, 50);
    step(1);  // frame 90: 1.5 s
    EXPECT_TRUE(a->resultPicture->isVisible());
    EXPECT_EQ(count(particleFiles(a), "particle/exchange_effect1.plist"), 1);
    for (engine::Sprite* p : pictures) EXPECT_FALSE(p->isVisible());
    std::vector<std::string> sounds = playedEffects();
    sounds.erase(sounds.begin(), sounds.begin() + static_cast<long>(soundsBefore));
    EXPECT_EQ(count(sounds, "se_exchange_1"), 1) << "the last card only";
    EXPECT_EQ(count(sounds, "se_exchange_2"), 1);

    step(1);
    // This has to stop the test on failure, because the 360 frames below are counted from here.
    ASSERT_EQ(a->state, NodeGameExchangeAnimation::kStateEnding);
    // 359 frames and then one more pin the hand-over to a single frame, neither earlier nor later.
    step(359);
    EXPECT_NE(scene->animation, nullptr);
    step(1);  // 360 frames after state 1
    // Asked through the scene's pointer and not through a, since the node has just been taken
    // away.
    EXPECT_EQ(scene->animation, nullptr) << "the scene removed it";
    std::vector<NodeGameExchangeResult*> results;
    collect(scene, results);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->getLocalZOrder(), 5);
    EXPECT_EQ(playedEffects().back(), "se_btn_positive");
    sounds = playedEffects();
    // Counted over the whole log, so opening the scene must not have played this sound either.
    EXPECT_EQ(count(sounds, "se_exchange_3"), 1);
}

// With no given-up card the reveal at frame 90 does not happen. The state moves on only at frame
// 300, and the obtained card's picture is still hidden then.
TEST_F(AnimationTest, WithoutMaterialsTheFallbackEndsTheFirstState) {
    leaveExchange({});
    NodeGameExchangeAnimation* a = startAnimation();
    ASSERT_NE(a, nullptr);
    step(299);
    EXPECT_EQ(a->state, NodeGameExchangeAnimation::kStateRunning);
    step(1);
    EXPECT_EQ(a->state, NodeGameExchangeAnimation::kStateRevealed);
    EXPECT_FALSE(a->resultPicture->isVisible());
}

class ResultTest : public AnimationTest {
protected:
    // Puts the panel on an open exchange scene without the animation, at the z-order 5 it has
    // after a real hand-over. The given columns go on last and so override the master columns and
    // the ID.
    NodeGameExchangeResult* showResult(int charaId, const Record& columns = {}) {
        scene = openScene();
        if (!scene) return nullptr;
        Record card = DataMaster::getInstance()->getInitialCharaData(charaId, 0);
        card["ID"] = 50;
        for (const auto& [key, value] : columns) card[key] = value;
        du()->exchangeResultChara = card;
        // The music is paused and the flag cleared before the panel is created, so a test that
        // later finds both set knows that the panel did it.
        Manager::pauseBGM();
        AppData::setBool("NOT_SHOW_EXCHANGE_INFO", false);
        auto* result = NodeGameExchangeResult::createWithParent(scene);
        scene->addChild(result, 5);
        step(2);
        return result;
    }
};

TEST_F(ResultTest, ShowsTheNewCardOnceWithItsSkillLine) {
    NodeGameExchangeResult* r = showResult(1203);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->levelLabel->getString(), "1");
    // The numbers follow from the fixture's tables: rarity 4 has a maximum level of 20 * 4 = 80,
    // and the affection cap is 50. The three skill labels read together as one text,
    // "スキル（Lv.1/10)".
    EXPECT_EQ(r->maxLevelLabel->getString(), "/80");
    EXPECT_EQ(r->expBar->getTextureRect().size.width, 0.0f);
    EXPECT_EQ(r->loveLabel->getString(), "0/50");
    EXPECT_EQ(r->loveBar->getTextureRect().size.width, 0.0f);
    EXPECT_EQ(r->statLabels[0]->getString(), "300");  // LIFE
    EXPECT_EQ(r->statLabels[1]->getString(), "50");   // PERFORM
    EXPECT_EQ(r->skillNameLabel->getString(), "スキル（Lv.");
    EXPECT_EQ(r->skillLevelLabel->getString(), "1");
    EXPECT_EQ(r->skillMaxLabel->getString(), "/10)");
    EXPECT_EQ(r->skillDetailLabel->getString(), "説明1");
    EXPECT_EQ(r->captainNameLabel->getString(), "リーダー");
    EXPECT_EQ(AppData::getString("SAVED_KEY_CURRENT_BGM"), "bgm_exchange");
    bool looping = false;
    // The playing track is found by its path. looping stays false when no such track is active, so
    // the check below covers both playing and repeating.
    for (int id : engine::AudioEngine::activeIds())
        if (engine::AudioEngine::pathOf(id).find("bgm_exchange") != std::string::npos) looping = engine::AudioEngine::isLoop(id);
    EXPECT_TRUE(looping);
    EXPECT_TRUE(AppData::getBool("NOT_SHOW_EXCHANGE_INFO"));

    // Nothing counts up: a later frame shows the same.
    step(60);
    EXPECT_EQ(r->levelLabel->getString(), "1");
}

TEST_F(ResultTest, ACardWithoutSkillReadsNone) {
    NodeGameExchangeResult* r = showResult(1205);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->skillNameLabel->getString(), "なし");
    EXPECT_EQ(r->skillLevelLabel->getString(), "");
    EXPECT_EQ(r->skillDetailLabel->getString(), "");
}

TEST_F(ResultTest, BarsWithoutAMeasureAreFull) {
    // A level with no master level row (91) and an affection cap of 0 that the affection is not at.
    struct Case {
        int value, measure;
        bool atCap;
        float width;
    } cases[] = {{0, 41, false, 0.0f}, {20, 40, false, 75.0f}, {5, 0, false, 150.0f}, {7, 7, true, 150.0f}};
    for (const Case& c : cases) EXPECT_EQ(NodeGameExchangeResult::barWidth(c.value, c.measure, c.atCap), c.width);

    // The level table ends at 90, so level 91 finds no row and the 30 experience points have
    // nothing to be measured against.
    NodeGameExchangeResult* r = showResult(1203, {{"LEVEL", 91}, {"LEVEL_EXP", 30}, {"STATUS", 0}});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->expBar->getTextureRect().size.width, 150.0f);
}

TEST_F(ResultTest, ItsExitsLeaveForTheTeamViewOrAFreshExchange) {
    struct Case {
        const char* button;
        const char* sceneName;
    } cases[] = {{"image/exchange/btn_team_set.png", "GameLessonTopScene"}, {"image/system/btn_ok.png", "GameExchangeScene"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        showResult(1203);
        // Taken after showResult, because the second exit leads to a scene of the same name; only
        // the changed pointer tells the fresh one from the old.
        Base* before = running();
        ASSERT_TRUE(tapShown(c.button));
        ASSERT_TRUE(testsupport::runUntil([&] { return running() && running() != before; }));
        EXPECT_EQ(running()->getName(), c.sceneName);
        settle();  // the scene's own requests are answered before the next case
        step(15);
    }
}

}  // namespace
