// The server information of a device that is up to date (resource version 5 on both sides, no
// review, no maintenance), as the scenes that check it before they go on expect it.
#pragma once

#include <string>

#include "support/GameServer.h"

namespace testsupport {

// Writes "resource/version.json" (version 5) under the writable directory and has the loopback
// server answer the server-information page with the same version at the pinned time.
void answerUpToDateServerInfo(GameServer& server, const std::string& writableDir);

// The server-information page's reply at the clock's time: the program at build 12, no review,
// no maintenance, the resource version given and whether its download asks first.
std::string serverInfoReply(int resourceVersion, bool confirmDownloads);

}  // namespace testsupport
