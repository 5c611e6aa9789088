// TarnIap: the purchase-record client. Created on first use and kept until the process ends.
//
// The launch part: setUp keeps the set-up key and the application mode and points the retry
// file at "iap.plist" in the writable directory. (Until the purchase-record client is in, that is
// all it does; its status check has no service to ask.)
#pragma once

#include <string>

class TarnIap {
public:
    static TarnIap* getInstance();

    void setUp(std::string key, int mode);

    const std::string& getSetUpKey() const { return key_; }
    int getAppMode() const { return mode_; }
    const std::string& getRetryFilePath() const { return retryFile_; }
    bool isSetUp() const { return setUp_; }

    // Forgets the set-up (between tests).
    void resetForTesting();

private:
    TarnIap() = default;
    std::string key_;
    int mode_ = 0;
    std::string retryFile_;
    bool setUp_ = false;
};
