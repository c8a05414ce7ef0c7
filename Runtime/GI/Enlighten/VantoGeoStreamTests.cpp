/*
 * Checks the stream against real files in a temporary folder, comparing each read with a byte
 * pattern computed from its offset. The read tests cover the cached page, direct reads across a
 * page border, empty requests and failures, with the position and good flag checked after them.
 * The write test sends small and large blocks through the stream, flushes, and reads the file back
 * by other means.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/GI/Enlighten/VantoGeoStream.h"
#include "Testing/TemporaryFolder.h"

namespace
{
// A file of `size` bytes where byte i is i mod 251, opened for reading (or writing) under a fresh folder.
class GeoStreamTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without its folder.
    void SetUp() override { ASSERT_TRUE(m_Folder.Create("geo-stream")); }

    EngineString Path() const { return EngineString((m_Folder.GetPath() + "/data.bin").c_str()); }

    void WriteFile(size_t size)
    {
        std::vector<uint8_t> bytes(size);
        // 251 does not divide the page size, so pages differ: byte 0 is 0 but byte 4096 is 80, and
        // data taken from the wrong page shows.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i % 251);
        ASSERT_TRUE(WriteBytesToFile(bytes.data(), bytes.size(), Path()));
    }

    static uint8_t Expected(size_t offset) { return static_cast<uint8_t>(offset % 251); }

    TemporaryFolder m_Folder;
};

TEST_F(GeoStreamTest, AReadStraddlingAPageGoesToTheFileAndTheCacheKeepsItsPage)
{
    WriteFile(9000);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(Path().c_str(), kFileModeRead));
    VantoGeoStream stream(accessor);
    uint8_t small[4];
    ASSERT_TRUE(stream.SetPosition(10));
    ASSERT_EQ(1u, stream.Read(small, 4, 1)); // fills page 0
    EXPECT_EQ(Expected(10), small[0]);

    // Change the file under the cache: what page 0 held must still come from the cache.
    FileAccessor writer;
    ASSERT_TRUE(writer.Open(Path().c_str(), kFileModeReadWrite));
    // Zeros differ from the pattern at offsets 10 and 20, so a reread from the file would be
    // noticed.
    const uint8_t changed[200] = {};
    uint64_t written = 0;
    ASSERT_TRUE(writer.WriteAt(0, sizeof(changed), changed, &written));
    ASSERT_TRUE(writer.Close());

    std::vector<uint8_t> straddling(300);
    // Bytes 4000 to 4299 cross the border at 4096 and lie beyond the 200 changed bytes, so the
    // pattern still holds for them.
    ASSERT_TRUE(stream.SetPosition(4000));
    ASSERT_EQ(100u, stream.Read(straddling.data(), 3, 100));
    for (size_t i = 0; i < straddling.size(); ++i)
        ASSERT_EQ(Expected(4000 + i), straddling[i]) << i;
    EXPECT_EQ(4300u, stream.GetPosition());

    ASSERT_TRUE(stream.SetPosition(20));
    ASSERT_EQ(1u, stream.Read(small, 4, 1));
    EXPECT_EQ(Expected(20), small[0]); // the old page, not the file's zeros
    EXPECT_TRUE(stream.IsGood());
}

TEST_F(GeoStreamTest, AReadOfNothingReturnsZeroAndMovesNothing)
{
    WriteFile(100);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(Path().c_str(), kFileModeRead));
    VantoGeoStream stream(accessor);
    ASSERT_TRUE(stream.SetPosition(30));
    // A marker that shows whether an empty read touched the destination.
    uint8_t byte = 0xCC;
    EXPECT_EQ(0u, stream.Read(&byte, 1, 0));
    // An item size of 0 has to return before the stream divides by it.
    EXPECT_EQ(0u, stream.Read(&byte, 0, 5));
    EXPECT_EQ(30u, stream.GetPosition());
    EXPECT_EQ(0xCC, byte);
    EXPECT_TRUE(stream.IsGood());
}

TEST_F(GeoStreamTest, AFailedDirectReadReturnsTheWholeItemsReadAndStays)
{
    WriteFile(5000);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(Path().c_str(), kFileModeRead));
    VantoGeoStream stream(accessor);
    // The request ends at 8090, beyond the page border at 4096, so it takes the direct path.
    ASSERT_TRUE(stream.SetPosition(4090));
    std::vector<uint8_t> buffer(4 * 1000);
    // 910 bytes remain: 227 whole items of 4.
    EXPECT_EQ(227u, stream.Read(buffer.data(), 4, 1000));
    EXPECT_EQ(4090u, stream.GetPosition());
    EXPECT_FALSE(stream.IsGood());
    // The bytes that did arrive are in the buffer although the position has not moved.
    EXPECT_EQ(Expected(4090), buffer[0]);
}

TEST_F(GeoStreamTest, SeekingPastTheEndSucceedsAndTheNextReadFails)
{
    WriteFile(64);
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(Path().c_str(), kFileModeRead));
    VantoGeoStream stream(accessor);
    EXPECT_TRUE(stream.SetPosition(1 << 20));
    EXPECT_TRUE(stream.IsGood());
    uint32_t value = 0;
    // Four bytes fit the page at this offset, so the stream first tries to fill its cache there.
    EXPECT_EQ(0u, stream.Read(&value, 4, 1));
    EXPECT_FALSE(stream.IsGood());
    // Good stays down.
    ASSERT_TRUE(stream.SetPosition(0));
    // The file fills only 64 bytes of this page, which is enough for the request.
    EXPECT_EQ(1u, stream.Read(&value, 4, 1));
    EXPECT_FALSE(stream.IsGood());
    EXPECT_FALSE(stream.IsEndOfStream());
}

TEST_F(GeoStreamTest, WritesCollectInThePageAndReachTheFileOnFlush)
{
    FileAccessor accessor;
    ASSERT_TRUE(accessor.Open(Path().c_str(), kFileModeWrite));
    VantoGeoStream stream(accessor);
    std::vector<uint8_t> expected;
    for (uint32_t i = 0; i < 100; ++i)
    {
        // These 400 bytes fit the buffer and wait there.
        ASSERT_EQ(1u, stream.Write(&i, 4, 1));
        const auto* bytes = reinterpret_cast<const uint8_t*>(&i);
        expected.insert(expected.end(), bytes, bytes + 4);
    }
    std::vector<uint8_t> large(10000, 0x5A);
    // 10000 bytes exceed the buffer: the 400 waiting bytes are flushed first, then the block is
    // written directly at offset 400.
    ASSERT_EQ(2u, stream.Write(large.data(), 5000, 2));
    expected.insert(expected.end(), large.begin(), large.end());
    const uint32_t tail = 0xDEADBEEF;
    // This write starts a new buffer at offset 10400, and its 4 bytes reach the file only through
    // Flush.
    ASSERT_EQ(1u, stream.Write(&tail, 4, 1));
    expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&tail),
                    reinterpret_cast<const uint8_t*>(&tail) + 4);
    ASSERT_TRUE(stream.Flush());
    ASSERT_TRUE(accessor.Close());

    std::vector<uint8_t> read(expected.size());
    ASSERT_TRUE(ReadFromFile(Path(), read.data(), 0, read.size()));
    EXPECT_EQ(expected, read);
    // The comparison above reads just the expected 10404 bytes, so the length is checked to catch
    // extra ones.
    EXPECT_EQ(expected.size(), GetFileLength(Path()));
}
} // namespace
