// Record tables: story progress, song records, favourites, presents, name plates, purchases and
// the gacha log.
#include <gtest/gtest.h>

#include "PlayerFixture.h"
#include "support/FaultSweep.h"

using nlohmann::json;

class RecordsTest : public PlayerTest {
protected:
    static Record stage(const char* idKey, int id, int stageId, int status) {
        return {{idKey, id}, {"STAGE_ID", stageId}, {"STATUS", status}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}};
    }
    static std::vector<std::string> column(const RecordList& rows, const char* key) {
        std::vector<std::string> out;
        for (const Record& r : rows) out.push_back(r.at(key).asString());
        return out;
    }
};

// A missing stage gives a Record with just STATUS, the integer -1, while a stored one gives text
// such as "0". The type therefore tells a default from a row.
TEST_F(RecordsTest, MissingStageReadsStatusMinusOneAsAnInteger) {
    ASSERT_TRUE(exec("DELETE FROM userMainStoryStatus"));
    for (Record r : {du()->userMainStoryStatus_get(9, 9), du()->userPersonalStoryStatus_get(9, 9),
                     du()->userEventStoryStatus_get(9, 9)}) {
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r["STATUS"].getType(), RecordValue::Type::INTEGER);
        EXPECT_EQ(r["STATUS"].asInt(), -1);
    }
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 9, 9, 0));
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 9, 9, 0));
    Record r = du()->userPersonalStoryStatus_get(9, 9);
    EXPECT_EQ(r["STATUS"].getType(), RecordValue::Type::STRING);
    EXPECT_EQ(r["STATUS"].asString(), "0");
    du()->userPersonalStoryStatus_update(stage("STORY_ID", 9, 9, 2));  // changes both rows
    EXPECT_EQ(column(du()->userPersonalStoryStatus_get(), "STATUS"), (std::vector<std::string>{"2", "2"}));

    // The first unread main stage: lowest story, then lowest stage, as numbers.
    du()->userMainStoryStatus_insert({{"ID", 1}, {"STORY_ID", 10}, {"STAGE_ID", 1}, {"STATUS", 1},
                                      {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    // As text '10' would come before '2'; the numeric order puts story 2 first, and within it
    // stage 1, which is ID 3.
    du()->userMainStoryStatus_insert({{"ID", 2}, {"STORY_ID", 2}, {"STAGE_ID", 3}, {"STATUS", 1},
                                      {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    du()->userMainStoryStatus_insert({{"ID", 3}, {"STORY_ID", 2}, {"STAGE_ID", 1}, {"STATUS", 1},
                                      {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}});
    EXPECT_EQ(du()->userMainStoryStatus_get_unread()["ID"].asString(), "3");
    // Status 1 counts as unread and 2 does not, so the search now ends with an empty Record rather
    // than a default.
    ASSERT_TRUE(exec("UPDATE userMainStoryStatus SET STATUS = '2'"));
    EXPECT_TRUE(du()->userMainStoryStatus_get_unread().empty());
}

TEST_F(RecordsTest, PersonalStoryProgressCountsOpenedStagesThatDoNotOpenByDay) {
    master("master_personal_story.json",
           json::array({{{"ID", 1}, {"GIRL", 4}, {"STAGE", 1}, {"DAY_OPEN", 0}},
                        {{"ID", 2}, {"GIRL", 4}, {"STAGE", 2}},
                        {{"ID", 3}, {"GIRL", 4}, {"STAGE", 5}, {"DAY_OPEN", 1}},
                        {{"ID", 4}, {"GIRL", 7}, {"STAGE", 9}, {"DAY_OPEN", 0}}}));
    ASSERT_TRUE(exec("DELETE FROM userPersonalStoryStatus"));
    EXPECT_EQ(du()->userPersonalStoryProgress_get(4)["CURRENT_STAGE"].asInt(), 0);
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 4, 1, 3));
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 4, 2, 1));
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 4, 5, 2));
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 7, 9, 3));
    du()->userPersonalStoryStatus_insert(stage("STORY_ID", 4, 9, 0));
    // Stages 1 and 2 have a status above 0 and count, with a master row that lacks DAY_OPEN
    // treated like one holding 0. Stage 5 opens by day, stage 9 has status 0, and the row of story
    // 7 is another girl's, so the progress is 2.
    Record p = du()->userPersonalStoryProgress_get(4);
    EXPECT_EQ(p["ID"].getType(), RecordValue::Type::INTEGER);
    EXPECT_EQ(p["ID"].asInt(), 4);
    EXPECT_EQ(p["CURRENT_STAGE"].asInt(), 2);
    // This list goes by status alone, so the stage that opens by day is in it and the one with
    // status 0 is not.
    EXPECT_EQ(column(du()->userPersonalStoryStatus_get_opend(4), "STAGE_ID"), (std::vector<std::string>{"1", "2", "5"}));
}

// In these cases a stored row counts when OPEN_POINT is -1 and DAY_OPEN is 0, or when OPEN_POINT
// is 100 and DAY_OPEN is above 0; otherwise the status is -1 even if a row exists. A counted row
// with status 0 can be opened but is not opened yet (100/1/0), and with a higher status both flags
// are true.
TEST_F(RecordsTest, EventStageStateFollowsOpenPointAndDayOpen) {
    struct Case {
        int openPoint, dayOpen, stored;  // stored -1: no row
        int wantStatus;
        bool wantOpened, wantEnable;
    } cases[] = {
        {-1, 0, 2, 2, true, true},    {-1, 3, 0, -1, false, false}, {-1, 0, -1, -1, false, false},
        {100, 0, 2, -1, false, false}, {100, 1, 0, 0, false, true},  {100, 1, -1, -1, false, false},
        {100, 2, 3, 3, true, true},
    };
    int stageId = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openPoint << "/" << c.dayOpen << "/" << c.stored);
        ++stageId;
        if (c.stored >= 0) du()->userEventStoryStatus_insert(stage("EVENT_ID", 30, stageId, c.stored));
        Record master{{"OPEN_POINT", static_cast<float>(c.openPoint)}, {"DAY_OPEN", static_cast<float>(c.dayOpen)}};
        Record s = du()->getEventStageStatus(master, 30, stageId);
        EXPECT_EQ(s["STATUS"].asInt(), c.wantStatus);
        EXPECT_EQ(s["IS_OPEND"].asBool(), c.wantOpened);
        EXPECT_EQ(s["ENABLE_OPEN"].asBool(), c.wantEnable);
        EXPECT_EQ(s["DAY_OPEN"].asInt(), c.dayOpen);
    }
}

TEST_F(RecordsTest, MainProgressAndGeneralProgressRoundTrip) {
    Record progress = du()->userMainStoryProgress_get();
    ASSERT_EQ(progress.size(), 11u);
    progress["CURRENT_STAGE"] = 4;
    progress["GAIN_OPEN_EXP"] = 15;
    du()->userMainStoryProgress_update(progress);
    EXPECT_EQ(du()->userMainStoryProgress_get()["CURRENT_STAGE"].asString(), "4");

    // Hides the row by changing its ID instead of deleting it; the read then still answers 11
    // fields, with the text (null) for the current id.
    ASSERT_TRUE(exec("UPDATE userMainStoryProgress SET ID = '0'"));
    Record none = du()->userMainStoryProgress_get();
    ASSERT_EQ(none.size(), 11u);
    EXPECT_EQ(none["CURRENT_ID"].asString(), "(null)");

    ASSERT_TRUE(exec("DELETE FROM userProgress"));
    // The first update of p1 adds the row and the second replaces its values, so one row is left
    // with z. A Record that lacks fields, like p2, is dropped without adding a row.
    du()->userProgress_update({{"PROGRESS_ID", "p1"}, {"STORY_INFO", "a"}, {"PARTY_INFO", "b"}, {"OTHER", "c"}});
    du()->userProgress_update({{"PROGRESS_ID", "p1"}, {"STORY_INFO", "z"}, {"PARTY_INFO", "b"}, {"OTHER", "c"}});
    du()->userProgress_update({{"PROGRESS_ID", "p2"}, {"STORY_INFO", "x"}});  // incomplete: not written
    RecordList all = du()->userProgress_get();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]["STORY_INFO"].asString(), "z");
}

TEST_F(RecordsTest, SongRecordsChooseTheirTableByPeriodType) {
    auto song = [](int id, int difficulty, int clears) {
        return Record{{"MUSIC_ID", id}, {"DIFFICULTY", difficulty}, {"PLAY_COUNT", 0}, {"HIGH_SCORE", 0},
                      {"MAX_COMBO", 0}, {"FULL_COMBO_COUNT", 0}, {"CELAR_COUNT", clears}, {"MISSION_CLEAR", "0"},
                      {"OTHER", "0"}};
    };
    ASSERT_TRUE(exec("DELETE FROM userMusic"));
    Record none = du()->userMusic_get(3, 3);
    // A missing song comes back with 9 fields and (null) as its id, not as an empty Record.
    ASSERT_EQ(none.size(), 9u);
    EXPECT_EQ(none["MUSIC_ID"].asString(), "(null)");

    du()->userMusic_insert(song(3, 3, 2));
    du()->userMusic_insert(song(4, 3, 5));
    du()->userMusic_insert(song(4, 5, 1));
    du()->userMusic_insert(song(8, 5, 1));
    du()->userMusic_update(song(3, 1, 9));  // no such row: nothing added
    // The three period tables get 10, 20 and 30 clears for the same song, so a read from the wrong
    // table shows at once. The update to 7 may touch type 2 alone.
    for (int type : {1, 2, 3}) du()->userMusic_insert_by_type(song(3, 3, 10 * type), type);
    du()->userMusic_update_by_type(song(3, 3, 7), 2);

    EXPECT_EQ(du()->userMusic_get_by_type(0).size(), 4u);  // any other type reads userMusic
    EXPECT_EQ(du()->userMusic_get_by_type(7).size(), 4u);
    EXPECT_EQ(du()->userMusic_get_by_type(3, 3, 1)["CELAR_COUNT"].asString(), "10");
    EXPECT_EQ(du()->userMusic_get_by_type(3, 3, 2)["CELAR_COUNT"].asString(), "7");
    EXPECT_EQ(du()->userMusic_get_by_type(3, 3, 3)["CELAR_COUNT"].asString(), "30");

    RecordList summary = du()->userMusicPlaySummary_get();
    // Sums over the songs by difficulty: 2 + 5 = 7 for difficulty 3 and 1 + 1 = 2 for difficulty
    // 5.
    ASSERT_EQ(summary.size(), 2u);
    for (Record& r : summary) {
        EXPECT_EQ(r["CELAR_COUNT"].asString(), r["DIFFICULTY"].asString() == "3" ? "7" : "2");
    }
    // Song 4 has two rows but is listed once, and song 8, with a row at difficulty 5 alone, is
    // left out.
    EXPECT_EQ(column(du()->userMusic_getOpened(), "MUSIC_ID"), (std::vector<std::string>{"3", "4"}));

    // Type 0 reads from userMusic but deletes nothing there: its 4 rows stay, while type 1 empties
    // userDailyMusic.
    du()->userMusic_delete_by_type(0);
    du()->userMusic_delete_by_type(1);
    EXPECT_EQ(rowCount("userMusic"), 4);
    EXPECT_EQ(rowCount("userDailyMusic"), 0);
    EXPECT_EQ(rowCount("userWeeklyMusic"), 1);
    // The song id alone is given, so both difficulties of song 4 go.
    du()->userMusic_delete({{"MUSIC_ID", 4}});
    EXPECT_EQ(column(du()->userMusic_get(), "MUSIC_ID"), (std::vector<std::string>{"3", "8"}));
}

TEST_F(RecordsTest, FavouritesListOnlyMarkedPositiveIds) {
    ASSERT_TRUE(exec("DELETE FROM userMusicInfo"));
    Record none = du()->userGirlInfo_get(12);
    EXPECT_EQ(none["GIRL_ID"].asString(), "(null)");
    EXPECT_EQ(none["FAVORITE"].asInt(), 0);

    du()->userMusicInfo_update({{"MUSIC_ID", 12}, {"FAVORITE", 1}});  // no row: nothing written
    EXPECT_TRUE(du()->userMusicInfo_get().empty());
    du()->userMusicInfo_insert({{"MUSIC_ID", 12}, {"FAVORITE", 1}});
    // Inserting a known id again keeps a single row, and a later insert with FAVORITE 0 takes the
    // mark off.
    du()->userMusicInfo_insert({{"MUSIC_ID", 12}, {"FAVORITE", 1}});
    EXPECT_EQ(du()->userMusicInfo_get().size(), 1u);
    du()->userMusicInfo_insert({{"MUSIC_ID", 12}, {"FAVORITE", 0}});
    EXPECT_TRUE(du()->userMusicInfo_get_is_favorite().empty());

    // Of these ids just 7 is above 0. Group 8 is left out for its mark, because the text true is
    // not 1.
    for (const char* id : {"0", "7", "-3", ""}) du()->userGroupInfo_insert({{"GROUP_ID", id}, {"FAVORITE", 1}});
    du()->userGroupInfo_insert({{"GROUP_ID", 8}, {"FAVORITE", "true"}});
    EXPECT_EQ(column(du()->userGroupInfo_get_is_favorite(), "GROUP_ID"), (std::vector<std::string>{"7"}));
}

TEST_F(RecordsTest, PresentListsOrderAndCap) {
    auto present = [](int itemType, int status, int accessTime) {
        return Record{{"EVENT", "SUPPORT"}, {"EVENT_ID", "1"}, {"TITLE", "t"}, {"MESSAGE", "m"},
                      {"ITEM_TYPE", itemType}, {"ITEM_ID", 1}, {"ITEM_NUM", 1}, {"STATUS", status},
                      {"SYSTEM_FIRST_TIME", accessTime}, {"SYSTEM_ACCESS_TIME", accessTime}};
    };
    // 25 received presents (times 999999990 to 1000000014, crossing a digit), a received and a
    // waiting real present, and two waiting presents.
    for (int i = 0; i < 25; ++i) du()->userPresent_insert(present(1, 9, 999999990 + i));
    // After ids 1 to 25 from the loop, these four get 26 to 29, which the lists below are checked
    // by.
    du()->userPresent_insert(present(200, 9, 2000000000));
    du()->userPresent_insert(present(200, 0, 5));
    du()->userPresent_insert(present(0, 0, 5));
    du()->userPresent_insert(present(0, 1, 5));

    RecordList received = du()->userPresent_get_received();
    // Status 9 means received. The newest 20 of the 25 run from 1000000014 down to 999999995,
    // compared as numbers; as text, the nine-digit times would come first. The received present of
    // type 200 has the latest time but stays out.
    ASSERT_EQ(received.size(), 20u);
    EXPECT_EQ(received.front()["SYSTEM_ACCESS_TIME"].asString(), "1000000014");
    EXPECT_EQ(received.back()["SYSTEM_ACCESS_TIME"].asString(), "999999995");
    for (Record& r : received) EXPECT_EQ(r["ITEM_TYPE"].asString(), "1");

    // Newest id first: the first list leaves out the received ones, the second adds the real
    // present already received, and the third holds type 200 whether received or waiting.
    EXPECT_EQ(column(du()->userPresent_get(), "ID"), (std::vector<std::string>{"29", "28", "27"}));
    EXPECT_EQ(column(du()->userPresent_get_yet(), "ID"), (std::vector<std::string>{"29", "28", "27", "26"}));
    EXPECT_EQ(column(du()->userPresent_get_real(), "ID"), (std::vector<std::string>{"27", "26"}));
    // By event, the oldest id comes first. EVENT_ID is compared as text, so 01 does not match 1.
    EXPECT_EQ(du()->userPresent_get("SUPPORT", "1").front()["ID"].asString(), "1");
    EXPECT_TRUE(du()->userPresent_get("SUPPORT", "01").empty());

    // The front is id 29; with status 9 and a time later than the rest it moves to the head of the
    // received list.
    Record receipt = du()->userPresent_get().front();
    receipt["STATUS"] = 9;
    receipt["SYSTEM_ACCESS_TIME"] = 2100000000;
    du()->userPresent_update(receipt);
    EXPECT_EQ(du()->userPresent_get_received().front()["ID"].asString(), "29");

    // Ids 27 and 28 are still waiting afterwards, and the real present received earlier, id 26,
    // can still be read.
    du()->userPresent_deleteAllReceived();
    EXPECT_TRUE(du()->userPresent_get_received().empty());
    EXPECT_EQ(du()->userPresent_get().size(), 2u);
    EXPECT_EQ(rowCount("userPresent"), 29);  // hidden, not removed
    EXPECT_EQ(du()->userPresent_get_real().size(), 2u);

    du()->userPresent_insert({{"EVENT", "CODE"}});  // incomplete: not written
    EXPECT_EQ(rowCount("userPresent"), 29);
}

TEST_F(RecordsTest, OnlyTheLastChosenPlateIsActive) {
    du()->addPlateItem(0, 0, 5, 1);
    du()->addPlateItem(3, 4, 6, 2);
    // The last argument puts the new plate in use; without it a grant leaves the choice alone. For
    // a plate already owned it has no effect.
    du()->addPlateItem(3, 4, 7, 3, true);
    EXPECT_EQ(du()->userPlateItem_getActive()["PLATE_ID"].asString(), "7");
    du()->addPlateItem(3, 4, 6, 9, true);  // owned: nothing changes
    EXPECT_EQ(rowCount("userEventPlateItem"), 3);
    EXPECT_EQ(du()->userPlateItem_getActive()["PLATE_ID"].asString(), "7");

    const int a = du()->userPlateItem_get(0, 0, 5)["ID"].asInt();
    const int b = du()->userPlateItem_get(3, 4, 6)["ID"].asInt();
    du()->userEventPlateItem_setActive(a);
    du()->userEventPlateItem_setActive(b);
    RecordList all = du()->userPlateItem_get();
    int active = 0;
    for (Record& r : all) active += r["ACTIVE"].asString() == "1";
    EXPECT_EQ(active, 1);
    EXPECT_EQ(du()->userPlateItem_getActive()["ID"].asInt(), b);

    // An unknown id still clears the old mark and answers true, so afterwards no plate is in use.
    EXPECT_TRUE(du()->userEventPlateItem_setActive(999));
    EXPECT_TRUE(du()->userPlateItem_getActive().empty());
    du()->userEventPlateItem_delete(0, 0, 5);
    du()->userPlateItem_deleteAll();  // the older table only
    EXPECT_EQ(rowCount("userEventPlateItem"), 2);
}

// Taking the old mark off and setting the new one are two statements that must be kept or dropped
// together; if the first stayed when the second failed, no plate would be in use.
TEST_F(RecordsTest, ChoosingAPlateKeepsTheOldOneInUseWhenAnyWriteFails) {
    du()->addPlateItem(0, 0, 5, 1, true);
    du()->addPlateItem(3, 4, 6, 2);
    const int chosen = du()->userPlateItem_get(3, 4, 6)["ID"].asInt();
    bool answered = true;
    const testsupport::FaultSweep sweep = testsupport::sweepFaultPoints(
        [] {}, [&] { answered = du()->userEventPlateItem_setActive(chosen); });
    EXPECT_EQ(sweep.statements, 2);
    EXPECT_EQ(sweep.endedBefore, 2);
    // The last faulted run answered that nothing was stored, and the old plate is in use.
    EXPECT_FALSE(answered);
    EXPECT_EQ(du()->userPlateItem_getActive()["PLATE_ID"].asString(), "5");
}

TEST_F(RecordsTest, PurchasesAndGachaLogAnswerTheirQuestions) {
    auto purchase = [](int campaign, int sub, int time) {
        return Record{{"CAMPAIGN_ID", campaign}, {"SUB_ID", sub}, {"PRODUCT_ID", "p"}, {"SYSTEM_FIRST_TIME", time},
                      {"SYSTEM_ACCESS_TIME", time}};
    };
    EXPECT_TRUE(du()->userPurchase_getLatest(5, 2).empty());
    du()->userPurchase_insert(purchase(5, 2, 1715000300));
    du()->userPurchase_insert(purchase(5, 2, 1715000900));
    du()->userPurchase_insert(purchase(5, 2, 1715000100));
    du()->userPurchase_insert(purchase(0, 2, 1715000999));
    EXPECT_EQ(column(du()->userPurchase_get(5, 2), "ID"), (std::vector<std::string>{"1", "2", "3"}));
    // Latest goes by time, not by insert order: 1715000900 is the second row of three, and the
    // newer 1715000999 belongs to campaign 0.
    EXPECT_EQ(du()->userPurchase_getLatest(5, 2)["SYSTEM_FIRST_TIME"].asString(), "1715000900");
    // Matches by product alone, so the purchases of both campaigns go.
    du()->userPurchase_deleteFromProductId("p");
    EXPECT_TRUE(du()->userPurchase_get().empty());

    auto draw = [](int gacha, int type, int count) {
        return Record{{"GACHA_ID", gacha}, {"GACHA_TYPE", type}, {"GACHA_COUNT", count}, {"USE_ITEM_TYPE", 0},
                      {"USE_ITEM_COUNT", 0}, {"SYSTEM_FIRST_TIME", 1}, {"SYSTEM_ACCESS_TIME", 1}};
    };
    EXPECT_TRUE(du()->userGacha_getCount(3).empty());
    du()->userGacha_insert(draw(3, 1, 10));
    du()->userGacha_insert(draw(3, 1, 1));
    du()->userGacha_insert(draw(4, 1, 1));
    du()->userGacha_insert(draw(5, 2, 7));
    // Adds the draws up, 10 + 1 = 11, instead of counting the rows.
    EXPECT_EQ(du()->userGacha_getCount(3)["GACHA_COUNT"].asString(), "11");
    // No draws give an empty Record, not a count of 0.
    EXPECT_TRUE(du()->userGacha_getCount(6).empty());
    RecordList summary = du()->userGachaSummary_get();
    ASSERT_EQ(summary.size(), 2u);
    // Grouped by type over the gachas: 3 and 4 share type 1 with 10 + 1 + 1 = 12, and type 2 has
    // 7.
    for (Record& r : summary) EXPECT_EQ(r["GACHA_COUNT"].asString(), r["GACHA_TYPE"].asString() == "1" ? "12" : "7");
    EXPECT_EQ(du()->userGacha_get().size(), 4u);
}
