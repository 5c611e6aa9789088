// Top: the coop event announced on the home (step 7), its status answers and the coop login
// message posted to the player's team board once after each start.
#include <cstdio>

#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "net/DataServer.h"
#include "platform/Action.h"
#include "platform/Clock.h"
#include "scenes/coop/FirebaseDatabaseController.h"
#include "scenes/top/Top.h"

using records::intOf;
using records::textOf;

namespace {
constexpr int kCoopEventKind = 4;
}  // namespace

// Picks the event to announce, stores its id and a preset caption, then asks the server for the
// player's status. The chain waits at step 7 until one of the four callback events arrives at
// onCoopStatusEvent.
void Top::checkToGotoEventTop() {
    DataMaster* master = DataMaster::getInstance();
    const time_t now = engine::Clock::now();
    const RecordList events = master->getOpenEventsAll();
    const Record* current = nullptr;
    const Record* finished = nullptr;
    // From the last to the first: the later of two open coop events is the one announced.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (intOf(*it, "TYPE") != kCoopEventKind) continue;
        const Record coop = master->getCoopEventData(intOf(*it, "EVENT_ID"));
        const time_t start = DataMaster::getPeriodTime(*it, "START_", 0);
        const time_t entryEnd = DataMaster::getPeriodTime(coop, "ENTRY_END_", 59);
        const time_t end = DataMaster::getPeriodTime(*it, "END_", 59);
        // Both ends of the period count as open. The first match of the reversed walk is kept, so
        // an earlier row cannot replace it.
        if (start <= now && now <= end && !current) {
            current = &*it;
            // Entry closes by the coop record's own ENTRY_END_ time, which is separate from the
            // event's END_, so an event can be open while its entry is not.
            if (now <= entryEnd) coopEntryOpen = true;
        }
        if (now > end && !finished) finished = &*it;
    }

    // Clears what an earlier pass of the chain left; -1 stands for no known battle end.
    coopEventId = 0;
    coopMessage.clear();
    coopBattleEndTime = -1;
    if (current) {
        coopEventId = intOf(*current, "EVENT_ID");
        if (!coopEntryOpen) coopMessage = "エントリー期間外";
    } else if (finished) {
        // An ended event is used only when none is open, and its caption is set before the status
        // is asked for.
        coopEventId = intOf(*finished, "EVENT_ID");
        coopMessage = "[期間外]次回開催をお楽しみに!";
    }
    if (coopEventId < 1) return goStep(8);
    // Each callback name must also stand in eventTable(), since eventFromView ignores unknown
    // names and the chain would stay at this step.
    DataServer::getInstance()->getCoopEventStatus({{"CALLBACK_END", "onGetCoopEventStatusComplete4Top"},
                                                   {"CALLBACK_CANCEL", "onGetCoopEventStatusCancel4Top"},
                                                   {"CALLBACK_ENTRYEND", "onGetCoopEventEntryEnd4Top"},
                                                   {"CALLBACK_FAILED", "onGetCoopEventStatusFaild4Top"},
                                                   {"EVENT_ID", coopEventId}});
}

void Top::onCoopStatusEvent(const std::string& event) {
    if (event == "onGetCoopEventStatusComplete4Top") return onCoopStatusComplete();
    if (event == "onGetCoopEventStatusFaild4Top") {
        // A failed request drops even the preset caption for a closed entry or an ended event.
        coopMessage.clear();
    } else if (coopMessage.empty()) {
        // The invitation fills only an empty caption, so the texts preset by checkToGotoEventTop
        // survive.
        coopMessage = "[参加受付中]仲間と協力バトル!";
    }
    goStep(8);
}

void Top::onCoopStatusComplete() {
    const Record coop = DataMaster::getInstance()->getCoopEventData(coopEventId);
    const Record status = DataServer::getInstance()->getCoopEventStatusData();
    const int room = intOf(status, "cooproom_id");
    bool running = false;
    if (room >= 1 && intOf(status, "team_id") >= 1) {
        const Record battle = DataUser::getInstance()->userCoopEventBattleHistory_get(coopEventId, room);
        if (!battle.empty() && intOf(battle, "STATUS") == 2) {
            // BATTLE_TIME is in minutes: a startdate of 1000 and a BATTLE_TIME of 30 give 1000 +
            // 30 * 60 = 2800. It is set even when the battle is not running.
            coopBattleEndTime = intOf(status, "startdate") + intOf(coop, "BATTLE_TIME") * 60;
            running = intOf(status, "started") == 1 && intOf(status, "finished") == 0;
        }
    }
    if (coopLoginMessagePending && running) return postCoopLoginMessage(status);
    // Going through the event table brings control back to onCoopStatusEvent, which settles the
    // caption and moves to step 8.
    eventFromView("onGetCoopEventStatusComplete4TopToNext", nullptr);
}

RecordList Top::coopLoginMessageFields(const Record& status) const {
    const std::string name = textOf(DataUser::getInstance()->userInfo_get(), "USER_NAME");
    // The fixed message is downloaded text: it is filled only through the checked formatter.
    const std::string message = Manager::fillMessage(
        DataMaster::getInstance()->getCoopFixedMessage(3, static_cast<int>(BoardMessageKind::HomeLogin)), {name});
    return FirebaseDatabaseController::messageColumns(intOf(status, "team_id"), BoardMessageKind::HomeLogin, "",
                                                      message);
}

void Top::postCoopLoginMessage(const Record& status) {
    // Posted once: a chain restarted on this visit (a token renewal) posts no second message.
    coopLoginMessagePending = false;
    showLoading();
    // Room 12 and team 3 give "12_3"; two 32-bit numbers with signs, the underscore and the
    // terminator need at most 24 bytes.
    char key[32];
    std::snprintf(key, sizeof key, "%d_%d", intOf(status, "cooproom_id"), intOf(status, "team_id"));
    // The callbacks hold this reference, so the layer outlives the post and the delay even if the
    // scene is left meanwhile.
    engine::RefPtr<Top> self(this);
    FirebaseDatabaseController::getInstance()->postMessage(
        "message_board", key, coopLoginMessageFields(status), [self](bool) {
            // Success or not, the chain goes on half a second after the answer.
            self->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([self] {
                self->closeLoading();
                self->eventFromView("onGetCoopEventStatusComplete4TopToNext", nullptr);
            })));
        });
}
