// LiveReports: everything that reaches the live scene from outside its frame, as one plain class:
// the pop-ups' buttons (pause, give-up, continue, diamond shortage and shop, tutorial end, check
// play, load error, the chart-check tool's pop-ups), the application's life-cycle events, and the
// completions of the reports sent after the live with the bookkeeping that follows them (event
// point totals and personal rewards, the exchange totals, the coop battle history and the coop
// team message).
//
// The scene owns one, binds its state values to it and hands every event name to
// eventFromView(); what the events ask of the world goes through LiveEventScreen.
//
// The report chain does not wait for ever: the exchange statuses 300 and 301 are answered like
// the plain completion, and a refusal that shows a pop-up and sends no event (exchange 400 and
// 401, user info "12302", profile "12502") is answered by the pop-up's OK, which sends the empty
// event name: in Waiting, while one of those reports is out, the chain goes on without it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"
#include "scenes/live/LiveBpmInput.h"
#include "scenes/live/LiveEventScreen.h"
#include "scenes/live/LiveSettlement.h"

class LiveReports {
public:
    using Flow = LiveFlow;
    static constexpr int kContinueCandy = 20;
    static constexpr float kCoopMessageDelay = 0.5f;

    LiveReports();
    ~LiveReports();
    LiveReports(const LiveReports&) = delete;
    LiveReports& operator=(const LiveReports&) = delete;

    // flags: the report flags and bodies of the chain (the scene's members).
    void bind(LiveEventScreen* screen, Flow flow, LiveReportFlags* flags);

    // Does the work of the event; answers false for a name that is none of the live's.
    bool eventFromView(const std::string& name);

    // ---- the report completions' steps ----
    // Score event (team false) or team score event (team true): the points' item rewards and the
    // event history stored, then the chain goes on; not stored, the save-failure notice, whose
    // button stores the same points again.
    void eventPointStep(bool team);
    // serverTotalOnly: the "…Complete20x" form (both totals are the server's).
    void exchangeStep(bool serverTotalOnly);
    void coopStep();
    // The empty event name: answers whether it let the chain go on past a refused report.
    bool answerRefusal();

    // ---- the coop team message ----
    // The fields "s", "tm", "t", "u", "ut", "h", "m", "lc", "ls" of a kind-11 message for the
    // coop report's reply.
    RecordList coopMessageFields(const Record& reply) const;
    std::string coopMessageText(const Record& reply) const;

    // The chart-check tool's BPM input, start and pause ("onCloseBpmInput" comes here).
    LiveBpmInput bpmInput;

    // The live's song row (its "TITLE" goes into the coop team message); not owned.
    const Record* musicRecord = nullptr;

private:
    void setState(int state);
    int state() const { return flow_.liveState ? *flow_.liveState : 0; }
    void continueLive(bool paid);
    void stopAudioAndGo(int scene);
    // The coop battle row of the score report's reply: false when it was not stored.
    bool updateBattleHistory(const Record& reply);
    void storeEventPoints(bool team, int eventId, int before, int total);
    // Writes of a reply that were not stored: the status members read back, one log line naming
    // `what`, and the save-failure notice whose button runs again() (never after the live has
    // gone). False when no screen runs to show it (the caller then goes on).
    bool noticeStoreAgain(const char* what, std::function<void()> again);

    LiveEventScreen* screen_ = nullptr;
    Flow flow_;
    LiveReportFlags* flags_ = nullptr;
    LiveReportFlags ownFlags_;
    // Cleared when the object goes: a late completion of the board write does nothing then.
    std::shared_ptr<bool> alive_;
};
