// Record sorting shared by the list screens and the daily-event queries.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserRows.h"

RecordList DataUser::sortData(RecordList records, std::string key, bool ascending) {
    // Each record's key read once; equal values keep their input order.
    std::vector<std::pair<int, size_t>> order;
    order.reserve(records.size());
    for (size_t i = 0; i < records.size(); ++i) order.emplace_back(userrows::intOf(records[i], key.c_str()), i);
    std::stable_sort(order.begin(), order.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    RecordList sorted;
    sorted.reserve(records.size());
    for (const auto& entry : order) sorted.push_back(std::move(records[entry.second]));
    return sorted;
}
