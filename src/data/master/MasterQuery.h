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

// The first row (in file order) for which pred holds, copied; the empty Record when none does.
template <typename Pred>
Record firstWhere(const RecordList& rows, Pred pred) {
    for (const Record& row : rows) {
        if (pred(row)) return row;
    }
    return Record();
}
// The same over a list the caller hands over: the row is moved out of it.
template <typename Pred>
Record firstWhere(RecordList&& rows, Pred pred) {
    for (Record& row : rows) {
        if (pred(static_cast<const Record&>(row))) return std::move(row);
    }
    return Record();
}

// Every row for which pred holds, in file order, copied.
template <typename Pred>
RecordList filterWhere(const RecordList& rows, Pred pred) {
    RecordList out;
    for (const Record& row : rows) {
        if (pred(row)) out.push_back(row);
    }
    return out;
}
// The same over a list the caller hands over: the rows are moved out of it.
template <typename Pred>
RecordList filterWhere(RecordList&& rows, Pred pred) {
    RecordList out;
    for (Record& row : rows) {
        if (pred(static_cast<const Record&>(row))) out.push_back(std::move(row));
    }
    return out;
}

template <typename Rows>
Record firstByInt(Rows&& rows, const std::string& key, int value) {
    return firstWhere(std::forward<Rows>(rows), [&](const Record& r) { return intOf(r, key) == value; });
}
template <typename Rows>
Record firstByInt(Rows&& rows, const std::string& key1, int value1, const std::string& key2, int value2) {
    return firstWhere(std::forward<Rows>(rows),
                      [&](const Record& r) { return intOf(r, key1) == value1 && intOf(r, key2) == value2; });
}
template <typename Rows>
RecordList filterByInt(Rows&& rows, const std::string& key, int value) {
    return filterWhere(std::forward<Rows>(rows), [&](const Record& r) { return intOf(r, key) == value; });
}

}  // namespace masterquery
