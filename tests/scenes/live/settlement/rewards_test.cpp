// The gains of a finished live: base gains, special songs, luck, status, affection, star points
// and drops.
#include "SettlementFixture.h"

#include "app/AppData.h"
#include "scenes/live/LiveSkill.h"

using namespace livesettle;

namespace {
// Runs whole settlements on small hand-made master tables and checks what the player gains. A
// typical test sets tables and player state through du(), scripts the random numbers, calls
// settle(live()) and reads the outcome from result(), the flags and the live fields of du(). The
// tables, the script and the state must be in place before settle(). Player state carries over
// between settlements within a test, so tests that loop compare with a value taken just before the
// call, or overwrite what the last pass set. A few tests call LiveRewards directly to check one
// step of the calculation alone.
class RewardsTest : public SettlementTest {
protected:
    // The new player's cards with card 1001 given its own awakening bonuses.
    void writeCards() {
        json cards = json::array();
        // RARE is 1 + i % 4, so cards 4, 8 and 12 share rarity 1. The four awakening bonuses of
        // card 1001 all differ, so a bonus added to the wrong status shows in the sums.
        for (int i = 1; i <= 12; ++i)
            cards.push_back({{"ID", 1000 + i}, {"TYPE", 1 + i % 3}, {"RARE", 1 + i % 4}, {"NO", i}, {"SERIES", 40 + i},
                             {"LIFE_INIT", 100}, {"VOCAL_INIT", 200}, {"PERFORM_INIT", 300}, {"VISUAL_INIT", 400},
                             {"SINMITSU_MAX", 50}, {"EVO_SINMITSU_MAX", 100}, {"EVO_LOVE_LIFE_UP", i == 1 ? 11 : 1},
                             {"EVO_LOVE_VOCAL_UP", i == 1 ? 12 : 1}, {"EVO_LOVE_PERFORM_UP", i == 1 ? 13 : 1},
                             {"EVO_LOVE_VISUAL_UP", i == 1 ? 14 : 1}});
        table("master_chara.json", cards);
    }
    // The id is that of the player's own userChara row, not the master card id held in CHARA_ID.
    // Columns that are not named keep their values, because the whole row is read first and
    // written back.
    void setCard(int id, std::initializer_list<std::pair<const char*, int>> values) {
        Record card = du()->userChara_get(id);
        for (const auto& [k, v] : values) card[k] = v;
        du()->userChara_update(card);
    }
    // Star points: plain 90, EASY 80, EXPERT 100 at any score up to 1000000.
    void writeStarTable() {
        // The three point columns hold different values, so the points that come out tell which
        // column was read. The tests' score of 1000 lies between the two rows and takes the points
        // of the upper one.
        table("master_cheer_reward_score.json",
              json::array({{{"SCORE", 0}, {"POINT", 0}, {"SCORE_EASY", 0}, {"POINT_EASY", 0}, {"SCORE_EXPERT", 0},
                            {"POINT_EXPERT", 0}},
                           {{"SCORE", 1000000}, {"POINT", 90}, {"SCORE_EASY", 1000000}, {"POINT_EASY", 80},
                            {"SCORE_EXPERT", 1000000}, {"POINT_EXPERT", 100}}}));
        // Boost item 601 multiplies the star points by 1.5, for example 80 to 120.
        table("master_sub_item_detail6.json", json::array({{{"ID", 601}, {"VALUE", 1.5}}}));
    }
    // The tables form a chain: itemtable names table 5, whose single row leads to item 301. Every
    // normal drop is therefore item 301, and only the chance and the number vary.
    void writeItemTables(double dropPer, int dropNum) {
        table("master_gain_level_itemdrop.json", sameRanks(dropPer, true));
        table("master_gain_level_itemnum.json", sameRanks(dropNum, true));
        table("master_gain_level_itemtable.json", sameRanks(5, true));
        table("master_item_table.json", json::array({{{"ID", 5}, {"PER", 10}, {"ITEM_ID", 301}}}));
        table("master_sub_item.json", json::array({{{"ID", 301}, {"MAX", 999}}, {{"ID", 501}, {"MAX", 999}}}));
    }
    // The daily-special extra draw: kind 100, pack 7, table 3 with one row per prize.
    void writeExtraDraw(const json& prizes, int drawCount = 1) {
        // The song of this row must be the one played, hence kSong.
        du()->userDailySpecialData_insert({{"SPECIAL_ID", 1}, {"MUSIC_ID", kSong}, {"PLAY", 3}, {"STATUS", 3},
                                           {"SYSTEM_FIRST_TIME", 0}, {"SYSTEM_ACCESS_TIME", 0}});
        // The ids link the tables: selectedSpecialMusicKind 100 finds this row, pack 7 matches the
        // first banner, and EXDROP_TYPE_ID 3 is the number at the end of the prize table's name.
        table("master_special_music_bonus.json",
              json::array({{{"ID", 100}, {"PACK_TYPE_ID", 7}, {"EXDROP_TYPE_ID", 3}, {"DROP_NUM", drawCount}}}));
        table("master_campaign_banner.json", json::array({{{"ID", 1}, {"PACK_TYPE_ID", 7}}, {{"ID", 2}, {"PACK_TYPE_ID", 8}}}));
        table("master_exdrop_type_3.json", prizes);
        du()->selectedSpecialMusicKind = 100;
    }
    // A player who has never had the item has no row, which counts as 0, so before and after can
    // be compared even for a first gain.
    int itemCount(int id) {
        const Record row = du()->userItem_get(id);
        return row.empty() ? 0 : num(row, "ITEM_NUM");
    }
    std::vector<int> ints(const RecordValueList& list) {
        std::vector<int> out;
        for (const RecordValue& v : list) out.push_back(v.asInt());
        return out;
    }
};
}  // namespace

// With the same GUEST_STATUS 1, a friend brings 60 and a stranger 30. An empty guest record stands
// for playing without a guest and still gives 10.
TEST_F(RewardsTest, FriendPointsByGuest) {
    struct Case {
        Record guest;
        int points;
    } cases[] = {
        {{{"IS_FRIEND", 1}, {"GUEST_STATUS", 1}}, 60},
        {{{"IS_FRIEND", 1}, {"GUEST_STATUS", 2}}, 20},
        {{{"IS_FRIEND", 0}, {"GUEST_STATUS", 1}}, 30},
        {Record(), 10},
    };
    for (const Case& c : cases) {
        du()->selectedGuestData = c.guest;
        // Points add up from case to case, so the starting value is read again on each pass.
        const int before = du()->userFriendPoint;
        settle(live());
        EXPECT_EQ(num(result(), "gainFriendPoint"), c.points);
        EXPECT_EQ(du()->userFriendPoint, before + c.points);
    }
}

// Kind 1 multiplies the rare chance and stops at 100: 60 x 2 gives 100, not 120, and 0 stays 0.
// Kind 2 multiplies the experience, and 10 x 1.25 = 12.5 comes out as 13. Before the end of the
// tutorial both values stay as they were.
TEST_F(RewardsTest, SpecialSongBonusesAfterTheTutorialOnly) {
    table("master_special_music_bonus.json", json::array({{{"ID", 1}, {"KEISU", 2.0}}, {{"ID", 2}, {"KEISU", 1.25}}}));
    struct Case {
        int kind;
        bool tutorialEnd;
        float rare;
        float exp;
        float rareAfter;
        float expAfter;
    } cases[] = {
        {1, true, 60.0f, 10.0f, 100.0f, 10.0f}, {1, true, 30.0f, 10.0f, 60.0f, 10.0f},
        {1, true, 0.0f, 10.0f, 0.0f, 10.0f},    {2, true, 10.0f, 10.0f, 10.0f, 13.0f},
        {1, false, 60.0f, 10.0f, 60.0f, 10.0f}, {2, false, 0.0f, 10.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        LiveRewards rewards;
        rewards.rarePer = c.rare;
        rewards.exp = c.exp;
        rewards.specialBonuses(c.kind, c.tutorialEnd);
        EXPECT_FLOAT_EQ(rewards.rarePer, c.rareAfter) << c.kind << " " << c.rare;
        EXPECT_FLOAT_EQ(rewards.exp, c.expAfter) << c.kind;
    }
}

// Luck 30 finds the table row: 101 x 1.5 = 151.5, rounded up to 152. Luck 0 skips the step
// altogether, so the rare chance keeps its fraction of 10.5, while luck 31 rounds it up to 11.
TEST_F(RewardsTest, CeilingsAndLuck) {
    table("master_luck.json", json::array({{{"LUCK", 30}, {"GET_COIN", 1.5}, {"GET_RARE", 2.0}}}));
    struct Case {
        int luck;
        float coins;
        float rare;
    } cases[] = {{30, 152.0f, 21.0f}, {31, 101.0f, 11.0f}, {0, 101.0f, 10.5f}};  // no row: rates 1, still ceiled
    for (const Case& c : cases) {
        LiveRewards rewards;
        rewards.coins = 100.2f;
        rewards.exp = 4.1f;
        rewards.rarePer = 10.5f;
        // The order matters: coins go from 100.2 to 101 before luck multiplies them. With luck
        // first, 150.3 would end as 151 instead of 152. The rare chance is not rounded here.
        rewards.ceilings();
        EXPECT_FLOAT_EQ(rewards.exp, 5.0f);
        rewards.luck(c.luck);
        EXPECT_FLOAT_EQ(rewards.coins, c.coins) << c.luck;
        EXPECT_FLOAT_EQ(rewards.rarePer, c.rare) << c.luck;
    }
}

TEST_F(RewardsTest, ExperienceAcrossTheNeedRanksUpAndAsksForTheUserInfoReport) {
    du()->userRankExp = 0;
    const int rank = du()->userRank;
    const int need = du()->userRankExpNeed;
    // A need of 0 would make the first gain below negative and the test meaningless.
    ASSERT_GT(need, 0);
    // Starting from 0, this stops one point short of the next rank. The 5 points of the second
    // live then cross it.
    song["EXP"] = need - 1;
    settle(live());
    EXPECT_FALSE(flags.postUserInfoPending);
    EXPECT_EQ(num(result(), "afterUserRank"), rank);
    song["EXP"] = 5;
    settle(live());
    EXPECT_TRUE(flags.postUserInfoPending);
    EXPECT_EQ(num(result(), "beforeUserRank"), rank);
    EXPECT_EQ(num(result(), "afterUserRank"), rank + 1);
    EXPECT_EQ(num(result(), "afterUserRank"), du()->userRank);
    // The new rank must still hold after the status is set again from the player's data.
    du()->setUserStatus();
    EXPECT_EQ(du()->userRank, rank + 1);
}

// Awakening happens when a live brings the card to its maximum, not merely because it is full.
// Card 1 goes from 98 to 100 and awakens; card 2 was at 100 already and stays at AWAKE_STATUS 0.
TEST_F(RewardsTest, AffectionAwakensACardOnceAtItsMaximum) {
    writeCards();
    setCard(1, {{"STATUS", 1}, {"AWAKE_STATUS", 0}, {"LOVE", 98}, {"LIFE", 100}, {"VOCAL", 200}, {"PERFORM", 300},
                {"VISUAL", 400}});
    setCard(2, {{"STATUS", 1}, {"AWAKE_STATUS", 0}, {"LOVE", 100}});  // full before this live
    // The 13 points are shared by the seven cards of the party: 2 + 0 + 11.
    table("master_shinmitsu.json", json::array({{{"COMBO", 10}, {"POINT", 13}}}));
    settle(live());
    EXPECT_EQ(num(result(), "gainShinmitu"), 13);
    // Slot 0 (card 1) takes 2 and is full; slot 1 (card 2) takes none; 11 go round the other five.
    EXPECT_EQ(num(result(), "liveGainLove0"), 2);
    EXPECT_EQ(num(result(), "afterLove0"), 100);
    EXPECT_EQ(num(result(), "loveMax0"), 100);
    EXPECT_EQ(num(result(), "liveGainLove1"), 0);
    // Cards 1 and 2 were given STATUS 1 and so have the EVO_SINMITSU_MAX of 100. This one was not,
    // and has the SINMITSU_MAX of 50.
    EXPECT_EQ(num(result(), "loveMax2"), 50);
    int handed = 0;
    for (int i = 0; i < 7; ++i) handed += num(result(), ("liveGainLove" + std::to_string(i)).c_str());
    EXPECT_EQ(handed, 13);
    EXPECT_TRUE(flags.postPartyInfoPending);
    Record card = du()->userChara_get(1);
    EXPECT_EQ(num(card, "AWAKE_STATUS"), 1);
    EXPECT_EQ(num(card, "LOVE"), 100);
    // The awakening bonus is added to the stored status: 100 + 11 here, and likewise 12, 13 and 14
    // for the next three.
    EXPECT_EQ(num(card, "LIFE"), 111);
    EXPECT_EQ(num(card, "VOCAL"), 212);
    EXPECT_EQ(num(card, "PERFORM"), 313);
    EXPECT_EQ(num(card, "VISUAL"), 414);
    EXPECT_EQ(num(du()->userChara_get(2), "AWAKE_STATUS"), 0);

    // The first live left its flag set, so the flags start afresh. Card 1 is now full and
    // awakened, and a second live must neither ask for the report nor add the bonus again.
    flags = LiveReportFlags();
    settle(live());
    EXPECT_FALSE(flags.postPartyInfoPending);
    EXPECT_EQ(num(du()->userChara_get(1), "LIFE"), 111);
}

// liveResultValue is the base before bonuses: normally the EASY points, but the plain ones in
// systemMode 2 or during the tutorial. A difficulty row appears when the played difficulty's
// points differ from the EASY ones, and a boost adds another row. For EXPERT with boost that is
// base 80, difference 20, then 100 x 1.5 = 150.
TEST_F(RewardsTest, StarPoints) {
    writeStarTable();
    struct Case {
        const char* name;
        int difficulty;
        bool tutorialEnd;
        int systemMode;
        int boost;
        int starPoint;
        int value;
        int rows;
    } cases[] = {
        {"easy + boost", 1, true, 0, 601, 120, 80, 1},          // 80 x 1.5
        {"expert + boost", 4, true, 0, 601, 150, 80, 2},        // the whole 100 x 1.5
        {"expert alone", 4, true, 0, 0, 100, 80, 1},            // difficulty row, no rate
        {"easy alone", 1, true, 0, 0, 80, 80, 0},
        {"mother", 5, true, 0, 0, 90, 80, 1},                   // plain columns: 90, easy 80
        {"review environment", 4, true, 2, 601, 135, 90, 1},    // plain 90 x 1.5
        {"tutorial", 4, false, 0, 0, 90, 90, 0},
    };
    for (const Case& c : cases) {
        du()->selectedDifficulty = c.difficulty;
        du()->isTutorialEnd = c.tutorialEnd;
        du()->selectedBoostItemId = c.boost;
        AppData::setInt("systemMode", c.systemMode);
        settle(live(1000.0f));
        EXPECT_EQ(du()->liveStarPoint, c.starPoint) << c.name;
        EXPECT_EQ(du()->liveResultValue, c.value) << c.name;
        // This has to stop the test on a mismatch, since reading the first or last element of an
        // empty list below would be undefined.
        ASSERT_EQ(int(du()->liveStarPointBonusList.size()), c.rows) << c.name;
        if (c.difficulty == 4 && c.systemMode == 0 && c.tutorialEnd) {
            const Record& row = du()->liveStarPointBonusList[0];
            EXPECT_EQ(row.at("NAME").asString(), "難易度ボーナス");
            // The difficulty row comes first and shows the points added, 100 - 80.
            EXPECT_EQ(num(row, "CALC"), 20);
            EXPECT_EQ(num(row, "TYPE"), 2);
        }
        // The boost row comes last and shows only the extra part of the rate, 1.5 - 1.
        if (c.boost) {
            const Record& row = du()->liveStarPointBonusList.back();
            EXPECT_EQ(row.at("NAME").asString(), "スターPt.ブースト");
            EXPECT_FLOAT_EQ(row.at("CALC").asFloat(), 0.5f);
            EXPECT_EQ(num(row, "TYPE"), 1);
        }
    }
    // systemMode lives in AppData rather than in du(), so it is put back for whatever runs next.
    AppData::setInt("systemMode", 0);
}

// Skills of kind 8 roll for extra star points. Their series are listed whether they fire or not,
// but only a skill that fires adds points and a bonus row: 80 + 7 = 87.
TEST_F(RewardsTest, StarPointSkillsAlwaysListTheirSeries) {
    writeStarTable();
    du()->selectedDifficulty = 1;
    CharaSkill fires, misses, other;
    fires.skillKind = misses.skillKind = 8;
    other.skillKind = 3;
    fires.series = 41;
    misses.series = 42;
    other.series = 43;
    fires.skillRow = {{"PERCENTAGE", 50}, {"NAME", "応援"}, {"CHEER_POINT_BONUS", 7}};
    misses.skillRow = {{"PERCENTAGE", 50}, {"NAME", "応援2"}, {"CHEER_POINT_BONUS", 9}};
    LiveSettlementInput in = live(1000.0f);
    // The kind 3 skill stands between the other two to show that it takes no roll; otherwise it
    // would use up the 50 meant for the last one.
    in.charaSkills = {&fires, &other, &misses};
    // The roll must be below the percentage: 49 fires at 50 %, 50 does not. The item drop roll
    // differs, as there an equal number still wins.
    engine::Random::scriptArc4({49, 50});
    settle(in);
    EXPECT_EQ(du()->liveResultIndexList, (std::vector<int>{41, 42}));
    EXPECT_EQ(du()->liveStarPoint, 87);
    ASSERT_EQ(du()->liveStarPointBonusList.size(), 1u);
    EXPECT_EQ(du()->liveStarPointBonusList[0].at("NAME").asString(), "応援");
}

// The count of unused scripted numbers shows how far the draw went: a failed roll of 31 leaves
// both item draws untouched.
TEST_F(RewardsTest, ItemDropChance) {
    struct Case {
        double per;
        std::vector<uint32_t> arc4;
        int dropped;
        size_t arc4Left;
    } cases[] = {
        {100.0, {99, 0, 0}, 2, 0},  // 99 <= 100: the roll, then one draw per item
        {30.0, {30, 0, 0}, 2, 0},   // exactly on the percentage
        {30.0, {31, 0, 0}, 0, 2},
        {0.0, {5}, 0, 1},           // no roll at all
    };
    for (const Case& c : cases) {
        writeItemTables(c.per, 2);
        const int before = itemCount(301);
        engine::Random::scriptArc4(c.arc4);
        settle(live());
        EXPECT_EQ(int(du()->liveGainItemIds.size()), c.dropped) << c.per;
        EXPECT_EQ(itemCount(301), before + c.dropped) << c.per;
        EXPECT_EQ(engine::Random::scriptedArc4Left(), c.arc4Left) << c.per;
        // Failed rolls leave numbers in the script, which would otherwise reach the next case.
        engine::Random::reset();
    }
}

TEST_F(RewardsTest, TheTutorialLiveDropsNothing) {
    // The tables would give drops for certain after the tutorial, so empty lists can only come
    // from the tutorial state set below.
    writeItemTables(100.0, 2);
    table("master_gain_level_charanum.json", sameRanks(2, true));
    du()->isTutorialEnd = false;
    du()->tutorialStep = 3;
    const int cards = rowCount("userChara");
    settle(live());
    EXPECT_TRUE(du()->liveGainItemIds.empty());
    EXPECT_TRUE(du()->liveGainCharaIds.empty());
    EXPECT_EQ(rowCount("userChara"), cards);
}

TEST_F(RewardsTest, DroppedCardsTakeTheNextIdAndTheirNewMark) {
    table("master_gain_level_charanum.json", sameRanks(3, true));
    // Read before the settlement, because the dropped cards themselves move the last id on.
    const int next = du()->lastInsertId("userChara") + 1;
    // Rarity roll 50 (> 0 %: rarity 1 = cards 1004, 1008, 1012), then the pick: 1004 (owned), 1008, 1008.
    engine::Random::scriptArc4({50, 0, 50, 1, 50, 1});
    settle(live());
    EXPECT_EQ(ints(du()->liveGainCharaIds), (std::vector<int>{next, next + 1, next + 2}));
    // The mark is decided card by card: the first 1008 is new, the second is not, since the player
    // owns one by then.
    EXPECT_EQ(ints(du()->liveGainCharaIsNew), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(num(du()->userChara_get(next + 1), "CHARA_ID"), 1008);
    EXPECT_EQ(num(du()->userChara_get(next + 2), "LEVEL"), 1);
}

// An item prize uses up one of the two normal item drops, and a card prize one of the normal
// cards. With no normal cards to replace, the prize card is still given.
TEST_F(RewardsTest, ExtraDrawPrizesTakeThePlaceOfNormalDrops) {
    writeItemTables(100.0, 2);
    struct Case {
        json prize;
        int cardCount;
        int items;
        int cards;
    } cases[] = {
        {{{"ITEM_TYPE", 1}, {"ITEM_ID", 501}, {"RATIO_NO", 5}}, 0, 2, 0},  // the prize and one normal drop
        {{{"ITEM_TYPE", 2}, {"ITEM_ID", 1010}, {"RATIO_NO", 5}}, 1, 2, 1},  // the prize card, no normal card
        {{{"ITEM_TYPE", 2}, {"ITEM_ID", 1010}, {"RATIO_NO", 5}}, 0, 2, 1},  // card count stays at 0
        {{{"ITEM_TYPE", 9}, {"ITEM_ID", 1010}, {"RATIO_NO", 5}}, 0, 2, 0},  // other types give nothing
    };
    for (const Case& c : cases) {
        // writeExtraDraw inserts this row on every pass, so the old one is removed first.
        userdb::UserDb::write("DELETE FROM userDailySpecialData");
        writeExtraDraw(json::array({c.prize}));
        table("master_gain_level_charanum.json", sameRanks(c.cardCount, true));
        engine::Random::scriptRand({3});
        settle(live());
        EXPECT_EQ(int(du()->liveGainItemIds.size()), c.items) << c.prize.dump();
        EXPECT_EQ(int(du()->liveGainCharaIds.size()), c.cards) << c.prize.dump();
        // The prize stands ahead of the normal drops in the list.
        if (c.prize["ITEM_TYPE"] == 1) { EXPECT_EQ(du()->liveGainItemIds[0].asInt(), 501); }
        if (c.cards == 1) { EXPECT_EQ(num(du()->userChara_get(du()->liveGainCharaIds[0].asInt()), "CHARA_ID"), 1010); }
    }
}

// The draw walks through the weights. With 2 and 2, a random number of 1 falls to item 1 and 2 to
// item 2; 7, beyond the total of 4, still gives a prize. With 0 and 3, even a 0 gives item 2, so a
// weight of 0 is never drawn.
TEST_F(RewardsTest, ExtraDrawWeightColumnAndEmptyWeights) {
    const RecordList prizes = {{{"ITEM_ID", 1}, {"RATIO_S", 0}, {"RATIO_NO", 2}},
                               {{"ITEM_ID", 2}, {"RATIO_S", 3}, {"RATIO_NO", 2}}};
    EXPECT_EQ(LiveRewards::extraWeightColumn(4), "RATIO_S");
    // Kinds without a column of their own, here 0 and 7, use RATIO_NO.
    EXPECT_EQ(LiveRewards::extraWeightColumn(0), "RATIO_NO");
    EXPECT_EQ(LiveRewards::extraWeightColumn(7), "RATIO_NO");
    struct Case {
        const char* column;
        int rand;
        int item;
    } cases[] = {{"RATIO_NO", 1, 1}, {"RATIO_NO", 2, 2}, {"RATIO_NO", 7, 2}, {"RATIO_S", 0, 2}, {"RATIO_C", 0, 0}};
    for (const Case& c : cases) {
        engine::Random::scriptArc4({5});
        engine::Random::scriptRand({c.rand});
        const Record prize = LiveRewards::drawExtraPrize(prizes, c.column);
        // No prize means an empty record, for which num() gives -999. RATIO_C is missing from both
        // prizes, so its weights add up to 0.
        EXPECT_EQ(num(prize, "ITEM_ID"), c.item ? c.item : -999) << c.column << " " << c.rand;
        // Weights that add up to less than 1: no prize and no random number taken.
        EXPECT_EQ(engine::Random::scriptedArc4Left(), c.item ? 0u : 1u);
        engine::Random::reset();
    }
}
