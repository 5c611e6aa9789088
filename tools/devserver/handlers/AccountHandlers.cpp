// Account reports: the leader card of the main team, which the home sends after every token.
#include "DevServer.h"

namespace devserver {

void addAccountHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/user/party/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK");
    });
}

}  // namespace devserver
