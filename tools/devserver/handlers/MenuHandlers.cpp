// The other menu's requests: the data hand-over, the data guarantee's backup, the player's PIN and
// the weekly share's text and picture. The hand-over keeps, for the run, each continue code it
// issued with the data uploaded under it: the receiving side's code check answers whether the
// code is known, its hand-over request gives that data back (the code is then used up) and the
// finish report is taken for a used code; the issuing device learns that its data has moved once
// a code of the run has been used. An upload whose body is not {"data": the database dump (an
// object holding the object "db"), "os": "2"} gets the invalid-input status, and so does a code
// request whose "cc", "finish" or "os" is missing or malformed; the PIN request carries no body.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "PngWriter.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;

// The database dump as the client writes it: an object holding the object "db".
bool isUpload(const json& body) {
    if (!body.is_object() || !body.contains("data") || !body.contains("os") || body["os"] != "2") return false;
    const json& dump = body["data"];
    return dump.is_object() && dump.contains("db") && dump["db"].is_object();
}

// {"cc": a code, "finish": "0" or "1", "os": "2"}.
bool isCodeRequest(const json& body) {
    return body.is_object() && body.contains("cc") && body["cc"].is_string() &&
           !body["cc"].get_ref<const std::string&>().empty() && body.contains("finish") &&
           (body["finish"] == "0" || body["finish"] == "1") && body.contains("os") && body["os"] == "2";
}

struct HandOver {
    struct Upload {
        json data;         // the uploaded dump
        bool used = false;  // handed over to another device
    };
    std::mutex mutex;
    int issued = 0;
    std::map<std::string, Upload> uploads;
};

}  // namespace

void addMenuHandlers(DevServer& server) {
    auto handOver = std::make_shared<HandOver>();
    server.loopback().onRequest("/api/v1/user/send/", [handOver](const testsupport::ReceivedRequest& request) {
        json body = checks::parsed(request);
        if (!isUpload(body)) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(handOver->mutex);
        const std::string code = "DEV" + std::to_string(1000 + ++handOver->issued);
        handOver->uploads[code] = {std::move(body["data"]), false};
        return statusReply("OK", "\"continueCode\":\"" + code + "\"");
    });
    // The code check ("finish" "0") and the hand-over itself ("finish" "1"): "err" 1 for a code
    // this run did not issue or has already handed over.
    server.loopback().onRequest("/api/v1/user/continuecode/", [handOver](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        if (!isCodeRequest(body)) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(handOver->mutex);
        auto it = handOver->uploads.find(body["cc"].get<std::string>());
        if (it == handOver->uploads.end() || it->second.used) return statusReply("OK", "\"err\":1,\"finish\":0");
        if (body["finish"] == "0") return statusReply("OK", "\"err\":0,\"finish\":0");
        it->second.used = true;
        const std::string tables = it->second.data["db"].dump();
        return statusReply("OK", "\"err\":0,\"finish\":1,\"os\":2,\"db\":" + json(tables).dump());
    });
    server.loopback().onRequest("/api/v1/user/migrarionfinish/", [handOver](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        if (!isCodeRequest(body)) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(handOver->mutex);
        auto it = handOver->uploads.find(body["cc"].get<std::string>());
        return statusReply("OK", it != handOver->uploads.end() && it->second.used ? "\"err\":0" : "\"err\":1");
    });
    server.loopback().onRequest("/api/v1/user/getcontinue/", [handOver](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        if (!body.is_object() || !body.contains("os") || body["os"] != "2") return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(handOver->mutex);
        bool moved = false;
        for (const auto& [code, upload] : handOver->uploads) moved = moved || upload.used;
        return statusReply("OK", moved ? "\"flag\":1" : "\"flag\":0");
    });
    server.loopback().onRequest("/api/v1/user/backup/", [](const testsupport::ReceivedRequest& request) {
        return statusReply(isUpload(checks::parsed(request)) ? "OK" : kInvalidInput);
    });
    server.loopback().onRequest("/api/v1/user/pin/", [](const testsupport::ReceivedRequest& request) {
        if (!request.body.empty()) return statusReply(kInvalidInput);
        return statusReply("OK", "\"pin\":\"4321\"");
    });
    server.loopback().reply("/web/tweet.txt", testsupport::ScriptedReply::text("sevenlane[$]#sevenlane"));
    server.loopback().serveFile("/web/tweet.png", content::tinyPngBytes(4, 4));
}

}  // namespace devserver
