// One camera's trails: 100 trails of 200 points each, prepared and their ribbons built by the trail renderer's
// preparation and the device's geometry jobs (1 and N workers), against a plain single-threaded loop building
// the same ribbons from the same points with the same line builder. The device keeps its buffers in memory. One
// iteration is one frame: the dynamic buffer's frame ends and the trails are prepared again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"

namespace
{
constexpr int kTrailBenchTrails = 100;
constexpr int kTrailBenchPoints = 200;

// Point k of trail s: a wave 20 units in front of the camera.
Vector3f TrailBenchPoint(int s, int k)
{
    const float t = static_cast<float>(k) * 0.05f;
    return Vector3f(t - 5.0f, std::sin(t + static_cast<float>(s)) + 0.1f * static_cast<float>(s) - 5.0f, 20.0f);
}

class TrailBenchWorld
{
public:
    explicit TrailBenchWorld(int workers)
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        Renderer::InitializeClass();
        Camera::InitializeClass();
        TrailRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Screen.SetScreenSize(256, 256);
        SetScreenManager(&m_Screen);
        m_Swap.Install(m_Device);
        m_HadQueue = HasJobQueue();
        if (m_HadQueue)
            DestroyJobSystem();
        CreateWorkerJobQueue("Trail Bench Jobs", "Trail Bench Worker", workers);

        GameObject& eye = CreateGameObject("bench camera", {"Transform", "Camera"});
        m_Objects.push_back(&eye);
        camera = static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
        for (int s = 0; s < kTrailBenchTrails; ++s)
        {
            GameObject& gameObject = CreateGameObject("bench trail", {"Transform", "TrailRenderer"});
            m_Objects.push_back(&gameObject);
            auto* trail = static_cast<TrailRenderer*>(gameObject.QueryComponentByType(&TypeOf::TrailRenderer));
            trail->SetTime(1000.0f);
            for (int k = 0; k < kTrailBenchPoints; ++k)
            {
                gameObject.QueryTransform()->SetPosition(TrailBenchPoint(s, k));
                trail->UpdateTrail(static_cast<float>(k) * 0.01f);
            }
            trails.push_back(trail);
        }
    }

    ~TrailBenchWorld()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::ProcessPendingRenderers(true);
        TrailRenderer::CleanupClass();
        DestroyJobSystem();
        if (m_HadQueue)
            CreateJobSystem();
        m_Swap.Restore();
        SetScreenManager(nullptr);
    }

    void Frame()
    {
        m_Device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        TrailRenderer::PrepareGeometryJobs(trails.data(), static_cast<int>(trails.size()), camera,
                                           camera->GetWorldToCameraMatrix());
    }

    Camera* camera = nullptr;
    std::vector<BaseRenderer*> trails;

private:
    GeometryMemoryDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    ShellScreenManager m_Screen;
    std::vector<GameObject*> m_Objects;
    bool m_HadQueue = false;
};

int TrailBenchWorkers(int64_t argument)
{
    return argument == 0 ? std::max(1, GetProcessorCountAlias() - 1) : static_cast<int>(argument);
}

// Argument: workers (0: one fewer than the processors).
void BM_TrailRendererJobs(benchmark::State& state)
{
    TrailBenchWorld world(TrailBenchWorkers(state.range(0)));
    for (auto _ : state)
        world.Frame();
    // A frame whose chunk could not be had built nothing: not a measurement.
    const auto& cache = static_cast<TrailRenderer*>(world.trails.back())->GetGeometryCache();
    if (cache.chunk.vertexPointer == nullptr)
        state.SkipWithError("the trails got no vertex chunk");
    state.counters["workers"] = TrailBenchWorkers(state.range(0));
    state.SetItemsProcessed(state.iterations() * kTrailBenchTrails);
}
BENCHMARK(BM_TrailRendererJobs)->ArgName("workers")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a user would write: per trail, the head and the points from the newest back, then the ribbon through
// them in camera space written back in world space, one trail after the other into one buffer.
void BM_TrailRendererPlainLoop(benchmark::State& state)
{
    LineParameters* parameters = VANTO_NEW(LineParameters, kMemDefault)(kMemDefault);
    std::vector<std::vector<Vector3f>> points(kTrailBenchTrails);
    for (int s = 0; s < kTrailBenchTrails; ++s)
    {
        points[s].push_back(TrailBenchPoint(s, kTrailBenchPoints - 1));
        for (int k = kTrailBenchPoints - 1; k >= 0; --k)
            points[s].push_back(TrailBenchPoint(s, k));
    }
    Matrix4x4f worldToCamera;
    worldToCamera.SetIdentity();
    worldToCamera.m_Data[10] = -1.0f;
    Matrix4x4f cameraToWorld;
    if (!worldToCamera.InvertAffine(cameraToWorld))
        cameraToWorld.SetIdentity();
    const size_t perTrail = LineRibbonVertexCount(kTrailBenchPoints + 1, 0, 0);
    std::vector<LineRibbonVertex> vertices(perTrail * kTrailBenchTrails);
    for (auto _ : state)
    {
        LineRibbonVertex* cursor = vertices.data();
        for (int s = 0; s < kTrailBenchTrails; ++s)
            BuildLineRibbon(cursor, *parameters, worldToCamera, cameraToWorld, points[s].data(), points[s].size());
        benchmark::DoNotOptimize(cursor);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kTrailBenchTrails);
    parameters->Release();
}
BENCHMARK(BM_TrailRendererPlainLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
