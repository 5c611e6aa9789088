// The push-notification SDK, headless: initialisation with the application id, credential key
// and environment code, and the device-token request. Every call is recorded (the credential key
// only in this in-memory record, never in any log output). The token arrives when a test delivers
// one (deliverDeviceToken, from any thread): the token listener then runs on the main thread at
// the next drain.
#pragma once

#include <functional>
#include <string>

#include "platform/CallLog.h"

namespace engine {

class PushService {
public:
    static void initialize(const std::string& applicationId, const std::string& credentialKey, int environment);
    static bool isInitialized();
    static void requestDeviceToken(const std::string& senderId);
    static void setDeviceTokenListener(std::function<void(const std::string&)> listener);
    static std::string deviceToken();  // empty until one was delivered

    // Test hooks.
    // Delivers a token for the last request; false when no token was requested yet.
    static bool deliverDeviceToken(const std::string& token);
    static CallLog& log();
    static void resetForTests();
};

}  // namespace engine
