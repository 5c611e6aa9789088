/*
 * Checks the panel missions, the event mission period and the mission records against a new
 * player's database. The tests change the player's data through DataUser, then ask DataMaster
 * whether a goal is met, which panel is open or how many goals are newly met. Progress is kept in
 * the panel history, where the row for mission 0 stands for the panel as a whole. The last test
 * works on the DataUser records alone, including what reading a missing row does.
 */
#include <functional>

#include "SongRulesFixture.h"

namespace songrulestest {
namespace {

class MissionRules : public Rules2Test {
protected:
    void SetUp() override {
        Rules2Test::SetUp();
        table("master_panel_mission.json", json::array({{{"ID", 1}, {"TITLE", "first"}}, {{"ID", 2}, {"TITLE", "second"}}}));
        json details = json::array();
        for (int id = 1; id <= 9; ++id) details.push_back({{"ID", id}, {"TITLE", "m" + std::to_string(id)}});
        // Panel 1 gets nine missions, matching the nine goals tested below; panel 2 has a row but
        // no goal behind it.
        table("master_panel_detail_1.json", details);
        table("master_panel_detail_2.json", json::array({{{"ID", 1}}}));
    }
    void status(int panel, int mission, const char* value) {
        // The read creates the row if there is none, so the update that follows has something to
        // change.
        Record row = du()->userPanelMissionHistory_get(panel, mission);
        row["STATUS"] = value;
        du()->userPanelMissionHistory_update(row);
    }
    void personalStory(int stage, int value) {
        du()->userPersonalStoryStatus_insert({{"STORY_ID", 1}, {"STAGE_ID", stage}, {"STATUS", value},
                                              {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 0}});
    }
    void setInfo(const char* key, const std::string& value) {
        // The whole row is read, changed and written back, so the other columns keep their values.
        Record info = du()->userInfo_get();
        info[key] = value;
        du()->userInfo_update(info);
    }
};

TEST_F(MissionRules, PanelOneGoalsReadThePlayerData) {
    // A new player meets none of them; each change meets its own goal, and only it.
    struct Goal {
        // The goals run in order on the same player, and what one step stores stays for the next.
        // A new goal must therefore not be met by the data of those before it.
        int mission;
        std::function<void()> nearMiss;  // still not met afterwards (may be empty)
        std::function<void()> meet;
    };
    // Each near miss differs from the goal in one respect. Level 19 against 20 and a longest
    // streak of 2 against 3 mark the thresholds; for goal 5, seven stages with a nonzero status
    // and one with 0 are not enough, and an eighth nonzero one is. Goal 8 needs a clear on
    // difficulty 3, so clears on 2 or a mere play on 3 don't count.
    const std::vector<Goal> goals = {
        {1, [&] { du()->userGacha_insert({{"GACHA_ID", 5}, {"GACHA_TYPE", 2}, {"GACHA_COUNT", 1}, {"USE_ITEM_TYPE", 0},
                                         {"USE_ITEM_COUNT", 0}, {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 0}}); },
         [&] { du()->userGacha_insert({{"GACHA_ID", 6}, {"GACHA_TYPE", 1}, {"GACHA_COUNT", 1}, {"USE_ITEM_TYPE", 0},
                                      {"USE_ITEM_COUNT", 0}, {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 0}}); }},
        {2, nullptr, [&] { setInfo("COMMENT", "がんばります"); }},
        {3, [&] { setInfo("LOGIN_CONTINUE_COUNT_MAX", "2"); }, [&] { setInfo("LOGIN_CONTINUE_COUNT_MAX", "3"); }},
        {4, [&] { du()->userMainStoryStatus_insert({{"ID", 15}, {"STORY_ID", 1}, {"STAGE_ID", 15}, {"STATUS", 1},
                                                   {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 0}}); },
         [&] { exec("UPDATE userMainStoryStatus SET STATUS = '2' WHERE STORY_ID = '1' AND STAGE_ID = '15'"); }},
        {5, [&] { personalStory(100, 0); for (int s = 1; s <= 7; ++s) personalStory(s, 1); }, [&] { personalStory(8, 3); }},
        {6, [&] {
             // One row has STATUS 2 but another player's ID, the other has the player's ID but
             // STATUS 1; both must be right in the same row.
             master->friendSummary = {{{"USER_ID", "other"}, {"FRIEND_ID", "x"}, {"STATUS", 2}},
                                      {{"USER_ID", textAt(du()->userInfo_get(), "USER_ID")}, {"FRIEND_ID", "y"}, {"STATUS", 1}}};
         },
         [&] { master->friendSummary.push_back({{"USER_ID", textAt(du()->userInfo_get(), "USER_ID")}, {"STATUS", 2}}); }},
        {7, [&] { Record c = card(900, 1001); c["LEVEL"] = 19; du()->userChara_update(c); },
         [&] { Record c = card(901, 1002); c["LEVEL"] = 20; du()->userChara_update(c); }},
        {8, [&] { played(1, 2, 5, 3); played(1, 3, 1, 0); }, [&] { played(2, 3, 1, 1); }},
        {9, nullptr, [&] { du()->userAlbum_update({{"CHARA_ID", 1001}, {"STATUS", 1}, {"STATUS_EVO_LV_MAX", 0},
                                                  {"STATUS_EVO_LOVE_MAX", 0}}); }},
    };
    // Set before the loop: the steps above run only inside it, so they look up this ID and not the
    // new player's first one.
    setInfo("USER_ID", "u123457");
    for (const Goal& g : goals) {
        // Asked before the near miss, this shows that no earlier step met the goal by accident.
        EXPECT_FALSE(master->panelMissionCheck(1, g.mission)) << g.mission;
        if (g.nearMiss) g.nearMiss();
        EXPECT_FALSE(master->panelMissionCheck(1, g.mission)) << g.mission;
        g.meet();
        EXPECT_TRUE(master->panelMissionCheck(1, g.mission)) << g.mission;
        EXPECT_FALSE(master->panelMissionCheck(2, g.mission)) << g.mission;  // only panel 1 has goals
    }
    // Numbers just outside 1 to 9 are answered with false.
    EXPECT_FALSE(master->panelMissionCheck(1, 0));
    EXPECT_FALSE(master->panelMissionCheck(1, 10));
}

TEST_F(MissionRules, OpenPanelAndItsSummary) {
    Record summary = master->getPanelMissionSummary();
    EXPECT_EQ(intAt(summary, "PANEL_MISSION_ID"), 1);
    EXPECT_EQ(textAt(summary, "TITLE"), "first");
    EXPECT_EQ(intAt(summary, "NEW_CLEAR_COUNT"), 0);

    setInfo("COMMENT", "がんばります");
    // The history row is what keeps this goal out of the count: the streak of 5 set next does meet
    // it, but STATUS 3 marks it as already completed.
    status(1, 3, "3");  // login streak goal: completed already, so not new
    setInfo("LOGIN_CONTINUE_COUNT_MAX", "5");
    EXPECT_EQ(intAt(master->getPanelMissionSummary(), "NEW_CLEAR_COUNT"), 1);  // only the comment

    // Mission 0 is the panel's own row. The comment still meets goal 2 of panel 1, yet the new
    // count drops to 0 because the summary now looks at panel 2.
    status(1, 0, "1");  // panel 1 finished: panel 2 is open, and panel 2 has no goals
    EXPECT_EQ(column(master->getOpeningPanelMission(), "ID"), (std::vector<int>{2}));
    summary = master->getPanelMissionSummary();
    EXPECT_EQ(intAt(summary, "PANEL_MISSION_ID"), 2);
    EXPECT_EQ(intAt(summary, "NEW_CLEAR_COUNT"), 0);

    // STATUS 3 closes a panel just as 1 did above.
    status(2, 0, "3");
    EXPECT_TRUE(master->getOpeningPanelMission().empty());
    summary = master->getPanelMissionSummary();
    // With no panel open the summary isn't empty: it has two fields, and PANEL_MISSION_ID 0 is the
    // sign to test for.
    EXPECT_EQ(summary.size(), 2u);
    EXPECT_EQ(intAt(summary, "PANEL_MISSION_ID"), 0);
}

TEST_F(MissionRules, EventMissionPeriodEndsAtTheStartOfItsEndDay) {
    table("master_event_mission_master.json",
          json::array({
              {{"ID", 1}, {"START_YEAR", 2024}, {"START_MONTH", 5}, {"START_DAY", 1}, {"END_YEAR", 2024}, {"END_MONTH", 5}, {"END_DAY", 10}},
              {{"ID", 2}, {"START_YEAR", 2024}, {"START_MONTH", 5}, {"START_DAY", 10}, {"END_YEAR", 2024}, {"END_MONTH", 5}, {"END_DAY", 20}},
              {{"ID", 3}, {"START_YEAR", 2024}, {"START_MONTH", 5}, {"START_DAY", 1}, {"END_YEAR", 2024}, {"END_MONTH", 6}, {"END_DAY", 1}},
          }));
    // Where periods overlap, the first row in the file wins: on 9 May rows 1 and 3 are both open
    // and 1 is returned. At midnight on 10 May row 1 has ended and row 2 has begun, and at
    // midnight on 1 June row 3 ends as well, leaving none.
    const std::pair<time_t, int> cases[] = {
        {jst(2024, 5, 9, 23, 59, 59), 1}, {jst(2024, 5, 10, 0, 0, 0), 2}, {jst(2024, 5, 25, 0, 0), 3}, {jst(2024, 6, 1, 0, 0), -999}};
    for (const auto& [when, id] : cases) {
        at(when);
        EXPECT_EQ(intAt(master->getOpenEventMissionData(), "ID"), id) << when;
    }
}

TEST_F(MissionRules, MissionRecords) {
    auto mission = [](int type, int eventId, int missionId, int status) {
        return Record{{"TYPE", type}, {"EVENT_ID", eventId}, {"MISSION_ID", missionId}, {"STATUS", status},
                      {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 2}};
    };
    // Reading a missing mission gives an empty record, unlike the panel history below, which
    // creates the row.
    EXPECT_TRUE(du()->userMissionHistory_get(0, 0, 5).empty());
    du()->userMissionHistory_insert(mission(0, 0, 5, 1));
    du()->userMissionHistory_insert(mission(0, 0, 5, 1));  // a second row of the same identity
    du()->userMissionHistory_insert(mission(1, 0, 5, 1));
    du()->userMissionHistory_insert(mission(3, 7, 5, 1));
    // The update reaches both rows with the same type, event and mission, hence 3, 3; the rows
    // that differ in type or event keep 1.
    du()->userMissionHistory_update(mission(0, 0, 5, 3));
    EXPECT_EQ(column(du()->userMissionHistory_get(), "STATUS"), (std::vector<int>{3, 3, 1, 1}));
    EXPECT_EQ(textAt(du()->userMissionHistory_get(3, 7, 5), "STATUS"), "1");
    // Deletes by type and event without a mission number, so both duplicates go.
    du()->userMissionHistory_delete(0, 0);
    EXPECT_EQ(column(du()->userMissionHistory_get(), "TYPE"), (std::vector<int>{1, 3}));

    Record sub = du()->userMissionSubInfo_get();
    EXPECT_EQ(textAt(sub, "ID"), "x00001");
    // The ID passed in is ignored: the player has one such row, and it keeps its fixed ID while
    // the other columns change.
    du()->userMissionSubInfo_update({{"ID", "other"}, {"WEEKLAY_LOGIN_COUNT", 4}, {"WEEKLY_ACCESS_TIME", 9},
                                     {"EVENT_ID", 7}, {"EVENT_ID_LOGIN_COUNT", 2}, {"EVENT_ACCESS_TIME", 9}});
    sub = du()->userMissionSubInfo_get();
    EXPECT_EQ(textAt(sub, "ID"), "x00001");
    EXPECT_EQ(textAt(sub, "WEEKLAY_LOGIN_COUNT"), "4");

    const int before = rowCount("userPanelMissionHistory");
    // The first read stores a row with STATUS 0 and the current time, so even a plain lookup
    // writes to the database.
    Record fresh = du()->userPanelMissionHistory_get(4, 2);
    EXPECT_EQ(textAt(fresh, "STATUS"), "0");
    EXPECT_EQ(intAt(fresh, "SYSTEM_FIRST_TIME"), static_cast<int>(now_));
    EXPECT_EQ(rowCount("userPanelMissionHistory"), before + 1);
    // The second read finds that row and adds none.
    Record again = du()->userPanelMissionHistory_get(4, 2);
    EXPECT_EQ(textAt(again, "SYSTEM_FIRST_TIME"), std::to_string(now_));
    EXPECT_EQ(rowCount("userPanelMissionHistory"), before + 1);
}

}  // namespace
}  // namespace songrulestest
