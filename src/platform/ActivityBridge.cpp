/*
 * Answers calls to activity methods by name from a table of handlers held in one process-wide
 * state, where a single mutex guards both the table and the log of calls. A call finds its method,
 * copies the handler and records itself under the lock, then runs the copy once the lock is let
 * go. Installing, uninstalling and resetting edit the same table, so they decide what the next
 * lookup finds.
 */
#include "platform/ActivityBridge.h"

#include <deque>
#include <map>
#include <mutex>

#include "platform/CallLog.h"

namespace engine {

namespace {

struct BridgeState {
    std::mutex mutex;
    std::map<std::string, ActivityBridge::Handler> methods;
    std::deque<ActivityBridge::Call> log;  // cut to the call logs' tail when one is set

    BridgeState() { loadDefaults(); }

    // Clearing first also drops the handlers installed since. The caller holds the lock, except in
    // the constructor, where nothing else can reach the state yet.
    void loadDefaults() {
        methods.clear();
        // The void methods every build of the activity has; they answer nothing.
        for (const char* name : {"nativeLaunch", "doFunction", "doFunctionWithArg", "doFunctionInt"}) {
            methods[name] = [](const ValueVector&) { return Value(); };
        }
    }
};

BridgeState& state() {
    static BridgeState s;
    return s;
}

}  // namespace

bool ActivityBridge::hasMethod(const std::string& method) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.methods.count(method) != 0;
}

std::optional<Value> ActivityBridge::call(const std::string& method, const std::string& signature,
                                          const ValueVector& args) {
    auto& s = state();
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.methods.find(method);
        if (it == s.methods.end()) return std::nullopt;
        handler = it->second;
        // Recorded before the handler runs, so a handler that reads the log finds its own call
        // there.
        CallLog::keep(s.log, Call{method, signature, args});
    }
    // The handler runs outside the lock: it may install answers or read the log itself.
    if (!handler) return Value();
    return handler(args);
}

void ActivityBridge::install(const std::string& method, Handler handler) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty handler still makes the method present; it answers an empty Value.
    if (!handler) handler = [](const ValueVector&) { return Value(); };
    s.methods[method] = std::move(handler);
}

void ActivityBridge::uninstall(const std::string& method) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.methods.erase(method);
}

void ActivityBridge::reset() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.loadDefaults();
    s.log.clear();
}

std::vector<ActivityBridge::Call> ActivityBridge::calls() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return {s.log.begin(), s.log.end()};
}

void ActivityBridge::clearCalls() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
}

}  // namespace engine
