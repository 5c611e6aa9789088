// The login report that the login bonus scene sends on the player's tap: the development server
// takes it as it comes and answers "OK".
#include "DevServer.h"

namespace devserver {

void addLoginHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/user/login/",
                                [](const testsupport::ReceivedRequest&) { return statusReply("OK"); });
}

}  // namespace devserver
