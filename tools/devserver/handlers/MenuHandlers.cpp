// The other menu's requests: the hand-over upload (a continue code for the run), the data
// guarantee's backup, the player's PIN and the weekly share's text and picture. An upload whose
// body is not {"data": the database dump (an object holding the object "db"), "os": "2"} gets the
// invalid-input status; the PIN request carries no body.
#include <atomic>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "PngWriter.h"

namespace devserver {

namespace {

bool isUpload(const std::string& text) {
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (!body.is_object() || !body.contains("data") || !body.contains("os") || body["os"] != "2") return false;
    const nlohmann::json& dump = body["data"];
    return dump.is_object() && dump.contains("db") && dump["db"].is_object();
}

}  // namespace

void addMenuHandlers(DevServer& server) {
    auto codes = std::make_shared<std::atomic<int>>(0);
    server.loopback().onRequest("/api/v1/user/send/", [codes](const testsupport::ReceivedRequest& request) {
        if (!isUpload(request.body)) return statusReply(kInvalidInput);
        return statusReply("OK", "\"continueCode\":\"DEV" + std::to_string(1000 + ++*codes) + "\"");
    });
    server.loopback().onRequest("/api/v1/user/backup/", [](const testsupport::ReceivedRequest& request) {
        return statusReply(isUpload(request.body) ? "OK" : kInvalidInput);
    });
    server.loopback().onRequest("/api/v1/user/pin/", [](const testsupport::ReceivedRequest& request) {
        if (!request.body.empty()) return statusReply(kInvalidInput);
        return statusReply("OK", "\"pin\":\"4321\"");
    });
    server.loopback().reply("/web/tweet.txt", testsupport::ScriptedReply::text("sevenlane[$]#sevenlane"));
    server.loopback().serveFile("/web/tweet.png", content::tinyPngBytes(4, 4));
}

}  // namespace devserver
