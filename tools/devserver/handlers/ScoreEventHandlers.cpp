// The point events of the development content: score event 1 and team score event 2 of
// "master_events.json". For each the server keeps the player's event points and best score (and
// the team) for the run from the reports, answers the summary with them and pages through rankings
// of forty-five other players (fifteen to a team), checking every body as the game server does. A
// report sent again (the same body, no live begun since: DevServer::takeReport) changes nothing
// and is answered as taken.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;
using namespace checks;

// The two ids must differ: runningEvent turns away a body sent to the other event's paths, and
// rankingPage adds "teamid" to its rows only for the team event.
constexpr int kScoreEventId = 1;
constexpr int kTeamScoreEventId = 2;
// otherPoints and otherHighScore fall as the index grows, and rankingPage relies on that: index
// order is ranking order for both values, so nothing is sorted. The last player, index 44, still
// has 6000 points and a best score of 504000; from index 50 the points would no longer be
// positive.
constexpr int kOtherPlayers = 45;
// Changing this also means changing the literal team list {1, 2, 3} in the team summary.
// kOtherPlayers has to stay a multiple of it, since the summary reports kOtherPlayers / kTeams
// entrants for each team.
constexpr int kTeams = 3;

// The other players: player i (from 0) has 50000 - 1000 i points and a best score of 900000 - 9000 i.
int otherPoints(int i) { return 50000 - 1000 * i; }
int otherHighScore(int i) { return 900000 - 9000 * i; }

// One instance per event, shared by that event's handlers; the mutex guards the other fields. team
// stays 0 until a team report is accepted, and the score event never sets it.
struct ScoreEventState {
    std::mutex mutex;
    int points = 0;
    int highScore = 0;
    int team = 0;
};

// Other player i is in team i mod 3 + 1.
int teamOf(int i) { return i % kTeams + 1; }

// The player's place among the others by the value (0 while the player has none).
int placeOf(int value, int (*other)(int)) {
    if (value <= 0) return 0;
    // Only strictly greater values push the player down, so a tie takes the better place: 48500
    // points lie behind 50000 and 49000 and give place 3, while exactly 50000 gives place 1. Below
    // everyone the place is 46.
    int place = 1;
    for (int i = 0; i < kOtherPlayers; ++i)
        if (other(i) > value) ++place;
    return place;
}

bool runningEvent(const json& body, int eventId) {
    // The form check has to come first, because reading a missing key of a const json is undefined
    // behaviour.
    return quotedNumbers(body, {"eventid"}) && numberOf(body["eventid"]) == eventId;
}

bool validPage(const json& body, int eventId) {
    // The integer check guards the get<int>() calls below, which throw on a value that is not a
    // number.
    if (!runningEvent(body, eventId) || !integers(body, {"offset", "count"})) return false;
    const int offset = body["offset"].get<int>();
    const int count = body["count"].get<int>();
    // offset has no upper limit here: an offset of 45 is accepted and gives a page without rows.
    return offset >= 0 && count >= 1 && count <= 100;
}

// A page of the others (of one team, when team is not 0), as the ranking replies carry it.
json rankingPage(const json& body, bool highScore, int ownPlace, const char* listKey, int eventId, int team = 0) {
    // The body must have passed validPage, as the two values are read unchecked.
    const int offset = body["offset"].get<int>();
    const int count = body["count"].get<int>();
    // The team filter runs before paging, so offset, "ranking" and "totalcount" all count within
    // the team. For team 2 the list is 1, 4, 7 and so on up to 43, and its first row is player 1
    // with ranking 1. A team number that does not exist leaves the list empty.
    std::vector<int> players;
    for (int i = 0; i < kOtherPlayers; ++i)
        if (team == 0 || teamOf(i) == team) players.push_back(i);
    // Made an array explicitly so that a page without rows is written as [] and not as null.
    json rows = json::array();
    // The last page may be short: offset 40 with count 10 gives the five rows ranked 41 to 45. The
    // player never appears among the rows; ownPlace carries that standing separately.
    for (int k = offset; k < std::min(static_cast<int>(players.size()), offset + count); ++k) {
        const int i = players[static_cast<size_t>(k)];
        json row = {{"ranking", k + 1},
                    {"userid", std::to_string(300000001 + i)},
                    {"username", "プレイヤー" + std::to_string(i + 1)},
                    {"userrank", 10 + i},
                    {"lcharaid", 1001 + i % 12},
                    {"lcharalv", 20 + i % 30},
                    {"lcharastatus", 0},
                    {"eventid", eventId},
                    {"totaleventpoint", otherPoints(i)},
                    {"highscore", otherHighScore(i)}};
        if (eventId == kTeamScoreEventId) row["teamid"] = teamOf(i);
        rows.push_back(row);
    }
    // "count" repeats the number asked for, not the number of rows returned.
    return {{"totalcount", static_cast<int>(players.size())},
            {"offset", offset},
            {"count", count},
            {highScore ? "highscoreranking" : "pointranking", ownPlace},
            {listKey, rows}};
}

// Takes an object only: {"a":1} becomes "a":1, the form in which statusReply is given extra
// members.
std::string members(const json& object) {
    const std::string text = object.dump();
    return text.substr(1, text.size() - 2);  // the members without the braces
}

}  // namespace

void addScoreEventHandlers(DevServer& server) {
    // The handlers outlive this call, so each one that needs the state holds a shared pointer to
    // it. dev is a plain pointer, so the server must still exist whenever a handler runs.
    auto state = std::make_shared<ScoreEventState>();
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/scoreevent/score/", [state, dev](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!runningEvent(body, kScoreEventId) || !integers(body, {"eventpoint", "score"}) || body["eventpoint"].get<int>() < 0 ||
            body["score"].get<int>() < 0)
            return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        // The lock is already held here, so accepting a report and adding its points are one step
        // for the other handlers. The text passed is the parsed body written out again, with its
        // keys sorted, rather than the raw request text.
        if (dev->takeReport(request, body.dump())) {
            state->points += body["eventpoint"].get<int>();
            // Points add up while the score keeps its maximum: after 700000, a report of 650000
            // leaves the best score at 700000.
            state->highScore = std::max(state->highScore, body["score"].get<int>());
        }
        // Outside the condition, so a repeated report gets the current totals in the same form as
        // a new one.
        return statusReply("OK", members({{"totaleventpoint", state->points}, {"highscore", state->highScore}}));
    });
    server.loopback().onRequest("/api/v1/scoreevent/summary/", [state](const testsupport::ReceivedRequest& request) {
        if (!runningEvent(parsed(request), kScoreEventId)) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        int others = 0;
        // The others' sum is 1260000; a player with 1500 points makes the reported total 1261500.
        for (int i = 0; i < kOtherPlayers; ++i) others += otherPoints(i);
        return statusReply("OK", members({{"totaleventpoint", state->points},
                                          {"highscore", state->highScore},
                                          {"pointranking", placeOf(state->points, otherPoints)},
                                          {"highscoreranking", placeOf(state->highScore, otherHighScore)},
                                          {"totalusereventpoint", others + state->points}}));
    });
    for (bool highScore : {false, true}) {
        const std::string path = highScore ? "/api/v1/scoreevent/highscoreranking/" : "/api/v1/scoreevent/pointranking/";
        // highScore is captured by value, which fixes for each of the two handlers the value it
        // was registered with.
        server.loopback().onRequest(path, [state, highScore](const testsupport::ReceivedRequest& request) {
            const json body = parsed(request);
            if (!validPage(body, kScoreEventId)) return statusReply(kInvalidInput);
            std::lock_guard<std::mutex> lock(state->mutex);
            const int place = highScore ? placeOf(state->highScore, otherHighScore) : placeOf(state->points, otherPoints);
            return statusReply("OK", members(rankingPage(body, highScore, place,
                                                         highScore ? "scoreeventhighscoreranking" : "scoreeventpointranking",
                                                         kScoreEventId)));
        });
    }
}

void addTeamScoreEventHandlers(DevServer& server) {
    // Separate from the score event's state, so points reported to one event never count in the
    // other.
    auto state = std::make_shared<ScoreEventState>();
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/teamscoreevent/score/", [state, dev](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        // The team range matters beyond this check: the summary uses the stored team as an index
        // into an array of kTeams + 1 elements.
        if (!runningEvent(body, kTeamScoreEventId) || !integers(body, {"eventpoint", "score", "teamid"}) ||
            body["eventpoint"].get<int>() < 0 || body["score"].get<int>() < 0 || body["teamid"].get<int>() < 1 ||
            body["teamid"].get<int>() > kTeams)
            return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        if (dev->takeReport(request, body.dump())) {
            // The latest accepted report decides the team. As points is a single total, points
            // earned earlier under another team move along with the player.
            state->team = body["teamid"].get<int>();
            state->points += body["eventpoint"].get<int>();
            state->highScore = std::max(state->highScore, body["score"].get<int>());
        }
        return statusReply("OK", members({{"totaleventpoint", state->points}, {"highscore", state->highScore}}));
    });
    server.loopback().onRequest("/api/v1/teamscoreevent/summary/", [state](const testsupport::ReceivedRequest& request) {
        if (!runningEvent(parsed(request), kTeamScoreEventId)) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        // Slot 0 stays unused so that team ids index the array directly.
        int teamPoints[kTeams + 1] = {};
        // Without the player the teams have 435000, 420000 and 405000 points.
        for (int i = 0; i < kOtherPlayers; ++i) teamPoints[teamOf(i)] += otherPoints(i);
        if (state->team != 0) teamPoints[state->team] += state->points;
        std::vector<int> order = {1, 2, 3};
        // A player in team 3 with 20000 points lifts it to 425000 and the order becomes 1, 3, 2.
        // Teams with equal totals come in no guaranteed order, as std::sort is not stable.
        std::sort(order.begin(), order.end(), [&](int a, int b) { return teamPoints[a] > teamPoints[b]; });
        json lines = json::array();
        // "id" and "ranking" both follow the sorted position, while "teamid" names the team. The
        // entrant count of 15 leaves the player out.
        for (size_t k = 0; k < order.size(); ++k)
            lines.push_back({{"id", static_cast<int>(k) + 1}, {"eventid", kTeamScoreEventId}, {"teamid", order[k]},
                             {"ranking", static_cast<int>(k) + 1}, {"totalentryusercount", kOtherPlayers / kTeams},
                             {"totalusereventpoint", teamPoints[order[k]]}});
        return statusReply("OK", members({{"teamid", state->team},
                                          {"teampointranking", placeOf(state->points, otherPoints)},
                                          {"teamhighscoreranking", placeOf(state->highScore, otherHighScore)},
                                          {"totaleventpoint", state->points},
                                          {"highscore", state->highScore},
                                          {"allpointranking", placeOf(state->points, otherPoints)},
                                          {"teamscoreeventsummary", lines}}));
    });
    server.loopback().onRequest("/api/v1/teamscoreevent/pointranking/", [state](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        // "teamid" is required but not limited to the existing teams; 0 makes rankingPage list the
        // players of all teams.
        if (!validPage(body, kTeamScoreEventId) || !integers(body, {"teamid"})) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        return statusReply("OK", members(rankingPage(body, false, placeOf(state->points, otherPoints),
                                                     "teamscoreeventpointranking", kTeamScoreEventId,
                                                     body["teamid"].get<int>())));
    });
    server.loopback().onRequest("/api/v1/teamscoreevent/highscoreranking/", [state](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        // This ranking spans all teams, so a body that names a team is refused; each row still
        // tells its player's team.
        if (!validPage(body, kTeamScoreEventId) || body.contains("teamid")) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        return statusReply("OK", members(rankingPage(body, true, placeOf(state->highScore, otherHighScore),
                                                     "teamscoreeventhighscoreranking", kTeamScoreEventId)));
    });
}

}  // namespace devserver
