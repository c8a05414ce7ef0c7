/*
 * Checks the scheduled scene cull from the outside, by its output lists. The parameterised test
 * splits a generated scene into a static and a dynamic list, runs the cull, and compares both
 * results with a plain loop that applies the rules entry by entry. Scene size, worker count and
 * layer distance mode vary between the cases. A second test installs a custom filter and checks
 * that its shortened results are joined in order. Both wait on the fence before they read the
 * output, because the jobs write into vectors owned by the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/CullingTestSupport.h"

namespace
{
// A pyramid looking down +z from (0, 0, -50), cut at z = -40 and z = 90.
void MakeSceneCullingTestPlanes(Plane planes[6])
{
    // A side plane passes through the apex because its distance is minus the dot product of normal
    // and apex. The first one keeps x + 0.6 (z + 50) >= 0, so at z = 0 it keeps x from -30
    // upwards.
    const Vector3f apex(0.0f, 0.0f, -50.0f);
    const Vector3f normals[4] = {Normalize(Vector3f(1.0f, 0.0f, 0.6f)), Normalize(Vector3f(-1.0f, 0.0f, 0.6f)),
                                 Normalize(Vector3f(0.0f, 1.0f, 0.8f)), Normalize(Vector3f(0.0f, -1.0f, 0.8f))};
    for (int i = 0; i < 4; ++i)
        planes[i] = Plane(normals[i], -Dot(normals[i], apex));
    planes[4] = Plane(Vector3f(0.0f, 0.0f, 1.0f), 40.0f);
    planes[5] = Plane(Vector3f(0.0f, 0.0f, -1.0f), 90.0f);
}

struct SceneCullingTestCase
{
    int count;
    int workers;
    // Written unchanged into layerCullMode.
    int layerMode;
};

// The cull's rules written out one entry at a time, without plane blocks or jobs.
bool BruteForceVisible(const SceneCullingParameters& p, const RendererSceneEntry& entry, const AABB& bounds)
{
    if (entry.renderer == nullptr || (entry.flags & RendererSceneEntry::kRemovalPending) != 0)
        return false;
    if ((p.cullingMask & (1u << entry.layer)) == 0)
        return false;
    // Uses the unpadded planes, so a mistake in building or testing the plane blocks shows up as a
    // difference.
    if (!IntersectAABBPlanes(bounds, p.cullingPlanes, p.cullingPlaneCount))
        return false;
    const float d = p.layerFarCullDistances[entry.layer];
    if (p.layerCullMode == SceneCullingParameters::kLayerCullSpherical)
        return d == 0.0f || SqrMagnitude(bounds.m_Center - p.lodPosition) <= d * d;
    if (p.layerCullMode == SceneCullingParameters::kLayerCullPlanar)
    {
        const Vector3f& n = p.layerCullNormal;
        const Vector3f& e = bounds.m_Extent;
        // The absolute terms add the box's reach along the normal: the box is kept when its
        // farthest corner is on or in front of the plane.
        return Dot(n, bounds.m_Center) + d + std::abs(n.x) * e.x + std::abs(n.y) * e.y + std::abs(n.z) * e.z >= 0.0f;
    }
    return true;
}

class SceneCullingTest : public ::testing::TestWithParam<SceneCullingTestCase>
{
};
} // namespace

TEST_P(SceneCullingTest, EqualsABruteForceTestOfEveryEntry)
{
    const SceneCullingTestCase& test = GetParam();
    CullingTestWorkers workers(test.workers);
    CullingTestScene scene(test.count, 1234u + static_cast<uint32_t>(test.count));
    Plane planes[6];
    MakeSceneCullingTestPlanes(planes);
    SceneCullingParameters parameters;
    // The mask has bits 3 and 15 cleared, so entries on those two layers must be missing from the
    // result.
    SetCullingPlanes(parameters, parameters, 0xFFFF7FF7u, planes, 6);
    parameters.lodPosition = Vector3f(0.0f, 0.0f, -50.0f);
    parameters.layerCullNormal = planes[5].m_Normal;
    parameters.layerCullMode = test.layerMode;
    // Planar distances are 90, 50 and 10 in turn; with the normal (0, 0, -1) they limit z to those
    // values. Otherwise they are 0, 40, 80 and 120, where 0 means no limit in spherical mode.
    for (int layer = 0; layer < SceneCullingParameters::kLayerCount; ++layer)
        parameters.layerFarCullDistances[layer] = test.layerMode == SceneCullingParameters::kLayerCullPlanar
                                                      ? 90.0f - (layer % 3) * 40.0f
                                                      : static_cast<float>(layer % 4) * 40.0f;
    // Split the scene at an odd point into the static and dynamic lists.
    const int split = test.count / 3 + 1;
    // 1000 entries give lists of 334 and 666. Output indices count from the start of their own
    // list, not of the whole scene.
    parameters.sources[kRendererSourceStaticScene] = {scene.entries.data(), scene.bounds.data(), split};
    parameters.sources[kRendererSourceDynamicScene] = {scene.entries.data() + split, scene.bounds.data() + split,
                                                       test.count - split};
    SceneCullOutput output;
    std::vector<int> storage[2] = {std::vector<int>(split), std::vector<int>(test.count - split)};
    // Capacity equals the list's entry count, so even a cull that keeps everything fits. The loops
    // use 0 and 1 for the static and dynamic lists.
    for (int list = 0; list < 2; ++list)
        output.lists[list] = {storage[list].data(), 0, static_cast<int>(storage[list].size())};
    parameters.sceneCullOutput = &output;

    JobFence fence = ScheduleSceneCullingJobs(parameters, JobFence());
    SyncFence(fence);

    int expectedTotal = 0;
    for (int list = 0; list < 2; ++list)
    {
        const RendererSource& source = parameters.sources[list];
        std::vector<int> expected;
        for (int i = 0; i < source.count; ++i)
            if (BruteForceVisible(parameters, source.entries[i], source.bounds[i]))
                expected.push_back(i);
        expectedTotal += static_cast<int>(expected.size());
        const std::vector<int> actual(output.lists[list].indices,
                                      output.lists[list].indices + output.lists[list].count);
        // Comparing whole vectors checks the order too, so blocks joined in the wrong order would
        // fail.
        EXPECT_EQ(expected, actual) << "list " << list;
    }
    // The scene is meant to have both visible and culled entries.
    EXPECT_GT(expectedTotal, test.count / 50);
    EXPECT_LT(expectedTotal, test.count);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneCullingTest,
                         ::testing::Values(SceneCullingTestCase{1000, 0, 0}, SceneCullingTestCase{1000, 4, 1},
                                           SceneCullingTestCase{10000, 0, 2}, SceneCullingTestCase{10000, 1, 1},
                                           SceneCullingTestCase{10000, 4, 2}, SceneCullingTestCase{10000, 3, 0},
                                           SceneCullingTestCase{257, 4, 1}));

TEST(SceneCullingFilterTest, AFilterShortensEachBlocksSurvivors)
{
    CullingTestScene scene(3000, 77u);
    SceneCullingParameters parameters;
    parameters.sources[kRendererSourceDynamicScene] = {scene.entries.data(), scene.bounds.data(), 3000};
    std::vector<int> storage(3000);
    SceneCullOutput output;
    output.lists[kRendererSourceDynamicScene] = {storage.data(), 0, 3000};
    parameters.sceneCullOutput = &output;
    // Keeps only even indices.
    parameters.cullFilter = [](const RendererSceneEntry*, const AABB*, int* visible, int& count, void*)
    {
        int kept = 0;
        for (int i = 0; i < count; ++i)
            if (visible[i] % 2 == 0)
                visible[kept++] = visible[i];
        count = kept;
    };
    JobFence fence = ScheduleSceneCullingJobs(parameters, JobFence());
    SyncFence(fence);
    const VisibleIndices& list = output.lists[kRendererSourceDynamicScene];
    // Half of the 3000 indices are even, so at most 1500 can survive. The lower bound keeps the
    // loop below from passing on an empty or nearly empty list.
    ASSERT_GT(list.count, 1000);
    for (int i = 0; i < list.count; ++i)
    {
        EXPECT_EQ(0, list.indices[i] % 2);
        if (i > 0)
        {
            // Strictly rising indices show that the blocks were joined in order and that no index
            // was left behind twice.
            EXPECT_LT(list.indices[i - 1], list.indices[i]);
        }
    }
}
