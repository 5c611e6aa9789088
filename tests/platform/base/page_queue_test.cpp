// The page queue: records come out as they went in, in order, across block ends, records larger
// than a block and pushes between pops.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/PageQueue.h"

using engine::PageQueue;

namespace {

std::vector<std::uint8_t> record(size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed * 31 + i * 7);
    return bytes;
}

TEST(PageQueueTest, RecordsComeOutInOrderAcrossBlocksAndBetweenPushes) {
    // Sizes: empty, small ones that fill a block to its end, one larger than a block, then more.
    std::vector<size_t> sizes = {0, 5};
    for (int i = 0; i < 3000; ++i) sizes.push_back(300 + i % 700);
    sizes.push_back(3 * 1024 * 1024 + 17);
    for (int i = 0; i < 100; ++i) sizes.push_back(i);
    PageQueue queue;
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(queue.pop(out));
    size_t pushed = 0, popped = 0;
    // Two pushes for each pop until every record is in, then the rest.
    while (popped < sizes.size()) {
        for (int n = 0; n < 2 && pushed < sizes.size(); ++n, ++pushed) {
            const auto bytes = record(sizes[pushed], static_cast<int>(pushed));
            queue.push(bytes.data(), bytes.size());
        }
        ASSERT_EQ(queue.size(), pushed - popped);
        ASSERT_TRUE(queue.pop(out));
        ASSERT_EQ(out, record(sizes[popped], static_cast<int>(popped))) << "record " << popped;
        ++popped;
    }
    EXPECT_TRUE(queue.empty());
    EXPECT_FALSE(queue.pop(out));
    const auto again = record(10, 1);
    queue.push(again.data(), again.size());
    ASSERT_TRUE(queue.pop(out));
    EXPECT_EQ(out, again);
}

}  // namespace
