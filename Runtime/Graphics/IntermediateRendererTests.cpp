/*
 * Tests one-frame renderers from creation to drawing, using a device that records draws instead of
 * issuing them. The base fixture installs that device and the block pools, makes small meshes and
 * pushes a renderer through a node queue by hand. The derived fixture adds shared buffers and a
 * user list for canvas batches. Many checks read reference counts, because renderers, queue nodes
 * and the tests themselves share sheets and buffers. Teardown runs from the renderers to the
 * meshes or buffers they use and restores the previous device after that.
 */
#include "Runtime/Graphics/IntermediateRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/CanvasBatchIntermediateRenderer.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/RenderNodePreparation.h"
#include "Runtime/Objects/GameObjectTestSupport.h"

namespace
{
class IntermediateDrawDevice final : public MeshRecordingDevice
{
public:
    void DrawBuffers(GfxBuffer*, const VertexStreamSource*, int, const DrawBuffersRange* ranges, int rangeCount,
                     VertexDeclaration*, const DrawBuffersExtra*) override
    {
        drawn.insert(drawn.end(), ranges, ranges + rangeCount);
        // One entry is added per call, while the ranges of that call are all appended to the other
        // list, so the two vectors match index for index only when each call draws a single range.
        sheetsAtDraw.push_back(lastSheet);
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& sheet) override { lastSheet = &sheet; }
    std::vector<DrawBuffersRange> drawn;
    // The sheet last handed over before each draw.
    std::vector<const ShaderPropertySheet*> sheetsAtDraw;
    // Not reset between draws and held without a reference, so it is meant for comparing
    // addresses, not for reading the sheet.
    const ShaderPropertySheet* lastSheet = nullptr;
};

const uint32_t kDrawnPositionChannel[1] = {1};

class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_SavedDevice = GetUncheckedGfxDevice();
        // The recording device has to be current before anything in a test creates or draws
        // graphics data.
        SetGfxDevice(&device);
        CreateIntermediateRendererPools();
    }
    void TearDown() override
    {
        // Destroying the pools also empties the renderer lists, so no renderer still uses a mesh
        // when the meshes go. The recording device stays current until they are gone.
        DestroyIntermediateRendererPools();
        for (Mesh* mesh : meshes)
            DestroyAndFreeObject(mesh);
        SetGfxDevice(m_SavedDevice);
        GetVertexFormatCache().ForgetDeclarations();
    }
    // Two triangle sub-meshes over four vertices; the second starts at index 3.
    Mesh& MakeMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        // TearDown destroys every mesh in this vector; a test that destroys one itself must take
        // it out first.
        meshes.push_back(mesh);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(positions, 4);
        mesh->SetSubMeshCount(2, false);
        const uint32_t first[3] = {0, 1, 2};
        const uint32_t second[3] = {1, 3, 2};
        EXPECT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles, true));
        EXPECT_TRUE(mesh->SetIndices(second, 3, 1, kPrimitiveTriangles, true));
        return *mesh;
    }
    static MeshIntermediateRenderer* Draw(Mesh* mesh, int layer = 0, int subMesh = 0)
    {
        // The null camera puts the renderer in the global list. The result is null while the pools
        // do not exist.
        return MeshIntermediateRenderer::Create(Matrix4x4f::identity, mesh, 0, layer, 1, true, subMesh, nullptr);
    }
    // The node the renderer adds to a queue, drawn once; -1 when it adds none.
    int FillAndDraw(BaseRenderer& renderer)
    {
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
        // The slot is reserved before the renderer fills it, so a renderer that declines with -1
        // leaves an unused node that has to be taken off again.
        entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
        const int index = renderer.FillRenderNode(queue, entry);
        if (index < 0)
        {
            queue.RemoveLastNode();
            return index;
        }
        const RenderNode& node = queue.GetNode(index);
        // The render loops draw the node's first sub-mesh plus the material index; it has one material.
        node.drawCallback(queue.GetNodes(), index, kDrawnPositionChannel, node.settings.staticBatchInfo.firstSubMesh);
        return index;
    }

    IntermediateDrawDevice device;
    std::vector<Mesh*> meshes;

private:
    GfxDevice* m_SavedDevice = nullptr;
};

TEST_F(IntermediateRendererTest, InitializeFixesLayerFlagsAndWorldBoundsAndStartsVisible)
{
    Mesh& mesh = MakeMesh();
    Matrix4x4f moved = Matrix4x4f::identity;
    moved.SetTranslate(Vector3f(10, 0, 0));
    // Layer 40 is out of range and shadow mode 2 fits in the two bits that are kept, so the checks
    // expect layer 0, mask 1 and mode 2.
    MeshIntermediateRenderer* renderer = MeshIntermediateRenderer::Create(moved, &mesh, 7, 40, 2, false, 0, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetLayer(), 0);
    EXPECT_EQ(renderer->GetLayerMask(), 1u);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
    // The material index is ignored because there is only one material, so even index 3 gives 7.
    EXPECT_EQ(renderer->GetMaterial(3), 7);
    EXPECT_EQ(renderer->GetCastShadows(), 2);
    EXPECT_FALSE(renderer->GetReceiveShadows());
    EXPECT_EQ(renderer->GetMotionVectors(), 0);
    EXPECT_TRUE(renderer->IsVisibleFlagSet());
    EXPECT_FALSE(renderer->IsTransformDirty());
    EXPECT_FLOAT_EQ(renderer->GetWorldAABB().m_Center.x, mesh.GetBounds().m_Center.x + 10.0f);

    const IntermediateRenderers& list = GetGlobalIntermediateRenderers();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEntries()[0].renderer, renderer);
    // Add does not set this field, so -1 is the entry's own default.
    EXPECT_EQ(list.GetEntries()[0].staticPosition, -1);
    EXPECT_FLOAT_EQ(list.GetBounds()[0].m_Center.x, renderer->GetWorldAABB().m_Center.x);

    // Layer 31 is the highest one kept and uses the top bit of the mask.
    EXPECT_EQ(Draw(&mesh, 31)->GetLayerMask(), 1u << 31);
    EXPECT_EQ(Draw(&mesh, -1)->GetLayer(), 0);
}

TEST_F(IntermediateRendererTest, ANodeDrawsTheChosenSubMeshAndAnOutOfRangeIndexDrawsTheFirst)
{
    Mesh& mesh = MakeMesh();
    MeshIntermediateRenderer* second = Draw(&mesh, 0, 1);
    // The mesh has sub-meshes 0 and 1, so 5 falls back to 0.
    MeshIntermediateRenderer* outOfRange = Draw(&mesh, 0, 5);
    ASSERT_TRUE(second != nullptr && outOfRange != nullptr);
    EXPECT_EQ(second->GetSubsetIndex(0), 1);
    EXPECT_EQ(outOfRange->GetSubMeshIndex(), 0);

    EXPECT_EQ(FillAndDraw(*second), 0);
    ASSERT_EQ(device.drawn.size(), 1u);
    // The recorded start is in bytes: index 3 times 2 bytes per 16-bit index gives 6.
    EXPECT_EQ(device.drawn[0].firstIndex, 3u * sizeof(uint16_t));
    device.drawn.clear();
    EXPECT_EQ(FillAndDraw(*outOfRange), 0);
    ASSERT_EQ(device.drawn.size(), 1u);
    EXPECT_EQ(device.drawn[0].firstIndex, 0u);
}

TEST_F(IntermediateRendererTest, WithoutAMeshOrAfterItsMeshWentARendererAddsNoNode)
{
    MeshIntermediateRenderer* meshless = Draw(nullptr);
    ASSERT_NE(meshless, nullptr);
    EXPECT_FLOAT_EQ(meshless->GetWorldAABB().m_Extent.x, 0.0f);
    EXPECT_EQ(FillAndDraw(*meshless), -1);

    Mesh& mesh = MakeMesh();
    MeshIntermediateRenderer* orphan = Draw(&mesh);
    // Removed from the vector before it is destroyed, or TearDown would destroy the same mesh a
    // second time.
    meshes.pop_back();
    DestroyAndFreeObject(&mesh);
    // Destroying the mesh clears the renderer's pointer to it, which is why filling a node
    // afterwards declines instead of reading freed memory.
    EXPECT_EQ(orphan->GetMesh(), nullptr);
    EXPECT_EQ(FillAndDraw(*orphan), -1);
    EXPECT_TRUE(device.drawn.empty());
}

TEST_F(IntermediateRendererTest, ClearingFromAnIndexKeepsTheEarlierRenderersAndReusesTheFreedBlocks)
{
    Mesh& mesh = MakeMesh();
    std::vector<MeshIntermediateRenderer*> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(Draw(&mesh, i));
    IntermediateRenderers& list = GetGlobalIntermediateRenderers();
    // Indices 2 and 3 are destroyed; 0 and 1 keep their addresses, as the list stores pointers and
    // the blocks do not move.
    list.Clear(2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(&list.GetRenderer(0), made[0]);
    EXPECT_EQ(&list.GetRenderer(1), made[1]);
    EXPECT_EQ(list.GetRenderer(1).GetLayer(), 1);
    // The cleared renderers left the mesh's user list and gave their blocks back.
    MeshIntermediateRenderer* again = Draw(&mesh);
    // Either freed block is accepted, so the test does not depend on the order in which the pool
    // hands them out.
    EXPECT_TRUE(again == made[2] || again == made[3]);
    EXPECT_EQ(MeshIntermediateRenderer::GetPool()->GetChunkCount(), 1u);

    ClearGlobalIntermediateRenderers();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_FALSE(mesh.HasUsers());
}

TEST_F(IntermediateRendererTest, WithoutThePoolsNothingIsMadeAndShutdownEmptiesTheList)
{
    Mesh& mesh = MakeMesh();
    ASSERT_NE(Draw(&mesh), nullptr);
    // The mesh is still alive here, so its empty user list shows that the renderer was really
    // destroyed and not merely dropped from the list.
    DestroyIntermediateRendererPools();
    EXPECT_FALSE(HasIntermediateRendererPools());
    EXPECT_EQ(GetGlobalIntermediateRenderers().GetCount(), 0);
    EXPECT_FALSE(mesh.HasUsers());
    EXPECT_EQ(Draw(&mesh), nullptr);
    // Pools can be made again after shutdown, and TearDown then destroys this second set along
    // with the renderer made below.
    CreateIntermediateRendererPools();
    EXPECT_NE(Draw(&mesh), nullptr);
}

TEST_F(IntermediateRendererTest, CopyingEqualPropertyBlocksKeepsOneOwnSheetAndNewValuesSpareTheOldOnesHolders)
{
    MeshIntermediateRenderer* renderer = Draw(&MakeMesh());
    ShaderPropertySheet sheet(kMemTest);
    const FastPropertyName amount("_IntermediateAmount");
    sheet.SetFloat(amount, 0, 0.5f);
    renderer->CopyPropertyBlock(sheet);
    ShaderPropertySheet* own = renderer->GetOwnSheet();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(renderer->GetPropertyBlock(), own);
    EXPECT_EQ(own->GetRefCount(), 2) << "the own sheet and the property block";
    // The content hash is unchanged, so the same sheet stays in place and no reference is added.
    renderer->CopyPropertyBlock(sheet);
    EXPECT_EQ(renderer->GetOwnSheet(), own);
    EXPECT_EQ(own->GetRefCount(), 2);

    // A node of this frame still draws with the first values.
    own->AddRef();
    sheet.SetFloat(amount, 0, 0.75f);
    // The old sheet starts at three references: own sheet, property block and the one taken above.
    // Writing new values makes a copy and drops the first, switching the block drops the second,
    // and one remains with 0.5 intact.
    renderer->CopyPropertyBlock(sheet);
    ASSERT_NE(renderer->GetOwnSheet(), own);
    EXPECT_EQ(renderer->GetPropertyBlock(), renderer->GetOwnSheet());
    EXPECT_EQ(own->GetRefCount(), 1);
    EXPECT_EQ(own->GetFloatAt(own->FindPropertyIndex(amount, kShaderPropFloat)), 0.5f);
    const ShaderPropertySheet* copied = renderer->GetOwnSheet();
    EXPECT_EQ(copied->GetFloatAt(copied->FindPropertyIndex(amount, kShaderPropFloat)), 0.75f);
    own->Release();

    // Another block replaces the own one as the block; the own sheet stays for the next copy.
    renderer->SetPropertyBlock(&sheet);
    renderer->SetPropertyBlock(&sheet);
    EXPECT_EQ(sheet.GetRefCount(), 2) << "one reference however often it is set";
    // The sheet lives on the stack, so the renderer has to let go of it before this scope ends.
    renderer->SetPropertyBlock(nullptr);
    EXPECT_EQ(sheet.GetRefCount(), 1);
}

class CanvasBatchRendererTest : public IntermediateRendererTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first so that the buffers are created on the recording device.
        IntermediateRendererTest::SetUp();
        vertices = SharedGfxBuffer::Create(false);
        indices = SharedGfxBuffer::Create(true);
        ASSERT_TRUE(vertices != nullptr && indices != nullptr);
    }
    // The buffers go on the device that made them.
    void TearDown() override
    {
        // Renderers hold references to the buffers, so they are destroyed first and the releases
        // below drop the fixture's own references.
        ClearGlobalIntermediateRenderers();
        vertices->Release();
        indices->Release();
        IntermediateRendererTest::TearDown();
    }
    CanvasBatchIntermediateRenderer* MakeBatch(uint16_t sequence, Camera* camera = nullptr)
    {
        const AABB bounds(Vector3f(50, 50, 0), Vector3f(50, 50, 0));
        return CanvasBatchIntermediateRenderer::Create(users, vertices, declaration, 60, indices, Matrix4x4f::identity,
                                                       sequence, bounds, 0, 0, 0, false, camera);
    }
    static DrawBuffersRange Range(uint32_t firstIndex, uint32_t indexCount)
    {
        DrawBuffersRange range;
        range.topology = kPrimitiveTriangles;
        range.firstIndex = firstIndex;
        range.indexCount = indexCount;
        return range;
    }

    AssetUserList users;
    SharedGfxBuffer* vertices = nullptr;
    SharedGfxBuffer* indices = nullptr;
    // The recording device ignores the declaration it is given, so this pointer must not be
    // dereferenced.
    VertexDeclaration* declaration = reinterpret_cast<VertexDeclaration*>(uintptr_t(48));
};

// The node keeps the buffers and sheets it draws with after the list clear destroyed its renderer.
TEST_F(CanvasBatchRendererTest, ANodeDrawsItsRangesWithTheirSheetsAfterItsRendererWent)
{
    ShaderPropertySheet first(kMemTest);
    CanvasBatchIntermediateRenderer* renderer = MakeBatch(7);
    ASSERT_NE(renderer, nullptr);
    renderer->AddBatch(Range(0, 6), &first);
    renderer->AddBatch(Range(12, 3), nullptr);
    // One reference belongs to the test and one to the batch. The second batch has no sheet, which
    // is allowed.
    EXPECT_EQ(first.GetRefCount(), 2);
    EXPECT_EQ(vertices->GetRefCount(), 2);
    EXPECT_EQ(users.size_slow(), 1u);

    RenderNodeQueue queue;
    RenderNodeCullEntry entry;
    entry.renderer = renderer;
    entry.nodeIndex = static_cast<uint32_t>(queue.AddNode());
    ASSERT_EQ(renderer->FillRenderNode(queue, entry), 0);
    const RenderNode& node = queue.GetNode(0);
    EXPECT_EQ(node.kindData, 7u) << "the hand-over order";
    EXPECT_EQ(node.batchFlags, 0);
    // Filling the node took further references, so losing the renderer's brings each count back to
    // 2 rather than down to 1.
    ClearGlobalIntermediateRenderers();
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(first.GetRefCount(), 2) << "the node's reference";
    EXPECT_EQ(vertices->GetRefCount(), 2);

    // A single callback draws both batches in the order they were added, starting at 0 and then at
    // 12.
    node.drawCallback(queue.GetNodes(), 0, kDrawnPositionChannel, 0);
    ASSERT_EQ(device.drawn.size(), 2u);
    EXPECT_EQ(device.drawn[0].firstIndex, 0u);
    EXPECT_EQ(device.drawn[1].firstIndex, 12u);
    EXPECT_EQ(device.drawn[1].indexCount, 3u);
    EXPECT_EQ(device.sheetsAtDraw[0], &first);
    // Clearing the queue releases what the node held, leaving only the references of the test and
    // its fixture.
    queue.Clear();
    EXPECT_EQ(first.GetRefCount(), 1);
    EXPECT_EQ(vertices->GetRefCount(), 1);
    EXPECT_EQ(indices->GetRefCount(), 1);
}

TEST_F(CanvasBatchRendererTest, WithoutBatchesOrAfterItsCanvasWentARendererAddsNoNode)
{
    CanvasBatchIntermediateRenderer* empty = MakeBatch(1);
    ASSERT_NE(empty, nullptr);
    // A renderer with buffers but no batches has nothing to draw and declines.
    EXPECT_EQ(FillAndDraw(*empty), -1);

    ShaderPropertySheet sheet(kMemTest);
    CanvasBatchIntermediateRenderer* orphan = MakeBatch(2);
    orphan->AddBatch(Range(0, 6), &sheet);
    // Stands for the canvas being destroyed: each registered renderer drops its batches and
    // buffers. Both renderers made here are registered, so a vertex buffer count of 1 shows that
    // both let go.
    NotifyAssetUsersDeleted(users);
    EXPECT_TRUE(users.empty());
    EXPECT_TRUE(orphan->GetBatches().empty());
    EXPECT_EQ(orphan->GetVertexBuffer(), nullptr);
    EXPECT_EQ(sheet.GetRefCount(), 1);
    EXPECT_EQ(vertices->GetRefCount(), 1);
    EXPECT_EQ(FillAndDraw(*orphan), -1);
    EXPECT_TRUE(device.drawn.empty());
    EXPECT_EQ(GetGlobalIntermediateRenderers().GetCount(), 2) << "the list still owns both until it is cleared";
}
} // namespace
