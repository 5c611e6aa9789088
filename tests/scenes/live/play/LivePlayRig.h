// A live played on its rules alone: LivePlay with a recording screen, a chart built from rows,
// scripted touches and a playback time the test moves. The recorder logs every screen call as
// text, keeps the captions' end calls and fires them after their durations of frame time, and
// answers the song's status and time from its own fields.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/live/LiveChart.h"
#include "scenes/live/LivePlay.h"
#include "scenes/live/LiveRules.h"
#include "scenes/live/LiveSkill.h"

namespace liveplay {

// Calls run both ways: LivePlay reports through these overrides, and the recorder calls back
// through play, which Rig sets and which may be null. Log entries are plain words and numbers, so
// tests match on their exact text.
class Recorder : public LivePlayScreen {
public:
    LivePlay* play = nullptr;
    std::vector<std::string> log;
    std::vector<Record> popups;
    // Becomes 1 in pauseSong and 2 in startMusic and onResume; tick() advances the playback time
    // at 2 alone.
    int audioStatus = 0;      // 2 once the song plays
    bool costStored = true;   // what consumeStamina answers
    int64_t audioMs = 0;      // the playback time; advanced by the frames while playing
    bool audioRuns = true;    // the playback time follows the frames
    int endGameCalls = 0;
    int sprites = 0;          // note sprites alive
    int trailSprites = 0;
    int hitEffects = 0;
    struct Timer {
        double at;
        std::function<void()> fn;
    };
    double now = 0.0;
    std::vector<Timer> timers;

    // The deadline lies a microsecond early, so that small rounding errors in the summed frame
    // times do not delay a callback by a whole frame.
    void after(double seconds, std::function<void()> fn) { timers.push_back({now + seconds - 1e-6, std::move(fn)}); }
    void tick(float dt) {
        now += dt;
        // Rounded to whole milliseconds in each frame: 1/60 s gives 16.67 + 0.5, cut to 17. Sixty
        // frames therefore move the song by 1020 ms while now grows by 1 s, which matters when a
        // test aims at a judge window.
        if (audioStatus == 2 && audioRuns) audioMs += int64_t(double(dt) * 1000.0 + 0.5);
        // Due timers fire in the order they were added, not by deadline. The index stays put after
        // an erase because the next timer moves into that slot.
        for (size_t i = 0; i < timers.size();) {
            if (timers[i].at <= now) {
                // The function is moved out and its timer erased before the call, since the
                // callback may add timers through after() and so move the vector's storage.
                auto fn = std::move(timers[i].fn);
                timers.erase(timers.begin() + std::ptrdiff_t(i));
                fn();
            } else {
                ++i;
            }
        }
    }
    // Matches by prefix, so a short one gathers several entries: "icon 1" counts both "icon 1 on"
    // and "icon 1 off", and "startCaption" also counts "startCaption first".
    int count(const std::string& prefix) const {
        return int(std::count_if(log.begin(), log.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    void rec(std::string s) { log.push_back(std::move(s)); }

    // Combo, score and life displays leave no trace in the log; check those values on the play
    // itself.
    void showCombo(int) override {}
    void showScore(int, int, float) override {}
    void showLife(int, float, bool) override {}
    int audioState() override { return audioStatus; }
    int64_t audioTimeMs() override { return audioMs; }
    void pauseSong() override { rec("pauseSong"); audioStatus = 1; }
    void playSe(const std::string& cue, int priority) override { rec("se " + cue + " " + std::to_string(priority)); }
    void playSimpleSe(const std::string& name) override { rec("simple " + name); }
    bool consumeStamina() override {
        rec("consumeStamina");
        return costStored;
    }
    void showSongLabels() override { rec("songLabels"); }
    // The play gets endGameState() within this same call, with no closing transition in between.
    void endGame(int) override {
        ++endGameCalls;
        rec("endGame");
        if (play) play->endGameState();
    }
    void startMusic() override {
        rec("startMusic");
        audioStatus = 2;
        audioMs = 0;
    }
    // Leaves audioMs alone, so the song goes on from where the pause stopped it, whereas
    // startMusic goes back to 0. AudioResync is passed within this call, so no frame runs in that
    // state.
    void onResume() override {
        rec("onResume");
        audioStatus = 2;
        if (play) {
            play->liveState = LiveState::AudioResync;
            // The resync state of the scene: back to the state the pause left as soon as it plays.
            play->liveState = play->resumeState;
        }
    }
    void showFirstStartNodes() override { rec("firstStartNodes"); }
    void openPopup(const Record& d) override {
        popups.push_back(d);
        rec("popup " + std::to_string(d.at("type").asInt()));
    }
    void grantContinueItem() override { rec("grantContinueItem"); }
    // Logs "later" on the request and "event" when the time is up. Just "onResume" is handed to
    // the play; other events end in the log. The name is captured by value because the reference
    // would be gone by then.
    void sendEventLater(float seconds, const std::string& event) override {
        rec("later " + event);
        after(seconds, [this, event]() {
            rec("event " + event);
            if (play && event == "onResume") play->onResumeEvent();
        });
    }
    void pausePressEffect() override { rec("pausePress"); }
    void createNoteSprite(int tag, int picture, bool visible) override {
        ++sprites;
        rec("note+ " + std::to_string(tag) + " " + std::to_string(picture) + (visible ? "" : " hidden"));
    }
    // Keeps the latest placement alone and logs nothing, so read these fields before another note
    // is placed.
    void placeNoteSprite(int tag, float x, float y, float scale) override {
        lastPlaced = tag;
        lastX = x;
        lastY = y;
        lastScale = scale;
    }
    void removeNoteSprite(int tag) override {
        --sprites;
        rec("note- " + std::to_string(tag));
    }
    // A hit takes the note off the count just as removeNoteSprite does. A note should leave by one
    // of the two ways, or sprites no longer matches what is alive.
    void noteHitEffect(int tag) override {
        --sprites;
        ++hitEffects;
        rec("hit " + std::to_string(tag));
    }
    void createTrailSprite(int, bool, int, float) override { ++trailSprites; }
    void placeTrailSprite(int, bool, float, float, float, float) override {}
    void removeTrailSprite(int, bool) override { --trailSprites; }
    void showJudgePicture(int judge) override { rec("judge " + std::to_string(judge)); }
    void hideJudgePictures() override { rec("judgeHide"); }
    void showTouchParticle(int slot, float rate) override {
        rec("particle " + std::to_string(slot));
        lastRate = rate;
    }
    void showLongTapParticle(int slot) override { rec("long+ " + std::to_string(slot)); }
    void stopLongTapParticle(int slot) override { rec("long- " + std::to_string(slot)); }
    void showSkillIcon(int member, bool visible) override {
        rec("icon " + std::to_string(member) + (visible ? " on" : " off"));
    }
    void showSkillIndicator(int index, bool visible) override {
        rec("indicator " + std::to_string(index) + (visible ? " on" : " off"));
    }
    // The end call comes after 1.7 s, which is 102 frames of 1/60 s. The log holds the number of
    // pieces, and the pieces themselves stay in lastPieces.
    void showCutIn(int member, bool left, const std::vector<CutInPiece>& pieces, std::function<void()> done) override {
        rec("cutin " + std::to_string(member) + (left ? " left " : " right ") + std::to_string(pieces.size()));
        lastPieces = pieces;
        after(1.7, std::move(done));
    }
    void runStartCaption(bool first, std::function<void()> done) override {
        rec(first ? "startCaption first" : "startCaption");
        after(1.7, std::move(done));
    }
    void setAutoLabel(int lane, bool on, const std::vector<std::string>& texts) override {
        rec("autoLabel " + std::to_string(lane) + (on ? " on" : " off"));
        // The lane must be 0 to 6, as the index into the seven entries is not checked.
        labelTexts[size_t(lane)] = texts;
    }
    // The three closing captions differ in length: 2.25 s or 135 frames here, 1.7 s or 102 for the
    // full combo, 2.5 s or 150 for the clear.
    void runFailedCaption(std::function<void()> done) override {
        rec("failedCaption");
        after(2.25, std::move(done));
    }
    void runFullComboCaption(const std::array<float, 3>&, std::function<void()> done) override {
        rec("fullComboCaption");
        after(1.7, std::move(done));
    }
    void runClearCaption(const std::array<float, 3>&, std::function<void()> done) override {
        rec("clearCaption");
        after(2.5, std::move(done));
    }
    void showClearParticles() override { rec("clearParticles"); }
    void applyAutoplay(bool on) override { rec(on ? "autoplay on" : "autoplay off"); }

    int lastPlaced = 0;
    float lastX = 0, lastY = 0, lastScale = 0, lastRate = 0;
    std::vector<CutInPiece> lastPieces;
    std::array<std::vector<std::string>, 7> labelTexts;
};

// One chart row: cells by lane ("" for empty).
inline Record row(int tick, std::array<const char*, 7> cells) {
    // A bar has 48 ticks: tick 100 becomes BAR 2, BEAT 4.
    Record r{{"BAR", tick / 48}, {"BEAT", tick % 48}};
    // All seven cells must be set. Entries left out of the array would be null pointers, which
    // std::string cannot be built from.
    for (int lane = 0; lane < 7; ++lane) r["BUTTON" + std::to_string(lane + 1)] = std::string(cells[size_t(lane)]);
    return r;
}
inline Record cell(int tick, int lane, const char* code) {
    std::array<const char*, 7> cells = {"", "", "", "", "", "", ""};
    cells[size_t(lane)] = code;
    return row(tick, cells);
}

// Lanes 150 px apart; lane centre and hit point (118 + 150 lane, 100); notes start at (568, 500).
inline RecordList laneTable(int rows = 7) {
    // PERFECT_Y is measured from the top: with the visible height of 640 that build() passes, 540
    // becomes the hit height 100 of kLaneY. Fewer rows give a table that lacks the last lanes.
    RecordList lanes;
    for (int lane = 0; lane < rows; ++lane)
        lanes.push_back({{"START_X", 568}, {"START_Y", 500}, {"PERFECT_X", 118 + 150 * lane}, {"PERFECT_Y", 540},
                         {"BUTTON_CENTER_X", 118 + 150 * lane}, {"BUTTON_CENTER_Y", 540}});
    return lanes;
}
// Lane 3 lies at 118 + 450 = 568, the same x the notes start from, so its notes fall straight
// down.
inline float laneX(int lane) { return float(118 + 150 * lane); }
constexpr float kLaneY = 100.0f;
constexpr float kDt = 1.0f / 60.0f;

// The rig: the rules of one live at 120 BPM (a tick of 1/24 s: tick 24 is 1.0 s),
// travel 0.5 s, windows 0.033 / 0.066 / 0.1 / 0.15 (swipes 0.05 / 0.1 / 0.15 / 0.2), a noteBaseScore
// of 100 and judge rates 1.0, 0.8, 0.5, 0.2, 0.
struct Rig {
    Recorder screen;
    LivePlay play{&screen};
    LiveChart chart;
    LiveAutoplayLottery lottery;
    PartySkill party;
    // Owns the skills while the play holds raw pointers to them; with unique_ptr those stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<CharaSkill>> skills;

    Rig() {
        // From here on the members point at each other (screen to play, play to party and
        // lottery), so a Rig has to stay where it was built.
        screen.play = &play;
        play.partySkill = &party;
        play.judgeWindow = {0.033f, 0.066f, 0.1f, 0.15f};
        play.swipeJudgeWindow = {0.05f, 0.1f, 0.15f, 0.2f};
        // The lottery gets copies of the play's windows. A test that changes a window later has to
        // change both.
        lottery.judgeWindow = play.judgeWindow;
        lottery.swipeJudgeWindow = play.swipeJudgeWindow;
        play.travelTime = 0.5f;
        play.score.judgeRate = {1.0f, 0.8f, 0.5f, 0.2f, 0.0f};
        play.score.noteBaseScore = 100.0f;
        play.score.life = play.score.lifeMax = 100;
        play.touchParticleBase = 50.0f;
        play.laneAutoRatios = &lottery.laneAutoRatios;
        play.setLaneTable(laneTable());
        play.input.reset();
    }
    // Builds the chart (autoplay draws from the lanes' weights; none set: every draw MISS).
    void build(const RecordList& rows, int timingSetting = 0) {
        // The timing is copied from the play here, so change travelTime or the swipe windows
        // before calling build(). The same goes for setWeights, because the draws are handed to
        // the chart build.
        LiveChartTiming t;
        t.tickSeconds = LiveSetupRules::tickSecondsFor(120.0f);
        t.timingOffset = LiveSetupRules::timingOffsetFor(timingSetting);
        t.travelTime = play.travelTime;
        t.visibleHeight = 640.0f;
        t.autoSwipeWindow = play.swipeJudgeWindow[1];
        chart.build(rows, laneTable(), t, [this](int lane, bool swipe) { return lottery.draw(lane, swipe); });
        play.bindChart(&chart);
    }
    void setWeights(Record weights) {
        // Each lane gets the same weights, with their total added by withTotalLot.
        for (auto& r : lottery.laneAutoRatios) r = LiveUnitRules::withTotalLot(weights);
    }
    CharaSkill* addSkill(int kind, Record row, int rarity = 1) {
        auto s = std::make_unique<CharaSkill>();
        s->skillKind = kind;
        // Overwrites an ID given in the row, so skills added here share ID 1.
        row["ID"] = 1;
        s->skillRow = row;
        // A row without PERCENTAGE counts as 100.
        s->percentage = row.count("PERCENTAGE") ? row["PERCENTAGE"].asInt() : 100;
        // The first condition column found decides: a row with both CONDITION_TIME and
        // CONDITION_COMBO gets 0, and a row with none of the three gets 3.
        s->conditionKind = row.count("CONDITION_TIME") ? 0 : row.count("CONDITION_COMBO") ? 1
                         : row.count("CONDITION_PERFECT") ? 2 : 3;
        s->rarity = rarity;
        skills.push_back(std::move(s));
        play.charaSkills.push_back(skills.back().get());
        return skills.back().get();
    }
    // Straight into Playing with the song playing from 0.
    void startPlaying() {
        // Sets the state directly, so neither the start caption nor "startMusic" appears in the
        // log.
        play.liveState = LiveState::Playing;
        play.isFirstStart = false;
        screen.audioStatus = 2;
        screen.audioMs = 0;
    }
    // One frame: the play's state work, then the frame clock (timers, playback time).
    void frame(float dt = kDt) {
        // The play sees the playback time as the previous frame left it: 0 in the first frame
        // after startPlaying, 17 in the second. A caption begun in this update already counts this
        // frame's time.
        play.update(dt);
        screen.tick(dt);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Each call delivers a single touch. Fingers are told apart by id, so two held lanes need two
    // ids, such as press(0, 0) and press(1, 1).
    void down(int id, float x, float y) { play.onTouchesBegan({{id, x, y}}); }
    void moveTo(int id, float x, float y) { play.onTouchesMoved({{id, x, y}}); }
    void up(int id, float x, float y) { play.onTouchesEnded({{id, x, y}}); }
    // A finger down in the lane's centre (lifted by lift()).
    void press(int lane, int id = 0) { down(id, laneX(lane), kLaneY); }
    // Pass the id used in press(); the default 0 fits a single finger.
    void lift(int lane, int id = 0) { up(id, laneX(lane), kLaneY); }
};

}  // namespace liveplay
