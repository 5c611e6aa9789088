// Account reports: the leader card of the main team, which the home sends after every token. The
// body must carry the card's eight figures as quoted numbers, else "NG_PARAM".
#include "DevServer.h"
#include "handlers/Checks.h"

namespace devserver {

void addAccountHandlers(DevServer& server) {
    server.loopback().onRequest("/api/v1/user/party/", [](const testsupport::ReceivedRequest& request) {
        const bool valid = checks::quotedNumbers(checks::parsed(request),
                                                 {"lcharaid", "lcharalv", "lcharaskilllv", "lcharalife", "lcharavocal",
                                                  "lcharaperform", "lcharavisual", "lcharastatus"});
        return statusReply(valid ? "OK" : kInvalidInput);
    });
}

}  // namespace devserver
