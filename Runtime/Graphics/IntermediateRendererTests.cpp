#include "Runtime/Graphics/IntermediateRenderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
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
    }
    std::vector<DrawBuffersRange> drawn;
};

const uint32_t kDrawnPositionChannel[1] = {1};

class IntermediateRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        m_SavedDevice = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        CreateIntermediateRendererPools();
    }
    void TearDown() override
    {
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
        return MeshIntermediateRenderer::Create(Matrix4x4f::identity, mesh, 0, layer, 1, true, subMesh, nullptr);
    }
    // The node the renderer adds to a queue, drawn once; -1 when it adds none.
    int FillAndDraw(MeshIntermediateRenderer& renderer)
    {
        RenderNodeQueue queue;
        RenderNodeCullEntry entry;
        entry.renderer = &renderer;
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
    MeshIntermediateRenderer* renderer = MeshIntermediateRenderer::Create(moved, &mesh, 7, 40, 2, false, 0, nullptr);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetLayer(), 0);
    EXPECT_EQ(renderer->GetLayerMask(), 1u);
    EXPECT_EQ(renderer->GetMaterialCount(), 1);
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
    EXPECT_EQ(list.GetEntries()[0].staticPosition, -1);
    EXPECT_FLOAT_EQ(list.GetBounds()[0].m_Center.x, renderer->GetWorldAABB().m_Center.x);

    EXPECT_EQ(Draw(&mesh, 31)->GetLayerMask(), 1u << 31);
    EXPECT_EQ(Draw(&mesh, -1)->GetLayer(), 0);
}

TEST_F(IntermediateRendererTest, ANodeDrawsTheChosenSubMeshAndAnOutOfRangeIndexDrawsTheFirst)
{
    Mesh& mesh = MakeMesh();
    MeshIntermediateRenderer* second = Draw(&mesh, 0, 1);
    MeshIntermediateRenderer* outOfRange = Draw(&mesh, 0, 5);
    ASSERT_TRUE(second != nullptr && outOfRange != nullptr);
    EXPECT_EQ(second->GetSubsetIndex(0), 1);
    EXPECT_EQ(outOfRange->GetSubMeshIndex(), 0);

    EXPECT_EQ(FillAndDraw(*second), 0);
    ASSERT_EQ(device.drawn.size(), 1u);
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
    meshes.pop_back();
    DestroyAndFreeObject(&mesh);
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
    list.Clear(2);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(&list.GetRenderer(0), made[0]);
    EXPECT_EQ(&list.GetRenderer(1), made[1]);
    EXPECT_EQ(list.GetRenderer(1).GetLayer(), 1);
    // The cleared renderers left the mesh's user list and gave their blocks back.
    MeshIntermediateRenderer* again = Draw(&mesh);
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
    DestroyIntermediateRendererPools();
    EXPECT_FALSE(HasIntermediateRendererPools());
    EXPECT_EQ(GetGlobalIntermediateRenderers().GetCount(), 0);
    EXPECT_FALSE(mesh.HasUsers());
    EXPECT_EQ(Draw(&mesh), nullptr);
    CreateIntermediateRendererPools();
    EXPECT_NE(Draw(&mesh), nullptr);
}
} // namespace
