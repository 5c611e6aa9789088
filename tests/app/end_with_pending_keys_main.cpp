// A program that ends as the runner does (ProcessEnd) right after the account's keys were set, on
// a disk whose writes each take DELAY_MS, for the process-end test: end_with_pending_keys HOME
// DELAY_MS. Both keys are handed to the credential writer, which is still at its first write when
// the end comes; the program ends with code 7.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/ProcessEnd.h"
#include "platform/CredentialStore.h"
#include "platform/FileUtils.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    engine::FileUtils::getInstance()->setWritablePath(argv[1]);
    const auto delay = std::chrono::milliseconds(std::atoi(argv[2]));
    engine::CredentialStore::setWriteHookForTesting([delay](const std::string&) {
        std::this_thread::sleep_for(delay);  // a slow disk
        return true;
    });
    auto* keys = engine::CredentialStore::getInstance();
    if (!keys->set("accessToken", "AT-at-the-end") || !keys->set("secretToken", "ST-at-the-end")) return 3;
    ProcessEnd::storePendingAndExit(7);
}
