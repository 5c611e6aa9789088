// Friend summary and guests: the player of a development server has no friends and no requests;
// three players who are not friends are offered as guests, each with a card of the development
// content as leader.
#include <string>

#include <nlohmann/json.hpp>

#include "DevServer.h"

namespace devserver {

namespace {

std::string guests() {
    struct Guest {
        const char* id;
        const char* name;
        int rank, card, level;
    };
    const Guest guests[] = {{"200000001", "ゲストA", 12, 1003, 20},
                            {"200000002", "ゲストB", 8, 1005, 15},
                            {"200000003", "ゲストC", 5, 1002, 10}};
    nlohmann::json list = nlohmann::json::array();
    for (const Guest& g : guests)
        list.push_back({{"userid", g.id},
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
                        {"friendid", ""}});
    return "\"guest\":" + list.dump();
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
}

}  // namespace devserver
