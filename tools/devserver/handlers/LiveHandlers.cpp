// The reports of a live's end and its result: the score reports (the older form too), the
// song-record migration, the clear counts, the player's status and profile reports (the cheer
// ranking summary is with the cheer rankings), and the song rankings of the live select's
// leaderboards. Each body is checked as the game server does (every field present and in the
// client's form); a body it cannot take gets the endpoint's invalid-input status. Of the score
// report ("/music/send/") the server keeps what it states, the song's high score and clear count
// for the player (not a count of reports, so a report sent again changes nothing); totals other
// than the kept ones begin the player's next live (DevServer::liveBegun). The song rankings place
// the player by the kept totals of the song and difficulty, at 25 while none are kept. The other
// reports keep nothing.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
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

bool validOldScore(const json& body) {
    return quotedNumbers(body, {"eventid", "musicid", "difficulty", "score"}) && difficulty(body["difficulty"]) &&
           numberOf(body["musicid"]) > 0;
}

bool validPlayCount(const json& body) {
    return quotedNumbers(body, {"userrank", "totaleasyclearcount", "totalnormalclearcount", "totalhardclearcount",
                                "totalexpertclearcount"}) &&
           numberOf(body["userrank"]) >= 1;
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

// A song ranking page request: {"eventid":"0","musicid":M,"difficulty":D,"offset":O,"count":C}.
bool validSongRanking(const json& body) {
    if (!quotedNumbers(body, {"eventid"})) return false;
    for (const char* key : {"musicid", "difficulty", "offset", "count"})
        if (!body.contains(key) || !body[key].is_number_integer()) return false;
    const long long d = body["difficulty"].get<long long>();
    return body["musicid"].get<long long>() > 0 && d >= 1 && d <= 5 && body["offset"].get<long long>() >= 0 &&
           body["count"].get<long long>() > 0;
}

// The song totals the score reports stated, by player, song and difficulty.
struct SongRecords {
    struct Totals {
        long long highScore = 0;
        long long clears = 0;
        bool operator==(const Totals&) const = default;
    };
    std::mutex mutex;
    std::map<std::tuple<std::string, long long, long long>, Totals> totals;
};

// A score report: the stated totals kept; a change begins the player's next live.
void addScoreReport(DevServer& server, std::shared_ptr<SongRecords> records) {
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/music/send/", [dev, records](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validScore(body)) return statusReply(kInvalidInput);
        const SongRecords::Totals stated{numberOf(body["highscore"]), numberOf(body["clearcount"])};
        const auto key = std::make_tuple(dev->playerOf(request).id, numberOf(body["musicid"]), numberOf(body["difficulty"]));
        bool changed = false;
        {
            std::lock_guard<std::mutex> lock(records->mutex);
            auto [it, added] = records->totals.try_emplace(key, stated);
            changed = added || !(it->second == stated);
            it->second = stated;
        }
        if (changed) dev->liveBegun(request);
        return statusReply("OK");
    });
}

constexpr long long kRankedPlayers = 45;
// The value of the ranked player at the place (from 1).
long long rankedValue(long long place) { return 100000 - 1000 * place; }

// A ranking of 45 players, the player placed by its kept total of the song (or at 25); the page
// from the asked offset.
void addSongRanking(DevServer& server, std::shared_ptr<SongRecords> records, const std::string& path, const char* list,
                    const char* value, const char* ownKey) {
    DevServer* dev = &server;
    const bool highScore = std::string(value) == "highscore";
    server.loopback().onRequest(path, [dev, records, highScore, list, value, ownKey](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!validSongRanking(body)) return statusReply(kInvalidInput);
        const long long offset = body["offset"].get<long long>();
        const long long count = body["count"].get<long long>();
        long long own = 25;
        {
            std::lock_guard<std::mutex> lock(records->mutex);
            auto it = records->totals.find({dev->playerOf(request).id, body["musicid"].get<long long>(),
                                            body["difficulty"].get<long long>()});
            if (it != records->totals.end()) {
                const long long mine = highScore ? it->second.highScore : it->second.clears;
                own = 1;
                for (long long place = 1; place <= kRankedPlayers; ++place)
                    if (rankedValue(place) > mine) ++own;
            }
        }
        json rows = json::array();
        for (long long place = offset + 1; place <= std::min(kRankedPlayers, offset + count); ++place)
            rows.push_back({{"ranking", place}, {value, rankedValue(place)}, {"userid", std::to_string(90000000 + place)},
                            {"username", "開発プレイヤー" + std::to_string(place)}, {"userrank", 60 - place},
                            {"lcharaid", 1001 + place % 3}, {"lcharalv", 10 + place}, {"lcharastatus", 0}});
        json reply = {{"status", "OK"}, {"totalcount", kRankedPlayers}, {"offset", offset}, {"count", count},
                      {ownKey, own}, {list, rows}};
        return testsupport::ScriptedReply::json(reply.dump());
    });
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
    auto records = std::make_shared<SongRecords>();
    addSongRanking(server, records, "/api/v1/normalranking/highscoreranking/", "normalhighscoreranking", "highscore",
                   "highscoreranking");
    addSongRanking(server, records, "/api/v1/normalranking/clearcountranking/", "normalclearcountranking",
                   "clearcount", "clearcountranking");
    addScoreReport(server, records);
    addChecked(server, "/api/v1/music/migrate/", validMigration, kInvalidInput);
    addChecked(server, "/api/v1/score/send/", validOldScore, kInvalidInput);
    addChecked(server, "/api/v1/summary/playcount/", validPlayCount, kInvalidInput);
    addChecked(server, "/api/v1/user/update2/", validStatus, "12302");
    addChecked(server, "/api/v1/user/profupdate/", validProfile, "12502");
}

}  // namespace devserver
