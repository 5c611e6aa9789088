// Server information and static web files: the core information page, whose members one level
// below the top the client keeps, and the web version file. A development server: no review, plain HTTP, this program's
// build, the server's own clock, the development resource version, no maintenance and no
// question before a download.
#include <string>

#include "DevServer.h"
#include "platform/Clock.h"

namespace devserver {

namespace {

std::string serverInformation() {
    struct Switch {
        const char* name;
        long long value;
    };
    const long long now = static_cast<long long>(engine::Clock::now());
    const Switch numbers[] = {
        {"now_review", 0},
        {"version_app_ver", kAppVersion},
        {"currenttime", now},
        {"gmtoff", 32400},
        {"version_res_ver", kResourceVersion},
        {"version_review_res_ver", kResourceVersion},
        {"status", 0},
        {"status_review", 0},
    };
    // The switches, each also in its review form.
    const Switch switches[] = {
        {"continue_code", 1},   {"imobile_1", 0},      {"imobile_2", 0},        {"input_code", 1},
        {"friend_get_time", 0}, {"friend_invite", 0},  {"best_friend_get_time", 0}, {"use_ssl", 0},
        {"use_reward", 0},      {"use_appdriver", 0},  {"res_dl_confirm", 0},   {"store_review_pop", 0},
    };
    std::string info;
    auto add = [&info](const std::string& name, const std::string& value) {
        if (!info.empty()) info += ",";
        info += "\"" + name + "\":" + value;
    };
    for (const Switch& s : numbers) add(s.name, std::to_string(s.value));
    for (const Switch& s : switches) {
        add(s.name, std::to_string(s.value));
        add(std::string(s.name) + "_review", std::to_string(s.value));
    }
    add("maintenance_info", "\"\"");
    add("review_maintenance_info", "\"\"");
    return "{\"info\":{" + info + "}}";
}

}  // namespace

void addServerInfoHandlers(DevServer& server) {
    server.loopback().onRequest("/info/info_android.php", [](const testsupport::ReceivedRequest&) {
        return testsupport::ScriptedReply::json(serverInformation());
    });
    // The web version file under the web pages (URL/web): the client's static address puts a "/"
    // of its own before the path.
    server.loopback().onRequest("/web/web_ver.txt", [](const testsupport::ReceivedRequest&) {
        const std::string v = std::to_string(kWebVersion);
        return testsupport::ScriptedReply::text("news," + v + "\nupdate," + v + "\nsorry," + v + "\n");
    });
}

}  // namespace devserver
