// Projecting camera-view texture coordinates for a 65,000-vertex mesh through the projector's loop
// (flips, fit and scale settings, the check for points the camera cannot place) against the same
// matrix transform and perspective divide in a plain loop.

#include <benchmark/benchmark.h>

#include <vector>

#include "Packages/UvProjection/UvProjectionMath.h"

namespace
{
using Packages::UvProjection::UvProjectionSettings;
using VantoEngine::Matrix4x4;
using VantoEngine::Vector2;
using VantoEngine::Vector3;

constexpr int kVertexCount = 65000;

std::vector<Vector3> GridVertices()
{
    std::vector<Vector3> vertices;
    vertices.reserve(kVertexCount);
    for (int i = 0; i < kVertexCount; ++i)
        vertices.push_back({static_cast<float>(i % 250) * 0.1f - 12.5f, static_cast<float>(i / 250) * 0.1f - 13.0f,
                            10.0f + static_cast<float>(i % 7)});
    return vertices;
}

// A perspective projection of a 60 degree view looking along +z.
Matrix4x4 ClipMatrix()
{
    Matrix4x4 m{};
    m.m00 = 0.97f;
    m.m11 = 1.73f;
    m.m22 = 1.0f;
    m.m23 = -0.6f;
    m.m32 = 1.0f;
    return m;
}

void BM_ProjectUvsCameraView(benchmark::State& state)
{
    const std::vector<Vector3> vertices = GridVertices();
    std::vector<Vector2> uvs(vertices.size());
    UvProjectionSettings settings;
    settings.meshToClip = ClipMatrix();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(Packages::UvProjection::ProjectUvs(settings, vertices, uvs));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_ProjectUvsCameraView);

void BM_PlainMatrixTransformLoop(benchmark::State& state)
{
    const std::vector<Vector3> vertices = GridVertices();
    std::vector<Vector2> uvs(vertices.size());
    const Matrix4x4 m = ClipMatrix();
    for (auto _ : state)
    {
        for (size_t i = 0; i < vertices.size(); ++i)
        {
            const Vector3 p = vertices[i];
            const float x = ((m.m00 * p.x + m.m01 * p.y) + m.m02 * p.z) + m.m03;
            const float y = ((m.m10 * p.x + m.m11 * p.y) + m.m12 * p.z) + m.m13;
            const float w = ((m.m30 * p.x + m.m31 * p.y) + m.m32 * p.z) + m.m33;
            uvs[i] = {(x / w + 1.0f) * 0.5f, (y / w + 1.0f) * 0.5f};
        }
        benchmark::DoNotOptimize(uvs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_PlainMatrixTransformLoop);
} // namespace
