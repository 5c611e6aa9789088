// Small record helpers shared by the player-data accessors of the economy and the records.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/Record.h"
#include "data/user/UserDb.h"
#include "platform/Clock.h"

namespace userrows {

// The as-int reading of a key; 0 when the record lacks it.
inline int intOf(const Record& row, const char* key) {
    auto it = row.find(key);
    return it == row.end() ? 0 : it->second.asInt();
}

// A present's texts and item from a master row: TITLE and MESSAGE as they are, the item's figures
// (ITEM_TYPE, ITEM_ID, ITEM_NUM) as whole numbers ("1000", never the master's "1000.0000000"), as
// every other present stores them.
inline void setPresentItem(Record& present, const Record& row) {
    for (const char* key : {"TITLE", "MESSAGE"}) {
        auto it = row.find(key);
        present[key] = it == row.end() ? std::string() : it->second.asString();
    }
    for (const char* key : {"ITEM_TYPE", "ITEM_ID", "ITEM_NUM"}) present[key] = std::to_string(intOf(row, key));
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

// The first answer of a login or event day check: not new, nothing given; "is_stored" as given
// (false: the check's writes were not stored, so nothing of it stands).
inline Record dayCheckResult(bool stored) {
    Record result;
    result["is_new"] = false;
    result["is_login"] = false;
    result["is_continue_login"] = false;
    result["is_stored"] = stored;
    return result;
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

// The condition of a read keyed by a list of ids, so that the read is one statement whatever the
// list's length: "COLUMN IN (?,...,?)" with the list's distinct ids appended to params (decimal
// text, or integers when `integers`), or, when they do not fit beside the statement's
// `otherParameters` under SQLite's limit, "1" (every row; the caller keeps the listed ids' rows).
// The caller reads nothing for an empty list.
inline std::string idCondition(const char* column, const std::vector<int>& ids, size_t otherParameters,
                               userdb::Params& params, bool integers = false) {
    std::vector<int> distinct = ids;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    if (distinct.size() + otherParameters > kMaxParameters) return "1";
    for (int id : distinct) params.push_back(integers ? userdb::Param::integer(id) : userdb::Param(id));
    return std::string(column) + " IN (" + placeholders(distinct.size()) + ")";
}

}  // namespace userrows
