#include "scenes/live/LiveSettlement.h"

#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "scenes/live/LiveRules.h"

int LiveSettlement::rankRow(int bestScoreRank) {
    switch (bestScoreRank) {
        case 4: return 0;
        case 3: return 1;
        case 2: return 2;
        case 1: return 3;
        default: return 4;
    }
}

bool LiveSettlement::isFullCombo(const std::array<int, 5>& judgeCount) {
    return judgeCount[2] == 0 && judgeCount[3] == 0 && judgeCount[4] == 0;
}

int LiveSettlement::settle(const LiveSettlementInput& in, LiveReportFlags& flags) {
    // Every write of the settlement on one connection in one transaction: the live's rows are
    // kept all together or, when the process dies before the end, not at all.
    userdb::Batch batch;
    DataUser* user = DataUser::getInstance();
    Record& result = user->liveResult;
    const int row = rankRow(in.bestScoreRank);
    const int difficulty = user->selectedDifficulty;

    // 1. audio
    if (stopAudio) stopAudio();
    // 2. full combo or clear
    const bool fullCombo = isFullCombo(in.judgeCount);
    result["isFullCombo"] = fullCombo;
    const int state = fullCombo ? LiveState::FullComboAnimation : LiveState::ClearAnimation;
    // 3. base gains and the special-song bonuses
    rewards.baseGains(in.musicRecord, row, difficulty, user->selectedGuestData, in.maxCombo);
    rewards.specialBonuses(user->selectedSpecialMusicKind, user->isTutorialEnd);
    // 4. guest invitation; the profile report always goes
    user->friendInviteCheck();
    flags.postUserProfilePending = true;
    // 5. resets and ceilings
    for (const char* key : {"dailyExpUp", "dailyCoinUp", "dailyItemUp", "dailyRareCharaDrop"}) result[key] = false;
    rewards.ceilings();
    for (const char* key : {"toShowScoreEventGain", "isScoreEventItemGainUp", "isScoreEventPointGainUp",
                            "toShowExchangeEventGain", "isExchangePointItemGainUp", "toShowTeamScoreEventGain"})
        result[key] = false;
    flags.scoreEventPostRecord.clear();
    flags.exchangeEventPostRecord.clear();
    flags.teamScoreEventPostRecord.clear();
    // 6. event gains
    LiveEventGains::Output events;
    LiveEventGains::run(in.musicRecord, in.bestScoreRank, in.score, result, events);
    if (events.postScoreEventPending) {
        flags.postScoreEventPending = true;
        flags.scoreEventPostRecord = events.scoreEventPostRecord;
    }
    if (events.postExchangeEventPending) {
        flags.postExchangeEventPending = true;
        flags.exchangeEventPostRecord = events.exchangeEventPostRecord;
    }
    if (events.postTeamScoreEventPending) {
        flags.postTeamScoreEventPending = true;
        flags.teamScoreEventPostRecord = events.teamScoreEventPostRecord;
    }
    // 7. luck, then the status grants
    rewards.luck(in.totalLuck);
    if (rewards.grantStatus(result)) flags.postUserInfoPending = true;
    // 8. affection and awakening
    if (rewards.affectionAndAwakening(in.partyRecord, result)) flags.postPartyInfoPending = true;
    // 9. star points
    const bool plainLookup = AppData::getInt("systemMode") == 2 || !user->isTutorialEnd;
    rewards.starPoints(in.score, difficulty, plainLookup, user->selectedBoostItemId, in.charaSkills);
    // 10. song missions and song records
    LiveSongMissions::Input song;
    song.musicId = user->selectedMusicId;
    song.difficulty = difficulty;
    song.score = in.score;
    song.maxCombo = in.maxCombo;
    song.musicRecord = in.musicRecord;
    LiveSongMissions::Output songOut;
    songMissions.run(song, result, songOut);
    previousHighScoreTotal = songOut.previousHighScoreTotal;
    flags.postScorePending = songOut.postScorePending;
    flags.scorePostRecord = songOut.scorePostRecord;
    // 11. the result record
    static const char* const kCounts[5] = {"perfectCount", "greatCount", "goodCount", "badCount", "missCount"};
    for (int j = 0; j < 5; ++j) result[kCounts[j]] = in.judgeCount[size_t(j)];
    result["combo"] = in.maxCombo;
    result["score"] = in.score;
    result["rank"] = in.bestScoreRank;
    result["highScore"] = songMissions.previousHighScore;
    // What the live was played with: the team and guest chosen may change before it is told.
    result["teamId"] = records::intOf(in.partyRecord, "ID");
    result["teamName"] = records::textOf(in.partyRecord, "PARTY_NAME");
    result["guestId"] = records::textOf(user->selectedGuestData, "USER_ID");
    result["guestName"] = records::textOf(user->selectedGuestData, "USER_NAME");
    rewards.writeGainKeys(result);
    // 12. drops
    rewards.itemDrops(user->selectedMusicId, row, difficulty, in.bestScoreRank, rewards.specialKind,
                      user->isTutorialEnd);
    rewards.cardDrops(user->isTutorialEnd);
    // 13. the status
    user->updateUserStatus();
    // 14. the coop battle
    flags.postCoopEventPending = false;
    flags.coopEventId = LiveEventGains::findCoopBattle();
    if (flags.coopEventId != 0) flags.postCoopEventPending = true;
    return state;
}
