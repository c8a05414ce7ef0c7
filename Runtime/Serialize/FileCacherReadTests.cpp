/*
 * Checks FileCacherRead against real files in a temporary folder, first alone and then underneath
 * CachedReader and StreamReader. The fixture writes a known byte pattern, and the tests compare
 * what the cacher returns with the copy kept in memory. Block lengths, read-ahead, ranges past the
 * end, a missing file and a file that shrinks while open are covered. The whole suite is run once
 * for each way of reading, so expectations must hold for both.
 */
#include "Runtime/Serialize/FileCacherRead.h"

#include <cstring>
#include <filesystem>
#include <unistd.h>

#include <gtest/gtest.h>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Files/File.h"
#include "Runtime/Serialize/CacheWriterBase.h"
#include "Runtime/Serialize/CachedReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace
{
constexpr size_t kBlock = FileCacherRead::kSerializedFileCacheSize;

// Runs every case with reads done synchronously and with the asynchronous read manager running.
class FileCacherReadTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (WithReadManager())
            CreateAsyncReadManager();
        ASSERT_TRUE(m_TemporaryFolder.Create("vanto-cacher"));
        m_Folder = m_TemporaryFolder.GetPath().c_str();
        m_Path = m_Folder + "/data.bin";
    }

    void TearDown() override
    {
        // The cachers are locals of the test bodies, so they have finished their reads and are
        // gone before the manager is destroyed.
        if (WithReadManager())
            DestroyAsyncReadManager();
    }

    static bool WithReadManager() { return GetParam(); }

    void WriteFile(const void* data, size_t size)
    {
        File file;
        ASSERT_TRUE(file.Open(m_Path, kWritePermission, 0));
        ASSERT_TRUE(file.Write(data, size));
        EXPECT_TRUE(file.Close());
    }

    // Byte i of the file is a function of i that differs between neighbouring blocks.
    static uint8_t Pattern(size_t i) { return static_cast<uint8_t>(i * 31 + i / kBlock); }

    // Returns the bytes it wrote, for the test to compare with.
    dynamic_array<uint8_t> WritePattern(size_t size)
    {
        dynamic_array<uint8_t> bytes(kMemDefault);
        // The block size, 7168, is a multiple of 256, so i * 31 alone would repeat the same bytes
        // in every block. The added block number tells them apart: byte 0 is 0 and byte 7168 is 1.
        for (size_t i = 0; i < size; ++i)
            bytes.push_back(Pattern(i));
        WriteFile(bytes.data(), bytes.size());
        return bytes;
    }

    TemporaryFolder m_TemporaryFolder;
    EngineString m_Folder;
    EngineString m_Path;
};

TEST_P(FileCacherReadTest, ReportsPathSizeAndBlockLengths)
{
    const dynamic_array<uint8_t> bytes = WritePattern(10000);
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    EXPECT_STREQ(m_Path.c_str(), cacher.GetPathName());
    EXPECT_EQ(10000u, cacher.GetFileLength());
    EXPECT_EQ(kBlock, cacher.GetCacheSize());

    uint8_t* start;
    uint8_t* end;
    cacher.LockCacheBlock(0, &start, &end);
    ASSERT_EQ(kBlock, static_cast<size_t>(end - start));
    EXPECT_EQ(0, std::memcmp(bytes.data(), start, kBlock));
    cacher.UnlockCacheBlock(0);

    cacher.LockCacheBlock(1, &start, &end);
    // What remains after the first block: 10000 - 7168 = 2832.
    ASSERT_EQ(2832u, static_cast<size_t>(end - start));
    EXPECT_EQ(0, std::memcmp(bytes.data() + kBlock, start, 2832));
    cacher.UnlockCacheBlock(1);

    cacher.LockCacheBlock(2, &start, &end);
    // Block 2 would start at 14336, past the end; locking it still works and gives an empty range.
    EXPECT_EQ(start, end);
    cacher.UnlockCacheBlock(2);
}

TEST_P(FileCacherReadTest, LockingABlockReadsTheNextOneAhead)
{
    const dynamic_array<uint8_t> bytes = WritePattern(3 * kBlock);
    FileCacherRead cacher(m_Path.c_str(), kBlock);

    uint8_t* start;
    uint8_t* end;
    cacher.LockCacheBlock(0, &start, &end);
    cacher.UnlockCacheBlock(0);
    // The read manager handles requests in order: once this close is done, so is the read-ahead.
    if (WithReadManager())
        AsyncReadManagerCloseFile(m_Path);

    // Blocks 1 and 2 change on disk after block 0 was locked: block 1 was already read
    // ahead and keeps its old bytes; block 2 is read only when block 1 is locked.
    dynamic_array<uint8_t> changed(kMemDefault);
    changed.resize_initialized(3 * kBlock, 0xEE);
    // The length stays the same, since the cacher keeps the one it saw when it was constructed.
    WriteFile(changed.data(), changed.size());

    // This lock hits the slot filled by the read-ahead and starts reading block 2 into the slot
    // that held block 0.
    cacher.LockCacheBlock(1, &start, &end);
    ASSERT_EQ(kBlock, static_cast<size_t>(end - start));
    EXPECT_EQ(0, std::memcmp(bytes.data() + kBlock, start, kBlock));
    cacher.UnlockCacheBlock(1);

    cacher.LockCacheBlock(2, &start, &end);
    ASSERT_EQ(kBlock, static_cast<size_t>(end - start));
    // All changed bytes are equal, so the start of the array stands for any block.
    EXPECT_EQ(0, std::memcmp(changed.data(), start, kBlock));
    cacher.UnlockCacheBlock(2);

    // Going back re-reads the block.
    cacher.LockCacheBlock(0, &start, &end);
    // The slots now hold block 2 and the empty block 3, so block 0 has to come from the disk
    // again.
    EXPECT_EQ(0, std::memcmp(changed.data(), start, kBlock));
    cacher.UnlockCacheBlock(0);
}

// FileCacherRead does not override GetAddressOfMemory, so the base class answers with null and a
// log message.
TEST_P(FileCacherReadTest, GetAddressOfMemoryIsNotSupported)
{
    WritePattern(16);
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    LogCapture capture;
    EXPECT_EQ(nullptr, cacher.GetAddressOfMemory());
    EXPECT_TRUE(capture.Contains("GetAddressOfMemory called on CacheReaderBase which does not support it"));
}

TEST_P(FileCacherReadTest, DirectReadCopiesAnyRange)
{
    const dynamic_array<uint8_t> bytes = WritePattern(10000);
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    struct Case
    {
        size_t position;
        size_t size;
    };
    // The whole file, a range across the first block border, the last ten bytes, an empty read
    // exactly at the end, and a single byte.
    const Case cases[] = {{0, 10000}, {kBlock - 5, 10}, {9990, 10}, {10000, 0}, {123, 1}};
    LogCapture capture;
    for (const Case& c : cases)
    {
        dynamic_array<uint8_t> out(kMemDefault);
        // One extra byte is a guard: it must still be 0xCD afterwards, or the read wrote past its
        // size.
        out.resize_initialized(c.size + 1, 0xCD);
        cacher.DirectRead(out.data(), c.position, c.size);
        EXPECT_EQ(0, std::memcmp(bytes.data() + c.position, out.data(), c.size)) << c.position;
        EXPECT_EQ(0xCD, out[c.size]) << c.position;
    }
    EXPECT_EQ(0u, capture.Count());
}

TEST_P(FileCacherReadTest, DirectReadPastTheEndZeroFillsAndReports)
{
    WritePattern(100);
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    struct Case
    {
        size_t position;
        size_t size;
    };
    // Straddling the end, starting at it, and starting far past it.
    const Case cases[] = {{90, 20}, {100, 1}, {5000, 8}};
    // For {90, 20} only 10 bytes remain, yet the whole destination is zeroed rather than partly
    // filled. {5000, 8} is caught by the position test before any subtraction.
    for (const Case& c : cases)
    {
        // A new capture for each case, so exactly one message is expected every time.
        LogCapture capture;
        dynamic_array<uint8_t> out(kMemDefault);
        out.resize_initialized(c.size + 1, 0xCD);
        cacher.DirectRead(out.data(), c.position, c.size);
        for (size_t i = 0; i < c.size; ++i)
            ASSERT_EQ(0, out[i]) << c.position << " byte " << i;
        EXPECT_EQ(0xCD, out[c.size]);
        const auto messages = capture.Messages();
        ASSERT_EQ(1u, messages.size());
        EXPECT_EQ("m_FileSize - position < size", messages[0].text);
        EXPECT_EQ(0x8011, messages[0].mode);
    }
}

TEST_P(FileCacherReadTest, CachedReaderReadStraddlingBlocks)
{
    const dynamic_array<uint8_t> bytes = WritePattern(3 * kBlock + 17);
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    CachedReader reader;
    reader.InitRead(cacher, 0, bytes.size());
    // Three of the eight bytes come from block 0 and five from block 1.
    reader.SetPosition(kBlock - 3);
    uint8_t out[8];
    reader.Read(out, sizeof(out));
    EXPECT_EQ(0, std::memcmp(bytes.data() + kBlock - 3, out, sizeof(out)));
    // One byte comes from block 2 and three from block 3, which holds only 17 bytes.
    reader.SetPosition(3 * kBlock - 1);
    uint32_t value;
    reader.ReadUInt32(value);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 3 * kBlock - 1, &value, 4));
    EXPECT_FALSE(reader.IsOutOfData());
    // End gives the position after the last read: 3 * kBlock - 1 + 4.
    EXPECT_EQ(3 * kBlock + 3, reader.End());
}

// One Transfer serves both the writer and the reader, so the two sides visit the fields in the
// same order.
struct Record
{
    uint32_t id = 0;
    EngineString name;
    dynamic_array<uint64_t> values{kMemDefault};

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(id, "id");
        transfer.TransferString(name);
        // The name can end at any offset, so both sides align here before the array.
        transfer.Align();
        transfer.TransferSTLStyleArray(values);
    }
};

TEST_P(FileCacherReadTest, StreamReaderOverTheFileRoundTripsWhatStreamWriterWrote)
{
    Record written;
    written.id = 0xC0FFEE;
    written.name = "a record spread over several blocks of the file";
    // 3000 values of 8 bytes make 24000 bytes, more than the 21504 of three blocks.
    for (uint64_t i = 0; i < 3000; ++i)
        written.values.push_back(i * 0x9E3779B97F4A7C15ull);

    dynamic_array<uint8_t> bytes(kMemDefault);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        written.Transfer(writer);
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    ASSERT_GT(bytes.size(), 3 * kBlock);
    WriteFile(bytes.data(), bytes.size());

    FileCacherRead cacher(m_Path.c_str(), kBlock);
    Record read;
    StreamReader reader(0, kMemDefault);
    reader.GetCachedReader().InitRead(cacher, 0, cacher.GetFileLength());
    read.Transfer(reader);
    EXPECT_FALSE(reader.GetCachedReader().IsOutOfData());
    // Ending exactly at the file's size shows that the reader consumed as many bytes as the writer
    // produced.
    EXPECT_EQ(bytes.size(), reader.GetCachedReader().End());

    EXPECT_EQ(written.id, read.id);
    EXPECT_EQ(written.name, read.name);
    ASSERT_EQ(written.values.size(), read.values.size());
    EXPECT_EQ(0, std::memcmp(written.values.data(), read.values.data(), written.values.size() * 8));
}

TEST_P(FileCacherReadTest, MissingFileHasNoBytes)
{
    // Nothing was written in this test, so the path does not exist; construction must still
    // succeed.
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    EXPECT_EQ(0u, cacher.GetFileLength());
    uint8_t* start;
    uint8_t* end;
    cacher.LockCacheBlock(0, &start, &end);
    EXPECT_EQ(start, end);
    cacher.UnlockCacheBlock(0);
}
TEST_P(FileCacherReadTest, BlockOfAFileThatShrankHoldsNoStaleBytes)
{
    WritePattern(2 * kBlock);
    FileCacherRead cacher(m_Path.c_str(), kBlock);
    ASSERT_TRUE(std::filesystem::exists(m_Path.c_str()));
    // The cacher has already recorded 14336 bytes, while block 1 now begins far beyond the 100
    // that are left.
    std::filesystem::resize_file(m_Path.c_str(), 100);

    uint8_t* start;
    uint8_t* end;
    cacher.LockCacheBlock(1, &start, &end);
    // The block keeps the length computed from the recorded size. Its bytes are zeros either way:
    // ReadRange pads what the file could not supply, and FinishRead clears a read that did not
    // complete.
    ASSERT_EQ(kBlock, static_cast<size_t>(end - start));
    for (size_t i = 0; i < kBlock; ++i)
        ASSERT_EQ(0, start[i]) << i;
    cacher.UnlockCacheBlock(1);
}

// Bool() supplies false and true, and the lambda turns them into readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(ReadManager, FileCacherReadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Asynchronous" : "Synchronous"; });
} // namespace
