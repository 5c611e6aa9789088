// The coop event (event 1 of the development content): the room status, the entry, the stamina
// gifts and the score reports of the battle lives. The player is not entered until the entry
// request; then room 1's battle, where the player is in team 1 against team 2, starts at once (the
// entry answers "match" 1) and runs for the rest of the server's run. The room's other members are
// five development players; the room's list also holds the player who entered, when the server
// knows whom the entry's token was issued to, with the leader card of the entry and the stamina of
// the status request. A teammate has sent the player five stamina before the battle: the player's
// stock until the first collect takes it. A gift goes to a served member by "userinfoid" and adds
// to that member's stock in the list; a score report sent again adds nothing. Each body is checked as the game server does (every field
// present in the client's form); a body that fails gets the invalid-input status, a request for
// another event "NG_NO_EVENT".
#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"
#include "platform/Clock.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr int kCoopEvent = 1;
constexpr int kRoom = 1;
constexpr int kTeam = 1;

struct Served {
    const char* id;
    const char* name;
    int team, card;
    double score;
};
const Served kServed[] = {{"300000001", "チームメイトA", 1, 1003, 12000},
                          {"300000002", "チームメイトB", 1, 1005, 8000},
                          {"300000003", "ライバルA", 2, 1002, 9000},
                          {"300000004", "ライバルB", 2, 1003, 7000},
                          {"300000005", "ライバルC", 2, 1005, 3000}};
constexpr int kServedCount = static_cast<int>(sizeof kServed / sizeof kServed[0]);
// "userinfoid" of the served members is their place in kServed from 1; the player's follows.
constexpr int kPlayerInfoId = kServedCount + 1;

struct Room {
    std::mutex mutex;
    bool entered = false;
    long long startdate = 0;
    // Stamina a teammate sent the player, waiting to be collected (the first collect takes it).
    int waitingStamina = 5;
    // The player's scores in the three categories over the battle, from the score reports.
    double totals[3] = {0, 0, 0};
    // The player as the entry made it known (no id: a token of another run) and its leader card
    // as the entry sent it.
    DevServer::Player player;
    json leader = json::object();
    // The stamina each served member was given in the battle, waiting in its stock.
    int stock[kServedCount] = {};
};

bool flag(const json& body, const char* key) {
    return body.contains(key) && body[key].is_number_integer() && (body[key] == 0 || body[key] == 1);
}

json member(const std::string& id, const std::string& name, int infoId, int rank, int stamina, int stock, int team,
            const double (&scores)[3], int card, int level, int status, const int (&stats)[3]) {
    return {{"userid", id},          {"username", name},           {"userinfoid", infoId},
            {"userrank", rank},      {"stamina", stamina},         {"stock", stock},
            {"team_id", team},       {"category_score_1", scores[0]}, {"category_score_2", scores[1]},
            {"category_score_3", scores[2]}, {"lcharaid", card},    {"lcharalv", level},
            {"lcharastatus", status}, {"lcharavocal", stats[0]},   {"lcharaperform", stats[1]},
            {"lcharavisual", stats[2]}, {"plateid", 0},            {"p_eventid", 0},
            {"p_girlid", 0},         {"p_ranknum", 0},             {"p_plateid", 0}};
}

// A quoted number of the body; 0 when absent, -1 beyond an int.
int intIn(const json& object, const char* key) {
    if (!object.contains(key) || !checks::quotedNumber(object[key])) return 0;
    const long long n = checks::numberOf(object[key]);
    return n > std::numeric_limits<int>::max() ? -1 : static_cast<int>(n);
}

// The room's members: the served ones, then the player when known (stamina: the status's).
json members(const Room& room, int playerStamina) {
    json list = json::array();
    for (int i = 0; i < kServedCount; ++i) {
        const Served& p = kServed[i];
        const double scores[3] = {p.score, p.score / 100, 3};
        list.push_back(member(p.id, p.name, i + 1, 10, 25, room.stock[i], p.team, scores, p.card, 20, 0, {250, 240, 230}));
    }
    if (!room.player.id.empty()) {
        const json& l = room.leader;
        list.push_back(member(room.player.id, room.player.name, kPlayerInfoId, std::max(room.player.rank, 1),
                              playerStamina, room.waitingStamina, kTeam, room.totals, intIn(l, "lcharaid"),
                              intIn(l, "lcharalv"), intIn(l, "lcharastatus"),
                              {intIn(l, "lcharavocal"), intIn(l, "lcharaperform"), intIn(l, "lcharavisual")}));
    }
    return list;
}

// The per-category rankings: "u1_c" the requesting player's team, "u2_c" the other, by score.
void addRankings(json& reply, const json& users) {
    for (int side = 1; side <= 2; ++side) {
        for (int c = 1; c <= 3; ++c) {
            json ranking = json::array();
            int place = 1;
            for (const json& user : users)
                if ((user["team_id"] == kTeam) == (side == 1)) ranking.push_back({{"u", user["userid"]}, {"r", place++}});
            reply["u" + std::to_string(side) + "_" + std::to_string(c)] = ranking;
        }
    }
}

testsupport::ScriptedReply jsonReply(const json& reply) { return testsupport::ScriptedReply::json(reply.dump()); }

}  // namespace

void addCoopHandlers(DevServer& server) {
    auto room = std::make_shared<Room>();
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/coop/status/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        if (!checks::quotedNumbers(body, {"eventid", "cid", "stamina"}) || !flag(body, "list") || !flag(body, "mod"))
            return statusReply(kInvalidInput);
        if (intIn(body, "eventid") != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (!room->entered)
            return jsonReply({{"status", "INFO_NOT_ENTRY"}, {"cid", 0}, {"tid", 0}, {"started", 0}, {"finished", 0},
                              {"startdate", 0}, {"user", json::array()}});
        json reply = {{"status", "OK"},   {"cid", kRoom},          {"tid", kTeam},
                      {"started", 1},     {"finished", 0},         {"startdate", room->startdate}};
        const json users = body["list"] == 1 ? members(*room, intIn(body, "stamina")) : json::array();
        reply["user"] = users;
        addRankings(reply, users);
        return jsonReply(reply);
    });
    server.loopback().onRequest("/api/v1/coop/entry/", [room, dev](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        if (!checks::quotedNumbers(body, {"eventid", "stamina", "lcharaid", "lcharalv", "lcharavocal", "lcharaperform",
                                          "lcharavisual", "lcharastatus"}))
            return statusReply(kInvalidInput);
        if (intIn(body, "eventid") != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (room->entered) return statusReply("NG_ALREADY_ENTRY");
        room->entered = true;
        room->startdate = static_cast<long long>(engine::Clock::now());
        room->player = dev->playerOf(request);
        room->leader = body;
        return jsonReply({{"status", "OK"}, {"cid", kRoom}, {"tid", kTeam}, {"match", 1}});
    });
    // A gift to a served member of the room (by "userinfoid"): its stamina goes into that member's
    // stock; one to anybody else is not done ("give" 0).
    server.loopback().onRequest("/api/v1/coop/gives/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        if (!checks::quotedNumbers(body, {"eventid", "cid", "tid", "u", "s", "t", "c"}))
            return statusReply(kInvalidInput);
        const int type = intIn(body, "t");
        if (type != 1 && type != 2) return statusReply(kInvalidInput);
        if (intIn(body, "eventid") != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (!room->entered || intIn(body, "cid") != kRoom) return statusReply("NG_NO_ROOM");
        const int to = intIn(body, "u");
        const bool given = to >= 1 && to <= kServedCount;
        if (given) room->stock[to - 1] += intIn(body, "s");
        return jsonReply({{"status", "OK"}, {"cid", kRoom}, {"tid", kTeam}, {"started", 1}, {"finished", 0},
                          {"give", given ? 1 : 0}, {"type", type}, {"consume", intIn(body, "c")}});
    });
    // Collecting: the stamina a teammate sent, once; nothing after that.
    server.loopback().onRequest("/api/v1/coop/gets/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        if (!checks::quotedNumbers(body, {"eventid", "cid", "tid", "s", "m"})) return statusReply(kInvalidInput);
        if (intIn(body, "eventid") != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (!room->entered || intIn(body, "cid") != kRoom) return statusReply("NG_NO_ROOM");
        const int before = intIn(body, "s");
        const int got = room->waitingStamina;
        room->waitingStamina = 0;
        json givers = json::array();
        if (got > 0) givers.push_back({{"username", "チームメイトA"}, {"stamina", got}});
        return jsonReply({{"status", "OK"}, {"cid", kRoom}, {"tid", kTeam}, {"started", 1}, {"finished", 0},
                          {"get", got}, {"before", before}, {"after", before + got}, {"user", givers}});
    });
    // A battle live's scores: added to the player's totals of the battle while the player is in
    // the room ("INFO_NOT_ENTRY" before the entry, and nothing kept), unless the report is one
    // sent again (the same scores and card, no live begun since: DevServer::takeReport).
    server.loopback().onRequest("/api/v1/coop/send/", [room, dev](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        if (!checks::quotedNumbers(body, {"eventid", "stamina", "category_score_1", "category_score_2",
                                          "category_score_3", "lcharaid", "lcharalv", "lcharavocal", "lcharaperform",
                                          "lcharavisual", "lcharastatus"}))
            return statusReply(kInvalidInput);
        if (intIn(body, "eventid") != kCoopEvent) return statusReply("NG_NO_EVENT");
        json report = body;
        report.erase("stamina");  // read anew when the report is sent again
        std::lock_guard<std::mutex> lock(room->mutex);
        const bool taken = room->entered && dev->takeReport(request, report.dump());
        json reply = {{"status", room->entered ? "OK" : "INFO_NOT_ENTRY"},
                      {"cid", room->entered ? kRoom : 0},
                      {"tid", room->entered ? kTeam : 0},
                      {"started", room->entered ? 1 : 0},
                      {"startdate", room->startdate},
                      {"finished", 0}};
        for (int c = 0; c < 3; ++c) {
            const double score = std::stod(body["category_score_" + std::to_string(c + 1)].get<std::string>());
            if (taken) room->totals[c] += score;
            reply["cs" + std::to_string(c + 1)] = score;
            reply["cs" + std::to_string(c + 1) + "t"] = room->totals[c];
        }
        return jsonReply(reply);
    });
}

}  // namespace devserver
