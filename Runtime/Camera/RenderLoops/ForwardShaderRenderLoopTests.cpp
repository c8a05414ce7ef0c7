/*
 * Tests the forward loop in two ways: the slice splitter and the pass filter are called directly
 * with tables of inputs, while the other tests run a loop over hand-made nodes on a test device.
 * In those, nodes go into the scene's queue, BuildRenderObjectLists turns them into opaque and
 * transparent lists, and a loop is made from one list. The nodes' draw callbacks append strings to
 * a shared vector, so a test compares the order and number of draws, or the ambient a draw ran
 * with. Lights, where used, must be added and listed before the object lists are built, and
 * settings that a test puts in the manager table are taken out again at its end.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Runtime/Camera/ForwardLightLists.h"
#include "Runtime/Camera/ForwardLights.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/ForwardShaderRenderLoop.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

using namespace ShaderSketch;

// Traces both sides of the minimum. 2000 entries for 4 jobs give 2000 / 4 + 1 = 501, so three
// slices of 501 leave 497. 300 entries for 4 jobs give 76, which is raised to 128, so only three
// slices come out. The + 1 also makes an exact division uneven: 256 for 2 jobs is cut into 129 and
// 127.
TEST(ForwardSlices, ChunksHoldAtLeast128EntriesAndSplitTheRestEvenly)
{
    struct Case
    {
        uint32_t entries;
        int jobs;
        std::vector<uint32_t> sizes;
    };
    const Case cases[] = {
        {300, 4, {128, 128, 44}},
        {2000, 4, {501, 501, 501, 497}},
        {0, 4, {0}},
        {127, 1, {127}},
        {128, 1, {128}},
        {1000, 1, {1000}},
        {1000, 2, {501, 499}},
        {256, 2, {129, 127}},
    };
    for (const Case& c : cases)
    {
        dynamic_array<ForwardSlice> slices(kMemTest);
        SplitForwardSlices(c.entries, c.jobs, slices);
        std::vector<uint32_t> sizes;
        uint32_t expectedStart = 0;
        // Sizes alone would not show a gap or an overlap, so each slice must also start where the
        // one before it ended, the first at 0.
        for (const ForwardSlice& slice : slices)
        {
            EXPECT_EQ(expectedStart, slice.start) << c.entries << " entries";
            sizes.push_back(slice.end - slice.start);
            expectedStart = slice.end;
        }
        EXPECT_EQ(c.sizes, sizes) << c.entries << " entries, " << c.jobs << " jobs";
    }
}

// The path decides first: ForwardBase and ForwardAdd belong to the forward path, the Vertex modes
// to the vertex-lit one, and Always passes in both. Further conditions then narrow the choice,
// such as an additional pixel light for ForwardAdd or a matching lightmap encoding for the two
// VertexLM modes.
TEST(ForwardPassUsability, LightModesPerPathAndLightmap)
{
    struct Case
    {
        int32_t lightMode;
        uint32_t passFlags;
        ForwardPassQuery query;
        bool usable;
    };
    ForwardPassQuery forward;
    ForwardPassQuery withLights;
    withLights.hasAdditionalPixelLights = true;
    ForwardPassQuery vertexLit;
    vertexLit.vertexLit = true;
    // Each query copies the one before it and adds a condition, so vertexLitRGBM is vertex-lit,
    // lightmapped and RGBM at once. That is why it accepts VertexLMRGBM and refuses VertexLM, the
    // reverse of vertexLitLightmapped.
    ForwardPassQuery vertexLitLightmapped = vertexLit;
    vertexLitLightmapped.lightmapped = true;
    ForwardPassQuery vertexLitRGBM = vertexLitLightmapped;
    vertexLitRGBM.rgbmLightmaps = true;
    ForwardPassQuery softVegetation;
    softVegetation.softVegetation = true;
    const Case cases[] = {
        {ShaderLab::kLightModeForwardBase, 0, forward, true},
        {ShaderLab::kLightModeAlways, 0, forward, true},
        {ShaderLab::kLightModeForwardAdd, 0, forward, false},
        {ShaderLab::kLightModeForwardAdd, 0, withLights, true},
        {ShaderLab::kLightModeVertex, 0, forward, false},
        {ShaderLab::kLightModeShadowCaster, 0, forward, false},
        {ShaderLab::kLightModeForwardBase, 0, vertexLit, false},
        {ShaderLab::kLightModeVertex, 0, vertexLit, true},
        {ShaderLab::kLightModeVertex, 0, vertexLitLightmapped, false},
        {ShaderLab::kLightModeVertexLM, 0, vertexLitLightmapped, true},
        {ShaderLab::kLightModeVertexLMRGBM, 0, vertexLitLightmapped, false},
        {ShaderLab::kLightModeVertexLMRGBM, 0, vertexLitRGBM, true},
        {ShaderLab::kLightModeVertexLM, 0, vertexLitRGBM, false},
        {ShaderLab::kLightModeAlways, 0, vertexLit, true},
        {ShaderLab::kLightModeForwardBase, ShaderLab::kPassFlagSoftVegetation, forward, false},
        {ShaderLab::kLightModeForwardBase, ShaderLab::kPassFlagSoftVegetation, softVegetation, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.usable, ForwardPassUsable(c.lightMode, c.passFlags, c.query))
            << "light mode " << c.lightMode << " flags " << c.passFlags;
}

namespace
{
// The draw callbacks are plain functions without access to the fixture, so they reach its vector
// through this pointer. It is set only while a ForwardLoopTest exists; a recording callback run
// outside that time would dereference null.
std::vector<std::string>* gForwardDraws = nullptr;

void RecordForwardDraw(const RenderNode*, int nodeIndex, const uint32_t*, int)
{
    gForwardDraws->push_back("n" + std::to_string(nodeIndex));
}

void RecordForwardBatch(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    // A batch is written out as one record per item, so the expected draws are the same whether or
    // not the loop merged the nodes.
    for (int i = 0; i < batch.count; ++i)
        RecordForwardDraw(nodes, int(batch.items[i].nodeIndex), channels, int(batch.items[i].subMeshIndex));
}

void RecordExtraNode(int32_t queue, int, void*, void*)
{
    gForwardDraws->push_back("x" + std::to_string(queue));
}

// Records the red constant term of the spherical-harmonics ambient a node is drawn with (SHAr.w).
void RecordDrawAmbient(const RenderNode*, int, const uint32_t*, int)
{
    gForwardDraws->push_back(std::to_string(GetGfxDevice().GetBuiltinVector(63).w));
}

// Records the ambient the device holds when the extra node runs.
void RecordExtraNodeAmbient(int32_t, int, void*, void*)
{
    // Both x and w are recorded, so a value left over in a directional term shows up as well as
    // one in the constant term.
    const Vector4f sh = GetGfxDevice().GetBuiltinVector(63);
    gForwardDraws->push_back("ambient " + std::to_string(sh.x) + "," + std::to_string(sh.w));
}

// A scene of hand-made nodes and its render context, without a camera: the loop's set-up and drawing alone.
class ForwardLoopTest : public ::testing::Test
{
protected:
    ForwardLoopTest()
    {
        // Installed before anything else, so that what the constructor and the tests do through
        // GetGfxDevice() reaches the test device.
        m_Swap.Install(device);
        scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        scene->activeLights = &lights;
        // Built by placement new in a 16-byte aligned block, so it is given back with Release()
        // and not with delete.
        context = new (VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(RenderLoopContext), 16))
            RenderLoopContext(kMemTempJobAlloc);
        context->scene = scene; // the context releases it
        context->nodeQueue = &scene->nodeQueue;
        // With path 1 the loop looks for forward passes;
        // PassEntriesFollowTheObjectsLightsAndLightmaps switches to 0 to get the vertex-lit path.
        context->cullingParams.renderPath = 1;
        // The order of the passes matters to the tests: ForwardBase is pass 0 and ForwardAdd is
        // pass 1, and these indices appear in the low bits of the pass entries.
        lit = shaders.Add(
            Parsed("ForwardLoopTest/Lit", {SketchSubShader({SketchPass("B", {{"LightMode", "ForwardBase"}}),
                                                            SketchPass("A", {{"LightMode", "ForwardAdd"}})})}));
        // Its pass has no LightMode tag and counts as an always pass, so a node with this shader
        // draws once whatever lights there are.
        unlit = shaders.Add(Parsed("ForwardLoopTest/Unlit", {SketchSubShader({SketchPass("P")})}));
        gForwardDraws = &draws;
    }

    ~ForwardLoopTest() override
    {
        gForwardDraws = nullptr;
        // AddNode stores material pointers without taking references. Zeroing the counts leaves
        // the queue no materials to handle when it is torn down; the references belong to
        // `materials` and are dropped below. This has to come before the context's release, which
        // takes the scene and its queue along.
        for (int i = 0; i < scene->nodeQueue.GetNodeCount(); ++i)
            scene->nodeQueue.GetNode(i).materialCount = 0;
        context->Release();
        for (SharedMaterialData* material : materials)
            material->Release();
        m_Swap.Restore();
    }

    // Returns a borrowed pointer: the fixture keeps the one reference until its destructor. The
    // size is read after the push, so the owner IDs run 501, 502 and so on, and no two materials
    // of a test share one.
    SharedMaterialData* MakeMaterial(Shader* shader)
    {
        materials.push_back(VANTO_NEW(SharedMaterialData, kMemMaterialData)());
        materials.back()->shader = shader;
        materials.back()->ownerInstanceID = 500 + static_cast<int32_t>(materials.size());
        return materials.back();
    }

    // Adds a node with a single material and returns its index in the queue, which is also the
    // number in its "n" record. A customQueue of -1 leaves the queue to the shader; in these tests
    // 1000 to 2400 put a node in the opaque list and 3000 in the transparent one.
    int AddNode(SharedMaterialData* material, int32_t customQueue = -1, const Vector3f& centre = Vector3f::zero)
    {
        RenderNodeQueue& queue = scene->nodeQueue;
        const int index = queue.AddNode();
        RenderNode& node = queue.GetNode(index);
        // The slot's memory comes from the queue, so nothing in the fixture frees it.
        auto* slot = static_cast<RenderNodeMaterial*>(queue.AllocateNodeData(sizeof(RenderNodeMaterial)));
        *slot = {material, customQueue};
        node.materials = slot;
        node.materialCount = 1;
        node.worldMatrix = Matrix4x4f::identity;
        node.worldMatrix.SetPosition(centre);
        node.localAABB = AABB(Vector3f::zero, Vector3f(1, 1, 1));
        // The world matrix only translates, so the world box is the local box moved to the centre.
        // Keep the two in step if a rotation or scale is ever added.
        node.worldAABB = AABB(centre, Vector3f(1, 1, 1));
        node.drawCallback = &RecordForwardDraw;
        node.batchedDrawCallback = &RecordForwardBatch;
        node.batchFlags = 1;
        return index;
    }

    // An important point light at `position` (always a pixel light), with the scene's light lists rebuilt.
    void AddImportantPointLight(const Vector3f& position) { AddPointLight(position, kLightRenderModeImportant); }

    // Adds the light to the active lights only. The per-object lists come from BuildLightLists,
    // which a test calls once after its nodes and lights are in place, since it reads both.
    void AddPointLight(const Vector3f& position, int32_t renderMode)
    {
        SharedLightData* data = VANTO_NEW(SharedLightData, kMemTest)(kMemTest);
        data->m_Type = kLightPoint;
        data->m_RenderMode = renderMode;
        Matrix4x4f lightToWorld = Matrix4x4f::identity;
        lightToWorld.SetPosition(position);
        Matrix4x4f worldToLight = Matrix4x4f::identity;
        // The inverse of a pure translation is the negated translation: a light at (0, 2, 0) gets
        // a world-to-light offset of (0, -2, 0).
        worldToLight.SetPosition(-position);
        data->SetTransform(lightToWorld, worldToLight);
        data->Precalc();
        ActiveLight& active = lights.Append(*data);
        // Drops the reference from creation. The read of m_Range below depends on the active light
        // list holding one of its own.
        data->Release();
        active.type = kLightPoint;
        active.renderMode = renderMode;
        active.cullingMask = 0xFFFFFFFFu;
        active.luminance = 1.0f;
        active.boundingSphere = Vector4f(position, data->m_Range);
        // No culling runs in these tests, so the number of on-screen point lights is counted here
        // by hand.
        ++lights.onScreenPointCount;
    }

    // This only schedules the work. Code that reads forwardLights directly has to call Sync() on
    // it first, as OneObjectUnderManyLights does.
    void BuildLightLists()
    {
        ForwardLightListInput input;
        ScheduleForwardLightLists(input, scene->nodeQueue, lights, scene->forwardLights);
    }

    ShaderTestDevice device;
    Shaders shaders;
    ActiveLights lights;
    // Owned by the context once the constructor has handed it over; it must not be used after the
    // context's release.
    SharedRendererScene* scene = nullptr;
    RenderLoopContext* context = nullptr;
    Shader* lit = nullptr;
    Shader* unlit = nullptr;
    std::vector<SharedMaterialData*> materials;
    std::vector<std::string> draws;

private:
    GfxDeviceTestSwap m_Swap;
};

// Makes a loop without running it, so a test can look at its entries and flags between the steps.
// The destructor is protected, so the caller ends it with Release(). The object lists must be
// built, and changes to them made, before this call, because the loop takes its objects here.
ForwardShaderRenderLoop* MakeForwardLoop(RenderLoopContext& context, bool opaque)
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(ForwardShaderRenderLoop), 16);
    return new (memory)
        ForwardShaderRenderLoop(context, opaque ? context.opaqueObjects : context.transparentObjects, opaque);
}
} // namespace

// Base plus add: one entry while no additional light reaches the object, two (no dynamic batching) once one does;
// a lightmapped object's entries keep off instancing; the vertex-lit path finds no pass in a forward-only shader.
TEST_F(ForwardLoopTest, PassEntriesFollowTheObjectsLightsAndLightmaps)
{
    SharedMaterialData* material = MakeMaterial(lit);
    AddNode(material, -1, Vector3f(0, 0, 0));
    // Shares the material with the first node, so the entries can differ only through the light's
    // reach and the lightmap. At 100 units it lies outside the range of the light at (0, 2, 0) and
    // gets no add entry.
    const int far = AddNode(material, -1, Vector3f(100, 0, 0));
    scene->nodeQueue.GetNode(far).settings.lightmapIndex = 1;
    AddImportantPointLight(Vector3f(0, 2, 0));
    BuildLightLists();
    BuildRenderObjectLists(*context, scene->nodeQueue);
    ASSERT_EQ(2u, context->opaqueObjects.size());

    ForwardShaderRenderLoop* loop = MakeForwardLoop(*context, true);
    loop->PrepareObjects();
    std::vector<std::pair<uint32_t, uint32_t>> entries; // object, bits
    for (const ForwardPassEntry& entry : loop->passEntries)
        entries.push_back({entry.objectIndex, entry.bits});
    // The expected bits are 0x3000000 for object 0's base pass, 0x2000001 for its add pass, which
    // has index 1 and is no longer the first entry, and 0x9000000 for the lightmapped object's
    // single base pass.
    const uint32_t two = kForwardEntryTwoPasses;
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{0, kForwardEntryFirstPass | two | 0},
                                                          {0, two | 1},
                                                          {1, kForwardEntryFirstPass | kForwardEntryLightmapOrProbes}}),
              entries);
    EXPECT_EQ(0, loop->objects[0].subShaderIndex) << "the active sub-shader is written back";
    loop->Release();

    context->cullingParams.renderPath = 0;
    ForwardShaderRenderLoop* vertexLit = MakeForwardLoop(*context, true);
    vertexLit->PrepareObjects();
    EXPECT_TRUE(vertexLit->passEntries.empty()) << "no vertex-lit sub-shader, nothing drawn";
    // Light data is laid out per object and not per pass, so there are two offsets even though no
    // pass is drawn. Code may therefore index the offsets by objectIndex.
    EXPECT_EQ(2u, vertexLit->lightDataOffsets.size());
    vertexLit->Release();
}

// A loop holds the lightmap snapshot of its camera render: lightmaps appended meanwhile reach the next loop only,
// and the loop's release lets the old snapshot go.
TEST_F(ForwardLoopTest, ALoopKeepsTheLightmapSnapshotItStartedWith)
{
    EnsureAllTypesInitialized();
    LightmapSettings settings(kMemTest);
    const LightmapData one;
    settings.AppendLightmaps(1, &one, 1);
    // `settings` lives on the stack, so the previous manager is saved here and put back at the
    // end; otherwise the table would keep a dangling pointer.
    Object* previous = GetManagerByIndex(ManagerContext::kLightmapSettings);
    SetManagerByIndex(ManagerContext::kLightmapSettings, &settings);
    AddNode(MakeMaterial(unlit));
    BuildRenderObjectLists(*context, scene->nodeQueue);

    ForwardShaderRenderLoop* loop = MakeForwardLoop(*context, true);
    ASSERT_NE(nullptr, loop->lightmaps);
    const SharedLightmapSettingsData* held = loop->lightmaps;
    // One reference is held by the settings and one by the loop. A count above one is what makes
    // the next append work on a copy instead of changing the data under the loop.
    EXPECT_EQ(2, held->GetRefCount());
    settings.AppendLightmaps(2, &one, 1);
    EXPECT_EQ(1u, held->m_Baked.size());
    EXPECT_EQ(1, held->GetRefCount()) << "the settings moved to a copy";
    ForwardShaderRenderLoop* next = MakeForwardLoop(*context, true);
    EXPECT_EQ(2u, next->lightmaps->m_Baked.size());
    next->Release();
    loop->Release();
    // The loop had the last reference to the old snapshot, so `held` must not be read from here
    // on. The count of 1 on the new data shows that `next` has returned its reference.
    EXPECT_EQ(1, settings.GetSharedData().GetRefCount());
    SetManagerByIndex(ManagerContext::kLightmapSettings, previous);
}

// An extra node at queue 2000 runs before the first entry at 2000 or above, or after every entry when there is
// none; the transparent list leaves it to the opaque one. The same with the entries cut into several slices.
TEST_F(ForwardLoopTest, ExtraNodesRunAtTheirQueue)
{
    SharedMaterialData* material = MakeMaterial(unlit);
    struct Case
    {
        std::vector<int32_t> queues;
        int slices;
        size_t expectedBefore; // entries drawn before the extra node
    };
    // In the last case 150 entries at 2000 follow the 200 at 1000. 350 / 4 + 1 = 88 is raised to
    // 128, so the slices start at 0, 128 and 256. The first entry at 2000 is number 200, inside
    // the second slice; the extra node must run there, and the third slice must not run it again.
    const Case cases[] = {
        {{1000, 2000, 2400}, 1, 1},
        {{1000, 1500}, 1, 2},
        {{2000}, 1, 0},
        {std::vector<int32_t>(200, 1000), 4, 200},
    };
    for (const Case& c : cases)
    {
        std::vector<int32_t> queues = c.queues;
        if (c.slices > 1)
            queues.insert(queues.end(), 150, 2000); // 350 entries, slices of 128
        for (const int32_t queue : queues)
            AddNode(material, queue);
        // Added last, so its index equals queues.size(): with three opaque nodes it is recorded as
        // "n3". Queue 3000 puts it in the transparent list.
        AddNode(material, 3000);
        scene->nodeQueue.AddExtraNode({2000, 1, &RecordExtraNode, nullptr});
        scene->nodeQueue.AddExtraNode({2000, 2, &RecordExtraNode, nullptr}); // another kind: not drawn here
        BuildRenderObjectLists(*context, scene->nodeQueue);
        // The override is global state and stays in force until it is set back to 0 after both
        // draws; left on, it would change how later tests are sliced.
        SetRenderLoopSliceCountOverride(c.slices);
        draws.clear();
        EXPECT_TRUE(RenderForwardLoop(*context, context->opaqueObjects, true, false));
        const std::vector<std::string> opaqueDraws = draws;
        draws.clear();
        EXPECT_TRUE(RenderForwardLoop(*context, context->transparentObjects, false, false));
        SetRenderLoopSliceCountOverride(0);

        // The + 1 is the extra node of kind 1. The one of kind 2 has the same queue and callback,
        // so drawing it would add a second "x2000" and break this count.
        ASSERT_EQ(queues.size() + 1, opaqueDraws.size());
        size_t at = 0;
        while (at < opaqueDraws.size() && opaqueDraws[at] != "x2000")
            ++at;
        EXPECT_EQ(c.expectedBefore, at) << queues.size() << " entries";
        EXPECT_EQ((std::vector<std::string>{"n" + std::to_string(queues.size())}), draws)
            << "the transparent list draws its object and no extra node";
        // As in the fixture's destructor, the counts are zeroed before the queue lets its nodes
        // go. After the clear, indices start at 0 again, which the expected names of the next case
        // need.
        for (int i = 0; i < scene->nodeQueue.GetNodeCount(); ++i)
            scene->nodeQueue.GetNode(i).materialCount = 0;
        scene->nodeQueue.Clear();
    }
}

// Dynamic batching follows the build settings' switch, except for the objects a deferred loop left over and for
// slices recorded on the workers.
TEST_F(ForwardLoopTest, DynamicBatchingIsOffForDeferredLeftovers)
{
    BuildSettings build(kMemTest);
    Object* const savedBuild = GetManagerByIndex(ManagerContext::kBuildSettings);
    SetManagerByIndex(ManagerContext::kBuildSettings, &build);
    AddNode(MakeMaterial(unlit));
    BuildRenderObjectLists(*context, scene->nodeQueue);
    struct Case
    {
        bool enabled;
        bool inDeferredPath;
        bool batched;
    };
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}})
    {
        build.enableDynamicBatching = c.enabled;
        ForwardShaderRenderLoop* loop = MakeForwardLoop(*context, true);
        // Must be set before the two calls below, as the batching flag depends on it and is
        // settled in one of them. That is also why the flag is read only after Execute.
        loop->inDeferredPath = c.inDeferredPath;
        loop->PrepareObjects();
        EXPECT_TRUE(loop->Execute(false));
        EXPECT_EQ(c.batched, (loop->flags & kForwardLoopDynamicBatching) != 0) << c.enabled << " " << c.inDeferredPath;
        // Instancing is in the loop's initial flags and stays on in all three cases, so neither
        // the build setting nor the deferred path affects it.
        EXPECT_NE(0, loop->flags & kForwardLoopInstancing);
        loop->Release();
    }
    SetManagerByIndex(ManagerContext::kBuildSettings, savedBuild);
}

namespace
{
class OcclusionCountingVRDevice final : public IVRDevice
{
public:
    bool AcceptPlayerPause(int) override { return true; }
    void PlayerPauseChanged(bool) override {}
    bool ClaimRunInBackground(bool) override { return false; }
    // Only the number of calls is kept; the other overrides give fixed answers, as the test does
    // not look at them.
    void DrawOcclusionMesh() override { ++masks; }
    int masks = 0;
};
} // namespace

// A VR device masks the lenses' hidden pixels once per opaque list, before its objects; not for the transparent
// list, nor for opaque objects drawn over an image that has the mask already.
TEST_F(ForwardLoopTest, TheVRDeviceMasksItsHiddenPixelsBeforeTheOpaqueObjects)
{
    AddNode(MakeMaterial(unlit));
    AddNode(MakeMaterial(unlit), 3000);
    BuildRenderObjectLists(*context, scene->nodeQueue);
    OcclusionCountingVRDevice vr;
    IVRDevice* const previous = GetIVRDevice();
    SetIVRDevice(&vr);
    EXPECT_TRUE(RenderForwardLoop(*context, context->opaqueObjects, true, false));
    EXPECT_EQ(1, vr.masks);
    EXPECT_TRUE(RenderForwardLoop(*context, context->transparentObjects, false, false));
    // Repeats the opaque draw as a deferred loop's leftovers, with the flag that says the mask is
    // already there. The count has to stay at 1 after both this and the transparent draw.
    EXPECT_TRUE(RenderForwardLoop(*context, context->opaqueObjects, true, false, true, kForwardLoopNoVROcclusion));
    EXPECT_EQ(1, vr.masks);
    SetIVRDevice(previous);
}

// A sub-shader chosen for the object beforehand (a replacement shader's, by its tag) is the one drawn.
TEST_F(ForwardLoopTest, APresetSubShaderIsKeptOutsideVertexLitMode)
{
    // The two sub-shaders differ in the index of the pass that can be drawn: 0 in the first, but 1
    // in the second, where a shadow caster pass comes before the always pass. The index in the
    // entry therefore tells which sub-shader was used.
    Shader* twoWays =
        shaders.Add(Parsed("ForwardLoopTest/TwoWays",
                           {SketchSubShader({SketchPass("B", {{"LightMode", "ForwardBase"}})}),
                            SketchSubShader({SketchPass("X", {{"LightMode", "ShadowCaster"}}), SketchPass("P")})}));
    AddNode(MakeMaterial(twoWays));
    BuildRenderObjectLists(*context, scene->nodeQueue);
    ASSERT_EQ(1u, context->opaqueObjects.size());
    // Written to the context's list before the loop is made, because the loop works on its own
    // object array.
    context->opaqueObjects[0].subShaderIndex = 1;
    ForwardShaderRenderLoop* loop = MakeForwardLoop(*context, true);
    loop->PrepareObjects();
    ASSERT_EQ(1u, loop->passEntries.size());
    EXPECT_EQ(1u, loop->passEntries[0].bits & kForwardEntryPassIndexMask) << "the always pass of sub-shader 1";
    EXPECT_EQ(1, loop->objects[0].subShaderIndex);
    loop->Release();
}

// An extra node before the first entry draws under the slice's own (zero) ambient, not what an earlier draw left.
TEST_F(ForwardLoopTest, ASliceStartsFromZeroAmbient)
{
    AddNode(MakeMaterial(unlit), 2400);
    scene->nodeQueue.AddExtraNode({1000, 1, &RecordExtraNodeAmbient, nullptr});
    BuildRenderObjectLists(*context, scene->nodeQueue);
    // Values other than zero in the components that are recorded, so ambient carried into the
    // slice would show as 0.5 and 0.75.
    device.SetBuiltinVector(63, Vector4f(0.5f, 0.25f, 0.125f, 0.75f));
    EXPECT_TRUE(RenderForwardLoop(*context, context->opaqueObjects, true, false));
    EXPECT_EQ((std::vector<std::string>{"ambient 0.000000,0.000000", "n0"}), draws);
}

// One object reached by many lights: every important one is drawn as an add pass of its own, the others fold into
// four vertex lights and the ambient with no add pass; the list holds every light, heaviest first.
TEST_F(ForwardLoopTest, OneObjectUnderManyLights)
{
    struct Case
    {
        int important;
        int automatic;
        size_t entries;
        size_t draws;
        int pixel;
        int vertex;
    };
    // The add pass is one entry however many lights use it, and is repeated per pixel light when
    // drawn. Nine important lights give 2 entries but 1 + 9 = 10 draws. With 3 important and 7
    // automatic lights there are 1 + 3 = 4 draws, four vertex lights, and the remaining three go
    // into the ambient.
    const Case cases[] = {
        {9, 0, 2, 10, 9, 0},
        {0, 10, 1, 1, 0, 4},
        {3, 7, 2, 4, 3, 4},
    };
    for (const Case& c : cases)
    {
        AddNode(MakeMaterial(lit));
        for (int i = 0; i < c.important + c.automatic; ++i)
            AddPointLight(Vector3f(0.5f + 0.1f * float(i), 1.0f, 0.0f),
                          i < c.important ? kLightRenderModeImportant : kLightRenderModeAuto);
        BuildLightLists();
        // The lists are only scheduled above; they have to be finished before their arrays are
        // read.
        scene->forwardLights.Sync();
        // One node gives two offsets, the start of its lights and the end of the list, so the
        // length of a node's list is the difference of neighbouring offsets.
        ASSERT_EQ(2u, scene->forwardLights.offsets.size());
        ASSERT_EQ(size_t(c.important + c.automatic), scene->forwardLights.lights.size());
        for (size_t i = 1; i < scene->forwardLights.lights.size(); ++i)
            EXPECT_GE(scene->forwardLights.lights[i - 1].weight, scene->forwardLights.lights[i].weight);

        BuildRenderObjectLists(*context, scene->nodeQueue);
        ForwardShaderRenderLoop* loop = MakeForwardLoop(*context, true);
        loop->PrepareObjects();
        const ForwardLightBlock& block = GetForwardLightBlock(loop->lightData, loop->lightDataOffsets[0]);
        EXPECT_EQ(c.pixel, block.pixelCount) << c.important << " important, " << c.automatic << " others";
        EXPECT_EQ(c.vertex, block.vertexCount) << c.important << " important, " << c.automatic << " others";
        EXPECT_EQ(c.entries, loop->passEntries.size());
        // This loop was only prepared, to look at its entries and light block. The draws below
        // come from a second loop that RenderForwardLoop runs itself.
        loop->Release();

        draws.clear();
        EXPECT_TRUE(RenderForwardLoop(*context, context->opaqueObjects, true, false));
        EXPECT_EQ(c.draws, draws.size()) << "the base pass and one add pass per pixel light";

        scene->nodeQueue.GetNode(0).materialCount = 0;
        scene->nodeQueue.Clear();
        // Waits for work on the light lists before the lights they are built from are cleared.
        scene->forwardLights.Sync();
        lights.Clear();
    }
}

// A drawn frame takes the probe path: with probes in the lightmap settings a node that samples them is drawn with
// its corners' blended lighting instead of the ambient; a node that found no cell, a lightmapped node, one that
// samples no probes and every node of a scene without probes are drawn with the ambient.
TEST_F(ForwardLoopTest, NodesLitByProbesDrawTheirBlendedLighting)
{
    EnsureAllTypesInitialized();
    RenderSettings renderSettings(kMemTest);
    renderSettings.Reset();
    renderSettings.m_AmbientMode = kAmbientCustom;
    renderSettings.m_AmbientProbe.m_Coefficients[0] = 0.5f;
    // Called after the coefficient is set, so that the ambient is rebuilt from it. The 0.5 is then
    // what a node not lit by probes is expected to draw with.
    renderSettings.RebuildAmbientProbe();
    Object* previousRender = GetManagerByIndex(ManagerContext::kRenderSettings);
    SetManagerByIndex(ManagerContext::kRenderSettings, &renderSettings);

    auto* probes = static_cast<LightProbes*>(Object::AssignNewInstanceID(VANTO_NEW(LightProbes, kMemTest)(kMemTest)));
    ProbeSetGenerator::Build(probes->GetData(), 1, 2.0f, Vector3f(-1, -1, -1));
    for (int i = 0; i < probes->GetData().GetProbeCount(); ++i)
    {
        SphericalHarmonicsL2 sh;
        sh.SetZero();
        // Probe i holds i + 1, so each corner adds a different amount and a wrong corner or weight
        // changes the blended result.
        sh.m_Coefficients[0] = static_cast<float>(i + 1); // red constant term
        probes->m_BakedCoefficients.push_back(sh);
    }
    LightmapSettings lightmaps(kMemTest);
    Object* previousLightmaps = GetManagerByIndex(ManagerContext::kLightmapSettings);
    SetManagerByIndex(ManagerContext::kLightmapSettings, &lightmaps);

    struct Case
    {
        const char* what;
        bool probesSet;
        int usage;
        int32_t cell;
        uint16_t lightmap;
        float expected; // red constant term drawn
    };
    // Corners 0..3 weighted a quarter each: (1 + 2 + 3 + 4) / 4.
    const Case cases[] = {
        {"sampling node", true, 1, 0, 0xFFFF, 2.5f},
        {"no cell found", true, 1, -1, 0xFFFF, 0.5f},
        {"lightmapped", true, 1, 0, 3, 0.5f},
        {"samples no probes", true, 0, 0, 0xFFFF, 0.5f},
        {"no probes in the scene", false, 1, 0, 0xFFFF, 0.5f},
    };
    for (const Case& c : cases)
    {
        lightmaps.SetLightProbes(c.probesSet ? probes : nullptr);
        const int index = AddNode(MakeMaterial(lit));
        RenderNode& node = scene->nodeQueue.GetNode(index);
        // Replaces the recorder that AddNode installed. The batched callback and flag are cleared
        // too, as a batched draw would record the node's name instead of its ambient.
        node.drawCallback = &RecordDrawAmbient;
        node.batchedDrawCallback = nullptr;
        node.batchFlags = 0;
        // Clears the two usage bits before setting the new value and leaves the node's other flags
        // as they were. In this table usage 1 samples probes and 0 does not.
        node.settings.flags = (node.settings.flags & ~(3u << BaseRenderer::kLightProbeUsageShift)) |
                              (static_cast<uint32_t>(c.usage) << BaseRenderer::kLightProbeUsageShift);
        node.settings.lightmapIndex = c.lightmap;
        LightProbeSample& sample = node.lightProbeSample;
        // A node without a cell has -1 as its cell and probe indices and zero weights, so there is
        // nothing to blend and the ambient must be used.
        sample.tetrahedronIndex = c.cell;
        for (int i = 0; i < 4; ++i)
        {
            sample.probeIndices[i] = c.cell >= 0 ? i : -1;
            sample.weights[i] = c.cell >= 0 ? 0.25f : 0.0f;
        }
        BuildRenderObjectLists(*context, scene->nodeQueue);
        draws.clear();
        EXPECT_TRUE(RenderForwardLoop(*context, context->opaqueObjects, true, false)) << c.what;
        // No lights are added in this test, so the lit shader draws its base pass only and exactly
        // one string is expected.
        EXPECT_EQ((std::vector<std::string>{std::to_string(c.expected)}), draws) << c.what;
        for (int i = 0; i < scene->nodeQueue.GetNodeCount(); ++i)
            scene->nodeQueue.GetNode(i).materialCount = 0;
        scene->nodeQueue.Clear();
    }

    // The probes are detached before they are destroyed, and both settings objects leave the
    // manager table before they go out of scope.
    lightmaps.SetLightProbes(nullptr);
    SetManagerByIndex(ManagerContext::kLightmapSettings, previousLightmaps);
    SetManagerByIndex(ManagerContext::kRenderSettings, previousRender);
    DestroyAndFreeObject(probes);
}
