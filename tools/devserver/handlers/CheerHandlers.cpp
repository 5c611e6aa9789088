// The cheer rankings of the development content's ranking events: the summary of the events and
// idols a screen asks for (event 1 of the content has ended and its ranking is fixed: the player
// placed 12th over the event, and on each idol the player cheered), the total ranking of an event
// (the featured idols' totals and the top players), the ranking of one idol's cheerers and the
// friend request sent from a ranking row. The figures are made from the request (the idols it
// names, the player's own points), so every screen has rows to show; nothing is kept. Bodies are
// checked as the game server does.
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"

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

// The content's ranking event whose ranking is fixed.
constexpr long long kEndedEvent = 1;

bool validSummary(const json& body) {
    if (!quotedNumbers(body, {"eventid"})) return false;
    for (const char* list : {"eget", "pglist", "elist"})
        if (!body.contains(list) || !body[list].is_array()) return false;
    for (const json& entry : body["elist"])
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
json summaryReply(const json& body) {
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
        const long long own = entry.value("up", 0LL);
        const long long total = 150 * ++place + own;
        idols.push_back({{"ei", event}, {"gi", girl}, {"tp", total}, {"st", 1 + total / 300}, {"bs", 0}});
        mine.push_back({{"ei", event}, {"gi", girl}, {"tp", total}, {"up", own}, {"rk", own > 0 ? 5 : 0},
                        {"st", 1 + total / 300}});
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
    server.loopback().onRequest("/api/v1/cheers/rankingsummary/", [](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validSummary(body)) return invalid();
        return testsupport::ScriptedReply::json(summaryReply(body).dump());
    });
    // A friend request to another player: a user id of digits.
    server.loopback().onRequest("/api/v1/friend/request/", [](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        return quotedNumbers(body, {"searchuserid"}) ? statusReply("OK") : invalid();
    });
    server.loopback().onRequest("/api/v1/cheers/rankingtotal/", [](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validTotal(body)) return invalid();
        const long long eventId = numberOf(body["eventid"]);
        const long long own = numberOf(body["point"]);
        // Each featured idol: 150 points a place in the list, the player's own points on top.
        json idols = json::array();
        long long place = 0;
        for (const json& id : body["pgids"]) {
            const long long girl = id.get<long long>();
            const long long total = 150 * ++place + own;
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
    server.loopback().onRequest("/api/v1/cheers/rankingidol/", [](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validIdol(body)) return invalid();
        const long long own = numberOf(body["point"]);
        json reply = {{"status", "OK"},  {"ei", numberOf(body["eventid"])}, {"gi", numberOf(body["girlid"])},
                      {"tp", 450 + own}, {"vp", 450 + own}, {"up", own}, {"st", 3}, {"bs", 0},
                      {"listself", json::array()}, {"listtop", topPlayers(900)},
                      {"wcrank", 3}, {"wcpoint", 2500}, {"wupoint", own}, {"mcrank", 7}, {"mcpoint", 6100},
                      {"mupoint", own}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
}

}  // namespace devserver
