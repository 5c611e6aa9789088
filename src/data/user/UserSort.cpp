// Record sorting shared by the list screens and the daily-event queries.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/user/DataUser.h"
#include "data/user/UserRows.h"

namespace {

// The positions of the records in the stable order of key (each record's key read once; equal
// values keep their input order). Positions are taken from `from` on.
std::vector<size_t> stableOrder(const RecordList& records, const std::vector<size_t>& from, const char* key,
                                bool ascending) {
    std::vector<std::pair<int, size_t>> order;
    order.reserve(from.size());
    for (size_t i : from) order.emplace_back(userrows::intOf(records[i], key), i);
    std::stable_sort(order.begin(), order.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : a.first > b.first;
    });
    std::vector<size_t> out;
    out.reserve(order.size());
    for (const auto& entry : order) out.push_back(entry.second);
    return out;
}

std::vector<size_t> allPositions(const RecordList& records) {
    std::vector<size_t> all(records.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    return all;
}

// The guest order as positions: best friends as given, then the others by LEADER_CHARA_TOTAL,
// largest first, grouped by TYPE for a song attribute.
std::vector<size_t> guestOrder(const RecordList& guests, int musicType) {
    std::vector<size_t> result;
    std::vector<size_t> others;
    for (size_t i = 0; i < guests.size(); ++i) {
        (userrows::intOf(guests[i], "FRIEND_TYPE") == 1 ? result : others).push_back(i);
    }
    auto append = [&](const std::vector<size_t>& group) {
        for (size_t i : stableOrder(guests, group, "LEADER_CHARA_TOTAL", false)) result.push_back(i);
    };
    if (musicType == 0) {
        append(others);
        return result;
    }
    std::vector<size_t> groups[3];
    for (size_t i : others) {
        const int type = userrows::intOf(guests[i], "TYPE");
        if (type >= 1 && type <= 3) groups[type - 1].push_back(i);
    }
    static const int kOrder3[3] = {3, 1, 2};
    static const int kOrder2[3] = {2, 1, 3};
    static const int kOrder1[3] = {1, 2, 3};
    const int* order = musicType == 3 ? kOrder3 : musicType == 2 ? kOrder2 : kOrder1;
    for (int i = 0; i < 3; ++i) append(groups[order[i] - 1]);
    return result;
}

// The records at the positions, moved out of a list the caller handed over.
RecordList pick(RecordList&& records, const std::vector<size_t>& positions) {
    RecordList out;
    out.reserve(positions.size());
    for (size_t i : positions) out.push_back(std::move(records[i]));
    return out;
}

}  // namespace

RecordList DataUser::sortData(const RecordList& records, const std::string& key, bool ascending) {
    return sortData(RecordList(records), key, ascending);
}

RecordList DataUser::sortData(RecordList&& records, const std::string& key, bool ascending) {
    const std::vector<size_t> order = stableOrder(records, allPositions(records), key.c_str(), ascending);
    return pick(std::move(records), order);
}

RecordList DataUser::customSortData(const RecordList& guests, int musicType) {
    return customSortData(RecordList(guests), musicType);
}

RecordList DataUser::customSortData(RecordList&& guests, int musicType) {
    const std::vector<size_t> order = guestOrder(guests, musicType);
    return pick(std::move(guests), order);
}
