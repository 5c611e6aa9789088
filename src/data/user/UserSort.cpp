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

RecordList DataUser::customSortData(RecordList guests, int musicType) {
    RecordList result;
    RecordList others;
    for (Record& guest : guests) {
        if (userrows::intOf(guest, "FRIEND_TYPE") == 1) {
            result.push_back(std::move(guest));
        } else {
            others.push_back(std::move(guest));
        }
    }
    if (musicType == 0) {
        for (Record& guest : sortData(std::move(others), "LEADER_CHARA_TOTAL", false)) result.push_back(std::move(guest));
        return result;
    }

    RecordList groups[3];
    for (Record& guest : others) {
        const int type = userrows::intOf(guest, "TYPE");
        if (type >= 1 && type <= 3) groups[type - 1].push_back(std::move(guest));
    }
    static const int kOrder3[3] = {3, 1, 2};
    static const int kOrder2[3] = {2, 1, 3};
    static const int kOrder1[3] = {1, 2, 3};
    const int* order = musicType == 3 ? kOrder3 : musicType == 2 ? kOrder2 : kOrder1;
    for (int i = 0; i < 3; ++i) {
        for (Record& guest : sortData(std::move(groups[order[i] - 1]), "LEADER_CHARA_TOTAL", false)) {
            result.push_back(std::move(guest));
        }
    }
    return result;
}
