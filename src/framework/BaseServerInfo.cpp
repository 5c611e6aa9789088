// Base: the server-information check and the resource-pack download order.
//
// Until the game-server client is in, this is the least the frame needs: the check has nothing to
// download and tells the scene at once that it is done, and no download is in progress.
#include "framework/Base.h"

void Base::getServerInfo() { checkServerInfo(); }

void Base::checkServerInfo() {
    closeLoading(false);
    eventFromView("endCheckServerInfo", nullptr);
}

void Base::getServerResources() { checkServerInfo(); }

void Base::checkAfterDownloadTask() {}

void Base::dispatchThreadTutorialDataCallbacks() {
    std::lock_guard<std::mutex> lock(threadMutex);
    closeLoading(false);
    eventFromView("endCheckServerInfo", nullptr);
}

int Base::serverProgressValue() { return 0; }
