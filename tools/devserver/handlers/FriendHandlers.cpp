// Friend summary, guests, friend lists, the id search and the friend actions. The player of a
// development server has no friends in the summary; three players who are not friends are offered
// as guests, each with a card of the development content as leader. The friend list holds the first
// two of them, the received requests the third and the sent requests none. A search finds any id of
// one to ten digits as that player (the guests by their own ids, statuses from the lists); the
// actions take any such id. Bodies are checked as the game server does: a "searchuserid" that is
// missing or not a text of one to ten digits is refused with "NG_PARAM".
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

// The "searchuserid" of a search or action body, empty when it is not a text of 1 to 10 digits.
std::string searchedId(const testsupport::ReceivedRequest& request) {
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("searchuserid") || !body["searchuserid"].is_string()) return "";
    const std::string id = body["searchuserid"].get<std::string>();
    if (id.empty() || id.size() > 10) return "";
    for (char c : id)
        if (c < '0' || c > '9') return "";
    return id;
}

std::string searchReply(const std::string& id) {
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
    return "\"userinfo\":" + nlohmann::json::array({user}).dump();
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
    for (const char* action : {"cancel", "accept", "refuse", "remove"}) {
        server.loopback().onRequest(std::string("/api/v1/friend/") + action + "/",
                                    [](const testsupport::ReceivedRequest& request) {
                                        return statusReply(searchedId(request).empty() ? kInvalidInput : "OK");
                                    });
    }
}

}  // namespace devserver
