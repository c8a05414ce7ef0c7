/*
 * Times two stages of sprite outline work on synthetic 1024 x 1024 images with four bytes per
 * pixel: tracing outlines from the alpha bytes, and triangulating outlines already traced. Both
 * benchmarks draw their image before the timed loop, so drawing costs nothing in the results. The
 * registered shape argument is cast straight to the enum that selects the image. Each benchmark
 * also reports the size of its output, read after the loop.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Graphics/Sprites/OutlineGenerator.h"

namespace
{
constexpr int32_t kSize = 1024;

enum Shape
{
    kDisc,
    kRing,
    kNoiseBlobs,
};

// Writes only the fourth byte of each pixel, overwriting what is there, so a later circle with
// alpha 0 cuts a hole in earlier ones.
void Circle(std::vector<uint8_t>& pixels, float cx, float cy, float radius, uint8_t alpha)
{
    // The box is clamped to the image, so circles crossing an edge are cut off instead of writing
    // outside the buffer. Centre 512 and radius 450 give 62 to 963.
    const int32_t x0 = std::max(0, static_cast<int32_t>(cx - radius));
    const int32_t x1 = std::min(kSize - 1, static_cast<int32_t>(cx + radius) + 1);
    const int32_t y0 = std::max(0, static_cast<int32_t>(cy - radius));
    const int32_t y1 = std::min(kSize - 1, static_cast<int32_t>(cy + radius) + 1);
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < radius * radius)
                pixels[(static_cast<size_t>(y) * kSize + x) * 4 + 3] = alpha;
}

std::vector<uint8_t> MakeImage(Shape shape)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4, 0);
    const float centre = kSize * 0.5f;
    switch (shape)
    {
    case kDisc:
        Circle(pixels, centre, centre, 450.0f, 255);
        break;
    case kRing:
        Circle(pixels, centre, centre, 450.0f, 255);
        // Must follow the larger disc, which would otherwise fill the hole again; a band 200
        // pixels wide remains.
        Circle(pixels, centre, centre, 250.0f, 0);
        break;
    case kNoiseBlobs:
    {
        std::mt19937 rng(2024);
        std::uniform_real_distribution<float> position(0.0f, static_cast<float>(kSize));
        std::uniform_real_distribution<float> radius(3.0f, 40.0f);
        // Every fifth circle (i = 4, 9, ...) erases, and only what earlier circles drew.
        for (int i = 0; i < 400; ++i)
            Circle(pixels, position(rng), position(rng), radius(rng), (i % 5 == 4) ? 0 : 255);
        break;
    }
    }
    return pixels;
}

// Time per 1024 x 1024 image; items are pixels. Outlines as the sprite code asks for them: threshold 0, holes kept,
// extrude 1, mode 1, detail 0.25, offset 1.
void BM_OutlineGenerate(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = MakeImage(static_cast<Shape>(state.range(0)));
    size_t points = 0;
    for (auto _ : state)
    {
        OutlineGenerator generator;
        generator.Generate(pixels.data(), kSize, kSize, 0, 1, 1, 1, 0.75f, 1.0f);
        // Reset per iteration so the counter describes one image, not a running sum.
        points = 0;
        for (const OutlinePath& path : generator.GetPaths())
            points += path.GetPoints().size();
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSize) * kSize);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_OutlineGenerate)
    ->Arg(kDisc)
    ->Arg(kRing)
    ->Arg(kNoiseBlobs)
    ->ArgName("shape")
    ->Unit(benchmark::kMillisecond);

// The tight sprite mesh from finished outlines.
void BM_OutlineTriangulate(benchmark::State& state)
{
    const std::vector<uint8_t> pixels = MakeImage(static_cast<Shape>(state.range(0)));
    OutlineGenerator generator;
    generator.Generate(pixels.data(), kSize, kSize, 0, 1, 1, 1, 0.75f, 1.0f);
    dynamic_array<Vector2f> vertices(kMemDefault);
    dynamic_array<uint16_t> indices(kMemDefault);
    for (auto _ : state)
    {
        generator.Triangulate(vertices, indices, 0);
        benchmark::DoNotOptimize(indices.data());
    }
    state.counters["triangles"] = static_cast<double>(indices.size() / 3);
}
BENCHMARK(BM_OutlineTriangulate)
    ->Arg(kDisc)
    ->Arg(kRing)
    ->Arg(kNoiseBlobs)
    ->ArgName("shape")
    ->Unit(benchmark::kMillisecond);
} // namespace
