/*
 * Exercises CachedReader over in-memory data, plus one CachedWriter test: values crossing block
 * edges, long direct reads, sub-ranges, and positions or counts beyond the data. The failure tests
 * create a LogCapture before the failing call and count messages, since a reader must report its
 * first failure and stay silent afterwards.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/CachedWriter.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Testing/LogCapture.h"

namespace
{
const char* const kCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch vanto again!\n[Position out of bounds!]";

// Byte i holds i modulo 256, so the expected value follows from the position: byte 300 holds 44.
dynamic_array<uint8_t> Counting(size_t n)
{
    dynamic_array<uint8_t> data(kMemDefault);
    data.resize_uninitialized(n);
    for (size_t i = 0; i < n; ++i)
        data[i] = static_cast<uint8_t>(i);
    return data;
}
} // namespace

TEST(CachedReader, ValueStraddlingTwoBlocksIsReadAcrossTheBoundary)
{
    const dynamic_array<uint8_t> data = Counting(512);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    // The four bytes at 254 to 257 lie two on each side of offset 256.
    reader.SetPosition(254);
    uint32_t value = 0;
    reader.ReadUInt32(value);
    uint32_t expected;
    std::memcpy(&expected, data.data() + 254, 4);
    EXPECT_EQ(expected, value);
    EXPECT_EQ(258u, reader.End());
}

TEST(CachedReader, ReadPastUpperBoundGivesZerosOneReportThenSilentZeros)
{
    const dynamic_array<uint8_t> data = Counting(512);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, 100);
    LogCapture log;
    // Eight bytes at 96 would end at 104, past the bound of 100; the failed read leaves the cursor
    // at 96.
    reader.SetPosition(96);
    uint64_t value = ~0ull;
    reader.ReadUInt64(value);
    EXPECT_EQ(0u, value);
    EXPECT_TRUE(reader.IsOutOfData());
    EXPECT_EQ(96u, reader.GetPosition());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(kCorrupted, log.Messages()[0].text);
    EXPECT_EQ(0x8011, log.Messages()[0].mode);

    reader.ReadUInt64(value);
    EXPECT_EQ(0u, value);
    // Past the file end as well as the range: still one message.
    reader.SetPosition(4000);
    uint8_t big[300];
    std::memset(big, 0xAB, sizeof(big));
    // The failed reader ignored the move and still stands at 96. With 4 bytes left before 100, the
    // request for 300 is refused as a whole and the buffer zeroed.
    reader.ReadDirect(big, sizeof(big));
    for (uint8_t b : big)
        EXPECT_EQ(0, b);
    EXPECT_EQ(1u, log.Count());
    reader.End();
}

TEST(CachedReader, ReadDirectOfManyBlocksMatchesSource)
{
    const dynamic_array<uint8_t> data = Counting(1500);
    MemoryCacheReader cache(data);
    // Starts 0 and 256 need no leading partial block; 3 needs 253 bytes and 300 needs 212 to reach
    // a boundary. Each case ends with a 220-byte tail, as 1500 - 1280 = 220.
    for (size_t start : {0u, 3u, 256u, 300u})
    {
        CachedReader reader;
        reader.InitRead(cache, 0, data.size());
        reader.SetPosition(start);
        dynamic_array<uint8_t> out(kMemDefault);
        out.resize_uninitialized(data.size() - start);
        reader.ReadDirect(out.data(), out.size());
        EXPECT_EQ(0, std::memcmp(out.data(), data.data() + start, out.size())) << start;
        EXPECT_EQ(data.size(), reader.End());
        EXPECT_FALSE(reader.IsOutOfData());
    }
}

TEST(CachedReader, ReadAtPositionAndSkipAndAlign)
{
    const dynamic_array<uint8_t> data = Counting(600);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    uint8_t byte = 0;
    reader.ReadUInt8At(byte, 300);
    EXPECT_EQ(static_cast<uint8_t>(300), byte);
    // Goes back to block 0; the read leaves the cursor at 6, which Align rounds up to 8.
    reader.ReadUInt8At(byte, 5);
    EXPECT_EQ(5, byte);
    reader.Align();
    EXPECT_EQ(8u, reader.GetPosition());
    // 408 lies in the second block, so the skip has to move the lock.
    reader.Skip(400);
    EXPECT_EQ(408u, reader.GetPosition());
    reader.ReadUInt8(byte);
    EXPECT_EQ(static_cast<uint8_t>(408), byte);
    reader.End();
}

TEST(CachedWriter, WriteFillingTheBlockLocksTheNextAndCompleteReportsLength)
{
    dynamic_array<uint8_t> data(kMemDefault);
    MemoryCacheWriter cache(data);
    CachedWriter writer;
    writer.InitWrite(cache);
    const dynamic_array<uint8_t> source = Counting(700);
    // Filling the block exactly locks the next at once, so the array already has 512 bytes for 256
    // written.
    writer.Write(source.data(), 256);
    EXPECT_EQ(256u, writer.GetPosition());
    EXPECT_EQ(512u, data.size());
    writer.WriteUInt8(1);
    // 257 is rounded up with three zero bytes to 260; the 700 that follow make 960, and completion
    // trims the array to that.
    writer.Align();
    EXPECT_EQ(260u, writer.GetPosition());
    writer.Write(source.data(), 700);
    ASSERT_TRUE(writer.CompleteWriting());
    ASSERT_EQ(960u, data.size());
    EXPECT_EQ(0, std::memcmp(data.data(), source.data(), 256));
    const uint8_t padded[4] = {1, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(data.data() + 256, padded, 4));
    EXPECT_EQ(0, std::memcmp(data.data() + 260, source.data(), 700));
}

TEST(CachedReader, RangeInsideTheCacheStartsAtItsLowerBound)
{
    const dynamic_array<uint8_t> data = Counting(600);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 300, 100);
    uint32_t value = 0;
    reader.ReadUInt32(value);
    uint32_t expected;
    std::memcpy(&expected, data.data() + 300, 4);
    EXPECT_EQ(expected, value);

    LogCapture log;
    // 296 is inside the locked block but below the lower bound of 300; the refused move leaves the
    // cursor at 304.
    reader.SetPosition(296);
    EXPECT_TRUE(reader.IsOutOfData());
    EXPECT_EQ(1u, log.CountOf(kCorrupted));
    // Reads inside the locked block still copy from it.
    reader.ReadUInt32(value);
    std::memcpy(&expected, data.data() + 304, 4);
    EXPECT_EQ(expected, value);
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(308u, reader.End());
}

// An empty memory cache has no block at all: every read is out of data, with one report, and no pointer is
// computed from a null block (the sanitizer build stops on that).
TEST(CachedReader, EmptyMemoryCacheReadsZerosWithOneReport)
{
    const dynamic_array<uint8_t> data(kMemDefault);
    MemoryCacheReader cache(data);
    CachedReader reader;
    LogCapture log;
    // Position 0 of 0 bytes is within bounds, so the single report comes from the first read.
    reader.InitRead(cache, 0, 0);
    uint32_t value = ~0u;
    reader.ReadUInt32(value);
    EXPECT_EQ(0u, value);
    uint64_t at = ~0ull;
    reader.ReadUInt64At(at, 0);
    EXPECT_EQ(0u, at);
    uint8_t bytes[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    reader.ReadDirect(bytes, sizeof(bytes));
    EXPECT_EQ(0, bytes[7]);
    reader.Skip(3);
    reader.Align();
    EXPECT_TRUE(reader.IsOutOfData());
    EXPECT_EQ(1u, log.CountOf(kCorrupted));
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(0u, reader.End());
}

// A damaged position or count far beyond the data must not wrap a pointer back into the block.
TEST(CachedReader, HugePositionsAndCountsStayOutOfTheBlock)
{
    const dynamic_array<uint8_t> data = Counting(64);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    LogCapture log;
    uint32_t value = ~0u;
    // Adding the 4 bytes to this position would wrap around to 2, which a check by addition would
    // accept.
    reader.ReadUInt32At(value, ~size_t(0) - 1);
    EXPECT_EQ(0u, value);
    uint8_t byte = 1;
    // The refused move left the cursor at 0, so this copies the block's first byte, which Counting
    // set to 0.
    reader.ReadDirect(&byte, 1);
    EXPECT_EQ(0, byte);
    EXPECT_EQ(1u, log.CountOf(kCorrupted));
    reader.End();

    // A fresh reader starts with the failure flag clear.
    CachedReader skipping;
    skipping.InitRead(cache, 0, data.size());
    skipping.Skip(~size_t(0) - 8);
    EXPECT_TRUE(skipping.IsOutOfData());
    skipping.End();
}

// A range that starts past the data is out of data from the start.
TEST(CachedReader, RangeStartingPastTheDataIsOutOfDataAtOnce)
{
    const dynamic_array<uint8_t> data = Counting(300);
    MemoryCacheReader cache(data);
    CachedReader reader;
    LogCapture log;
    // 1000 is past the 300 bytes, so the report comes from InitRead itself and the later read adds
    // none.
    reader.InitRead(cache, 1000, 8);
    EXPECT_TRUE(reader.IsOutOfData());
    uint64_t value = ~0ull;
    reader.ReadUInt64(value);
    EXPECT_EQ(0u, value);
    EXPECT_EQ(1u, log.Count());
    reader.End();
}

// Aligning in a last block whose length is not a multiple of 4 leaves the cursor past the block's end; the
// next read must see that nothing is left rather than read past the data.
TEST(CachedReader, ReadAfterAligningPastAShortLastBlockIsOutOfData)
{
    const dynamic_array<uint8_t> data = Counting(150);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    reader.SetPosition(149);
    LogCapture log;
    // 149 rounds up to 152, two past the end of the 150 bytes, and Align itself reports nothing.
    reader.Align();
    uint32_t value = ~0u;
    reader.ReadUInt32(value);
    EXPECT_EQ(0u, value);
    uint8_t bytes[2] = {1, 1};
    reader.ReadDirect(bytes, sizeof(bytes));
    EXPECT_EQ(0, bytes[0]);
    EXPECT_EQ(1u, log.CountOf(kCorrupted));
    reader.End();
}
