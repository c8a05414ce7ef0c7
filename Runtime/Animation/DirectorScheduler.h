#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Scripting/ScriptingObject.h"

class AtomicStack;
class DirectorPlayer;
class Playable;

// One bound tree as an update slot walks it.
struct GraphEvaluationItem
{
    DirectorGraph* graph;
    DirectorPlayer* player;
    uint32_t outputIndex;
    Playable* root;
    uint64_t topologyHash;
};
using GraphEvaluationItems = dynamic_array<GraphEvaluationItem>;

// A player's per-slot work after the slot's prepare walks, over every item that asked for it.
using FrameCallback = void (*)(GraphEvaluationItems& items);
struct FrameCallbackGroup
{
    FrameCallback callback;
    GraphEvaluationItems items{kMemDynamicArray};
};

// The five script callbacks of one managed class, in this order; a null method is one the class lacks.
struct ScriptPlayableCallbacks
{
    enum Method
    {
        kPrepareFrame,
        kProcessFrame,
        kOnSetTime,
        kOnSetPlayState,
        kOnDestroy,
        kMethodCount,
    };
    ScriptingMethod methods[kMethodCount];
};

// Owns every started graph: advances their clocks once a frame (or per fixed step for slot 0), and in
// each update slot walks its trees with PrepareFrame (job-safe trees on the job system, the others on
// the main thread) and then runs the players' callbacks of that slot. Structural changes made meanwhile
// (graphs added or released, playables destroyed) queue on lock-free stacks and take effect at the start
// of the next slot evaluation. Lists and the callback table are main-thread data.
class DirectorScheduler
{
public:
    DirectorScheduler();
    ~DirectorScheduler();
    DirectorScheduler(const DirectorScheduler&) = delete;
    DirectorScheduler& operator=(const DirectorScheduler&) = delete;

    // The frame's start: spare connection records, then the frame-rate graphs' clocks.
    void BeginFrame();
    // Each fixed step: the fixed-rate graphs' clocks.
    void FixedStepTime();
    void EvaluateSlot(uint32_t slot);
    bool IsEvaluating() const { return m_Evaluating; }

    // Deferred to the next evaluation while one runs.
    void AddGraph(DirectorGraph* graph);
    void RegisterGraph(DirectorGraph* graph);
    void UnregisterGraph(DirectorGraph* graph);
    // Queued graphs wait for the next evaluation; graphs may be queued from any thread.
    void QueueGraphRemoval(DirectorGraph* graph);
    void OnPlayerDestroyed(DirectorPlayer* player);
    // Play ends: everything queued goes, and the script classes are looked up afresh next time.
    void OnExitPlayMode();

    // Disconnects and queues for deletion the playable and every input below it, once each.
    void DestroyPlayableTree(Playable* playable);
    // 1-based index into the callback table, or -1 when the class has none of the five methods.
    int16_t GetScriptCallbacksIndex(ScriptingClass* klass);
    const ScriptPlayableCallbacks& GetScriptCallbacks(int16_t index) const { return m_ScriptCallbacks[index - 1]; }

    void ProcessPendingAdditions();
    void ProcessPendingRemovals();
    void ProcessPendingDeletes();

    // A spare handle node (its version kept), or null when none is left.
    struct PlayableHandleNode* PopSpareHandleNode();
    // The node of a playable that went, for the next playable that asks.
    void RecycleHandleNode(struct PlayableHandleNode* node);

    const dynamic_array<DirectorGraph*>& GetFrameRateGraphs() const { return m_FrameRateGraphs; }
    const dynamic_array<DirectorGraph*>& GetFixedRateGraphs() const { return m_FixedRateGraphs; }
    const GraphEvaluationItems& GetJobItems(uint32_t slot) const { return m_Slots[slot].jobItems; }
    const GraphEvaluationItems& GetMainThreadItems(uint32_t slot) const { return m_Slots[slot].mainThreadItems; }

private:
    void AdvanceGraphs(const dynamic_array<DirectorGraph*>& graphs, bool fixed);

    // What one update slot walks: job-safe items, main-thread items, then the players' callback groups.
    struct SlotLists
    {
        GraphEvaluationItems jobItems{kMemDirector};
        GraphEvaluationItems mainThreadItems{kMemDirector};
        dynamic_array<FrameCallbackGroup*> callbackGroups{kMemDirector};
    };
    SlotLists m_Slots[DirectorGraph::kUpdateSlotCount];
    dynamic_array<DirectorGraph*> m_FrameRateGraphs{kMemDirector};
    dynamic_array<DirectorGraph*> m_FixedRateGraphs{kMemDirector};
    std::map<const ScriptingClass*, int16_t, std::less<>,
             stl_allocator<std::pair<const ScriptingClass* const, int16_t>, kMemDirector>>
        m_ScriptCallbackCache;
    dynamic_array<ScriptPlayableCallbacks> m_ScriptCallbacks{kMemDirector};
    bool m_Evaluating = false;

    AtomicStack* m_PendingRemovals = nullptr;
    AtomicStack* m_PendingAdditions = nullptr;
    AtomicStack* m_PendingDeletes = nullptr;
    AtomicStack* m_SpareHandleNodes = nullptr;
};

// The one scheduler; null before the engine's init callbacks ran and after clean-up.
DirectorScheduler& GetDirectorScheduler();
DirectorScheduler* GetDirectorSchedulerPtr();
