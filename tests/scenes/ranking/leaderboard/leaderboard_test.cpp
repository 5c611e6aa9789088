// The per-song leaderboards: the lists of two a line, the own frame, the level plates, the page
// numbers and the jump button, the tabs and the paging events the panel sends its host.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/NodeGameNormalRankingList.h"
#include "support/FrameFixture.h"
#include "support/ServedPlayerFixture.h"

using nlohmann::json;
using records::intOf;

namespace {

// Fixture for the leaderboard panel. answer() loads one page of a board into the data layer,
// open() builds the panel over a host that records the events sent to it, and an update event
// makes an open panel redraw from the latest answer. The first answer() comes before open(), as
// the panel is built from data already loaded.
class LeaderboardTest : public testsupport::ServedPlayerTest {
protected:
    void SetUp() override {
        ServedPlayerTest::SetUp();
        json cards = json::array();
        // Gives cards 101, 102 and 103 the types 1, 2 and 3, the ids that answer() hands out as
        // leaders in turn.
        for (int type : {1, 2, 3}) cards.push_back({{"ID", 100 + type}, {"NO", type}, {"TYPE", type}, {"RARE", 1}});
        ASSERT_TRUE(content->writeTable("master_chara.json", cards));
        DataMaster::getInstance()->clearCache();
        for (const char* picture : {"image/event/frame_ranking_num.png", "image/event/frame_ranking_num_own.png"})
            writePicture(picture, 480, 110);
        for (const char* picture : {"image/event/btn_ranking_change1.png", "image/event/btn_ranking_change2.png",
                                    "image/event/btn_left.png", "image/event/btn_right.png"})
            writePicture(picture, 80, 60);
        // Read after the base SetUp has provided the player; a row carrying this id is the one
        // that gets the own frame.
        ownId = records::textOf(du()->userInfo_get(), "USER_ID");
    }
    // A page of n rows from `offset` (row i of card type 1 + i % 3, the own row at index `ownRow`).
    void answer(bool high, int n, int offset, int count, int own, int ownRow = -1) {
        // An explicit array, so that a page of no rows is sent as [] and not as null. Rankings run
        // on from the offset: with offset 20 the first row is 21.
        json rows = json::array();
        for (int i = 0; i < n; ++i)
            rows.push_back({{"ranking", offset + i + 1}, {"userid", i == ownRow ? ownId : "x" + std::to_string(i)},
                            {"highscore", 1000 + i}, {"clearcount", 3}, {"username", "p"}, {"userrank", 9},
                            {"lcharaid", 101 + i % 3}, {"lcharalv", 40}});
        // The two boards differ in the key of the rows, the key of the own position and the path,
        // so all three follow the same flag.
        const char* list = high ? "normalhighscoreranking" : "normalclearcountranking";
        json reply = {{"status", "OK"}, {"totalcount", 100}, {"offset", offset}, {"count", count},
                      {high ? "highscoreranking" : "clearcountranking", own}, {list, rows}};
        server.replyJson(high ? "/api/v1/normalranking/highscoreranking/" : "/api/v1/normalranking/clearcountranking/",
                         reply.dump());
        // The request asks for 20 whatever count the reply reports, which lets a test serve a
        // count of 0.
        Record request = {{"EVENT_ID", 0}, {"MUSIC_ID", 1}, {"DIFFICULTY", 1}, {"OFFSET", offset}, {"COUNT", 20}};
        if (high)
            DataServer::getInstance()->getNormalHighScoreRankingData(request);
        else
            DataServer::getInstance()->getNormalClearCountRankingData(request);
        // Waits until the reply is stored. An open panel is not told, so the test sends the update
        // event itself.
        settle();
    }
    // Makes a new host and panel on each call and steps a single frame, so the panel is still
    // sliding in on return. A test that needs it at rest has to step further.
    NodeGameNormalRankingList* open() {
        host = runRecordingScene();
        panel = NodeGameNormalRankingList::createWithParent(host);
        host->addChild(panel, 999999999);
        step(1);
        return panel;
    }
    // Index 0 is the clear-count page and 1 the high-score page.
    engine::Node* page(int index) const { return panel->pages[size_t(index)]; }
    // The rows hang in a node inside the scroll view's inner container, hence the two lookups. An
    // updated page may hold a new list, so fetch it again after an update.
    engine::Node* list(int index) const {
        auto* view = dynamic_cast<engine::ui::ScrollView*>(page(index)->getChildByName("listView"));
        return view ? view->getInnerContainer()->getChildByName("list") : nullptr;
    }
    // The button sits one level down, inside a child of the page, under one of two names depending
    // on whether the own page is showing. Returns the first match, or null.
    engine::MenuItem* jumpButton(int index) const {
        for (engine::Node* child : page(index)->getChildren())
            for (const char* name : {"btn_ranking_change1", "btn_ranking_change2"})
                if (auto* item = dynamic_cast<engine::MenuItem*>(child->getChildByName(name))) return item;
        return nullptr;
    }
    std::string pageNumber(int index) const {
        auto* label = dynamic_cast<engine::Label*>(page(index)->getChildByName("pageNumber"));
        return label ? label->getString() : "<none>";
    }
    // Returns a copy. Reading back() from it within one expression is fine, but begin() and end()
    // from two calls would belong to different vectors, so range checks use host->events. back()
    // needs at least one event.
    std::vector<std::string> eventsSent() const { return host->events; }

    std::string ownId;
    testsupport::RecordingBase* host = nullptr;
    NodeGameNormalRankingList* panel = nullptr;
};

// A line is 118 high and holds two rows, with a least height of 408 for the list. One row needs
// 118 and gets 408; 7 rows take 4 lines, 472; 20 rows take 10 lines, 1180.
TEST_F(LeaderboardTest, ListsPutTwoPlayersALineAndMarkTheOwnLine) {
    struct Case {
        int rows;
        float height;
    } cases[] = {{1, 408}, {7, 472}, {20, 1180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        answer(true, c.rows, 0, 20, 1, 0);
        open();
        engine::Node* rows = list(NodeGameNormalRankingList::kHighScorePage);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->getContentSize().height, c.height);
        engine::Node* last = rows->getChildByName("row" + std::to_string(c.rows - 1));
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->getPosition().x, (c.rows - 1) % 2 == 0 ? 265.0f : 765.0f);
        EXPECT_EQ(last->getPosition().y, c.height - 59.0f - 118.0f * float((c.rows - 1) / 2));
        auto picture = [&](int i) {
            return dynamic_cast<engine::Sprite*>(rows->getChildByName("row" + std::to_string(i)))->getResourceName();
        };
        EXPECT_EQ(picture(0), "image/event/frame_ranking_num_own.png");
        // A page of one row has no row1, and the picture lambda does not check for a missing node.
        if (c.rows > 1) {
            EXPECT_EQ(picture(1), "image/event/frame_ranking_num.png");
        }
        // Takes the old panel away before the next case builds another.
        panel->removeFromParent();
    }
}

// Row i is led by card 101 + i, whose type is 1 + i, so three rows cover the three attributes.
// Plate and text colour must change together.
TEST_F(LeaderboardTest, LevelPlatesFollowTheLeadersAttribute) {
    answer(true, 3, 0, 20, 1);
    open();
    engine::Node* rows = list(NodeGameNormalRankingList::kHighScorePage);
    struct Case {
        int row;  // card type 1 + row
        const char* plate;
        engine::Color4B colour;
    } cases[] = {
        {0, "image/live/img_levelback_cute.png", engine::Color4B(0xff, 0x48, 0x8d, 255)},
        {1, "image/live/img_levelback_cool.png", engine::Color4B(0x18, 0x87, 0xff, 255)},
        {2, "image/live/img_levelback_fine.png", engine::Color4B(0xff, 0x8d, 0x00, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        engine::Node* row = rows->getChildByName("row" + std::to_string(c.row));
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(row->getChildByName("levelPlate"))->getResourceName(), c.plate);
        auto* level = dynamic_cast<engine::Label*>(row->getChildByName("level"));
        EXPECT_EQ(level->getString(), "Lv.40");
        EXPECT_EQ(level->getTextColor(), c.colour);
    }
    EXPECT_EQ(dynamic_cast<engine::Label*>(rows->getChildByName("row0")->getChildByName("position"))->getString(), "1位");
}

// Pages count from 1: offset 19 with 20 a page is still page 1, and offset 20 is page 2. Own
// position 20 would be on page 1 and 21 is on page 2. Own page 0 means no position, or a count of
// 0, where there is no page size to divide by.
TEST_F(LeaderboardTest, PageNumbersAndTheJumpButton) {
    struct Case {
        int offset, count, own;
        int page, ownPage;
    } cases[] = {{0, 20, 20, 1, 1}, {19, 20, 21, 1, 2}, {20, 20, 0, 2, 0}, {0, 0, 5, 1, 0}};
    for (const Case& c : cases) {
        const NodeGameNormalRankingList::Pages pages = NodeGameNormalRankingList::pagesOf(c.offset, c.count, c.own);
        EXPECT_EQ(pages.page, c.page) << c.offset << "/" << c.count;
        EXPECT_EQ(pages.own, c.ownPage) << c.own << "/" << c.count;
    }
    answer(true, 2, 0, 20, 15);  // own page 1 = page 1: back to the first page
    open();
    const int high = NodeGameNormalRankingList::kHighScorePage;
    ASSERT_NE(jumpButton(high), nullptr);
    EXPECT_EQ(jumpButton(high)->getName(), "btn_ranking_change2");
    EXPECT_EQ(jumpButton(high)->getTag(), 40);
    // Own position 15 stays on page 1 while page 2 is shown, so after the update the button
    // changes from the way back to the first page into the way to the own page.
    answer(true, 2, 20, 20, 15);
    panel->eventFromView("onHighScoreRankingUpdate", nullptr);
    EXPECT_EQ(pageNumber(high), "2");
    EXPECT_EQ(jumpButton(high)->getName(), "btn_ranking_change1");
    EXPECT_EQ(jumpButton(high)->getTag(), 30);
    jumpButton(high)->activate();
    EXPECT_EQ(eventsSent().back(), "onHighScoreRankingMyPage");

    answer(true, 0, 0, 0, 0);  // a meta "count" of 0
    panel->eventFromView("onHighScoreRankingUpdate", nullptr);
    EXPECT_EQ(pageNumber(high), "1");
    EXPECT_EQ(jumpButton(high)->getTag(), 30);  // the own page, which the host turns into offset 0
}

// Three tab presses may send one event in all: the first asks for the clear counts, the repeat
// asks nothing, and the high scores were loaded before opening.
TEST_F(LeaderboardTest, TabsAskForTheClearCountsOnceAndEachUpdateRebuildsItsOwnPage) {
    answer(true, 2, 0, 20, 1);
    open();
    const size_t before = eventsSent().size();
    panel->onTabBtn(panel->tabButtons[0]);
    panel->onTabBtn(panel->tabButtons[0]);
    panel->onTabBtn(panel->tabButtons[1]);
    const std::vector<std::string> sent(host->events.begin() + long(before), host->events.end());
    EXPECT_EQ(sent, std::vector<std::string>{"onClearCountRankingList"});
    EXPECT_TRUE(page(1)->isVisible());
    EXPECT_FALSE(page(0)->isVisible());

    // Kept to compare by pointer: a rebuilt page would hold another list node.
    engine::Node* highList = list(1);
    answer(false, 3, 0, 20, 2, 1);
    panel->eventFromView("onClearCountRankingUpdate", nullptr);
    EXPECT_EQ(list(1), highList);  // the high-score page untouched
    engine::Node* own = list(0)->getChildByName("row1");
    // The value comes from the clear count of 3, not from the high score of 1001 that the same row
    // also carries.
    EXPECT_EQ(dynamic_cast<engine::Label*>(own->getChildByName("value"))->getString(), "3 回");
    EXPECT_EQ(dynamic_cast<engine::Label*>(own->getChildByName("caption"))->getString(), "ランク");
    EXPECT_EQ(jumpButton(0)->getTag(), 20);  // own position 2: page 1 is the own page

    // The arrows of each page name their board.
    for (engine::Node* child : page(0)->getChildren())
        if (auto* right = dynamic_cast<engine::MenuItem*>(child->getChildByName("btn_right"))) right->activate();
    EXPECT_EQ(eventsSent().back(), "onClearCountRankingRight");
    for (engine::Node* child : page(1)->getChildren())
        if (auto* left = dynamic_cast<engine::MenuItem*>(child->getChildByName("btn_left"))) left->activate();
    EXPECT_EQ(eventsSent().back(), "onHighScoreRankingLeft");
}

// The first back comes one frame after opening and must be dropped, not queued: half a second
// later, with the slide over, the host has still heard nothing. The second one is accepted.
TEST_F(LeaderboardTest, BackIsIgnoredWhileSlidingThenTellsTheHost) {
    answer(true, 1, 0, 20, 1);
    open();
    panel->onBack(nullptr);  // still sliding in
    stepSeconds(0.5);
    EXPECT_TRUE(std::find(host->events.begin(), host->events.end(), "backToLiveSelectFromRanking") == host->events.end());
    panel->onBack(nullptr);
    // The event is checked after the panel has had time to slide out.
    stepSeconds(0.5);
    EXPECT_EQ(eventsSent().back(), "backToLiveSelectFromRanking");
}

}  // namespace
