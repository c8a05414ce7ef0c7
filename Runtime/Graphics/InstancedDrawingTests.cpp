/*
 * Checks how layouts are built from program parameters, how the support flag follows the
 * capabilities, and which uploads and draws come out of node batches and property blocks. The
 * drawing tests install a recording device for their duration, build a small mesh with two
 * sub-meshes, and compare the recorded sequences with exact lists. Positions and colours carry the
 * index of their instance, so the first element of an upload shows where its slice began. The
 * global device and capabilities are put back at the end of the tests that change them.
 */
#include "Runtime/Graphics/InstancedDrawing.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshBatchDrawing.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// Two instancing buffers (arrays of 500 and 250) and an ordinary one, as a program's reflection gives them.
GpuProgramParameters MakeInstancedParameters()
{
    // The smaller arrays of the second buffer set the limit of 250. `_Color` is declared twice,
    // once as an array and once with array size 0, to make the two kinds compete for one name.
    GpuProgramParameters params;
    const int a = params.AddConstantBuffer("VantoInstancingA", 500 * 64, 0, kConstantBufferInstancing, nullptr);
    params.AddMatrixParam("vanto_ObjectToWorldArray", 0, 500, 0, 4, 4, a, nullptr);
    params.AddVectorParam("vanto_LODFadeArray", 32000, 500, 0, 1, a, nullptr);
    const int b = params.AddConstantBuffer("VantoInstancingB", 250 * 16, 1, kConstantBufferInstancing, nullptr);
    params.AddVectorParam("_Color", 0, 250, 0, 4, b, nullptr);
    params.AddVectorParam("_Glow", 0, 250, 0, 1, b, nullptr);
    const int plain = params.AddConstantBuffer("Ordinary", 32, 2, kConstantBufferOrdinary, nullptr);
    params.AddVectorParam("_Tint", 0, 0, 0, 4, plain, nullptr);
    params.AddVectorParam("_Color", 16, 0, 0, 4, plain, nullptr);
    EXPECT_TRUE(params.MakeReady());
    return params;
}

InstancingLayout BuildLayout(const GpuProgramParameters& vertex)
{
    InstancingLayout layout;
    // Only the second stage is filled and the other five are null, so each Build here also passes
    // over empty stages.
    const GpuProgramParameters* stages[InstancingLayout::kStageCount] = {nullptr, &vertex};
    layout.Build(stages);
    return layout;
}

// Returns -1 for a name that is not listed, which keeps it apart from kNotInstanced, whose value
// is 0.
int32_t KindOf(const InstancingLayout& layout, const char* name)
{
    for (const InstancingLayout::Entry& entry : layout.properties)
        if (entry.nameId == FastPropertyName(name).index)
            return entry.kind;
    return -1;
}

TEST(InstancingLayout, TheSmallestArraySetsTheInstanceCountAndEachNameKeepsItsInstancedKind)
{
    const GpuProgramParameters params = MakeInstancedParameters();
    const InstancingLayout layout = BuildLayout(params);
    EXPECT_EQ(250, layout.maxInstances);
    EXPECT_TRUE(layout.usesObjectToWorld);
    EXPECT_FALSE(layout.usesWorldToObject);
    EXPECT_TRUE(layout.usesLODFade);
    EXPECT_EQ(InstancingLayout::kVectorArray, KindOf(layout, "_Color")); // also a plain value elsewhere
    EXPECT_EQ(InstancingLayout::kFloatArray, KindOf(layout, "_Glow"));
    EXPECT_EQ(InstancingLayout::kNotInstanced, KindOf(layout, "_Tint"));
    // The four arrays are `_Color`, `_Glow`, the world matrices and the LOD fades. `_Tint` is
    // listed but not counted, as it is no array.
    EXPECT_EQ(4, layout.arrayCount);
    // In order: the vector `_Color`, the float `_Glow`, one world matrix and one LOD fade, 88
    // bytes for each instance.
    EXPECT_EQ(16 + 4 + 64 + 4, layout.bytesPerInstance);

    // With no instancing buffer at all the limit stays 0, and even the plain `_Tint` is left out
    // of the list.
    GpuProgramParameters none;
    none.AddVectorParam("_Tint", 0, 0, 0, 4, -1, nullptr);
    ASSERT_TRUE(none.MakeReady());
    const InstancingLayout plain = BuildLayout(none);
    EXPECT_EQ(0, plain.maxInstances);
    EXPECT_TRUE(plain.properties.empty());
}

TEST(InstancingLayout, PropertyBlocksFitOnlyWithValuesTheArraysCarry)
{
    const GpuProgramParameters params = MakeInstancedParameters();
    const InstancingLayout layout = BuildLayout(params);
    // The lambdas capture nothing, so they convert to plain function pointers. Each one puts a
    // single property into a fresh block, so a refusal can come only from that property.
    struct Case
    {
        const char* name;
        void (*fill)(ShaderPropertySheet&);
        bool compatible;
    };
    const Case cases[] = {
        {"a vector the layout lists as a vector array",
         [](ShaderPropertySheet& s) { s.SetVector(FastPropertyName("_Color"), Vector4f(1, 0, 0, 1), 0); }, true},
        {"a value the pass does not read",
         [](ShaderPropertySheet& s) { s.SetFloat(FastPropertyName("_Unread"), 0, 2); }, true},
        {"a float where the layout lists a vector",
         [](ShaderPropertySheet& s) { s.SetFloat(FastPropertyName("_Color"), 0, 1); }, false},
        {"a plain value of the pass",
         [](ShaderPropertySheet& s) { s.SetVector(FastPropertyName("_Tint"), Vector4f(1, 1, 1, 1), 0); }, false},
        {"a texture",
         [](ShaderPropertySheet& s) { s.SetTexture2DByID(FastPropertyName("_MainTex"), 7, 4, 4, 0.25f, 0.25f); },
         false},
        {"an array",
         [](ShaderPropertySheet& s)
         {
             // `_Glow` is listed as a float array, so its type would fit. It is refused for being
             // an array itself, where a renderer supplies one value for its one instance.
             const float values[2] = {1, 2};
             s.SetArrayProperty(FastPropertyName("_Glow"), kShaderPropFloat, values, 4, 2);
         },
         false},
    };
    EXPECT_TRUE(layout.IsPropertyBlockCompatible(nullptr));
    for (const Case& c : cases)
    {
        ShaderPropertySheet block(kMemTempAlloc);
        c.fill(block);
        EXPECT_EQ(c.compatible, layout.IsPropertyBlockCompatible(&block)) << c.name;
    }
}

TEST(InstancingLayout, LODFadeIsStoredInSixteenthsOrAsItsMagnitude)
{
    // The stored values are exact in binary, so they can be compared with EXPECT_EQ. 0.05 gives
    // floor(0.8) = 0, 1.0 is capped at 15 sixteenths, and -0.25 keeps its magnitude without
    // rounding to sixteenths.
    const std::pair<float, float> cases[] = {{0.99f, 0.9375f}, {0.05f, 0.0f},   {-0.25f, 0.25f},
                                             {0.0f, 0.0f},     {1.0f, 0.9375f}, {0.5f, 0.5f}};
    for (const auto& [fade, stored] : cases)
        EXPECT_EQ(stored, EncodeInstanceLODFade(fade)) << fade;
}

// The render loops' instancing flag follows the capabilities each time they are finished, from start-up until
// clean-up; changing the capabilities without finishing them leaves it as it was.
TEST(InstancingSupport, FollowsTheFinishedCapabilitiesBetweenStartUpAndCleanUp)
{
    // The capabilities are global, so the whole struct is saved here and put back on the last line
    // for the tests that follow.
    const GraphicsCaps saved = GetGraphicsCaps();
    GetGraphicsCaps().hasInstancing = true;
    InitializeInstancingSupport();
    InitializeInstancingSupport(); // a second start-up registers nothing more
    EXPECT_TRUE(IsInstancingSupported());
    GetGraphicsCaps().hasInstancing = false;
    // Start-up copied the value, so writing to the capabilities alone does not reach the flag; the
    // Invoke below does.
    EXPECT_TRUE(IsInstancingSupported());
    GetGraphicsCapsFinishedCallbacks().Invoke();
    EXPECT_FALSE(IsInstancingSupported());
    GetGraphicsCaps().hasInstancing = true;
    GetGraphicsCapsFinishedCallbacks().Invoke();
    EXPECT_TRUE(IsInstancingSupported());
    CleanupInstancingSupport();
    EXPECT_FALSE(IsInstancingSupported());
    // hasInstancing is still true here, so a callback left registered would turn the flag back on
    // and fail the next check.
    GetGraphicsCapsFinishedCallbacks().Invoke();
    EXPECT_FALSE(IsInstancingSupported()) << "no longer registered after clean-up";
    GetGraphicsCaps() = saved;
}

// What the instanced draw hands the device: the instance count of each upload, the base id set before each
// draw, and each draw's instance count and base instance.
class InstanceRecordingDevice : public GeometryMemoryDevice
{
public:
    void SetShaderPropertiesShared(const ShaderPropertySheet* sheet) override
    {
        const int index =
            sheet != nullptr ? sheet->FindPropertyIndex(GetInstancingNames().objectToWorld, kShaderPropMatrix) : -1;
        // Only sheets with world matrices count as uploads. The uniform sheet of a block draw has
        // none and so adds nothing to this list.
        if (index >= 0)
        {
            uploads.push_back(sheet->GetArrayAt(index).second);
            // Element 12 is the x translation. The tests place instance i at x = i, so it names
            // the first instance of the upload.
            firstMatrixX.push_back(sheet->GetMatrixArrayAt(index)[0].m_Data[12]);
        }
        const int colours =
            sheet != nullptr ? sheet->FindPropertyIndex(FastPropertyName("_Color"), kShaderPropVector) : -1;
        // The values are read out during the call because the drawing code releases its sheet
        // right afterwards.
        if (colours >= 0)
            firstColourX.push_back(sheet->GetVectorArrayAt(colours)[0].x);
        const int glow = sheet != nullptr ? sheet->FindPropertyIndex(FastPropertyName("_Glow"), kShaderPropFloat) : -1;
        // Records the length as well as the first value, so a test can tell one shared sheet from
        // an array sent again with each draw.
        if (glow >= 0)
            glowArrays.push_back({sheet->GetArrayAt(glow).second, sheet->GetFloatArrayAt(glow)[0]});
    }
    void SetShaderPropertiesCopied(const ShaderPropertySheet& sheet) override
    {
        const int index = sheet.FindPropertyIndex(GetInstancingNames().baseInstanceID, kShaderPropFloat);
        if (index >= 0)
            baseIds.push_back(sheet.GetFloatAt(index));
    }
    void DrawBuffers(GfxBuffer*, const VertexStreamSource*, int, const DrawBuffersRange* ranges, int rangeCount,
                     VertexDeclaration*, const DrawBuffersExtra*) override
    {
        for (int r = 0; r < rangeCount; ++r)
            instancedDraws.push_back({int(ranges[r].instanceCount), int(ranges[r].reserved)});
    }

    std::vector<int> uploads;
    std::vector<float> firstMatrixX;
    std::vector<float> firstColourX;
    std::vector<std::pair<int, float>> glowArrays; // (length, first value)
    std::vector<float> baseIds;
    std::vector<std::pair<int, int>> instancedDraws;
};

class InstancedDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Kept so that TearDown can put back whatever device was installed before, as the
        // fixture's own device is gone after the test.
        m_SavedDevice = GetUncheckedGfxDevice();
        SetGfxDevice(&device);
        mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemTest)(kMemTest)));
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
        mesh->SetVertices(positions, 4);
        mesh->SetSubMeshCount(2, false);
        // Two triangles that share an edge, one in each sub-mesh, so that nodes of one mesh can
        // still differ in geometry by their sub-mesh index.
        const uint32_t first[3] = {0, 1, 2};
        const uint32_t second[3] = {1, 3, 2};
        EXPECT_TRUE(mesh->SetIndices(first, 3, 0, kPrimitiveTriangles, true));
        EXPECT_TRUE(mesh->SetIndices(second, 3, 1, kPrimitiveTriangles, true));
        MeshDrawBuffers uploaded; // the device buffers, as a renderer's node fill has them made
        EXPECT_TRUE(mesh->GetMeshBuffers(uploaded, 1u << kVertexChannelPosition));
    }
    void TearDown() override
    {
        // The handles are released before the mesh they were acquired from is destroyed, and both
        // happen while the recording device is still the installed one.
        for (RenderNode& node : nodes)
            SharedMeshHandles::Release(*static_cast<SharedMeshHandles*>(node.customData));
        DestroyAndFreeObject(mesh);
        SetGfxDevice(m_SavedDevice);
        // The format cache is shared between tests. Declarations made while this fixture's device
        // was installed must not be handed out after it is gone.
        GetVertexFormatCache().ForgetDeclarations();
    }

    // `count` nodes of the mesh, node i at x = i, each with the sub-mesh `subMeshOf(i)`.
    std::vector<RenderNodeReference> MakeNodes(int count, uint32_t (*subMeshOf)(int))
    {
        // Both vectors get their full size before the loop, because each node keeps a pointer to
        // its element of `handles`. Growing that vector later could move the elements and leave
        // the pointers dangling.
        handles.resize(size_t(count));
        nodes.resize(size_t(count));
        std::vector<RenderNodeReference> items;
        for (int i = 0; i < count; ++i)
        {
            SharedMeshHandles::Acquire(handles[size_t(i)], *mesh, nullptr, 0);
            RenderNode& node = nodes[size_t(i)];
            node.worldMatrix.SetTranslate(Vector3f(float(i), 0, 0));
            node.customData = &handles[size_t(i)];
            // All nodes share one mesh id, so within an upload only a change of sub-mesh can start
            // a new draw.
            node.meshID = mesh->GetInstanceID();
            items.push_back({uint32_t(i), subMeshOf(i)});
        }
        return items;
    }

    InstanceRecordingDevice device;
    Mesh* mesh = nullptr;
    // Has to outlive its use through `nodes`, whose customData points into it; TearDown reaches
    // the handles that way.
    std::vector<SharedMeshHandles> handles;
    std::vector<RenderNode> nodes;

private:
    GfxDevice* m_SavedDevice = nullptr;
};

// The same mask, positions only, for which SetUp had the mesh buffers made.
constexpr uint32_t kInstancedPositionChannels[1] = {1u << kVertexChannelPosition};

TEST_F(InstancedDrawingTest, SixHundredNodesUploadInGroupsOfTheSmallestArray)
{
    const GpuProgramParameters params = MakeInstancedParameters();
    const InstancingLayout layout = BuildLayout(params);
    const std::vector<RenderNodeReference> items = MakeNodes(600, [](int) { return 0u; });
    // Through the mesh nodes' batch callback, as the node batcher hands an instanced run.
    RenderNodeBatch batch;
    batch.items = items.data();
    batch.count = int(items.size());
    batch.instancing = &layout;
    DrawMeshBatch(nodes.data(), batch, kInstancedPositionChannels);

    EXPECT_EQ((std::vector<int>{250, 250, 100}), device.uploads);
    EXPECT_EQ((std::vector<float>{0, 250, 500}), device.firstMatrixX) << "each upload starts at its first node";
    // Each draw opens an upload of its own, so each base is 0, sent as 0.5.
    EXPECT_EQ((std::vector<float>{0.5f, 0.5f, 0.5f}), device.baseIds);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{250, 0}, {250, 0}, {100, 0}}), device.instancedDraws);
}

TEST_F(InstancedDrawingTest, AlternatingSubMeshesDrawFromOneUploadWithRisingBaseInstances)
{
    const GpuProgramParameters params = MakeInstancedParameters();
    const InstancingLayout layout = BuildLayout(params);
    // i / 2 % 2 gives the sub-meshes 0, 0, 1, 1, 0, 0. That makes three runs of two, and the third
    // is a draw of its own although its sub-mesh was already drawn.
    const std::vector<RenderNodeReference> items = MakeNodes(6, [](int i) { return uint32_t(i / 2 % 2); });
    DrawInstancedBatch(layout, nodes.data(), items.data(), int(items.size()), kInstancedPositionChannels);

    EXPECT_EQ((std::vector<int>{6}), device.uploads);
    EXPECT_EQ((std::vector<float>{0.5f, 2.5f, 4.5f}), device.baseIds);
    // Six instances fit well below the limit of 250, so all three draws read one upload, at bases
    // 0, 2 and 4.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{2, 0}, {2, 2}, {2, 4}}), device.instancedDraws);
}

// A program may declare longer arrays than a property sheet holds (1023 elements): one draw never takes more
// instances than its upload carries.
TEST_F(InstancedDrawingTest, ProgramArraysLongerThanASheetHoldsDrawAtMostItsArrayLength)
{
    GpuProgramParameters params;
    const int buffer =
        params.AddConstantBuffer("VantoInstancingWide", 2000 * 16, 0, kConstantBufferInstancing, nullptr);
    params.AddMatrixParam("vanto_ObjectToWorldArray", 0, 2000, 0, 4, 4, buffer, nullptr);
    ASSERT_TRUE(params.MakeReady());
    const InstancingLayout layout = BuildLayout(params);
    // The declared 2000 elements are cut to what a sheet can store, and so 1500 nodes split into
    // 1023 and 477.
    EXPECT_EQ(kShaderPropMaxArraySize, layout.maxInstances);

    const std::vector<RenderNodeReference> items = MakeNodes(1500, [](int) { return 0u; });
    DrawInstancedBatch(layout, nodes.data(), items.data(), int(items.size()), kInstancedPositionChannels);
    EXPECT_EQ((std::vector<int>{1023, 477}), device.uploads);
    EXPECT_EQ((std::vector<float>{0, 1023}), device.firstMatrixX);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1023, 0}, {477, 0}}), device.instancedDraws);
}

// 1000 matrices of a block in draws of 400: the block's own colour array (600 stored) is sliced per draw and padded
// with the material's colour, the glow it has no array for is the material's for every instance.
TEST_F(InstancedDrawingTest, ABlocksMatricesDrawInChunksOfTheInstanceLimit)
{
    GpuProgramParameters params;
    const int buffer =
        params.AddConstantBuffer("VantoInstancingChunk", 400 * 84, 0, kConstantBufferInstancing, nullptr);
    // The offsets pack the arrays one after another: 400 matrices of 64 bytes end at 25600, 400
    // vectors of 16 bytes end at 32000, and the floats follow, 84 bytes for each instance in all.
    params.AddMatrixParam("vanto_ObjectToWorldArray", 0, 400, 0, 4, 4, buffer, nullptr);
    params.AddVectorParam("_Color", 25600, 400, 0, 4, buffer, nullptr);
    params.AddVectorParam("_Glow", 32000, 400, 0, 1, buffer, nullptr);
    ASSERT_TRUE(params.MakeReady());
    InstancingLayout layout = BuildLayout(params);
    ASSERT_EQ(400, layout.maxInstances);
    ShaderPropertySheet material(kMemTempAlloc);
    // The block's colours have x from 0 to 599, so a negative x can only have come from the
    // material.
    material.SetVector(FastPropertyName("_Color"), Vector4f(-7, 0, 0, 1), 0);
    material.SetFloat(FastPropertyName("_Glow"), 0, 0.25f);
    // Set after BuildLayout, because Build clears this pointer. The layout only points at the
    // sheet, which must live until the draw is done.
    layout.materialSheet = &material;

    std::vector<Matrix4x4f> matrices(1000);
    for (size_t i = 0; i < matrices.size(); ++i)
        matrices[i].SetTranslate(Vector3f(float(i), 0, 0));
    std::vector<Vector4f> colours(600);
    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = Vector4f(float(i), 1, 1, 1);
    ShaderPropertySheet block(kMemTempAlloc);
    block.SetArrayProperty(GetInstancingNames().objectToWorld, kShaderPropMatrix, matrices.data(), sizeof(Matrix4x4f),
                           matrices.size());
    block.SetArrayProperty(FastPropertyName("_Color"), kShaderPropVector, colours.data(), sizeof(Vector4f),
                           colours.size());

    // The returned items are not needed; the call is made for handles[0], from which the buffers
    // and the range are taken.
    MakeNodes(1, [](int) { return 0u; });
    MeshDrawBuffers buffers;
    DrawBuffersRange range;
    ASSERT_TRUE(GetSubMeshDrawRange(handles[0], kInstancedPositionChannels[0], 0, buffers, range, false));
    DrawMeshInstancedFromBlock(layout, block, buffers, range);

    EXPECT_EQ((std::vector<std::pair<int, int>>{{400, 0}, {400, 0}, {200, 0}}), device.instancedDraws);
    EXPECT_EQ((std::vector<int>{400, 400, 200}), device.uploads);
    EXPECT_EQ((std::vector<float>{0, 400, 800}), device.firstMatrixX);
    // The three draws start at instances 0, 400 and 800. The second also runs past the stored
    // colours, from instance 600 on, but only its first element is recorded.
    EXPECT_EQ((std::vector<float>{0, 400, -7}), device.firstColourX) << "past the stored 600: the material's";
    EXPECT_EQ((std::vector<std::pair<int, float>>{{400, 0.25f}}), device.glowArrays) << "one shared uniform sheet";
    // The base id is sent once for all three draws, as a plain 0 without the half that the node
    // path adds.
    EXPECT_EQ((std::vector<float>{0.0f}), device.baseIds);
}
} // namespace
