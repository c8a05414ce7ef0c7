/*
 * Each benchmark fills one buffer of the size its argument gives, hashes the whole of it once per
 * iteration, and reports bytes per second. The buffer is built before the timed loop, so
 * generating it costs nothing in the result. Hash results go through DoNotOptimize, since
 * otherwise the compiler could drop calls whose value is unused.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include <xxhash.h>
#include <zlib.h>

#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Core/Utilities/SpookyHash.h"

// Throughput of the engine's hashes beside XXH64 of the system's xxHash, and of its CRC-32 (and the
// table road it takes without a carry-less multiply) beside zlib's, on the same random input of
// 16 B, 256 B and 1 MiB.
namespace
{
// The fixed seed gives every benchmark of one size identical bytes, in every run; each byte is the
// low 8 bits of one draw.
std::vector<uint8_t> RandomBytes(size_t size)
{
    std::vector<uint8_t> bytes(size);
    std::mt19937 rng(104);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(rng());
    return bytes;
}

// Call it after the timed loop, when the iteration count is final: 1000 iterations over 16 bytes
// report 16000 bytes.
void SetThroughput(benchmark::State& state, size_t size)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}

void BM_SpookyHash128(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        // The two words are seeds on entry and the hash on return, so they are set again each
        // iteration to keep the iterations identical.
        uint64_t hash1 = 1, hash2 = 2;
        SpookyHash::Hash128(input.data(), input.size(), &hash1, &hash2);
        benchmark::DoNotOptimize(hash1);
        benchmark::DoNotOptimize(hash2);
    }
    SetThroughput(state, input.size());
}

void BM_MurmurHash64A(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash64A(input.data(), static_cast<int>(input.size()), 0xdeadbeef186726feull));
    SetThroughput(state, input.size());
}

void BM_MurmurHash2A(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(MurmurHash2A(input.data(), static_cast<uint32_t>(input.size()), 0x9747B28Cu));
    SetThroughput(state, input.size());
}

void BM_XXH64_Reference(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(XXH64(input.data(), input.size(), 0xdeadbeefull));
    SetThroughput(state, input.size());
}

void BM_CRC32(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC32(input.data(), input.size()));
    // Shows in the report whether folding was available, and so whether to expect a rate apart
    // from the table road's.
    state.counters["folding"] = CRC32FoldingAvailable() ? 1 : 0;
    SetThroughput(state, input.size());
}

void BM_CRC32_TableRoad(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(CRC32UpdateByTable(0, input.data(), input.size()));
    SetThroughput(state, input.size());
}

void BM_CRC32_ZlibReference(benchmark::State& state)
{
    const std::vector<uint8_t> input = RandomBytes(static_cast<size_t>(state.range(0)));
    // Compared once per size, outside the timing. On a mismatch the function must return before
    // the loop, as the run is already marked as failed.
    if (CRC32(input.data(), input.size()) != ::crc32(0, input.data(), static_cast<uInt>(input.size())))
    {
        state.SkipWithError("the engine's CRC-32 differs from zlib's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(::crc32(0, input.data(), static_cast<uInt>(input.size())));
    SetThroughput(state, input.size());
}

// Starts without an arrow because each use supplies it; every registration then runs three times,
// reading its size through range(0).
#define HASH_SIZES Arg(16)->Arg(256)->Arg(1 << 20)
BENCHMARK(BM_SpookyHash128)->HASH_SIZES;
BENCHMARK(BM_MurmurHash64A)->HASH_SIZES;
BENCHMARK(BM_MurmurHash2A)->HASH_SIZES;
BENCHMARK(BM_XXH64_Reference)->HASH_SIZES;
BENCHMARK(BM_CRC32)->HASH_SIZES;
BENCHMARK(BM_CRC32_TableRoad)->HASH_SIZES;
BENCHMARK(BM_CRC32_ZlibReference)->HASH_SIZES;
} // namespace
