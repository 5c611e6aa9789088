/*
 * Turns each tracking call into one entry of a call log that is created on first use; log hands
 * out that same log by reference, and resetForTests empties it.
 */
#include "platform/sdk/Analytics.h"

namespace engine {

namespace {
CallLog& callLog() {
    static CallLog l;
    return l;
}
}  // namespace

void Analytics::logScreen(const std::string& screenName) { callLog().add("logScreen", {Value(screenName)}); }

void Analytics::logEvent(const std::string& name, const ValueMap& params) {
    callLog().add("logEvent", {Value(name), Value(params)});
}

void Analytics::setUserId(const std::string& userId) { callLog().add("setUserId", {Value(userId)}); }

CallLog& Analytics::log() { return callLog(); }

void Analytics::resetForTests() { callLog().clear(); }

}  // namespace engine
