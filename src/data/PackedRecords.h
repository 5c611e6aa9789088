// A list of records kept packed: each record is one text holding its fields (name, type, value)
// one after the other, a fraction of a Record's memory for a row of a few short fields (a board
// message of nine fields: about 110 bytes in place of about 700). A record read back is unpacked
// into a Record with the same fields in the same order and of the same types, so a list of many
// thousand rows read a few at a time costs little more than its texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Record.h"

class PackedRecords {
public:
    void push_back(const Record& record);
    // The record at the index (0 the first pushed), unpacked.
    Record operator[](size_t index) const;
    Record back() const { return (*this)[ends_.size() - 1]; }
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    void clear();

private:
    // The rows one after the other in blocks of kBlock bytes (a row longer than that has a block
    // of its own), so that a row costs its bytes and the list never moves them to grow.
    static constexpr size_t kBlock = 64 * 1024;
    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0;
        size_t capacity = 0;
    };
    std::vector<Block> blocks_;
    // Per row: its block and where it ends there (it starts where the row before it in the same
    // block ends).
    std::vector<std::uint32_t> blockOf_;
    std::vector<std::uint32_t> ends_;
};
