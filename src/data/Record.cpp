/*
 * Copies fields between a Record's flat array and the engine's map, and compares records by name,
 * so the map's unspecified order cannot make equal rows differ.
 */
#include "data/Record.h"

Record::Record(const engine::ValueMap& map) {
    fields_.reserve(map.size());
    for (const auto& [key, value] : map) fields_.emplace_back(key, value);
}

Record::Record(engine::ValueMap&& map) {
    fields_.reserve(map.size());
    // Only the value is moved, the name is copied; clear() then drops the moved-from values.
    for (auto& [key, value] : map) fields_.emplace_back(key, std::move(value));
    map.clear();
}

engine::ValueMap Record::toValueMap() const& {
    engine::ValueMap out;
    out.reserve(fields_.size());
    for (const value_type& field : fields_) out.emplace(field.first, field.second);
    return out;
}

engine::ValueMap Record::toValueMap() && {
    engine::ValueMap out;
    out.reserve(fields_.size());
    for (value_type& field : fields_) out.emplace(std::move(field.first), std::move(field.second));
    fields_.clear();
    return out;
}

bool operator==(const Record& a, const Record& b) {
    // Names are unique within a record, so equal sizes and a match for each field of a leave no
    // extra field in b.
    if (a.size() != b.size()) return false;
    for (const Record::value_type& field : a.fields_) {
        const RecordValue* other = b.get(field.first);
        if (!other || !(*other == field.second)) return false;
    }
    return true;
}

void Record::throwMissing(std::string_view key) {
    throw std::out_of_range("Record::at: no field \"" + std::string(key) + "\"");
}
