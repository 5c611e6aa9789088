// Registration, the account's id asked for with its keys, and the token handshake: a new user id
// and fresh tokens, each as a data pair made with the development key. The development server
// takes every token it is given (the empty one of a device that has not registered yet
// included); it remembers whom it registered and whom it gave a token, so a handler can tell the
// player of a request (DevServer::playerOf). The word check takes any non-empty name sent with
// the consumer key and a quoted rank, and refuses another body with "12112".
#include <atomic>
#include <string>

#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

namespace {

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

void addRegistrationHandlers(DevServer& server) {
    auto users = std::make_shared<std::atomic<int>>(100000000);
    auto tokens = std::make_shared<std::atomic<int>>(0);
    DevServer* dev = &server;
    server.loopback().onRequest("/api/v1/user/reg/", [dev, users](const testsupport::ReceivedRequest& request) {
        const nlohmann::json body = checks::parsed(request);
        DevServer::Player player{std::to_string(++*users), "", 0};
        if (body.is_object() && body.contains("username") && body["username"].is_string())
            player.name = body["username"].get<std::string>();
        if (checks::quotedNumbers(body, {"userrank"})) player.rank = static_cast<int>(checks::numberOf(body["userrank"]));
        dev->registered(player);
        return statusReply("OK", pairMembers(*dev, "key", "uid", player.id));
    });
    // The id of the account whose keys the request carries, as a pair like the registration's:
    // a player of this run by the token issued to it; a token of an earlier run (the server takes
    // every token) becomes a player of this run under an id of its own. A body other than a quoted
    // "os" is refused with "NG_PARAM"; a request without a token with "NG_TOKEN".
    server.loopback().onRequest("/api/v1/user/uidget/", [dev, users](const testsupport::ReceivedRequest& request) {
        if (!checks::quotedNumbers(checks::parsed(request), {"os"})) return statusReply(kInvalidInput);
        const std::string token = DevServer::accessTokenOf(request);
        if (token.empty()) return statusReply("NG_TOKEN");
        DevServer::Player player = dev->playerOf(request);
        if (player.id.empty()) {
            player.id = std::to_string(++*users);
            dev->registered(player);
            dev->issued(token, player.id);
        }
        return statusReply("OK", pairMembers(*dev, "key", "uid", player.id));
    });
    server.loopback().onRequest("/api/v1/user/regcheck/", [](const testsupport::ReceivedRequest& request) {
        const nlohmann::json body = checks::parsed(request);
        const bool valid = checks::quotedNumbers(body, {"userrank"}) && body.contains("key") &&
                           body["key"].is_string() && body.contains("username") && body["username"].is_string() &&
                           !body["username"].get_ref<const std::string&>().empty();
        return statusReply(valid ? "OK" : "12112");
    });
    server.loopback().onRequest("/api/v1/token/get/", [dev, tokens](const testsupport::ReceivedRequest& request) {
        int n = ++*tokens;
        const nlohmann::json body = checks::parsed(request);
        if (body.is_object() && body.contains("userid") && body["userid"].is_string())
            dev->issued(numbered("dev-access-", n), body["userid"].get<std::string>());
        return statusReply("OK", pairMembers(*dev, "token_key", "token", numbered("dev-access-", n)) + "," +
                                     pairMembers(*dev, "secret_token_key", "secret_token", numbered("dev-secret-", n)));
    });
}

}  // namespace devserver
