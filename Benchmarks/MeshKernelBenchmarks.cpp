// Mesh data kernels against their plain alternatives on the same data.
// Blend shapes: 65536 vertices (position, normal, tangent: 40 bytes) and 8 channels whose one frame each moves
// a quarter of the vertices, with 1 or 8 channels weighted, against copying the vertices, which is what an
// unshaped deforming mesh costs. "items_per_second" is vertices.
// Strips: the joined strip of a 64 x 64 grid of quads (8192 triangles) against copying its triangle list, which
// is what drawing the list unstripped costs. "items_per_second" is triangles.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/Mesh/BlendShapes.h"
#include "Runtime/Graphics/TriStripper.h"

namespace
{
// The first three constants set the sizes for both blend shape benchmarks. One vertex is 40 bytes
// or 10 floats, so the vertex array holds 65536 * 10 = 655360 floats.
constexpr uint32_t kShapeBenchVertices = 65536;
constexpr uint32_t kShapeBenchStride = 40;
constexpr uint32_t kShapeBenchChannels = 8;

struct ShapeBench
{
    std::vector<float> vertices = std::vector<float>(size_t(kShapeBenchVertices) * kShapeBenchStride / 4, 0.5f);
    std::vector<float> output = std::vector<float>(vertices.size());
    BlendShapeData shapes;

    ShapeBench()
    {
        // The fixed seed gives each run and both benchmarks the same moved vertices, so that
        // timings can be compared.
        std::mt19937 random(105);
        for (uint32_t c = 0; c < kShapeBenchChannels; ++c)
        {
            MeshBlendShapeChannel channel;
            channel.frameIndex = static_cast<int32_t>(c);
            channel.frameCount = 1;
            shapes.channels.push_back(channel);
            MeshBlendShape frame;
            // All frames append to the one shared shapes.vertices array, so the start is taken
            // before this frame adds its entries and vertexCount is the growth since then. If
            // channel 0 adds 16400 entries, channel 1 starts at 16400.
            frame.firstVertex = static_cast<uint32_t>(shapes.vertices.size());
            frame.hasNormals = frame.hasTangents = true;
            for (uint32_t v = 0; v < kShapeBenchVertices; ++v)
            {
                // Keeps a vertex when the draw is a multiple of 4, about 16384 of the 65536. Since
                // v only rises, the entries of a frame are sorted by index and have no duplicates.
                if (random() % 4 != 0)
                    continue;
                BlendShapeVertex entry;
                entry.index = v;
                entry.vertex = Vector3f(0.01f, 0.02f, 0.03f);
                entry.normal = Vector3f(0.1f, 0.0f, -0.1f);
                entry.tangent = Vector3f(0.0f, 0.1f, 0.0f);
                shapes.vertices.push_back(entry);
            }
            frame.vertexCount = static_cast<uint32_t>(shapes.vertices.size()) - frame.firstVertex;
            shapes.shapes.push_back(frame);
            // One full weight per frame, in step with shapes.shapes. The benchmark weights its
            // channels with 60, below this 100 and above zero.
            shapes.fullWeights.push_back(100.0f);
        }
    }

    // The returned input only borrows: it points into this object, its shapes and the caller's
    // weights. All of them must outlive it, and weights must not be resized while it is in use.
    BlendShapeInput Input(const std::vector<float>& weights) const
    {
        BlendShapeInput input;
        input.vertices = vertices.data();
        input.vertexCount = kShapeBenchVertices;
        input.stride = kShapeBenchStride;
        // Offsets are in bytes from the start of a vertex: position fills 0 to 11, normal 12 to 23
        // and tangent 24 to 39, which ends exactly at the stride of 40.
        input.normalOffset = 12;
        input.tangentOffset = 24;
        input.hasNormals = input.hasTangents = true;
        input.weights = weights.data();
        input.weightCount = static_cast<uint32_t>(weights.size());
        input.shapes = &shapes;
        return input;
    }
};

void BM_BlendShapesApplyToBuffer(benchmark::State& state)
{
    const ShapeBench bench;
    std::vector<float> output(bench.vertices.size());
    std::vector<float> weights(kShapeBenchChannels, 0.0f);
    // The argument is the number of weighted channels and must not exceed kShapeBenchChannels,
    // since the index is not checked. The remaining channels keep weight 0.
    for (int64_t c = 0; c < state.range(0); ++c)
        weights[size_t(c)] = 60.0f;
    const BlendShapeInput input = bench.Input(weights);
    for (auto _ : state)
    {
        BlendShapes::ApplyToBuffer(input, output.data());
        // Makes the compiler treat the output as read, so the writes of each iteration have to be
        // carried out.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapeBenchVertices);
}
BENCHMARK(BM_BlendShapesApplyToBuffer)->Arg(1)->Arg(8);

void BM_BlendShapesCopyVertices(benchmark::State& state)
{
    const ShapeBench bench;
    std::vector<float> output(bench.vertices.size());
    for (auto _ : state)
    {
        // The size is in bytes: 655360 floats * 4 = 2621440 per iteration, the same amount of
        // output as the shaped version writes.
        std::memcpy(output.data(), bench.vertices.data(), bench.vertices.size() * sizeof(float));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kShapeBenchVertices);
}
BENCHMARK(BM_BlendShapesCopyVertices);

// Builds the triangle list of the grid row by row. It has 65 * 65 = 4225 distinct vertices and 64
// * 64 * 6 = 24576 indices.
std::vector<uint32_t> StripBenchGrid()
{
    constexpr uint32_t kCells = 64;
    std::vector<uint32_t> list;
    for (uint32_t y = 0; y < kCells; ++y)
    {
        for (uint32_t x = 0; x < kCells; ++x)
        {
            // A row has one more vertex than it has cells, hence kCells + 1. The first cell has a
            // = 0 and c = 65 and yields the triangles (0, 65, 1) and (1, 65, 66), which share the
            // edge 1-65 and wind the same way.
            const uint32_t a = y * (kCells + 1) + x;
            const uint32_t c = a + kCells + 1;
            list.insert(list.end(), {a, c, a + 1, a + 1, c, c + 1});
        }
    }
    return list;
}

void BM_StripifyGrid(benchmark::State& state)
{
    const std::vector<uint32_t> list = StripBenchGrid();
    // Declared outside the loop because its size after the last iteration is reported below.
    dynamic_array<uint32_t> strip(kMemTempAlloc);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Stripify(list.data(), static_cast<int>(list.size()), strip));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size() / 3));
    // To be read against the 24576 indices of the unstripped list: the smaller the number, the
    // more vertices the strip shares.
    state.counters["strip_indices"] = double(strip.size());
}
BENCHMARK(BM_StripifyGrid);

void BM_StripifyGridCopyList(benchmark::State& state)
{
    const std::vector<uint32_t> list = StripBenchGrid();
    dynamic_array<uint32_t> copy(kMemTempAlloc);
    for (auto _ : state)
    {
        copy.assign(list.data(), list.data() + list.size());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(list.size() / 3));
}
BENCHMARK(BM_StripifyGridCopyList);
} // namespace
