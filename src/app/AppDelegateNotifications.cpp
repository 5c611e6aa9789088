// AppDelegate: the local-notification schedule, rebuilt in full on every trip to the background
// (and cancelled in full on every return).
//
// Two delays are kept as the game has always given them, and players' devices expect them so:
// the stamina delay counts whole recovery steps from the current stamina without the seconds
// already run in the current step, and the login reminders are counted from the first start of
// the game (its 20:00 plus whole days), not from now.
#include <ctime>
#include <string>

#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/Manager.h"
#include "app/NativeLauncher.h"
#include "data/master/DataMaster.h"
#include "data/user/DataUser.h"
#include "platform/Clock.h"

using records::intOf;
using records::textOf;

namespace {

constexpr const char* kTitle = "ハルシオンアリーナ";
constexpr int kStaminaStepSeconds = 360;
constexpr int kDay = 86400;

void schedule(const std::string& message, long long delay, int id) {
    NativeLauncher::nativeLaunch("onLocalNotification", message.c_str(), message.c_str(), kTitle,
                                 static_cast<int>(delay), id, 0);
}

const char* reminderText(uint32_t r) {
    static const char* const kTexts[8] = {
        "豪華報酬目指して好きなアーティストのスターステージをUPさせよう！",
        "スターステージ随時更新中！スターPt.を好きなメンバーに振り分けよう！",
        "楽曲をプレイしてハイスコアを目指そう♪",
        "あなたのスターPt.でアーティストたちのスターステージがUP！",
        "アーティストたちがあなたの参加を待っています！",
        "スターステージ随時更新中！ユーザーランキング上位を狙おう！」",
        "楽曲をプレイしてハイスコアを目指しましょう♪",
        "あなたのスターPt.でアーティストたちのスターステージがUP！",
    };
    return kTexts[r & 7];
}

// The daily-event start text: the master title put into the fixed format.
std::string eventStarts(const std::string& title) { return Manager::fillMessage("%sが開始しました！", {title}); }

}  // namespace

void AppDelegate::checkLocalNotifications() {
    NativeLauncher::nativeLaunch("cancelLocalNotification", "", "", "", 0, 0, 0);
    DataUser* user = DataUser::getInstance();
    if (user->isLocalNotificationDisable || !user->isTutorialEnd) return;
    const long long now = static_cast<long long>(engine::Clock::now());

    // The next daily event.
    switch (AppData::getInt("dailyEventNotificationType")) {
        case 1: {
            const long long delay = AppData::getInt("dailyEventNotificationTime") - now;
            if (delay >= 1) {
                schedule(eventStarts(AppData::getString("dailyEventNotificationTitle")), delay, 300);
            } else {
                // Its time has passed: the reminder is over.
                AppData::setBool("isDailyEventNotification", false);
                AppData::setInt("dailyEventNotificationTime", 0);
                AppData::setString("dailyEventNotificationTitle", "");
            }
            break;
        }
        case 2: onDailyNotify(true); break;
        case 3: onDailyNotify(false); break;
        default: break;
    }

    // Stamina full.
    if (user->userStamina < user->userStaminaMax) {
        const long long delay = static_cast<long long>(user->userStaminaMax - user->userStamina) * kStaminaStepSeconds;
        if (delay >= 61) schedule("スタミナが全回復しました", delay, 100);
    }

    // The three-day reminder.
    schedule(reminderText(engine::arc4random()), 3 * kDay, 200);

    // Login-bonus reminders of a new player: 20:00 of the first day, then whole days.
    Record info = user->userInfo_get();
    const int days = intOf(info, "LAST_LOGIN_DAY");
    const long long first = intOf(info, "SYSTEM_FIRST_TIME");
    const std::tm firstDay = engine::Clock::localTime(static_cast<time_t>(first));
    std::tm evening{};
    evening.tm_year = firstDay.tm_year;
    evening.tm_mon = firstDay.tm_mon;
    evening.tm_mday = firstDay.tm_mday;
    evening.tm_hour = 20;
    evening.tm_isdst = 0;
    const long long eveningTime = static_cast<long long>(engine::Clock::makeTime(evening));
    const struct {
        int day;
        int id;
    } reminders[] = {{2, 401}, {4, 402}, {6, 403}};
    for (const auto& r : reminders) {
        if (days >= r.day) continue;
        const long long delay = eveningTime - first + static_cast<long long>(r.day - days) * kDay;
        if (delay >= 1) schedule("【毎日ダイヤプレゼント中！】ログインしてGETしよう！", delay, r.id);
    }
}

void AppDelegate::onDailyNotify(bool withNight) {
    DataMaster* master = DataMaster::getInstance();
    const time_t now = engine::Clock::now();
    const std::tm local = engine::Clock::localTime(now);
    for (const Record& event : master->getAllDailyEventDataByUserId()) {
        if (intOf(event, "TYPE") != 3) continue;
        if (intOf(event, "TIME_TABLE") < 1) continue;
        const std::string message = eventStarts(textOf(event, "TITLE"));
        for (int j = 0; j < 5; ++j) {
            const RecordList windows = master->getDailyEventTimeTable(DataMaster::getDailyEventBaseId(event, j));
            for (size_t i = 0; i < windows.size(); ++i) {
                const Record& window = windows[i];
                // Now's seconds, the window's hour and minute, j days on; converted back as read.
                std::tm start = local;
                start.tm_min = intOf(window, "START_MINUTE");
                start.tm_hour = intOf(window, "START_HOUR");
                start.tm_mday += j;
                const long long delay = static_cast<long long>(engine::Clock::makeTime(start)) - now;
                // The night window only when asked for.
                if (intOf(window, "SUB_ID") == 1 && !withNight) continue;
                if (delay >= 1) schedule(message, delay, 300 + 10 * j + static_cast<int>(i));
            }
        }
    }
}
