/*
 * Pins down how a mesh behaves on the fixture's device: which vertex counts it takes, how
 * channels, indices, bounds and dirty flags change together, and what is left after an upload.
 * Meshes come from the fixture's MakeMesh and are filled with MeshTestGrid or by hand, then
 * examined through their getters. A refusal is checked through a LogCapture, which has to be
 * constructed before the refused call. Two tests hold the reference-counted SharedMeshData while
 * the mesh is rewritten, one of them from reader threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
const char* const kMeshTooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
const char* const kMeshTooSmall = "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                  "referenced by the triangles array.";

using MeshTest = MeshDeviceTest;

// Lays the vertices out 256 to a row with z cycling from -3 to 3, so neighbours differ and
// expected values can be worked out by hand: vertex 0 is (0, 0, -3) and vertex 300 is (44, 1, 3).
std::vector<Vector3f> MeshTestGrid(uint32_t count)
{
    std::vector<Vector3f> positions(count);
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = Vector3f(float(i % 256), float(i / 256), float(i % 7) - 3.0f);
    return positions;
}
} // namespace

TEST_F(MeshTest, ANewMeshIsEmptyReadableAndHasOneEmptySubMesh)
{
    Mesh& mesh = MakeMesh();
    EXPECT_EQ(0u, mesh.GetVertexCount());
    EXPECT_EQ(1u, mesh.GetSubMeshCount());
    EXPECT_EQ(0u, mesh.GetSubMesh(0).indexCount);
    EXPECT_EQ(AABB::zero.m_Extent, mesh.GetBounds().m_Extent);
    EXPECT_TRUE(mesh.CanAccess());
    // Equality rather than a bit test: both dirty bits are set before any data arrives, and no
    // other flag, such as kDynamic, may be set with them.
    EXPECT_EQ(Mesh::kVerticesDirty | Mesh::kIndicesDirty, mesh.GetFlags());
}

TEST_F(MeshTest, PositionsUpTo65535AreTakenAndMoreAreRefusedWithTheKnownMessage)
{
    Mesh& mesh = MakeMesh();
    // One array serves both calls, one vertex past the limit in length, so the refused call
    // differs from the accepted one in its count alone.
    const std::vector<Vector3f> positions = MeshTestGrid(65536);
    ASSERT_TRUE(mesh.SetVertices(positions.data(), 65535));
    EXPECT_EQ(65535u, mesh.GetVertexCount());
    // The first row already reaches x = 255, so this shows that the accepted call also computed
    // the bounds.
    EXPECT_EQ(255.0f, mesh.GetBounds().GetMax().x);

    LogCapture log;
    EXPECT_FALSE(mesh.SetVertices(positions.data(), 65536));
    EXPECT_EQ(1u, log.CountOf(kMeshTooLarge));
    EXPECT_EQ(mesh.GetInstanceID(), log.Messages()[0].instanceID);
    // A refused call must leave the mesh as it was, so the count is still that of the accepted
    // call.
    EXPECT_EQ(65535u, mesh.GetVertexCount());
}

TEST_F(MeshTest, ShrinkingBelowAnIndexIsRefusedUntilTheIndicesGo)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = MeshTestGrid(20);
    ASSERT_TRUE(mesh.SetVertices(positions.data(), 20));
    // The highest index is 10, so the smallest vertex array this triangle allows has 11 entries.
    // The test tries 10 and 11 to hit both sides of that edge.
    const uint32_t triangle[3] = {0, 5, 10};
    ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true));

    LogCapture log;
    EXPECT_FALSE(mesh.SetVertices(positions.data(), 10));
    EXPECT_EQ(1u, log.CountOf(kMeshTooSmall));
    EXPECT_EQ(20u, mesh.GetVertexCount());
    EXPECT_TRUE(mesh.SetVertices(positions.data(), 11));

    // With the sub-mesh's indices removed nothing refers to vertex 10 any more, and the count
    // refused above is accepted.
    mesh.SetIndices(nullptr, 0, 0, kPrimitiveTriangles, true);
    EXPECT_TRUE(mesh.SetVertices(positions.data(), 10));
    EXPECT_EQ(10u, mesh.GetVertexCount());
}

TEST_F(MeshTest, GrowingPositionsFillsTheOtherChannelsWithDefaults)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = MeshTestGrid(4);
    mesh.SetVertices(positions.data(), 2);
    const uint8_t colours[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The colours are given while the mesh has two vertices, because a channel setter wants
    // exactly the current vertex count. The growth to four comes afterwards.
    mesh.SetColors32(colours, 2);
    mesh.SetVertices(positions.data(), 4);
    std::vector<uint8_t> read(16);
    mesh.GetChannel(kVertexChannelColor, {kElementUNorm8, 4}, read.data());
    // Vertices 0 and 1 keep their eight colour bytes across the growth, and the two new vertices
    // get 255 in each component, which is opaque white and not zero.
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 255, 255, 255, 255, 255, 255, 255, 255}), read);
    std::vector<Vector3f> back(4);
    mesh.GetVertices(back.data());
    EXPECT_EQ(positions[3], back[3]);
}

TEST_F(MeshTest, SameCountPositionsKeepTheBoundsUntilRecalculated)
{
    Mesh& mesh = MakeMesh();
    std::vector<Vector3f> positions = MeshTestGrid(8);
    mesh.SetVertices(positions.data(), 8);
    // For eight grid vertices the maximum is (7, 0, 3), well below the x of 100 that is written
    // next.
    const AABB before = mesh.GetBounds();
    positions[0] = Vector3f(100.0f, 0.0f, 0.0f);
    mesh.SetVertices(positions.data(), 8);
    // Setting the same number of positions leaves the old bounds standing, so a caller that moves
    // vertices has to ask for the recalculation itself.
    EXPECT_EQ(before.GetMax(), mesh.GetBounds().GetMax());
    mesh.RecalculateBounds();
    EXPECT_EQ(100.0f, mesh.GetBounds().GetMax().x);
}

TEST_F(MeshTest, ChannelSettersCheckTheirCountAndRemoveWithoutAnArray)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = MeshTestGrid(3);
    mesh.SetVertices(positions.data(), 3);

    LogCapture log;
    // Two normals for three vertices: the call is refused as a whole, with one message, and no
    // channel is created from the two that fit.
    mesh.SetNormals(positions.data(), 2);
    EXPECT_EQ(1u, log.CountOf("Mesh.normals is out of bounds. The supplied array needs to be the same size as the "
                              "Mesh.vertices array."));
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelNormal));

    mesh.SetNormals(positions.data(), 3);
    EXPECT_TRUE(mesh.HasChannel(kVertexChannelNormal));
    // A null array with a zero count is a request to remove the channel, not a count error,
    // although zero differs from the three vertices.
    mesh.SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelNormal));

    const float uv3[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Three components per vertex are kept as three, so the nine floats must come back byte for
    // byte.
    mesh.SetUv(2, uv3, 3, 3);
    EXPECT_EQ(3, mesh.GetVertexData().GetChannel(kVertexChannelTexCoord2).dimension);
    float back[9] = {};
    mesh.GetChannel(kVertexChannelTexCoord2, {kElementFloat32, 3}, back);
    EXPECT_EQ(0, std::memcmp(uv3, back, sizeof back));
    mesh.SetUv(4, uv3, 3, 3);
    mesh.SetUv(0, uv3, 5, 3);
    // The call that passed 5 for three vertices must not have created the channel. A channel
    // number of -1 has to be answered with false as well.
    EXPECT_FALSE(mesh.HasChannel(kVertexChannelTexCoord0));
    EXPECT_FALSE(mesh.HasChannel(-1));
}

TEST_F(MeshTest, ClearKeepingTheLayoutLeavesTheChannelsAndOneEmptySubMesh)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = MeshTestGrid(6);
    mesh.SetVertices(positions.data(), 6);
    mesh.SetNormals(positions.data(), 6);
    mesh.SetSubMeshCount(2, false);
    const uint32_t indices[6] = {0, 1, 2, 3, 4, 5};
    // The indices go into the second sub-mesh, so Clear has both an extra sub-mesh and a filled
    // index buffer to get rid of.
    mesh.SetIndices(indices, 6, 1, kPrimitiveTriangles, true);

    mesh.Clear(true);
    EXPECT_EQ(0u, mesh.GetVertexCount());
    // Bits 0 and 1 are positions and normals: the layout survives although no vertex is left.
    EXPECT_EQ(0x03u, mesh.GetChannelMask());
    EXPECT_EQ(1u, mesh.GetSubMeshCount());
    EXPECT_TRUE(mesh.GetIndexBuffer().empty());

    // The mesh is filled again so that the second Clear also starts from real vertices. This time
    // the channel mask has to go to zero too.
    mesh.SetVertices(positions.data(), 6);
    mesh.Clear(false);
    EXPECT_EQ(0u, mesh.GetChannelMask());
    EXPECT_EQ(1u, mesh.GetSubMeshCount());
}

TEST_F(MeshTest, ANonReadableMeshDropsItsCpuDataButStillAnswersItsVertexCount)
{
    // Run both ways because the keep-indices setting decides whether the index bytes outlive the
    // release, while the vertex bytes go in either case.
    for (bool keepIndices : {false, true})
    {
        Mesh& mesh = MakeMesh();
        mesh.SetKeepIndices(keepIndices);
        const std::vector<Vector3f> positions = MeshTestGrid(4);
        mesh.SetVertices(positions.data(), 4);
        const uint32_t indices[3] = {0, 1, 2};
        mesh.SetIndices(indices, 3, 0, kPrimitiveTriangles, true);

        mesh.UploadAndReleaseCpuData(true);
        EXPECT_FALSE(mesh.CanAccess());
        // The count is still answered after the bytes are gone, so a non-zero count does not prove
        // that the data pointer can be read. The next two checks show the null pointers a caller
        // has to expect.
        EXPECT_EQ(4u, mesh.GetVertexCount());
        EXPECT_EQ(nullptr, mesh.GetVertexData().GetDataPtr());
        EXPECT_EQ(nullptr, mesh.GetChannelIterator(kVertexChannelPosition, kElementFloat32, 3).first);
        // Three indices of two bytes each make the 6 bytes that remain when indices are kept.
        EXPECT_EQ(keepIndices ? 6u : 0u, mesh.GetIndexBuffer().size());
        EXPECT_EQ(0u, mesh.GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty));
    }
}

TEST_F(MeshTest, MarkDynamicMarksDirtyOnce)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = MeshTestGrid(3);
    mesh.SetVertices(positions.data(), 3);
    // Clears the dirty bit left by SetVertices. Without this upload the check after MarkDynamic
    // would pass even if MarkDynamic did nothing.
    mesh.UploadAndReleaseCpuData(false);
    ASSERT_EQ(0u, mesh.GetFlags() & Mesh::kVerticesDirty);
    mesh.MarkDynamic();
    EXPECT_NE(0u, mesh.GetFlags() & Mesh::kVerticesDirty);
    EXPECT_NE(0u, mesh.GetFlags() & Mesh::kDynamic);
    mesh.UploadAndReleaseCpuData(false);
    // The mesh is already dynamic, so this call changes nothing and must not cause another upload.
    mesh.MarkDynamic();
    EXPECT_EQ(0u, mesh.GetFlags() & Mesh::kVerticesDirty);
}

// A draw record keeps the CPU data it took while the mesh goes on changing: the mesh writes a copy.
TEST_F(MeshTest, AHeldRecordKeepsItsDataWhileTheMeshChanges)
{
    Mesh& mesh = MakeMesh();
    std::vector<Vector3f> positions = MeshTestGrid(64);
    mesh.SetVertices(positions.data(), 64);
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    // One reference belongs to the mesh and one to this test.
    EXPECT_EQ(2, held->GetRefCount());

    positions[0] = Vector3f(-9.0f, -9.0f, -9.0f);
    mesh.SetVertices(positions.data(), 64);
    // The count drops to one because the mesh let go of the shared data and went on with its own
    // copy. The test is now the sole owner of the old data.
    EXPECT_EQ(1, held->GetRefCount());
    Vector3f first;
    // Positions are the mesh's one channel, so the first three floats of the data are vertex 0,
    // which the grid put at (0, 0, -3).
    std::memcpy(&first, held->vertexData.GetDataPtr(), sizeof first);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, -3.0f), first);
    std::vector<Vector3f> now(64);
    mesh.GetVertices(now.data());
    EXPECT_EQ(positions[0], now[0]);
    // Gives back the reference that AcquireSharedMeshData took. It is the last one.
    held->Release();
}

// Readers on other threads hold records while the main thread rewrites the mesh; each reader must always see
// one consistent generation of positions.
TEST_F(MeshTest, RecordsHeldOnOtherThreadsStayConsistentUnderRewrites)
{
    Mesh& mesh = MakeMesh();
    constexpr uint32_t kCount = 256;
    std::vector<Vector3f> positions(kCount, Vector3f(0.0f, 0.0f, 0.0f));
    mesh.SetVertices(positions.data(), kCount);

    // The slot owns one reference to whatever record it holds. Taking the pointer out by exchange
    // gives one thread exclusive use of it, and a null slot means that another thread has it at
    // the moment.
    std::atomic<SharedMeshData*> published{mesh.AcquireSharedMeshData()};
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r)
    {
        readers.emplace_back(
            [&]
            {
                while (!stop.load())
                {
                    // Take a reference the way a draw record does: through the publisher, which owns one.
                    SharedMeshData* record = published.exchange(nullptr);
                    if (record == nullptr)
                        continue;
                    // The count must go up before the pointer is put back. After the store the
                    // main thread may take the record and drop the slot's reference, and this
                    // reader's own is then what keeps the memory alive.
                    record->AddRef();
                    published.store(record);
                    const float* values = reinterpret_cast<const float*>(record->vertexData.GetDataPtr());
                    // Each generation fills its 256 positions with a single number, so all 768
                    // floats of a record must equal the first. A difference means the record was
                    // written to while it was held.
                    for (uint32_t i = 1; i < kCount * 3; ++i)
                    {
                        if (values[i] != values[0])
                            torn.fetch_add(1);
                    }
                    record->Release();
                }
            });
    }
    for (int generation = 1; generation <= 200; ++generation)
    {
        std::fill(positions.begin(), positions.end(),
                  Vector3f(float(generation), float(generation), float(generation)));
        // The published record still holds a reference to the mesh's current data, so this write
        // has to go into a copy and not under the readers.
        mesh.SetVertices(positions.data(), kCount);
        SharedMeshData* next = mesh.AcquireSharedMeshData();
        SharedMeshData* previous = nullptr;
        // A reader may have emptied the slot for a moment. Storing the new record without waiting
        // would let that reader overwrite it with the old one.
        while ((previous = published.exchange(nullptr)) == nullptr)
            std::this_thread::yield();
        published.store(next);
        // Drops the slot's reference to the replaced record. Readers still comparing it hold their
        // own, and the last release ends its life.
        previous->Release();
    }
    stop.store(true);
    for (std::thread& reader : readers)
        reader.join();
    // After the joins nobody has the record out of the slot, because a reader puts it back before
    // going round its loop again. This releases the slot's final reference.
    published.load()->Release();
    EXPECT_EQ(0, torn.load());
}

// Positions stored in another format are converted for the bounds, not read as three floats past their bytes.
TEST_F(MeshTest, BoundsOfPositionsStoredAsHalvesAreTakenFromTheirValues)
{
    Mesh& mesh = MakeMesh();
    const std::vector<Vector3f> positions = {Vector3f(-2.0f, 0.5f, 1.0f), Vector3f(4.0f, -1.5f, 3.0f)};
    mesh.SetVertices(positions.data(), 2);
    mesh.AddChannelWithFormat(kVertexChannelPosition, kElementFloat16, 4);
    // Four halves of two bytes make a stride of 8, less than the 12 bytes of three floats. The
    // coordinates used here are exact as halves, so the bounds can be compared for equality.
    ASSERT_EQ(8, mesh.GetVertexData().GetStream(0).stride);
    mesh.RecalculateBounds();
    EXPECT_EQ(Vector3f(-2.0f, -1.5f, 1.0f), mesh.GetBounds().GetMin());
    EXPECT_EQ(Vector3f(4.0f, 0.5f, 3.0f), mesh.GetBounds().GetMax());
}

TEST_F(MeshTest, HalvesTheDeviceCannotReadBecomeFloatsBeforeTheUpload)
{
    // The capability is global state shared with other tests, so it is saved here and put back
    // after the loop.
    const bool saved = GetGraphicsCaps().hasHalfFloatVertices;
    for (bool halves : {false, true})
    {
        GetGraphicsCaps().hasHalfFloatVertices = halves;
        Mesh& mesh = MakeMesh();
        const std::vector<Vector3f> positions = {Vector3f(1.0f, 2.0f, 3.0f)};
        mesh.SetVertices(positions.data(), 1);
        mesh.AddChannelWithFormat(kVertexChannelPosition, kElementFloat16, 4);
        mesh.AddChannelWithFormat(kVertexChannelNormal, kElementFloat32, 4);
        mesh.UploadAndReleaseCpuData(false);
        const VertexData& data = mesh.GetVertexData();
        // Where the device reads halves the format stays. Otherwise it becomes a float with the
        // same four components, while the normals end up with three components in both cases.
        EXPECT_EQ(halves ? kElementFloat16 : kElementFloat32, data.GetChannel(kVertexChannelPosition).format);
        EXPECT_EQ(4, data.GetChannel(kVertexChannelPosition).dimension);
        EXPECT_EQ(3, data.GetChannel(kVertexChannelNormal).dimension);
        std::vector<Vector3f> back(1);
        mesh.GetVertices(back.data());
        EXPECT_EQ(positions[0], back[0]);
    }
    GetGraphicsCaps().hasHalfFloatVertices = saved;
}

TEST_F(MeshTest, AnAwakeUploadsAndTakesARenderHandleThatDestructionGivesBack)
{
    Mesh& first = MakeMesh();
    const std::vector<Vector3f> positions = MeshTestGrid(3);
    first.SetVertices(positions.data(), 3);
    // Zero stands for having no handle. Setting vertices does not take one, loading does.
    EXPECT_EQ(0u, first.GetRenderHandle());
    first.AwakeFromLoad(0);
    EXPECT_EQ(0u, first.GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty));
    const uint32_t handle = first.GetRenderHandle();
    EXPECT_NE(0u, handle);
    // A second awake must keep the handle it already has, not take another.
    first.AwakeFromLoad(0);
    EXPECT_EQ(handle, first.GetRenderHandle());

    Mesh& second = MakeMesh();
    second.AwakeFromLoad(0);
    EXPECT_NE(0u, second.GetRenderHandle());
    EXPECT_NE(handle, second.GetRenderHandle());

    // A destroyed mesh's number goes to the next mesh.
    m_Meshes.erase(m_Meshes.begin());
    // The reference named first is dead from here on, so the checks below use the saved number.
    DestroyAndFreeObject(&first);
    Mesh& third = MakeMesh();
    third.AwakeFromLoad(0);
    EXPECT_EQ(handle, third.GetRenderHandle());
}
