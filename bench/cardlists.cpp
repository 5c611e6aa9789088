// The worst frame of the long lists at a year-old player's sizes, each list in a running scene
// with the frames that follow it until it shows what the player waits for:
//   - the lesson card list (member-list mode) over 990 cards: its entry until every card of the
//     view has its button, then a scroll from one end of the grid to the other (the grid dragged
//     60 points a frame) until its last column shows; and its rebuild after a team change
//     (updateList, the cards read again from the database) until the view is whole again;
//   - the card exchange's material list over the same 990 cards: its entry and its scroll;
//   - the friend list's arrival with 200 friends, until every row is made.
// Each figure is the largest main-thread CPU time of one frame (the event that builds the list
// counts to its frame), "worst_frame_ms" (goal 16.7) and "scroll_worst_frame_ms", with their
// ratios "worst_over_whole" and "scroll_worst_over_whole" against a baseline measured in the same
// run: the same list made whole in that one frame (every button or row made at once, as the lists
// did before they made their cells near the view). Each run checks its work: the view's cards
// all have their buttons, a scroll showed every card of the list on its way, the rows are made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <set>
#include <string>

#include "BenchPlayer.h"
#include "BenchRows.h"
#include "BenchTables.h"
#include "CardGrid.h"
#include "FrameCpu.h"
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
#include "platform/ScrollView.h"
#include "platform/Widget.h"
#include "scenes/exchange/NodeGameExchangeCharaList.h"
#include "scenes/friend/FriendRows.h"
#include "scenes/friend/NodeGameFriendList.h"
#include "scenes/lesson/NodeGameLessonCharaList.h"
#include "widgets/NodeCommonCharaButton.h"

namespace {

using records::intOf;

constexpr int kCards = 990;
constexpr int kFriends = 200;
constexpr int kWanted = 900;  // the exchange's wanted card, six materials
constexpr time_t kNow = 1715275800;
constexpr float kDragPerFrame = 60.0f;  // a scroll's drag, points a frame
constexpr int kMostScrollFrames = 2000;

// Master cards 1 to 40 (every fourth a UR one) and the wanted card; 990 cards in the player
// database, every other one of a UR card.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("cardlists", kNow, true);
    const BenchTables table(dir);
    for (int n = 1; n <= 40; ++n)
        benchpng::writePngHeader(dir + "/resource/image/chara/icon/icon_chara" + std::to_string(n) + "_1.png", 196, 196);
    benchpng::writeCardIconFramesAndFont(dir);
    table("master_chara.json",
          benchrows::cardRows(kWanted, [](int n) { return "\"SKILL_ID\":1,\"SKILL_SUB_ID\":" + std::to_string(n); }));
    table("master_user_rank.json", BenchTables::userRankRows());
    table("master_rare.json", benchrows::rareRows());
    table("master_first_members.json", "{\"CHARA_ID\":1}");
    table("master_captain_skill1.json", "{\"SKILL_ID\":1,\"NAME\":\"lead\",\"DETAIL\":\"all up\"}");

    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->isTutorialEnd = true;
    benchrows::writeCardBox(
        kCards, [](int i) { return i % 2 == 0; }, [](Record& card, int i) { card["FAVORITE"] = i % 20 == 0 ? 1 : 0; });
    // The exchange's logs go nowhere: its client fails them on its worker.
    Manager::setEnvHostsOverride("http://127.0.0.1:9", "http://127.0.0.1:9/res/", "http://127.0.0.1:9/web");
}

// The cards of the columns the view shows, and how many of them have their button placed; the
// tags of those go into seen when given.
struct ViewCards {
    int cards = 0;
    int placed = 0;
    bool whole() const { return cards > 0 && placed == cards; }
};

ViewCards viewCards(NodeGameLessonCharaList* list, std::set<int>* seen = nullptr) {
    ViewCards view;
    if (!list || !list->listView || !list->listContainer) return view;
    const float left = -list->listView->getInnerContainerPosition().x;
    const int first = static_cast<int>(left / list->cellWidth);
    const int end = static_cast<int>((left + list->viewWidth + list->cellWidth - 1.0f) / list->cellWidth);
    const int shown = static_cast<int>(list->shownCards.size());
    for (int slot = first * list->rowsPerColumn; slot < std::min(shown, end * list->rowsPerColumn); ++slot) {
        const int tag = intOf(list->shownCards[static_cast<size_t>(slot)], "_TARGET_INDEX");
        ++view.cards;
        engine::Node* button = list->listContainer->getChildByTag(tag);
        if (!button || button->getPositionY() == NodeGameLessonCharaList::kHiddenY) continue;
        ++view.placed;
        if (seen) seen->insert(tag);
    }
    return view;
}

// The worst frame of a step until the list's view is whole; fails the run when it never is.
template <typename Start>
double untilViewWhole(benchmark::State& state, NodeGameLessonCharaList*& list, Start&& start, int& frames) {
    bool finished = false;
    const double worst = framecpu::worstFrame(start, [&] { return viewCards(list).whole(); }, frames, finished);
    if (!finished) workdone::fail(state, "the view's cards did not all get their buttons");
    return worst;
}

// A card list of the mode added to a fresh scene (its entry builds the grid), until its view is
// whole; `whole` also makes every button in the entry's frame.
template <typename Make>
NodeGameLessonCharaList* enterList(benchmark::State& state, Make&& make, bool whole, double& worst, int& frames) {
    Base* owner = benchplayer::freshRunningBase();
    NodeGameLessonCharaList* list = nullptr;
    worst = untilViewWhole(
        state, list,
        [&] {
            list = make(owner);
            owner->addChild(list, 1);
            if (whole) cardgrid::makeEveryButton(list);
        },
        frames);
    return list;
}

// The grid dragged from its left end to its right one, kDragPerFrame a frame: the worst frame,
// the frames, every card seen placed in the view on the way, and the most buttons that stood.
struct Scroll {
    double worst = 0;
    int frames = 0;
    size_t seen = 0;
    size_t mostButtons = 0;
};

Scroll scrollEndToEnd(NodeGameLessonCharaList* list) {
    Scroll scroll;
    engine::Director* director = engine::Director::getInstance();
    engine::ui::ScrollView* view = list->listView;
    view->jumpToLeft();
    director->mainLoop(framecpu::kFrame);
    std::set<int> seen;
    viewCards(list, &seen);
    const float end = -list->scrollableWidth();
    while (scroll.frames < kMostScrollFrames) {
        const engine::Vec2 at = view->getInnerContainerPosition();
        const bool atEnd = at.x <= end;
        const double begin = framecpu::threadCpuMs();
        view->setInnerContainerPosition(engine::Vec2(std::max(end, at.x - kDragPerFrame), at.y));
        director->mainLoop(framecpu::kFrame);
        scroll.worst = std::max(scroll.worst, framecpu::threadCpuMs() - begin);
        ++scroll.frames;
        viewCards(list, &seen);
        scroll.mostButtons = std::max(scroll.mostButtons, size_t(list->listContainer->getChildrenCount()));
        if (atEnd) break;
    }
    scroll.seen = seen.size();
    return scroll;
}

void report(benchmark::State& state, double worst, double whole, int frames, const std::string& what) {
    state.counters["worst_frame_ms"] = worst;
    state.counters["whole_frame_ms"] = whole;
    state.counters["worst_over_whole"] = whole > 0 ? worst / whole : 0.0;
    state.counters["frames"] = frames;
    state.SetLabel(what);
}

void reportScroll(benchmark::State& state, const Scroll& scroll, double whole, size_t shown) {
    workdone::expect(state, double(scroll.seen), "cards shown in the view on the scroll", double(shown));
    state.counters["scroll_worst_frame_ms"] = scroll.worst;
    state.counters["scroll_worst_over_whole"] = whole > 0 ? scroll.worst / whole : 0.0;
    state.counters["scroll_frames"] = scroll.frames;
    state.counters["scroll_most_buttons"] = double(scroll.mostButtons);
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

// A list's entry and its scroll end to end, against the list made whole in its entry's frame.
template <typename Make>
void entryAndScroll(benchmark::State& state, Make&& make, const std::string& what) {
    preparePlayer();
    double worst = 0, whole = 0;
    int frames = 0, wholeFrames = 0;
    Scroll scroll;
    size_t shown = 0;
    for (auto _ : state) {
        NodeGameLessonCharaList* list = enterList(state, make, false, worst, frames);
        shown = list->shownCards.size();
        scroll = scrollEndToEnd(list);
        enterList(state, make, true, whole, wholeFrames);
    }
    workdone::expect(state, double(shown), "cards shown by the list");
    reportScroll(state, scroll, whole, shown);
    report(state, worst, whole, frames, what);
}

void BM_LessonListEntry(benchmark::State& state) {
    entryAndScroll(state, memberList, std::to_string(kCards) + " cards: the lesson list's entry and a scroll end to end");
}

void BM_LessonListAfterTeamChange(benchmark::State& state) {
    preparePlayer();
    double worst = 0, whole = 0, entry = 0;
    int frames = 0, wholeFrames = 0, entryFrames = 0;
    DataUser* user = DataUser::getInstance();
    int turn = 0;
    for (auto _ : state) {
        for (bool makeWhole : {false, true}) {
            NodeGameLessonCharaList* list = enterList(state, memberList, false, entry, entryFrames);
            Record team = user->userParty_get(1);
            team["CHARA_ID_2"] = 2 + (turn++ % 50);  // a member changed: the list is read again
            user->userParty_update(team);
            engine::Node* before = list->listContainer;
            const double frame = untilViewWhole(
                state, list,
                [&] {
                    list->updateList();
                    if (makeWhole) cardgrid::makeEveryButton(list);
                },
                makeWhole ? wholeFrames : frames);
            (makeWhole ? whole : worst) = frame;
            if (list->listContainer == before) workdone::fail(state, "the grid was not rebuilt");
        }
    }
    report(state, worst, whole, frames, std::to_string(kCards) + " cards: the lesson list rebuilt after a team change");
}

void BM_ExchangeListEntry(benchmark::State& state) {
    entryAndScroll(state, exchangeList,
                   std::to_string(kCards) + " cards: the card exchange's list, entry and a scroll end to end");
}

// The friend list's arrival; `whole` makes every row in its frame (the rows the view's scroll to
// the bottom asks for, as the layout made them all before).
double friendArrival(bool whole, int& frames, size_t& rows) {
    Base* layer = benchplayer::freshRunningBase();
    DataServer::getInstance()->friendList = benchrows::friendRows(kFriends, kNow, 40);
    NodeGameFriendList* panel = NodeGameFriendList::createWithParent(layer);
    layer->addChild(panel, 1);
    auto layoutRows = [panel] {
        engine::Node* layout = panel->listLayout();
        return layout ? layout->getChildrenCount() : size_t(0);
    };
    bool finished = false;
    const double worst = framecpu::worstFrame(
        [&] {
            panel->eventFromView("onGetFriendListComplete", nullptr);
            if (!whole) return;
            // Every row made at once: the sort's rebuild with the fill run to its end here.
            while (layoutRows() < size_t(kFriends) && panel->isScheduled("friendRowFill"))
                engine::Director::getInstance()->getScheduler()->update(0.0f);
        },
        [&] { return layoutRows() == size_t(kFriends); }, frames, finished);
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
