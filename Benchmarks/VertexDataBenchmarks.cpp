// Vertex channel conversion against memcpy of the same source bytes: float positions to four halves
// (the w pad included) and float colours to four unsigned bytes, over 64k vertices. "bytes_per_second" is
// the source bytes read.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/VertexData.h"

namespace
{
constexpr uint32_t kVertexBenchCount = 65536;

struct VertexBenchBlocks
{
    explicit VertexBenchBlocks(VertexFormatPair to)
    {
        VertexChannelFormats from = GetDefaultVertexFormats();
        // Four floats make a position 16 bytes, so the source holds 65536 * 16 = 1048576 bytes
        // when position is its only channel.
        from[kVertexChannelPosition] = {kElementFloat32, 4};
        source.ResizeAndRelayout(kVertexBenchCount, 0x01, ~0x01u, kDefaultVertexStreamMasks, from);
        // The block is filled as one packed run of floats, which holds only while no other channel
        // is interleaved. The values cycle from 0 to 0.999, inside the range an unsigned
        // normalised byte can hold.
        float* values = reinterpret_cast<float*>(source.GetDataPtr());
        for (uint32_t i = 0; i < kVertexBenchCount * 4; ++i)
            values[i] = float(i % 1000) * 0.001f;
        VertexChannelFormats formats = GetDefaultVertexFormats();
        // Only the position format differs from the source layout, so the copy has to convert and
        // cannot pass the bytes through.
        formats[kVertexChannelPosition] = to;
        destination.ResizeAndRelayout(kVertexBenchCount, 0x01, ~0x01u, kDefaultVertexStreamMasks, formats);
    }
    VertexData source;
    VertexData destination;
};

void VertexBenchConvert(benchmark::State& state, VertexFormatPair to)
{
    VertexBenchBlocks blocks(to);
    for (auto _ : state)
    {
        VertexData::CopyChannels(kVertexBenchCount, 0x01, blocks.source, blocks.destination);
        // The destination is never read back, so these two calls keep the conversion from being
        // optimised away.
        benchmark::DoNotOptimize(blocks.destination.GetDataPtr());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * blocks.source.GetDataSize());
}

void BM_VertexConvertFloatToHalf(benchmark::State& state)
{
    VertexBenchConvert(state, {kElementFloat16, 4});
}
BENCHMARK(BM_VertexConvertFloatToHalf);

void BM_VertexConvertFloatToUNorm8(benchmark::State& state)
{
    VertexBenchConvert(state, {kElementUNorm8, 4});
}
BENCHMARK(BM_VertexConvertFloatToUNorm8);

void BM_VertexConvertMemcpySameBytes(benchmark::State& state)
{
    // 16 bytes a vertex matches the four-float source position, so the reference reads the same 1
    // MiB.
    std::vector<uint8_t> from(size_t(kVertexBenchCount) * 16, 1);
    std::vector<uint8_t> to(from.size());
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(from.size()));
}
BENCHMARK(BM_VertexConvertMemcpySameBytes);
} // namespace
