// GameLiveScene: what the start of a live stores when its song really starts (the guest history,
// the cost, the play counters, the boost item, the daily special play), in one batch.
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/live/GameLiveScene.h"

namespace {
using records::intOf;

// The period tables of the play counters: daily, weekly, event.
constexpr int kDailyRecords = 1;
constexpr int kWeeklyRecords = 2;
constexpr int kEventRecords = 3;
}  // namespace

void GameLiveScene::guestHistoryCheck() {
    DataUser* user = DataUser::getInstance();
    if (!user->isTutorialEnd) return;
    const Record& guest = user->selectedGuestData;
    if (intOf(guest, "GUEST_STATUS") != 1) return;
    auto id = guest.find("USER_ID");
    const std::string now = std::to_string((long long)engine::Clock::now());
    user->userGuestHistory_insert({{"FRIEND_ID", id == guest.end() ? std::string() : id->second.asString()},
                                   {"SYSTEM_FIRST_TIME", now},
                                   {"SYSTEM_ACCESS_TIME", now}});
}

void GameLiveScene::countPlay() {
    DataUser* user = DataUser::getInstance();
    const int song = user->selectedMusicId;
    const int difficulty = user->selectedDifficulty;
    // Only an existing all-time record is counted; none is made here.
    Record allTime = user->userMusic_get(song, difficulty);
    allTime["PLAY_COUNT"] = intOf(allTime, "PLAY_COUNT") + 1;
    user->userMusic_update(allTime);

    std::vector<int> periods = {kDailyRecords, kWeeklyRecords};
    if (!DataMaster::getInstance()->getOpenEventMissionData().empty()) periods.push_back(kEventRecords);
    for (int type : periods) {
        Record record = user->userMusic_get_by_type(song, difficulty, type);
        if (intOf(record, "MUSIC_ID") == 0 && intOf(record, "DIFFICULTY") == 0) {
            Record fresh;
            fresh["MUSIC_ID"] = song;
            fresh["DIFFICULTY"] = difficulty;
            fresh["PLAY_COUNT"] = "1";
            for (const char* key :
                 {"HIGH_SCORE", "MAX_COMBO", "FULL_COMBO_COUNT", "CELAR_COUNT", "MISSION_CLEAR", "OTHER"})
                fresh[key] = "0";
            user->userMusic_insert_by_type(fresh, type);
        } else {
            record["PLAY_COUNT"] = intOf(record, "PLAY_COUNT") + 1;
            user->userMusic_update_by_type(record, type);
        }
    }
}

bool GameLiveScene::consumeStamina() {
    DataUser* user = DataUser::getInstance();
    // Everything the start stores lands together: a live whose start was not stored is not
    // played and has stored nothing (no cost, no play counted, no item used).
    userdb::Batch batch;
    guestHistoryCheck();
    if (!user->isCheckPlay) {
        Manager::updateUserStamina();
        int cost = intOf(musicRecord, "STAMINA");
        if (user->scoreEventStaminaKeisu > 1.0f) cost = int(float(cost) * user->scoreEventStaminaKeisu);
        if (user->liveType == 2) {
            int count = intOf(musicRecord, "USE_ITEM_NUM");
            if (user->scoreEventItemKeisu > 1.0f) count = int(float(count) * user->scoreEventItemKeisu);
            user->consumeScoreEventItem(intOf(musicRecord, "USE_ITEM_ID"), count);
        } else if (user->liveType != 9) {
            if (user->selectedSpecialMusicKind < 1) user->userStamina -= cost;
            if (user->userStamina < 0) user->userStamina = 0;
            user->updateUserStatus();
        }
        if (user->isPlayCountPending) countPlay();
    }
    if (user->selectedBoostItemId > 0) useBoostItem(user->selectedBoostItemId);
    onDailySpecialPlayFlag(1);
    if (commitOrShowSaveFailed(batch, "live start", kRefusedEvent)) {
        user->isPlayCountPending = false;
        return true;
    }
    // The notice's button leaves the live as a refused one does.
    isRefused = true;
    CRIUtil::getInstance()->stopAll();
    return false;
}

void GameLiveScene::useBoostItem(int itemId) { DataUser::getInstance()->addSubItem(itemId, -1); }

void GameLiveScene::onDailySpecialPlayFlag(int flag) {
    DataUser* user = DataUser::getInstance();
    if (user->isCheckPlay || flag != 1 || user->selectedSpecialMusicKind < 1) return;
    const std::string now = std::to_string((long long)engine::Clock::now());
    for (Record row : user->userDailySpecialData_get()) {
        if (intOf(row, "MUSIC_ID") != user->selectedMusicId) continue;
        int play = intOf(row, "PLAY");
        if (play == 0)
            play = 1;
        else if (play != 999)
            play -= 1;
        row["PLAY"] = std::to_string(play);
        row["SYSTEM_ACCESS_TIME"] = now;
        user->userDailySpecialData_update(row);
    }
}
