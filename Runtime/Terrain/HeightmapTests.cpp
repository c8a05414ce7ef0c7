#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
float PlaneHeight(const Heightmap& heightmap, float x, float z)
{
    return (kSlopeX * x + kSlopeZ * z) * heightmap.m_Scale.y / 32766.0f;
}

class HeightmapTest : public testing::Test
{
protected:
    void SetUp() override { m_Data = &MakeTerrainData(); }
    void TearDown() override { DestroyAndFreeObject(m_Data); }
    Heightmap& Map() { return m_Data->GetHeightmap(); }

    TerrainData* m_Data = nullptr;
};

TEST_F(HeightmapTest, LevelZeroIsOnePatchOfSeventeenSamplesASide)
{
    Heightmap& heightmap = Map();
    heightmap.CheckConsistency();
    EXPECT_EQ(17, heightmap.m_Width);
    EXPECT_EQ(17, heightmap.m_Height);
    EXPECT_EQ(289u, heightmap.m_Heights.size());
    ASSERT_EQ(1u, heightmap.m_PrecomputedError.size());
    EXPECT_EQ(0.0f, heightmap.m_PrecomputedError[0]);
    EXPECT_EQ(2u, heightmap.m_MinMaxPatchHeights.size());
    EXPECT_EQ(85, Heightmap::GetPatchCount(3));
    EXPECT_EQ(1365, Heightmap::GetPatchCount(5));
}

TEST_F(HeightmapTest, AWidthThatDisagreesWithTheLevelsIsResizedAndZeroed)
{
    Heightmap& heightmap = Map();
    heightmap.m_Levels = 2;
    heightmap.m_Width = 40;
    heightmap.m_Height = 40;
    heightmap.m_Heights.resize_initialized(1600, 7);
    heightmap.CheckConsistency();
    EXPECT_EQ(65, heightmap.m_Width);
    EXPECT_EQ(65, heightmap.m_Height);
    ASSERT_EQ(65u * 65u, heightmap.m_Heights.size());
    for (const int16_t sample : heightmap.m_Heights)
        ASSERT_EQ(0, sample);
    EXPECT_EQ(static_cast<size_t>(Heightmap::GetPatchCount(2)), heightmap.m_PrecomputedError.size());

    // Levels as a file stored them index no table before the check, and give a box without one.
    heightmap.m_Levels = 30;
    EXPECT_EQ(-1, heightmap.GetPatchIndex(0, 0, 30));
    EXPECT_EQ(0.0f, heightmap.GetPatchError(0, 0, 30));
    EXPECT_FLOAT_EQ(0.0001f, heightmap.GetPatchBounds(0, 0, 30).m_Extent.y);
    // Stored levels beyond any terrain are held to the largest grid instead of sizing one from the file.

    heightmap.CheckConsistency();
    EXPECT_EQ(Heightmap::kMaxLevels, heightmap.m_Levels);
    EXPECT_EQ((16 << Heightmap::kMaxLevels) + 1, heightmap.m_Width);
}

TEST_F(HeightmapTest, TablesOfTheRightSizeAreKeptWhenOnlyTheSamplesAreRefilled)
{
    Heightmap& heightmap = Map();
    FillSlopeWithBump(heightmap);
    const float rootError = heightmap.m_PrecomputedError[4];
    ASSERT_GT(rootError, 0.0f);
    heightmap.m_Heights.resize_uninitialized(10);
    heightmap.CheckConsistency();
    EXPECT_EQ(33u * 33u, heightmap.m_Heights.size());
    EXPECT_EQ(rootError, heightmap.m_PrecomputedError[4]);
}

TEST_F(HeightmapTest, AFlatMapHasNoErrorAndThinBoxes)
{
    Heightmap& heightmap = Map();
    heightmap.m_Levels = 2;
    heightmap.CheckConsistency();
    for (const float error : heightmap.m_PrecomputedError)
        EXPECT_EQ(0.0f, error);
    for (int level = 0; level <= 2; ++level)
        for (int p = 0; p < (1 << (2 - level)); ++p)
            EXPECT_FLOAT_EQ(0.0001f, heightmap.GetPatchBounds(p, p, level).m_Extent.y) << level;
}

TEST_F(HeightmapTest, ARaisedOddSampleIsTheErrorOfEveryCoarserPatchHoldingIt)
{
    Heightmap& heightmap = Map();
    FillSlopeWithBump(heightmap, Vector3f(1.0f, 1.0f, 1.0f));
    // Level 0: four patches, none with an error. (17, 17) lies in patch (1, 1).
    for (int patch = 0; patch < 4; ++patch)
        EXPECT_EQ(0.0f, heightmap.m_PrecomputedError[patch]);
    EXPECT_FLOAT_EQ(kBump / 32766.0f, heightmap.m_PrecomputedError[4]);
    EXPECT_FLOAT_EQ(kBump / 32766.0f, heightmap.GetPatchError(0, 0, 1));

    // The root's range spans the lowest and highest samples, the bump included.
    const AABB root = heightmap.GetPatchBounds(0, 0, 1);
    EXPECT_FLOAT_EQ(0.0f, root.GetMin().y);
    EXPECT_FLOAT_EQ((kSlopeX * 32 + kSlopeZ * 32) / 32766.0f, root.GetMax().y);
    EXPECT_FLOAT_EQ(16.0f, root.m_Center.x);
    EXPECT_FLOAT_EQ(16.0f, root.m_Extent.z);
}

TEST_F(HeightmapTest, InterpolatedHeightAndNormalOnTheSlopeFollowThePlane)
{
    Heightmap& heightmap = Map();
    FillSlopeWithBump(heightmap);
    const Vector3f& scale = heightmap.m_Scale;
    // Inner points only: the border samples repeat the missing column (the neighbour test covers them).
    // The plane's normal: height rises by slope * scale.y / 32766 per sample along x and z.
    const float gx = kSlopeX * scale.y / 32766.0f / scale.x;
    const float gz = kSlopeZ * scale.y / 32766.0f / scale.z;
    const Vector3f planeNormal = Normalize(Vector3f(-gx, 1.0f, -gz));
    const struct
    {
        float x, z;
    } points[] = {{3.25f, 4.75f}, {5.5f, 5.5f}, {8.9f, 1.1f}, {25.0f, 30.0f}, {12.5f, 20.25f}};
    for (const auto& point : points)
    {
        const float u = point.x / 32.0f;
        const float v = point.z / 32.0f;
        EXPECT_NEAR(PlaneHeight(heightmap, point.x, point.z), heightmap.InterpolateHeight(u, v), 1e-5f)
            << point.x << ", " << point.z;
        const Vector3f normal = heightmap.InterpolateNormal(u, v);
        EXPECT_NEAR(planeNormal.x, normal.x, 1e-5f);
        EXPECT_NEAR(planeNormal.y, normal.y, 1e-5f);
        EXPECT_NEAR(planeNormal.z, normal.z, 1e-5f);
    }
    // The far corner is the corner sample; the bump's cells are split along their diagonal.
    EXPECT_NEAR(PlaneHeight(heightmap, 32.0f, 32.0f), heightmap.InterpolateHeight(1.0f, 1.0f), 1e-5f);
    const float bumpHeight = kBump * scale.y / 32766.0f;
    EXPECT_NEAR(PlaneHeight(heightmap, 16.75f, 16.25f) + 0.25f * bumpHeight,
                heightmap.InterpolateHeight(16.75f / 32.0f, 16.25f / 32.0f), 1e-4f);
}

TEST_F(HeightmapTest, NormalsContinueIntoTheNeighboursAndClampWithoutThem)
{
    Heightmap& heightmap = Map();
    FillSlopeWithBump(heightmap, Vector3f(1.0f, 32766.0f, 1.0f));
    // Without neighbours the missing column repeats the border: dx at x = 0 sees only half the slope.
    const Vector3f alone = heightmap.SampleNormalAcrossNeighbors(0, 10, nullptr);
    EXPECT_NEAR(Normalize(Vector3f(-4.0f * kSlopeX, 8.0f, -8.0f * kSlopeZ)).x, alone.x, 1e-6f);

    // A left neighbour whose heights continue the slope, and its bottom neighbour lower still.
    TerrainData& left = MakeTerrainData();
    TerrainData& leftBottom = MakeTerrainData();
    FillSlopeWithBump(left.GetHeightmap(), heightmap.m_Scale);
    FillSlopeWithBump(leftBottom.GetHeightmap(), heightmap.m_Scale);
    leftBottom.GetHeightmap().m_Heights[(31) * 33 + 31] = 12345;
    TerrainRenderer self(m_Data->GetInstanceID(), Vector3f());
    TerrainRenderer leftRenderer(left.GetInstanceID(), Vector3f());
    TerrainRenderer leftBottomRenderer(leftBottom.GetInstanceID(), Vector3f());
    self.SetNeighbors(nullptr, nullptr, nullptr, &leftRenderer);
    leftRenderer.SetNeighbors(nullptr, nullptr, &leftBottomRenderer, nullptr);
    // (-1, -1) is read from the left neighbour's bottom neighbour at (width - 2, height - 2).
    EXPECT_FLOAT_EQ(12345.0f, heightmap.GetHeightAcrossNeighbors(-1, -1, &self));
    EXPECT_FLOAT_EQ(static_cast<float>(SlopeSample(31, 5)), heightmap.GetHeightAcrossNeighbors(-1, 5, &self));
    // No right neighbour: clamped into this heightmap.
    EXPECT_FLOAT_EQ(static_cast<float>(SlopeSample(32, 5)), heightmap.GetHeightAcrossNeighbors(33, 5, &self));

    // A neighbour whose data is gone counts as none.
    DestroyAndFreeObject(&left);
    EXPECT_FLOAT_EQ(static_cast<float>(SlopeSample(0, 5)), heightmap.GetHeightAcrossNeighbors(-1, 5, &self));
    DestroyAndFreeObject(&leftBottom);
}

TEST_F(HeightmapTest, PatchVerticesSpanTheTerrainAndReachTheFarTextureEdge)
{
    Heightmap& heightmap = Map();
    FillSlopeWithBump(heightmap);
    float positions[289 * 3];
    float normals[289 * 4]; // a wider stride than the three floats
    float uvs[289 * 2];
    heightmap.FillPatchVertices(positions, 12, normals, 16, uvs, 8, 1, 0, 0, nullptr);
    EXPECT_FLOAT_EQ(0.5f, uvs[0]);
    EXPECT_FLOAT_EQ(0.0f, uvs[1]);
    EXPECT_FLOAT_EQ(1.0f, uvs[288 * 2]);
    EXPECT_FLOAT_EQ(0.5f, uvs[288 * 2 + 1]);
    // Vertex i * 17 + j is sample (16 + i, j).
    EXPECT_FLOAT_EQ(2.0f * 18.0f, positions[(2 * 17 + 5) * 3]);
    EXPECT_FLOAT_EQ(SlopeSample(18, 5) * 600.0f / 32766.0f, positions[(2 * 17 + 5) * 3 + 1]);
    EXPECT_FLOAT_EQ(3.0f * 5.0f, positions[(2 * 17 + 5) * 3 + 2]);
    EXPECT_NEAR(1.0f, Magnitude(Vector3f(normals + 100 * 4)), 1e-6f);

    // The root patch takes every second sample.
    heightmap.FillPatchPositions(positions, 12, 0, 0, 1);
    EXPECT_FLOAT_EQ(2.0f * 32.0f, positions[288 * 3]);
    EXPECT_FLOAT_EQ(SlopeSample(32, 32) * 600.0f / 32766.0f, positions[288 * 3 + 1]);
}

TEST_F(HeightmapTest, PhysicsSamplesCarryTheHeightAndTheTessellationFlag)
{
    RecordingPhysics physics;
    Heightmap& heightmap = Map();
    heightmap.CheckConsistency();
    heightmap.m_Thickness = 2.5f;
    const int16_t stored[] = {0, 16383, 32766, -5, 32767};
    for (int i = 0; i < 5; ++i)
        heightmap.m_Heights[i] = stored[i];
    ASSERT_NE(nullptr, heightmap.BuildPhysicsHeightfield());
    EXPECT_EQ(17u, physics.last.rows);
    EXPECT_EQ(17u, physics.last.columns);
    EXPECT_EQ(4u, physics.last.sampleStride);
    EXPECT_EQ(-2.5f, physics.last.thickness);
    // Height as a little-endian 16-bit value, then 0x80 (tessellation flag, material 0) and 0; values
    // outside 0..32766 are clamped into it.
    const uint8_t expected[5][4] = {
        {0x00, 0x00, 0x80, 0}, {0xFF, 0x3F, 0x80, 0}, {0xFE, 0x7F, 0x80, 0},
        {0x00, 0x00, 0x80, 0}, {0xFE, 0x7F, 0x80, 0},
    };
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(expected[i][b], physics.bytes[i * 4 + b]) << i << ":" << b;

    // A rebuild releases the previous field first.
    heightmap.BuildPhysicsHeightfield();
    EXPECT_EQ(1, physics.released);
    EXPECT_EQ(2, physics.created);
    // The field goes back to the module that made it when the data goes.
    DestroyAndFreeObject(m_Data);
    m_Data = nullptr;
    EXPECT_EQ(2, physics.released);
}

TEST_F(HeightmapTest, WithoutAPhysicsModuleNoFieldIsBuilt)
{
    IPhysics* previous = GetIPhysics();
    SetIPhysics(nullptr);
    Map().CheckConsistency();
    EXPECT_EQ(nullptr, Map().BuildPhysicsHeightfield());
    SetIPhysics(previous);
}
} // namespace
