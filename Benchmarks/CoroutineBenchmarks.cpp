// One frame of 10,000 scripted behaviours, each running one coroutine that yields null every frame:
// the continuation pass of the delayed-call manager resuming every enumerator through the managed
// runtime. Beside it, the reference: a plain loop calling 10,000 std::function callbacks per frame.
// Counters: frames per second, and bytes allocated per frame by the engine's allocators and by the
// managed collector (cumulative allocation counts, so freed memory is counted too).
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include <gc/gc.h>

#include "Benchmarks/EngineBytes.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kCoroutineCount = 10000;
constexpr const char* kBenchAssembly = "CoroutineBenchmarks.dll";

// Root of a small managed hierarchy that takes the engine's class names but lives in this
// benchmark's own assembly. Its pointer field is registered below under the name "m_CachedPtr".
class BenchEngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BenchEngineObject)
public:
    void* cachedPtr = nullptr;
};
class BenchNovaBehaviour : public BenchEngineObject
{
    SCRIPTRT_MANAGED_CLASS(BenchNovaBehaviour)
};
class BenchSpinner : public BenchNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BenchSpinner)
};
SCRIPTRT_CLASS(BenchEngineObject, kBenchAssembly, "VantoEngine", "Object", scriptrt::ManagedObject)
{
    c.AddField("m_CachedPtr", &BenchEngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(BenchNovaBehaviour, kBenchAssembly, "VantoEngine", "NovaBehaviour", BenchEngineObject) {}
// The engine assembly's stepping entry, as the scripting API writes it.
class BenchSetupCoroutine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(BenchSetupCoroutine)
public:
    // Advances the enumerator one step and reports through result, the address of a single byte: 1
    // while it has yielded again, 0 once it has finished. The cast is unchecked, so the object
    // passed must be a CoroutineEnumerator.
    static void InvokeMoveNext(scriptrt::ManagedObject* enumerator, scriptrt::IntPtr result)
    {
        if (result.value == 0)
            scriptrt::RaiseCoreException("ArgumentException", "Value cannot be null.");
        *reinterpret_cast<uint8_t*>(result.value) =
            static_cast<scriptrt::CoroutineEnumerator*>(enumerator)->MoveNext() ? 1 : 0;
    }
};
SCRIPTRT_CLASS(BenchSpinner, kBenchAssembly, "Game", "Spinner", BenchNovaBehaviour) {}
SCRIPTRT_CLASS(BenchSetupCoroutine, kBenchAssembly, "VantoEngine", "SetupCoroutine", scriptrt::ManagedObject)
{
    c.AddMethod<&BenchSetupCoroutine::InvokeMoveNext>("InvokeMoveNext");
}

// Stands in for console printing while the class table is built, so the names it fails to find are
// not written out by this function.
bool IgnoreConsole(int, const char*, va_list)
{
    return false;
}

// Resumptions of all coroutines together. It is not reset between runs, so the benchmark compares
// differences rather than totals.
int64_t s_Steps = 0;
// Never finishes: each resumption adds one step and yields null again, so the work inside the
// coroutine is close to nothing and the cost measured is that of resuming it.
scriptrt::Enumerator Spin()
{
    for (;;)
    {
        ++s_Steps;
        co_yield nullptr;
    }
}

// A hand-driven clock. Time moves only when the frame lambda adds to it, so delta times do not
// depend on how fast the machine runs.
double s_BenchNow = 0.0;
double BenchNow()
{
    return s_BenchNow;
}

// Turns the totals for the whole run into per-frame averages. Items are callbacks, so 100
// iterations count as 1,000,000 items.
void ReportPerFrame(benchmark::State& state, uint64_t engineBytes, uint64_t managedBytes)
{
    const double frames = static_cast<double>(state.iterations());
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["engine_bytes_per_frame"] = static_cast<double>(engineBytes) / frames;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(managedBytes) / frames;
    state.SetItemsProcessed(state.iterations() * kCoroutineCount);
}

void BM_CoroutinesYieldNullEveryFrame(benchmark::State& state)
{
    EnsureGameObjectClassesInitialized();
    scriptrt::Initialize();
    ScriptingImage* image = scriptrt::OpenAssembly(kBenchAssembly);
    SetLoadedScriptingImages(&image, 1);
    {
        // Not the engine assembly: the table misses its other names. Argument 1 steps through
        // "SetupCoroutine.InvokeMoveNext", 0 calls the enumerator's MoveNext directly.
        const ConsolePrintOverride previous = SetConsolePrintOverride(&IgnoreConsole);
        // Dropping the existing table makes the next Get build one against the images just loaded.
        // The method entry is then set by hand, and an empty ScriptingMethod selects the direct
        // path.
        CommonScriptingClasses::Destroy();
        GetCommonScriptingClasses()->setupCoroutineInvokeMoveNext =
            state.range(0) != 0 ? ScriptingClassGetMethodByName(BenchSetupCoroutine::StaticClass(), "InvokeMoveNext", 2)
                                : ScriptingMethod{};
        SetConsolePrintOverride(previous);
    }
    // The clock gets its value and is installed before the TimeManager exists, so the manager
    // never reads real time.
    s_BenchNow = 1.0;
    SetTimeSinceStartupSource(&BenchNow);
    auto* time = VANTO_NEW(TimeManager, kMemManager)(kMemManager);
    auto* calls = VANTO_NEW(DelayedCallManager, kMemManager)(kMemManager);
    time->ResetTime(true);
    // Both managers are registered before any behaviour is created, so they are in place when the
    // coroutines start.
    SetManagerByIndex(ManagerContext::kTimeManager, time);
    SetManagerByIndex(ManagerContext::kDelayedCallManager, calls);

    std::vector<GameObject*> holders;
    holders.reserve(kCoroutineCount);
    for (int i = 0; i < kCoroutineCount; ++i)
    {
        GameObject& holder = CreateGameObjectWithHideFlags("Spinner", true, 0, {"Transform"});
        auto* behaviour = static_cast<NovaBehaviour*>(AddComponentInternal(holder, 114));
        // The script class has to be set before the coroutine starts on the behaviour.
        behaviour->SetScriptClass(BenchSpinner::StaticClass());
        behaviour->StartCoroutineFromEnumerator(Spin());
        holders.push_back(&holder);
    }
    // One frame: move the clock by a sixtieth of a second, let the TimeManager take it in, then
    // run the delayed calls that resume the coroutines. The calls go last so that they see the new
    // frame's time.
    auto frame = [&]
    {
        s_BenchNow += 1.0 / 60.0;
        time->Update();
        calls->Update(kRunDynamicFrameRate);
    };
    frame(); // every coroutine has run its first resumption once
    // All three counters are read after the warm-up frame, so creating objects and starting
    // coroutines does not count towards the per-frame figures.
    const int64_t stepsBefore = s_Steps;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        frame();
    // Read straight after the loop, before the check and the report can allocate anything
    // themselves.
    const uint64_t engineBytes = EngineBytesAllocated() - engineBefore;
    const uint64_t managedBytes = GC_get_total_bytes() - managedBefore;
    // Each coroutine must step exactly once per frame: 100 frames need 1,000,000 steps. Any other
    // total means the timing does not describe the intended work.
    if (s_Steps - stepsBefore != state.iterations() * kCoroutineCount)
        state.SkipWithError("a coroutine missed a frame");
    ReportPerFrame(state, engineBytes, managedBytes);

    // The objects go first, while the managers they may still refer to are registered. The
    // remaining calls are then cleared, and the managers are taken out of the table before being
    // deleted, so the table never holds a dangling pointer.
    for (GameObject* holder : holders)
        DestroyGameObjectHierarchy(*holder);
    calls->ClearAll();
    SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
    SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
    VantoDelete(calls, kMemManager);
    VantoDelete(time, kMemManager);
    // Removes the pointer to the fake clock, so later benchmarks in the same process do not run on
    // frozen time.
    SetTimeSinceStartupSource(nullptr);
    CommonScriptingClasses::Destroy();
    UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
    ClearLoadedScriptingAssemblies();
}
BENCHMARK(BM_CoroutinesYieldNullEveryFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Reference: what a game would otherwise write, one callback per object called every frame.
void BM_StdFunctionCallbacksReference(benchmark::State& state)
{
    // Sized once and declared before the callbacks, because every lambda keeps a reference to this
    // vector and writes to its own element.
    std::vector<int64_t> counters(kCoroutineCount, 0);
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(kCoroutineCount);
    for (int i = 0; i < kCoroutineCount; ++i)
        callbacks.emplace_back([&counters, i] { ++counters[static_cast<size_t>(i)]; });
    const uint64_t engineBefore = EngineBytesAllocated();
    for (auto _ : state)
    {
        for (const std::function<void()>& callback : callbacks)
            callback();
        benchmark::ClobberMemory();
    }
    // The loop uses no managed objects, so the managed figure is given as 0 instead of being
    // measured.
    ReportPerFrame(state, EngineBytesAllocated() - engineBefore, 0);
}
BENCHMARK(BM_StdFunctionCallbacksReference)->Unit(benchmark::kMillisecond);
} // namespace
