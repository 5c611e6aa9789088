/*
 * Supplies the expected table list that the backup tests compare with the dump's members and walk
 * through to check that a wipe emptied each table.
 */
#include "PlayerDbFixture.h"

const std::vector<std::string>& newPlayerTableOrder() {
    // Built on the first call and shared afterwards, so the returned reference stays valid. The
    // dump test compares position by position: a new table must be inserted where it is created,
    // not just appended. sqlite_sequence stays out because the dump omits it.
    static const std::vector<std::string> order = {
        "userAlbum2",
        // step 1
        "userInfo", "userMainStoryProgress", "userMainStoryStatus", "userPersonalStoryProgress",
        "userPersonalStoryStatus", "userProgress", "userMusic", "userMusicInfo", "userItem", "userAlbum",
        "userChara", "userParty", "userFriend", "userPresent", "userPurchase", "userGirlInfo",
        "userGroupInfo",
        // steps 2 to 112
        "userGacha", "userScoreEventItem", "userScoreEventHistory", "userPersonalProfileProgress",
        "userExchangeEventHistory", "userTimeLimitItem", "userTeamScoreEventHistory", "patchHistory",
        "userLoginEvent", "userPlateItem", "userMissionHistory", "userDailyMusic", "userWeeklyMusic",
        "userEventMusic", "userMissionSubInfo", "userPersonalStoryLogin", "userPanelMissionHistory",
        "userFriendInvite", "userBestFriend", "userGuestHistory", "userEventStoryStatus",
        "userEventStoryLogin", "userLogData", "userDailySpecialData", "userCheerPoint",
        "userRankingEventHistory", "userEventPlateItem", "userCandyLog", "userCandyStatus",
        "userRankingEventPointReward", "userCoopEventBattleHistory", "userCoopEventPointReward",
        "userCoopEventHistory", "userCoopEventBattleReward",
    };
    return order;
}
