// The purchase-record client against a loopback purchase-record service started in the test: the
// client's base URL points at it, the set-up key is generated per test, and the retry file is read
// back with libplist, independently of the engine's property-list reader.
#pragma once

#include <string>
#include <vector>

#include "data/Record.h"
#include "net/iap/TarnIap.h"
#include "support/FrameFixture.h"
#include "support/GameServer.h"

namespace iaptest {

inline constexpr const char* kStatusPath = "/iap/status.json";
inline constexpr const char* kCheckPath = "/iap/v1/check";
inline constexpr const char* kRecordPath = "/iap/v1/";

// One element of the retry file as libplist reads it. wellTyped: a dictionary of exactly the six
// keys, strings, an integer "type" and an "extra" dictionary of exactly three integers.
struct SavedRecord {
    bool wellTyped = false;
    std::string transactionId;
    long long type = 0;
    std::string userId;
    std::string productId;
    std::string payload;
    long long scrType = 0;
    long long campainId = 0;
    long long subId = 0;
};

// The file as libplist reads it: parsed is false when it is not a property list whose root is an
// array.
struct SavedFile {
    bool parsed = false;
    std::vector<SavedRecord> records;
    std::vector<std::string> transactionIds() const;
};
SavedFile readBack(const std::string& path);

// A port on 127.0.0.1 where nothing listens (a server that was started and stopped).
int closedPort();

class IapTest : public testsupport::FrameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    TarnIap* iap() const { return TarnIap::getInstance(); }
    std::string retryFile() const { return writableDir() + "iap.plist"; }

    // A service that sends records: status {"mainte_flag":0}, check {"status":0}.
    void serveSwitchOn();
    // setUp with the test's key and mode 0, then a check of its own that must answer 1.
    void setUpSwitchedOn();
    // Runs check and frames until nothing is in flight; the answers it gave, in order.
    std::vector<int> runCheck();
    // A record request (full form) with a fixed user, product and receipt; frames until nothing is
    // in flight; the answers it gave. `within` receives the answers given inside the call.
    std::vector<int> record(const std::string& transactionId, int code = -1, std::vector<int>* within = nullptr);
    // Saves a record directly with fields derived from its transaction id.
    void saveNumbered(const std::string& transactionId);
    // Frames until no request is in flight and nothing waits for the main thread.
    void settle();
    std::string fileBytes() const;

    testsupport::GameServer server;
    std::string key;  // 32 Base64 characters
};

}  // namespace iaptest
