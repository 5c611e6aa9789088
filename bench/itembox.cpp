// The item box of the other menu (NodeGameMenuItemList) on a real encrypted player database, at 10,
// 100 and 1,000 time-limited items in the master table, beside one boxed basic item and eight sub
// items (four of them held). Time-limited item k holds k % 4 valid pieces; every other item also
// holds a used and an expired piece, and the table keeps the pieces of all 1,000 items whatever the
// master table lists.
//
// Printed per size: the box's entry (the listed rows with the held counts of every item, every
// cell built, as a later visit makes it: the master tables read on the first) against its floor,
// its statements on one connection in one transaction and the engine making the same nodes
// ("entry_over_floor"), the entry's time ("entry_ms", goal at 1,000 items: 20 ms) and the
// database opens and statements of one entry. A box that lists other rows or counts other pieces
// than the player holds fails instead of timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "EntryFloor.h"
#include "PngHeaderFile.h"
#include "Ratio.h"
#include "WorkDone.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Director.h"
#include "scenes/menu/NodeGameMenuItemList.h"

namespace {

constexpr time_t kNow = 1715275800;
constexpr int kMaxItems = 1000;
constexpr int kSubItems = 8;
constexpr int kFirstTimeLimited = 5001;

int validPieces(int k) { return k % 4; }

struct World {
    std::string dir = benchplayer::freshPlayer("itembox", kNow, true);
    const BenchTables table{dir};  // one key pair for every table
    Base* owner = nullptr;

    World() {
        for (const char* picture :
             {"image/another/btn_use_on.png", "image/another/btn_use_off.png", "image/another/btn_purchase_on.png",
              "image/another/btn_live_on.png", "image/another/btn_live_off.png", "image/another/frame_itemsell.png",
              "image/another/header_item.png", "image/another/popup_2.png", "image/system/btn_back.png"})
            benchpng::writePngHeader(dir + "/assets/" + picture, 120, 50);
        benchpng::writeCardIconFramesAndFont(dir);
        table.groupRankAndFirstCard();
        table("master_main_item.json",
              "{\"ID\":1,\"NAME\":\"ticket\",\"DESC\":\"one draw\",\"SYSTEM\":5,\"ITEMBOX\":1,\"ITEMBOX_ORDER\":2}");
        std::string sub;
        const int systems[] = {2, 3, 5, 6, 8};  // the systems with a use button's picture
        for (int i = 1; i <= kSubItems; ++i)
            sub += (i > 1 ? "," : "") + std::string("{\"ID\":") + std::to_string(100 + i) +
                   ",\"NAME\":\"sub\",\"DESC\":\"a sub item\",\"SYSTEM\":" + std::to_string(systems[i % 5]) +
                   ",\"ORDER\":" + std::to_string(i) + "}";
        table("master_sub_item.json", sub);
        // Every item's picture, and the background, as the downloaded resources hold them.
        const std::string items = dir + "/resource/image/item/";
        benchpng::writePngHeader(dir + "/resource/image/bg/bg5.png", 1136, 640);
        benchpng::writePngHeader(items + "item0_1.png", 96, 96);
        for (int i = 1; i <= kSubItems; ++i) benchpng::writePngHeader(items + "item1_" + std::to_string(100 + i) + ".png", 96, 96);
        for (int k = 0; k < kMaxItems; ++k)
            benchpng::writePngHeader(items + "item4_" + std::to_string(kFirstTimeLimited + k) + ".png", 96, 96);
        writeTimeLimitedTable(10);

        DataUser* user = DataUser::getInstance();
        if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
        user->isTutorialEnd = true;
        const int now = static_cast<int>(kNow);
        userdb::Batch batch;
        for (int i = 1; i <= kSubItems; i += 2)
            user->userItem_update({{"ITEM_ID", 100 + i}, {"ITEM_NUM", i * 3}, {"UPDATE_DATE", now}});
        for (int k = 0; k < kMaxItems; ++k) {
            auto piece = [&](const char* status, int limit) {
                user->userTimeLimitItem_insert({{"ITEM_ID", kFirstTimeLimited + k}, {"STATUS", status},
                                                {"TIME_LIMIT", limit}, {"SYSTEM_FIRST_TIME", now},
                                                {"SYSTEM_ACCESS_TIME", now}});
            };
            for (int n = 0; n < validPieces(k); ++n) piece("0", now + 86400 + n);
            if (k % 2 == 1) {
                piece("1", now + 86400);
                piece("0", now - 60);
            }
        }
        if (!batch.commit()) std::abort();
        owner = benchplayer::runningBase();
    }
    ~World() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The master table lists the first `items` time-limited items.
    void writeTimeLimitedTable(int items) const {
        std::string rows;
        for (int k = 0; k < items; ++k)
            rows += (k > 0 ? "," : "") + std::string("{\"ID\":") + std::to_string(kFirstTimeLimited + k) +
                    ",\"NAME\":\"limited\",\"DESC\":\"a time-limited item\",\"SYSTEM\":" +
                    std::to_string(5 + k % 2) + ",\"ORDER\":" + std::to_string(10 + k) + "}";
        table("master_time_limit_item.json", rows);
        DataMaster::getInstance()->clearCache();
    }
};

World& world() {
    static World w;
    return w;
}

NodeGameMenuItemList* open() {
    NodeGameMenuItemList* box = NodeGameMenuItemList::createWithParent(world().owner);
    world().owner->addChild(box, 1);  // the slide-in starts; the list is whole already
    return box;
}

void close(NodeGameMenuItemList* box) {
    box->removeFromParent();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

// What the box must show: every item listed once, each time-limited item with its valid pieces.
std::string wrongRows(const NodeGameMenuItemList* box, int items) {
    if (box->itemRows.size() != size_t(1 + kSubItems + items))
        return "listed " + std::to_string(box->itemRows.size()) + " rows, not " + std::to_string(1 + kSubItems + items);
    int limited = 0;
    for (const Record& row : box->itemRows) {
        if (records::intOf(row, "ITEM_CATEGORY") != NodeGameMenuItemList::kTimeLimitItem) continue;
        ++limited;
        const int k = records::intOf(row, "ID") - kFirstTimeLimited;
        if (records::intOf(row, "COUNT") != validPieces(k))
            return "item " + std::to_string(k) + " counted " + records::textOf(row, "COUNT") + " valid pieces, not " +
                   std::to_string(validPieces(k));
    }
    if (limited != items) return "listed " + std::to_string(limited) + " time-limited items";
    return "";
}

void BM_ItemBoxEntryOverFloor(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    world().writeTimeLimitedTable(items);
    std::vector<entryfloor::Statement> statements;
    {
        entryfloor::StatementRecorder recorder;
        NodeGameMenuItemList* box = open();  // the first visit reads the master tables
        const std::string wrong = wrongRows(box, items);
        close(box);
        if (!wrong.empty()) {
            workdone::fail(state, "the item box " + wrong);
            return;
        }
        statements = recorder.statements;
    }
    ratio::Rounds entry, floor;
    entryfloor::Census census;
    userdb::UserDb::Counters n;
    for (auto _ : state) {
        userdb::UserDb::resetCounters();
        NodeGameMenuItemList* box = nullptr;
        entry.time([&] { box = open(); });
        n = userdb::UserDb::counters();
        census = entryfloor::timeFloor(floor, statements, box);
        const std::string wrong = wrongRows(box, items);
        close(box);
        if (!wrong.empty()) {
            workdone::fail(state, "the item box " + wrong);
            return;
        }
    }
    entryfloor::report(state, entry, floor, double(n.opens), double(n.statements));
    state.counters["items"] = items;
    state.SetLabel("item box, " + std::to_string(items) + " time-limited items; floor: its " +
                   std::to_string(statements.size()) + " statements in one transaction and the engine making its " +
                   census.text());
}

}  // namespace

BENCHMARK(BM_ItemBoxEntryOverFloor)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);
