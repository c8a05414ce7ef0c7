// The camera over fake natives: the engine's three callbacks, the raycasts of the pointer dispatch and
// the value conversions through zeroed locals.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace camerafaketests
{
using scriptingapitests::Raised;
using scriptrt::ManagedObject;
using VantoEngine::Camera;
using VantoEngine::Ray;
using VantoEngine::Vector3;

// What a callback heard: its own name and the camera, in call order.
struct CameraFakeState
{
    // Cameras are compared by handle address, so two handles over the same native pointer remain
    // different entries.
    std::vector<std::pair<std::string, Camera*>> heard;
    Ray ray;
    float distance = 0.0f;
    int32_t layerMask = 0;
    // Starts at -1 so that the 0 a test expects must have been written by the raycast fake.
    int32_t triggerInteraction = -1;
    std::vector<std::string> calls;
};
// The fakes are free functions registered by address, so they can reach their records only through
// a global. Its address also serves as a non-null native pointer for the live cameras in the
// tests.
CameraFakeState s_CameraFake;

// A script's callbacks: a managed target with its state, as listeners keep it.
class CameraFakeListener final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(CameraFakeListener)
public:
    scriptrt::String* name = nullptr;
    bool clearsPreRender = false;
    bool raises = false;
    // Records first, then clears, then raises. A callback that fails therefore still appears in
    // the heard list, and the tests count on that.
    void Heard(Camera* camera)
    {
        s_CameraFake.heard.emplace_back(scriptrt::StringToUTF8(name), camera);
        if (clearsPreRender)
            Camera::onPreRender = nullptr;
        if (raises)
            scriptrt::RaiseCoreException("InvalidOperationException", "callback failed");
    }
};
SCRIPTRT_CLASS(CameraFakeListener, "CameraFakeTests.dll", "Cameras", "CameraFakeListener", ManagedObject)
{
    c.AddField("name", &CameraFakeListener::name);
    // Callback looks this method up by the name "Heard" with one parameter, so the registered name
    // and that lookup have to change together.
    c.AddMethod<&CameraFakeListener::Heard>("Heard");
}

// Copies the ray instead of keeping the pointer, since the caller's ray may be gone when the test
// looks. Returning null stands for a ray that hit nothing.
VantoEngine::GameObject* FakeCameraRaycastTry(Camera*, const Ray* ray, float distance, int32_t layerMask,
                                              int32_t triggerInteraction)
{
    s_CameraFake.ray = *ray;
    s_CameraFake.distance = distance;
    s_CameraFake.layerMask = layerMask;
    s_CameraFake.triggerInteraction = triggerInteraction;
    s_CameraFake.calls.emplace_back("RaycastTry");
    return nullptr;
}
// The 2D call has no trigger argument, so triggerInteraction keeps whatever an earlier raycast
// left there.
VantoEngine::GameObject* FakeCameraRaycastTry2D(Camera*, const Ray* ray, float distance, int32_t layerMask)
{
    s_CameraFake.ray = *ray;
    s_CameraFake.distance = distance;
    s_CameraFake.layerMask = layerMask;
    s_CameraFake.calls.emplace_back("RaycastTry2D");
    return nullptr;
}
// As the engine does: a dead camera is the native side's error, a live one writes x and y only.
void FakeCameraWorldToScreenPoint(Camera* camera, const Vector3* position, Vector3* result)
{
    // Checked before any write, so a dead camera leaves the result untouched and ends in the
    // exception.
    if (camera == nullptr || camera->GetNativePtr() == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "The camera is gone.");
    // Doubling makes a converted point differ from one merely passed through: {1, 2, 9} gives x 2
    // and y 4, and z stays as the caller set it.
    result->x = position->x * 2.0f;
    result->y = position->y * 2.0f;
}
void FakeCameraScreenPointToRay(Camera*, const Vector3* position, Ray* result)
{
    // The direction is left alone, so a test can see that the caller's ray started out zeroed.
    result->m_Origin = *position;
}
void FakeCameraSetBackgroundColor(Camera*, const VantoEngine::Color* color)
{
    // std::to_string prints six decimals, so a green of 0.5 is recorded as 0.500000.
    s_CameraFake.calls.push_back("set_backgroundColor(" + std::to_string(color->g) + ")");
}

// Puts the fakes in place of the engine's camera functions and offers helpers to build listeners,
// wrap them in delegates, chain those and fire them by name. The callbacks under test are static
// fields of Camera, so they are cleared on both sides of each test.
class CameraFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // The cast to void* drops the function's type, so the compiler cannot notice a fake whose
        // parameters differ from the binding's. Names are given here without the parameter list
        // that the bindings spell out.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", &FakeCameraWorldToScreenPoint);
        add("VantoEngine.Camera::INTERNAL_set_backgroundColor", &FakeCameraSetBackgroundColor);
        s_CameraFake = CameraFakeState{};
        // Shared with the pointer-message tests: the engine's forwarders reach this file's fakes.
        scriptingapifakes::s_FakeEngine.cameraRaycast = &FakeCameraRaycastTry;
        scriptingapifakes::s_FakeEngine.cameraRaycast2D = &FakeCameraRaycastTry2D;
        scriptingapifakes::s_FakeEngine.cameraScreenPointToRay = &FakeCameraScreenPointToRay;
        // A delegate left in one of the static fields would fire in a later test and add entries
        // to its heard list.
        ClearCallbacks();
    }
    void TearDown() override
    {
        // Runs before the base tear-down, the reverse of the order in SetUp.
        ClearCallbacks();
        s_CameraFake = CameraFakeState{};
        ScriptingApiFakeTest::TearDown();
    }
    static void ClearCallbacks() { Camera::onPreCull = Camera::onPreRender = Camera::onPostRender = nullptr; }
    static CameraFakeListener* Listener(const char* name)
    {
        auto* listener = static_cast<CameraFakeListener*>(scriptrt::ObjectNew(CameraFakeListener::StaticClass()));
        listener->name = scriptrt::StringNew(name);
        return listener;
    }
    // Binds the listener as the delegate's target, so one Heard method serves all listeners and
    // the name field tells them apart. The 1 is the parameter count used in the lookup.
    static Camera::CameraCallback* Callback(CameraFakeListener* listener)
    {
        return static_cast<Camera::CameraCallback*>(
            scriptrt::DelegateCreate(Camera::CameraCallback::StaticClass(), listener,
                                     scriptrt::ClassGetMethodFromName(CameraFakeListener::StaticClass(), "Heard", 1)));
    }
    // The first delegate runs before the second; the order of the heard entries depends on it.
    static Camera::CameraCallback* Chain(Camera::CameraCallback* first, Camera::CameraCallback* second)
    {
        return static_cast<Camera::CameraCallback*>(scriptrt::DelegateCombine(first, second));
    }
    // As the engine calls it: by name, through the runtime's invoke.
    static ManagedObject* FireByName(const char* method, Camera* camera)
    {
        // A managed object is passed as the reference itself, not as the address of a variable
        // holding it, unlike a value such as an int32_t.
        void* arguments[] = {camera};
        ManagedObject* exception = nullptr;
        // The instance is null because the Fire methods are static. An exception raised by a
        // callback arrives in the out parameter, so the caller can check it as a value.
        scriptrt::RuntimeInvoke(scriptrt::ClassGetMethodFromName(Camera::StaticClass(), method, 1), nullptr, arguments,
                                &exception);
        return exception;
    }
};

TEST_F(CameraFakeTest, NoCallbackSetMakesEachFireDoNothing)
{
    // Any non-null address makes the handle count as live; the fakes test the native pointer but
    // do not read through it.
    Camera* camera = Handle<Camera>(&s_CameraFake);
    for (const char* method : {"FireOnPreCull", "FireOnPreRender", "FireOnPostRender"})
        EXPECT_EQ(nullptr, FireByName(method, camera)) << method;
    EXPECT_TRUE(s_CameraFake.heard.empty());
}

TEST_F(CameraFakeTest, AChainOfTwoRunsInOrderOncePerCamera)
{
    Camera* first = Handle<Camera>(&s_CameraFake);
    // Same native pointer as the first, yet a separate managed object, so the expected list can
    // tell the two cameras apart.
    Camera* second = Handle<Camera>(&s_CameraFake);
    Camera::onPreRender = Chain(Callback(Listener("a")), Callback(Listener("b")));
    Camera::onPostRender = Callback(Listener("post"));
    ASSERT_EQ(nullptr, FireByName("FireOnPreRender", first));
    ASSERT_EQ(nullptr, FireByName("FireOnPreRender", second));
    ASSERT_EQ(nullptr, FireByName("FireOnPreCull", first)); // a field of its own, still empty
    ASSERT_EQ(nullptr, FireByName("FireOnPostRender", second));
    // Each camera goes through the whole chain before the next one starts. The single post entry
    // comes from the other field, and the pre-cull fire adds nothing.
    const std::vector<std::pair<std::string, Camera*>> expected = {
        {"a", first}, {"b", first}, {"a", second}, {"b", second}, {"post", second}};
    EXPECT_EQ(expected, s_CameraFake.heard);
}

// The field is read once per fire: a handler that clears it does not stop the chain already running.
TEST_F(CameraFakeTest, ACallbackChangedDuringAFireTakesEffectNextTime)
{
    Camera* camera = Handle<Camera>(&s_CameraFake);
    CameraFakeListener* clearing = Listener("clears");
    clearing->clearsPreRender = true;
    Camera::onPreRender = Chain(Callback(clearing), Callback(Listener("after")));
    Camera::FireOnPreRender(camera);
    EXPECT_EQ(nullptr, Camera::onPreRender);
    Camera::FireOnPreRender(camera);
    // Both entries come from the first fire: the clearing listener, then the one after it. The
    // second fire finds the field null and adds none, so the count stays at 2.
    ASSERT_EQ(2u, s_CameraFake.heard.size());
    EXPECT_EQ("after", s_CameraFake.heard[1].first);
}

TEST_F(CameraFakeTest, ACallbackThatRaisesStopsTheRestOfTheChain)
{
    Camera* camera = Handle<Camera>(&s_CameraFake);
    CameraFakeListener* failing = Listener("fails");
    failing->raises = true;
    Camera::onPreCull = Chain(Callback(failing), Callback(Listener("never")));
    ManagedObject* exception = FireByName("FireOnPreCull", camera);
    ASSERT_NE(nullptr, exception);
    EXPECT_EQ("InvalidOperationException", scriptrt::ObjectGetClass(exception)->name);
    // The failing listener recorded itself before raising, which accounts for the one entry; a
    // second would mean the chain had gone on.
    ASSERT_EQ(1u, s_CameraFake.heard.size());
    EXPECT_EQ("fails", s_CameraFake.heard[0].first);
}

TEST_F(CameraFakeTest, RaycastsPassTheRayByAddressAndUseTheGlobalTriggerSetting)
{
    Camera* camera = Handle<Camera>(&s_CameraFake);
    const Ray ray = Ray::New(Vector3{1.0f, 2.0f, 3.0f}, Vector3{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(nullptr, camera->RaycastTry(ray, 100.0f, 0x20));
    // The call above passes no trigger setting, so this 0 was supplied by RaycastTry itself.
    EXPECT_EQ(0, s_CameraFake.triggerInteraction);
    EXPECT_EQ(3.0f, s_CameraFake.ray.m_Origin.z);
    EXPECT_EQ(1.0f, s_CameraFake.ray.m_Direction.z);
    EXPECT_EQ(100.0f, s_CameraFake.distance);
    EXPECT_EQ(0x20, s_CameraFake.layerMask);
    // Overwrites the distance and mask of the first cast, so the checks below can be met only by
    // the 2D call. A mask of -1 has all bits set.
    camera->RaycastTry2D(ray, 5.0f, -1);
    EXPECT_EQ(5.0f, s_CameraFake.distance);
    EXPECT_EQ(-1, s_CameraFake.layerMask);
    EXPECT_EQ(s_CameraFake.calls, (std::vector<std::string>{"RaycastTry", "RaycastTry2D"}));
}

TEST_F(CameraFakeTest, ConversionsReturnTheZeroedLocalTheEngineFilled)
{
    Camera* camera = Handle<Camera>(&s_CameraFake);
    const Vector3 screen = camera->WorldToScreenPoint(Vector3{1.0f, 2.0f, 9.0f});
    EXPECT_EQ(2.0f, screen.x);
    EXPECT_EQ(4.0f, screen.y);
    // The input z was 9, so 0 also shows that the position was not copied into the result.
    EXPECT_EQ(0.0f, screen.z); // not written by the engine
    const Ray ray = camera->ScreenPointToRay(Vector3{5.0f, 6.0f, 0.0f});
    EXPECT_EQ(6.0f, ray.m_Origin.y);
    EXPECT_EQ(0.0f, ray.m_Direction.x);
    camera->set_backgroundColor(VantoEngine::Color{0.0f, 0.5f, 0.0f, 1.0f});
    // Comparing the whole list works because the two conversion fakes add nothing to calls.
    EXPECT_EQ(s_CameraFake.calls, std::vector<std::string>{"set_backgroundColor(0.500000)"});

    // A dead camera is the engine's error, not a zero result.
    Camera* dead = Handle<Camera>();
    // Raised yields the exception as text, its class name followed by the message, so one
    // comparison covers both.
    EXPECT_EQ("System.NullReferenceException: The camera is gone.",
              Raised([&] { dead->WorldToScreenPoint(Vector3{}); }));
}
TEST_F(CameraFakeTest, RectTransformUtilityAsksALiveCameraAndTreatsADeadOneAsNone)
{
    using VantoEngine::RectTransformUtility;
    using VantoEngine::Vector2;
    Camera* camera = Handle<Camera>(&s_CameraFake);
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(camera, Vector3{1.0f, 2.0f, 9.0f});
    // The doubled values prove that the camera was asked; without one the same point comes back as
    // 1 and 2, as checked further down.
    EXPECT_EQ(2.0f, screen.x);
    EXPECT_EQ(4.0f, screen.y);
    const Ray ray = RectTransformUtility::ScreenPointToRay(camera, Vector2{5.0f, 6.0f});
    EXPECT_EQ(5.0f, ray.m_Origin.x);
    EXPECT_EQ(6.0f, ray.m_Origin.y);
    EXPECT_EQ(0.0f, ray.m_Origin.z); // the screen point goes to the camera at depth 0

    // A destroyed camera takes the no-camera paths instead of reaching the engine's error.
    Camera* dead = Handle<Camera>();
    const Vector2 passed = RectTransformUtility::WorldToScreenPoint(dead, Vector3{1.0f, 2.0f, 9.0f});
    EXPECT_EQ(1.0f, passed.x);
    EXPECT_EQ(2.0f, passed.y);
    const Ray straight = RectTransformUtility::ScreenPointToRay(dead, Vector2{5.0f, 6.0f});
    EXPECT_EQ(5.0f, straight.m_Origin.x);
    // Asking the camera would have given a z of 0, so a non-zero depth together with a forward
    // direction of 1 marks the path without a camera.
    EXPECT_NE(0.0f, straight.m_Origin.z);
    EXPECT_EQ(1.0f, straight.m_Direction.z);
}
} // namespace camerafaketests
