/*
 * Flushes and closes the process's stores in a fixed order, then ends it with the given exit code.
 */
#include "app/ProcessEnd.h"

#include <cstdio>
#include <cstdlib>

#include "data/user/UserDb.h"
#include "platform/CredentialStore.h"
#include "platform/UserDefault.h"

namespace ProcessEnd {

void storePendingAndExit(int code) {
    // A null argument flushes every open output stream; std::_Exit is not guaranteed to write
    // buffered output.
    std::fflush(nullptr);
    userdb::UserDb::checkpointAndClose();
    engine::UserDefault::closeForRestart();
    engine::CredentialStore::storeBeforeExit();
    std::_Exit(code);
}

}  // namespace ProcessEnd
