/*
 * Checks store purchases with a receipt service and keeps the undecided ones in a local file for a
 * later grant. setUp() starts check(), whose replies set switchMode_; request() consults that
 * mode, asks the service when it is on, and passes the status to settle(), which grants, refuses
 * or saves. Saved purchases come back one at a time through retryRequest(), which grants them
 * without asking the service again. Network replies go through send(), whose generation test drops
 * those that outlive a reset, and the handlers fetch the instance anew rather than hold a pointer
 * to it.
 */
#include "net/iap/TarnIap.h"

#include <memory>
#include <utility>

#include "app/BuildConfig.h"
#include "app/HostScheme.h"
#include "net/ServerText.h"
#include "platform/Crypto.h"
#include "platform/FileUtils.h"
#include "platform/Json11.h"
#include "platform/network/HttpClient.h"
#include "platform/sdk/StorePlugin.h"

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

namespace {

constexpr const char* kClientVersion = "1.0.2";
constexpr int kTimeoutSeconds = 5;
constexpr const char* kFileName = "iap.plist";
// A damaged retry file is moved to the first free name of this stem ("", then 2, 3, ...).
constexpr const char* kDamagedSuffix = ".damaged";
// The names run from "iap.plist.damaged" and "iap.plist.damaged2" up to "iap.plist.damaged1000";
// after that writeFile() gives up rather than overwrite one.
constexpr int kDamagedNamesTried = 1000;

TarnIap* gInstance = nullptr;
// Moves on when the instance is reset or destroyed: replies sent before then are dropped.
unsigned gGeneration = 0;

// Held outside the instance, so an address set before setUp() is used by its check and outlives
// terminate(); resetForTesting() clears it.
std::string& baseUrlOverride() {
    static std::string url;
    return url;
}

std::string baseUrl() { return baseUrlOverride().empty() ? std::string(buildconfig::kIapHost) : baseUrlOverride(); }

// (answered: success at the transport level with HTTP status 200, the reply body read as JSON)
using ReplyHandler = std::function<void(bool answered, const json11::Json& reply)>;

// One new request with no header lines of its own, after the client-wide settings the service
// asks for. The handler runs on the main thread, unless the instance was reset or destroyed first.
void send(HttpRequest::Type type, const std::string& path, const std::string& body, ReplyHandler handler) {
    auto request = std::make_shared<HttpRequest>();
    request->setRequestType(type);
    request->setUrl(baseUrl() + path);
    if (type == HttpRequest::Type::POST) request->setRequestData(body);
    // Copied now and compared when the reply arrives: a request sent in generation 3 is ignored
    // once the counter stands at 4, and its handler, with any callback inside it, never runs.
    unsigned generation = gGeneration;
    request->setResponseCallback(
        [generation, handler = std::move(handler)](HttpClient*, HttpResponse* response) {
            if (generation != gGeneration) return;
            bool answered = response && response->isSucceed() && response->getResponseCode() == 200;
            std::string error;
            json11::Json reply = answered ? json11::Json::parse(response->getResponseData(), error) : json11::Json();
            handler(answered, reply);
        });
    HttpClient* client = HttpClient::getInstance();
    client->setTimeoutForConnect(kTimeoutSeconds);
    client->setTimeoutForRead(kTimeoutSeconds);
    client->enableCookies();
    client->send(request);
}

bool isRecord(const Value& element) { return element.getType() == Value::Type::MAP; }

// Removes each record with this id. Elements that are no map stay in the list, and the type test
// must come first because asValueMap() is only meant for maps.
void dropTransaction(ValueVector& list, const std::string& transactionId) {
    std::erase_if(list, [&](const Value& element) {
        return isRecord(element) && records::textOf(element.asValueMap(), "transactionId") == transactionId;
    });
}

}  // namespace

TarnIap* TarnIap::getInstance() {
    if (!gInstance) gInstance = new TarnIap();
    return gInstance;
}

void TarnIap::terminate() {
    // Must move on even though the instance goes away: the reply handlers call getInstance(), so a
    // late reply would otherwise create a new instance that was never set up.
    ++gGeneration;
    if (gInstance) gInstance->release();
    gInstance = nullptr;
}

void TarnIap::setUp(std::string key, AppMode mode) {
    setUpKey_ = std::move(key);
    appMode_ = mode;
    // The path and key have to be in place before check() below, which sends the key. While the
    // path is empty, readFile() reports an empty list and writeFile() refuses to write.
    retryFile_ = FileUtils::getInstance()->getWritablePath() + kFileName;
    setUp_ = true;
    // The answer comes later; a request() made in the meantime goes by whatever switchMode_ holds
    // at that moment.
    check(nullptr);
}

void TarnIap::setBaseUrl(const std::string& url) { baseUrlOverride() = hostscheme::spelt(url); }

// Forgets the path of the retry file but leaves the file on disk, and keeps the instance itself,
// so pointers to it stay valid.
void TarnIap::resetForTesting() {
    ++gGeneration;
    setUpKey_.clear();
    appMode_ = 0;
    switchMode_ = kSwitchOff;
    retryFile_.clear();
    setUp_ = false;
    baseUrlOverride().clear();
}

// ---- The check -----------------------------------------------------------------------------

void TarnIap::isMaintenance(MaintenanceCallback callback) {
    // No answer gives kSwitchOff, flag 0 gives kSwitchOn and any other flag kSwitchMaintenance.
    // The callback hears true for maintenance alone, so it cannot tell an unanswered request from
    // a running service; switchMode_ can.
    send(HttpRequest::Type::GET, "/iap/status.json", "",
         [callback = std::move(callback)](bool answered, const json11::Json& reply) {
             TarnIap* self = getInstance();
             if (!answered) self->switchMode_ = kSwitchOff;
             else self->switchMode_ = reply["mainte_flag"].int_value() == 0 ? kSwitchOn : kSwitchMaintenance;
             if (callback) callback(self->switchMode_ == kSwitchMaintenance);
         });
}

void TarnIap::check(CheckCallback callback) {
    // Two requests in sequence: the second is sent only after the first has answered or failed,
    // and not at all during maintenance. A failed status request does not stop it, so the mode can
    // still go from kSwitchOff to kSwitchOn here.
    isMaintenance([callback = std::move(callback)](bool maintenance) {
        if (maintenance) {
            if (callback) callback(kSwitchMaintenance);
            return;
        }
        std::string body = servertext::JsonBody()
                               .text("token", getInstance()->setUpKey_)
                               .text("version", kClientVersion)
                               .str();
        send(HttpRequest::Type::POST, "/iap/v1/check", body, [callback](bool answered, const json11::Json& reply) {
            TarnIap* self = getInstance();
            // The second reply has the last word on the mode: on needs both an answer and status
            // 0, and everything else turns the service off.
            self->switchMode_ = answered && reply["status"].int_value() == 0 ? kSwitchOn : kSwitchOff;
            if (callback) callback(self->switchMode_);
        });
    });
}

// ---- Records -------------------------------------------------------------------------------

void TarnIap::request(const std::string& userId, const Record& extra, const engine::StoreProduct& product,
                      ResultCallback callback, int code) {
    request(userId, extra, product.transactionId, product.type, product.name, product.receipt, std::move(callback),
            code);
}

void TarnIap::request(const std::string& userId, const Record& extra, const std::string& transactionId,
                      ConsumableType kind, const std::string& productId, const std::string& receipt,
                      ResultCallback callback, int code) {
    // With the service off or in maintenance the purchase is granted at once, with no request and
    // no record in the retry file. This test comes before the one on `code`, so it applies to a
    // given code too.
    if (switchMode_ != kSwitchOn) {
        if (callback) callback(kResultGrant);
        return;
    }
    Purchase purchase{transactionId, kind, userId, productId, receipt, extra};
    // A code of 0 or more takes the place of the service's status and is settled on the spot, so
    // the callback runs before request() returns. A negative code asks the service.
    if (code >= 0) {
        settle(purchase, callback, code);
        return;
    }
    // Only the body carries the receipt in base64. The Purchase keeps it as received, so a saved
    // record can be passed to request() again without being encoded twice.
    std::string body = servertext::JsonBody()
                           .text("token", setUpKey_)
                           .text("version", kClientVersion)
                           .number("mode", appMode_)
                           .number("type", kind)
                           .text("uid", userId)
                           .text("pid", productId)
                           .text("receipt", engine::crypto::base64Encode(receipt))
                           .str();
    send(HttpRequest::Type::POST, "/iap/v1/", body,
         [purchase = std::move(purchase), callback = std::move(callback)](bool answered, const json11::Json& reply) {
             TarnIap* self = getInstance();
             if (!answered) {
                 // No answer, or an HTTP error: kept for the home screen, which grants it once.
                 self->save(purchase);
                 if (callback) callback(kResultSaved);
                 return;
             }
             self->settle(purchase, callback, reply["status"].int_value());
         });
}

void TarnIap::settle(const Purchase& purchase, const ResultCallback& callback, int status) {
    ResultStatus result;
    // Status 0 grants; 200, 404 or 501 refuse, and a refused purchase is not saved; 500, 150, 42
    // or -1 save it. The test for 500 has to stay inside the refusal condition, as that status
    // lies in the same range.
    if (status == 0) {
        result = kResultGrant;
    } else if (status >= 200 && status != 500) {
        result = kResultRefused;
    } else {
        // 500, 100 to 199, and the statuses the service does not name (1 to 99, below 0): kept
        // for a later grant rather than granted now or lost.
        save(purchase);
        result = kResultSaved;
    }
    if (callback) callback(result);
}

void TarnIap::save(const Purchase& purchase) {
    saveErrorData(purchase.transactionId, purchase.kind, purchase.userId, purchase.productId, purchase.receipt,
                  purchase.extra);
}

// ---- The retry file ------------------------------------------------------------------------

TarnIap::FileState TarnIap::readFile() const {
    // Tells two empty cases apart: a missing file leaves `damaged` false, while a file that exists
    // but cannot be read sets it, which makes writeFile() move the file aside before writing a new
    // one.
    FileState state;
    FileUtils* files = FileUtils::getInstance();
    if (retryFile_.empty() || !files->isFileExist(retryFile_)) return state;
    state.damaged = !files->readValueVectorFromFile(retryFile_, state.list);
    return state;
}

bool TarnIap::writeFile(const FileState& state) const {
    if (retryFile_.empty()) return false;
    FileUtils* files = FileUtils::getInstance();
    if (state.damaged && files->isFileExist(retryFile_)) {
        // Paid purchases may be in it: move it out of the way, never over another kept file.
        bool kept = false;
        for (int n = 1; n <= kDamagedNamesTried && !kept; ++n) {
            std::string aside = retryFile_ + kDamagedSuffix + (n == 1 ? std::string() : std::to_string(n));
            // A taken name is skipped, and a failed rename also goes on to the next number.
            if (!files->isFileExist(aside)) kept = files->renameFile(retryFile_, aside);
        }
        // Without a successful move nothing is written, so the unreadable file stays where it is
        // and the new list is not stored.
        if (!kept) return false;
    }
    return files->writeValueVectorToFile(state.list, retryFile_);
}

void TarnIap::saveErrorData(const std::string& transactionId, ConsumableType kind, const std::string& userId,
                            const std::string& productId, const std::string& receipt, const Record& extra) {
    // The whole file is read, changed and rewritten. Dropping the same transaction first means
    // that saving it twice leaves one record, now at the end, behind older ones in the retry
    // order.
    FileState state = readFile();
    dropTransaction(state.list, transactionId);
    // Only these three columns of `extra` survive in the file; a retried purchase comes back
    // without the others.
    ValueMap kept{
        {"SCR_TYPE", records::intOf(extra, "SCR_TYPE")},
        {"CAMPAIN_ID", records::intOf(extra, "CAMPAIN_ID")},
        {"SUB_ID", records::intOf(extra, "SUB_ID")},
    };
    // retryRequest() reads the record back under these same key names, so the two must change
    // together.
    state.list.push_back(ValueMap{
        {"transactionId", transactionId},
        {"type", kind},
        {"userId", userId},
        {"productId", productId},
        {"payload", receipt},
        {"extra", std::move(kept)},
    });
    writeFile(state);
}

void TarnIap::deleteErrorData(const std::string& transactionId) {
    // Returning early keeps a deletion from creating an empty file where there was none. Otherwise
    // the list is written back even when its last record has gone.
    if (retryFile_.empty() || !FileUtils::getInstance()->isFileExist(retryFile_)) return;
    FileState state = readFile();
    dropTransaction(state.list, transactionId);
    writeFile(state);
}

Record TarnIap::loadErrorData() const {
    // The loop's reference to the member keeps the whole temporary FileState alive until the loop
    // ends. The first map found is the oldest saved record, and it is returned by value, so it
    // outlasts the list.
    for (const Value& element : readFile().list)
        if (isRecord(element)) return element.asValueMap();
    return {};
}

bool TarnIap::checkErrorData() const { return !loadErrorData().empty(); }

bool TarnIap::retryRequest(RetryCallback callback) {
    // The callback is required because the record is deleted as part of the grant: without one the
    // purchase would leave the file and nobody would hear of it.
    if (switchMode_ != kSwitchOn || !callback) return false;
    Record record = loadErrorData();
    if (record.empty()) return false;
    const std::string transactionId = records::textOf(record, "transactionId");
    const std::string productId = records::textOf(record, "productId");
    // An entry whose "extra" is no map is retried with an empty record instead.
    const Value& extra = records::cell(record, "extra");
    request(
        records::textOf(record, "userId"), isRecord(extra) ? Record(extra.asValueMap()) : Record(), transactionId,
        records::intOf(record, "type"), productId, records::textOf(record, "payload"),
        [record, transactionId, productId, callback = std::move(callback)](ResultStatus status) {
            TarnIap* self = getInstance();
            // The record goes before the callback runs, so a callback that calls retryRequest()
            // again gets the next one, and `remaining` does not count the one just settled. With
            // two saved purchases the first call reports true and the second false.
            if (status != kResultSaved) self->deleteErrorData(transactionId);
            bool remaining = self->checkErrorData();
            callback(status, remaining, productId, record);
        },
        0);
    return true;
}

void TarnIap::debugErrorData() const {
    // The listing itself prints nothing in any build; reading the file is all that is left of it.
    (void)readFile();
}
