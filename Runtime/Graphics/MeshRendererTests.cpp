#include "Runtime/Graphics/MeshRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/PPtr.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/RendererWriter.h"

namespace
{
struct RecordedDraw
{
    GfxBuffer* indexBuffer = nullptr;
    int streamCount = 0;
    std::vector<DrawBuffersRange> ranges;
    Matrix4x4f world;
};

// Records draws and the world matrix they were made under; tessellation stages can be switched on.
class DrawRecordingDevice final : public MeshRecordingDevice
{
public:
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource*, int streamCount, const DrawBuffersRange* ranges,
                     int rangeCount, VertexDeclaration*, const DrawBuffersExtra*) override
    {
        draws.push_back({indexBuffer, streamCount, {ranges, ranges + rangeCount}, GetWorldMatrix()});
    }
    void DrawNullGeometry(int, int, int) override { ++nullDraws; }
    void DrawNullGeometryIndirect(int, ComputeBufferID, unsigned) override { ++nullDraws; }
    bool IsShaderActive(int stage) const override { return tessellation && (stage == 4 || stage == 5); }

    std::vector<RecordedDraw> draws;
    int nullDraws = 0;
    bool tessellation = false;
};

const uint32_t kPositionChannels[1] = {1};

class MeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        handler.ResolveCallbacks();
        m_SavedDevice = GetUncheckedGfxDevice();
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&device);
        gameObject = &CreateGameObject("mesh", {"Transform", "MeshFilter", "MeshRenderer"});
        filter = static_cast<MeshFilter*>(gameObject->QueryComponentByType(&TypeOf::MeshFilter));
        renderer = static_cast<MeshRenderer*>(gameObject->QueryComponentByType(&TypeOf::MeshRenderer));
    }
    void TearDown() override
    {
        if (gameObject != nullptr)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::ProcessPendingRenderers(true);
        for (Mesh* mesh : meshes)
            DestroyAndFreeObject(mesh);
        SetGfxDevice(m_SavedDevice);
        GetVertexFormatCache().ForgetDeclarations();
        GetGraphicsCaps() = m_SavedCaps;
        // The renderer classes' message callbacks go again: other tests expect a handler without them.
        MessageHandler& handler = GetMessageHandler();
        handler.Cleanup();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        handler.ResolveCallbacks();
    }
    // A mesh of `subMeshes` triangle sub-meshes over six vertices, plus an optional quad sub-mesh.
    Mesh& MakeMesh(int subMeshes, bool withQuad = false)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        meshes.push_back(mesh);
        const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
        mesh->SetVertices(positions, 6);
        const int total = subMeshes + (withQuad ? 1 : 0);
        mesh->SetSubMeshCount(static_cast<uint32_t>(total), false);
        for (int i = 0; i < subMeshes; ++i)
        {
            const uint32_t triangle[3] = {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)};
            EXPECT_TRUE(mesh->SetIndices(triangle, 3, static_cast<uint32_t>(i), kPrimitiveTriangles, true));
        }
        if (withQuad)
        {
            const uint32_t quad[4] = {0, 1, 3, 2};
            EXPECT_TRUE(mesh->SetIndices(quad, 4, static_cast<uint32_t>(subMeshes), kPrimitiveQuads, true));
        }
        return *mesh;
    }
    std::vector<DrawBuffersRange> DrawNode(int materialCount)
    {
        renderer->SetMaterialCount(materialCount);
        RenderNodeQueue queue;
        const int index = renderer->AddAsRenderNode(queue);
        EXPECT_EQ(0, index);
        std::vector<DrawBuffersRange> ranges;
        if (index < 0)
            return ranges;
        const RenderNode& node = queue.GetNode(index);
        for (int m = 0; m < node.materialCount; ++m)
        {
            device.draws.clear();
            node.drawCallback(queue.GetNodes(), index, kPositionChannels, renderer->GetSubsetIndex(m));
            EXPECT_EQ(1u, device.draws.size());
            if (!device.draws.empty())
                ranges.push_back(device.draws[0].ranges[0]);
        }
        return ranges;
    }

    DrawRecordingDevice device;
    GameObject* gameObject = nullptr;
    MeshFilter* filter = nullptr;
    MeshRenderer* renderer = nullptr;
    std::vector<Mesh*> meshes;

private:
    GfxDevice* m_SavedDevice = nullptr;
    GraphicsCaps m_SavedCaps;
};

TEST_F(MeshRendererTest, TheFilterHandsItsMeshToTheRenderer)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    EXPECT_EQ(mesh.GetInstanceID(), renderer->GetSharedMeshID());
    EXPECT_EQ(&mesh, renderer->GetCachedMesh());
    EXPECT_TRUE(mesh.HasUsers());
}

TEST_F(MeshRendererTest, MaterialsBeyondTheSubMeshesDrawTheLastSubMesh)
{
    Mesh& mesh = MakeMesh(2);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    const std::vector<DrawBuffersRange> ranges = DrawNode(3);
    ASSERT_EQ(3u, ranges.size());
    EXPECT_EQ(mesh.GetSubMesh(0).firstByte, ranges[0].firstIndex);
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, ranges[1].firstIndex);
    EXPECT_EQ(mesh.GetSubMesh(1).firstByte, ranges[2].firstIndex);
}

TEST_F(MeshRendererTest, QuadsAndStripsAreDrawnFromTheirTriangleCopiesAsTheStagesRequire)
{
    Mesh& mesh = MakeMesh(0, true);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    std::vector<DrawBuffersRange> ranges = DrawNode(1);
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(kPrimitiveTriangles, ranges[0].topology);
    EXPECT_EQ(6u, ranges[0].indexCount);
    EXPECT_EQ(mesh.GetSubMesh(0).triangleListFirstByte, ranges[0].firstIndex);
    // With tessellation stages active the quads are drawn as authored.
    device.tessellation = true;
    ranges = DrawNode(1);
    ASSERT_EQ(1u, ranges.size());
    EXPECT_EQ(kPrimitiveQuads, ranges[0].topology);
    EXPECT_EQ(4u, ranges[0].indexCount);
}

TEST_F(MeshRendererTest, AdditionalVertexStreamsFollowTheMeshStreams)
{
    Mesh& mesh = MakeMesh(1);
    Mesh& extra = MakeMesh(1);
    const float uvs[12] = {0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1};
    extra.SetUv(0, uvs, 2, 6);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetAdditionalVertexStreamsID(extra.GetInstanceID());
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    const auto* handles = static_cast<const SharedMeshHandles*>(queue.GetNode(0).customData);
    ASSERT_NE(nullptr, handles->additionalRenderingData);
    MeshDrawBuffers buffers;
    ASSERT_TRUE(SetupMeshDrawBuffers(*handles, 1, buffers, false));
    EXPECT_EQ(2, buffers.streamCount);
    EXPECT_EQ(handles->renderingData->streams[0].buffer, buffers.streams[0].buffer);
    EXPECT_EQ(handles->additionalRenderingData->streams[0].buffer, buffers.streams[1].buffer);
}

TEST_F(MeshRendererTest, ADestroyedMeshDrawsNothingUntilANewOneIsAssigned)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    meshes.clear();
    DestroyAndFreeObject(&mesh);
    EXPECT_EQ(nullptr, renderer->GetCachedMesh());
    RenderNodeQueue queue;
    EXPECT_EQ(-1, renderer->AddAsRenderNode(queue));
    Mesh& next = MakeMesh(1);
    filter->SetSharedMeshID(next.GetInstanceID());
    EXPECT_EQ(0, renderer->AddAsRenderNode(queue));
}

TEST_F(MeshRendererTest, NodesKeepTheMeshDataAliveAfterTheMeshGoes)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    const auto* handles = static_cast<const SharedMeshHandles*>(queue.GetNode(0).customData);
    SharedMeshData* data = handles->meshData;
    EXPECT_EQ(2, data->GetRefCount());
    EXPECT_EQ(renderer->GetInstanceID(), handles->rendererInstanceID);
    EXPECT_EQ(mesh.GetInstanceID(), queue.GetNode(0).meshID);
    queue.Clear();
    EXPECT_EQ(1, data->GetRefCount());
}

// Probe: a render callback destroys the mesh while this frame's node still holds its records; the node is
// drawn afterwards and must not hand the device a buffer the mesh already deleted.
TEST_F(MeshRendererTest, ANodeDrawnAfterItsMeshWasDestroyedDrawsNoDeletedBuffer)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    const int deletesBefore = device.deletes;
    meshes.clear();
    DestroyAndFreeObject(&mesh);
    ASSERT_GT(device.deletes, deletesBefore);
    device.draws.clear();
    queue.GetNode(0).drawCallback(queue.GetNodes(), 0, kPositionChannels, 0);
    for (const RecordedDraw& draw : device.draws)
        EXPECT_TRUE(draw.indexBuffer == nullptr || device.contents.count(draw.indexBuffer) == 1)
            << "drawn from a deleted index buffer";
    EXPECT_TRUE(device.draws.empty());
    queue.Clear();
}

TEST_F(MeshRendererTest, TheFiltersMeshAccessorMakesOnePrivateCopyAndHandsItToTheRenderer)
{
    Mesh& shared = MakeMesh(2);
    shared.SetName("rock");
    filter->SetSharedMeshID(shared.GetInstanceID());
    Mesh* copy = filter->GetInstantiatedMesh();
    ASSERT_NE(nullptr, copy);
    meshes.push_back(copy);
    EXPECT_NE(&shared, copy);
    EXPECT_STREQ("rock Instance", copy->GetName());
    EXPECT_EQ(filter->GetInstanceID(), copy->GetInstantiationOwner());
    EXPECT_EQ(6u, copy->GetVertexCount());
    EXPECT_EQ(2u, copy->GetSubMeshCount());
    EXPECT_EQ(copy->GetInstanceID(), filter->GetSharedMeshID());
    EXPECT_EQ(copy, renderer->GetCachedMesh());
    // Asked again, the filter keeps its copy; the shared mesh is untouched.
    EXPECT_EQ(copy, filter->GetInstantiatedMesh());
    EXPECT_STREQ("rock", shared.GetName());
    EXPECT_EQ(0, shared.GetInstantiationOwner());
}

TEST_F(MeshRendererTest, TheFiltersMeshAccessorWithoutAMeshMakesAnEmptyOneNamedAfterTheFilter)
{
    Mesh* made = filter->GetInstantiatedMesh();
    ASSERT_NE(nullptr, made);
    meshes.push_back(made);
    EXPECT_STREQ(filter->GetName(), made->GetName());
    EXPECT_EQ(0u, made->GetVertexCount());
    EXPECT_EQ(filter->GetInstanceID(), made->GetInstantiationOwner());
    EXPECT_EQ(made->GetInstanceID(), filter->GetSharedMeshID());
    EXPECT_EQ(made, filter->GetInstantiatedMesh());
}

// Probe: the renderer's game object is destroyed while the frame's node (held by the render jobs) is still
// queued; the node draws from what it holds and gives every reference back when the queue is cleared.
TEST_F(MeshRendererTest, ANodeOutlivesItsDestroyedRendererAndReleasesWhatItHolds)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    ShaderPropertySheet sheet(kMemShader);
    sheet.SetFloat(FastPropertyName("_Glow"), 0, 2.0f);
    renderer->CopyPropertyBlock(sheet);
    ShaderPropertySheet* block = renderer->GetPropertyBlock();
    block->AddRef();
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    EXPECT_EQ(3, block->GetRefCount());
    SharedMeshData* data = static_cast<const SharedMeshHandles*>(queue.GetNode(0).customData)->meshData;
    DestroyGameObjectHierarchy(*gameObject);
    gameObject = nullptr;
    renderer = nullptr;
    EXPECT_EQ(2, block->GetRefCount());
    device.draws.clear();
    queue.GetNode(0).drawCallback(queue.GetNodes(), 0, kPositionChannels, 0);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(1, device.contents.count(device.draws[0].indexBuffer));
    EXPECT_EQ(2, data->GetRefCount());
    queue.Clear();
    EXPECT_EQ(1, block->GetRefCount());
    EXPECT_EQ(1, data->GetRefCount());
    block->Release();
}

TEST_F(MeshRendererTest, AMeshWithVerticesButNoSubMeshDrawsNothing)
{
    Mesh& mesh = MakeMesh(0);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    queue.GetNode(0).drawCallback(queue.GetNodes(), 0, kPositionChannels, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(MeshRendererTest, StaticBatchBoundsEncloseExactlyTheirSubMeshesAndLeaveBit1Clear)
{
    Mesh& mesh = MakeMesh(3);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(2);
    renderer->SetStaticBatchInfo(1, 2);
    renderer->UpdateLocalAABB();
    const AABB& bounds = renderer->GetLocalAABB();
    // Sub-meshes 1 and 2 use vertices 1..4: x from 0 to 2, y from 0 to 1.
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Center.x);
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Extent.x);
    EXPECT_FLOAT_EQ(0.5f, bounds.m_Extent.y);
    MeshRenderer::PrepareEntry entry;
    entry.renderer = renderer;
    RenderNodeQueue queue;
    ASSERT_EQ(1, MeshRenderer::PrepareRenderNodes(&entry, 1, queue, 0, nullptr, false));
    EXPECT_EQ(1, queue.GetNode(0).batchFlags);
    renderer->SetStaticBatchInfo(0, 0);
    RenderNodeQueue unbatched;
    ASSERT_EQ(1, MeshRenderer::PrepareRenderNodes(&entry, 1, unbatched, 0, nullptr, false));
    EXPECT_EQ(3, unbatched.GetNode(0).batchFlags);
}

TEST_F(MeshRendererTest, AShadowPassGetsNoNodeFromARendererThatCastsNone)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetCastShadows(0);
    MeshRenderer::PrepareEntry entry;
    entry.renderer = renderer;
    RenderNodeQueue queue;
    EXPECT_EQ(0, MeshRenderer::PrepareRenderNodes(&entry, 1, queue, 4, nullptr, false));
    EXPECT_EQ(1, MeshRenderer::PrepareRenderNodes(&entry, 1, queue, 0, nullptr, false));
}

// A filter as older data stored it: its mesh under "m_LodMesh".
class OldNamedFilter final : public Vanto::Component
{
public:
    OldNamedFilter(MemLabelIdentifier label, int32_t mesh) : Component(label), m_Mesh(mesh) {}
    const TypeRecord* GetType() const override { return &TypeOf::MeshFilter; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "MeshFilter", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        PPtr<Mesh> mesh(m_Mesh);
        transfer.Transfer(mesh, "m_LodMesh");
    }
    int32_t m_Mesh;
};

TEST_F(MeshRendererTest, OldDataWithLodMeshLoadsIntoTheMeshReference)
{
    Mesh& mesh = MakeMesh(1);
    OldNamedFilter old(kMemTest, mesh.GetInstanceID());
    MeshFilter* read = VANTO_NEW(MeshFilter, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(read);
    ASSERT_TRUE(SafeReadObject(old, *read));
    EXPECT_EQ(mesh.GetInstanceID(), read->GetSharedMeshID());
    DestroyAndFreeObject(read);
}

// ---- Immediate draws ----

TEST_F(MeshRendererTest, DrawMeshNowDrawsEverySubMeshOrTheClampedOneAndRestoresTheWorldMatrix)
{
    Mesh& mesh = MakeMesh(3);
    Matrix4x4f before;
    before.SetTranslate(Vector3f(7, 8, 9));
    device.SetWorldMatrix(before);
    Matrix4x4f at;
    at.SetTranslate(Vector3f(1, 2, 3));
    Graphics::DrawMeshNow(kPositionChannels, mesh, at, -1);
    ASSERT_EQ(3u, device.draws.size());
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mesh.GetSubMesh(i).firstByte, device.draws[i].ranges[0].firstIndex);
        EXPECT_EQ(0, std::memcmp(&at, &device.draws[i].world, sizeof(Matrix4x4f)));
    }
    device.draws.clear();
    Graphics::DrawMeshNow(kPositionChannels, mesh, at, 5);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(mesh.GetSubMesh(2).firstByte, device.draws[0].ranges[0].firstIndex);
    EXPECT_EQ(0, std::memcmp(&before, &device.GetWorldMatrix(), sizeof(Matrix4x4f)));
}

TEST_F(MeshRendererTest, DrawProceduralChecksCapabilitiesAndCountsVertices)
{
    GetGraphicsCaps().hasInstancing = false;
    GetGraphicsCaps().supportsComputeShaders = false;
    LogCapture log;
    Graphics::DrawProcedural(kPrimitiveTriangles, 3, 1);
    EXPECT_EQ(1, device.nullDraws);
    Graphics::DrawProcedural(kPrimitiveTriangles, 3, 2);
    EXPECT_EQ(1u, log.CountOf("Can't do instanced Graphics.DrawProcedural"));
    EXPECT_EQ(1, device.nullDraws);
    Graphics::DrawProceduralIndirect(kPrimitiveTriangles, 5, 0);
    EXPECT_EQ(1u, log.CountOf("Can't do indirect Graphics.DrawProcedural"));

    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().supportsComputeShaders = true;
    const int32_t verticesBefore = device.GetFrameStats().draws.vertices;
    Graphics::DrawProcedural(kPrimitiveTriangles, 36, 4);
    EXPECT_EQ(144, device.GetFrameStats().draws.vertices - verticesBefore);
    Graphics::DrawProceduralIndirect(kPrimitiveTriangles, 0, 0);
    EXPECT_EQ(1u, log.CountOf("Graphics.DrawProcedural with invalid buffer"));
    EXPECT_EQ(2, device.nullDraws);
}
} // namespace

namespace
{
// The tools' writers produce exactly the bytes the components write, and the components read them back.
TEST_F(MeshRendererTest, WrittenRecordsMatchTheComponentsStreamForm)
{
    MeshRendererRecord record;
    record.renderer.castShadows = 2;
    record.renderer.receiveShadows = 0;
    record.renderer.lightmapIndex = 7;
    record.renderer.lightmapTilingOffset[2] = 0.5f;
    record.renderer.staticBatchSubMeshCount = 0;
    record.renderer.sortingOrder = -3;
    dynamic_array<uint8_t> written(kMemTest);
    WriteMeshRenderer(record, false, written);

    MeshRenderer* stored = VANTO_NEW(MeshRenderer, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(stored);
    stored->SetCastShadows(2);
    stored->SetReceiveShadows(false);
    stored->SetLightmapIndex(0, 7);
    stored->SetLightmapST(0, Vector4f(1, 1, 0.5f, 0));
    stored->SetSortingOrder(-3);
    const dynamic_array<uint8_t> expected = WriteObjectBytes(*stored);
    ASSERT_EQ(expected.size(), written.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), written.data(), written.size()));

    MeshRenderer* read = VANTO_NEW(MeshRenderer, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(read);
    ReadObjectBytes(*read, written);
    EXPECT_EQ(2, read->GetCastShadows());
    EXPECT_FALSE(read->GetReceiveShadows());
    EXPECT_EQ(7, read->GetLightmapIndex(0));
    EXPECT_EQ(-3, read->GetSortingOrder());
    DestroyAndFreeObject(stored);
    DestroyAndFreeObject(read);

    MeshFilterRecord filter;
    dynamic_array<uint8_t> filterBytes(kMemTest);
    WriteMeshFilter(filter, false, filterBytes);
    MeshFilter* emptyFilter = VANTO_NEW(MeshFilter, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(emptyFilter);
    const dynamic_array<uint8_t> filterExpected = WriteObjectBytes(*emptyFilter);
    ASSERT_EQ(filterExpected.size(), filterBytes.size());
    EXPECT_EQ(0, std::memcmp(filterExpected.data(), filterBytes.data(), filterBytes.size()));
    DestroyAndFreeObject(emptyFilter);
}
} // namespace
