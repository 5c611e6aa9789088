// A list of records kept packed: each record is one text holding its fields (name, type, value)
// one after the other, a fraction of a Record's memory for a row of a few short fields (a board
// message of nine fields: about 110 bytes in place of about 700). A record read back is unpacked
// into a Record with the same fields in the same order and of the same types, so a list of many
// thousand rows read a few at a time costs little more than its texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/Record.h"

class PackedRecords {
public:
    void push_back(const Record& record);
    // The record at the index (0 the first pushed), unpacked.
    Record operator[](size_t index) const;
    Record back() const { return (*this)[rows_.size() - 1]; }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    void clear() {
        rows_.clear();
        rows_.shrink_to_fit();
    }

private:
    std::vector<std::string> rows_;
};
