// Small record helpers shared by the player-data accessors of the economy and the records.
#pragma once

#include <climits>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/Record.h"
#include "platform/Clock.h"

namespace userrows {

// The as-int reading of a key; 0 when the record lacks it.
inline int intOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : it->second.asInt();
}

// Whether the record carries every key a statement binds. Writers given an incomplete record
// write nothing rather than a row with empty columns.
inline bool hasKeys(const Record& row, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        if (row.find(k) == row.end()) return false;
    }
    return true;
}
inline bool hasKeys(const Record& row, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        if (row.find(k) == row.end()) return false;
    }
    return true;
}

// The current time in whole seconds since the epoch.
inline int nowSeconds() { return static_cast<int>(engine::Clock::now()); }

// a + b, held inside the int range.
inline int addClamped(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

}  // namespace userrows
