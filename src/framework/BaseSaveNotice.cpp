// Base: the save-failure notice shared by the steps that write the player's cards, items and
// currencies together, and the check of a profile folder that cannot keep the player's data.
#include "data/user/UserDb.h"
#include "framework/Base.h"
#include "platform/Log.h"
#include "platform/PosixFile.h"
#include "platform/UserDefault.h"

namespace {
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
    Record notice{{"type", positiveSelector.empty() ? 0 : kSaveFailedWithWayHome},
                  {"title", "保存エラー"},
                  {"message", "データを保存できませんでした。\n端末の空き容量をご確認のうえ、\nもう一度お試しください。"},
                  {"positiveSelector", positiveSelector}};
    if (!positiveSelector.empty()) notice["negativeSelector"] = std::string(kTakeWayHome);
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
    if (!credentials->usable()) return "the credential file cannot be read: " + credentials->unusableCause();
    // Looked at, not opened: the database is opened by its first use.
    const std::string database = engine::posixfile::unwritableCause(userdb::UserDb::databasePath());
    return database.empty() ? database : "the player database cannot be written: " + database;
}

bool Base::settingsStoredOrLog(bool stored, const char* what) {
    if (stored) return true;
    std::string cause = engine::UserDefault::getInstance()->unusableCause();
    if (cause.empty()) cause = engine::CredentialStore::getInstance()->unusableCause();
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
