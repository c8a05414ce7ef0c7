#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"

namespace
{
class MeshUploadTest : public MeshDeviceTest
{
protected:
    Mesh& MakeQuadMesh(uint32_t vertexCount = 4)
    {
        Mesh& mesh = MakeMesh();
        std::vector<Vector3f> positions;
        for (uint32_t i = 0; i < vertexCount; ++i)
            positions.emplace_back(float(i & 1), float(i >> 1), 0.0f);
        mesh.SetVertices(positions.data(), vertexCount);
        return mesh;
    }
    SharedMeshRenderingData& Rendering(Mesh& mesh)
    {
        SharedMeshRenderingData* rendering = mesh.AcquireSharedRenderingData();
        rendering->Release();
        return *rendering;
    }
};
} // namespace

TEST_F(MeshUploadTest, AQuadSubMeshUploadsItsTriangleCopyAfterTheAuthoredIndices)
{
    Mesh& mesh = MakeQuadMesh();
    const uint32_t quad[4] = {0, 1, 2, 3};
    ASSERT_TRUE(mesh.SetIndices(quad, 4, 0, kPrimitiveQuads, true));
    mesh.UploadToDevice();
    GfxBuffer* indices = Rendering(mesh).GetIndexBuffer();
    ASSERT_NE(nullptr, indices);
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 3, 0, 1, 2, 0, 2, 3}), m_Device.Indices(indices));
    EXPECT_EQ(8u, mesh.GetSubMesh(0).triangleListFirstByte);
    EXPECT_EQ(6u, mesh.GetSubMesh(0).triangleListIndexCount);
    const DrawBuffersRange range = mesh.MakeDrawRange(0, false);
    EXPECT_EQ(kPrimitiveTriangles, range.topology);
    EXPECT_EQ(8u, range.firstIndex);
    EXPECT_EQ(6u, range.indexCount);
}

// A quad or strip sub-mesh that no longer yields a triangle-list copy must not keep the copy's range of an
// earlier upload: it would point past the smaller buffer the device now holds.
TEST_F(MeshUploadTest, ASubMeshWithoutACopyDrawsNothingFromAnEarlierCopy)
{
    struct Case
    {
        const char* what;
        int topology;
        std::vector<uint32_t> indices;
    };
    const Case cases[] = {
        {"quads cut below four", kPrimitiveQuads, {0, 1, 2}},
        {"quads emptied", kPrimitiveQuads, {}},
        {"strip of one degenerate triangle", kPrimitiveTriangleStrip, {0, 0, 1}},
        {"now triangles", kPrimitiveTriangles, {}},
    };
    for (const Case& c : cases)
    {
        Mesh& mesh = MakeQuadMesh();
        mesh.SetSubMeshCount(2, false);
        const uint32_t triangle[3] = {0, 1, 2};
        const uint32_t quad[4] = {0, 1, 2, 3};
        ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true));
        ASSERT_TRUE(mesh.SetIndices(quad, 4, 1, kPrimitiveQuads, true));
        mesh.UploadToDevice();
        ASSERT_EQ(6u, mesh.GetSubMesh(1).triangleListIndexCount) << c.what;
        // Sub-mesh 0 keeps the buffer needing copies in every case but the last.
        ASSERT_TRUE(mesh.SetIndices(c.indices.data(), uint32_t(c.indices.size()), 1, c.topology, true)) << c.what;
        mesh.UploadToDevice();
        const size_t deviceBytes = m_Device.Indices(Rendering(mesh).GetIndexBuffer()).size() * 2;
        const DrawBuffersRange range = mesh.MakeDrawRange(1, false);
        EXPECT_LE(uint64_t(range.firstIndex) + uint64_t(range.indexCount) * 2, deviceBytes) << c.what;
        EXPECT_EQ(0u, mesh.GetSubMesh(1).triangleListIndexCount) << c.what;
    }
}

// Stored data may place a sub-mesh's indices (partly) past the index buffer: its draw range must not send
// the device reading past the buffer it was given.
TEST_F(MeshUploadTest, ASubMeshBeyondTheIndexBufferGetsAnEmptyDrawRange)
{
    for (uint32_t firstByte : {4000u, 4u})
    {
        Mesh& mesh = MakeQuadMesh();
        mesh.SetSubMeshCount(2, false);
        const uint32_t triangle[3] = {0, 1, 2};
        ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true));
        SubMesh& forged = const_cast<SubMesh&>(mesh.GetSubMesh(1));
        forged.firstByte = firstByte;
        forged.indexCount = 3;
        forged.firstVertex = 0;
        forged.vertexCount = 4;
        mesh.UploadToDevice();
        EXPECT_EQ(0u, mesh.MakeDrawRange(1, false).indexCount) << firstByte;
        EXPECT_EQ(0u, mesh.MakeDrawRange(1, false).vertexCount) << firstByte;
        const DrawBuffersRange whole = mesh.MakeDrawRange(0, false);
        EXPECT_EQ(0u, whole.firstIndex);
        EXPECT_EQ(3u, whole.indexCount);
    }
}

// A stored file can give a sub-mesh any topology number; the device looks the topology up in a table of six.
TEST_F(MeshUploadTest, ASubMeshOfAnUnknownStoredTopologyGetsAnEmptyDrawRange)
{
    for (int32_t topology : {kPrimitivePoints + 1, 99, -1})
    {
        Mesh& mesh = MakeQuadMesh();
        const uint32_t triangle[3] = {0, 1, 2};
        ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true));
        const_cast<SubMesh&>(mesh.GetSubMesh(0)).topology = topology;
        mesh.UploadToDevice();
        const DrawBuffersRange range = mesh.MakeDrawRange(0, false);
        EXPECT_EQ(0u, range.indexCount) << topology;
        EXPECT_EQ(0u, range.vertexCount) << topology;
        EXPECT_EQ(kPrimitiveTriangles, range.topology) << topology;
    }
}

TEST_F(MeshUploadTest, StripCopiesSkipDegenerateTrianglesAndKeepTheWinding)
{
    Mesh& mesh = MakeQuadMesh(5);
    mesh.SetSubMeshCount(2, false);
    const uint32_t triangle[3] = {0, 1, 2};
    const uint32_t strip[6] = {0, 1, 2, 2, 3, 4};
    mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true);
    mesh.SetIndices(strip, 6, 1, kPrimitiveTriangleStrip, true);
    mesh.UploadToDevice();
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 0, 1, 2, 2, 3, 4, 0, 1, 2, 3, 2, 4}),
              m_Device.Indices(Rendering(mesh).GetIndexBuffer()));
    EXPECT_EQ(18u, mesh.GetSubMesh(1).triangleListFirstByte);
    EXPECT_EQ(6u, mesh.GetSubMesh(1).triangleListIndexCount);
    EXPECT_EQ(0u, mesh.GetSubMesh(0).triangleListIndexCount);
}

TEST_F(MeshUploadTest, OnlyStreamsWithChannelsGetBuffersAndEmptiedDataDeletesThem)
{
    Mesh& mesh = MakeQuadMesh();
    const uint32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    mesh.SetIndices(triangles, 6, 0, kPrimitiveTriangles, true);
    mesh.UploadToDevice();
    SharedMeshRenderingData& rendering = Rendering(mesh);
    ASSERT_NE(nullptr, rendering.GetStream(0).buffer);
    EXPECT_EQ(12u, rendering.GetStream(0).stride);
    EXPECT_EQ(48u, m_Device.contents[rendering.GetStream(0).buffer].size());
    for (int s = 1; s < kMaxVertexStreams; ++s)
    {
        EXPECT_EQ(nullptr, rendering.GetStream(s).buffer);
        EXPECT_EQ(0u, rendering.GetStream(s).stride);
    }
    // The authored indices go straight from the CPU buffer.
    EXPECT_EQ((std::vector<uint16_t>{0, 1, 2, 2, 1, 3}), m_Device.Indices(rendering.GetIndexBuffer()));

    mesh.SetIndices(nullptr, 0, 0, kPrimitiveTriangles, true);
    mesh.RemoveChannel(kVertexChannelPosition);
    mesh.SetChannelsDirty(1, true);
    const int deletesBefore = m_Device.deletes;
    mesh.UploadToDevice();
    EXPECT_EQ(nullptr, Rendering(mesh).GetStream(0).buffer);
    EXPECT_EQ(nullptr, Rendering(mesh).GetIndexBuffer());
    EXPECT_EQ(deletesBefore + 2, m_Device.deletes);
}

TEST_F(MeshUploadTest, OneUploadPerChangeAsTheFrameStatisticsCount)
{
    Mesh& mesh = MakeQuadMesh();
    const uint32_t triangles[3] = {0, 1, 2};
    mesh.SetIndices(triangles, 3, 0, kPrimitiveTriangles, true);
    m_Device.GetFrameStats().ResetCounters();
    MeshDrawBuffers buffers;
    for (int draw = 0; draw < 3; ++draw)
        ASSERT_TRUE(mesh.GetMeshBuffers(buffers, 0x01));
    const GfxDeviceStats::FrameCounters& counters = m_Device.GetFrameStats().frame;
    EXPECT_EQ(1, counters.vertexBufferUploads);
    EXPECT_EQ(48, counters.vertexBufferUploadBytes);
    EXPECT_EQ(1, counters.indexBufferUploads);
    EXPECT_EQ(6, counters.indexBufferUploadBytes);
    EXPECT_EQ(1, buffers.streamCount);
    EXPECT_NE(nullptr, buffers.indexBuffer);

    std::vector<Vector3f> moved(4, Vector3f(1.0f, 1.0f, 1.0f));
    mesh.SetVertices(moved.data(), 4);
    mesh.GetMeshBuffers(buffers, 0x01);
    mesh.GetMeshBuffers(buffers, 0x01);
    EXPECT_EQ(2, counters.vertexBufferUploads);
    EXPECT_EQ(1, counters.indexBufferUploads);
}

// A draw record holding the device buffers keeps seeing them while the mesh uploads again; the buffers are
// updated in place, not replaced.
TEST_F(MeshUploadTest, AHeldDrawRecordSurvivesAReupload)
{
    Mesh& mesh = MakeQuadMesh();
    const uint32_t triangles[3] = {0, 1, 2};
    mesh.SetIndices(triangles, 3, 0, kPrimitiveTriangles, true);
    mesh.UploadToDevice();
    SharedMeshRenderingData* held = mesh.AcquireSharedRenderingData();
    SharedMeshData* heldData = mesh.AcquireSharedMeshData();
    GfxBuffer* stream = held->GetStream(0).buffer;

    std::vector<Vector3f> moved(4, Vector3f(5.0f, 5.0f, 5.0f));
    mesh.SetVertices(moved.data(), 4);
    mesh.UploadToDevice();
    EXPECT_EQ(stream, held->GetStream(0).buffer);
    EXPECT_EQ(stream, Rendering(mesh).GetStream(0).buffer);
    EXPECT_NE(held, &Rendering(mesh));
    ASSERT_EQ(1u, m_Device.contents.count(stream));
    float first;
    std::memcpy(&first, m_Device.contents[stream].data(), sizeof first);
    EXPECT_EQ(5.0f, first);
    // The CPU data the record took is the one before the change.
    std::memcpy(&first, heldData->vertexData.GetDataPtr() + 12, sizeof first);
    EXPECT_EQ(1.0f, first);
    held->Release();
    heldData->Release();
}

namespace
{
// Checks, on the thread that executes the updates, that every vertex upload holds one generation of positions.
class GenerationCheckingDevice : public LoggingGfxDevice
{
public:
    GfxBuffer* CreateVertexBuffer() override { return new GfxBuffer(kGfxBufferVertex); }
    GfxBuffer* CreateIndexBuffer() override { return new GfxBuffer(kGfxBufferIndex); }
    void DeleteBuffer(GfxBuffer* buffer) override { delete buffer; }
    void UpdateBuffer(GfxBuffer* buffer, int usage, int hint, size_t size, const void* data, bool retained) override
    {
        if (buffer->kind == kGfxBufferVertex && data != nullptr && size >= sizeof(float))
        {
            const auto* values = static_cast<const float*>(data);
            for (size_t i = 1; i < size / sizeof(float); ++i)
            {
                if (values[i] != values[0])
                {
                    torn.fetch_add(1);
                    break;
                }
            }
        }
        LoggingGfxDevice::UpdateBuffer(buffer, usage, hint, size, data, retained);
    }
    std::atomic<int> torn{0};
};
} // namespace

// Retained uploads are read by the device's worker after the upload returned; the main thread changing the mesh
// meanwhile must write to a copy, never to the bytes the worker has still to read.
TEST_F(MeshUploadTest, RetainedUploadsReadOnTheWorkerSeeOneGenerationWhileTheMeshChanges)
{
    GenerationCheckingDevice real;
    // The client names its real device globally; the slot must not outlive this one.
    GfxDevice* const savedReal =
        GetUncheckedRealGfxDevice() == GetUncheckedGfxDevice() ? nullptr : GetUncheckedRealGfxDevice();
    {
        GfxDeviceClient client(true, 0, 1u << 16);
        client.AttachRealDevice(&real, false);
        SetGfxDevice(&client);
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        constexpr uint32_t kCount = 1024;
        for (int generation = 1; generation <= 300; ++generation)
        {
            const std::vector<Vector3f> positions(kCount,
                                                  Vector3f(float(generation), float(generation), float(generation)));
            mesh->SetVertices(positions.data(), kCount);
            mesh->UploadToDevice();
        }
        DestroyAndFreeObject(mesh);
    }
    SetGfxDevice(&m_Device);
    SetRealGfxDevice(savedReal);
    EXPECT_EQ(0, real.torn.load());
}

// A second mesh's streams follow the mesh's own: its channels need no default stream, and the declaration reads
// them from the streams after the mesh's.
TEST_F(MeshUploadTest, AnAdditionalStreamsMeshAddsItsStreamsAndChannelsToTheDrawBuffers)
{
    Mesh& mesh = MakeQuadMesh();
    const uint32_t triangles[3] = {0, 1, 2};
    mesh.SetIndices(triangles, 3, 0, kPrimitiveTriangles, true);
    Mesh& colours = MakeQuadMesh();
    const std::vector<uint8_t> values = {10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40, 10, 20, 30, 40};
    colours.SetColors32(values.data(), 4);
    constexpr uint32_t kPositionAndColour = (1u << kVertexChannelPosition) | (1u << kVertexChannelColor);

    MeshDrawBuffers alone;
    ASSERT_TRUE(mesh.GetMeshBuffers(alone, kPositionAndColour));
    ASSERT_EQ(2, alone.streamCount); // its positions, then the default colour stream

    m_Device.declarationRequests.clear();
    MeshDrawBuffers both;
    ASSERT_TRUE(mesh.GetMeshBuffers(both, kPositionAndColour, &colours));
    ASSERT_EQ(2, both.streamCount);
    EXPECT_EQ(alone.streams[0].buffer, both.streams[0].buffer);
    EXPECT_EQ(Rendering(colours).GetStream(0).buffer, both.streams[1].buffer);
    EXPECT_EQ(Rendering(colours).GetStream(0).stride, both.streams[1].stride);
    ASSERT_EQ(1u, m_Device.declarationRequests.size());
    const ChannelInfoArray& layout = m_Device.declarationRequests[0];
    // The second mesh holds positions too, and its channels win.
    EXPECT_EQ(1, layout[kVertexChannelPosition].stream);
    EXPECT_EQ(1, layout[kVertexChannelColor].stream);
    EXPECT_EQ(kElementUNorm8, layout[kVertexChannelColor].format);
    EXPECT_EQ(Rendering(colours).GetStream(0).stride, 16); // positions and colours, interleaved
    EXPECT_EQ(12, layout[kVertexChannelColor].offset);

    // A second mesh with fewer vertices would be read past its end: its streams are left out.
    Mesh& fewer = MakeQuadMesh(3);
    fewer.SetColors32(values.data(), 3);
    MeshDrawBuffers shortOne;
    ASSERT_TRUE(mesh.GetMeshBuffers(shortOne, kPositionAndColour, &fewer));
    EXPECT_EQ(alone.streams[1].buffer, shortOne.streams[1].buffer);
}
