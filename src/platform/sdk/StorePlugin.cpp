/*
 * Plays the store from memory. A purchase waits by name in a queue until answerPurchase takes the
 * oldest, builds its product, files it as unconsumed when paid and posts the outcome to the
 * listener. init, restore and refresh post their answers through the same deliver step. The mutex
 * guards the queue, the product lists and the init flags, and is released before an answer is
 * posted, while the listener pointer belongs to the main thread.
 */
#include "platform/sdk/StorePlugin.h"

#include <deque>
#include <mutex>

#include "platform/ActivityBridge.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"

namespace engine {

namespace {

struct StoreState {
    std::mutex mutex;
    StoreListener* listener = nullptr;  // main thread only
    bool debug = false;
    bool initialized = false;
    bool initResult = true;
    std::deque<std::string> pending;
    std::vector<StoreProduct> catalogue;
    std::vector<StoreProduct> restorable;
    struct Paid {
        StoreProduct product;
        long long timeMs = 0;
    };
    // In the order they were answered; the activity addresses entries by their index here, so
    // consuming one moves the later ones down.
    std::vector<Paid> unconsumed;
    int serial = 0;
    CallLog log;
};

StoreState& st() {
    static StoreState s;
    return s;
}

// Runs `fn` with the listener set at delivery time, on the main thread.
void deliver(std::function<void(StoreListener&)> fn) {
    // The pointer is read when the task runs, not when it is posted, so a listener removed in
    // between is not called.
    MainThread::post([fn = std::move(fn)] {
        if (StoreListener* l = st().listener) fn(*l);
    });
}

// Takes the mutex itself, so the caller must not hold it. Without a catalogue entry the product
// carries just the name besides the fresh id and receipt. The first call after a reset, for "gem",
// gives transaction id "txn-1" and receipt {"productId":"gem","orderId":"txn-1"}.
StoreProduct productFor(const std::string& name) {
    auto& s = st();
    std::lock_guard<std::mutex> lock(s.mutex);
    StoreProduct p;
    p.name = name;
    // The loop does not stop at a match: of several entries with the same name the last one wins.
    for (const auto& c : s.catalogue)
        if (c.name == name) p = c;
    int n = ++s.serial;
    p.transactionId = "txn-" + std::to_string(n);
    p.receipt = "{\"productId\":\"" + name + "\",\"orderId\":\"" + p.transactionId + "\"}";
    return p;
}

}  // namespace

void StorePlugin::setListener(StoreListener* listener) {
    st().log.add("setListener");
    st().listener = listener;
}

void StorePlugin::removeListener() {
    st().log.add("removeListener");
    st().listener = nullptr;
}

StoreListener* StorePlugin::listener() { return st().listener; }

void StorePlugin::setDebug(bool on) {
    st().log.add("setDebug", {Value(on)});
    st().debug = on;
}

void StorePlugin::init(const std::string& config) {
    auto& s = st();
    s.log.add("init", {Value(config)});
    bool ok;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // Copied out under the lock, so a later setInitResult does not change the answer already
        // on its way.
        ok = s.initResult;
        s.initialized = ok;
    }
    deliver([ok](StoreListener& l) { l.onInitialized(ok); });
}

bool StorePlugin::isInitialized() {
    std::lock_guard<std::mutex> lock(st().mutex);
    return st().initialized;
}

void StorePlugin::purchase(const std::string& productName) {
    auto& s = st();
    s.log.add("purchase", {Value(productName)});
    std::lock_guard<std::mutex> lock(s.mutex);
    // The same name may wait more than once; each entry needs its own answer.
    s.pending.push_back(productName);
}

void StorePlugin::restore() {
    auto& s = st();
    s.log.add("restore");
    std::vector<StoreProduct> items;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        items = s.restorable;
    }
    // One task carries the whole restore, so completion comes straight after the last product, and
    // also when there are none. Nothing is added to the unconsumed purchases.
    deliver([items](StoreListener& l) {
        for (const auto& p : items) l.onRestored(p);
        l.onRestoreComplete(true, "");
    });
}

void StorePlugin::refresh() {
    auto& s = st();
    s.log.add("refresh");
    std::vector<StoreProduct> items;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        items = s.catalogue;
    }
    deliver([items](StoreListener& l) { l.onProductRequestSuccess(items); });
}

bool StorePlugin::answerPurchase(Outcome outcome, const std::string& message, std::optional<StoreProduct> product) {
    auto& s = st();
    std::string name;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.pending.empty()) return false;
        name = s.pending.front();
        s.pending.pop_front();
    }
    // A given product is used as it stands and takes no serial number; otherwise failed and
    // cancelled purchases take one too.
    StoreProduct p = product ? *product : productFor(name);
    // Filed before the outcome is posted, so a listener can already consume the purchase from its
    // callback.
    if (outcome == Outcome::Success || outcome == Outcome::Restored) {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The cast comes before the multiplication so that it is done in long long: 1700000000
        // becomes 1700000000000, beyond 32 bits.
        s.unconsumed.push_back({p, static_cast<long long>(Clock::now()) * 1000});
    }
    deliver([outcome, message, p](StoreListener& l) {
        switch (outcome) {
            case Outcome::Success: l.onSuccess(p); break;
            case Outcome::Failure: l.onFailure(p, message); break;
            case Outcome::Canceled: l.onCanceled(p); break;
            case Outcome::Restored: l.onRestored(p); break;
        }
    });
    return true;
}

std::vector<StoreProduct> StorePlugin::unconsumedPurchases() {
    std::lock_guard<std::mutex> lock(st().mutex);
    std::vector<StoreProduct> out;
    for (const auto& paid : st().unconsumed) out.push_back(paid.product);
    return out;
}

void StorePlugin::consume(const std::string& transactionId) {
    auto& s = st();
    s.log.add("consume", {Value(transactionId)});
    std::lock_guard<std::mutex> lock(s.mutex);
    for (auto it = s.unconsumed.begin(); it != s.unconsumed.end(); ++it) {
        if (it->product.transactionId == transactionId) {
            s.unconsumed.erase(it);
            return;
        }
    }
}

namespace {

// Quotes and backslashes get a backslash, control characters below 0x20 are dropped: a"b becomes
// "a\"b". The unsigned cast keeps UTF-8 bytes from 0x80 up, which are negative where char is
// signed.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

std::string commandOf(const ValueVector& args) { return args.empty() ? std::string() : args[0].asString(); }

}  // namespace

void StorePlugin::attachToActivity() {
    ActivityBridge::install("nativeLaunchInt", [](const ValueVector& args) {
        const std::string command = commandOf(args);
        if (command == "getYetPurchaseDataSize4Do") {
            std::lock_guard<std::mutex> lock(st().mutex);
            return Value(static_cast<int>(st().unconsumed.size()));
        }
        if (command == "getCheckStatus") return Value(0);
        if (command == "isYetConsumeSearched") return Value(1);
        return Value(-1);
    });
    ActivityBridge::install("nativeLaunchString", [](const ValueVector& args) {
        if (commandOf(args) != "getYetPurchaseData4Do" || args.size() < 5) return Value(std::string());
        // The index is the fifth argument; those between it and the command are ignored.
        const int index = args[4].asInt();
        std::lock_guard<std::mutex> lock(st().mutex);
        if (index < 0 || index >= static_cast<int>(st().unconsumed.size())) return Value(std::string());
        // The reference points into the vector, so the lock is held until the text is built.
        const auto& paid = st().unconsumed[static_cast<size_t>(index)];
        return Value("{\"productId\":" + jsonText(paid.product.name) +
                     ",\"purchaseTime\":" + std::to_string(paid.timeMs) + "}");
    });
    ActivityBridge::install("nativeLaunch", [](const ValueVector& args) {
        if (commandOf(args) == "consumePurchasesDo") {
            std::lock_guard<std::mutex> lock(st().mutex);
            st().unconsumed.clear();
        }
        return Value();
    });
}

std::vector<std::string> StorePlugin::pendingPurchases() {
    std::lock_guard<std::mutex> lock(st().mutex);
    return {st().pending.begin(), st().pending.end()};
}

void StorePlugin::setCatalogue(std::vector<StoreProduct> products) {
    std::lock_guard<std::mutex> lock(st().mutex);
    st().catalogue = std::move(products);
}

void StorePlugin::addRestorable(StoreProduct product) {
    std::lock_guard<std::mutex> lock(st().mutex);
    st().restorable.push_back(std::move(product));
}

void StorePlugin::setInitResult(bool ok) {
    std::lock_guard<std::mutex> lock(st().mutex);
    st().initResult = ok;
}

CallLog& StorePlugin::log() { return st().log; }

void StorePlugin::resetForTests() {
    auto& s = st();
    s.listener = nullptr;
    std::lock_guard<std::mutex> lock(s.mutex);
    s.debug = false;
    s.initialized = false;
    s.initResult = true;
    s.pending.clear();
    s.catalogue.clear();
    s.restorable.clear();
    s.unconsumed.clear();
    // Numbering restarts, so the next generated transaction is "txn-1" again.
    s.serial = 0;
    s.log.clear();
}

}  // namespace engine
