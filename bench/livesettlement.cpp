// The end of a live (LiveSettlement::settle, the whole of GameLiveScene::endGame but the audio)
// on the real encrypted player database of the full player schema (every table of a new player):
// a unit of seven cards, three item drops, two card drops, a score event, song records in the four
// period tables (an event-mission period open), a rank mission reward and affection for every
// card. Each run starts from a fresh copy of the same database file; the copy is not timed.
//
// BM_EndOfLive settles statement by statement (every batch disabled: each statement commits on
// its own); BM_EndOfLiveBatched settles as the game does, in one batch. Both print
// per end of live the time, the database statements, the keyed opens and the write transactions;
// the batched one also prints its time over the unbatched one's in the same run
// ("batched_over_unbatched").
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "scenes/live/LiveSettlement.h"

namespace {

constexpr time_t kNow = 1715275800;  // 2024-05-10 02:30 JST

// Builds five identical JSON rows, so a lookup gives the same figure whichever row it reads. The
// value is pasted in unquoted and must be a valid JSON literal. rankRows("3", true) yields
// "EASY_LV":3 and so on up to "EXPERT_LV":3, while MOTHER never takes the _LV suffix.
std::string rankRows(const char* value, bool levelColumns) {
    std::string row = "{";
    for (const char* c : {"EASY", "NORMAL", "HARD", "EXPERT"})
        row += std::string("\"") + c + (levelColumns ? "_LV" : "") + "\":" + value + ",";
    row += std::string("\"MOTHER\":") + value + "}";
    return row + "," + row + "," + row + "," + row + "," + row;
}

// Holds the fixture for both benchmarks: the constructor writes the master tables and a seeded
// player, reset() restores that player before each run, and input() describes the live. The IDs in
// the three places refer to each other, so change them together.
struct World {
    std::string dir;
    // The seeded snapshot that reset() copies from; settling writes to liveDb instead, so one
    // run's results don't reach the next.
    std::string templateDb;
    std::string liveDb;
    int tables = 0;

    World() {
        dir = benchplayer::freshPlayer("settle", kNow);

        const BenchTables table(dir);
        std::string ranks, cards, members;
        ranks = BenchTables::userRankRows();
        // Twelve cards, IDs 1001 to 1012, with types cycling and rarity alternating: i = 1 gives
        // type 2, rarity 2, and i = 2 gives type 3, rarity 1. Only the first seven also become
        // first members.
        for (int i = 1; i <= 12; ++i) {
            char card[512];
            std::snprintf(card, sizeof card,
                          "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"SERIES\":%d,\"LIFE_INIT\":100,"
                          "\"VOCAL_INIT\":200,\"PERFORM_INIT\":300,\"VISUAL_INIT\":400,\"SINMITSU_MAX\":50,"
                          "\"EVO_SINMITSU_MAX\":100,\"EVO_LOVE_LIFE_UP\":5,\"EVO_LOVE_VOCAL_UP\":5,"
                          "\"EVO_LOVE_PERFORM_UP\":5,\"EVO_LOVE_VISUAL_UP\":5}",
                          i > 1 ? "," : "", 1000 + i, 1 + i % 3, 1 + i % 2, i, i);
            cards += card;
            if (i <= 7) members += (i > 1 ? "," : "") + std::string("{\"CHARA_ID\":") + std::to_string(1000 + i) + "}";
        }
        table("master_user_rank.json", ranks);
        table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40},{\"RARE\":2,\"LEVEL_MAX\":40,"
                                  "\"EVO_LEVEL_MAX\":50}");
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_coin.json", rankRows("150", false));
        table("master_friend_point.json", "{\"FRIEND\":20,\"OTHERS\":10}");
        table("master_gain_level_itemnum.json", rankRows("3", true));
        table("master_gain_level_itemdrop.json", rankRows("100", true));
        table("master_gain_level_charanum.json", rankRows("2", true));
        table("master_gain_level_per.json", rankRows("30", true));
        table("master_gain_level_itemtable.json", rankRows("5", true));
        // Both rows share ID 5, the value rankRows puts in every cell of the item table columns
        // above. Their items 301 and 302 need matching rows in master_sub_item.
        table("master_item_table.json", "{\"ID\":5,\"PER\":10,\"ITEM_ID\":301},{\"ID\":5,\"PER\":30,\"ITEM_ID\":302}");
        table("master_sub_item.json", "{\"ID\":301,\"MAX\":999},{\"ID\":302,\"MAX\":999}");
        // The live's combo of 320 lies between these two rows: it reaches 100 but not 400. Its
        // score of 612345 likewise falls between the two cheer reward rows below.
        table("master_shinmitsu.json", "{\"COMBO\":100,\"POINT\":20},{\"COMBO\":400,\"POINT\":40}");
        table("master_cheer_reward_score.json",
              "{\"SCORE\":0,\"POINT\":0,\"SCORE_EASY\":0,\"POINT_EASY\":0,\"SCORE_EXPERT\":0,\"POINT_EXPERT\":0},"
              "{\"SCORE\":900000,\"POINT\":90,\"SCORE_EASY\":900000,\"POINT_EASY\":80,\"SCORE_EXPERT\":900000,"
              "\"POINT_EXPERT\":100}");
        table("master_luck.json", "{\"LUCK\":70,\"GET_COIN\":1.2,\"GET_RARE\":1.1}");
        // ID 11 is the MISSION of the live's music record, and reward ID 21 below is its REWARD.
        table("master_mission.json", "{\"ID\":11,\"MISSION_SCORE_C\":1000,\"MISSION_SCORE_B\":200000,"
                                     "\"MISSION_SCORE_A\":300000,\"MISSION_SCORE_S\":400000,\"MISSION_COMBO_C\":50,"
                                     "\"MISSION_PLAY_C\":1,\"MISSION_PLAY_B\":10}");
        table("master_reward.json", "{\"ID\":21,\"REWARD_SCORE_C_ITEMID\":1,\"REWARD_SCORE_C_ITEMNUM\":500,"
                                    "\"REWARD_COMBO_C_ITEMID\":2,\"REWARD_COMBO_C_ITEMNUM\":5,"
                                    "\"REWARD_PLAY_C_ITEMID\":6,\"REWARD_PLAY_C_ITEMNUM\":10}");
        table("master_music.json", "{\"ID\":1,\"FULL_COMBO_4\":300}");
        // Event 9 is the liveEventDetailId set in reset(), and it leads to item 77. The gain rows
        // 31 and 32 are reached through ITEM_SCORE_EVENT and POINT_SCORE_EVENT of the music
        // record.
        table("master_event_score.json", "{\"EVENT_ID\":9,\"SCORE_EVENT_ITEM_ID\":77}");
        table("master_score_event_item.json", "{\"ID\":77,\"MAX\":9999}");
        table("master_score_event_gain_item_count.json", "{\"ID\":31,\"RANK_C\":5,\"RANK_B\":6,\"RANK_A\":7,\"RANK_S\":8}");
        table("master_score_event_gain_point.json", "{\"ID\":32,\"RANK_C\":100,\"RANK_B\":110,\"RANK_A\":120,\"RANK_S\":130}");
        // The period runs from 1 May to 1 June 2024 and so contains kNow; moving kNow outside it
        // would close the event-mission period.
        table("master_event_mission_master.json",
              "{\"ID\":1,\"START_YEAR\":2024,\"START_MONTH\":5,\"START_DAY\":1,\"START_HOUR\":0,\"START_MINUTE\":0,"
              "\"END_YEAR\":2024,\"END_MONTH\":6,\"END_DAY\":1,\"END_HOUR\":0,\"END_MINUTE\":0}");

        DataUser* user = DataUser::getInstance();
        user->sqliteCreateNewPlayerTables(int(kNow));
        // Seeds one earlier play in each of the four song tables, type 0 through its own insert.
        // The live beats this record on both counts, 612345 against 500000 points and a combo of
        // 320 against 200.
        for (int type = 0; type <= 3; ++type) {
            Record row = {{"MUSIC_ID", 1}, {"DIFFICULTY", 4}, {"PLAY_COUNT", 1}, {"HIGH_SCORE", 500000},
                          {"MAX_COMBO", 200}, {"FULL_COMBO_COUNT", 0}, {"CELAR_COUNT", 0}, {"MISSION_CLEAR", 0},
                          {"OTHER", 0}};
            if (type == 0)
                user->userMusic_insert(row);
            else
                user->userMusic_insert_by_type(row, type);
        }
        liveDb = userdb::UserDb::databasePath();
        templateDb = dir + "/template.db";
        // The snapshot must come after the song records are inserted, or every reset would bring
        // back a player without them.
        benchplayer::copyDatabase(liveDb, templateDb);
        // SQLite lists its internal tables, such as sqlite_sequence, in sqlite_master too;
        // counting them would upset the comparison with the schema list.
        tables = userdb::UserDb::readInt(
            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
        if (tables != int(userdb::UserDb::schemaTables().size())) std::abort();  // the whole player schema
    }
    ~World() {
        userdb::Batch::setDisabledForTesting(false);
        // The error_code overload reports a failed removal instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A fresh copy of the database and the working state of a score-event live just played, the
    // random source seeded (every end of live draws the same drops).
    void reset() {
        benchplayer::copyDatabase(templateDb, liveDb);
        engine::Random::reset();
        engine::Random::seed(2024);
        DataUser* user = DataUser::getInstance();
        user->setUserStatus();
        user->setUserRankData();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;
        // Song 1 at difficulty 4 is the key of the seeded song records and must agree with ID and
        // LEVEL in input().
        user->selectedMusicId = 1;
        user->selectedDifficulty = 4;
        user->selectedPartyId = 1;
        user->selectedGuestData = {{"IS_FRIEND", 1}, {"GUEST_STATUS", 1}};
        user->liveType = 2;
        user->liveEventType = 1;
        user->liveEventDetailId = 9;
        user->scoreEventStaminaKeisu = 2.0f;
        user->scoreEventItemKeisu = 1.0f;
        user->selectedBoostItemId = 0;
        user->selectedSpecialMusicKind = 0;
        user->isCoopEventLive = false;
    }

    // Party 1 is read from the live database as it stands at the call. endOfLive calls this once,
    // before its first reset, and uses the same input for every iteration.
    LiveSettlementInput input() const {
        LiveSettlementInput in;
        // The counts add up to 400 notes, so a longest combo of 320 is not a full combo.
        in.judgeCount = {380, 15, 5, 0, 0};
        in.maxCombo = 320;
        in.score = 612345.0f;
        in.bestScoreRank = 3;
        in.musicRecord = {{"ID", 1},     {"LEVEL", 4},        {"TITLE", "曲"}, {"EXP", 120.0f},
                          {"TALK", 3},   {"MISSION", 11},     {"REWARD", 21},  {"ITEM_SCORE_EVENT", 31},
                          {"POINT_SCORE_EVENT", 32}};
        in.partyRecord = DataUser::getInstance()->userParty_get(1);
        in.totalLuck = 70;
        return in;
    }
};

// Built on the first call, which endOfLive makes before its timed loop, so the set-up stays out of
// the figures. Both benchmarks share it, and it is destroyed at program exit.
World& world() {
    static World w;
    return w;
}

// Milliseconds per end of live of the unbatched run, for the ratio of the batched one.
double gUnbatchedMs = 0.0;

void endOfLive(benchmark::State& state, bool batched) {
    World& w = world();
    // The switch is global, so it stays set for the whole loop and is put back afterwards for
    // whatever runs next.
    userdb::Batch::setDisabledForTesting(!batched);
    const LiveSettlementInput in = w.input();
    userdb::UserDb::Counters n;
    double totalMs = 0.0;
    size_t items = 0, cards = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.reset();
        LiveSettlement settlement;
        LiveReportFlags flags;
        // Cleared after w.reset() so that the statements preparing the player are not counted as
        // part of the settlement.
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(settlement.settle(in, flags));
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Overwritten on each pass, so the reported counts are those of the last live, not sums.
        // The fixed seed and fresh database make that one representative, whereas totalMs is
        // averaged over all iterations.
        n = userdb::UserDb::counters();
        items = DataUser::getInstance()->liveGainItemIds.size();
        cards = DataUser::getInstance()->liveGainCharaIds.size();
        state.ResumeTiming();
    }
    userdb::Batch::setDisabledForTesting(false);
    // Guards against a meaningless fast time: a settlement that wrote nothing or dropped nothing
    // should fail the run.
    workdone::expect(state, double(n.writeTransactions), "write transactions of an end of live");
    workdone::expect(state, double(items), "item drops");
    workdone::expect(state, double(cards), "card drops");
    const double ms = totalMs / double(state.iterations());
    state.counters["statements"] = double(n.statements);
    state.counters["opens"] = double(n.opens);
    state.counters["write_transactions"] = double(n.writeTransactions);
    if (!batched) {
        gUnbatchedMs = ms;
    } else if (gUnbatchedMs > 0.0) {
        // An unbatched mean of 10 ms and a batched one of 4 ms would give 0.4. When the unbatched
        // benchmark has not run, gUnbatchedMs is still 0 and the counter is left out.
        state.counters["batched_over_unbatched"] = ms / gUnbatchedMs;
    }
    // The 7 cards and 4 song tables are fixed text, so they must be edited by hand if the
    // constructor's member rows or song-table loop change.
    char label[200];
    std::snprintf(label, sizeof label,
                  "one end of live, %s: %d player tables, 7 cards, %zu item drops, %zu card drops, score event, "
                  "4 song tables",
                  batched ? "one batch" : "no batch", w.tables, items, cards);
    state.SetLabel(label);
}

void BM_EndOfLive(benchmark::State& state) { endOfLive(state, false); }
void BM_EndOfLiveBatched(benchmark::State& state) { endOfLive(state, true); }
// Registered first so that its mean is already stored when the batched benchmark works out the
// ratio.
BENCHMARK(BM_EndOfLive)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EndOfLiveBatched)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
