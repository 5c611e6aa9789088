// The team score event screen with its team choice and home panel, over the loopback server: the
// period check before anything is asked, which front panel the history and the phase give, the
// team buttons and their confirmation, the team posted and the screen entered anew, the member and
// high-score cursors with the team cursor, the standings of the leading teams and the final
// rewards by the own team's ranking.
#include <gtest/gtest.h>

#include "scenes/event/EventFixture.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/Label.h"
#include "platform/Menu.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "scenes/event/GameTeamScoreEventTopScene.h"
#include "scenes/event/EventRankingPage.h"
#include "scenes/event/NodeGameTeamScoreEventRankingList.h"
#include "scenes/event/NodeGameTeamScoreEventResultAnimation.h"
#include "scenes/event/NodeGameTeamScoreEventRewardList.h"
#include "platform/ScrollView.h"
#include "scenes/event/NodeGameTeamScoreEventTeamSelect.h"
#include "scenes/event/NodeGameTeamScoreEventTop.h"
#include "support/FaultSweep.h"
#include "support/PlayerFrameFixture.h"
#include "support/TimeHelpers.h"
#include "support/TinyPng.h"

namespace {

using namespace eventtest;
using records::intOf;

// The event id and the id of its row in the event table differ on purpose in value: code that
// mixes up 7 and 21 finds no matching row and fails.
constexpr int kTeamEvent = 7;
constexpr int kTeamEventRow = 21;
const std::string kTeamSummary = "/api/v1/teamscoreevent/summary/";
const std::string kTeamMembers = "/api/v1/teamscoreevent/pointranking/";
const std::string kTeamHighScores = "/api/v1/teamscoreevent/highscoreranking/";
const std::string kTeamScore = "/api/v1/teamscoreevent/score/";

// Builds the five schedule fields of one instant under a prefix such as "START_". The year is
// fixed to 2027, the same year pinAt2027 uses, so the schedule and the clock always refer to the
// same calendar.
json at(const char* prefix, int month, int day, int hour, int minute) {
    const std::string p = prefix;
    return {{p + "YEAR", 2027}, {p + "MONTH", month}, {p + "DAY", day}, {p + "HOUR", hour}, {p + "MINUTE", minute}};
}

json teamRow(int teamId, const std::string& name) { return {{"EVENT_ID", kTeamEvent}, {"TEAM_ID", teamId}, {"TEAM_NAME", name}}; }

// Sets up a running team event on the server, in the master tables and in the player's data. Tests
// vary it through setTeam, pinAt2027 and replyTeamSummary, then call openTeamScene. The changes
// must come before the scene is opened, because the screen picks its front panel from the clock
// and the stored team.
class TeamTest : public ScoreEventTest {
protected:
    void SetUp() override {
        ScoreEventTest::SetUp();
        json event = {{"ID", kTeamEventRow}, {"TYPE", 3}, {"EVENT_ID", kTeamEvent}};
        // Merges the four instants into the one event row. Play runs from 1 April 15:00 to 8 April
        // 21:00, the tally until 9 April 12:00 and the results until 15 April 23:59.
        for (const json& part : {at("START_", 4, 1, 15, 0), at("END_", 4, 8, 21, 0), at("DELIVERY_", 4, 9, 12, 0),
                                 at("COMPLETE_", 4, 15, 23, 59)})
            event.update(part);
        table("master_events.json", json::array({event}));
        table("master_event_team_score.json",
              json::array({{{"EVENT_ID", kTeamEvent}, {"BGM", kSong}, {"BG", "bg_team.png"}, {"STORY", 0},
                            {"RULE_ID", 4}, {"SCORE_EVENT_ITEM_ID", kEventItemId}, {"JOIN_ITEM_TYPE", 3},
                            {"JOIN_ITEM_ID", kEventItemId}, {"JOIN_ITEM_NUM", 1}, {"JOIN_ITEM_TITLE", "参加"}}}));
        table("master_team_name.json", json::array({teamRow(1, "赤組"), teamRow(2, "青組"), teamRow(3, "白組")}));
        // The reward tables start out empty so that no reward is due unless a test or a derived
        // fixture fills in its own rows.
        for (const char* name : {"master_team_score_event_reward_person.json", "master_team_score_event_reward_all_r.json",
                                 "master_team_score_event_reward_point_r.json", "master_team_score_event_reward_score_r.json"})
            table(name, json::array());
        du()->liveEventType = 3;
        du()->liveEventDetailId = kTeamEvent;
        du()->liveEventId = kTeamEventRow;
        // Noon on 2 April lies in the play period, phase 0. The pin has to come before the history
        // is written, because the login time below is read from the same clock.
        pinAt2027(4, 2, 12, 0);
        // The row is read, changed and written back as a whole, so fields that are not named here
        // keep their values. setTeam works the same way.
        Record history = du()->userTeamScoreEventHistory_get(kTeamEvent);
        history["LAST_LOGIN_DAY"] = 1;
        history["LAST_LOGIN_TIME"] = static_cast<int>(engine::Clock::now());
        du()->userTeamScoreEventHistory_update(history);
        // A default answer with no points and no team lines, so a test that does not care about
        // the summary can still open the screen.
        replyTeamSummary(0, {});
    }
    static void pinAt2027(int month, int day, int hour, int minute, int second = 0) {
        engine::Clock::pin(testsupport::localAt(2027, month, day, hour, minute, second));
    }
    void setTeam(int team) {
        Record history = du()->userTeamScoreEventHistory_get(kTeamEvent);
        history["TEAM_ID"] = team;
        du()->userTeamScoreEventHistory_update(history);
    }
    // The summary: the player's part and one line per team (team id, ranking, points).
    void replyTeamSummary(int points, const std::vector<std::array<int, 3>>& teams, int allRank = 0, int teamRank = 0,
                          int highRank = 0) {
        // Each triple becomes one line in the order given. The order matters to callers: the
        // standings list follows it, and for a team with two lines the last one counts.
        json lines = json::array();
        for (const auto& t : teams)
            lines.push_back({{"id", 1}, {"eventid", kTeamEvent}, {"teamid", t[0]}, {"ranking", t[1]},
                             {"totalentryusercount", 10}, {"totalusereventpoint", t[2]}});
        // The reply's own "teamid" is 0 whatever team a test uses. The player's team in these
        // tests comes from the history row that setTeam writes.
        server.replyJson(kTeamSummary, json{{"status", "OK"}, {"teamid", 0}, {"teampointranking", teamRank},
                                            {"teamhighscoreranking", highRank}, {"totaleventpoint", points},
                                            {"highscore", 500}, {"allpointranking", allRank},
                                            {"teamscoreeventsummary", lines}}
                                           .dump());
    }
    // Waits for either front panel, since a player without a team gets the team choice and no home
    // panel. The wait itself is not asserted, so callers check the panel they need. The extra
    // steps let the opening play on before a test acts.
    GameTeamScoreEventTopScene* openTeamScene() {
        GameTeamScoreEventTopScene* opened = enter(GameTeamScoreEventTopScene::create());
        runUntil([opened] { return opened->homePanel || opened->teamSelect; });
        settle();
        step(15);
        return opened;
    }
    // Gives the team screen that is running now, or null if another kind of layer runs. Needed
    // after the screen has replaced itself, when a pointer from an earlier opening no longer names
    // the current one.
    static GameTeamScoreEventTopScene* teamScene() {
        return dynamic_cast<GameTeamScoreEventTopScene*>(SceneRegistry::runningMainLayer());
    }
    // Sorting by ID returns the presents in the order they were filed, which lets tests compare
    // whole lists, order included.
    static RecordList presents() {
        return userdb::UserDb::readRows("SELECT EVENT,EVENT_ID,ITEM_NUM FROM userPresent ORDER BY ID");
    }
};

TEST_F(TeamTest, InstantsGivePhasesAndOutsideThePeriodNothingIsAsked) {
    setTeam(2);
    struct Case {
        int month, day, hour, minute, second, phase;
    };
    // The first four cases stand exactly on the four instants, and each instant already belongs to
    // the next phase: 21:00:00 on 8 April is phase 1, and 23:59:00 on 15 April is over. The last
    // case is one second before the start.
    const Case cases[] = {{4, 1, 15, 0, 0, 0},  {4, 8, 21, 0, 0, 1},  {4, 9, 12, 0, 0, 2},
                          {4, 15, 23, 59, 0, 999}, {4, 1, 14, 59, 59, 999}};
    for (const Case& c : cases) {
        pinAt2027(c.month, c.day, c.hour, c.minute, c.second);
        // The request count runs on over all cases, so each one compares with the count taken just
        // before its own screen opens.
        const size_t asked = server.requestCount(kTeamSummary);
        GameTeamScoreEventTopScene* opened = enter(GameTeamScoreEventTopScene::create());
        EXPECT_EQ(opened->phase, c.phase) << c.day << " " << c.hour;
        if (c.phase == 999) {
            EXPECT_TRUE(wentHome());
            // Settling before the comparison leaves time for a request that should not be sent.
            // Checked at once, a late one would go unnoticed.
            settle();
            EXPECT_EQ(server.requestCount(kTeamSummary), asked) << "no summary";
        } else {
            ASSERT_TRUE(waitRequests(kTeamSummary, asked + 1));
            EXPECT_NE(opened->homePanel, nullptr);
            EXPECT_EQ(opened->homePanel->phase, c.phase);
        }
    }
}

TEST_F(TeamTest, FrontPanelIsTheTeamChoiceOnlyWithoutATeamInThePlayPeriod) {
    struct Case {
        int team, month, day;
        bool choice;
    };
    // On 9 April at 10:00 play has ended but the results are not out, so even a player without a
    // team gets the home panel. Team 5 is not in the name table, and still any stored team other
    // than 0 skips the choice.
    for (const Case& c : {Case{0, 4, 2, true}, Case{0, 4, 9, false}, Case{5, 4, 2, false}}) {
        setTeam(c.team);
        pinAt2027(c.month, c.day, 10, 0);
        GameTeamScoreEventTopScene* opened = openTeamScene();
        EXPECT_EQ(opened->teamSelect != nullptr, c.choice) << c.team << " day " << c.day;
        EXPECT_EQ(opened->homePanel != nullptr, !c.choice) << c.team << " day " << c.day;
    }
}

TEST_F(TeamTest, TeamButtonsAreCentredByTheFirstPictureAndTaggedByTheirRow) {
    // The row with team id 0 sits second and gets no button. It separates row index from team id:
    // the buttons for teams 1, 2 and 3 must carry the tags 0, 2 and 3.
    table("master_team_name.json", json::array({teamRow(1, "赤組"), teamRow(0, "なし"), teamRow(2, "青組"), teamRow(3, "白組")}));
    for (int team : {1, 2, 3}) {
        ASSERT_TRUE(testsupport::writeTinyPng(
            writableDir() + "resource/image/event/team_score/7/btn_team" + std::to_string(team) + ".png", 200, 80));
    }
    GameTeamScoreEventTopScene* opened = openTeamScene();
    ASSERT_NE(opened->teamSelect, nullptr);
    NodeGameTeamScoreEventTeamSelect* panel = opened->teamSelect;
    std::vector<float> xs;
    std::vector<int> tags;
    for (int team : {1, 2, 3}) {
        engine::Node* menu = named(panel, "team" + std::to_string(team));
        ASSERT_NE(menu, nullptr);
        xs.push_back(menu->getPositionX());
        tags.push_back(menu->getChildren().at(0)->getTag());
    }
    // With pictures 200 wide the buttons stand 200 apart around 568: 368, 568 and 768.
    EXPECT_EQ(xs, (std::vector<float>{368, 568, 768}));
    EXPECT_EQ(tags, (std::vector<int>{0, 2, 3}));

    // The cover's button: no sound, the team layer shows, the cover goes after 0.2 s.
    const size_t sounds = playedEffects().size();
    auto* start = dynamic_cast<engine::MenuItem*>(named(panel, "tapToStart")->getChildren().at(0));
    panel->tapToStart(start);
    EXPECT_EQ(playedEffects().size(), sounds);
    EXPECT_TRUE(panel->teamLayer->isVisible());
    // A quarter of a second is just past the 0.2 s after which the cover is removed, so it must be
    // gone from the tree by then.
    stepSeconds(0.25);
    EXPECT_EQ(named(panel, "tapToStart"), nullptr);

    // The third button reads the row of team 3; the confirmation asks through the screen.
    panel->onTeam(named(panel, "team3")->getChildren().at(0));
    // The tag is an index into the name table: 3 leads to the fourth row, whose team id is 3. For
    // the first button the tag 0 leads to team id 1, so using the tag itself as team id would fail
    // there.
    EXPECT_EQ(panel->selectedTeamId, 3);
    EXPECT_EQ(playedEffects().back(), "se_btn_positive");
    EXPECT_EQ(popupType(opened), 3);
    EXPECT_EQ(popupText(opened, "title"), "チーム確認");
    EXPECT_EQ(popupText(opened, "message"), "チームは\n「白組」で\nよろしいですか？");
    // The panel stores the choice and leaves the rest to the screen, which receives
    // "onTeamDecided" when the popup is confirmed. The other button has no selector, so declining
    // sends nothing.
    EXPECT_EQ(popupText(opened, "positiveSelector"), "onTeamDecided");
    EXPECT_EQ(popupText(opened, "negativeSelector"), "");
    opened->closePopup();
    panel->onTeam(named(panel, "team1")->getChildren().at(0));
    EXPECT_EQ(panel->selectedTeamId, 1) << "a later tap replaces the choice";
}

TEST_F(TeamTest, WithoutTeamPicturesEveryButtonStandsInTheMiddle) {
    GameTeamScoreEventTopScene* opened = openTeamScene();
    ASSERT_NE(opened->teamSelect, nullptr);
    for (int team : {1, 2, 3}) {
        engine::Node* menu = named(opened->teamSelect, "team" + std::to_string(team));
        ASSERT_NE(menu, nullptr);
        // Without a picture there is no width to spread the buttons by, so all three share the
        // centre at x 568. They are still created, each under its own name.
        EXPECT_EQ(menu->getPosition(), engine::Vec2(568, opened->visibleSize.height - 238));
    }
}

TEST_F(TeamTest, ASummaryThatCannotBeStoredShowsTheSaveNoticeAndItsButtonStoresItBeforeThePanel) {
    setTeam(2);
    replyTeamSummary(20, {{2, 1, 20}});
    GameTeamScoreEventTopScene* opened = nullptr;
    // Only the write to the team history is refused, and only while the callback runs. The popup
    // must open from that failure, and the press after it repeats the write when it is allowed
    // again.
    testsupport::withSaveFault(
        testsupport::SaveFault::RefusedStatusWrite,
        [&] {
            opened = enter(GameTeamScoreEventTopScene::create());
            ASSERT_TRUE(runUntil([&] { return opened->isPopupOpen; }));
        },
        "REPLACE INTO userTeamScoreEventHistory");
    EXPECT_EQ(popupText(opened, "title"), "保存エラー");
    EXPECT_EQ(opened->getChildByTag(OverlayTag::kAlert), nullptr);
    EXPECT_EQ(opened->homePanel, nullptr) << "nothing drawn from a summary that was not stored";
    // The 20 points of the reply must not be in the history yet. Otherwise the later check for 20
    // would pass without the button having stored anything.
    EXPECT_NE(intOf(du()->userTeamScoreEventHistory_get(kTeamEvent), "TEMP_TOTAL_EVENT_POINT"), 20);

    pressPopup(opened, "positiveSelector");
    ASSERT_TRUE(runUntil([opened] { return opened->homePanel != nullptr; }));
    EXPECT_EQ(intOf(du()->userTeamScoreEventHistory_get(kTeamEvent), "TEMP_TOTAL_EVENT_POINT"), 20);
    EXPECT_EQ(bodiesTo(kTeamSummary).size(), 1u) << "the kept summary is stored, not asked again";
}

TEST_F(TeamTest, ChosenTeamIsStoredThenPostedAndTheScreenReopensOnTheHomePanel) {
    server.replyJson(kTeamScore, R"({"status":"OK","totaleventpoint":0,"highscore":0})");
    GameTeamScoreEventTopScene* opened = openTeamScene();
    ASSERT_NE(opened->teamSelect, nullptr);
    // The choice is set directly on the panel, which skips the tap and the popup. The event sent
    // next is the one the popup's positive button would send.
    opened->teamSelect->selectedTeamId = 3;
    opened->eventFromView("onTeamDecided", nullptr);
    // Checked straight after the event and before any waiting, so the team must have been written
    // in the same call and not on the server's answer.
    EXPECT_EQ(intOf(du()->userTeamScoreEventHistory_get(kTeamEvent), "TEAM_ID"), 3) << "stored before the post";
    EXPECT_EQ(intOf(du()->userTeamScoreEventHistory_get(kTeamEvent), "SYSTEM_ACCESS_TIME"),
              static_cast<int>(engine::Clock::now()));
    ASSERT_TRUE(waitRequests(kTeamScore));
    // The post carries zero points and a zero score: it tells the server the team without adding
    // to the player's result. The event id goes out as text, the other values as numbers.
    EXPECT_EQ(bodiesTo(kTeamScore).at(0), (json{{"eventid", "7"}, {"eventpoint", 0}, {"score", 0}, {"teamid", 3}}));
    // The running screen must be a different object from the one that was opened. It shows the
    // home panel because the stored team is no longer 0.
    ASSERT_TRUE(runUntil([opened] { return teamScene() && teamScene() != opened && teamScene()->homePanel; }));
}

TEST_F(TeamTest, MemberPagesFollowTheTeamCursorAndEveryPressAsks) {
    setTeam(1);
    GameTeamScoreEventTopScene* opened = openTeamScene();
    // Total 70, page size 20 and own ranking 41 fix the page moves below: MyPage goes to 40, and
    // the double step right would reach 140 but stops at 60, the last page start within 70.
    server.replyJson(kTeamMembers, R"({"status":"OK","totalcount":70,"offset":0,"count":20,"pointranking":41})");
    auto members = [&]() {
        std::vector<std::pair<int, int>> seen;
        for (const json& body : bodiesTo(kTeamMembers)) seen.push_back({body.value("offset", -1), body.value("teamid", -1)});
        return seen;
    };
    opened->eventFromView("onEventPointRankingList", nullptr);
    ASSERT_TRUE(waitRequests(kTeamMembers, 1));
    // Left3 and Right3 change the team, not the page, and set the offset back to 0. The teams form
    // a ring: left from team 1 comes team 3, then 2, and right from 3 comes team 1 again. Each
    // press waits for its request so that the recorded order is certain.
    for (const char* move : {"onPointRankingMyPage", "onPointRankingRight2", "onPointRankingLeft3",
                             "onPointRankingLeft3", "onPointRankingRight3", "onPointRankingRight3"}) {
        const size_t asked = server.requestCount(kTeamMembers);
        opened->eventFromView(move, nullptr);
        ASSERT_TRUE(waitRequests(kTeamMembers, asked + 1)) << move;
    }
    EXPECT_EQ(members(), (std::vector<std::pair<int, int>>{{0, 1}, {40, 1}, {60, 1}, {0, 3}, {0, 2}, {0, 3}, {0, 1}}));
    EXPECT_EQ(opened->shownTeamIndex, 0);
    opened->eventFromView("onHighScoreRankingList", nullptr);
    ASSERT_TRUE(waitRequests(kTeamHighScores));
    // The high-score ranking is not split by team, so its request must carry no team id even
    // though the team cursor is in use.
    EXPECT_FALSE(bodiesTo(kTeamHighScores).at(0).contains("teamid"));
}

TEST_F(TeamTest, WithoutTeamsNoMemberPageIsAsked) {
    table("master_team_name.json", json::array());
    setTeam(1);
    GameTeamScoreEventTopScene* opened = openTeamScene();
    // With no teams there is no id to send and nothing to step through. The opening event and both
    // team switches must leave the cursor at 0 and send no member request.
    for (const char* move : {"onEventPointRankingList", "onPointRankingLeft3", "onPointRankingRight3"}) opened->eventFromView(move, nullptr);
    settle();
    EXPECT_EQ(server.requestCount(kTeamMembers), 0u);
    EXPECT_EQ(opened->shownTeamIndex, 0);
}

TEST_F(TeamTest, StandingsNameTheLeadingTeamsAndRanksReadAsOnTheScoreEvent) {
    table("master_team_name.json", json::array({teamRow(1, "赤組"), teamRow(2, "青組")}));
    setTeam(2);
    // Second place goes to team 9, which has no row in the name table, and there is no third line.
    // Both cases must read "---". The three rankings 1234, 0 and 7 check the thousands separator,
    // the missing rank and a plain number.
    replyTeamSummary(10, {{2, 1, 900}, {9, 2, 800}}, 1234, 0, 7);
    GameTeamScoreEventTopScene* opened = openTeamScene();
    NodeGameTeamScoreEventTop* panel = opened->homePanel;
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(dynamic_cast<engine::Label*>(named(panel, "standing" + std::to_string(i)))->getString());
    EXPECT_EQ(rows, (std::vector<std::string>{"青組", "---", "---"}));
    std::vector<std::string> ranks;
    for (int i = 0; i < 3; ++i) ranks.push_back(dynamic_cast<engine::Label*>(named(panel, "rank" + std::to_string(i)))->getString());
    EXPECT_EQ(ranks, (std::vector<std::string>{"1,234位", "---", "7位"}));

    // 9 April 9:00 falls between the end of play and the delivery. The six labels match the three
    // standings and three ranks, none of which may show a figure in that period.
    pinAt2027(4, 9, 9, 0);
    openTeamScene();
    EXPECT_EQ(labelsWithText(teamScene()->homePanel, "集計中").size(), 6u);
}

// Puts the clock into the result period with one reward row for each kind that matters. Opening
// the screen then files the presents, which the tests read back from the database.
class TeamRewardsTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        // The item number serves as a marker that tells which row was granted: 1 for all players,
        // 11 and 33 for members of the first and third team, 2 for the high score. A ranking limit
        // of 100 covers every ranking the tests use.
        auto row = [](int rankNum, int teamRank, int num) {
            return json{{"ID", kTeamEvent}, {"RANK_NUM", rankNum}, {"TEAM_RANK_NUM", teamRank}, {"ITEM_TYPE", 0},
                        {"ITEM_ID", 1},     {"ITEM_NUM", num},     {"TITLE", "報酬"},           {"MESSAGE", "結果"}};
        };
        table("master_team_score_event_reward_all_r.json", json::array({row(100, 0, 1)}));
        table("master_team_score_event_reward_point_r.json", json::array({row(100, 1, 11), row(100, 3, 33)}));
        table("master_team_score_event_reward_score_r.json", json::array({row(100, 0, 2)}));
        pinAt2027(4, 10, 12, 0);
    }
    // Joins the kind of present and its marker number, for example
    // "TEAM_SCORE_EVENT_POINT_RANK:11", so one comparison covers which presents came, from which
    // row and in which order.
    static std::vector<std::string> filed() {
        std::vector<std::string> out;
        for (const Record& p : presents()) out.push_back(records::textOf(p, "EVENT") + ":" + records::textOf(p, "ITEM_NUM"));
        return out;
    }
};

TEST_F(TeamRewardsTest, TheOwnTeamsLastSummaryRowGivesTheTeamRankingAndPoints) {
    setTeam(2);
    // Team 2 has two lines, first ranking 3 with 900 points, then ranking 1 with 700. The last one
    // counts, so the present is 11 and not 33, and the stored team points are 700. The personal
    // rankings 12, 5 and 30 all lie within 100.
    replyTeamSummary(50, {{2, 3, 900}, {2, 1, 700}}, 12, 5, 30);
    GameTeamScoreEventTopScene* opened = openTeamScene();
    EXPECT_EQ(filed(), (std::vector<std::string>{"TEAM_SCORE_EVENT_ALL_POINT_RANK:1", "TEAM_SCORE_EVENT_POINT_RANK:11",
                                                 "TEAM_SCORE_EVENT_HIGHS_CORE_RANK:2"}));
    const Record history = du()->userTeamScoreEventHistory_get(kTeamEvent);
    EXPECT_EQ(intOf(history, "PRESENT_STATUS"), 1);
    EXPECT_EQ(intOf(history, "FINAL_TOTAL_USER_EVENT_POINT"), 700);
    EXPECT_EQ(intOf(history, "FINAL_TOTAL_EVENT_POINT_RANK"), 5);
    EXPECT_EQ(intOf(history, "FINAL_HIGH_SCORE_RANK"), 30);
    EXPECT_TRUE(opened->homePanel->toShowResult);
}

TEST_F(TeamRewardsTest, WithoutATeamOrWithTheTeamMissingKindOneIsSkipped) {
    struct Case {
        int team;
        bool result;
    };
    // Team 0 means no team was chosen, while team 4 was chosen but has no line in the summary.
    // Neither has a team ranking, so the member present is left out and the other two are still
    // filed.
    for (const Case& c : {Case{0, false}, Case{4, true}}) {
        // Presents and status are reset for each case. With the status left at 1 from the first
        // round, the second could not be told apart from one that had already been handed out.
        userdb::UserDb::write("DELETE FROM userPresent");
        Record history = du()->userTeamScoreEventHistory_get(kTeamEvent);
        history["PRESENT_STATUS"] = 0;
        history["TEAM_ID"] = c.team;
        du()->userTeamScoreEventHistory_update(history);
        replyTeamSummary(50, {{2, 1, 700}}, 12, 5, 30);
        GameTeamScoreEventTopScene* opened = openTeamScene();
        EXPECT_EQ(filed(), (std::vector<std::string>{"TEAM_SCORE_EVENT_ALL_POINT_RANK:1", "TEAM_SCORE_EVENT_HIGHS_CORE_RANK:2"}))
            << "team " << c.team;
        const Record after = du()->userTeamScoreEventHistory_get(kTeamEvent);
        // The status becomes 1 although one kind was skipped, so the handing out counts as
        // finished. The team points stay 0, and the result is announced only to a player who has a
        // team.
        EXPECT_EQ(intOf(after, "PRESENT_STATUS"), 1);
        EXPECT_EQ(intOf(after, "FINAL_TOTAL_USER_EVENT_POINT"), 0);
        EXPECT_EQ(opened->homePanel->toShowResult, c.result) << "team " << c.team;
    }
}

}  // namespace

namespace {

using namespace eventtest;

class TeamResultTest : public TeamTest {};

TEST_F(TeamResultTest, RecordCarriesTheTeamsRankingAndTheAnimationShowsItOnlyWhenThere) {
    struct Case {
        int team;
        std::vector<std::array<int, 3>> lines;
        bool teamRankShown;
    };
    // Team 2 again has two lines, and the ranking 1234 of the last must win over 3. Team 4 is
    // absent from the lines, which gives ranking 0 in the record and no team label in the
    // animation.
    const std::vector<Case> cases = {{2, {{2, 3, 900}, {2, 1234, 700}}, true}, {4, {{2, 1, 700}}, false}};
    for (const Case& c : cases) {
        setTeam(c.team);
        replyTeamSummary(12345, c.lines, 1234, 5, 30);
        GameTeamScoreEventTopScene* opened = openTeamScene();
        opened->eventFromView("toShowResult", nullptr);
        auto* animation = dynamic_cast<NodeGameTeamScoreEventResultAnimation*>(
            named(opened, "NodeGameTeamScoreEventResultAnimation"));
        ASSERT_NE(animation, nullptr);
        // The record always has a number here, 0 when the team has no line. Whether the label is
        // built depends on that number, so record and label are checked together.
        EXPECT_EQ(records::intOf(animation->params, "TEAM_RANKING"), c.teamRankShown ? 1234 : 0);
        EXPECT_EQ(named(animation, "team_rank") != nullptr, c.teamRankShown);
        if (c.teamRankShown) {
            EXPECT_EQ(dynamic_cast<engine::Label*>(named(animation, "team_rank"))->getString(), "1,234r");
        }
        EXPECT_EQ(dynamic_cast<engine::Label*>(named(animation, "all_rank"))->getString(), "1,234r");
        EXPECT_FALSE(labelsWithText(animation, "12345").empty());
        EXPECT_FALSE(opened->getChildByTag(OverlayTag::kHomeButton)->isVisible());
        // The closing tap ends it: the screen gets "onEndResultAnimation" 0.2 s later.
        while (animation->phase != 10) step(1);
        // The first tap comes at phase 10, and the loop below then steps on until phase 99. There
        // the second tap plays the closing sound and ends the animation.
        tap(568, 320);
        while (animation->phase != 99) step(1);
        tap(568, 320);
        EXPECT_EQ(playedEffects().back(), "se_btn_negative");
        // 0.3 s is past the 0.2 s delay of the end event. By then the node must be gone and the
        // home button back, which also leaves the screen ready for the next case.
        stepSeconds(0.3);
        EXPECT_EQ(named(opened, "NodeGameTeamScoreEventResultAnimation"), nullptr);
        EXPECT_TRUE(opened->getChildByTag(OverlayTag::kHomeButton)->isVisible());
    }
}

}  // namespace

namespace {

using namespace eventtest;
using TeamList = NodeGameTeamScoreEventRewardList;

// One reward row with a ranking limit and, for the member table, a team ranking limit. Several
// rows with the same limits belong to one tier, so tests repeat a number to give a tier more
// items.
json ranked(int rankNum, int teamRank = 0) {
    return {{"ID", kTeamEvent}, {"RANK_NUM", rankNum}, {"TEAM_RANK_NUM", teamRank}, {"ITEM_TYPE", 0},
            {"ITEM_ID", 1},     {"ITEM_NUM", 1},       {"TITLE", "報酬"},            {"IMG", ""}};
}

// Writes the frame and icon pictures the list looks up by name. The tests count sprites by their
// picture, so these files have to exist before the list is opened.
class TeamRewardListTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        setTeam(2);
        for (int k = 1; k <= 3; ++k) {
            writeButton("image/event/frame_reward_ranking_" + std::to_string(k) + ".png", 500, 100);
            writeButton("image/event/team_score/frame_team_reward_ranking_" + std::to_string(k) + ".png", 500, 100);
        }
        writeButton("image/event/icon_get.png", 40, 40);
    }
    // Opens the list through the screen's event, as the button does, and runs one step. Tests that
    // count updates must include that step.
    TeamList* openList() {
        GameTeamScoreEventTopScene* opened = openTeamScene();
        opened->eventFromView("onRewardList", nullptr);
        step(1);
        return opened->rewardList;
    }
    // Collects the text of every label with the given name below a page, in tree order, so
    // captions can be compared as one list from first to last.
    static std::vector<std::string> texts(engine::Node* page, const std::string& name) {
        std::vector<std::string> out;
        for (engine::Label* label : testsupport::labelsUnder(page))
            if (label->getName() == name) out.push_back(label->getString());
        return out;
    }
    static std::string current(engine::Node* page, const char* name = "current") {
        auto* label = dynamic_cast<engine::Label*>(named(page, name));
        return label ? label->getString() : "<none>";
    }
};

TEST_F(TeamRewardListTest, AllPlayersTiersAndTeamBlocksWithTheirBars) {
    json all = json::array();
    // Ten rows make four tiers, because equal limits are merged. Each tier starts one after the
    // previous limit: after 3 comes 10, so the last caption runs from 4 to 10.
    for (int rank : {1, 1, 2, 3, 3, 3, 10, 10, 10, 10}) all.push_back(ranked(rank));
    table("master_team_score_event_reward_all_r.json", all);
    table("master_team_score_event_reward_point_r.json",
          json::array({ranked(1, 1), ranked(5, 1), ranked(5, 2), ranked(3, 5)}));
    TeamList* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(texts(list->pages[1], "caption"), (std::vector<std::string>{"1位〜1位", "2位〜2位", "3位〜3位", "4位〜10位"}));
    EXPECT_FLOAT_EQ(named(list->pages[1], "content")->getContentSize().height, 827);
    EXPECT_EQ(testsupport::spritesOf(list->pages[1], "image/event/frame_reward_ranking_2.png").size(), 1u);
    EXPECT_EQ(testsupport::spritesOf(list->pages[1], "image/event/frame_reward_ranking_3.png").size(), 2u);
    // A team block covers the rankings since the previous block: after 2 comes 5, so the third
    // reads 3 to 5. The player captions start again at 1 in every block, which is why 1 to 5
    // follows 2 to 5.
    EXPECT_EQ(texts(list->pages[2], "team_caption"), (std::vector<std::string>{"1位チーム", "2位チーム", "3〜5位チーム"}));
    EXPECT_EQ(texts(list->pages[2], "caption"),
              (std::vector<std::string>{"1位〜1位", "2位〜5位", "1位〜5位", "1位〜3位"}));
    // Each block has a header of 43 and 128 per tier, with 20 between blocks and none after the
    // last. The first block has two tiers, so the sum is 681.
    EXPECT_FLOAT_EQ(named(list->pages[2], "content")->getContentSize().height,
                    43 + 128 + 128 + 20 + 43 + 128 + 20 + 43 + 128);
}

TEST_F(TeamRewardListTest, StandingsReadZeroAsTheTabAsksAndCountingInTheTallyPeriod) {
    // The points are 6000, the team's ranking is 4 and all three personal rankings are 0. The tab
    // for all players prints that as "0", while the member and high-score tabs print "---".
    replyTeamSummary(6000, {{2, 4, 100}}, 0, 0, 0);
    TeamList* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(current(list->pages[0]), "6,000");
    EXPECT_EQ(current(list->pages[1]), "0");
    EXPECT_EQ(current(list->pages[2]), "---");
    EXPECT_EQ(current(list->pages[2], "current_team"), "4");
    EXPECT_EQ(current(list->pages[3]), "---");

    pinAt2027(4, 9, 9, 0);
    list = openList();
    ASSERT_NE(list, nullptr);
    // The player's own points are final whether or not the tally is done, so this tab keeps its
    // figure. The rankings, the team's included, give way to the tally text.
    EXPECT_EQ(current(list->pages[0]), "6,000");
    for (int tab : {1, 2, 3}) EXPECT_EQ(current(list->pages[tab]), "集計中") << tab;
    EXPECT_EQ(current(list->pages[2], "current_team"), "集計中");
}

TEST_F(TeamRewardListTest, PersonalRowsMarkWhatIsReachedAndOpenAtTheLastOne) {
    json rows = json::array();
    // Ten rewards from 100 to 1000 points. With 650 points the rows 100 to 600 are reached, which
    // makes six marks; 700 is not.
    for (int p = 100; p <= 1000; p += 100)
        rows.push_back({{"ID", kTeamEvent}, {"POINT", p}, {"ITEM_TYPE", 0}, {"ITEM_ID", 1}, {"TITLE", "pt"}, {"IMG", ""}});
    table("master_team_score_event_reward_person.json", rows);
    replyTeamSummary(650, {});
    TeamList* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(testsupport::spritesOf(list->pages[0], "image/event/icon_get.png").size(), 6u);
    // The expected position is about 39 percent, so the list opens part of the way down at the
    // last reached row and not at its beginning.
    EXPECT_NEAR(list->listViews[0]->getScrolledPercentVertical(), 100 * (1 - 456.0f / 748.0f), 0.1);
}

TEST_F(TeamRewardListTest, MainCardsTurnWithTheirOwnInformationTag) {
    table("master_team_score_event_reward_main.json",
          json::array({{{"ID", kTeamEvent}, {"IMG", 1001}, {"TITLE", "A"}}, {{"ID", kTeamEvent}, {"IMG", 1002}, {"TITLE", "B"}},
                       {{"ID", kTeamEvent}, {"IMG", 1003}, {"TITLE", "C"}}}));
    TeamList* list = openList();
    ASSERT_NE(list, nullptr);
    // The team list has its own tag for the information frame. The tag of the score event's list
    // must find nothing here, so looking up the frame by the wrong one would go unnoticed without
    // both checks.
    ASSERT_NE(list->contentLayer->getChildByTag(TeamList::kTeamInfoFrameTag), nullptr);
    EXPECT_EQ(list->contentLayer->getChildByTag(NodeGameScoreEventRewardList::kInfoFrameTag), nullptr);
    std::vector<std::string> titles;
    // openList has already run the first update, so counting starts at 2. A card stays for 302
    // updates and 1208 is four times that: starting from A, the titles read B, C, A and B, which
    // includes the turn from the last card to the first.
    for (int update = 2; update <= 1208; ++update) {
        step(1);
        if (update % 302 == 0) titles.push_back(list->titleLabel->getString());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"B", "C", "A", "B"}));
}

TEST_F(TeamRewardListTest, PastTheCompleteInstantTheListSendsThePlayerHome) {
    GameTeamScoreEventTopScene* opened = openTeamScene();
    // The screen was opened during play and the clock moves afterwards, so it is the list that has
    // to notice the end. 23:59:00 is the completion instant itself and already counts as over.
    pinAt2027(4, 15, 23, 59);
    opened->eventFromView("onRewardList", nullptr);
    ASSERT_NE(opened->rewardList, nullptr);
    // The list node exists but has built no content, so nothing of a finished event is shown while
    // the player is sent home.
    EXPECT_EQ(opened->rewardList->contentLayer, nullptr);
    EXPECT_TRUE(wentHome());
}

}  // namespace

namespace {

using namespace eventtest;
using TeamRanking = NodeGameTeamScoreEventRankingList;

// The player is "u1" in team 2, and tests recognise own rows and the own team by these values. The
// frame pictures are written because rows are found by picture name.
class TeamRankingTest : public TeamTest {
protected:
    void SetUp() override {
        TeamTest::SetUp();
        setUserInfo({{"USER_ID", "u1"}});
        setTeam(2);
        writeButton("image/event/frame_ranking_num.png", 480, 110);
        writeButton("image/event/frame_ranking_num_own.png", 480, 110);
        for (int i = 1; i <= 4; ++i)
            writeButton("image/event/team_score/frame_team_ranking_" + std::to_string(i) + ".png", 1000, 110);
    }
    TeamRanking* openRankings() {
        GameTeamScoreEventTopScene* opened = openTeamScene();
        const size_t asked = server.requestCount(kTeamSummary);
        opened->eventFromView("onRankingList", nullptr);
        // Opening the ranking asks for a new summary, and the list is there only after the answer.
        // The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitRequests(kTeamSummary, asked + 1));
        step(20);
        return opened->rankingList;
    }
    void replyMembers(int total, int offset, int count, int own, const json& rows) {
        server.replyJson(kTeamMembers, json{{"status", "OK"}, {"totalcount", total}, {"offset", offset}, {"count", count},
                                            {"pointranking", own}, {"teamscoreeventpointranking", rows}}
                                           .dump());
    }
    void replyHighScores(int offset, int own) {
        server.replyJson(kTeamHighScores, json{{"status", "OK"}, {"totalcount", 100}, {"offset", offset}, {"count", 20},
                                               {"highscoreranking", own}, {"teamscoreeventhighscoreranking", json::array()}}
                                              .dump());
    }
    // Takes the row of the score event's ranking and adds the player's team, which the team icons
    // depend on.
    static json member(int rank, const std::string& id, int team) {
        json row = ScoreEventTest::rankingRow(rank, id, "名前", 1000);
        row["teamid"] = team;
        return row;
    }
    // Calls the handler with an item whose tag is the tab number, so no position on the screen is
    // needed. Settling lets a request of the tab be answered before the test goes on.
    void tapTab(TeamRanking* list, int tab) {
        auto* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setTag(tab);
        list->onTabBtn(item);
        settle();
    }
    static std::pair<std::string, int> jump(TeamRanking* list, int tab) {
        auto* menu = list->listLayers[tab]->getChildByTag(eventranking::kJumpMenuTag);
        auto* item = menu ? dynamic_cast<engine::MenuItemSprite*>(menu->getChildren().at(0)) : nullptr;
        auto* normal = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
        return {normal ? normal->getResourceName() : "<none>", item ? item->getTag() : -1};
    }
    static std::string pageNumber(TeamRanking* list, int tab) {
        auto* label = dynamic_cast<engine::Label*>(list->listLayers[tab]->getChildByTag(eventranking::kPageNumberTag));
        return label ? label->getString() : "<none>";
    }
    // A new member page of the shown team arrives.
    void nextMembers(int total, int offset, int count, int own, const json& rows) {
        // The reply is prepared before the move that fetches it. The move stays on the same team,
        // and the page shown follows the offset in the reply, not the one that was asked for.
        replyMembers(total, offset, count, own, rows);
        const size_t asked = server.requestCount(kTeamMembers);
        teamScene()->eventFromView("onPointRankingTop", nullptr);
        ASSERT_TRUE(waitRequests(kTeamMembers, asked + 1));
    }
};

TEST_F(TeamRankingTest, StandingsFollowTheReplyOrderAndMarkTheOwnTeam) {
    table("master_team_name.json", json::array({teamRow(1, "赤組"), teamRow(2, "青組"), teamRow(3, "白組"), teamRow(4, "黒組")}));
    // The rankings in the reply read 1, 4, 2, 3, so sorting by them would change the order of the
    // names. The list must keep the order of the lines and give the frames 1 to 4 by position.
    replyTeamSummary(10, {{3, 1, 1200}, {2, 4, 900}, {1, 2, 800}, {4, 3, 700}});
    TeamRanking* list = openRankings();
    ASSERT_NE(list, nullptr);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(testsupport::spritesOf(list->listLayers[0], "image/event/team_score/frame_team_ranking_" + std::to_string(i) + ".png").size(), 1u);
    const auto names = [&] {
        std::vector<std::string> out;
        for (engine::Label* label : testsupport::labelsUnder(list->listLayers[0]))
            if (label->getName() == "team_name") out.push_back(label->getString());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"白組", "青組", "赤組", "黒組"}));
    EXPECT_FALSE(labelsWithText(list->listLayers[0], "1,200 Pt").empty());
    std::vector<bool> marked;
    for (int i = 1; i <= 4; ++i) {
        const auto row = testsupport::spritesOf(list->listLayers[0],
                                                "image/event/team_score/frame_team_ranking_" + std::to_string(i) + ".png");
        // The mark is searched below each row's own frame, so it counts only for the row it
        // belongs to.
        marked.push_back(named(row.at(0), "img_my_team") != nullptr);
    }
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false, false})) << "the own team 2, second in the reply";

    // A summary arriving while the list is open rebuilds the standings, not the screen.
    replyTeamSummary(20, {{2, 1, 2000}});
    const size_t asked = server.requestCount(kTeamSummary);
    teamScene()->eventFromView("onRankingList", nullptr);
    ASSERT_TRUE(waitRequests(kTeamSummary, asked + 1));
    // The same list object must remain, now with a single name. Rows left from the first summary
    // would appear as extra names, and the new points must also have reached the history.
    EXPECT_EQ(teamScene()->rankingList, list);
    EXPECT_EQ(names(), (std::vector<std::string>{"青組"}));
    EXPECT_EQ(intOf(du()->userTeamScoreEventHistory_get(kTeamEvent), "TEMP_TOTAL_EVENT_POINT"), 20);
}

TEST_F(TeamRankingTest, TabsAskOncePerPanelAndPlayTheNegativeSound) {
    replyMembers(45, 0, 20, 3, json::array());
    replyHighScores(0, 0);
    TeamRanking* list = openRankings();
    ASSERT_NE(list, nullptr);
    // Tab 1 is tapped twice and tab 2 twice in a row, with the standings in between. Each ranking
    // is fetched on the first visit only, while the sound plays on every tap, also on the tab
    // already open.
    for (int tab : {1, 0, 1, 2, 2}) {
        tapTab(list, tab);
        EXPECT_EQ(playedEffects().back(), "se_btn_negative");
    }
    EXPECT_EQ(server.requestCount(kTeamMembers), 1u);
    EXPECT_EQ(server.requestCount(kTeamHighScores), 1u);
    EXPECT_TRUE(list->listLayers[2]->isVisible());
    EXPECT_FALSE(list->listLayers[1]->isVisible());
}

TEST_F(TeamRankingTest, JumpButtonFollowsTheOwnPageOnTheOwnTeamAndLeadsToTheTopElsewhere) {
    table("master_team_name.json", json::array({teamRow(2, "青組"), teamRow(3, "白組")}));
    // Ranking 41 lies on page 3, which is the page at offset 40. On that page the button leads to
    // the top, tag 20; on page 1 it leads to the own page, tag 10.
    replyMembers(100, 40, 20, 41, json::array());
    TeamRanking* list = openRankings();
    tapTab(list, 1);
    EXPECT_EQ(pageNumber(list, 1), "3");
    EXPECT_EQ(jump(list, 1), (std::pair<std::string, int>{"image/event/btn_ranking_change2.png", 20}));
    nextMembers(100, 0, 20, 41, json::array());
    EXPECT_EQ(pageNumber(list, 1), "1");
    EXPECT_EQ(jump(list, 1), (std::pair<std::string, int>{"image/event/btn_ranking_change1.png", 10}));
    EXPECT_FALSE(labelsWithText(list->listLayers[1], "青組").empty()) << "the shown team's name";
    // Another team than the own one: always to the top.
    replyMembers(100, 0, 20, 41, json::array());
    teamScene()->eventFromView("onPointRankingRight3", nullptr);
    ASSERT_TRUE(waitRequests(kTeamMembers, 3));
    // The page at offset 0 does not contain ranking 41, so on the own team the tag would be 10. On
    // another team's list there is no own page to go to, so it has to be 20.
    EXPECT_EQ(jump(list, 1).second, 20);
    // A reply without a page size reads page 1.
    nextMembers(100, 40, 0, 41, json::array());
    EXPECT_EQ(pageNumber(list, 1), "1");

    replyHighScores(0, 5);
    tapTab(list, 2);
    // Ranking 5 is on the first high-score page, so the button leads to the top there and to the
    // own page from offset 20. This tab uses its own tags, 40 and 30, with the same two pictures.
    EXPECT_EQ(jump(list, 2), (std::pair<std::string, int>{"image/event/btn_ranking_change2.png", 40}));
    replyHighScores(20, 5);
    teamScene()->eventFromView("onHighScoreRankingRight", nullptr);
    ASSERT_TRUE(waitRequests(kTeamHighScores, 2));
    EXPECT_EQ(jump(list, 2), (std::pair<std::string, int>{"image/event/btn_ranking_change1.png", 30}));
}

TEST_F(TeamRankingTest, EntriesFillTwoColumnsAndTheTeamZeroListShowsTeamIcons) {
    // The cursor starts at the first row of the table, here the team with id 0, although the
    // player is in team 2. An icon file exists only for team 2, so the player of team 3 must come
    // without one.
    table("master_team_name.json", json::array({teamRow(0, "全体"), teamRow(2, "青組")}));
    ASSERT_TRUE(testsupport::writeTinyPng(writableDir() + "resource/image/event/team_score/7/icon_team2.png", 30, 30));
    // "u10" begins with the own id "u1". Ids have to be compared as a whole, or two rows would get
    // the own frame.
    replyMembers(3, 0, 20, 1, json::array({member(1, "u1", 2), member(2, "u10", 3), member(3, "u2", 2)}));
    TeamRanking* list = openRankings();
    tapTab(list, 1);
    const auto rows = testsupport::spritesOf(list->listLayers[1], "image/event/frame_ranking_num.png");
    const auto own = testsupport::spritesOf(list->listLayers[1], "image/event/frame_ranking_num_own.png");
    ASSERT_EQ(own.size(), 1u) << "u1, not u10";
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(own[0]->getParent()->getContentSize().height, 354);
    // The third entry starts the second line in the first column. Lines are 118 high with the
    // entry in the middle, so it sits 59 plus 118 below the top of the 354 high content.
    EXPECT_EQ(rows[1]->getPosition(), engine::Vec2(265, 354 - 59 - 118));
    EXPECT_NE(named(own[0], "team_icon"), nullptr) << "the team of id 0 shows each player's team";
    EXPECT_EQ(named(rows[0], "team_icon"), nullptr) << "no picture of team 3";
}

TEST_F(TeamRankingTest, ButtonsSendByTagAndTheTeamSwitchWhateverItsTag) {
    replyMembers(300, 0, 20, 3, json::array());
    replyHighScores(0, 0);
    TeamRanking* list = openRankings();
    tapTab(list, 1);
    struct Case {
        void (TeamRanking::*handler)(engine::Ref*);
        int tag;
        std::string path;
    };
    // The tag decides which ranking a button moves, whatever its handler: 10 leads to the members,
    // 20 and 30 to the high scores. Only the team switch ignores it, so 99 still asks for members.
    // A tag that fits neither, such as 50, sends nothing.
    const Case cases[] = {{&TeamRanking::onRight, 10, kTeamMembers}, {&TeamRanking::onLeft2, 20, kTeamHighScores},
                          {&TeamRanking::onMenu, 30, kTeamHighScores}, {&TeamRanking::onRight3, 99, kTeamMembers},
                          {&TeamRanking::onLeft, 50, ""}};
    for (const Case& c : cases) {
        // Counts the requests to all paths, so a button that asked for both rankings, or for the
        // wrong one, is noticed too.
        const size_t before = server.requestCount();
        auto* item = engine::MenuItem::create([](engine::Ref*) {});
        item->setTag(c.tag);
        (list->*c.handler)(item);
        settle();
        if (c.path.empty()) {
            EXPECT_EQ(server.requestCount(), before);
        } else {
            ASSERT_EQ(server.requestCount(), before + 1) << c.tag;
            EXPECT_EQ(server.lastRequest().path, c.path) << c.tag;
            EXPECT_EQ(playedEffects().back(), "se_btn_positive");
        }
    }
}

}  // namespace
