// The cheer rankings of the development content's ranking events: the total ranking of an event
// (the featured idols' totals and the top players) and the ranking of one idol's cheerers. The
// figures are made from the request (the idols it names, the player's own points), so every
// screen has rows to show; nothing is kept. Bodies are checked as the game server does.
#include <string>

#include <nlohmann/json.hpp>

#include "BodyChecks.h"
#include "DevServer.h"

namespace devserver {

namespace {

using nlohmann::json;

// The player card and plate fields every cheer ranking request carries.
const std::vector<const char*> kPlayerFields = {"lcharaid", "lcharalv", "lcharastatus", "p_eventid",
                                                "p_girlid", "p_ranknum", "p_plateid"};

bool validTotal(const json& body) {
    if (!quotedNumbers(body, {"eventid", "point"}) || !quotedNumbers(body, kPlayerFields)) return false;
    if (!body.contains("pgids") || !body["pgids"].is_array()) return false;
    for (const json& id : body["pgids"])
        if (!id.is_number_integer()) return false;
    return numberOf(body["eventid"]) >= 1;
}

bool validIdol(const json& body) {
    return quotedNumbers(body, {"eventid", "girlid", "point"}) && quotedNumbers(body, kPlayerFields) &&
           numberOf(body["eventid"]) >= 1 && numberOf(body["girlid"]) >= 1;
}

// The top players of a ranking: three development players with falling points.
json topPlayers(long long best) {
    json rows = json::array();
    for (int i = 0; i < 3; ++i) {
        rows.push_back({{"ranking", i + 1},        {"totalPoint", best - 100 * i}, {"userinfoid", 900 + i},
                        {"userid", std::to_string(90000001 + i)}, {"username", "開発プレイヤー" + std::to_string(i + 1)},
                        {"userrank", 50 - i},      {"plateid", 0}, {"p_eventid", 0}, {"p_girlid", 0},
                        {"p_ranknum", 0},          {"p_plateid", 0}, {"lcharaid", 1001 + i}, {"lcharalv", 10},
                        {"lcharastatus", 0}});
    }
    return rows;
}

testsupport::ScriptedReply invalid() { return statusReply(kInvalidInput); }

}  // namespace

void addCheerHandlers(DevServer& server) {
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
                      {"listself", json::array()}, {"listtop", topPlayers(5000)}, {"userpoints", idols}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
    server.loopback().onRequest("/api/v1/cheers/rankingidol/", [](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validIdol(body)) return invalid();
        const long long own = numberOf(body["point"]);
        json reply = {{"status", "OK"},  {"ei", numberOf(body["eventid"])}, {"gi", numberOf(body["girlid"])},
                      {"tp", 450 + own}, {"vp", 450 + own}, {"up", own}, {"st", 3}, {"bs", 0},
                      {"listself", json::array()}, {"listtop", topPlayers(900)}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
}

}  // namespace devserver
