// The main reward showcase of the exchange event panel: the turns every 302 frames between cards
// A and B, the order of the rewards, the detail view with its skill texts, and the panel without
// main rewards.
#include <gtest/gtest.h>

#include "ExchangeFixture.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/event/NodeGameExchangeEventTop.h"

namespace exchangetest {
namespace {

// Adds three cards and their skill tables to the exchange event fixture. The main rewards
// themselves are left to each test, which must write them before enter() builds the panel.
class ShowcaseTest : public ExchangeEventTest {
protected:
    void SetUp() override {
        ExchangeEventTest::SetUp();
        // 501 with a found skill and leader skill, 502 without skills, 503 with both missing.
        content->writeTable("master_chara.json",
                            {card(501, "Aoi", 1, 1, 1, 1), card(502, "Beni", 0, 0, 0, 0), card(503, "Chika", 2, 9, 2, 9)});
        // One row for skill 1 at level 1 and one for leader skill 1: card 501 finds both, while
        // card 503 asks for skill 2 with sub id 9 and finds neither.
        content->writeTable("master_skill1.json", {{{"ID", 1}, {"LEVEL", 1}, {"NAME", "Shine"}, {"DETAIL", "up"}}});
        content->writeTable("master_captain_skill1.json", {{{"SKILL_ID", 1}, {"NAME", "Lead"}, {"DETAIL", "all up"}}});
        // Comes after the writes, so that tables read earlier are not answered from the cache with
        // their old rows.
        DataMaster::getInstance()->clearCache();
    }

    // Type, rarity and stats are the same for all cards, so one set of icon and stat checks fits
    // every case. A skill id of 0 stands for a card without that skill.
    static nlohmann::json card(int id, const char* name, int skill, int skillSub, int leader, int leaderSub) {
        return {{"ID", id},         {"NAME", name},          {"TYPE", 2},           {"RARE", 3},
                {"LIFE_INIT", 30},  {"VOCAL_INIT", 1200},    {"PERFORM_INIT", 1300}, {"VISUAL_INIT", 1400},
                {"SKILL_ID", skill}, {"SKILL_SUB_ID", skillSub}, {"CAPTAIN_SKILL_ID", leader},
                {"CAPTAIN_SKILL_SUB_ID", leaderSub}};
    }

    static engine::Node* detailFrame() {
        return panel()->baseLayer->getChildByTag(NodeGameExchangeEventTop::kDetailFrameTag);
    }
    static std::string detailText(const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(detailFrame()->getChildByName(name));
        return label ? label->getString() : "<none>";
    }
    // The card picture shown on card A or B.
    static std::string pictureOf(engine::Sprite* card) {
        auto* picture = dynamic_cast<engine::Sprite*>(card->getChildByTag(1));
        return picture ? picture->getResourceName() : "<none>";
    }
    // Runs the countdown from a fresh 302 to its turn and the 0.2 s flip.
    void turn() {
        // Setting the counter anew drops the frames that earlier steps have used up, so exactly
        // 302 steps lead to one turn. The 0.25 s after it outlast the 0.2 s flip, and the new card
        // is then at rest.
        panel()->showcaseCounter = NodeGameExchangeEventTop::kShowcaseFrames;
        step(NodeGameExchangeEventTop::kShowcaseFrames);
        stepSeconds(0.25);
    }
    // Meaningful between flips and with main rewards only, since both card pointers are null
    // without them.
    engine::Sprite* shown() { return panel()->cardA->isVisible() ? panel()->cardA : panel()->cardB; }
};

// Even a single reward is turned: the side goes 0, 1, 0 and card B shows the same picture of 501
// as its own front.
TEST_F(ShowcaseTest, OneRewardTurnsEvery302UpdatesBetweenCardsAAndB) {
    writeMainRewards({{501, "the star"}});
    ASSERT_NE(enter(), nullptr);
    NodeGameExchangeEventTop* p = panel();
    ASSERT_NE(p->cardA, nullptr);
    ASSERT_NE(p->cardB, nullptr);
    // Entering has already run some updates, so the countdown is set back to its full length
    // before the steps are counted.
    p->showcaseCounter = NodeGameExchangeEventTop::kShowcaseFrames;
    // After 301 updates the side must still be 0; the single step that follows is the 302nd and
    // brings the turn.
    step(NodeGameExchangeEventTop::kShowcaseFrames - 1);
    EXPECT_EQ(p->showcaseSide, 0) << "no turn before the 302nd update";
    step(1);
    EXPECT_EQ(p->showcaseSide, 1);
    stepSeconds(0.25);
    EXPECT_TRUE(p->cardB->isVisible());
    EXPECT_FALSE(p->cardA->isVisible());
    // The full horizontal scale shows that the flip has ended and has not stopped halfway.
    EXPECT_FLOAT_EQ(p->cardB->getScaleX(), NodeGameExchangeEventTop::kCardScale);
    EXPECT_EQ(pictureOf(p->cardB), Manager::getPathServerCharaImage(501, 0, 10));
    turn();
    EXPECT_EQ(p->showcaseSide, 0);
    EXPECT_TRUE(p->cardA->isVisible());
    EXPECT_FALSE(p->cardB->isVisible());
}

// Two rewards and two turns lead from X to Y and back to X, which covers the wrap at the end of
// the list. Title, picture and the open detail view must change together.
TEST_F(ShowcaseTest, RewardsTakeTheirTurnsInOrderAndTheOpenDetailFollows) {
    writeMainRewards({{501, "X"}, {502, "Y"}});
    ASSERT_NE(enter(), nullptr);
    ASSERT_TRUE(tapShown("image/event/btn_card_info.png"));
    EXPECT_TRUE(detailFrame()->isVisible());
    EXPECT_EQ(detailText("name"), "Aoi");
    EXPECT_EQ(panel()->titleLabel->getString(), "X");
    turn();
    EXPECT_EQ(pictureOf(shown()), Manager::getPathServerCharaImage(502, 0, 10));
    EXPECT_EQ(panel()->titleLabel->getString(), "Y");
    EXPECT_TRUE(detailFrame()->isVisible()) << "the view stays open";
    EXPECT_EQ(detailText("name"), "Beni");
    turn();
    EXPECT_EQ(pictureOf(shown()), Manager::getPathServerCharaImage(501, 0, 10));
    EXPECT_EQ(panel()->titleLabel->getString(), "X");
    EXPECT_EQ(detailText("name"), "Aoi");
}

TEST_F(ShowcaseTest, TheDetailShowsTheSkillTextsOfEachCard) {
    struct Case {
        int card;
        const char* skill;
        const char* leader;
        const char* notice;  // a detail text that must show, "" for none
    };
    // The three outcomes of the skill lookup: a row that is found gives its name, id 0 gives "なし",
    // and an id without a row gives an empty name together with the notice.
    const Case cases[] = {
        {501, "Shine（Lv.1/10）", "Lead", "up"},
        {502, "なし", "なし", ""},
        {503, "", "", "※このバージョンでは対応していません"},
    };
    writeMainRewards({{501, "a"}, {502, "b"}, {503, "c"}});
    ASSERT_NE(enter(), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].card);
        // Picks the reward by its index, without waiting 302 frames for each. The index fits
        // because the cases stand in the same order as the rewards written above.
        panel()->setCenterCharaInfo(static_cast<int>(i));
        EXPECT_EQ(detailText("skillName"), cases[i].skill);
        EXPECT_EQ(detailText("leaderName"), cases[i].leader);
        const std::vector<std::string> texts = testsupport::labelTexts(detailFrame());
        EXPECT_TRUE(testsupport::contains(texts, "1200")) << "stats without separators";
        // An empty notice means that no detail text is demanded, as for card 502.
        if (*cases[i].notice) { EXPECT_TRUE(testsupport::contains(texts, cases[i].notice)); }
        EXPECT_FALSE(testsupport::spritesOf(detailFrame(), "image/live/icon_cool.png").empty());
        EXPECT_FALSE(testsupport::spritesOf(detailFrame(), "image/system/icon_sr.png").empty());
    }
}

TEST_F(ShowcaseTest, WithoutMainRewardsThereIsNothingToTurnAndTheDetailIsEmpty) {
    ASSERT_NE(enter(), nullptr);
    NodeGameExchangeEventTop* p = panel();
    EXPECT_EQ(p->cardA, nullptr);
    EXPECT_EQ(p->cardB, nullptr);
    EXPECT_EQ(p->titleLabel, nullptr);
    EXPECT_TRUE(testsupport::spritesOf(p, "image/event/frame_reward_main.png").empty());
    // turn() works here because it touches the counter and not the cards; shown() would follow a
    // null pointer.
    turn();
    EXPECT_EQ(p->showcaseSide, 0);
    ASSERT_TRUE(tapShown("image/event/btn_card_info.png"));
    // The button still opens the frame, but with no reward to describe it has no children.
    EXPECT_TRUE(detailFrame()->isVisible());
    EXPECT_EQ(detailFrame()->getChildrenCount(), 0u);
}

TEST_F(ShowcaseTest, TheShadeSwallowsTouchesOnlyWhileTheDetailIsOpen) {
    writeMainRewards({{501, "X"}});
    writeRewards({reward(1, 100, 0)});
    ASSERT_NE(enter(), nullptr);
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Taken once the panel is complete, so the checks below measure the shade's own listener
    // whatever else is registered.
    const size_t closed = dispatcher->getListenerCount();
    ASSERT_TRUE(tapShown("image/event/btn_card_info.png"));
    step(1);
    EXPECT_EQ(dispatcher->getListenerCount(), closed + 1);
    EXPECT_TRUE(panel()->shade->isVisible());
    // The entry has already sent a point query, so the taps are judged by the change from this
    // count.
    const size_t requests = server.requestCount(kPointPath);
    // The button is still drawn under the shade, so the tap is carried out, but no request may
    // follow from it.
    ASSERT_TRUE(tapShown("image/event/btn_exchange.png"));  // under the shade
    settle();
    EXPECT_EQ(server.requestCount(kPointPath), requests);
    ASSERT_TRUE(tapShown("image/gacha/btn_info_close.png"));
    step(1);
    EXPECT_EQ(dispatcher->getListenerCount(), closed);
    EXPECT_FALSE(panel()->shade->isVisible());
    EXPECT_FALSE(detailFrame()->isVisible());
    // The same tap now sends one query, which shows that the shade stopped the first one and that
    // the button itself works.
    ASSERT_TRUE(tapShown("image/event/btn_exchange.png"));
    settle();
    EXPECT_EQ(server.requestCount(kPointPath), requests + 1);
}

}  // namespace
}  // namespace exchangetest
