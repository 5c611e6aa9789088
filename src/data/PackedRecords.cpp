/*
 * Stores records as compact byte rows in large blocks and rebuilds a Record each time one is read.
 * push_back writes a field count and then each name and tagged value; operator[] finds the row's
 * start and has Reader decode it in the same order. Rows hold raw machine-order bytes, meant for
 * reading back in the same process. The writers and Reader must change together, because a
 * mismatch in one field shifts everything after it.
 */
#include "data/PackedRecords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Writes seven bits per byte, lowest first, with the top bit set while more follow. 300 is written
// as AC 02: 300 & 127 is 44 (2C), plus 80 gives AC, and 300 >> 7 leaves 2. Sizes below 128 take a
// single byte.
void putSize(std::string& out, size_t n) {
    while (n >= 0x80) {
        out += static_cast<char>((n & 0x7f) | 0x80);
        n >>= 7;
    }
    out += static_cast<char>(n);
}

// Copies the value's own bytes with memcpy, since rows are not aligned and a pointer cast could
// not be used.
template <typename T>
void putRaw(std::string& out, T v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

void putText(std::string& out, const std::string& text) {
    putSize(out, text.size());
    out += text;
}

void putValue(std::string& out, const Value& v) {
    // The type tag goes first because Reader picks the decoding from it. An empty value is the tag
    // alone.
    out += static_cast<char>(v.getType());
    switch (v.getType()) {
        case Value::Type::NONE: break;
        case Value::Type::INTEGER: putRaw(out, static_cast<int32_t>(v.asInt())); break;
        case Value::Type::FLOAT: putRaw(out, v.asFloat()); break;
        case Value::Type::DOUBLE: putRaw(out, v.asDouble()); break;
        case Value::Type::BOOLEAN: out += static_cast<char>(v.asBool() ? 1 : 0); break;
        case Value::Type::STRING: putText(out, v.asString()); break;
        case Value::Type::VECTOR:
            putSize(out, v.asValueVector().size());
            // Elements are written as full tagged values, so lists and maps may nest to any depth
            // and mix types.
            for (const Value& e : v.asValueVector()) putValue(out, e);
            break;
        case Value::Type::MAP:
            putSize(out, v.asValueMap().size());
            for (const auto& [key, e] : v.asValueMap()) {
                putText(out, key);
                putValue(out, e);
            }
            break;
    }
}

// Reads what putValue and its helpers wrote, in the same order.
class Reader {
public:
    // Takes no length: the pointer must stand at the start of a row that push_back wrote, as the
    // row's own counts decide where reading stops.
    explicit Reader(const char* row) : at_(row) {}

    size_t size() {
        size_t n = 0;
        for (int shift = 0;; shift += 7) {
            const auto byte = static_cast<unsigned char>(*at_++);
            // Undoes putSize: AC 02 gives 44, then 2 << 7 = 256, together 300.
            n |= static_cast<size_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80)) return n;
        }
    }
    std::string text() {
        const size_t n = size();
        std::string out(at_, n);
        at_ += n;
        return out;
    }
    Value value() {
        const auto type = static_cast<Value::Type>(*at_++);
        switch (type) {
            case Value::Type::NONE: return Value();
            case Value::Type::INTEGER: return Value(static_cast<int>(raw<int32_t>()));
            case Value::Type::FLOAT: return Value(raw<float>());
            case Value::Type::DOUBLE: return Value(raw<double>());
            case Value::Type::BOOLEAN: return Value(*at_++ != 0);
            case Value::Type::STRING: return Value(text());
            case Value::Type::VECTOR: {
                // The count is read first and makes that many empty values, which are then filled
                // in order.
                ValueVector list(size());
                for (Value& e : list) e = value();
                return Value(std::move(list));
            }
            case Value::Type::MAP: {
                ValueMap map;
                for (size_t n = size(); n > 0; --n) {
                    // The key is read in its own statement since it precedes the value in the row,
                    // and the order in which call arguments are evaluated is not fixed.
                    std::string key = text();
                    map.emplace(std::move(key), value());
                }
                return Value(std::move(map));
            }
        }
        return Value();
    }

private:
    template <typename T>
    T raw() {
        T v;
        std::memcpy(&v, at_, sizeof v);
        // Moves on by exactly the size putRaw wrote, so T must be the type used there, such as
        // int32_t for an integer.
        at_ += sizeof v;
        return v;
    }
    const char* at_;
};

}  // namespace

void PackedRecords::push_back(const Record& record) {
    std::string row;
    row.reserve(256);  // a board message's row in one allocation
    // Even an empty record writes this count, so a row is at least one byte long.
    putSize(row, record.size());
    for (const auto& [name, value] : record) {
        putText(row, name);
        putValue(row, value);
    }
    // A row is never split across blocks. If it does not fit in the last block, the rest of that
    // block stays unused and a new one is opened, made larger than kBlock when the row alone needs
    // it.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().size < row.size()) {
        Block block;
        block.capacity = std::max(kBlock, row.size());
        block.bytes = std::make_unique<char[]>(block.capacity);
        blocks_.push_back(std::move(block));
    }
    Block& block = blocks_.back();
    std::memcpy(block.bytes.get() + block.size, row.data(), row.size());
    block.size += row.size();
    // blockOf_ and ends_ get one entry per row and must stay the same length; the end is an offset
    // within the row's block.
    blockOf_.push_back(static_cast<std::uint32_t>(blocks_.size() - 1));
    ends_.push_back(static_cast<std::uint32_t>(block.size));
}

Record PackedRecords::operator[](size_t index) const {
    const std::uint32_t block = blockOf_[index];
    // A row starts where the previous one ended, or at 0 if it is the first of its block. With
    // rows of 100 and 50 bytes in block 0 and a third in block 1, the ends are 100, 150 and the
    // third's own length, and the starts are 0, 100 and 0. The index must be below the number of
    // rows.
    const std::uint32_t start = index > 0 && blockOf_[index - 1] == block ? ends_[index - 1] : 0;
    Reader in(blocks_[block].bytes.get() + start);
    Record record;
    const size_t fields = in.size();
    record.reserve(fields);
    for (size_t i = 0; i < fields; ++i) {
        // Read before the call below for the same reason as a map's key: the name comes first in
        // the row.
        std::string name = in.text();
        record.appendNew(name, in.value());
    }
    return record;
}

void PackedRecords::clear() {
    blocks_.clear();
    // clear() alone keeps the vectors' capacity; shrink_to_fit asks for that memory back as well.
    blocks_.shrink_to_fit();
    blockOf_.clear();
    blockOf_.shrink_to_fit();
    ends_.clear();
    ends_.shrink_to_fit();
}
