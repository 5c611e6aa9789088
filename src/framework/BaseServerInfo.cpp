// Base: the server-information check and the resource-pack download order.
//
// The check turns the server information that the game-server client keeps into the stored server
// environment and the player-data switches, checks the device clock and time zone, and then stops
// the player with a notice (clock, time zone, maintenance, update), starts the resource-pack
// sequence, or tells the scene "endCheckServerInfo". A profile folder that cannot keep the
// player's data stops the check first, with the save-failure notice. The sequence is a loop with
// the client: getServerResources asks for one pack; after unpacking it the client adds 1 to
// downloadStep and calls getServerResources again; the loop ends in checkServerInfo. The packs are
// expected to raise the local resource version ("version.json"); a pack that this sequence has
// fetched already is never fetched again: the sequence ends in the network-error alert instead of
// looping for ever.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/AppData.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"
#include "framework/Base.h"
#include "net/DataServer.h"
#include "platform/Clock.h"
#include "platform/UserDefault.h"

namespace {

// The app version of this build, compared with "version_app_ver".
constexpr int APP_VERSION = 12;
// Bounds of the clock and time-zone checks (seconds).
constexpr long long kJapanOffset = 32400;
constexpr long long kClockTolerance = 3660;

// (int) of an offset in seconds, as a stored one reads back (toward zero).
int toIntTruncated(double seconds) { return std::isfinite(seconds) ? static_cast<int>(std::trunc(seconds)) : 0; }

// The first-install packs in download order (steps 1 to 13).
constexpr const char* kBasePackList[] = {"1_bg",     "1_card160", "1_card640", "1_effect", "1_icon",
                                         "1_stand",  "1_movie",   "1_sound",   "1_ssbp",   "1_json01",
                                         "1_json02", "1_json03",  "1_pkg"};
constexpr int kBasePackCount = 13;
// The name under which the tutorial pack counts among the packs of a sequence.
constexpr const char* kTutorialPack = "tutorial";

int infoInt(const Record& info, const std::string& key) {
    auto it = info.find(key);
    return it == info.end() ? 0 : it->second.asInt();
}

std::string infoText(const Record& info, const std::string& key) {
    auto it = info.find(key);
    return it == info.end() ? std::string() : it->second.asString();
}

// A data-driven notice whose OK button sends nothing.
Record notice(int type, const std::string& title, const std::string& message) {
    Record description;
    description["type"] = type;
    description["title"] = title;
    description["message"] = message;
    description["positiveSelector"] = "";
    return description;
}

// Downloads go on without asking the player.
bool downloadWithoutAsking() {
    return AppData::getInt("RES_DL_FLAG_OFF") == 1 || !DataUser::getInstance()->serverResDlConfirm;
}

}  // namespace

void Base::getServerInfo() { DataServer::getInstance()->getServerInfo(); }

void Base::showResourceSizePopup(int type, const char* format, int bytes, const char* negative, const char* positive) {
    const float megabytes = static_cast<float>(bytes) / 1024.0f / 1024.0f;
    char message[256];
    std::snprintf(message, sizeof message, format, static_cast<double>(megabytes));
    Record description;
    description["type"] = type;
    description["title"] = "リソースダウンロード";
    description["message"] = message;
    if (negative) description["negativeSelector"] = negative;
    description["positiveSelector"] = positive;
    showPopup(description);
}

void Base::checkServerInfo() {
    // A stored zone read from a profile that cannot be used is no zone: the notice, not the clock's.
    if (!profileUsableOrShowSaveFailed()) return;
    Record info = DataServer::getInstance()->getLocalServerInfo();
    int localVersion = Manager::getLocalDownloadedResVersion();
    int appVersion = infoInt(info, "version_app_ver");
    int currentTime = infoInt(info, "currenttime");

    // Review builds (an older app version while the store reviews) read the review keys.
    bool review = infoInt(info, "now_review") == 1 && appVersion < APP_VERSION;
    auto pick = [&](const std::string& key) { return infoInt(info, review ? key + "_review" : key); };
    int serverVersion = infoInt(info, review ? "version_review_res_ver" : "version_res_ver");
    int status = infoInt(info, review ? "status_review" : "status");
    std::string maintenance = infoText(info, review ? "review_maintenance_info" : "maintenance_info");

    // The stored mode and zone are what later screens and the next check read: a check whose
    // values are not stored stops at the save-failure notice, whose button checks again.
    if (!settingsStoredOrShowSaveFailed(AppData::setInt("systemMode", review ? 2 : 1), "the server check's mode",
                                        kRetryServerCheck))
        return;
    DataUser* user = DataUser::getInstance();
    user->serverContinueCode = pick("continue_code");
    user->serverAdSpot1 = pick("imobile_1");
    user->serverAdSpot2 = pick("imobile_2");
    user->serverInputCode = pick("input_code");
    user->serverFriendGetTime = pick("friend_get_time");
    user->serverFriendInvite = pick("friend_invite");
    user->serverBestFriendGetTime = pick("best_friend_get_time");
    user->serverUseSsl = pick("use_ssl");
    user->serverUseReward = pick("use_reward") != 0;
    user->serverUseAppdriver = pick("use_appdriver") != 0;
    user->serverResDlConfirm = pick("res_dl_confirm") != 0;
    user->serverStoreReviewPop = pick("store_review_pop");

    if (!review) {
        // The offset just computed, not one read back: a zone that was not stored is the
        // save-failure notice's, never the clock's.
        double offset = 0.0;
        if (!settingsStoredOrShowSaveFailed(Manager::setTimeZone(&offset), "the device's time zone", kRetryServerCheck))
            return;
        const int gmtOff = toIntTruncated(offset);
        // The device must keep the clock of a zone within about an hour of UTC+9.
        long long now = static_cast<long long>(engine::Clock::now()) + gmtOff;
        long long expected = now - kJapanOffset;
        if (!(expected - kClockTolerance < currentTime && currentTime < expected + kClockTolerance)) {
            showPopup(notice(29, "エラー", "タイムゾーンがずれています。\n正しい時間に合わせてください。"));
            return;
        }
        // The zone of the first check is remembered; a later zone too far from it is refused.
        int savedGmtOff = AppData::getDouble("savedGmtOff");
        if (savedGmtOff == 0) {
            engine::UserDefault::Batch first;
            AppData::setString("savedTimeZone", Manager::getTimeZoneFormat(offset));
            AppData::setDouble("savedGmtOff", gmtOff);
            if (!settingsStoredOrShowSaveFailed(first.commit(), "the first check's time zone", kRetryServerCheck))
                return;
        } else if (std::llabs(static_cast<long long>(gmtOff) - savedGmtOff) > kClockTolerance) {
            char message[256];
            std::snprintf(message, sizeof message, "タイムゾーンを\n(%s)に戻してください。",
                          AppData::getString("savedTimeZone").c_str());
            showPopup(notice(29, "エラー", message));
            return;
        }
    }

    if (status == 1) {
        showPopup(notice(29, "メンテナンス中", maintenance));
        return;
    }
    if (!review && appVersion > APP_VERSION) {
        showPopup(notice(30, "アップデート",
                         "新しいバージョンが\nリリースされました。\nストアで最新バージョンに\nアップデートをお願いします"));
        return;
    }
    if (localVersion < serverVersion && !skipResourceDownload) {
        // From the end of the base packs the running sequence goes on with the version packs.
        if (!resourceSequenceRunning_) sequencePacks_.clear();
        resourceSequenceRunning_ = true;
        if (!settingsStoredOrShowSaveFailed(AppData::setInt("toGetServerResVersion", serverVersion),
                                            "the resource version to fetch", kRetryServerCheck))
            return;
        user->resourceDownloadCount = 0;
        downloadStep = 0;
        getServerResources();
        return;
    }
    endResourceSequence();
    closeLoading(false);
    eventFromView("endCheckServerInfo", nullptr);
}

bool Base::requestSequencePack(const std::string& name, int version) {
    if (!sequencePacks_.insert(std::to_string(version) + "/" + name).second) {
        failResourceSequence();
        return false;
    }
    if (name == kTutorialPack)
        DataServer::getInstance()->requestTutorialZip();
    else
        DataServer::getInstance()->requestZip(name, version);
    return true;
}

void Base::endResourceSequence() {
    resourceSequenceRunning_ = false;
    sequencePacks_.clear();
}

void Base::failResourceSequence() {
    endResourceSequence();
    DataUser::getInstance()->resourceDownloadCount = 0;
    closeLoading(true);
    showAlertPopup(this, static_cast<engine::SEL_CallFunc>(&Base::checkServerInfo), AlertCode::kNetworkError);
}

void Base::getServerResources() {
    DataUser* user = DataUser::getInstance();
    DataServer* server = DataServer::getInstance();

    // The tutorial pack first (also after the resources were removed).
    if ((!user->isTutorialEnd && user->tutorialStep < 6) || user->resourceRemoved) {
        if (Manager::getLocalDownloadedTutorialVersion() != 0) {
            endResourceSequence();
            eventFromView("endCheckServerInfo", nullptr);
        } else if (downloadWithoutAsking()) {
            requestSequencePack(kTutorialPack, 0);
        } else {
            server->getResTutorialSize();
        }
        return;
    }

    int local = Manager::getLocalDownloadedResVersion();
    int target = AppData::getInt("toGetServerResVersion");

    if (local == 0) {
        // A new installation: the confirmation step, then the thirteen base packs.
        if (user->resourceDownloadCount == 0) user->resourceDownloadCount = kBasePackCount;
        if (downloadStep == 0) {
            // The base packs of this sequence have all been fetched and left no version.
            if (sequencePacks_.count(std::to_string(target) + "/" + kBasePackList[0])) return failResourceSequence();
            downloadStep += 1;
            if (downloadWithoutAsking()) {
                getServerResources();
            } else {
                Record params;
                params["VERSION"] = target;
                server->getResAllSize(params);
            }
        } else if (downloadStep <= kBasePackCount) {
            if (downloadStep == 1) closeLoading(false);
            requestSequencePack(kBasePackList[downloadStep - 1], target);
        } else {
            user->resourceDownloadCount = 0;
            checkServerInfo();
        }
        return;
    }

    // Later versions: one pack per version, named after it.
    if (target != local) {
        if (user->resourceDownloadCount == 0) user->resourceDownloadCount = target - local;
        int next = local + 1;
        requestSequencePack(std::to_string(next), next);
    } else {
        user->resourceDownloadCount = 0;
        checkServerInfo();
    }
}

void Base::checkAfterDownloadTask() {
    if (pendingAction != 1) return;
    showCharaLargePopup(infoInt(popupDescription, "saved_masterCharaId"), infoInt(popupDescription, "saved_status"));
}

void Base::dispatchThreadTutorialDataCallbacks() {
    std::lock_guard<std::mutex> lock(threadMutex);
    closeLoading(false);
    eventFromView("endCheckServerInfo", nullptr);
}

int Base::serverProgressValue() { return DataServer::getInstance()->getProgressValue(); }
