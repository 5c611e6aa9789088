// The teams screen and the lesson result on a real encrypted player database with encrypted master
// tables: 35 owned cards in five full teams, leaders with a leader skill.
//
// Printed:
//   the teams screen's entry (five pages: 35 card reads, five team totals, the master look-ups),
//   with the database opens one entry makes;
//   one frame of the lesson result during an experience fill (every row rewritten and laid out).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "app/AppData.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/lesson/NodeGameLessonPartyTop.h"
#include "scenes/lesson/NodeGameLessonResult.h"

namespace {

// The player fixture and the table creation below both get this one fixed second, so the two agree
// on every run.
constexpr time_t kNow = 1715275800;
// Teams times members gives the 35 owned cards. The labels further down spell out 5 and 35 as
// plain text, so they have to be edited along with these constants.
constexpr int kTeams = 5;
constexpr int kMembers = 7;

// The static local runs the set-up once, on the first call. Each benchmark calls this before its
// timed loop, so the set-up stays out of the timings, and all three share one player, one database
// and one base.
Base* owner() {
    static Base* base = [] {
        const std::string dir = benchplayer::freshPlayer("lessonteam", kNow, true);
        const BenchTables table(dir);
        std::string cards, members, levels, skills;
        // snprintf cuts off a row that does not fit, which would leave broken JSON in the table,
        // so longer rows need a larger buffer.
        char row[320];
        for (int n = 1; n <= 30; ++n) {
            // Every field is derived from n. For n = 5 the card is 2005 with TYPE 2, RARE 1 and
            // CAPTAIN_SKILL_SUB_ID 3. The last stays within 1 to 3, the IDs of the leader skill
            // rows written below. The comma goes before every row but the first, so the string
            // joins up without a trailing one.
            std::snprintf(row, sizeof row,
                          "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"NAME\":\"card\",\"SKILL_ID\":1,"
                          "\"SKILL_SUB_ID\":1,\"CAPTAIN_SKILL_ID\":1,\"CAPTAIN_SKILL_SUB_ID\":%d,\"VOCAL_LVUP\":1,"
                          "\"PERFORM_LVUP\":2,\"VISUAL_LVUP\":3,\"SINMITSU_MAX\":50}",
                          n > 1 ? "," : "", 2000 + n, 1 + (n - 1) % 3, 1 + (n - 1) % 4, n, 1 + n % 3);
            cards += row;
            std::snprintf(row, sizeof row, "%s{\"CHARA_ID\":%d}", n > 1 ? "," : "", 2000 + n);
            // Only cards 2001 to 2007 become first members.
            if (n <= 7) members += row;
        }
        for (int level = 1; level <= 100; ++level) {
            std::snprintf(row, sizeof row, "%s{\"LEVEL\":%d,\"EXP_N\":240,\"EXP_R\":240,\"EXP_SR\":240,\"EXP_UR\":240}",
                          level > 1 ? "," : "", level);
            levels += row;
        }
        for (int level = 1; level <= 10; ++level) {
            std::snprintf(row, sizeof row, "%s{\"ID\":1,\"LEVEL\":%d,\"NAME\":\"skill\",\"DETAIL\":\"detail\"}",
                          level > 1 ? "," : "", level);
            skills += row;
        }
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_user_rank.json", "{\"RANK\":1,\"EXP\":10,\"STAMINA\":30}");
        table("master_level.json", levels);
        table("master_skill1.json", skills);
        table("master_captain_skill1.json",
              "{\"ID\":1,\"SKILL_ID\":1,\"NAME\":\"a\",\"DETAIL\":\"cute vocal\",\"CUTE_VOCAL\":10},"
              "{\"ID\":2,\"SKILL_ID\":2,\"NAME\":\"b\",\"DETAIL\":\"cool perform\",\"COOL_PERFORM\":10},"
              "{\"ID\":3,\"SKILL_ID\":3,\"NAME\":\"c\",\"DETAIL\":\"fine visual\",\"FINE_VISUAL\":10}");
        table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40},{\"RARE\":2,\"LEVEL_MAX\":40,"
                                  "\"EVO_LEVEL_MAX\":50},{\"RARE\":3,\"LEVEL_MAX\":60,\"EVO_LEVEL_MAX\":70},{\"RARE\":4,"
                                  "\"LEVEL_MAX\":80,\"EVO_LEVEL_MAX\":90}");
        DataUser* user = DataUser::getInstance();
        // A failed set-up step ends the whole process, so no timing is taken on a half-filled
        // database.
        if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
        user->isTutorialEnd = true;
        AppData::setBool("IS_SHOW_TUTORIAL_110", true);
        // Emptied first, so the ids 1 to 35 written next are the only cards in the table.
        user->userChara_deleteAll();
        for (int id = 1; id <= kTeams * kMembers; ++id) {
            // Ids past 30 start over on the master cards: id 31 is n = 1 again, with its own
            // stats. A team takes seven ids in a row, so no team holds the same master card twice.
            const int n = 1 + (id - 1) % 30;
            Record card = {{"ID", id},         {"CHARA_ID", 2000 + n}, {"STATUS", id % 2},   {"AWAKE_STATUS", 0},
                           {"LEVEL", 10},      {"LEVEL_EXP", 0},       {"LIFE", 100 + id},   {"VOCAL", 200 + id},
                           {"PERFORM", 300 + id}, {"VISUAL", 400 + id}, {"LOVE", 0},         {"LOVE_EXP", 0},
                           {"LUCK", 0},        {"SKILL_LEVEL", 1},     {"FAVORITE", 0},      {"MEMBER", 0},
                           {"GIRL_NO", n},     {"TYPE", 1 + (n - 1) % 3}, {"RARE", 1 + (n - 1) % 4},
                           {"LEVEL_MAX", 30},  {"EVO_LEVEL_MAX", 40},  {"SINMITSU_MAX", 50}, {"EVO_SINMITSU_MAX", 100},
                           {"EVO_ITEM", 0},    {"SYSTEM_STATUS", "0"}, {"SYSTEM_FIRST_TIME", 0},
                           {"SYSTEM_ACCESS_TIME", 0}};
            if (!user->userChara_update(card)) std::abort();
        }
        for (int team = 1; team <= kTeams; ++team) {
            // The stored row is read and changed rather than built anew, so its other columns keep
            // their values. It must already exist, hence the abort on an empty one.
            Record row = user->userParty_get(team);
            if (row.empty()) std::abort();
            // Team 3, slot 2 gets card 2 * 7 + 2 = 16. Over the five teams each of the 35 cards is
            // used exactly once.
            for (int slot = 1; slot <= kMembers; ++slot) row["CHARA_ID_" + std::to_string(slot)] = (team - 1) * kMembers + slot;
            row["PRIORITY"] = team == 1 ? 1 : 0;
            user->userParty_update(row);
        }
        user->selectedPartyId = 1;

        return benchplayer::runningBase();
    }();
    return base;
}

void BM_TeamScreenEntry(benchmark::State& state) {
    Base* base = owner();
    long long opens = 0;
    long long entries = 0;
    for (auto _ : state) {
        // Reset before the panel is created, so opens made in creation and in addChild both count,
        // and the sum below takes in one entry at a time.
        userdb::UserDb::resetCounters();
        NodeGameLessonPartyTop* panel = NodeGameLessonPartyTop::createWithParent(base);
        base->addChild(panel, 1);  // the entry builds the five pages
        opens += userdb::UserDb::counters().opens;
        ++entries;
        // The page check and the tear-down stay out of the measured time.
        state.PauseTiming();
        if (!panel->pageView || panel->pageView->getPageCount() != kTeams) workdone::fail(state, "pages missing");
        panel->removeFromParent();
        // One frame after the removal lets the autorelease pool drain, so old panels do not pile
        // up over the iterations.
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["db_opens_per_entry"] = entries ? static_cast<double>(opens) / static_cast<double>(entries) : 0.0;
    state.SetLabel("teams screen entry: 5 pages, 35 card reads, 5 team totals");
}

void BM_ResultFillFrame(benchmark::State& state) {
    Base* base = owner();
    DataUser* user = DataUser::getInstance();
    // Card 1 is stored at level 10 and the result copy is set to 25, so before and after lie 15
    // levels apart. Both records are in place before the panel is created.
    user->lessonBaseBefore = user->userChara_get(1);
    Record after = user->lessonBaseBefore;
    after["LEVEL"] = 25;
    after["RESULT_TYPE"] = 0;
    after["GIRL_NO"] = 1;
    user->lessonResult = after;
    NodeGameLessonResult* panel = NodeGameLessonResult::createWithParent(base);
    base->addChild(panel, 5);
    for (auto _ : state) {
        // Always in the middle of a stretch: the fill step and the refresh of every row.
        panel->phase = NodeGameLessonResult::kExpFill;
        // Put back before every update, so progress from one iteration cannot carry into the next
        // and each one times the same step.
        panel->exp = 0.0f;
        panel->expStep = 0.0f;
        panel->update(1.0f / 60.0f);
        benchmark::DoNotOptimize(panel->exp);
    }
    panel->removeFromParent();
    state.SetLabel("lesson result: one frame of the experience fill");
}

// The entry against its floor: the same statements on one connection in one transaction.
void BM_TeamScreenEntryOverFloor(benchmark::State& state) {
    Base* base = owner();
    auto enter = [base] {
        NodeGameLessonPartyTop* panel = NodeGameLessonPartyTop::createWithParent(base);
        base->addChild(panel, 1);
        return panel;
    };
    auto leave = [](NodeGameLessonPartyTop* panel) {
        panel->removeFromParent();
        engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    };
    // One full entry is run and recorded ahead of the loop. The list is copied out before the
    // recorder goes out of scope, and the floor replays it in every round.
    std::vector<entryfloor::Statement> statements;
    {
        entryfloor::StatementRecorder recorder;
        leave(enter());
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    userdb::UserDb::Counters n;
    // Entry and floor take turns within a round, so a slow spell of the machine weighs on both.
    // Nothing is paused here: the benchmark's own time column also holds the tear-down and the
    // floor, and the comparison comes from the two Rounds.
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        NodeGameLessonPartyTop* panel = nullptr;
        entry.time([&] { panel = enter(); });
        // Read before the tear-down and the floor run, so the counts belong to the entry alone.
        // The report gets those of the last round.
        n = userdb::UserDb::counters();
        if (!panel->pageView || panel->pageView->getPageCount() != kTeams) workdone::fail(state, "pages missing");
        leave(panel);
        floor.time([&] { entryfloor::runStatements(statements); });
    }
    entryfloor::report(state, entry, floor, double(n.opens), double(n.statements));
    state.SetLabel("teams screen entry (5 pages, 35 cards) over its " + std::to_string(statements.size()) +
                   " statements on one connection in one transaction");
}

BENCHMARK(BM_TeamScreenEntry)->Unit(benchmark::kMillisecond);
// Fixed at 30 rounds, while the other two leave the iteration count to the library.
BENCHMARK(BM_TeamScreenEntryOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ResultFillFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
