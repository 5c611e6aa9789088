// The score event ranking list, opened by the real screen on pages the loopback server answers:
// the two-column rows and the own row, the texts, the page numbers and the jump button, the tabs
// that ask for the high-score page once per list, and the buttons' events by their tags.
#include <gtest/gtest.h>

#include "scenes/event/EventFixture.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Menu.h"
#include "platform/Sprite.h"
#include "scenes/event/GameScoreEventTopScene.h"
#include "scenes/event/NodeGameScoreEventRankingList.h"
#include "support/PlayerFrameFixture.h"

namespace {

using namespace eventtest;
using List = NodeGameScoreEventRankingList;

// Both frames are written at the same size, so the picture name is the only thing by which the
// tests tell an ordinary row from the own row.
constexpr const char* kRowFrame = "image/event/frame_ranking_num.png";
constexpr const char* kOwnFrame = "image/event/frame_ranking_num_own.png";

class RankingTest : public ScoreEventTest {
protected:
    void SetUp() override {
        ScoreEventTest::SetUp();
        // The own row is found by comparing this id with the ids in the rows, so the tests give
        // "u1" to the row they expect in the own frame.
        setUserInfo({{"USER_ID", "u1"}});
        writeButton(kRowFrame, 480, 110);
        writeButton(kOwnFrame, 480, 110);
        for (const char* picture : {"image/event/btn_ranking_top_1_on.png", "image/event/btn_ranking_top_2_off.png",
                                    "image/event/btn_ranking_top_1_off.png", "image/event/btn_ranking_top_2_on.png",
                                    "image/event/frame_ranking_top.png"})
            writeButton(picture, 180, 60);
    }
    // The list opened on a point page of that meta and rows.
    List* openList(int totalCount, int offset, int count, int ownRank, const json& rows) {
        // The reply is set before the screen opens, so the list's first request already finds it.
        // The request count is read only after openScene(), which keeps requests made by the
        // opening itself out of the wait. The result can be null, so callers check it before use.
        replyPage(false, totalCount, offset, count, ownRank, rows);
        GameScoreEventTopScene* opened = openScene();
        const size_t asked = server.requestCount(kPointPath);
        opened->eventFromView("onRankingList", nullptr);
        EXPECT_TRUE(waitRequests(kPointPath, asked + 1));
        step(20);
        return rankingList();
    }
    // A new point page arrives at the open list.
    void nextPointPage(int totalCount, int offset, int count, int ownRank, const json& rows) {
        // The event is always the jump to the top, whatever page is wanted: the offset in the
        // prepared reply decides which page the list shows, not the offset the screen asks for.
        replyPage(false, totalCount, offset, count, ownRank, rows);
        const size_t asked = server.requestCount(kPointPath);
        scene()->eventFromView("onPointRankingTop", nullptr);
        EXPECT_TRUE(waitRequests(kPointPath, asked + 1));
    }
    static std::string pageNumber(List* list, int page) {
        auto* label = dynamic_cast<engine::Label*>(list->pages[page]->getChildByTag(List::kPageNumberTag));
        return label ? label->getString() : "<none>";
    }
    // The jump button's item: its picture and tag.
    static std::pair<std::string, int> jump(List* list, int page) {
        auto* menu = list->pages[page]->getChildByTag(List::kJumpMenuTag);
        if (!menu || menu->getChildren().empty()) return {"<none>", -1};
        auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().at(0));
        auto* normal = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
        return {normal ? normal->getResourceName() : "", item ? item->getTag() : -1};
    }
};

// Rows fill from left to right, then downwards: the first at x 265, the second at 765, the third
// back at 265 and 118 lower. "u10" begins with the own id and the third row shares the own name,
// so a match by prefix or by name would frame too many rows as own.
TEST_F(RankingTest, RowsFillTwoColumnsAndTheOwnRowIsTheExactUserId) {
    List* list = openList(3, 0, 20, 2,
                          json::array({rankingRow(1234, "u10", "みどり", 1234567), rankingRow(2, "u1", "あお", 900),
                                       rankingRow(3, "u2", "あお", 800)}));
    ASSERT_NE(list, nullptr);
    const auto rows = testsupport::spritesOf(list->pages[0], kRowFrame);
    const auto own = testsupport::spritesOf(list->pages[0], kOwnFrame);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(rows[0]->getPosition(), engine::Vec2(265, 365)) << "u10 is not u1";
    EXPECT_EQ(own[0]->getPosition(), engine::Vec2(765, 365));
    EXPECT_EQ(rows[1]->getPosition(), engine::Vec2(265, 247)) << "same name, another id";
    EXPECT_EQ(rows[0]->getParent()->getContentSize().height, 424);
    EXPECT_FALSE(labelsWithText(rows[0], "1,234位").empty());
    EXPECT_FALSE(labelsWithText(rows[0], "1,234,567 Pt").empty());
    EXPECT_FALSE(labelsWithText(rows[0], "l40").empty());
    EXPECT_FALSE(labelsWithText(rows[0], "ランク").empty());
}

// The page is offset / count + 1, so 20 / 20 + 1 gives 2. Rank 45 at 20 rows a page lies on page
// 3. Page 2 therefore offers the jump to the own page, while page 3, being the own page, offers
// the jump to the top.
TEST_F(RankingTest, PageNumbersAndTheJumpButtonFollowTheOwnPage) {
    List* list = openList(100, 20, 20, 45, json::array());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(pageNumber(list, 0), "2");
    EXPECT_EQ(jump(list, 0), (std::pair<std::string, int>{"image/event/btn_ranking_change1.png", List::kPointMyPageTag}));
    nextPointPage(100, 40, 20, 45, json::array());
    EXPECT_EQ(pageNumber(list, 0), "3");
    EXPECT_EQ(jump(list, 0), (std::pair<std::string, int>{"image/event/btn_ranking_change2.png", List::kPointTopTag}));
    // Unranked: the own page is 0, so every page offers the own page.
    nextPointPage(100, 0, 20, 0, json::array());
    EXPECT_EQ(pageNumber(list, 0), "1");
    EXPECT_EQ(jump(list, 0).second, List::kPointMyPageTag);
    // A reply without a page size reads page 1.
    nextPointPage(100, 40, 0, 45, json::array());
    EXPECT_EQ(pageNumber(list, 0), "1");
    EXPECT_EQ(jump(list, 0).second, List::kPointMyPageTag);
}

TEST_F(RankingTest, FirstTabTapAsksForTheHighScorePageOnceAndTabsSwapPages) {
    List* list = openList(45, 0, 20, 3, json::array());
    // This must be in place before the first tab tap, which sends the request. Own rank 7 lies on
    // page 1, the page shown, so the jump button there leads to the top.
    replyPage(true, 45, 0, 20, 7, json::array({rankingRow(7, "u1", "あお", 123456)}));
    ASSERT_TRUE(tapShown("image/event/btn_ranking_top_1_on.png")) << "the selected tab, tapped first";
    ASSERT_TRUE(waitRequests(kHighScorePath, 1));
    EXPECT_TRUE(list->pages[0]->isVisible());
    EXPECT_FALSE(list->pages[1]->isVisible());
    ASSERT_TRUE(tapShown("image/event/btn_ranking_top_2_off.png"));
    // Gives an unwanted second request time to reach the server before the count is read.
    settle();
    EXPECT_EQ(server.requestCount(kHighScorePath), 1u) << "later taps ask nothing";
    EXPECT_TRUE(list->pages[1]->isVisible());
    EXPECT_EQ(list->pages[1]->getPositionX(), 0);
    EXPECT_FALSE(list->pages[0]->isVisible());
    // A hidden page is also moved one view width to the right, and comes back to x 0 when its tab
    // is chosen.
    EXPECT_EQ(list->pages[0]->getPositionX(), list->visibleSize.width);
    EXPECT_FALSE(labelsWithText(list->pages[1], "123,456").empty()) << "high scores without a unit";
    EXPECT_EQ(jump(list, 1).second, List::kHighScoreTopTag);

    // Closed and opened again: one more high-score request, at the kept offset.
    scene()->eventFromView("onHighScoreRankingRight", nullptr);
    ASSERT_TRUE(waitRequests(kHighScorePath, 2));
    // The pointer is not used after this: the reopened list is a new one and is looked up through
    // rankingList().
    list->onBack(nullptr);
    step(20);
    ASSERT_EQ(rankingList(), nullptr);
    scene()->eventFromView("onRankingList", nullptr);
    ASSERT_TRUE(runUntil([] { return rankingList() != nullptr; }));
    step(20);
    ASSERT_TRUE(tapShown("image/event/btn_ranking_top_2_off.png"));
    ASSERT_TRUE(waitRequests(kHighScorePath, 3));
    const auto bodies = bodiesTo(kHighScorePath);
    // Body 0 is the first tab tap, body 1 the step to the right and body 2 the reopened list. The
    // two defaults differ, so offsets missing from both bodies cannot pass as equal.
    EXPECT_EQ(bodies.at(2).value("offset", -1), bodies.at(1).value("offset", -2));
}

TEST_F(RankingTest, ButtonsSendTheEventOfTheirTag) {
    List* list = openList(300, 0, 20, 3, json::array());
    struct Case {
        void (List::*handler)(engine::Ref*);
        int tag;
        const char* path;  // the request the screen then makes, or empty for none
        int offset;
    };
    // The order matters, because the screen keeps its offset from case to case: one step right
    // leads from 0 to 20, and the long step adds 100 to reach 120. The long step left starts at
    // high-score offset 0 and stays there. Tags 99 and 50 belong to no event and send nothing.
    const Case cases[] = {
        {&List::onRight, List::kPointArrowTag, "/api/v1/scoreevent/pointranking/", 20},
        {&List::onRight2, List::kPointArrowTag, "/api/v1/scoreevent/pointranking/", 120},
        {&List::onLeft2, List::kHighScoreArrowTag, "/api/v1/scoreevent/highscoreranking/", 0},
        {&List::onMenu, List::kPointTopTag, "/api/v1/scoreevent/pointranking/", 0},
        {&List::onMenu, List::kHighScoreMyPageTag, "/api/v1/scoreevent/highscoreranking/", 0},
        {&List::onLeft, 99, "", 0},
        {&List::onMenu, 50, "", 0},
    };
    replyPage(true, 0, 0, 20, 0, json::array());
    for (const Case& c : cases) {
        // Counts requests to all paths, so one sent to the wrong list is noticed too.
        const size_t before = server.requestCount();
        // The item only carries the tag; its own callback is empty because the handler is called
        // directly.
        auto* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setTag(c.tag);
        (list->*c.handler)(item);
        settle();
        if (*c.path == '\0') {
            EXPECT_EQ(server.requestCount(), before) << "tag " << c.tag;
            continue;
        }
        // Stops the whole test on failure, since the later cases build on the offset this one
        // leaves.
        ASSERT_EQ(server.requestCount(), before + 1) << "tag " << c.tag;
        EXPECT_EQ(server.lastRequest().path, c.path) << "tag " << c.tag;
        EXPECT_EQ(bodiesTo(c.path).back().value("offset", -1), c.offset) << "tag " << c.tag;
        if (std::string(c.path) == kPointPath) replyPage(false, 300, c.offset, 20, 3, json::array());
    }
}

}  // namespace
