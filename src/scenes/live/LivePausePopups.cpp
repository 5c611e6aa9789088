/*
 * Builds each pop-up as a Record holding a type number, a title, a message and the names of the
 * events its buttons send. Nothing is shown or changed while building; the caller opens the
 * returned Record, and the choice comes back as the named event. The pause leads through its
 * negative button to the confirmation, whose negative button leads back to where it came from. The
 * continue grant is the one function here that changes user data.
 */
#include "scenes/live/LivePausePopups.h"

#include <cstdio>

#include "app/Manager.h"
#include "data/user/DataUser.h"

namespace {
Record popup(int type, const char* title, const std::string& message) {
    Record r;
    r["type"] = type;
    r["title"] = std::string(title);
    r["message"] = message;
    return r;
}
}  // namespace

Record LivePausePopups::pause(bool isCheckPlay, bool isTutorialEnd, const std::string& title, int difficulty) {
    // A check play leaves directly through its negative button, while the normal pause below goes
    // through the confirmation first.
    if (isCheckPlay) {
        Record r = popup(14, "一時停止", "確認演奏をやめますか？");
        r["negativeSelector"] = std::string("onExitFromCheckPlay");
        r["positiveSelector"] = std::string("onResume");
        return r;
    }
    Record r = popup(isTutorialEnd ? 12 : 13, "一時停止", title + "\n" + Manager::getDifficultyString(difficulty));
    r["negativeSelector"] = std::string("onConfirmFromPause");
    r["positiveSelector"] = std::string("onResume");
    return r;
}

Record LivePausePopups::confirm(int fromContinue, int boostItemId, int specialMusicKind) {
    Record r = popup(20, "諦める", "諦めるとLIVEの報酬はGETできません。\nよろしいですか？");
    // The notice is stored even when neither line applies, so the key is present with an empty
    // text.
    std::string notice;
    if (boostItemId > 0) notice += "※スターPt.ブーストも失われます。\n";
    if (specialMusicKind > 0) notice += "※本日分の課題楽曲としても再チャレンジできなくなります。\n";
    r["notice"] = notice;
    // Here the positive button gives the live up and the negative one goes back.
    r["negativeSelector"] = std::string(fromContinue == 0 ? "onPasue" : "onContinuePop");
    r["positiveSelector"] = std::string("exitGame");
    return r;
}

Record LivePausePopups::continuePopup(bool isTutorialEnd) {
    if (!isTutorialEnd) {
        Record r = popup(19, "コンティニュー", "エナジーが0になってしまいました。\nエナジー全快で再開しますか？");
        r["positiveSelector"] = std::string("onContinueIntutorail");
        return r;
    }
    // snprintf cuts the text at the buffer size, so a longer message would lose its end rather
    // than overrun.
    char message[256];
    std::snprintf(message, sizeof message,
                  "エナジーが0になってしまいました。\nダイヤを%d個使用して\nエナジー全快で再開しますか？",
                  kContinueCandy);
    Record r = popup(17, "コンティニュー", message);
    r["negativeSelector"] = std::string("onConfirmFromContinue");
    r["positiveSelector"] = std::string("onContinue");
    return r;
}

Record LivePausePopups::tutorialEnd() {
    Record r = popup(15, "LIVE完了！", "ゲームの遊び方は分かったかな？\n「もう一度」で\n再度練習ができます。");
    r["negativeSelector"] = std::string("onRetryTutorial");
    r["positiveSelector"] = std::string("onEndTutorial");
    return r;
}

// Shares type 15 with the tutorial end; in both, the negative button means once more.
Record LivePausePopups::checkPlayEnd() {
    Record r = popup(15, "確認演奏", "「もう一度」で\n再度確認ができます。");
    r["negativeSelector"] = std::string("onRetryCheckPlay");
    r["positiveSelector"] = std::string("onEndCheckPlay");
    return r;
}

Record LivePausePopups::loadError() {
    Record r = popup(0, "読み込みエラー", "楽曲を再読込します");
    r["positiveSelector"] = std::string("onMusicLoadError");
    return r;
}

bool LivePausePopups::grantContinueItem(DataUser& user) {
    if (!user.userItem_get(kContinueItemId).empty()) return false;
    user.addSubItem(kContinueItemId, kContinueItemCount);
    return true;
}
