/*
 * Checks the drawing order that SortParticles gives, the quad index list that GeometryJob writes,
 * and how render copies and references relate to the particle store. The sort tests write depths
 * or ages straight into a detached system's store and read the result back through one helper.
 * That helper keeps the padding entries, so each expected list has a multiple of four elements.
 * The remaining tests walk the job side by hand in its required order: allocate, run, then release
 * or free.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;
using ParticleGeometryJobTest = ParticleWorldTest;

// A camera at the world origin looking along +z: camera space looks down its -z.
const Matrix4x4f kLookAlongZ(1.0f, 0.0f, 0.0f, 0.0f,  //
                             0.0f, 1.0f, 0.0f, 0.0f,  //
                             0.0f, 0.0f, -1.0f, 0.0f, //
                             0.0f, 0.0f, 0.0f, 1.0f);

// Returns the order as particle indices, padding included. The output array needs room for the
// count rounded up to four, since SortParticles fills whole groups.
std::vector<uint32_t> SortedIndices(const ParticleStore& store, uint16_t mode, const Matrix4x4f& toCamera = kLookAlongZ)
{
    std::vector<ParticleSortEntry> order(RoundUpToGroup(store.GetCount()));
    Matrix4x4f fromCamera;
    EXPECT_TRUE(toCamera.InvertAffine(fromCamera));
    ParticleSystemRenderer::SortParticles(toCamera, fromCamera, store, mode, order.data());
    std::vector<uint32_t> indices;
    for (const ParticleSortEntry& entry : order)
        indices.push_back(entry.index);
    return indices;
}

TEST_F(ParticleGeometryJobTest, DistanceDrawsTheFarthestFirstAndParticlesBehindTheCameraLast)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 4, 5.0f);
    ParticleStore& store = system.GetStore();
    const float depths[4] = {2.0f, -3.0f, 8.0f, 5.0f};
    for (size_t i = 0; i < 4; ++i)
        store.positionZ[i] = depths[i];
    EXPECT_EQ(SortedIndices(store, kParticleSortDistance), (std::vector<uint32_t>{2, 3, 0, 1}));
    // A camera at z = 6 looking back along -z has the particle at 8 behind it.
    Matrix4x4f lookingBack = Matrix4x4f::identity;
    // Camera z becomes z - 6, so the depth ahead of the camera is 6 - z: 4, 9, -2 and 1 for the
    // four particles. Farthest first gives 1, 0, 3, 2.
    lookingBack.Get(2, 3) = -6.0f;
    EXPECT_EQ(SortedIndices(store, kParticleSortDistance, lookingBack), (std::vector<uint32_t>{1, 0, 3, 2}));
}

TEST_F(ParticleGeometryJobTest, AgeOrdersDrawTheYoungestOrTheOldestFirst)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 3, 5.0f);
    ParticleStore& store = system.GetStore();
    store.age[0] = 50.0f;
    store.age[1] = 90.0f;
    store.age[2] = 10.0f;
    // Order lists are padded to four by the last entry.
    EXPECT_EQ(SortedIndices(store, kParticleSortOldestInFront), (std::vector<uint32_t>{2, 0, 1, 1}));
    EXPECT_EQ(SortedIndices(store, kParticleSortYoungestInFront), (std::vector<uint32_t>{1, 0, 2, 2}));
}

TEST_F(ParticleGeometryJobTest, FiveSortedParticlesGiveEightEntriesTheLastThreeRepeatingTheFifth)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 5, 5.0f);
    ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < 5; ++i)
        store.age[i] = 10.0f * float(i);
    EXPECT_EQ(SortedIndices(store, kParticleSortYoungestInFront), (std::vector<uint32_t>{4, 3, 2, 1, 0, 0, 0, 0}));
}

TEST(ParticleGeometryJob, TheSharedIndexListHoldsTwoTrianglesPerQuad)
{
    ParticleGeometryJobList* list = AllocateParticleGeometryJobList(1);
    std::vector<uint16_t> indices(49, 0xFFFF);
    // 48 indices at six per quad make eight quads. The item has no vertices and the record's
    // shared pointer stays null, as in the extra record that the preparation appends for the
    // shared index list. The 49th element is a sentinel.
    list->header.items[0] = {nullptr, indices.data(), 0, 48, 1, 0};
    ParticleSystemRenderer::GeometryJob(list, 0);
    // The list is gone after this call; the indices are still readable because the vector belongs
    // to the test.
    ParticleSystemRenderer::ReleaseGeometryJobs(list);
    for (uint16_t q = 0; q < 8; ++q)
    {
        const std::vector<uint16_t> quad(indices.begin() + 6 * q, indices.begin() + 6 * q + 6);
        const uint16_t b = static_cast<uint16_t>(4 * q);
        EXPECT_EQ(quad,
                  (std::vector<uint16_t>{b, uint16_t(b + 1), uint16_t(b + 2), b, uint16_t(b + 2), uint16_t(b + 3)}))
            << q;
    }
    EXPECT_EQ(indices[48], 0xFFFF) << "nothing past the count";
}

TEST_F(ParticleGeometryJobTest, RenderCopiesOfSizesAndColoursLeaveTheStoreAsItIs)
{
    ParticleSystem& system = MakeDetachedSystem();
    AddParticles(system, 3, 5.0f);
    ParticleStore& store = system.GetStore();
    store.EnsureSize3D();
    store.sizeY[1] = 4.0f;
    store.color[2] = 0x11223344u;
    ParticleSharedData* shared = system.AcquireShared();
    ParticleRenderBuffers buffers;
    buffers.Allocate(store.GetCount(), false, true, false);
    ParticleSystem::ComputeRenderColorsAndSizes(*shared, buffers);
    EXPECT_EQ(buffers.sizeY[1], 4.0f);
    EXPECT_EQ(buffers.sizeX[1], 1.0f);
    EXPECT_EQ(buffers.colors[2], 0x11223344u);
    // Without 3D sizes sizeY would be the same pointer as sizeX, so distinct pointers show that
    // the hasSize3D argument took effect.
    EXPECT_NE(buffers.sizeY, buffers.sizeX);
    buffers.Free();
    ParticleSystem::ReleaseShared(shared);
    EXPECT_EQ(store.GetReferenceCount(), 1);
}
} // namespace
