/*
 * Checks the particle quad kernels against corners worked out by hand and against each other, and
 * their sine and cosine against the standard library. The quad tests fill a particle store, set up
 * a geometry record and pass both to one helper, which runs the kernel with or without pivot and
 * returns the raw vertex bytes. Corners, normals and texture coordinates are read from those bytes
 * at fixed offsets, while two kernel paths that should agree are compared byte by byte or word by
 * word. The helper takes the record by reference, so its layout and flags last from one run to the
 * next and the order of runs matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleVertexGeneration.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleTestVertex;
using particletests::ParticleWorldTest;
using particletests::ReadDefaultVertex;
using ParticleVertexGenerationTest = ParticleWorldTest;

// The float nearest to a quarter turn, not an exact one: its cosine is a tiny number other than
// zero, so turned corners are compared with a tolerance.
constexpr float kHalfPi = 1.5707964f;

// The quads of a system's particles as the kernel writes them, in the layout `mask`; sizes without limits
// unless the record sets them.
std::vector<uint8_t> GenerateQuads(ParticleSystem& system, ParticleGeometryJobData& record, int32_t mask,
                                   const std::vector<float>& frames = {}, bool withPivot = true)
{
    // Paired with ReleaseShared at the end. The store below is a reference into this data, so
    // nothing may read it after the release.
    ParticleSharedData* shared = system.AcquireShared();
    const ParticleStore& store = shared->store;
    // Written into the caller's record because the kernel takes its layout from the settings; the
    // buffer size below uses the same mask, and the two must agree.
    record.settings.layoutMask = mask;
    ParticleRenderBuffers buffers;
    buffers.Allocate(store.GetCount(), !frames.empty(), store.hasSize3D, false);
    ParticleSystem::ComputeRenderColorsAndSizes(*shared, buffers);
    // Runs over the given list, not over the particles, so a test that passes frames gives one for
    // each particle. With an empty list the frame buffer was not asked for and nothing is written.
    for (size_t i = 0; i < frames.size(); ++i)
        buffers.frames[i] = frames[i];
    // The kernels write whole groups of four particles, so the buffer is sized for the rounded
    // count: five particles in the 36-byte layout need 8 * 4 * 36 = 1152 bytes, not 720.
    std::vector<uint8_t> bytes(RoundUpToGroup(store.GetCount()) * 4 * GetParticleVertexStride(mask));
    if (withPivot)
        GenerateParticleQuads(bytes.data(), record, record.settings, *shared, buffers);
    else
        GenerateParticleQuadsNoPivot(bytes.data(), record, record.settings, *shared, buffers);
    // The returned bytes are the vector's own, so the render buffers and the shared data can both
    // go before the return.
    buffers.Free();
    ParticleSystem::ReleaseShared(shared);
    return bytes;
}

// A record whose negative upper size offset takes the upper limit away, so that a particle of size
// 2 gives a quad 2 wide. Tests of the limits set offsets and slopes on top of it.
ParticleGeometryJobData UnlimitedRecord()
{
    ParticleGeometryJobData record;
    record.sizeOffsetMax = -1.0f;
    return record;
}

// Compares each component on its own and names the case on failure, since table-driven tests call
// it from one place. The tolerance of 1e-5 leaves room for the kernels' sine and cosine, which may
// be off by 2e-6.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Covers a little over three turns in each direction, so negative angles and the folding onto a
// quarter turn are both exercised. The step of 0.037 does not divide a quarter turn evenly, so the
// samples fall at different places in each quarter.
TEST(ParticleFastSinCos, FollowsTheLibraryAcrossTurns)
{
    for (float r = -20.0f; r <= 20.0f; r += 0.037f)
    {
        float sine = 0.0f;
        float cosine = 0.0f;
        ParticleFastSinCos(r, sine, cosine);
        EXPECT_NEAR(sine, std::sin(r), 2e-6f) << r;
        EXPECT_NEAR(cosine, std::cos(r), 2e-6f) << r;
    }
}

// Corners top-left, top-right, bottom-right, bottom-left for known cameras, rotations, scales and pivots.
TEST_F(ParticleVertexGenerationTest, BillboardCornersMatchHandComputedPositions)
{
    // A camera at the origin looking along +z: its right is +x, its up +y, its z axis points back at it.
    const Matrix4x4f cameraToWorld(1.0f, 0.0f, 0.0f, 0.0f,  //
                                   0.0f, 1.0f, 0.0f, 0.0f,  //
                                   0.0f, 0.0f, -1.0f, 0.0f, //
                                   0.0f, 0.0f, 0.0f, 1.0f);
    // Every case puts its particle at (1, 2, 3). In the first one, half the size of 1 goes left
    // and up from there, which gives the top-left corner (0.5, 2.5, 3).
    const struct
    {
        const char* what;
        int32_t alignment;
        // In radians; a positive angle turns the quad clockwise when x points right and y up. In
        // the View case the top-left offset (-0.5, 0.5) plus the pivot (0.5, 0) is (0, 0.5), which
        // turns to (0.5, 0) and lands at (1.5, 2, 3).
        float rotation;
        // In multiples of the particle's size: a pivot of (1, 0, 0) with size 2 moves the centre
        // from x = 1 to x = 3, so the quad spans 2 to 4. The third component moves it along the
        // normal, from z = 3 to z = 5 for size 2.
        Vector3f pivot;
        // The second component does not show in the corners: a scale of (2, 3, 4) makes the quad
        // of size 1 two wide and four high.
        Vector3f scale;
        float size;
        Vector3f corners[4];
    } cases[] = {
        {"world, unrotated",
         kParticleAlignWorld,
         0.0f,
         Vector3f::zero,
         Vector3f::one,
         1.0f,
         {{0.5f, 2.5f, 3.0f}, {1.5f, 2.5f, 3.0f}, {1.5f, 1.5f, 3.0f}, {0.5f, 1.5f, 3.0f}}},
        {"view, a quarter turn, pivot half a size to the right",
         kParticleAlignView,
         kHalfPi,
         Vector3f(0.5f, 0.0f, 0.0f),
         Vector3f::one,
         1.0f,
         {{1.5f, 2.0f, 3.0f}, {1.5f, 1.0f, 3.0f}, {0.5f, 1.0f, 3.0f}, {0.5f, 2.0f, 3.0f}}},
        {"world, emitter scale (2, 3, 4): y grows by the scale's z",
         kParticleAlignWorld,
         0.0f,
         Vector3f::zero,
         Vector3f(2.0f, 3.0f, 4.0f),
         1.0f,
         {{0.0f, 4.0f, 3.0f}, {2.0f, 4.0f, 3.0f}, {2.0f, 0.0f, 3.0f}, {0.0f, 0.0f, 3.0f}}},
        {"world, pivot along the normal by the size",
         kParticleAlignWorld,
         0.0f,
         Vector3f(0.0f, 0.0f, 1.0f),
         Vector3f::one,
         2.0f,
         {{0.0f, 3.0f, 5.0f}, {2.0f, 3.0f, 5.0f}, {2.0f, 1.0f, 5.0f}, {0.0f, 1.0f, 5.0f}}},
        {"world, pivot (1, 0, 0) with size 2",
         kParticleAlignWorld,
         0.0f,
         Vector3f(1.0f, 0.0f, 0.0f),
         Vector3f::one,
         2.0f,
         {{2.0f, 3.0f, 3.0f}, {4.0f, 3.0f, 3.0f}, {4.0f, 1.0f, 3.0f}, {2.0f, 1.0f, 3.0f}}},
    };
    for (const auto& c : cases)
    {
        // Each case starts from an empty system, so no particle or setting carries over from the
        // case before.
        ParticleSystem& system = MakeDetachedSystem();
        AddParticles(system, 1, 5.0f);
        ParticleStore& store = system.GetStore();
        store.positionX[0] = 1.0f;
        store.positionY[0] = 2.0f;
        store.positionZ[0] = 3.0f;
        store.sizeX[0] = c.size;
        store.rotationZ[0] = c.rotation;
        ParticleGeometryJobData record = UnlimitedRecord();
        record.cameraToWorld = cameraToWorld;
        record.particleScale = c.scale;
        record.settings.renderAlignment = c.alignment;
        record.settings.pivot = c.pivot;
        // The default layout takes 36 bytes a vertex, with the texture coordinates in the last
        // eight; the offsets below rely on that.
        const std::vector<uint8_t> bytes = GenerateQuads(system, record, kParticleStreamsDefault);
        for (int corner = 0; corner < 4; ++corner)
            ExpectNear(ReadDefaultVertex(bytes.data() + 36 * corner).position, c.corners[corner], c.what);
        // The default texture corners: u grows to the right, v upwards.
        const ParticleTestVertex topLeft = ReadDefaultVertex(bytes.data());
        EXPECT_EQ(topLeft.u, 0.0f) << c.what;
        EXPECT_EQ(topLeft.v, 1.0f) << c.what;
        EXPECT_EQ(topLeft.color, 0xFFFFFFFFu) << c.what;
    }
}

// The other bases: Local follows the emitter, an unknown alignment takes the view, Facing turns each quad
// towards the camera with its fall-backs, the kernels without pivot keep it only in Facing, and the Euler
// kernels turn the basis per particle or once for a shared rotation.
TEST_F(ParticleVertexGenerationTest, EveryAlignmentAndKernelPlacesTheQuadOnItsBasis)
{
    // A quarter turn about z: x goes to +y and y to -x.
    const Matrix4x4f quarterTurn(0.0f, -1.0f, 0.0f, 0.0f, //
                                 1.0f, 0.0f, 0.0f, 0.0f,  //
                                 0.0f, 0.0f, 1.0f, 0.0f,  //
                                 0.0f, 0.0f, 0.0f, 1.0f);
    // In the Local case x turns to +y and y to -x, so the top-left offset (-0.5, 0.5) becomes
    // (-0.5, -0.5) and the corner of the particle at (1, 2, 3) lands at (0.5, 1.5, 3).
    const struct
    {
        const char* what;
        int32_t alignment;
        bool turnedCamera;
        // Chooses the kernel, not the pivot's value: two cases pass a pivot of (1, 0, 0) to the
        // kernel without pivot, and it moves the Facing quad by 1 but not the World quad.
        bool withPivot;
        // Gives the particles an angle about x as well. The quarter turn carries the quad's up
        // direction to -z, so the top-left corner of the particle at (1, 2, 3) comes to (0.5, 2,
        // 2.5).
        bool rotation3D;
        bool sharedRotation;
        // Two Facing cases use positions where the direction to the camera gives no basis by
        // itself: at the camera it has no length, and straight above it is parallel to the up
        // axis. The expected corners show the fixed axes taken instead.
        Vector3f position;
        Vector3f pivot;
        Vector3f corners[4];
    } cases[] = {
        {"local: the emitter's turned axes",
         kParticleAlignLocal,
         false,
         true,
         false,
         false,
         Vector3f(1.0f, 2.0f, 3.0f),
         Vector3f::zero,
         {{0.5f, 1.5f, 3.0f}, {0.5f, 2.5f, 3.0f}, {1.5f, 2.5f, 3.0f}, {1.5f, 1.5f, 3.0f}}},
        {"an unknown alignment takes the view's axes",
         7,
         true,
         true,
         false,
         false,
         Vector3f(1.0f, 2.0f, 3.0f),
         Vector3f::zero,
         {{0.5f, 1.5f, 3.0f}, {0.5f, 2.5f, 3.0f}, {1.5f, 2.5f, 3.0f}, {1.5f, 1.5f, 3.0f}}},
        {"facing, the particle at the camera: normal +z",
         kParticleAlignFacing,
         false,
         true,
         false,
         false,
         Vector3f::zero,
         Vector3f::zero,
         {{-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}}},
        {"facing, straight above the camera: right is +x",
         kParticleAlignFacing,
         false,
         true,
         false,
         false,
         Vector3f(0.0f, 5.0f, 0.0f),
         Vector3f::zero,
         {{-0.5f, 5.0f, -0.5f}, {0.5f, 5.0f, -0.5f}, {0.5f, 5.0f, 0.5f}, {-0.5f, 5.0f, 0.5f}}},
        {"without pivot, facing still shifts by the pivot",
         kParticleAlignFacing,
         false,
         false,
         false,
         false,
         Vector3f::zero,
         Vector3f(1.0f, 0.0f, 0.0f),
         {{0.5f, 0.5f, 0.0f}, {1.5f, 0.5f, 0.0f}, {1.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}}},
        {"without pivot, world leaves the pivot out",
         kParticleAlignWorld,
         false,
         false,
         false,
         false,
         Vector3f(1.0f, 2.0f, 3.0f),
         Vector3f(1.0f, 0.0f, 0.0f),
         {{0.5f, 2.5f, 3.0f}, {1.5f, 2.5f, 3.0f}, {1.5f, 1.5f, 3.0f}, {0.5f, 1.5f, 3.0f}}},
        {"Euler angles: a quarter turn about x lays the quad flat",
         kParticleAlignWorld,
         false,
         true,
         true,
         false,
         Vector3f(1.0f, 2.0f, 3.0f),
         Vector3f::zero,
         {{0.5f, 2.0f, 2.5f}, {1.5f, 2.0f, 2.5f}, {1.5f, 2.0f, 3.5f}, {0.5f, 2.0f, 3.5f}}},
        {"Euler angles shared by every particle",
         kParticleAlignWorld,
         false,
         false,
         true,
         true,
         Vector3f(1.0f, 2.0f, 3.0f),
         Vector3f::zero,
         {{0.5f, 2.0f, 2.5f}, {1.5f, 2.0f, 2.5f}, {1.5f, 2.0f, 3.5f}, {0.5f, 2.0f, 3.5f}}},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = MakeDetachedSystem();
        // Two particles with the same values, so that a basis found once is also checked on a
        // particle after the first.
        AddParticles(system, 2, 5.0f);
        ParticleStore& store = system.GetStore();
        // Has to come before the loop that writes rotationX; cases with a single angle never touch
        // that array.
        if (c.rotation3D)
            store.EnsureRotation3D();
        for (size_t i = 0; i < 2; ++i)
        {
            store.positionX[i] = c.position.x;
            store.positionY[i] = c.position.y;
            store.positionZ[i] = c.position.z;
            store.sizeX[i] = 1.0f;
            store.rotationZ[i] = 0.0f;
            if (c.rotation3D)
                store.rotationX[i] = kHalfPi;
        }
        ParticleGeometryJobData record = UnlimitedRecord();
        // The emitter is turned in every case, so the World cases also show that its rotation does
        // not reach them: their quads stay on the world axes.
        record.emitterWorldRotation = quarterTurn;
        if (c.turnedCamera)
            record.cameraToWorld = quarterTurn;
        // The flag promises that all particles have the same rotation, which the loop above has
        // made true; with differing angles a basis computed once would be wrong for some of them.
        if (c.sharedRotation)
            record.flags |= kParticleFlagUniformRotation;
        record.settings.renderAlignment = c.alignment;
        record.settings.pivot = c.pivot;
        const std::vector<uint8_t> bytes = GenerateQuads(system, record, kParticleStreamsDefault, {}, c.withPivot);
        for (size_t particle = 0; particle < 2; ++particle)
            for (int corner = 0; corner < 4; ++corner)
                ExpectNear(ReadDefaultVertex(bytes.data() + 36 * (4 * particle + corner)).position, c.corners[corner],
                           c.what);
    }
}

// One particle for each outcome: 0 is at the end of its life, 1 lies where the lower limit is
// negative, 2 is an ordinary live one and 3 has no size. The pivot still shifts the first two by
// half their size of 1, to x = 0.5, although their quads collapse; particle 3 is not shifted, as
// half of 0 is 0.
TEST_F(ParticleVertexGenerationTest, ParticlesAtTheEndOfTheirLifeAndBelowANegativeLimitCollapse)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 4, 5.0f);
    ParticleStore& store = system.GetStore();
    store.age[0] = 100.0f;
    store.positionZ[1] = 4.0f;
    // A particle of no size has no corners to scale: they sit at its pivot point rather than at NaN.
    store.sizeX[3] = 0.0f;
    store.positionY[3] = 1.0f;
    ParticleGeometryJobData record = UnlimitedRecord();
    record.settings.renderAlignment = kParticleAlignWorld;
    record.settings.pivot = Vector3f(0.5f, 0.0f, 0.0f);
    // A lower limit that turns negative beyond depth 2 (the depth is the particle's z here).
    record.depthRow = Vector4f(0.0f, 0.0f, -1.0f, 2.0f);
    // The depth row gives 2 - z, and the lower limit is half of that. Particle 1 at z = 4 gets -1
    // and collapses, while particle 2 at z = 0 gets 1, which is just its size, and stays whole.
    record.sizeOffsetMin = 0.0f;
    record.sizeSlopeMin = 0.5f;
    const int32_t mask = kParticleStreamsDefault | kParticleStreamSize;
    const uint32_t stride = GetParticleVertexStride(mask);
    const std::vector<uint8_t> bytes = GenerateQuads(system, record, mask);
    const auto position = [&bytes, stride](int particle, int corner)
    { return ReadDefaultVertex(bytes.data() + stride * (4 * particle + corner)).position; };
    for (int corner = 0; corner < 4; ++corner)
    {
        ExpectNear(position(0, corner), Vector3f(0.5f, 0.0f, 0.0f), "a dead particle sits at its pivot point");
        ExpectNear(position(1, corner), Vector3f(0.5f, 0.0f, 4.0f), "a negative lower limit");
        ExpectNear(position(3, corner), Vector3f(0.0f, 1.0f, 0.0f), "a particle of size 0");
    }
    float size[3] = {1.0f, 1.0f, 1.0f};
    // The size stream follows the 36 bytes of the default streams. This reads it from the first
    // vertex, which belongs to the dead particle: its written size must be zero too, not only its
    // corners.
    std::memcpy(size, bytes.data() + 36, sizeof size);
    EXPECT_EQ(size[0], 0.0f);
    EXPECT_EQ(size[1], 0.0f);
    EXPECT_EQ(size[2], 0.0f);
    // The live particle in front keeps its full size.
    ExpectNear(position(2, 1) - position(2, 0), Vector3f(1.0f, 0.0f, 0.0f), "a live particle");
}

// Default-layout billboards are written four at a time; a flip that never flips keeps them on the
// particle-by-particle kernel, which must write the same bytes.
TEST_F(ParticleVertexGenerationTest, FourParticlesAtATimeWriteWhatOneAtATimeWrites)
{
    ParticleSystem& system = MakeDetachedSystem();
    // Seven particles make one full group and one of three, so the end of the lanes is covered as
    // well.
    AddParticles(system, 7, 5.0f);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < 7; ++i)
    {
        store.positionX[i] = 0.7f * float(i) - 2.0f;
        store.positionY[i] = 0.3f * float(i * i) - 1.0f;
        store.positionZ[i] = 0.9f * float(i);
        store.sizeX[i] = 0.25f + 0.5f * float(i);
        // Gives every particle its own colour with four different bytes, so a mixed-up lane or
        // byte order shows: particle 6 gets 0x070E151C.
        store.color[i] = 0x01020304u * uint32_t(i + 1);
    }
    // The dead particle and the one without size share the last group with a live one, so lanes
    // with different outcomes have to be handled side by side.
    store.age[5] = 100.0f;
    store.sizeX[6] = 0.0f;
    const struct
    {
        bool pivot;
        bool uniform;
        const char* what;
    } cases[] = {{false, false, "own rotations"},
                 {true, false, "own rotations with a pivot"},
                 {false, true, "one shared rotation"},
                 {true, true, "one shared rotation with a pivot"}};
    for (const auto& c : cases)
    {
        for (size_t i = 0; i < 7; ++i)
            store.rotationZ[i] = c.uniform ? 0.4f : 1.3f * float(i) - 3.0f;
        // Built anew for each case because the flags set below are only ever added; a flip flag
        // left from the previous case would put both runs on the same kernel.
        ParticleGeometryJobData record = UnlimitedRecord();
        record.normalSpread = 0.70710677f;
        record.normalBase = Vector3f(0.1f, 0.2f, 0.3f);
        record.settings.pivot = c.pivot ? Vector3f(0.3f, -0.2f, 0.1f) : Vector3f::zero;
        if (c.uniform)
            record.flags |= kParticleFlagUniformRotation;
        // Limits that bite on the near and the far particles.
        record.depthRow = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
        record.sizeSlopeMin = 0.2f;
        record.sizeSlopeMax = 0.6f;
        const std::vector<uint8_t> lanes = GenerateQuads(system, record, kParticleStreamsDefault, {}, c.pivot);
        // Has to come after the first run. The flag alone moves the work to the
        // particle-by-particle kernel, while the flip values stay at their defaults and the image
        // is not turned.
        record.flags |= kParticleFlagFlip;
        const std::vector<uint8_t> single = GenerateQuads(system, record, kParticleStreamsDefault, {}, c.pivot);
        // The buffer has room for eight quads, 1152 bytes, but only the 1008 bytes of the seven
        // particles are compared; the last quad fills up the group and belongs to no particle.
        const size_t written = 7 * 4 * 36;
        EXPECT_TRUE(std::equal(lanes.begin(), lanes.begin() + written, single.begin())) << c.what;
    }
}

// Many random particles, a count that leaves a partial last group, and sizes and rotations at their edges
// (zero, negative, NaN, infinite, many turns): the lanes still write the particle-by-particle kernel's bytes.
TEST_F(ParticleVertexGenerationTest, FourParticlesAtATimeMatchOneAtATimeOverRandomAndEdgeValues)
{
    const float kInf = std::numeric_limits<float>::infinity();
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float edgeSizes[] = {0.0f, -1.0f, kNaN, kInf, 1e-30f, 1e30f};
    const float edgeRotations[] = {0.0f, -kHalfPi, 1000.0f, -12345.678f, kNaN};
    // The small counts leave a single group with one, two or three particles; 998 is 249 full
    // groups and two more.
    for (const size_t count : {size_t(1), size_t(2), size_t(3), size_t(998)})
    {
        ParticleSystem& system = MakeDetachedSystem();
        AddParticles(system, count, 5.0f);
        ParticleStore& store = system.GetStore();
        ASSERT_EQ(store.GetCount(), count);
        // Seeded with the count, so that a failure comes back with the same values on the next
        // run.
        std::mt19937 random(static_cast<uint32_t>(count));
        std::uniform_real_distribution<float> spread(-20.0f, 20.0f);
        for (size_t i = 0; i < count; ++i)
        {
            store.positionX[i] = spread(random);
            store.positionY[i] = spread(random);
            store.positionZ[i] = spread(random);
            // Every seventh particle from index 3 takes the next edge size in turn: 3 gets 0, 10
            // gets -1, 17 gets NaN. As 7 and 4 share no factor, the edge sizes move through all
            // four lanes.
            store.sizeX[i] = i % 7 == 3 ? edgeSizes[(i / 7) % std::size(edgeSizes)] : std::abs(spread(random)) * 0.1f;
            // The edge angles come every fifth particle from index 2, out of step with the sizes,
            // so some particles get both: index 17 has a NaN size and a rotation of -12345.678.
            // Ordinary angles reach 200 radians, about 32 turns.
            store.rotationZ[i] =
                i % 5 == 2 ? edgeRotations[(i / 5) % std::size(edgeRotations)] : spread(random) * 10.0f;
            // Every eleventh particle is dead; the others get an age of at most 80, short of the
            // 100 that ends a life.
            store.age[i] = i % 11 == 0 ? 100.0f : std::abs(spread(random)) * 4.0f;
            store.color[i] = static_cast<uint32_t>(random());
        }
        for (const bool pivot : {false, true})
        {
            // A new record for each pass, so the flip flag of the pass without pivot does not
            // reach the lanes of the pass with one.
            ParticleGeometryJobData record = UnlimitedRecord();
            record.normalSpread = 0.3f;
            record.normalBase = Vector3f(-0.4f, 0.2f, 0.9f);
            record.axisX = Vector3f(-0.8f, 0.0f, 0.6f);
            record.axisY = Vector3f(0.0f, 1.0f, 0.0f);
            record.settings.pivot = pivot ? Vector3f(0.5f, 0.25f, -0.75f) : Vector3f::zero;
            record.depthRow = Vector4f(0.1f, -0.2f, 0.97f, 3.0f);
            // With the depth row above, a particle at (0, 0, -20) has a depth of -16.4 and so a
            // lower limit of 0.02 - 0.164 = -0.144. The random positions therefore also reach the
            // collapse below a negative limit.
            record.sizeSlopeMin = 0.01f;
            record.sizeSlopeMax = 0.05f;
            record.sizeOffsetMin = 0.02f;
            record.sizeOffsetMax = 1.5f;
            const std::vector<uint8_t> lanes = GenerateQuads(system, record, kParticleStreamsDefault, {}, pivot);
            record.flags |= kParticleFlagFlip;
            const std::vector<uint8_t> single = GenerateQuads(system, record, kParticleStreamsDefault, {}, pivot);
            // Word by word: the same bits, or a NaN on both sides (its sign may differ).
            size_t firstDifference = count * 4 * 9;
            for (size_t w = 0; w < count * 4 * 9 && firstDifference == count * 4 * 9; ++w)
            {
                float x;
                float y;
                std::memcpy(&x, &lanes[4 * w], 4);
                std::memcpy(&y, &single[4 * w], 4);
                // Comparing bits rather than values makes +0 and -0 count as different; the NaN
                // test is needed because two NaNs may have different bits.
                if (std::memcmp(&x, &y, 4) != 0 && !(std::isnan(x) && std::isnan(y)))
                    firstDifference = w;
            }
            EXPECT_EQ(firstDifference, count * 4 * 9) << count << " particles, pivot " << pivot
                                                      << ": first difference in particle " << firstDifference / (4 * 9);
        }
    }
}

// The UV and UV2 rectangles of frames of a 2 × 2 sheet, and the corner order both flips give.
TEST_F(ParticleVertexGenerationTest, SheetFramesPickTheirTileAndBothFlipsTurnTheImageHalfATurn)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 3, 5.0f);
    ParticleGeometryJobData record = UnlimitedRecord();
    // The tile counts packed here have to agree with the total of 4 and the reciprocals of 0.5 set
    // below, since all of them describe the same sheet.
    record.flags =
        2u | (2u << kParticleFlagTilesYShift) | (3u << kParticleFlagUVChannelShift) | kParticleFlagSheetFrames;
    record.sheetTileCount = 4.0f;
    record.invTilesX = 0.5f;
    record.invTilesY = 0.5f;
    const int32_t mask = kParticleStreamsDefault | kParticleStreamUV2;
    const uint32_t stride = GetParticleVertexStride(mask);
    // A frame times the 4 tiles gives the tile and the blend: 0.5 gives 2, 0.5625 gives 2.25 and
    // 0.875 gives 3.5. All of these are exact in binary, so the results can be compared for
    // equality.
    const std::vector<uint8_t> bytes = GenerateQuads(system, record, mask, {0.5f, 0.5625f, 0.875f});
    // Reads floats at a byte offset within one vertex: 28 is the first texture coordinate pair, 36
    // the four floats of the second stream.
    const auto uv = [&bytes, stride](int particle, int corner, int offset, int count)
    {
        std::vector<float> values(static_cast<size_t>(count));
        std::memcpy(values.data(), bytes.data() + stride * (4 * particle + corner) + offset, sizeof(float) * count);
        return values;
    };
    // Frame 0.5 of 4 tiles is tile 2: the bottom-left one.
    EXPECT_EQ(uv(0, 0, 28, 2), (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(uv(0, 2, 28, 2), (std::vector<float>{0.5f, 0.0f}));
    // Frame 0.5625 is a quarter of the way to tile 3, the bottom-right one.
    EXPECT_EQ(uv(1, 0, 28, 2), (std::vector<float>{0.0f, 0.5f}));
    // The second stream holds the corner in the following tile, then the blend, then the frame in
    // tiles: tile 3 has its top-left at (0.5, 0.5), and 2.25 is a quarter past tile 2.
    EXPECT_EQ(uv(1, 0, 36, 4), (std::vector<float>{0.5f, 0.5f, 0.25f, 2.25f}));
    EXPECT_EQ(uv(1, 2, 36, 4), (std::vector<float>{1.0f, 0.0f, 0.25f, 2.25f}));
    // Frame 0.875 blends towards a fifth tile below the sheet.
    EXPECT_EQ(uv(2, 3, 36, 4), (std::vector<float>{0.0f, -0.5f, 0.5f, 3.5f}));

    // Both flips: corner c shows table entry c XOR 2.
    ParticleGeometryJobData flipped = UnlimitedRecord();
    flipped.flags |= kParticleFlagFlip;
    // The flag only turns flipping on; values of 1 make every particle flip in that direction.
    flipped.flipU = 1.0f;
    flipped.flipV = 1.0f;
    const std::vector<uint8_t> turned = GenerateQuads(system, flipped, kParticleStreamsDefault);
    // Corner 0 shows entry 2, the bottom-right (1, 0), and corner 1 shows entry 3, the bottom-left
    // (0, 0).
    const float expected[4][2] = {{1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    for (int corner = 0; corner < 4; ++corner)
    {
        const ParticleTestVertex vertex = ReadDefaultVertex(turned.data() + 36 * corner);
        EXPECT_EQ(vertex.u, expected[corner][0]) << corner;
        EXPECT_EQ(vertex.v, expected[corner][1]) << corner;
    }
}

TEST_F(ParticleVertexGenerationTest, FiveParticlesWriteTwoWholeGroupsAndNormalsSpreadFromTheCentre)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 5, 5.0f);
    ParticleGeometryJobData record = UnlimitedRecord();
    record.settings.renderAlignment = kParticleAlignWorld;
    // About one over the square root of two. The unit direction to the top-left corner is (-0.707,
    // 0.707), so the spread gives (-0.5, 0.5), and with a base of zero nothing else enters the
    // normal.
    record.normalSpread = 0.70710677f;
    record.normalBase = Vector3f::zero;
    // Per particle, and from the directions found once for particles sharing one rotation.
    for (const bool shared : {false, true})
    {
        // The pass without the flag has to come first, as the flag stays on the record. The
        // particles all keep the rotation they were added with, as the flag requires.
        if (shared)
            record.flags |= kParticleFlagUniformRotation;
        const std::vector<uint8_t> bytes = GenerateQuads(system, record, kParticleStreamsDefault, {}, false);
        EXPECT_EQ(bytes.size(), 8u * 4u * 36u);
        const ParticleTestVertex topLeft = ReadDefaultVertex(bytes.data());
        const ParticleTestVertex bottomRight = ReadDefaultVertex(bytes.data() + 2 * 36);
        ExpectNear(topLeft.normal, Vector3f(-0.5f, 0.5f, 0.0f),
                   shared ? "shared: corner 0" : "corner 0 leans up and left");
        ExpectNear(bottomRight.normal, Vector3f(0.5f, -0.5f, 0.0f),
                   shared ? "shared: corner 2" : "corner 2 the other way");
    }
}
// The default layout has a writer of its own: its bytes are the general writer's for the same streams.
TEST_F(ParticleVertexGenerationTest, TheDefaultLayoutsWriterMatchesTheGeneralWriter)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 6, 5.0f);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        store.positionX[i] = 0.5f * float(i);
        store.rotationZ[i] = 0.7f * float(i);
        store.color[i] = 0x01020304u * uint32_t(i + 1);
    }
    ParticleGeometryJobData record = UnlimitedRecord();
    record.normalSpread = 0.5f;
    record.normalBase = Vector3f(0.0f, 0.0f, -0.25f);
    const std::vector<uint8_t> fast = GenerateQuads(system, record, kParticleStreamsDefault);
    // Asking for one more stream leaves the default layout and so selects the general writer. The
    // centre goes after the default streams, which keeps the first 36 bytes of each vertex
    // comparable.
    const int32_t withCentre = kParticleStreamsDefault | kParticleStreamCenter;
    const uint32_t stride = GetParticleVertexStride(withCentre);
    const std::vector<uint8_t> general = GenerateQuads(system, record, withCentre);
    // Stops the test if the vertex counts differ, because the loop below indexes both buffers with
    // one counter. It covers all 32 vertices, including the two quads that fill up the second
    // group.
    ASSERT_EQ(fast.size() / 36, general.size() / stride);
    for (size_t v = 0; v < fast.size() / 36; ++v)
        EXPECT_EQ(std::memcmp(fast.data() + 36 * v, general.data() + stride * v, 36), 0) << "vertex " << v;
}
} // namespace
