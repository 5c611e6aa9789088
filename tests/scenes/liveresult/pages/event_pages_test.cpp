// The event pages: the score-event and team-score-event pages' item and point count-ups with the
// reward pop-ups of every passed threshold, and the exchange-event page's count-up and taps.
#include <functional>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/audio/AudioEngine.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "scenes/liveresult/NodeGameLiveResultExchangeEvent.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/NodeGameLiveResultScoreEvent.h"
#include "scenes/liveresult/NodeGameLiveResultTeamScoreEvent.h"
#include "scenes/liveresult/pages/PagesFixture.h"

using nlohmann::json;

namespace resulttest {
namespace {

// Steps the event pages frame by frame and reads their state numbers, labels and sound log. A test
// writes the reward table and the live's result first, then opens the page through the scene,
// since the page shows its start values and next reward at once. On the point pages the tests
// watch states 10 and 11 for items, 21 for points and 999 for the end; the exchange page holds the
// same 21 and 999 in its step and goes to -1 when a tap leaves it. Tests with several cases reset
// the engine after each, so every case opens its own page.
constexpr int kEventId = 5;

class EventPagesTest : public PagesTest {
protected:
    // Both tables start without a row for event 5, so a test that writes no rewards gets a page
    // with no next reward. The small item icon is written for both event kinds, so a test can tell
    // by the path which one a page chose.
    void SetUp() override {
        PagesTest::SetUp();
        DataUser::getInstance()->liveEventDetailId = kEventId;
        writeRewards("master_score_event_reward_personal.json", {});
        writeRewards("master_team_score_event_reward_person.json", {});
        for (const char* picture : {"image/live/icon_up_cute.png", "image/live/icon_up_fine.png"})
            writePicture(picture, 60, 60);
        for (const char* kind : {"score", "team_score"})
            writeBoth(std::string("image/event/") + kind + "/5/icon_score_event_item_small.png", 40, 40);
    }
    // Replaces the whole table. The first row belongs to event 6 and needs only 1 point, so a page
    // that did not filter by event would show its title or open a pop-up for it. The cache is
    // cleared last, because the next page must read the new rows and not those of an earlier case.
    void writeRewards(const std::string& table, const std::vector<int>& points) {
        json rows = json::array({{{"ID", kEventId + 1}, {"POINT", 1}, {"TITLE", "ほかのイベント"}}});
        for (int point : points)
            rows.push_back({{"ID", kEventId}, {"POINT", point}, {"TITLE", "報酬" + std::to_string(point)},
                            {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"IMG", ""}});
        ASSERT_TRUE(content->writeTable(table, rows));
        DataMaster::getInstance()->clearCache();
    }
    // Sets the item and point totals before and after the live; the gains are the differences.
    // Both gain-up flags are off.
    void points(int startItems, int goalItems, int startPoints, int goalPoints) {
        setResult({{"startUserItemCount", startItems}, {"goalUserItemCount", goalItems},
                   {"startTotalEventPoint", startPoints}, {"goalTotalEventPoint", goalPoints},
                   {"isScoreEventItemGainUp", false}, {"isScoreEventPointGainUp", false}});
    }
    EventPointPage* openScoreEvent() {
        openAfterGains("gotoResultScoreEvent");
        return scene ? scene->scoreEventPage : nullptr;
    }
    static engine::Node* popupOf(EventPointPage* page) { return page->getChildByTag(EventPointPage::kPopupTag); }
    // Presses the open reward pop-up's OK once its pop-in has run.
    void pressPopupOk() {
        // The button is pressed only after 8 frames of pop-in, at a fixed screen position; the
        // last frame lets the page act on the press.
        step(8);
        tap(568, 140);
        step(1);
    }
    // Runs the page to 999, answering every reward pop-up; the pop-ups' "%d Pt達成" texts in order.
    std::vector<std::string> runThroughPopups(EventPointPage* page, std::function<void()> atCount = nullptr) {
        // The 2000 frames only bound a page that never reaches 999. Each entry joins the
        // threshold's text with the total shown at that moment, for example "100 Pt達成 at 100", so
        // the order and the time of the pop-ups are checked together.
        std::vector<std::string> seen;
        for (int frame = 0; frame < 2000 && page->pageState != 999; ++frame) {
            // Called once, the first time the points are seen counting; clearing the function
            // keeps later frames in state 21 from tapping again.
            if (atCount && page->pageState == 21) {
                atCount();
                atCount = nullptr;
            }
            // An open pop-up is read and answered before any further frame runs, so it is recorded
            // once and the total belongs to its opening.
            if (engine::Node* popup = popupOf(page)) {
                for (const std::string& text : textsUnder(popup))
                    if (text.find("Pt達成") != std::string::npos) {
                        seen.push_back(text + " at " + std::to_string(int(page->shownTotalPoint)));
                        break;
                    }
                pressPopupOk();
                continue;
            }
            step(1);
        }
        return seen;
    }
};

TEST_F(EventPagesTest, EveryPassedThresholdOpensItsPopupInTableOrderAlsoAfterAJump) {
    for (bool jump : {false, true}) {
        SCOPED_TRACE(jump ? "jumped" : "counted");
        // The number of played sounds is taken from the whole log, so each round has to begin with
        // an empty one.
        engine::AudioEngine::log().clear();
        writeRewards("master_score_event_reward_personal.json", {100, 200, 300});
        // The gain of 300 passes all three thresholds. Counted over sixty frames it is 5 a frame,
        // which meets 100, 200 and 300 exactly: 50 + 10 * 5 = 100.
        points(0, 0, 50, 350);
        EventPointPage* page = openScoreEvent();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(hasText(page, "50"));   // the next reward: 100 - 50 points to go
        EXPECT_TRUE(hasText(page, "報酬100"));
        // The jumping round taps as soon as the points start to count, before the first threshold
        // is reached.
        const std::vector<std::string> seen = runThroughPopups(page, jump ? std::function<void()>([this] {
            tapEmpty();
        }) : nullptr);
        // After the jump the total already stands at 350 when the first pop-up opens, so all three
        // carry 350; otherwise each stops the count at its own threshold.
        const std::vector<std::string> expected =
            jump ? std::vector<std::string>{"100 Pt達成 at 350", "200 Pt達成 at 350", "300 Pt達成 at 350"}
                 : std::vector<std::string>{"100 Pt達成 at 100", "200 Pt達成 at 200", "300 Pt達成 at 300"};
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(played("se_rank_up"), 3);
        // The one confirming sound is that of the tap which ended the count; the OK of the reward
        // pop-ups adds none.
        EXPECT_EQ(played("se_btn_positive"), jump ? 1 : 0);
        EXPECT_TRUE(hasText(page, "350"));
        EXPECT_TRUE(hasText(page, "----"));  // every threshold passed
        EXPECT_FALSE(page->nextRewardIcon->isVisible());
        testsupport::resetEngine();
    }
}

TEST_F(EventPagesTest, APointGainCountsInAboutSixtyFramesAndAnEmptyTableShowsNoNextReward) {
    struct Case {
        int gain;
        int perFrame;
        int frames;
    };
    // A gain below 60 counts by 1, so 59 takes 59 frames; 6000 counts by 6000 / 60 = 100 and takes
    // 60.
    for (const Case& c : {Case{59, 1, 59}, Case{6000, 100, 60}}) {
        SCOPED_TRACE(c.gain);
        points(0, 0, 1000, 1000 + c.gain);
        EventPointPage* page = openScoreEvent();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->nextRewardRestLabel->getString(), "0");
        EXPECT_EQ(page->nextRewardTitleLabel->getString(), "----");
        EXPECT_FALSE(page->nextRewardIcon->isVisible());
        ASSERT_TRUE(runUntil([&] { return page->pageState == 21; }));
        int frames = 0;
        // The gain is read before the first counting frame, so that every frame is compared, the
        // last included: no step may be shorter or longer than the others.
        float before = page->shownPointGain;
        while (page->pageState == 21 && frames < 200) {
            step(1);
            ++frames;
            EXPECT_EQ(page->shownPointGain - before, float(c.perFrame)) << frames;
            before = page->shownPointGain;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(page->pageState, 999);
        EXPECT_EQ(page->pointTotalLabel->getString(), Manager::getCommaFormat(1000 + c.gain));
        EXPECT_EQ(page->nextRewardRestLabel->getString(), "0");
        EXPECT_EQ(popupOf(page), nullptr);
        testsupport::resetEngine();
    }
}

TEST_F(EventPagesTest, WithoutItemsThePointsFollowTheFirstWaitAndWithoutPointsThePageEndsQuietly) {
    struct Case {
        int items;
        int points;
    };
    // The threshold of 500 lies above the highest total reached, 100 + 120 = 220, so no case may
    // open a pop-up.
    writeRewards("master_score_event_reward_personal.json", {500});
    for (const Case& c : {Case{0, 120}, Case{10, 120}, Case{0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.items << " items, " << c.points << " points");
        engine::AudioEngine::log().clear();
        points(7, 7 + c.items, 100, 100 + c.points);
        EventPointPage* page = openScoreEvent();
        ASSERT_NE(page, nullptr);
        // 0 means that state 21 has not been seen; only the first frame that ends in it is kept.
        int firstPointFrame = 0;
        bool countedItems = false;
        for (int frame = 1; frame <= 400 && page->pageState != 999; ++frame) {
            step(1);
            countedItems = countedItems || page->pageState == 10 || page->pageState == 11;
            if (!firstPointFrame && page->pageState == 21) firstPointFrame = frame;
        }
        EXPECT_EQ(page->pageState, 999);
        EXPECT_EQ(countedItems, c.items > 0);
        if (c.items == 0) {
            EXPECT_LE(firstPointFrame, 33);  // 30 frames, then straight to the points
        } else {
            // The first wait of 30 frames, at least 10 for the 10 items and another 30 before the
            // points begin.
            EXPECT_GE(firstPointFrame, 30 + 10 + 30);
            EXPECT_TRUE(hasText(page, "17"));  // the items held after the live
        }
        EXPECT_EQ(popupOf(page), nullptr);
        // The points bring one meter sound even when their gain is 0; counting items adds a
        // second.
        EXPECT_EQ(played("se_meter_up"), c.items > 0 ? 2 : 1);
        EXPECT_TRUE(hasText(page, Manager::getCommaFormat(400 - c.points)));  // still missing to 500
        testsupport::resetEngine();
    }
}

TEST_F(EventPagesTest, TheTeamPageReadsTheTeamTableAndShowsTheTeamIcon) {
    // The two tables differ on purpose. Going from 50 to 150 passes both 100 and 60, so a page
    // reading the wrong table would report "60 Pt達成".
    writeRewards("master_team_score_event_reward_person.json", {100});
    writeRewards("master_score_event_reward_personal.json", {60});
    points(0, 0, 50, 150);
    openAfterGains("gotoResultTeamScoreEvent");
    EventPointPage* page = scene->teamScoreEventPage;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page, Manager::getPathServerImage("image/event/team_score/5/icon_score_event_item_small.png")));
    EXPECT_FALSE(shows(page, Manager::getPathServerImage("image/event/score/5/icon_score_event_item_small.png")));
    EXPECT_EQ(runThroughPopups(page), std::vector<std::string>{"100 Pt達成 at 100"});
    // The page has ended, so this tap leaves it; within 15 frames the scene has put the love page
    // in its place.
    tapEmpty();
    step(15);
    EXPECT_EQ(scene->teamScoreEventPage, nullptr);
    EXPECT_NE(scene->lovePage, nullptr);
}

TEST_F(EventPagesTest, TheExchangePageCountsItsPointsAndTakesItsTapsInTurn) {
    // The gain is 1234567 - 1233967 = 600, which counts by 10 a frame. The gain-up flag brings the
    // icon checked below.
    setResult({{"startTotalEventPoint", 1233967}, {"goalTotalEventPoint", 1234567}, {"isExchangePointItemGainUp", true}});
    openAfterGains("gotoResultExchangeEvent");
    NodeGameLiveResultExchangeEvent* page = scene->exchangeEventPage;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(shows(page, "image/live/icon_up_cute.png"));
    EXPECT_TRUE(hasText(page, "1,233,967"));
    step(20);
    tapEmpty();  // the wait: nothing
    EXPECT_EQ(played("se_btn_positive"), 0);
    EXPECT_EQ(page->step, 0);

    ASSERT_TRUE(runUntil([&] { return page->step == 21; }));
    step(1);
    EXPECT_EQ(page->shownPoints, 10);
    step(1);
    EXPECT_EQ(page->shownPoints, 20);
    tapEmpty();  // ends the count
    EXPECT_EQ(played("se_btn_positive"), 1);
    EXPECT_EQ(page->step, 999);
    EXPECT_TRUE(hasText(page, "600"));
    EXPECT_TRUE(hasText(page, "1,234,567"));

    tapEmpty();
    EXPECT_EQ(played("se_btn_positive"), 2);
    // The step turns to -1 with the tap itself, while the scene changes the page some frames
    // later.
    EXPECT_EQ(page->step, -1);
    step(15);
    EXPECT_EQ(scene->exchangeEventPage, nullptr);
    EXPECT_NE(scene->lovePage, nullptr);
}

TEST_F(EventPagesTest, TheExchangePageCountsToItsGainByItselfAndWithoutPointsEndsInItsFirstCountingFrame) {
    struct Case {
        int start;
        int goal;
        int frames;  // counting frames up to 999
        std::vector<std::string> texts;
    };
    // A gain of 0 still spends one frame in the counting step before it ends; 600 at 10 a frame
    // needs 60.
    for (const Case& c : {Case{800, 800, 1, {"0", "800"}}, Case{1000, 1600, 60, {"600", "1,600"}}}) {
        SCOPED_TRACE(c.goal - c.start);
        setResult({{"startTotalEventPoint", c.start}, {"goalTotalEventPoint", c.goal}});
        openAfterGains("gotoResultExchangeEvent");
        NodeGameLiveResultExchangeEvent* page = scene->exchangeEventPage;
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(shows(page, "image/live/icon_up_cute.png"));
        ASSERT_TRUE(runUntil([&] { return page->step == 21; }));
        int frames = 0;
        while (page->step == 21 && frames < 200) {
            step(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(page->step, 999);
        // Compares the complete list of the frame's texts, the gain first and then the total, so
        // an extra label would fail as well.
        EXPECT_EQ(textsUnder(page->frame), c.texts);
        EXPECT_EQ(played("se_btn_positive"), 0);
        testsupport::resetEngine();
    }
}

}  // namespace
}  // namespace resulttest
