// The worst frame of the long lists at a year-old player's sizes, each list in a running scene
// with the frames that follow it until it is whole:
//   - the lesson card list (member-list mode) over 990 cards: its entry, and its rebuild after a
//     team change (updateList, the cards read again from the database);
//   - the card exchange's material list over the same 990 cards;
//   - the friend list's arrival with 200 friends.
// Each figure is the largest main-thread CPU time of one frame (the event that builds the list
// counts to its frame), "worst_frame_ms" (goal 16.7), with its ratio "worst_over_whole" against a
// baseline measured in the same run: the same list made whole in that one frame (every button or
// row made at once, as the lists did before they made their cells near the view first).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "PngHeaderFile.h"
#include "WorkDone.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Widget.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "scenes/friend/FriendRows.h"
#include "scenes/friend/NodeGameFriendList.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {

constexpr int kCards = 990;
constexpr int kFriends = 200;
constexpr int kWanted = 900;  // the exchange's wanted card, six materials
constexpr time_t kNow = 1715275800;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMostFrames = 400;

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Master cards 1 to 40 (every fourth a UR one) and the wanted card; 990 cards in the player
// database, every other one of a UR card.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("cardlists", kNow, true);
    const BenchTables table(dir);
    std::string cards;
    char row[256];
    for (int n = 1; n <= 40; ++n) {
        std::snprintf(row, sizeof row,
                      "{\"ID\":%d,\"TYPE\":%d,\"RARE\":%d,\"NO\":%d,\"LIFE_INIT\":%d,\"VOCAL_INIT\":%d,"
                      "\"SINMITSU_MAX\":50,\"EVO_SINMITSU_MAX\":100,\"SKILL_ID\":1,\"SKILL_SUB_ID\":%d},",
                      n, 1 + n % 3, n % 4 == 0 ? 4 : 1 + n % 3, 1 + n % 10, 100 + n, 200 + 3 * n, n);
        cards += row;
        benchpng::writePngHeader(dir + "/resource/image/chara/icon/icon_chara" + std::to_string(n) + "_1.png", 196, 196);
    }
    cards += "{\"ID\":900,\"TYPE\":1,\"RARE\":4,\"NO\":1,\"EXCHANGE_FLAG\":6}";
    benchpng::writeCardIconFramesAndFont(dir);
    table("master_chara.json", cards);
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_rare.json", "{\"RARE\":1,\"LEVEL_MAX\":30,\"EVO_LEVEL_MAX\":40},{\"RARE\":2,\"LEVEL_MAX\":40,"
                              "\"EVO_LEVEL_MAX\":50},{\"RARE\":3,\"LEVEL_MAX\":60,\"EVO_LEVEL_MAX\":70},{\"RARE\":4,"
                              "\"LEVEL_MAX\":80,\"EVO_LEVEL_MAX\":90}");
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    table("master_captain_skill1.json", "{\"SKILL_ID\":1,\"NAME\":\"lead\",\"DETAIL\":\"all up\"}");

    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    DataMaster* master = DataMaster::getInstance();
    userdb::Batch batch;
    user->userChara_deleteAll();
    for (int i = 0; i < kCards; ++i) {
        int charaId = i % 2 == 0 ? 4 * (1 + i % 10) : 1 + i % 39;
        if (i % 2 == 1 && charaId % 4 == 0) ++charaId;  // not a UR card
        Record card = master->getInitialCharaData(charaId, 0);
        card["ID"] = i + 1;
        card["LEVEL"] = 1 + i % 50;
        card["STATUS"] = i % 5 == 0 ? 1 : 0;
        card["LOVE"] = i % 70;
        card["FAVORITE"] = i % 20 == 0 ? 1 : 0;
        if (!user->userChara_update(card)) std::abort();
    }
    if (!batch.commit()) std::abort();
    // The exchange's logs go nowhere: its client fails them on its worker.
    Manager::setEnvHostsOverride("http://127.0.0.1:9", "http://127.0.0.1:9/res/", "http://127.0.0.1:9/web");
}

// A fresh running scene and its main layer.
Base* freshScene() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    Base* layer = Base::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    director->runWithScene(scene);
    director->mainLoop(kFrame);
    return layer;
}

// The worst of: the frame of `start` (with its own frame step), then the frames that follow
// until `whole` answers true (and one more).
template <typename Start, typename Whole>
double worstFrame(Start&& start, Whole&& whole, int& frames) {
    engine::Director* director = engine::Director::getInstance();
    double begin = cpuMs();
    start();
    director->mainLoop(kFrame);
    double worst = cpuMs() - begin;
    frames = 1;
    bool last = false;
    while (frames < kMostFrames) {
        const bool wasWhole = whole();
        begin = cpuMs();
        director->mainLoop(kFrame);
        worst = std::max(worst, cpuMs() - begin);
        ++frames;
        if (last) break;
        last = wasWhole;
    }
    return worst;
}

bool gridWhole(NodeGameLessonCharaList* list) {
    return list->listContainer && static_cast<int>(list->listContainer->getChildrenCount()) == kCards;
}

void makeWholeGrid(NodeGameLessonCharaList* list) {
    for (int i = 0; i < kCards; ++i) list->buttonAt(i);
}

void report(benchmark::State& state, double worst, double whole, int frames, const std::string& what) {
    state.counters["worst_frame_ms"] = worst;
    state.counters["whole_frame_ms"] = whole;
    state.counters["worst_over_whole"] = whole > 0 ? worst / whole : 0.0;
    state.counters["frames"] = frames;
    state.SetLabel(what);
}

// A card list of the mode added to a fresh scene (its entry builds the grid); `whole` also makes
// every button in the entry's frame.
template <typename Make>
NodeGameLessonCharaList* enterList(Make&& make, bool whole, double& worst, int& frames) {
    Base* owner = freshScene();
    NodeGameLessonCharaList* list = nullptr;
    worst = worstFrame(
        [&] {
            list = make(owner);
            owner->addChild(list, 1);
            if (whole) makeWholeGrid(list);
        },
        [&] { return gridWhole(list); }, frames);
    return list;
}

NodeGameLessonCharaList* memberList(Base* owner) {
    DataUser::getInstance()->lessonListMode = 6;
    DataUser::getInstance()->setJoinUserCharaData();
    return NodeGameLessonCharaList::createWithParent(owner);
}

NodeGameLessonCharaList* exchangeList(Base* owner) {
    DataUser::getInstance()->exchangeTargetCharaId = kWanted;
    return NodeGameExchangeCharaList::createWithParent(owner);
}

void BM_LessonListEntry(benchmark::State& state) {
    preparePlayer();
    double worst = 0, whole = 0;
    int frames = 0, wholeFrames = 0;
    for (auto _ : state) {
        NodeGameLessonCharaList* list = enterList(memberList, false, worst, frames);
        if (!gridWhole(list)) workdone::fail(state, "the grid was not made whole");
        enterList(memberList, true, whole, wholeFrames);
    }
    report(state, worst, whole, frames, std::to_string(kCards) + " cards: the lesson list's entry and its frames");
}

void BM_LessonListAfterTeamChange(benchmark::State& state) {
    preparePlayer();
    double worst = 0, whole = 0, entry = 0;
    int frames = 0, wholeFrames = 0, entryFrames = 0;
    DataUser* user = DataUser::getInstance();
    int turn = 0;
    for (auto _ : state) {
        for (bool makeWhole : {false, true}) {
            NodeGameLessonCharaList* list = enterList(memberList, false, entry, entryFrames);
            Record team = user->userParty_get(1);
            team["CHARA_ID_2"] = 2 + (turn++ % 50);  // a member changed: the list is read again
            user->userParty_update(team);
            const double frame = worstFrame(
                [&] {
                    list->updateList();
                    if (makeWhole) makeWholeGrid(list);
                },
                [&] { return gridWhole(list); }, makeWhole ? wholeFrames : frames);
            (makeWhole ? whole : worst) = frame;
            if (!gridWhole(list)) workdone::fail(state, "the grid was not made whole");
        }
    }
    report(state, worst, whole, frames, std::to_string(kCards) + " cards: the lesson list rebuilt after a team change");
}

void BM_ExchangeListEntry(benchmark::State& state) {
    preparePlayer();
    double worst = 0, whole = 0;
    int frames = 0, wholeFrames = 0;
    for (auto _ : state) {
        NodeGameLessonCharaList* list = enterList(exchangeList, false, worst, frames);
        if (!gridWhole(list)) workdone::fail(state, "the grid was not made whole");
        if (list->shownCards.empty()) workdone::fail(state, "no UR card shown");
        enterList(exchangeList, true, whole, wholeFrames);
    }
    report(state, worst, whole, frames, std::to_string(kCards) + " cards: the card exchange's list, entry and frames");
}

RecordList friends(int n) {
    RecordList list;
    for (int i = 0; i < n; ++i) {
        Record r;
        r["USER_ID"] = std::to_string(100000 + i);
        r["USER_NAME"] = "friend" + std::to_string(i);
        r["USER_RANK"] = std::to_string(1 + i % 90);
        r["LEADER_CHARA_ID"] = std::to_string(1 + i % 40);
        r["LEADER_CHARA_LV"] = "10";
        r["LEADER_CHARA_STATUS"] = "0";
        for (const char* key : {"LEADER_CHARA_LIFE", "LEADER_CHARA_VOCAL", "LEADER_CHARA_PERFORM", "LEADER_CHARA_VISUAL"})
            r[key] = std::to_string((i * 37) % 500);
        r["LEADER_CHARA_TOTAL"] = (i * 111) % 1500;
        r["USER_INFO_UPDATE_DATE"] = "2024-04-01 10:00:00";
        r["USER_INFO_UPDATE_TIME_STAMP"] = static_cast<int>(kNow - (i * 977) % 200000);
        list.push_back(r);
    }
    return list;
}

// The friend list's arrival; `whole` makes every row in its frame (the rows the view's scroll to
// the bottom asks for, as the layout made them all before).
double friendArrival(bool whole, int& frames, size_t& rows) {
    Base* layer = freshScene();
    DataServer::getInstance()->friendList = friends(kFriends);
    NodeGameFriendList* panel = NodeGameFriendList::createWithParent(layer);
    layer->addChild(panel, 1);
    auto layoutRows = [panel] {
        engine::Node* layout = panel->listLayout();
        return layout ? layout->getChildrenCount() : size_t(0);
    };
    const double worst = worstFrame(
        [&] {
            panel->eventFromView("onGetFriendListComplete", nullptr);
            if (!whole) return;
            // Every row made at once: the sort's rebuild with the fill run to its end here.
            while (layoutRows() < size_t(kFriends) && panel->isScheduled("friendRowFill"))
                engine::Director::getInstance()->getScheduler()->update(0.0f);
        },
        [&] { return layoutRows() == size_t(kFriends); }, frames);
    rows = layoutRows();
    return worst;
}

void BM_FriendListArrival(benchmark::State& state) {
    preparePlayer();
    double worst = 0, whole = 0;
    int frames = 0, wholeFrames = 0;
    size_t rows = 0, wholeRows = 0;
    for (auto _ : state) {
        worst = friendArrival(false, frames, rows);
        whole = friendArrival(true, wholeFrames, wholeRows);
    }
    if (rows != size_t(kFriends) || wholeRows != size_t(kFriends)) workdone::fail(state, "friend rows missing");
    report(state, worst, whole, frames, std::to_string(kFriends) + " friends: the friend list's arrival and its frames");
    engine::Director::getInstance()->reset();
}

}  // namespace

BENCHMARK(BM_LessonListEntry)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LessonListAfterTeamChange)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExchangeListEntry)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FriendListArrival)->Unit(benchmark::kMillisecond)->Iterations(3);
