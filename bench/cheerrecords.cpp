// The player's cheer records over encrypted master tables and the encrypted player database: 30
// ended cheer ranking events with 8 cheered idols each (240 cheer point rows), half of them
// settled, with ranks for every event and idol and reward tables of four bands.
//
// Printed, each against its floor measured in the same run (the counter "entry_over_floor": the
// statements the build ran, on one connection in one transaction, and the engine making the same
// nodes with no game code), with the data sizes and node counts:
//   the past events' record list: its build from the cheer points read from the database (the
//     rows of every event, an event block per event and an idol cell per row);
//   the cheer history pop-up: the listing of its first three events.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "scenes/ranking/NodeRankingEventHistoryList.h"
#include "scenes/ranking/NodeRankingVote.h"

namespace {

constexpr int kEvents = 30;
constexpr int kIdolsPerEvent = 8;
constexpr int kIdols = kEvents * kIdolsPerEvent;
constexpr int kFirstEvent = 10;         // ids of one length: the database orders them as text
constexpr time_t kNow = 1735657200;     // 2025-01-01 00:00 JST, after every event
constexpr float kFrame = 1.0f / 60.0f;

void preparePlayer() {
    const std::string dir = benchplayer::freshPlayer("cheerrecords", kNow, true);
    engine::Config::setPlaceholderPictures(true);
    const BenchTables table(dir);
    std::string events, pickups, girls, bands;
    char row[640];
    for (int i = 0; i < kEvents; ++i) {
        // One a month from 2022 to mid-2024.
        const int id = kFirstEvent + i, year = 2022 + i / 12, month = 1 + i % 12;
        std::snprintf(row, sizeof row,
                      "%s{\"ID\":%d,\"TEXT\":\"E%d\",\"ICON\":\"e.png\",\"PICKUP_TYPE\":%d,\"STAGE_TYPE\":1,"
                      "\"IDOL_REWARD\":1,\"IDOLUSER_REWARD\":1,\"TOTALUSER_REWARD\":1,\"POINTUSER_REWARD\":0,"
                      "\"CLOSE\":0,\"START_YEAR\":%d,\"START_MONTH\":%d,\"START_DAY\":1,\"START_HOUR\":0,"
                      "\"START_MINUTE\":0,\"START_DAY2\":\"月\",\"END_YEAR\":%d,\"END_MONTH\":%d,\"END_DAY\":20,"
                      "\"END_HOUR\":23,\"END_MINUTE\":59,\"END_DAY2\":\"金\"}",
                      i > 0 ? "," : "", id, id, id, year, month, year, month);
        events += row;
        for (int g = 1; g <= kIdolsPerEvent; ++g) {
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"GIRL_ID\":%d}", pickups.empty() ? "" : ",", id,
                          i * kIdolsPerEvent + g);
            pickups += row;
        }
    }
    for (int g = 1; g <= kIdols; ++g) {
        std::snprintf(row, sizeof row,
                      "%s{\"ID\":%d,\"NAME\":\"IDOL%d\",\"GROUP_ID\":1,\"INITIAL_ID\":1,\"IGNORE_ALBUM\":0,"
                      "\"PHONETIC\":\"p%04d\"}",
                      g > 1 ? "," : "", g, g, g);
        girls += row;
    }
    for (int rank : {1, 3, 3, 10, 100}) {
        std::snprintf(row, sizeof row, "%s{\"ID\":1,\"RANK_NUM\":%d,\"ITEM_TYPE\":0,\"ITEM_ID\":1,\"IMG\":\"\"}",
                      bands.empty() ? "" : ",", rank);
        bands += row;
    }
    table("master_ranking_event.json", events);
    table("master_pickup_type.json", pickups);
    table("master_stage_type.json", "{\"ID\":1,\"STAGE\":1,\"POINT\":100},{\"ID\":1,\"STAGE\":2,\"POINT\":200}");
    table("master_totaluser_reward.json", bands);
    table("master_idoluser_reward.json", bands);
    table("master_girl.json", girls);
    table.groupRankAndFirstCard();

    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    {
        userdb::Batch batch;
        for (int i = 0; i < kEvents; ++i) {
            const int id = kFirstEvent + i;
            for (int g = 1; g <= kIdolsPerEvent; ++g)
                user->userCheerPoint_insert({{"EVENT_ID", id}, {"GIRL_ID", i * kIdolsPerEvent + g},
                                             {"POINT", 1000 * g + i}, {"FINAL_RANK", 0}});
            if (i % 2 == 0) {  // settled
                user->userRankingEventHistory_get(id);
                user->userRankingEventHistory_update(
                    {{"EVENT_ID", id}, {"STATUS", 1}, {"POINT", 0}, {"FINAL_RANK", 0}, {"SYSTEM_ACCESS_TIME", 0}});
            }
        }
    }
    if (user->userCheerPoint_getSummary({kFirstEvent}).empty()) std::abort();
}

Base* owner() {
    static Base* made = [] {
        preparePlayer();
        return benchplayer::runningBase();
    }();
    return made;
}

// The past-events panel with its screen built (as on the summary's completion) and the ranks the
// summary brought: every event and idol ranked, from 1 to 120.
NodeRankingEventHistoryList* historyPanel() {
    static NodeRankingEventHistoryList* made = [] {
        NodeRankingEventHistoryList* panel = NodeRankingEventHistoryList::createWithParent(owner());
        panel->getSize();
        panel->initValues();
        panel->setUpUi();
        for (int i = 0; i < kEvents; ++i) {
            const int id = kFirstEvent + i;
            panel->totalUserRanks.push_back({{"eventid", id}, {"userrank", 1 + i * 4}});
            for (int g = 1; g <= kIdolsPerEvent; ++g)
                panel->idolUserRanks.push_back(
                    {{"eventid", id}, {"girlid", i * kIdolsPerEvent + g}, {"userrank", 1 + (i + g) % 120}});
        }
        owner()->addChild(panel, 1);
        engine::Director::getInstance()->mainLoop(kFrame);
        return panel;
    }();
    return made;
}

// The record list built again from the database, as on the first load.
void rebuildRecordList(NodeRankingEventHistoryList* panel) {
    if (panel->detailLayout) panel->detailLayout->removeFromParent();
    panel->detailLayout = nullptr;
    panel->cheerRows.clear();
    panel->cheerDataLoaded = false;
    panel->loadCheerPoints();
}

void BM_RecordListOverFloor(benchmark::State& state) {
    NodeRankingEventHistoryList* panel = historyPanel();
    const std::string floor = entryfloor::gridOverFloor(
        state, [panel] { rebuildRecordList(panel); }, [panel] { return panel->detailLayout; });
    if (int(panel->cheerRows.size()) != kIdols || !panel->detailLayout) state.SkipWithError("rows missing");
    entryfloor::Census census;
    census.count(panel->detailLayout);
    state.counters["events"] = kEvents;
    state.counters["rows"] = double(panel->cheerRows.size());
    state.counters["nodes"] = census.total();
    state.SetLabel("record list build, " + std::to_string(kEvents) + " events x " + std::to_string(kIdolsPerEvent) +
                   " idols, over " + floor);
}
BENCHMARK(BM_RecordListOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

// The cheer history pop-up on the owner, as Base::showRankingVotePopup hosts it, first listing done.
NodeRankingVote* votePopup() {
    static NodeRankingVote* made = [] {
        NodeRankingVote* popup = NodeRankingVote::createWithParent(owner());
        owner()->addChild(popup, 2);
        engine::Director::getInstance()->mainLoop(kFrame);
        return popup;
    }();
    return made;
}

void BM_CheerHistoryListingOverFloor(benchmark::State& state) {
    NodeRankingVote* popup = votePopup();
    const std::string floor = entryfloor::gridOverFloor(
        state,
        [popup] {
            popup->pageCount = 0;
            popup->eventFromView("onGetCheersEventUserCheerComplete", nullptr);
        },
        [popup] { return popup->historyLayer; });
    const int listed = NodeRankingVote::kEventsPerPage * kIdolsPerEvent;
    if (int(popup->cheerRows.size()) != listed || !popup->hasMore) state.SkipWithError("rows missing");
    entryfloor::Census census;
    census.count(popup->historyLayer);
    state.counters["events"] = NodeRankingVote::kEventsPerPage;
    state.counters["rows"] = double(popup->cheerRows.size());
    state.counters["nodes"] = census.total();
    state.SetLabel("cheer history listing, " + std::to_string(NodeRankingVote::kEventsPerPage) + " of " +
                   std::to_string(kEvents) + " events x " + std::to_string(kIdolsPerEvent) + " idols, over " + floor);
}
BENCHMARK(BM_CheerHistoryListingOverFloor)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace
