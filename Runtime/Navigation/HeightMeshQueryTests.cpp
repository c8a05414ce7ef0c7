#include <gtest/gtest.h>

#include "Runtime/Navigation/HeightMeshQuery.h"

namespace
{
// A square over [0, 10] x [0, 10] at height y, as two triangles.
void AddSquare(dynamic_array<HeightMeshTriangle>& triangles, float y)
{
    triangles.push_back({{{0, y, 0}, {0, y, 10}, {10, y, 10}}});
    triangles.push_back({{{0, y, 0}, {10, y, 10}, {10, y, 0}}});
}

TEST(HeightMeshQuery, APointTakesTheNearerSourceUnderItsProbe)
{
    struct Case
    {
        const char* what;
        std::vector<float> meshLevels;
        std::vector<float> placementLevels;
        float x, z;
        bool adjusted;
        float expectedY;
    };
    // Probe offset 1: a point at y probes from y + 1.
    const Case cases[] = {
        {"the height mesh alone", {0.5f}, {}, 5, 4, true, 0.5f},
        {"the placements alone", {}, {0.25f}, 5, 4, true, 0.25f},
        {"outside every triangle", {0.5f}, {0.25f}, 12, 4, false, 0.0f},
        {"a level above the probe is skipped", {1.5f}, {}, 5, 4, false, 0.0f},
        {"the highest level not above the probe", {-2.0f, 0.75f, 3.0f}, {}, 5, 4, true, 0.75f},
        {"the placement nearer the probe", {-1.0f}, {0.5f}, 5, 4, true, 0.5f},
        {"the height mesh nearer the probe", {0.5f}, {-1.0f}, 5, 4, true, 0.5f},
        {"the diagonal edge belongs to both triangles", {0.5f}, {}, 5, 5, true, 0.5f},
    };
    for (const Case& c : cases)
    {
        NavMeshHeightData data;
        for (float level : c.meshLevels)
            AddSquare(data.heightMesh, level);
        for (float level : c.placementLevels)
            AddSquare(data.placements, level);
        HeightMeshQuery query;
        query.Init(1.0f, 0.0f);
        query.AddNavMeshData(3, data);
        float point[3] = {c.x, 0.0f, c.z};
        EXPECT_EQ(c.adjusted, query.AdjustPointHeight(point)) << c.what;
        EXPECT_FLOAT_EQ(c.expectedY, point[1]) << c.what;
    }
}

TEST(HeightMeshQuery, SurfacesComeAndGoAndEmptyDataIsNotRecorded)
{
    HeightMeshQuery query;
    query.Init(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(0.001f, query.GetCellSize());
    float point[3] = {5, 0, 4};
    EXPECT_FALSE(query.AdjustPointHeight(point));

    NavMeshHeightData empty;
    query.AddNavMeshData(1, empty);
    EXPECT_FALSE(query.HasSurfaces());

    NavMeshHeightData low, high;
    AddSquare(low.heightMesh, 0.25f);
    AddSquare(high.heightMesh, 0.75f);
    query.AddNavMeshData(1, low);
    query.AddNavMeshData(2, high);
    EXPECT_TRUE(query.AdjustPointHeight(point));
    EXPECT_FLOAT_EQ(0.75f, point[1]) << "the highest level over all surfaces";
    query.RemoveNavMeshData(2);
    point[1] = 0.0f;
    EXPECT_TRUE(query.AdjustPointHeight(point));
    EXPECT_FLOAT_EQ(0.25f, point[1]);
    query.RemoveNavMeshData(1);
    EXPECT_FALSE(query.HasSurfaces());
}
} // namespace
