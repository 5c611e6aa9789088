// The album of the other menu at 2,000 master cards with 1,500 album rows (a real encrypted player
// database and encrypted master tables behind them).
//
// Printed, each with the node count of the open album:
//   the opening (entries, the join with the album rows, sort, filter, every icon made, the
//   layout and the slide set-up), against its floor: its statements on one connection in one
//   transaction and the engine making the same nodes ("entry_over_floor");
//   one re-filter (setSortData, clearList, updateList) with an attribute and a rarity off and the
//   order turned, against its baseline: one stable sort of the same entries and every icon moved
//   twice ("refilter_over_baseline"; the re-filter must stay well under one 16.7 ms frame).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "PngHeaderFile.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "scenes/menu/NodeGameMenuAlbum.h"

namespace {

constexpr int kCards = 2000;
constexpr int kAlbumRows = 1500;
constexpr time_t kNow = 1715275800;

Base* owner() {
    static Base* base = [] {
        const std::string dir = benchplayer::freshPlayer("album", kNow, true);
        const BenchTables table(dir);
        std::string cards, members, ranks;
        char row[256];
        for (int n = 1; n <= kCards; ++n) {
            std::snprintf(row, sizeof row,
                          "%s{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"SKILL_ID\":1,\"SKILL_SUB_ID\":1,"
                          "\"IGNORE_ALBUM\":%d}",
                          n > 1 ? "," : "", 10000 + n, 1 + (n - 1) % 3, 1 + (n - 1) % 4, 1 + (n - 1) % 50,
                          n % 100 == 0 ? 1 : 0);
            cards += row;
            std::snprintf(row, sizeof row, "%s{\"CHARA_ID\":%d}", n > 1 ? "," : "", 10000 + n);
            if (n <= 7) members += row;
            benchpng::writePngHeader(dir + "/resource/image/chara/icon/icon_chara" + std::to_string(10000 + n) + "_1.png",
                                     196, 196);
        }
        benchpng::writeCardIconFramesAndFont(dir);
        benchpng::writePngHeader(dir + "/assets/image/another/icon_noget.png", 196, 196);
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_user_rank.json", BenchTables::userRankRows());
        DataUser* user = DataUser::getInstance();
        if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
        user->isTutorialEnd = true;
        {
            userdb::Batch batch;
            user->userAlbum_deleteAll();
            // 1,500 different cards (every fourth id, three rounds shifted by one), some evolved.
            for (int i = 0; i < kAlbumRows; ++i)
                user->userAlbum_update({{"CHARA_ID", 10001 + (i * 4) % kCards + (i * 4) / kCards},
                                        {"STATUS", i % 3 == 0 ? 1 : 0},
                                        {"STATUS_EVO_LV_MAX", i % 6 == 0 ? 1 : 0},
                                        {"STATUS_EVO_LOVE_MAX", i % 9 == 0 ? 1 : 0}});
            if (!batch.commit()) std::abort();
        }
        return benchplayer::runningBase();
    }();
    return base;
}

NodeGameMenuAlbum* open() {
    NodeGameMenuAlbum* album = NodeGameMenuAlbum::createWithParent(owner());
    owner()->addChild(album, 1);  // the first entry builds it
    return album;
}

void close(NodeGameMenuAlbum* album) {
    album->removeFromParent();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

void resetApplied() {
    DataUser* u = DataUser::getInstance();
    u->albumSortType = u->albumSortOrder = u->albumFilterCharaId = 0;
    u->albumFilterCuteOff = u->albumFilterCoolOff = u->albumFilterFineOff = false;
    u->albumFilterRare1Off = u->albumFilterRare2Off = u->albumFilterRare3Off = u->albumFilterRare4Off = false;
}

void BM_AlbumOpening(benchmark::State& state) {
    owner();  // the player is made before the statements of an opening are recorded
    resetApplied();
    std::vector<entryfloor::Statement> statements;
    {
        entryfloor::StatementRecorder recorder;
        close(open());
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    entryfloor::Census census;
    size_t listed = 0, got = 0;
    for (auto _ : state) {
        NodeGameMenuAlbum* album = nullptr;
        entry.time([&] { album = open(); });
        listed = album->allEntries.size();
        got = static_cast<size_t>(album->gotCount);
        census = entryfloor::timeFloor(floor, statements, album);
        close(album);
    }
    entryfloor::report(state, entry, floor, 0, double(statements.size()));
    workdone::expect(state, double(listed), "album entries listed");
    workdone::expect(state, double(got), "album cards got");
    state.counters["nodes"] = census.total();
    state.SetLabel("album opening, " + std::to_string(listed) + " listed of " + std::to_string(kCards) + " cards, " +
                   std::to_string(got) + " got of " + std::to_string(kAlbumRows) + " album rows; " + census.text());
}

void BM_AlbumRefilter(benchmark::State& state) {
    resetApplied();
    NodeGameMenuAlbum* album = open();
    DataUser* user = DataUser::getInstance();
    ratio::Rounds refilter, baseline;
    int round = 0;
    const int nodesBefore = [&] {
        entryfloor::Census c;
        c.count(album);
        return c.total();
    }();
    for (auto _ : state) {
        // Turn between two choices so that every round moves icons.
        const bool odd = (round++ % 2) != 0;
        user->albumSortOrder = odd ? 0 : 1;
        user->albumFilterCoolOff = !odd;
        user->albumFilterRare3Off = !odd;
        refilter.time([&] {
            album->setSortData();
            album->clearList();
            album->updateList();
        });
        baseline.time([&] {
            RecordList sorted = user->sortData(album->allEntries, "ID", odd);
            benchmark::DoNotOptimize(sorted.data());
            for (engine::Node* icon : album->gridNode->getChildren()) icon->setPosition(0, -100000);
            float x = 0;
            for (engine::Node* icon : album->gridNode->getChildren()) icon->setPosition(x += 1, 10);
        });
    }
    entryfloor::Census census;
    census.count(album);
    const int nodes = census.total();
    if (nodes != nodesBefore) state.SkipWithError("a re-filter made or destroyed nodes");
    workdone::expect(state, double(album->allEntries.size()), "album entries re-filtered");
    state.counters["refilter_over_baseline"] = ratio::of(refilter, baseline);
    state.counters["refilter_ms"] = refilter.medianMs();
    state.counters["baseline_ms"] = baseline.medianMs();
    state.counters["nodes"] = nodes;
    state.SetLabel("album re-filter (setSortData, clearList, updateList) over " + std::to_string(album->allEntries.size()) +
                   " entries; baseline one stable sort and every icon moved twice");
    close(album);
}

BENCHMARK(BM_AlbumOpening)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_AlbumRefilter)->Unit(benchmark::kMillisecond);

}  // namespace
