/*
 * Drives the billboard draw, batching and release callbacks against a recording device and
 * compares what reaches it with numbers worked out by hand. MakeGeometry returns a geometry with
 * one reference, which the fixture keeps, and MakeNodes adds one per node, so a reference count
 * read in a test is 1 plus the nodes still holding the geometry. Tests call the callbacks stored
 * in the nodes; the device notes job items and property sheets, passes the calls on, and the tests
 * then read its batches, draws and vertex bytes. SetUp must install the device before a node is
 * drawn.
 */
#include "Runtime/Graphics/BillboardRendering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

namespace
{
constexpr float kBillboardPi = 3.14159265358979f;

// Billboard draws as they reach the device: each batch's job items, and the last copied property sheet.
class BillboardDevice final : public GeometryMemoryDevice
{
public:
    struct Scheduled
    {
        std::vector<uint32_t> itemVertices;
        std::vector<uint32_t> itemIndices;
    };
    // Copies the item counts out of the header before passing the call on, so a test can see how
    // instances were split into jobs as well as what was drawn.
    void ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc job, DynamicVBOCombineFunc combine, void* data,
                                        int count, int topology, DynamicVBOChunkHandle* chunk) override
    {
        Scheduled scheduled;
        const auto* header = static_cast<const DynamicVBOGeometryJobData*>(data);
        for (int i = 0; i < count; ++i)
        {
            scheduled.itemVertices.push_back(header->items[i].vertexCount);
            scheduled.itemIndices.push_back(header->items[i].indexCount);
        }
        batches.push_back(scheduled);
        GeometryMemoryDevice::ScheduleDynamicVBOGeometryJobs(job, combine, data, count, topology, chunk);
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& properties) override
    {
        // The caller's sheet may be gone by the time a test looks, so the device keeps sheets of
        // its own, in call order.
        copiedSheets.push_back(std::make_unique<ShaderPropertySheet>(kMemTest, properties));
        GeometryMemoryDevice::SetShaderPropertiesCopied(properties);
    }

    std::vector<Scheduled> batches;
    std::vector<std::unique_ptr<ShaderPropertySheet>> copiedSheets;
};

// A cut-out of `vertexCount` outline vertices (a fan of triangles over them) and two views.
BillboardRenderData* MakeGeometry(int vertexCount, float width = 2.0f, float height = 3.0f)
{
    auto* geometry = VANTO_NEW(BillboardRenderData, kMemTest)(kMemTest);
    geometry->width = width;
    geometry->height = height;
    geometry->bottom = 0.5f;
    // x is the vertex number, so a test can tell from outlineX which outline point an index
    // picked.
    for (int v = 0; v < vertexCount; ++v)
        geometry->vertices.push_back(Vector2f(static_cast<float>(v), static_cast<float>(v % 2)));
    // Fan around vertex 0 with vertexCount - 2 triangles: four vertices give 0 1 2 and 0 2 3, so
    // six indices; 300 give 894.
    for (int v = 1; v + 1 < vertexCount; ++v)
        for (int i : {0, v, v + 1})
            geometry->indices.push_back(static_cast<uint16_t>(i));
    // An odd index count gets one extra 0: five vertices give 9 indices, padded to 10.
    if (geometry->indices.size() % 2 != 0)
        geometry->indices.push_back(0);
    geometry->imageTexCoords.push_back(Vector4f(0, 0, 0.5f, 1));
    geometry->imageTexCoords.push_back(Vector4f(0.5f, 0, 0.5f, 1));
    return geometry;
}

BillboardVertex ReadVertex(const std::vector<uint8_t>& bytes)
{
    BillboardVertex vertex;
    EXPECT_EQ(sizeof(vertex), bytes.size());
    std::memcpy(&vertex, bytes.data(), sizeof(vertex));
    return vertex;
}

class BillboardRenderingTest : public ::testing::Test
{
protected:
    void SetUp() override { m_Swap.Install(device); }
    void TearDown() override
    {
        // A node whose cleanup callback has run holds a null geometry and has no reference left to
        // drop.
        for (BillboardNodeData& data : m_Data)
            if (data.geometry != nullptr)
                data.geometry->Release();
        for (BillboardRenderData* geometry : m_Geometries)
            geometry->Release();
        // The recording device's declarations are not real ones: no later device may find them.
        GetVertexFormatCache().ForgetDeclarations();
        m_Swap.Restore();
    }

    BillboardRenderData* Keep(BillboardRenderData* geometry)
    {
        m_Geometries.push_back(geometry);
        return geometry;
    }
    // Nodes over `geometries` at x = index, each holding a reference as the terrain's do (the previous nodes'
    // references are dropped).
    void MakeNodes(const std::vector<BillboardRenderData*>& geometries, const std::vector<float>& heights = {})
    {
        // A geometry that the new nodes use again survives this as long as it went through Keep,
        // which holds a reference of its own.
        for (BillboardNodeData& data : m_Data)
            if (data.geometry != nullptr)
                data.geometry->Release();
        // Both vectors get their final size before addresses are taken: customData points into
        // m_Data, and a later resize would leave it dangling.
        m_Data.assign(geometries.size(), BillboardNodeData());
        m_Nodes.assign(geometries.size(), RenderNode());
        for (size_t i = 0; i < geometries.size(); ++i)
        {
            geometries[i]->AddRef();
            // heights may be shorter than geometries; nodes past its end get 2.5. The other values
            // are the same for each node.
            m_Data[i] = BillboardNodeData{geometries[i], 1.5f, i < heights.size() ? heights[i] : 2.5f, 0.25f, 7};
            // x equals the node's index, which lets a test name the node behind a vertex from its
            // position alone.
            m_Nodes[i].worldMatrix.SetTranslate(Vector3f(static_cast<float>(i), 10.0f, 0.0f));
            m_Nodes[i].customData = &m_Data[i];
            m_Nodes[i].drawCallback = &BillboardRenderNodeDraw;
            m_Nodes[i].batchedDrawCallback = &BillboardRenderNodeDrawList;
            m_Nodes[i].cleanupCallback = &BillboardRenderNodeRelease;
        }
    }
    // Hands all nodes to node 0's batched callback in index order, so grouping by geometry is left
    // to the callback. Needs at least one node.
    void DrawList()
    {
        std::vector<RenderNodeReference> items;
        for (size_t i = 0; i < m_Nodes.size(); ++i)
            items.push_back({static_cast<uint32_t>(i), 0});
        RenderNodeBatch batch;
        batch.items = items.data();
        batch.count = static_cast<int>(items.size());
        const uint32_t channels = 0x19;
        m_Nodes[0].batchedDrawCallback(m_Nodes.data(), batch, &channels);
    }

    BillboardDevice device;
    std::vector<RenderNode> m_Nodes;
    std::vector<BillboardNodeData> m_Data;

private:
    std::vector<BillboardRenderData*> m_Geometries;
    GfxDeviceTestSwap m_Swap;
};

TEST_F(BillboardRenderingTest, ShaderPropertiesAndBoundsOfAGeometry)
{
    BillboardRenderData* geometry = Keep(MakeGeometry(4));
    ShaderPropertySheet sheet(kMemTest);
    SetBillboardShaderProperties(sheet, *geometry);
    EXPECT_EQ(Vector4f(2, 2 / (2 * kBillboardPi), 0, 0),
              sheet.GetVectorAt(sheet.FindPropertyIndex(FastPropertyName("vanto_BillboardInfo"), kShaderPropVector)));
    EXPECT_EQ(Vector4f(2, 3, 0.5f, 0),
              sheet.GetVectorAt(sheet.FindPropertyIndex(FastPropertyName("vanto_BillboardSize"), kShaderPropVector)));
    const int array = sheet.FindPropertyIndex(FastPropertyName("vanto_BillboardImageTexCoords"), kShaderPropVector);
    ASSERT_GE(array, 0);
    EXPECT_EQ(Vector4f(0.5f, 0, 0.5f, 1), sheet.GetVectorArrayAt(array)[1]);
    const AABB bounds = GetBillboardLocalBounds(*geometry);
    // The cut-out spans y from its bottom at 0.5 up to 0.5 + 3, hence centre 2 and extent 1.5.
    // Half the width, 1, serves for z as well as x.
    EXPECT_EQ(Vector3f(0, 2.0f, 0), bounds.m_Center);
    EXPECT_EQ(Vector3f(1, 1.5f, 1), bounds.m_Extent);
}

TEST_F(BillboardRenderingTest, OneNodeDrawsItsCutOutAtTheOriginOfItsMatrix)
{
    BillboardRenderData* geometry = Keep(MakeGeometry(4));
    MakeNodes({geometry});
    const uint32_t channels = 0x19;
    m_Nodes[0].drawCallback(m_Nodes.data(), 0, &channels, 0);
    ASSERT_EQ(1u, device.draws.size());
    // The recorded draw has one vertex per index, six for this cut-out, and vertex i is the
    // outline point that indices[i] selects.
    ASSERT_EQ(geometry->indices.size(), device.draws[0].vertices.size());
    EXPECT_EQ(36u, device.draws[0].stride);
    for (size_t i = 0; i < geometry->indices.size(); ++i)
    {
        const BillboardVertex v = ReadVertex(device.draws[0].vertices[i]);
        // Position zero and size 1 by 1, although the node is 1.5 by 2.5 and stands at y = 10: on
        // this path the vertices leave placement and size out, while rotation and fourth still
        // come from the node.
        EXPECT_EQ(0.0f, v.x + v.y + v.z);
        EXPECT_EQ(geometry->vertices[geometry->indices[i]].x, v.outlineX);
        EXPECT_EQ(1.0f, v.width);
        EXPECT_EQ(1.0f, v.height);
        EXPECT_EQ(0.25f, v.rotation);
        EXPECT_EQ(7u, v.fourth);
    }
    ASSERT_EQ(1u, device.copiedSheets.size());
    EXPECT_TRUE(device.copiedSheets[0]->HasProperty(FastPropertyName("vanto_BillboardSize")));
}

TEST_F(BillboardRenderingTest, GeometriesABAInTwoBatchesEachNodeOnce)
{
    BillboardRenderData* a = Keep(MakeGeometry(4));
    BillboardRenderData* b = Keep(MakeGeometry(6));
    MakeNodes({a, b, a});
    DrawList();
    ASSERT_EQ(2u, device.batches.size());
    // The order a, b, a does not split a: both its nodes share the single job item of the first
    // batch.
    EXPECT_EQ(std::vector<uint32_t>{2 * 4}, device.batches[0].itemVertices);
    EXPECT_EQ(std::vector<uint32_t>{6}, device.batches[1].itemVertices);
    ASSERT_EQ(2u, device.draws.size());
    ASSERT_EQ(2 * a->indices.size(), device.draws[0].vertices.size());
    // The first batch holds the first and third nodes, in that order, at their world positions.
    EXPECT_EQ(0.0f, ReadVertex(device.draws[0].vertices.front()).x);
    EXPECT_EQ(2.0f, ReadVertex(device.draws[0].vertices.back()).x);
    EXPECT_EQ(10.0f, ReadVertex(device.draws[0].vertices.back()).y);
    EXPECT_EQ(1.5f, ReadVertex(device.draws[0].vertices.back()).width);
    ASSERT_EQ(b->indices.size(), device.draws[1].vertices.size());
    EXPECT_EQ(1.0f, ReadVertex(device.draws[1].vertices[0]).x);
    // Every job gave back its references.
    EXPECT_EQ(3, a->GetRefCount());
    // One kept reference plus one per node: 1 + 2 for a, 1 + 1 for b.
    EXPECT_EQ(2, b->GetRefCount());
}

TEST_F(BillboardRenderingTest, BatchesStayAddressableBySixteenBitIndices)
{
    BillboardRenderData* big = Keep(MakeGeometry(300));
    // 65535 / 300 is 218.45, rounded down.
    EXPECT_EQ(218, GetBillboardBatchLimit(*big));
    // One node above the limit: 218 instances use 65400 vertices, and a 219th would bring 65700,
    // past the sixteen-bit range, so it opens a second batch.
    MakeNodes(std::vector<BillboardRenderData*>(219, big));
    DrawList();
    ASSERT_EQ(2u, device.batches.size());
    EXPECT_EQ(std::vector<uint32_t>{218 * 300}, device.batches[0].itemVertices);
    EXPECT_EQ(std::vector<uint32_t>{300}, device.batches[1].itemVertices);
}

TEST_F(BillboardRenderingTest, FifteenHundredInstancesAreOneBatchInTwoJobs)
{
    BillboardRenderData* quad = Keep(MakeGeometry(4));
    // 65535 / 4 is 16383.75, so 1500 quads stay well below the limit and only the split into jobs
    // is at work.
    EXPECT_EQ(16383, GetBillboardBatchLimit(*quad));
    MakeNodes(std::vector<BillboardRenderData*>(1500, quad));
    DrawList();
    ASSERT_EQ(1u, device.batches.size());
    EXPECT_EQ((std::vector<uint32_t>{750 * 4, 750 * 4}), device.batches[0].itemVertices);
    EXPECT_EQ((std::vector<uint32_t>{750 * 6, 750 * 6}), device.batches[0].itemIndices);
    ASSERT_EQ(1u, device.draws.size());
    // Six drawn vertices per instance, so instance k starts at 6k. Instances 749 and 750 lie on
    // either side of the boundary between the jobs.
    ASSERT_EQ(1500u * 6, device.draws[0].vertices.size());
    // The second job's indices point past the first job's vertices: instance k's first vertex is at 4k.
    for (size_t k : {0u, 749u, 750u, 1499u})
        EXPECT_EQ(static_cast<float>(k), ReadVertex(device.draws[0].vertices[6 * k]).x) << k;
    EXPECT_EQ(1 + 1500, quad->GetRefCount());

    // One job per full 512 instances, but at least one: 1023 still gives 1, while 1024 gives 2.
    const int jobCounts[][2] = {{1, 1}, {511, 1}, {512, 1}, {1023, 1}, {1024, 2}, {1536, 3}};
    for (const auto& c : jobCounts)
        EXPECT_EQ(c[1], GetBillboardJobCount(c[0])) << c[0];
}

TEST_F(BillboardRenderingTest, HeightZeroIsNeitherDrawnNorPlaced)
{
    BillboardRenderData* quad = Keep(MakeGeometry(4));
    // Only node 0 has height zero, so the two nodes left make eight vertices and the first one
    // drawn lies at x = 1.
    MakeNodes({quad, quad, quad}, {0.0f, 2.0f, 2.0f});
    DrawList();
    ASSERT_EQ(1u, device.batches.size());
    EXPECT_EQ(std::vector<uint32_t>{2 * 4}, device.batches[0].itemVertices);
    ASSERT_EQ(1u, device.draws.size());
    EXPECT_EQ(1.0f, ReadVertex(device.draws[0].vertices.front()).x);

    device.draws.clear();
    const uint32_t channels = 0x19;
    m_Nodes[0].drawCallback(m_Nodes.data(), 0, &channels, 0);
    EXPECT_TRUE(device.draws.empty());
    // A list of one zero-height node draws nothing either.
    MakeNodes({quad}, {0.0f});
    DrawList();
    EXPECT_TRUE(device.draws.empty());
}

TEST_F(BillboardRenderingTest, ReleaseDropsTheNodesReference)
{
    BillboardRenderData* quad = Keep(MakeGeometry(4));
    MakeNodes({quad});
    EXPECT_EQ(2, quad->GetRefCount());
    m_Nodes[0].cleanupCallback(m_Nodes.data(), 0);
    EXPECT_EQ(1, quad->GetRefCount());
    // The null pointer keeps TearDown from releasing the same reference a second time.
    EXPECT_EQ(nullptr, m_Data[0].geometry);
}
} // namespace
