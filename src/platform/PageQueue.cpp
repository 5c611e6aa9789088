/*
 * Keeps byte records first in, first out, in anonymous memory mappings, each record stored as its
 * length followed by its bytes. push appends to the last block and pop reads from the first,
 * unmapping it once drained, so memory returns to the system as the queue empties.
 */
#include "platform/PageQueue.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>

namespace engine {

namespace {
constexpr size_t kHeader = sizeof(std::uint32_t);  // a record's length before its bytes
}  // namespace

PageQueue::~PageQueue() {
    for (const Block& block : blocks_) ::munmap(block.base, block.capacity);
}

void PageQueue::push(const std::uint8_t* data, size_t size) {
    const size_t needed = kHeader + size;
    // A record is never split: if the last block's tail is too short, the tail stays unused and a
    // new block is mapped.
    if (blocks_.empty() || blocks_.back().capacity - blocks_.back().written < needed) {
        const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
        Block block;
        // An oversized record gets whole pages: with 4096-byte pages, a need of 10000 above kBlock
        // becomes 12288.
        block.capacity = needed <= kBlock ? kBlock : (needed + page - 1) / page * page;
        void* mapped = ::mmap(nullptr, block.capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        block.base = static_cast<std::uint8_t*>(mapped);
        blocks_.push_back(block);
    }
    Block& block = blocks_.back();
    const auto length = static_cast<std::uint32_t>(size);
    std::memcpy(block.base + block.written, &length, kHeader);
    if (size > 0) std::memcpy(block.base + block.written + kHeader, data, size);
    block.written += needed;
    ++records_;
}

bool PageQueue::pop(std::vector<std::uint8_t>& out) {
    if (records_ == 0) return false;
    Block& block = blocks_.front();
    std::uint32_t length = 0;
    // Records are packed without padding, so the length may be unaligned and is copied out.
    std::memcpy(&length, block.base + block.read, kHeader);
    out.assign(block.base + block.read + kHeader, block.base + block.read + kHeader + length);
    block.read += kHeader + length;
    --records_;
    // A block read through goes back to the system (a later record maps a block of its own).
    if (block.read == block.written) {
        ::munmap(block.base, block.capacity);
        blocks_.pop_front();
    }
    return true;
}

}  // namespace engine
