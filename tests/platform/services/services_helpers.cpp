/*
 * Gives a test its own writable directory and plays the part of the game's frames by draining the
 * main-thread queue until a condition holds.
 */
#include "services_helpers.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/FileUtils.h"
#include "platform/MainThread.h"
#include "platform/UserDefault.h"

namespace servicestest {

TempHome::TempHome() {
    char tmpl[] = "/tmp/sevenlane-services-XXXXXX";
    char* dir = ::mkdtemp(tmpl);
    path_ = std::string(dir ? dir : "/tmp") + "/";
    previous_ = engine::FileUtils::getInstance()->getWritablePath();
    // Closed while the old path is still set, so that the next use of either store opens it in the
    // new directory.
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    engine::FileUtils::getInstance()->setWritablePath(path_);
}

TempHome::~TempHome() {
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::closeForRestart();
    engine::FileUtils::getInstance()->setWritablePath(previous_);
    // The error_code form of remove_all reports a failure without throwing, as a destructor must
    // not let an exception out.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout, int* frames) {
    auto end = std::chrono::steady_clock::now() + timeout;
    int n = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
        engine::MainThread::drain();
        ++n;
        if (done()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (frames) *frames = n;
    // Asked once more, because the last drain may have fulfilled the condition just as the time
    // ran out.
    return done();
}

void pumpIdle(std::chrono::milliseconds timeout) {
    pumpUntil([] { return engine::MainThread::workInFlight() == 0 && engine::MainThread::pendingCount() == 0; },
              timeout);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened leaves the stream empty, so the caller gets "" and no error.
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace servicestest
