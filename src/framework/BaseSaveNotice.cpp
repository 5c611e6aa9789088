// Base: the save-failure notice shared by the steps that write the player's cards, items and
// currencies together, and the check of a profile folder that cannot keep the player's data.
#include "data/user/DataUser.h"
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Log.h"
#include "platform/PosixFile.h"
#include "platform/UserDefault.h"

namespace {
// The notice's message: a write the disk refused asks to check the free space; a credential file
// that is there but cannot be read (its keys would be lost to a write) says so.
const char* const kCheckFreeSpace = "データを保存できませんでした。\n端末の空き容量をご確認のうえ、\nもう一度お試しください。";
const char* const kCannotRead = "端末に保存されたデータを読み込めませんでした。\nもう一度お試しください。";
const char* const kCredentialsUnreadable = "the credential file cannot be read: ";
constexpr const char* kWaitingNoticeKey = "showWaitingSaveNotice";

}  // namespace

void Base::waitBehindOpenPopup(std::string positiveSelector, std::function<void()> storeAgain) {
    engine::log("the save-failure notice waits for an open pop-up");
    waitingSaveNotices.push_back({std::move(positiveSelector), std::move(storeAgain)});
    if (waitingSaveNotices.size() > 1) return;
    // Whichever way that pop-up closes (its button, or its screen's own code), the next frame
    // without one shows the first waiting notice.
    schedule(
        [this](float) {
            if (isPopupOpen) return;
            WaitingSaveNotice next = std::move(waitingSaveNotices.front());
            waitingSaveNotices.erase(waitingSaveNotices.begin());
            if (waitingSaveNotices.empty()) unschedule(kWaitingNoticeKey);
            if (next.storeAgain)
                showSaveFailedPopupWithRetry(std::move(next.storeAgain));
            else
                showSaveFailedPopup(next.positiveSelector);
        },
        kWaitingNoticeKey);
}

void Base::showSaveFailedPopup(const std::string& positiveSelector) {
    if (isPopupOpen) return waitBehindOpenPopup(positiveSelector, nullptr);
    // While the credential file cannot be read, that is what keeps the player's data from being
    // stored, whichever write found it.
    const bool unreadable = !engine::CredentialStore::getInstance()->usable();
    const bool wayHome = !positiveSelector.empty() && saveNoticeOffersWayHome();
    Record notice{{"type", wayHome ? kSaveFailedWithWayHome : 0},
                  {"title", "保存エラー"},
                  {"message", unreadable ? kCannotRead : kCheckFreeSpace},
                  {"positiveSelector", positiveSelector}};
    if (wayHome) notice["negativeSelector"] = std::string(kTakeWayHome);
    showPopup(notice);
}

void Base::showSaveFailedPopupWithRetry(std::function<void()> storeAgain) {
    if (isPopupOpen) return waitBehindOpenPopup(kStoreReplyAgain, std::move(storeAgain));
    showSaveFailedPopup(kStoreReplyAgain);
    saveNoticeRetry = std::move(storeAgain);
}

bool Base::commitOrShowSaveFailed(userdb::Batch& batch, const char* what, const std::string& positiveSelector) {
    if (commitPlayerWrites(batch, what)) return true;
    showSaveFailedPopup(positiveSelector);
    return false;
}

std::string Base::profileUnusableCause() {
    auto* settings = engine::UserDefault::getInstance();
    // A store whose last write was refused is still open: the step that wrote it says so itself.
    if (settings->state() == engine::UserDefault::State::Unusable)
        return "the settings store cannot be opened for writing: " + settings->unusableCause();
    auto* credentials = engine::CredentialStore::getInstance();
    if (!credentials->usable()) return kCredentialsUnreadable + credentials->unusableCause();
    const std::string database = engine::posixfile::unwritableCause(userdb::UserDb::databasePath());
    if (!database.empty()) return "the player database cannot be written: " + database;
    // Read, not only looked at: a database that answers no statement (a full disk where even a
    // read needs its shared-memory file to grow) holds the player all the same. One that is not
    // there yet is not made here.
    const DataUser::Registration registration = DataUser::getInstance()->userInfo_getRegistration();
    return registration.readOk ? std::string() : "the player database cannot be read: " + registration.cause;
}

bool Base::settingsStoredOrLog(bool stored, const char* what) {
    if (stored) return true;
    std::string cause = engine::UserDefault::getInstance()->unusableCause();
    const std::string credentials = engine::CredentialStore::getInstance()->unusableCause();
    if (cause.empty() && !credentials.empty()) cause = kCredentialsUnreadable + credentials;
    engine::log("%s was not stored (%s)", what, cause.empty() ? "no cause given" : cause.c_str());
    return false;
}

bool Base::settingsStoredOrShowSaveFailed(bool stored, const char* what, const std::string& positiveSelector) {
    if (settingsStoredOrLog(stored, what)) return true;
    showSaveFailedPopup(positiveSelector);
    return false;
}

bool Base::profileUsableOrShowSaveFailed(const std::string& positiveSelector) {
    const std::string cause = profileUnusableCause();
    if (cause.empty()) return true;
    engine::log("the profile cannot keep the player's data (%s)", cause.c_str());
    showSaveFailedPopup(positiveSelector);
    return false;
}
