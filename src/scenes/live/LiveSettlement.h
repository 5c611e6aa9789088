// LiveSettlement: the end of a live (GameLiveScene::endGame) as one plain class over the player
// data and the master data. settle() runs the fourteen steps in their order, each using the
// values of the steps before it:
//    1 audio stopped (the scene's callback)    8 affection and awakening
//    2 full combo or clear                     9 star points
//    3 base gains, special-song bonuses       10 song missions and song records
//    4 guest invitation, profile report       11 the result record
//    5 resets, ceilings of exp and coins      12 item and card drops
//    6 event gains                            13 the status saved
//    7 luck, then the status grants           14 the coop battle
// Every write goes through the player-data operations, all inside one userdb::Batch (one
// connection, one transaction, committed at the end; the scene's batch when it holds one): a
// write that fails is not retried, the later steps still run, and the batch keeps none of the
// live's writes, as a process killed part way keeps none.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "data/Record.h"
#include "scenes/live/LiveEventGains.h"
#include "scenes/live/LiveRewards.h"
#include "scenes/live/LiveSongMissions.h"

class CharaSkill;

// What the settlement reads of the live.
struct LiveSettlementInput {
    std::array<int, 5> judgeCount = {};  // PERFECT, GREAT, GOOD, BAD, MISS
    int maxCombo = 0;
    float score = 0.0f;
    int bestScoreRank = 0;  // ScoreRank: 0 none, 1 C .. 4 S
    Record musicRecord;
    Record partyRecord;
    int totalLuck = 0;
    std::vector<const CharaSkill*> charaSkills;
};

// The report flags and bodies the settlement leaves for the report chain (scene members of the
// same names).
struct LiveReportFlags {
    bool postUserInfoPending = false;
    bool postScorePending = false;
    bool postPartyInfoPending = false;
    bool postScoreEventPending = false;
    bool postExchangeEventPending = false;
    bool postTeamScoreEventPending = false;
    bool postUserProfilePending = false;
    bool postCoopEventPending = false;
    // Set at the live's set-up, not by the settlement: the one-time song-record migration.
    bool migrateUserMusicPending = false;
    Record scorePostRecord;
    Record scoreEventPostRecord;
    Record exchangeEventPostRecord;
    Record teamScoreEventPostRecord;
    int coopEventId = 0;
};

class LiveSettlement {
public:
    // Row of the per-rank master tables: S 0, A 1, B 2, C 3, none (or any other value) 4.
    static int rankRow(int bestScoreRank);
    static bool isFullCombo(const std::array<int, 5>& judgeCount);

    // Settles the live; answers the state the scene moves to (FullComboAnimation or
    // ClearAnimation).
    int settle(const LiveSettlementInput& in, LiveReportFlags& flags);

    // Step 1: stops the audio and releases the cue sheets (set by the scene).
    std::function<void()> stopAudio;

    LiveRewards rewards;
    LiveSongMissions songMissions;
    int previousHighScoreTotal = 0;
};
