// AppData: typed access to the stored settings by plain string keys. All static; every set is
// durable at once, and answers whether the value is stored (false: a store that cannot be used or
// a write it refused, the old value kept). A missing key reads as 0, 0.0, false or the empty string.
//
// The two credentials "accessToken" and "secretToken" are kept in the protected credential store
// instead of the plain settings, under the same keys and through the same calls; values that an
// earlier install left in the plain settings are moved there on first use and removed.
#pragma once

#include <string>

class AppData {
public:
    static bool setInt(std::string key, int value);
    static int getInt(std::string key);
    static bool setFloat(std::string key, float value);
    static float getFloat(std::string key);
    static bool setDouble(std::string key, double value);
    // The stored double truncated toward zero to an int (3600.75 -> 3600, -0.5 -> 0).
    static int getDouble(std::string key);
    static bool setBool(std::string key, bool value);
    static bool getBool(std::string key);
    static bool setString(std::string key, std::string value);
    static std::string getString(std::string key);

    // Whether a key is kept in the credential store rather than the plain settings.
    static bool isCredentialKey(const std::string& key);

    AppData() = delete;
};
