/*
 * Sends a row's link either to the browser or to a scene; follow does not ask isSet itself, so
 * that check is the caller's.
 */
#include "app/JumpLink.h"

#include "app/AppPlatform.h"
#include "app/Manager.h"
#include "data/user/DataUser.h"

namespace jumplink {

// compare stops at the end of a shorter text, so a URL of under four characters is simply unequal.
bool opensWeb(const std::string& url) { return url.compare(0, 4, "http") == 0; }

bool follow(const Record& row) {
    const std::string url = records::textOf(row, "URL");
    if (opensWeb(url)) {
        app::Application::openURL(url);
        return false;
    }
    DataUser::getInstance()->sceneJumpParam = records::intOf(row, "URL_VALUE");
    Manager::gotoScene(records::intOf(row, "URL"));
    return true;
}

bool isSet(const Record& row) {
    const std::string url = records::textOf(row, "URL");
    return !url.empty() && url != "0" && url != "0.0000000";
}

}  // namespace jumplink
