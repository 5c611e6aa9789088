// The shared record types: one row of master data, player data or a server reply.
//
// A Record is a small map from field names to values with the interface of the engine's ValueMap
// (find, at, operator[], emplace, insert, erase, count, iteration over name/value pairs), stored
// flat: its fields sit in one array in the order they were first set, so a row costs one
// allocation, a lookup compares names in place, and copying or parsing a table does not allocate
// per field. A name appears at most once. Iteration gives the fields in that order (the engine's
// map gives no order at all); comparison ignores the order.
//
// Unlike ValueMap, adding a field may move the others: a reference or iterator into a Record is
// only good until the next field is added or erased.
//
// A Record converts to and from engine::ValueMap where engine code needs one (values of map type,
// property lists).
#pragma once

#include <cstring>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Value.h"

using RecordValue = engine::Value;

class Record {
public:
    using key_type = std::string;
    using mapped_type = RecordValue;
    using value_type = std::pair<std::string, RecordValue>;
    using size_type = std::size_t;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    Record() = default;
    // Fields in the given order; a repeated name keeps its first value (as a map's list does).
    Record(std::initializer_list<value_type> fields) { insert(fields.begin(), fields.end()); }
    template <typename It>
    Record(It first, It last) {
        insert(first, last);
    }
    Record(const engine::ValueMap& map);  // NOLINT: converts implicitly, like the alias it replaces
    Record(engine::ValueMap&& map);       // NOLINT
    Record(const Record&) = default;
    Record(Record&&) noexcept = default;
    Record& operator=(const Record&) = default;
    Record& operator=(Record&&) noexcept = default;
    Record& operator=(std::initializer_list<value_type> fields) {
        clear();
        insert(fields.begin(), fields.end());
        return *this;
    }

    // The engine map of the same fields.
    engine::ValueMap toValueMap() const&;
    engine::ValueMap toValueMap() &&;
    operator engine::ValueMap() const& { return toValueMap(); }  // NOLINT
    operator engine::ValueMap() && { return std::move(*this).toValueMap(); }  // NOLINT

    iterator begin() noexcept { return fields_.begin(); }
    iterator end() noexcept { return fields_.end(); }
    const_iterator begin() const noexcept { return fields_.begin(); }
    const_iterator end() const noexcept { return fields_.end(); }
    const_iterator cbegin() const noexcept { return fields_.cbegin(); }
    const_iterator cend() const noexcept { return fields_.cend(); }

    bool empty() const noexcept { return fields_.empty(); }
    size_type size() const noexcept { return fields_.size(); }
    void clear() noexcept { fields_.clear(); }
    // Room for n fields without moving them again.
    void reserve(size_type n) { fields_.reserve(n); }
    void swap(Record& other) noexcept { fields_.swap(other.fields_); }

    iterator find(std::string_view key) noexcept {
        return fields_.begin() + static_cast<std::ptrdiff_t>(indexOf(key));
    }
    const_iterator find(std::string_view key) const noexcept {
        return fields_.begin() + static_cast<std::ptrdiff_t>(indexOf(key));
    }
    // The value of a field, or null when the record has none.
    const RecordValue* get(std::string_view key) const noexcept {
        const size_t i = indexOf(key);
        return i == fields_.size() ? nullptr : &fields_[i].second;
    }
    size_type count(std::string_view key) const noexcept { return indexOf(key) == fields_.size() ? 0 : 1; }
    bool contains(std::string_view key) const noexcept { return indexOf(key) != fields_.size(); }

    // Throws std::out_of_range for a name the record does not carry.
    RecordValue& at(std::string_view key) {
        const size_t i = indexOf(key);
        if (i == fields_.size()) throwMissing(key);
        return fields_[i].second;
    }
    const RecordValue& at(std::string_view key) const {
        const size_t i = indexOf(key);
        if (i == fields_.size()) throwMissing(key);
        return fields_[i].second;
    }
    // The field's value, added empty (at the end) when missing.
    RecordValue& operator[](std::string_view key) {
        const size_t i = indexOf(key);
        if (i != fields_.size()) return fields_[i].second;
        return fields_.emplace_back(std::string(key), RecordValue()).second;
    }

    // Adds a field unless the name is there already; the iterator is the field of that name.
    template <typename... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        value_type field(std::forward<Args>(args)...);
        const size_t i = indexOf(field.first);
        if (i != fields_.size()) return {fields_.begin() + static_cast<std::ptrdiff_t>(i), false};
        fields_.push_back(std::move(field));
        return {fields_.end() - 1, true};
    }
    template <typename K, typename... Args>
    std::pair<iterator, bool> try_emplace(K&& key, Args&&... args) {
        const size_t i = indexOf(key);
        if (i != fields_.size()) return {fields_.begin() + static_cast<std::ptrdiff_t>(i), false};
        fields_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                             std::forward_as_tuple(std::forward<Args>(args)...));
        return {fields_.end() - 1, true};
    }
    std::pair<iterator, bool> insert(const value_type& field) { return emplace(field); }
    std::pair<iterator, bool> insert(value_type&& field) { return emplace(std::move(field)); }
    template <typename P, typename = std::enable_if_t<std::is_constructible_v<value_type, P&&>>>
    std::pair<iterator, bool> insert(P&& field) {
        return emplace(std::forward<P>(field));
    }
    template <typename It>
    void insert(It first, It last) {
        for (; first != last; ++first) emplace(*first);
    }
    void insert(std::initializer_list<value_type> fields) { insert(fields.begin(), fields.end()); }
    // Sets the field, adding it when missing; true when it was added.
    template <typename V>
    std::pair<iterator, bool> insert_or_assign(std::string_view key, V&& value) {
        const size_t i = indexOf(key);
        if (i != fields_.size()) {
            fields_[i].second = std::forward<V>(value);
            return {fields_.begin() + static_cast<std::ptrdiff_t>(i), false};
        }
        fields_.emplace_back(std::string(key), RecordValue(std::forward<V>(value)));
        return {fields_.end() - 1, true};
    }

    // Adds a field whose name the caller knows is not in the record yet (readers that build rows
    // from names already made unique), its value made in place from args. The name is not looked
    // for.
    template <typename... Args>
    RecordValue& appendNew(std::string_view key, Args&&... args) {
        return fields_
            .emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...))
            .second;
    }

    size_type erase(std::string_view key) {
        const size_t i = indexOf(key);
        if (i == fields_.size()) return 0;
        fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(i));
        return 1;
    }
    iterator erase(const_iterator pos) { return fields_.erase(pos); }
    iterator erase(iterator pos) { return fields_.erase(pos); }
    iterator erase(const_iterator first, const_iterator last) { return fields_.erase(first, last); }

    // The same fields with equal values, in any order.
    friend bool operator==(const Record& a, const Record& b);
    friend bool operator!=(const Record& a, const Record& b) { return !(a == b); }

private:
    // The position of the field, or size() when there is none. Names of one table often share a
    // beginning ("BUTTON1" .. "BUTTON7"), so the last character is compared before the rest.
    size_t indexOf(std::string_view key) const noexcept {
        const size_t n = fields_.size();
        const size_t length = key.size();
        if (length == 0) {
            for (size_t i = 0; i < n; ++i)
                if (fields_[i].first.empty()) return i;
            return n;
        }
        const char last = key[length - 1];
        for (size_t i = 0; i < n; ++i) {
            const std::string& name = fields_[i].first;
            if (name.size() == length && name[length - 1] == last && std::memcmp(name.data(), key.data(), length) == 0)
                return i;
        }
        return n;
    }
    [[noreturn]] static void throwMissing(std::string_view key);

    std::vector<value_type> fields_;
};

inline void swap(Record& a, Record& b) noexcept { a.swap(b); }

using RecordList = std::vector<Record>;
using RecordValueList = std::vector<RecordValue>;

// Readers of one field: a key the record does not carry reads as nothing (0, 0.0, empty text).
namespace records {
inline const RecordValue& cell(const Record& row, std::string_view key) {
    static const RecordValue kNone;
    const RecordValue* v = row.get(key);
    return v ? *v : kNone;
}
inline int intOf(const Record& row, std::string_view key) { return cell(row, key).asInt(); }
inline float floatOf(const Record& row, std::string_view key) { return cell(row, key).asFloat(); }
inline std::string textOf(const Record& row, std::string_view key) { return cell(row, key).asString(); }
}  // namespace records
