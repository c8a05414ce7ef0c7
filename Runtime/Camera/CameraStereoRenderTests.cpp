/*
 * Runs stereo renders against a fake VR device that logs its calls, with a callback that records
 * what the eyes were handed, and compares both records with what is expected. The fixture
 * registers the fake device, makes one camera and offers a helper that clears the log and renders.
 * The recording callback finds the device through the global slot, so the fake must still be
 * registered when it runs. Later tests use callbacks and a cull probe that remove the device or
 * destroy the camera midway, to show where the render stops.
 */
#include "Runtime/Camera/CameraStereoRender.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// Half the distance between the eyes: the combined query reports 2 × 0.032 = 0.064, the figure the
// separation test expects.
constexpr float kEyeOffset = 0.032f;

// Sets row 0, column 3, the shift along x. The tests use different shifts as labels that tell
// matrices apart: 5 and 6 for the eyes' projections, 9 for the combined one.
Matrix4x4f Translation(float x)
{
    Matrix4x4f matrix = Matrix4x4f::identity;
    matrix.Get(0, 3) = x;
    return matrix;
}

// A VR device with fixed eyes: each eye's view is the camera's own moved half the separation sideways, its
// projection a fixed one per eye. Everything it is told is written down.
class FakeStereoDevice final : public IVRDevice
{
public:
    bool AcceptPlayerPause(int) override { return true; }
    void PlayerPauseChanged(bool) override {}
    bool ClaimRunInBackground(bool) override { return false; }
    bool GetEnabled() const override { return true; }

    Matrix4x4f GetEyeViewMatrix(const Camera&, int eye) const override
    {
        // A view moves the world opposite to the eye: for a left eye at x = -0.032 the world
        // shifts by +0.032.
        Matrix4x4f view = Translation(eye == 0 ? kEyeOffset : -kEyeOffset);
        // The shift stands on the left of the product, so it applies after the camera's view,
        // along the camera's own x axis rather than the world's.
        view *= cameraView;
        return view;
    }
    Matrix4x4f GetEyeProjectionMatrix(const Camera&, int eye) const override { return Translation(eye + 5.0f); }
    void GetCombinedCullingMatrices(const Camera&, Matrix4x4f& view, Matrix4x4f& projection,
                                    float& separation) const override
    {
        ++combinedQueries;
        view = cameraView;
        projection = Translation(9.0f);
        separation = 2 * kEyeOffset;
    }
    // 2.0 equals neither the screen's 800 / 600 = 1.33 nor the eye texture's 320 / 200 = 1.6, so
    // finding it in a render shows that it came from here.
    float GetEyeAspect(const Rectf&, int, int) const override { return 2.0f; }
    int GetEyeTextureWidth() const override { return 320; }
    int GetEyeTextureHeight() const override { return 200; }
    void BeginStereoRendering(Camera&, bool combined) override { log.push_back(combined ? "begin:1" : "begin:0"); }
    void BeginEye(Camera&, int eye) override
    {
        // The render callback is given no eye index, so the recorder reads the current eye from
        // here.
        currentEye = eye;
        log.push_back("eye:" + std::to_string(eye));
    }
    void EndEye(Camera&, int eye) override { log.push_back("end-eye:" + std::to_string(eye)); }
    void EndStereoRendering(Camera&) override { log.push_back("end"); }
    void AddCamera(Camera&) override { log.push_back("add"); }
    void RemoveCamera(Camera&) override { log.push_back("remove"); }

    Matrix4x4f cameraView = Matrix4x4f::identity;
    mutable int combinedQueries = 0;
    int currentEye = -1;
    std::vector<std::string> log;
};

// What each eye's render was handed.
struct EyeRender
{
    int eye;
    // Kept for comparing addresses only: the results are locals of the stereo render and are gone
    // once it returns.
    const CullResults* results;
    Matrix4x4f view;
    Matrix4x4f projection;
    float aspect;
    Rectf pixelRect;
};

void RecordEye(Camera& camera, CullResults& results, ShaderPassContext&, const CameraRenderMatrices& matrices,
               int flags, void* userData)
{
    // The tests pass 4 as the render flags, so this checks that they reach the callback unchanged.
    EXPECT_EQ(4, flags);
    auto& renders = *static_cast<std::vector<EyeRender>*>(userData);
    // The cast is valid only while the fixture's fake is the registered device. A callback that
    // removes the device has to record first.
    const auto& device = *static_cast<const FakeStereoDevice*>(GetIVRDevice());
    renders.push_back({device.currentEye, &results, matrices.view, matrices.projection, camera.GetAspect(),
                       camera.GetScreenViewportRect()});
}

// A camera over the 800 × 600 screen with the fake device registered.
class CameraStereoRenderTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Swap.Install(m_Gfx);
        m_Previous = GetIVRDevice();
        SetIVRDevice(&device);
        camera = &MakeCamera("stereo");
        // A place off the origin keeps the camera's view from being the identity, so a lost view
        // would show in the comparisons.
        TransformOf(*camera).SetPosition(Vector3f(1, 2, 3));
        // Read after the move, or the fake would build its eye views from the old place.
        device.cameraView = camera->GetWorldToCameraMatrix();
        // Drops what making the camera logged, so a test starts with an empty log.
        device.log.clear();
    }
    void TearDown() override
    {
        SetIVRDevice(m_Previous);
        CameraTestBase::TearDown();
        // The graphics device goes back last, so the base class still tears down on the null
        // device.
        m_Swap.Restore();
    }
    std::vector<EyeRender> Render()
    {
        std::vector<EyeRender> renders;
        // Cleared on each call, so the log holds one render's device calls from the begin to the
        // end.
        device.log.clear();
        CameraRenderStereo(*camera, 4, 0, &RecordEye, &renders);
        return renders;
    }

    FakeStereoDevice device;
    Camera* camera = nullptr;

private:
    NullGfxDevice m_Gfx;
    GfxDeviceTestSwap m_Swap;
    IVRDevice* m_Previous = nullptr;
};

// Covers the masks for left, right and both eyes, then an empty mask. Only mask 3 is expected to
// cull once for both; one eye alone takes the per-eye path.
TEST_F(CameraStereoRenderTest, TheTargetEyesDecideWhichEyesRender)
{
    const struct
    {
        int32_t targetEye;
        std::vector<int> eyes;
        bool combined;
    } cases[] = {
        {1, {0}, false},
        {2, {1}, false},
        {3, {0, 1}, true},
    };
    for (const auto& c : cases)
    {
        camera->SetTargetEye(c.targetEye);
        ASSERT_TRUE(camera->IsStereoEnabled()) << c.targetEye;
        EXPECT_EQ(c.combined, camera->UsesCombinedStereoCulling()) << c.targetEye;
        // The counter adds up over the device's life, so it starts anew for each case.
        device.combinedQueries = 0;
        const std::vector<EyeRender> renders = Render();
        ASSERT_EQ(c.eyes.size(), renders.size()) << c.targetEye;
        for (size_t i = 0; i < renders.size(); ++i)
        {
            const int eye = c.eyes[i];
            EXPECT_EQ(eye, renders[i].eye);
            EXPECT_TRUE(CompareApproximately(device.GetEyeViewMatrix(*camera, eye), renders[i].view)) << eye;
            EXPECT_TRUE(CompareApproximately(device.GetEyeProjectionMatrix(*camera, eye), renders[i].projection))
                << eye;
            EXPECT_EQ(2.0f, renders[i].aspect) << "the eye texture's aspect";
            // Only a render culled for both eyes stays a stereo render throughout, on the eye texture.
            EXPECT_EQ(c.combined ? Rectf(0, 0, 320, 200) : Rectf(0, 0, 800, 600), renders[i].pixelRect) << eye;
        }
        EXPECT_EQ(c.combined ? 1 : 0, device.combinedQueries);
        EXPECT_EQ(c.combined ? "begin:1" : "begin:0", device.log.front());
        EXPECT_EQ("end", device.log.back());
        if (renders.size() == 2)
        {
            // The same address in both records means that both eyes got result slot 0.
            EXPECT_EQ(renders[0].results, renders[1].results) << "one cull serves both eyes";
        }
    }
    // Cleared before the mask changes, so that the log shows what the change itself sends to the
    // device.
    device.log.clear();
    camera->SetTargetEye(0);
    EXPECT_FALSE(camera->IsStereoEnabled());
    EXPECT_EQ((std::vector<std::string>{"remove"}), device.log);
    EXPECT_TRUE(Render().empty()) << "no eye to render";
}

// The mask asks for the right eye alone, yet eye 0 must render: mirror mode overrides the mask and
// also brings the combined cull.
TEST_F(CameraStereoRenderTest, MirrorModeRendersTheLeftEyeWithCombinedCulling)
{
    camera->SetStereoMirrorMode(true);
    camera->SetTargetEye(2);
    const std::vector<EyeRender> renders = Render();
    ASSERT_EQ(1u, renders.size());
    EXPECT_EQ(0, renders[0].eye);
    EXPECT_EQ(1, device.combinedQueries);
    EXPECT_EQ((std::vector<std::string>{"begin:1", "eye:0", "end-eye:0", "end"}), device.log);
}

// Once an eye's view is set by hand, the separation changes from the device's 0.064 to the
// camera's 0.022, and the device's combined matrices no longer fit, so the eyes cull apart.
TEST_F(CameraStereoRenderTest, ACustomEyeViewUsesTheCamerasSeparationAndCullsPerEye)
{
    EXPECT_NEAR(0.064f, camera->GetStereoSeparation(), 1e-6f) << "the device's";
    const Matrix4x4f left = Translation(-1.0f);
    const Matrix4x4f right = Translation(1.0f);
    camera->SetStereoViewMatrix(0, left);
    camera->SetStereoViewMatrix(1, right);
    EXPECT_NEAR(0.022f, camera->GetStereoSeparation(), 1e-6f) << "the camera's own";
    EXPECT_FALSE(camera->UsesCombinedStereoCulling());
    const std::vector<EyeRender> renders = Render();
    ASSERT_EQ(2u, renders.size());
    // Different addresses show that each eye had a result slot of its own.
    EXPECT_NE(renders[0].results, renders[1].results);
    EXPECT_EQ(0, device.combinedQueries);
    EXPECT_TRUE(CompareApproximately(left, renders[0].view));
    EXPECT_TRUE(CompareApproximately(right, renders[1].view));
    EXPECT_TRUE(CompareApproximately(device.GetEyeProjectionMatrix(*camera, 1), renders[1].projection))
        << "the projections are still the device's";
    // Clip space is projection times view. For the right eye that is a shift of 6 after a shift of
    // 1, so 7 along x in all.
    Matrix4x4f expected = device.GetEyeProjectionMatrix(*camera, 1);
    expected *= right;
    EXPECT_TRUE(CompareApproximately(expected, camera->GetStereoWorldToClipMatrix(1)));
}

TEST_F(CameraStereoRenderTest, AfterwardsTheCameraHasItsMatricesAndItsAspectFollowsItsRectangle)
{
    // Half the screen's width gives 400 / 600, about 0.67, which differs from the eye's 2.0 and
    // the full screen's 1.33. A leftover aspect would therefore be noticed.
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    const Matrix4x4f custom = Translation(3.0f);
    // The projection is custom and the view is not, so the restore has to bring back which
    // matrices are custom as well as their values.
    camera->SetProjectionMatrix(custom);
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    Render();
    const CameraMatrixState state = camera->GetMatrixState();
    EXPECT_TRUE(state.customProjection);
    EXPECT_FALSE(state.customWorldToCamera);
    EXPECT_TRUE(CompareApproximately(custom, camera->GetProjectionMatrix()));
    EXPECT_TRUE(CompareApproximately(view, camera->GetWorldToCameraMatrix()));
    EXPECT_TRUE(camera->GetAutoAspect());
    EXPECT_NEAR(400.0f / 600.0f, camera->GetAspect(), 1e-6f);
    EXPECT_FALSE(camera->IsRenderingStereo());
    EXPECT_EQ(Rectf(0.0f, 0.0f, 0.5f, 1.0f), camera->GetNormalizedViewportRect());
}

TEST_F(CameraStereoRenderTest, WithoutADeviceNothingRendersAndATextureCameraIsNotStereo)
{
    camera->SetTargetTexture(&MakeTargetTexture(16, 16));
    EXPECT_FALSE(camera->IsStereoEnabled());
    camera->SetTargetTexture(nullptr);
    SetIVRDevice(nullptr);
    EXPECT_FALSE(camera->IsStereoEnabled());
    EXPECT_TRUE(Render().empty());
    SetIVRDevice(&device);
}

TEST_F(CameraStereoRenderTest, ChangingTheTargetEyesRegistersWithTheDevice)
{
    // The camera already targets both eyes, so this changes nothing and must not reach the device.
    // Going to 0 then removes the camera and going to 1 adds it again.
    camera->SetTargetEye(3);
    EXPECT_TRUE(device.log.empty()) << "unchanged";
    camera->SetTargetEye(0);
    camera->SetTargetEye(1);
    EXPECT_EQ((std::vector<std::string>{"remove", "add"}), device.log);
}

// An eye's scripts remove the VR device, as switching the device off does.
void RemoveDeviceDuringEye(Camera& camera, CullResults& results, ShaderPassContext& context,
                           const CameraRenderMatrices& matrices, int flags, void* userData)
{
    // Recording comes first because it reads the device through the slot that the next line
    // empties.
    RecordEye(camera, results, context, matrices, flags, userData);
    SetIVRDevice(nullptr);
}

// Mask 3 loses the device with the right eye still to come, on the combined path where the camera
// is still marked as rendering in stereo. Mask 1 loses it in its last eye, on the per-eye path,
// where only the closing calls remain to be left out.
TEST_F(CameraStereoRenderTest, ADeviceRemovedByTheFirstEyeHearsNothingMoreAndTheCameraIsPutBack)
{
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    const Matrix4x4f view = camera->GetWorldToCameraMatrix();
    for (const int32_t targetEye : {3, 1})
    {
        // The callback of the pass before left the slot empty, so the device is registered again
        // here.
        SetIVRDevice(&device);
        camera->SetTargetEye(targetEye);
        // Drops whatever the registration and the mask change logged, so the first entry is the
        // render's own begin.
        device.log.clear();
        std::vector<EyeRender> renders;
        CameraRenderStereo(*camera, 4, 0, &RemoveDeviceDuringEye, &renders);
        ASSERT_EQ(1u, renders.size()) << targetEye;
        EXPECT_EQ(targetEye == 3 ? "begin:1" : "begin:0", device.log.front()) << targetEye;
        EXPECT_EQ("eye:0", device.log.back()) << "no end-eye, second eye or end on a removed device";
        EXPECT_FALSE(camera->IsRenderingStereo());
        EXPECT_FALSE(camera->GetMatrixState().customWorldToCamera);
        EXPECT_TRUE(CompareApproximately(view, camera->GetWorldToCameraMatrix()));
        EXPECT_TRUE(camera->GetAutoAspect());
        EXPECT_NEAR(400.0f / 600.0f, camera->GetAspect(), 1e-6f);
        EXPECT_EQ(Rectf(0.0f, 0.0f, 0.5f, 1.0f), camera->GetNormalizedViewportRect());
    }
    SetIVRDevice(&device);
}

// A component that runs the test's action on its game object's "OnPreCull". It poses as a class no camera test
// otherwise creates, so a message callback can be registered for it.
class StereoCullProbe final : public Vanto::Component
{
public:
    explicit StereoCullProbe(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::AudioListener; }

    // Holds the action for the static message callback, which has no probe-specific data to find
    // it by. A test must empty it before the locals its lambda captured go out of scope.
    static std::function<void()>& Action()
    {
        static std::function<void()> s_Action;
        return s_Action;
    }
    static void Attach(GameObject& gameObject)
    {
        auto* probe = VANTO_NEW(StereoCullProbe, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
        // The callback is registered for the type and not for this one object, which is why the
        // probe needs a type that the other cameras' components don't have.
        GetMessageHandler().RegisterMessageCallback(&TypeOf::AudioListener, kOnPreCull, &OnPreCull, nullptr);
        GetMessageHandler().ResolveCallbacks();
    }

private:
    static void OnPreCull(Object*, int, const MessageData&)
    {
        // An empty action makes the callback do nothing, so the registration may outlive the test
        // that made it.
        if (Action())
            Action()();
    }
};

// Runs once with a combined cull and once with a cull per eye, as the camera is checked at
// different places: after the one cull, or also between the two.
TEST_F(CameraStereoRenderTest, ACameraDestroyedByAnEyesCullIsNotTouchedAgain)
{
    for (const bool perEye : {false, true})
    {
        SCOPED_TRACE(perEye ? "per-eye culls" : "combined cull");
        Camera& doomed = MakeCamera("doomed");
        if (perEye)
        {
            // Custom eye views are what turns the combined cull off for this camera.
            doomed.SetStereoViewMatrix(0, Translation(-1.0f));
            doomed.SetStereoViewMatrix(1, Translation(1.0f));
        }
        // Copied now, because the reference must not be used once the action has destroyed the
        // camera.
        const int32_t id = doomed.GetInstanceID();
        StereoCullProbe::Attach(doomed.GetGameObject());
        int culls = 0;
        StereoCullProbe::Action() = [&]()
        {
            ++culls;
            // Looking the camera up by ID keeps a repeated call from destroying it twice; the call
            // is still counted and would fail the check below.
            if (Object* object = FindObjectInRegistry(id))
                DestroyObjectWithChecks(object);
        };
        std::vector<EyeRender> renders;
        device.log.clear();
        CameraRenderStereo(doomed, 4, 0, &RecordEye, &renders);
        // The lambda refers to this pass's counter and ID, so it is dropped before they go out of
        // scope.
        StereoCullProbe::Action() = nullptr;
        EXPECT_EQ(nullptr, FindObjectInRegistry(id));
        EXPECT_EQ(1, culls) << "the second eye is not culled for a destroyed camera";
        EXPECT_TRUE(renders.empty());
        // The begin being the last entry shows that neither an eye nor the end was sent to the
        // device.
        EXPECT_EQ(perEye ? "begin:0" : "begin:1", device.log.back()) << "no eye begins";
    }
}

// The first eye's scripts destroy the camera: the second eye does not render and the device hears no more of it.
void DestroyCameraDuringEye(Camera& camera, CullResults& results, ShaderPassContext& context,
                            const CameraRenderMatrices& matrices, int flags, void* userData)
{
    // Recording reads the camera, so it has to come before the camera is destroyed.
    RecordEye(camera, results, context, matrices, flags, userData);
    DestroyObjectWithChecks(&camera);
}

// The camera targets both eyes, so a second eye would follow if the loop went on. The log stops at
// the first eye's begin, without its end.
TEST_F(CameraStereoRenderTest, ACameraDestroyedByTheFirstEyesRenderEndsTheStereoRender)
{
    Camera& doomed = MakeCamera("doomed");
    const int32_t id = doomed.GetInstanceID();
    std::vector<EyeRender> renders;
    device.log.clear();
    CameraRenderStereo(doomed, 4, 0, &DestroyCameraDuringEye, &renders);
    EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    ASSERT_EQ(1u, renders.size());
    EXPECT_EQ((std::vector<std::string>{"begin:1", "eye:0"}), device.log);
}
} // namespace
