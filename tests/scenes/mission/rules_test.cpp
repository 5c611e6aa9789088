// The mission rules: the task codes on a fixture database, the first-seen history and the order,
// the OPEN_ID and CLEAR_INVISIBLE gates, a long history with repeated and missing rows, and the
// event kind with and without an open period.
#include <string>
#include <vector>

#include "MissionFixture.h"
#include "data/user/DataUser.h"
#include "platform/Menu.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/mission/NodeGameMissionTop.h"
#include "support/StatementLog.h"
#include "support/TimeHelpers.h"

using missiontest::mission;
using missiontest::MissionTest;
using records::intOf;
using records::textOf;
using userdb::UserDb;

namespace {

std::vector<int> ids(const RecordList& rows) {
    std::vector<int> out;
    for (const Record& row : rows) out.push_back(intOf(row, "ID"));
    return out;
}

}  // namespace

TEST_F(MissionTest, TaskCodesReadTheirCounters) {
    addSong(0, 101, 2, 10);
    addSong(0, 102, 2, 24, 0, 1);
    addSong(0, 105, 1, 3, 900);
    addSong(0, 105, 3, 4, 1200, 2);
    addSong(0, 999, 2, 50, 99999, 9);  // a song missing from master data counts nowhere
    addSong(1, 999, 1, 50);
    addSong(1, 101, 1, 2);
    Record sub = du()->userMissionSubInfo_get();
    sub["WEEKLAY_LOGIN_COUNT"] = "4";
    sub["EVENT_ID_LOGIN_COUNT"] = "6";
    du()->userMissionSubInfo_update(sub);
    setUserInfo({{"LAST_LOGIN_DAY", "9"}});
    for (int chara : {1003, 1005, 9999}) {
        UserDb::write("INSERT INTO userAlbum2 (CHARA_ID,STATUS,STATUS_EVO_LV_MAX,STATUS_EVO_LOVE_MAX) VALUES (?,?,?,?)",
                      {std::to_string(chara), "1", "0", "0"});
    }
    UserDb::write("UPDATE userChara SET SYSTEM_STATUS = '9' WHERE ID = (SELECT MIN(ID) FROM userChara)");
    const int cards = static_cast<int>(du()->userChara_get_all().size());
    ASSERT_GT(cards, 0);

    NodeGameMissionTop* p = NodeGameMissionTop::create();
    ASSERT_NE(p, nullptr);
    p->counters.fold();
    struct Case {
        int kind, main, sub, target;
        int checked, current;
    } cases[] = {
        {2, 1, 12, 30, 1, 34},   // all-time difficulty 2
        {2, 1, 0, 0, 1, 41},     // every song
        {2, 1, 3, 0, 1, 7},      // songs of TYPE 3
        {2, 2, 105, 8, 0, 7},    // one song over its difficulties
        {2, 3, 0, 0, 1, 3},      // full combos
        {2, 4, 0, 2, 1, 2},      // full-combo charts, normal only
        {0, 4, 0, 0, 1, 0},      // ... a daily reads 0: cleared only with TASK_NUM 0
        {0, 4, 0, 1, 0, 0},
        {2, 5, 13, 0, 1, 1200},  // best score at difficulty 3
        {1, 6, 3, 4, 1, 4},      // weekly logins
        {3, 6, 3, 7, 0, 6},      // event logins
        {2, 6, 3, 0, 1, 9},      // days with a login
        {0, 6, 3, 0, 1, 0},
        {2, 7, 1003, 1, 1, 1},   // album rows of card NO 3
        {2, 7, 0, 0, 1, 3},
        {2, 7, 1, 0, 1, 1},      // the card missing from master data counts as rarity 1
        {2, 7, 4, 0, 1, 1},
        {0, 7, 0, 0, 1, 0},
        {2, 8, 0, 0, 1, cards},  // cards of every SYSTEM_STATUS
        {0, 1, 0, 0, 1, 2},      // the daily table: the missing song left out
        {2, 11, 0, 0, 1, 0},     // an unknown code
        {2, 11, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Record r = p->checkMissionClear(c.kind, c.main, c.sub, c.target);
        EXPECT_EQ(intOf(r, "CHECKED_STATUS"), c.checked) << c.kind << "/" << c.main << "/" << c.sub;
        EXPECT_EQ(intOf(r, "CURRENT_TASK_NUM"), c.current) << c.kind << "/" << c.main << "/" << c.sub;
    }
}

// The card counters come from the database's count per master card, not from every card row:
// repeated cards, a card of another SYSTEM_STATUS, one missing from master data and one whose
// "NO" lies past the counted range.
TEST_F(MissionTest, CardCountersAreCountedByTheDatabase) {
    UserDb::write("DELETE FROM userChara");
    const struct {
        const char* chara;
        const char* status;
    } cards[] = {{"1001", "0"}, {"1001", "0"}, {"1001", "9"}, {"1004", "0"},
                 {"1004", "0"}, {"9999", "0"}, {"1012", "0"}};
    for (const auto& c : cards) {
        ASSERT_TRUE(UserDb::write("INSERT INTO userChara (CHARA_ID,SYSTEM_STATUS,LEVEL) VALUES (?,?,?)",
                                  {c.chara, c.status, "1"}));
    }
    NodeGameMissionTop* p = NodeGameMissionTop::create();
    ASSERT_NE(p, nullptr);
    {
        testsupport::StatementLog log;
        p->counters.fold();
        for (const std::string& sql : log.statements()) {
            if (sql.find("userChara") != std::string::npos) {
                EXPECT_NE(sql.find("count("), std::string::npos) << "a card-row read in the fold:\n" << log.listing();
            }
        }
        EXPECT_EQ(log.touching("userChara"), 1) << log.listing();
    }
    // Master cards 1000 + i have "RARE" 1 + i % 4 and "NO" i; 9999 reads as rarity 1, "NO" 0.
    const struct {
        int sub, count;
    } counts[] = {{0, 7}, {1, 4}, {2, 3}, {3, 0}, {4, 0}, {1001, 3}, {1004, 2}, {1008, 0}};
    for (const auto& c : counts) {
        EXPECT_EQ(intOf(p->checkMissionClear(2, 8, c.sub, 0), "CURRENT_TASK_NUM"), c.count) << c.sub;
    }
}

TEST_F(MissionTest, FirstSeenMissionsAreStoredAndListedReadyFirstInFileOrder) {
    addSong(0, 101, 2, 10);
    writeMissions(2, {mission(1, 1, 0, 100), mission(2, 1, 0, 5), mission(3, 1, 0, 50), mission(4, 1, 0, 1),
                      mission(5, 1, 0, 1, {{"OPEN_ID", 1}}), mission(6, 1, 0, 1, {{"OPEN_ID", 77}})});
    NodeGameMissionTop* p = NodeGameMissionTop::create();
    p->initValues();
    RecordList rows = p->missionCheck(2);
    EXPECT_EQ(ids(rows), (std::vector<int>{2, 4, 1, 3}));  // 5 and 6 wait for their OPEN_ID
    for (const Record& row : rows) EXPECT_EQ(intOf(row, "STATUS"), 0);  // this pass
    EXPECT_EQ(history(2, 0, 2), 1);
    EXPECT_EQ(history(2, 0, 1), 0);
    EXPECT_EQ(history(2, 0, 5), 1);
    EXPECT_EQ(historyRows(2), 6);

    // Received: listed last, or gone with CLEAR_INVISIBLE; a STATUS 1 stays ready whatever the count.
    setHistory(2, 0, 2, 3);
    setHistory(2, 0, 1, 1);
    writeMissions(2, {mission(1, 1, 0, 100), mission(2, 1, 0, 5), mission(3, 1, 0, 50), mission(4, 1, 0, 1),
                      mission(5, 1, 0, 1, {{"OPEN_ID", 2}})});
    p->missionHistory = du()->userMissionHistory_get();
    rows = p->missionCheck(2);
    EXPECT_EQ(ids(rows), (std::vector<int>{1, 4, 5, 3, 2}));
    EXPECT_EQ(intOf(rows[0], "ORDER"), 1);
    EXPECT_EQ(NodeGameMissionTop::rowState(rows[0]), 1);
    EXPECT_EQ(intOf(rows[4], "ORDER"), 3);
    writeMissions(2, {mission(1, 1, 0, 100), mission(2, 1, 0, 5, {{"CLEAR_INVISIBLE", 1}})});
    EXPECT_EQ(ids(p->missionCheck(2)), (std::vector<int>{1}));
}

// A long history read by kind, event and mission: the first row of a mission counts, rows of
// another kind or event are no history of it, and a mission without one is stored as first seen.
TEST_F(MissionTest, AMissionReadsTheFirstHistoryRowOfItsKindEventAndId) {
    struct Row {
        int kind, eventId, status;
    };
    struct Case {
        int id;
        std::vector<Row> history;  // in the history's order
        nlohmann::json extra;
        int status;  // -1: not listed
        int order;
    } cases[] = {
        {1, {}, {}, 0, 2},                                     // no history: first seen
        {2, {{2, 0, 1}}, {}, 1, 1},
        {3, {{2, 0, 3}, {2, 0, 1}}, {}, 3, 3},                 // the first of two rows counts
        {4, {{2, 0, 1}, {2, 0, 3}}, {}, 1, 1},
        {5, {{1, 0, 3}, {0, 0, 2}}, {}, 0, 2},                 // rows of other kinds only
        {6, {{2, 7, 3}}, {}, 0, 2},                            // a row of another event only
        {7, {}, {{"OPEN_ID", 3}}, 0, 2},                       // its opener was received
        {8, {}, {{"OPEN_ID", 4}}, -1, 0},                      // ... its opener's first row was not
        {9, {{2, 0, 3}}, {{"CLEAR_INVISIBLE", 1}}, -1, 0},     // received and hidden
        {10, {}, {{"OPEN_ID", 99}}, -1, 0},                    // its opener has no history
    };
    constexpr int kMissions = 300;
    std::vector<nlohmann::json> masters;
    for (const Case& c : cases) masters.push_back(mission(c.id, 1, 0, 5, c.extra));
    for (int id = 11; id <= kMissions; ++id) masters.push_back(mission(id, 1, 0, 5));
    writeMissions(2, masters);
    auto store = [this](int kind, int eventId, int id, int status) {
        du()->userMissionHistory_insert({{"TYPE", std::to_string(kind)}, {"EVENT_ID", std::to_string(eventId)},
                                         {"MISSION_ID", std::to_string(id)}, {"STATUS", std::to_string(status)},
                                         {"SYSTEM_FIRST_TIME", "1"}, {"SYSTEM_ACCESS_TIME", "1"}});
    };
    // The other missions' rows, each behind a received row of the same id in another kind.
    for (int id = 11; id <= kMissions; ++id) {
        store(0, 0, id, 3);
        store(2, 0, id, id % 3);
    }
    for (const Case& c : cases)
        for (const Row& r : c.history) store(r.kind, r.eventId, c.id, r.status);
    const int stored = historyRows(2);

    NodeGameMissionTop* p = NodeGameMissionTop::create();
    p->initValues();
    const RecordList rows = p->missionCheck(2);
    auto listed = [&rows](int id) -> const Record* {
        for (const Record& row : rows)
            if (intOf(row, "ID") == id) return &row;
        return nullptr;
    };
    for (const Case& c : cases) {
        const Record* row = listed(c.id);
        if (c.status < 0) {
            EXPECT_EQ(row, nullptr) << "mission " << c.id;
            continue;
        }
        ASSERT_NE(row, nullptr) << "mission " << c.id;
        EXPECT_EQ(intOf(*row, "STATUS"), c.status) << "mission " << c.id;
        EXPECT_EQ(intOf(*row, "ORDER"), c.order) << "mission " << c.id;
    }
    for (int id = 11; id <= kMissions; ++id) {
        const Record* row = listed(id);
        ASSERT_NE(row, nullptr) << "mission " << id;
        EXPECT_EQ(intOf(*row, "STATUS"), id % 3) << "mission " << id;
    }
    EXPECT_EQ(rows.size(), size_t(kMissions - 3));
    // Missions 1, 5, 6, 7, 8 and 10 had no row of their own: each stored once, not yet cleared.
    EXPECT_EQ(historyRows(2), stored + 6);
    for (int id : {1, 5, 6, 7, 8, 10}) EXPECT_EQ(history(2, 0, id), 0) << "mission " << id;
    EXPECT_EQ(history(2, 7, 6), 3);
}

TEST_F(MissionTest, WithoutAnOpenPeriodTheEventKindIsEmptyAndWritesNothing) {
    writeMissions(3, {mission(1, 1, 0, 0, {{"EVENT_ID", 1}})});
    writePeriod(1, 2020, 1, 1, 2020, 2, 1);  // over long ago
    NodeGameMissionTop* p = enter();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->lists[3].empty());
    EXPECT_EQ(historyRows(3), 0);
    const std::vector<std::string> texts = testsupport::labelTexts(p->contentLayers[3]);
    EXPECT_EQ(texts, std::vector<std::string>{"開催中のイベントがありません"});
    EXPECT_EQ(testsupport::findByTagPath(p->contentLayers[3], {0}), nullptr);
}

TEST_F(MissionTest, AnEventMissionIsStoredUnderItsOpenPeriod) {
    engine::Clock::pin(testsupport::localAt(2027, 5, 25, 12, 0));
    writePeriod(12, 2027, 5, 20, 2027, 6, 1);
    writeMissions(3, {mission(1, 6, 3, 1, {{"EVENT_ID", 12}}), mission(2, 6, 3, 1, {{"EVENT_ID", 13}})});
    Record sub = du()->userMissionSubInfo_get();
    sub["EVENT_ID_LOGIN_COUNT"] = "2";
    du()->userMissionSubInfo_update(sub);
    NodeGameMissionTop* p = enter();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->lists[3].size(), 1u);
    EXPECT_TRUE(testsupport::contains(testsupport::labelTexts(p->contentLayers[3]), "5月20日〜5月31日の課題"));
    EXPECT_EQ(history(3, 12, 1), 1);
    p->onTabBtn(p->tabButtons[3]);
    ASSERT_TRUE(tapShown("image/mission/btn_receive.png"));
    EXPECT_EQ(history(3, 12, 1), 3);
    EXPECT_EQ(intOf(p->receiveRecord, "EVENT_ID"), 12);
}

TEST_F(MissionTest, TheDataOnlyPanelCountsTheDailyMissionsReadyToReceive) {
    addSong(1, 101, 2, 3);
    writeMissions(0, {mission(1, 1, 0, 2), mission(2, 1, 0, 5), mission(3, 1, 12, 1), mission(9, 0, 0, 0)});
    setHistory(0, 0, 3, 3);
    NodeGameMissionTop* p = NodeGameMissionTop::createWithParent(layer, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->dailyReadyCount, 1);  // 1 is ready, 2 is not cleared, 3 was received
    layer->addChild(p);
    step(1);
    EXPECT_EQ(p->contentLayer, nullptr);  // it never builds its interface
}
