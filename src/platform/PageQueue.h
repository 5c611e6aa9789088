// A first-in first-out queue of byte records kept in blocks of pages mapped from the system, each
// unmapped as soon as every record in it has been taken. A burst of many megabytes that is taken
// bit by bit (a board's history handed from the database's thread to the main thread) gives its
// memory back as it goes, where freed heap memory would stay with the process. Not thread-safe:
// the owner keeps it under its own lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine {

class PageQueue {
public:
    PageQueue() = default;
    ~PageQueue();
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    // Adds one record (throws std::bad_alloc when no block can be mapped).
    void push(const std::uint8_t* data, size_t size);
    // Takes the oldest record into out; false when there is none.
    bool pop(std::vector<std::uint8_t>& out);
    size_t size() const { return records_; }
    bool empty() const { return records_ == 0; }

private:
    static constexpr size_t kBlock = 1024 * 1024;
    struct Block {
        std::uint8_t* base = nullptr;
        size_t capacity = 0;
        size_t written = 0;
        size_t read = 0;
    };
    std::deque<Block> blocks_;
    size_t records_ = 0;
};

}  // namespace engine
