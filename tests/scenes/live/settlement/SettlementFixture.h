// The end of a live on the real encrypted player database: a new player (unit 1 holds the owned
// cards 1..7 of the master cards 1001..1007), song 1 at EXPERT with its song records in the four
// tables, generated master tables for every gain, event and coop table (all neutral until a test
// sets one), the clock pinned in JST and the scripted random source.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/live/LiveSettlement.h"
#include "support/PlayerDbFixture.h"

namespace livesettle {

using nlohmann::json;

inline constexpr int kSong = 1;
inline constexpr int kExpert = 4;

// Five rows of the per-rank tables (S, A, B, C, none) with one value in every difficulty column.
inline json rankTable(const std::vector<double>& values, bool levelColumns) {
    json rows = json::array();
    for (double v : values) {
        json row;
        for (const char* c : {"EASY", "NORMAL", "HARD", "EXPERT"}) row[std::string(c) + (levelColumns ? "_LV" : "")] = v;
        row["MOTHER"] = v;
        rows.push_back(row);
    }
    return rows;
}
inline json sameRanks(double v, bool levelColumns) { return rankTable({v, v, v, v, v}, levelColumns); }

class SettlementTest : public PlayerDbTest {
protected:
    void SetUp() override {
        PlayerDbTest::SetUp();
        engine::Random::reset();
        buildNewPlayer(now_);
        DataUser* user = du();
        user->setUserStatus();
        user->setUserRankData();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;
        user->selectedMusicId = kSong;
        user->selectedDifficulty = kExpert;
        user->selectedPartyId = 1;
        user->selectedGuestData = Record();
        user->liveType = 0;
        user->liveEventType = 0;
        user->liveEventDetailId = 0;
        user->scoreEventStaminaKeisu = 1.0f;
        user->scoreEventItemKeisu = 1.0f;
        user->selectedSpecialMusicKind = 0;
        user->selectedBoostItemId = 0;
        user->isCoopEventLive = false;
        user->liveResult = Record();

        table("master_coin.json", sameRanks(0, false));
        table("master_friend_point.json", json::array({{{"FRIEND", 20}, {"OTHERS", 10}}}));
        table("master_gain_level_itemnum.json", sameRanks(0, true));
        table("master_gain_level_itemdrop.json", sameRanks(0, true));
        table("master_gain_level_charanum.json", sameRanks(0, true));
        table("master_gain_level_per.json", sameRanks(0, true));
        table("master_shinmitsu.json", json::array());
        table("master_cheer_reward_score.json", json::array());
        table("master_mission.json", json::array({{{"ID", 11}}}));
        table("master_reward.json", json::array({{{"ID", 21}}}));
        table("master_music.json", json::array({{{"ID", kSong}, {"FULL_COMBO_4", 0}}}));
        for (int type = 0; type <= 2; ++type) insertSongRow(type, 0, 0, 0, 0);
        song = {{"ID", kSong}, {"LEVEL", kExpert}, {"TITLE", "曲名"}, {"EXP", 0}, {"TALK", 0},
                {"MISSION", 11}, {"REWARD", 21}, {"ITEM_SCORE_EVENT", 31}, {"POINT_SCORE_EVENT", 32},
                {"POINT_EXCHANGE_EVENT", 33}};
    }
    void TearDown() override {
        userdb::UserDb::setStatementHookForTesting(nullptr);
        engine::Random::reset();
        PlayerDbTest::TearDown();
    }

    void table(const std::string& name, const json& rows) {
        ASSERT_TRUE(content_->writeTable(name, rows)) << name;
        DataMaster::getInstance()->clearCache();
    }
    // A song record of song 1 at EXPERT in the table of the MusicPeriodType.
    void insertSongRow(int type, int highScore, int maxCombo, int fullCombos, int clears, int difficulty = kExpert) {
        Record row = {{"MUSIC_ID", kSong}, {"DIFFICULTY", difficulty}, {"PLAY_COUNT", 1}, {"HIGH_SCORE", highScore},
                      {"MAX_COMBO", maxCombo}, {"FULL_COMBO_COUNT", fullCombos}, {"CELAR_COUNT", clears},
                      {"MISSION_CLEAR", 0}, {"OTHER", 0}};
        if (type == 0)
            du()->userMusic_insert(row);
        else
            du()->userMusic_insert_by_type(row, type);
    }
    Record songRow(int type = 0) { return du()->userMusic_get_by_type(kSong, kExpert, type); }
    static int num(const Record& r, const char* key) {
        auto it = r.find(key);
        return it == r.end() ? -999 : it->second.asInt();
    }

    // A live of n PERFECT judgements, combo n, the given score and rank.
    LiveSettlementInput live(float score = 1000.0f, int rank = 0, int perfect = 10) {
        LiveSettlementInput in;
        in.judgeCount = {perfect, 0, 0, 0, 0};
        in.maxCombo = perfect;
        in.score = score;
        in.bestScoreRank = rank;
        Record music;
        for (auto it = song.begin(); it != song.end(); ++it) {
            if (it->is_string())
                music[it.key()] = it->get<std::string>();
            else
                music[it.key()] = it->get<float>();
        }
        in.musicRecord = music;
        in.partyRecord = du()->userParty_get(1);
        return in;
    }
    int settle(const LiveSettlementInput& in) { return settlement.settle(in, flags); }
    Record& result() { return du()->liveResult; }

    json song;
    LiveSettlement settlement;
    LiveReportFlags flags;
};

}  // namespace livesettle
