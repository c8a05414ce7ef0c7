#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Core/Utilities/SHA1.h"

namespace
{
constexpr size_t kBufferBytes = size_t(64) << 20;

void BM_ComputeSHA1HexDigest(benchmark::State& state)
{
    std::vector<uint8_t> buffer(kBufferBytes);
    std::mt19937 rng(134);
    for (uint8_t& byte : buffer)
        byte = static_cast<uint8_t>(rng());
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeSHA1HexDigest(buffer.data(), buffer.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kBufferBytes));
}
BENCHMARK(BM_ComputeSHA1HexDigest)->Unit(benchmark::kMillisecond);
} // namespace
