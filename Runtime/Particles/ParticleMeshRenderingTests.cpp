#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Particles/TestData/ParticleRendererTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleRendererTest;

class ParticleMeshRenderingTest : public ParticleRendererTest
{
protected:
    void TearDown() override
    {
        for (Mesh* mesh : m_Meshes)
            DestroyAndFreeObject(mesh);
        ParticleRendererTest::TearDown();
    }

    // A mesh of `vertexCount` positions (vertex v at (v, 0, 0) unless given) and the triangles `indices`.
    Mesh& MakeMesh(uint32_t vertexCount, const std::vector<uint16_t>& indices,
                   const std::vector<Vector3f>& positions = {})
    {
        auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        m_Meshes.push_back(mesh);
        std::vector<Vector3f> points = positions;
        for (uint32_t v = static_cast<uint32_t>(points.size()); v < vertexCount; ++v)
            points.emplace_back(float(v), 0.0f, 0.0f);
        EXPECT_TRUE(mesh->SetVertices(points.data(), vertexCount));
        EXPECT_TRUE(
            mesh->SetIndices16(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, false));
        return *mesh;
    }

    ParticleSystemRenderer& MakeMeshSystem(size_t particles, Mesh* mesh, const char* name = "Meshes")
    {
        ParticleSystemRenderer& renderer = MakeRenderedSystem(particles, name);
        renderer.GetSettings().renderMode = kParticleRenderMesh;
        if (mesh != nullptr)
            renderer.SetMeshReference(0, mesh->GetInstanceID());
        return renderer;
    }

    // What the renderer's node draws: one list of vertices per batch, in index order.
    std::vector<std::vector<std::vector<uint8_t>>> Draw(ParticleSystemRenderer& renderer)
    {
        DrawNode(renderer, 0);
        std::vector<std::vector<std::vector<uint8_t>>> batches;
        for (const GeometryMemoryDevice::Draw& draw : device.draws)
            batches.push_back(draw.vertices);
        return batches;
    }

    void DestroyMesh(Mesh& mesh)
    {
        std::erase(m_Meshes, &mesh);
        DestroyAndFreeObject(&mesh);
    }

    static Vector3f PositionOf(const std::vector<uint8_t>& vertex)
    {
        Vector3f position;
        std::memcpy(&position, vertex.data(), 12);
        return position;
    }

private:
    std::vector<Mesh*> m_Meshes;
};

TEST_F(ParticleMeshRenderingTest, BatchesEndWhereTheNextParticleWouldReachTheVertexLimit)
{
    Camera& camera = MakeCamera();
    // One triangle over 7000 vertices: the tenth particle would bring a batch to 70000.
    Mesh& mesh = MakeMesh(7000, {0, 1, 6999});
    ParticleSystemRenderer& renderer = MakeMeshSystem(10, &mesh);
    Prepare({&renderer}, camera);
    ASSERT_EQ(device.lists.size(), 1u);
    EXPECT_EQ(device.lists[0].topology, kPrimitiveTriangles);
    // Positions and colours: the mesh has neither normals nor tangents nor texture coordinates.
    const std::vector<particletests::ParticleJobDevice::Item> expected = {{70000, 30, 16}};
    EXPECT_EQ(device.lists[0].items, expected) << "no shared index list for meshes";
    const ParticleMeshBatches& batches = renderer.GetFrameCache().meshBatches;
    ASSERT_EQ(batches.batchCount, 2);
    EXPECT_EQ(batches.batchEndParticle[0], 9);
    EXPECT_EQ(batches.batchEndVertex[0], 63000);
    EXPECT_EQ(batches.batchEndIndex[0], 27);
    EXPECT_EQ(batches.batchEndParticle[1], 10);
    EXPECT_EQ(batches.batchEndVertex[1], 70000);

    ParticleRenderNodeData data;
    data.meshBatches = batches;
    data.stride = 16;
    data.vertexByteOffset = 64;
    data.indexByteOffset = 10;
    DynamicVBOChunkRange ranges[kParticleMaxMeshBatches];
    ASSERT_EQ(BuildParticleMeshDrawRanges(data, ranges), 2);
    EXPECT_EQ(ranges[0].vertexByteOffset, 64u);
    EXPECT_EQ(ranges[0].vertexCount, 63000u);
    EXPECT_EQ(ranges[0].indexCount, 27u);
    EXPECT_EQ(ranges[1].vertexByteOffset, 64u + 16u * 63000u);
    EXPECT_EQ(ranges[1].vertexCount, 7000u);
    EXPECT_EQ(ranges[1].indexByteOffset, 10u + 2u * 27u);
    EXPECT_EQ(ranges[1].indexCount, 3u);

    // Each batch's indices start again at its first vertex: the second batch's triangle is particle 9's.
    const auto drawn = Draw(renderer);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].size(), 27u);
    ASSERT_EQ(drawn[1].size(), 3u);
    EXPECT_EQ(PositionOf(drawn[1][2]), Vector3f(6999.0f, 0.0f, 0.0f));
    EXPECT_EQ(renderer.FindParticleSystem()->GetStore().GetReferenceCount(), 1);
}

TEST_F(ParticleMeshRenderingTest, TooManyVerticesAreReportedAndOnlyEightBatchesDrawn)
{
    Camera& camera = MakeCamera();
    Mesh& mesh = MakeMesh(6000, {0, 1, 2});
    ParticleSystemRenderer& renderer = MakeMeshSystem(100, &mesh);
    LogCapture log;
    Prepare({&renderer}, camera);
    EXPECT_EQ(log.CountOf("Mesh particle system has too many vertices - some particles will be ignored (600000 "
                          "exceeds limit of 524280)"),
              1u);
    const ParticleMeshBatches& batches = renderer.GetFrameCache().meshBatches;
    ASSERT_EQ(batches.batchCount, kParticleMaxMeshBatches);
    // Ten particles of 6000 vertices per batch.
    for (int j = 0; j < kParticleMaxMeshBatches; ++j)
        EXPECT_EQ(batches.batchEndParticle[j], 10 * (j + 1)) << j;
    ASSERT_EQ(device.lists.size(), 1u);
    EXPECT_EQ(device.lists[0].items[0].vertexCount, 480000u);
    EXPECT_EQ(device.lists[0].items[0].indexCount, 240u);
}

TEST_F(ParticleMeshRenderingTest, WithoutAUsableFirstMeshNothingIsPrepared)
{
    Camera& camera = MakeCamera();
    Mesh& twoParts = MakeMesh(3, {0, 1, 2});
    twoParts.SetSubMeshCount(2, false);
    for (Mesh* mesh : {static_cast<Mesh*>(nullptr), &twoParts})
    {
        ParticleSystemRenderer& renderer = MakeMeshSystem(4, mesh);
        device.lists.clear();
        Prepare({&renderer}, camera);
        EXPECT_TRUE(device.lists.empty());
        EXPECT_FALSE(device.GetDynamicVBO()->IsHandleValid(renderer.GetFrameCache().particleChunk));
        EXPECT_TRUE(Draw(renderer).empty());
    }
}

// A live particle turned a quarter about y with a pivot, and one at the end of its life.
TEST_F(ParticleMeshRenderingTest, MeshCopiesFollowSizePivotAndRotationAndDeadOnesCollapse)
{
    Camera& camera = MakeCamera();
    Mesh& mesh = MakeMesh(3, {0, 1, 2}, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    ParticleSystemRenderer& renderer = MakeMeshSystem(2, &mesh);
    renderer.GetSettings().pivot = Vector3f(1.0f, 0.0f, 0.0f);
    ParticleStore& store = renderer.FindParticleSystem()->GetStore();
    store.positionX[0] = 1.0f;
    store.positionY[0] = 2.0f;
    store.positionZ[0] = 3.0f;
    store.sizeX[0] = 2.0f;
    store.rotationZ[0] = 1.5707964f;
    store.color[0] = 0x80402010u;
    store.positionX[1] = -4.0f;
    store.age[1] = 100.0f;
    Prepare({&renderer}, camera);
    const auto drawn = Draw(renderer);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 6u);
    // Rotated about y, x turns into -z: the pivot's (2, 0, 0) scaled by 2 moves the copy 4 along -z.
    const Vector3f expected[3] = {Vector3f(1, 2, -1), Vector3f(1, 2, -3), Vector3f(1, 4, -1)};
    for (int v = 0; v < 3; ++v)
    {
        const Vector3f position = PositionOf(drawn[0][size_t(v)]);
        EXPECT_NEAR(position.x, expected[v].x, 1e-5f) << v;
        EXPECT_NEAR(position.y, expected[v].y, 1e-5f) << v;
        EXPECT_NEAR(position.z, expected[v].z, 1e-5f) << v;
        uint32_t color = 0;
        std::memcpy(&color, drawn[0][size_t(v)].data() + 12, 4);
        EXPECT_EQ(color, 0x80402010u) << "a mesh without colours shows the particle's own";
    }
    for (int v = 3; v < 6; ++v)
        EXPECT_EQ(PositionOf(drawn[0][size_t(v)]), Vector3f(-4.0f, 0.0f, 0.0f)) << v;
}

// Mesh and billboard renderers of one camera go to two lists, each drawn from its own chunk.
TEST_F(ParticleMeshRenderingTest, MeshAndBillboardRenderersOfOneCameraBothDraw)
{
    Camera& camera = MakeCamera();
    Mesh& mesh = MakeMesh(3, {0, 1, 2});
    ParticleSystemRenderer& meshes = MakeMeshSystem(2, &mesh);
    ParticleSystemRenderer& billboards = MakeRenderedSystem(5, "Billboards");
    Prepare({&billboards, &meshes}, camera);
    ASSERT_EQ(device.lists.size(), 2u);
    EXPECT_EQ(device.lists[0].items.size(), 1u) << "the mesh list comes first";
    const auto drawnMeshes = Draw(meshes);
    ASSERT_EQ(drawnMeshes.size(), 1u);
    EXPECT_EQ(drawnMeshes[0].size(), 6u);
    EXPECT_EQ(PositionOf(drawnMeshes[0][2]), Vector3f(2.0f, 0.0f, 0.0f));
    const auto drawnBillboards = Draw(billboards);
    ASSERT_EQ(drawnBillboards.size(), 1u);
    EXPECT_EQ(drawnBillboards[0].size(), 30u);
    EXPECT_EQ(meshes.FindParticleSystem()->GetStore().GetReferenceCount(), 1);
    EXPECT_EQ(billboards.FindParticleSystem()->GetStore().GetReferenceCount(), 1);
}

// Normals and texture coordinates 0 and 2: channel 1 reads channel 0's and carries four floats.
TEST_F(ParticleMeshRenderingTest, TheLayoutFollowsTheFirstMeshsChannels)
{
    Camera& camera = MakeCamera();
    Mesh& mesh = MakeMesh(3, {0, 1, 2});
    const std::vector<Vector3f> normals(3, Vector3f(0.0f, 0.0f, 1.0f));
    mesh.SetNormals(normals.data(), 3);
    const float uv0[6] = {0.25f, 0.75f, 0.0f, 0.0f, 1.0f, 1.0f};
    const float uv2[6] = {0.5f, 0.125f, 0.0f, 0.0f, 0.0f, 0.0f};
    mesh.SetUv(0, uv0, 2, 3);
    mesh.SetUv(2, uv2, 2, 3);
    ParticleSystemRenderer& renderer = MakeMeshSystem(1, &mesh);
    Prepare({&renderer}, camera);
    const ParticleRendererSettings& settings = renderer.GetSettings();
    EXPECT_EQ(settings.layoutMask, kParticleStreamPosition | kParticleStreamNormal | kParticleStreamColor);
    EXPECT_EQ(settings.uvStreamCount, 3);
    EXPECT_EQ(settings.vertexStride, 60);
    const ChannelInfoArray& channels = renderer.GetFrameCache().vertexFormat->GetChannels();
    EXPECT_EQ(channels[kVertexChannelTexCoord1].dimension, 4);
    EXPECT_EQ(channels[kVertexChannelTexCoord2].offset, 52);
    const auto drawn = Draw(renderer);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 3u);
    float values[12] = {};
    std::memcpy(values, drawn[0][0].data() + 12, sizeof values);
    // Normal, colour, then the three coordinate streams.
    EXPECT_EQ(Vector3f(values[0], values[1], values[2]), Vector3f(0.0f, 0.0f, 1.0f));
    const std::vector<float> coordinates(values + 4, values + 12);
    EXPECT_EQ(coordinates, (std::vector<float>{0.25f, 0.75f, 0.25f, 0.75f, 0.0f, 0.0f, 0.5f, 0.125f}));
}

// The sheet writer moves the texture coordinates of the streams whose bit is set into the particle's frame (the
// second stream into the next frame, with the blend and the frame after it) and copies the others; the centre
// stream repeats the particle's position with each vertex's index.
TEST_F(ParticleMeshRenderingTest, SheetFramesMoveTheMaskedStreamsIntoTheFramesTile)
{
    Mesh& mesh = MakeMesh(3, {0, 1, 2});
    const float uv0[6] = {0.5f, 0.5f, 0.0f, 0.0f, 1.0f, 1.0f};
    const float uv1[6] = {0.5f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f};
    mesh.SetUv(0, uv0, 2, 3);
    mesh.SetUv(1, uv1, 2, 3);
    ParticleSystemRenderer& renderer = MakeMeshSystem(1, &mesh);
    ParticleSystem& system = *renderer.FindParticleSystem();
    Matrix4x4f particleMatrix = Matrix4x4f::identity;
    particleMatrix.Get(0, 3) = 7.0f;
    const struct
    {
        uint32_t channelMask;
        float stream0[2];
        float stream1[4];
    } cases[] = {
        // Tiles 4 x 2 and F = 5.3: frame 5 is the second tile of the second row, frame 6 the third.
        {1u, {0.375f, 0.25f}, {0.5f, 0.5f, 0.0f, 0.0f}},
        {3u, {0.375f, 0.25f}, {0.625f, 0.25f, 0.3f, 5.3f}},
        {2u, {0.5f, 0.5f}, {0.625f, 0.25f, 0.3f, 5.3f}},
    };
    for (const auto& c : cases)
    {
        ParticleGeometryJobData record;
        record.flags = 4u | (2u << kParticleFlagTilesYShift) | (c.channelMask << kParticleFlagUVChannelShift) |
                       kParticleFlagSheetFrames;
        record.sheetTileCount = 8.0f;
        record.invTilesX = 0.25f;
        record.invTilesY = 0.5f;
        record.settings.layoutMask = kParticleStreamPosition | kParticleStreamCenter;
        record.settings.uvStreamCount = 2;
        record.shared = system.AcquireShared();
        ParticleMeshBatches::MeshEntry entry;
        entry.data = mesh.AcquireSharedMeshData();
        ParticleRenderBuffers buffers;
        buffers.Allocate(1, true, false, false);
        ParticleSystem::ComputeRenderColorsAndSizes(*record.shared, buffers);
        buffers.frames[0] = 5.3f / 8.0f;
        constexpr size_t kStride = 12 + 8 + 16 + 16;
        std::vector<uint8_t> bytes(3 * kStride);
        uint8_t* end = ParticleSystemRenderer::WriteMeshVertices(bytes.data(), entry, 0, record, buffers,
                                                                 particleMatrix, Matrix3x3f::identity, Vector3f::zero);
        EXPECT_EQ(end, bytes.data() + bytes.size());
        float first[13] = {};
        std::memcpy(first, bytes.data(), sizeof first);
        EXPECT_NEAR(first[3], c.stream0[0], 1e-6f) << c.channelMask;
        EXPECT_NEAR(first[4], c.stream0[1], 1e-6f) << c.channelMask;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(first[5 + k], c.stream1[k], 1e-5f) << c.channelMask << " " << k;
        for (uint32_t v = 0; v < 3; ++v)
        {
            float centre[4] = {};
            std::memcpy(centre, bytes.data() + v * kStride + 36, sizeof centre);
            EXPECT_EQ(Vector3f(centre[0], centre[1], centre[2]), Vector3f(7.0f, 0.0f, 0.0f)) << v;
            EXPECT_EQ(centre[3], float(v));
        }
        buffers.Free();
        entry.data->Release();
        ParticleSystem::ReleaseShared(record.shared);
    }
}

// A sheet-animated mesh particle drawn through the camera's preparation and the job: on tile 5 of a 4 x 4 sheet (the
// second tile of the second row from the top) its texture coordinates fill that tile's rectangle.
TEST_F(ParticleMeshRenderingTest, ASheetAnimatedParticleIsDrawnWithItsTilesCoordinates)
{
    Camera& camera = MakeCamera();
    Mesh& mesh = MakeMesh(3, {0, 1, 2});
    const float uv0[6] = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f};
    mesh.SetUv(0, uv0, 2, 3);
    ParticleSystemRenderer& renderer = MakeMeshSystem(1, &mesh);
    UVModule& sheet = renderer.FindParticleSystem()->GetUVModule();
    sheet.enabled = true;
    sheet.tilesX = 4;
    sheet.tilesY = 4;
    sheet.uvChannelMask = 1;
    sheet.startFrame.SetConstant(0.0f);
    sheet.frameOverTime.SetConstant(5.5f / 16.0f);
    Prepare({&renderer}, camera);
    const ChannelInfoArray& channels = renderer.GetFrameCache().vertexFormat->GetChannels();
    ASSERT_EQ(channels[kVertexChannelTexCoord0].dimension, 2);
    const size_t offset = channels[kVertexChannelTexCoord0].offset;
    const auto drawn = Draw(renderer);
    ASSERT_EQ(drawn.size(), 1u);
    ASSERT_EQ(drawn[0].size(), 3u);
    const float expected[3][2] = {{0.25f, 0.5f}, {0.5f, 0.5f}, {0.375f, 0.75f}};
    for (size_t v = 0; v < 3; ++v)
    {
        float uv[2] = {};
        std::memcpy(uv, drawn[0][v].data() + offset, sizeof uv);
        EXPECT_NEAR(uv[0], expected[v][0], 1e-6f) << v;
        EXPECT_NEAR(uv[1], expected[v][1], 1e-6f) << v;
    }

    // Without the module a particle shows the mesh's own coordinates.
    ParticleSystemRenderer& unsheeted = MakeMeshSystem(1, &mesh, "Unsheeted");
    Prepare({&unsheeted}, camera);
    const auto plain = Draw(unsheeted);
    ASSERT_EQ(plain.size(), 1u);
    float uv[2] = {};
    std::memcpy(uv, plain[0][2].data() + offset, sizeof uv);
    EXPECT_EQ(uv[0], 0.5f);
    EXPECT_EQ(uv[1], 1.0f);
}

// Seeds that send a particle to the first or the second of two meshes.
uint32_t SeedForMesh(int mesh)
{
    uint32_t seed = 1;
    while (ChooseParticleMesh(seed, 2) != mesh)
        ++seed;
    return seed;
}

// Sorting puts particles of two meshes in another order than the storage's: the batches are counted in the
// drawing order the job writes, so every particle is drawn once, with its own mesh, in the batch the draws expect.
TEST_F(ParticleMeshRenderingTest, SortedParticlesOfTwoMeshesAreBatchedInDrawingOrder)
{
    struct Case
    {
        const char* name;
        int bigParticles;   // stored first
        int smallParticles; // stored after them, drawn between them
        size_t drawnParticles;
        size_t draws;
    };
    // 40000 + 40000 vertices need two batches, 40000 + 20000 fit in one: in storage order every big particle
    // would open a batch, in drawing order a small one joins it. Nine big and eight small ones need nine batches:
    // the eight drawn hold the first sixteen particles.
    const Case cases[] = {{"two batches", 2, 1, 3, 2}, {"eight batches", 9, 8, 16, 8}};
    for (const Case& c : cases)
    {
        Camera& camera = MakeCamera();
        Mesh& big = MakeMesh(40000, {0, 1, 39999});
        Mesh& small = MakeMesh(20000, {0, 1, 19999});
        const int count = c.bigParticles + c.smallParticles;
        ParticleSystemRenderer& renderer = MakeMeshSystem(size_t(count), &big);
        renderer.SetMeshReference(1, small.GetInstanceID());
        renderer.GetSettings().sortMode = kParticleSortDistance;
        ParticleStore& store = renderer.FindParticleSystem()->GetStore();
        std::vector<float> lastVertexOf(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k)
        {
            const bool isBig = k < c.bigParticles;
            const int rank = isBig ? k : k - c.bigParticles;
            // The farthest draw first: big and small ones alternate.
            store.positionZ[size_t(k)] = 100.0f - float(2 * rank + (isBig ? 0 : 1));
            store.randomSeed[size_t(k)] = SeedForMesh(isBig ? 0 : 1);
            store.positionY[size_t(k)] = 10.0f * float(k);
            lastVertexOf[size_t(k)] = isBig ? 39999.0f : 19999.0f;
        }
        LogCapture log;
        Prepare({&renderer}, camera);
        const auto batches = Draw(renderer);
        EXPECT_EQ(batches.size(), c.draws) << c.name;
        std::vector<int> timesDrawn(static_cast<size_t>(count));
        size_t drawn = 0;
        for (const auto& batch : batches)
            for (size_t v = 0; v + 2 < batch.size(); v += 3)
            {
                const Vector3f first = PositionOf(batch[v]);
                const auto k = static_cast<size_t>(first.y / 10.0f);
                ASSERT_LT(k, size_t(count)) << c.name;
                EXPECT_EQ(PositionOf(batch[v + 1]) - first, Vector3f(1.0f, 0.0f, 0.0f)) << c.name;
                EXPECT_EQ(PositionOf(batch[v + 2]) - first, Vector3f(lastVertexOf[k], 0.0f, 0.0f)) << c.name << k;
                ++timesDrawn[k];
                ++drawn;
            }
        EXPECT_EQ(drawn, c.drawnParticles) << c.name;
        for (int k = 0; k < count; ++k)
            EXPECT_LE(timesDrawn[size_t(k)], 1) << c.name << " particle " << k;
    }
}

// Slots without a usable mesh are skipped, the radius is the largest mesh's, and a destroyed mesh leaves only
// its own slot.
TEST_F(ParticleMeshRenderingTest, UsableMeshesArePackedAndADestroyedOneClearsOnlyItsSlot)
{
    Camera& camera = MakeCamera();
    Mesh& small = MakeMesh(3, {0, 1, 2});
    Mesh& large = MakeMesh(5, {0, 1, 4});
    Mesh& twoParts = MakeMesh(3, {0, 1, 2});
    twoParts.SetSubMeshCount(2, false);
    ParticleSystemRenderer& renderer = MakeMeshSystem(3, nullptr);
    renderer.SetMeshReference(1, small.GetInstanceID());
    renderer.SetMeshReference(2, twoParts.GetInstanceID());
    renderer.SetMeshReference(3, large.GetInstanceID());
    EXPECT_EQ(renderer.GetMesh(0), &small);
    EXPECT_EQ(renderer.GetMesh(1), &large);
    EXPECT_EQ(renderer.GetMesh(2), nullptr);
    // Points 0..4 along x: extents of 2.
    EXPECT_FLOAT_EQ(renderer.GetSettings().maxMeshRadius, 2.0f);

    DestroyMesh(large);
    EXPECT_EQ(renderer.GetMesh(0), &small);
    EXPECT_EQ(renderer.GetMesh(1), nullptr);
    Prepare({&renderer}, camera);
    EXPECT_EQ(renderer.GetFrameCache().meshBatches.batchEndVertex[0], 9) << "three copies of the small mesh";

    // A renderer that goes first leaves the mesh's list of users.
    ParticleSystemRenderer& gone = MakeMeshSystem(1, &small, "Gone");
    DestroyGameObjectHierarchy(gone.GetGameObject());
    DestroyMesh(small);
    EXPECT_EQ(renderer.GetMesh(0), nullptr);
    device.lists.clear();
    device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
    Prepare({&renderer}, camera);
    EXPECT_TRUE(device.lists.empty());
}

// The batch table holds the mesh data: a mesh destroyed before the job ran leaves its vertices and indices
// readable until the job gives them back.
TEST_F(ParticleMeshRenderingTest, AMeshDestroyedAfterPreparationStaysReadableForTheJob)
{
    Mesh& mesh = MakeMesh(3, {0, 1, 2}, {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 7, 0)});
    ParticleSystemRenderer& renderer = MakeMeshSystem(2, &mesh);
    ParticleMeshBatches batches;
    ParticleSystemRenderer::BuildMeshBatches(renderer, batches, *renderer.FindParticleSystem());
    ASSERT_EQ(batches.meshCount, 1);
    DestroyMesh(mesh);
    EXPECT_EQ(renderer.GetMesh(0), nullptr);
    SharedMeshData* data = batches.meshes[0].data;
    EXPECT_EQ(data->GetRefCount(), 1);
    ASSERT_EQ(data->vertexData.GetVertexCount(), 3u);
    Vector3f third;
    std::memcpy(&third,
                data->vertexData.GetChannelPointer(kVertexChannelPosition) +
                    2 * data->vertexData.GetChannelStride(kVertexChannelPosition),
                sizeof third);
    EXPECT_EQ(third, Vector3f(0.0f, 7.0f, 0.0f));
    EXPECT_EQ(batches.meshes[0].indices[2], 2);
    data->Release();
}

// Many mesh systems prepared with 1 and N workers write the same vertices and give back every reference.
TEST_F(ParticleMeshRenderingTest, JobsOnWorkersWriteWhatTheMainThreadWritesAndReleaseTheMeshes)
{
    Camera& camera = MakeCamera();
    Mesh& mesh = MakeMesh(4, {0, 1, 2, 0, 2, 3});
    std::vector<BaseRenderer*> renderers;
    size_t particles = 0;
    for (int i = 0; i < 10; ++i)
    {
        ParticleSystemRenderer& renderer = MakeMeshSystem(20 + size_t(i), &mesh, "Many");
        particles += 20 + size_t(i);
        ParticleStore& store = renderer.FindParticleSystem()->GetStore();
        for (size_t p = 0; p < store.GetCount(); ++p)
        {
            store.positionZ[p] = 0.25f * float(p);
            store.rotationZ[p] = 0.2f * float(p + size_t(i));
        }
        renderer.GetSettings().sortMode = kParticleSortDistance;
        renderers.push_back(&renderer);
    }
    std::vector<std::vector<std::vector<uint8_t>>> results;
    for (const int workers : {0, 4})
    {
        CullingTestWorkers pool(workers);
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        Prepare(renderers, camera);
        std::vector<std::vector<uint8_t>> drawn;
        for (BaseRenderer* renderer : renderers)
            for (const auto& batch : Draw(*static_cast<ParticleSystemRenderer*>(renderer)))
                drawn.insert(drawn.end(), batch.begin(), batch.end());
        results.push_back(drawn);
    }
    // Two triangles per particle.
    EXPECT_EQ(results[0].size(), 6u * particles);
    EXPECT_EQ(results[0], results[1]);
    SharedMeshData* data = mesh.AcquireSharedMeshData();
    EXPECT_EQ(data->GetRefCount(), 2) << "the mesh's own and this one";
    data->Release();
}
} // namespace
