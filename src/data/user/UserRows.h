// Small record helpers shared by the player-data accessors of the economy and the records.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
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

// "?,?,...,?": n placeholders of a statement's value list.
inline std::string placeholders(size_t n) {
    std::string s;
    s.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) s += i == 0 ? "?" : ",?";
    return s;
}

// Bound parameters one statement may carry in the SQLite the game links (its default limit).
constexpr size_t kMaxParameters = 999;

// Reads keyed by a list of ids, in one statement for the whole list: calls
// run(placeholders, runIds) with the distinct ids of `ids` in ascending order, and again for each
// further run when they do not fit into one statement beside its `otherParameters` (a run holds at
// most kMaxParameters - otherParameters ids). An empty list calls nothing.
template <typename Run>
void forIdRuns(const std::vector<int>& ids, size_t otherParameters, Run&& run) {
    std::vector<int> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    const size_t room = otherParameters < kMaxParameters ? kMaxParameters - otherParameters : 1;
    for (size_t first = 0; first < distinct.size(); first += room) {
        const size_t n = std::min(room, distinct.size() - first);
        const std::vector<int> runIds(distinct.begin() + static_cast<std::ptrdiff_t>(first),
                                      distinct.begin() + static_cast<std::ptrdiff_t>(first + n));
        run(placeholders(n), runIds);
    }
}

}  // namespace userrows
