// Sharing a live's affection points over the current team, and the team totals with leader-skill
// and song-attribute bonuses.
#include "GrowthFixture.h"

namespace growthtest {
namespace {

class TeamTest : public Player3Test {
protected:
    void SetUp() override {
        Player3Test::SetUp();
        // Leader skill 1/1: +10 % life and vocal for CUTE cards, +20 % vocal for COOL cards.
        table("master_captain_skill1.json",
              json::array({{{"ID", 1}, {"SKILL_ID", 1}, {"CUTE_LIFE", 10}, {"CUTE_VOCAL", 10}, {"COOL_VOCAL", 20}}}));
    }

    // Team 1 holds cards 1..7 (slots 1..7 name cards 1, 2, 3, 6, 4, 7, 5); give slot i the
    // affection love[i] and, for evolved[i], STATUS 1.
    void setLove(const std::vector<int>& love, const std::vector<int>& evolved = {}) {
        const std::vector<int> slots = teamSlots(du()->userParty_get(1));
        for (size_t i = 0; i < love.size(); ++i) {
            Record c = du()->userChara_get(slots[i]);
            c["LOVE"] = love[i];
            c["STATUS"] = i < evolved.size() ? evolved[i] : 0;
            du()->userChara_update(c);
        }
    }
};

struct ShareCase {
    int points;
    std::vector<int> love;  // per slot; every card's maximum is 50 (100 evolved)
    std::vector<int> evolved;
    std::vector<int> gains;
};

TEST_F(TeamTest, AffectionIsSharedOnePointAtATimeUpToEachMaximum) {
    const std::vector<ShareCase> cases = {
        {10, {0, 0, 0, 0, 0, 0, 0}, {}, {2, 2, 2, 1, 1, 1, 1}},
        {5, {0, 0, 0, 0, 0, 0, 0}, {}, {1, 1, 1, 1, 1, 0, 0}},
        {10, {49, 0, 0, 0, 0, 0, 0}, {}, {1, 2, 2, 2, 1, 1, 1}},
        {10, {50, 50, 50, 50, 50, 50, 50}, {}, {0, 0, 0, 0, 0, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0, 0}, {}, {0, 0, 0, 0, 0, 0, 0}},
        // Evolved cards go up to EVO_SINMITSU_MAX (100), the others stop at SINMITSU_MAX (50).
        {20, {50, 49, 50, 50, 50, 50, 50}, {1, 0, 0, 0, 0, 0, 0}, {19, 1, 0, 0, 0, 0, 0}},
    };
    for (const ShareCase& c : cases) {
        setLove(c.love, c.evolved);
        EXPECT_EQ(du()->changeLovePointArray(c.points, 7), c.gains) << c.points << " points";
    }
    // Nothing was written: the cards keep their affection.
    EXPECT_EQ(du()->userChara_get(2)["LOVE"].asInt(), 49);
}

TEST_F(TeamTest, AffectionPassesOverPositionsWithoutAnOwnedCard) {
    setLove({0, 0, 0, 0, 0, 0, 0});
    setTeam(1, {1, 0, 3, 6, 4, 7, 99});  // slot 2 empty, slot 7 names no owned card
    EXPECT_EQ(du()->changeLovePointArray(9, 7), (std::vector<int>{2, 0, 2, 2, 2, 1, 0}));
    setTeam(1, {});
    EXPECT_EQ(du()->changeLovePointArray(9, 7), (std::vector<int>(7, 0)));
}

struct PartyCase {
    int charaId;  // 1003: CUTE, 1001: COOL, 1002: FINE
    int vocal;
    int life;
    int musicType;
    float bonus;
    int totalVocal;
    int totalLife;
};

TEST_F(TeamTest, PartyTotalsRaiseEachStatByTheLeaderSkillAndTheSongBonus) {
    const std::vector<PartyCase> cases = {
        {1003, 1000, 500, 1, 30.0f, 1400, 550},  // 10 % + 30.0; life never takes the song bonus
        {1003, 333, 0, 2, 0.0f, 367, 0},         // 333 + ceil(33.3)
        {1003, 1000, 500, -1, 30.0f, 1100, 550}, // -1: no card has the song's attribute
        {1003, 1000, 500, 0, 30.0f, 1400, 550},  // 0: every card has it
        {1001, 1000, 500, 2, 5.5f, 1250, 500},   // COOL: 20 % + 5.5 -> 25 %
        {1002, 1000, 500, 3, 0.0f, 1000, 500},   // FINE: no leader-skill bonus
        {1003, 0, 0, 1, 30.0f, 0, 0},
    };
    for (const PartyCase& c : cases) {
        du()->userChara_update(ownedCard(20, c.charaId, c.vocal, c.life));
        setTeam(2, {20});
        Record info = du()->getPartyInfo(2, c.musicType, c.bonus, 1, 1, 0, 0, Record());
        EXPECT_EQ(info["TOTAL_VOCAL"].asInt(), c.totalVocal) << c.charaId << " " << c.vocal << " " << c.musicType;
        EXPECT_EQ(info["TOTAL_LIFE"].asInt(), c.totalLife) << c.charaId << " " << c.musicType;
        EXPECT_EQ(info["TOTAL_VOCAL_BASE"].asInt(), c.vocal);
        EXPECT_EQ(info["TOTAL_LIFE_BASE"].asInt(), c.life);
    }
}

TEST_F(TeamTest, PartyTotalsSumTheMembersAndTheGuestLeaderWithBothSkills) {
    for (int id = 21; id <= 25; ++id) {
        Record c = ownedCard(id, 1002, 100, 10);  // FINE: no skill bonus
        c["PERFORM"] = "7";
        c["LUCK"] = std::to_string(id);
        du()->userChara_update(c);
    }
    setTeam(3, {21, 22, 23, 24, 25});  // slots 6 and 7 empty
    Record info = du()->getPartyInfo(3, -1, 0.0f, 1, 1, 0, 0, Record());
    EXPECT_EQ(info["TOTAL_VOCAL"].asInt(), 500);
    EXPECT_EQ(info["TOTAL_PERFORM"].asInt(), 35);
    EXPECT_EQ(info["TOTAL_LIFE_BASE"].asInt(), 50);
    EXPECT_EQ(info["TOTAL_LUCK"].asInt(), 21 + 22 + 23 + 24 + 25);
    EXPECT_EQ(info.size(), 9u);

    // A CUTE guest leader: the team's and the guest's leader skills (both 1/1) add up, 20 %.
    Record guest = {{"LEADER_CHARA_ID", "1003"}, {"LEADER_CHARA_LIFE", "100"}, {"LEADER_CHARA_VOCAL", "1000"},
                    {"LEADER_CHARA_PERFORM", "0"}, {"LEADER_CHARA_VISUAL", "0"}};
    info = du()->getPartyInfo(3, -1, 0.0f, 1, 1, 1, 1, guest);
    EXPECT_EQ(info["TOTAL_VOCAL"].asInt(), 500 + 1200);
    EXPECT_EQ(info["TOTAL_LIFE"].asInt(), 50 + 120);
    EXPECT_EQ(info["TOTAL_VOCAL_BASE"].asInt(), 1500);
    EXPECT_EQ(info["TOTAL_LUCK"].asInt(), 115);
}

}  // namespace
}  // namespace growthtest
