/*
 * Exercises the one DataUser object: its first load from the stored AppData settings, the values
 * it takes when none are stored, and the booking of currency changes in the user database.
 * Settings are read when getInstance first builds the object, so the tests store their values
 * before that call. For the currency test, setUserStatus fills the object's fields from the
 * userInfo row and updateUserStatus writes them back, with the difference going into the totals of
 * userCandyStatus.
 */
#include "app/AppData.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"

#include "UserFixture.h"

namespace {

using userdb::UserDb;

class DataUserTest : public UserFixture {};

// The hook runs during the first getInstance and calls getInstance again, so the object must
// already be reachable while it is still being set up; a nested call that built another one would
// raise runs above 1 or give a different pointer.
TEST_F(DataUserTest, GetInstanceInitialisesOnceAndNestedCallsGetTheSameObject) {
    int runs = 0;
    DataUser* seenInside = nullptr;
    DataUser::setInitializeHookForTesting([&](DataUser* self) {
        ++runs;
        seenInside = DataUser::getInstance();
        EXPECT_EQ(seenInside, self);
    });
    AppData::setInt("selectedMainPartyId", 3);
    DataUser* user = DataUser::getInstance();
    EXPECT_EQ(seenInside, user);
    EXPECT_EQ(user->selectedPartyId, 3);
    user->coopEventRoomId = 7;
    // The new value 4 arrives after the load, so the object keeps 3, and the room id written by
    // hand survives the second getInstance.
    AppData::setInt("selectedMainPartyId", 4);
    EXPECT_EQ(DataUser::getInstance(), user);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(user->selectedPartyId, 3);  // not loaded again
    EXPECT_EQ(user->coopEventRoomId, 7);
}

TEST_F(DataUserTest, FirstStartWithoutStoredSettings) {
    DataUser* user = DataUser::getInstance();
    EXPECT_EQ(user->selectedPartyId, 1);
    EXPECT_EQ(user->charaListSortOrder, 1);
    EXPECT_EQ(user->exchangeListSortOrder, 1);
    EXPECT_EQ(user->scoreEventStaminaKeisu, 1.0f);
    EXPECT_EQ(user->scoreEventItemKeisu, 1.0f);
    EXPECT_EQ(user->batteryLevel, -1.0f);
    EXPECT_EQ(user->selectedMusicId, 1);
    EXPECT_EQ(user->selectedDifficulty, 1);
    EXPECT_EQ(user->selectedGachaId, -1);
    EXPECT_EQ(user->gachaDrawKind, -1);
    EXPECT_EQ(user->selectedPartyPos, -1);
    EXPECT_EQ(user->rankingTab, 2);
    EXPECT_EQ(user->rankingGirlId, -1);
    EXPECT_EQ(user->rankingEventRewardGirlId2, -1);
    EXPECT_EQ(user->titleResVersion, -1);
    EXPECT_EQ(user->tutorialStep, 1);
    EXPECT_EQ(user->tutorialSubStep, 1);
    EXPECT_TRUE(user->firstTopCheck);
    EXPECT_FALSE(user->isTutorialEnd);
    EXPECT_EQ(user->userVolumeBgm, 0.0f);
    EXPECT_EQ(user->userLiveTiming, 0);
    EXPECT_FALSE(user->charaListFilterRare4Off);
    EXPECT_EQ(user->serverUseSsl, 0);
    EXPECT_EQ(user->meterSoundId, -1);
}

TEST_F(DataUserTest, SettingsCopiesAreLoadedByType) {
    AppData::setBool("isTutorialEnd", true);
    AppData::setFloat("userLiveNodeSpeedMother", 0.8f);
    AppData::setFloat("userVolumeGameVoice", 0.9f);
    AppData::setInt("userLiveTiming", -12);
    AppData::setInt("storyMessageSpeed", 2);
    AppData::setBool("exchangeListFilterAfterAwakeOff", true);
    AppData::setBool("albumFilterRare3Off", true);
    AppData::setInt("evolveFilterType", 4);
    AppData::setInt("continueCodeTargetDevice", 1);
    AppData::setBool("isBadgeChangeDisable", true);
    DataUser* user = DataUser::getInstance();
    EXPECT_TRUE(user->isTutorialEnd);
    EXPECT_FLOAT_EQ(user->userLiveNodeSpeedMother, 0.8f);
    EXPECT_FLOAT_EQ(user->userVolumeGameVoice, 0.9f);
    EXPECT_EQ(user->userLiveTiming, -12);
    EXPECT_EQ(user->storyMessageSpeed, 2);
    EXPECT_TRUE(user->exchangeListFilterAfterAwakeOff);
    EXPECT_TRUE(user->albumFilterRare3Off);
    EXPECT_EQ(user->evolveFilterType, 4);
    EXPECT_EQ(user->continueCodeTargetDevice, 1);
    EXPECT_TRUE(user->isBadgeChangeDisable);
    // The tutorial step always starts at 1, whatever the stored flag says.
    EXPECT_EQ(user->tutorialStep, 1);
}

TEST_F(DataUserTest, UpdateUserStatusBooksTheCurrencyDifference) {
    ASSERT_TRUE(UserDb::schemaStep(testsupport::kUserInfoTableSql));
    ASSERT_TRUE(UserDb::schemaStep(
        "CREATE TABLE userCandyStatus (TOTAL_CANDY TEXT, USED_CANDY TEXT, TOTAL_CANDY_F TEXT, USED_CANDY_F TEXT)"));
    ASSERT_TRUE(UserDb::write("INSERT INTO userCandyStatus VALUES (?,?,?,?)", {"0", "0", "0", "0"}));
    DataUser* user = DataUser::getInstance();
    Record none = user->userInfo_get();
    // With no userInfo row the read still gives 30 fields, with the text (null) as the name, so an
    // empty() test would not notice a missing player.
    EXPECT_EQ(none.size(), 30u);
    EXPECT_EQ(none["USER_NAME"].asString(), "(null)");
    ASSERT_TRUE(UserDb::write(
        "INSERT INTO userInfo VALUES ('x00001','u1','','Player','1','0','20','10000','10000','10000','5','100','0',"
        "'0','0','0','4567','4567','4567','40','0','0','よろしくお願いします','1','1','1','1','0','0','0')",
        {}));
    // Makes the saved 100 paid and 5 free the cached balances that the edits below start from.
    user->setUserStatus();
    EXPECT_EQ(user->userCandy, 100);
    EXPECT_EQ(user->userFreeCandy, 5);
    user->userCandy = 60;
    user->userFreeCandy = 25;
    user->userCoin = 12345;
    // Paid fell from 100 to 60, which adds 40 to USED_CANDY; free rose from 5 to 25, which adds 20
    // to TOTAL_CANDY_F. A rise and a fall go to different columns, so a spend does not lower a
    // total.
    user->updateUserStatus();
    Record totals = user->userCandyStatus_get();
    EXPECT_EQ(totals["TOTAL_CANDY"].asString(), "0");
    EXPECT_EQ(totals["USED_CANDY"].asString(), "40");
    EXPECT_EQ(totals["TOTAL_CANDY_F"].asString(), "20");
    EXPECT_EQ(totals["USED_CANDY_F"].asString(), "0");
    Record row = user->userInfo_get();
    EXPECT_EQ(row["USER_CANDY"].asString(), "60");
    EXPECT_EQ(row["USER_COIN"].asString(), "12345");
    EXPECT_EQ(row["COMMENT"].asString(), "よろしくお願いします");
    EXPECT_EQ(row["USER_ID"].asString(), "u1");
}

}  // namespace
