// One-off repairs: full-combo counts, the card-box limit, the cards of the faulty draw period and
// the withdrawn cards 150 and 151 (with their team slots), idol numbers and evolved PERFORM.
#include "GrowthFixture.h"
#include "support/ReadLock.h"

namespace growthtest {
namespace {

class RepairTest : public Player3Test {
protected:
    void SetUp() override {
        Player3Test::SetUp();
        AppData::setString("timeZone", "JST");
    }
    // An owned card record of chara 1001 under another card id (master rows are not needed).
    void addCard(int id, int charaId, time_t granted) {
        Record c = card(id, 1001);
        c["CHARA_ID"] = std::to_string(charaId);
        c["SYSTEM_FIRST_TIME"] = std::to_string(granted);
        du()->userChara_update(c);
    }
    bool owned(int id) { return du()->userChara_get(id)["ID"].asInt() == id; }
    // Every team slot is 0 or names a card still owned.
    void expectNoSlotNamesAMissingCard() {
        for (const Record& team : du()->userParty_get()) {
            for (int slot : teamSlots(team)) {
                if (slot != 0) { EXPECT_TRUE(owned(slot)) << "team " << team.at("ID").asString() << " names " << slot; }
            }
        }
    }
    time_t inPeriod() { return jst(2016, 9, 25, 19, 0); }
};

TEST_F(RepairTest, FullComboCountIsSetAgainFromTheBestCombo) {
    table("master_music.json", json::array({{{"ID", 1}, {"FULL_COMBO_1", 100}},
                                            {{"ID", 2}, {"FULL_COMBO_1", 100}},
                                            {{"ID", 3}, {"FULL_COMBO_1", 100}},
                                            {{"ID", 4}, {"FULL_COMBO_1", 0}}}));
    struct Case {
        int musicId, maxCombo, count, expected;
    };
    const std::vector<Case> cases = {{1, 100, 0, 2}, {2, 150, -5, 1}, {3, 99, 3, 3}, {4, 500, 0, 0}, {5, 500, 4, 4}};
    for (const Case& c : cases) {
        du()->userMusic_insert({{"MUSIC_ID", c.musicId}, {"DIFFICULTY", 1}, {"PLAY_COUNT", 1}, {"HIGH_SCORE", 0},
                                {"MAX_COMBO", c.maxCombo}, {"FULL_COMBO_COUNT", c.count}, {"CELAR_COUNT", 0},
                                {"MISSION_CLEAR", 0}, {"OTHER", 0}});
    }
    du()->checkFullComboCountByMaxCombo();
    for (const Case& c : cases) {
        EXPECT_EQ(du()->userMusic_get(c.musicId, 1)["FULL_COMBO_COUNT"].asInt(), c.expected) << "song " << c.musicId;
    }
}

TEST_F(RepairTest, CardBoxLimitAboveNineHundredNinetyIsLowered) {
    for (auto [stored, expected] : std::vector<std::pair<int, int>>{{990, 990}, {991, 990}, {5000, 990}, {100, 100}}) {
        Record info = du()->userInfo_get();
        info["USER_CARD_MAX"] = stored;
        du()->userInfo_update(info);
        du()->checkCardLimitOver();
        EXPECT_EQ(du()->userInfo_get()["USER_CARD_MAX"].asInt(), expected) << stored;
    }
}

TEST_F(RepairTest, FaultyPeriodIncludesItsStartAndExcludesItsEnd) {
    struct Case {
        int hour, minute, second;
        const char* zone;
        bool removed;
    };
    const std::vector<Case> cases = {
        {18, 7, 59, "JST", false}, {18, 8, 0, "JST", true},   {20, 39, 59, "JST", true},
        {20, 40, 0, "JST", false}, {19, 0, 0, "+0900", true}, {19, 0, 0, "UTC", false},
        {19, 0, 0, "", false},
    };
    for (const Case& c : cases) {
        AppData::setString("timeZone", c.zone);
        AppData::setInt("savedChechedIndex1", 0);
        addCard(10, 1008, jst(2016, 9, 25, c.hour, c.minute, c.second));
        EXPECT_TRUE(du()->checkCardData1());
        EXPECT_EQ(!owned(10), c.removed) << c.hour << ":" << c.minute << ":" << c.second << " " << c.zone;
        EXPECT_EQ(AppData::getInt("SAVED_1_2_4_ISSUE_CARD_COUNT"), c.removed ? 1 : 0);
    }
}

TEST_F(RepairTest, CountsTakeEveryCardRowOfThePeriodSoldAndUsedIncluded) {
    for (int id = 10; id <= 13; ++id) addCard(id, 1008, inPeriod());
    for (auto [id, status] : std::vector<std::pair<int, const char*>>{{11, "1"}, {12, "2"}, {13, "2"}}) {
        Record c = du()->userChara_get(id);
        c["SYSTEM_STATUS"] = status;
        du()->userChara_update(c);
    }
    du()->checkCardData1();
    EXPECT_EQ(AppData::getInt("SAVED_1_2_4_ISSUE_CARD_COUNT"), 4);
    EXPECT_EQ(AppData::getInt("SAVED_1_2_4_ISSUE_CARD_SOLD_COUNT"), 1);
    EXPECT_EQ(AppData::getInt("SAVED_1_2_4_ISSUE_CARD_MIXED_COUNT"), 2);
}

TEST_F(RepairTest, NoTeamSlotNamesARemovedCard) {
    // Owned: the first members 1..7, then 8 (card 150), 9 (faulty period), 11 (card 151).
    addCard(8, 150, now_);
    addCard(9, 1008, inPeriod());
    addCard(11, 151, now_);
    setTeam(1, {1, 8, 3, 9, 4, 6, 5, 11});
    setTeam(2, {8, 8, 9});              // one card in two slots
    setTeam(3, {1, 2, 3, 4, 5, 6, 7, 9}); // every other owned card is already a member

    du()->checkCardData1();

    for (int id : {8, 9, 11}) EXPECT_FALSE(owned(id)) << id;
    expectNoSlotNamesAMissingCard();
    // Each slot takes the first card still owned that the team lacks, or 0.
    EXPECT_EQ(teamSlots(du()->userParty_get(1)), (std::vector<int>{1, 2, 3, 7, 4, 6, 5, 0}));
    EXPECT_EQ(teamSlots(du()->userParty_get(2)), (std::vector<int>{1, 2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(teamSlots(du()->userParty_get(3)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(teamSlots(du()->userParty_get(4)), (std::vector<int>{1, 2, 3, 6, 4, 7, 5, 0}));
    EXPECT_TRUE(du()->userAlbum_get(150).empty());
    EXPECT_TRUE(du()->userAlbum_get(151).empty());
}

TEST_F(RepairTest, StoredPositionCountsTheCardsKeptSoALaterRunSkipsNothing) {
    addCard(8, 150, now_);
    addCard(9, 1008, inPeriod());
    du()->checkCardData1();
    // The position is the length of the list as it now reads, not of the list before removals.
    EXPECT_EQ(AppData::getInt("savedChechedIndex1"), 7);
    ASSERT_EQ(du()->userChara_get().size(), 7u);

    // The next run starts right after the seven cards seen: a newer evolved card with a wrong
    // PERFORM is the first it looks at.
    Record evolved = card(12, 1001);
    evolved["STATUS"] = "1";
    evolved["PERFORM"] = "1";
    du()->userChara_update(evolved);
    du()->checkCardData1();
    const Record expected = DataMaster::getInstance()->getInitialCharaData(1001, 1, 1, 1);
    EXPECT_EQ(du()->userChara_get(12)["PERFORM"].asInt(), expected.at("PERFORM").asInt());
    EXPECT_EQ(AppData::getInt("savedChechedIndex1"), 8);
}

// The repair's writes go in one batch and the position is stored after its commit: a repair
// that cannot commit leaves the cards, the teams and the position as they were, and the next run
// does the whole repair.
TEST_F(RepairTest, RepairThatCannotCommitKeepsTheCardsAndThePosition) {
    addCard(8, 150, now_);
    addCard(9, 1008, inPeriod());
    setTeam(1, {1, 8, 3, 9});
    {
        testsupport::ReadLock lock;
        ASSERT_TRUE(lock.ok());
        du()->checkCardData1();
    }
    EXPECT_TRUE(owned(8));
    EXPECT_TRUE(owned(9));
    EXPECT_EQ(teamSlots(du()->userParty_get(1))[1], 8);
    EXPECT_EQ(AppData::getInt("savedChechedIndex1"), 0);

    du()->checkCardData1();
    EXPECT_FALSE(owned(8));
    EXPECT_FALSE(owned(9));
    expectNoSlotNamesAMissingCard();
    EXPECT_EQ(AppData::getInt("savedChechedIndex1"), 7);
}

TEST_F(RepairTest, EvolvedPerformAndIdolNumbersAreCorrected) {
    auto addEvolved = [&](int id, int charaId, int awake, const char* perform) {
        Record c = card(id, 1001);
        c["CHARA_ID"] = std::to_string(charaId);
        c["STATUS"] = "1";
        c["AWAKE_STATUS"] = std::to_string(awake);
        c["LEVEL"] = "5";
        c["PERFORM"] = perform;
        du()->userChara_update(c);
    };
    addEvolved(10, 1002, 0, "1");
    addEvolved(11, 1002, 1, "1");
    addEvolved(12, 999, 0, "777");  // no master row: nothing to compare with, left alone
    for (auto [id, charaId, girlNo] : std::vector<std::tuple<int, int, int>>{{13, 174, 4}, {14, 188, 2}, {15, 188, 3}}) {
        Record c = card(id, 1001);
        c["CHARA_ID"] = std::to_string(charaId);
        c["GIRL_NO"] = std::to_string(girlNo);
        du()->userChara_update(c);
    }

    du()->checkCardData1();
    EXPECT_TRUE(du()->checkCardData2());

    const int perform = DataMaster::getInstance()->getInitialCharaData(1002, 1, 5, 1).at("PERFORM").asInt();
    EXPECT_EQ(du()->userChara_get(10)["PERFORM"].asInt(), perform);
    EXPECT_EQ(du()->userChara_get(11)["PERFORM"].asInt(), perform + 1);  // + EVO_LOVE_PERFORM_UP
    EXPECT_EQ(du()->userChara_get(12)["PERFORM"].asString(), "777");
    EXPECT_EQ(du()->userChara_get(13)["GIRL_NO"].asInt(), 6);
    EXPECT_EQ(du()->userChara_get(14)["GIRL_NO"].asInt(), 8);
    EXPECT_EQ(du()->userChara_get(15)["GIRL_NO"].asInt(), 3);
}

}  // namespace
}  // namespace growthtest
