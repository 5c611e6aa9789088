// The idol and total ranking panels of the cheer ranking event scene: the rows (layout, own row,
// badges, the two faces), the tab switch, the favourite mark with its limit, the idol panel's
// stage block, event drop-down and back button, and the total panel's close, period and friend
// request.
#include <gtest/gtest.h>

#include "scenes/ranking/EventSceneFixture.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/NodePath.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "scenes/ranking/GameRankingEventScene.h"
#include "scenes/ranking/NodeRankingEventBanner.h"
#include "scenes/ranking/NodeRankingEventChara.h"
#include "scenes/ranking/NodeRankingEventTotal.h"
#include "support/PlayerFrameFixture.h"
#include "widgets/NodeCommonACList.h"

using namespace rankingtest;
using nlohmann::json;

namespace {

// Builds one ranking entry as the server sends it. A plateEvent above 0 makes it an earned plate
// (idol 2, place 3), while 0 clears those fields along with the event. The place doubles as
// userinfoid, so a test that needs the two to differ must set one of them itself.
json row(int ranking, const std::string& userid, int userrank = 5, int points = 100, int plateEvent = 0) {
    return {{"ranking", ranking},  {"totalPoint", points},  {"userinfoid", ranking}, {"userid", userid},
            {"username", "P" + userid}, {"userrank", userrank}, {"plateid", 0}, {"p_eventid", plateEvent},
            {"p_girlid", plateEvent > 0 ? 2 : 0}, {"p_ranknum", plateEvent > 0 ? 3 : 0}, {"p_plateid", 1},
            {"lcharaid", 1001}, {"lcharalv", 1}, {"lcharastatus", 0}};
}

// Opens the panels through the scene, with replies prepared on the loopback server. Call
// answerIdol before openIdol: the panel is filled from the reply that arrives while openIdol
// settles.
class RankingsTest : public EventSceneTest {
protected:
    void SetUp() override {
        EventSceneTest::SetUp();
        // The player's own rank of 12 differs from what the rows claim, so a test can tell which
        // of the two is shown.
        setUserInfo({{"USER_ID", "777"}, {"USER_RANK", 12}});
        // This gives event 11 ended, 12 running and 13 coming; the tests below choose a state by
        // passing one of these IDs.
        writeEvents({State::Ended, State::Running, State::Coming}, {1, 2, 3});
        // Tests recognise badges, frames and tabs by picture name, so one size serves for all of
        // them.
        for (const char* picture : {"image/ranking/text_rank.png", "image/ranking/text_rank1.png",
                                    "image/ranking/frame_rank_me2.png", "image/ranking/frame_rank_user2.png",
                                    "image/ranking/btn_tab1_on.png", "image/ranking/btn_tab1_off.png",
                                    "image/ranking/btn_tab2_on.png", "image/ranking/btn_tab2_off.png",
                                    "image/ranking/btn_favorite_on.png", "image/ranking/btn_favorite_off.png",
                                    "image/ranking/frame_period_off1.png", "image/ranking/frame_period_off2.png",
                                    "image/another/btn_close.png"})
            writePicture(picture, 520, 68);
    }
    // Sets the answer for the requests that follow. `self` and `top` become the two lists, and the
    // three numbers feed the stage block above them.
    void answerIdol(const json& self, const json& top, int total = 0, int virtualPoints = 0, int stage = 1) {
        json reply = {{"status", "OK"}, {"tp", total}, {"vp", virtualPoints}, {"up", 0}, {"st", stage},
                      {"bs", 0},        {"listself", self}, {"listtop", top}};
        server.replyJson("/api/v1/cheers/rankingidol/", reply.dump());
    }
    // The idol's ranking in the event, opened as a card of the event list opens it.
    NodeRankingEventChara* openIdol(int girl, int event, int source = 1) {
        // The scene's event carries no arguments, so idol, event and source have to be in DataUser
        // before it is sent. The event's ID goes into rankingEventRewardGirlId.
        du()->rankingGirlId = girl;
        du()->rankingEventRewardGirlId = event;
        du()->rankingCharaViewMode = source;
        scene->eventFromView("gotoRankingChara", nullptr);
        // The reply is awaited first and the slide after it, so the panel returned has finished
        // moving in.
        settle();
        stepSeconds(0.3);
        return scene->charaPanel;
    }
    // Rows are named by their index in the list, not by their place in the ranking. Null means
    // that the row does not exist or has not been made yet.
    static engine::Node* rowAt(NodeRankingUserPanel* panel, int i) {
        return panel->list.userListContainer->getChildByName("row" + std::to_string(i));
    }
    static std::string pictureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite ? sprite->getResourceName() : "<none>";
    }
    static std::string normalPicture(engine::MenuItemImage* item) {
        return item && item->getNormalImage() ? pictureOf(item->getNormalImage()) : "<none>";
    }
};

TEST_F(RankingsTest, RowsBadgesOwnRowAndFaces) {
    json self = json::array();
    // The places come out as 1, 4, 0, 13, 14, 15, 16 and the user IDs as 700, 711 up to 766, all
    // with rank 99. None of them is the player's 777 until the next line puts it into row 3.
    for (int i = 0; i < 7; ++i) self.push_back(row(i == 0 ? 1 : i == 1 ? 4 : i == 2 ? 0 : 10 + i, std::to_string(700 + i * 11), 99));
    self[3]["userid"] = "777";  // the player, whom the server ranks 99
    // Row 4 gets an earned plate from the ended event 11, for idol 2 at place 3.
    self[4]["p_eventid"] = 11;
    self[4]["p_girlid"] = 2;
    self[4]["p_ranknum"] = 3;
    answerIdol(self, json::array());
    enterScene();
    NodeRankingEventChara* panel = openIdol(1, 12);
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->list.listTab, 1);
    engine::Node* container = panel->list.userListContainer;
    EXPECT_EQ(container->getContentSize().width, 550.0f);
    // Seven rows of 72 make 504. Row 0 is centred at 504 - 36 = 468 and row 6 at 36, so the rows
    // fill the container exactly.
    EXPECT_EQ(container->getContentSize().height, 504.0f);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(rowAt(panel, i)->getPositionY(), 504.0f - 72.0f * i - 36.0f) << i;
    EXPECT_EQ(panel->list.requestButtons.size(), 7u) << "the own row included";

    // Badges: the first place's own picture, the common one with the number from 4, none for 0.
    EXPECT_EQ(pictureOf(rowAt(panel, 0)->getChildByName("badge")), "image/ranking/text_rank1.png");
    // The first place's picture needs no number label, so the child that carries it is absent.
    EXPECT_EQ(rowAt(panel, 0)->getChildByName("badge")->getChildByName("place"), nullptr);
    EXPECT_EQ(pictureOf(rowAt(panel, 1)->getChildByName("badge")), "image/ranking/text_rank.png");
    EXPECT_EQ(textOf(rowAt(panel, 1)->getChildByName("badge"), "place"), "4");
    // A place of 0 draws no badge node at all, so code that walks the rows has to expect null
    // here.
    EXPECT_EQ(rowAt(panel, 2)->getChildByName("badge"), nullptr);

    // The own row: the "me" frame and the player's own rank.
    EXPECT_EQ(pictureOf(rowAt(panel, 3)), "image/ranking/frame_rank_me2.png");
    // The own row takes 12 from the player's data over the 99 in the reply; the row after it keeps
    // the server's value.
    EXPECT_EQ(textOf(rowAt(panel, 3)->getChildByName("infoFace"), "userrank"), "12");
    EXPECT_EQ(textOf(rowAt(panel, 4)->getChildByName("infoFace"), "userrank"), "99");
    // The plate face carries the event's period for an earned plate.
    engine::Node* plate = rowAt(panel, 4)->getChildByName("plateFace")->getChildByName("plate");
    // Looks just for the mark between start and end, which keeps the check independent of the
    // dates the pinned clock yields.
    EXPECT_NE(textOf(plate, "platePeriod").find("～"), std::string::npos);
    EXPECT_EQ(textOf(plate, "platePlace"), "3");

    // The faces: the info face opaque at once, the plate face fading in from 3.6 s (the list
    // built afresh now).
    panel->onShowChangeFromMode(1);
    // The faces are looked up after the rebuild, because nodes fetched earlier would belong to the
    // list it replaced.
    engine::Node* info = rowAt(panel, 0)->getChildByName("infoFace");
    engine::Node* plateFace = rowAt(panel, 0)->getChildByName("plateFace");
    EXPECT_EQ(info->getOpacity(), 255);
    EXPECT_EQ(plateFace->getOpacity(), 0);
    // At 3.5 s the info face has begun to fade and the plate face has not. Another 0.2 s brings
    // the time to 3.7 s, past the start of the second fade.
    stepSeconds(3.5);
    EXPECT_EQ(plateFace->getOpacity(), 0);
    EXPECT_LT(info->getOpacity(), 255) << "faded out after 3.4 s";
    stepSeconds(0.2);
    EXPECT_GT(plateFace->getOpacity(), 0);
}

// A long list makes the rows the view shows (and one either side) with its container and the
// others at most a share a frame, those scrolled to first; a node path that names a row not made
// yet has it made; the rows made late turn their faces in step with the first ones; the list it
// replaces goes a share a frame too.
TEST_F(RankingsTest, ALongListMakesItsRowsAsTheyComeWithTheirFacesInStep) {
    constexpr int kRows = 200;
    json self = json::array(), top = json::array();
    for (int i = 0; i < kRows; ++i) {
        // Odd rows carry an earned plate and even ones do not, so the comparison of faces below
        // covers both kinds. User IDs start at 1000 in this list and at 3000 in the other, which
        // later shows whose row a tap reached.
        self.push_back(row(i + 1, std::to_string(1000 + i), 7, 100, i % 2 ? 11 : 0));
        top.push_back(row(i + 1, std::to_string(3000 + i)));
    }
    answerIdol(self, top);
    writePicture("image/ranking/btn_friend_request.png", 60, 40);
    enterScene();
    NodeRankingEventChara* panel = openIdol(1, 12);
    ASSERT_NE(panel, nullptr);
    // Reads the panel's current container at each call, so after a switch of lists it counts the
    // new one.
    auto made = [&] { return int(panel->list.userListContainer->getChildrenCount()); };

    panel->onShowChangeFromMode(1);  // built afresh now
    EXPECT_EQ(made(), 7) << "the five rows shown and one either side";
    for (int i = 0; i < 7; ++i) EXPECT_NE(rowAt(panel, i), nullptr) << i;
    // The vector has a slot for each of the 200 rows from the start, and a slot stays null until
    // its row is made. Code that uses a button by index must therefore allow for null.
    ASSERT_EQ(panel->list.requestButtons.size(), size_t(kRows));
    EXPECT_EQ(panel->list.requestButtons[7], nullptr);
    // Looking up the path is what makes row 150, which is why the count below is 8 while its
    // neighbours do not exist yet.
    engine::Node* named = engine::findNodeByPath(scene, "NodeRankingEventChara/row150/request");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named, panel->list.requestButtons[150]);
    EXPECT_EQ(named->getTag(), 150);
    // The indices end at 199, and a number with a leading zero is not a row's name. Neither lookup
    // may make a row, so the count stays at 8.
    EXPECT_EQ(engine::findNodeByPath(scene, "NodeRankingEventChara/row200"), nullptr);
    EXPECT_EQ(engine::findNodeByPath(scene, "NodeRankingEventChara/row0150"), nullptr);
    EXPECT_EQ(made(), 8);

    step(1);
    EXPECT_GT(made(), 8);
    // One frame may add at most 16 rows, so at most 24 exist after it.
    EXPECT_LE(made(), 8 + 16) << "a share a frame";
    ASSERT_TRUE(runUntil([&] { return panel->list.allRowsMade(); }));
    EXPECT_EQ(made(), kRows);
    for (int frame = 0; frame < 460; ++frame) {
        // Row 150 was made on demand, and the other two by the later fill. All are held against
        // row 0, which came with the container and so sets the rhythm.
        for (int i : {150, 100, kRows - 1}) {
            // An assertion, not an expectation, so a drift stops the test at its first frame
            // instead of failing again in each one after it.
            ASSERT_EQ(rowAt(panel, i)->getChildByName("infoFace")->getOpacity(),
                      rowAt(panel, 0)->getChildByName("infoFace")->getOpacity())
                << "row " << i << ", frame " << frame;
            ASSERT_EQ(rowAt(panel, i)->getChildByName("plateFace")->getOpacity(),
                      rowAt(panel, 0)->getChildByName("plateFace")->getOpacity())
                << "row " << i << ", frame " << frame;
        }
        step(1);
    }

    // The other list, scrolled to its end at once: the list shown before is hidden and deaf to
    // touches at once and goes a share of its rows a frame; a tap on a row reaches the new list only.
    engine::RefPtr<engine::Node> before(panel->list.userListContainer);
    // The answer is set before the tap, which sends its request straight away.
    server.replyJson("/api/v1/friend/request/", R"({"status":"OK"})");
    panel->onShowChangeFromMode(2);
    EXPECT_FALSE(before->isVisible());
    // The old rows are all still there right after the switch: clearing them is left to later
    // frames, and hiding the container is what takes them off the screen at once.
    EXPECT_EQ(int(before->getChildrenCount()), kRows);
    ASSERT_TRUE(testsupport::tapPath(scene, "NodeRankingEventChara/row0/request"));
    settle();
    EXPECT_EQ(apiRequests("/friend/request/"), 1u);
    // 3000 is the first user of the new list. Had the hidden list taken the tap, 1000 would have
    // been sent.
    EXPECT_EQ(lastBody("/friend/request/")["searchuserid"], "3000");
    panel->list.userListView->jumpToBottom();
    // A single frame after the jump has to be enough for the last row, however far the fill had
    // got by then.
    step(1);
    EXPECT_NE(rowAt(panel, kRows - 1), nullptr) << "the rows scrolled to come first";
    // One scheduled job serves both ends, filling the new list and emptying the old. When it
    // stops, the new list has its 200 rows and the old container is empty and detached; the
    // reference held above is what still allows it to be examined.
    ASSERT_TRUE(runUntil([&] { return !panel->isScheduled("rankingRowFill"); }));
    EXPECT_EQ(before->getChildrenCount(), 0u);
    EXPECT_EQ(before->getParent(), nullptr);
    EXPECT_EQ(made(), kRows);
}

TEST_F(RankingsTest, EmptyListsAndTheTabSwitch) {
    answerIdol(json::array(), json::array({row(1, "1"), row(2, "2")}));
    enterScene();
    NodeRankingEventChara* panel = openIdol(1, 12);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->list.listTab, 2) << "an empty listself opens the top list";
    EXPECT_EQ(normalPicture(panel->topTabItem), "image/ranking/btn_tab2_on.png");
    // Kept for comparison: the same pointer after the tap on the shown tab means that the list was
    // not rebuilt.
    engine::Node* before = panel->list.userListContainer;
    const size_t sounds = playedEffects().size();
    panel->onShowChange(panel->topTabItem);
    EXPECT_EQ(playedEffects().size(), sounds) << "the shown tab plays nothing";
    EXPECT_EQ(panel->list.userListContainer, before) << "and rebuilds nothing";
    // Set to a value other than 0 so that the reset made by the tab switch can be seen.
    du()->rankingListIndex = 1;
    panel->onShowChange(panel->selfTabItem);
    EXPECT_EQ(du()->rankingListIndex, 0);
    EXPECT_EQ(normalPicture(panel->selfTabItem), "image/ranking/btn_tab1_on.png");
    EXPECT_EQ(normalPicture(panel->topTabItem), "image/ranking/btn_tab2_off.png");
    // An empty list does not shrink to 0; its container keeps 360, the height of five rows.
    EXPECT_EQ(panel->list.userListContainer->getContentSize().height, 360.0f) << "an empty list";
}

// The handler works on the idol in DataUser, so changing rankingGirlId between the calls is enough
// to toggle another idol on the same open panel.
TEST_F(RankingsTest, TheFavouriteMarkAndItsLimit) {
    answerIdol(json::array(), json::array());
    enterScene();
    // Nine idols are favourites and the tenth has a row without the mark, which puts the first
    // toggle exactly on the limit.
    for (int girl = 1; girl <= 10; ++girl) du()->userGirlInfo_insert({{"GIRL_ID", girl}, {"FAVORITE", girl <= 9 ? 1 : 0}});
    NodeRankingEventChara* panel = openIdol(10, 12);
    ASSERT_NE(panel, nullptr);
    panel->onChangeFavorite(nullptr);  // the tenth: allowed
    EXPECT_EQ(records::textOf(du()->userGirlInfo_get(10), "FAVORITE"), "1");
    EXPECT_FALSE(scene->isPopupOpen);
    du()->rankingGirlId = 11;
    panel->onChangeFavorite(nullptr);  // an eleventh: the limit
    EXPECT_EQ(popupText(scene, "title"), "お気に入り登録");
    EXPECT_NE(popupText(scene, "message").find("お気に入りの登録条件(10)に達しているため"), std::string::npos);
    // Idol 11 never had a row, so this also holds if the refused toggle created none.
    EXPECT_EQ(records::intOf(du()->userGirlInfo_get(11), "FAVORITE"), 0) << "nothing stored";
    EXPECT_EQ(du()->userGirlInfo_get_is_favorite().size(), 10u);
    scene->closePopup();
    du()->rankingGirlId = 10;
    // Ten favourites are stored at this point; the limit stops additions and not removals.
    panel->onChangeFavorite(nullptr);  // removal always works
    EXPECT_EQ(records::textOf(du()->userGirlInfo_get(10), "FAVORITE"), "0");

    // Under the favourites (source 2) a toggle restarts them from the first.
    NodeRankingEventChara* stepping = openIdol(2, 12, 2);
    ASSERT_NE(stepping, nullptr);
    stepping->onChangeFavorite(nullptr);
    // Idol 2 has just lost its mark, so it can no longer be the current favourite. The -1 stands
    // for no idol chosen, and the request sent after the slide settles on the first favourite,
    // idol 1.
    EXPECT_EQ(du()->rankingGirlId, -1);
    EXPECT_EQ(du()->rankingPage, 1);
    // Counted before any time passes, so a request sent ahead of the slide would fail the check
    // below as well.
    const size_t before = apiRequests("/cheers/rankingidol/");
    stepSeconds(0.3);
    settle();
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), before + 1) << "gotoRankingChara after the slide";
    EXPECT_EQ(lastBody("/cheers/rankingidol/")["girlid"], "1");
}

TEST_F(RankingsTest, TheIdolsStageBlock) {
    // The stages need 100, 200 and 300 points, so they end at 100, 300 and 600. With 150 and 250
    // the larger number counts, not the sum: 250 lies in stage 2, 50 short of 300, and the bar is
    // filled to 150 / 200, which is 136.5 of 182. The server's stage 7 is ignored there. At 600
    // the table is used up, so the server's stage 4 is shown with nothing missing and an empty
    // bar.
    struct Case {
        int total, virtualPoints, serverStage;
        std::string stage, missing, points;
        float bar;
    } cases[] = {{150, 250, 7, "2", "50", "250", 136.5f}, {600, 0, 4, "4", "0", "600", 0.0f}};
    enterScene();
    for (const Case& c : cases) {
        // The reply is replaced before the panel is opened again, since each opening asks the
        // server anew.
        answerIdol(json::array(), json::array({row(1, "1")}), c.total, c.virtualPoints, c.serverStage);
        NodeRankingEventChara* panel = openIdol(1, 12);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(textOf(panel->stageFrame, "stage"), c.stage) << c.total;
        EXPECT_EQ(textOf(panel->stageFrame, "missing"), c.missing) << c.total;
        EXPECT_EQ(textOf(panel->stageFrame, "points"), c.points) << c.total;
        EXPECT_FLOAT_EQ(panel->stageFrame->getChildByName("bar")->getContentSize().width, c.bar) << c.total;
    }
    // A coming event: no list, the notice.
    NodeRankingEventChara* coming = openIdol(1, 13);
    ASSERT_NE(coming, nullptr);
    EXPECT_EQ(textOf(coming->contentLayer, "notStarted"), "まだ開催されていません");
    // The view stays null for a coming event, so code that touches the list has to check for it.
    EXPECT_EQ(coming->list.userListView, nullptr);
    EXPECT_EQ(textOf(coming->stageFrame, "stage"), "<none>");
}

TEST_F(RankingsTest, TheEventDropDownAndTheBackButton) {
    answerIdol(json::array(), json::array());
    enterScene();
    NodeRankingEventChara* panel = openIdol(1, 12);
    ASSERT_NE(panel, nullptr);
    // The events are held from 13 down to 11, while the picker counts the other way: its index 0
    // means event 11, the last entry here. Anything that maps one to the other must turn the index
    // round.
    ASSERT_EQ(panel->pickupEvents.size(), 3u);
    EXPECT_EQ(records::intOf(panel->pickupEvents[0], "ID"), 13) << "from the last master row";
    ASSERT_NE(panel->eventPicker, nullptr);
    EXPECT_EQ(panel->eventPicker->touchIndex, 1);
    const size_t before = apiRequests("/cheers/rankingidol/");
    // Closing the list on the row already shown must not cost a request.
    panel->eventFromView("onACListClose", nullptr);  // row 1: the event shown
    settle();
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), before);
    // Stands in for a tap on the picker's first row: the handler reads the chosen index from the
    // picker when the list closes.
    panel->eventPicker->touchIndex = 0;
    panel->eventFromView("onACListClose", nullptr);
    settle();
    EXPECT_EQ(apiRequests("/cheers/rankingidol/"), before + 1);
    EXPECT_EQ(lastBody("/cheers/rankingidol/")["eventid"], "11");
    EXPECT_EQ(du()->rankingEventRewardGirlId, 11);

    // Back: from the event list it slides out first; from elsewhere it returns at once.
    stepSeconds(0.3);
    du()->rankingEventCharaMode = 0;
    // Taken from the scene anew, not from the pointer fetched before the event was changed.
    scene->charaPanel->onBack(nullptr);
    // With mode 0 the panel outlives the call until its slide has ended; with mode 1 below it is
    // gone when onBack returns. Code that runs after onBack must cope with both.
    EXPECT_NE(scene->charaPanel, nullptr);
    stepSeconds(0.3);
    EXPECT_EQ(scene->charaPanel, nullptr);
    panel = openIdol(1, 12);
    du()->rankingEventCharaMode = 1;
    panel->onBack(nullptr);
    EXPECT_EQ(scene->charaPanel, nullptr);
}

TEST_F(RankingsTest, TheTotalPanelClosesOnceAndShowsItsPeriod) {
    // Two quick taps on close: one "onCloseEventTotal".
    du()->rankingEventRewardGirlId = 11;
    // The panel is placed on the recording scene, whose list of events shows what was reported to
    // the parent and how often.
    NodeRankingEventTotal* panel = NodeRankingEventTotal::createWithParent(layer, nullptr);
    layer->addChild(panel, 1);
    step(1);
    panel->onClose(nullptr);
    panel->onClose(nullptr);
    EXPECT_EQ(std::count(layer->events.begin(), layer->events.end(), "onCloseEventTotal"), 1);
    // The period frame depends on the event's state: the ended event takes the second picture, and
    // the coming one further down takes the first.
    EXPECT_EQ(pictureOf(panel->totalFrame->getChildByName("periodFrame")), "image/ranking/frame_period_off2.png");
    EXPECT_NE(panel->list.userListView, nullptr) << "an ended event lists";
    // This panel's view has a height of its own, 390, against the 360 of the empty list in the
    // idol panel.
    EXPECT_EQ(panel->list.userListView->getContentSize().height, 390.0f);

    du()->rankingEventRewardGirlId = 13;
    NodeRankingEventTotal* coming = NodeRankingEventTotal::createWithParent(layer, nullptr);
    layer->addChild(coming, 1);
    step(1);
    EXPECT_EQ(pictureOf(coming->totalFrame->getChildByName("periodFrame")), "image/ranking/frame_period_off1.png");
    EXPECT_EQ(textOf(coming->totalFrame, "notStarted"), "まだ開催されていません");
    EXPECT_EQ(coming->list.userListView, nullptr);
}

TEST_F(RankingsTest, AFriendRequestFromATotalRow) {
    json reply = {{"status", "OK"}, {"bs", 0}, {"up", 0}, {"listself", json::array({row(1, "501"), row(2, "502")})},
                  {"listtop", json::array()}, {"userpoints", json::array()}};
    // Set before the scene is entered, because the entry already asks for the totals at this path.
    server.replyJson("/api/v1/cheers/rankingtotal/", reply.dump());
    server.replyJson("/api/v1/friend/request/", R"({"status":"OK"})");
    enterScene();
    banner()->onShowRanking(nullptr);
    // No frame is run in between: the panel has to exist as soon as the call returns.
    NodeRankingEventTotal* panel = scene->totalPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->list.requestButtons.size(), 2u);
    // The handler finds the row through the button it is given, so index 1 leads to user 502.
    panel->onFriendRequest(panel->list.requestButtons[1]);
    // The index marks the row whose request is under way and returns to -1 once the answer has
    // been handled, so it has to be read before settle().
    EXPECT_EQ(panel->list.friendRequestIndex, 1);
    settle();
    EXPECT_EQ(apiRequests("/friend/request/"), 1u);
    EXPECT_EQ(lastBody("/friend/request/")["searchuserid"], "502");
    EXPECT_EQ(panel->list.friendRequestIndex, -1);
    EXPECT_EQ(popupText(scene, "message"), "フレンド申請が完了しました");
}

}  // namespace
