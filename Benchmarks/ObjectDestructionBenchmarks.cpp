#include <benchmark/benchmark.h>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

// Destroying a hierarchy of 10,000 objects (5,000 game objects with their transforms: a root, 99
// children and 4,900 grandchildren). The time is the main thread's; the "UntilFreed" case also
// waits for the delete thread. The reference is the straightforward path: every object destroyed
// and freed in place on the main thread, taking the registry lock once per object.
namespace
{
constexpr int kGameObjects = 5000;
constexpr int kChildren = 99;
constexpr int kObjects = kGameObjects * 2;

GameObject& BuildHierarchy()
{
    EnsureGameObjectClassesInitialized();
    if (TransformChangeDispatch::Get() == nullptr)
        TransformChangeDispatch::InitializeClass();
    GameObject& root = CreateGameObject("Root", {"Transform"});
    dynamic_array<Transform*> children(kMemTempAlloc);
    for (int i = 0; i < kChildren; ++i)
    {
        GameObject& child = CreateGameObject("Child", {"Transform"});
        static_cast<void>(child.QueryTransform()->SetParent(root.QueryTransform()));
        children.push_back(child.QueryTransform());
    }
    for (int i = 0; i < kGameObjects - 1 - kChildren; ++i)
    {
        GameObject& leaf = CreateGameObject("Leaf", {"Transform"});
        static_cast<void>(leaf.QueryTransform()->SetParent(children[i % kChildren]));
    }
    return root;
}

void CollectChildrenFirst(GameObject& gameObject, dynamic_array<GameObject*>& result)
{
    for (Transform* child : gameObject.QueryTransform()->GetChildren())
        CollectChildrenFirst(*child->GetGameObjectPtr(), result);
    result.push_back(&gameObject);
}

// The same marking and unlinking as the engine's path, then one destroy-and-free per object.
void DestroyInPlacePerObject(GameObject& root)
{
    root.Deactivate(kWillDestroyGameObjectDeactivate);
    dynamic_array<GameObject*> order(kMemTempAlloc);
    CollectChildrenFirst(root, order);
    for (size_t i = order.size(); i-- > 0;)
        order[i]->WillDestroyGameObject();
    root.QueryTransform()->RemoveFromParent();
    for (GameObject* each : order)
    {
        for (size_t j = 0; j < each->GetComponentCount(); ++j)
            DestroyAndFreeObject(each->GetComponentContainer()[j].component);
        DestroyAndFreeObject(each);
    }
}

// Runs with the delete thread when `useThread`, else with the deletion done in CommitBatchDelete.
class DeleteThreadScope
{
public:
    explicit DeleteThreadScope(bool useThread) : m_WasRunning(IsBatchDeleteThreadRunning())
    {
        if (useThread && !m_WasRunning)
            StartBatchDeleteThread();
        if (!useThread && m_WasRunning)
            StopBatchDeleteThread();
    }
    ~DeleteThreadScope()
    {
        if (IsBatchDeleteThreadRunning() && !m_WasRunning)
            StopBatchDeleteThread();
        if (!IsBatchDeleteThreadRunning() && m_WasRunning)
            StartBatchDeleteThread();
    }

private:
    bool m_WasRunning;
};

void WaitUntilFreed(uint64_t expected)
{
    while (GetBatchDeleteCounters().objectsFreed < expected)
        SpinPause();
}

template <bool UseThread, bool WaitForThread> void DestroyHierarchyBatched(benchmark::State& state)
{
    DeleteThreadScope scope(UseThread);
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = BuildHierarchy();
        // The thread has finished the previous hierarchy: each iteration starts with it idle.
        const uint64_t freedBefore = GetBatchDeleteCounters().objectsCommitted;
        WaitUntilFreed(freedBefore);
        state.ResumeTiming();
        DestroyGameObjectHierarchy(root);
        if (WaitForThread)
            WaitUntilFreed(freedBefore + kObjects);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

void DestroyHierarchyInPlacePerObject(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        GameObject& root = BuildHierarchy();
        state.ResumeTiming();
        DestroyInPlacePerObject(root);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK_TEMPLATE(DestroyHierarchyBatched, true, false)
    ->Name("DestroyHierarchy/DeleteThread/MainThreadTime")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(DestroyHierarchyBatched, true, true)
    ->Name("DestroyHierarchy/DeleteThread/UntilFreed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(DestroyHierarchyBatched, false, false)
    ->Name("DestroyHierarchy/BatchedInPlace")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DestroyHierarchyInPlacePerObject)
    ->Name("DestroyHierarchy/Reference/PerObjectInPlace")
    ->Unit(benchmark::kMicrosecond);
} // namespace
