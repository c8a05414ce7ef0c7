/*
 * Measures the per-frame behaviour pass and the delayed call queue, each next to a
 * standard-container version of the same job. The behaviour cases share a fixture of 10,000
 * objects, run once through the manager and once through a plain vector. The delayed call cases
 * share the callbacks CountCall and OtherCall: one pair schedules and drains batches, the other
 * cancels pending calls object by object. Time is frozen for the scheduling case, so which calls
 * are due depends on their delays alone.
 */
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <set>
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
    // The node carries a pointer back to its behaviour, which is how the manager's list gets from
    // a link to the object to update.
    explicit EmptyBehaviour(MemLabelIdentifier label) : Behaviour(label), m_Node(this) {}
    // The barrier keeps the otherwise empty body from being optimised away.
    void Update() override { benchmark::ClobberMemory(); }

protected:
    // All behaviours use the same order value, 0, so they share one place in the update order.
    void AddToManager() override { GetBehaviourManager().AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { m_Node.RemoveFromList(); }

private:
    BehaviourListNode m_Node;
};

// Owns the behaviours for the length of one case: builds and enables them on construction and
// deletes them on destruction, both outside the timed loop.
struct Behaviours
{
    Behaviours()
    {
        EnsureAllTypesInitialized();
        // The manager is shared by the process and may exist from an earlier case, so it is set up
        // only if absent.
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
    // The behaviours remain registered with the manager, but it is not run here; the loop visits
    // the same objects in creation order.
    std::vector<Behaviour*> list(behaviours.items.begin(), behaviours.items.end());
    for (auto _ : state)
    {
        for (Behaviour* behaviour : list)
            behaviour->Update();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviourCount);
}
BENCHMARK(BM_BehaviourVectorReference);

// Expects userData to point to an int64_t counter and writes through it without a check, so a call
// scheduled with null user data must be cancelled before it can run.
bool CountCall(Object*, void* userData)
{
    ++*static_cast<int64_t*>(userData);
    return true;
}

// Stays at 0, so the clock does not move between iterations and real time has no say in which
// calls are due.
double s_Now = 0.0;
double Now()
{
    return s_Now;
}

// Schedules a batch of one-shot calls and runs them in the next pass: calls per second.
void BM_DelayedCallThroughput(benchmark::State& state)
{
    EnsureAllTypesInitialized();
    // The source is installed before the TimeManager is built and removed at the end, so that
    // later cases get the normal clock back.
    SetTimeSinceStartupSource(&Now);
    TimeManager time(kMemTest);
    DelayedCallManager calls(kMemTest);
    // The table holds a pointer to a local variable, hence the reset to null before the function
    // returns.
    SetManagerByIndex(ManagerContext::kTimeManager, &time);
    // Calls are addressed by instance ID, so the target needs a real object with an ID assigned.
    GameObject* target = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(target);
    const int batch = static_cast<int>(state.range(0));
    int64_t ran = 0;
    for (auto _ : state)
    {
        // Delays run from -1.0 to -0.994 in seven steps, all in the past, so the Update that
        // follows finds the entire batch due. Repeating seven values also makes the queue deal
        // with many equal times: a batch of 100 puts 14 or 15 calls on each.
        for (int i = 0; i < batch; ++i)
            calls.CallDelayed(&CountCall, target->GetInstanceID(), &ran, nullptr, kRunDynamicFrameRate,
                              static_cast<float>(i % 7) * 0.001f - 1.0f);
        calls.Update(kRunDynamicFrameRate);
    }
    // CountCall increments ran, so the rate reflects calls that were really executed, not those
    // scheduled.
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
            // The entry is copied out first because erase invalidates the iterator; removing it
            // before the call also lets a callback touch the map without harm to this loop.
            auto call = first->second;
            calls.erase(first);
            call.first(nullptr, call.second);
        }
    }
    state.SetItemsProcessed(ran);
}
BENCHMARK(BM_DelayedCallMultimapReference)->Arg(100)->Arg(10000);

bool OtherCall(Object*, void*)
{
    return true;
}

// Destroying N objects that each have two pending calls: one cancel per object by its two callbacks,
// as a behaviour's destruction stops its coroutines.
void BM_DelayedCallCancelPerDestroyedObject(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    DelayedCallManager calls(kMemTest);
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int id = 1; id <= objects; ++id)
        {
            // The two moduli usually place one object's calls at different times: id 100 gets
            // delays 3 and 11. The null user data is fine for CountCall here because this manager
            // is never updated.
            calls.CallDelayed(&CountCall, id, nullptr, nullptr, kRunDynamicFrameRate, static_cast<float>(id % 97));
            calls.CallDelayed(&OtherCall, id, nullptr, nullptr, kRunDynamicFrameRate, static_cast<float>(id % 89));
        }
        state.ResumeTiming();
        // Cancelling both callbacks for each id empties the queue again, so the next iteration
        // starts from the same state.
        for (int id = 1; id <= objects; ++id)
            calls.CancelCallDelayed2(id, &CountCall, &OtherCall);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_DelayedCallCancelPerDestroyedObject)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Reference: the plain approach, a multiset by time walked whole for every destroyed object.
void BM_DelayedCallCancelByWalkReference(benchmark::State& state)
{
    struct Call
    {
        double time;
        int32_t id;
        bool (*callback)(Object*, void*);
        // Orders by time alone, so finding an object's entries means looking at all of them; the
        // multiset keeps entries with equal times side by side.
        bool operator<(const Call& other) const { return time < other.time; }
    };
    const int objects = static_cast<int>(state.range(0));
    std::multiset<Call> calls;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int id = 1; id <= objects; ++id)
        {
            calls.insert(Call{static_cast<double>(id % 97), id, &CountCall});
            calls.insert(Call{static_cast<double>(id % 89), id, &OtherCall});
        }
        state.ResumeTiming();
        for (int id = 1; id <= objects; ++id)
        {
            // The walk does not stop after the second match. The set shrinks by two per object, so
            // 1,000 objects cost 2000 + 1998 + ... + 2 = 1,001,000 visits and 10,000 cost about
            // 100 million.
            for (auto it = calls.begin(); it != calls.end();)
            {
                if (it->id == id && (it->callback == &CountCall || it->callback == &OtherCall))
                    it = calls.erase(it);
                else
                    ++it;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * objects);
}
BENCHMARK(BM_DelayedCallCancelByWalkReference)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
