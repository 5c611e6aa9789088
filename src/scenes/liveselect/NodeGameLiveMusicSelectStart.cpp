// The song select panel's events and the live start on a disc's OK.
//
// The live start stops at the first refusal, in this order: the song's data on the device (else
// its download, or the size question first), the card limit, the stamina (or, for an event song,
// its unlock and its items), then the event multiplier pop-up while an event runs; otherwise it
// writes the choice into the working state and slides out to the guest select. A live start that
// waited for a stamina recovery goes on by itself once the stamina is back, while no event runs.
#include <cstdio>
#include <ctime>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "scenes/liveselect/LiveSelectSongs.h"
#include "scenes/liveselect/NodeGameLiveMusicSelect.h"
#include "scenes/liveselect/NodeMusicSelector.h"

using records::intOf;
using records::textOf;
using namespace liveselect;

namespace {

// Without a scene the pop-up is dropped silently, so callers don't need to check ownerBase.
void showOnScene(Base* scene, Record popup) {
    if (scene) scene->showPopup(std::move(popup));
}

// A message pop-up without title (type 36) whose button only closes it.
void showNotice(Base* scene, const std::string& message) {
    Record popup;
    popup["type"] = 36;
    popup["message"] = message;
    popup["positiveSelector"] = "";
    showOnScene(scene, popup);
}

}  // namespace

// ===================================================================================== events

void NodeGameLiveMusicSelect::onDiscTap(engine::Ref*) {
    // State 0 is the resting state; in the others the panel's own checks are still running or
    // waiting for a pop-up.
    if (selectState != 0 || isAnimating) return;
    startLive();
}

void NodeGameLiveMusicSelect::onBuyCampaign(engine::Ref* sender) {
    if (selectState != 0 || isAnimating) return;
    Manager::playSE("se_btn_positive", true);
    if (ownerBase) ownerBase->eventFromView("onBuyCampaign", sender);
}

// The name that the live start and the multiplier pop-up hand to hideNodes; it passes the event on
// to the owning scene.
void NodeGameLiveMusicSelect::gotoGuestSelect(engine::Ref*) {
    if (ownerBase) ownerBase->eventFromView("gotoGuestSelect", nullptr);
}

// The rest of a live start that waited for the recovery offer. Only the slide-out runs again:
// the boost events, the special kind, the favourites flag and the live type stay as they were.
void NodeGameLiveMusicSelect::onStaminaRecovered(engine::Ref*) {
    DataUser* user = DataUser::getInstance();
    if (!staminaWaiting || isAnimating) return;
    // While an event runs, the player has to tap again, because the multiplier may have to be
    // offered.
    if (user->liveEventId != 0 || user->liveEventType != 0 || user->liveEventDetailId != 0) return;
    // A recovery that isn't enough leaves staminaWaiting set: with 30 required and 25 reached, the
    // next recovery tries again. startLive is what clears the flag.
    if (user->userStamina < requiredStamina) return;
    hideNodes("gotoGuestSelect");
}

// The answer to the request in startSongDownload. It asks the player first: yes leads to
// onGetResMusic, no to cancelGetResMusic.
void NodeGameLiveMusicSelect::onGetResMusicSizeComplete(engine::Ref*) {
    const int size = DataServer::getInstance()->getSavedResMusicSize();
    // Two divisions by 1024 turn bytes into megabytes: 5242880 gives 5.00 in the message.
    const float megabytes = static_cast<float>(size) * (1.0f / 1024.0f) * (1.0f / 1024.0f);
    char message[160];
    std::snprintf(message, sizeof message, "約%0.2fMBの楽曲データをダウンロードします", static_cast<double>(megabytes));
    Record popup;
    popup["type"] = 3;
    popup["title"] = "リソースダウンロード";
    popup["message"] = std::string(message);
    popup["negativeSelector"] = "cancelGetResMusic";
    popup["positiveSelector"] = "onGetResMusic";
    showOnScene(ownerBase, popup);
}

// Relies on the resource name that startLive saved before it asked for the size.
void NodeGameLiveMusicSelect::onGetResMusic(engine::Ref*) {
    DataServer::getInstance()->requestMusic(DataUser::getInstance()->selectedMusicResName);
}

// Only explains that the song is needed. No download starts, so the next tap on the disc comes to
// the same question.
void NodeGameLiveMusicSelect::cancelGetResMusic(engine::Ref*) {
    Record popup;
    popup["type"] = 0;
    popup["title"] = "リソースダウンロード";
    popup["message"] = "ライブをプレイする場合は\n楽曲をダウンロードする必要があります";
    popup["positiveSelector"] = "";
    showOnScene(ownerBase, popup);
}

// One form for each plain shortage, used by the live start and by the multiplier pop-up.
void NodeGameLiveMusicSelect::showNgPop(const std::string& message) {
    Record popup;
    popup["type"] = 0;
    popup["title"] = "不足";
    popup["message"] = message;
    popup["positiveSelector"] = "";
    showOnScene(ownerBase, popup);
}

// ===================================================================================== live start

Record NodeGameLiveMusicSelect::liveSongRow() const {
    // Asks the master data for the row instead of using songList, since the row depends on the
    // live type and the running event. It needs a musicSelector, which startLive checks first.
    const DataUser* user = DataUser::getInstance();
    return DataMaster::getInstance()->getMusicTitleForLive(user->liveType, user->liveEventType,
                                                           user->liveEventDetailId, musicSelector->musicId,
                                                           currentDifficulty);
}

// Each refusal returns at once after showing its own pop-up or starting a download, so at most one
// of them appears per tap. The choice is written into the working state only after the last check.
void NodeGameLiveMusicSelect::startLive() {
    if (!musicSelector) return;
    DataUser* user = DataUser::getInstance();
    Manager::playSE("se_btn_positive", true);
    const Record row = liveSongRow();
    int cost = intOf(row, "STAMINA");
    const std::string resourceName = textOf(row, "MUSIC");
    // Saved before the file check, because onGetResMusic reads it once the player has agreed to
    // the download.
    user->selectedMusicResName = resourceName;

    if (!engine::FileUtils::getInstance()->isFileExist(Manager::getPathServerMusic(resourceName))) {
        startSongDownload(resourceName);
        return;
    }
    // Only a count above the limit is refused: 100 cards at a limit of 100 pass, 101 don't.
    if (user->userChara_count() > intOf(user->userInfo_get(), "USER_CARD_MAX")) {
        Record popup;
        popup["type"] = 3;
        popup["name"] = "memberCap";
        popup["title"] = "メンバー数超過";
        popup["message"] = "メンバー数の上限を開放、\nまたはカード売却を\nして下さい。";
        popup["negativeSelector"] = "";
        popup["positiveSelector"] = "onGotoSale";
        showOnScene(ownerBase, popup);
        return;
    }

    // Cleared before the stamina checks, so that neither a factor from an earlier song nor an
    // earlier wait for recovery carries over into this start.
    user->scoreEventStaminaKeisu = 1.0f;
    user->scoreEventItemKeisu = 1.0f;
    staminaWaiting = false;
    int have = 0;
    if (user->liveType != LiveType::kEventSongs) {
        // Kept for onStaminaRecovered, which compares the recovered stamina with it.
        requiredStamina = cost;
        if (user->userStamina < cost) {
            // With cost 20 and stamina 15, a maximum of 100 leads to the recovery offer and the
            // wait. A maximum of 15 gives just the notice, because recovery couldn't help.
            if (user->userStamina < user->userStaminaMax) {
                if (ownerBase) ownerBase->showStaminaRecoverWayPopup();
                staminaWaiting = true;
            } else {
                showNgPop("スタミナが不足しています");
            }
            return;
        }
        have = user->userStamina;
    } else if (!checkEventSong(row, cost, have)) {
        return;
    }

    // Emptied even during the tutorial, so that the boosts of an earlier song don't stay in force.
    user->liveBoostEventList.clear();
    if (user->isTutorialEnd) {
        user->liveBoostEventList = DataMaster::getInstance()->getEnableDailyEventDataByUserIdAndMusicId(
            intOf(row, "ID"), intOf(row, "TYPE"));
    }
    // When the pop-up is shown, this start ends here and its yes button carries on. At this point
    // have and cost are in stamina, or in items for an event song.
    if (user->liveEventType >= 1 && user->liveEventDetailId >= 1 && offerMultiplier(have, cost)) return;

    // Reset first, so a song outside the daily specials doesn't keep the kind of an earlier one.
    user->selectedSpecialMusicKind = 0;
    if (user->isTutorialEnd && user->liveType == LiveType::kDailySpecials) {
        for (const Record& song : songList) {
            if (intOf(song, "ID") != musicSelector->musicId || intOf(song, "LEVEL") != user->selectedDifficulty)
                continue;
            user->selectedSpecialMusicKind = intOf(song, "SPECIAL_TYPE");
            break;
        }
    }
    // Must come before the next line, which overwrites the live type this is read from.
    user->isFavoriteList = user->isTutorialEnd && user->liveType == LiveType::kFavourites;
    user->liveType = LiveType::kAllSongs;
    hideNodes("gotoGuestSelect");
}

// Downloads at once if the stored flag is 1 or the server doesn't ask for a confirmation.
// Otherwise it only asks for the size, and onGetResMusicSizeComplete puts the question to the
// player.
void NodeGameLiveMusicSelect::startSongDownload(const std::string& resourceName) {
    DataUser* user = DataUser::getInstance();
    if (AppData::getInt("RES_DL_FLAG_OFF") == 1 || !user->serverResDlConfirm) {
        DataServer::getInstance()->requestMusic(resourceName);
        return;
    }
    Record request;
    request["ID"] = user->selectedMusicId;
    DataServer::getInstance()->getResMusicSize(request);
}

// Checks the unlock first and the items second, and shows its own notice on a refusal. Only when
// it returns true do cost and have both hold item counts; on false the caller must not use them.
bool NodeGameLiveMusicSelect::checkEventSong(const Record& row, int& cost, int& have) {
    DataUser* user = DataUser::getInstance();
    const int openMusic = intOf(row, "OPEN_MUSIC_ID");
    const int openLevel = intOf(row, "OPEN_MUSIC_LEVEL");
    const int openPoint = intOf(row, "OPEN_POINT");
    const std::string difficulty = Manager::getDifficultyString(currentDifficulty);
    // The cleared song takes precedence: if a row names both a song and a number of points, only
    // the song is checked. A row with neither is open.
    if (openMusic >= 1 && openLevel >= 1) {
        // No record of the song counts as not cleared.
        if (intOf(user->userMusic_get(openMusic, openLevel), "CELAR_COUNT") < 1) {
            showNotice(ownerBase, Manager::fillMessage("難易度「%s」は\n「%s」をクリア後に\nライブ可能です！",
                                                       {difficulty, Manager::getDifficultyString(openLevel)}));
            return false;
        }
    } else if (openPoint >= 1) {
        // Stays 0 for an event type other than the two below, so such a song is refused as long as
        // it needs points.
        int points = 0;
        if (user->liveEventType == kScoreEvent) {
            points = intOf(user->userScoreEventHistory_get(user->liveEventDetailId), "TEMP_TOTAL_EVENT_POINT");
        } else if (user->liveEventType == kTeamScoreEvent) {
            points = intOf(user->userTeamScoreEventHistory_get(user->liveEventDetailId), "TEMP_TOTAL_EVENT_POINT");
        }
        // Reaching the number exactly is enough: 500 points open a song that needs 500, 499 don't.
        if (points < openPoint) {
            showNotice(ownerBase, "難易度「" + difficulty + "」は\n" + std::to_string(openPoint) +
                                      "イベントPt\n獲得後にライブ可能です！");
            return false;
        }
    }

    const int itemId = intOf(row, "USE_ITEM_ID");
    // Replaces the stamina cost set by startLive; from here on the cost is in items.
    cost = intOf(row, "USE_ITEM_NUM");
    const int owned = intOf(user->userScoreEventItem_get(itemId), "ITEM_NUM");
    // The last item may be spent: 5 owned at a cost of 5 pass and leave 0.
    if (owned < cost) {
        const std::string name = textOf(DataMaster::getInstance()->getScoreEventItemData(itemId), "NAME");
        Record popup;
        popup["type"] = 0;
        popup["title"] = Manager::fillMessage("%s不足", {name});
        popup["message"] = Manager::fillMessage("通常楽曲をプレイして、\n%sを集めよう！", {name});
        popup["positiveSelector"] = "";
        showOnScene(ownerBase, popup);
        return false;
    }
    have = owned;
    return true;
}

// True from the very minute of the start on, as the comparison includes equality. The time is
// built from separate columns of the running event.
bool NodeGameLiveMusicSelect::spurtHasBegun() {
    const Record event = DataMaster::getInstance()->getEvent(DataUser::getInstance()->liveEventId);
    std::tm start{};
    // std::tm counts years from 1900 and months from 0, so the year 2000 becomes 100 and month 3
    // becomes 2. The day needs no shift.
    start.tm_year = intOf(event, "SPURT_YEAR") - 1900;
    start.tm_mon = intOf(event, "SPURT_MONTH") - 1;
    start.tm_mday = intOf(event, "SPURT_DAY");
    start.tm_hour = intOf(event, "SPURT_HOUR");
    start.tm_min = intOf(event, "SPURT_MINUTE");
    start.tm_sec = 0;
    start.tm_isdst = 0;
    return engine::Clock::now() >= engine::Clock::makeTime(start);
}

// True means that a pop-up is now open and startLive must stop; false lets it go on with the plain
// cost.
bool NodeGameLiveMusicSelect::offerMultiplier(int have, int cost) {
    const DataUser* user = DataUser::getInstance();
    switch (user->liveEventType) {
        case kScoreEvent:
        case kTeamScoreEvent:
            // A normal song always offers it; an event song from the spurt on.
            if (user->liveType == LiveType::kEventSongs && !spurtHasBegun()) return false;
            showUseDoubleStaminaPopup(have, cost);
            return true;
        case kExchangeEvent:
            // Unlike the score events, this one waits for the spurt whatever the live type is.
            if (!spurtHasBegun()) return false;
            showUseDoubleStaminaPopupByExchange(have, cost);
            return true;
        default: return false;
    }
}
