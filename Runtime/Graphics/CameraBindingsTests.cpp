/*
 * Calls the camera functions that scripts reach by name and checks what they do to the native
 * Camera, to managed arrays, to the log and to the physics interfaces. Small managed classes
 * registered here take the place of the engine's script classes, and the fixture maps native types
 * to them so that a Camera can be given a wrapper. A test typically makes a camera, wraps it,
 * looks up a function by its full name and calls it with the wrapper as first argument. The
 * picking tests also install a fake physics interface in a global slot, which has to be put back
 * before the test returns because the fake is a local. The last test covers the culling group
 * functions, which work on a plain managed object with no wrapper mapping.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionTestSupport.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace camerabindtests
{
// Common base of the camera and game object classes, so both inherit the one pointer field. The
// fixture also maps the native Object type to it.
class ManagedCameraObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedCameraObject)
public:
    // The tests never touch this directly. They get wrappers through GetOrCreateScriptingWrapper
    // and go back to native through ScriptingObjectToNativePtr.
    void* cachedPtr = nullptr;
};
class ManagedCamera : public ManagedCameraObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedCamera)
};
class ManagedCameraGameObject : public ManagedCameraObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedCameraGameObject)
};
class ManagedCameraException : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(ManagedCameraException)
};
// A managed wrapper holding a native pointer, as CullingGroup is.
class ManagedCullingGroup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ManagedCullingGroup)
public:
    // Null in a newly created object; the finalizer test reads it to see that no native group is
    // left.
    void* pointer = nullptr;
};
} // namespace camerabindtests

using camerabindtests::ManagedCamera;
using camerabindtests::ManagedCameraException;
using camerabindtests::ManagedCameraGameObject;
using camerabindtests::ManagedCameraObject;
using camerabindtests::ManagedCullingGroup;

// The assembly name here must be the one SetUp opens. The managed name is VantoEngine.Object,
// unrelated to the C++ class name, and the last argument names the parent class, which must agree
// with the C++ base.
SCRIPTRT_CLASS(ManagedCameraObject, "CameraBindingsTests.dll", "VantoEngine", "Object", ::scriptrt::ManagedObject)
{
    // The field is registered under its managed name, so renaming the C++ member is harmless but
    // changing the string is not.
    c.AddField("m_CachedPtr", &ManagedCameraObject::cachedPtr, ::scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(ManagedCamera, "CameraBindingsTests.dll", "VantoEngine", "Camera", ManagedCameraObject) {}
SCRIPTRT_CLASS(ManagedCameraGameObject, "CameraBindingsTests.dll", "VantoEngine", "GameObject", ManagedCameraObject) {}
SCRIPTRT_CLASS(ManagedCameraException, "CameraBindingsTests.dll", "VantoEngine", "VantoException",
               ::scriptrt::Exception)
{
}
SCRIPTRT_CLASS(ManagedCullingGroup, "CameraBindingsTests.dll", "VantoEngine", "CullingGroup", ::scriptrt::ManagedObject)
{
    c.AddField("m_Ptr", &ManagedCullingGroup::pointer, ::scriptrt::kFieldPrivate);
}

namespace
{
using scriptingtests::Raised;

// Looks up a registered function by its full name, such as VantoEngine.Camera::get_depth, and
// casts it to the given signature. Nothing checks that cast: the signature must match the
// registered function exactly, with structures passed by pointer, or the call has undefined
// behaviour.
template <class Signature> Signature* CameraNative(const char* name)
{
    return reinterpret_cast<Signature*>(scriptrt::ResolveInternalCall(name));
}

// Fixture that adds a script runtime, the class mappings and its own tag manager to the camera
// test base. Tests rely on SetUp having registered the internal calls before they look any up.
class CameraBindingsTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly("CameraBindingsTests.dll");
        // A failed ASSERT leaves SetUp at once, so the class mappings below are never made from a
        // null image.
        ASSERT_NE(nullptr, image);
        SetLoadedScriptingImages(&image, 1);
        // These mappings decide which managed class a wrapper gets, so they must be in place
        // before a test wraps its first camera.
        SetScriptingClassForNativeType(TypeOf::Object, ManagedCameraObject::StaticClass());
        SetScriptingClassForNativeType(TypeOf::Camera, ManagedCamera::StaticClass());
        SetScriptingClassForNativeType(TypeOf::GameObject, ManagedCameraGameObject::StaticClass());
        RegisterAllInternalCalls();
        m_Tags = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Tags);
        // The manager already in the slot is remembered before it is replaced, so TearDown can put
        // it back.
        m_PreviousTags = GetManagerByIndex(ManagerContext::kTagManager);
        SetManagerByIndex(ManagerContext::kTagManager, m_Tags);
    }
    void TearDown() override
    {
        // The old manager goes back into the table before ours is freed, so the table never points
        // at a destroyed object.
        SetManagerByIndex(ManagerContext::kTagManager, m_PreviousTags);
        DestroyAndFreeObject(m_Tags);
        CameraTestBase::TearDown();
        ClearLoadedScriptingAssemblies();
    }

    // Repeated calls for the same camera give the same wrapper, which is why tests can compare
    // Wrap(camera) by pointer with what a binding returned.
    static ScriptingObject* Wrap(Camera& camera) { return GetOrCreateScriptingWrapper(&camera); }
    static ScriptingArray* CameraArray(size_t length)
    {
        // Elements are references, hence the element size of one pointer.
        return CreateScriptingArray(ManagedCamera::StaticClass(), sizeof(void*), length);
    }

    TagManager* m_Tags = nullptr;
    Object* m_PreviousTags = nullptr;
};

TEST_F(CameraBindingsTest, AccessorsReachTheCamera)
{
    Camera& camera = MakeCamera("camera");
    ScriptingObject* self = Wrap(camera);
    // One row per float property: the value goes in through the script setter and is read back
    // both from the native getter and from the script getter, so a pair of bindings that agreed
    // with each other but missed the camera would still fail.
    struct FloatCase
    {
        const char* property;
        float value;
        float (Camera::*get)() const;
    };
    // The values can be held exactly in a float, so the checks can compare with plain equality
    // instead of a tolerance.
    const FloatCase floats[] = {
        {"fieldOfView", 35.0f, &Camera::GetFov},  {"nearClipPlane", 2.0f, &Camera::GetNear},
        {"farClipPlane", 90.0f, &Camera::GetFar}, {"orthographicSize", 3.5f, &Camera::GetOrthographicSize},
        {"depth", -2.0f, &Camera::GetDepth},      {"aspect", 1.75f, &Camera::GetAspect},
    };
    for (const FloatCase& c : floats)
    {
        // The name is built in a temporary string that lives until the end of the full expression,
        // so the character pointer stays valid for the lookup.
        CameraNative<void(ScriptingObject*, float)>(("VantoEngine.Camera::set_" + std::string(c.property)).c_str())(
            self, c.value);
        EXPECT_EQ(c.value, (camera.*c.get)()) << c.property;
        EXPECT_EQ(c.value, CameraNative<float(ScriptingObject*)>(
                               ("VantoEngine.Camera::get_" + std::string(c.property)).c_str())(self))
            << c.property;
    }
    struct IntCase
    {
        const char* property;
        int32_t value;
    };
    // The -2 has its top bit set, so it shows that a mask survives the trip through a signed
    // 32-bit integer. Depth texture mode 1 comes back unchanged, whereas 4 would come back as 5.
    const IntCase ints[] = {{"cullingMask", 0x0F0F},
                            {"eventMask", -2},
                            {"clearFlags", 3},
                            {"transparencySortMode", 2},
                            {"depthTextureMode", 1}};
    for (const IntCase& c : ints)
    {
        CameraNative<void(ScriptingObject*, int32_t)>(("VantoEngine.Camera::set_" + std::string(c.property)).c_str())(
            self, c.value);
        EXPECT_EQ(c.value, CameraNative<int32_t(ScriptingObject*)>(
                               ("VantoEngine.Camera::get_" + std::string(c.property)).c_str())(self))
            << c.property;
    }
    CameraNative<void(ScriptingObject*, bool)>("VantoEngine.Camera::set_orthographic")(self, true);
    EXPECT_TRUE(camera.GetOrthographic());
    CameraNative<void(ScriptingObject*, int32_t)>("VantoEngine.Camera::set_renderingPath")(self, 9);
    EXPECT_EQ(9, camera.GetRenderingPath()) << "stored unchecked";

    // The rectangle runs past the right edge, since 0.5 + 0.8 = 1.3. On the 800 by 600 screen it
    // starts at x = 400 and would be 640 wide, but it is cut at 800, which leaves 400 by 600.
    const Rectf rect(0.5f, 0.0f, 0.8f, 1.0f);
    CameraNative<void(ScriptingObject*, const Rectf*)>("VantoEngine.Camera::INTERNAL_set_rect")(self, &rect);
    Rectf pixels;
    CameraNative<void(ScriptingObject*, Rectf*)>("VantoEngine.Camera::INTERNAL_get_pixelRect")(self, &pixels);
    EXPECT_EQ(Rectf(400, 0, 400, 600), pixels);
    EXPECT_EQ(400, CameraNative<int32_t(ScriptingObject*)>("VantoEngine.Camera::get_pixelWidth")(self));
    EXPECT_EQ(600, CameraNative<int32_t(ScriptingObject*)>("VantoEngine.Camera::get_pixelHeight")(self));

    const ColorRGBAf color(0.25f, 0.5f, 0.75f, 1.0f);
    CameraNative<void(ScriptingObject*, const ColorRGBAf*)>("VantoEngine.Camera::INTERNAL_set_backgroundColor")(self,
                                                                                                                &color);
    ColorRGBAf readColor;
    CameraNative<void(ScriptingObject*, ColorRGBAf*)>("VantoEngine.Camera::INTERNAL_get_backgroundColor")(self,
                                                                                                          &readColor);
    EXPECT_EQ(color, readColor);

    const Matrix4x4f projection(1, 0, 0, 0, 0, 2, 0, 0, 0, 0, -1, -0.5f, 0, 0, -1, 0);
    CameraNative<void(ScriptingObject*, const Matrix4x4f*)>("VantoEngine.Camera::INTERNAL_set_projectionMatrix")(
        self, &projection);
    Matrix4x4f readMatrix;
    CameraNative<void(ScriptingObject*, Matrix4x4f*)>("VantoEngine.Camera::INTERNAL_get_projectionMatrix")(self,
                                                                                                           &readMatrix);
    // A tolerance of zero asks for an exact copy, so the projection must not be recomputed or
    // adjusted on the way through.
    EXPECT_TRUE(CompareApproximately(projection, readMatrix, 0.0f));
}

TEST_F(CameraBindingsTest, DestroyedCameraRaisesTheNullReference)
{
    Camera& camera = MakeCamera("camera");
    // The wrapper is taken while the camera is alive. Destroying the game object ends the camera
    // too, and from then on the reference must not be used, while the wrapper can still be passed
    // to a binding.
    ScriptingObject* self = Wrap(camera);
    DestroyGameObjectHierarchy(camera.GetGameObject());
    EXPECT_EQ("System.NullReferenceException: ",
              Raised([&] { CameraNative<float(ScriptingObject*)>("VantoEngine.Camera::get_depth")(self); }));
    const Vector3f point(1, 2, 3);
    Vector3f out;
    // The same check for a binding that returns its result through a pointer: the exception comes
    // instead of a result, so out is never read.
    EXPECT_EQ("System.NullReferenceException: ",
              Raised(
                  [&]
                  {
                      CameraNative<void(ScriptingObject*, const Vector3f*, Vector3f*)>(
                          "VantoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint")(self, &point, &out);
                  }));
}

TEST_F(CameraBindingsTest, GetAllCamerasFillsScreenCamerasThenTextureCamerasAndNullsTheRest)
{
    // The texture camera has the lowest depth, -3, and is made first, yet it is expected last, so
    // having a target texture outweighs depth. The other two are made in reverse depth order to
    // show that depth, not creation order, sorts them.
    Camera& texture = MakeCamera("texture", -3.0f);
    texture.SetTargetTexture(&MakeTargetTexture(16, 16));
    Camera& second = MakeCamera("second", 1.0f);
    Camera& first = MakeCamera("first", 0.0f);
    auto* getAll = CameraNative<int32_t(ScriptingArray*)>("VantoEngine.Camera::GetAllCameras");
    EXPECT_EQ(3, CameraNative<int32_t()>("VantoEngine.Camera::get_allCamerasCount")());

    EXPECT_EQ("System.NullReferenceException: (null)", Raised([&] { getAll(nullptr); }));
    // Three cameras do not fit in two slots, so the call raises instead of filling part of the
    // array.
    EXPECT_EQ("System.ArgumentException: Passed in array to fill with cameras is to small to hold the number of "
              "cameras. Use Camera.allCamerasCount to get the needed size.",
              Raised([&] { getAll(CameraArray(2)); }));

    ScriptingArray* cameras = CameraArray(5);
    // The last slot starts out occupied, so finding it null afterwards proves that the call clears
    // the slots beyond the three it fills.
    SetScriptingArrayElement(cameras, 4, Wrap(first));
    EXPECT_EQ(3, getAll(cameras));
    EXPECT_EQ(Wrap(first), GetScriptingArrayElement(cameras, 0));
    EXPECT_EQ(Wrap(second), GetScriptingArrayElement(cameras, 1));
    EXPECT_EQ(Wrap(texture), GetScriptingArrayElement(cameras, 2));
    EXPECT_EQ(nullptr, GetScriptingArrayElement(cameras, 3));
    EXPECT_EQ(nullptr, GetScriptingArrayElement(cameras, 4));
}

TEST_F(CameraBindingsTest, MainIsTheTaggedCameraAndCurrentTheOneRendering)
{
    Camera& plain = MakeCamera("plain");
    Camera& tagged = MakeCamera("tagged");
    // With two cameras but neither of them tagged, there is no main camera, and the result is null
    // instead of some fallback camera.
    EXPECT_EQ(nullptr, CameraNative<ScriptingObject*()>("VantoEngine.Camera::get_main")());
    tagged.GetGameObject().SetTag(5);
    EXPECT_EQ(Wrap(tagged), CameraNative<ScriptingObject*()>("VantoEngine.Camera::get_main")());

    ScriptingObject* seen = nullptr;
    // The hook runs once per camera culled and overwrites the result, so the value left over
    // belongs to the last one. It holds a reference to a local and must not run after the test
    // returns.
    DuringCull() = [&seen](Camera&) { seen = CameraNative<ScriptingObject*()>("VantoEngine.Camera::get_current")(); };
    GetRenderManager().RenderScreenCameras(0);
    EXPECT_EQ(Wrap(tagged), seen) << "the last one culled";
    static_cast<void>(plain);
}

TEST_F(CameraBindingsTest, CopyFromANullCameraLogsAndChangesNothing)
{
    Camera& camera = MakeCamera("camera");
    Camera& gone = MakeCamera("gone");
    // A value different from the default 60, so that a copy made by mistake would show in the last
    // check.
    gone.SetFov(10.0f);
    ScriptingObject* goneWrapper = Wrap(gone);
    DestroyGameObjectHierarchy(gone.GetGameObject());
    auto* copyFrom = CameraNative<void(ScriptingObject*, ScriptingObject*)>("VantoEngine.Camera::CopyFrom");
    LogCapture log;
    copyFrom(Wrap(camera), nullptr);
    // A wrapper whose camera has been destroyed is treated like a null argument: it logs the
    // message again and does not raise, unlike a destroyed camera passed as self.
    copyFrom(Wrap(camera), goneWrapper);
    EXPECT_EQ(2u, log.CountOf("Camera to copy from must not be null"));
    EXPECT_EQ(60.0f, camera.GetFov());
}

TEST_F(CameraBindingsTest, DepthTextureModeWithMotionVectorsAddsDepthAndLogs)
{
    Camera& camera = MakeCamera("camera");
    LogCapture log;
    CameraNative<void(ScriptingObject*, int32_t)>("VantoEngine.Camera::set_depthTextureMode")(Wrap(camera), 4);
    // Setting 4, motion vectors alone, reads back as 5 because the depth flag 1 is added: 4 | 1 =
    // 5.
    EXPECT_EQ(5, CameraNative<int32_t(ScriptingObject*)>("VantoEngine.Camera::get_depthTextureMode")(Wrap(camera)));
    EXPECT_TRUE(log.Contains("Motion vectors require depth texture. Adding this flag to depthTexureMode"));
}

TEST_F(CameraBindingsTest, ConversionsAndRaysTravelThroughOutStructures)
{
    Camera& camera = MakeCamera("camera");
    TransformOf(camera).SetPosition(Vector3f(0, 0, -10));
    ScriptingObject* self = Wrap(camera);
    // The middle of the 800 by 600 screen, 10 units in front of the camera. With the camera at z =
    // -10 looking along +z, the world z is -10 + 10 = 0.
    const Vector3f centre(400, 300, 10);
    Vector3f world;
    CameraNative<void(ScriptingObject*, const Vector3f*, Vector3f*)>(
        "VantoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint")(self, &centre, &world);
    EXPECT_NEAR(0.0f, world.z, 1e-4f);
    const Vector3f viewport(0.5f, 0.5f, 99.0f);
    Ray ray;
    CameraNative<void(ScriptingObject*, const Vector3f*, Ray*)>("VantoEngine.Camera::INTERNAL_CALL_ViewportPointToRay")(
        self, &viewport, &ray);
    // The ray starts on the near plane, 0.3 in front of the camera: -10 + 0.3 = -9.7. The 99 in
    // the viewport point would have put it far beyond that.
    EXPECT_NEAR(-9.7f, ray.m_Origin.z, 1e-4f) << "z of the point is not used";
    EXPECT_NEAR(1.0f, ray.m_Direction.z, 1e-5f);
}

TEST_F(CameraBindingsTest, PickingRaysHitNothingWithoutPhysics)
{
    Camera& camera = MakeCamera("camera");
    // One usable ray and one with no direction. Combined with a zero and a normal distance they
    // give four cases, and both bindings must return null in each without any physics interface
    // installed by the test.
    const Ray rays[] = {Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 0))};
    auto* raycast = CameraNative<ScriptingObject*(ScriptingObject*, const Ray*, float, int32_t, int32_t)>(
        "VantoEngine.Camera::INTERNAL_CALL_RaycastTry");
    auto* raycast2D = CameraNative<ScriptingObject*(ScriptingObject*, const Ray*, float, int32_t)>(
        "VantoEngine.Camera::INTERNAL_CALL_RaycastTry2D");
    for (const Ray& ray : rays)
        for (float distance : {0.0f, 100.0f})
        {
            EXPECT_EQ(nullptr, raycast(Wrap(camera), &ray, distance, -1, 0));
            EXPECT_EQ(nullptr, raycast2D(Wrap(camera), &ray, distance, -1));
        }
}

// Answers every pick with the camera's own game object and notes what it was asked.
class PickingRaycast final : public IRaycast
{
public:
    void BatchIntersect(const CollisionRay*, size_t, int32_t, dynamic_array<ParticleCollisionInfo>&, int32_t, bool,
                        int32_t, int32_t, bool) override
    {
    }
    void BatchTriggerTest(ParticleTriggerQuery*, size_t, Vanto::Component* const*, size_t) override {}
    // Records the arguments and returns a preset answer. The hit structure is left as it came,
    // which is enough because GetHitGameObject ignores it.
    bool Raycast(const Ray& ray, int32_t layerMask, int32_t triggerInteraction, RaycastHit&, float maxDistance) override
    {
        // Counted before the answer is given, so misses count as well as hits.
        ++asked;
        lastRay = ray;
        // Kept unsigned so that tests can compare it with hexadecimal masks without mixing signed
        // and unsigned values.
        lastMask = static_cast<uint32_t>(layerMask);
        lastTrigger = triggerInteraction;
        lastDistance = maxDistance;
        return hits;
    }
    void RaycastAll(const Ray&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
    GameObject* GetHitGameObject(const RaycastHit&) override { return hitObject; }

    bool hits = true;
    // Borrowed from the test's camera; the fake neither owns nor frees it.
    GameObject* hitObject = nullptr;
    int asked = 0;
    Ray lastRay;
    uint32_t lastMask = 0;
    // Starts at a value that the test does not pass, so a call that never arrived cannot look like
    // a recorded one.
    int32_t lastTrigger = -1;
    float lastDistance = 0.0f;
};

TEST_F(CameraBindingsTest, PickingRaysAskTheRaycastInterfaceWithTheCamerasLayers)
{
    Camera& camera = MakeCamera("camera");
    camera.SetCullingMask(0x0F0F);
    camera.SetEventMask(0xFFFFFEFFu); // no events from layer 8
    PickingRaycast raycast;
    raycast.hitObject = &camera.GetGameObject();
    SetIRaycast(&raycast);
    auto* pick = CameraNative<ScriptingObject*(ScriptingObject*, const Ray*, float, int32_t, int32_t)>(
        "VantoEngine.Camera::INTERNAL_CALL_RaycastTry");
    // The direction has length 4 on purpose: the interface is expected to receive it normalised,
    // as (0, 0, 1).
    const Ray ray(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 4.0f));
    ScriptingObject* picked = pick(Wrap(camera), &ray, 50.0f, 0x100, 2);
    EXPECT_NE(nullptr, picked);
    EXPECT_EQ(&camera.GetGameObject(), ScriptingObjectToNativePtr(picked));
    // 0x0F0F & 0xFFFFFEFF = 0x0E0F, and clearing bit 2 (0x4) gives 0x0E0B. The 0x100 passed in is
    // layer 8, which the event mask excludes, so using it would have given a different mask.
    EXPECT_EQ(0x0E0Bu, raycast.lastMask) << "culling and event masks without layers 2 and 8; the argument unused";
    EXPECT_EQ(2, raycast.lastTrigger);
    EXPECT_EQ(50.0f, raycast.lastDistance);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), raycast.lastRay.m_Direction);

    raycast.hits = false;
    EXPECT_EQ(nullptr, pick(Wrap(camera), &ray, 50.0f, -1, 0));
    const Ray still(Vector3f::zero, Vector3f::zero);
    EXPECT_EQ(nullptr, pick(Wrap(camera), &still, 50.0f, -1, 0));
    EXPECT_EQ(nullptr, pick(Wrap(camera), &ray, 0.0f, -1, 0));
    // The two questions are the hit and the miss above. The zero direction and the zero distance
    // return null before the interface is reached.
    EXPECT_EQ(2, raycast.asked) << "no question without a distance or a direction";
    // The slot holds a pointer to a local, so it must be emptied before the test returns. The
    // checks above use EXPECT, which carries on after a failure, so this line is still reached.
    SetIRaycast(nullptr);
}

// Answers every 2D pick with the camera's own game object and notes what it was asked.
class Picking2D final : public IPhysics2D
{
public:
    scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void*) override { return nullptr; }
    // The 2D query has no trigger setting, so there is one argument less to record than in the 3D
    // fake.
    bool GetRayIntersection(const Ray& ray, int32_t layerMask, RaycastHit2D&, float distance) override
    {
        ++asked;
        lastRay = ray;
        lastMask = static_cast<uint32_t>(layerMask);
        lastDistance = distance;
        return hits;
    }
    GameObject* GetHitGameObject(const RaycastHit2D&) override { return hitObject; }

    bool hits = true;
    GameObject* hitObject = nullptr;
    int asked = 0;
    Ray lastRay;
    uint32_t lastMask = 0;
    float lastDistance = 0.0f;
};

TEST_F(CameraBindingsTest, TwoDimensionalPicksAskThe2DPhysicsWithTheCamerasLayers)
{
    Camera& camera = MakeCamera("camera");
    camera.SetCullingMask(0x0F0F);
    camera.SetEventMask(0xFFFFFEFFu);
    Picking2D physics2D;
    physics2D.hitObject = &camera.GetGameObject();
    // The interface in place before the test is kept so that the last line can restore it.
    IPhysics2D* previous = GetIPhysics2D();
    SetIPhysics2D(&physics2D);
    auto* pick = CameraNative<ScriptingObject*(ScriptingObject*, const Ray*, float, int32_t)>(
        "VantoEngine.Camera::INTERNAL_CALL_RaycastTry2D");
    const Ray ray(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(0.0f, 0.0f, 4.0f));
    ScriptingObject* picked = pick(Wrap(camera), &ray, 50.0f, 0x100);
    EXPECT_EQ(&camera.GetGameObject(), ScriptingObjectToNativePtr(picked));
    // Same sum as in the 3D test: both masks combined give 0x0E0F, and removing layer 2 leaves
    // 0x0E0B.
    EXPECT_EQ(0x0E0Bu, physics2D.lastMask) << "culling and event masks without layers 2 and 8; the argument unused";
    EXPECT_EQ(50.0f, physics2D.lastDistance);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 1.0f), physics2D.lastRay.m_Direction);

    physics2D.hits = false;
    EXPECT_EQ(nullptr, pick(Wrap(camera), &ray, 50.0f, -1));
    const Ray still(Vector3f::zero, Vector3f::zero);
    EXPECT_EQ(nullptr, pick(Wrap(camera), &still, 50.0f, -1));
    EXPECT_EQ(nullptr, pick(Wrap(camera), &ray, 0.0f, -1));
    // Only the hit and the miss count; as in 3D, a zero direction or distance is turned away
    // before the interface is asked.
    EXPECT_EQ(2, physics2D.asked) << "no question without a distance or a direction";
    SetIPhysics2D(previous);
}

TEST_F(CameraBindingsTest, CullingGroupFinalizerLogsAndDisposes)
{
    // The object is created straight from its class, with no native group behind it. The cast is
    // valid because the class passed in is ManagedCullingGroup itself.
    auto* group = static_cast<ManagedCullingGroup*>(scriptrt::ObjectNew(ManagedCullingGroup::StaticClass()));
    LogCapture log;
    CameraNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::Dispose")(group);
    // Disposing a group whose pointer is null is silent, so the one message counted below can only
    // come from the finalizer call.
    EXPECT_EQ(0u, log.Count());
    CameraNative<void(ScriptingObject*)>("VantoEngine.CullingGroup::FinalizerFailure")(group);
    EXPECT_EQ(1u, log.CountOf("Culling group was not disposed. You have to call Dispose explicitly from the main "
                              "thread. This will likely result in a crash."));
    EXPECT_EQ(nullptr, group->pointer);
}
} // namespace
