// The stored settings: typed values by plain string keys, durable on every set. Backed by a small
// SQLite file in the writable directory ("UserDefault.sqlite"). Missing keys read as the given
// default (0, 0.0, false, "").
#pragma once

#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool def = false);
    int getIntegerForKey(const std::string& key, int def = 0);
    float getFloatForKey(const std::string& key, float def = 0.0f);
    double getDoubleForKey(const std::string& key, double def = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& def = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Every set is already durable; kept for callers that flush after setting.
    void flush();

    // Path of the backing file; the store (re)opens lazily at the writable directory's file.
    std::string storePath() const;
    // Closes the store so the next call reopens it (a restart in tests, or a new writable path).
    static void closeForRestart();
};

// Secrets ("accessToken", "secretToken"): kept apart from the plain settings in a file of mode
// 0600 in the writable directory (".credentials"); values are never written to any log.
class CredentialStore {
public:
    static CredentialStore* getInstance();

    std::string get(const std::string& key);
    void set(const std::string& key, const std::string& value);  // durable on return
    void remove(const std::string& key);
    bool has(const std::string& key);
    std::string storePath() const;

    // Moves the given keys from the plain settings into this store once: a key found there is
    // copied here (unless already set here) and deleted from the plain settings.
    void migrateFromUserDefault(const std::string& key);

    static void closeForRestart();
};

}  // namespace engine
