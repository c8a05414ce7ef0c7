#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleTestVertex;
using particletests::ParticleWorldTest;
using particletests::ReadDefaultVertex;
using ParticleQuadModesTest = ParticleWorldTest;

constexpr float kQuarterPi = 0.78539816f;
constexpr float kDiagonal = 0.35355339f;

// The geometry job of one record over the system's particles, as the device runs it: the frame's camera terms,
// the render copies and the kernel of the record's mode. Returns the vertices.
std::vector<uint8_t> RunJob(ParticleSystem& system, ParticleGeometryJobData& record, int32_t mask)
{
    record.settings.layoutMask = mask;
    record.settings.vertexStride = static_cast<uint16_t>(GetParticleVertexStride(mask));
    const size_t count = system.GetStore().GetCount();
    std::vector<uint8_t> bytes(RoundUpToGroup(count) * 4 * record.settings.vertexStride);
    ParticleGeometryJobList* list = AllocateParticleGeometryJobList(1);
    list->header.items[0] = {
        bytes.data(), nullptr, uint32_t(4 * RoundUpToGroup(count)), 0, record.settings.vertexStride, 0};
    list->records[0] = record;
    list->records[0].shared = system.AcquireShared();
    ParticleSystemRenderer::GeometryJob(list, 0);
    ParticleSystemRenderer::ReleaseGeometryJobs(list);
    return bytes;
}

ParticleGeometryJobData UnlimitedRecord(uint16_t mode)
{
    ParticleGeometryJobData record;
    record.sizeOffsetMax = -1.0f;
    record.settings.renderMode = mode;
    return record;
}

ParticleSystem& OneParticle(ParticleSystem& system, const Vector3f& position, const Vector3f& velocity, float size)
{
    AddParticles(system, 1, 5.0f);
    ParticleStore& store = system.GetStore();
    store.positionX[0] = position.x;
    store.positionY[0] = position.y;
    store.positionZ[0] = position.z;
    store.velocityX[0] = velocity.x;
    store.velocityY[0] = velocity.y;
    store.velocityZ[0] = velocity.z;
    store.sizeX[0] = size;
    return system;
}

std::vector<Vector3f> Corners(const std::vector<uint8_t>& bytes)
{
    std::vector<Vector3f> corners;
    for (int c = 0; c < 4; ++c)
        corners.push_back(ReadDefaultVertex(bytes.data() + 36 * c).position);
    return corners;
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Modes 2 and 3 under cameras aligned with the world: the square on the diagonals at half the size, turned by
// the z rotation, moved by the pivot along the camera's axes.
TEST_F(ParticleQuadModesTest, PlaneAlignedQuadsLieOnTheirPlaneAtHalfTheSize)
{
    const Vector3f p(1.0f, 2.0f, 3.0f);
    const struct
    {
        const char* what;
        uint16_t mode;
        float rotation;
        Vector3f pivot;
        float size;
        Vector3f offsets[4];
    } cases[] = {
        {"horizontal, unrotated",
         kParticleRenderHorizontalBillboard,
         0.0f,
         Vector3f::zero,
         1.0f,
         {{-kDiagonal, 0.0f, kDiagonal},
          {kDiagonal, 0.0f, kDiagonal},
          {kDiagonal, 0.0f, -kDiagonal},
          {-kDiagonal, 0.0f, -kDiagonal}}},
        {"horizontal, an eighth turn: corners on the axes",
         kParticleRenderHorizontalBillboard,
         kQuarterPi,
         Vector3f::zero,
         1.0f,
         {{0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.5f}, {-0.5f, 0.0f, 0.0f}}},
        {"horizontal, pivot (0, 0, 1) with size 2: two units up the camera's y",
         kParticleRenderHorizontalBillboard,
         0.0f,
         Vector3f(0.0f, 0.0f, 1.0f),
         2.0f,
         {{-2.0f * kDiagonal, 2.0f, 2.0f * kDiagonal},
          {2.0f * kDiagonal, 2.0f, 2.0f * kDiagonal},
          {2.0f * kDiagonal, 2.0f, -2.0f * kDiagonal},
          {-2.0f * kDiagonal, 2.0f, -2.0f * kDiagonal}}},
        {"vertical, facing a camera that looks along z",
         kParticleRenderVerticalBillboard,
         0.0f,
         Vector3f::zero,
         1.0f,
         {{kDiagonal, kDiagonal, 0.0f},
          {-kDiagonal, kDiagonal, 0.0f},
          {-kDiagonal, -kDiagonal, 0.0f},
          {kDiagonal, -kDiagonal, 0.0f}}},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = OneParticle(MakeDetachedSystem(), p, Vector3f::zero, c.size);
        system.GetStore().rotationZ[0] = c.rotation;
        ParticleGeometryJobData record = UnlimitedRecord(c.mode);
        record.settings.pivot = c.pivot;
        const std::vector<uint8_t> bytes = RunJob(system, record, kParticleStreamsDefault);
        const std::vector<Vector3f> corners = Corners(bytes);
        for (int corner = 0; corner < 4; ++corner)
            ExpectNear(corners[size_t(corner)], p + c.offsets[corner], 2e-5f, c.what);
    }
    // The unrotated ground square: u grows towards +x, v towards +z.
    ParticleSystem& system = OneParticle(MakeDetachedSystem(), p, Vector3f::zero, 1.0f);
    ParticleGeometryJobData record = UnlimitedRecord(kParticleRenderHorizontalBillboard);
    const std::vector<uint8_t> bytes = RunJob(system, record, kParticleStreamsDefault);
    const ParticleTestVertex first = ReadDefaultVertex(bytes.data());
    const ParticleTestVertex second = ReadDefaultVertex(bytes.data() + 36);
    const ParticleTestVertex third = ReadDefaultVertex(bytes.data() + 72);
    EXPECT_LT(first.position.x, second.position.x);
    EXPECT_LT(first.u, second.u);
    EXPECT_GT(second.position.z, third.position.z);
    EXPECT_GT(second.v, third.v);
}

// A camera looking straight down has no horizontal side: the vertical quads collapse onto their up axis, without
// producing a non-finite value.
TEST_F(ParticleQuadModesTest, AVerticalQuadSeenFromStraightAboveCollapsesOntoALine)
{
    ParticleSystem& system = OneParticle(MakeDetachedSystem(), Vector3f(0.0f, 0.0f, 4.0f), Vector3f::zero, 1.0f);
    ParticleGeometryJobData record = UnlimitedRecord(kParticleRenderVerticalBillboard);
    // World z becomes the camera's y: the view axis is world -y.
    record.worldToCamera = Matrix4x4f(1.0f, 0.0f, 0.0f, 0.0f,  //
                                      0.0f, 0.0f, 1.0f, 0.0f,  //
                                      0.0f, -1.0f, 0.0f, 0.0f, //
                                      0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(record.worldToCamera.InvertAffine(record.cameraToWorld));
    const std::vector<uint8_t> bytes = RunJob(system, record, kParticleStreamsDefault);
    const std::vector<Vector3f> corners = Corners(bytes);
    for (const Vector3f& corner : corners)
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y) && std::isfinite(corner.z));
    const Vector3f area = Cross(corners[1] - corners[0], corners[2] - corners[0]);
    EXPECT_NEAR(Dot(area, area), 0.0f, 1e-10f);
    EXPECT_GT(Magnitude(corners[0] - corners[2]), 0.5f);
}

// Mode 1 under a camera at the origin looking along +z (camera space is world space): the head is the particle,
// the tail lies back along the velocity relative to the camera, the width lies across it in the image plane.
TEST_F(ParticleQuadModesTest, StretchedQuadsRunFromTheHeadBackAlongTheRelativeVelocity)
{
    const Vector3f p(0.0f, 0.0f, 5.0f);
    const struct
    {
        const char* what;
        Vector3f velocity;
        Vector3f cameraVelocity;
        float velocityScale;
        float lengthScale;
        float size;
        Vector3f pivot;
        Vector3f head;
        Vector3f tail;
        float tolerance;
    } cases[] = {
        // The fixed length comes from an estimate of the inverse speed: about 2 units whatever the speed.
        {"length scale 2, slow", Vector3f(3.0f, 0.0f, 0.0f), Vector3f::zero, 0.0f, 2.0f, 1.0f, Vector3f::zero, p,
         p - Vector3f(2.0f, 0.0f, 0.0f), 0.01f},
        {"length scale 2, fast", Vector3f(40.0f, 0.0f, 0.0f), Vector3f::zero, 0.0f, 2.0f, 1.0f, Vector3f::zero, p,
         p - Vector3f(2.0f, 0.0f, 0.0f), 0.01f},
        {"velocity scale 0.5 at 10 units per second adds 5", Vector3f(10.0f, 0.0f, 0.0f), Vector3f::zero, 0.5f, 2.0f,
         1.0f, Vector3f::zero, p, p - Vector3f(7.0f, 0.0f, 0.0f), 0.01f},
        {"at rest before a camera moving up: the tail points up", Vector3f::zero, Vector3f(0.0f, 4.0f, 0.0f), 0.0f,
         2.0f, 1.0f, Vector3f::zero, p, p + Vector3f(0.0f, 2.0f, 0.0f), 0.01f},
        {"below the threshold only the velocity term", Vector3f(0.001f, 0.0f, 0.0f), Vector3f::zero, 100.0f, 2.0f, 1.0f,
         Vector3f::zero, p, p - Vector3f(0.1f, 0.0f, 0.0f), 1e-5f},
        {"pivot (0, 1, 0) with size 2 moves it 2 forward", Vector3f(3.0f, 0.0f, 0.0f), Vector3f::zero, 0.0f, 2.0f, 2.0f,
         Vector3f(0.0f, 1.0f, 0.0f), p + Vector3f(2.0f, 0.0f, 0.0f), p - Vector3f(2.0f, 0.0f, 0.0f), 0.02f},
    };
    for (const auto& c : cases)
    {
        ParticleSystem& system = OneParticle(MakeDetachedSystem(), p, c.velocity, c.size);
        ParticleGeometryJobData record = UnlimitedRecord(kParticleRenderStretch);
        record.cameraVelocity = c.cameraVelocity;
        record.settings.cameraVelocityScale = 1.0f;
        record.settings.velocityScale = c.velocityScale;
        record.settings.lengthScale = c.lengthScale;
        record.settings.pivot = c.pivot;
        const std::vector<Vector3f> corners = Corners(RunJob(system, record, kParticleStreamsDefault));
        // Corners 0 and 3 hold the head, 1 and 2 the tail, half the size to either side.
        ExpectNear((corners[0] + corners[3]) * 0.5f, c.head, c.tolerance, c.what);
        ExpectNear((corners[1] + corners[2]) * 0.5f, c.tail, c.tolerance, c.what);
        EXPECT_NEAR(Magnitude(corners[0] - corners[3]), c.size, 1e-4f) << c.what;
        EXPECT_NEAR(Dot(corners[0] - corners[3], corners[1] - corners[0]), 0.0f, 1e-3f) << c.what;
    }
}

// No relative velocity leaves no direction for the width: the quad faces the camera at the particle's size, and no
// stream of any vertex is NaN.
TEST_F(ParticleQuadModesTest, AStretchedQuadWithoutRelativeMotionIsACameraFacingBillboard)
{
    const int32_t everyStream = (1 << kParticleStreamCount) - 1;
    for (const int32_t mask : {int32_t(kParticleStreamsDefault), everyStream})
    {
        ParticleSystem& system = OneParticle(MakeDetachedSystem(), Vector3f(1.0f, 2.0f, 5.0f), Vector3f::zero, 1.0f);
        ParticleGeometryJobData record = UnlimitedRecord(kParticleRenderStretch);
        record.settings.pivot = Vector3f(0.5f, 0.5f, 0.0f);
        const std::vector<uint8_t> bytes = RunJob(system, record, mask);
        // Only the first particle of the group of four is real; its vertices come first.
        const size_t stride = GetParticleVertexStride(mask);
        for (size_t offset = 0; offset + 4 <= 4 * stride; offset += 4)
        {
            float value = 0.0f;
            std::memcpy(&value, bytes.data() + offset, 4);
            if ((mask & kParticleStreamColor) != 0 && offset % stride == 24)
                continue;
            EXPECT_FALSE(std::isnan(value)) << "mask " << mask << " byte " << offset;
        }
        if (mask != kParticleStreamsDefault)
            continue;
        const std::vector<Vector3f> corners = Corners(bytes);
        ExpectNear(corners[0], Vector3f(0.5f, 2.5f, 5.0f), 1e-5f, "top left");
        ExpectNear(corners[2], Vector3f(1.5f, 1.5f, 5.0f), 1e-5f, "bottom right");
    }
}

// Stretches of no length or no side: no velocity or length term, a speed under the threshold with no velocity term,
// and a particle moving along its line of sight. Each is the camera-facing square of its size, with finite corners.
TEST_F(ParticleQuadModesTest, StretchesWithoutLengthOrSideAreCameraFacingSquares)
{
    struct Case
    {
        const char* name;
        float velocityScale;
        float lengthScale;
        Vector3f position;
        Vector3f velocity;
    };
    const Case cases[] = {
        {"no terms", 0.0f, 0.0f, Vector3f(1.0f, 2.0f, 5.0f), Vector3f(3.0f, 0.0f, 0.0f)},
        {"below the threshold", 0.0f, 2.0f, Vector3f(1.0f, 2.0f, 5.0f), Vector3f(0.001f, 0.0f, 0.0f)},
        {"along the line of sight", 1.0f, 2.0f, Vector3f(0.0f, 0.0f, 5.0f), Vector3f(0.0f, 0.0f, 4.0f)},
    };
    for (const Case& c : cases)
    {
        ParticleSystem& system = OneParticle(MakeDetachedSystem(), c.position, c.velocity, 1.0f);
        ParticleGeometryJobData record = UnlimitedRecord(kParticleRenderStretch);
        record.settings.velocityScale = c.velocityScale;
        record.settings.lengthScale = c.lengthScale;
        const std::vector<Vector3f> corners = Corners(RunJob(system, record, kParticleStreamsDefault));
        for (int k = 0; k < 4; ++k)
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_TRUE(std::isfinite(corners[size_t(k)][axis])) << c.name << " corner " << k;
        ExpectNear(corners[0], c.position + Vector3f(-0.5f, 0.5f, 0.0f), 1e-5f, c.name);
        ExpectNear(corners[2], c.position + Vector3f(0.5f, -0.5f, 0.0f), 1e-5f, c.name);
    }
}
} // namespace
