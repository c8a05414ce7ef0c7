// One camera's particle geometry: 10,000 view-aligned billboards written as 36-byte quads (position, normal,
// colour, UV) by the particle renderer's preparation and geometry jobs (one system, or eight systems sharing the
// particles so that workers can run their jobs side by side; 1 and N workers), against a plain single-threaded
// loop writing the same quads from the same arrays. The device keeps its buffers in memory. One iteration is one
// frame: the dynamic buffer's frame ends, the renderers are prepared and their jobs waited for. The kernel alone,
// without the device and the jobs, is a third case. Mesh mode: 2,000 particles each written as a copy of a
// 24-vertex box (position, normal, colour and the rebased indices) by the geometry job's mesh writer, against a
// plain loop building each particle's matrix and transforming the same vertices by it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/GfxDevice/GeometryMemoryDeviceTestSupport.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRegistry.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleVertexGeneration.h"
#include "Runtime/Platform/ShellScreenManager.h"

namespace
{
constexpr size_t kQuadBenchParticles = 10000;
constexpr uint32_t kQuadBenchStride = 36;

// Particles on a 100 × 100 grid 20 units in front of the camera, of size 0.1, white.
void FillQuadBenchParticles(ParticleSystem& system, size_t count, size_t firstIndex)
{
    size_t request = count;
    size_t oldCount = 0;
    const size_t first = system.ReserveParticles(request, oldCount);
    ParticleStore& store = system.GetStore();
    for (size_t k = 0; k < request; ++k)
    {
        const size_t i = first + k;
        const size_t cell = firstIndex + k;
        store.positionX[i] = 0.1f * static_cast<float>(cell % 100) - 5.0f;
        store.positionY[i] = 0.1f * static_cast<float>(cell / 100) - 5.0f;
        store.positionZ[i] = 20.0f;
        store.velocityX[i] = store.velocityY[i] = store.velocityZ[i] = 0.0f;
        store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
        store.rotationZ[i] = 0.0f;
        store.sizeX[i] = 0.1f;
        store.color[i] = 0xFFFFFFFFu;
        store.randomSeed[i] = static_cast<uint32_t>(cell);
        store.age[i] = 10.0f;
        store.lifetimeRate[i] = 0.1f;
    }
    ParticleSystem::CompactEmitted(store, first, oldCount, request);
}

// Particle systems with renderers, a camera over a 256 × 256 screen, the memory device and a job queue.
class QuadBenchWorld
{
public:
    QuadBenchWorld(int systemCount, int workers)
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        m_OwnsClass = GetParticleSystemRegistry() == nullptr;
        if (m_OwnsClass)
            ParticleSystem::InitializeClass();
        Renderer::InitializeClass();
        Camera::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_Screen.SetScreenSize(256, 256);
        SetScreenManager(&m_Screen);
        m_Swap.Install(m_Device);
        m_HadQueue = HasJobQueue();
        if (m_HadQueue)
            DestroyJobSystem();
        CreateWorkerJobQueue("Particle Quad Bench Jobs", "Particle Quad Bench Worker", workers);

        GameObject& eye = CreateGameObject("bench camera", {"Transform", "Camera"});
        m_Objects.push_back(&eye);
        camera = static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
        const size_t perSystem = kQuadBenchParticles / static_cast<size_t>(systemCount);
        for (int s = 0; s < systemCount; ++s)
        {
            GameObject& gameObject = CreateGameObject("bench particles", {"Transform"});
            m_Objects.push_back(&gameObject);
            EngineString error;
            auto* system = static_cast<ParticleSystem*>(
                AddComponentInternal(gameObject, TypeOf::ParticleSystem.persistentTypeID, &error));
            system->Stop(kParticleStopEmittingAndClear);
            system->GetInitialModule().maxNumParticles = static_cast<int32_t>(kQuadBenchParticles);
            system->GetSettings().moveWithTransform = kParticleWorldSpace;
            FillQuadBenchParticles(*system, perSystem, perSystem * static_cast<size_t>(s));
            renderers.push_back(static_cast<ParticleSystemRenderer*>(
                AddComponentInternal(gameObject, TypeOf::ParticleSystemRenderer.persistentTypeID, &error)));
        }
    }

    ~QuadBenchWorld()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        Renderer::ProcessPendingRenderers(true);
        DestroyJobSystem();
        if (m_HadQueue)
            CreateJobSystem();
        m_Swap.Restore();
        SetScreenManager(nullptr);
        if (m_OwnsClass)
            ParticleSystem::CleanupClass();
    }

    void Frame()
    {
        m_Device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        ParticleSystemRenderer::PrepareGeometryJobs(renderers.data(), static_cast<int>(renderers.size()), camera,
                                                    camera->GetWorldToCameraMatrix());
    }

    Camera* camera = nullptr;
    std::vector<BaseRenderer*> renderers;

private:
    GeometryMemoryDevice m_Device;
    GfxDeviceTestSwap m_Swap;
    ShellScreenManager m_Screen;
    std::vector<GameObject*> m_Objects;
    bool m_HadQueue = false;
    bool m_OwnsClass = true;
};

int QuadBenchWorkers(int64_t argument)
{
    return argument == 0 ? std::max(1, GetProcessorCountAlias() - 1) : static_cast<int>(argument);
}

// Arguments: systems, workers (0: one fewer than the processors).
void BM_ParticleBillboardJobs(benchmark::State& state)
{
    QuadBenchWorld world(static_cast<int>(state.range(0)), QuadBenchWorkers(state.range(1)));
    for (auto _ : state)
        world.Frame();
    state.counters["workers"] = QuadBenchWorkers(state.range(1));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kQuadBenchParticles));
}
BENCHMARK(BM_ParticleBillboardJobs)
    ->ArgNames({"systems", "workers"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The billboard kernel alone on the calling thread, over the same particles, into memory it writes every frame:
// the vertex generation without the device's chunk and jobs, turning each particle by its own rotation or
// all of them by the one they share.
void BM_ParticleBillboardKernel(benchmark::State& state)
{
    QuadBenchWorld world(1, 1);
    ParticleSystem& system = *static_cast<ParticleSystemRenderer*>(world.renderers[0])->FindParticleSystem();
    ParticleSharedData* shared = system.AcquireShared();
    ParticleGeometryJobData record;
    record.sizeOffsetMax = -1.0f;
    record.normalSpread = 0.70710677f;
    record.settings.layoutMask = kParticleStreamsDefault;
    // The job marks a system whose particles share one rotation; the kernel then turns its basis once.
    if (state.range(0) != 0)
        record.flags |= kParticleFlagUniformRotation;
    ParticleRenderBuffers buffers;
    buffers.Allocate(kQuadBenchParticles, false, false, false);
    ParticleSystem::ComputeRenderColorsAndSizes(*shared, buffers);
    std::vector<uint8_t> vertices(kQuadBenchParticles * 4 * kQuadBenchStride);
    for (auto _ : state)
    {
        GenerateParticleQuadsNoPivot(vertices.data(), record, record.settings, *shared, buffers);
        benchmark::DoNotOptimize(vertices.data());
    }
    buffers.Free();
    ParticleSystem::ReleaseShared(shared);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kQuadBenchParticles));
}
// Argument: 1 when the particles are marked as sharing one rotation, as the job marks these.
BENCHMARK(BM_ParticleBillboardKernel)
    ->ArgName("sharedRotation")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// What a user would write: the camera's right and up axes, then per particle four corners about its centre,
// each with its spread normal, the colour and the corner's texture coordinate.
void BM_ParticleBillboardPlainLoop(benchmark::State& state)
{
    std::vector<float> px(kQuadBenchParticles), py(kQuadBenchParticles), pz(kQuadBenchParticles);
    std::vector<float> size(kQuadBenchParticles, 0.1f);
    std::vector<uint32_t> colors(kQuadBenchParticles, 0xFFFFFFFFu);
    for (size_t i = 0; i < kQuadBenchParticles; ++i)
    {
        px[i] = 0.1f * static_cast<float>(i % 100) - 5.0f;
        py[i] = 0.1f * static_cast<float>(i / 100) - 5.0f;
        pz[i] = 20.0f;
    }
    std::vector<uint8_t> vertices(kQuadBenchParticles * 4 * kQuadBenchStride);
    const Vector3f right(1.0f, 0.0f, 0.0f);
    const Vector3f up(0.0f, 1.0f, 0.0f);
    // The kernel's normals for a spread of 0.70710677 and no facing term: the unit corner directions times it.
    const float normals[4][3] = {{-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, -0.5f, 0.0f}};
    const float uvs[4][2] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
    const float signs[4][2] = {{-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, -1.0f}};
    for (auto _ : state)
    {
        uint8_t* out = vertices.data();
        for (size_t i = 0; i < kQuadBenchParticles; ++i)
        {
            const Vector3f centre(px[i], py[i], pz[i]);
            const float half = 0.5f * size[i];
            for (int c = 0; c < 4; ++c)
            {
                const Vector3f corner = centre + right * (signs[c][0] * half) + up * (signs[c][1] * half);
                const float position[3] = {corner.x, corner.y, corner.z};
                std::memcpy(out, position, 12);
                std::memcpy(out + 12, normals[c], 12);
                std::memcpy(out + 24, &colors[i], 4);
                std::memcpy(out + 28, uvs[c], 8);
                out += kQuadBenchStride;
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kQuadBenchParticles));
}
BENCHMARK(BM_ParticleBillboardPlainLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
constexpr size_t kMeshBenchParticles = 2000;
constexpr uint32_t kMeshBenchStride = 28;

// A box of 24 vertices (four per face, each face with its own normal) and 36 indices.
struct MeshBenchBox
{
    MeshBenchBox()
    {
        for (int face = 0; face < 6; ++face)
        {
            const int axis = face / 2;
            const float sign = face % 2 == 0 ? 1.0f : -1.0f;
            Vector3f normal = Vector3f::zero;
            normal[axis] = sign;
            const Vector3f u(axis == 0 ? 0.0f : 1.0f, axis == 0 ? 1.0f : 0.0f, 0.0f);
            const Vector3f v = Cross(normal, u);
            const auto base = static_cast<uint16_t>(positions.size());
            for (const float a : {-0.5f, 0.5f})
                for (const float b : {-0.5f, 0.5f})
                {
                    positions.push_back(normal * 0.5f + u * a + v * b);
                    normals.push_back(normal);
                }
            for (const int k : {0, 1, 3, 0, 3, 2})
                indices.push_back(static_cast<uint16_t>(base + k));
        }
    }
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint16_t> indices;
};

// The particles of the mesh cases: a 2,000-particle system of the quad world (five systems share its 10,000), each
// particle turned about its own axis.
ParticleSystem& MeshBenchSystem(QuadBenchWorld& world)
{
    ParticleSystem& system = *static_cast<ParticleSystemRenderer*>(world.renderers[0])->FindParticleSystem();
    ParticleStore& store = system.GetStore();
    store.EnsureRotationAxis();
    for (size_t i = 0; i < store.GetCount(); ++i)
    {
        store.rotationZ[i] = 0.001f * static_cast<float>(i);
        store.rotationAxisX[i] = 0.0f;
        store.rotationAxisY[i] = 1.0f;
        store.rotationAxisZ[i] = 0.0f;
    }
    return system;
}

void BM_ParticleMeshWriter(benchmark::State& state)
{
    QuadBenchWorld world(static_cast<int>(kQuadBenchParticles / kMeshBenchParticles), 1);
    ParticleSystem& system = MeshBenchSystem(world);
    const MeshBenchBox box;
    auto* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
    mesh->SetVertices(box.positions.data(), static_cast<uint32_t>(box.positions.size()));
    mesh->SetNormals(box.normals.data(), static_cast<uint32_t>(box.normals.size()));
    mesh->SetIndices16(box.indices.data(), static_cast<uint32_t>(box.indices.size()), 0, kPrimitiveTriangles, false);
    ParticleGeometryJobData record;
    record.settings.renderMode = kParticleRenderMesh;
    record.settings.layoutMask = kParticleStreamPosition | kParticleStreamNormal | kParticleStreamColor;
    record.settings.vertexStride = kMeshBenchStride;
    record.shared = system.AcquireShared();
    ParticleMeshBatches& batches = record.meshBatches;
    batches.meshCount = 1;
    batches.batchCount = 1;
    batches.batchEndParticle[0] = static_cast<int32_t>(kMeshBenchParticles);
    batches.batchEndVertex[0] = static_cast<int32_t>(kMeshBenchParticles * box.positions.size());
    batches.batchEndIndex[0] = static_cast<int32_t>(kMeshBenchParticles * box.indices.size());
    batches.meshes[0].data = mesh->AcquireSharedMeshData();
    batches.meshes[0].indices = box.indices.data();
    batches.meshes[0].indexCount = static_cast<int32_t>(box.indices.size());
    ParticleRenderBuffers buffers;
    buffers.Allocate(kMeshBenchParticles, false, false, false);
    ParticleSystem::ComputeRenderColorsAndSizes(*record.shared, buffers);
    std::vector<uint8_t> vertices(size_t(batches.batchEndVertex[0]) * kMeshBenchStride);
    std::vector<uint16_t> indices(size_t(batches.batchEndIndex[0]));
    for (auto _ : state)
    {
        ParticleSystemRenderer::WriteMeshParticles(vertices.data(), indices.data(), record, buffers);
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    buffers.Free();
    batches.meshes[0].data->Release();
    ParticleSystem::ReleaseShared(record.shared);
    DestroyAndFreeObject(mesh);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMeshBenchParticles));
}
BENCHMARK(BM_ParticleMeshWriter)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What a user would write: per particle a matrix from its position, its turn about its axis and its size, then
// every box vertex transformed by it, its normal rotated, the colour, and the indices moved past the copies before.
void BM_ParticleMeshPlainLoop(benchmark::State& state)
{
    QuadBenchWorld world(static_cast<int>(kQuadBenchParticles / kMeshBenchParticles), 1);
    const ParticleStore& store = MeshBenchSystem(world).GetStore();
    const MeshBenchBox box;
    const size_t meshVertices = box.positions.size();
    std::vector<uint8_t> vertices(kMeshBenchParticles * meshVertices * kMeshBenchStride);
    std::vector<uint16_t> indices(kMeshBenchParticles * box.indices.size());
    for (auto _ : state)
    {
        uint8_t* out = vertices.data();
        uint16_t* indexOut = indices.data();
        for (size_t i = 0; i < kMeshBenchParticles; ++i)
        {
            const Vector3f axis(store.rotationAxisX[i], store.rotationAxisY[i], store.rotationAxisZ[i]);
            const float half = 0.5f * store.rotationZ[i];
            const float sine = std::sin(half);
            Matrix4x4f matrix;
            matrix.SetTRS(Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]),
                          Quaternionf(axis.x * sine, axis.y * sine, axis.z * sine, std::cos(half)),
                          Vector3f(store.sizeX[i], store.sizeX[i], store.sizeX[i]));
            Matrix4x4f turn;
            turn.SetTR(Vector3f::zero, Quaternionf(axis.x * sine, axis.y * sine, axis.z * sine, std::cos(half)));
            const Matrix3x3f rotation(turn);
            const uint32_t color = store.color[i];
            for (size_t v = 0; v < meshVertices; ++v)
            {
                const Vector3f position = matrix.MultiplyPoint3(box.positions[v]);
                const Vector3f normal = rotation.MultiplyVector3(box.normals[v]);
                std::memcpy(out, &position, 12);
                std::memcpy(out + 12, &normal, 12);
                std::memcpy(out + 24, &color, 4);
                out += kMeshBenchStride;
            }
            const auto base = static_cast<uint16_t>(i * meshVertices);
            for (const uint16_t index : box.indices)
                *indexOut++ = static_cast<uint16_t>(index + base);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kMeshBenchParticles));
}
BENCHMARK(BM_ParticleMeshPlainLoop)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
