// The field checks the handlers share: the client quotes most numbers it sends, and a body the
// server cannot take is answered with the endpoint's invalid-input status.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "loopback/GameServer.h"

namespace devserver::checks {

using nlohmann::json;

// A text of decimal digits (at most ten).
inline bool quotedNumber(const json& value) {
    if (!value.is_string()) return false;
    const std::string& text = value.get_ref<const std::string&>();
    if (text.empty() || text.size() > 10) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

inline long long numberOf(const json& value) { return std::stoll(value.get<std::string>()); }

// Every key a quoted number.
inline bool quotedNumbers(const json& object, const std::vector<const char*>& keys) {
    if (!object.is_object()) return false;
    for (const char* key : keys)
        if (!object.contains(key) || !quotedNumber(object[key])) return false;
    return true;
}

// Every key a plain integer.
inline bool integers(const json& object, const std::vector<const char*>& keys) {
    if (!object.is_object()) return false;
    for (const char* key : keys)
        if (!object.contains(key) || !object[key].is_number_integer()) return false;
    return true;
}

inline json parsed(const testsupport::ReceivedRequest& request) { return json::parse(request.body, nullptr, false); }

}  // namespace devserver::checks
