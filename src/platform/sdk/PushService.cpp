/*
 * Records push set-up calls and plays the device token's way back. A token is accepted once one
 * was requested, then travels through the main-thread queue, where it is stored and handed to the
 * listener. The mutex covers the flags and the token; the listener is left to the main thread.
 */
#include "platform/sdk/PushService.h"

#include <mutex>

#include "platform/MainThread.h"

namespace engine {

namespace {
struct PushState {
    std::mutex mutex;
    bool initialized = false;
    bool requested = false;
    std::string token;
    std::function<void(const std::string&)> listener;  // main thread only
    CallLog log;
};
PushState& st() {
    static PushState s;
    return s;
}
}  // namespace

void PushService::initialize(const std::string& applicationId, const std::string& credentialKey, int environment) {
    st().log.add("initialize", {Value(applicationId), Value(credentialKey), Value(environment)});
    std::lock_guard<std::mutex> lock(st().mutex);
    st().initialized = true;
}

bool PushService::isInitialized() {
    std::lock_guard<std::mutex> lock(st().mutex);
    return st().initialized;
}

void PushService::requestDeviceToken(const std::string& senderId) {
    st().log.add("requestDeviceToken", {Value(senderId)});
    std::lock_guard<std::mutex> lock(st().mutex);
    st().requested = true;
}

void PushService::setDeviceTokenListener(std::function<void(const std::string&)> listener) {
    st().listener = std::move(listener);
}

std::string PushService::deviceToken() {
    std::lock_guard<std::mutex> lock(st().mutex);
    return st().token;
}

bool PushService::deliverDeviceToken(const std::string& token) {
    {
        std::lock_guard<std::mutex> lock(st().mutex);
        // The request flag stays set after a delivery, so one request lets several tokens through.
        if (!st().requested) return false;
    }
    // Until the queue drains, deviceToken() still gives the earlier value.
    MainThread::post([token] {
        {
            // This lock ends before the listener runs, since std::mutex is not recursive and the
            // listener may call deviceToken().
            std::lock_guard<std::mutex> lock(st().mutex);
            st().token = token;
        }
        if (st().listener) st().listener(token);
    });
    return true;
}

CallLog& PushService::log() { return st().log; }

void PushService::resetForTests() {
    st().listener = nullptr;
    std::lock_guard<std::mutex> lock(st().mutex);
    st().initialized = false;
    st().requested = false;
    st().token.clear();
    st().log.clear();
}

}  // namespace engine
