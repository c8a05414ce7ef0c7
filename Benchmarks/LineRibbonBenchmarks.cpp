// Ribbon vertices per second: the engine's ribbon builder (mitred joins, no caps) beside the plain loop a
// user would write (each point offset by the perpendicular of its segment), over the same 256-point trail,
// the same width curve and gradient, two vertices per point.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"

namespace
{
constexpr size_t kRibbonBenchPoints = 256;

// x grows by 0.2 per point, up to 51, so no segment has zero length and the plain loop can divide
// by it. z is constant, which lets that loop measure lengths in x and y alone.
std::vector<Vector3f> TrailPoints()
{
    std::vector<Vector3f> points;
    for (size_t i = 0; i < kRibbonBenchPoints; ++i)
    {
        const float t = static_cast<float>(i) * 0.05f;
        points.emplace_back(t * 4.0f, std::sin(t) * 2.0f, -10.0f);
    }
    return points;
}

// The caller owns the result and ends with Release. Both benchmarks build their parameters here,
// so curve and gradient are identical.
LineParameters* TrailParameters()
{
    LineParameters* parameters = VANTO_NEW(LineParameters, kMemDefault)(kMemDefault);
    parameters->widthCurve.AddKey(Keyframe(1.0f, 0.1f, 0.0f, 0.0f));
    const GradientColorKey colors[2] = {{1, 0.5f, 0, 1, 0}, {0, 0.5f, 1, 1, 1}};
    parameters->colorGradient.SetColorKeys(colors, 2);
    parameters->alignment = LineParameters::kFaceLocalXY;
    return parameters;
}

void LineRibbonBuild(benchmark::State& state)
{
    LineParameters* parameters = TrailParameters();
    const std::vector<Vector3f> points = TrailPoints();
    Matrix4x4f identity;
    identity.SetIdentity();
    // Allocated once, outside the loop, so only the building of vertices is timed.
    std::vector<LineRibbonVertex> vertices(LineRibbonVertexCount(points.size(), 0, 0));
    for (auto _ : state)
    {
        // A new cursor for each pass makes every build start at the front of the same buffer.
        LineRibbonVertex* cursor = vertices.data();
        BuildLineRibbon(cursor, *parameters, identity, identity, points.data(), points.size());
        benchmark::DoNotOptimize(cursor);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices.size()));
    parameters->Release();
}
BENCHMARK(LineRibbonBuild);

void LineRibbonPlainLoop(benchmark::State& state)
{
    LineParameters* parameters = TrailParameters();
    const std::vector<Vector3f> points = TrailPoints();
    std::vector<LineRibbonVertex> vertices(2 * points.size());
    for (auto _ : state)
    {
        // The full length is needed before any vertex is written, since curve and gradient are
        // sampled at distance / total.
        float total = 0.0f;
        for (size_t i = 1; i < points.size(); ++i)
            total += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
        float distance = 0.0f;
        for (size_t i = 0; i < points.size(); ++i)
        {
            // Point 0 has no segment behind it and borrows the one ahead, 0 to 1; point 5 uses 4
            // to 5.
            const size_t a = i == 0 ? 0 : i - 1;
            const size_t b = i == 0 ? 1 : i;
            const float dx = points[b].x - points[a].x, dy = points[b].y - points[a].y;
            const float length = std::hypot(dx, dy);
            // Point 0 adds nothing although it has a segment length, so t starts at 0 and reaches
            // 1 at the last point.
            if (i > 0)
                distance += length;
            const float t = distance / total;
            // Halved because the width is split between the two sides of the point.
            const float h = parameters->widthCurve.Evaluate(t) * parameters->widthMultiplier * 0.5f;
            // The segment direction turned by 90 degrees and scaled to h. A segment along +x gives
            // (0, h), so the first vertex of the pair lies below the point and the second above
            // it.
            const float sx = -dy / length * h, sy = dx / length * h;
            const ColorRGBA32 color = parameters->colorGradient.EvaluateSingle(t);
            vertices[2 * i] = {points[i].x - sx, points[i].y - sy, points[i].z, color, t, 1.0f};
            vertices[2 * i + 1] = {points[i].x + sx, points[i].y + sy, points[i].z, color, t, 0.0f};
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::ClobberMemory();
    }
    // Counts vertices, 512 per pass, as the engine benchmark does, so the two rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(vertices.size()));
    parameters->Release();
}
BENCHMARK(LineRibbonPlainLoop);
} // namespace
