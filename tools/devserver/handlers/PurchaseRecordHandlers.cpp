// The purchase-record service, which the development server also plays: its status page (never in
// maintenance), the client's check and the record of a store purchase. A check is taken when its
// body is {"token": the build's set-up key, "version": "1.0.2"}; a record when it also carries the
// app mode and the purchase type as numbers, the user and product ids as texts that are not empty
// and the receipt in standard Base64. Either answers {"status": 0}, or kPurchaseRecordRefused for a
// body it cannot take (the client then neither grants nor keeps the purchase for a retry).
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "app/BuildConfig.h"
#include "handlers/Checks.h"
#include "platform/Crypto.h"

namespace devserver {

namespace {

using nlohmann::json;

bool isText(const json& body, const char* key) {
    return body.contains(key) && body[key].is_string() && !body[key].get_ref<const std::string&>().empty();
}

// {"token": the set-up key, "version": "1.0.2", ...}.
bool isSigned(const json& body) {
    return body.is_object() && isText(body, "token") && body["token"] == buildconfig::kIapSecret &&
           body.contains("version") && body["version"] == "1.0.2";
}

bool isRecord(const json& body) {
    if (!isSigned(body) || !checks::integers(body, {"mode", "type"}) || !isText(body, "uid") || !isText(body, "pid") ||
        !isText(body, "receipt"))
        return false;
    std::string receipt;
    return engine::crypto::base64Decode(body["receipt"].get<std::string>(), receipt);
}

testsupport::ScriptedReply statusOf(bool taken) {
    return testsupport::ScriptedReply::json("{\"status\":" + std::to_string(taken ? 0 : kPurchaseRecordRefused) + "}");
}

}  // namespace

void addPurchaseRecordHandlers(DevServer& server) {
    server.loopback().onRequest("/iap/status.json", [](const testsupport::ReceivedRequest&) {
        return testsupport::ScriptedReply::json("{\"mainte_flag\":0}");
    });
    server.loopback().onRequest("/iap/v1/check", [](const testsupport::ReceivedRequest& request) {
        return statusOf(isSigned(checks::parsed(request)));
    });
    server.loopback().onRequest("/iap/v1/", [](const testsupport::ReceivedRequest& request) {
        return statusOf(isRecord(checks::parsed(request)));
    });
}

}  // namespace devserver
