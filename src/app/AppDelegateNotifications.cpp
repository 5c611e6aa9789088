// AppDelegate: the local-notification schedule.
//
// Until the notification schedule is in, rebuilding it is its first step alone: every pending
// notification is cancelled and none is scheduled.
#include "app/AppDelegate.h"
#include "app/NativeLauncher.h"

void AppDelegate::checkLocalNotifications() {
    NativeLauncher::nativeLaunch("cancelLocalNotification", "", "", "", 0, 0, 0);
}

void AppDelegate::onDailyNotify(bool) {}
