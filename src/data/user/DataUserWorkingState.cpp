/*
 * Puts the working state of DataUser at its starting point: per-session values get fixed defaults,
 * while saved settings are read back from AppData by string key. Nothing is written to AppData
 * here, so a setting changed only in memory is replaced by its stored value. The status members
 * that setUserStatus fills, such as userRank and userCandy, are left alone and need that separate
 * call. Apart from the team choice, each key is spelled like the member it fills.
 */
#include "app/AppData.h"
#include "data/user/DataUser.h"

// AppData must be readable before this runs. Calling it again in mid-session also drops the
// current song, gacha choice, scene hand-over and queued messages, not just the settings.
void DataUser::initialize() {
    // 1. Scene hand-over.
    previousSceneId = 0;
    currentSceneId = 0;
    enteredForeground = false;
    storyPlayStoryId = 0;
    storyPlayStageId = 0;
    audioLatencyMsec = 0.0f;

    // 2. The song of the next live.
    selectedMusicId = 1;
    selectedMusicResName.clear();
    selectedDifficulty = 1;
    // getPartyInfo counts a musicType of 0 as a match for every attribute, so passing this default
    // there gives the song bonus to all contributors.
    selectedMusicType = 0;

    // 3. Gacha choice.
    selectedGachaId = -1;
    // In this group -1 marks the reset state, so a test against 0 does not detect it;
    // gachaTicketKind is the exception and starts at 0.
    gachaDrawKind = -1;
    gachaSelectMode = -1;
    gachaSelectGirlId = -1;
    gachaPendingIndex = -1;
    gachaTicketKind = 0;

    // 4. The team in use; a stored 0 (never chosen) means the first team.
    selectedPartyId = AppData::getInt("selectedMainPartyId");
    // Only an exact 0 is replaced: a stored 3 stays 3. The fallback is kept in memory and not
    // saved. changeLovePointArray finds its team through this member, so it has to be set before
    // points are shared out.
    if (selectedPartyId == 0) selectedPartyId = 1;

    // 5.
    selectedPartyPos = -1;
    selectedPartyCharaId = -1;
    resourceDownloadCount = 0;
    lessonListMode = 0;
    selectedLessonCharaId = -1;
    rankingGirlId = -1;
    rankingEventRewardGirlId = -1;
    rankingEventRewardGirlId2 = -1;
    rankingGroupId = -1;
    rankingViewMode = 0;
    rankingTab = 2;

    // 6. Live and sound settings.
    isSkillEffectDisable = AppData::getBool("isSkillEffectDisable");
    isSkillEffectLight = AppData::getBool("isSkillEffectLight");
    isLiveEffectDisable = AppData::getBool("isLiveEffectDisable");
    // Read as an integer, unlike the five speeds after it, which keep their fractions. No range
    // check is made on any of them.
    userLiveNodeSpeed = AppData::getInt("userLiveNodeSpeed");
    userLiveNodeSpeedEasy = AppData::getFloat("userLiveNodeSpeedEasy");
    userLiveNodeSpeedNormal = AppData::getFloat("userLiveNodeSpeedNormal");
    userLiveNodeSpeedHard = AppData::getFloat("userLiveNodeSpeedHard");
    userLiveNodeSpeedExpert = AppData::getFloat("userLiveNodeSpeedExpert");
    userLiveNodeSpeedMother = AppData::getFloat("userLiveNodeSpeedMother");
    userLiveIconDesign = AppData::getInt("userLiveIconDesign");
    isLiveSeDisable = AppData::getBool("isLiveSeDisable");
    userLiveTiming = AppData::getInt("userLiveTiming");
    userVolumeGameBgm = AppData::getFloat("userVolumeGameBgm");
    userVolumeGameSe = AppData::getFloat("userVolumeGameSe");
    userVolumeGameVoice = AppData::getFloat("userVolumeGameVoice");
    userVolumeBgm = AppData::getFloat("userVolumeBgm");
    userVolumeSe = AppData::getFloat("userVolumeSe");
    userVolumeVoice = AppData::getFloat("userVolumeVoice");
    isLocalNotificationDisable = AppData::getBool("isLocalNotificationDisable");
    storyMessageSpeed = AppData::getInt("storyMessageSpeed");
    isBadgeChangeDisable = AppData::getBool("isBadgeChangeDisable");

    // 7. Album list.
    albumSortType = AppData::getInt("albumSortType");
    albumSortOrder = AppData::getInt("albumSortOrder");
    albumFilterCharaId = AppData::getInt("albumFilterCharaId");
    // The picked girl is reset although albumFilterCharaId beside it is restored, so the two can
    // disagree after a restart.
    albumFilterPickedGirlId = 0;
    albumFilterCuteOff = AppData::getBool("albumFilterCuteOff");
    albumFilterCoolOff = AppData::getBool("albumFilterCoolOff");
    albumFilterFineOff = AppData::getBool("albumFilterFineOff");
    albumFilterRare1Off = AppData::getBool("albumFilterRare1Off");
    albumFilterRare2Off = AppData::getBool("albumFilterRare2Off");
    albumFilterRare3Off = AppData::getBool("albumFilterRare3Off");
    albumFilterRare4Off = AppData::getBool("albumFilterRare4Off");

    // 8. Card list.
    charaListSortType = AppData::getInt("charaListSortType");
    // Fixed at 1, whereas albumSortOrder is restored: a changed order in this list lasts until the
    // next initialize, but its sort type is read back.
    charaListSortOrder = 1;
    charaListFilterCharaId = AppData::getInt("charaListFilterCharaId");
    charaListFilterPickedGirlId = 0;
    charaListFilterCuteOff = AppData::getBool("charaListFilterCuteOff");
    charaListFilterCoolOff = AppData::getBool("charaListFilterCoolOff");
    charaListFilterFineOff = AppData::getBool("charaListFilterFineOff");
    charaListFilterRare1Off = AppData::getBool("charaListFilterRare1Off");
    charaListFilterRare2Off = AppData::getBool("charaListFilterRare2Off");
    charaListFilterRare3Off = AppData::getBool("charaListFilterRare3Off");
    charaListFilterRare4Off = AppData::getBool("charaListFilterRare4Off");
    charaListFilterBeforeEvolveOff = AppData::getBool("charaListFilterBeforeEvolveOff");
    charaListFilterAfterEvolveOff = AppData::getBool("charaListFilterAfterEvolveOff");
    charaListFilterAfterAwakeOff = AppData::getBool("charaListFilterAfterAwakeOff");

    // 9. Card exchange.
    exchangeGirlId = 0;
    exchangeTargetCharaId = 0;
    exchangeListSortType = AppData::getInt("exchangeListSortType");
    // Handled as in the card list: with a stored sort type of 3 and an order of 0 in memory, the
    // result is type 3 and order 1.
    exchangeListSortOrder = 1;
    exchangeListFilterCharaId = AppData::getInt("exchangeListFilterCharaId");
    exchangeListFilterPickedGirlId = 0;
    exchangeListFilterCuteOff = AppData::getBool("exchangeListFilterCuteOff");
    exchangeListFilterCoolOff = AppData::getBool("exchangeListFilterCoolOff");
    exchangeListFilterFineOff = AppData::getBool("exchangeListFilterFineOff");
    exchangeListFilterBeforeEvolveOff = AppData::getBool("exchangeListFilterBeforeEvolveOff");
    exchangeListFilterAfterEvolveOff = AppData::getBool("exchangeListFilterAfterEvolveOff");
    exchangeListFilterAfterAwakeOff = AppData::getBool("exchangeListFilterAfterAwakeOff");

    // 10.
    cheerTargetGirlId = 0;
    cheerTargetGirlId2 = 0;
    cheerSendEventId = 0;
    cheerSendGirlId = 0;
    cheerSendGroupId = 0;
    cheerSendCurrentTotalPoint = 0;
    // The one saved value in this group; its neighbours restart at 0.
    evolveFilterType = AppData::getInt("evolveFilterType");
    presentListPage = 0;
    presentListMode = 0;

    // 11. Tutorial and device hand-over.
    isTutorialEnd = AppData::getBool("isTutorialEnd");
    // Only the finished flag is restored. Both step counters go back to 1, so a resume point has
    // to be set after this call.
    tutorialStep = 1;
    tutorialSubStep = 1;
    continueCodeOrgDevice = AppData::getInt("continueCodeOrgDevice");
    continueCodeStart = AppData::getInt("continueCodeStart");
    continueCodeTargetDevice = AppData::getInt("continueCodeTargetDevice");
    continueCodeDone = AppData::getInt("continueCodeDone");

    // 12.
    isCheckPlay = false;
    serverBestFriendGetTime = 0;
    bestFriendListUseCount = 0;
    loginSceneShown = false;
    serverContinueCode = 0;
    serverAdSpot1 = 0;
    serverAdSpot2 = 0;
    serverInputCode = 0;
    serverFriendGetTime = 0;
    guestListUseCount = 0;
    // The only flag in this group that starts true, so running initialize again arms it again.
    firstTopCheck = true;
    liveType = 0;
    resourceRemoved = false;
    liveEventId = 0;
    liveEventType = 0;
    liveEventDetailId = 0;
    sceneJumpParam = 0;
    sceneJumpParam2 = 0;
    batteryLevel = -1.0f;
    scoreEventStaminaKeisu = 1.0f;
    scoreEventItemKeisu = 1.0f;
    liveBoostEventList.clear();
    serverFriendInvite = 0;
    serverUseSsl = 0;
    serverStoreReviewPop = 0;
    isFavoriteList = false;
    selectedSpecialMusicKind = 0;
    isDebugMode = false;
    titleResVersion = -1;
    serverUseReward = false;
    serverUseAppdriver = false;

    // 13.
    topMessageQueue.clear();
    rankingSceneMode = 0;
    coopEventResultPending = false;
    // Written through getInstance(), while the lines before it write to the object this was called
    // on, so getInstance() must be usable by this point.
    getInstance()->coopEventRoomId = 0;
}
