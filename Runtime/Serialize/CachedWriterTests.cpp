/*
 * Checks that CachedWriter puts bytes in the right blocks and locks them in the right order. One
 * test drives it against a recording back-end with small blocks and compares the lock events and
 * the bytes; the other writes the same data through the contiguous and the block-list memory
 * writers and reads it back.
 */
#include "Runtime/Serialize/CachedWriter.h"

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"

namespace
{
// A memory writer that records every lock and unlock, in order: (block, +1) or (block, -1).
class RecordingCacheWriter : public CacheWriterBase
{
public:
    // Small blocks let short writes cross several boundaries.
    static constexpr size_t kCacheSize = 16;

    bool CompleteWriting(size_t size) override
    {
        m_Completed = size;
        return true;
    }
    void LockCacheBlock(int block, uint8_t** start, uint8_t** end) override
    {
        const size_t needed = (static_cast<size_t>(block) + 1) * kCacheSize;
        // Growing may move the whole array and invalidate earlier pointers. This works because
        // CachedWriter unlocks one block before it locks the next and takes fresh pointers each
        // time.
        if (m_Bytes.size() < needed)
            m_Bytes.resize(needed, 0);
        *start = m_Bytes.data() + static_cast<size_t>(block) * kCacheSize;
        *end = *start + kCacheSize;
        m_Events.push_back({block, +1});
    }
    void UnlockCacheBlock(int block) override { m_Events.push_back({block, -1}); }
    size_t GetCacheSize() const override { return kCacheSize; }
    const char* GetPathName() const override { return "recording"; }

    struct Event
    {
        int block;
        int change;
        // Lets EXPECT_EQ compare whole event lists.
        bool operator==(const Event&) const = default;
    };
    std::vector<Event> m_Events;
    std::vector<uint8_t> m_Bytes;
    size_t m_Completed = 0;
};

// A step of 7 repeats only after 256 bytes, so a piece written 16 bytes off shows up as a
// mismatch.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed)
{
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}
} // namespace

// Writes that start inside a block, end exactly at a block end, or span several blocks lock each block
// once, in order, and the writer always stands inside the locked block.
TEST(CachedWriter, LongWritesLockEveryBlockOnceInOrder)
{
    struct Case
    {
        size_t head;   // bytes written first, one at a time
        size_t length; // then one write of this many bytes
        int lastBlock; // the block locked afterwards
    };
    // The last block is (head + length) / 16: 5 + 10 = 15 stays in block 0, 5 + 11 = 16 already
    // locks block 1, and 1 + 100 = 101 ends in block 6.
    const Case cases[] = {
        {0, 15, 0}, {0, 16, 1}, {0, 17, 1}, {5, 11, 1}, {5, 10, 0}, {5, 43, 3}, {3, 61, 4}, {0, 64, 4}, {1, 100, 6},
    };
    for (const Case& c : cases)
    {
        RecordingCacheWriter cache;
        CachedWriter writer;
        writer.InitWrite(cache);
        const std::vector<uint8_t> head = Pattern(c.head, 1);
        for (uint8_t byte : head)
            writer.WriteUInt8(byte);
        const std::vector<uint8_t> body = Pattern(c.length, 100);
        writer.Write(body.data(), body.size());
        EXPECT_EQ(c.head + c.length, writer.GetPosition()) << c.head << " + " << c.length;
        ASSERT_TRUE(writer.CompleteWriting());
        EXPECT_EQ(c.head + c.length, cache.m_Completed);

        std::vector<RecordingCacheWriter::Event> expected;
        // Each unlock comes right after its lock, so two blocks are never held together; the last
        // unlock comes from CompleteWriting.
        for (int block = 0; block <= c.lastBlock; ++block)
        {
            expected.push_back({block, +1});
            expected.push_back({block, -1});
        }
        EXPECT_EQ(expected, cache.m_Events) << c.head << " + " << c.length;
        // Whole blocks were allocated, so the unwritten rest of the last one is left out.
        const std::vector<uint8_t> written(cache.m_Bytes.begin(), cache.m_Bytes.begin() + c.head + c.length);
        std::vector<uint8_t> expectedBytes = head;
        expectedBytes.insert(expectedBytes.end(), body.begin(), body.end());
        EXPECT_EQ(expectedBytes, written);
    }
}

TEST(CachedWriter, LongWritesLandInBothMemoryBackEnds)
{
    const std::vector<uint8_t> body = Pattern(1000, 3);
    {
        dynamic_array<uint8_t> bytes(kMemDefault);
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        // One leading byte shifts the body off the block boundaries: 1001 bytes fill three
        // 256-byte blocks and 233 bytes of a fourth.
        writer.WriteUInt8(0xEE);
        writer.Write(body.data(), body.size());
        ASSERT_TRUE(writer.CompleteWriting());
        ASSERT_EQ(1001u, bytes.size());
        // Completion must leave no spare capacity from the block-wise growth.
        EXPECT_EQ(1001u, bytes.capacity());
        EXPECT_EQ(0xEE, bytes[0]);
        EXPECT_EQ(0, std::memcmp(bytes.data() + 1, body.data(), body.size()));
    }
    {
        BlockMemoryCacheWriter cache(kMemDefault);
        CachedWriter writer;
        writer.InitWrite(cache);
        writer.WriteUInt8(0xEE);
        writer.Write(body.data(), body.size());
        ASSERT_TRUE(writer.CompleteWriting());
        ASSERT_EQ(1001u, cache.GetFileLength());
        std::vector<uint8_t> joined;
        for (size_t block = 0; block * BlockMemoryCacheWriter::kCacheSize < 1001; ++block)
        {
            const uint8_t* start = cache.GetCacheBlocks()[block];
            // Copies four whole blocks, 1024 bytes; the comparison below covers the 1001 written.
            joined.insert(joined.end(), start, start + BlockMemoryCacheWriter::kCacheSize);
        }
        EXPECT_EQ(0xEE, joined[0]);
        EXPECT_EQ(0, std::memcmp(joined.data() + 1, body.data(), body.size()));
    }
}
