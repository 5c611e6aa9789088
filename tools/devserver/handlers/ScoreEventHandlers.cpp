// The score event of the development content (event 1 of "master_events.json"): the server keeps
// the player's event points and best score for the run from the live reports, answers the summary
// with them and pages through a ranking of forty-five other players, checking every body as the
// game server does.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;
using namespace checks;

constexpr int kScoreEventId = 1;
constexpr int kOtherPlayers = 45;

// The other players: player i (from 0) has 50000 - 1000 i points and a best score of 900000 - 9000 i.
int otherPoints(int i) { return 50000 - 1000 * i; }
int otherHighScore(int i) { return 900000 - 9000 * i; }

struct ScoreEventState {
    std::mutex mutex;
    int points = 0;
    int highScore = 0;
};

// The player's place among the others by the value (0 while the player has none).
int placeOf(int value, int (*other)(int)) {
    if (value <= 0) return 0;
    int place = 1;
    for (int i = 0; i < kOtherPlayers; ++i)
        if (other(i) > value) ++place;
    return place;
}

bool runningEvent(const json& body) {
    return quotedNumbers(body, {"eventid"}) && numberOf(body["eventid"]) == kScoreEventId;
}

bool validPage(const json& body) {
    if (!runningEvent(body) || !integers(body, {"offset", "count"})) return false;
    const int offset = body["offset"].get<int>();
    const int count = body["count"].get<int>();
    return offset >= 0 && count >= 1 && count <= 100;
}

json rankingPage(const json& body, bool highScore, int ownPlace) {
    const int offset = body["offset"].get<int>();
    const int count = body["count"].get<int>();
    json rows = json::array();
    for (int i = offset; i < std::min(kOtherPlayers, offset + count); ++i) {
        const std::string id = std::to_string(300000001 + i);
        rows.push_back({{"ranking", i + 1},
                        {"userid", id},
                        {"username", "プレイヤー" + std::to_string(i + 1)},
                        {"userrank", 10 + i},
                        {"lcharaid", 1001 + i % 12},
                        {"lcharalv", 20 + i % 30},
                        {"lcharastatus", 0},
                        {"eventid", kScoreEventId},
                        {"totaleventpoint", otherPoints(i)},
                        {"highscore", otherHighScore(i)}});
    }
    return {{"totalcount", kOtherPlayers},
            {"offset", offset},
            {"count", count},
            {highScore ? "highscoreranking" : "pointranking", ownPlace},
            {highScore ? "scoreeventhighscoreranking" : "scoreeventpointranking", rows}};
}

std::string members(const json& object) {
    const std::string text = object.dump();
    return text.substr(1, text.size() - 2);  // the members without the braces
}

}  // namespace

void addScoreEventHandlers(DevServer& server) {
    auto state = std::make_shared<ScoreEventState>();
    server.loopback().onRequest("/api/v1/scoreevent/score/", [state](const testsupport::ReceivedRequest& request) {
        const json body = parsed(request);
        if (!runningEvent(body) || !integers(body, {"eventpoint", "score"}) || body["eventpoint"].get<int>() < 0 ||
            body["score"].get<int>() < 0)
            return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->points += body["eventpoint"].get<int>();
        state->highScore = std::max(state->highScore, body["score"].get<int>());
        return statusReply("OK", members({{"totaleventpoint", state->points}, {"highscore", state->highScore}}));
    });
    server.loopback().onRequest("/api/v1/scoreevent/summary/", [state](const testsupport::ReceivedRequest& request) {
        if (!runningEvent(parsed(request))) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(state->mutex);
        int others = 0;
        for (int i = 0; i < kOtherPlayers; ++i) others += otherPoints(i);
        return statusReply("OK", members({{"totaleventpoint", state->points},
                                          {"highscore", state->highScore},
                                          {"pointranking", placeOf(state->points, otherPoints)},
                                          {"highscoreranking", placeOf(state->highScore, otherHighScore)},
                                          {"totalusereventpoint", others + state->points}}));
    });
    for (bool highScore : {false, true}) {
        const std::string path = highScore ? "/api/v1/scoreevent/highscoreranking/" : "/api/v1/scoreevent/pointranking/";
        server.loopback().onRequest(path, [state, highScore](const testsupport::ReceivedRequest& request) {
            const json body = parsed(request);
            if (!validPage(body)) return statusReply(kInvalidInput);
            std::lock_guard<std::mutex> lock(state->mutex);
            const int place = highScore ? placeOf(state->highScore, otherHighScore) : placeOf(state->points, otherPoints);
            return statusReply("OK", members(rankingPage(body, highScore, place)));
        });
    }
}

}  // namespace devserver
