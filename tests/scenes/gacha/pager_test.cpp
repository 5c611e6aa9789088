// The featured-card pager: the repetition rule, the slots and dots of the first layout, turns and
// their refusal while one runs, the swipe against where the touch began, the automatic turn, a
// sheet without featured rows, and the character overlay.
#include <gtest/gtest.h>

#include "GachaFixture.h"
#include "data/user/DataUser.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/gacha/NodeGameGachaIntroduction.h"

namespace gachatest {
namespace {

using testsupport::contains;
using testsupport::labelTexts;

// Fixture with one gacha for each length of the featured list: 61 has one such card, 62 two, 63
// none, and 64 keeps the default premium sheet.
class PagerTest : public GachaSceneTest {
protected:
    void SetUp() override {
        GachaSceneTest::SetUp();
        writeGachas(json::array({gachaRow(61, 0, 1, {{"SHEET", "gacha_one"}}), gachaRow(62, 0, 2, {{"SHEET", "gacha_two"}}),
                                 gachaRow(63, 1, 3, {{"SHEET", "gacha_none"}}), gachaRow(64, 0, 4)}));
        writeTable("master_gacha_one.json", json::array({{{"ID", 1201}, {"RARE", 1}, {"PER", 1}, {"TOP", 0}},
                                                         {{"ID", 2001}, {"RARE", 4}, {"PER", 1}, {"TOP", 1}}}));
        // The N row sits between the two URs, so a pager that took rows by position and ignored
        // TOP would show the wrong cards.
        writeTable("master_gacha_two.json", json::array({{{"ID", 2001}, {"RARE", 4}, {"PER", 1}, {"TOP", 1}},
                                                         {{"ID", 1201}, {"RARE", 1}, {"PER", 1}, {"TOP", 0}},
                                                         {{"ID", 2002}, {"RARE", 4}, {"PER", 1}, {"TOP", 1}}}));
        writeTable("master_gacha_none.json", json::array({{{"ID", 1201}, {"RARE", 1}, {"PER", 1}, {"TOP", 0}}}));
    }
    // Hosts a pager directly on the test layer, which also receives its events. The frame run at
    // the end lets it enter before a test looks at it.
    NodeGameGachaIntroduction* pager(int gachaId) {
        NodeGameGachaIntroduction* p = NodeGameGachaIntroduction::createWithParent(layer, nullptr, gachaId);
        layer->addChild(p, 2, 1000);
        p->setSoundEnable(true);
        step(1);
        return p;
    }
    static std::vector<int> entryIds(NodeGameGachaIntroduction* p) {
        std::vector<int> ids;
        for (const Record& r : p->featuredRows) ids.push_back(records::intOf(r, "ID"));
        return ids;
    }
    // The entry whose dot is lit, or -1 if none is. On the way it checks that each entry shows
    // exactly one of its two dot sprites.
    static int litDot(NodeGameGachaIntroduction* p) {
        int lit = -1;
        for (size_t i = 0; i < p->dotOnSprites.size(); ++i) {
            EXPECT_NE(p->dotOnSprites[i]->isVisible(), p->dotOffSprites[i]->isVisible()) << i;
            if (p->dotOnSprites[i]->isVisible()) lit = static_cast<int>(i);
        }
        return lit;
    }
    static int swipes() {
        // The comparison counts as 1 or 0, so this adds up the swipe sounds among all effects
        // played.
        int n = 0;
        for (const std::string& e : playedEffects()) n += e == "se_swipe";
        return n;
    }
};

TEST_F(PagerTest, OneFeaturedCardIsShownThriceWithThreeDots) {
    NodeGameGachaIntroduction* p = pager(61);
    // One card is repeated to three entries, enough to fill the left, centre and right slots at
    // once.
    EXPECT_EQ(entryIds(p), (std::vector<int>{2001, 2001, 2001}));
    ASSERT_EQ(p->entryCount, 3);
    // The dots stand 26 points apart around 320: 320 - 26, 320 and 320 + 26.
    const float xs[] = {294, 320, 346};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(p->dotOnSprites[i]->getPosition(), engine::Vec2(xs[i], 35)) << i;
        EXPECT_EQ(p->dotOffSprites[i]->getPosition(), engine::Vec2(xs[i], 35)) << i;
    }
    EXPECT_EQ(p->dotOnSprites[0]->getResourceName(), "image/gacha/icon_gacha1_on.png");
    EXPECT_EQ(litDot(p), 1) << "entry 1 in the middle";
    EXPECT_EQ(p->cardSprites[1]->getPosition(), p->centerPos);
    EXPECT_FLOAT_EQ(p->cardSprites[1]->getScale(), 0.642f);
    EXPECT_EQ(p->cardSprites[0]->getPosition(), p->leftPos);
    EXPECT_EQ(p->cardSprites[2]->getPosition(), p->rightPos);
}

TEST_F(PagerTest, TwoFeaturedCardsRepeatAndTurnWithTheirAnimation) {
    NodeGameGachaIntroduction* p = pager(62);
    // Two cards are repeated once to make four entries. The fourth has no visible slot and waits
    // at the back, scaled down almost to nothing.
    EXPECT_EQ(entryIds(p), (std::vector<int>{2001, 2002, 2001, 2002}));
    EXPECT_EQ(p->cardSprites[0]->getPosition(), p->leftPos);
    EXPECT_EQ(p->cardSprites[1]->getPosition(), p->centerPos);
    EXPECT_EQ(p->cardSprites[2]->getPosition(), p->rightPos);
    EXPECT_EQ(p->cardSprites[3]->getPosition(), p->backPos);
    EXPECT_FLOAT_EQ(p->cardSprites[3]->getScale(), 0.01f);
    EXPECT_EQ(p->cardSprites[1]->getLocalZOrder(), 2);

    // onLeft from 0 wraps to the last entry; a second turn during the 0.2 s is refused.
    p->onLeft(nullptr);
    // currentIndex names the entry on the left, and the centre is the one after it. With index 3
    // of 4 the centre is (3 + 1) % 4 = 0, which the position and dot checks below confirm.
    EXPECT_EQ(p->currentIndex, 3);
    EXPECT_TRUE(p->isMoving);
    EXPECT_EQ(swipes(), 1);
    // Three frames leave the turn still running, so the next call meets isMoving and must change
    // neither index nor sound count.
    step(3);
    p->onRight(nullptr);
    EXPECT_EQ(p->currentIndex, 3) << "refused while moving";
    EXPECT_EQ(swipes(), 1);
    stepSeconds(0.25);
    EXPECT_FALSE(p->isMoving);
    EXPECT_EQ(p->cardSprites[0]->getPosition(), p->centerPos);
    EXPECT_EQ(litDot(p), 0);
    p->onRight(nullptr);
    EXPECT_EQ(p->currentIndex, 0) << "from the last entry back to 0";

    // Silent when its sound is off.
    stepSeconds(0.25);
    p->setSoundEnable(false);
    p->onRight(nullptr);
    // Two sounds from the two accepted turns; the refused one and the muted one add nothing.
    EXPECT_EQ(swipes(), 2);
}

TEST_F(PagerTest, SwipeAndTheAutomaticTurn) {
    NodeGameGachaIntroduction* p = pager(62);
    // Idle: the automatic turn on the 180th frame.
    p->idleFrames = 0;
    step(179);
    EXPECT_EQ(p->currentIndex, 0);
    step(1);
    EXPECT_EQ(p->currentIndex, 1);
    EXPECT_EQ(p->idleFrames, 0);
    stepSeconds(0.3);

    // A move of 49 points turns nothing but restarts the count.
    step(100);
    // The touch begins at x = 400, and the distances below are measured from there, not from the
    // previous move.
    testsupport::touchBegin(400, 300);
    testsupport::touchMove(449, 300);
    EXPECT_EQ(p->currentIndex, 1);
    EXPECT_EQ(p->idleFrames, 0);
    // 100 frames before the touch and 100 after it would pass 180 together, so an unchanged index
    // proves that the move reset the count.
    step(100);
    EXPECT_EQ(p->currentIndex, 1) << "the count started again";
    // Beyond 50 points to the right: a step back; held there, another once the turn has ended.
    testsupport::touchMove(451, 300);
    EXPECT_EQ(p->currentIndex, 0);
    testsupport::touchMove(455, 300);
    EXPECT_EQ(p->currentIndex, 0) << "refused while moving";
    stepSeconds(0.25);
    // Still more than 50 points right of 400, so the held finger turns again once the first turn
    // is over, from 0 back to 3.
    testsupport::touchMove(460, 300);
    EXPECT_EQ(p->currentIndex, 3);
    // To the left of where it began: forward.
    stepSeconds(0.25);
    // 60 points left of the start at 400, so the direction reverses without lifting the finger and
    // the index wraps from 3 to 0.
    testsupport::touchMove(340, 300);
    EXPECT_EQ(p->currentIndex, 0);
    testsupport::touchEnd(340, 300);
}

TEST_F(PagerTest, NoFeaturedRowsShowOnlyTheArrows) {
    NodeGameGachaIntroduction* p = pager(63);
    EXPECT_EQ(p->entryCount, 0);
    EXPECT_TRUE(p->cardSprites.empty());
    EXPECT_TRUE(p->dotOnSprites.empty());
    EXPECT_NE(itemOf(p, "image/gacha/btn_gacha1_left.png"), nullptr);
    EXPECT_NE(itemOf(p, "image/gacha/btn_gacha1_right.png"), nullptr);
    // With no entries there is nothing to wrap around, so both turns must leave the index at 0
    // without starting a move.
    p->onLeft(nullptr);
    p->onRight(nullptr);
    // Longer than the 180 idle frames, so the automatic turn gets its chance as well and must do
    // nothing.
    step(200);
    EXPECT_EQ(p->currentIndex, 0);
    EXPECT_FALSE(p->isMoving);
    p->setCenterCharaInfo(0);  // out of range: nothing
    EXPECT_EQ(p->infoFrame->getChildrenCount(), 0);
}

TEST_F(PagerTest, CharacterOverlayWithItsDimLayerAndCloseEvent) {
    // The rows match the card written below: its SKILL_SUB_ID 5 is the skill's ID and its
    // CAPTAIN_SKILL_SUB_ID 6 the captain skill's SKILL_ID.
    writeTable("master_skill1.json", json::array({{{"ID", 5}, {"LEVEL", 1}, {"NAME", "スキル"}, {"DETAIL", "効果"}}}));
    writeTable("master_captain_skill1.json", json::array({{{"SKILL_ID", 6}, {"NAME", "リーダー"}, {"DETAIL", "全員"}}}));
    json cards = json::array({{{"ID", 2001}, {"TYPE", 2}, {"RARE", 4}, {"NO", 30}, {"NAME", "ユーアールA"},
                               {"SKILL_ID", 1}, {"SKILL_SUB_ID", 5}, {"CAPTAIN_SKILL_ID", 1}, {"CAPTAIN_SKILL_SUB_ID", 6},
                               {"LIFE_INIT", 11}, {"VOCAL_INIT", 22}, {"PERFORM_INIT", 33}, {"VISUAL_INIT", 44}}});
    // Replaces the whole card table with this one card, before the pager is created from it.
    writeTable("master_chara.json", cards);
    NodeGameGachaIntroduction* p = pager(61);
    EXPECT_FALSE(p->infoFrame->isVisible());
    p->setInfoVisible(true);
    ASSERT_NE(p->infoDimLayer, nullptr);
    EXPECT_LT(p->infoDimLayer->getLocalZOrder(), p->contentLayer->getLocalZOrder()) << "beneath the pager";
    // Any of the three entries would do, since gacha 61 repeats card 2001 in all of them.
    p->setCenterCharaInfo(1);
    const std::vector<std::string> texts = labelTexts(p->infoFrame);
    for (const char* text : {"ユーアールA", "11", "22", "33", "44", "スキル（Lv.1/10）", "効果", "リーダー", "全員"})
        EXPECT_TRUE(contains(texts, text)) << text;
    // Closing has three effects to check: the dim layer is gone and its pointer cleared, the frame
    // is hidden, and the owner is told by an event.
    p->onInfoClose(nullptr);
    EXPECT_EQ(p->infoDimLayer, nullptr);
    EXPECT_FALSE(p->infoFrame->isVisible());
    EXPECT_EQ(layer->events, std::vector<std::string>{"onCloseInfo"});
}

}  // namespace
}  // namespace gachatest
