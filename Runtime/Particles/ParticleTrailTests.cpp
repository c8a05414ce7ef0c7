#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Particles/ParticleColorMultiply.h"
#include "Runtime/Particles/ParticleTrailJob.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleJobDevice;
using particletests::ParticleRendererTest;
using ParticleTrailTest = ParticleRendererTest;

// A system whose one particle sits at `position` with the given trail points (oldest first).
ParticleSystem& TrailSystem(ParticleSystem& system, const Vector3f& position, const std::vector<Vector3f>& points)
{
    system.GetTrailModule().enabled = true;
    AddParticles(system, 1, 5.0f);
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    store.positionX[0] = position.x;
    store.positionY[0] = position.y;
    store.positionZ[0] = position.z;
    for (const Vector3f& point : points)
        store.PushTrailPoint(0, point);
    return system;
}

// The trail job of one record over the system, as the device runs it.
std::vector<LineRibbonVertex> RunTrailJob(ParticleSystem& system, ParticleTrailJobData record)
{
    const size_t count = system.GetTrailModule().CalculateVertexCount(system.GetStore());
    std::vector<LineRibbonVertex> vertices(count);
    ParticleTrailJobList* list = AllocateParticleTrailJobList(1);
    list->header.items[0] = {vertices.data(), nullptr, uint32_t(count), 0, kParticleTrailVertexStride, 0};
    record.shared = system.AcquireShared();
    list->records[0] = record;
    ParticleTrailJob(list, 0);
    ReleaseParticleTrailJobs(list);
    return vertices;
}

// A camera at the origin looking along +z: camera space is world space.
ParticleTrailJobData IdentityRecord()
{
    return ParticleTrailJobData();
}

// Three stored points make a ribbon of four points: ten vertices, the first and the last doubled, each pair across
// its point at half the width.
TEST_F(ParticleTrailTest, ThreeStoredPositionsGiveTenVertices)
{
    ParticleSystem& system =
        TrailSystem(MakeDetachedSystem(), Vector3f(3.0f, 0.0f, 5.0f),
                    {Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 0.0f, 5.0f), Vector3f(2.0f, 0.0f, 5.0f)});
    const std::vector<LineRibbonVertex> vertices = RunTrailJob(system, IdentityRecord());
    ASSERT_EQ(vertices.size(), 10u);
    EXPECT_EQ(std::memcmp(&vertices[0], &vertices[1], sizeof vertices[0]), 0);
    EXPECT_EQ(std::memcmp(&vertices[8], &vertices[9], sizeof vertices[0]), 0);
    // Pairs for the points x = 3, 2, 1, 0, each half a unit to either side.
    const float xs[4] = {3.0f, 2.0f, 1.0f, 0.0f};
    const bool firstAbove = vertices[1].y > vertices[2].y;
    for (int k = 0; k < 4; ++k)
    {
        const LineRibbonVertex& a = vertices[size_t(1 + 2 * k)];
        const LineRibbonVertex& b = vertices[size_t(2 + 2 * k)];
        EXPECT_NEAR(a.x, xs[k], 1e-5f) << k;
        EXPECT_NEAR(b.x, xs[k], 1e-5f) << k;
        EXPECT_NEAR(std::fabs(a.y - b.y), 1.0f, 1e-5f) << k;
        EXPECT_NEAR(a.y + b.y, 0.0f, 1e-5f) << k;
        // The same side of the ribbon keeps the same v from one end to the other.
        EXPECT_EQ(a.v, 1.0f) << k;
        EXPECT_EQ(b.v, 0.0f) << k;
        EXPECT_EQ(a.y > b.y, firstAbove) << k;
    }
}

// Tiling gives u in units of length along the ribbon, stretching runs it from 0 to 1; white gradients without the
// particle's colour leave every vertex opaque white.
TEST_F(ParticleTrailTest, TextureModesAndWhiteGradients)
{
    for (const int32_t mode : {int32_t(TrailModule::kTextureTile), int32_t(TrailModule::kTextureStretch)})
    {
        ParticleSystem& system = TrailSystem(MakeDetachedSystem(), Vector3f(5.0f, 0.0f, 5.0f),
                                             {Vector3f(0.0f, 0.0f, 5.0f), Vector3f(2.0f, 0.0f, 5.0f)});
        system.GetTrailModule().textureMode = mode;
        system.GetStore().color[0] = 0x10203040u;
        ParticleTrailJobData record = IdentityRecord();
        record.inheritParticleColor = false;
        const std::vector<LineRibbonVertex> vertices = RunTrailJob(system, record);
        ASSERT_EQ(vertices.size(), 8u);
        const float scale = mode == TrailModule::kTextureTile ? 5.0f : 1.0f;
        const float us[3] = {0.0f, 0.6f * scale, scale};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(vertices[size_t(1 + 2 * k)].u, us[k], 1e-5f) << mode << " " << k;
        for (const LineRibbonVertex& vertex : vertices)
            EXPECT_EQ(vertex.color, ColorRGBA32(255, 255, 255, 255)) << mode;
    }
}

// A trail inheriting its particle's colour takes the render colour (through the colour modules) and its width the
// render size (through the size modules), not the stored ones.
TEST_F(ParticleTrailTest, TrailsTakeTheColourAndSizeModulesOfTheirParticle)
{
    ParticleSystem& system = TrailSystem(MakeDetachedSystem(), Vector3f(3.0f, 0.0f, 5.0f),
                                         {Vector3f(0.0f, 0.0f, 5.0f), Vector3f(1.0f, 0.0f, 5.0f)});
    system.GetStore().color[0] = ColorRGBA32(200, 100, 50, 255).GetUInt32();
    ColorModule& lifetime = system.GetColorModule();
    lifetime.enabled = true;
    lifetime.gradient.minMaxState = kMinMaxGradientConstantColor;
    lifetime.gradient.maxColor = ColorRGBA32(128, 255, 0, 255);
    SizeModule& size = system.GetSizeModule();
    size.enabled = true;
    size.curve.SetConstant(3.0f);
    const std::vector<LineRibbonVertex> vertices = RunTrailJob(system, IdentityRecord());
    ASSERT_EQ(vertices.size(), 8u);
    const ColorRGBA32 expected = ModulateColor(ColorRGBA32(200, 100, 50, 255), ColorRGBA32(128, 255, 0, 255));
    for (const LineRibbonVertex& vertex : vertices)
        EXPECT_EQ(vertex.color, expected);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(std::fabs(vertices[size_t(1 + 2 * k)].y - vertices[size_t(2 + 2 * k)].y), 3.0f, 1e-5f) << k;
    EXPECT_EQ(system.GetStore().sizeX[0], 1.0f);
}

// A dead particle of a local-space system whose trail is kept in world space starts its ribbon at its newest point,
// not where the emitter now puts it.
TEST_F(ParticleTrailTest, ADeadParticlesWorldTrailStartsAtItsNewestPoint)
{
    ParticleSystem& system = TrailSystem(MakeDetachedSystem(), Vector3f(0.0f, 0.0f, 0.0f),
                                         {Vector3f(0.0f, 0.0f, 5.0f), Vector3f(2.0f, 0.0f, 5.0f)});
    system.GetStore().age[0] = 150.0f;
    ParticleTrailJobData record = IdentityRecord();
    record.toWorld = true;
    record.emitterToWorld.SetTranslate(Vector3f(50.0f, 0.0f, 0.0f));
    const std::vector<LineRibbonVertex> vertices = RunTrailJob(system, record);
    ASSERT_EQ(vertices.size(), 8u);
    EXPECT_NEAR(vertices[1].x, 2.0f, 1e-5f);
    EXPECT_NEAR(vertices[3].x, 2.0f, 1e-5f);
    EXPECT_NEAR(vertices[5].x, 0.0f, 1e-5f);
}

// Room counted for more than the store now holds is filled with degenerate copies, and a trail that no longer fits
// is not written past the room.
TEST_F(ParticleTrailTest, TheJobWritesExactlyItsRoom)
{
    ParticleSystem& system =
        TrailSystem(MakeDetachedSystem(), Vector3f(1.0f, 0.0f, 5.0f), {Vector3f(0.0f, 0.0f, 5.0f)});
    for (const size_t room : {size_t(3), size_t(9)})
    {
        std::vector<LineRibbonVertex> vertices(room + 1);
        vertices[room].x = 123.0f;
        ParticleTrailJobList* list = AllocateParticleTrailJobList(1);
        list->header.items[0] = {vertices.data(), nullptr, uint32_t(room), 0, kParticleTrailVertexStride, 0};
        list->records[0] = IdentityRecord();
        list->records[0].shared = system.AcquireShared();
        ParticleTrailJob(list, 0);
        ReleaseParticleTrailJobs(list);
        EXPECT_EQ(vertices[room].x, 123.0f) << room;
        // Six vertices fit in nine: the last three repeat the sixth; none fit in three: they are zero.
        const LineRibbonVertex expected = room == 9 ? vertices[5] : LineRibbonVertex{};
        for (size_t v = room == 9 ? 6 : 0; v < room; ++v)
            EXPECT_EQ(std::memcmp(&vertices[v], &expected, sizeof expected), 0) << room << " " << v;
    }
    EXPECT_EQ(system.GetStore().GetReferenceCount(), 1);
}

// Two ribbons in one strip: a resting particle whose one point lies on it (no length, no direction) and a moving one
// with two points. 6 + 8 vertices, every value finite, and the joint between them degenerate.
TEST_F(ParticleTrailTest, AResting1PointTrailAndA2PointTrailShareOneStrip)
{
    ParticleSystem& system = MakeDetachedSystem();
    system.GetTrailModule().enabled = true;
    system.GetTrailModule().textureMode = TrailModule::kTextureTile;
    AddParticles(system, 2, 5.0f);
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    const Vector3f positions[2] = {Vector3f(1.0f, 1.0f, 5.0f), Vector3f(2.0f, 0.0f, 5.0f)};
    for (size_t i = 0; i < 2; ++i)
    {
        store.positionX[i] = positions[i].x;
        store.positionY[i] = positions[i].y;
        store.positionZ[i] = positions[i].z;
    }
    store.PushTrailPoint(0, positions[0]);
    store.PushTrailPoint(1, Vector3f(0.0f, 0.0f, 5.0f));
    store.PushTrailPoint(1, Vector3f(1.0f, 0.0f, 5.0f));
    const std::vector<LineRibbonVertex> vertices = RunTrailJob(system, IdentityRecord());
    ASSERT_EQ(vertices.size(), 14u);
    for (size_t v = 0; v < vertices.size(); ++v)
    {
        const LineRibbonVertex& vertex = vertices[v];
        for (const float value : {vertex.x, vertex.y, vertex.z, vertex.u, vertex.v})
            EXPECT_TRUE(std::isfinite(value)) << v;
    }
    // The resting ribbon: both points on the particle, u = 0, half a unit to either side.
    for (size_t v = 0; v < 6; ++v)
    {
        EXPECT_EQ(vertices[v].u, 0.0f) << v;
        EXPECT_NEAR(std::hypot(vertices[v].x - 1.0f, vertices[v].y - 1.0f), 0.5f, 1e-5f) << v;
    }
    EXPECT_EQ(std::memcmp(&vertices[4], &vertices[5], sizeof vertices[0]), 0);
    EXPECT_EQ(std::memcmp(&vertices[6], &vertices[7], sizeof vertices[0]), 0);
    // The moving ribbon tiles u over its 2 units.
    EXPECT_NEAR(vertices[7].u, 0.0f, 1e-6f);
    EXPECT_NEAR(vertices[13].u, 2.0f, 1e-5f);
}

// A fifth point on a ring of four doubles every ring and keeps every point; swap-removal then moves the last
// particle into the dead one's slot with its whole trail.
TEST_F(ParticleTrailTest, AFullRingDoublesKeepingEveryPointAndAMovedParticleKeepsItsTrail)
{
    ParticleSystem& system = MakeDetachedSystem();
    system.GetTrailModule().enabled = true;
    AddParticles(system, 3, 5.0f);
    system.EnsureArrays();
    ParticleStore& store = system.GetStore();
    ASSERT_EQ(store.trailMaxPositions, 4);
    store.PushTrailPoint(0, Vector3f(-1.0f, 0.0f, 0.0f), 0.5f);
    for (int k = 0; k < 3; ++k)
        store.PushTrailPoint(2, Vector3f(float(k), 0.0f, 0.0f), float(k));
    // Particle 2's ring wraps once its oldest goes, so that the copy has to unroll it.
    store.PopTrailPoint(2);
    for (int k = 3; k < 6; ++k)
        store.PushTrailPoint(2, Vector3f(float(k), 0.0f, 0.0f), float(k));
    ASSERT_EQ(store.trailMaxPositions, 8);
    ASSERT_EQ(store.trailCount[0], 1);
    EXPECT_EQ(store.TrailPoint(0, 0).value[0], -1.0f);
    EXPECT_EQ(store.TrailPoint(0, 0).value[3], 0.5f);
    store.age[1] = 200.0f;
    system.KillDeadParticles(0, nullptr, false);
    ASSERT_EQ(store.GetCount(), 2u);
    ASSERT_EQ(store.trailCount[1], 5);
    for (int k = 0; k < 5; ++k)
    {
        EXPECT_EQ(store.TrailPoint(1, k).value[0], float(k + 1)) << k;
        EXPECT_EQ(store.TrailPoint(1, k).value[3], float(k + 1)) << k;
    }
}

// The update records the particles' positions, the preparation schedules a strip of the counted vertices after the
// particles, and the trail material slot draws it.
TEST_F(ParticleTrailTest, TrailsAreRecordedPreparedAndDrawn)
{
    // What graphics start-up does: the trail format among the static ones.
    StaticVertexFormat::ResolveAll();
    ASSERT_NE(GetParticleTrailVertexFormat(), nullptr);
    EXPECT_EQ(GetParticleTrailVertexFormat()->GetChannels()[kVertexChannelTexCoord0].offset, 16);
    Camera& camera = MakeCamera();
    ParticleSystemRenderer& renderer = MakeRenderedSystem(1, "Trails");
    ParticleSystem& system = *renderer.FindParticleSystem();
    system.GetTrailModule().enabled = true;
    // Every step moves the particle further than this: a point each step.
    system.GetTrailModule().minVertexDistance = 0.001f;
    system.GetEmissionModule().enabled = false;
    system.GetPlayState().playState = kParticlePlaying;
    system.AddToRegistry();
    ParticleStore& store = system.GetStore();
    store.velocityX[0] = 1.0f;
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.1f);
    ASSERT_EQ(store.GetCount(), 1u);
    const int32_t points = store.trailCount[0];
    ASSERT_GE(points, 5) << "at least a point a frame";
    EXPECT_NEAR(store.TrailPoint(0, points - 1).value[0], store.positionX[0], 1e-5f)
        << "the newest is the latest position";
    Prepare({&renderer}, camera);
    const auto vertices = uint32_t(2 * points + 4);
    ASSERT_EQ(device.lists.size(), 2u);
    EXPECT_EQ(device.lists[1].topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(device.lists[1].items, (std::vector<ParticleJobDevice::Item>{{vertices, 0, 24}}));
    EXPECT_EQ(renderer.GetFrameCache().trailVertexCount, int32_t(vertices));
    EXPECT_EQ(store.GetReferenceCount(), 1);

    DrawNode(renderer, 1);
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].vertices.size(), size_t(vertices));
}
} // namespace

// The trail and mesh writers share one modulation: white keeps the other colour, black clears it, channels stay apart.
TEST(ParticleModulateColor, PackedAndChannelFormsAgree)
{
    struct Case
    {
        ColorRGBA32 x, y, expected;
    };
    const Case cases[] = {
        {ColorRGBA32(10, 128, 200, 255), ColorRGBA32(255, 255, 255, 255), ColorRGBA32(10, 128, 200, 255)},
        {ColorRGBA32(10, 128, 200, 255), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(0, 0, 0, 0)},
        {ColorRGBA32(255, 255, 255, 255), ColorRGBA32(127, 0, 255, 1), ColorRGBA32(127, 0, 255, 1)},
        {ColorRGBA32(200, 100, 50, 25), ColorRGBA32(128, 128, 128, 128), ColorRGBA32(100, 50, 25, 12)},
    };
    for (const Case& c : cases)
    {
        const ColorRGBA32 got = ModulateColor(c.x, c.y);
        EXPECT_EQ(c.expected.GetUInt32(), got.GetUInt32());
        EXPECT_EQ(got.GetUInt32(), ModulateColor(c.x.GetUInt32(), c.y.GetUInt32()));
    }
}
