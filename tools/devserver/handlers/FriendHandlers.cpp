// Friend summary, guests, friend lists, the id searches and the friend actions. The player of a
// development server has no friends in the summary; three players who are not friends are offered
// as guests, each with a card of the development content as leader. At the start of a run the
// friend list holds the first two of them, the received requests the third and the sent requests
// none; the actions change these lists for the rest of the run (a request sent shows among the
// sent requests and in the other player's statuses, an accepted request makes a friend, and so
// on). A search finds any id of one to ten digits as that player (the guests by their own ids),
// with the statuses the lists give; the actions take any such id. Bodies are checked as the game
// server does: a "searchuserid" that is missing or not a text of one to ten digits is refused with
// "NG_PARAM". So is a profile ("/user/profget/") asked for such a "userid", and a report
// ("/user/violataion/") of such a "violator" or without a quoted "reasonid". A profile is any
// player's, with the request statuses the lists give. For the year-old player (Options::yearOld)
// the lists (and the summary of a player the run knows) begin with its friends, the requests it
// received and those it sent, each a player of ids of its own (friends from 210000001, received
// from 220000001, sent from 230000001) with a name, rank and leader card of its own.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevProfile.h"
#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

using nlohmann::json;

struct Guest {
    const char* id;
    const char* name;
    int rank, card, level;
};
const Guest kGuests[] = {{"200000001", "ゲストA", 12, 1003, 20},
                         {"200000002", "ゲストB", 8, 1005, 15},
                         {"200000003", "ゲストC", 5, 1002, 10}};

// The year-old player's friends and requests: (first id, how many, name prefix) a list.
struct Crowd {
    long long first;
    int count;
    const char* prefix;
};
const Crowd kCrowds[] = {{210000001, yearold::kFriends, "フレンド"},
                         {220000001, yearold::kReceivedRequests, "申請者"},
                         {230000001, yearold::kSentRequests, "申請先"}};
const int kContentCards[] = {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012};

std::vector<std::string> crowdIds(const Crowd& crowd) {
    std::vector<std::string> ids;
    for (int i = 0; i < crowd.count; ++i) ids.push_back(std::to_string(crowd.first + i));
    return ids;
}

// Any other id: a player of the development server with a card of the content (one of the
// year-old player's crowd by its number).
Guest playerOf(const std::string& id) {
    for (const Guest& g : kGuests)
        if (id == g.id) return g;
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const Crowd& crowd : kCrowds)
            for (int i = 1; i <= crowd.count; ++i) all.push_back(crowd.prefix + std::to_string(i));
        return all;
    }();
    const long long number = std::atoll(id.c_str());
    int offset = 0;
    for (const Crowd& crowd : kCrowds) {
        if (number >= crowd.first && number < crowd.first + crowd.count) {
            const int i = static_cast<int>(number - crowd.first);
            return {"", names[static_cast<size_t>(offset + i)].c_str(), 1 + i % 20, kContentCards[i % 12], 1 + i % 30};
        }
        offset += crowd.count;
    }
    return {"", "プレイヤー", 1, 1003, 1};
}

json entry(const std::string& id) {
    const Guest g = playerOf(id);
    return {{"userid", id},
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

// The player's relations for the run, by the other player's id.
struct Relations {
    std::mutex mutex;
    std::vector<std::string> friends = {kGuests[0].id, kGuests[1].id};
    std::vector<std::string> requested = {kGuests[2].id};  // asked the player
    std::vector<std::string> requesting;                   // asked by the player

    // The year-old player's lists in place of the development server's first ones.
    void yearOld() {
        friends = crowdIds(kCrowds[0]);
        requested = crowdIds(kCrowds[1]);
        requesting = crowdIds(kCrowds[2]);
    }

    static bool holds(const std::vector<std::string>& list, const std::string& id) {
        return std::find(list.begin(), list.end(), id) != list.end();
    }
    static void drop(std::vector<std::string>& list, const std::string& id) {
        list.erase(std::remove(list.begin(), list.end(), id), list.end());
    }
    static void add(std::vector<std::string>& list, const std::string& id) {
        if (!holds(list, id)) list.push_back(id);
    }
    // "requestingstatus" and "requestedstatus" of the player found: 2 both ways for a friend,
    // 1 for a request waiting in that direction, else 0.
    std::pair<const char*, const char*> statuses(const std::string& id) const {
        if (holds(friends, id)) return {"2", "2"};
        return {holds(requesting, id) ? "1" : "0", holds(requested, id) ? "1" : "0"};
    }
    json found(const std::string& id) const {
        json user = entry(id);
        const auto [requestingStatus, requestedStatus] = statuses(id);
        user["requestingstatus"] = requestingStatus;
        user["requestedstatus"] = requestedStatus;
        return user;
    }
    void act(const std::string& action, const std::string& id) {
        if (action == "request") {
            if (holds(friends, id)) return;
            if (holds(requested, id)) {  // both asked: friends
                drop(requested, id);
                add(friends, id);
            } else {
                add(requesting, id);
            }
        } else if (action == "cancel") {
            drop(requesting, id);
        } else if (action == "accept") {
            if (!holds(requested, id)) return;
            drop(requested, id);
            add(friends, id);
        } else if (action == "refuse") {
            drop(requested, id);
        } else if (action == "remove") {
            drop(friends, id);
        }
    }
};

std::string listMembers(const char* key, const std::vector<std::string>& ids) {
    json list = json::array();
    for (const std::string& id : ids) list.push_back(entry(id));
    return "\"" + std::string(key) + "\":" + list.dump();
}

// The id under the key of a body ("searchuserid" of a search or action), empty when it is not a
// text of 1 to 10 digits.
std::string searchedId(const json& body, const char* key = "searchuserid") {
    if (!body.is_object() || !body.contains(key) || !checks::quotedNumber(body[key])) return "";
    return body[key].get<std::string>();
}

// The profile members of a player found: a comment, its plate, counts that fall with difficulty.
std::string profileMembers(const json& user) {
    json profile = {{"comment", "よろしくお願いします！"},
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

}  // namespace

void addFriendHandlers(DevServer& server) {
    auto relations = std::make_shared<Relations>();
    if (server.yearOld()) relations->yearOld();
    // The body lists the store purchases waiting on the phone ("yp", texts); the summary is empty.
    server.loopback().onRequest("/api/v1/friend/summary/", [&server, relations](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        bool valid = body.is_object() && body.contains("yp") && body["yp"].is_array();
        if (valid)
            for (const json& purchase : body["yp"]) valid = valid && purchase.is_string();
        if (!valid) return statusReply(kInvalidInput);
        // The year-old player's relations, for a player this run knows: a friend both ways (2), a
        // request waiting from the one who sent it (1).
        json summary = json::array();
        const std::string self = server.yearOld() ? server.playerOf(request).id : "";
        if (!self.empty()) {
            std::lock_guard<std::mutex> lock(relations->mutex);
            const auto add = [&summary](const std::string& from, const std::string& to, int status) {
                summary.push_back({{"userinfoid", from}, {"friendid", to}, {"status", status}});
            };
            for (const std::string& id : relations->friends) add(self, id, 2);
            for (const std::string& id : relations->requesting) add(self, id, 1);
            for (const std::string& id : relations->requested) add(id, self, 1);
        }
        return statusReply("OK", "\"summary\":" + summary.dump());
    });
    // The request has no body.
    server.loopback().onRequest("/api/v1/friend/guest/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", listMembers("guest", {kGuests[0].id, kGuests[1].id, kGuests[2].id}));
    });
    // The lists have no body.
    server.loopback().onRequest("/api/v1/friend/list/", [relations](const testsupport::ReceivedRequest&) {
        std::lock_guard<std::mutex> lock(relations->mutex);
        return statusReply("OK", listMembers("friend", relations->friends));
    });
    server.loopback().onRequest("/api/v1/friend/requested/", [relations](const testsupport::ReceivedRequest&) {
        std::lock_guard<std::mutex> lock(relations->mutex);
        return statusReply("OK", listMembers("friend", relations->requested));
    });
    server.loopback().onRequest("/api/v1/friend/requesting/", [relations](const testsupport::ReceivedRequest&) {
        std::lock_guard<std::mutex> lock(relations->mutex);
        return statusReply("OK", listMembers("friend", relations->requesting));
    });
    server.loopback().onRequest("/api/v1/friend/search/", [relations](const testsupport::ReceivedRequest& request) {
        const std::string id = searchedId(checks::parsed(request));
        if (id.empty()) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(relations->mutex);
        return statusReply("OK", "\"userinfo\":" + json::array({relations->found(id)}).dump());
    });
    // The best friends' check: every id exists; the statuses say which are still mutual friends.
    server.loopback().onRequest("/api/v1/friend/msearch/", [relations](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        if (!body.is_object() || !body.contains("searchusers") || !body["searchusers"].is_array())
            return statusReply(kInvalidInput);
        std::vector<std::string> ids;
        for (const json& user : body["searchusers"]) {
            const std::string id = searchedId(user);
            if (id.empty()) return statusReply(kInvalidInput);
            ids.push_back(id);
        }
        std::lock_guard<std::mutex> lock(relations->mutex);
        json users = json::array();
        for (const std::string& id : ids) {
            json user = relations->found(id);
            user["userexits"] = true;
            users.push_back(user);
        }
        return statusReply("OK", "\"userinfo\":" + users.dump());
    });
    server.loopback().onRequest("/api/v1/user/profget/", [relations](const testsupport::ReceivedRequest& request) {
        const std::string id = searchedId(checks::parsed(request), "userid");
        if (id.empty()) return statusReply(kInvalidInput);
        std::lock_guard<std::mutex> lock(relations->mutex);
        return statusReply("OK", profileMembers(relations->found(id)));
    });
    server.loopback().onRequest("/api/v1/user/violataion/", [](const testsupport::ReceivedRequest& request) {
        const json body = checks::parsed(request);
        const bool valid = !searchedId(body, "violator").empty() && checks::quotedNumbers(body, {"reasonid"});
        return statusReply(valid ? "OK" : kInvalidInput);
    });
    for (const char* action : {"request", "cancel", "accept", "refuse", "remove"}) {
        server.loopback().onRequest(std::string("/api/v1/friend/") + action + "/",
                                    [relations, action = std::string(action)](const testsupport::ReceivedRequest& request) {
                                        const std::string id = searchedId(checks::parsed(request));
                                        if (id.empty()) return statusReply(kInvalidInput);
                                        std::lock_guard<std::mutex> lock(relations->mutex);
                                        relations->act(action, id);
                                        return statusReply("OK");
                                    });
    }
}

}  // namespace devserver
