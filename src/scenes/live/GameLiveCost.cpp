// GameLiveScene: what a live costs when its song really starts, the daily special play and the
// guest history.
#include "app/CRIUtil.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"
#include "scenes/live/GameLiveScene.h"

namespace {
using records::intOf;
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

bool GameLiveScene::consumeStamina() {
    DataUser* user = DataUser::getInstance();
    if (user->isCheckPlay) return true;
    // The recovery and the spend together: a live whose cost was not stored is not played.
    userdb::Batch batch;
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
    if (commitOrShowSaveFailed(batch, "live cost", kRefusedEvent)) return true;
    // The notice's button leaves the live as a refused one does.
    isRefused = true;
    CRIUtil::getInstance()->stopAll();
    return false;
}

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
