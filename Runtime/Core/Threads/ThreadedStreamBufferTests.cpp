/*
 * Checks the stream buffer in its three modes: wrapping, blocking and refusals in the ring, growth
 * of the growable block, and reads from borrowed bytes. Single-threaded tests pin down exact
 * offsets, sizes and log messages; the threaded ones start one partner thread and use stall or
 * idle counters to know that it is really waiting before they let it go on. Those counters are
 * globals shared by the tests, so each test that uses them first sets them to zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Testing/LogCapture.h"
#include "Testing/ThreadWait.h"

namespace
{
const char kRefusedOversized[] =
    "ThreadedStreamBuffer: a request of 33 bytes exceeds the largest chunk of 32 bytes; it is refused.";

// A failed wait is only expected, never asserted: the test goes on to release its thread and join it.
bool WaitForCount(const std::atomic<int>& value, int expected)
{
    return WaitUntil([&value, expected] { return value.load() >= expected; });
}

TEST(ThreadedStreamBuffer, DefaultIsEmptyReadOnly)
{
    ThreadedStreamBuffer buffer;
    EXPECT_EQ(buffer.GetMode(), ThreadedStreamBuffer::kModeReadOnly);
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
    EXPECT_EQ(buffer.GetCurrentSize(), 0u);
}

TEST(ThreadedStreamBuffer, RequestThatDoesNotFitMovesToTheStart)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    EXPECT_EQ(buffer.GetMaxChunkSize(), 32u);
    // Two rounds of 24 bytes bring both sides to offset 48. Only 16 bytes are left before the end,
    // so a third request for 24 has to move.
    for (uint32_t value = 0; value < 2; ++value)
    {
        ASSERT_NE(buffer.GetWritePointer(24), nullptr);
        buffer.SubmitWrite();
        ASSERT_NE(buffer.GetReadPointer(24), nullptr);
        buffer.ReleaseRead();
    }
    ASSERT_EQ(buffer.GetWriteOffset(), 48u);

    uint32_t start = 48;
    uint32_t end = 72;
    // The end of 72 is past 64, so the range becomes 0 to 24 with base 64. The reader has released
    // 48 bytes, which gives a limit of 64 + 48 - 64 = 48, enough to go on without waiting.
    ASSERT_TRUE(buffer.GetWriteSpace(start, end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 24u);
    EXPECT_EQ(buffer.GetWriteOffset(), 0u);
    // GetWriteSpace only reserves: without this step SubmitWrite would publish position 64 and the
    // 24 bytes would stay invisible to the reader.
    buffer.SetWriteOffset(end);
    std::memset(buffer.GetBuffer(), 0x5a, 24);
    buffer.SubmitWrite();

    // The reader makes the same move and finds the bytes at the start.
    const void* read = buffer.GetReadPointer(24);
    // The published position is 64 + 24 = 88. After its own wrap to base 64 the reader gets a
    // limit of 88 - 64 = 24, exactly the request.
    EXPECT_EQ(read, buffer.GetBuffer());
    EXPECT_EQ(buffer.GetReadOffset(), 24u);
    EXPECT_EQ(static_cast<const unsigned char*>(read)[23], 0x5a);
    buffer.ReleaseRead();
}

// The callbacks are plain function pointers without a context argument, so their counts have to
// live in globals. They are atomic because one thread counts while another polls.
std::atomic<int> s_WriterStalls{0};
std::atomic<int> s_WriterResumes{0};
std::atomic<int> s_ReaderStalls{0};
std::atomic<int> s_ReaderResumes{0};

void CountStall(std::atomic<int>& stalls, std::atomic<int>& resumes, int stalling, double total, double previous)
{
    if (stalling != 0)
    {
        stalls.fetch_add(1);
        return;
    }
    // A resume counts only if the wait time did not go down, so the resume checks cover the
    // reported totals as well.
    if (total >= previous)
        resumes.fetch_add(1);
}

void OnWriterStall(int stalling, double total, double previous)
{
    CountStall(s_WriterStalls, s_WriterResumes, stalling, total, previous);
}

void OnReaderStall(int stalling, double total, double previous)
{
    CountStall(s_ReaderStalls, s_ReaderResumes, stalling, total, previous);
}

// Sixteen 4-byte values fill the 64-byte ring exactly. The seventeenth would end at 68, so it
// moves to the start, where the limit is 0 until the reader releases something; the writer spins,
// then blocks.
TEST(ThreadedStreamBuffer, WriterBlocksWhenFullAndResumesOnRelease)
{
    s_WriterStalls = 0;
    s_WriterResumes = 0;
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    buffer.SetWriterStallCallback(&OnWriterStall);

    std::atomic<int> written{0};
    // Starts at -1 so that the later check for 0 also proves that the filling loop finished.
    std::atomic<int> stallsWhileFilling{-1};
    std::thread writer(
        [&]
        {
            for (uint32_t value = 0; value < 16; ++value)
            {
                EXPECT_TRUE(buffer.WriteValue(value));
                buffer.SubmitWrite();
                written.fetch_add(1);
            }
            // Taken before the seventeenth write, whose own stall would otherwise be counted.
            stallsWhileFilling.store(s_WriterStalls.load());
            EXPECT_TRUE(buffer.WriteValue(uint32_t(16)));
            buffer.SubmitWrite();
            written.fetch_add(1);
        });

    // Exactly the buffer's size of unread bytes went in without blocking; the next value
    // blocks until the reader releases.
    EXPECT_TRUE(WaitForCount(s_WriterStalls, 1));
    EXPECT_EQ(stallsWhileFilling.load(), 0);
    EXPECT_EQ(written.load(), 16);

    uint32_t value = 0;
    EXPECT_TRUE(buffer.ReadValue(value));
    EXPECT_EQ(value, 0u);
    // Releasing 4 bytes raises the writer's limit from 0 to 4, just enough for the blocked value,
    // so one stall is followed by one resume.
    buffer.ReleaseRead();
    writer.join();
    EXPECT_EQ(written.load(), 17);
    EXPECT_EQ(s_WriterResumes.load(), 1);
    // The wait time is a plain double owned by the writer thread, so it is read only after the
    // join.
    EXPECT_GT(buffer.GetWriterWaitTime(), 0.0);

    // Values 1 to 15 come from the rest of the first lap. Value 16 makes the reader wrap and is
    // read at offset 0.
    for (uint32_t expected = 1; expected <= 16; ++expected)
    {
        ASSERT_TRUE(buffer.ReadValue(value));
        EXPECT_EQ(value, expected);
    }
    buffer.ReleaseRead();
}

TEST(ThreadedStreamBuffer, WaitingReaderWakesOnSubmit)
{
    s_ReaderStalls = 0;
    s_ReaderResumes = 0;
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 256);
    buffer.SetReaderStallCallback(&OnReaderStall);

    uint64_t received = 0;
    std::thread reader(
        [&]
        {
            EXPECT_TRUE(buffer.ReadValue(received));
            buffer.ReleaseRead();
        });
    // Waiting for the stall makes sure that the reader found the ring empty. Its waiting flag is
    // set before the callback runs, so SubmitWrite signals it even if it has not reached the
    // semaphore yet.
    EXPECT_TRUE(WaitForCount(s_ReaderStalls, 1));
    EXPECT_TRUE(buffer.WriteValue(uint64_t(0x1122334455667788ull)));
    buffer.SubmitWrite();
    reader.join();
    EXPECT_EQ(received, 0x1122334455667788ull);
    EXPECT_EQ(s_ReaderResumes.load(), 1);
}

std::atomic<int> s_IdleCalls{0};

bool CountIdle()
{
    s_IdleCalls.fetch_add(1);
    // Returning false lets the spin count run out, so the reader may end up blocked; the submit in
    // the test wakes it in that case too.
    return false;
}

TEST(ThreadedStreamBuffer, SpinningReaderCallsItsIdleCallback)
{
    s_IdleCalls = 0;
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 256);
    buffer.SetReaderIdleCallback(&CountIdle);
    uint32_t received = 0;
    std::thread reader(
        [&]
        {
            EXPECT_TRUE(buffer.ReadValue(received));
            buffer.ReleaseRead();
        });
    // One call is enough to show that the reader is spinning on an empty ring. The write comes
    // even if this wait fails, so the thread can be joined.
    EXPECT_TRUE(WaitForCount(s_IdleCalls, 1));
    EXPECT_TRUE(buffer.WriteValue(uint32_t(77)));
    buffer.SubmitWrite();
    reader.join();
    EXPECT_EQ(received, 77u);
}

TEST(ThreadedStreamBuffer, OversizedRequestsAreRefused)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    LogCapture log;
    // One byte above the limit of 64 / 2 = 32, although all 64 bytes are free.
    EXPECT_EQ(buffer.GetWritePointer(33), nullptr);
    EXPECT_EQ(log.CountOf(kRefusedOversized), 1u);
    EXPECT_EQ(buffer.GetWriteOffset(), 0u);

    uint32_t start = 0;
    uint32_t end = 100;
    EXPECT_FALSE(buffer.GetWriteSpace(start, end));
    // Nothing has been written yet, so a reader that was not refused would wait here forever.
    EXPECT_EQ(buffer.GetReadPointer(33), nullptr);
    EXPECT_EQ(log.CountOf(kRefusedOversized), 2u);
    // Two refusals of 33 bytes, one per side, and one of 100 bytes from GetWriteSpace.
    EXPECT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Messages()[0].mode, 1);

    // A huge size must not slip through by overflowing the end offset.
    EXPECT_EQ(buffer.GetWritePointer(0xfffffff0u), nullptr);

    // The buffer is still usable afterwards.
    EXPECT_TRUE(buffer.WriteValue(uint32_t(5)));
    buffer.SubmitWrite();
    uint32_t value = 0;
    EXPECT_TRUE(buffer.ReadValue(value));
    EXPECT_EQ(value, 5u);
}

TEST(ThreadedStreamBuffer, StreamingChunkAboveTheLimitIsRefusedBeforeWriting)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 64);
    std::vector<char> data(100, 1);
    LogCapture log;
    // The largest chunk is min(100, 64) = 64 bytes, above the limit of 32. The offset of 0
    // afterwards shows that not even the size word was written.
    EXPECT_FALSE(buffer.WriteStreamingData(data.data(), 100, 4, 64));
    EXPECT_EQ(buffer.GetWriteOffset(), 0u);
    // Refused before the size word is requested, so the empty ring does not make the reader wait.
    EXPECT_FALSE(buffer.ReadStreamingData(nullptr, 100, 4, 64));
    EXPECT_EQ(buffer.GetReadOffset(), 0u);
    EXPECT_EQ(log.CountOf("ThreadedStreamBuffer: a request of 64 bytes exceeds the largest chunk of 32 bytes; it is "
                          "refused."),
              2u);
}

TEST(ThreadedStreamBuffer, GrowableModeGrowsByAtLeastTheMinimum)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, 0);
    // Only 4 bytes are needed, but the growth is raised to the minimum of 8192.
    ASSERT_NE(buffer.GetWritePointer(4), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 8192u);
    EXPECT_EQ(buffer.GetCurrentSize(), 4u);

    // 4 + 8188 fills the block to its last byte, which must not make it grow.
    ASSERT_NE(buffer.GetWritePointer(8188), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 8192u);
    ASSERT_NE(buffer.GetWritePointer(1), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 16384u);

    // The request starts at 8193 and counts in full, although 8191 bytes are still free: 16384 +
    // 20000 = 36384. The written size is 8193 + 20000 = 28193.
    ASSERT_NE(buffer.GetWritePointer(20000), nullptr);
    EXPECT_EQ(buffer.GetBufferSize(), 36384u);
    EXPECT_EQ(buffer.GetCurrentSize(), 28193u);
}

// Copies the word out, so the offset needs no particular alignment.
uint32_t WordAt(const char* bytes, uint32_t offset)
{
    uint32_t word;
    std::memcpy(&word, bytes + offset, sizeof(word));
    return word;
}

TEST(ThreadedStreamBuffer, StreamingDataLayout)
{
    std::vector<char> data(3000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);

    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, 0);
    // 3000 bytes split into 1024, 1024 and 952. With the size word in front and a 4-byte marker
    // after each chunk, the total is 4 + 3000 + 3 * 4 = 3016.
    ASSERT_TRUE(buffer.WriteStreamingData(data.data(), 3000, 4, 1024));
    // Fetched after the last write, since growth may move the block.
    const char* bytes = buffer.GetBuffer();
    EXPECT_EQ(WordAt(bytes, 0), 3000u);
    EXPECT_EQ(std::memcmp(bytes + 4, data.data(), 1024), 0);
    EXPECT_EQ(WordAt(bytes, 1028), 1234u);
    EXPECT_EQ(std::memcmp(bytes + 1032, data.data() + 1024, 1024), 0);
    EXPECT_EQ(WordAt(bytes, 2056), 1234u);
    EXPECT_EQ(std::memcmp(bytes + 2060, data.data() + 2048, 952), 0);
    EXPECT_EQ(WordAt(bytes, 3012), 1234u);
    EXPECT_EQ(buffer.GetCurrentSize(), 3016u);

    ThreadedStreamBuffer reader;
    // The reader borrows the bytes, so `buffer` must outlive it and must not grow in the meantime.
    reader.CreateReadOnly(bytes, buffer.GetCurrentSize());
    std::vector<char> copy(3000);
    ASSERT_TRUE(reader.ReadStreamingData(copy.data(), 3000, 4, 1024));
    EXPECT_EQ(copy, data);
    EXPECT_EQ(reader.GetReadOffset(), 3016u);
}

TEST(ThreadedStreamBuffer, StreamingChunksStartAligned)
{
    std::vector<char> data(100, 3);
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, 0);
    // The size word ends at 4, so the first chunk starts at 16 and its padding ends at 64. The
    // marker ends at 68, the second chunk spans 80 to 128, and after its marker at 128 the third
    // spans 144 to 176.
    ASSERT_TRUE(buffer.WriteStreamingData(data.data(), 100, 16, 40));
    // Size word, then chunks of 40 (padded to 48), 40 and 20 (padded to 32) at multiples
    // of 16, each followed by the marker.
    const char* bytes = buffer.GetBuffer();
    EXPECT_EQ(WordAt(bytes, 64), 1234u);
    EXPECT_EQ(WordAt(bytes, 128), 1234u);
    EXPECT_EQ(WordAt(bytes, 176), 1234u);
    EXPECT_EQ(buffer.GetCurrentSize(), 180u);

    ThreadedStreamBuffer reader;
    reader.CreateReadOnly(bytes, buffer.GetCurrentSize());
    // With a null destination nothing is copied, yet the offset moves over padding and markers
    // just as in a real read.
    ASSERT_TRUE(reader.ReadStreamingData(nullptr, 100, 16, 40));
    EXPECT_EQ(reader.GetReadOffset(), 180u);
}

TEST(ThreadedStreamBuffer, ReadOnlyReadsTheCallersBytesAndRefusesToReadPastThem)
{
    const uint32_t words[] = {10, 20, 30};
    ThreadedStreamBuffer buffer;
    buffer.CreateReadOnly(words, sizeof(words));
    EXPECT_EQ(buffer.GetCurrentSize(), 12u);
    uint32_t value = 0;
    for (uint32_t expected : words)
    {
        ASSERT_TRUE(buffer.ReadValue(value));
        EXPECT_EQ(value, expected);
    }
    LogCapture log;
    // The fourth word would span bytes 12 to 16. No writer can add more in this mode, so the read
    // fails instead of waiting.
    EXPECT_FALSE(buffer.ReadValue(value));
    EXPECT_EQ(log.CountOf("ThreadedStreamBuffer: a read up to offset 16 goes past the 12 bytes available; it is "
                          "refused."),
              1u);
    buffer.Destroy();
    EXPECT_EQ(buffer.GetBuffer(), nullptr);
}

// One thread writes records of random sizes and streamed blocks larger than the buffer,
// the other reads them back; both sides checksum what they saw. Neither side stops at a failed
// check, since the other would then wait on it forever.
TEST(ThreadedStreamBuffer, TwoThreadChecksumWithWrapAround)
{
    constexpr int kRecords = 20000;
    constexpr uint32_t kBufferSize = 1024;
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, kBufferSize);

    uint64_t writerSum = 0;
    std::thread writer(
        [&]
        {
            // A fixed seed gives the same lengths and bytes on each run; only the thread timing
            // varies.
            std::mt19937 random(42);
            std::vector<unsigned char> block(5000);
            for (int record = 0; record < kRecords; ++record)
            {
                bool streamed = record % 500 == 499;
                // Plain records have 1 to 300 bytes, below the limit of 512 for one request. Every
                // 500th record has 3000 to 4999 bytes, several times the ring, and can pass only
                // chunk by chunk.
                uint32_t length = streamed ? 3000 + random() % 2000 : 1 + random() % 300;
                EXPECT_TRUE(buffer.WriteValue(length));
                for (uint32_t i = 0; i < length; ++i)
                {
                    block[i] = static_cast<unsigned char>(random());
                    // Multiplying before adding makes the sum depend on the order of the bytes, so
                    // swapped data shows up as well as changed data.
                    writerSum = writerSum * 31 + block[i];
                }
                if (streamed)
                {
                    EXPECT_TRUE(buffer.WriteStreamingData(block.data(), length, 16, 256));
                }
                else
                {
                    // The same single request as the reader's, so both sides wrap at the same
                    // record.
                    void* destination = buffer.GetWritePointer(length);
                    EXPECT_NE(destination, nullptr);
                    if (destination != nullptr)
                        std::memcpy(destination, block.data(), length);
                }
                buffer.SubmitWrite();
            }
        });

    uint64_t readerSum = 0;
    std::vector<unsigned char> block(5000);
    for (int record = 0; record < kRecords; ++record)
    {
        bool streamed = record % 500 == 499;
        uint32_t length = 0;
        EXPECT_TRUE(buffer.ReadValue(length));
        if (length > block.size())
        {
            ADD_FAILURE() << "record " << record << " claims " << length << " bytes";
            // Keeps the copy and the checksum loop inside `block`, while the loop still goes on
            // releasing space for the writer.
            length = 0;
        }
        if (streamed)
        {
            EXPECT_TRUE(buffer.ReadStreamingData(block.data(), length, 16, 256));
        }
        else
        {
            const void* source = buffer.GetReadPointer(length);
            EXPECT_NE(source, nullptr);
            if (source != nullptr)
                std::memcpy(block.data(), source, length);
        }
        // The bytes were copied into `block`, so the ring space can go back before they are
        // summed.
        buffer.ReleaseRead();
        for (uint32_t i = 0; i < length; ++i)
            readerSum = readerSum * 31 + block[i];
    }
    // writerSum is a plain variable: only the join makes it complete and visible here.
    writer.join();
    EXPECT_EQ(readerSum, writerSum);
}
} // namespace

// Neither side publishes on its own schedule here: the writer never submits and the reader never
// releases. A side that has to wait publishes its position first, so the words still flow through a
// ring far smaller than all of them.
TEST(ThreadedStreamBuffer, SidesThatMustWaitPublishTheirPositionFirst)
{
    // 20000 words are 80000 bytes, over 300 times the ring, so both sides have to wrap again and
    // again.
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, 256);
    constexpr uint32_t kWords = 20000;
    uint64_t sum = 0;
    std::thread reader(
        [&]
        {
            for (uint32_t i = 0; i < kWords; ++i)
            {
                uint32_t word = 0;
                ASSERT_TRUE(buffer.ReadValue(word));
                sum += word;
            }
        });
    for (uint32_t i = 0; i < kWords; ++i)
        ASSERT_TRUE(buffer.WriteValue(i));
    // The last words lie past the position the writer published when it last waited. Without this
    // submit the reader would wait for them forever.
    buffer.SubmitWrite();
    reader.join();
    EXPECT_EQ(uint64_t(kWords) * (kWords - 1) / 2, sum);
}

// A growable buffer whose end is not a multiple of the chunk alignment: the first chunk's aligned start
// lies past the end, and the growth must still cover the whole chunk from there.
TEST(ThreadedStreamBuffer, GrowableStreamingChunkAlignedPastTheEndRoundTrips)
{
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeGrowable, 0);
    ASSERT_NE(buffer.GetWritePointer(4), nullptr);
    // The request spans 4 to 8204, so the block grows by 8200 to 16392. The next 8180 bytes end at
    // 16384, which leaves 8 bytes: room for the size word, but not for an aligned chunk.
    ASSERT_NE(buffer.GetWritePointer(8200), nullptr);
    ASSERT_NE(buffer.GetWritePointer(8180), nullptr);
    ASSERT_EQ(buffer.GetBufferSize() - 8, buffer.GetCurrentSize());
    // 9024 is a multiple of 64, so the chunk gets no padding, and it is larger than the minimum
    // growth of 8192, which could otherwise hide a short growth.
    std::vector<unsigned char> block(9024);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i * 11 + 3);
    const uint32_t blockStart = buffer.GetCurrentSize();
    // The size word ends at 16388, so the chunk starts at 16448, which is 56 bytes past the end at
    // 16392. It ends at 25472, and the growth is 25472 - 16392 = 9080; growing by the chunk's 9024
    // bytes alone would leave it 56 bytes short.
    ASSERT_TRUE(buffer.WriteStreamingData(block.data(), static_cast<uint32_t>(block.size()), 64, 16384));
    EXPECT_LE(buffer.GetCurrentSize(), buffer.GetBufferSize());

    ThreadedStreamBuffer reader;
    reader.CreateReadOnly(buffer.GetBuffer(), buffer.GetCurrentSize());
    // Skips the filler writes. Starting at the writer's own offset matters, because the chunk's
    // start is rounded from it.
    reader.SetReadOffset(blockStart);
    std::vector<unsigned char> seen(block.size());
    ASSERT_TRUE(reader.ReadStreamingData(seen.data(), static_cast<uint32_t>(seen.size()), 64, 16384));
    EXPECT_EQ(block, seen);
}
