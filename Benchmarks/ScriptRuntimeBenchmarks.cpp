/*
 * Measures basic costs of the script runtime beside their plain counterparts: invoking a cached
 * method against a direct virtual call, a managed allocation against a raw collector one, and a
 * wrapper lookup by handle against reading a pointer. A last benchmark times a full collection
 * over a large live heap. Two small managed classes registered here supply the objects. Each
 * benchmark calls Initialize itself, so it can be run alone through a filter.
 */
#include <benchmark/benchmark.h>

#include <gc/gc.h>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace benchgame
{
class Counter : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Counter)
public:
    int32_t value = 0;
    virtual int32_t Value() { return value; }
    virtual void Tick() { ++value; }
};

// One reference and 8 bytes of payload: small enough to allocate by the million, with next letting
// the collector walk from one object to another.
class Small : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Small)
public:
    Small* next = nullptr;
    int64_t payload = 0;
};
} // namespace benchgame

using benchgame::Counter;
using benchgame::Small;

SCRIPTRT_CLASS(Counter, "Bench.dll", "Bench", "Counter", scriptrt::ManagedObject)
{
    c.AddField("value", &Counter::value);
    c.AddMethod<&Counter::Value>("Value", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Counter::Tick>("Tick", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}

SCRIPTRT_CLASS(Small, "Bench.dll", "Bench", "Small", scriptrt::ManagedObject)
{
    c.AddField("next", &Small::next);
    c.AddField("payload", &Small::payload);
}

namespace
{
// Invoke of a cached no-argument instance method, beside the direct C++ virtual call it ends in.
void BM_InvokeCachedMethod(benchmark::State& state)
{
    scriptrt::Initialize();
    auto* counter = static_cast<Counter*>(scriptrt::ObjectNew(Counter::StaticClass()));
    const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(Counter::StaticClass(), "Tick", 0);
    scriptrt::ManagedObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptrt::RuntimeInvoke(method, counter, nullptr, &exception));
    benchmark::DoNotOptimize(counter->value);
}
BENCHMARK(BM_InvokeCachedMethod);

// The same with an int result, which invoke hands back boxed (one small allocation).
void BM_InvokeCachedMethodBoxedResult(benchmark::State& state)
{
    scriptrt::Initialize();
    auto* counter = static_cast<Counter*>(scriptrt::ObjectNew(Counter::StaticClass()));
    const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(Counter::StaticClass(), "Value", 0);
    scriptrt::ManagedObject* exception = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptrt::RuntimeInvoke(method, counter, nullptr, &exception));
}
BENCHMARK(BM_InvokeCachedMethodBoxedResult);

void BM_DirectVirtualCall(benchmark::State& state)
{
    scriptrt::Initialize();
    Counter* counter = static_cast<Counter*>(scriptrt::ObjectNew(Counter::StaticClass()));
    benchmark::DoNotOptimize(counter);
    for (auto _ : state)
    {
        Counter* target = counter;
        // Hiding the pointer in each round makes the compiler load the virtual table again and
        // call through it, as it can no longer know the type.
        benchmark::DoNotOptimize(target);
        target->Tick();
    }
    benchmark::DoNotOptimize(counter->value);
}
BENCHMARK(BM_DirectVirtualCall);

// Managed allocation (class record, C++ construction, class word) beside the raw collector call.
void BM_ManagedAllocation(benchmark::State& state)
{
    scriptrt::Initialize();
    // The results are dropped at once, so collections that the allocations set off are spread over
    // the measured time.
    for (auto _ : state)
        benchmark::DoNotOptimize(scriptrt::ObjectNew(Small::StaticClass()));
}
BENCHMARK(BM_ManagedAllocation);

void BM_RawGCMalloc(benchmark::State& state)
{
    scriptrt::Initialize();
    // Same size as the managed object above; GC_MALLOC hands out cleared memory but sets no class
    // word and runs no constructor.
    for (auto _ : state)
        benchmark::DoNotOptimize(GC_MALLOC(sizeof(Small)));
}
BENCHMARK(BM_RawGCMalloc);

// The wrapper of an engine object that already has one: the engine object keeps a strong handle,
// looked up through the handle table, beside reading a bare cached pointer.
struct NativeObject
{
    scriptrt::ManagedObject* cached = nullptr;
    // 0 until GetOrCreateWrapper has made a wrapper; whoever holds the NativeObject frees the
    // handle.
    uint32_t handle = 0;
};

scriptrt::ManagedObject* GetOrCreateWrapper(NativeObject* native)
{
    if (native == nullptr)
        return nullptr;
    if (scriptrt::ManagedObject* wrapper = scriptrt::GCHandleGetTarget(native->handle))
        return wrapper;
    scriptrt::ManagedObject* wrapper = scriptrt::ObjectNew(Counter::StaticClass());
    native->handle = scriptrt::GCHandleNew(wrapper);
    return wrapper;
}

void BM_WrapperLookupExisting(benchmark::State& state)
{
    scriptrt::Initialize();
    NativeObject native;
    // Creates the wrapper ahead, so the loop meets just the path that finds it.
    GetOrCreateWrapper(&native);
    NativeObject* target = &native;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(target);
        benchmark::DoNotOptimize(GetOrCreateWrapper(target));
    }
    scriptrt::GCHandleFree(native.handle);
}
BENCHMARK(BM_WrapperLookupExisting);

void BM_CachedPointerRead(benchmark::State& state)
{
    scriptrt::Initialize();
    NativeObject native;
    native.cached = scriptrt::ObjectNew(Counter::StaticClass());
    NativeObject* target = &native;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(target);
        benchmark::DoNotOptimize(target->cached);
    }
}
BENCHMARK(BM_CachedPointerRead);

// A full collection with 1 M small objects alive (a linked chain held through one handle).
void BM_CollectionPause1MLive(benchmark::State& state)
{
    scriptrt::Initialize();
    Small* head = nullptr;
    for (int i = 0; i < 1000000; ++i)
    {
        auto* small = static_cast<Small*>(scriptrt::ObjectNew(Small::StaticClass()));
        // Each new object points to the one before, so head alone keeps the whole chain reachable
        // while it grows.
        small->next = head;
        head = small;
    }
    // From here the handle is the root of the chain; freeing it at the end lets the million
    // objects be collected.
    const uint32_t handle = scriptrt::GCHandleNew(head);
    head = nullptr;
    for (auto _ : state)
        GC_gcollect();
    state.counters["heap_MB"] = static_cast<double>(scriptrt::GetHeapSize()) / (1024.0 * 1024.0);
    scriptrt::GCHandleFree(handle);
}
// A fixed count of 20 spares the trial runs by which the library picks one, each of which would
// build the million objects again.
BENCHMARK(BM_CollectionPause1MLive)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
