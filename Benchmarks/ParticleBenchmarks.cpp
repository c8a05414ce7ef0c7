// One frame of particle updates: 10,000 particles aged and moved under gravity by the particle
// systems' update jobs (one system, or eight systems sharing the particles, which at this count share
// one job; 1 and N workers, and none: the systems updated on the main thread), against a plain single-threaded
// structure-of-arrays loop doing the same integration. One iteration is one frame of 1/30 s; each case runs 600 frames.
// Also a curve setting evaluated per particle through its polynomial form against key evaluation, and the same frame
// with every over-lifetime and by-speed module enabled (velocity, limit, inherit, force, rotation in the update;
// colour and size on the render copies) against the core update with the plain render copies.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/ProcessorCount.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleGeometryJob.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRegistry.h"
#include "Runtime/Particles/TestData/ParticleCurveTestSupport.h"

namespace
{
constexpr size_t kBenchParticles = 10000;
constexpr int kBenchFrames = 600;
constexpr float kBenchFrame = 1.0f / 30.0f;
constexpr float kBenchGravity = -9.81f;

class ParticleBenchPhysics final : public IPhysics
{
public:
    Vector3f GetGravity() override { return Vector3f(0.0f, kBenchGravity, 0.0f); }
};

// Systems on game objects, filled with particles that outlive the run, and a job queue of the given
// size for the run.
class ParticleBenchWorld
{
public:
    ParticleBenchWorld(int systemCount, int workers, bool lifetimeModules = false)
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        m_OwnsClass = GetParticleSystemRegistry() == nullptr;
        if (m_OwnsClass)
            ParticleSystem::InitializeClass();
        m_PreviousPhysics = GetIPhysics();
        SetIPhysics(&m_Physics);
        m_HadQueue = HasJobQueue();
        if (m_HadQueue)
            DestroyJobSystem();
        if (workers > 0)
            CreateWorkerJobQueue("Particle Bench Jobs", "Particle Bench Worker", workers);
        const size_t perSystem = kBenchParticles / static_cast<size_t>(systemCount);
        for (int s = 0; s < systemCount; ++s)
        {
            GameObject& gameObject = CreateGameObject("Particles", {"Transform"});
            m_Objects.push_back(&gameObject);
            EngineString error;
            auto* system = static_cast<ParticleSystem*>(
                AddComponentInternal(gameObject, TypeOf::ParticleSystem.persistentTypeID, &error));
            system->GetInitialModule().maxNumParticles = static_cast<int32_t>(kBenchParticles);
            system->GetInitialModule().gravityModifier.SetConstant(1.0f);
            system->GetSettings().lengthInSec = 1000.0f;
            if (lifetimeModules)
                EnableLifetimeModules(*system);
            Fill(*system, perSystem);
            m_Systems.push_back(system);
        }
    }

    ~ParticleBenchWorld()
    {
        ParticleSystem::SyncJobs(true);
        for (GameObject* gameObject : m_Objects)
            DestroyGameObjectHierarchy(*gameObject);
        if (HasJobQueue())
            DestroyJobSystem();
        if (m_HadQueue)
            CreateJobSystem();
        SetIPhysics(m_PreviousPhysics);
        if (m_OwnsClass)
            ParticleSystem::CleanupClass();
    }

    static void Frame()
    {
        ParticleSystem::BeginUpdate(kBenchFrame);
        ParticleSystem::EndUpdateAll();
    }

    // The render copies of colours and sizes every system's geometry job makes for one camera.
    void RenderCopies()
    {
        for (ParticleSystem* system : m_Systems)
        {
            ParticleSharedData* shared = system->AcquireShared();
            ParticleRenderBuffers buffers;
            buffers.Allocate(shared->store.GetCount(), false, shared->store.hasSize3D, false);
            ParticleSystem::ComputeRenderColorsAndSizes(*shared, buffers);
            benchmark::DoNotOptimize(buffers.colors);
            buffers.Free();
            ParticleSystem::ReleaseShared(shared);
        }
    }

private:
    static void SetCurve(MinMaxCurve& curve, float from, float to)
    {
        curve.minMaxState = kMinMaxCurveCurve;
        curve.scalar = 1.0f;
        curve.maxCurve = particletests::Line(from, to);
        curve.PrepareCurves();
    }

    // Curves where a module has them, so the kernels take their polynomial paths.
    static void EnableLifetimeModules(ParticleSystem& system)
    {
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.enabled = true;
        SetCurve(velocity.x, 0.0f, 2.0f);
        ClampVelocityModule& limit = system.GetClampVelocityModule();
        limit.enabled = true;
        limit.magnitude.SetConstant(20.0f);
        limit.dampen = 0.5f;
        InheritVelocityModule& inherit = system.GetInheritVelocityModule();
        inherit.enabled = true;
        inherit.mode = InheritVelocityModule::kModeCurrent;
        SetCurve(inherit.curve, 1.0f, 0.0f);
        ForceModule& force = system.GetForceModule();
        force.enabled = true;
        SetCurve(force.x, 0.0f, 1.0f);
        SetCurve(force.y, 1.0f, 0.0f);
        SetCurve(force.z, 0.0f, 0.5f);
        system.GetRotationModule().enabled = true;
        RotationBySpeedModule& rotationBySpeed = system.GetRotationBySpeedModule();
        rotationBySpeed.enabled = true;
        rotationBySpeed.range = Vector2f{0.0f, 10.0f};
        SetCurve(rotationBySpeed.curve, 0.0f, 1.0f);
        ColorModule& color = system.GetColorModule();
        color.enabled = true;
        const GradientColorKey keys[3] = {
            {1.0f, 1.0f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.5f, 0.0f, 1.0f, 0.5f}, {0.2f, 0.2f, 0.2f, 1.0f, 1.0f}};
        color.gradient.maxGradient.SetColorKeys(keys, 3);
        ColorBySpeedModule& colorBySpeed = system.GetColorBySpeedModule();
        colorBySpeed.enabled = true;
        colorBySpeed.range = Vector2f{0.0f, 10.0f};
        SizeModule& size = system.GetSizeModule();
        size.enabled = true;
        SetCurve(size.curve, 1.0f, 0.0f);
        SizeBySpeedModule& sizeBySpeed = system.GetSizeBySpeedModule();
        sizeBySpeed.enabled = true;
        sizeBySpeed.range = Vector2f{0.0f, 10.0f};
        SetCurve(sizeBySpeed.curve, 0.5f, 1.5f);
        system.EnsureArrays();
    }

    static void Fill(ParticleSystem& system, size_t count)
    {
        size_t request = count;
        size_t oldCount = 0;
        const size_t first = system.ReserveParticles(request, oldCount);
        ParticleStore& store = system.GetStore();
        for (size_t i = first; i < first + request; ++i)
        {
            store.positionX[i] = static_cast<float>(i % 100);
            store.positionY[i] = 0.0f;
            store.positionZ[i] = static_cast<float>(i / 100);
            store.velocityX[i] = 1.0f;
            store.velocityY[i] = 5.0f;
            store.velocityZ[i] = 0.0f;
            store.animatedVelocityX[i] = store.animatedVelocityY[i] = store.animatedVelocityZ[i] = 0.0f;
            store.rotationZ[i] = 0.0f;
            store.sizeX[i] = 1.0f;
            store.color[i] = 0xFFFFFFFFu;
            store.randomSeed[i] = static_cast<uint32_t>(i);
            store.age[i] = 0.0f;
            store.lifetimeRate[i] = 1.0f / 1000.0f;
        }
        ParticleSystem::CompactEmitted(store, first, oldCount, request);
    }

    ParticleBenchPhysics m_Physics;
    IPhysics* m_PreviousPhysics = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<ParticleSystem*> m_Systems;
    bool m_HadQueue = false;
    bool m_OwnsClass = true;
};

int BenchWorkers(int64_t argument)
{
    return argument == 0 ? std::max(1, GetProcessorCountAlias() - 1) : static_cast<int>(argument);
}

// Arguments: systems, workers (0: one fewer than the processors; −1: no job queue, every system
// updated on the main thread).
void BM_ParticleSystemsFrame(benchmark::State& state)
{
    ParticleBenchWorld world(static_cast<int>(state.range(0)), BenchWorkers(state.range(1)));
    for (auto _ : state)
        ParticleBenchWorld::Frame();
    state.counters["workers"] = BenchWorkers(state.range(1));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBenchParticles));
}
BENCHMARK(BM_ParticleSystemsFrame)
    ->ArgNames({"systems", "workers"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({1, -1})
    ->Args({8, -1})
    ->Iterations(kBenchFrames)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// One frame and its render copies: arguments lifetime modules (0 or 1) and workers (as above). With 0 it is the core
// update alone, the same particles and the plain copies of colours and sizes.
void BM_ParticleLifetimeModulesFrame(benchmark::State& state)
{
    ParticleBenchWorld world(1, BenchWorkers(state.range(1)), state.range(0) != 0);
    for (auto _ : state)
    {
        ParticleBenchWorld::Frame();
        world.RenderCopies();
    }
    state.counters["workers"] = BenchWorkers(state.range(1));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBenchParticles));
}
BENCHMARK(BM_ParticleLifetimeModulesFrame)
    ->ArgNames({"modules", "workers"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Iterations(kBenchFrames)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The same integration a user would write over plain arrays: gravity into the velocity, age, move,
// and drop the particles past their life.
struct ParticleBenchArrays
{
    std::vector<float> px, py, pz, vx, vy, vz, age, rate;
};

void BM_ParticlePlainLoopFrame(benchmark::State& state)
{
    ParticleBenchArrays arrays;
    for (auto* array :
         {&arrays.px, &arrays.py, &arrays.pz, &arrays.vx, &arrays.vy, &arrays.vz, &arrays.age, &arrays.rate})
        array->resize(kBenchParticles);
    for (size_t i = 0; i < kBenchParticles; ++i)
    {
        arrays.px[i] = static_cast<float>(i % 100);
        arrays.pz[i] = static_cast<float>(i / 100);
        arrays.vx[i] = 1.0f;
        arrays.vy[i] = 5.0f;
        arrays.rate[i] = 1.0f / 1000.0f;
    }
    for (auto _ : state)
    {
        const float d = kBenchFrame;
        const float g = kBenchGravity * d;
        size_t count = arrays.px.size();
        for (size_t i = 0; i < count; ++i)
        {
            arrays.vy[i] += g;
            arrays.age[i] = std::min(arrays.age[i] + 100.0f * d * arrays.rate[i], 100.00001f);
            arrays.px[i] += arrays.vx[i] * d;
            arrays.py[i] += arrays.vy[i] * d;
            arrays.pz[i] += arrays.vz[i] * d;
        }
        for (size_t i = 0; i < count;)
        {
            if (arrays.age[i] > 100.0f)
            {
                --count;
                for (auto* array : {&arrays.px, &arrays.py, &arrays.pz, &arrays.vx, &arrays.vy, &arrays.vz, &arrays.age,
                                    &arrays.rate})
                    (*array)[i] = (*array)[count];
            }
            else
                ++i;
        }
        for (auto* array :
             {&arrays.px, &arrays.py, &arrays.pz, &arrays.vx, &arrays.vy, &arrays.vz, &arrays.age, &arrays.rate})
            array->resize(count);
        benchmark::DoNotOptimize(arrays.py.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBenchParticles));
}
BENCHMARK(BM_ParticlePlainLoopFrame)->Iterations(kBenchFrames)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A three-key curve setting evaluated at 10,000 particle ages: through its polynomial form, against the
// curve's own key evaluation times the scalar.
MinMaxCurve MakeBenchCurve()
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveCurve;
    curve.scalar = 2.0f;
    curve.maxCurve = AnimationCurve();
    curve.maxCurve.AddKey(Keyframe(0.0f, 0.0f, 0.0f, 3.0f));
    curve.maxCurve.AddKey(Keyframe(0.4f, 1.0f, 0.0f, 0.0f));
    curve.maxCurve.AddKey(Keyframe(1.0f, 0.2f, -1.0f, 0.0f));
    curve.PrepareCurves();
    return curve;
}

std::vector<float> MakeBenchAges()
{
    std::vector<float> ages(kBenchParticles);
    for (size_t i = 0; i < ages.size(); ++i)
        ages[i] = static_cast<float>((i * 7919) % kBenchParticles) / static_cast<float>(kBenchParticles);
    return ages;
}

// Evaluates the curve at every age per iteration with the given evaluation.
template <class Evaluate> void RunParticleCurveBench(benchmark::State& state, Evaluate evaluate)
{
    const MinMaxCurve curve = MakeBenchCurve();
    const std::vector<float> ages = MakeBenchAges();
    std::vector<float> out(ages.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < ages.size(); ++i)
            out[i] = evaluate(curve, ages[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ages.size()));
}

void BM_ParticleCurvePolynomial(benchmark::State& state)
{
    RunParticleCurveBench(state, [](const MinMaxCurve& curve, float t) { return curve.Evaluate(t, 0.0f); });
}
BENCHMARK(BM_ParticleCurvePolynomial)->Unit(benchmark::kMicrosecond);

void BM_ParticleCurveKeys(benchmark::State& state)
{
    RunParticleCurveBench(state,
                          [](const MinMaxCurve& curve, float t) { return curve.maxCurve.Evaluate(t) * curve.scalar; });
}
BENCHMARK(BM_ParticleCurveKeys)->Unit(benchmark::kMicrosecond);

// A five-key setting has no polynomial form, so MinMaxCurve::Evaluate searches its keys; the ages ascend, as those
// of particles emitted in order do. A cache kept across the loop finds the segment again; one per call does not.
void BM_ParticleCurveUnpreparedKeys(benchmark::State& state)
{
    MinMaxCurve curve = MakeBenchCurve();
    curve.maxCurve.AddKey(Keyframe(0.6f, 0.7f, 0.0f, 0.0f));
    curve.maxCurve.AddKey(Keyframe(0.8f, 0.4f, 0.0f, 0.0f));
    curve.PrepareCurves();
    std::vector<float> ages = MakeBenchAges();
    std::sort(ages.begin(), ages.end());
    std::vector<float> out(ages.size());
    const bool loopCache = state.range(0) != 0;
    for (auto _ : state)
    {
        MinMaxCurve::EvaluationCache cache;
        for (size_t i = 0; i < ages.size(); ++i)
            out[i] = loopCache ? curve.Evaluate(ages[i], 0.0f, cache) : curve.Evaluate(ages[i], 0.0f);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ages.size()));
}
BENCHMARK(BM_ParticleCurveUnpreparedKeys)->ArgName("loopCache")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
