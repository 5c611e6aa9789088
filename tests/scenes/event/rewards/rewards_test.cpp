// The score event reward list, opened by the real screen: the personal thresholds with their
// marks and the opening scroll, the rank tiers and their frames, the current place or "集計中",
// the period check, and the main reward card that turns every 302 updates with the card
// information view following it.
#include <gtest/gtest.h>

#include "scenes/event/EventFixture.h"
#include "app/Manager.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/NodeGameScoreEventRewardList.h"
#include "support/PlayerFrameFixture.h"
#include "support/TinyPng.h"

namespace {

using namespace eventtest;
using List = NodeGameScoreEventRewardList;

// One row of the personal table. The row counts as reached when the player's points are equal to
// or above POINT.
json threshold(int point) {
    return {{"ID", kEventId}, {"POINT", point}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1},
            {"ITEM_NUM", 1},  {"TITLE", "報酬" + std::to_string(point)}, {"IMG", ""}};
}

// RANK_NUM is the last rank of a tier, not the first. Rows that repeat a number are several
// rewards of the same tier, so {1, 1, 1} makes one tier with three rewards.
json rankRows(const std::vector<int>& rankNums) {
    json rows = json::array();
    for (int rank : rankNums)
        rows.push_back({{"ID", kEventId}, {"RANK_NUM", rank}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"TITLE", "順位報酬"}, {"IMG", ""}});
    return rows;
}

class RewardsTest : public ScoreEventTest {
protected:
    void SetUp() override {
        ScoreEventTest::SetUp();
        // The number in the picture name is the count of rewards the tier frame holds, from one to
        // three.
        for (int k = 1; k <= 3; ++k) writeButton("image/event/frame_reward_ranking_" + std::to_string(k) + ".png", 500, 100);
        writeButton("image/event/icon_get.png", 40, 40);
    }
    // Opens a new screen on each call, so tables, summary and clock must be set before it. The
    // single step is the list's first update, and the card tests count it towards their 302. The
    // result may be null.
    List* openList() {
        GameScoreEventTopScene* opened = openScene();
        opened->eventFromView("onRewardList", nullptr);
        step(1);
        return rewardList();
    }
    // Collects the tier captions in the order of the node tree, which the tests compare with the
    // order of the tiers.
    static std::vector<std::string> captions(engine::Node* page) {
        std::vector<std::string> texts;
        for (engine::Label* label : testsupport::labelsUnder(page))
            if (label->getName() == "caption") texts.push_back(label->getString());
        return texts;
    }
    static std::vector<int> tierFrames(engine::Node* page) {
        std::vector<int> kinds;
        // The lambda calls itself, which needs a named std::function captured by reference. It
        // visits a node before its children, so the frames come out in tree order.
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
                const std::string& name = sprite->getResourceName();
                const std::string prefix = "image/event/frame_reward_ranking_";
                // rfind with position 0 matches only at the start of the name. The one character
                // after the prefix is read as the digit, so this works for single-digit frame
                // numbers.
                if (name.rfind(prefix, 0) == 0) kinds.push_back(name[prefix.size()] - '0');
            }
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(page);
        return kinds;
    }
    // Needs a page that has a "content" node, since the result of the lookup is used unchecked.
    static float contentHeight(engine::Node* page) { return named(page, "content")->getContentSize().height; }
    static std::string current(engine::Node* page) {
        auto* label = dynamic_cast<engine::Label*>(named(page, "current"));
        return label ? label->getString() : "<none>";
    }
    static size_t marks(engine::Node* page) { return testsupport::spritesOf(page, "image/event/icon_get.png").size(); }
};

// A tier begins one rank after the previous RANK_NUM: after 3, the row with 10 covers ranks 4 to
// 10. In the second case three rows share rank 1, two share rank 2 and one has 5, giving frames 3,
// 2 and 1 with heights 253, 193 and 128. Four single tiers give 4 * 128 = 512.
TEST_F(RewardsTest, TiersStartAfterThePreviousRankNumAndTakeTheirFramesByRowCount) {
    struct Case {
        std::vector<int> rankNums;
        std::vector<std::string> captions;
        std::vector<int> frames;
        float height;
    };
    const std::vector<Case> cases = {
        {{1, 2, 3, 10}, {"1位〜1位", "2位〜2位", "3位〜3位", "4位〜10位"}, {1, 1, 1, 1}, 512},
        {{1, 1, 1, 2, 2, 5}, {"1位〜1位", "2位〜2位", "3位〜5位"}, {3, 2, 1}, 253 + 193 + 128},
        {{100}, {"1位〜100位"}, {1}, 128},
    };
    for (const Case& c : cases) {
        // Both rank tables get the same rows, so pages 1 and 2 must come out alike.
        table("master_score_event_reward_point_rank.json", rankRows(c.rankNums));
        table("master_score_event_reward_score_rank.json", rankRows(c.rankNums));
        List* list = openList();
        ASSERT_NE(list, nullptr);
        for (int tab : {1, 2}) {
            EXPECT_EQ(captions(list->pages[tab]), c.captions) << "tab " << tab;
            EXPECT_EQ(tierFrames(list->pages[tab]), c.frames) << "tab " << tab;
            EXPECT_FLOAT_EQ(contentHeight(list->pages[tab]), c.height) << "tab " << tab;
        }
    }
}

TEST_F(RewardsTest, RankPagesShowThePlaceOrCountingInTheTallyPeriod) {
    struct Case {
        int day, hour;
        int pointRank, highRank;
        std::string point, high;
    };
    // Day 4 falls in the tally period, where both places are replaced by the counting text even
    // though the summary has ranks. Before and after it the place is shown with a separator, and a
    // rank of 0 appears as "0".
    const Case cases[] = {{2, 12, 12345, 0, "12,345", "0"}, {4, 9, 12345, 7, "集計中", "集計中"}, {5, 9, 12345, 0, "12,345", "0"}};
    for (const Case& c : cases) {
        pinAt(c.day, c.hour, 0);
        replySummary(10, c.pointRank, c.highRank);
        List* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(current(list->pages[1]), c.point) << "day " << c.day;
        EXPECT_EQ(current(list->pages[2]), c.high) << "day " << c.day;
        // The personal page shows the points, which stay visible during the tally.
        EXPECT_EQ(current(list->pages[0]), "10");
    }
}

TEST_F(RewardsTest, PersonalThresholdsAreMarkedWhenReachedAndTheListOpensAtTheLastReached) {
    struct Case {
        std::vector<int> points;
        int total;
        size_t marked;
        float percent;
    };
    // A row is 114 high and the view 392. With six rows the content is 684; at 300 points the
    // third row ends at 342, inside the first view, so the list stays at the top. At 600 points
    // the sixth row ends at 684, which is the very end. Three rows need only 342 and leave nothing
    // to scroll.
    const std::vector<Case> cases = {
        {{100, 200, 300, 400, 500, 600}, 0, 0, 0},          // nothing reached: the top
        {{100, 200, 300, 400, 500, 600}, 300, 3, 0},        // its lower edge lies in the first view: the top
        {{100, 200, 300, 400, 500, 600}, 600, 6, 100},      // all reached: the end
        {{100, 200, 300}, 300, 3, 0},                       // no more rows than the view: the top
        {{0, 100, 200}, 0, 1, 0},                           // a threshold equal to the points counts
    };
    for (const Case& c : cases) {
        json rows = json::array();
        for (int p : c.points) rows.push_back(threshold(p));
        table("master_score_event_reward_personal.json", rows);
        replySummary(c.total);
        List* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(marks(list->pages[0]), c.marked) << c.total;
        EXPECT_NEAR(list->listViews[0]->getScrolledPercentVertical(), c.percent, 0.1) << c.total;
    }
}

TEST_F(RewardsTest, TenRowsOpenWithTheLastReachedRowAtTheLowerEdge) {
    json rows = json::array();
    for (int p = 100; p <= 1000; p += 100) rows.push_back(threshold(p));
    table("master_score_event_reward_personal.json", rows);
    // 650 lies between two thresholds, so the rows from 100 to 600 are reached and the seventh is
    // not.
    replySummary(650);
    List* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(marks(list->pages[0]), 6u);
    // Content 1140 in a view of 392: the sixth row's lower edge (456) at the view's lower edge.
    EXPECT_NEAR(list->listViews[0]->getScrolledPercentVertical(), 100 * (1 - 456.0f / 748.0f), 0.1);
    EXPECT_FLOAT_EQ(contentHeight(list->pages[0]), 1140);
}

TEST_F(RewardsTest, OutsideThePeriodTheListSendsThePlayerHomeAndBuildsNothing) {
    GameScoreEventTopScene* opened = openScene();
    // The clock moves only after the screen has opened within the period, so it is the list's own
    // check that is met here. The list node is still created, but it stops before building its
    // content layer.
    pinAt(6, 12, 0);
    opened->eventFromView("onRewardList", nullptr);
    ASSERT_NE(rewardList(), nullptr);
    EXPECT_EQ(rewardList()->contentLayer, nullptr);
    EXPECT_TRUE(wentHome());
}

TEST_F(RewardsTest, TabsShowOnePageAtATime) {
    List* list = openList();
    ASSERT_NE(list, nullptr);
    // Tab 2 comes twice in a row: choosing the open tab again must leave its page visible.
    for (int tab : {2, 2, 0, 3}) {
        auto* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setTag(tab);
        list->onTabBtn(item);
        for (int page = 0; page < 4; ++page) EXPECT_EQ(list->pages[page]->isVisible(), page == tab) << tab;
        EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    }
}

// Adds three cards and their pictures to the reward fixture. The rows of the main reward table are
// left to each test, because the list reads them when it opens.
class MainCardTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        const auto card = [](int id, int type, int rare, int skill, int sub, const std::string& name) {
            return json{{"ID", id},         {"NAME", name},       {"TYPE", type},       {"RARE", rare},
                        {"SKILL_ID", skill}, {"SKILL_SUB_ID", sub}, {"CAPTAIN_SKILL_ID", 0},
                        {"CAPTAIN_SKILL_SUB_ID", 0}, {"LIFE_INIT", 300}, {"VOCAL_INIT", 40}, {"PERFORM_INIT", 50},
                        {"VISUAL_INIT", 60}};
        };
        // The cards cover the skill cases: 2001 points to the row with ID 2 in the skill table,
        // 2002 has no skill, and 2003 names row 5, which the table does not have.
        table("master_chara.json", json::array({card(2001, 3, 4, 1, 2, "カードX"), card(2002, 7, 9, 0, 0, "カードY"),
                                                card(2003, 2, 2, 1, 5, "カードZ")}));
        table("master_skill1.json", json::array({{{"ID", 2}, {"LEVEL", 1}, {"NAME", "Shine"}, {"DETAIL", "光る"}}}));
        for (int id : {2001, 2002, 2003})
            ASSERT_TRUE(testsupport::writeTinyPng(Manager::getPathServerCharaImage(id, 0, 10), 10, 10));
    }
    // IMG holds the card's id in the character table, not a file name; TITLE is the text shown
    // above the turning card.
    void mainRows(const std::vector<std::pair<int, std::string>>& rows) {
        json list = json::array();
        for (const auto& [img, title] : rows) list.push_back({{"ID", kEventId}, {"IMG", img}, {"TITLE", title}});
        table("master_score_event_reward_main.json", list);
    }
    // Reads the view's labels whether or not it is open, since the texts are filled in even while
    // it is hidden.
    static std::string infoText(List* list, const std::string& name) {
        auto* label = dynamic_cast<engine::Label*>(named(list->contentLayer->getChildByTag(List::kInfoFrameTag), name));
        return label ? label->getString() : "<none>";
    }
    static std::string shownPicture(List* list) {
        // The two nodes take turns, and shownNode says which one is in front: 0 for A, 1 for B.
        // This can be called only when main rewards exist, as neither node is built without them.
        engine::Sprite* shown = list->shownNode == 0 ? list->cardNodeA : list->cardNodeB;
        auto* picture = dynamic_cast<engine::Sprite*>(shown->getChildByTag(List::kCardPictureTag));
        return picture ? picture->getResourceName() : "<none>";
    }
};

TEST_F(MainCardTest, CardsTurnEvery302UpdatesBetweenTheTwoNodesAndTheOpenViewFollows) {
    mainRows({{2001, "X"}, {2002, "Y"}, {2003, "Z"}});
    List* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->titleLabel->getString(), "X");
    EXPECT_EQ(infoText(list, "card_name"), "カードX");
    // Opened before the first turn, so that the check at the end shows an already open view
    // changing with the card.
    list->infoButton->activate();
    // The list has run one update already (the frame that opened it).
    std::vector<std::string> titles;
    std::vector<int> nodes;
    // The counter starts at 2 because of the update made in openList(), and so equals the list's
    // own number of updates. 1208 is 4 * 302, which gives four turns: three cards wrap round to
    // the second, while the nodes alternate between 1 and 0.
    for (int update = 2; update <= 1208; ++update) {
        step(1);
        if (update % 302 == 0) {
            titles.push_back(list->titleLabel->getString());
            nodes.push_back(list->shownNode);
        }
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Y", "Z", "X", "Y"}));
    EXPECT_EQ(nodes, (std::vector<int>{1, 0, 1, 0}));
    step(15);  // the turn has ended
    EXPECT_TRUE(list->cardNodeA->isVisible());
    EXPECT_FALSE(list->cardNodeB->isVisible());
    EXPECT_FLOAT_EQ(list->cardNodeA->getScaleX(), 0.725f);
    EXPECT_EQ(shownPicture(list), Manager::getPathServerCharaImage(2002, 0, 10));
    EXPECT_EQ(infoText(list, "card_name"), "カードY") << "the open view follows the card";
    EXPECT_TRUE(list->contentLayer->getChildByTag(List::kInfoFrameTag)->isVisible());
}

TEST_F(MainCardTest, TheTurnNarrowsTheOutgoingCardAndWidensTheIncomingOne) {
    mainRows({{2001, "X"}});
    List* list = openList();
    ASSERT_NE(list, nullptr);
    // Runs updates 2 to 301, the last one before the turn.
    for (int update = 2; update < 302; ++update) step(1);
    EXPECT_EQ(list->shownNode, 0);
    step(1);  // the 302nd update: node B comes in with the same card
    EXPECT_EQ(list->shownNode, 1);
    EXPECT_FLOAT_EQ(list->cardNodeB->getScaleX(), 0.0f);
    // Five frames and the one in the 302nd update make six, or 0.1 s at 60 frames a second. By
    // then the outgoing card has passed through zero width to its mirrored full width.
    step(5);  // 0.1 s of turning, the first frame of it in the 302nd update
    EXPECT_NEAR(list->cardNodeA->getScaleX(), -0.725f, 0.01f);
    EXPECT_FALSE(list->cardNodeB->isVisible());
    // Ten frames, about 0.167 s, are now past the 0.15 s after which the incoming node appears.
    step(4);
    EXPECT_TRUE(list->cardNodeB->isVisible()) << "after 0.15 s";
    // At fifteen frames, 0.25 s, the incoming card has its full width. The outgoing one is hidden
    // and its scale is back at 0.725, ready for its next use.
    step(5);
    EXPECT_NEAR(list->cardNodeB->getScaleX(), 0.725f, 0.01f);
    EXPECT_FALSE(list->cardNodeA->isVisible());
    EXPECT_FLOAT_EQ(list->cardNodeA->getScaleX(), 0.725f);
}

TEST_F(MainCardTest, InformationViewTextsAndIcons) {
    struct Case {
        int img;
        std::string skillName, skillDetail, attribute, rarity;
    };
    // Type 3 gives the fine icon and rarity 4 the ur icon; type 2 gives cool and rarity 2 gives r.
    // Type 7 and rarity 9 end up with cute and n. A skill id of 0 reads as none, whereas a skill
    // whose row is missing has an empty name and the notice as its detail.
    const Case cases[] = {
        {2001, "Shine（Lv.1/10）", "光る", "image/live/icon_fine.png", "image/system/icon_ur.png"},
        {2002, "なし", "", "image/live/icon_cute.png", "image/system/icon_n.png"},
        {2003, "", "※このバージョンでは対応していません", "image/live/icon_cool.png", "image/system/icon_r.png"},
    };
    for (const char* icon : {"image/live/icon_fine.png", "image/live/icon_cute.png", "image/live/icon_cool.png",
                             "image/system/icon_ur.png", "image/system/icon_n.png", "image/system/icon_r.png"})
        writeButton(icon, 40, 40);
    for (const Case& c : cases) {
        mainRows({{c.img, "T"}});
        List* list = openList();
        ASSERT_NE(list, nullptr);
        engine::Node* frame = list->contentLayer->getChildByTag(List::kInfoFrameTag);
        EXPECT_EQ(infoText(list, "skill_name"), c.skillName) << c.img;
        EXPECT_EQ(infoText(list, "skill_detail"), c.skillDetail) << c.img;
        // All three cards have a captain skill id of 0, so the leader skill reads as none each
        // time.
        EXPECT_EQ(infoText(list, "leader_skill_name"), "なし") << c.img;
        EXPECT_EQ(testsupport::spritesOf(frame, c.attribute).size(), 1u) << c.img;
        EXPECT_EQ(testsupport::spritesOf(frame, c.rarity).size(), 1u) << c.img;
    }
}

TEST_F(MainCardTest, WithoutMainRewardsNothingTurns) {
    List* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->cardNodeA, nullptr);
    EXPECT_EQ(list->titleLabel, nullptr);
    // 700 updates would be enough for two turns, so an index still at 0 shows that the turning
    // never starts. The information frame exists even so, but stays empty.
    step(700);
    EXPECT_EQ(list->mainIndex, 0);
    EXPECT_TRUE(list->contentLayer->getChildByTag(List::kInfoFrameTag)->getChildren().empty());
}

}  // namespace
