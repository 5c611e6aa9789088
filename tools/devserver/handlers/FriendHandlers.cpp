// Friend summary, guests, friend lists, the id search, the friend actions, and the profiles and
// reports of the profile pop-up. The player of a
// development server has no friends in the summary; three players who are not friends are offered
// as guests, each with a card of the development content as leader. The friend list holds the first
// two of them, the received requests the third and the sent requests none. A search finds any id of
// one to ten digits as that player (the guests by their own ids, statuses from the lists); the
// actions take any such id. Bodies are checked as the game server does: a "searchuserid" that is
// missing or not a text of one to ten digits is refused with "NG_PARAM", and so is a profile
// asked for such a "userid" or a report of such a "violator" or without a quoted "reasonid". A
// profile is any player's: the guests' request statuses as their search gives them.
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"

namespace devserver {

namespace {

struct Guest {
    const char* id;
    const char* name;
    int rank, card, level;
};
const Guest kGuests[] = {{"200000001", "ゲストA", 12, 1003, 20},
                         {"200000002", "ゲストB", 8, 1005, 15},
                         {"200000003", "ゲストC", 5, 1002, 10}};

nlohmann::json entry(const Guest& g) {
    return {{"userid", g.id},
            {"username", g.name},
            {"userrank", std::to_string(g.rank)},
            {"plateid", "0"},
            {"p_eventid", "0"},
            {"p_girlid", "0"},
            {"p_ranknum", "0"},
            {"p_plateid", "0"},
            {"lcharaid", std::to_string(g.card)},
            {"lcharalv", std::to_string(g.level)},
            {"lcharaskilllv", "1"},
            {"lcharalife", "120"},
            {"lcharavocal", "250"},
            {"lcharaperform", "240"},
            {"lcharavisual", "230"},
            {"lcharastatus", "0"},
            {"userinfoupdatedate", "2026-01-01 09:00:00"},
            {"userinforegistdate", "2025-06-01 09:00:00"},
            {"updatedate", "2026-01-01 09:00:00"},
            {"friendid", ""}};
}

std::string guests() {
    nlohmann::json list = nlohmann::json::array();
    for (const Guest& g : kGuests) list.push_back(entry(g));
    return "\"guest\":" + list.dump();
}

// The guests from..to (exclusive) as a friend list reply.
std::string friends(size_t from, size_t to) {
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = from; i < to; ++i) list.push_back(entry(kGuests[i]));
    return "\"friend\":" + list.dump();
}

// The id under the key of the body ("searchuserid" of a search or action), empty when it is not a
// text of 1 to 10 digits.
std::string searchedId(const testsupport::ReceivedRequest& request, const char* key = "searchuserid") {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return "";
    const std::string id = body[key].get<std::string>();
    if (id.empty() || id.size() > 10) return "";
    for (char c : id)
        if (c < '0' || c > '9') return "";
    return id;
}

// The player of the id with the request statuses between the player and them.
nlohmann::json searchedUser(const std::string& id) {
    Guest found{"", "プレイヤー", 1, 1003, 1};
    const char* requesting = "0";
    const char* requested = "0";
    for (size_t i = 0; i < 3; ++i) {
        if (id != kGuests[i].id) continue;
        found = kGuests[i];
        // The first two are friends, the third asked the player.
        if (i < 2) requesting = requested = "2";
        else requested = "1";
    }
    nlohmann::json user = entry(found);
    user["userid"] = id;
    user["requestingstatus"] = requesting;
    user["requestedstatus"] = requested;
    return user;
}

std::string searchReply(const std::string& id) {
    return "\"userinfo\":" + nlohmann::json::array({searchedUser(id)}).dump();
}

// The profile members of the id's player: a comment, its plate, counts that fall with difficulty.
std::string profileReply(const std::string& id) {
    const nlohmann::json user = searchedUser(id);
    nlohmann::json profile = {{"comment", "よろしくお願いします！"},
                              {"editstatus", "0"},
                              {"requestingstatus", user["requestingstatus"]},
                              {"requestedstatus", user["requestedstatus"]}};
    for (const char* key : {"plateid", "p_eventid", "p_girlid", "p_ranknum", "p_plateid"}) profile[key] = user[key];
    int count = 50;
    for (const char* d : {"easy", "normal", "hard", "expert", "mother"}) {
        profile[std::string("clearcount") + d] = std::to_string(count);
        profile[std::string("fullcombo") + d] = std::to_string(count / 2);
        profile[std::string("playcount") + d] = std::to_string(count + 10);
        count /= 2;
    }
    const std::string members = profile.dump();
    return members.substr(1, members.size() - 2);
}

bool validReport(const testsupport::ReceivedRequest& request) {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (searchedId(request, "violator").empty() || !body.contains("reasonid") || !body["reasonid"].is_string())
        return false;
    const std::string reason = body["reasonid"].get<std::string>();
    return !reason.empty() && reason.size() <= 10 && reason.find_first_not_of("0123456789") == std::string::npos;
}

}  // namespace

void addFriendHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/friend/summary/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", "\"summary\":[]");
    });
    // The request has no body.
    server.loopback().onRequest("/api/v1/friend/guest/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", guests());
    });
    // The lists have no body.
    server.loopback().onRequest("/api/v1/friend/list/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", friends(0, 2));
    });
    server.loopback().onRequest("/api/v1/friend/requested/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", friends(2, 3));
    });
    server.loopback().onRequest("/api/v1/friend/requesting/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", friends(0, 0));
    });
    server.loopback().onRequest("/api/v1/friend/search/", [](const testsupport::ReceivedRequest& request) {
        const std::string id = searchedId(request);
        return id.empty() ? statusReply(kInvalidInput) : statusReply("OK", searchReply(id));
    });
    server.loopback().onRequest("/api/v1/user/profget/", [](const testsupport::ReceivedRequest& request) {
        const std::string id = searchedId(request, "userid");
        return id.empty() ? statusReply(kInvalidInput) : statusReply("OK", profileReply(id));
    });
    server.loopback().onRequest("/api/v1/user/violataion/", [](const testsupport::ReceivedRequest& request) {
        return statusReply(validReport(request) ? "OK" : kInvalidInput);
    });
    for (const char* action : {"cancel", "accept", "refuse", "remove"}) {
        server.loopback().onRequest(std::string("/api/v1/friend/") + action + "/",
                                    [](const testsupport::ReceivedRequest& request) {
                                        return statusReply(searchedId(request).empty() ? kInvalidInput : "OK");
                                    });
    }
}

}  // namespace devserver
