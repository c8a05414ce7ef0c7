// Lights culled per millisecond: the engine's light culling (real-time filter, main-light choice, plane test in
// job blocks, screen rectangles and the active-light records) against a brute-force loop over the same lights
// that only filters them and tests each sphere against the planes. Counters give lights per millisecond.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// Lights scattered around a camera at the origin looking down −z, about half of them in view.
struct LightScene
{
    explicit LightScene(int count)
    {
        EnsureGameObjectClassesInitialized();
        CreateLightManager();
        if (!HasJobQueue())
            CreateJobSystem();
        Matrix4x4f projection;
        projection.SetPerspective(60.0f, 16.0f / 9.0f, 0.3f, 200.0f);
        ExtractProjectionPlanes(projection, planes);
        input.cullingPlanes = planes;
        input.cullingPlaneCount = 6;
        input.worldToClip = projection;
        input.viewDirection = Vector3f(0.0f, 0.0f, -1.0f);
        input.farDistance = 200.0f;
        std::mt19937 random(7);
        std::uniform_real_distribution<float> spread(-80.0f, 80.0f);
        std::uniform_real_distribution<float> depth(-160.0f, 20.0f);
        for (int i = 0; i < count; ++i)
        {
            GameObject& gameObject = CreateGameObject("Light", {"Transform", "Light"});
            gameObjects.push_back(&gameObject);
            gameObject.QueryTransform()->SetPosition(Vector3f(spread(random), spread(random), depth(random)));
            Light& light = *static_cast<Light*>(gameObject.QueryComponentByType(&TypeOf::Light));
            light.TransformChanged();
            light.SetType(i % 7 == 0 ? kLightDirectional : (i % 2 == 0 ? kLightSpot : kLightPoint));
            light.SetRange(5.0f + static_cast<float>(i % 11));
            lights.push_back(&light);
        }
    }
    ~LightScene()
    {
        for (GameObject* gameObject : gameObjects)
            DestroyGameObjectHierarchy(*gameObject);
    }

    Plane planes[6];
    LightCullingInput input;
    std::vector<GameObject*> gameObjects;
    std::vector<Light*> lights;
};

void BM_CullLights(benchmark::State& state)
{
    LightScene scene(static_cast<int>(state.range(0)));
    ActiveLights active;
    for (auto _ : state)
    {
        CullLights(GetLightManager(), scene.input, active);
        benchmark::DoNotOptimize(active.lights.data());
    }
    state.counters["lights_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / 1000.0,
                           benchmark::Counter::kIsRate);
}

// The reference: one pass over the listed lights, the real-time filter and the sphere-against-planes test only.
void BM_BruteForceLights(benchmark::State& state)
{
    LightScene scene(static_cast<int>(state.range(0)));
    std::vector<const SharedLightData*> kept;
    kept.reserve(scene.lights.size());
    for (auto _ : state)
    {
        kept.clear();
        for (Light& light : GetLightManager().GetAllLights())
        {
            const SharedLightData& data = light.GetLightData();
            if (!IsRealtimeLight(data, 0xFFFFFFFFu))
                continue;
            if (data.m_Type != kLightDirectional &&
                DistanceOutsidePlanes(data.GetWorldPosition(), scene.planes, 6) >= 2.0f * data.m_Range)
                continue;
            kept.push_back(&data);
        }
        benchmark::DoNotOptimize(kept.data());
    }
    state.counters["lights_per_ms"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)) / 1000.0,
                           benchmark::Counter::kIsRate);
}

BENCHMARK(BM_CullLights)->Arg(8)->Arg(64)->Arg(512);
BENCHMARK(BM_BruteForceLights)->Arg(8)->Arg(64)->Arg(512);
} // namespace
