/*
 * Keeps the clock and the bindings of one played tree and hands the tree to the director for
 * evaluation. Binding walks the tree once and records its topology hash and job safety, which the
 * director reads when it registers the graph. From then on the director advances the clock, until
 * Release queues the graph to be unregistered and freed. Time mode and update slot have to be set
 * before Start.
 */
#include "Runtime/Animation/DirectorGraph.h"

#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Time/TimeManager.h"

namespace
{
void PrepareFrameVisit(const DirectorFrameData* frameData, Playable* playable, Playable*, void*, void*, void*)
{
    playable->PrepareFrame(*frameData);
}
} // namespace

ScriptFrameData ToScriptFrameData(const DirectorFrameData& frameData)
{
    ScriptFrameData data{};
    data.frameCounter = frameData.frameCounter;
    data.time = frameData.time;
    data.previousTime = frameData.previousTime;
    data.timeScale = frameData.timeScale;
    return data;
}

uint64_t PrepareFrameWalk(const DirectorFrameData& frameData, Playable* root, bool* allJobSafe)
{
    PlayableTraversal traversal;
    traversal.visit = &PrepareFrameVisit;
    traversal.visitPlayingInputs = true;
    TraversePlayables(traversal, &frameData, root, nullptr, nullptr, nullptr, nullptr, 1.0f);
    if (allJobSafe != nullptr)
        *allJobSafe = traversal.allJobSafe;
    return traversal.topologyHash;
}

DirectorGraph::DirectorGraph() = default;

DirectorGraph::~DirectorGraph()
{
    ScriptingGCHandleFree(m_PlayerObjectHandle);
}

void DirectorGraph::BindPlayable(Playable* playable, DirectorPlayer* player, int32_t outputIndex,
                                 ScriptingObject* playerObject)
{
    if (playable == nullptr)
    {
        ErrorString("The playable you are trying to bind is null.");
        return;
    }
    if (player == nullptr)
    {
        ErrorString("The player you are trying to bind is null.");
        return;
    }
    // The binding arrays are parallel: one index names the same binding in each, so every push
    // here needs its counterparts.
    m_Players.push_back(player);
    if (outputIndex < 0)
        outputIndex = playable->GetOutputCount() - 1;
    m_OutputIndices.push_back(outputIndex);
    m_Roots.push_back(playable);
    m_FrameData.frameCounter = 0;
    ScriptingGCHandleFree(m_PlayerObjectHandle);
    m_PlayerObjectHandle = ScriptingGCHandleNew(playerObject);
    bool jobSafe = true;
    const uint64_t hash = PrepareFrameWalk(m_FrameData, playable, &jobSafe);
    m_FrameData.jobSafe = jobSafe;
    m_TopologyHashes.push_back(hash);
}

void DirectorGraph::Start()
{
    if (m_Started)
        return;
    m_FrameData.playerObject = ScriptingGCHandleGetTarget(m_PlayerObjectHandle);
    // A manual graph counts as started without being registered, so a later Release still queues
    // it and the drain frees it.
    if (m_TimeMode != kTimeModeManual)
        GetDirectorScheduler().AddGraph(this);
    m_Started = true;
}

void DirectorGraph::Release()
{
    // Set before queueing, because the drain reads this flag to decide whether to delete the
    // graph.
    m_DestroyRequested = true;
    ScriptingGCHandleFree(m_PlayerObjectHandle);
    m_PlayerObjectHandle = kScriptingGCHandleNone;
    m_FrameData.playerObject = nullptr;
    QueueRemoval();
}

void DirectorGraph::QueueRemoval()
{
    if (!m_Started)
        return;
    GetDirectorScheduler().QueueGraphRemoval(this);
    // Cleared so that a second call queues nothing; a graph queued twice would be drained again
    // after its deletion.
    m_Started = false;
}

void DirectorGraph::SetUpdateSlot(uint32_t slot)
{
    // Fixed once started, since UnregisterGraph uses the slot to find the lists holding the
    // graph's items.
    if (!m_Started && slot != m_UpdateSlot && slot < kUpdateSlotCount)
        m_UpdateSlot = slot;
}

void DirectorGraph::AdvanceTime(float delta)
{
    m_FrameData.changeFlags = 0;
    if (const TimeManager* time = GetTimeManagerPtr())
        m_FrameData.timeScale = time->GetTimeScale();
    // Copied before the clock moves: at time 2.0, a delta of 0.25 leaves previousTime 2.0 and time
    // 2.25.
    m_FrameData.previousTime = m_FrameData.time;
    ++m_FrameData.frameCounter;
    m_FrameData.time += static_cast<double>(delta);
}
