/*
 * Passes typed reads and writes through to the plain settings, except that the string pair sends
 * certain keys to the credential store. Both setString and getString choose the store by
 * isCredentialKey, so a value is looked up where it was written. The numeric and bool calls make
 * no such check and use the plain settings whatever the key.
 */
#include "app/AppData.h"

#include <cmath>
#include <limits>

#include "platform/UserDefault.h"

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The credential store for a token key, after moving a copy left in the plain settings by an
// earlier install (a no-op once moved).
engine::CredentialStore* credentials(const std::string& key) {
    auto* store = engine::CredentialStore::getInstance();
    store->migrateFromUserDefault(key);
    return store;
}

// Casting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the rest is
// clamped: 5e9 gives 2147483647. NaN is tested first because it fails both comparisons and would
// reach the cast.
int truncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace

// The match is exact and case-sensitive. A key added here also has its plain copy moved by
// credentials() at its next use.
bool AppData::isCredentialKey(const std::string& key) {
    // The tokens, and the continue codes that hand the player's data to whoever holds them.
    return key == "accessToken" || key == "secretToken" || key == "continueCode" || key == "inputContinueCode";
}

bool AppData::setInt(std::string key, int value) {
    return settings()->setIntegerForKey(key, value);
}

int AppData::getInt(std::string key) { return settings()->getIntegerForKey(key, 0); }

bool AppData::setFloat(std::string key, float value) {
    return settings()->setFloatForKey(key, value);
}

float AppData::getFloat(std::string key) { return settings()->getFloatForKey(key, 0.0f); }

bool AppData::setDouble(std::string key, double value) {
    return settings()->setDoubleForKey(key, value);
}

int AppData::getDouble(std::string key) { return truncateToInt(settings()->getDoubleForKey(key, 0.0)); }

bool AppData::setBool(std::string key, bool value) {
    return settings()->setBoolForKey(key, value);
}

bool AppData::getBool(std::string key) { return settings()->getBoolForKey(key, false); }

bool AppData::setString(std::string key, std::string value) {
    if (isCredentialKey(key)) {
        return credentials(key)->set(key, value);
    }
    return settings()->setStringForKey(key, value);
}

std::string AppData::getString(std::string key) {
    if (isCredentialKey(key)) return credentials(key)->get(key);
    return settings()->getStringForKey(key, "");
}
