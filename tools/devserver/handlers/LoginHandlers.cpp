// The login report that the login bonus scene sends on the player's tap: the development server
// keeps nothing of it and answers "OK" to a body in the client's form (the texts "username",
// "timezone", "model" and "userid", "os" "2" and the login day as a quoted number), else
// "NG_PARAM".
#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

void addLoginHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/user/login/", [](const testsupport::ReceivedRequest& request) {
        const nlohmann::json body = checks::parsed(request);
        bool valid = checks::quotedNumbers(body, {"loginnum"}) && body.contains("os") && body["os"] == "2";
        for (const char* key : {"username", "timezone", "model", "userid"})
            valid = valid && body.contains(key) && body[key].is_string();
        return statusReply(valid ? "OK" : kInvalidInput);
    });
}

}  // namespace devserver
