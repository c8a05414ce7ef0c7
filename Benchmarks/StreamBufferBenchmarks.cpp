/*
 * Measures a ThreadedStreamBuffer with one producer and one consumer: the benchmark thread writes
 * while a thread started in each iteration reads. Both sides handle the same number of equally
 * sized pieces, so an iteration leaves nothing unread and the one buffer can serve the whole run.
 * The first case sends commands through pointers into the ring, the second sends blocks through
 * the streaming calls. Starting and joining the reader is part of the measured time.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"

namespace
{
// Bytes carried per second from a writer thread to a reader thread, in commands of the
// given size through a ring buffer of the given size.
void BM_StreamBufferThroughput(benchmark::State& state)
{
    const uint32_t bufferSize = static_cast<uint32_t>(state.range(0));
    const uint32_t commandSize = static_cast<uint32_t>(state.range(1));
    constexpr uint64_t kBytesPerIteration = 16 << 20;
    // 16 MiB is 262,144 commands of 64 bytes or 256 of 64 KiB. The registered sizes divide it
    // exactly, so every case carries the same number of bytes.
    const uint64_t commands = kBytesPerIteration / commandSize;

    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, bufferSize);
    std::vector<char> source(commandSize, 7);
    for (auto _ : state)
    {
        std::thread reader(
            [&]
            {
                std::vector<char> destination(commandSize);
                for (uint64_t i = 0; i < commands; ++i)
                {
                    // The copy has to finish before ReleaseRead, which gives the space back for
                    // the writer to fill again.
                    std::memcpy(destination.data(), buffer.GetReadPointer(commandSize), commandSize);
                    buffer.ReleaseRead();
                }
                benchmark::DoNotOptimize(destination.data());
            });
        for (uint64_t i = 0; i < commands; ++i)
        {
            // The bytes go in before SubmitWrite makes them available to the reader. The other
            // order would let it copy a command that is still being filled.
            std::memcpy(buffer.GetWritePointer(commandSize), source.data(), commandSize);
            buffer.SubmitWrite();
        }
        // The reader captures locals by reference and must have taken every command before the
        // next iteration starts its own reader.
        reader.join();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(commands * commandSize));
}
// The arguments are buffer size, then command size. Real time is used because the work is spread
// over two threads, and the CPU time of the benchmark thread alone would miss the reader's share.
BENCHMARK(BM_StreamBufferThroughput)
    ->Args({64 << 10, 64})
    ->Args({64 << 10, 1024})
    ->Args({64 << 10, 16 << 10})
    ->Args({1 << 20, 1024})
    ->Args({1 << 20, 64 << 10})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Blocks larger than the buffer, moved through it chunk by chunk.
void BM_StreamBufferStreamingData(benchmark::State& state)
{
    constexpr uint32_t kBufferSize = 64 << 10;
    // A block is 16 times the buffer, so a write can finish only while the reader is draining.
    // Running the two loops one after the other on a single thread would never complete.
    constexpr uint32_t kBlockSize = 1 << 20;
    constexpr int kBlocks = 16;
    ThreadedStreamBuffer buffer(ThreadedStreamBuffer::kModeThreaded, kBufferSize);
    std::vector<char> source(kBlockSize, 3);
    for (auto _ : state)
    {
        std::thread reader(
            [&]
            {
                std::vector<char> destination(kBlockSize);
                for (int i = 0; i < kBlocks; ++i)
                    benchmark::DoNotOptimize(buffer.ReadStreamingData(destination.data(), kBlockSize, 16, 8192));
            });
        // Writes pair one to one with the reader's calls, with the same block size, 16 and 8192 on
        // both sides.
        for (int i = 0; i < kBlocks; ++i)
            benchmark::DoNotOptimize(buffer.WriteStreamingData(source.data(), kBlockSize, 16, 8192));
        reader.join();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBlocks) * kBlockSize);
}
BENCHMARK(BM_StreamBufferStreamingData)->UseRealTime()->Unit(benchmark::kMillisecond);
} // namespace
