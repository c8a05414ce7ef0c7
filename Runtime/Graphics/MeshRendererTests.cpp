/*
 * Tests the path of a mesh from its filter to the draw call: hand-over to the renderer, node
 * building, draw set-up, and release of what a node holds. A recording device stands in for the
 * real one, so draws, ranges, streams and live buffers can be compared directly. The base fixture
 * makes one game object with a filter and a renderer; the derived one adds counting material
 * functions and further renderers, for runs with different numbers of workers. Many checks compare
 * reference counts after the queue is cleared or goes out of scope, so the inner scopes around
 * queues matter. Later tests cover immediate draws, old field names and the stream form of the
 * components.
 */
#include "Runtime/Graphics/MeshRenderer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CullingTestSupport.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/PPtr.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/RendererWriter.h"

namespace
{
// One draw copied by value, because the streams and ranges passed to DrawBuffers are the caller's
// arrays and may be gone by the time a test looks.
struct RecordedDraw
{
    GfxBuffer* indexBuffer = nullptr;
    int streamCount = 0;
    std::vector<GfxBuffer*> streams;
    std::vector<DrawBuffersRange> ranges;
    Matrix4x4f world;
};

// Records draws and the world matrix they were made under; tessellation stages can be switched on.
class DrawRecordingDevice final : public MeshRecordingDevice
{
public:
    void DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                     const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration*,
                     const DrawBuffersExtra*) override
    {
        // The world matrix is read at the moment of the draw. A draw that sets the matrix and puts
        // it back afterwards can thus be checked for both.
        RecordedDraw draw{indexBuffer, streamCount, {}, {ranges, ranges + rangeCount}, GetWorldMatrix()};
        for (int s = 0; s < streamCount; ++s)
            draw.streams.push_back(streams[s].buffer);
        draws.push_back(std::move(draw));
    }
    void DrawNullGeometry(int, int, int) override { ++nullDraws; }
    void DrawNullGeometryIndirect(int, ComputeBufferID, unsigned) override { ++nullDraws; }
    // Hull and domain stages switch together, as 4 and 5, the numbers that GetSubMeshDrawRange
    // asks about.
    bool IsShaderActive(int stage) const override { return tessellation && (stage == 4 || stage == 5); }

    std::vector<RecordedDraw> draws;
    int nullDraws = 0;
    bool tessellation = false;
};

const uint32_t kPositionChannels[1] = {1};

// The given renderers as one camera's visible dynamic list, for the registered node builders.
struct MeshNodeInput
{
    std::vector<RendererSceneEntry> entries;
    std::vector<AABB> bounds;
    std::vector<int> visible;
    RenderNodeCullingData culling;

    // The culling data points into this object's own vectors, so the pointers are taken once the
    // vectors have stopped growing, and the object must outlive the build. Tests may change an
    // entry's flags in place afterwards and the builders will see it.
    explicit MeshNodeInput(const std::vector<BaseRenderer*>& renderers)
    {
        for (BaseRenderer* renderer : renderers)
        {
            RendererSceneEntry entry;
            entry.renderer = renderer;
            // Every renderer is visible, in the order given: the list is simply 0, 1, 2 and so on.
            visible.push_back(static_cast<int>(entries.size()));
            entries.push_back(entry);
            bounds.push_back(AABB());
        }
        const int count = static_cast<int>(entries.size());
        culling.sources[kRendererSourceDynamicScene] = {entries.data(), bounds.data(), count};
        culling.visible[kRendererSourceDynamicScene] = visible.data();
        culling.visibleCounts[kRendererSourceDynamicScene] = count;
    }
};

// Gives each test a recording device and one game object with a filter and a renderer that start
// without a mesh. Meshes listed in `meshes` are freed in TearDown, so a test that destroys one
// itself must take it off the list first.
class MeshRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the game object is made, because its components need their types and
        // message callbacks registered.
        InitializeMeshRendererClassesForTests();
        m_SavedDevice = GetUncheckedGfxDevice();
        // Saved by value, since a test may edit the global capabilities in place.
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&device);
        gameObject = &CreateGameObject("mesh", {"Transform", "MeshFilter", "MeshRenderer"});
        filter = static_cast<MeshFilter*>(gameObject->QueryComponentByType(&TypeOf::MeshFilter));
        renderer = static_cast<MeshRenderer*>(gameObject->QueryComponentByType(&TypeOf::MeshRenderer));
    }
    void TearDown() override
    {
        // Order matters here. Renderers go before the meshes they use, and both go while the
        // recording device is still installed, since their buffers were made on it. A test that
        // destroyed the game object itself has set the pointer to null.
        if (gameObject != nullptr)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::ProcessPendingRenderers(true);
        for (Mesh* mesh : meshes)
            DestroyAndFreeObject(mesh);
        SetGfxDevice(m_SavedDevice);
        // Vertex declarations made on this test's device must not stay in the shared cache once
        // the device is gone.
        GetVertexFormatCache().ForgetDeclarations();
        GetGraphicsCaps() = m_SavedCaps;
        ResetMessageHandlerForTests();
    }
    // A mesh of `subMeshes` triangle sub-meshes over six vertices, plus an optional quad sub-mesh.
    Mesh& MakeMesh(int subMeshes, bool withQuad = false)
    {
        // The mesh gets an instance ID at once, because filters and renderers name it by ID rather
        // than by pointer.
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        meshes.push_back(mesh);
        const Vector3f positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, {2, 1, 0}};
        mesh->SetVertices(positions, 6);
        const int total = subMeshes + (withQuad ? 1 : 0);
        mesh->SetSubMeshCount(static_cast<uint32_t>(total), false);
        for (int i = 0; i < subMeshes; ++i)
        {
            // Sub-mesh i uses vertices i, i+1 and i+2, so sub-mesh 1 is the triangle 1, 2, 3. Six
            // vertices allow at most four such triangles.
            const uint32_t triangle[3] = {uint32_t(i), uint32_t(i + 1), uint32_t(i + 2)};
            EXPECT_TRUE(mesh->SetIndices(triangle, 3, static_cast<uint32_t>(i), kPrimitiveTriangles, true));
        }
        if (withQuad)
        {
            // The corners go round the unit square, (0,0), (1,0), (1,1), (0,1), which is why
            // vertex 3 comes before vertex 2.
            const uint32_t quad[4] = {0, 1, 3, 2};
            EXPECT_TRUE(mesh->SetIndices(quad, 4, static_cast<uint32_t>(subMeshes), kPrimitiveQuads, true));
        }
        return *mesh;
    }
    // Queues the fixture's renderer and draws it once per material, returning the range each draw
    // used. The sub-mesh is chosen through GetSubsetIndex, as a real draw of material m would be.
    // Without a node the result is empty, so callers assert its size before they read from it.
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
            // Clearing before each callback ties the single recorded draw to this material.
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
    // Being a user is what lets the renderer hear of the mesh's deletion, so the link is checked
    // as well as the pointer.
    EXPECT_TRUE(mesh.HasUsers());
}

TEST_F(MeshRendererTest, MaterialsBeyondTheSubMeshesDrawTheLastSubMesh)
{
    Mesh& mesh = MakeMesh(2);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    // Three materials over two sub-meshes: slots 0 and 1 draw their own, and slot 2 clamps to
    // sub-mesh 1. The range's firstIndex is compared with firstByte, as both are byte offsets.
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
    // A quad of 4 indices becomes two triangles, hence 6 indices, taken from the triangle list the
    // mesh keeps beside the authored quads.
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
    // Two floats for each of the six vertices. The extra mesh needs the same vertex count as the
    // main one, since both are read with the same indices.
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
    // One stream from each mesh, the renderer's own mesh first. A total of exactly 2 also shows
    // that no default stream was added for the one channel requested.
    EXPECT_EQ(2, buffers.streamCount);
    EXPECT_EQ(handles->renderingData->GetStream(0).buffer, buffers.streams[0].buffer);
    EXPECT_EQ(handles->additionalRenderingData->GetStream(0).buffer, buffers.streams[1].buffer);
}

TEST_F(MeshRendererTest, ADestroyedMeshDrawsNothingUntilANewOneIsAssigned)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    // Taken off the list first, or TearDown would free the mesh a second time.
    meshes.clear();
    DestroyAndFreeObject(&mesh);
    EXPECT_EQ(nullptr, renderer->GetCachedMesh());
    RenderNodeQueue queue;
    // The deletion reached the renderer through its user link, so there is no stale pointer to
    // draw from. The failed call adds nothing to the queue, which is why the next mesh's node gets
    // index 0.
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
    // Two references: one held by the mesh and one by the node. Clearing the queue returns the
    // node's and leaves the mesh's.
    EXPECT_EQ(2, data->GetRefCount());
    EXPECT_EQ(renderer->GetInstanceID(), handles->rendererInstanceID);
    EXPECT_EQ(mesh.GetInstanceID(), queue.GetNode(0).meshID);
    queue.Clear();
    EXPECT_EQ(1, data->GetRefCount());
}

// A node holds its mesh's records from its preparation to its draw, and a render callback may change or destroy
// the mesh in between: the node still draws from live buffers, whatever the mesh did to its own, and the buffers
// the mesh let go of are deleted when the node goes.
TEST_F(MeshRendererTest, ANodeHoldingTheMeshRecordsDrawsFromLiveBuffersWhateverTheMeshDoes)
{
    const Vector3f moved[6] = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {6, 1, 0}, {7, 0, 0}, {7, 1, 0}};
    // One way of changing the mesh while a node is queued, with what should be left of its first
    // buffers once the node has gone. The two flags say whether the mesh itself still holds the
    // index and the vertex buffer by then.
    struct Case
    {
        const char* what;
        void (*change)(Mesh& mesh, std::vector<Mesh*>& meshes, const Vector3f* moved);
        bool meshKeepsIndices;
        bool meshKeepsVertices;
    };
    const Case cases[] = {
        {"re-upload",
         [](Mesh& mesh, std::vector<Mesh*>&, const Vector3f* positions)
         { mesh.SetVertices(positions, 6), mesh.UploadToDevice(); },
         true, true},
        {"re-upload, then empty indices",
         [](Mesh& mesh, std::vector<Mesh*>&, const Vector3f* positions)
         {
             // The first upload keeps both buffers. Setting empty indices and uploading again
             // makes the mesh let go of its index buffer, while the vertex buffer stays in use.
             mesh.SetVertices(positions, 6);
             mesh.UploadToDevice();
             EXPECT_TRUE(mesh.SetIndices(nullptr, 0, 0, kPrimitiveTriangles, true));
             mesh.UploadToDevice();
         },
         false, true},
        {"re-upload, then destroy",
         [](Mesh& mesh, std::vector<Mesh*>& meshes, const Vector3f* positions)
         {
             mesh.SetVertices(positions, 6);
             mesh.UploadToDevice();
             // Off the list before it is destroyed, so that TearDown does not free it again.
             std::erase(meshes, &mesh);
             DestroyAndFreeObject(&mesh);
         },
         false, false},
        {"destroy",
         [](Mesh& mesh, std::vector<Mesh*>& meshes, const Vector3f*)
         { std::erase(meshes, &mesh), DestroyAndFreeObject(&mesh); },
         false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Mesh& mesh = MakeMesh(1);
        filter->SetSharedMeshID(mesh.GetInstanceID());
        renderer->SetMaterialCount(1);
        RenderNodeQueue queue;
        ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
        const auto* handles = static_cast<const SharedMeshHandles*>(queue.GetNode(0).customData);
        // Remembered before the change, so that the draw is compared with the buffers the node
        // took and not with whatever the mesh holds later.
        GfxBuffer* const indices = handles->renderingData->GetIndexBuffer();
        GfxBuffer* const vertices = handles->renderingData->GetStream(0).buffer;
        ASSERT_TRUE(indices != nullptr && vertices != nullptr);

        c.change(mesh, meshes, moved);
        device.draws.clear();
        queue.GetNode(0).drawCallback(queue.GetNodes(), 0, kPositionChannels, 0);
        ASSERT_EQ(1u, device.draws.size());
        // The node must draw from the buffers it started with in every case, even those the mesh
        // no longer owns.
        EXPECT_EQ(indices, device.draws[0].indexBuffer);
        ASSERT_EQ(1, device.draws[0].streamCount);
        EXPECT_EQ(vertices, device.draws[0].streams[0]);
        // `contents` has an entry for each buffer the device still holds, so a count of 1 means
        // the buffer was alive at the draw.
        EXPECT_EQ(1u, device.contents.count(indices)) << "drawn from a deleted index buffer";
        EXPECT_EQ(1u, device.contents.count(vertices)) << "drawn from a deleted vertex buffer";

        // With the node's references returned, a buffer survives only if the mesh kept it. After
        // "re-upload, then empty indices", for example, the index buffer is gone and the vertex
        // buffer remains.
        queue.Clear();
        EXPECT_EQ(c.meshKeepsIndices, device.contents.count(indices) == 1);
        EXPECT_EQ(c.meshKeepsVertices, device.contents.count(vertices) == 1);
    }
}

// A script may destroy the renderer while its node is queued: the node still draws and is cleared from what it
// holds, without its renderer.
TEST_F(MeshRendererTest, ANodeOutlivesItsDestroyedRenderer)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    // Read while the renderer exists; the checks below need it when there is no object left to
    // ask.
    const int32_t rendererID = renderer->GetInstanceID();
    DestroyGameObjectHierarchy(*gameObject);
    // Tells TearDown that the hierarchy is already gone.
    gameObject = nullptr;
    Renderer::ProcessPendingRenderers(true);
    // Proves that the renderer really is gone, so the draw that follows cannot be reaching back to
    // it.
    ASSERT_EQ(nullptr, FindObjectInRegistry(rendererID));

    device.draws.clear();
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(rendererID, node.rendererInstanceID);
    // The callback works from the node's matrix, materials and mesh handles. Clearing the queue
    // afterwards must likewise manage without the renderer.
    node.drawCallback(queue.GetNodes(), 0, kPositionChannels, 0);
    EXPECT_EQ(1u, device.draws.size());
    queue.Clear();
}

TEST_F(MeshRendererTest, TheFiltersMeshAccessorMakesOnePrivateCopyAndHandsItToTheRenderer)
{
    Mesh& shared = MakeMesh(2);
    shared.SetName("rock");
    filter->SetSharedMeshID(shared.GetInstanceID());
    Mesh* copy = filter->GetInstantiatedMesh();
    ASSERT_NE(nullptr, copy);
    // The filter does not free its copy here, so the test puts it on the list for TearDown.
    meshes.push_back(copy);
    EXPECT_NE(&shared, copy);
    EXPECT_STREQ("rock Instance", copy->GetName());
    // The owner mark records which filter the copy was made for. The shared mesh has 0 there, as
    // checked at the end.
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
    // The filter's mesh ID is 0 and resolves to null. The accessor still returns a mesh, which
    // becomes the filter's own, so a caller can fill it straight away.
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
    // The test's own reference keeps the block readable after the renderer and the node have let
    // go. It is returned on the last line.
    block->AddRef();
    RenderNodeQueue queue;
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    // Three holders: the renderer, the test and the queued node. Destroying the renderer brings
    // the count to 2, and clearing the queue to 1.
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
    // The mesh is still alive here, so its data is held twice: by the mesh and by the node.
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
    // The renderer has a mesh, so it does get a node. The draw itself finds no sub-mesh range and
    // records nothing.
    ASSERT_EQ(0, renderer->AddAsRenderNode(queue));
    queue.GetNode(0).drawCallback(queue.GetNodes(), 0, kPositionChannels, 0);
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(MeshRendererTest, StaticBatchBoundsEncloseExactlyTheirSubMeshesAndLeaveBit1Clear)
{
    Mesh& mesh = MakeMesh(3);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(2);
    // The batch covers two sub-meshes starting at sub-mesh 1, so sub-mesh 0 is outside it.
    renderer->SetStaticBatchInfo(1, 2);
    renderer->UpdateLocalAABB();
    const AABB& bounds = renderer->GetLocalAABB();
    // Sub-meshes 1 and 2 use vertices 1..4: x from 0 to 2, y from 0 to 1.
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Center.x);
    EXPECT_FLOAT_EQ(1.0f, bounds.m_Extent.x);
    EXPECT_FLOAT_EQ(0.5f, bounds.m_Extent.y);
    RenderNodeQueue queue;
    MeshNodeInput input({renderer});
    BuildRenderNodes(input.culling, 0, queue);
    ASSERT_EQ(1, queue.GetNodeCount());
    // A statically batched renderer has bit 0 alone, giving 1. With the batch info cleared below,
    // bit 1 is added and the value is 3.
    EXPECT_EQ(1, queue.GetNode(0).batchFlags);
    renderer->SetStaticBatchInfo(0, 0);
    RenderNodeQueue unbatched;
    BuildRenderNodes(input.culling, 0, unbatched);
    ASSERT_EQ(1, unbatched.GetNodeCount());
    EXPECT_EQ(3, unbatched.GetNode(0).batchFlags);
}

TEST_F(MeshRendererTest, AShadowPassGetsNoNodeFromARendererThatCastsNone)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetCastShadows(0);
    MeshNodeInput input({renderer});
    RenderNodeQueue queue;
    // No node at all makes the build return false. The camera pass over the same input shows that
    // the renderer itself is drawable.
    EXPECT_FALSE(BuildRenderNodes(input.culling, kRenderNodePrepareShadowCasters, queue));
    EXPECT_EQ(0, queue.GetNodeCount());
    EXPECT_TRUE(BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue));
    EXPECT_EQ(1, queue.GetNodeCount());
}

namespace
{
// Material data the fake material functions hand out: never read, only counted.
struct MeshTestMaterialToken
{
    int unused = 0;
};
MeshTestMaterialToken s_MeshTestMaterial;
// Atomic, because worker threads take materials at the same time.
std::atomic<int> s_MeshTestAcquired{0};
std::atomic<int> s_MeshTestReleased{0};
// Counts acquires made without readyOnly. Those come from main-thread preparation, so the number
// shows how many materials a job left to be finished there.
std::atomic<int> s_MeshTestMainThreadAcquires{0};
// Material 7 is never ready for a worker-thread fill.
constexpr int32_t kMeshTestUnreadyMaterial = 7;

// Adds material functions that count what is taken and given back, and renderers on game objects
// of their own. Once the queues are gone, equal counts mean that no node kept a reference and none
// was returned twice.
class MeshNodeBuilderTest : public MeshRendererTest
{
protected:
    void SetUp() override
    {
        MeshRendererTest::SetUp();
        m_SavedFunctions = GetRendererMaterialFunctions();
        s_MeshTestAcquired = 0;
        s_MeshTestReleased = 0;
        s_MeshTestMainThreadAcquires = 0;
        RendererMaterialFunctions functions;
        functions.acquire = [](int32_t id, bool readyOnly, RenderNodeMaterial& out)
        {
            // The unready material is refused to workers but granted to the main thread, so its
            // renderer is deferred and still completed.
            if (readyOnly && id == kMeshTestUnreadyMaterial)
                return false;
            if (!readyOnly)
                ++s_MeshTestMainThreadAcquires;
            ++s_MeshTestAcquired;
            out.sharedData = reinterpret_cast<SharedMaterialData*>(&s_MeshTestMaterial);
            return true;
        };
        functions.release = [](SharedMaterialData*) { ++s_MeshTestReleased; };
        SetRendererMaterialFunctions(functions);
    }
    void TearDown() override
    {
        // A failed assertion can leave a test early with its hook still set, so the hook is
        // cleared here whatever happened.
        PageAllocator::SetRefusePageHook(nullptr);
        // The extra renderers go while the counting functions are still installed, and before the
        // base class frees the meshes they use.
        for (GameObject* other : m_Others)
            DestroyGameObjectHierarchy(*other);
        SetRendererMaterialFunctions(m_SavedFunctions);
        MeshRendererTest::TearDown();
    }
    // Makes a renderer on a game object of its own that draws the given mesh. The mesh is set
    // through the filter, as in real use, and TearDown destroys the object.
    MeshRenderer& MakeRenderer(const char* name, Mesh& mesh, int materialCount)
    {
        GameObject& other = CreateGameObject(name, {"Transform", "MeshFilter", "MeshRenderer"});
        m_Others.push_back(&other);
        static_cast<MeshFilter*>(other.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh.GetInstanceID());
        auto* made = static_cast<MeshRenderer*>(other.QueryComponentByType(&TypeOf::MeshRenderer));
        made->SetMaterialCount(materialCount);
        return *made;
    }

    std::vector<GameObject*> m_Others;

private:
    RendererMaterialFunctions m_SavedFunctions;
};
} // namespace

// What a worker cannot do (upload a mesh, refresh a transform, build a material) goes to the main thread; every
// renderer still ends with a complete, drawable node, whatever the worker count.
TEST_F(MeshNodeBuilderTest, RenderersAWorkerCannotPrepareAreFinishedOnTheMainThread)
{
    // One reason for deferral per row. mainThreadMaterial is true in every row but the first: a
    // job puts off a pending mesh or stale transform before it touches materials, so the main
    // thread has to take those too.
    struct Case
    {
        const char* name;
        bool meshDirty;
        bool transformDirty;
        int32_t material;
        bool mainThreadMaterial;
    };
    const Case cases[] = {
        {"ready", false, false, 1, false},
        {"mesh upload pending", true, false, 1, true},
        {"transform dirty", false, true, 1, true},
        {"material not ready", false, false, kMeshTestUnreadyMaterial, true},
    };
    // With 0 workers the expectations stay the same: a ready renderer still takes its material by
    // the readyOnly route.
    for (int workers : {0, 3})
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::string(test.name) + ", " + std::to_string(workers) + " workers");
            CullingTestWorkers pool(workers);
            Mesh& mesh = MakeMesh(1);
            MeshRenderer& subject = MakeRenderer(test.name, mesh, 1);
            subject.SetMaterial(test.material, 0);
            // Only this case's condition holds.
            mesh.UploadToDevice();
            if (test.meshDirty)
                mesh.SetVertices(std::vector<Vector3f>(6, Vector3f::zero).data(), 6);
            if (test.transformDirty)
            {
                // The new position makes the refresh visible: a node built from the old transform
                // would have x at 0 and not 4.
                subject.GetGameObject().QueryTransform()->SetPosition(Vector3f(4.0f, 0.0f, 0.0f));
                subject.SetTransformDirty();
            }
            else
                subject.RefreshTransformInfoIfDirty();
            ASSERT_EQ(test.meshDirty, (mesh.GetFlags() & Mesh::kVerticesDirty) != 0);
            ASSERT_EQ(test.transformDirty, subject.IsTransformInfoStale());
            // Reset after the set-up, so that the count below belongs to this build alone.
            s_MeshTestMainThreadAcquires = 0;
            {
                MeshNodeInput input({&subject});
                RenderNodeQueue queue;
                BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
                ASSERT_EQ(1, queue.GetNodeCount());
                const RenderNode& node = queue.GetNode(0);
                EXPECT_EQ(test.mainThreadMaterial ? 1 : 0, s_MeshTestMainThreadAcquires.load());
                // Uploading is part of finishing the node, so no dirty flag may remain after the
                // build, whichever thread did the preparation.
                EXPECT_EQ(0u, mesh.GetFlags() & (Mesh::kVerticesDirty | Mesh::kIndicesDirty)) << "uploaded";
                EXPECT_FALSE(subject.IsTransformInfoStale());
                EXPECT_FLOAT_EQ(test.transformDirty ? 4.0f : 0.0f, node.worldMatrix.GetPosition().x);
                ASSERT_NE(nullptr, node.customData);
                EXPECT_EQ(&DrawMeshRenderNode, node.drawCallback);
                EXPECT_EQ(mesh.GetInstanceID(), node.meshID);
                EXPECT_EQ(3, node.batchFlags);
                ASSERT_EQ(1, node.materialCount);
                EXPECT_NE(nullptr, node.materials[0].sharedData);
            }
            // Compared after the inner scope has closed, when the queue has gone and returned its
            // nodes' references.
            EXPECT_EQ(s_MeshTestAcquired.load(), s_MeshTestReleased.load()) << "every reference a node took goes";
        }
}

// Many mesh renderers over several blocks and workers give the same nodes as one inline pass.
TEST_F(MeshNodeBuilderTest, BlocksOnWorkersWriteTheSameNodesAsOneInlinePass)
{
    Mesh& mesh = MakeMesh(2);
    std::vector<BaseRenderer*> renderers;
    for (int i = 0; i < 600; ++i)
    {
        // Material counts cycle through 1, 2 and 3, every fifth renderer has a material no worker
        // can take, and every seventh casts no shadow. Deferred, skipped and ready renderers are
        // thus mixed along the whole list.
        MeshRenderer& made = MakeRenderer("many", mesh, 1 + i % 3);
        made.SetMaterial(i % 5 == 0 ? kMeshTestUnreadyMaterial : 1, 0);
        made.SetCastShadows(i % 7 == 0 ? 0 : 1);
        made.RefreshTransformInfoIfDirty();
        renderers.push_back(&made);
    }
    mesh.UploadToDevice();
    MeshNodeInput input(renderers);
    auto ids = [](RenderNodeQueue& queue)
    {
        std::vector<int32_t> result;
        for (int i = 0; i < queue.GetNodeCount(); ++i)
        {
            const RenderNode& node = queue.GetNode(i);
            EXPECT_NE(nullptr, node.customData);
            // The ID is stored both in the node and in its mesh handles. A mismatch would mean
            // that data of one renderer had landed in another's node.
            EXPECT_EQ(static_cast<const SharedMeshHandles*>(node.customData)->rendererInstanceID,
                      node.rendererInstanceID);
            result.push_back(node.rendererInstanceID);
        }
        return result;
    };
    for (uint32_t flags : {uint32_t(kRenderNodePrepareCamera), uint32_t(kRenderNodePrepareShadowCasters)})
    {
        std::vector<int32_t> serial;
        {
            // The pass with 0 workers sets the order and content that the worker runs are held to.
            CullingTestWorkers none(0);
            RenderNodeQueue queue;
            BuildRenderNodes(input.culling, flags, queue);
            serial = ids(queue);
        }
        // Renderers 0, 7, 14 and so on up to 595 cast no shadow. That is 86 of the 600, which
        // leaves 514 nodes for the shadow pass.
        EXPECT_EQ(flags == kRenderNodePrepareCamera ? 600u : 600u - 86u, serial.size());
        for (int workers : {1, 4})
        {
            CullingTestWorkers pool(workers);
            RenderNodeQueue queue;
            BuildRenderNodes(input.culling, flags, queue);
            // Compared as ordered lists, so nodes finished late on the main thread must still
            // stand in their renderer's place.
            EXPECT_EQ(serial, ids(queue)) << workers << " workers, flags " << flags;
        }
    }
    EXPECT_EQ(s_MeshTestAcquired.load(), s_MeshTestReleased.load());
}

// A page refused in the middle of a block: the renderer that needed it gets no node, nor does the rest of the
// block; no node is left with a draw callback and no data, and every reference taken is given back.
TEST_F(MeshNodeBuilderTest, ARefusedPageLeavesNoHalfFilledNodeAndNoReference)
{
    for (int workers : {0, 2})
    {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        CullingTestWorkers pool(workers);
        Mesh& mesh = MakeMesh(1);
        mesh.UploadToDevice();
        // The middle renderer's materials do not fit the block's first page.
        std::vector<BaseRenderer*> renderers;
        // The first renderer fits the page that is granted, the second asks for one that is
        // refused, and the third shows what happens to the renderers after it.
        for (int materials : {1, 3000, 1})
        {
            MeshRenderer& made = MakeRenderer("refused", mesh, materials);
            made.RefreshTransformInfoIfDirty();
            renderers.push_back(&made);
        }
        MeshNodeInput input(renderers);
        // Static because the hook has no captures, and atomic because workers may call it.
        static std::atomic<int> s_Allowed;
        s_Allowed = 1;
        // Starting from 1, the first request for a queue page sees 1 and is granted; the next sees
        // 0 and is refused, as are all after it. The name is tested first, so pages of other
        // allocators do not use up the allowance.
        PageAllocator::SetRefusePageHook([](const char* name)
                                         { return std::string(name) == "RenderNodeQueue" && s_Allowed-- <= 0; });
        LogCapture log;
        {
            RenderNodeQueue queue;
            BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
            // Lifted before the checks, so that nothing they allocate is refused.
            PageAllocator::SetRefusePageHook(nullptr);
            // The first renderer keeps its finished node. The third gets none although its needs
            // are small, because the run stops at the refusal.
            ASSERT_EQ(1, queue.GetNodeCount());
            EXPECT_EQ(static_cast<MeshRenderer*>(renderers[0])->GetInstanceID(), queue.GetNode(0).rendererInstanceID);
            EXPECT_NE(nullptr, queue.GetNode(0).customData);
        }
        size_t reports = 0;
        for (const LogCapture::Message& message : log.Messages())
            if (message.text.find("RenderNodeQueue Page Allocator out of memory") != std::string::npos)
                ++reports;
        // One report for the whole build: after the refusal no further page is asked for.
        EXPECT_EQ(1u, reports);
        EXPECT_EQ(s_MeshTestAcquired.load(), s_MeshTestReleased.load());
    }
}

// Outside culling a refused page gives no node rather than one that draws from nothing.
TEST_F(MeshNodeBuilderTest, AddingARenderNodeOnARefusedPageAddsNone)
{
    Mesh& mesh = MakeMesh(1);
    filter->SetSharedMeshID(mesh.GetInstanceID());
    renderer->SetMaterialCount(1);
    // Refuses even the first queue page, so the node cannot get any of its data.
    PageAllocator::SetRefusePageHook([](const char* name) { return std::string(name) == "RenderNodeQueue"; });
    LogCapture log;
    {
        RenderNodeQueue queue;
        EXPECT_EQ(-1, renderer->AddAsRenderNode(queue));
        EXPECT_EQ(0, queue.GetNodeCount());
    }
    PageAllocator::SetRefusePageHook(nullptr);
    EXPECT_EQ(s_MeshTestAcquired.load(), s_MeshTestReleased.load());
}

// A filter as older data stored it: its mesh under "m_LodMesh".
class OldNamedFilter final : public Vanto::Component
{
public:
    OldNamedFilter(MemLabelIdentifier label, int32_t mesh) : Component(label), m_Mesh(mesh) {}
    const TypeRecord* GetType() const override { return &TypeOf::MeshFilter; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        // The tree and the bytes come from the same Transfer, so the field names and layout
        // described are exactly those written.
        transfer.BeginTransfer("Base", "MeshFilter", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The component's own fields come first, in the order MeshFilter::Transfer has them; the
        // mesh field's name is the one difference.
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
    // The read matches fields by name. The old name reaches m_Mesh through the conversion that
    // MeshFilter::InitializeClass registers, which SetUp has already run.
    ASSERT_TRUE(SafeReadObject(old, *read));
    EXPECT_EQ(mesh.GetInstanceID(), read->GetSharedMeshID());
    DestroyAndFreeObject(read);
}

// ---- Immediate draws ----

TEST_F(MeshRendererTest, DrawMeshNowDrawsEverySubMeshOrTheClampedOneAndRestoresTheWorldMatrix)
{
    Mesh& mesh = MakeMesh(3);
    Matrix4x4f before;
    // Not the identity, so a draw that reset the matrix instead of restoring it would be caught.
    before.SetTranslate(Vector3f(7, 8, 9));
    device.SetWorldMatrix(before);
    Matrix4x4f at;
    at.SetTranslate(Vector3f(1, 2, 3));
    // An index of -1 asks for every sub-mesh, one draw each and in order, all under the given
    // matrix.
    Graphics::DrawMeshNow(kPositionChannels, mesh, at, -1);
    ASSERT_EQ(3u, device.draws.size());
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(mesh.GetSubMesh(i).firstByte, device.draws[i].ranges[0].firstIndex);
        EXPECT_EQ(0, std::memcmp(&at, &device.draws[i].world, sizeof(Matrix4x4f)));
    }
    device.draws.clear();
    // Index 5 is past the three sub-meshes and clamps to the last, index 2. The matrix is checked
    // after this second call, when both draws have had the chance to leave it changed.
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
    // A single instance needs neither capability, so it is drawn. Two instances are refused with a
    // message, and the count of null draws stays at 1.
    Graphics::DrawProcedural(kPrimitiveTriangles, 3, 1);
    EXPECT_EQ(1, device.nullDraws);
    Graphics::DrawProcedural(kPrimitiveTriangles, 3, 2);
    EXPECT_EQ(1u, log.CountOf("Can't do instanced Graphics.DrawProcedural"));
    EXPECT_EQ(1, device.nullDraws);
    // The buffer ID is not 0, so the refusal comes from the missing capability and not from the
    // buffer. With the capabilities on, ID 0 below brings the other message.
    Graphics::DrawProceduralIndirect(kPrimitiveTriangles, 5, 0);
    EXPECT_EQ(1u, log.CountOf("Can't do indirect Graphics.DrawProcedural"));

    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCaps().supportsComputeShaders = true;
    const int32_t verticesBefore = device.GetFrameStats().draws.vertices;
    // 36 vertices for each of 4 instances count as 144. The difference is taken because the
    // device's statistics already hold the earlier draw.
    Graphics::DrawProcedural(kPrimitiveTriangles, 36, 4);
    EXPECT_EQ(144, device.GetFrameStats().draws.vertices - verticesBefore);
    Graphics::DrawProceduralIndirect(kPrimitiveTriangles, 0, 0);
    EXPECT_EQ(1u, log.CountOf("Graphics.DrawProcedural with invalid buffer"));
    // The first single-instance draw and the instanced one; none of the refused calls reached the
    // device.
    EXPECT_EQ(2, device.nullDraws);
}
} // namespace

namespace
{
// The tools' writers produce exactly the bytes the components write, and the components read them back.
TEST_F(MeshRendererTest, WrittenRecordsMatchTheComponentsStreamForm)
{
    // The fields set here must have their counterparts in the setters called on `stored` below.
    // Whatever is left alone has to agree through the defaults of both sides.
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
    // The record changed just element 2 of the tiling and offset, so the other three values here
    // are the record's defaults.
    stored->SetLightmapST(0, Vector4f(1, 1, 0.5f, 0));
    stored->SetSortingOrder(-3);
    const dynamic_array<uint8_t> expected = WriteObjectBytes(*stored);
    // The sizes are asserted first, so that the byte comparison cannot run past the shorter array.
    ASSERT_EQ(expected.size(), written.size());
    EXPECT_EQ(0, std::memcmp(expected.data(), written.data(), written.size()));

    MeshRenderer* read = VANTO_NEW(MeshRenderer, kMemTest)(kMemTest);
    Object::AssignNewInstanceID(read);
    // Reads the tool's bytes rather than the component's own, which checks the other direction of
    // the format.
    ReadObjectBytes(*read, written);
    EXPECT_EQ(2, read->GetCastShadows());
    EXPECT_FALSE(read->GetReceiveShadows());
    EXPECT_EQ(7, read->GetLightmapIndex(0));
    EXPECT_EQ(-3, read->GetSortingOrder());
    DestroyAndFreeObject(stored);
    DestroyAndFreeObject(read);

    // Both filters are left without a mesh, so this compares the stream form of an empty
    // reference.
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

// A renderer deferred to the main thread whose materials need a page there that is refused: it gets no node,
// with one report; what the workers prepared stays, and every reference is given back. With the page granted it
// gets its node.
TEST_F(MeshNodeBuilderTest, APageRefusedToTheMainThreadFinishDropsOnlyWhatWasLeft)
{
    // How many queue pages are granted, and the nodes and out-of-memory reports that should
    // result.
    struct Case
    {
        int pagesGranted;
        int nodes;
        size_t reports;
    };
    // Pages: the block's first, the deferred renderer's materials on the worker, its materials again at the finish
    // (refused: no materials), then its mesh data (refused: materials taken and given back).
    const Case cases[] = {{2, 2, 1u}, {3, 2, 1u}, {4, 3, 0u}};
    for (int workers : {0, 2})
        for (const Case& test : cases)
        {
            SCOPED_TRACE(std::to_string(workers) + " workers, " + std::to_string(test.pagesGranted) + " pages");
            CullingTestWorkers pool(workers);
            Mesh& mesh = MakeMesh(1);
            mesh.UploadToDevice();
            std::vector<BaseRenderer*> renderers;
            for (int materials : {1, 1, 3000})
            {
                MeshRenderer& made = MakeRenderer("finish", mesh, materials);
                made.RefreshTransformInfoIfDirty();
                renderers.push_back(&made);
            }
            // The unready material sits in the first slot of the renderer with 3000, so the worker
            // takes a page for the array and then has to leave the renderer to the main thread.
            static_cast<MeshRenderer*>(renderers[2])->SetMaterial(kMeshTestUnreadyMaterial, 0);
            MeshNodeInput input(renderers);
            static std::atomic<int> s_Granted;
            s_Granted = test.pagesGranted;
            // Counts down across all threads: with 2 granted, the requests see 2, 1 and 0, and the
            // third is refused.
            PageAllocator::SetRefusePageHook([](const char* name)
                                             { return std::string(name) == "RenderNodeQueue" && s_Granted-- <= 0; });
            LogCapture log;
            {
                RenderNodeQueue queue;
                BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
                PageAllocator::SetRefusePageHook(nullptr);
                ASSERT_EQ(test.nodes, queue.GetNodeCount());
                for (int i = 0; i < queue.GetNodeCount(); ++i)
                {
                    const RenderNode& node = queue.GetNode(i);
                    // The finished nodes are the first renderers in list order, so the dropped one
                    // leaves no gap before them.
                    EXPECT_EQ(static_cast<MeshRenderer*>(renderers[static_cast<size_t>(i)])->GetInstanceID(),
                              node.rendererInstanceID);
                    EXPECT_NE(nullptr, node.customData);
                    EXPECT_NE(nullptr, node.materials);
                }
            }
            size_t reports = 0;
            for (const LogCapture::Message& message : log.Messages())
                if (message.text.find("RenderNodeQueue Page Allocator out of memory") != std::string::npos)
                    ++reports;
            EXPECT_EQ(test.reports, reports);
            EXPECT_EQ(s_MeshTestAcquired.load(), s_MeshTestReleased.load());
        }
}

// The same mesh renderers, some with an upload pending, a stale transform, a material not ready or their scene
// entry pending removal, give node for node the same queue whatever the worker count and however the visible
// list falls into blocks.
TEST_F(MeshNodeBuilderTest, NodesDoNotDependOnWorkersOrBlockSplit)
{
    Mesh& clean = MakeMesh(1);
    Mesh& pending = MakeMesh(2);
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 700; ++i)
    {
        // The conditions repeat at 11, 9, 13 and 7, which share no factor, so they also fall
        // together. Renderer 121, for example, has both an unready material and a stale transform.
        MeshRenderer& made = MakeRenderer("split", i % 11 == 3 ? pending : clean, 1 + i % 2);
        made.SetMaterial(i % 9 == 4 ? kMeshTestUnreadyMaterial : 1, 0);
        // Each renderer has its own x, so a node given another renderer's matrix shows up in the
        // comparison.
        made.GetGameObject().QueryTransform()->SetPosition(Vector3f(static_cast<float>(i), 0.0f, 0.0f));
        made.RefreshTransformInfoIfDirty();
        all.push_back(&made);
    }
    clean.UploadToDevice();
    // The parts of a node that must not depend on how the work was shared out. Pointers are left
    // out, since they differ from one queue to the next.
    struct NodeSummary
    {
        int32_t renderer;
        int32_t mesh;
        int materials;
        int32_t batchFlags;
        float x;
        bool operator==(const NodeSummary&) const = default;
    };
    // Lists of one, of just under, at and just over 128, and of the full 700, so the end of the
    // list falls at different places within a block.
    for (int visible : {1, 127, 128, 129, 700})
    {
        std::vector<BaseRenderer*> renderers(all.begin(), all.begin() + visible);
        MeshNodeInput input(renderers);
        for (size_t i = 0; i < input.entries.size(); ++i)
            if (i % 13 == 6)
                input.entries[i].flags |= RendererSceneEntry::kRemovalPending;
        std::vector<NodeSummary> baseline;
        // 0 must come first: that round fills the baseline the others are compared with.
        for (int workers : {0, 1, 2, 5})
        {
            SCOPED_TRACE(std::to_string(visible) + " visible, " + std::to_string(workers) + " workers");
            // The same input every time: the main thread's finish uploads and refreshes what it met.
            pending.SetVertices(std::vector<Vector3f>(6, Vector3f::zero).data(), 6);
            for (size_t i = 0; i < renderers.size(); ++i)
                if (i % 7 == 2)
                    all[i]->SetTransformDirty();
            CullingTestWorkers pool(workers);
            RenderNodeQueue queue;
            BuildRenderNodes(input.culling, kRenderNodePrepareCamera, queue);
            std::vector<NodeSummary> nodes;
            for (int n = 0; n < queue.GetNodeCount(); ++n)
            {
                const RenderNode& node = queue.GetNode(n);
                EXPECT_EQ(&DrawMeshRenderNode, node.drawCallback);
                EXPECT_NE(nullptr, node.customData);
                nodes.push_back({node.rendererInstanceID, node.meshID, node.materialCount, node.batchFlags,
                                 node.worldMatrix.GetPosition().x});
            }
            if (workers == 0)
            {
                baseline = nodes;
                size_t expected = 0;
                for (size_t i = 0; i < renderers.size(); ++i)
                    expected += i % 13 == 6 ? 0 : 1;
                EXPECT_EQ(expected, nodes.size());
            }
            else
                EXPECT_TRUE(baseline == nodes);
        }
    }
    // Covers every list length and worker count together, after the last queue has gone.
    EXPECT_EQ(s_MeshTestAcquired.load(), s_MeshTestReleased.load());
}
