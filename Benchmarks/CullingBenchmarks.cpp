/*
 * Times three ways of testing a list of boxes against the same six frustum planes: a scalar loop
 * over corners, IntersectAABBFrustum and IntersectAABBPlaneBlocks. Each benchmark builds its own
 * Scene before its timed loop, so plane extraction and box generation stay out of the figures. The
 * loops count the boxes that pass and report throughput in boxes, so results at equal counts
 * compare directly.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/PlaneBlocks.h"

namespace
{
// The six planes (left, right, bottom, top, near, far) of a view-projection matrix, normalised.
void FrustumPlanes(const Matrix4x4f& m, Plane out[6])
{
    const Vector4f row0 = m.GetRow(0);
    const Vector4f row1 = m.GetRow(1);
    const Vector4f row2 = m.GetRow(2);
    const Vector4f row3 = m.GetRow(3);
    // In clip space a point is inside when -w <= x <= w, and likewise for y and z. Left is w + x
    // >= 0, hence row3 + row0, and right is w - x >= 0, hence row3 - row0, so the normals point
    // inwards.
    const Vector4f rows[6] = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (int i = 0; i < 6; ++i)
    {
        const float length = Magnitude(rows[i].xyz());
        // Dividing w by the normal's length too leaves the plane where it was and makes distances
        // to it true lengths.
        out[i] = Plane(rows[i].xyz() / length, rows[i].w / length);
    }
}

struct Scene
{
    Plane planes[6];
    std::vector<AABB> boxes;
};

// A camera at the origin looking down -z over boxes scattered around it, about a third visible.
Scene MakeScene(size_t count)
{
    Scene scene;
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 500.0f);
    // With the camera at the origin the view matrix is the identity, so the projection alone gives
    // world-space planes.
    FrustumPlanes(projection, scene.planes);
    // The fixed seed gives the benchmarks the same boxes for the same count.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> position(-300.0f, 300.0f);
    std::uniform_real_distribution<float> size(0.5f, 5.0f);
    scene.boxes.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        scene.boxes.emplace_back(Vector3f(position(rng), position(rng), position(rng)),
                                 Vector3f(size(rng), size(rng), size(rng)));
    }
    return scene;
}

// The plain scalar loop: each plane against the box's eight corners, no early exit.
bool PlainScalarCull(const AABB& box, const Plane* planes, int count)
{
    bool visible = true;
    for (int p = 0; p < count; ++p)
    {
        bool anyInFront = false;
        for (int corner = 0; corner < 8; ++corner)
        {
            // Bits 0, 1 and 2 of corner choose the sign on x, y and z: corner 5 (binary 101) is
            // +x, -y, +z.
            const Vector3f point(box.m_Center.x + ((corner & 1) ? box.m_Extent.x : -box.m_Extent.x),
                                 box.m_Center.y + ((corner & 2) ? box.m_Extent.y : -box.m_Extent.y),
                                 box.m_Center.z + ((corner & 4) ? box.m_Extent.z : -box.m_Extent.z));
            anyInFront |= planes[p].GetDistanceToPoint(point) >= 0.0f;
        }
        // A box fails once all eight corners lie behind one plane. One outside the frustum but not
        // wholly behind any single plane still passes, so the test errs towards visible.
        visible &= anyInFront;
    }
    return visible;
}

void BM_CullPlainScalarLoop(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : scene.boxes)
            visible += PlainScalarCull(box, scene.planes, 6);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullPlainScalarLoop)->Arg(1 << 10)->Arg(1 << 16);

void BM_CullIntersectAABBFrustum(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : scene.boxes)
            visible += IntersectAABBFrustum(box, scene.planes);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullIntersectAABBFrustum)->Arg(1 << 10)->Arg(1 << 16);

void BM_CullIntersectAABBPlaneBlocks(benchmark::State& state)
{
    const Scene scene = MakeScene(static_cast<size_t>(state.range(0)));
    PlaneBlock blocks[2];
    // Packed once, outside the timed loop; the test below takes the returned count rather than 6.
    const int padded = BuildPlaneBlocks(scene.planes, 6, blocks);
    for (auto _ : state)
    {
        int visible = 0;
        for (const AABB& box : scene.boxes)
            visible += IntersectAABBPlaneBlocks(box, blocks, padded);
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CullIntersectAABBPlaneBlocks)->Arg(1 << 10)->Arg(1 << 16);
} // namespace
