/*
 * Runs the played graphs: it advances their clocks, prepares their trees on job workers or the
 * main thread, and calls the players' callbacks slot by slot. Registration copies each binding of
 * a graph into an item list for preparation and into callback groups for the later work. Removals
 * and playable deletions wait on atomic stacks, as do graphs added during evaluation, and
 * EvaluateSlot drains these before it touches the lists. The order of the drains matters:
 * additions, then removals, then deletes. The same object also keeps spare handle nodes and caches
 * which callbacks a script class implements.
 */
#include "Runtime/Animation/DirectorScheduler.h"

#include <cstring>

#include "Runtime/Animation/DirectorPlayer.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/PlayableConnectionPool.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicStack.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
constexpr int kSpareHandleNodeCount = 128;
constexpr uint32_t kSpareHandleNodeVersion = 11;

DirectorScheduler* s_DirectorScheduler = nullptr;

// The order is fixed: the name at index i fills methods[i] in GetScriptCallbacksIndex.
const char* const kScriptCallbackNames[ScriptPlayableCallbacks::kMethodCount] = {
    "PrepareFrame", "ProcessFrame", "OnSetTime", "OnSetPlayState", "OnDestroy",
};

// A queue node of the director's stacks: one pointer of payload.
void PushPointer(AtomicStack& stack, void* pointer)
{
    auto* node = static_cast<AtomicNode*>(VANTO_MALLOC_ALIGNED(kMemDirector, sizeof(AtomicNode), 16));
    node->SetNext(nullptr);
    node->SetData(0, pointer);
    stack.Push(node);
}

// Pops every node, oldest push last, hands each payload to `consume` and frees the node.
template <typename Consume> void DrainPointers(AtomicStack& stack, Consume consume)
{
    // PopAll detaches the whole chain, so whatever `consume` pushes onto the same stack waits for
    // the next drain.
    for (AtomicNode* node = stack.PopAll(); node != nullptr;)
    {
        // The link and the payload are read out first, because the node is freed before the
        // payload is consumed.
        AtomicNode* next = node->Next();
        void* pointer = node->GetData(0);
        VANTO_FREE(kMemDirector, node);
        consume(pointer);
        node = next;
    }
}

// Walks the tree with PrepareFrame and compares the new topology hash with the item's last one;
// the player hears about it only when they differ.
void PrepareGraphItem(GraphEvaluationItem& item)
{
    DirectorFrameData& frameData = item.graph->GetFrameData();
    // Job safety isn't asked for again: the choice between worker and main thread was made at
    // registration.
    const uint64_t hash = PrepareFrameWalk(frameData, item.root, nullptr);
    if (hash == item.topologyHash)
        return;
    // The flag stays up for the slot's callbacks to read, until the next AdvanceTime clears it.
    frameData.changeFlags |= DirectorFrameData::kTopologyChanged;
    item.player->OnGraphTopologyChanged(frameData, item.root, item.outputIndex);
    // Only this item is updated; the copies in the callback groups keep the hash they were
    // registered with.
    item.topologyHash = hash;
}

void PrepareGraphItemJob(void* items, unsigned index)
{
    PrepareGraphItem(static_cast<GraphEvaluationItem*>(items)[index]);
}

struct AdvanceTimeJobData
{
    DirectorGraph* const* graphs;
    float deltaTime;
    float unscaledDeltaTime;
    bool fixed;
};

void AdvanceGraphTimeJob(void* userData, unsigned index)
{
    const auto& data = *static_cast<const AdvanceTimeJobData*>(userData);
    DirectorGraph& graph = *data.graphs[index];
    // Fixed-step graphs take the fixed delta whatever their time mode says.
    if (data.fixed)
    {
        graph.AdvanceTime(data.deltaTime);
        return;
    }
    switch (graph.GetTimeMode())
    {
    case DirectorGraph::kTimeModeScaled:
    case DirectorGraph::kTimeModeScaledToo:
        graph.AdvanceTime(data.deltaTime);
        break;
    case DirectorGraph::kTimeModeUnscaled:
        graph.AdvanceTime(data.unscaledDeltaTime);
        break;
    default:
        // A zero delta holds the time still, yet the frame counter, previousTime and the time
        // scale are refreshed.
        graph.AdvanceTime(0.0f);
        break;
    }
}

// A for-each over items split into contiguous blocks: a job per block, so that scheduling costs less
// than the walks it spreads.
struct BlockedForEach
{
    JobForEachFunc function;
    void* userData;
    JobBlockRange blocks[kMaxJobBlockCount];
};

void RunBlock(void* userData, unsigned index)
{
    const auto& work = *static_cast<const BlockedForEach*>(userData);
    const JobBlockRange& block = work.blocks[index];
    // A block with startIndex 4 and count 3 runs indices 4, 5 and 6.
    for (uint64_t i = block.startIndex; i < block.startIndex + block.count; ++i)
        work.function(work.userData, static_cast<unsigned>(i));
}

// Schedules `function` for every index on the job system (fence stays null when nothing was scheduled);
// inline when there are no workers.
void ScheduleForEach(JobFence& fence, BlockedForEach& work, JobForEachFunc function, void* userData, size_t count)
{
    // The jobs get a pointer to `work`, so the caller has to keep it and `userData` alive until
    // the fence is synced.
    work.function = function;
    work.userData = userData;
    if (count == 0)
        return;
    if (!HasJobQueue())
    {
        for (size_t i = 0; i < count; ++i)
            function(userData, static_cast<unsigned>(i));
        return;
    }
    const int blocks = SplitRangeIntoJobBlocks(work.blocks, count, 1);
    // The job index counts blocks, not items; RunBlock turns it back into item indices.
    ScheduleJobForEach(fence, &RunBlock, &work, blocks, nullptr);
}

void RunForEach(JobForEachFunc function, void* userData, size_t count)
{
    JobFence fence;
    BlockedForEach work;
    ScheduleForEach(fence, work, function, userData, count);
    // Waiting here is what lets `work` and the caller's data live on the stack.
    SyncFence(fence);
}

// Each match is replaced by the last item, so the order of the others changes.
void RemoveGraphItems(GraphEvaluationItems& items, const DirectorGraph* graph)
{
    for (size_t i = 0; i < items.size();)
    {
        if (items[i].graph == graph)
        {
            // The index stays put, because the item moved in has yet to be checked. Removing g
            // from [g, h, g] gives [g, h], then [h], and only then moves on.
            items[i] = items.back();
            items.pop_back();
        }
        else
            ++i;
    }
}

// Takes out the first match by moving the last graph into its place, and tells whether there was
// one.
bool RemoveGraph(dynamic_array<DirectorGraph*>& graphs, const DirectorGraph* graph)
{
    for (size_t i = 0; i < graphs.size(); ++i)
    {
        if (graphs[i] == graph)
        {
            graphs[i] = graphs.back();
            graphs.pop_back();
            return true;
        }
    }
    return false;
}

void CreateDirectorScheduler(void*)
{
    if (s_DirectorScheduler == nullptr)
        s_DirectorScheduler = VANTO_NEW(DirectorScheduler, kMemDirector)();
}

void DestroyDirectorScheduler(void*)
{
    VantoDelete(s_DirectorScheduler, kMemDirector);
    s_DirectorScheduler = nullptr;
}

void DirectorExitPlayModeHook()
{
    if (s_DirectorScheduler != nullptr)
        s_DirectorScheduler->OnExitPlayMode();
}

const InitCleanupRegistrar s_DirectorSchedulerRegistrar(&CreateDirectorScheduler, &DestroyDirectorScheduler, 0);
} // namespace

DirectorScheduler& GetDirectorScheduler()
{
    // For callers that need the director to exist; code that may run without one uses
    // GetDirectorSchedulerPtr and checks for null.
    VANTO_ASSERT(s_DirectorScheduler != nullptr);
    return *s_DirectorScheduler;
}

DirectorScheduler* GetDirectorSchedulerPtr()
{
    return s_DirectorScheduler;
}

DirectorScheduler::DirectorScheduler()
{
    // In a player, play mode ends when the player quits.
    GetEngineCallbacks().playerQuit.Register(&DirectorExitPlayModeHook);
    GetPlayableConnectionPool().Create();
    m_PendingRemovals = CreateAtomicStack();
    m_PendingAdditions = CreateAtomicStack();
    m_PendingDeletes = CreateAtomicStack();
    m_SpareHandleNodes = CreateAtomicStack();
    for (int i = 0; i < kSpareHandleNodeCount; ++i)
    {
        auto* node =
            static_cast<PlayableHandleNode*>(VANTO_MALLOC_ALIGNED(kMemDirector, sizeof(PlayableHandleNode), 16));
        // The node comes from raw memory with no constructor run, so its fields are zeroed before
        // the version is set.
        std::memset(static_cast<void*>(node), 0, sizeof(PlayableHandleNode));
        node->version = kSpareHandleNodeVersion;
        m_SpareHandleNodes->Push(&node->stackNode);
    }
    m_Evaluating = false;
}

DirectorScheduler::~DirectorScheduler()
{
    // Unregistered first, so the quit callback can't reach a director that is being taken apart.
    GetEngineCallbacks().playerQuit.Unregister(&DirectorExitPlayModeHook);
    // Additions go first: a graph both started and stopped during evaluation sits on both stacks,
    // and draining removals first would delete it and then register the dead pointer.
    ProcessPendingAdditions();
    ProcessPendingRemovals();
    ProcessPendingDeletes();
    GetPlayableConnectionPool().Release();
    FreeWithThreadLabel(m_PendingRemovals);
    FreeWithThreadLabel(m_PendingAdditions);
    FreeWithThreadLabel(m_PendingDeletes);
    // The spare nodes are freed through their stack link, which works because the link sits at the
    // start of the handle node.
    for (AtomicNode* node = m_SpareHandleNodes->PopAll(); node != nullptr;)
    {
        AtomicNode* next = node->Next();
        VANTO_FREE(kMemDirector, node);
        node = next;
    }
    FreeWithThreadLabel(m_SpareHandleNodes);
    for (SlotLists& lists : m_Slots)
        for (FrameCallbackGroup* group : lists.callbackGroups)
            VantoDelete(group, kMemDirector);
}

PlayableHandleNode* DirectorScheduler::PopSpareHandleNode()
{
    // The cast back relies on stackNode being at the start of PlayableHandleNode.
    return reinterpret_cast<PlayableHandleNode*>(m_SpareHandleNodes->Pop());
}

void DirectorScheduler::RecycleHandleNode(PlayableHandleNode* node)
{
    // The version is left as it is; nothing is reset on the way back to the spares.
    m_SpareHandleNodes->Push(&node->stackNode);
}

void DirectorScheduler::AdvanceGraphs(const dynamic_array<DirectorGraph*>& graphs, bool fixed)
{
    if (graphs.empty())
        return;
    // Without a time manager both deltas stay zero, and the graphs are still stepped.
    AdvanceTimeJobData data{graphs.data(), 0.0f, 0.0f, fixed};
    if (const TimeManager* time = GetTimeManagerPtr())
    {
        data.deltaTime = fixed ? time->GetFixedDeltaTime() : time->GetDeltaTime();
        data.unscaledDeltaTime = static_cast<float>(time->GetUnscaledDeltaTime());
    }
    // Each index advances a different graph, so the jobs share only read-only data.
    RunForEach(&AdvanceGraphTimeJob, &data, graphs.size());
}

void DirectorScheduler::BeginFrame()
{
    GetPlayableConnectionPool().Replenish();
    AdvanceGraphs(m_FrameRateGraphs, false);
}

void DirectorScheduler::FixedStepTime()
{
    AdvanceGraphs(m_FixedRateGraphs, true);
}

// Evaluates one slot in three stages: drain the pending changes, prepare all its items, then run
// its callbacks over the prepared trees.
void DirectorScheduler::EvaluateSlot(uint32_t slot)
{
    VANTO_ASSERT(slot < DirectorGraph::kUpdateSlotCount);
    ProcessPendingAdditions();
    ProcessPendingRemovals();
    ProcessPendingDeletes();
    // From here AddGraph queues instead of registering, which would change the lists being
    // iterated.
    m_Evaluating = true;

    GraphEvaluationItems& jobItems = m_Slots[slot].jobItems;
    JobFence fence;
    BlockedForEach work;
    ScheduleForEach(fence, work, &PrepareGraphItemJob, jobItems.data(), jobItems.size());
    // Items that can't run in a job are prepared here while the workers handle the others.
    for (GraphEvaluationItem& item : m_Slots[slot].mainThreadItems)
        PrepareGraphItem(item);
    // The callbacks need every tree prepared, and the jobs still use `work` on this stack.
    SyncFence(fence);

    // A callback may play or stop graphs: those changes wait on the stacks, so these lists hold still.
    for (FrameCallbackGroup* group : m_Slots[slot].callbackGroups)
        group->callback(group->items);
    m_Evaluating = false;
}

void DirectorScheduler::AddGraph(DirectorGraph* graph)
{
    if (m_Evaluating)
        PushPointer(*m_PendingAdditions, graph);
    else
        RegisterGraph(graph);
}

void DirectorScheduler::QueueGraphRemoval(DirectorGraph* graph)
{
    // Queued even outside evaluation, so the graph stays in the lists and must stay alive until
    // the next drain.
    PushPointer(*m_PendingRemovals, graph);
}

void DirectorScheduler::RegisterGraph(DirectorGraph* graph)
{
    // Slot 0 is stepped by FixedStepTime, the other slots by BeginFrame.
    const uint32_t slot = graph->GetUpdateSlot();
    (slot == 0 ? m_FixedRateGraphs : m_FrameRateGraphs).push_back(graph);
    dynamic_array<DirectorPlayer::FrameCallbackSlot> callbacks(kMemTempAlloc);
    for (size_t j = 0; j < graph->GetBindingCount(); ++j)
    {
        // The item starts with the hash taken at binding, so a tree unchanged since then reports
        // no topology change on its first evaluation.
        const GraphEvaluationItem item{graph, graph->GetPlayer(j), static_cast<uint32_t>(graph->GetOutputIndex(j)),
                                       graph->GetRoot(j), graph->GetTopologyHash(j)};
        (graph->GetFrameData().jobSafe ? m_Slots[slot].jobItems : m_Slots[slot].mainThreadItems).push_back(item);
        // The scratch array is shared by all bindings; without clearing, a player would also get
        // the callbacks of the one before.
        callbacks.clear();
        item.player->GetFrameCallbacks(callbacks);
        for (const DirectorPlayer::FrameCallbackSlot& pair : callbacks)
        {
            VANTO_ASSERT(pair.slot < DirectorGraph::kUpdateSlotCount);
            // The callback's slot may differ from the graph's: preparation follows the graph's
            // slot, this work the callback's.
            dynamic_array<FrameCallbackGroup*>& groups = m_Slots[pair.slot].callbackGroups;
            FrameCallbackGroup* group = nullptr;
            // Players with the same callback in the same slot share a group, so the callback runs
            // once over all their items.
            for (FrameCallbackGroup* candidate : groups)
                if (candidate->callback == pair.callback)
                    group = candidate;
            if (group == nullptr)
            {
                group = VANTO_NEW(FrameCallbackGroup, kMemDirector)();
                group->callback = pair.callback;
                groups.push_back(group);
            }
            group->items.push_back(item);
        }
    }
}

void DirectorScheduler::UnregisterGraph(DirectorGraph* graph)
{
    const bool frameRate = RemoveGraph(m_FrameRateGraphs, graph);
    const bool fixedRate = RemoveGraph(m_FixedRateGraphs, graph);
    // Makes a repeated call harmless, and covers manual graphs, which were never registered.
    if (!frameRate && !fixedRate)
        return;
    const uint32_t slot = graph->GetUpdateSlot();
    RemoveGraphItems(m_Slots[slot].jobItems, graph);
    RemoveGraphItems(m_Slots[slot].mainThreadItems, graph);
    // A player may have asked for callbacks in several slots, so all of them are searched. Emptied
    // groups stay and are reused by later registrations.
    for (SlotLists& lists : m_Slots)
        for (FrameCallbackGroup* group : lists.callbackGroups)
            RemoveGraphItems(group->items, graph);
}

void DirectorScheduler::ProcessPendingAdditions()
{
    DrainPointers(*m_PendingAdditions, [this](void* graph) { RegisterGraph(static_cast<DirectorGraph*>(graph)); });
}

void DirectorScheduler::ProcessPendingRemovals()
{
    DrainPointers(*m_PendingRemovals,
                  [this](void* pointer)
                  {
                      auto* graph = static_cast<DirectorGraph*>(pointer);
                      UnregisterGraph(graph);
                      // Read after unregistering, so no list still holds the graph when it is
                      // deleted.
                      if (graph->IsDestroyRequested())
                          VantoDelete(graph, kMemDirector);
                  });
}

void DirectorScheduler::ProcessPendingDeletes()
{
    DrainPointers(*m_PendingDeletes,
                  [](void* pointer)
                  {
                      auto* playable = static_cast<Playable*>(pointer);
                      // Called while the playable is still whole, before its memory goes.
                      playable->OnDestroy();
                      VantoDelete(playable, kMemDirector);
                  });
}

void DirectorScheduler::OnPlayerDestroyed(DirectorPlayer* player)
{
    // Matches are gathered first, because UnregisterGraph reorders and shrinks the list being
    // walked.
    dynamic_array<DirectorGraph*> graphs(kMemTempAlloc);
    for (DirectorGraph* graph : m_FrameRateGraphs)
    {
        if (graph->GetBindingCount() >= 2)
            continue;
        for (size_t j = 0; j < graph->GetBindingCount(); ++j)
            if (graph->GetPlayer(j) == player)
                graphs.push_back(graph);
    }
    // Only unregisters; the graph is freed later, by the removal that the player's Stop queues.
    for (DirectorGraph* graph : graphs)
        UnregisterGraph(graph);
}

void DirectorScheduler::OnExitPlayMode()
{
    // Both drains come before the clearing, so OnDestroy still runs with the script callback
    // tables in place.
    ProcessPendingRemovals();
    ProcessPendingDeletes();
    // The cached values index into m_ScriptCallbacks, so the two have to be cleared together.
    m_ScriptCallbackCache.clear();
    m_ScriptCallbacks.clear_dealloc();
}

void DirectorScheduler::DestroyPlayableTree(Playable* playable)
{
    if (playable == nullptr || playable->IsDestructionStarted())
        return;
    // Marked before descending, so a node shared by two parents, or a loop back to this one, isn't
    // queued twice.
    playable->MarkDestructionStarted();
    for (int32_t i = 0; i < playable->GetInputCount(); ++i)
    {
        Playable* input = playable->GetInput(i);
        if (input == nullptr)
            continue;
        playable->DisconnectInput(i);
        // A node reached again through another path was already destroyed (and its node bumped).
        if (!input->IsDestructionStarted())
        {
            // Bumping the version makes handles that remember the old one stale. The playable
            // passed in by the caller doesn't get its own node bumped here.
            if (PlayableHandleNode* node = input->GetHandleNode())
                ++node->version;
            DestroyPlayableTree(input);
        }
    }
    // Pushed after its inputs, and the drain takes the newest first: for a root A with input B, A
    // gets OnDestroy before B.
    PushPointer(*m_PendingDeletes, playable);
}

// Gives the one-based position of the class's callbacks in m_ScriptCallbacks, or -1 when it
// implements none of them.
int16_t DirectorScheduler::GetScriptCallbacksIndex(ScriptingClass* klass)
{
    if (const auto found = m_ScriptCallbackCache.find(klass); found != m_ScriptCallbackCache.end())
        return found->second;
    ScriptingClass* root = klass;
    // Climbs to the topmost base class, which bounds the method search below.
    while (ScriptingClass* parent = ScriptingClassGetParent(root))
        root = parent;
    ScriptingClass* searched = ScriptingClassSkipGenericBases(klass, root);
    // Results are stored under the searched class, so classes that lead to the same one share a
    // single entry.
    if (const auto found = m_ScriptCallbackCache.find(searched); found != m_ScriptCallbackCache.end())
        return found->second;

    ScriptPlayableCallbacks callbacks{};
    bool any = false;
    for (int method = 0; method < ScriptPlayableCallbacks::kMethodCount; ++method)
    {
        // A method that isn't found leaves a null entry; one found method is enough to keep the
        // set.
        callbacks.methods[method] = ScriptingClassFindMethodUpTo(kScriptCallbackNames[method], searched, root);
        any |= !callbacks.methods[method].IsNull();
    }
    if (!any)
    {
        // The miss is cached too, so the method search isn't repeated for this class.
        m_ScriptCallbackCache[searched] = -1;
        return -1;
    }
    m_ScriptCallbacks.push_back(callbacks);
    // Taken after the push, so the first set gets 1 and its element is at index 0.
    const auto index = static_cast<int16_t>(m_ScriptCallbacks.size());
    m_ScriptCallbackCache[searched] = index;
    return index;
}
