/*
 * Checks the camera component through its public interface: defaults, clamping, aspect, target
 * textures, serialization, copying and the cached view matrix. The fixture sets up an 800x600
 * screen, the object classes and the transform-change handler before each test, and destroys the
 * cameras and textures made through it afterwards. Tests change state through setters and then
 * look at getters, the render manager's camera lists or captured log messages. Serialization is
 * tested by writing one camera and reading it into another, both directly and through a type tree.
 * The rendering path test also replaces global graphics settings and capabilities, which it must
 * put back itself.
 */
#include "Runtime/Graphics/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CommandBuffer/CommandBufferTestSupport.h"
#include "Runtime/Graphics/GraphicsSettings.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Testing/LogCapture.h"

namespace
{
class CameraComponentTest : public CameraTestBase
{
};

// MakeCamera sets only the depth, so the other values read here are what creating the component
// leaves behind.
TEST_F(CameraComponentTest, ResetGivesTheDefaultsAndKeepsTheConstructionOnlyFields)
{
    Camera& camera = MakeCamera("camera");
    EXPECT_EQ(1u, camera.GetClearFlags());
    const ColorRGBAf background = camera.GetBackgroundColor();
    EXPECT_FLOAT_EQ(49.0f / 255.0f, background.r);
    EXPECT_FLOAT_EQ(77.0f / 255.0f, background.g);
    EXPECT_FLOAT_EQ(121.0f / 255.0f, background.b);
    EXPECT_EQ(0.0f, background.a);
    EXPECT_EQ(Rectf(0, 0, 1, 1), camera.GetNormalizedViewportRect());
    EXPECT_FLOAT_EQ(0.3f, camera.GetNear());
    EXPECT_EQ(1000.0f, camera.GetFar());
    EXPECT_EQ(60.0f, camera.GetFov());
    EXPECT_EQ(5.0f, camera.GetOrthographicSize());
    EXPECT_FALSE(camera.GetOrthographic());
    EXPECT_EQ(0xFFFFFFFFu, camera.GetCullingMask());
    EXPECT_EQ(-1, camera.GetRenderingPath());
    EXPECT_EQ(3, camera.GetTargetEye());
    EXPECT_TRUE(camera.GetOcclusionCulling());
    EXPECT_FALSE(camera.GetHDR());
    EXPECT_FLOAT_EQ(0.022f, camera.GetStereoSeparation());
    EXPECT_EQ(10.0f, camera.GetStereoConvergence());
    EXPECT_EQ(1, camera.GetCameraType());

    // The three new values differ from the defaults, so the reads after Reset tell apart what it
    // restores from what it leaves alone: the field of view goes from 20 back to 60, while the
    // mask stays 6.
    camera.SetCullingMask(6);
    camera.SetFov(20.0f);
    camera.SetHDR(true);
    camera.Reset();
    EXPECT_EQ(6u, camera.GetCullingMask()) << "given at construction only";
    EXPECT_EQ(60.0f, camera.GetFov());
    EXPECT_FALSE(camera.GetHDR());
}

// The rows show the rules. The path is held to -1 to 3. A perspective near plane is at least 0.01,
// while an orthographic one may be zero or negative. The far plane is at least 0.01 beyond the
// near plane, and a NaN plane takes its default, 0.3 or 1000.
TEST_F(CameraComponentTest, ConsistencyClampsThePathAndTheClipPlanes)
{
    struct Case
    {
        bool orthographic;
        int32_t path;
        float nearPlane, farPlane;
        int32_t expectedPath;
        float expectedNear, expectedFar;
    };
    // In the first row path 7 becomes 3, near 0 rises to 0.01, and far 0.005 is then measured
    // against the corrected near, giving 0.02. In the fourth, the orthographic near of -2 stays
    // and far -3 becomes -1.99.
    const Case cases[] = {
        {false, 7, 0.0f, 0.005f, 3, 0.01f, 0.02f}, {false, -5, 0.3f, 1000.0f, -1, 0.3f, 1000.0f},
        {true, 2, 0.0f, 0.005f, 2, 0.0f, 0.01f},   {true, 0, -2.0f, -3.0f, 0, -2.0f, -1.99f},
        {false, 1, 5.0f, 5.0f, 1, 5.0f, 5.01f},    {false, 0, NAN, NAN, 0, 0.3f, 1000.0f},
        {true, 0, NAN, 50.0f, 0, 0.3f, 50.0f},     {false, 0, 2.0f, NAN, 0, 2.0f, 1000.0f},
    };
    Camera& camera = MakeCamera("camera");
    for (const Case& c : cases)
    {
        // One camera serves all the rows, so each row sets every input and nothing carries over
        // from the row before.
        camera.SetOrthographic(c.orthographic);
        camera.SetRenderingPath(c.path);
        camera.SetNear(c.nearPlane);
        camera.SetFar(c.farPlane);
        camera.CheckConsistency();
        EXPECT_EQ(c.expectedPath, camera.GetRenderingPath()) << c.path;
        EXPECT_FLOAT_EQ(c.expectedNear, camera.GetNear()) << c.nearPlane;
        EXPECT_FLOAT_EQ(c.expectedFar, camera.GetFar()) << c.farPlane;
    }
}

// A camera asking for the default path takes the rendering path of the device's graphics tier: tier index 0
// reads the first tier's record, 2 the third's.
TEST_F(CameraComponentTest, DefaultPathIsTheActiveTiersRenderingPath)
{
    // The settings live on the stack and are installed as the global manager, so the previous
    // manager must be back in its slot before this function returns.
    GraphicsSettings settings(kMemTest);
    settings.GetTierSettings(0).renderingPath = 1;
    settings.GetTierSettings(1).renderingPath = 3;
    settings.GetTierSettings(2).renderingPath = 0;
    Object* previous = GetManagerByIndex(ManagerContext::kGraphicsSettings);
    SetManagerByIndex(ManagerContext::kGraphicsSettings, &settings);
    GraphicsCaps& caps = GetGraphicsCaps();
    // The whole capabilities record is saved, because the test changes both the path support flag
    // and the active tier.
    const GraphicsCaps savedCaps = caps;
    // The second tier asks for path 3, so support for it is switched on before that row is tested.
    caps.renderingPath3Supported = true;
    Camera& camera = MakeCamera("camera");
    const struct
    {
        int tier, path;
    } rows[] = {{0, 1}, {1, 3}, {2, 0}};
    for (const auto& row : rows)
    {
        caps.activeTier = row.tier;
        EXPECT_EQ(row.path, camera.CalculateRenderingPath()) << row.tier;
    }
    // A path of its own is kept whatever the tier says.
    camera.SetRenderingPath(1);
    // This tier's record holds 3, so a result of 1 can only come from the camera's own setting.
    caps.activeTier = 1;
    EXPECT_EQ(1, camera.CalculateRenderingPath());
    caps = savedCaps;
    SetManagerByIndex(ManagerContext::kGraphicsSettings, previous);
}

// The aspect is the viewport's pixel width over its height: half of the 800 pixel width over the
// full 600 gives 400/600.
TEST_F(CameraComponentTest, AspectFollowsTheRectangleUntilSetExplicitly)
{
    Camera& camera = MakeCamera("camera");
    EXPECT_FLOAT_EQ(800.0f / 600.0f, camera.GetAspect());
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(400.0f / 600.0f, camera.GetAspect());
    // An explicit aspect switches the automatic one off, so the rectangle change that follows
    // leaves 3 in place.
    camera.SetAspect(3.0f);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(3.0f, camera.GetAspect());
    EXPECT_FALSE(camera.GetAutoAspect());
    // UpdateAspect recomputes the value and makes it automatic again, which is why the next
    // rectangle change takes effect without another call.
    camera.UpdateAspect();
    EXPECT_FLOAT_EQ(800.0f / 600.0f, camera.GetAspect());
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(1.0f, camera.GetAspect()) << "a zero height gives 1";
}

TEST_F(CameraComponentTest, SettingTheSameTargetTextureDoesNothing)
{
    Camera& camera = MakeCamera("camera");
    RenderTexture& texture = MakeTargetTexture(200, 100);
    // The explicit 7 acts as a marker: had the call that follows recomputed the aspect, it would
    // be lost. The camera has no target yet, so null is the same target again.
    camera.SetAspect(7.0f);
    camera.SetTargetTexture(nullptr);
    EXPECT_EQ(7.0f, camera.GetAspect());
    // The aspect goes back to automatic here, so that the 200x100 texture can give 2.
    camera.UpdateAspect();
    camera.SetTargetTexture(&texture);
    EXPECT_EQ(&texture, camera.GetTargetTexture());
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());
    EXPECT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());
    camera.SetAspect(7.0f);
    camera.SetTargetTexture(&texture);
    EXPECT_EQ(7.0f, camera.GetAspect()) << "the same texture again recomputes nothing";
    // The count is still 1, so setting the same texture again did not list the camera twice.
    EXPECT_EQ(1u, GetRenderManager().GetOffscreenCameras().size());
}

TEST_F(CameraComponentTest, DestroyingTheTargetTextureFallsBackToTheScreenWithAnError)
{
    Camera& camera = MakeCamera("camera");
    RenderTexture& texture = MakeTargetTexture(200, 100);
    RenderTexture& other = MakeTargetTexture(10, 10);
    camera.SetTargetTexture(&texture);
    LogCapture log;
    // Notice of a texture the camera does not use must change nothing and log nothing. The single
    // message counted below therefore belongs to the second call.
    camera.OnRenderTextureDestroyed(other);
    EXPECT_EQ(&texture, camera.GetTargetTexture());
    camera.OnRenderTextureDestroyed(texture);
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Releasing render texture that is set as Camera.targetTexture!", log.Messages()[0].text);
    EXPECT_EQ(camera.GetInstanceID(), log.Messages()[0].instanceID);
    // Losing its texture also moves the camera to the onscreen list, so it is rendered to the
    // screen from then on.
    EXPECT_EQ(1u, GetRenderManager().GetOnscreenCameras().size());
}

// The test before this one calls the camera's handler directly; this one checks that destroying
// the texture object leads there by itself.
TEST_F(CameraComponentTest, DestroyingATargetTextureObjectReachesItsCameras)
{
    Camera& camera = MakeCamera("camera");
    RenderTexture& texture = MakeTargetTexture(200, 100);
    camera.SetTargetTexture(&texture);
    LogCapture log;
    // Teardown looks textures up by instance ID and skips those it no longer finds, so a test may
    // destroy one early.
    DestroyAndFreeObject(&texture);
    // The stored ID must be cleared too, not just fail to resolve to an object.
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    EXPECT_EQ(1u, log.CountOf("Releasing render texture that is set as Camera.targetTexture!"));
    EXPECT_EQ(1u, GetRenderManager().GetOnscreenCameras().size());
}

TEST_F(CameraComponentTest, MotionVectorsAloneAddTheDepthTextureWithAMessage)
{
    Camera& camera = MakeCamera("camera");
    LogCapture log;
    // Depth-normals is accepted as it is, with no message; motion vectors without the depth flag
    // is the case that gets it added.
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    EXPECT_EQ(0u, log.Count());
    camera.SetDepthTextureMode(Camera::kDepthTextureMotionVectors);
    EXPECT_EQ(Camera::kDepthTextureMotionVectors | Camera::kDepthTextureDepth, camera.GetDepthTextureMode());
    EXPECT_EQ(1u, log.CountOf("Motion vectors require depth texture. Adding this flag to depthTexureMode"));
}

// The stored values differ from the defaults checked in the first test, so a field dropped by the
// stream would show up as its default in the camera that is read.
TEST_F(CameraComponentTest, StreamRoundTripKeepsEveryStoredField)
{
    Camera& stored = MakeCamera("stored");
    RenderTexture& texture = MakeTargetTexture(32, 32);
    stored.SetClearFlags(2);
    stored.SetBackgroundColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    stored.SetNormalizedViewportRect(Rectf(0.1f, 0.2f, 0.3f, 0.4f));
    stored.SetNear(0.5f);
    stored.SetFar(50.0f);
    stored.SetFov(45.0f);
    stored.SetOrthographic(true);
    stored.SetOrthographicSize(7.0f);
    stored.SetDepth(3.0f);
    stored.SetCullingMask(0x55u);
    stored.SetRenderingPath(2);
    stored.SetTargetTexture(&texture);
    stored.SetTargetDisplay(4);
    stored.SetHDR(true);

    Camera& read = MakeCamera("read");
    ReadObjectBytes(read, WriteObjectBytes(stored));
    EXPECT_EQ(2u, read.GetClearFlags());
    EXPECT_EQ(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f), read.GetBackgroundColor());
    EXPECT_EQ(Rectf(0.1f, 0.2f, 0.3f, 0.4f), read.GetNormalizedViewportRect());
    EXPECT_EQ(0.5f, read.GetNear());
    EXPECT_EQ(50.0f, read.GetFar());
    EXPECT_EQ(45.0f, read.GetFov());
    EXPECT_TRUE(read.GetOrthographic());
    EXPECT_EQ(7.0f, read.GetOrthographicSize());
    EXPECT_EQ(3.0f, read.GetDepth());
    EXPECT_EQ(0x55u, read.GetCullingMask());
    EXPECT_EQ(2, read.GetRenderingPath());
    // The texture travels as a reference, so the camera read back must name the same instance.
    EXPECT_EQ(texture.GetInstanceID(), read.GetTargetTextureInstanceID());
    EXPECT_EQ(4, read.GetTargetDisplay());
    EXPECT_TRUE(read.GetHDR());

    // The checked read through the generated type tree gives the same.
    Camera& safeRead = MakeCamera("safe");
    ASSERT_TRUE(SafeReadObject(stored, safeRead));
    EXPECT_EQ(texture.GetInstanceID(), safeRead.GetTargetTextureInstanceID());
    EXPECT_EQ(Rectf(0.1f, 0.2f, 0.3f, 0.4f), safeRead.GetNormalizedViewportRect());
    EXPECT_EQ(0x55u, safeRead.GetCullingMask());
}

// These names and their order describe the stored layout, so renaming, adding or moving a
// transferred field makes this test fail.
TEST_F(CameraComponentTest, TypeTreeNamesTheFieldsInTransferOrder)
{
    Camera& camera = MakeCamera("camera");
    TypeTree tree(kMemTest);
    GenerateTypeTree(camera, tree, 0);
    const char* names[] = {
        "m_GameObject",      "m_Enabled",      "m_ClearFlags",       "m_BackGroundColor",   "m_NormalizedViewPortRect",
        "near clip plane",   "far clip plane", "field of view",      "orthographic",        "orthographic size",
        "m_Depth",           "m_CullingMask",  "m_RenderingPath",    "m_TargetTexture",     "m_TargetDisplay",
        "m_TargetEye",       "m_HDR",          "m_OcclusionCulling", "m_StereoConvergence", "m_StereoSeparation",
        "m_StereoMirrorMode"};
    TypeTreeIterator child = tree.Root().FirstChild();
    for (const char* name : names)
    {
        ASSERT_FALSE(child.IsNull()) << name;
        EXPECT_STREQ(name, child.GetName());
        child = child.Next();
    }
    // A null child after the last name proves that no further field follows the list.
    EXPECT_TRUE(child.IsNull());
    EXPECT_STREQ("Camera", tree.Root().GetType());
    EXPECT_STREQ("PPtr<RenderTexture>", tree.Root().FindByPath("m_TargetTexture").GetType());
    EXPECT_STREQ("BitField", tree.Root().FindByPath("m_CullingMask").GetType());
    EXPECT_EQ(0x400001u, tree.Root().FindByPath("m_CullingMask.m_Bits").GetNode().m_MetaFlag);
}

// A camera as older data stored it: the orthographic flag under its old name.
class OldNamedCamera final : public Behaviour
{
public:
    explicit OldNamedCamera(MemLabelIdentifier label) : Behaviour(label) {}
    // It reports Camera's type record, so its data is presented as that of a stored camera
    // although the class is a different one.
    const TypeRecord* GetType() const override { return &TypeOf::Camera; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Camera", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

protected:
    // Both hooks are empty, so this object registers with no manager and is never rendered.
    void AddToManager() override {}
    void RemoveFromManager() override {}

private:
    // One template produces both the type tree and the bytes. They have to agree, because the
    // checked read uses the tree to find each field in the data.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(fieldOfView, "field of view");
        transfer.Transfer(orthographic, "is ortho graphic");
        transfer.Align();
    }

    // Both values differ from Camera's defaults of 60 and false, so finding them in the camera
    // that was read proves that they came from this data.
    float fieldOfView = 33.0f;
    bool orthographic = true;
};

TEST_F(CameraComponentTest, TheOldOrthographicNameIsRead)
{
    OldNamedCamera old(kMemTest);
    Camera& read = MakeCamera("read");
    ASSERT_TRUE(SafeReadObject(old, read));
    EXPECT_TRUE(read.GetOrthographic());
    EXPECT_EQ(33.0f, read.GetFov());
    EXPECT_EQ(1000.0f, read.GetFar()) << "absent fields keep their values";
}

TEST_F(CameraComponentTest, CopyFromTakesTransformSettingsAndTarget)
{
    Camera& source = MakeCamera("source");
    // The copy starts at depth 9, so ending at -4 shows that its own value was overwritten.
    Camera& copy = MakeCamera("copy", 9.0f);
    RenderTexture& texture = MakeTargetTexture(64, 64);
    TransformOf(source).SetPosition(Vector3f(1, 2, 3));
    TransformOf(source).SetLocalScale(Vector3f(2, 2, 2));
    source.GetGameObject().SetLayer(5);
    source.SetFov(30.0f);
    source.SetDepth(-4.0f);
    source.SetOrthographicSize(2.0f);
    source.SetTargetTexture(&texture);
    source.SetDepthTextureMode(Camera::kDepthTextureDepth);
    // Only layer 3 gets a distance; layer 4 is checked as well, to show that the values are copied
    // layer by layer.
    float distances[Camera::kLayerCount] = {};
    distances[3] = 40.0f;
    source.SetLayerCullDistances(distances);
    source.SetReplacementShader(1234, "RenderType");

    // The copy reaches beyond the component: the game object's layer and the transform's position
    // and scale are taken over too.
    copy.CopyFrom(source);
    EXPECT_EQ(40.0f, copy.GetLayerCullDistances()[3]);
    EXPECT_EQ(0.0f, copy.GetLayerCullDistances()[4]);
    EXPECT_EQ(1234, copy.GetReplacementShader());
    EXPECT_EQ("RenderType", copy.GetReplacementTag());
    EXPECT_EQ(Vector3f(1, 2, 3), TransformOf(copy).GetPosition());
    EXPECT_EQ(Vector3f(2, 2, 2), TransformOf(copy).GetLocalScale());
    EXPECT_EQ(5u, copy.GetGameObject().GetLayer());
    EXPECT_EQ(30.0f, copy.GetFov());
    EXPECT_EQ(-4.0f, copy.GetDepth());
    EXPECT_EQ(2.0f, copy.GetOrthographicSize());
    EXPECT_EQ(Camera::kDepthTextureDepth, copy.GetDepthTextureMode());
    EXPECT_EQ(&texture, copy.GetTargetTexture());
    EXPECT_EQ(2u, GetRenderManager().GetOffscreenCameras().size()) << "the copy moved to the texture cameras";
}

TEST_F(CameraComponentTest, CommandBuffersGoWithTheCameraAndAreNeverCopied)
{
    // The counter is declared before the buffer is made, since it has to be alive when the buffer
    // is destroyed and counted.
    int destroyed = 0;
    CountedCommandBuffer* buffer = CountedCommandBuffer::Make("outline", &destroyed);
    Camera& source = MakeCamera("source");
    Camera& copy = MakeCamera("copy");
    EXPECT_EQ(CommandBufferEventLists::kCameraEventCount, source.GetCommandBuffers().GetEventCount());
    ASSERT_TRUE(source.GetCommandBuffers().Add(20, *buffer));
    ASSERT_TRUE(source.GetCommandBuffers().Add(10, *buffer));
    // Valid events run from 0 to the count less one, so the count itself is the first index
    // refused, and a refused Add takes no reference.
    ASSERT_FALSE(source.GetCommandBuffers().Add(CommandBufferEventLists::kCameraEventCount, *buffer));
    // The test gives up its own reference: 1 from Make plus 2 from the successful Adds, less this
    // one, leaves the 2 checked below.
    buffer->Release();

    copy.CopyFrom(source);
    EXPECT_EQ(0, copy.GetCommandBuffers().GetCount(20));
    EXPECT_EQ(2, buffer->GetRefCount());

    // The source's lists held the last two references, so destroying it must destroy the buffer
    // exactly once. Teardown checks the registry and passes over an object already gone.
    DestroyGameObjectHierarchy(source.GetGameObject());
    EXPECT_EQ(1, destroyed) << "released before the camera is destroyed";
}

TEST_F(CameraComponentTest, MovingTheTransformMarksTheViewStale)
{
    Camera& camera = MakeCamera("camera");
    // This first read fills the cached matrix; without it, the second could pass simply by
    // computing the matrix for the first time.
    EXPECT_EQ(Vector3f(0, 0, 0), camera.GetWorldToCameraMatrix().GetPosition());
    TransformOf(camera).SetPosition(Vector3f(0, 0, 5));
    // A plain inverse of a move to z = 5 would hold -5; the positive 5 shows that the view matrix
    // also flips the z axis.
    EXPECT_EQ(Vector3f(0, 0, 5), camera.GetWorldToCameraMatrix().GetPosition());
}
} // namespace
