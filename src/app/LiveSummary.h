// The one-line account of the last live that the runner prints at the end of a scripted road and
// the road's test checks: what the live's settlement wrote (DataUser::liveResult), the change of
// the player's status row over the road, and whether the stored song record and status agree.
#pragma once

#include <string>

#include "data/Record.h"

namespace engine {
class ScriptConsole;
}

struct LiveSummary {
    int musicId = 0;
    int difficulty = 0;
    int score = 0;
    int combo = 0;  // the best combo
    int counts[5] = {};  // PERFECT, GREAT, GOOD, BAD, MISS
    int rank = 0;        // the score rank the settlement wrote
    int coinsGained = 0;
    int expGained = 0;
    // The change of the status row's "USER_COIN" and "USER_RANK_EXP" over the road (the second
    // may be smaller than the gain where a rank was reached).
    int coinChange = 0;
    int expChange = 0;
    // The team and the guest the live was played with (its "ID" and "PARTY_NAME", the guest's
    // "USER_ID" and "USER_NAME"; no guest: empty).
    int teamId = 0;
    std::string teamName;
    std::string guestId;
    std::string guestName;

    // Reads the last live's result record and the song played, with the status row as it was
    // before the road and as it is now.
    static LiveSummary read(const Record& statusBefore);
    // "live music=1 difficulty=2 score=… combo=… perfect=… great=… good=… bad=… miss=… rank=…
    // coins=+… exp=+… team=1 "チーム1" guest=200000001 "ゲストA"" (a live without a guest:
    // "guest=none"); a result with no counts at all reads "live: no result".
    std::string line() const;
    int notes() const { return counts[0] + counts[1] + counts[2] + counts[3] + counts[4]; }
    // What the player database holds against the summary: the song record's "HIGH_SCORE" at least
    // the score and "MAX_COMBO" at least the combo, and the coins changed by the gain. Empty when
    // all agree, else one text naming each disagreement.
    std::string disagreements() const;

    // The script commands of the road: "markstatus" keeps the player's status row; "summary"
    // prints the last live's line against it and fails when no live was played or the stored
    // song record and coins disagree with it.
    static void addCommands(engine::ScriptConsole& console);
};
