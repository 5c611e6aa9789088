/*
 * Turns a finished live into event gains. run picks the branch by the event type on DataUser and
 * fills the matching report record and pending flag of Output; pointEvent does the work that score
 * and team score events share. Base values come from DataMaster and are scaled by the multipliers
 * on DataUser before they reach a record. findCoopBattle writes its find into the same DataUser
 * fields that run reads, so a run after it has found a battle adds nothing.
 */
#include "scenes/live/LiveEventGains.h"

#include "data/master/DataMaster.h"
#include "data/master/MasterQuery.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using masterquery::intOf;

void LiveEventGains::pointEvent(int kind, const Record& musicRecord, int bestScoreRank, float score, Record& result,
                                Record& post) {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    const int eventId = user->liveEventDetailId;

    int items = master->getScoreEventItemNum(bestScoreRank, intOf(musicRecord, "ITEM_SCORE_EVENT"));
    if (user->scoreEventStaminaKeisu > 1.0f) {
        // The product is cut towards zero: 5 items at 1.5 give 7, not 8. A multiplier of 1 or less
        // leaves the count as it is and sets no gain-up key.
        items = int(float(items) * user->scoreEventStaminaKeisu);
        result["isScoreEventItemGainUp"] = true;
    }
    int points = master->getScoreEventPointNum(bestScoreRank, intOf(musicRecord, "POINT_SCORE_EVENT"));
    if (user->scoreEventItemKeisu > 1.0f) {
        points = int(float(points) * user->scoreEventItemKeisu);
        result["isScoreEventPointGainUp"] = true;
    }

    const Record event = kind == kScoreEvent ? master->getScoreEvent(eventId) : master->getTeamScoreEvent(eventId);
    const int itemId = intOf(event, "SCORE_EVENT_ITEM_ID");
    // The count is read on both sides of addScoreEventItem so that result holds the start and the
    // goal of the gain. With the grant moved above this read, the start would already include the
    // new items.
    result["startUserItemCount"] = intOf(user->userScoreEventItem_get(itemId), "ITEM_NUM");
    user->addScoreEventItem(itemId, items);
    result["goalUserItemCount"] = intOf(user->userScoreEventItem_get(itemId), "ITEM_NUM");
    result["startTotalEventPoint"] = 0;
    result["goalTotalEventPoint"] = 0;
    result[kind == kScoreEvent ? "toShowScoreEventGain" : "toShowTeamScoreEventGain"] = true;

    post["EVENT_ID"] = eventId;
    post["EVENT_POINT"] = points;
    if (user->liveType == 2)
        post["SCORE"] = score;
    else
        post["SCORE"] = 0;
}

void LiveEventGains::run(const Record& musicRecord, int bestScoreRank, float score, Record& result, Output& out) {
    DataUser* user = DataUser::getInstance();
    if (user->liveEventType <= 0 || user->liveEventDetailId <= 0) return;
    switch (user->liveEventType) {
        case kScoreEvent:
            pointEvent(kScoreEvent, musicRecord, bestScoreRank, score, result, out.scoreEventPostRecord);
            out.postScoreEventPending = true;
            break;
        case kExchangeEvent: {
            int points = DataMaster::getInstance()->getExchangeEventPointNum(
                bestScoreRank, intOf(musicRecord, "POINT_EXCHANGE_EVENT"));
            if (user->scoreEventStaminaKeisu > 1.0f) {
                points = int(float(points) * user->scoreEventStaminaKeisu);
                result["isExchangePointItemGainUp"] = true;
            }
            out.exchangeEventPostRecord["EVENT_ID"] = user->liveEventDetailId;
            out.exchangeEventPostRecord["EVENT_POINT"] = points;
            out.postExchangeEventPending = true;
            break;
        }
        case kTeamScoreEvent:
            pointEvent(kTeamScoreEvent, musicRecord, bestScoreRank, score, result, out.teamScoreEventPostRecord);
            // The team joined is on the player's history row of the event; 0 without one.
            out.teamScoreEventPostRecord["TEAM_ID"] =
                intOf(user->userTeamScoreEventHistory_get(user->liveEventDetailId), "TEAM_ID");
            out.postTeamScoreEventPending = true;
            break;
        // A coop event (type 4) ends here with no record and no pending flag.
        default: break;
    }
}

int LiveEventGains::findCoopBattle() {
    DataUser* user = DataUser::getInstance();
    DataMaster* master = DataMaster::getInstance();
    // These resets stand before the coop test, so a live that is not a coop live also clears what
    // an earlier one left. The other DataUser fields are written on a match only; after an answer
    // of 0 they keep their old values.
    user->coopEventSentStatus = 0;
    user->coopEventResultPending = false;
    if (!user->isCoopEventLive) return 0;
    const RecordList events = master->getOpenEventsCompleteFinish();
    const time_t now = time_t(engine::Clock::now());
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (intOf(*it, "TYPE") != kCoopEvent) continue;
        // Both bounds are inclusive: an end minute of 21:00 still holds at 21:00:59 and is over at
        // 21:01:00.
        if (DataMaster::getPeriodTime(*it, "START_", 0) > now || now > DataMaster::getPeriodTime(*it, "END_", 59))
            continue;
        const int eventId = intOf(*it, "EVENT_ID");
        user->liveEventType = kCoopEvent;
        user->liveEventDetailId = eventId;
        // Two ids are kept apart: EVENT_ID becomes the detail id, the ID of the event's own row
        // becomes liveEventId.
        user->liveEventId = intOf(master->getEvent(kCoopEvent, eventId), "ID");
        user->coopEventRoomId = 0;
        return eventId;
    }
    return 0;
}
