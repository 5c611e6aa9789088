/*
 * Turns named events into the live scene's next step: pop-up buttons drive pause, continue and
 * scene changes, and report completions do their bookkeeping before the report chain moves on.
 * eventFromView() picks the branch by name. A report step lowers its pending flag, takes what it
 * needs from the DataServer reply, puts the outcome into DataUser and sets the state to Reporting,
 * which lets the chain continue. If the event points or the coop battle row could not be stored,
 * that state change waits for a retry, provided a notice can be shown. bind() has to run first,
 * because events dereference the screen and flag pointers.
 */
#include "scenes/live/LiveReports.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "app/AppData.h"
#include "app/Manager.h"
#include "app/SceneRegistry.h"
#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "scenes/coop/CoopEventWindow.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/live/LiveRules.h"

using masterquery::floatOf;
using masterquery::intOf;
using masterquery::textOf;

namespace {
double doubleOf(const Record& row, const std::string& key) { return masterquery::cell(row, key).asDouble(); }

}  // namespace

LiveReports::LiveReports() : alive_(std::make_shared<bool>(true)) {}

// Callbacks test the value as well as the pointer: one that has locked the token keeps the bool
// alive past this destructor, and then the false is what tells it that the object is gone.
LiveReports::~LiveReports() { *alive_ = false; }

// The flow is copied, but its pointers still lead to the scene's values, so writes through them
// are seen there. Without a flags argument the object's own set is used, which keeps flags_ usable
// once bound.
void LiveReports::bind(LiveEventScreen* screen, Flow flow, LiveReportFlags* flags) {
    screen_ = screen;
    flow_ = flow;
    flags_ = flags ? flags : &ownFlags_;
    bpmInput.bind(screen, flow);
}

// Does nothing when the flow has no liveState pointer; state() then reads 0.
void LiveReports::setState(int s) {
    if (flow_.liveState) *flow_.liveState = s;
}

void LiveReports::stopAudioAndGo(int scene) {
    screen_->stopAudio();
    screen_->gotoScene(scene);
}

// Brings a failed live back with full life. The free form skips both the balance check and the
// charge.
void LiveReports::continueLive(bool paid) {
    DataUser* user = DataUser::getInstance();
    screen_->playSe("se_btn_positive", 1);
    // Both kinds of candy count towards the price: 12 and 7 make 19, one short of 20, so the shop
    // pop-up opens. Returning here leaves the failure overlay, the life and the state as they
    // were.
    if (paid && user->userCandy + user->userFreeCandy < kContinueCandy) {
        screen_->openToBuyPopup();
        return;
    }
    screen_->removeFailureOverlay();
    if (paid) user->consumeCandy(kContinueCandy, "continue");
    if (flow_.life && flow_.lifeMax) *flow_.life = *flow_.lifeMax;
    screen_->updateLabels();
    // The live does not resume at once: the start animation runs first from frame 0, and
    // resumeState names Playing as the state to take up after it.
    setState(LiveState::StartAnimation);
    if (flow_.resumeState) *flow_.resumeState = LiveState::Playing;
    if (flow_.stateFrame) *flow_.stateFrame = 0;
}

// A recognised name answers true even when its step changed nothing, as with an empty name that
// answerRefusal() leaves alone. False is kept for names that match no branch.
bool LiveReports::eventFromView(const std::string& name) {
    DataUser* user = DataUser::getInstance();
    LiveReportFlags& f = *flags_;
    // ---- sounds of the diamond shop ----
    if (name == "onPlayPositiveSound") {
        screen_->playSe("se_btn_positive", 1);
    } else if (name == "onPlayNegativeSound") {
        screen_->playSe("se_btn_negative", 1);
    // ---- life cycle ----
    } else if (name == "applicationDidEnterBackground") {
        screen_->onPause();
    } else if (name == "applicationWillEnterForeground") {
        // A paused live stays paused until the player answers the pause pop-up.
    // ---- pause and give-up ----
    } else if (name == "onResume") {
        screen_->playSe("se_btn_positive", 1);
        // The start animation begins again from its first frame. Unlike continueLive(), this
        // leaves resumeState as it was.
        if (flow_.stateFrame) *flow_.stateFrame = 0;
        setState(LiveState::StartAnimation);
    } else if (name == "onConfirmFromPause") {
        screen_->playSe("se_btn_negative", 1);
        screen_->showConfirmPopup(0);
    } else if (name == "onPasue") {
        screen_->playSe("se_btn_negative", 1);
        screen_->showPausePopup();
    } else if (name == "exitGame") {
        screen_->playSimpleSe("se_btn_positive");
        screen_->exitToLiveSelect();
    // ---- continue ----
    } else if (name == "onContinue") {
        continueLive(true);
    } else if (name == "onContinueIntutorail") {
        continueLive(false);
    } else if (name == "onConfirmFromContinue") {
        screen_->playSe("se_btn_negative", 1);
        screen_->showConfirmPopup(1);
    } else if (name == "onContinuePop") {
        screen_->playSe("se_btn_negative", 1);
        screen_->showContinuePopup();
    } else if (name == "onToBuyYes") {
        screen_->playSe("se_btn_positive", 1);
    } else if (name == "onToBuyNo") {
        screen_->playSe("se_btn_negative", 1);
        screen_->showConfirmPopup(1);
    } else if (name == "onClosePurchasePopup") {
        screen_->showContinuePopup();
    // ---- tutorial, check play, load error ----
    } else if (name == "onEndTutorial") {
        screen_->playSimpleSe("se_btn_positive");
        stopAudioAndGo(3);
    } else if (name == "onRetryTutorial") {
        screen_->playSe("se_btn_negative", 1);
        screen_->gotoScene(20);
    } else if (name == "onEndCheckPlay") {
        screen_->playSimpleSe("se_btn_positive");
        stopAudioAndGo(234);
    } else if (name == "onRetryCheckPlay") {
        screen_->playSe("se_btn_negative", 1);
        screen_->gotoScene(20);
    } else if (name == "onExitFromCheckPlay") {
        screen_->playSimpleSe("se_btn_negative");
        screen_->stopAudio();
        // The song and difficulty held for the return are put back before the scene change, so
        // whatever gotoScene() starts already finds them selected.
        user->selectedMusicId = user->checkPlayReturnMusicId;
        user->selectedDifficulty = user->checkPlayReturnDifficulty;
        screen_->gotoScene(234);
    } else if (name == "onMusicLoadError") {
        screen_->gotoScene(20);
    // ---- the chart-check tool's pause pop-ups (their yes button has played its sound) ----
    } else if (name == "onReplayFromCheckPlay") {
        stopAudioAndGo(20);
    } else if (name == "onBackFromCheckPlay") {
        screen_->stopAudio();
        user->isBackToMakerList = true;
        screen_->gotoScene(1);
    } else if (name == "onCloseBpmInput") {
        bpmInput.onCloseBpmInput();
    // ---- report completions ----
    } else if (name == "onPostUserInfoComplete") {
        // Each completion has to lower its own flag. answerRefusal() takes the first raised flag
        // for the report that is out, so one left up would later be mistaken for it.
        f.postUserInfoPending = false;
        setState(LiveState::Reporting);
    } else if (name == "onPostScoreComplete") {
        f.postScorePending = false;
        setState(LiveState::Reporting);
    } else if (name == "onPostPartyInfoComplete") {
        f.postPartyInfoPending = false;
        setState(LiveState::Reporting);
    } else if (name == "onPostScoreEventDataComplete") {
        // No setState() here: storeEventPoints() moves the chain on itself and holds it back while
        // a retry is pending.
        eventPointStep(false);
    } else if (name == "onPostExchangeEventDataComplete" || name == "onPostExchangeEventDataComplete300" ||
               name == "onPostExchangeEventDataComplete301") {
        // exchangeStep() fills in result values but does not touch the state, so this branch and
        // the next one set it themselves.
        exchangeStep(false);
        setState(LiveState::Reporting);
    } else if (name == "onPostExchangeEventDataComplete20x") {
        exchangeStep(true);
        setState(LiveState::Reporting);
    } else if (name == "onPostTeamScoreEventDataComplete") {
        eventPointStep(true);
    } else if (name == "onPostUserProfileComplete") {
        f.postUserProfilePending = false;
        setState(LiveState::Reporting);
    } else if (name == "onMigrateUserMusicComplete") {
        f.migrateUserMusicPending = false;
        setState(LiveState::Reporting);
    } else if (name == "onPostCoopEventSendComplete") {
        coopStep();
    } else if (name == "onPostCoopEventSendFaild") {
        // Clears the same values as the last branch of coopStep(), but without looking at a reply.
        user->coopEventSentStatus = 0;
        user->coopEventResultPending = false;
        user->coopEventId = 0;
        f.postCoopEventPending = false;
        setState(LiveState::Reporting);
    } else if (name == "onPostCoopEventMessageComplete") {
        setState(LiveState::Reporting);
    } else if (name.empty()) {
        answerRefusal();
    } else {
        return false;
    }
    return true;
}

// ============================================================================ report steps

void LiveReports::eventPointStep(bool team) {
    LiveReportFlags& f = *flags_;
    const Record& post = team ? f.teamScoreEventPostRecord : f.scoreEventPostRecord;
    if (team)
        f.postTeamScoreEventPending = false;
    else
        f.postScoreEventPending = false;
    DataServer* server = DataServer::getInstance();
    // The total before this live is derived, not read: 120 points sent and a server total of 500
    // give 380.
    const int sent = intOf(post, "EVENT_POINT");
    const int total = intOf(team ? server->getTeamScoreEventData() : server->getScoreEventData(), "totaleventpoint");
    // The figures travel as plain values, so a retry stores exactly these even if DataServer or
    // DataUser holds something else by then.
    storeEventPoints(team, DataUser::getInstance()->liveEventDetailId, total - sent, total);
}

// Grants the item rewards between the two totals and records the new total, then lets the chain go
// on. The history's TEMP_TOTAL_EVENT_POINT is the guard against granting the same stretch twice.
void LiveReports::storeEventPoints(bool team, int eventId, int before, int total) {
    DataUser* user = DataUser::getInstance();
    {
        // The item rewards of the points and the history that counts them: together or not at all.
        userdb::Batch batch;
        Record history = team ? user->userTeamScoreEventHistory_get(eventId) : user->userScoreEventHistory_get(eventId);
        const int known = intOf(history, "TEMP_TOTAL_EVENT_POINT");
        // With before 380 and total 500, a known total of 380 grants the rewards from 380 to 500.
        // If the same reply is handled again, known is 500, 380 is below it, and start and goal
        // both become 500, so no gain is shown.
        if (before < known) {
            // The device counted these points already: nothing is granted twice.
            user->liveResult["startTotalEventPoint"] = total;
            user->liveResult["goalTotalEventPoint"] = total;
        } else {
            if (team)
                user->addTeamScoreEventItemReward(eventId, before, total);
            else
                user->addScoreEventItemReward(eventId, before, total);
            user->liveResult["startTotalEventPoint"] = before;
            user->liveResult["goalTotalEventPoint"] = total;
        }
        // Written in both cases. This is the value that the comparison above reads the next time.
        history["TEMP_TOTAL_EVENT_POINT"] = total;
        history["SYSTEM_ACCESS_TIME"] = int(engine::Clock::now());
        if (team)
            user->userTeamScoreEventHistory_update(history);
        else
            user->userScoreEventHistory_update(history);
        // The server has the points: the notice's button stores the same ones; the chain goes on
        // only once they are stored.
        if (!batch.commit() && noticeStoreAgain("event points of the live", [this, team, eventId, before, total] {
                storeEventPoints(team, eventId, before, total);
            }))
            return;
    }
    // Reached after a successful commit, and also after a failed one when no notice could be
    // shown: with no button to press, waiting would stop the chain for good.
    setState(LiveState::Reporting);
}

// True means the retry now owns the rest of the step, so the caller must return without changing
// the state.
bool LiveReports::noticeStoreAgain(const char* what, std::function<void()> again) {
    DataUser::getInstance()->setUserStatus();
    engine::log("%s: the player data was not stored", what);
    Base* base = SceneRegistry::runningMainLayer();
    if (!base) return false;
    // The retry works on the object that asked for it, and the button may be pressed after that
    // object has gone. A weak pointer lets it find out without keeping the token alive.
    std::weak_ptr<bool> alive = alive_;
    base->showSaveFailedPopupWithRetry([alive, again = std::move(again)] {
        if (auto live = alive.lock(); live && *live) again();
    });
    return true;
}

// Prepares the exchange gain for the result display. With a server total of 500 and 120 sent, the
// plain form runs from 380 to 500; the server-only form starts and ends at 500.
void LiveReports::exchangeStep(bool serverTotalOnly) {
    DataUser* user = DataUser::getInstance();
    flags_->postExchangeEventPending = false;
    const int total = intOf(DataServer::getInstance()->getExchangeEventData(), "eventpoint");
    user->liveResult["toShowExchangeEventGain"] = true;
    user->liveResult["startTotalEventPoint"] =
        serverTotalOnly ? total : total - intOf(flags_->exchangeEventPostRecord, "EVENT_POINT");
    user->liveResult["goalTotalEventPoint"] = total;
}

bool LiveReports::answerRefusal() {
    // An empty name that arrives in any other state is ignored, so it cannot lower a flag or
    // disturb a live that is being played.
    if (state() != LiveState::Waiting) return false;
    LiveReportFlags& f = *flags_;
    // The report out is the first one flagged, in the chain's order.
    const std::array<bool, 9> pending = {f.postUserInfoPending,     f.postScorePending,
                                         f.postPartyInfoPending,    f.postScoreEventPending,
                                         f.postExchangeEventPending, f.postTeamScoreEventPending,
                                         f.postUserProfilePending,  f.migrateUserMusicPending,
                                         f.postCoopEventPending};
    // Three of the nine reports can be passed over like this. When the first one flagged is
    // another, its flag stays up and the state stays Waiting until its own completion event
    // arrives.
    switch (LiveStateRules::nextReport(pending)) {
        case LiveStateRules::Report::UserInfo: f.postUserInfoPending = false; break;
        // No exchange step: the refused report left no exchange data and no gain is shown.
        case LiveStateRules::Report::ExchangeEvent: f.postExchangeEventPending = false; break;
        case LiveStateRules::Report::UserProfile: f.postUserProfilePending = false; break;
        default: return false;
    }
    setState(LiveState::Reporting);
    return true;
}

bool LiveReports::updateBattleHistory(const Record& reply) {
    userdb::Batch batch;  // a new row and its move together
    Record row = coopevent::battleRowOrInsert(DataUser::getInstance()->liveEventDetailId, intOf(reply, "cooproom_id"),
                                              std::string("0"));
    // A reply that has not started leaves the row where it is; a started one moves it from 1 to 2
    // with the reply's start date.
    if (intOf(reply, "started") == 1) coopevent::moveBattleRow(row, 1, 2, intOf(reply, "startdate"));
    return batch.commit();
}

// Sorts the coop reply into three cases: started but unfinished (status 1, and a board message is
// posted), finished (status 2, no message), and the rest, which reset the coop values. A retry
// after a failed store runs this whole method again, so what comes before the store has to bear
// repetition; at present those are plain assignments.
void LiveReports::coopStep() {
    DataUser* user = DataUser::getInstance();
    flags_->postCoopEventPending = false;
    // Set ahead of the case split; the last branch puts it back to 0 when the reply gives no coop
    // result to follow.
    user->coopEventId = flags_->coopEventId;
    const Record reply = DataServer::getInstance()->getPostCoopEventSendData();
    const int entry = intOf(reply, "ENTRY");
    const int started = intOf(reply, "started");
    const int finished = intOf(reply, "finished");
    if (entry == 1 && started == 1 && finished == 0) {
        user->coopEventSentStatus = 1;
        user->coopEventResultPending = true;
        // Not stored: no message and no result until the notice's button has stored the row.
        if (!updateBattleHistory(reply) && noticeStoreAgain("coop battle of the live", [this] { coopStep(); }))
            return;
        char key[48];
        // The board key joins room and team: room 12 and team 3 give "12_3".
        std::snprintf(key, sizeof key, "%d_%d", intOf(reply, "cooproom_id"), intOf(reply, "team_id"));
        screen_->openLoadingOverlay();
        // The completion may come after the live has ended, so the token is checked before any
        // member is touched.
        std::weak_ptr<bool> alive = alive_;
        LiveEventScreen* screen = screen_;
        screen_->postBoardMessage("message_board", key, coopMessageFields(reply), [this, alive, screen](bool) {
            // Whatever the write reports, the chain goes on half a second later.
            auto token = alive.lock();
            if (!token || !*token) return;
            // The token is checked a second time inside the delay, because the object can go
            // during that half second too.
            screen->runAfter(kCoopMessageDelay, [this, alive, screen]() {
                auto t = alive.lock();
                if (!t || !*t) return;
                screen->closeLoadingOverlay();
                // Goes through the normal event path, where this name sets the state to Reporting.
                // The pending flag was already lowered at the start of the step.
                eventFromView("onPostCoopEventMessageComplete");
            });
        });
        return;  // the chain waits for the message
    }
    if (entry == 1 && started == 1 && finished == 1) {
        // The row is stored before the status becomes 2, so while a retry is pending the user data
        // does not yet announce a finished battle.
        if (!updateBattleHistory(reply) && noticeStoreAgain("coop battle of the live", [this] { coopStep(); }))
            return;
        user->coopEventSentStatus = 2;
        user->coopEventResultPending = true;
    } else {
        user->coopEventSentStatus = 0;
        user->coopEventResultPending = false;
        user->coopEventId = 0;
    }
    setState(LiveState::Reporting);
}

// ============================================================================ coop team message

std::string LiveReports::coopMessageText(const Record& reply) const {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const std::string name = textOf(user->userInfo_get(), "USER_NAME");
    // A live without a bound song row still gets its message, with an empty title.
    std::string text = Manager::fillMessage(master->getCoopFixedMessage(3, static_cast<int>(BoardMessageKind::LiveResult)),
                                   {name, musicRecord ? textOf(*musicRecord, "TITLE") : std::string(),
                                    Manager::getDifficultyString(user->selectedDifficulty)});
    text += "\n";
    const Record event = master->getCoopEventData(flags_->coopEventId);
    for (int d = 1; d <= 3; ++d) {
        const Record category = master->getCoopCategory(intOf(event, "CATEGORY_" + std::to_string(d)));
        const double score = doubleOf(reply, "category_score_" + std::to_string(d));
        // Written as a negated comparison so that a score that is not a number is skipped along
        // with zero and negative ones. An unknown category is skipped too.
        if (category.empty() || !(score > 0.0)) continue;
        text += "【" + textOf(category, "CATEGORY_NAME") + "】";
        const std::string suffix = textOf(category, "SUFFIX");
        // SUFFIX goes in front of the value and PREFIX behind it. The text "[NULL]" in either
        // column stands for no text and must not reach the message.
        if (suffix != "[NULL]") text += suffix;
        text += Manager::formatCategoryValue(textOf(category, "VALUE_TYPE"), score);
        const std::string prefix = textOf(category, "PREFIX");
        if (prefix != "[NULL]") text += prefix;
    }
    return text;
}

RecordList LiveReports::coopMessageFields(const Record& reply) const {
    // The live shows the card of the team of "PRIORITY" 1 only (none without such a team).
    DataUser* user = DataUser::getInstance();
    Record leader;
    for (const Record& party : user->userParty_get())
        if (intOf(party, "PRIORITY") == 1) {
            leader = user->userChara_get(intOf(party, "CHARA_ID_1"));
            break;
        }
    return FirebaseDatabaseController::messageColumns(intOf(reply, "team_id"), BoardMessageKind::LiveResult, "",
                                                      coopMessageText(reply), leader);
}

