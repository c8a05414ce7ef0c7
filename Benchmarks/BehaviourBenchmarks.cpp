#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
constexpr int kBehaviourCount = 10000;

// An enabled behaviour with an empty update, registered with the per-frame manager.
class EmptyBehaviour final : public Behaviour
{
public:
    explicit EmptyBehaviour(MemLabelIdentifier label) : Behaviour(label), m_Node(this) {}
    void Update() override { benchmark::ClobberMemory(); }

protected:
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

private:
    BehaviourListNode m_Node;
};

struct Behaviours
{
    Behaviours()
    {
        EnsureAllTypesInitialized();
        if (GetBehaviourManagerPtr() == nullptr)
            Behaviour::InitializeClass();
        for (int i = 0; i < kBehaviourCount; ++i)
        {
            items.push_back(VANTO_NEW(EmptyBehaviour, kMemBaseObject)(kMemBaseObject));
            items.back()->UpdateEnabledState(true);
        }
    }
    ~Behaviours()
    {
        for (EmptyBehaviour* behaviour : items)
            VantoDelete(behaviour, kMemBaseObject);
    }
    std::vector<EmptyBehaviour*> items;
};

// One frame's pass of the per-frame manager over 10,000 enabled behaviours.
void BM_BehaviourManagerPass(benchmark::State& state)
{
    Behaviours behaviours;
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_BehaviourManagerPass);

// Reference: the same virtual calls over a plain vector, with no safety against changes during the pass.
void BM_BehaviourVectorReference(benchmark::State& state)
{
    Behaviours behaviours;
    std::vector<Behaviour*> list(behaviours.items.begin(), behaviours.items.end());
    for (auto _ : state)
    {
        for (Behaviour* behaviour : list)
            behaviour->Update();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_BehaviourVectorReference);

bool CountCall(Object*, void* userData)
{
    ++*static_cast<int64_t*>(userData);
    return true;
}

double s_Now = 0.0;
double Now()
{
    return s_Now;
}

// Schedules a batch of one-shot calls and runs them in the next pass: calls per second.
void BM_DelayedCallThroughput(benchmark::State& state)
{
    EnsureAllTypesInitialized();
    SetTimeSinceStartupSource(&Now);
    TimeManager time(kMemTest);
    DelayedCallManager calls(kMemTest);
    SetManagerByIndex(ManagerContext::kTimeManager, &time);
    GameObject* target = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(target);
    const int batch = static_cast<int>(state.range(0));
    int64_t ran = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            calls.CallDelayed(&CountCall, target->GetInstanceID(), &ran, nullptr, kRunDynamicFrameRate,
                              static_cast<float>(i % 7) * 0.001f - 1.0f);
        calls.Update(kRunDynamicFrameRate);
    }
    state.SetItemsProcessed(ran);
    DestroyAndFreeObject(target);
    SetManagerByIndex(ManagerContext::kTimeManager, nullptr);
    SetTimeSinceStartupSource(nullptr);
}
BENCHMARK(BM_DelayedCallThroughput)->Arg(100)->Arg(10000);

// Reference: the same insert-then-drain through a standard multimap keyed by time.
void BM_DelayedCallMultimapReference(benchmark::State& state)
{
    std::multimap<double, std::pair<bool (*)(Object*, void*), void*>> calls;
    const int batch = static_cast<int>(state.range(0));
    int64_t ran = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < batch; ++i)
            calls.emplace(static_cast<float>(i % 7) * 0.001f - 1.0f, std::make_pair(&CountCall, &ran));
        while (!calls.empty())
        {
            auto first = calls.begin();
            auto call = first->second;
            calls.erase(first);
            call.first(nullptr, call.second);
        }
    }
    state.SetItemsProcessed(ran);
}
BENCHMARK(BM_DelayedCallMultimapReference)->Arg(100)->Arg(10000);
} // namespace
