// The gains page: its layout (star-point field, experience segments and bar, bonus lines,
// dropped cards) and its sequence (rank-ups, card reveal, item drops, OK and the next page).
#include <algorithm>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/audio/AudioEngine.h"
#include "scenes/liveresult/LiveResultFixture.h"
#include "scenes/liveresult/NodeGameLiveResultLove.h"
#include "scenes/liveresult/NodeGameLiveResultScoreEvent.h"
#include "widgets/NodeCommonCustomLabel.h"

using nlohmann::json;

namespace resulttest {
namespace {

class GainsTest : public LiveResultTest {
protected:
    // The characters of the label whose letters are not transparent.
    static std::string visibleLetters(engine::Label* label) {
        // Letters are matched to bytes by index, which holds for the single-byte digits these
        // labels show. A text with multi-byte characters would pair the wrong ones.
        std::string out;
        const std::string& text = label->getString();
        for (int i = 0; i < label->getStringLength(); ++i) {
            engine::Sprite* letter = label->getLetter(i);
            if (letter && letter->getOpacity() != 0) out += text[size_t(i)];
        }
        return out;
    }
    bool rankUpOpen() const { return scene->gainPage->getChildByTag(NodeGameLiveResultGain::kPopupTag) != nullptr; }
    // Taps OK on the page's own pop-up (rank-up, items) once it has popped in.
    void tapPagePopupOk() {
        step(8);
        tap(568, 120);
        step(1);
    }
    // Counts over the whole audio log, so a test that runs several rounds has to clear the log
    // between them.
    static size_t plays(const std::string& path) {
        const auto all = testsupport::FrameTest::playedPaths();
        return size_t(std::count(all.begin(), all.end(), path));
    }
};

TEST_F(GainsTest, TheStarPointFieldShowsGreyLeadingZerosAndPinkDigits) {
    struct Case {
        int points;
        const char* grey;
        const char* pink;
    };
    // The field is five places wide. 7 gives four grey zeros and one pink digit, 0 gives five grey
    // zeros and no pink digit at all, and 123456 outgrows the field, showing all six digits
    // without padding.
    for (const Case& c : {Case{0, "00000", ""}, Case{7, "0000", "7"}, Case{12345, "", "12345"},
                          Case{123456, "", "123456"}}) {
        SCOPED_TRACE(c.points);
        DataUser::getInstance()->liveStarPoint = c.points;
        NodeGameLiveResultGain* page = startOnGains();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(visibleLetters(page->starPointZeros), c.grey);
        EXPECT_EQ(visibleLetters(page->starPointDigits), c.pink);
        EXPECT_EQ(page->starPointDigits->getTextColor(), Manager::hexToColor("ff629d", 255));
        testsupport::resetEngine();
    }
}

TEST_F(GainsTest, ExperienceCountsInSegmentsUpToEachRankUpAndTheBarNeverPassesFull) {
    // The bar starts at 800 of 1000, so 200 of the 500 gained fill it and cause the rank-up. The
    // other 300 count towards rank 6, whose maximum in the fixture's table is 1000 + 100 * 6 =
    // 1600.
    setResult({{"beforeUserRank", 5}, {"beforeUserExp", 800}, {"beforeUserExpMax", 1000}, {"afterUserRank", 6},
               {"gainExp", 500}});
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->expBar->getScaleX(), 0.8f);
    EXPECT_EQ(page->expCountLabel->targetValue, 200);
    EXPECT_TRUE(page->rankUpPending);

    // Sampled after every step of both counting runs, because a bar that overshoots for a single
    // frame would look right again at the end.
    float widest = 0;
    ASSERT_TRUE(runUntil([&] {
        widest = std::max(widest, page->expBar->getScaleX());
        return rankUpOpen();
    }));
    EXPECT_EQ(page->expCountLabel->currentValue, 200);
    EXPECT_EQ(page->expLabel->getString(), "1000/1000");
    EXPECT_TRUE(hasText(page->getChildByTag(NodeGameLiveResultGain::kPopupTag), "6"));
    tapPagePopupOk();
    EXPECT_FALSE(rankUpOpen());
    EXPECT_EQ(page->rankLabel->getString(), "6");
    // The bar empties as soon as the rank-up is confirmed, before the second segment begins to
    // fill it.
    EXPECT_FLOAT_EQ(page->expBar->getScaleX(), 0.0f);
    EXPECT_EQ(page->currentExpMax, 1600);  // rank 6's "EXP"
    EXPECT_EQ(page->expCountLabel->currentValue, 200);
    // Targets are running totals of the gain and not sizes of a segment: the count stops at 200
    // for the rank-up, then goes on from 200 to 500 instead of from 0 to 300.
    EXPECT_EQ(page->expCountLabel->targetValue, 500);

    ASSERT_TRUE(runUntil([&] {
        widest = std::max(widest, page->expBar->getScaleX());
        return page->pageState != 0;
    }));
    step(20);
    EXPECT_EQ(page->expLabel->getString(), "300/1600");
    EXPECT_FLOAT_EQ(page->expBar->getScaleX(), 300.0f / 1600.0f);
    EXPECT_LE(widest, 1.0f);
}

TEST_F(GainsTest, AnExperienceMaximumOfZeroDrawsTheBarFullWithoutDividing) {
    // A negative maximum is treated like zero. Dividing would give 40 / -5 = -8 as the scale,
    // whereas the bar stays at 1.
    setResult({{"beforeUserExp", 40}, {"beforeUserExpMax", -5}});
    ASSERT_NE(startOnGains(), nullptr);
    EXPECT_FLOAT_EQ(scene->gainPage->expBar->getScaleX(), 1.0f);
    testsupport::resetEngine();

    // Rank 12 is the top row: its next rank has no "EXP".
    setResult({{"beforeUserRank", 12}, {"beforeUserExp", 40}, {"beforeUserExpMax", 0}, {"afterUserRank", 13},
               {"gainExp", 90}});
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->expBar->getScaleX(), 1.0f);
    ASSERT_TRUE(runUntil([&] { return rankUpOpen(); }));
    tapPagePopupOk();
    // The fixture's rank table ends at 12, so rank 13 finds no row and the maximum becomes 0. The
    // bar must then remain full through the second segment as well.
    EXPECT_EQ(page->currentExpMax, 0);
    ASSERT_TRUE(runUntil([&] { return page->pageState != 0; }));
    step(20);
    EXPECT_FLOAT_EQ(page->expBar->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(page->expBar->getScaleY(), 1.0f);
}

TEST_F(GainsTest, BonusLinesShowGeneralRowsThenTheLastRowPerRarityAndStatus) {
    ASSERT_TRUE(content->writeTable("master_rare.json",
                                    json::array({{{"RARE", 1}, {"NAME", "N"}, {"EVO_NAME", "N+"}},
                                                 {{"RARE", 2}, {"NAME", "R"}, {"EVO_NAME", "R+"}},
                                                 {{"RARE", 3}, {"NAME", "SR"}, {"EVO_NAME", "SR+"}}})));
    DataMaster::getInstance()->clearCache();
    // A "RARE" of 0 marks a general row. Any other value ties the row to a rarity of
    // master_rare.json, with "STATUS" choosing between its two names.
    auto row = [](const char* name, float calc, int type, int rare = 0, int status = 0) {
        return Record{{"NAME", name}, {"CALC", calc}, {"TYPE", type}, {"RARE", rare}, {"STATUS", status}};
    };
    // The texts of the line at index k, as (name, value); empty when the line holds nothing.
    auto line = [](NodeGameLiveResultGain* page, int k) {
        const float height = page->bonusListLayout->getContentSize().height;
        std::vector<std::string> texts;
        for (engine::Label* label : labelsUnder(page->bonusListLayout))
            if (label->getPositionY() == height - 40.0f * float(k) - 52.0f) texts.push_back(label->getString());
        return texts;
    };

    DataUser* user = DataUser::getInstance();
    user->liveStarPointBonusList = {row("LIVE", 0.5f, 1)};
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page->bonusListLayout, nullptr);
    // One row needs less than the view, so the layout takes the view's height of 156 and there is
    // nothing to scroll. The five rows further down make it 5 * 40 = 200.
    EXPECT_EQ(page->bonusListLayout->getContentSize().height, 156.0f);
    // "TYPE" 1 is a rate added to one, so 0.5 reads x1.50. "TYPE" 2 is a flat amount, so the 50 of
    // row B reads +50.
    EXPECT_EQ(line(page, 0), (std::vector<std::string>{"LIVE", "x1.50"}));
    ASSERT_NE(page->bonusScrollView, nullptr);
    EXPECT_EQ(page->bonusScrollView->getContentSize(), engine::Size(452, 156));
    EXPECT_FALSE(page->bonusScrollView->isTouchEnabled());
    testsupport::resetEngine();

    user->liveStarPointBonusList = {row("A", 0.2f, 1), row("SR", 0.1f, 1, 3, 0), row("B", 50.0f, 2),
                                    row("C", 9.0f, 3), row("SR", 0.2f, 1, 3, 1)};
    page = startOnGains();
    EXPECT_EQ(page->bonusListLayout->getContentSize().height, 200.0f);
    EXPECT_EQ(line(page, 0), (std::vector<std::string>{"A", "x1.20"}));
    EXPECT_EQ(line(page, 1), (std::vector<std::string>{"B", "+50"}));
    EXPECT_TRUE(line(page, 2).empty());  // "TYPE" 3 keeps its place empty
    // The name comes from the master row of rarity 3 and not from the bonus row: "STATUS" 0 takes
    // "NAME" and 1 takes "EVO_NAME", each followed by the same suffix.
    EXPECT_EQ(line(page, 3), (std::vector<std::string>{"SRボーナス", "x1.10"}));
    EXPECT_EQ(line(page, 4), (std::vector<std::string>{"SR+ボーナス", "x1.20"}));
    testsupport::resetEngine();

    user->liveStarPointBonusList.clear();
    page = startOnGains();
    EXPECT_EQ(page->bonusScrollView, nullptr);
    EXPECT_EQ(page->bonusListLayout, nullptr);
}

TEST_F(GainsTest, TwoRankUpsGiveTwoPopUpsWithTheCoinCountPausedDuringEach) {
    // The gain of 2500 covers two ranks: 200 complete rank 5, 1600 complete rank 6, and the
    // remaining 700 stay below the 1700 that rank 7 asks for. A third pop-up would therefore be
    // wrong.
    setResult({{"beforeUserRank", 5}, {"beforeUserExp", 800}, {"beforeUserExpMax", 1000}, {"afterUserRank", 7},
               {"gainExp", 2500}, {"gainCoin", 3000}});
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_NE(page, nullptr);
    for (const auto& [from, to] : {std::pair<const char*, const char*>{"5", "6"}, {"6", "7"}}) {
        SCOPED_TRACE(from);
        ASSERT_TRUE(runUntil([&] { return rankUpOpen(); }));
        const std::vector<std::string> texts = textsUnder(page->getChildByTag(NodeGameLiveResultGain::kPopupTag));
        // The pop-up's first two texts are the old and the new rank. Later texts are left out of
        // the comparison.
        EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 2), (std::vector<std::string>{from, to}));
        EXPECT_EQ(page->coinCountLabel->countState, NodeCommonCustomLabel::kPaused);
        const int coins = page->coinCountLabel->currentValue;
        // One and a half seconds with the pop-up open: long enough for a count that is still
        // running to show a different number.
        step(90);
        EXPECT_EQ(page->coinCountLabel->currentValue, coins);
        tapPagePopupOk();
        EXPECT_NE(page->coinCountLabel->countState, NodeCommonCustomLabel::kPaused);
    }
    ASSERT_TRUE(runUntil([&] { return page->pageState >= 10; }));
    EXPECT_EQ(page->rankLabel->getString(), "7");
    EXPECT_EQ(page->expCountLabel->targetValue, 2500);
    EXPECT_FALSE(rankUpOpen());
}

TEST_F(GainsTest, BelowRankTenARankUpPlaysTheEffectFromTenAVoicePickedByTheRandomSource) {
    auto voice = Manager::soundPath("rankup/rankup1_8", 2, true);
    auto effect = Manager::soundPath("se_rank_up", 1, true);
    // The rank before the live decides, not the one reached: going from 9 to 10 still plays the
    // effect, and going from 10 to 11 plays the voice. 990 + 20 passes the 1000 needed in both
    // rounds.
    for (int rank : {9, 10}) {
        SCOPED_TRACE(rank);
        setResult({{"beforeUserRank", rank}, {"beforeUserExp", 990}, {"beforeUserExpMax", 1000},
                   {"afterUserRank", rank + 1}, {"gainExp", 20}});
        // Without this the sounds of the round before would be counted too, and an old stop call
        // could satisfy the order check.
        engine::AudioEngine::log().clear();
        // The scripted 7 leads to the voice file numbered 8. It has to be set before the page runs
        // and draws its number.
        engine::Random::scriptArc4({7});
        ASSERT_TRUE(startOnGains());
        ASSERT_TRUE(runUntil([&] { return rankUpOpen(); }));
        EXPECT_EQ(plays(effect), rank < 10 ? 1u : 0u);
        EXPECT_EQ(plays(voice), rank < 10 ? 0u : 1u);
        if (rank >= 10) {
            // The voice before it was stopped first.
            const auto calls = engine::AudioEngine::log().all();
            auto voiceAt = std::find_if(calls.begin(), calls.end(), [&](const engine::RecordedCall& c) {
                // The name is tested first because the arguments are only known to hold a path for
                // this kind of call.
                return c.name == "play2d" && c.args[0].asString() == voice;
            });
            EXPECT_TRUE(std::any_of(calls.begin(), voiceAt, [](const engine::RecordedCall& c) { return c.name == "stop"; }));
        }
        testsupport::resetEngine();
    }
}

TEST_F(GainsTest, ATapDuringTheRevealShowsTheCardsUpToTheFirstNewOneAndOpensItsDetail) {
    DataUser* user = DataUser::getInstance();
    // The two lists run in parallel, one flag per id, so only the second card, id 2, is new.
    user->liveGainCharaIds = {RecordValue(1), RecordValue(2), RecordValue(3)};
    user->liveGainCharaIsNew = {RecordValue(0), RecordValue(1), RecordValue(0)};
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_EQ(page->dropCardNodes.size(), 3u);
    EXPECT_EQ(page->dropCardNodes[1]->getPosition(), engine::Vec2(254, 110));
    EXPECT_FALSE(page->dropCardNodes[0]->isVisible());
    ASSERT_TRUE(runUntil([&] { return page->pageState == 11; }));

    // The tap skips ahead but stops at index 1, the new card, so that its detail can be seen. The
    // third card must wait until that pop-up is closed.
    tap(100, 600);
    EXPECT_EQ(page->dropIndex, 1);
    for (int i : {0, 1}) {
        EXPECT_TRUE(page->dropCardNodes[size_t(i)]->isVisible());
        EXPECT_EQ(page->dropCardNodes[size_t(i)]->getOpacity(), 255);
    }
    EXPECT_FALSE(page->dropCardNodes[2]->isVisible());
    EXPECT_TRUE(page->dropNewIcons[1]->isVisible());
    EXPECT_FALSE(page->dropNewIcons[0]->isVisible());
    ASSERT_NE(scene->getChildByTag(OverlayTag::kCharaDetail), nullptr);
    EXPECT_EQ(records::intOf(scene->popupDescription, "type"), 25);
    EXPECT_EQ(records::intOf(scene->popupDescription, "userCharaId"), 2);
    step(60);
    EXPECT_EQ(page->pageState, 11);  // held by the pop-up

    step(8);
    tap(896, 41);  // the pop-up's OK
    step(1);
    // Closing the detail moves the index past the new card, and the reveal goes on by itself from
    // there.
    EXPECT_EQ(page->dropIndex, 2);
    ASSERT_TRUE(runUntil([&] { return page->pageState >= 20; }));
    EXPECT_TRUE(page->dropCardNodes[2]->isVisible());
}

TEST_F(GainsTest, ARefusedCardDetailDoesNotHoldTheRevealInTheTutorial) {
    DataUser* user = DataUser::getInstance();
    user->isTutorialEnd = false;
    // In the tutorial startOnGains sends the scene through the mission page first, so these values
    // have to be set before it is called.
    user->tutorialStep = 5;
    user->tutorialSubStep = 1;
    user->liveGainCharaIds = {RecordValue(1)};
    user->liveGainCharaIsNew = {RecordValue(1)};
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_TRUE(runUntil([&] { return page->pageState == 11; }));
    tap(100, 600);  // asks for the detail, which the framework refuses before step 6
    EXPECT_EQ(scene->getChildByTag(OverlayTag::kCharaDetail), nullptr);
    // No pop-up was opened, so no closing will ever resume the reveal. The page has to carry on by
    // itself to state 1000, or this run times out.
    ASSERT_TRUE(runGainsToEnd());
    EXPECT_EQ(page->pageState, 1000);
    EXPECT_NE(page->okMenu, nullptr);
}

TEST_F(GainsTest, ItemDropsAreCountedPerItem) {
    // Item 5 appears twice and item 9 once, which gives one entry with x2 and one with x1 instead
    // of three entries.
    DataUser::getInstance()->liveGainItemIds = {RecordValue(5), RecordValue(5), RecordValue(9)};
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_TRUE(runUntil([&] { return page->pageState == 21; }));
    engine::Node* pop = page->getChildByTag(NodeGameLiveResultGain::kPopupTag);
    std::vector<std::string> texts = textsUnder(pop);
    // Sorted so that the check does not depend on the order in which the pop-up lays out its
    // items.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"x1", "x2"}));
    tapPagePopupOk();
    EXPECT_EQ(page->getChildByTag(NodeGameLiveResultGain::kPopupTag), nullptr);
    EXPECT_GE(page->pageState, 999);
}

TEST_F(GainsTest, OkWithStarPointsLeftAsksFirstAndNoBringsTheButtonBack) {
    DataUser::getInstance()->liveStarPoint = 40;
    // The reply is queued before the scene starts, so that it is there whenever the page asks for
    // the summary.
    replySummaryOk();
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_TRUE(runUntil([&] { return page->okMenu != nullptr; }));
    // The button hangs on the scene and not on the page, so searching the page's children would
    // not find it.
    EXPECT_EQ(page->okMenu->getParent(), scene);
    tapOk();
    // The button goes away while the question is open. Answering no runs "resetStatus", which puts
    // the page back to state 1000 and makes a new button, so a pointer kept from before must not
    // be used.
    EXPECT_EQ(page->okMenu, nullptr);
    Record asked = popup();
    EXPECT_EQ(records::intOf(asked, "type"), 3);
    EXPECT_EQ(records::textOf(asked, "title"), "振り分けしていません");
    EXPECT_EQ(records::textOf(asked, "message"), "振り分けしないと獲得したスターPt.は失効して\nしまいますがよろしいですか？");
    EXPECT_EQ(records::textOf(asked, "negativeSelector"), "resetStatus");
    EXPECT_EQ(records::textOf(asked, "positiveSelector"), "gotoResultLove");

    tapPopupAnswer(false);
    EXPECT_EQ(page->pageState, 1000);
    ASSERT_NE(page->okMenu, nullptr);
    tapOk();
    tapPopupAnswer(true);
    EXPECT_EQ(scene->gainPage, nullptr);
    EXPECT_NE(scene->lovePage, nullptr);
    EXPECT_EQ(DataUser::getInstance()->liveStarPoint, 40);  // not given: they lapse with the page
}

TEST_F(GainsTest, NoStarPointsAtTheEndStillMakeTheOkButtonThatLeadsToTheAffectionPage) {
    DataUser::getInstance()->liveStarPoint = 0;
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_TRUE(runGainsToEnd());
    // With nothing left to hand out, the page shows this notice by itself, and the later tap on OK
    // leads on without the question about unspent points.
    EXPECT_EQ(popupTitle(), "振り分け済みです");
    EXPECT_EQ(records::textOf(popup(), "message"), "既に振り分け済みです");
    ASSERT_NE(page->okMenu, nullptr);
    tapPopupButton(0);
    EXPECT_FALSE(scene->isPopupOpen);
    tapOk();
    step(15);
    EXPECT_EQ(scene->gainPage, nullptr);
    EXPECT_NE(scene->lovePage, nullptr);
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(GainsTest, AnEventPageComesFirstAndWithoutTheQuestion) {
    // This flag alone changes the route: the 40 points are still unspent, yet OK opens the event
    // page directly.
    setResult({{"toShowScoreEventGain", true}});
    DataUser::getInstance()->liveStarPoint = 40;
    replySummaryOk();
    NodeGameLiveResultGain* page = startOnGains();
    ASSERT_TRUE(runUntil([&] { return page->okMenu != nullptr; }));
    tapOk();
    EXPECT_FALSE(scene->isPopupOpen);
    step(15);
    EXPECT_EQ(scene->gainPage, nullptr);
    EXPECT_NE(scene->scoreEventPage, nullptr);
}

}  // namespace
}  // namespace resulttest
