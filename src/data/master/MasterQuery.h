// Lookup helpers shared by the DataMaster query groups. Keys are compared by their integer reading
// (a float truncates toward zero, text takes its leading digits); a column a row does not carry
// reads as nothing (0, empty text), so a malformed row never stops a query.
#pragma once

#include <string>
#include <utility>

#include "data/Record.h"

namespace masterquery {

using records::cell;
using records::floatOf;
using records::intOf;
using records::textOf;

// The first row (in file order) for which pred holds; the empty Record when none does.
template <typename Pred>
Record firstWhere(RecordList rows, Pred pred) {
    for (Record& row : rows) {
        if (pred(static_cast<const Record&>(row))) return std::move(row);
    }
    return Record();
}

// Every row for which pred holds, in file order.
template <typename Pred>
RecordList filterWhere(RecordList rows, Pred pred) {
    RecordList out;
    for (Record& row : rows) {
        if (pred(static_cast<const Record&>(row))) out.push_back(std::move(row));
    }
    return out;
}

inline Record firstByInt(RecordList rows, const std::string& key, int value) {
    return firstWhere(std::move(rows), [&](const Record& r) { return intOf(r, key) == value; });
}
inline Record firstByInt(RecordList rows, const std::string& key1, int value1, const std::string& key2, int value2) {
    return firstWhere(std::move(rows),
                      [&](const Record& r) { return intOf(r, key1) == value1 && intOf(r, key2) == value2; });
}
inline RecordList filterByInt(RecordList rows, const std::string& key, int value) {
    return filterWhere(std::move(rows), [&](const Record& r) { return intOf(r, key) == value; });
}

}  // namespace masterquery
