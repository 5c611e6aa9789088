// The coop event (event 1 of the development content): the room status, the entry, the stamina
// gifts and the score reports of the battle lives. The player is not entered until the entry
// request; then room 1's battle, where the player is in team 1 against team 2, starts at once (the
// entry answers "match" 1) and runs for the rest of the server's run. The room's other members are
// five development players. Each body is checked as the game server does (every field present in
// the client's form); a body that fails gets the invalid-input status, a request for another event
// "NG_NO_EVENT".
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"

namespace devserver {

namespace {

using nlohmann::json;

constexpr int kCoopEvent = 1;
constexpr int kRoom = 1;
constexpr int kTeam = 1;

struct Room {
    std::mutex mutex;
    bool entered = false;
    long long startdate = 0;
    // Stamina a teammate sent the player, waiting to be collected (the first collect takes it).
    int waitingStamina = 5;
    // The player's scores in the three categories over the battle, from the score reports.
    double totals[3] = {0, 0, 0};
};

bool quotedNumber(const json& body, const char* key) {
    if (!body.contains(key) || !body[key].is_string()) return false;
    const std::string& text = body[key].get_ref<const std::string&>();
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool flag(const json& body, const char* key) {
    return body.contains(key) && body[key].is_number_integer() && (body[key] == 0 || body[key] == 1);
}

json members() {
    struct Player {
        const char* id;
        const char* name;
        int team, card;
        double score;
    };
    const Player players[] = {{"300000001", "チームメイトA", 1, 1003, 12000},
                              {"300000002", "チームメイトB", 1, 1005, 8000},
                              {"300000003", "ライバルA", 2, 1002, 9000},
                              {"300000004", "ライバルB", 2, 1003, 7000},
                              {"300000005", "ライバルC", 2, 1005, 3000}};
    json list = json::array();
    for (const Player& p : players)
        list.push_back({{"userid", p.id},         {"username", p.name},   {"userinfoid", 0},
                        {"userrank", 10},          {"stamina", 25},        {"stock", 0},
                        {"team_id", p.team},       {"category_score_1", p.score},
                        {"category_score_2", p.score / 100}, {"category_score_3", 3},
                        {"lcharaid", p.card},      {"lcharalv", 20},       {"lcharastatus", 0},
                        {"lcharavocal", 250},      {"lcharaperform", 240}, {"lcharavisual", 230},
                        {"plateid", 0},            {"p_eventid", 0},       {"p_girlid", 0},
                        {"p_ranknum", 0},          {"p_plateid", 0}});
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
    server.loopback().onRequest("/api/v1/coop/status/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        if (!body.is_object() || !quotedNumber(body, "eventid") || !quotedNumber(body, "cid") ||
            !quotedNumber(body, "stamina") || !flag(body, "list") || !flag(body, "mod"))
            return statusReply(kInvalidInput);
        if (std::stoi(body["eventid"].get<std::string>()) != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (!room->entered)
            return jsonReply({{"status", "INFO_NOT_ENTRY"}, {"cid", 0}, {"tid", 0}, {"started", 0}, {"finished", 0},
                              {"startdate", 0}, {"user", json::array()}});
        json reply = {{"status", "OK"},   {"cid", kRoom},          {"tid", kTeam},
                      {"started", 1},     {"finished", 0},         {"startdate", room->startdate}};
        const json users = body["list"] == 1 ? members() : json::array();
        reply["user"] = users;
        addRankings(reply, users);
        return jsonReply(reply);
    });
    server.loopback().onRequest("/api/v1/coop/entry/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        for (const char* key : {"eventid", "stamina", "lcharaid", "lcharalv", "lcharavocal", "lcharaperform",
                                "lcharavisual", "lcharastatus"})
            if (!body.is_object() || !quotedNumber(body, key)) return statusReply(kInvalidInput);
        if (std::stoi(body["eventid"].get<std::string>()) != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (room->entered) return statusReply("NG_ALREADY_ENTRY");
        room->entered = true;
        room->startdate = static_cast<long long>(std::time(nullptr));
        return jsonReply({{"status", "OK"}, {"cid", kRoom}, {"tid", kTeam}, {"match", 1}});
    });
    // A gift to a teammate: always accepted while the player is in the room.
    server.loopback().onRequest("/api/v1/coop/gives/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        for (const char* key : {"eventid", "cid", "tid", "u", "s", "t", "c"})
            if (!body.is_object() || !quotedNumber(body, key)) return statusReply(kInvalidInput);
        const int type = std::stoi(body["t"].get<std::string>());
        if (type != 1 && type != 2) return statusReply(kInvalidInput);
        if (std::stoi(body["eventid"].get<std::string>()) != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (!room->entered || std::stoi(body["cid"].get<std::string>()) != kRoom) return statusReply("NG_NO_ROOM");
        return jsonReply({{"status", "OK"}, {"cid", kRoom}, {"tid", kTeam}, {"started", 1}, {"finished", 0},
                          {"give", 1}, {"type", type}, {"consume", std::stoi(body["c"].get<std::string>())}});
    });
    // Collecting: the stamina a teammate sent, once; nothing after that.
    server.loopback().onRequest("/api/v1/coop/gets/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        for (const char* key : {"eventid", "cid", "tid", "s", "m"})
            if (!body.is_object() || !quotedNumber(body, key)) return statusReply(kInvalidInput);
        if (std::stoi(body["eventid"].get<std::string>()) != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        if (!room->entered || std::stoi(body["cid"].get<std::string>()) != kRoom) return statusReply("NG_NO_ROOM");
        const int before = std::stoi(body["s"].get<std::string>());
        const int got = room->waitingStamina;
        room->waitingStamina = 0;
        json givers = json::array();
        if (got > 0) givers.push_back({{"username", "チームメイトA"}, {"stamina", got}});
        return jsonReply({{"status", "OK"}, {"cid", kRoom}, {"tid", kTeam}, {"started", 1}, {"finished", 0},
                          {"get", got}, {"before", before}, {"after", before + got}, {"user", givers}});
    });
    // A battle live's scores: added to the player's totals of the battle while the player is in
    // the room ("INFO_NOT_ENTRY" before the entry, and nothing kept).
    server.loopback().onRequest("/api/v1/coop/send/", [room](const testsupport::ReceivedRequest& request) {
        const json body = json::parse(request.body, nullptr, false);
        for (const char* key : {"eventid", "stamina", "category_score_1", "category_score_2", "category_score_3",
                                "lcharaid", "lcharalv", "lcharavocal", "lcharaperform", "lcharavisual", "lcharastatus"})
            if (!body.is_object() || !quotedNumber(body, key)) return statusReply(kInvalidInput);
        if (std::stoi(body["eventid"].get<std::string>()) != kCoopEvent) return statusReply("NG_NO_EVENT");
        std::lock_guard<std::mutex> lock(room->mutex);
        json reply = {{"status", room->entered ? "OK" : "INFO_NOT_ENTRY"},
                      {"cid", room->entered ? kRoom : 0},
                      {"tid", room->entered ? kTeam : 0},
                      {"started", room->entered ? 1 : 0},
                      {"startdate", room->startdate},
                      {"finished", 0}};
        for (int c = 0; c < 3; ++c) {
            const double score = std::stod(body["category_score_" + std::to_string(c + 1)].get<std::string>());
            if (room->entered) room->totals[c] += score;
            reply["cs" + std::to_string(c + 1)] = score;
            reply["cs" + std::to_string(c + 1) + "t"] = room->totals[c];
        }
        return jsonReply(reply);
    });
}

}  // namespace devserver
