/*
 * Compares calling Update on 10,000 managed behaviours through the scripting invocation path with
 * the same addition behind a C++ virtual call. A managed class is registered with the script
 * runtime, its Update is resolved once through the script cache, and the timed loop builds and
 * runs one invocation per object. The setup goes in order: types and runtime first, then the
 * loaded image and the message handler, then the cache and the instances; teardown releases the
 * cache first.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace invocationbench
{
constexpr const char* kAssembly = "InvocationBench.dll";
constexpr int kBehaviourCount = 10000;

class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class EngineNovaBehaviour : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(EngineNovaBehaviour)
};
// A game behaviour whose Update does a little work.
class Mover : public EngineNovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(Mover)
public:
    float position = 0;
    void Update() { position += 0.5f; }
};

SCRIPTRT_CLASS(EngineObject, kAssembly, "VantoEngine", "Object", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(EngineNovaBehaviour, kAssembly, "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(Mover, kAssembly, "Game", "Mover", EngineNovaBehaviour)
{
    // Registration by name is what lets the runtime find Update; a C++ method left out here would
    // stay unknown to it.
    c.AddMethod<&Mover::Update>("Update");
}

// The reference: the same work behind an ordinary C++ virtual call, objects on the system heap.
struct NativeBehaviour
{
    virtual ~NativeBehaviour() = default;
    virtual void Update() = 0;
};
struct NativeMover final : NativeBehaviour
{
    float position = 0;
    void Update() override { position += 0.5f; }
};

// 10,000 behaviours of one class and the cached Update of their class.
struct InvocationBench
{
    InvocationBench()
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        ScriptingImage* image = scriptrt::OpenAssembly(kAssembly);
        SetLoadedScriptingImages(&image, 1);
        GetMessageHandler().Initialize(GetTypeRegistry(), &TypeOf::Object);
        GetMessageHandler().ResolveCallbacks();
        cache = GetOrCreateNovaScriptCache(Mover::StaticClass(), nullptr, 0);
        behaviours = scriptrt::NewArray<scriptrt::ManagedObject*>(kBehaviourCount); // reachable while it runs
        for (int i = 0; i < kBehaviourCount; ++i)
            (*behaviours)[static_cast<size_t>(i)] = scriptrt::ObjectNew(Mover::StaticClass());
    }
    ~InvocationBench()
    {
        NovaScriptCache::Release(cache);
        GetMessageHandler().Cleanup();
        ClearLoadedScriptingAssemblies();
    }

    NovaScriptCache* cache = nullptr;
    scriptrt::TypedArray<scriptrt::ManagedObject*>* behaviours = nullptr;
};

void BM_InvokeCachedUpdateOn10000Behaviours(benchmark::State& state)
{
    InvocationBench bench;
    // Looked up once outside the loop, so the time covers building and running the invocation, not
    // finding the method.
    const ScriptingMethod update = bench.cache->GetMethod(kScriptSlotUpdate);
    for (auto _ : state)
    {
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            ScriptingInvocation invocation =
                ScriptingInvocation::ScriptingInvocationWithTarget((*bench.behaviours)[static_cast<size_t>(i)], update);
            // Ids run from 1 to 10,000, so none is 0.
            invocation.instanceID = i + 1;
            ScriptingObject* exception = nullptr;
            benchmark::DoNotOptimize(invocation.Invoke(&exception));
        }
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_InvokeCachedUpdateOn10000Behaviours);

void BM_DirectVirtualUpdateOn10000Objects(benchmark::State& state)
{
    std::vector<NativeBehaviour*> objects;
    for (int i = 0; i < kBehaviourCount; ++i)
        objects.push_back(new (std::malloc(sizeof(NativeMover))) NativeMover());
    for (auto _ : state)
    {
        for (NativeBehaviour* object : objects)
        {
            // Hides the object's type from the compiler, which could otherwise call the final
            // Update directly and skip the virtual dispatch.
            benchmark::DoNotOptimize(object);
            object->Update();
        }
        // Makes the compiler treat the position writes as needed, so it cannot merge the additions
        // of several rounds.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
    for (NativeBehaviour* object : objects)
    {
        // Placement new into malloc memory is undone in two steps: the virtual destructor, then
        // free. The base is at the start of NativeMover, so this pointer is the one malloc
        // returned.
        object->~NativeBehaviour();
        std::free(object);
    }
}
BENCHMARK(BM_DirectVirtualUpdateOn10000Objects);
} // namespace invocationbench
