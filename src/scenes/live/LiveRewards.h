// LiveRewards: the gains of a finished live, computed on the device from master data and granted
// at once through the player data: experience and rank-up, coins, friend and story points, the
// unit's affection with awakening, star points with their bonus rows, item drops (with the
// daily-special extra draw) and card drops. Nothing goes to the present box.
//
// LiveSettlement runs the steps in the order of the end of a live; each step reads the gains the
// steps before it left in the public members.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/Record.h"

class CharaSkill;

class LiveRewards {
public:
    // The live skill kind that adds star points.
    static constexpr int kStarPointSkill = 8;

    // ---- step 1: base gains at the rank row and the difficulty's column ----
    // guest: the guest record ("IS_FRIEND", "GUEST_STATUS"; GUEST_STATUS 1 triples the friend
    // points).
    void baseGains(const Record& musicRecord, int rankRow, int difficulty, const Record& guest, int maxCombo);
    // ---- step 2: special-song bonuses (only after the tutorial) ----
    void specialBonuses(int specialKind, bool isTutorialEnd);
    // ---- step 3: experience and coins to their ceilings ----
    void ceilings();
    // ---- step 4: the unit's luck row ----
    void luck(int totalLuck);
    // ---- step 5: the status grants; the before and after keys go into result. Answers whether
    //      the rank went up. ----
    bool grantStatus(Record& result);
    // ---- step 6: affection over the seven slots of the unit, with awakening. Answers whether a
    //      card awakened. ----
    bool affectionAndAwakening(const Record& partyRecord, Record& result);
    // ---- step 7: star points, their bonus rows and the series list of the star-point skills ----
    // plainLookup: the review environment or an unfinished tutorial (the lookup without the
    // difficulty columns).
    void starPoints(float score, int difficulty, bool plainLookup, int boostItemId,
                    const std::vector<const CharaSkill*>& skills);
    // ---- step 8: item drops, with the daily-special extra draw for special kinds of 100 or more ----
    void itemDrops(int musicId, int rankRow, int difficulty, int bestScoreRank, int specialKind, bool isTutorialEnd);
    // ---- step 9: card drops ----
    void cardDrops(bool isTutorialEnd);
    // The result keys "gainExp" .. "gainShinmitu".
    void writeGainKeys(Record& result) const;

    // One draw of the extra-drop table at the weight column: the prize row, or an empty record
    // when the weights add up to less than 1 (then no random number is taken).
    static Record drawExtraPrize(const RecordList& table, const std::string& weightColumn);
    // "RATIO_C", "RATIO_B", "RATIO_A", "RATIO_S" for ScoreRank 1 to 4, else "RATIO_NO".
    static std::string extraWeightColumn(int bestScoreRank);
    // Creates an owned card of the master card id (the new-card write: ID = largest userChara ID
    // + 1) and records it with its new-character mark in the drop lists; false when the master
    // has no such card or the card could not be written (nothing is recorded then).
    static bool dropCard(int masterCharaId);

    // ===================================================================== gains
    float exp = 0.0f;
    float coins = 0.0f;
    int friendPoints = 0;
    int storyPoints = 0;
    int itemDropCount = 0;
    float itemDropPer = 0.0f;
    int charaDropCount = 0;
    float rarePer = 0.0f;
    int affection = 0;
    // The special-song bonus in force (kind 3: no roll of the item drop).
    int specialKind = 0;
};
