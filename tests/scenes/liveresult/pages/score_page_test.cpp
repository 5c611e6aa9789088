// The score page: the seven count-ups and the OK button after the last of them, the marks and the
// rank badge with their sounds, the song panel's title and autoplay mark, the high score's digits
// and the tutorial's message before the missions page.
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "widgets/WidgetPictures.h"
#include "scenes/liveresult/NodeGameLiveResultMission.h"
#include "scenes/liveresult/NodeGameLiveResultScore.h"
#include "scenes/liveresult/pages/PagesFixture.h"
#include "support/PlayerFrameFixture.h"
#include "widgets/NodeCommonCustomLabel.h"

namespace resulttest {
namespace {

// Adds the score page's own pictures to the common content. A test records a result first and
// starts the page afterwards, as the page counts up to the values it finds.
class ScorePageTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        for (const char* picture : {"image/live/txt_fullcombo.png", "image/live/txt_highscore.png",
                                    "image/live/img_sparkle.png", "image/live/img_badge_s.png", "image/btn_dmy.png",
                                    "image/live/icon_auto_on.png", "image/live/icon_auto_off.png"})
            writePicture(picture, 100, 40);
    }
    // The five judgement counts stay fixed, so a test varies only what it is about: score, combo,
    // rank, the two marks and the old high score.
    void record(int score, int combo, int rank, bool fullCombo, bool highScore, int high = 0) {
        setResult({{"perfectCount", 12}, {"greatCount", 3}, {"goodCount", 2}, {"badCount", 1}, {"missCount", 0},
                   {"combo", combo}, {"score", score}, {"rank", rank}, {"highScore", high},
                   {"isFullCombo", fullCombo}, {"isHighScore", highScore}});
    }
    // Gives null when the scene does not start, so callers assert on the pointer before using it.
    NodeGameLiveResultScore* startPage() { return start() ? scene->scorePage : nullptr; }
    // Frames until the OK button is there.
    bool runToOk(NodeGameLiveResultScore* page) {
        return runUntil([page] { return page->okMenu != nullptr; }, 20.0);
    }
    // Counts the menus directly on the base layer and not just okMenu, because a second button
    // would replace that pointer and go unnoticed.
    static int okButtons(NodeGameLiveResultScore* page) {
        int menus = 0;
        for (engine::Node* child : page->baseLayer->getChildren()) menus += dynamic_cast<engine::Menu*>(child) != nullptr;
        return menus;
    }
};

TEST_F(ScorePageTest, OkComesOnceAfterTheLastCountUpAndSendsTheMissionsStepWithoutASlide) {
    // The large score against a combo of 5 keeps the two endings well apart, which the order check
    // below needs.
    record(9999999, 5, 3, false, false);
    // One reward is enough to keep the scene from skipping the missions page.
    DataUser::getInstance()->liveGainMissionRewards = {{{"itemId", 1}, {"itemCount", 100}, {"title", "SCORE C報酬"}}};
    NodeGameLiveResultScore* page = startPage();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->countLabels.size(), 7u);
    int comboEnded = 0, scoreEnded = 0, allEndedFrame = 0, okFrame = 0;
    // Each variable keeps the first frame in which its event was seen, and 0 means not yet. The
    // loop ends with the button, or after 400 frames without one.
    for (int frame = 1; frame <= 400 && !okFrame; ++frame) {
        step(1);
        bool allEnded = true;
        for (NodeCommonCustomLabel* label : page->countLabels) allEnded = allEnded && label->isEnd();
        if (!comboEnded && page->comboLabel->isEnd()) comboEnded = frame;
        if (!scoreEnded && page->scoreLabel->isEnd()) scoreEnded = frame;
        if (!allEndedFrame && allEnded) allEndedFrame = frame;
        if (page->okMenu) okFrame = frame;
    }
    ASSERT_GT(okFrame, 0);
    EXPECT_LT(comboEnded, scoreEnded);  // the combo starts last but the big score ends last
    EXPECT_EQ(allEndedFrame, scoreEnded);
    // The page's frame step sees the labels' last step in that frame or the next.
    EXPECT_GE(okFrame, allEndedFrame);
    EXPECT_LE(okFrame, allEndedFrame + 1);
    EXPECT_EQ(page->step, 999);
    engine::MenuItem* ok = widgetpictures::buttonOf(page->okMenu, NodeGameLiveResultScore::kOkItemTag);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(shows(ok, "image/live/btn_ok.png"));
    // Sixty more frames give a repeated last step the time to add a second button.
    step(60);
    EXPECT_EQ(okButtons(page), 1);

    // The position is taken before the tap, so that any slide in the 30 frames after it would show
    // as a difference.
    const engine::Vec2 framePlace = page->scoreFrame->getPosition();
    tap(998, 54);
    EXPECT_EQ(played("se_btn_positive"), 1);
    EXPECT_EQ(page->step, -1);
    ASSERT_NE(scene->missionPage, nullptr);  // at once, no slide
    step(30);
    EXPECT_EQ(scene->scorePage, page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->scoreFrame->getPosition(), framePlace);
}

TEST_F(ScorePageTest, MarksAndBadgeShowOnceEachWithTheirSounds) {
    struct Case {
        int rank;
        bool fullCombo;
        bool highScore;
        const char* rankSound;
    };
    // Rank 4 plays the S sound and rank 1 the C sound, while rank 0 has neither badge nor sparkle
    // nor sound. The third case has the high score alone, so one mark must show without the other.
    for (const Case& c : {Case{4, true, true, "se_game_s"}, Case{0, false, false, ""}, Case{1, false, true, "se_game_c"}}) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank);
        // played() counts over the whole log, so a sound left from the round before would be
        // counted again.
        engine::AudioEngine::log().clear();
        record(120, 40, c.rank, c.fullCombo, c.highScore);
        NodeGameLiveResultScore* page = startPage();
        ASSERT_NE(page, nullptr);
        int highShown = 0, fullShown = 0;
        for (int frame = 1; frame <= 400; ++frame) {
            step(1);
            if (!highShown && page->highScoreMark->isVisible()) highShown = frame;
            if (!fullShown && page->fullComboMark->isVisible()) fullShown = frame;
        }
        // Both marks share one sound, so it is played twice in the first case, not at all in the
        // second and once in the third.
        EXPECT_EQ(played("se_highscore_fullcombo"), int(c.fullCombo) + int(c.highScore));
        // A frame number still at 0 means that the mark was never visible in the 400 frames.
        EXPECT_EQ(highShown > 0, c.highScore);
        EXPECT_EQ(fullShown > 0, c.fullCombo);
        if (c.fullCombo && c.highScore) {
            EXPECT_LT(highShown, fullShown);  // the combo ends after the score
        }
        EXPECT_EQ(page->rankBadge->isVisible(), c.rank >= 1);
        EXPECT_EQ(page->sparkle->isVisible(), c.rank >= 1);
        for (const char* sound : {"se_game_c", "se_game_b", "se_game_a", "se_game_s"})
            EXPECT_EQ(played(sound), std::string(sound) == c.rankSound ? 1 : 0) << sound;
        // By now the badge's entrance must be over, leaving it at its natural size and fully
        // opaque.
        if (c.rank >= 1) {
            EXPECT_EQ(page->rankBadge->getScale(), 1.0f);
            EXPECT_EQ(page->rankBadge->getOpacity(), 255);
        }
        testsupport::resetEngine();
    }
}

TEST_F(ScorePageTest, TheHighScoreShowsSevenDigits) {
    // 98765 has five digits, so two zeros are expected in front of it.
    record(100, 10, 1, false, false, 98765);
    ASSERT_NE(startPage(), nullptr);
    EXPECT_TRUE(hasText(scene->scorePage, "0098765"));
}

TEST_F(ScorePageTest, TheSongPanelNarrowsALongTitleAndShowsTheAutoplayMarkAfterTheTutorial) {
    struct Case {
        const char* title;
        bool tutorialEnd;
        bool autoPlay;
        const char* mark;
    };
    const std::string longTitle = "とてもとてもとてもながいきょくのなまえです";  // 21 letters of 32: 672 wide
    // The last case has autoplay on but the tutorial still running, and expects neither mark.
    for (const Case& c : {Case{longTitle.c_str(), true, true, "image/live/icon_auto_on.png"},
                          Case{"みじかい", true, false, "image/live/icon_auto_off.png"},
                          Case{"みじかい", false, true, nullptr}}) {
        SCOPED_TRACE(c.title);
        DataUser* user = DataUser::getInstance();
        user->isTutorialEnd = c.tutorialEnd;
        user->tutorialStep = c.tutorialEnd ? -1 : 5;
        user->isAutoPlay = c.autoPlay;
        writeSong(c.title, 2);
        record(100, 10, 1, false, false);
        ASSERT_NE(startPage(), nullptr);
        engine::Label* title = nullptr;
        // The title has no tag to look for, so the label is found by its text.
        for (engine::Label* label : labelsUnder(scene->scorePage))
            if (label->getString() == c.title) title = label;
        ASSERT_NE(title, nullptr);
        // The content size does not include the node's scale. The long title's 672 times its scale
        // must come to kTitleWidth, while a short title keeps scale 1.
        const float width = title->getContentSize().width * title->getScaleX();
        // This compares pointers, not letters: the first case holds this very c_str(), which stays
        // valid because longTitle is const and outlives the loop.
        if (c.title == longTitle.c_str()) {
            EXPECT_FLOAT_EQ(width, NodeGameLiveResultScore::kTitleWidth);
        } else {
            EXPECT_EQ(title->getScaleX(), 1.0f);
        }
        // The check of c.mark comes first because a std::string must not be compared with a null
        // pointer. A null mark means that both pictures are expected to be absent.
        for (const char* mark : {"image/live/icon_auto_on.png", "image/live/icon_auto_off.png"})
            EXPECT_EQ(shows(scene->scorePage, mark), c.mark && std::string(mark) == c.mark) << mark;
        EXPECT_TRUE(hasText(scene->scorePage, "EXPERT"));
        EXPECT_TRUE(hasText(scene->scorePage, "GROUP1"));
        testsupport::resetEngine();
    }
}

TEST_F(ScorePageTest, AtTutorialSubStepOneOkShowsTheMessageWhoseNextSlidesOnToTheMissions) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    user->tutorialStep = 5;
    // Sub-step 1 is what makes OK open the message instead of going straight on.
    user->tutorialSubStep = 1;
    record(100, 10, 1, false, false);
    NodeGameLiveResultScore* page = startPage();
    ASSERT_TRUE(runToOk(page));
    tap(998, 54);
    EXPECT_NE(page->getChildByTag(NodeGameLiveResultScore::kTutorialTag), nullptr);
    EXPECT_EQ(scene->missionPage, nullptr);
    // Still 999: the page has not been left while the message is open.
    EXPECT_EQ(page->step, 999);

    page->eventFromView("onTutorialNext", nullptr);
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultScore::kTutorialTag), nullptr);
    EXPECT_EQ(page->step, -1);
    EXPECT_EQ(scene->missionPage, nullptr);  // after the slide
    // Fifteen frames are enough for the slide, at whose end the missions page is made.
    step(15);
    EXPECT_NE(scene->missionPage, nullptr);
    // The page only reads the sub-step; moving it on is not its work.
    EXPECT_EQ(user->tutorialSubStep, 1);
}

}  // namespace
}  // namespace resulttest
