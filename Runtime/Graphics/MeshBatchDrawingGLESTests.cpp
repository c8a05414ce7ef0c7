#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshBatchDrawing.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Testing/GLES/GLESBoundProgram.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
const char* const kMeshBatchColourText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
uniform mat4 glstate_matrix_mvp;
varying vec4 vColor;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vColor = in_COLOR0; }
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
uniform lowp vec4 uTint;
void main() { gl_FragColor = vColor * uTint; }
#endif
)";

// A mesh of `quads` coloured quads side by side along x, quad q in sub-mesh q with the given topology
// (triangles, or a strip of four), and one index list per sub-mesh following the one before it.
Mesh* MakeMeshBatchQuads(int quads, const std::vector<int>& topologies)
{
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
    std::vector<Vector3f> positions;
    std::vector<uint8_t> colours;
    for (int q = 0; q < quads; ++q)
    {
        const float x = -0.9f + 0.45f * float(q);
        for (const Vector3f& p :
             {Vector3f(x, -0.2f, 0), Vector3f(x + 0.3f, -0.2f, 0), Vector3f(x + 0.3f, 0.2f, 0), Vector3f(x, 0.2f, 0)})
            positions.push_back(p);
        for (int v = 0; v < 4; ++v)
            colours.insert(colours.end(), {uint8_t(60 + 50 * q), uint8_t(200 - 40 * q), uint8_t(30 * v), 255});
    }
    mesh->SetVertices(positions.data(), uint32_t(positions.size()));
    mesh->SetColors32(colours.data(), uint32_t(positions.size()));
    mesh->SetSubMeshCount(uint32_t(quads), false);
    for (int q = 0; q < quads; ++q)
    {
        const uint32_t b = uint32_t(4 * q);
        if (topologies[size_t(q)] == kPrimitiveTriangleStrip)
        {
            const uint32_t strip[4] = {b, b + 3, b + 1, b + 2};
            EXPECT_TRUE(mesh->SetIndices(strip, 4, uint32_t(q), kPrimitiveTriangleStrip, true));
        }
        else
        {
            const uint32_t triangles[6] = {b, b + 2, b + 1, b, b + 3, b + 2};
            EXPECT_TRUE(mesh->SetIndices(triangles, 6, uint32_t(q), kPrimitiveTriangles, true));
        }
    }
    return mesh;
}

// Renderers of one mesh in one queue, and the pixels and statistics of drawing them.
class MeshBatchDrawingGLES : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_Device = std::make_unique<GLESTestDevice>(GetParam());
        VANTO_REQUIRE_GLES_DEVICE(*m_Device);
        // Bound for every draw of a test, as a material's pass would be.
        m_Device->Device().SetProjectionMatrix(Matrix4x4f::identity);
        m_Device->Device().SetViewMatrix(Matrix4x4f::identity);
        m_Program = std::make_unique<GLESBoundProgram>(m_Device->Device(), kMeshBatchColourText);
        ASSERT_TRUE(m_Program->Valid());
        m_Program->sheet.SetVector(FastPropertyName("uTint"), {1, 1, 1, 1}, 0);
        m_Program->Bind();
        EnsureGameObjectClassesInitialized();
    }
    void TearDown() override
    {
        for (GameObject* object : m_Objects)
            DestroyGameObjectHierarchy(*object);
        Renderer::ProcessPendingRenderers(true);
        for (Mesh* mesh : m_Meshes)
            DestroyAndFreeObject(mesh);
        m_Program.reset();
        m_Device.reset();
    }

    Mesh& Keep(Mesh* mesh)
    {
        m_Meshes.push_back(mesh);
        return *mesh;
    }

    // A node of a renderer drawing `mesh` at `position`, with `block` as its property block if given; returns its
    // index in the queue.
    int AddNode(Mesh& mesh, const Vector3f& position, const ShaderPropertySheet* block = nullptr)
    {
        GameObject& object = CreateGameObject("batched", {"Transform", "MeshFilter", "MeshRenderer"});
        m_Objects.push_back(&object);
        static_cast<MeshFilter*>(object.QueryComponentByType(&TypeOf::MeshFilter))
            ->SetSharedMeshID(mesh.GetInstanceID());
        auto* renderer = static_cast<MeshRenderer*>(object.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        object.QueryTransform()->SetLocalPosition(position);
        if (block != nullptr)
            renderer->CopyPropertyBlock(*block);
        return renderer->AddAsRenderNode(m_Queue);
    }

    void Clear()
    {
        const ColorRGBAf black{0.0f, 0.0f, 0.0f, 1.0f};
        m_Device->Device().Clear(7, &black, 1.0f, 0);
    }

    std::vector<uint32_t> ReadAll()
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < m_Device->Height(); ++y)
            for (int x = 0; x < m_Device->Width(); ++x)
                pixels.push_back(m_Device->ReadPixel(x, y));
        return pixels;
    }

    // Draws the items as one batch; returns the draw statistics it added.
    GfxDeviceStats::DrawCounters DrawBatch(const std::vector<RenderNodeReference>& items, bool dynamicBatching,
                                           uint32_t mask)
    {
        const GfxDeviceStats::DrawCounters before = m_Device->Device().GetFrameStats().draws;
        RenderNodeBatch batch;
        batch.items = items.data();
        batch.count = int(items.size());
        batch.dynamicBatching = dynamicBatching;
        const uint32_t channels[1] = {mask};
        DrawMeshBatch(m_Queue.GetNodes(), batch, channels);
        GfxDeviceStats::DrawCounters added = m_Device->Device().GetFrameStats().draws;
        added.calls -= before.calls;
        added.ranges -= before.ranges;
        added.primitives -= before.primitives;
        added.dynamicBatches -= before.dynamicBatches;
        added.dynamicBatchedMeshes -= before.dynamicBatchedMeshes;
        return added;
    }

    // The same items drawn node by node.
    std::vector<uint32_t> DrawOneByOne(const std::vector<RenderNodeReference>& items, uint32_t mask)
    {
        Clear();
        const uint32_t channels[1] = {mask};
        for (const RenderNodeReference& item : items)
        {
            const RenderNode& node = m_Queue.GetNode(int(item.nodeIndex));
            SetWorldMatrixAndTypeOnDevice(node.worldMatrix, node.transformType);
            node.drawCallback(m_Queue.GetNodes(), int(item.nodeIndex), channels, int(item.subMeshIndex));
        }
        return ReadAll();
    }

    std::unique_ptr<GLESTestDevice> m_Device;
    std::unique_ptr<GLESBoundProgram> m_Program;
    RenderNodeQueue m_Queue;
    std::vector<GameObject*> m_Objects;
    std::vector<Mesh*> m_Meshes;
};

size_t MeshBatchLitPixels(const std::vector<uint32_t>& pixels)
{
    size_t lit = 0;
    for (uint32_t pixel : pixels)
        lit += (pixel & 0xFFFFFF) != 0 ? 1 : 0;
    return lit;
}

constexpr uint32_t kMeshBatchChannels = (1u << kVertexChannelPosition) | (1u << kVertexChannelColor);

TEST_P(MeshBatchDrawingGLES, ContiguousStaticSubMeshesDrawAsOneRangeWithTheirPixels)
{
    Mesh& mesh = Keep(MakeMeshBatchQuads(3, {kPrimitiveTriangles, kPrimitiveTriangles, kPrimitiveTriangles}));
    std::vector<RenderNodeReference> items;
    for (uint32_t i = 0; i < 3; ++i)
    {
        const int node = AddNode(mesh, Vector3f(0, 0, 0));
        m_Queue.GetNode(node).settings.staticBatchInfo = {uint16_t(i), 1};
        items.push_back({uint32_t(node), i});
    }
    const std::vector<uint32_t> expected = DrawOneByOne(items, kMeshBatchChannels);
    Clear();
    const GfxDeviceStats::DrawCounters drawn = DrawBatch(items, true, kMeshBatchChannels);
    EXPECT_EQ(1, drawn.calls);
    EXPECT_EQ(1, drawn.ranges);
    EXPECT_EQ(6, drawn.primitives);
    EXPECT_EQ(expected, ReadAll());
    EXPECT_GT(MeshBatchLitPixels(expected), expected.size() / 20);
}

TEST_P(MeshBatchDrawingGLES, AStripBetweenTriangleSubMeshesBreaksTheMerge)
{
    Mesh& mesh = Keep(MakeMeshBatchQuads(3, {kPrimitiveTriangles, kPrimitiveTriangleStrip, kPrimitiveTriangles}));
    std::vector<RenderNodeReference> items;
    for (uint32_t i = 0; i < 3; ++i)
    {
        const int node = AddNode(mesh, Vector3f(0, 0, 0));
        m_Queue.GetNode(node).settings.staticBatchInfo = {uint16_t(i), 1};
        items.push_back({uint32_t(node), i});
    }
    const std::vector<uint32_t> expected = DrawOneByOne(items, kMeshBatchChannels);
    Clear();
    // The strip differs in topology: the walk draws three static runs of one sub-mesh each.
    EXPECT_EQ(3, DrawBatch(items, true, kMeshBatchChannels).calls);
    EXPECT_EQ(expected, ReadAll());

    // Handed to the static draw together, the three sub-meshes still need three ranges.
    const SubMesh subMeshes[3] = {mesh.GetSubMesh(0), mesh.GetSubMesh(1), mesh.GetSubMesh(2)};
    MeshDrawBuffers buffers;
    ASSERT_TRUE(mesh.GetMeshBuffers(buffers, kMeshBatchChannels));
    const GfxDeviceStats::DrawCounters before = m_Device->Device().GetFrameStats().draws;
    Clear();
    DrawStaticBatch(m_Device->Device(), Matrix4x4f::identity, subMeshes, 3, buffers, items.data(), 3);
    EXPECT_EQ(1, m_Device->Device().GetFrameStats().draws.calls - before.calls);
    EXPECT_EQ(3, m_Device->Device().GetFrameStats().draws.ranges - before.ranges);
    EXPECT_EQ(expected, ReadAll());
}

TEST_P(MeshBatchDrawingGLES, AStaticRunStopsBeforeTheNodeThatPassesTheIndexLimit)
{
    // Degenerate triangles (0, 0, 0) fill the index counts without drawing anything.
    Mesh& mesh = Keep(VANTO_NEW(Mesh, kMemTest)(kMemTest));
    Object::AssignNewInstanceID(&mesh);
    const Vector3f positions[3] = {{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
    mesh.SetVertices(positions, 3);
    const uint32_t counts[4] = {24576, 24570, 6, 3};
    mesh.SetSubMeshCount(4, false);
    for (uint32_t s = 0; s < 4; ++s)
    {
        const std::vector<uint32_t> indices(counts[s], 0);
        ASSERT_TRUE(mesh.SetIndices(indices.data(), counts[s], s, kPrimitiveTriangles, false));
    }
    std::vector<RenderNodeReference> items;
    for (uint32_t s = 0; s < 4; ++s)
    {
        const int node = AddNode(mesh, Vector3f(0, 0, 0));
        m_Queue.GetNode(node).settings.staticBatchInfo = {uint16_t(s), 1};
        items.push_back({uint32_t(node), s});
    }
    // 24576 + 24570 + 6 = 49152 fit in one run; the fourth sub-mesh starts the next one.
    EXPECT_EQ(2, DrawBatch(items, true, kMeshBatchChannels).calls);
}

TEST_P(MeshBatchDrawingGLES, SmallMeshesBatchDynamicallyUntilAnOddNegativeScale)
{
    Mesh& mesh = Keep(MakeMeshBatchQuads(1, {kPrimitiveTriangles}));
    std::vector<RenderNodeReference> items;
    for (int i = 0; i < 5; ++i)
        items.push_back({uint32_t(AddNode(mesh, Vector3f(0.35f * float(i), 0.3f * float(i % 2), 0))), 0});

    const std::vector<uint32_t> expected = DrawOneByOne(items, kMeshBatchChannels);
    Clear();
    GfxDeviceStats::DrawCounters drawn = DrawBatch(items, true, kMeshBatchChannels);
    EXPECT_EQ(1, drawn.calls);
    EXPECT_EQ(1, drawn.dynamicBatches);
    EXPECT_EQ(5, drawn.dynamicBatchedMeshes);
    EXPECT_EQ(expected, ReadAll());

    // Not allowed by the pass: one by one.
    Clear();
    EXPECT_EQ(5, DrawBatch(items, false, kMeshBatchChannels).calls);
    EXPECT_EQ(expected, ReadAll());

    // The mirrored third node is drawn alone and ends the run: batch(0, 1), node 2, batch(3, 4).
    RenderNode& mirrored = m_Queue.GetNode(int(items[2].nodeIndex));
    mirrored.transformType |= kOddNegativeScaleTransform;
    drawn = DrawBatch(items, true, kMeshBatchChannels);
    EXPECT_EQ(3, drawn.calls);
    EXPECT_EQ(2, drawn.dynamicBatches);
    EXPECT_EQ(4, drawn.dynamicBatchedMeshes);
}

// 150 renderers of a five-index strip: more meshes than one job takes, so the shared chunk is written by several
// jobs, each joining its first strip to the one the job before it ends with (the suite to run under the thread
// checker). A wrong joint draws a triangle
// between two renderers that one-by-one drawing does not.
TEST_P(MeshBatchDrawingGLES, OddStripsSplitOverSeveralJobsDrawTheirOneByOnePixels)
{
    Mesh& mesh = Keep(static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest))));
    const Vector3f positions[5] = {{0, -0.04f, 0}, {0, 0.04f, 0}, {0.04f, -0.04f, 0}, {0.04f, 0.04f, 0}, {0.08f, 0, 0}};
    const uint8_t colours[20] = {250, 40,  40,  255, 40, 250, 40, 255, 40,  40,
                                 250, 255, 250, 250, 40, 255, 40, 250, 250, 255};
    mesh.SetVertices(positions, 5);
    mesh.SetColors32(colours, 5);
    const uint32_t strip[5] = {0, 1, 2, 3, 4};
    ASSERT_TRUE(mesh.SetIndices(strip, 5, 0, kPrimitiveTriangleStrip, true));

    std::vector<RenderNodeReference> items;
    for (int i = 0; i < 150; ++i)
        items.push_back(
            {uint32_t(AddNode(mesh, Vector3f(-0.95f + 0.13f * float(i % 15), -0.9f + 0.18f * float(i / 15), 0))), 0});
    const std::vector<uint32_t> expected = DrawOneByOne(items, kMeshBatchChannels);
    EXPECT_GT(MeshBatchLitPixels(expected), expected.size() / 50);
    // Inline, then on the job workers, which write their parts of the chunk at the same time.
    struct OwnedJobSystem
    {
        bool owned = !HasJobQueue();
        ~OwnedJobSystem()
        {
            if (owned && HasJobQueue())
                DestroyJobSystem();
        }
    } jobSystem;
    for (bool onWorkers : {false, true})
    {
        SCOPED_TRACE(onWorkers ? "on workers" : "inline");
        if (onWorkers && !HasJobQueue())
            CreateJobSystem();
        if (!onWorkers && jobSystem.owned && HasJobQueue())
            DestroyJobSystem();
        Clear();
        const GfxDeviceStats::DrawCounters drawn = DrawBatch(items, true, kMeshBatchChannels);
        EXPECT_EQ(1, drawn.dynamicBatches);
        EXPECT_EQ(150, drawn.dynamicBatchedMeshes);
        EXPECT_EQ(expected, ReadAll());
    }
}

// Renderers of one mesh and material whose property blocks tint them differently, two after two: a run takes in
// only renderers of equal blocks, so each pair draws as one and keeps its own tint. The sub-mesh case alternates
// the two sub-meshes of one mesh inside each pair.
TEST_P(MeshBatchDrawingGLES, RunsBreakWhereThePropertyBlockChanges)
{
    struct Case
    {
        const char* name;
        bool isStatic;
        int quads;
    };
    ShaderPropertySheet tints[2] = {ShaderPropertySheet(kMemTempAlloc), ShaderPropertySheet(kMemTempAlloc)};
    tints[0].SetVector(FastPropertyName("uTint"), {1, 0.2f, 0.2f, 1}, 0);
    tints[1].SetVector(FastPropertyName("uTint"), {0.2f, 1, 0.2f, 1}, 0);
    for (const Case& c : {Case{"static sub-meshes", true, 4}, Case{"dynamic, one sub-mesh", false, 1},
                          Case{"dynamic, two sub-meshes", false, 2}})
    {
        SCOPED_TRACE(c.name);
        std::vector<int> topologies(size_t(c.quads), kPrimitiveTriangles);
        Mesh& mesh = Keep(MakeMeshBatchQuads(c.quads, topologies));
        std::vector<RenderNodeReference> items;
        for (uint32_t i = 0; i < 4; ++i)
        {
            const ShaderPropertySheet& tint = tints[i / 2];
            if (c.isStatic)
            {
                const int node = AddNode(mesh, Vector3f(0, 0, 0), &tint);
                m_Queue.GetNode(node).settings.staticBatchInfo = {uint16_t(i), 1};
                items.push_back({uint32_t(node), i});
                continue;
            }
            const Vector3f position(0.35f * float(i), 0.5f * float(i % 2) - 0.5f, 0);
            items.push_back({uint32_t(AddNode(mesh, position, &tint)), i % uint32_t(c.quads)});
        }
        const std::vector<uint32_t> expected = DrawOneByOne(items, kMeshBatchChannels);
        Clear();
        const GfxDeviceStats::DrawCounters drawn = DrawBatch(items, true, kMeshBatchChannels);
        EXPECT_EQ(2, drawn.calls);
        EXPECT_EQ(c.isStatic ? 0 : 2, drawn.dynamicBatches);
        const std::vector<uint32_t> pixels = ReadAll();
        EXPECT_EQ(expected, pixels);
        EXPECT_GT(MeshBatchLitPixels(pixels), pixels.size() / 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, MeshBatchDrawingGLES, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "Api" + std::to_string(info.param); });
} // namespace
