// The reports of a live's end and its result: the score report, the song-record migration, the
// player's status and profile reports and the cheer ranking summary. The development server keeps
// nothing of them; it checks each body as the game server does (every field present and in the
// client's form) and answers a body it cannot take with the endpoint's invalid-input status.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;
using namespace checks;

bool difficulty(const json& value) {
    const long long d = numberOf(value);
    return d >= 1 && d <= 5;
}

bool validScore(const json& body) {
    if (!quotedNumbers(body, {"eventid", "musicid", "difficulty", "highscore", "clearcount", "first", "autoplay", "os"}))
        return false;
    const long long first = numberOf(body["first"]);
    return difficulty(body["difficulty"]) && numberOf(body["musicid"]) > 0 && numberOf(body["clearcount"]) > 0 &&
           (first == 0 || first == 1) && numberOf(body["os"]) == 2;
}

bool validMigration(const json& body) {
    if (!body.is_object() || !body.contains("migrate") || !body["migrate"].is_array()) return false;
    for (const json& row : body["migrate"])
        if (!quotedNumbers(row, {"ei", "mi", "dc", "hs", "cc"}) || !difficulty(row["dc"])) return false;
    return true;
}

bool validStatus(const json& body) {
    return body.is_object() && body.contains("username") && body["username"].is_string() &&
           quotedNumbers(body, {"userrank", "plateid", "p_eventid", "p_girlid", "p_ranknum", "p_plateid"});
}

bool validProfile(const json& body) {
    std::vector<std::string> keys;
    for (const char* kind : {"clearcount", "fullcombo", "playcount"})
        for (const char* d : {"easy", "normal", "hard", "expert", "mother"}) keys.push_back(std::string(kind) + d);
    if (!body.is_object() || !body.contains("comment") || !body["comment"].is_string()) return false;
    for (const std::string& key : keys)
        if (!body.contains(key) || !quotedNumber(body[key])) return false;
    return true;
}

bool validCheerSummary(const json& body) {
    if (!quotedNumbers(body, {"eventid"})) return false;
    for (const char* list : {"eget", "pglist", "elist"})
        if (!body.contains(list) || !body[list].is_array()) return false;
    return true;
}

// A handler that answers "OK" with members when valid(body) holds, else the status invalid.
template <class Check>
void addChecked(DevServer& server, const std::string& path, Check valid, std::string invalid,
                std::string members = "") {
    server.loopback().onRequest(path, [valid, invalid, members](const testsupport::ReceivedRequest& request) {
        return valid(parsed(request)) ? statusReply("OK", members) : statusReply(invalid);
    });
}

}  // namespace

void addLiveHandlers(DevServer& server) {
    addChecked(server, "/api/v1/music/send/", validScore, kInvalidInput);
    addChecked(server, "/api/v1/music/migrate/", validMigration, kInvalidInput);
    addChecked(server, "/api/v1/user/update2/", validStatus, "12302");
    addChecked(server, "/api/v1/user/profupdate/", validProfile, "12502");
    // No cheer ranking event runs on the development server.
    addChecked(server, "/api/v1/cheers/rankingsummary/", validCheerSummary, kInvalidInput,
               "\"events\":[],\"list\":[],\"userpoints\":[],\"totalpoints\":[]");
}

}  // namespace devserver
