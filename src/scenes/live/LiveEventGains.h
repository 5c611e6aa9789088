// LiveEventGains: what a finished live gains in a running event. Score and team score events
// give event items (granted at once) and points; exchange events points only. The points are
// not booked here: the report records carry them to the server and the report chain books the
// totals. The coop part finds the open coop battle the live counts for.
#pragma once

#include "data/Record.h"

class LiveEventGains {
public:
    // EventKind of DataUser::liveEventType.
    static constexpr int kScoreEvent = 1;
    static constexpr int kExchangeEvent = 2;
    static constexpr int kTeamScoreEvent = 3;
    static constexpr int kCoopEvent = 4;

    struct Output {
        bool postScoreEventPending = false;
        bool postExchangeEventPending = false;
        bool postTeamScoreEventPending = false;
        Record scoreEventPostRecord;
        Record exchangeEventPostRecord;
        Record teamScoreEventPostRecord;
    };

    // Event gains of the live's song row at the ScoreRank; the result keys of the event pages go
    // into result. Nothing unless DataUser::liveEventType and liveEventDetailId are both above 0.
    static void run(const Record& musicRecord, int bestScoreRank, float score, Record& result, Output& out);

    // The coop battle: resets the coop hand-over members and, for a coop live, walks the open
    // events from the last to the first for a coop event whose own window (end at second 59)
    // holds now. Answers its EVENT_ID (0 when none); a found battle sets DataUser::liveEventType
    // 4, liveEventDetailId, liveEventId and coopEventRoomId 0.
    static int findCoopBattle();

private:
    // Items and points of a score or team score event, with the multipliers.
    static void pointEvent(int kind, const Record& musicRecord, int bestScoreRank, float score, Record& result,
                           Record& post);
};
