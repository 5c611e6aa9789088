// The cheer rankings of the development content's ranking events: the summary of the events and
// idols a screen asks for (event 1 of the content has ended and its ranking is fixed: the player
// placed 12th over the event, and on each idol the player cheered), the total ranking of an event
// (the featured idols' totals and the top players), the ranking of one idol's cheerers, the cheer
// send after a live, the player's cheer history and the open windows of the weekly and monthly
// rankings (the friend request sent from a ranking row is with the friend actions). The figures are
// made from the request (the idols it names, the player's own points) and from the cheers sent in
// this run, which the server keeps: a cheer sent raises that idol's totals in every ranking and the
// player's points in the history; one sent again (the same body but for its moment, no live begun
// since: DevServer::takeReport) changes nothing. Bodies are checked as the game server does.
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"
#include "platform/Clock.h"

namespace devserver {

namespace {

using nlohmann::json;
using namespace checks;

// The player card and plate fields every cheer ranking request carries.
const std::vector<const char*> kPlayerFields = {"lcharaid", "lcharalv", "lcharastatus", "p_eventid",
                                                "p_girlid", "p_ranknum", "p_plateid"};

bool validTotal(const json& body) {
    if (!quotedNumbers(body, {"eventid", "point"}) || !quotedNumbers(body, kPlayerFields)) return false;
    if (!body.contains("pgids") || !body["pgids"].is_array()) return false;
    for (const json& id : body["pgids"])
        if (!id.is_number_integer()) return false;
    return numberOf(body["eventid"]) >= 0;  // 0: the weekly and monthly rankings
}

bool validIdol(const json& body) {
    return quotedNumbers(body, {"eventid", "girlid", "point"}) && quotedNumbers(body, kPlayerFields) &&
           numberOf(body["eventid"]) >= 0 && numberOf(body["girlid"]) >= 1;
}

// The top players of a ranking: three development players with falling points.
json topPlayers(long long best) {
    json rows = json::array();
    for (int i = 0; i < 3; ++i) {
        rows.push_back({{"ranking", i + 1},        {"totalPoint", best - 100 * i}, {"userinfoid", 900 + i},
                        {"userid", std::to_string(90000001 + i)}, {"username", "開発プレイヤー" + std::to_string(i + 1)},
                        {"userrank", 50 - i},      {"plateid", 0}, {"p_eventid", 0}, {"p_girlid", 0},
                        {"p_ranknum", 0},          {"p_plateid", 0}, {"lcharaid", 1001 + i}, {"lcharalv", 10},
                        {"lcharastatus", 0}, {"totaleventpoint", best - 100 * i}});
    }
    return rows;
}

testsupport::ScriptedReply invalid() { return statusReply(kInvalidInput); }

// The content's ranking event whose ranking is fixed, and the one running now (the only one that
// takes cheers).
constexpr long long kEndedEvent = 1;
constexpr long long kRunningEvent = 2;

// The player's cheer points of the run by event and idol, as the sends left them.
struct Cheers {
    std::mutex mutex;
    std::map<std::pair<long long, long long>, long long> points;
    long long of(long long event, long long girl) const {
        auto it = points.find({event, girl});
        return it == points.end() ? 0 : it->second;
    }
};

bool validSend(const json& body) {
    return quotedNumbers(body, {"eventid", "groupid", "charaid", "score", "lcharaid", "lcharalv", "lcharastatus",
                                "time", "totalpoint"}) &&
           numberOf(body["charaid"]) >= 1;
}

bool validUserCheer(const json& body) {
    if (!quotedNumbers(body, {"eventid", "st", "stl", "withAngel"})) return false;
    const long long angel = numberOf(body["withAngel"]);
    return (angel == 0 || angel == 1) && numberOf(body["stl"]) >= numberOf(body["st"]);
}

// The player's place among an idol's cheerers: 5th with the first points, one place up for every
// 100 points sent in the run, never above 1st; no place without points.
long long placeFor(long long points) { return points <= 0 ? 0 : std::max(1LL, 5 - points / 100); }

bool validSummary(const json& body) {
    if (!quotedNumbers(body, {"eventid"})) return false;
    for (const char* list : {"eget", "pglist", "elist"})
        if (!body.contains(list) || !body[list].is_array()) return false;
    for (const char* list : {"eget", "elist"})
        for (const json& entry : body[list])
            if (!entry.is_object() || !entry.contains("eid") || !entry["eid"].is_number_integer()) return false;
    for (const json& entry : body["pglist"])
        if (!entry.is_object() || !entry.contains("eid") || !entry["eid"].is_number_integer() ||
            !entry.contains("gid") || !entry["gid"].is_number_integer())
            return false;
    return true;
}

// One summary row per event and per idol asked: an event's total and the player's place in it
// (fixed for the ended event), each idol's total with the player's place among her cheerers (a
// place only where the player gave points).
json summaryReply(const json& body, const Cheers& cheers) {
    json events = json::array(), totals = json::array(), idols = json::array(), mine = json::array();
    for (const json& entry : body["elist"]) {
        const long long event = entry["eid"].get<long long>();
        const int status = event == kEndedEvent ? -1 : 0;
        events.push_back({{"eventid", event}, {"status", status}});
        totals.push_back({{"ei", event}, {"st", status}, {"rk", 12}, {"up", 340}});
    }
    long long place = 0;
    for (const json& entry : body["pglist"]) {
        const long long event = entry["eid"].get<long long>(), girl = entry["gid"].get<long long>();
        const long long sent = cheers.of(event, girl);
        const long long own = std::max(entry.value("up", 0LL), sent);
        const long long total = 150 * ++place + own;
        idols.push_back({{"ei", event}, {"gi", girl}, {"tp", total}, {"st", 1 + total / 300}, {"bs", 0}});
        mine.push_back({{"ei", event}, {"gi", girl}, {"tp", total}, {"up", own},
                        {"rk", sent > 0 ? placeFor(sent) : own > 0 ? 5 : 0}, {"st", 1 + total / 300}});
    }
    if (numberOf(body["eventid"]) == 0) {
        // The weekly and monthly rankings: the week's top idols ("list"), last month's ("events")
        // and this month's top groups ("userpoints").
        for (int place = 1; place <= 3; ++place) {
            idols.push_back({{"ranking", place}, {"charaid", place}, {"groupid", 1}, {"totaleventpoint", 4000 - 500 * place}});
            events.push_back({{"ranking", place}, {"charaid", place + 3}, {"groupid", 1}, {"totaleventpoint", 9000 - 700 * place}});
        }
        for (int place = 1; place <= 2; ++place)
            mine.push_back({{"ranking", place}, {"groupid", place}, {"totaleventpoint", 20000 - 3000 * place}});
    }
    return {{"status", "OK"}, {"events", events}, {"totalpoints", totals}, {"list", idols}, {"userpoints", mine}};
}

}  // namespace

void addCheerHandlers(DevServer& server) {
    auto cheers = std::make_shared<Cheers>();
    server.loopback().onRequest("/api/v1/cheers/rankingsummary/", [cheers](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validSummary(body)) return invalid();
        std::lock_guard<std::mutex> lock(cheers->mutex);
        return testsupport::ScriptedReply::json(summaryReply(body, *cheers).dump());
    });
    // A cheer: the idol's points of the player become the points before the live (as the client
    // holds them, or as this run left them) plus the points given now.
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/cheers/send/", [cheers, dev](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validSend(body)) return invalid();
        const long long event = numberOf(body["eventid"]), girl = numberOf(body["charaid"]);
        if (event != kRunningEvent) return statusReply("NG_NO_EVENT");
        const long long score = numberOf(body["score"]);
        json report = body;
        report.erase("time");  // taken anew when the cheer is sent again
        std::lock_guard<std::mutex> lock(cheers->mutex);
        long long& points = cheers->points[{event, girl}];
        if (dev->takeReport(request, report.dump())) points = std::max(points, numberOf(body["totalpoint"])) + score;
        long long overEvent = 0;
        for (const auto& [key, value] : cheers->points)
            if (key.first == event) overEvent += value;
        json reply = {{"status", "OK"},
                      {"score", score},
                      {"totalscore", points},
                      {"eventid", event},
                      {"charaid", girl},
                      {"userpoints", json::array({{{"up", points}, {"rk", placeFor(points)}}})},
                      {"totalpoints", json::array({{{"up", overEvent}, {"rk", std::max(1LL, 12 - overEvent / 500)}}})}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
    // The player's cheers by month (this month's, from the run's sends) and, when asked, the
    // number of cheers each idol had; the history ends here ("next" 0).
    server.loopback().onRequest("/api/v1/cheers/usercheer/", [cheers](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validUserCheer(body)) return invalid();
        const long long event = numberOf(body["eventid"]);
        const std::time_t now = engine::Clock::now();
        std::tm local{};
        localtime_r(&now, &local);
        std::lock_guard<std::mutex> lock(cheers->mutex);
        json history = json::array(), angel = json::array();
        for (const auto& [key, value] : cheers->points) {
            if (event != 0 && key.first != event) continue;
            history.push_back({{"y", local.tm_year + 1900}, {"m", local.tm_mon + 1}, {"c", key.second}, {"p", value},
                               {"r", placeFor(value)}});
            if (numberOf(body["withAngel"]) == 1) angel.push_back({{"charaid", key.second}, {"cnt", 1}});
        }
        json reply = {{"status", "OK"}, {"next", 0}, {"uc", history}, {"angel", angel}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
    server.loopback().onRequest("/api/v1/cheers/rankingtotal/", [cheers](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validTotal(body)) return invalid();
        const long long eventId = numberOf(body["eventid"]);
        const long long own = numberOf(body["point"]);
        // Each featured idol: 150 points a place in the list, the player's own points on top.
        json idols = json::array();
        long long place = 0;
        std::lock_guard<std::mutex> lock(cheers->mutex);
        for (const json& id : body["pgids"]) {
            const long long girl = id.get<long long>();
            const long long total = 150 * ++place + std::max(own, cheers->of(eventId, girl));
            idols.push_back({{"gid", girl}, {"up", own}, {"tp", total}, {"st", 1 + total / 300}, {"bs", 0}});
        }
        json reply = {{"status", "OK"}, {"ei", eventId},           {"bs", 0},      {"up", own},
                      {"listself", json::array()}, {"listtop", topPlayers(5000)}, {"userpoints", idols},
                      {"mgrank", 2}, {"mgpoint", 14000}, {"mupoint", own}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
    // The windows of the weekly and monthly rankings on the web pages' host: rows 1 to 3, open.
    server.loopback().onRequest("/web/ranking_show.php", [](const testsupport::ReceivedRequest&) {
        json rows = json::array();
        for (int id = 1; id <= 3; ++id) rows.push_back({{"id", id}, {"start", 1}, {"end", 1}});
        return testsupport::ScriptedReply::json(json{{"openList", rows}}.dump());
    });
    server.loopback().onRequest("/api/v1/cheers/rankingidol/", [cheers](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validIdol(body)) return invalid();
        std::lock_guard<std::mutex> lock(cheers->mutex);
        const long long own =
            std::max(numberOf(body["point"]), cheers->of(numberOf(body["eventid"]), numberOf(body["girlid"])));
        json reply = {{"status", "OK"},  {"ei", numberOf(body["eventid"])}, {"gi", numberOf(body["girlid"])},
                      {"tp", 450 + own}, {"vp", 450 + own}, {"up", own}, {"st", 3}, {"bs", 0},
                      {"listself", json::array()}, {"listtop", topPlayers(900)},
                      {"wcrank", 3}, {"wcpoint", 2500}, {"wupoint", own}, {"mcrank", 7}, {"mcpoint", 6100},
                      {"mupoint", own}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
}

}  // namespace devserver
