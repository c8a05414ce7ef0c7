/*
 * Drives the camera render loop against a recording test device and checks what it lists, draws,
 * raises and releases. One fixture builds object lists directly from hand-made nodes; the others
 * run whole renders through BeginRender, Run and Cleanup, and one test goes through CameraRender.
 * Event handlers, draw callbacks and the message callback are plain functions, so they reach a
 * test's local state through file-level pointers, which must be set before the render and cleared
 * before that state goes. Reference counts on the scene show whether a context was let go, because
 * a context holds one reference to its scene.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"

using namespace ShaderSketch;

namespace
{
// Nodes with hand-made materials for the object lists; the materials live in the fixture, so the nodes forget
// them before the queue goes.
class RenderObjectListTest : public testing::Test
{
protected:
    // Relies on the declaration order of the members: the device and the shader set exist before
    // the three shaders are added. The context's destructor is protected, so it cannot be a plain
    // member; it is built in 16-byte aligned memory and let go through Release.
    RenderObjectListTest()
        : opaque(
              shaders.Add(Parsed("ListTest/Opaque", {SketchSubShader({SketchPass("P")}, {{"RenderType", "Opaque"}})}))),
          transparent(shaders.Add(
              Parsed("ListTest/Transparent",
                     {SketchSubShader({SketchPass("P")}, {{"RenderType", "Transparent"}, {"Queue", "Transparent"}})}))),
          untagged(shaders.Add(Parsed("ListTest/Untagged", {SketchSubShader({SketchPass("P")})}))),
          context(new (VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(RenderLoopContext), 16))
                      RenderLoopContext(kMemTempJobAlloc))
    {
    }

    // The body runs while all members still exist. Afterwards they go in reverse order, the queue
    // before the shader set and the set before the device, so the materials are released here
    // while their shaders are still alive.
    ~RenderObjectListTest() override
    {
        // Must come before the materials are released: a node left with a non-zero count would
        // still refer to them when the queue is destroyed.
        for (int i = 0; i < queue.GetNodeCount(); ++i)
            queue.GetNode(i).materialCount = 0;
        context->Release();
        for (SharedMaterialData* material : materials)
            material->Release();
    }

    // Keeps the material's first reference in the fixture's list. The list stores pointers, so
    // references returned earlier stay valid when it grows. The id is what the tests later find as
    // materialID.
    SharedMaterialData& MakeMaterial(Shader* shader, int32_t id)
    {
        materials.push_back(VANTO_NEW(SharedMaterialData, kMemMaterialData)());
        materials.back()->shader = shader;
        materials.back()->ownerInstanceID = id;
        return *materials.back();
    }

    // A node at `centre` with these (material, custom queue) slots.
    int AddNode(std::vector<std::pair<SharedMaterialData*, int32_t>> slots, Vector3f centre = Vector3f::zero)
    {
        const int index = queue.AddNode();
        RenderNode& node = queue.GetNode(index);
        // The slot array belongs to the queue's own node memory, so nothing here frees it.
        auto* entries = static_cast<RenderNodeMaterial*>(
            queue.AllocateNodeData(static_cast<uint32_t>(sizeof(RenderNodeMaterial) * slots.size())));
        for (size_t i = 0; i < slots.size(); ++i)
            entries[i] = {slots[i].first, slots[i].second};
        node.materials = entries;
        node.materialCount = static_cast<int32_t>(slots.size());
        // The box centre is the point the distance keys are measured from; the distance test
        // places its node through it.
        node.worldAABB = AABB(centre, Vector3f(1, 1, 1));
        // A fixed mesh identifier that is easy to spot in the upper half of a batch key: with
        // sub-mesh 5 the key is 0x12340005.
        node.meshID = 0x1234;
        return index;
    }

    // Several tests call this repeatedly on one context and then read entry 0 or expect empty
    // lists, so a build has to replace the earlier lists, not append to them.
    void Build() { BuildRenderObjectLists(*context, queue); }

    ShaderTestDevice device;
    Shaders shaders;
    Shader* opaque;
    Shader* transparent;
    Shader* untagged;
    // One reference per material is owned here; the nodes in the queue hold none.
    std::vector<SharedMaterialData*> materials;
    RenderNodeQueue queue;
    RenderLoopContext* context;
};
} // namespace

// Each case becomes one node with one slot, added in order, so a case's position is also its node
// index. The lists are then walked with one cursor each, which checks the split and also that
// nodes keep their order within a list.
TEST_F(RenderObjectListTest, QueuesSplitTheListsAndShadowsOnlyNodesAreLeftOut)
{
    SharedMaterialData& plain = MakeMaterial(opaque, 10);
    SharedMaterialData& glass = MakeMaterial(transparent, 11);
    struct Case
    {
        SharedMaterialData* material;
        // -1 takes the queue of the material's shader; 0 and above replaces it, and 0 itself
        // counts as a real queue.
        int32_t customQueue;
        bool opaqueList;
        int16_t queue;
    };
    // The opaque shader has no queue tag and yields 2000, the transparent one yields 3000. The
    // custom values probe the boundary: 2500 is still opaque and 2501 is transparent. The last two
    // show that a custom queue alone decides, as the transparent shader lands in the opaque list
    // at 0 and at 2500.
    const Case cases[] = {
        {&plain, -1, true, 2000},    {&glass, -1, false, 3000}, {&plain, 2500, true, 2500},
        {&plain, 2501, false, 2501}, {&glass, 0, true, 0},      {&glass, 2500, true, 2500},
    };
    for (const Case& c : cases)
        AddNode({{c.material, c.customQueue}});
    // Has one opaque and one transparent slot, so a node let through by mistake would show up in
    // both lists. Adding it last keeps the earlier node indices equal to the case indices.
    const int shadowsOnly = AddNode({{&plain, -1}, {&glass, -1}});
    queue.GetNode(shadowsOnly).settings.flags |= 3u << BaseRenderer::kCastShadowsShift;
    Build();

    size_t nextOpaque = 0;
    size_t nextTransparent = 0;
    for (uint32_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        dynamic_array<RenderObjectData>& list = c.opaqueList ? context->opaqueObjects : context->transparentObjects;
        // A reference, so the increment below advances the cursor of the list this case belongs to
        // and leaves the other one alone.
        size_t& next = c.opaqueList ? nextOpaque : nextTransparent;
        // An assertion that stops the test, because the next access would otherwise read past the
        // end of the list.
        ASSERT_LT(next, list.size()) << i;
        const RenderObjectData& object = list[next++];
        EXPECT_EQ(i, object.nodeIndex);
        EXPECT_EQ(c.queue, object.queue) << i;
        EXPECT_EQ(c.material->shader, object.shader);
        EXPECT_EQ(c.material->ownerInstanceID, object.materialID);
        EXPECT_EQ(-1, object.subShaderIndex);
    }
    // Both cursors must have reached the end; a surplus entry, such as one from the shadows-only
    // node, would leave a list longer than its cursor.
    EXPECT_EQ(nextOpaque, context->opaqueObjects.size());
    EXPECT_EQ(nextTransparent, context->transparentObjects.size());
}

// Three slots on a statically batched node are compared with three slots on a plain one. The
// batched node starts at its batch's first sub-mesh and stays on the last one when slots outnumber
// sub-meshes; the plain node uses the slot number.
TEST_F(RenderObjectListTest, SubMeshesFollowTheStaticBatchAndRepeatTheLastOne)
{
    SharedMaterialData& a = MakeMaterial(opaque, 1);
    const int batched = AddNode({{&a, -1}, {&a, -1}, {&a, -1}});
    // First sub-mesh 5, two sub-meshes: slot 0 draws 5, slot 1 draws 6, and slot 2 would be 7 but
    // is held at 6.
    queue.GetNode(batched).settings.staticBatchInfo = {5, 2};
    AddNode({{&a, -1}, {&a, -1}, {&a, -1}});
    Build();
    ASSERT_EQ(6u, context->opaqueObjects.size());
    const uint16_t expected[] = {5, 6, 6, 0, 1, 2};
    for (size_t i = 0; i < 6; ++i)
    {
        const RenderObjectData& object = context->opaqueObjects[i];
        EXPECT_EQ(expected[i], object.subMeshIndex) << i;
        // The material slot keeps counting even where the sub-mesh repeats, so slots 1 and 2 of
        // the batched node differ here while sharing sub-mesh 6.
        EXPECT_EQ(i % 3, object.materialIndex);
        // The key holds only mesh and sub-mesh, so those two repeated slots get the same key,
        // 0x12340006.
        EXPECT_EQ((0x1234u << 16) | expected[i], object.batchKey);
    }
}

// One node carries four materials, and the material index of each surviving entry tells which of
// them matched. The untagged one is dropped, the opaque one takes sub-shader 0 and the transparent
// one sub-shader 1. The overridden one also matches sub-shader 0, but its custom queue moves it to
// the transparent list.
TEST_F(RenderObjectListTest, AReplacementShaderDrawsOnlyMaterialsWithAMatchingSubShader)
{
    Shader* replacement = shaders.Add(
        Parsed("ListTest/Replacement",
               {SketchSubShader({SketchPass("O")}, {{"RenderType", "Opaque"}}),
                SketchSubShader({SketchPass("T")}, {{"RenderType", "Transparent"}, {"Queue", "Overlay"}})}));
    SharedMaterialData& plain = MakeMaterial(opaque, 1);
    SharedMaterialData& glass = MakeMaterial(transparent, 2);
    SharedMaterialData& bare = MakeMaterial(untagged, 3);
    SharedMaterialData& overridden = MakeMaterial(untagged, 4);
    // The shader of this material has no such tag, so a match can only come from the tag set on
    // the material itself.
    overridden.GetOrInsertTag(GetShaderTagID("RenderType")) = GetShaderTagID("Opaque");
    AddNode({{&bare, -1}, {&plain, -1}, {&glass, -1}, {&overridden, 2600}});
    // The replacement is given by instance identifier and tag, not by pointer, so the list
    // building has to look the shader up itself.
    context->renderingParams.replacement = {replacement->GetInstanceID(), GetShaderTagID("RenderType")};
    Build();

    ASSERT_EQ(1u, context->opaqueObjects.size());
    EXPECT_EQ(1, context->opaqueObjects[0].materialIndex);
    EXPECT_EQ(0, context->opaqueObjects[0].subShaderIndex);
    EXPECT_EQ(replacement, context->opaqueObjects[0].shader);
    // The replacement's first sub-shader names no queue, which gives 2000.
    EXPECT_EQ(2000, context->opaqueObjects[0].queue);
    ASSERT_EQ(2u, context->transparentObjects.size());
    EXPECT_EQ(2, context->transparentObjects[0].materialIndex);
    EXPECT_EQ(1, context->transparentObjects[0].subShaderIndex);
    EXPECT_EQ(4000, context->transparentObjects[0].queue); // the replacement sub-shader's queue
    EXPECT_EQ(3, context->transparentObjects[1].materialIndex);
    EXPECT_EQ(2600, context->transparentObjects[1].queue); // a custom queue still wins
}

// A script destroys the replacement shader after the cull picked it (in "OnPreRender", say): the lists resolve it
// again, find it gone and list nothing instead of reading the freed shader.
TEST_F(RenderObjectListTest, AReplacementShaderDestroyedSinceTheCullListsNothing)
{
    Shader* replacement =
        shaders.Add(Parsed("ListTest/Doomed", {SketchSubShader({SketchPass("O")}, {{"RenderType", "Opaque"}}),
                                               SketchSubShader({SketchPass("T")}, {{"RenderType", "Transparent"}})}));
    SharedMaterialData& plain = MakeMaterial(opaque, 1);
    SharedMaterialData& glass = MakeMaterial(transparent, 2);
    AddNode({{&plain, -1}, {&glass, -1}});
    // The control half: while the shader lives, both ways of choosing a sub-shader list something,
    // by tag and, with -1, without a tag. Without it, the empty lists below could have another
    // cause.
    for (const int32_t tag : {GetShaderTagID("RenderType"), -1})
    {
        context->renderingParams.replacement = {replacement->GetInstanceID(), tag};
        Build();
        EXPECT_FALSE(context->opaqueObjects.empty());
    }
    // Read before the destruction, since the pointer may not be followed afterwards.
    const int32_t replacementID = replacement->GetInstanceID();
    shaders.Destroy(replacement);
    for (const int32_t tag : {GetShaderTagID("RenderType"), -1})
    {
        // Same identifier and tags as before, so the only change is that the identifier no longer
        // leads to a living shader. The lists still hold the previous build's entries at this
        // point, and the build has to empty them.
        context->renderingParams.replacement = {replacementID, tag};
        Build();
        EXPECT_TRUE(context->opaqueObjects.empty());
        EXPECT_TRUE(context->transparentObjects.empty());
    }
}

// Checks both kinds of key on one node. In both, a more distant object gets the smaller key, so
// one sort direction serves either kind.
TEST_F(RenderObjectListTest, DistanceKeysAreViewDepthOrMinusTheSquaredDistance)
{
    SharedMaterialData& a = MakeMaterial(transparent, 1);
    // A camera at (0, 0, 10) looking down -z: view z = world z - 10.
    Matrix4x4f worldToCamera = Matrix4x4f::identity;
    // Matrices are stored by column, so element 14 is the z part of the translation.
    worldToCamera[14] = -10.0f;
    context->worldToCamera = worldToCamera;
    context->cameraPosition = Vector3f(0, 0, 10);
    // Seen from the camera, the centre is off by (3, 4, -10). The squared distance is 9 + 16 + 100
    // = 125, giving a key of -125; the view z is -10, giving a view depth of 10.
    const int node = AddNode({{&a, -1}}, Vector3f(3, 4, 0));
    context->sortByViewDepth = false;
    Build();
    ASSERT_EQ(1u, context->transparentObjects.size());
    EXPECT_FLOAT_EQ(-(9.0f + 16.0f + 100.0f), context->transparentObjects[0].distanceKey);
    EXPECT_FLOAT_EQ(10.0f, context->transparentObjects[0].viewDepth);
    context->sortByViewDepth = true;
    Build();
    EXPECT_FLOAT_EQ(-10.0f, context->transparentObjects[0].distanceKey);
    // A node's distance offset moves its key (and only the key) by that much.
    queue.GetNode(node).distanceOffset = 2.5f;
    // The offset is subtracted from the key: -10 - 2.5 = -12.5, which sorts the object as if it
    // were farther away.
    Build();
    EXPECT_FLOAT_EQ(-12.5f, context->transparentObjects[0].distanceKey);
    EXPECT_FLOAT_EQ(10.0f, context->transparentObjects[0].viewDepth);
}

namespace
{
class RenderLoopCameraTest : public CameraTestBase
{
};
} // namespace

// Mode 0 follows the projection: squared distance for perspective, view depth for orthographic.
// Modes 1 and 2 override that, so each is tried with the projection that would have chosen the
// other kind.
TEST_F(RenderLoopCameraTest, TransparencySortModeChoosesTheDistanceKind)
{
    Camera& camera = MakeCamera("sorting");
    RenderLoopContext* context =
        new (VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(RenderLoopContext), 16)) RenderLoopContext(kMemTempJobAlloc);
    struct Case
    {
        bool orthographic;
        int mode;
        bool viewDepth;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, 1, false}, {false, 2, true}, {false, 1, false}};
    for (const Case& c : cases)
    {
        camera.SetOrthographic(c.orthographic);
        camera.SetTransparencySortMode(c.mode);
        // One context serves all the cases, and the expected value flips from each case to the
        // next, so a value left over from the previous call would fail.
        PrepareRenderLoopContext(*context, camera);
        EXPECT_EQ(c.viewDepth, context->sortByViewDepth) << c.orthographic << " " << c.mode;
    }
    // Moved away from the origin so that a position or matrix left at its default cannot pass.
    TransformOf(camera).SetPosition(Vector3f(1, 2, 3));
    PrepareRenderLoopContext(*context, camera);
    EXPECT_EQ(Vector3f(1, 2, 3), context->cameraPosition);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.GetWorldToCameraMatrix()[i], context->worldToCamera[i]) << i;
    context->Release();
}

namespace
{
// The test's device in both device slots while it lives (the real slot converts projections).
class ScopedLoopDeviceSlots
{
public:
    // Puts the device into the slots for this object's lifetime. Declare it after the device, so
    // that the slots are restored before the device is destroyed.
    explicit ScopedLoopDeviceSlots(GfxDevice& device) { m_Swap.Install(device); }
    ~ScopedLoopDeviceSlots() { m_Swap.Restore(); }
    // A copy would restore the slots a second time from its own destructor.
    ScopedLoopDeviceSlots(const ScopedLoopDeviceSlots&) = delete;
    ScopedLoopDeviceSlots& operator=(const ScopedLoopDeviceSlots&) = delete;

private:
    GfxDeviceTestSwap m_Swap;
};

// The camera event handler is a bare function pointer without user data, so the recorder finds its
// list here. It must be set whenever the recorder is installed, as it is followed without a check.
std::vector<int>* gLoopEvents = nullptr;

void RecordLoopEvent(Camera&, int cameraEvent, RenderNodeQueue&)
{
    gLoopEvents->push_back(cameraEvent);
}
} // namespace

// Renders a scene without nodes from start to end. The stages still run: the target is cleared
// once, the events come in their fixed order, nothing is drawn, and the wireframe state found at
// the start is put back.
TEST_F(RenderLoopCameraTest, AnEmptyQueueStillClearsRaisesTheStageEventsAndRestoresWireframe)
{
    ShaderTestDevice device;
    ScopedLoopDeviceSlots slots(device);
    // The device reports wireframe as on, so the restored value can be told apart from a loop that
    // simply turns it off at the end.
    device.Answer(kGfxSlotGetWireframe, true);
    // A viewport over the whole target: the clear goes to the device.
    device.Answer(kGfxSlotGetViewport, RectInt{0, 0, 64, 64});
    device.Answer(kGfxSlotGetActiveRenderTargetWidth, 64);
    device.Answer(kGfxSlotGetActiveRenderTargetHeight, 64);
    std::vector<int> events;
    gLoopEvents = &events;
    SetCameraEventHandler(&RecordLoopEvent);
    Camera& camera = MakeCamera("empty");
    camera.SetClearFlags(Camera::kClearSolidColor);

    SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
    RenderLoop* loop = CreateRenderLoop(camera);
    CameraRenderLoop::BeginRender(camera, *scene, *loop);
    // One reference from creation and one taken by the context.
    EXPECT_EQ(2, scene->GetRefCount()) << "the context holds the scene";
    CullResults results;
    ShadowMapCache shadowMaps;
    // Drops the calls made during set-up, so the counts below cover only the run and the image
    // filters.
    device.ClearCalls();
    CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
    // Run has ended with the forward-alpha events; this call raises the last pair, before and
    // after the image effects.
    CameraRenderLoop::RunImageFilters(*loop, nullptr, false);
    SetCameraEventHandler(nullptr);
    gLoopEvents = nullptr;

    EXPECT_EQ((std::vector<int>{kCameraEventBeforeForwardOpaque, kCameraEventAfterForwardOpaque,
                                kCameraEventBeforeImageEffectsOpaque, kCameraEventAfterImageEffectsOpaque,
                                kCameraEventBeforeForwardAlpha, kCameraEventAfterForwardAlpha,
                                kCameraEventBeforeImageEffects, kCameraEventAfterImageEffects}),
              events);
    const std::vector<std::string> calls = device.CallTexts();
    // Counts calls whose text starts with the prefix. The opening bracket belongs to the prefix,
    // so a longer function name with the same beginning is not counted.
    auto count = [&calls](const char* prefix)
    {
        int found = 0;
        for (const std::string& call : calls)
            found += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return found;
    };
    EXPECT_EQ(1, count("Clear(")) << "the opaque loop clears the target";
    EXPECT_EQ(0, count("DrawBuffers("));
    ASSERT_FALSE(calls.empty());
    // Only the last wireframe call matters, since the loop may switch it on the way. Without any
    // such call the lambda returns an empty string and the check fails.
    EXPECT_EQ("SetWireframe(true)",
              [&calls]
              {
                  std::string last;
                  for (const std::string& call : calls)
                      if (call.rfind("SetWireframe(", 0) == 0)
                          last = call;
                  return last;
              }());
    // The lists live in the context, so they have to be read before Cleanup releases it.
    EXPECT_TRUE(loop->context->opaqueObjects.empty());
    EXPECT_TRUE(loop->context->transparentObjects.empty());
    CameraRenderLoop::Cleanup(*loop);
    EXPECT_EQ(1, scene->GetRefCount()) << "released with the context";
    DeleteRenderLoop(loop);
    scene->Release();
}

namespace
{
std::vector<std::pair<int, Matrix4x4f>>* gProjectionsAtEvents = nullptr;

// Reads the matrix back from the current device, so it records what a draw at this event would use
// and not what the camera holds.
void RecordProjectionAtEvent(Camera&, int cameraEvent, RenderNodeQueue&)
{
    gProjectionsAtEvents->emplace_back(cameraEvent, GetGfxDevice().GetProjectionMatrix());
}
} // namespace

// A jittering effect's camera: everything is drawn with its (jittered) projection, except the transparent objects
// when it asks for the non-jittered one for them; the projection comes back after them.
TEST_F(RenderLoopCameraTest, TransparentObjectsTakeTheNonJitteredProjectionWhenTheCameraAsks)
{
    ShaderTestDevice device;
    ScopedLoopDeviceSlots slots(device);
    Camera& camera = MakeCamera("jittered");
    camera.SetClearFlags(Camera::kClearNothing);
    Matrix4x4f jittered = camera.GetProjectionMatrix();
    jittered.Get(0, 2) = 0.25f;
    // Must be taken before the jittered matrix is set, as the camera returns that one from then
    // on.
    const Matrix4x4f plain = camera.GetProjectionMatrix();
    camera.SetProjectionMatrix(jittered);
    camera.SetNonJitteredProjectionMatrix(plain);
    for (const bool useJittered : {false, true})
    {
        SCOPED_TRACE(useJittered);
        camera.SetUseJitteredProjectionForTransparent(useJittered);
        std::vector<std::pair<int, Matrix4x4f>> projections;
        gProjectionsAtEvents = &projections;
        SetCameraEventHandler(&RecordProjectionAtEvent);
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        // Taken after Run but before the clean-up, to see whether the loop itself put the jittered
        // projection back after the transparent stage.
        const Matrix4x4f after = GetGfxDevice().GetProjectionMatrix();
        SetCameraEventHandler(nullptr);
        gProjectionsAtEvents = nullptr;
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();

        // With no events recorded, the loop below would check nothing and pass.
        ASSERT_FALSE(projections.empty());
        for (const auto& [event, projection] : projections)
        {
            const bool transparent = event == kCameraEventBeforeForwardAlpha || event == kCameraEventAfterForwardAlpha;
            // Only the two forward-alpha events can see the plain matrix, and only while the
            // camera asks for it; at all other events the jittered one is expected in both passes.
            const Matrix4x4f& expected = transparent && !useJittered ? plain : jittered;
            EXPECT_TRUE(CompareApproximately(expected, projection, 0.0f)) << "event " << event;
        }
        EXPECT_TRUE(CompareApproximately(jittered, after, 0.0f));
    }
    camera.ResetProjectionMatrix();
    EXPECT_TRUE(CompareApproximately(camera.GetProjectionMatrix(), camera.GetNonJitteredProjectionMatrix(), 0.0f))
        << "a reset forgets the stored projection";
}

namespace
{
// Names the event at which the camera dies and collects what happened up to then. Comparing
// callsAtKill with the final length of the device's log separates the calls before the kill from
// those after it.
struct CameraKillProbe
{
    int killAt = 0;
    std::vector<int> events;
    size_t callsAtKill = 0;
    ShaderTestDevice* device = nullptr;
};
CameraKillProbe* gCameraKillProbe = nullptr;

void DestroyCameraAtEvent(Camera& camera, int cameraEvent, RenderNodeQueue&)
{
    CameraKillProbe& probe = *gCameraKillProbe;
    // Recorded before the comparison, so the fatal event is itself the last entry when the render
    // stops as it should.
    probe.events.push_back(cameraEvent);
    if (cameraEvent != probe.killAt)
        return;
    // Counted before the destruction, so device calls made while the camera is being destroyed
    // also fall under the check of what may come afterwards.
    probe.callsAtKill = probe.device->GetCalls().size();
    DestroyGameObjectHierarchy(*camera.GetGameObjectPtr());
}
} // namespace

// A command buffer that destroys its camera takes the camera's loop and its context with it: the render stops
// touching both at once, and the context (with its scene reference) goes when the render returns.
TEST_F(RenderLoopCameraTest, ACameraDestroyedByACameraEventEndsTheRenderSafely)
{
    // Each pass builds its own device, camera and scene, because the camera does not outlive the
    // pass.
    for (const int killAt :
         {int(kCameraEventBeforeForwardOpaque), int(kCameraEventAfterForwardOpaque),
          int(kCameraEventBeforeImageEffectsOpaque), int(kCameraEventAfterImageEffectsOpaque),
          int(kCameraEventBeforeForwardAlpha), int(kCameraEventAfterForwardAlpha), int(kCameraEventBeforeImageEffects)})
    {
        ShaderTestDevice device;
        ScopedLoopDeviceSlots slots(device);
        device.Answer(kGfxSlotGetViewport, RectInt{0, 0, 64, 64});
        CameraKillProbe probe;
        probe.killAt = killAt;
        probe.device = &device;
        gCameraKillProbe = &probe;
        SetCameraEventHandler(&DestroyCameraAtEvent);
        Camera& camera = MakeCamera("doomed");
        camera.SetClearFlags(Camera::kClearSolidColor);
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        // The camera owns this loop: destroying the camera deletes it.
        RenderLoop* loop = &GetCameraRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        // Except when the kill waits for the image filters, the camera and its loop are gone when
        // this returns. Neither may be touched again, which is why this test calls neither Cleanup
        // nor DeleteRenderLoop.
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        // Only with this event has the loop survived Run; for the others the pointer dangles by
        // now.
        if (killAt == kCameraEventBeforeImageEffects)
            CameraRenderLoop::RunImageFilters(*loop, nullptr, false);
        SetCameraEventHandler(nullptr);
        gCameraKillProbe = nullptr;

        ASSERT_FALSE(probe.events.empty()) << killAt;
        EXPECT_EQ(killAt, probe.events.back()) << "no event after the camera is gone";
        // Proves that the kill took place; a count left at zero would make the loop below judge
        // the whole log.
        ASSERT_NE(0u, probe.callsAtKill) << killAt;
        const std::vector<LoggingGfxDevice::Call>& calls = device.GetCalls();
        // Afterwards only the wireframe comes back and the forward loop's record goes back to the device.
        for (size_t i = probe.callsAtKill; i < calls.size(); ++i)
            EXPECT_TRUE(calls[i].text.rfind("SetWireframe(", 0) == 0 ||
                        calls[i].text.rfind("ReleaseSharedObject(", 0) == 0)
                << killAt << ": " << calls[i].text;
        EXPECT_EQ(1, scene->GetRefCount()) << killAt << ": the context went with the render";
        scene->Release();
    }
}

namespace
{
// Every node drawn, in order, with the per-object values on the device when it was drawn.
struct LoopStream
{
    GfxDevice* device = nullptr;
    std::vector<std::string> draws;
};
LoopStream* gLoopStream = nullptr;

// Notes node, sub-mesh and the values on the device at this moment. Reading the device and not the
// node exposes a fade or lightmap that was left over from the object drawn before.
void StreamDrawOne(const RenderNode*, int nodeIndex, const uint32_t*, int subMesh)
{
    const Vector4f fade = gLoopStream->device->GetBuiltinVector(kBuiltinVectorLODFade);
    const Vector4f lightmap = gLoopStream->device->GetBuiltinVector(kBuiltinVectorLightmapST);
    // A fade within the last one's sixteenth is not rewritten, so its exact magnitude depends on where a slice
    // starts; its sixteenth does not.
    gLoopStream->draws.push_back(std::to_string(nodeIndex) + ":" + std::to_string(subMesh) + " fade " +
                                 std::to_string(fade.y) + " lightmap " + std::to_string(lightmap.x) + "," +
                                 std::to_string(lightmap.z));
}

// Unrolls a batch into one entry per item. A batch split at a slice boundary thus leaves the same
// record as an unsplit one, and streams from different slice counts can be compared directly.
void StreamDrawBatch(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    for (int i = 0; i < batch.count; ++i)
        StreamDrawOne(nodes, int(batch.items[i].nodeIndex), channels, int(batch.items[i].subMeshIndex));
}

void ThrowingDraw(const RenderNode*, int, const uint32_t*, int)
{
    throw std::runtime_error("draw failed");
}

// Nodes of two opaque materials and a transparent one, with LOD fades, lightmaps and unbatchable nodes mixed so
// that batches, value changes and slice boundaries fall everywhere.
class RenderLoopStreamTest : public RenderLoopCameraTest
{
protected:
    // Materials 0 and 1 share the opaque shader but have different identifiers; material 2 uses
    // the transparent one. Destroying the opaque shader therefore affects two materials.
    void SetUp() override
    {
        RenderLoopCameraTest::SetUp();
        Shader* opaque = shaders.Add(Parsed("StreamTest/Opaque", {SketchSubShader({SketchPass("P")})}));
        Shader* glass =
            shaders.Add(Parsed("StreamTest/Glass", {SketchSubShader({SketchPass("P")}, {{"Queue", "Transparent"}})}));
        for (int i = 0; i < 3; ++i)
        {
            materials[i] = VANTO_NEW(SharedMaterialData, kMemMaterialData)();
            materials[i]->shader = i == 2 ? glass : opaque;
            materials[i]->ownerInstanceID = 100 + i;
        }
        device.Answer(kGfxSlotGetViewport, RectInt{0, 0, 64, 64});
    }

    // Runs while the shaders and the device, which are members, still exist. Scenes must have gone
    // through DropScene before this, since their nodes point at these materials.
    void TearDown() override
    {
        for (SharedMaterialData* material : materials)
            material->Release();
        RenderLoopCameraTest::TearDown();
    }

    // Spreads node properties over cycles of different lengths so that their combinations vary. A
    // throwAt of -1 matches no node. The caller owns the returned reference and gives it back
    // through DropScene.
    SharedRendererScene* MakeScene(int nodeCount, int throwAt = -1)
    {
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        RenderNodeQueue& queue = scene->nodeQueue;
        // 0.5 and 0.51 lie in the same sixteenth (8 and 8.16 sixteenths), so the second may leave
        // the device's value as it is. The neighbouring zeros, the negative value and 0.9 force
        // changes.
        static const float kFades[] = {0.0f, 0.0f, 0.5f, 0.51f, -0.25f, 0.0f, 0.9f};
        for (int i = 0; i < nodeCount; ++i)
        {
            RenderNode& node = queue.GetNode(queue.AddNode());
            const int slots = 1 + i % 3;
            auto* entries = static_cast<RenderNodeMaterial*>(
                queue.AllocateNodeData(static_cast<uint32_t>(sizeof(RenderNodeMaterial) * slots)));
            // Node 4, for example, has 1 + 4 % 3 = 2 slots with materials 1 and 2, hence one
            // opaque and one transparent object. Three consecutive nodes give six objects, four
            // opaque and two transparent.
            for (int j = 0; j < slots; ++j)
                entries[j] = {materials[(i + j) % 3], -1};
            node.materials = entries;
            node.materialCount = slots;
            // Centres repeat after 35 nodes: nodes 2 and 37 both sit at (2, 0, 4), and both have a
            // transparent slot. Such ties must be ordered the same way however the work is sliced.
            node.worldAABB = AABB(Vector3f(float(i % 5), 0.0f, float(i % 7) * 2.0f), Vector3f(1, 1, 1));
            node.meshID = 1 + i % 4;
            node.lodFade = kFades[i % std::size(kFades)];
            node.batchFlags = i % 5 == 4 ? 0 : 1;
            if (i % 4 == 1)
            {
                node.settings.lightmapIndex = 0;
                // The z component carries the node index, so a lightmap value belonging to another
                // node is recognisable in the stream.
                node.settings.lightmapST = Vector4f(0.5f, 0.5f, float(i), 0.0f);
            }
            // Only the single-draw callback can throw; the batched one still records. The chosen
            // node has to be drawn on its own for the exception to occur.
            node.drawCallback = i == throwAt ? &ThrowingDraw : &StreamDrawOne;
            node.batchedDrawCallback = &StreamDrawBatch;
        }
        return scene;
    }

    // Forgets the fixture's materials (the nodes hold no references on them) and drops the scene.
    static void DropScene(SharedRendererScene* scene)
    {
        for (int i = 0; i < scene->nodeQueue.GetNodeCount(); ++i)
            scene->nodeQueue.GetNode(i).materialCount = 0;
        scene->Release();
    }

    // Performs one complete render with its own scene and loop and returns the recorded draws. The
    // slice count is a global override, so it is lifted again with 0 right after Run.
    std::vector<std::string> Render(Camera& camera, int nodeCount, int slices)
    {
        LoopStream stream;
        stream.device = &device;
        gLoopStream = &stream;
        SharedRendererScene* scene = MakeScene(nodeCount);
        SetRenderLoopSliceCountOverride(slices);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        SetRenderLoopSliceCountOverride(0);
        // Counted before Cleanup, which releases the context and the lists with it.
        const size_t objects = loop->context->opaqueObjects.size() + loop->context->transparentObjects.size();
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        EXPECT_EQ(1, scene->GetRefCount());
        DropScene(scene);
        gLoopStream = nullptr;
        EXPECT_EQ(objects, stream.draws.size()) << "every object drawn once with " << slices << " slices";
        return stream.draws;
    }

    ShaderTestDevice device;
    // Initialised from the device above and destroyed after the shaders below, so shaders go while
    // the test's device is still in the slots.
    ScopedLoopDeviceSlots slots{device};
    Shaders shaders;
    SharedMaterialData* materials[3] = {};
};

// The handlers set doomed to null once they have destroyed the shader. That makes the kill happen
// only once and later tells the test that the event arrived.
struct ShaderKillProbe
{
    Shaders* shaders = nullptr;
    Shader* doomed = nullptr;
    size_t drawsAtKill = 0;
};
ShaderKillProbe* gShaderKillProbe = nullptr;

void DestroyShaderAfterOpaque(Camera&, int cameraEvent, RenderNodeQueue&)
{
    ShaderKillProbe& probe = *gShaderKillProbe;
    if (cameraEvent != kCameraEventAfterImageEffectsOpaque || probe.doomed == nullptr)
        return;
    // Noted before the destruction; the draws beyond this count are those made after the shader
    // was gone.
    probe.drawsAtKill = gLoopStream->draws.size();
    probe.shaders->Destroy(probe.doomed);
    probe.doomed = nullptr;
}

// The same, from the event a forward loop raises after it has copied and set up its objects; the script then makes
// a shader of the same form, which may take the freed one's memory.
int gShaderKillEvent = 0;
Shader* gShaderRemade = nullptr;
// Re-creating a shader at once can put a new one at the old address, where comparing pointers
// would take a stale entry for a live one. Only the instance identifier tells them apart.
void DestroyShaderAtForwardEvent(Camera&, int cameraEvent, RenderNodeQueue&)
{
    ShaderKillProbe& probe = *gShaderKillProbe;
    if (cameraEvent != gShaderKillEvent || probe.doomed == nullptr)
        return;
    probe.drawsAtKill = gLoopStream->draws.size();
    probe.shaders->Destroy(probe.doomed);
    probe.doomed = nullptr;
    gShaderRemade = cameraEvent == kCameraEventBeforeForwardAlpha
                        ? probe.shaders->Add(Parsed("StreamTest/Glass",
                                                    {SketchSubShader({SketchPass("P")}, {{"Queue", "Transparent"}})}))
                        : probe.shaders->Add(Parsed("StreamTest/Opaque", {SketchSubShader({SketchPass("P")})}));
}
} // namespace

// Takes a single slice as the reference and expects identical streams for other slice counts,
// first with whatever job queue exists and then with workers for certain.
TEST_F(RenderLoopStreamTest, SliceAndWorkerCountsDrawTheSameStream)
{
    Camera& camera = MakeCamera("stream");
    camera.SetClearFlags(Camera::kClearSolidColor);
    const int nodeCount = 41;
    const std::vector<std::string> baseline = Render(camera, nodeCount, 1);
    ASSERT_FALSE(baseline.empty());
    // 41 nodes give 81 objects, 54 opaque and 27 transparent, so 200 slices are more than there
    // are objects and some of them have nothing to draw.
    for (int slices : {2, 3, 5, 16, 200})
        EXPECT_EQ(baseline, Render(camera, nodeCount, slices)) << slices << " slices";
    // Remembered so that a job system that was already running is neither replaced nor shut down
    // by this test.
    const bool ownsJobs = !HasJobQueue();
    if (ownsJobs)
        CreateWorkerJobQueue("Stream Jobs", "Stream Worker", 3);
    for (int slices : {1, 3, 7})
        EXPECT_EQ(baseline, Render(camera, nodeCount, slices)) << slices << " slices on workers";
    if (ownsJobs)
        DestroyJobSystem();
    // With no objects there is nothing to divide among the three slices, and the stream has to
    // stay empty.
    EXPECT_TRUE(Render(camera, 0, 3).empty());
}

// A draw that throws leaves through the loop: the slices' scratches and their context references go with it, the
// sort is finished before its entries are freed, and wireframe comes back.
TEST_F(RenderLoopStreamTest, AThrowingDrawLeavesNoContextBehind)
{
    Camera& camera = MakeCamera("throwing");
    camera.SetClearFlags(Camera::kClearSolidColor);
    device.Answer(kGfxSlotGetWireframe, true);
    LoopStream stream;
    stream.device = &device;
    gLoopStream = &stream;
    for (int slices : {1, 4})
    {
        // Twenty nodes, of which node 6 throws; it has a single slot.
        SharedRendererScene* scene = MakeScene(20, 6);
        SetRenderLoopSliceCountOverride(slices);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        // Leaves only the calls of Run in the log, so the last wireframe call below was made while
        // the exception passed through.
        device.ClearCalls();
        EXPECT_THROW(CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0), std::runtime_error);
        SetRenderLoopSliceCountOverride(0);
        const std::vector<std::string> wireframe = device.CallTexts({kGfxSlotSetWireframe});
        ASSERT_FALSE(wireframe.empty());
        EXPECT_EQ("SetWireframe(true)", wireframe.back());
        // The exception ends Run only; the loop still holds its context, which has to be released
        // as after a normal render.
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        // A slice that kept its reference to the context would keep the context alive, and the
        // scene's count would stay at 2.
        EXPECT_EQ(1, scene->GetRefCount()) << slices << " slices: the context is gone";
        DropScene(scene);
    }
    gLoopStream = nullptr;
}

// A script run by a camera event destroys a shader between list building and the transparent stage: the objects
// drawn with it leave the lists before anything reads the freed shader, and the others are still drawn.
TEST_F(RenderLoopStreamTest, AShaderDestroyedByACameraEventIsNotDrawnAfterwards)
{
    Camera& camera = MakeCamera("shader killer");
    camera.SetClearFlags(Camera::kClearSolidColor);
    for (const bool killGlass : {true, false})
    {
        // Index 2 is the transparent shader; index 0 is the opaque one, which material 1 uses as
        // well.
        Shader* doomed = materials[killGlass ? 2 : 0]->shader;
        LoopStream stream;
        stream.device = &device;
        gLoopStream = &stream;
        ShaderKillProbe probe{&shaders, doomed, 0};
        gShaderKillProbe = &probe;
        SetCameraEventHandler(&DestroyShaderAfterOpaque);
        // Twelve nodes give 16 opaque and 8 transparent objects. All the opaque ones are already
        // drawn when this kill happens.
        SharedRendererScene* scene = MakeScene(12);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        SetCameraEventHandler(nullptr);
        gShaderKillProbe = nullptr;

        EXPECT_EQ(nullptr, probe.doomed) << "the event ran";
        const RenderLoopContext& context = *loop->context;
        for (const auto* objects : {&context.opaqueObjects, &context.transparentObjects})
            for (const RenderObjectData& object : *objects)
                EXPECT_NE(doomed, object.shader) << "an entry still points at the destroyed shader";
        // The glass objects are the only transparent ones: all or none of them are drawn after the kill.
        const size_t transparentDrawn = stream.draws.size() - probe.drawsAtKill;
        if (killGlass)
        {
            // The transparent list was built before the kill, so its entries had to be removed
            // afterwards; the opaque list keeps its own.
            EXPECT_EQ(0u, transparentDrawn);
            EXPECT_TRUE(context.transparentObjects.empty());
            EXPECT_FALSE(context.opaqueObjects.empty());
        }
        else
        {
            EXPECT_NE(0u, transparentDrawn);
            // The opaque shader died after its objects were drawn, so the transparent stage is
            // complete: all 8 objects.
            EXPECT_EQ(context.transparentObjects.size(), transparentDrawn);
        }
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        DropScene(scene);
        gLoopStream = nullptr;
        // Restore the fixture's shader for the next case.
        Shader* remade = killGlass
                             ? shaders.Add(Parsed("StreamTest/Glass",
                                                  {SketchSubShader({SketchPass("P")}, {{"Queue", "Transparent"}})}))
                             : shaders.Add(Parsed("StreamTest/Opaque", {SketchSubShader({SketchPass("P")})}));
        // The old address is only compared, not followed. Both opaque materials are repointed when
        // their shared shader was the one destroyed.
        for (SharedMaterialData* material : materials)
            if (material->shader == doomed)
                material->shader = remade;
    }
}

// A script run by the event that opens a forward loop destroys the shader of that loop's objects: their entries are
// already built, and none of them may be drawn with the freed shader; the other list is still drawn.
TEST_F(RenderLoopStreamTest, AShaderDestroyedAsAForwardLoopOpensDrawsNothingOfIt)
{
    Camera& camera = MakeCamera("forward shader killer");
    camera.SetClearFlags(Camera::kClearSolidColor);
    for (const bool killGlass : {true, false})
    {
        Shader* doomed = materials[killGlass ? 2 : 0]->shader;
        LoopStream stream;
        stream.device = &device;
        gLoopStream = &stream;
        ShaderKillProbe probe{&shaders, doomed, 0};
        gShaderKillProbe = &probe;
        // Each kill uses the event that opens the stage drawing with the doomed shader, the latest
        // moment before its first draw.
        gShaderKillEvent = killGlass ? kCameraEventBeforeForwardAlpha : kCameraEventBeforeForwardOpaque;
        SetCameraEventHandler(&DestroyShaderAtForwardEvent);
        SharedRendererScene* scene = MakeScene(12);
        RenderLoop* loop = CreateRenderLoop(camera);
        CameraRenderLoop::BeginRender(camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        SetCameraEventHandler(nullptr);
        gShaderKillProbe = nullptr;

        EXPECT_EQ(nullptr, probe.doomed) << "the event ran";
        const size_t drawnAfter = stream.draws.size() - probe.drawsAtKill;
        if (killGlass)
        {
            EXPECT_EQ(0u, drawnAfter) << "transparent objects drawn with a destroyed shader";
            // The opaque stage comes first, so its draws are already in the stream when the
            // transparent stage opens.
            EXPECT_NE(0u, probe.drawsAtKill) << "the opaque objects were drawn before";
        }
        else
        {
            // The kill comes before the first draw of the render, so whatever is in the stream was
            // drawn after it.
            EXPECT_EQ(0u, probe.drawsAtKill);
            EXPECT_EQ(loop->context->transparentObjects.size(), drawnAfter)
                << "only the transparent objects are drawn once the opaque shader is gone";
        }
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        DropScene(scene);
        gLoopStream = nullptr;
        // The handler makes the replacement, so a null here means that the kill did not happen;
        // the materials would then be given no shader.
        ASSERT_NE(nullptr, gShaderRemade);
        for (SharedMaterialData* material : materials)
            if (material->shader == doomed)
                material->shader = gShaderRemade;
        gShaderRemade = nullptr;
    }
}

namespace
{
Shaders* gReplacementKillShaders = nullptr;
Shader* gReplacementToKill = nullptr;

// A camera script's "OnPreRender" that destroys the replacement shader its camera culled with.
void DestroyReplacementOnPreRender(Object*, int, const MessageData&)
{
    // Null in the pass that keeps the shader, and again once it has been destroyed, so the
    // callback does nothing then.
    if (gReplacementToKill == nullptr)
        return;
    gReplacementKillShaders->Destroy(gReplacementToKill);
    gReplacementToKill = nullptr;
}
} // namespace

// "OnPreRender" runs between the cull that picked the replacement shader and the list building that draws with
// it: a script destroying the shader there leaves a render that draws nothing and never reads the freed shader.
TEST_F(RenderLoopStreamTest, AReplacementShaderDestroyedInOnPreRenderDrawsNothing)
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::Camera, kOnPreRender, &DestroyReplacementOnPreRender, nullptr);
    GetMessageHandler().ResolveCallbacks();
    Camera& camera = MakeCamera("replaced");
    camera.SetClearFlags(Camera::kClearNothing);
    // The pass that keeps the shader goes first and has to draw something. That shows the
    // replacement works in this set-up, and the empty stream of the second pass then comes from
    // the destruction.
    for (const bool destroy : {false, true})
    {
        SCOPED_TRACE(destroy ? "destroyed" : "kept");
        Shader* replacement = shaders.Add(Parsed("StreamTest/Replacement", {SketchSubShader({SketchPass("R")})}));
        LoopStream stream;
        stream.device = &device;
        gLoopStream = &stream;
        gReplacementKillShaders = &shaders;
        gReplacementToKill = destroy ? replacement : nullptr;
        SharedRendererScene* scene = MakeScene(12);
        {
            CullResults results;
            results.isValid = true;
            // An extra reference for the results to hold, so the one from MakeScene is still there
            // for DropScene after this block.
            scene->AddRef();
            results.sharedScene = scene;
            results.replacement = {replacement->GetInstanceID(), -1};
            // The same choice is also stored in the rendering parameters, the form in which the
            // list building reads it. Both copies hold an identifier, so a shader destroyed in
            // between can be noticed.
            results.renderingParams.replacement = results.replacement;
            ShaderPassContext passContext;
            // Goes through the full camera render, not the loop's own functions, because the
            // message has to arrive before the lists are built.
            CameraRender(camera, results, passContext, nullptr, 0);
        }
        EXPECT_EQ(nullptr, gReplacementToKill) << "the script ran";
        if (destroy)
            EXPECT_TRUE(stream.draws.empty());
        else
            EXPECT_FALSE(stream.draws.empty());
        gReplacementToKill = nullptr;
        gLoopStream = nullptr;
        DropScene(scene);
    }
}
