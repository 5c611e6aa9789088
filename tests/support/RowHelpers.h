// Reading and making table rows in tests: values out of records, and the period fields of a
// master row.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/Record.h"

namespace testsupport {

// The value of key as a number, -999 where the record has no such key.
inline int intAt(const Record& r, const std::string& key) { return r.count(key) ? r.at(key).asInt() : -999; }
// The value of key as text, "<missing>" where the record has no such key.
inline std::string textAt(const Record& r, const std::string& key) {
    return r.count(key) ? r.at(key).asString() : "<missing>";
}
// intAt over every record, in order.
inline std::vector<int> column(const RecordList& rows, const std::string& key) {
    std::vector<int> out;
    for (const Record& r : rows) out.push_back(intAt(r, key));
    return out;
}

// The row with its ten period fields (START_ and END_ YEAR, MONTH, DAY, HOUR, MINUTE) set.
inline nlohmann::json period(nlohmann::json row, int sy, int smo, int sd, int sh, int smi, int ey, int emo, int ed,
                             int eh, int emi) {
    const char* keys[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE"};
    const int start[] = {sy, smo, sd, sh, smi};
    const int end[] = {ey, emo, ed, eh, emi};
    for (int i = 0; i < 5; ++i) {
        row[std::string("START_") + keys[i]] = start[i];
        row[std::string("END_") + keys[i]] = end[i];
    }
    return row;
}

}  // namespace testsupport
