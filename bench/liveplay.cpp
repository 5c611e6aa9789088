// A whole autoplay live on the dense chart of the chart-build benchmark (a 120-s song at 150 BPM,
// 75 bars, with 1,500 taps and multi-tap lanes, 300 three-cell holds and 100 written swipe-chain
// starts): 7,200 frames of 1/60 s in Playing,
//   - on the rules alone (LivePlay with a screen that draws nothing), timing processingUpdate;
//   - through GameLiveScene in the headless engine, timing the whole engine frame
//     (Director::mainLoop: the scene's update, the hit effects' actions, the pool), with every
//     note and trail sprite in its batch. The song's playback time follows the frame clock (the
//     scene's audio answers are replaced, so no cue sheet is needed).
//     The live is charged on the real encrypted player database of a new player (its first
//     playing frame stores the cost; a live whose cost is not stored plays nothing).
// Printed per run: the per-frame mean, 99th percentile and maximum (microseconds), the notes
// handed to a check and the trail pieces stepped; a run that checked no note fails.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>

#include "BenchPlayer.h"
#include "BenchTables.h"
#include "DenseChartRecords.h"
#include "WorkDone.h"
#include "app/SceneRegistry.h"
#include "data/user/DataUser.h"
#include "platform/Engine.h"
#include "scenes/live/GameLiveScene.h"
#include "scenes/live/LiveChart.h"
#include "scenes/live/LivePlay.h"
#include "scenes/live/LiveRules.h"

namespace {

constexpr int kFrames = 7200;
constexpr time_t kNow = 1715275800;

RecordList denseChart() { return densechart::rows(); }
RecordList lanes() { return densechart::laneRows(); }

// Draws nothing; the song plays on the frame clock.
class QuietScreen : public LivePlayScreen {
public:
    int64_t ms = 0;
    void showCombo(int) override {}
    void showScore(int, int, float) override {}
    void showLife(int, float, bool) override {}
    int audioState() override { return 2; }
    int64_t audioTimeMs() override { return ms; }
    void pauseSong() override {}
    void playSe(const std::string&, int) override {}
    void playSimpleSe(const std::string&) override {}
    bool consumeStamina() override { return true; }
    void showSongLabels() override {}
    void endGame(int) override {}
    void startMusic() override {}
    void onResume() override {}
    void showFirstStartNodes() override {}
    void openPopup(const Record&) override {}
    void grantContinueItem() override {}
    void sendEventLater(float, const std::string&) override {}
    void pausePressEffect() override {}
    void createNoteSprite(int, int, bool) override {}
    void placeNoteSprite(int, float, float, float) override {}
    void removeNoteSprite(int) override {}
    void noteHitEffect(int) override {}
    void createTrailSprite(int, bool, int, float) override {}
    void placeTrailSprite(int, bool, float, float, float, float) override {}
    void removeTrailSprite(int, bool) override {}
    void showJudgePicture(int) override {}
    void hideJudgePictures() override {}
    void showTouchParticle(int, float) override {}
    void showLongTapParticle(int) override {}
    void stopLongTapParticle(int) override {}
    void showSkillIcon(int, bool) override {}
    void showSkillIndicator(int, bool) override {}
    void showCutIn(int, bool, const std::vector<CutInPiece>&, std::function<void()>) override {}
    void runStartCaption(bool, std::function<void()>) override {}
    void setAutoLabel(int, bool, const std::vector<std::string>&) override {}
    void runFailedCaption(std::function<void()>) override {}
    void runFullComboCaption(const std::array<float, 3>&, std::function<void()>) override {}
    void runClearCaption(const std::array<float, 3>&, std::function<void()>) override {}
    void showClearParticles() override {}
    void applyAutoplay(bool) override {}
};

struct FrameFigures {
    double mean = 0, p99 = 0, max = 0;
};
FrameFigures figures(std::vector<double> perFrame) {
    std::sort(perFrame.begin(), perFrame.end());
    double sum = 0;
    for (double v : perFrame) sum += v;
    return {sum / double(perFrame.size()), perFrame[size_t(double(perFrame.size()) * 0.99)], perFrame.back()};
}

void BM_AutoplayLiveRules(benchmark::State& state) {
    const RecordList rows = denseChart();
    const RecordList laneRows = lanes();
    std::vector<double> perFrame;
    perFrame.reserve(kFrames);
    long long notes = 0, trail = 0;
    size_t built = 0, pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LiveAutoplayLottery lottery;
        lottery.judgeWindow = {0.033f, 0.066f, 0.1f, 0.15f};
        lottery.swipeJudgeWindow = {0.05f, 0.1f, 0.15f, 0.2f};
        for (auto& r : lottery.laneAutoRatios) r = LiveUnitRules::withTotalLot({{"PERFECT", 90}, {"GREAT", 10}});
        LiveChart chart;
        LiveChartTiming t;
        t.tickSeconds = LiveSetupRules::tickSecondsFor(150.0f);
        t.travelTime = LiveSetupRules::travelTimeFor(0.5f);
        t.autoSwipeWindow = 0.1f;
        chart.build(rows, laneRows, t, [&lottery](int lane, bool swipe) { return lottery.draw(lane, swipe); });
        built = chart.noteList.size();
        pieces = chart.trailList.size();
        QuietScreen screen;
        LivePlay play(&screen);
        play.bindChart(&chart);
        play.setLaneTable(laneRows);
        play.judgeWindow = lottery.judgeWindow;
        play.swipeJudgeWindow = lottery.swipeJudgeWindow;
        play.travelTime = t.travelTime;
        play.score.judgeRate = {1.0f, 0.8f, 0.5f, 0.2f, 0.0f};
        play.score.noteBaseScore = 100.0f;
        play.score.life = play.score.lifeMax = 100;
        play.isAutoplay = true;
        play.liveState = LiveState::Playing;
        perFrame.clear();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            play.processingUpdate(1.0f / 60.0f);
            perFrame.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            screen.ms = int64_t(f + 1) * 1000 / 60;
        }
        notes = play.notesChecked;
        trail = play.trailStepped;
    }
    workdone::expect(state, double(notes), "notes checked");
    workdone::expect(state, double(trail), "trail pieces stepped");
    const FrameFigures f = figures(perFrame);
    state.counters["frames"] = double(kFrames);
    state.counters["notes_built"] = double(built);
    state.counters["trail_built"] = double(pieces);
    state.counters["notes_checked"] = double(notes);
    state.counters["trail_stepped"] = double(trail);
    state.counters["mean_us"] = f.mean;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
}
BENCHMARK(BM_AutoplayLiveRules)->Unit(benchmark::kMillisecond)->Iterations(3);

// A new player on the real encrypted database, made once: what the live's first playing frame
// charges.
void preparePlayer() {
    static bool done = false;
    if (done) return;
    done = true;
    const std::string dir = benchplayer::freshPlayer("liveplay", kNow);
    BenchTables(dir).groupRankAndFirstCard();
    DataUser* user = DataUser::getInstance();
    if (!user->sqliteCreateNewPlayerTables(static_cast<int>(kNow))) std::abort();
    user->setUserStatus();
    user->isTutorialEnd = true;
}

// The live scene set up by hand for the dense chart (no master tables; the player database of
// preparePlayer).
class BenchLive : public GameLiveScene {
public:
    static BenchLive* create() {
        auto* live = new BenchLive();
        if (!live->init()) {
            delete live;
            return nullptr;
        }
        live->autorelease();
        return live;
    }
    void onEnter() override {
        Base::onEnter();  // the live's own set-up reads master and player data; done by hand here
        auto* texture = new engine::Texture2D("bench", "bench", 64, 64, true);
        texture->autorelease();
        for (int i = 0; i < 13; ++i) {
            const std::string name = "bench_node_" + std::to_string(i);
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, 64, 64)), name);
            noteFrameNames.push_back(name);
        }
        noteBatch = engine::SpriteBatchNode::createWithTexture(texture, 1024);
        trailBatch = engine::SpriteBatchNode::createWithTexture(texture, 1024);
        diagonalTrailBatch = engine::SpriteBatchNode::createWithTexture(texture, 1024);
        addChild(trailBatch, 5);
        addChild(diagonalTrailBatch, 5);
        addChild(noteBatch, 5);
        judgeWindow = {0.033f, 0.066f, 0.1f, 0.15f};
        swipeJudgeWindow = {0.05f, 0.1f, 0.15f, 0.2f};
        for (auto& r : laneAutoRatios) r = LiveUnitRules::withTotalLot({{"PERFECT", 90}, {"GREAT", 10}});
        tickSeconds = LiveSetupRules::tickSecondsFor(150.0f);
        travelTime = LiveSetupRules::travelTimeFor(0.5f);
        LiveChartTiming t;
        t.tickSeconds = tickSeconds;
        t.travelTime = travelTime;
        t.visibleHeight = visibleSize.height;
        t.autoSwipeWindow = swipeJudgeWindow[1];
        const RecordList laneRows = lanes();
        chart.build(denseChart(), laneRows, t, [this](int lane, bool swipe) { return lotNodeJudge(lane, swipe); });
        judgeRate = {1.0f, 0.8f, 0.5f, 0.2f, 0.0f};
        noteBaseScore = 100.0f;
        life = lifeMax = 100;
        partySkill = new PartySkill();
        bindPlay(laneRows);
        isAutoplay = true;
        liveState = LiveState::Playing;
        scheduleUpdate();
    }
    int audioState() override { return 2; }
    int64_t audioTimeMs() override { return ms; }
    int64_t ms = 0;
};

void BM_AutoplayLiveScene(benchmark::State& state) {
    preparePlayer();
    auto* director = engine::Director::getInstance();
    std::vector<double> perFrame;
    perFrame.reserve(kFrames);
    long long notes = 0, trail = 0;
    for (auto _ : state) {
        state.PauseTiming();
        director->reset();
        BenchLive* live = BenchLive::create();
        director->runWithScene(SceneRegistry::wrap(live));
        director->mainLoop(1.0f / 60.0f);  // enters the scene (the set-up and chart build)
        perFrame.clear();
        state.ResumeTiming();
        for (int f = 0; f < kFrames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            director->mainLoop(1.0f / 60.0f);
            perFrame.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
            live->ms = int64_t(f + 1) * 1000 / 60;
        }
        state.PauseTiming();
        notes = live->play.notesChecked;
        trail = live->play.trailStepped;
        director->reset();
        state.ResumeTiming();
    }
    workdone::expect(state, double(notes), "notes checked");
    workdone::expect(state, double(trail), "trail pieces stepped");
    const FrameFigures f = figures(perFrame);
    state.counters["frames"] = double(kFrames);
    state.counters["notes_checked"] = double(notes);
    state.counters["trail_stepped"] = double(trail);
    state.counters["mean_us"] = f.mean;
    state.counters["p99_us"] = f.p99;
    state.counters["max_us"] = f.max;
}
BENCHMARK(BM_AutoplayLiveScene)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
