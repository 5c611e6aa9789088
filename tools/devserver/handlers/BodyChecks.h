// The checks the development server makes of a request body, as the game server does: every
// field present and in the client's form (the client quotes every number it sends).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DevServer.h"

namespace devserver {

// A text of decimal digits.
inline bool quotedNumber(const nlohmann::json& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

inline long long numberOf(const nlohmann::json& value) { return std::stoll(value.get<std::string>()); }

// Every key a quoted number.
inline bool quotedNumbers(const nlohmann::json& object, const std::vector<const char*>& keys) {
    if (!object.is_object()) return false;
    for (const char* key : keys)
        if (!object.contains(key) || !quotedNumber(object[key])) return false;
    return true;
}

inline nlohmann::json parsed(const testsupport::ReceivedRequest& request) {
    return nlohmann::json::parse(request.body, nullptr, false);
}

// A handler that answers "OK" with members when valid(body) holds, else the status invalid.
template <class Check>
void addChecked(DevServer& server, const std::string& path, Check valid, std::string invalid,
                std::string members = "") {
    server.loopback().onRequest(path, [valid, invalid, members](const testsupport::ReceivedRequest& request) {
        return valid(parsed(request)) ? statusReply("OK", members) : statusReply(invalid);
    });
}

}  // namespace devserver
