// Analytics and tracking, headless: screen views, events with parameters and the user id are
// recorded (log()) and go nowhere else. Thread-safe.
#pragma once

#include <string>

#include "platform/CallLog.h"

namespace engine {

class Analytics {
public:
    static void logScreen(const std::string& screenName);
    static void logEvent(const std::string& name, const ValueMap& params = {});
    static void setUserId(const std::string& userId);

    static CallLog& log();
    static void resetForTests();
};

}  // namespace engine
