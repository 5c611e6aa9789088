// Friend summary: the player of a development server has no friends and no requests.
#include "DevServer.h"

namespace devserver {

void addFriendHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/friend/summary/", [](const testsupport::ReceivedRequest&) {
        return statusReply("OK", "\"summary\":[]");
    });
}

}  // namespace devserver
