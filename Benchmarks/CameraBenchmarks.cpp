// How many coordinate conversions a camera answers: the map view and the UI convert points every frame.
// Each case converts 1,024 points per iteration; items per second is conversions per second. The
// reference is the same world-to-screen done by hand from a world-to-clip matrix held by the caller,
// which is what a caller caching the camera's matrix would write instead.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Platform/ShellScreenManager.h"

namespace
{
// It divides the loop index as well as sizing the loops, so t in the scene runs from 0 up to
// 1023/1024 and never reaches 1.
constexpr int kCameraBenchPointCount = 1024;

// Each benchmark builds its own scene before its timed loop, so set-up cost stays out of the
// figures. The screen is registered by address, which ties that registration to the scene's
// lifetime.
struct CameraBenchScene
{
    CameraBenchScene()
    {
        // The classes have to be set up first, because the object below is created from component
        // names and looked up by type.
        EnsureGameObjectClassesInitialized();
        screen.SetScreenSize(1920, 1080);
        SetScreenManager(&screen);
        gameObject = &CreateGameObject("camera", {"Transform", "Camera"});
        camera = static_cast<Camera*>(gameObject->QueryComponentByType(&TypeOf::Camera));
        Transform& transform = *gameObject->QueryTransform();
        transform.SetPosition(Vector3f(10, 30, -40));
        transform.SetRotation(EulerToQuaternion(Vector3f(0.6f, 0.2f, 0.0f), kOrderZXY));
        for (int i = 0; i < kCameraBenchPointCount; ++i)
        {
            // Halfway, at i = 512, t is 0.5: the world point is (0, 2.5, 30) and the screen point
            // is (960, 540, 55). The third screen value is a depth, from 5 to just under 105.
            const float t = static_cast<float>(i) / kCameraBenchPointCount;
            world.emplace_back(t * 80.0f - 40.0f, t * 5.0f, t * 60.0f);
            screens.emplace_back(t * 1920.0f, (1.0f - t) * 1080.0f, 5.0f + t * 100.0f);
        }
    }
    ~CameraBenchScene()
    {
        // The camera's object goes first, while the screen manager is still set; the pointer is
        // then cleared before the screen member itself is destroyed.
        DestroyGameObjectHierarchy(*gameObject);
        SetScreenManager(nullptr);
    }

    ShellScreenManager screen;
    GameObject* gameObject = nullptr;
    Camera* camera = nullptr;
    std::vector<Vector3f> world;
    std::vector<Vector3f> screens;
};

void BM_CameraWorldToScreenPoint(benchmark::State& state)
{
    CameraBenchScene scene;
    for (auto _ : state)
        for (const Vector3f& point : scene.world)
            benchmark::DoNotOptimize(scene.camera->WorldToScreenPoint(point));
    state.SetItemsProcessed(state.iterations() * kCameraBenchPointCount);
}
BENCHMARK(BM_CameraWorldToScreenPoint);

void BM_CameraWorldToScreenByHand(benchmark::State& state)
{
    CameraBenchScene scene;
    // Read once outside the loop, which holds only because nothing moves the camera or resizes the
    // screen while the loop runs.
    const Matrix4x4f worldToClip = scene.camera->GetWorldToClipMatrix();
    for (auto _ : state)
        for (const Vector3f& point : scene.world)
        {
            const Vector4f clip = worldToClip.MultiplyVector4(Vector4f(point.x, point.y, point.z, 1.0f));
            // Dividing by w gives -1 to 1, and 960 and 540 are half of the scene's 1920 x 1080
            // screen: x of -1 gives 0, 0 gives 960 and 1 gives 1920. Change them together with the
            // screen size.
            benchmark::DoNotOptimize(
                Vector3f((clip.x / clip.w + 1.0f) * 960.0f, (clip.y / clip.w + 1.0f) * 540.0f, clip.w));
        }
    state.SetItemsProcessed(state.iterations() * kCameraBenchPointCount);
}
BENCHMARK(BM_CameraWorldToScreenByHand);

void BM_CameraScreenToWorldPoint(benchmark::State& state)
{
    CameraBenchScene scene;
    for (auto _ : state)
        for (const Vector3f& point : scene.screens)
            benchmark::DoNotOptimize(scene.camera->ScreenToWorldPoint(point));
    state.SetItemsProcessed(state.iterations() * kCameraBenchPointCount);
}
BENCHMARK(BM_CameraScreenToWorldPoint);

void BM_CameraScreenPointToRay(benchmark::State& state)
{
    CameraBenchScene scene;
    // A ray needs only the pixel position, so the depth of each stored point is dropped here.
    for (auto _ : state)
        for (const Vector3f& point : scene.screens)
            benchmark::DoNotOptimize(scene.camera->ScreenPointToRay(Vector2f(point.x, point.y)));
    state.SetItemsProcessed(state.iterations() * kCameraBenchPointCount);
}
BENCHMARK(BM_CameraScreenPointToRay);
} // namespace
