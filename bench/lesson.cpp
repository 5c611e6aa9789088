// The lesson and the evolve on the real encrypted player database, their log of partners posted to
// a loopback game server in this process that answers at once.
//
// BM_DoLesson: NodeGameLessonLessonBase::doLesson of an N card with 11 partners and 5 lesson items
//   used (one each of five kinds), on the entered confirm panel. Each run puts the partners, the
//   item stock and the card back first (not timed).
// BM_DoEvolve: NodeGameLessonEvolveList::doEvolve of a card at full affection with its two copies,
//   on the entered evolve panel; the card and the copies are put back first (not timed).
// Printed with each: the keyed database opens per run ("opens").
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchPlayer.h"
#include "LoopbackServer.h"
#include "ContentWriter.h"
#include "BenchTables.h"
#include "WorkDone.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Clock.h"
#include "platform/Config.h"
#include "platform/Director.h"
#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/Scene.h"
#include "scenes/lesson/NodeGameLessonEvolveList.h"
#include "scenes/lesson/NodeGameLessonLessonBase.h"

namespace {

constexpr time_t kNow = 1715275800;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBaseCard = 1;
constexpr int kPartners = 11;
constexpr int kLessonItems = 5;
constexpr int kFirstItem = 601;

// Builds a stored card row in which only the id, the master card and the affection (LOVE) vary.
// The level is always 5, which fixes the lesson's coin price per partner, and SINMITSU_MAX is 50,
// so a LOVE of 50 is full affection.
Record card(int id, int masterId, int love) {
    return {{"ID", id},           {"CHARA_ID", masterId}, {"STATUS", 0},        {"AWAKE_STATUS", 0},
            {"LEVEL", 5},         {"LEVEL_EXP", 10},      {"LIFE", 100},        {"VOCAL", 100},
            {"PERFORM", 100},     {"VISUAL", 100},        {"LOVE", love},       {"LOVE_EXP", 0},
            {"LUCK", 0},          {"SKILL_LEVEL", 1},     {"FAVORITE", 0},      {"MEMBER", 0},
            {"GIRL_NO", 1},       {"TYPE", 1},            {"RARE", 1},          {"LEVEL_MAX", 30},
            {"EVO_LEVEL_MAX", 40}, {"SINMITSU_MAX", 50},  {"EVO_SINMITSU_MAX", 100}, {"EVO_ITEM", 0},
            {"SYSTEM_STATUS", "0"}, {"SYSTEM_FIRST_TIME", int(kNow)}, {"SYSTEM_ACCESS_TIME", int(kNow)}};
}

void runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(kFrame);
}

// The player, master tables, loopback server and running scene that both benchmarks share. The
// constructor's order matters: the player directory comes first because the tables are written
// into it, and the scene comes last, once the data and the server are in place.
struct World {
    httplib::Server server;
    std::thread thread;
    Base* owner = nullptr;

    World() {
        const std::string dir = benchplayer::freshPlayer("lesson", kNow, true);
        engine::Config::setPlaceholderPictures(true);
        engine::MainThread::markMainThread();
        // The label font is only looked up, never read.
        std::filesystem::create_directories(dir + "/assets/font");
        std::ofstream(dir + "/assets/font/A-OTF-ShinMGoPro-Medium.otf") << "font";

        const BenchTables table(dir);
        std::string cards, members, ranks, levels, items, details;
        char row[512];
        // Master cards 2001 to 2008, with RARE cycling through 1 to 4: 2001 gets 1, 2002 gets 2,
        // 2003 gets 3 and 2005 gets 1 again. The comma goes before every row but the first, so the
        // pieces join into one list.
        for (int n = 1; n <= 8; ++n) {
            std::snprintf(row, sizeof row,
                          "%s{\"ID\":%d,\"TYPE\":1,\"RARE\":%d,\"NO\":%d,\"SKILL_ID\":1,\"SKILL_SUB_ID\":%d,"
                          "\"SINMITSU_MAX\":50,\"EVO_SINMITSU_MAX\":100,\"EVO_LIFE_UP\":10,\"EVO_VOCAL_UP\":20,"
                          "\"EVO_PERFORM_UP\":30,\"EVO_VISUAL_UP\":40,\"VOCAL_LVUP\":1,\"PERFORM_LVUP\":2,"
                          "\"VISUAL_LVUP\":3}",
                          n > 1 ? "," : "", 2000 + n, 1 + (n - 1) % 4, n, n);
            cards += row;
            std::snprintf(row, sizeof row, "%s{\"CHARA_ID\":%d}", n > 1 ? "," : "", 2000 + n);
            // row now holds the CHARA_ID entry, not the card. Only the first seven cards, 2001 to
            // 2007, become first members.
            if (n <= 7) members += row;
        }
        for (int r = 1; r <= 5; ++r) {
            std::snprintf(row, sizeof row, "%s{\"RANK\":%d,\"EXP\":10,\"STAMINA\":30}", r > 1 ? "," : "", r);
            ranks += row;
        }
        // The coin price is 7 times the level for every rarity, so a level 5 card costs 35 per
        // partner, the figure BM_DoLesson uses for its total.
        for (int level = 1; level <= 100; ++level) {
            std::snprintf(row, sizeof row,
                          "%s{\"LEVEL\":%d,\"EXP_N\":100,\"EXP_R\":100,\"EXP_SR\":100,\"EXP_UR\":100,\"COIN_N\":%d,"
                          "\"COIN_R\":%d,\"COIN_SR\":%d,\"COIN_UR\":%d}",
                          level > 1 ? "," : "", level, 7 * level, 7 * level, 7 * level, 7 * level);
            levels += row;
        }
        // Items 601 to 605. The first three give experience of 100, 200 and 300 and no skill
        // value; the last two give skill values of 1 and 2 and no experience. Using one of each
        // therefore yields 600 experience.
        for (int i = 0; i < kLessonItems; ++i) {
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"ORDER\":%d,\"SYSTEM\":3,\"NAME\":\"item\"}", i > 0 ? "," : "",
                          kFirstItem + i, i + 1);
            items += row;
            std::snprintf(row, sizeof row, "%s{\"ID\":%d,\"EXP_VALUE\":%d,\"SKILL_VALUE\":%d}", i > 0 ? "," : "",
                          kFirstItem + i, i < 3 ? 100 * (i + 1) : 0, i < 3 ? 0 : i - 2);
            details += row;
        }
        table("master_chara.json", cards);
        table("master_first_members.json", members);
        table("master_user_rank.json", ranks);
        table("master_level.json", levels);
        table("master_sub_item.json", items);
        table("master_sub_item_detail3.json", details);
        table("master_rare.json",
              "{\"ID\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40,\"MAX_LUCK\":10},{\"ID\":2,\"LEVEL_MAX\":40,"
              "\"EVO_LEVEL_MAX\":50,\"MAX_LUCK\":20},{\"ID\":3,\"LEVEL_MAX\":50,\"EVO_LEVEL_MAX\":60,\"MAX_LUCK\":30},"
              "{\"ID\":4,\"LEVEL_MAX\":60,\"EVO_LEVEL_MAX\":70,\"MAX_LUCK\":40}");

        DataUser* user = DataUser::getInstance();
        if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
        user->setUserStatus();
        user->isTutorialEnd = true;
        user->tutorialStep = -1;

        // The route is registered before the server starts serving, so the first log post already
        // finds it.
        server.Post("/api/v1/userlog/deletedchra/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"status":"OK"})", "application/json");
        });
        benchserver::serveAndPointTheGameAtIt(server, thread);

        engine::Scene* scene = engine::Scene::create();
        owner = Base::create();
        scene->addChild(owner);
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    // The listener has to be stopped before the join, which would otherwise wait forever; a
    // std::thread still joinable at its destruction would end the process.
    ~World() {
        server.stop();
        thread.join();
    }
};

// Built on the first call and kept until the process exits, so both benchmarks work on the same
// player, and whatever one leaves in DataUser is there for the other.
World& world() {
    static World w;
    return w;
}

// The base card (master card masterId at the given affection) and its partners stored anew, the
// card cache read again.
void putCards(int masterId, int love, const std::vector<int>& partnerIds, int partnerMasterId) {
    DataUser* user = DataUser::getInstance();
    {
        // The inner block ends the batch before the card cache is reloaded, so the reload comes
        // after the commit and sees the new rows.
        userdb::Batch batch;
        user->userChara_update(card(kBaseCard, masterId, love));
        for (int id : partnerIds) user->userChara_update(card(id, partnerMasterId, 0));
        if (!batch.commit()) std::abort();
    }
    user->setJoinUserCharaData();
}

// Lets the log posts of the last run come back.
void settle() { runFrames(3); }

// Runs on one panel for all iterations. A lesson uses up its partners and items, so each pass
// rebuilds that state with the clock paused, and only doLesson is timed.
void BM_DoLesson(benchmark::State& state) {
    World& w = world();
    DataUser* user = DataUser::getInstance();
    std::vector<int> partners;
    // Ids 2 to 12, clear of the base card's id 1.
    for (int i = 0; i < kPartners; ++i) partners.push_back(2 + i);
    putCards(2001, 0, partners, 2002);
    user->selectedLessonCharaId = kBaseCard;
    NodeGameLessonLessonBase* panel = NodeGameLessonLessonBase::createWithParent(w.owner);
    w.owner->addChild(panel, 1);
    runFrames(1);
    if (static_cast<int>(panel->lessonItems.size()) != kLessonItems) workdone::fail(state, "lesson items missing");
    long long opens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        putCards(2001, 0, partners, 2002);
        for (int i = 0; i < kLessonItems; ++i) user->addSubItem(kFirstItem + i, 1);
        // initValues runs first and the choices are filled in after it, in place of a player's
        // taps on the panel.
        panel->initValues();
        user->lessonPartnerIds = partners;
        // 11 partners at 35 coins each make 385, well within the 1,000,000 coins set below. The
        // experience total of 600 is the sum of the three experience items.
        user->lessonCoinCost = kPartners * 35;
        user->lessonExpTotal = 600;
        user->lessonLuckTotal = kPartners;
        user->userCoin = 1000000;
        for (int i = 0; i < kLessonItems; ++i) panel->usedCounts[i] = 1;
        // Reset last, so that the database opens made by putCards and addSubItem are not counted
        // as the lesson's.
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        panel->doLesson();
        state.PauseTiming();
        opens += userdb::UserDb::counters().opens;
        // The list held 11 ids just before the call, so finding it empty shows that doLesson went
        // through; a run that gave up early would otherwise pass as a very fast one.
        if (!user->lessonPartnerIds.empty()) workdone::fail(state, "the lesson was not stored");
        state.ResumeTiming();
    }
    // Takes in the last run's replies while the panel is still in the scene.
    settle();
    panel->removeFromParent();
    state.counters["opens"] = benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
    state.SetLabel("doLesson, 11 partners and 5 lesson items");
}

// Follows the same pattern as BM_DoLesson, but the base card and both partners share master card
// 2003, since an evolve takes copies of the card itself, and the base card starts at its affection
// limit of 50.
void BM_DoEvolve(benchmark::State& state) {
    World& w = world();
    DataUser* user = DataUser::getInstance();
    const std::vector<int> partners = {2, 3};
    putCards(2003, 50, partners, 2003);
    user->selectedLessonCharaId = kBaseCard;
    // DataUser is shared, so partners left from an earlier benchmark are dropped before the panel
    // is created.
    user->lessonPartnerIds.clear();
    NodeGameLessonEvolveList* panel = NodeGameLessonEvolveList::createWithParent(w.owner);
    w.owner->addChild(panel, 1);
    runFrames(1);
    // Checked once the panel has had a frame to enter; without an evolve on offer, the timings
    // would mean nothing.
    if (!panel->canEvolve) workdone::fail(state, "no evolve");
    long long opens = 0;
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        // The previous pass evolved the card and spent its copies, so all three are written again
        // before the next one.
        putCards(2003, 50, partners, 2003);
        panel->initValues();
        // Given anew on each pass, because a successful evolve leaves this list empty, which is
        // what the check after the call relies on.
        user->lessonPartnerIds = partners;
        userdb::UserDb::resetCounters();
        state.ResumeTiming();
        panel->doEvolve();
        state.PauseTiming();
        opens += userdb::UserDb::counters().opens;
        if (!user->lessonPartnerIds.empty()) workdone::fail(state, "the evolve was not stored");
        state.ResumeTiming();
    }
    settle();
    panel->removeFromParent();
    state.counters["opens"] = benchmark::Counter(static_cast<double>(opens), benchmark::Counter::kAvgIterations);
    state.SetLabel("doEvolve, two partners");
}

// With no fixed iteration count, the library may call each function several times while it settles
// on one. That works because each call stores its cards afresh, creates its own panel and removes
// it at the end.
BENCHMARK(BM_DoLesson)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DoEvolve)->Unit(benchmark::kMicrosecond);

}  // namespace
