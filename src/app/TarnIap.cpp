/*
 * Holds the purchase set-up in one process-wide object that setUp fills and getters read.
 */
#include "app/TarnIap.h"

#include "platform/FileUtils.h"

TarnIap* TarnIap::getInstance() {
    static TarnIap* instance = new TarnIap();
    return instance;
}

void TarnIap::setUp(std::string key, int mode) {
    key_ = std::move(key);
    mode_ = mode;
    // The file name is appended directly, so the writable path has to end in a separator.
    retryFile_ = engine::FileUtils::getInstance()->getWritablePath() + "iap.plist";
    setUp_ = true;
}

// Overwrites the object in place, so pointers from getInstance stay valid.
void TarnIap::resetForTesting() { *this = TarnIap(); }
