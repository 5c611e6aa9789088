// TarnIap: the client of the purchase-record service, created on first use and kept until the
// process ends.
//
// The service keeps a record of every store purchase of premium currency. The client asks it
// whether it is under maintenance and whether records are to be sent (the switch mode), sends one
// record per store purchase with its receipt, turns the service's answer into a ResultStatus for
// the purchase flow, and keeps the purchases that are paid but not yet settled in the retry file
// "iap.plist" in the writable directory, from which the home screen takes them back one at a time
// for granting.
//
// Requests: GET "/iap/status.json", POST "/iap/v1/check" and POST "/iap/v1/" on the service's base
// URL (a build setting). Before each, the shared HTTP client's connection and read time-outs are set
// to 5 s and its cookies switched on; both stay in force for the client's later users. Replies arrive
// on the main thread at a later frame; each reply handler keeps its own copy of the record and the
// callback, so several requests may be under way at once.
//
// The retry file is an XML property list whose root is an array of purchase records, oldest first:
// "transactionId", "type" (integer), "userId", "productId", "payload" (the receipt as the store gave
// it) and "extra" (the integers "SCR_TYPE", "CAMPAIN_ID", "SUB_ID"). It is written whole through a
// temporary file and a rename, so it is always either the old or the new list. A file that is not
// such a list reads as holding no records and, before the next write, is kept aside as
// "iap.plist.damaged" (or "iap.plist.damaged2", ...) rather than overwritten.
//
// Neither the set-up key nor a receipt is ever logged.
#pragma once

#include <functional>
#include <string>

#include "data/Record.h"
#include "platform/Ref.h"
#include "platform/Value.h"

namespace engine {
struct StoreProduct;
}

class TarnIap : public engine::Ref {
public:
    // Result of the last check.
    using SwitchMode = int;
    static constexpr SwitchMode kSwitchMaintenance = -1;  // no record is sent; purchases answer 0
    static constexpr SwitchMode kSwitchOff = 0;           // no answer, or the check refused: as -1
    static constexpr SwitchMode kSwitchOn = 1;            // records are sent

    // The answer to one record.
    using ResultStatus = int;
    static constexpr ResultStatus kResultGrant = 0;    // grant the purchase now
    static constexpr ResultStatus kResultSaved = 1;    // kept in the retry file, granted later
    static constexpr ResultStatus kResultRefused = 2;  // refused by the service: no grant

    // Sent as "mode"; the launch passes 0.
    using AppMode = int;
    // The store product's kind (0 consumable, 1 not), sent as "type" and kept in the record.
    using ConsumableType = int;

    using CheckCallback = std::function<void(SwitchMode)>;
    using MaintenanceCallback = std::function<void(bool)>;
    using ResultCallback = std::function<void(ResultStatus)>;
    // (status, records remain, the product id, the record as it stood before its removal)
    using RetryCallback = std::function<void(ResultStatus, bool, std::string, Record)>;

    static TarnIap* getInstance();
    // Destroys the instance and clears the singleton; replies still under way are dropped.
    static void terminate();

    // Keeps the key and the mode, points the retry file at the writable directory + "iap.plist" and
    // runs check with no callback.
    void setUp(std::string key, AppMode mode);

    // The status request and, unless the service is under maintenance, the check request; stores
    // the switch mode and calls back once with it (an empty callback is skipped).
    void check(CheckCallback callback);
    // The status request alone: stores 1, -1 or 0 and calls back with true only for maintenance.
    void isMaintenance(MaintenanceCallback callback);

    // One record. With the switch mode other than 1 the answer is 0 at once and nothing is sent or
    // saved. Otherwise a code below 0 sends the record; a code of 0 or above is taken as the
    // service's "status" without sending. Exactly one answer follows each call.
    void request(const std::string& userId, const Record& extra, const engine::StoreProduct& product,
                 ResultCallback callback, int code);
    void request(const std::string& userId, const Record& extra, const std::string& transactionId, ConsumableType kind,
                 const std::string& productId, const std::string& receipt, ResultCallback callback, int code);

    // The retry file.
    // Appends the record at the end, replacing any record of the same transaction id.
    void saveErrorData(const std::string& transactionId, ConsumableType kind, const std::string& userId,
                       const std::string& productId, const std::string& receipt, const Record& extra);
    // Drops every record of the transaction id (the file is written back also when none matched).
    void deleteErrorData(const std::string& transactionId);
    // The oldest saved record; an empty record when none is saved.
    Record loadErrorData() const;
    // True when at least one record is saved.
    bool checkErrorData() const;
    // Hands the oldest saved record back (answered at once with the service's status 0 when the
    // switch mode is 1), removes it from the file unless the answer is 1, and calls back. False,
    // with no callback and no change, when the switch mode is not 1, nothing is saved or the
    // callback is empty.
    bool retryRequest(RetryCallback callback);
    // Walks the saved records for a debug listing; prints nothing and changes nothing.
    void debugErrorData() const;

    SwitchMode getSwitchMode() const { return switchMode_; }
    AppMode getAppMode() const { return appMode_; }
    const std::string& getRetryFilePath() const { return retryFile_; }
    bool isSetUp() const { return setUp_; }

    // The service's base URL in place of the build setting, spelt as the build spells its hosts
    // (hostscheme::spelt); "" puts the build setting back. For a local server (the runner's
    // --local-server) and the tests.
    static void setBaseUrl(const std::string& url);
    static void setBaseUrlForTesting(const std::string& url) { setBaseUrl(url); }
    // Tests: back to the state before setUp, with the build setting's base URL; replies still under
    // way are dropped unanswered.
    void resetForTesting();

private:
    TarnIap() = default;

    struct FileState {
        engine::ValueVector list;
        bool damaged = false;  // the file exists but is not a list of records
    };
    FileState readFile() const;
    bool writeFile(const FileState& state) const;
    // One purchase as a record request carries it.
    struct Purchase {
        std::string transactionId;
        ConsumableType kind = 0;
        std::string userId;
        std::string productId;
        std::string receipt;
        Record extra;
    };
    void save(const Purchase& purchase);
    // Answers the purchase from the service's "status" (given, or read from the reply).
    void settle(const Purchase& purchase, const ResultCallback& callback, int status);

    std::string setUpKey_;
    AppMode appMode_ = 0;
    SwitchMode switchMode_ = kSwitchOff;
    std::string retryFile_;
    bool setUp_ = false;
};
