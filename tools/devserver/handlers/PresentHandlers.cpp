// Support presents: the development server grants nothing and takes nothing back; it confirms the
// currency-log rows the client uploaded (their ids in "d"), as the game server does, so the client
// deletes them.
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"

namespace devserver {

void addPresentHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/present/support/", [](const testsupport::ReceivedRequest& request) {
        nlohmann::json received = nlohmann::json::array();
        const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
        if (body.is_object() && body.contains("l") && body["l"].is_array()) {
            for (const nlohmann::json& row : body["l"]) {
                if (!row.is_object() || !row.contains("ID") || !row["ID"].is_string()) continue;
                received.push_back({{"id", std::atoi(row["ID"].get<std::string>().c_str())}});
            }
        }
        return statusReply("OK", "\"presentsupport\":[],\"d\":" + received.dump());
    });
}

}  // namespace devserver
