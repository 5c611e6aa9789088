// The shared record types: one row of master data, player data or a server reply.
#pragma once

#include <string>
#include <vector>

#include "platform/Value.h"

using RecordValue = engine::Value;
using Record = engine::ValueMap;
using RecordList = std::vector<Record>;
using RecordValueList = std::vector<RecordValue>;

// Readers of one field: a key the record does not carry reads as nothing (0, 0.0, empty text).
namespace records {
inline const RecordValue& cell(const Record& row, const std::string& key) {
    static const RecordValue kNone;
    auto it = row.find(key);
    return it == row.end() ? kNone : it->second;
}
inline int intOf(const Record& row, const std::string& key) { return cell(row, key).asInt(); }
inline float floatOf(const Record& row, const std::string& key) { return cell(row, key).asFloat(); }
inline std::string textOf(const Record& row, const std::string& key) { return cell(row, key).asString(); }
}  // namespace records
