#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BillboardRendering.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

namespace
{
// Billboard nodes as the terrain queues them, drawn by the render loops' batcher: what reaches the device is
// what the billboard callbacks made of the run the batcher handed them.
class BillboardRenderNodeBatcherTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Swap.Install(device); }
    void TearDown() override
    {
        queue.Clear();
        for (BillboardRenderData* geometry : m_Geometries)
            geometry->Release();
        // The recording device's declarations are not real ones: no later device may find them.
        GetVertexFormatCache().ForgetDeclarations();
        m_Swap.Restore();
    }

    // A quad outline (two triangles) of the given width.
    BillboardRenderData* MakeGeometry(float width)
    {
        auto* geometry = VANTO_NEW(BillboardRenderData, kMemTest)(kMemTest);
        geometry->width = width;
        geometry->height = 2.0f;
        for (const Vector2f& v : {Vector2f(0, 0), Vector2f(1, 0), Vector2f(1, 1), Vector2f(0, 1)})
            geometry->vertices.push_back(v);
        for (uint16_t i : {0, 1, 2, 0, 2, 3})
            geometry->indices.push_back(i);
        geometry->imageTexCoords.push_back(Vector4f(0, 0, 1, 1));
        m_Geometries.push_back(geometry);
        return geometry;
    }

    // A node at x = its index whose data lives in the queue's own node storage, holding a geometry reference.
    int AddNode(BillboardRenderData* geometry, float height = 1.0f)
    {
        const int index = queue.AddNode();
        auto* data = static_cast<BillboardNodeData*>(queue.AllocateNodeData(sizeof(BillboardNodeData)));
        geometry->AddRef();
        *data = BillboardNodeData{geometry, 1.0f, height, 0.0f, 0};
        RenderNode& node = queue.GetNode(index);
        node.worldMatrix.SetTranslate(Vector3f(static_cast<float>(index), 0.0f, 0.0f));
        node.customData = data;
        node.batchFlags = 1;
        node.drawCallback = &BillboardRenderNodeDraw;
        node.batchedDrawCallback = &BillboardRenderNodeDrawList;
        node.cleanupCallback = &BillboardRenderNodeRelease;
        return index;
    }

    // The x of every drawn vertex, draw by draw.
    std::vector<std::vector<float>> DrawnPositions() const
    {
        std::vector<std::vector<float>> draws;
        for (const GeometryMemoryDevice::Draw& draw : device.draws)
        {
            std::vector<float> xs;
            for (const std::vector<uint8_t>& bytes : draw.vertices)
            {
                BillboardVertex vertex;
                std::memcpy(&vertex, bytes.data(), sizeof(vertex));
                xs.push_back(vertex.x);
            }
            draws.push_back(xs);
        }
        return draws;
    }

    GeometryMemoryDevice device;
    RenderNodeQueue queue;

private:
    std::vector<BillboardRenderData*> m_Geometries;
    GfxDeviceTestSwap m_Swap;
};

const uint32_t kBillboardChannels[2] = {0x19, 0};
} // namespace

TEST_F(BillboardRenderNodeBatcherTest, ARunOfNodesIsBatchedPerGeometryAndAlonePlacedByItsMatrix)
{
    BillboardRenderData* a = MakeGeometry(1.0f);
    BillboardRenderData* b = MakeGeometry(3.0f);
    AddNode(a);
    AddNode(b);
    AddNode(a, 0.0f); // not drawn, no place in a batch
    AddNode(a);
    RenderNodeBatcher batcher(nullptr, queue, true, false);
    batcher.SetAppliedPass(kBillboardChannels, false, kShaderBatchingAllowed);
    for (uint32_t i = 0; i < 4; ++i)
        batcher.Add({i, 0});
    batcher.Flush();
    EXPECT_EQ(1u, batcher.GetDrawCallCount()); // the whole run went to the list callback once

    // Geometry A's nodes 0 and 3 in one draw at their world positions, then B's node 1.
    const std::vector<float> six0(6, 0.0f), six1(6, 1.0f), six3(6, 3.0f);
    std::vector<float> batchA = six0;
    batchA.insert(batchA.end(), six3.begin(), six3.end());
    EXPECT_EQ((std::vector<std::vector<float>>{batchA, six1}), DrawnPositions());

    // One node on its own: drawn at the origin of the matrix the batcher set on the device.
    device.draws.clear();
    batcher.Add({1, 0});
    batcher.Flush();
    EXPECT_EQ((std::vector<std::vector<float>>{std::vector<float>(6, 0.0f)}), DrawnPositions());
    EXPECT_EQ(1.0f, device.GetWorldMatrix().GetPosition().x);
}

TEST_F(BillboardRenderNodeBatcherTest, ClearingTheQueueDropsEachNodesGeometryReference)
{
    BillboardRenderData* a = MakeGeometry(1.0f);
    AddNode(a);
    AddNode(a);
    EXPECT_EQ(3, a->GetRefCount());
    queue.Clear();
    EXPECT_EQ(1, a->GetRefCount());
}
