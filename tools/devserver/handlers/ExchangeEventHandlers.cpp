// The exchange event's points and the campaign entries its rewards file. The development server
// keeps the player's event points for the run (they start at 20000): a query (0 points) answers
// them, a live's report (a positive change) adds to them unless it is a report sent again (the same
// body, no live begun since: DevServer::takeReport), and an exchange (a negative change)
// takes the price when the points cover it (300) or answers 301 and takes nothing. A campaign
// entry is accepted (its points answered back). A body the game server could not take (an event
// id that is not a quoted number of the running exchange event, points that are not a plain
// number, a campaign entry of no points) gets the invalid-input status.
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr int kExchangeEventId = 5;  // the running exchange event of the development content

bool quotedId(const json& body, const char* key, long long& id) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return false;
    const std::string& text = body[key].get_ref<const std::string&>();
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    id = std::stoll(text);
    return true;
}

bool plainNumber(const json& body, const char* key, long long& value) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_number_integer()) return false;
    value = body[key].get<long long>();
    return true;
}

struct Points {
    std::mutex mutex;
    long long eventPoints = 20000;
};

}  // namespace

void addExchangeEventHandlers(DevServer& server) {
    auto points = std::make_shared<Points>();
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/exchangeevent/point/", [points, dev](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        long long eventId = 0;
        long long change = 0;
        if (!quotedId(body, "eventid", eventId) || eventId != kExchangeEventId || !plainNumber(body, "eventpoint", change))
            return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(points->mutex);
        int status = 200;
        if (change < 0) {
            status = points->eventPoints + change < 0 ? 301 : 300;
            if (status == 300) points->eventPoints += change;
        } else if (change > 0 && dev->takeReport(request, body.dump())) {
            points->eventPoints += change;
        }
        return statusReply("OK", "\"exchagestatus\":" + std::to_string(status) +
                                     ",\"eventpoint\":" + std::to_string(points->eventPoints));
    });
    server.loopback().onRequest("/api/v1/campaign/point/", [](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        long long campaignId = 0;
        long long entries = 0;
        if (!quotedId(body, "campaignid", campaignId) || !plainNumber(body, "campaignpoint", entries) || entries < 1)
            return statusReply(kInvalidInput);
        return statusReply("OK", "\"campaignstatus\":200,\"campaignpoint\":" + std::to_string(entries));
    });
}

}  // namespace devserver
