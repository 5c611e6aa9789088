/*
 * Builds the server-information JSON in two forms. One is installed on the loopback server
 * together with a local version file that agrees with it; the other is returned as text for the
 * caller to serve.
 */
#include "support/ServerInfo.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/FileUtils.h"
#include "support/Harness.h"

namespace testsupport {

void answerUpToDateServerInfo(GameServer& server, const std::string& writableDir) {
    const std::string version = writableDir + "resource/version.json";
    // An output stream does not create missing folders, so the path up to its last slash is made
    // first. The path is joined directly, so writableDir must end in a slash.
    engine::FileUtils::getInstance()->createDirectory(version.substr(0, version.rfind('/')));
    std::ofstream(version) << R"([{"version":5}])";
    // Both resource versions here equal the 5 written to version.json; change them together, or
    // the two sides no longer agree.
    nlohmann::json info = {{"now_review", 0},      {"currenttime", static_cast<long long>(kPinnedTime)},
                           {"version_app_ver", 12}, {"version_res_ver", 5},
                           {"version_review_res_ver", 5}, {"status", 0},
                           {"status_review", 0},   {"use_ssl", 0},
                           {"use_ssl_review", 0}};
    server.replyJson("/info/info_android.php", nlohmann::json{{"info", info}}.dump());
}

std::string serverInfoReply(int resourceVersion, bool confirmDownloads) {
    // The time is read when the text is built, so a reply kept across a clock change still carries
    // the old time.
    nlohmann::json info = {{"now_review", 0},
                           {"use_ssl", 0},
                           {"version_app_ver", 12},
                           {"currenttime", static_cast<int>(engine::Clock::now())},
                           {"version_res_ver", resourceVersion},
                           {"status", 0},
                           {"continue_code", 1},
                           {"res_dl_confirm", confirmDownloads ? 1 : 0}};
    return nlohmann::json{{"info", info}}.dump();
}

}  // namespace testsupport
