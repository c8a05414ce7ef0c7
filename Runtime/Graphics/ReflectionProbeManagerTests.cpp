/*
 * Drives a ReflectionProbeManager through its public calls and checks what it publishes, which
 * tasks it queues and which textures and render states it keeps. The fixture puts a null graphics
 * device and its own quality settings in place, and tests that need real texture objects add a
 * shader test device and allow mipmapped cube render textures. The usual path is to register a
 * record, request an update, call ProcessTasks until the record stops rendering, and then read the
 * record's flags and the published arrays. Tests that look inside a render replace entries of the
 * camera render table; the replacement functions capture nothing and reach the test's state
 * through a namespace-level pointer. Records are registered by address, so they have to stay in
 * place while a manager holds them.
 */
#include "Runtime/Graphics/ReflectionProbeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/TestData/ShaderSketch.h"
#include "Runtime/Shaders/TestData/ShaderTestDevice.h"
#include "Testing/LogCapture.h"

namespace
{
// Realtime probes on or off as the current quality level says; the engine's quality settings come back after.
class ReflectionProbeManagerTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Swap.Install(m_Device);
        m_Quality.Reset();
        // The current settings are read before the fixture's own go into the slot, because
        // TearDown has nothing else to restore from.
        m_Previous = GetManagerByIndex(ManagerContext::kQualitySettings);
        SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
        // Turned on explicitly because ProcessTasks runs nothing while the quality level has
        // realtime probes off, and the update tests would then never see a step.
        SetRealtimeProbes(true);
    }
    void TearDown() override
    {
        // The table must stop pointing at m_Quality before the fixture and its members go. The
        // device swap is undone last, so what the base class tears down still runs against the
        // test device.
        SetManagerByIndex(ManagerContext::kQualitySettings, m_Previous);
        CameraTestBase::TearDown();
        m_Swap.Restore();
    }
    // Writes the current level of the fixture's own settings object, so a test can flip the switch
    // between two ProcessTasks calls without touching the engine's settings.
    void SetRealtimeProbes(bool on) { m_Quality.GetCurrent().realtimeReflectionProbes = on; }
    // The record comes back by value and has to settle in a variable before AddProbe, since the
    // manager keeps its address. refreshMode stays at its default, kRefreshEveryFrame. Records
    // made here share one instance ID, so a test with several of them tells them apart by address.
    static ReflectionProbeRecord RealtimeProbe(int32_t timeSlicing)
    {
        ReflectionProbeRecord probe;
        probe.instanceID = 77;
        probe.mode = ReflectionProbeRecord::kModeRealtime;
        probe.timeSlicing = timeSlicing;
        return probe;
    }

    // Declared before m_Swap, so it is destroyed after it and outlives the swap that refers to it.
    NullGfxDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    QualitySettings m_Quality{kMemTest};
    // What the quality settings slot held before SetUp; kept only to be put back, not owned.
    Object* m_Previous = nullptr;
};

TEST_F(ReflectionProbeManagerTest, WithoutProbesOnlyTheDefaultReflectionIsPublished)
{
    ReflectionProbeManager manager;
    manager.SetDefaultReflection(123456, 0.5f); // resolves to nothing
    manager.Update();
    EXPECT_TRUE(manager.GetCubeProbeBounds().empty());
    EXPECT_TRUE(manager.GetCubeProbeData().empty());
    EXPECT_TRUE(manager.GetPlanarProbeFrames().empty());
    EXPECT_TRUE(manager.GetPlanarProbeData().empty());
    // An ID that finds no texture falls back to the black cube, so the render loops still have
    // something to bind.
    EXPECT_EQ(GetBuiltinTextures().GetBlackCubeTextureID(), manager.GetDefaultReflectionTextureID());
    // The intensity is kept as given even though the texture did not resolve.
    EXPECT_EQ(0.5f, manager.GetDefaultReflectionIntensity());
    // The default blend: the black cube with the decode values of no texture in both slots, unbounded, factor 0.
    const ReflectionProbeBlend& blend = manager.GetDefaultBlend();
    EXPECT_EQ(0.0f, blend.blendFactor);
    for (const ReflectionProbeSample& sample : blend.samples)
    {
        EXPECT_EQ(static_cast<int32_t>(GetBuiltinTextures().GetBlackCubeTextureID()), sample.texture);
        EXPECT_EQ(GetTextureDecodeValues(0, false), sample.decode);
        EXPECT_EQ(Vector3f::zero, sample.bounds.m_Center);
        // isinf accepts either sign; what matters is that the extent is unbounded on each axis.
        EXPECT_TRUE(std::isinf(sample.bounds.m_Extent.x) && std::isinf(sample.bounds.m_Extent.y) &&
                    std::isinf(sample.bounds.m_Extent.z));
        EXPECT_EQ(0.0f, sample.boxProjection);
    }
}

TEST_F(ReflectionProbeManagerTest, ProbesArePublishedInRegistrationOrderByType)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord cube;
    // The negative side checks that extents come out positive: half of 4, 2 and 6 gives (2, 1, 3)
    // below. The record has no game object, so the box offset alone is the published centre.
    cube.boxSize = Vector3f(-4.0f, 2.0f, 6.0f);
    cube.boxOffset = Vector3f(1.0f, 0.0f, 0.0f);
    cube.boxProjection = true;
    cube.importance = 3;
    ReflectionProbeRecord planar;
    planar.type = ReflectionProbeRecord::kTypePlanar;
    ReflectionProbeRecord unknown;
    // A value outside the Type enum. Such a probe may be registered but gets no place in either
    // the cube or the planar arrays.
    unknown.type = 5;
    ReflectionProbeRecord secondCube;
    for (ReflectionProbeRecord* probe : {&cube, &planar, &unknown, &secondCube})
        manager.AddProbe(*probe);
    manager.AddProbe(cube); // once only
    manager.Update();
    // Four probes were added, one of them twice, yet there are two cube entries: the planar and
    // the unknown probe do not count here, and the second AddProbe of the same record adds
    // nothing.
    ASSERT_EQ(2u, manager.GetCubeProbeBounds().size());
    EXPECT_EQ(1u, manager.GetPlanarProbeFrames().size());
    // Indices count separately for each type. The planar probe is 0 although it was added second,
    // and the second cube is 1 although it was added fourth, because only one cube came before it.
    EXPECT_EQ(0, cube.index);
    EXPECT_EQ(0, planar.index);
    EXPECT_EQ(0, unknown.index);
    EXPECT_EQ(1, secondCube.index);
    EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), manager.GetCubeProbeBounds()[0].m_Center);
    EXPECT_EQ(Vector3f(2.0f, 1.0f, 3.0f), manager.GetCubeProbeBounds()[0].m_Extent);
    EXPECT_EQ(1.0f, manager.GetCubeProbeData()[0].boxProjection);
    EXPECT_EQ(3, manager.GetCubeProbeData()[0].importance);
    EXPECT_EQ(GetBuiltinTextures().GetBlackCubeTextureID(), manager.GetCubeProbeData()[0].texture)
        << "a probe without a texture shows the black cube";
}

TEST_F(ReflectionProbeManagerTest, TimeSlicingSetsHowManyFramesAnUpdateTakes)
{
    struct Case
    {
        int32_t timeSlicing;
        int frames;
    };
    // The frame counts follow from the queued tasks. Individual faces take six render tasks and
    // two convolution steps, so 8; all faces at once take one render task and the same two steps,
    // so 3; without slicing a single complete update does everything in 1.
    const Case cases[] = {
        {ReflectionProbeRecord::kTimeSlicingIndividualFaces, 8},
        {ReflectionProbeRecord::kTimeSlicingAllFacesAtOnce, 3},
        {ReflectionProbeRecord::kTimeSlicingNone, 1},
    };
    for (const Case& c : cases)
    {
        ReflectionProbeManager manager;
        ReflectionProbeRecord probe = RealtimeProbe(c.timeSlicing);
        manager.AddProbe(probe);
        manager.RequestProbeUpdate(probe, c.timeSlicing, 0, false);
        EXPECT_TRUE(probe.rendering);
        int frames = 0;
        bool finishedBySlice = false;
        // The bound of 20 ends the loop when an update never finishes, so the test fails on the
        // count instead of hanging.
        while (probe.rendering && frames < 20)
        {
            // Only the result of the last call survives the loop, which is the call that finished
            // the probe.
            finishedBySlice = manager.ProcessTasks();
            ++frames;
        }
        EXPECT_EQ(c.frames, frames) << "time slicing " << c.timeSlicing;
        EXPECT_FALSE(probe.updating);
        // ProcessTasks returns true only when the time-sliced queue finished a probe. An unsliced
        // update finishes as an immediate task, so the call returns false although the probe is
        // done.
        EXPECT_EQ(c.timeSlicing != ReflectionProbeRecord::kTimeSlicingNone, finishedBySlice);
        EXPECT_EQ(0u, manager.GetPendingTaskCount());
    }
}

TEST_F(ReflectionProbeManagerTest, AnUpdateUnderWayIsRestartedOnlyWhenForced)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingAllFacesAtOnce);
    manager.AddProbe(probe);
    manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, false);
    // One task renders the six faces and two convolve; nothing has run yet.
    EXPECT_EQ(3u, manager.GetPendingTaskCount());
    manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, false);
    EXPECT_EQ(3u, manager.GetPendingTaskCount());
    // A forced request does not replace the steps already queued but adds its own three behind
    // them, giving 6.
    manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, true);
    EXPECT_EQ(6u, manager.GetPendingTaskCount());
    // Removing the probe drops its queued work.
    manager.RemoveProbe(probe);
    EXPECT_EQ(0u, manager.GetPendingTaskCount());
    // With both queues empty there is no time-sliced step to finish a probe, so the result is
    // false.
    EXPECT_FALSE(manager.ProcessTasks());
}

TEST_F(ReflectionProbeManagerTest, AnUnregisteredProbeIsRefusedWithAWarning)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
    // A value the manager did not set, so the return value shows that a refused request hands back
    // the earlier request's frame and leaves it unchanged.
    probe.renderID = 9;
    LogCapture log;
    // Force overrides an update under way, not a missing registration: the request is refused even
    // though force is true.
    EXPECT_EQ(9, manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, true));
    EXPECT_TRUE(log.Contains("Attempting to update a disabled Reflection Probe. Action will be ignored."));
    EXPECT_FALSE(probe.rendering);
    EXPECT_EQ(0u, manager.GetPendingTaskCount());
}

TEST_F(ReflectionProbeManagerTest, WithRealtimeProbesOffTheQueuesWait)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
    manager.AddProbe(probe);
    manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, false);
    SetRealtimeProbes(false);
    // The quality switch is looked at when tasks run. A request made earlier stays queued, and the
    // probe goes on counting as rendering.
    EXPECT_FALSE(manager.ProcessTasks());
    EXPECT_EQ(1u, manager.GetPendingTaskCount());
    EXPECT_TRUE(probe.rendering);
    SetRealtimeProbes(true);
    // No new request is needed: the task that waited runs on the first call after the switch is
    // back on.
    manager.ProcessTasks();
    EXPECT_FALSE(probe.rendering);
}

TEST_F(ReflectionProbeManagerTest, AProbeWaitingForGlobalIlluminationKeepsItsCompleteUpdate)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
    // With this refresh mode the complete update waits for global illumination, which is not ready
    // in this test.
    probe.refreshMode = ReflectionProbeRecord::kRefreshWhenReady;
    manager.AddProbe(probe);
    manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, false);
    // Even a forced request does not queue a second complete update for the same probe, unlike
    // sliced updates, where force adds another set of steps.
    manager.RequestProbeUpdate(probe, probe.timeSlicing, 0, true);
    EXPECT_EQ(1u, manager.GetPendingTaskCount()) << "a complete update is queued once";
    // The task is not lost when it cannot run yet: it is still queued after the call and the probe
    // stays marked as rendering, so a later call can try it again.
    manager.ProcessTasks();
    EXPECT_EQ(1u, manager.GetPendingTaskCount());
    EXPECT_TRUE(probe.rendering);
}

TEST_F(ReflectionProbeManagerTest, TheProbesTextureFollowsItsMode)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord probe;
    // Three different IDs show which field was read. They need not name real textures, because
    // GetProbeTexture returns the ID and does not require the probe to be registered.
    probe.bakedTexture = 11;
    probe.customTexture = 22;
    probe.realtimeTexture = 33;
    EXPECT_EQ(11, manager.GetProbeTexture(probe));
    probe.mode = ReflectionProbeRecord::kModeCustom;
    EXPECT_EQ(22, manager.GetProbeTexture(probe));
    probe.mode = ReflectionProbeRecord::kModeRealtime;
    EXPECT_EQ(11, manager.GetProbeTexture(probe)) << "no realtime result yet";
    // realtimeTexture was already 33 in the check before this one; it is hasTexture that lets it
    // win over the baked texture.
    probe.hasTexture = true;
    EXPECT_EQ(33, manager.GetProbeTexture(probe));
    // Outside the Mode enum: the result is 0, meaning no texture, and the mode is named in a log
    // message.
    probe.mode = 7;
    LogCapture log;
    EXPECT_EQ(0, manager.GetProbeTexture(probe));
    EXPECT_TRUE(log.Contains("Unknown probe mode: 7"));
}

// The render manager's texture pass asks for the frame's updates of realtime probes that refresh every frame.
TEST_F(ReflectionProbeManagerTest, TheTexturePassUpdatesRealtimeProbesThatRefreshEveryFrame)
{
    // The render manager works with the engine's registry, so this test cannot use a local
    // manager. The records below are locals and have to be removed from it before the test
    // returns.
    ReflectionProbeManager& manager = GetReflectionProbeManager();
    ReflectionProbeRecord everyFrame = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingAllFacesAtOnce);
    ReflectionProbeRecord baked;
    ReflectionProbeRecord whenReady = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingAllFacesAtOnce);
    whenReady.refreshMode = ReflectionProbeRecord::kRefreshWhenReady;
    for (ReflectionProbeRecord* probe : {&everyFrame, &baked, &whenReady})
        manager.AddProbe(*probe);

    // The pass requests updates first and runs tasks after, all in one call. The probe's three
    // steps are queued, the first runs at once, and 2 are left. The other two records fail one
    // condition each: one is not realtime, the other does not refresh every frame.
    GetRenderManager().RenderTextureTargetCameras();
    EXPECT_TRUE(everyFrame.updating);
    EXPECT_FALSE(baked.rendering);
    EXPECT_FALSE(whenReady.rendering);
    EXPECT_EQ(2u, manager.GetPendingTaskCount()) << "the frame ran the first of its three steps";
    // The requests of these two frames are not forced, so they leave the update under way alone
    // and the remaining two steps run one per frame.
    GetRenderManager().RenderTextureTargetCameras();
    GetRenderManager().RenderTextureTargetCameras();
    EXPECT_FALSE(everyFrame.rendering) << "finished on the third frame";
    // The fourth frame starts the next update, which leaves two steps queued and a render state in
    // use when the test ends.
    GetRenderManager().RenderTextureTargetCameras();
    EXPECT_TRUE(everyFrame.updating) << "and asked again the next";

    // Removal drops the steps still queued for the second update and keeps the engine's manager
    // from holding pointers to locals that are about to go.
    for (ReflectionProbeRecord* probe : {&everyFrame, &baked, &whenReady})
        manager.RemoveProbe(*probe);
    EXPECT_EQ(0u, manager.GetPendingTaskCount());
    // The engine's manager outlives the test: what the renders left goes.
    manager.ReleaseRenderStates(true);
    // ReleaseRenderStates drops only free states, so zero also shows that removing the probe in
    // mid-update gave its state back to the pool.
    EXPECT_EQ(0u, manager.GetRenderStateCount());
    DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
}
TEST_F(ReflectionProbeManagerTest, ProbeTexturesClampTheirResolutionWithAWarningNamingTheProbe)
{
    struct Case
    {
        int32_t resolution;
        int expected;
        const char* warning;
    } cases[] = {
        {8, 16,
         "The minimum cubemap resolution is 16. The reflection probe 'Hall' will use this resolution instead when "
         "baking the cubemap."},
        {4096, 2048,
         "The maximum cubemap resolution is 2048. The reflection probe 'Hall' will use this resolution instead when "
         "baking the cubemap."},
        {128, 128, nullptr},
    };
    // The device limits are set well above the probe's own range, so a width of 2048 for the 4096
    // request comes from the probe clamp and not from the device.
    GetGraphicsCaps().hasMipmappedRenderTextures = true;
    GetGraphicsCaps().supportsRenderTextures = 1;
    GetGraphicsCaps().npotRTSupport = 2;
    GetGraphicsCaps().maxRenderTextureSize = 4096;
    GetGraphicsCaps().maxCubeMapSize = 4096;
    for (bool& supported : GetGraphicsCaps().supportsRenderTextureFormat)
        supported = true;
    for (const Case& c : cases)
    {
        ReflectionProbeRecord probe;
        probe.name = "Hall";
        probe.hdr = false;
        probe.resolution = c.resolution;
        LogCapture log;
        // The function hands over a plain texture object that the pool does not track; this test
        // destroys it at the end of each case.
        RenderTexture* texture = CreateProbeTexture(probe, true);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.expected, texture->GetWidth());
        EXPECT_EQ(c.expected, texture->GetHeight());
        EXPECT_EQ(int(kTexDimCube), texture->GetDimension());
        // The mip chain exists but is not generated automatically.
        EXPECT_TRUE(texture->GetMipMap());
        EXPECT_FALSE(texture->GetGenerateMips());
        EXPECT_EQ(2, texture->GetFilterMode());
        EXPECT_EQ(61u, texture->GetHideFlags());
        if (c.warning != nullptr)
        {
            // The warning must come exactly once, and in the last case, whose resolution is within
            // range, the log must stay empty.
            ASSERT_EQ(1u, log.Count()) << log.Messages()[0].text;
            EXPECT_EQ(c.warning, log.Messages()[0].text);
        }
        else
            EXPECT_EQ(0u, log.Count());
        DestroyAndFreeObject(texture);
    }
}

TEST_F(ReflectionProbeManagerTest, UpdatesShareFreeRenderStatesOfTheSameKey)
{
    ReflectionProbeManager manager;
    ReflectionProbeRecord first = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
    ReflectionProbeRecord second = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
    ReflectionProbeRecord larger = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
    // Resolution is part of the key, so this probe cannot share the state of the two with 128.
    larger.resolution = 256;
    for (ReflectionProbeRecord* probe : {&first, &second, &larger})
        manager.AddProbe(*probe);
    // One update runs to its end before the next is requested. The first probe's state is free
    // again when the second asks for one with the same key, so the pool holds one state after two
    // updates.
    for (ReflectionProbeRecord* probe : {&first, &second})
    {
        manager.RequestProbeUpdate(*probe, ReflectionProbeRecord::kTimeSlicingNone, 0, false);
        manager.ProcessTasks();
        EXPECT_FALSE(probe->rendering);
        EXPECT_EQ(nullptr, probe->renderState) << "a finished update gives its state back";
    }
    EXPECT_EQ(1u, manager.GetRenderStateCount());
    manager.RequestProbeUpdate(larger, ReflectionProbeRecord::kTimeSlicingNone, 0, false);
    manager.ProcessTasks();
    EXPECT_EQ(2u, manager.GetRenderStateCount());
    // A time-sliced update holds its state until it finishes.
    manager.RequestProbeUpdate(first, ReflectionProbeRecord::kTimeSlicingAllFacesAtOnce, 0, false);
    // The slicing passed with the request decides the steps, not the record's own timeSlicing,
    // which is still kTimeSlicingNone. This call therefore runs just the face rendering.
    manager.ProcessTasks();
    ASSERT_NE(nullptr, first.renderState);
    // The pool holds two states here: the first probe's, in use, and the larger probe's, free.
    // Only the free one goes.
    manager.ReleaseRenderStates(true);
    EXPECT_EQ(1u, manager.GetRenderStateCount()) << "the state in use stays";
    // The two convolution steps that are left; the second finishes the update and frees the state,
    // so the next release can empty the pool.
    manager.ProcessTasks();
    manager.ProcessTasks();
    EXPECT_EQ(nullptr, first.renderState);
    manager.ReleaseRenderStates(true);
    EXPECT_EQ(0u, manager.GetRenderStateCount());
    // GetProbesCamera makes the camera if there is none, so this line also works when nothing has
    // been rendered.
    DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
}

// A finished update copies the rendered cube into a realtime texture of the probe's own, which the published data
// shows from then on; the probe leaving takes that texture with it.
TEST_F(ReflectionProbeManagerTest, AFinishedUpdatePublishesTheProbesRealtimeTexture)
{
    // Stands in front of the fixture's null device for this test, so that the update produces
    // textures that can be looked up and compared.
    ShaderTestDevice device;
    AllowMipmappedCubeRenderTexturesForTests(GetGraphicsCaps());
    ShaderSketch::Shaders shaders;
    ScriptMapper mapper(kMemTest);
    // Minimal one-pass shaders under the names the update needs. They go into a mapper of the
    // test's own, so they can be found by name without the engine's built-in resources.
    for (const char* name : {"Hidden/CubeBlend", "Hidden/CubeBlur", "Hidden/CubeCopy"})
    {
        Shader* shader =
            shaders.Add(ShaderSketch::Parsed(name, {ShaderSketch::SketchSubShader({ShaderSketch::SketchPass("P")})}));
        mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
    }
    // The name index is rebuilt after the last insert, so it covers all three shaders.
    mapper.GetShaders().RebuildNameIndex();
    // The slot will point at a local mapper, so the previous one is saved here and put back after
    // the inner block has ended the manager and before the mapper goes.
    Object* previousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
    SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
    {
        ReflectionProbeManager manager;
        ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
        probe.resolution = 32;
        manager.AddProbe(probe);
        manager.Update();
        // Before the first result the published entry shows the black cube, which makes the change
        // after ProcessTasks visible.
        EXPECT_EQ(static_cast<int32_t>(GetBuiltinTextures().GetBlackCubeTextureID()),
                  manager.GetCubeProbeData()[0].texture);
        manager.RequestProbeUpdate(probe, ReflectionProbeRecord::kTimeSlicingNone, 0, false);
        manager.ProcessTasks();
        EXPECT_TRUE(probe.hasTexture);
        Object* realtime = FindObjectInRegistry(probe.realtimeTexture);
        ASSERT_NE(nullptr, realtime);
        ASSERT_TRUE(realtime->IsDerivedFrom(&TypeOf::RenderTexture));
        EXPECT_EQ(32, static_cast<RenderTexture*>(realtime)->GetWidth());
        // Update is not called again in between: finishing a probe writes its published entry
        // directly, so the render loops see the new texture without waiting for the next rebuild.
        EXPECT_EQ(static_cast<int32_t>(static_cast<RenderTexture*>(realtime)->GetTextureID()),
                  manager.GetCubeProbeData()[0].texture);
        // Saved before RemoveProbe, which destroys the texture and forgets its ID in the record.
        const int32_t realtimeID = probe.realtimeTexture;
        manager.RemoveProbe(probe);
        EXPECT_EQ(nullptr, FindObjectInRegistry(realtimeID));
        manager.ReleaseRenderStates(true);
        DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
    }
    SetManagerByIndex(ManagerContext::kScriptMapper, previousMapper);
}

// What the probes camera looked like when it was rendered standalone.
struct PlanarRenderSeen
{
    int renders = 0;
    Vector3f position;
    Vector3f forward;
    Vector3f up;
    bool orthographic = false;
    float size = 0.0f;
    float aspect = 0.0f;
    float nearClip = 0.0f;
    // Not owned: it points at a texture of the render state, which the manager's pool keeps alive
    // until the states are released.
    Texture* target = nullptr;
};
// Connects the render function to the running test; set before the entry is installed and cleared
// once the old entry is back.
PlanarRenderSeen* gPlanarSeen = nullptr;

// A planar probe renders once, with the probes camera standing on its near plane and looking back along its forward
// axis (up turned over), orthographic over its scale, into texture A; its texture is a 2D render texture, it is not
// convolved, and the published planar data then shows the probe's realtime texture. The camera keeps no target.
TEST_F(ReflectionProbeManagerTest, APlanarProbeRendersItsCameraOnceIntoA2DTexture)
{
    ShaderTestDevice device;
    AllowMipmappedCubeRenderTexturesForTests(GetGraphicsCaps());
    // The render table is shared by the whole process. The test copies it, changes one entry of
    // the copy and restores the original at the end, so the other entries keep working.
    const CameraRenderEntry previousEntry = GetCameraRenderEntry();
    CameraRenderEntry entry = previousEntry;
    PlanarRenderSeen seen;
    gPlanarSeen = &seen;
    entry.standaloneRender = [](Camera& camera)
    {
        PlanarRenderSeen& record = *gPlanarSeen;
        ++record.renders;
        const Transform& transform = *camera.GetGameObject().QueryTransform();
        record.position = transform.GetPosition();
        // The matrix without scale keeps the axes at unit length, so they can be compared with -1
        // directly.
        const Matrix4x4f frame = transform.GetLocalToWorldMatrixNoScale();
        record.forward = frame.GetAxisZ();
        record.up = frame.GetAxisY();
        record.orthographic = camera.GetOrthographic();
        record.size = camera.GetOrthographicSize();
        record.aspect = camera.GetAspect();
        record.nearClip = camera.GetNear();
        record.target = camera.GetTargetTexture();
    };
    SetCameraRenderEntry(entry);
    {
        GameObject& mirror = CreateGameObjectWithHideFlags("Mirror", true, 0, {"Transform"});
        Transform& placed = *mirror.QueryTransform();
        // The values are chosen so that each result can be traced. Position z 3 plus the near clip
        // of 0.5 puts the camera at 3.5, the y scale of 4 becomes the orthographic size, and x
        // over y, 2 / 4, gives the aspect of 0.5.
        placed.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        placed.SetRotation(Quaternionf::identity());
        placed.SetLocalScale(Vector3f(2.0f, 4.0f, 1.0f));
        ReflectionProbeManager manager;
        ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
        probe.type = ReflectionProbeRecord::kTypePlanar;
        probe.gameObject = &mirror;
        probe.resolution = 32;
        probe.nearClip = 0.5f;
        manager.AddProbe(probe);
        manager.Update();
        // A planar probe without a result shows the 2D black texture, not the black cube that cube
        // probes fall back to.
        EXPECT_EQ(static_cast<int32_t>(GetBuiltinTextures().GetBlackTextureID()),
                  manager.GetPlanarProbeData()[0].texture);
        manager.RequestProbeUpdate(probe, ReflectionProbeRecord::kTimeSlicingNone, 0, false);
        manager.ProcessTasks();

        EXPECT_EQ(1, seen.renders);
        EXPECT_NEAR(1.0f, seen.position.x, 1e-5f);
        EXPECT_NEAR(2.0f, seen.position.y, 1e-5f);
        EXPECT_NEAR(3.5f, seen.position.z, 1e-5f);
        // With an identity rotation the object's forward is +z and its up is +y; both come back
        // negated on the camera.
        EXPECT_NEAR(-1.0f, seen.forward.z, 1e-5f);
        EXPECT_NEAR(-1.0f, seen.up.y, 1e-5f);
        EXPECT_TRUE(seen.orthographic);
        EXPECT_FLOAT_EQ(4.0f, seen.size);
        EXPECT_FLOAT_EQ(0.5f, seen.aspect);
        EXPECT_FLOAT_EQ(0.5f, seen.nearClip);
        // The texture can still be inspected after the update, because a finished state stays in
        // the pool with its textures until ReleaseRenderStates.
        ASSERT_NE(nullptr, seen.target);
        ASSERT_TRUE(seen.target->IsDerivedFrom(&TypeOf::RenderTexture));
        EXPECT_EQ(kTexDim2D, static_cast<RenderTexture*>(seen.target)->GetDimension());
        EXPECT_EQ(32, static_cast<RenderTexture*>(seen.target)->GetWidth());
        EXPECT_EQ(nullptr, manager.GetProbesCamera().GetTargetTexture());

        EXPECT_TRUE(probe.hasTexture);
        Object* realtime = FindObjectInRegistry(probe.realtimeTexture);
        ASSERT_NE(nullptr, realtime);
        ASSERT_TRUE(realtime->IsDerivedFrom(&TypeOf::RenderTexture));
        EXPECT_EQ(kTexDim2D, static_cast<RenderTexture*>(realtime)->GetDimension());
        EXPECT_EQ(static_cast<int32_t>(static_cast<RenderTexture*>(realtime)->GetTextureID()),
                  manager.GetPlanarProbeData()[0].texture);
        manager.RemoveProbe(probe);
        manager.ReleaseRenderStates(true);
        DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
        // Goes after the probe is removed, since the record points at this object.
        DestroyGameObjectHierarchy(mirror);
    }
    SetCameraRenderEntry(previousEntry);
    gPlanarSeen = nullptr;
}
// A script that destroys the probe from a render callback of the probe's own update ends that update: nothing of it
// reads or writes the probe after its render.
struct ProbeDestroyedMidRender
{
    ReflectionProbeManager* manager = nullptr;
    // Owned by the callback, which deletes it during the first render; null from then on.
    ReflectionProbeRecord* probe = nullptr;
    int renders = 0;
};
// Lets the capture-free render function find the test's state; null outside the test.
ProbeDestroyedMidRender* gDestroyedMidRender = nullptr;

TEST_F(ReflectionProbeManagerTest, AProbeDestroyedDuringItsOwnRenderEndsItsUpdate)
{
    ShaderTestDevice device;
    AllowMipmappedCubeRenderTexturesForTests(GetGraphicsCaps());
    const CameraRenderEntry previousEntry = GetCameraRenderEntry();
    CameraRenderEntry entry = previousEntry;
    ProbeDestroyedMidRender state;
    gDestroyedMidRender = &state;
    entry.standaloneRender = [](Camera&)
    {
        ProbeDestroyedMidRender& record = *gDestroyedMidRender;
        ++record.renders;
        if (record.probe == nullptr)
            return;
        // The manager has to let go of the record while it still exists, so removal comes before
        // the delete. exchange clears the pointer before the memory goes, so a further render
        // would return early above.
        record.manager->RemoveProbe(*record.probe);
        delete std::exchange(record.probe, nullptr);
    };
    SetCameraRenderEntry(entry);
    {
        GameObject& mirror = CreateGameObjectWithHideFlags("Mirror", true, 0, {"Transform"});
        ReflectionProbeManager manager;
        // With two bounces a complete update would render twice. The count of 1 below shows that
        // the second bounce is skipped once the probe is gone.
        manager.SetReflectionBounces(2);
        // On the heap because the render callback deletes it. The local pointer dangles after
        // ProcessTasks, so the checks read state.probe instead.
        auto* probe = new ReflectionProbeRecord(RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone));
        probe->type = ReflectionProbeRecord::kTypePlanar;
        probe->gameObject = &mirror;
        probe->resolution = 32;
        state.manager = &manager;
        state.probe = probe;
        manager.AddProbe(*probe);
        manager.RequestProbeUpdate(*probe, ReflectionProbeRecord::kTimeSlicingNone, 0, false);
        manager.ProcessTasks();
        EXPECT_EQ(nullptr, state.probe);
        EXPECT_EQ(1, state.renders);
        EXPECT_TRUE(manager.GetProbes().empty());
        EXPECT_EQ(0u, manager.GetPendingTaskCount());
        manager.ReleaseRenderStates(true);
        DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
        DestroyGameObjectHierarchy(mirror);
    }
    SetCameraRenderEntry(previousEntry);
    gDestroyedMidRender = nullptr;
}

// A script run by a probe's render that destroys the probes camera, or changes the active scene (the free render
// states and their textures go): the update still finishes and publishes, nothing touches what went, and the next
// update renders again with a new camera.
struct CameraDestroyedMidRender
{
    ReflectionProbeManager* manager = nullptr;
    // Chooses what the first render does: true releases the free render states as a scene change
    // does, false destroys the probes camera.
    bool changeScene = false;
    int renders = 0;
};
CameraDestroyedMidRender* gCameraDestroyedMidRender = nullptr;

// Shared by both render entries, since a planar probe renders through standaloneRender and a cube
// probe through renderToCubemap. The camera passed in may no longer exist when this returns, so
// the caller must not count on it afterwards.
void DestroyCameraOrChangeScene(Camera& camera)
{
    CameraDestroyedMidRender& record = *gCameraDestroyedMidRender;
    // Only the first render does damage; the second update then has to run normally.
    if (++record.renders > 1)
        return;
    if (record.changeScene)
        record.manager->ReleaseRenderStates(true);
    else
        DestroyObjectWithChecks(&camera.GetGameObject());
}

TEST_F(ReflectionProbeManagerTest, AProbesRenderSurvivesItsCameraOrTheSceneGoingUnderIt)
{
    ShaderTestDevice device;
    AllowMipmappedCubeRenderTexturesForTests(GetGraphicsCaps());
    const CameraRenderEntry previousEntry = GetCameraRenderEntry();
    CameraRenderEntry entry = previousEntry;
    entry.standaloneRender = [](Camera& camera) { DestroyCameraOrChangeScene(camera); };
    // Returning true reports a successful render, so a cube update carries on to its later steps
    // even though its camera may be gone.
    entry.renderToCubemap = [](Camera& camera, Texture*, int, CullFilterFunction, void*)
    {
        DestroyCameraOrChangeScene(camera);
        return true;
    };
    SetCameraRenderEntry(entry);
    // Two probe types times two kinds of interruption give four runs, each with a manager of its
    // own.
    for (const int32_t type : {ReflectionProbeRecord::kTypePlanar, ReflectionProbeRecord::kTypeCube})
        for (const bool changeScene : {false, true})
        {
            SCOPED_TRACE(testing::Message() << (type == ReflectionProbeRecord::kTypePlanar ? "planar" : "cube")
                                            << (changeScene ? ", scene changed" : ", camera destroyed"));
            GameObject& mirror = CreateGameObjectWithHideFlags("Mirror", true, 0, {"Transform"});
            ReflectionProbeManager manager;
            CameraDestroyedMidRender record;
            record.manager = &manager;
            record.changeScene = changeScene;
            gCameraDestroyedMidRender = &record;
            ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingNone);
            probe.type = type;
            probe.gameObject = &mirror;
            probe.resolution = 16;
            manager.AddProbe(probe);
            // Asking for the ID makes the camera now, before the update, so the instance destroyed
            // in mid-render can be told from the one made later.
            const int32_t firstCamera = manager.GetProbesCamera().GetInstanceID();
            manager.RequestProbeUpdate(probe, ReflectionProbeRecord::kTimeSlicingNone, 0, false);
            manager.ProcessTasks();
            EXPECT_EQ(1, record.renders);
            EXPECT_FALSE(probe.rendering);
            EXPECT_FALSE(probe.updating);
            EXPECT_EQ(nullptr, probe.renderState);
            EXPECT_EQ(1u, manager.GetRenderStateCount()) << "the render's state stays in the pool, free again";
            // The update under way has ended by now, so this starts a fresh one, and the render
            // count goes from 1 to 2.
            manager.RequestProbeUpdate(probe, ReflectionProbeRecord::kTimeSlicingNone, 0, true);
            manager.ProcessTasks();
            EXPECT_EQ(2, record.renders);
            EXPECT_FALSE(probe.rendering);
            EXPECT_TRUE(probe.hasTexture);
            // A scene change leaves the camera alone, so only the other runs must end up with a
            // different instance.
            if (!changeScene)
            {
                EXPECT_NE(firstCamera, manager.GetProbesCamera().GetInstanceID());
            }
            manager.RemoveProbe(probe);
            manager.ReleaseRenderStates(true);
            DestroyGameObjectHierarchy(manager.GetProbesCamera().GetGameObject());
            DestroyGameObjectHierarchy(mirror);
            // The record lives in the loop body, so the pointer is cleared before it goes out of
            // scope.
            gCameraDestroyedMidRender = nullptr;
        }
    SetCameraRenderEntry(previousEntry);
}

// A manager that goes while a probe's time-sliced update holds a render state leaves the probe without it, so a
// later manager that takes the probe neither writes into the freed pool nor waits for an update that cannot end.
TEST_F(ReflectionProbeManagerTest, AManagerGoingMidUpdateLeavesItsProbesIdle)
{
    // Declared outside the inner block because the record has to outlive the first manager and
    // then move on to the second.
    ReflectionProbeRecord probe = RealtimeProbe(ReflectionProbeRecord::kTimeSlicingIndividualFaces);
    {
        ReflectionProbeManager first;
        first.AddProbe(probe);
        first.RequestProbeUpdate(probe, probe.timeSlicing, 0, false);
        // Runs one of the eight steps, a single face, so the probe is holding a render state when
        // the manager goes.
        first.ProcessTasks();
        ASSERT_NE(nullptr, probe.renderState);
    }
    // The first manager's destructor has to clear these fields, because the state they refer to
    // goes with its pool.
    EXPECT_EQ(nullptr, probe.renderState);
    EXPECT_FALSE(probe.updating);
    EXPECT_FALSE(probe.rendering);
    ReflectionProbeManager second;
    second.AddProbe(probe);
    // Not forced on purpose: had rendering stayed true, the second manager would take the probe as
    // busy and ignore the request.
    second.RequestProbeUpdate(probe, probe.timeSlicing, 0, false);
    EXPECT_TRUE(probe.updating);
    second.RemoveProbe(probe);
    second.ReleaseRenderStates(true);
}
} // namespace
