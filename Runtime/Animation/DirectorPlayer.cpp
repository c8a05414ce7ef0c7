/*
 * Plays one tree of playables through a graph that the director evaluates. Play replaces a running
 * graph with a new one, binds the tree and starts it; the director then calls
 * ProcessFrameCallback, which walks the tree and passes the player to the visited nodes. Stop
 * gives the graph up, and a started one is freed when the director drains its removals.
 */
#include "Runtime/Animation/DirectorPlayer.h"

#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
void ProcessFrameVisit(const DirectorFrameData* frameData, Playable* playable, Playable*, void* player,
                       void* outputIndex, void* extra)
{
    // The output index travels as the pointer value itself, so this pointer must not be
    // dereferenced.
    playable->ProcessFrame(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(outputIndex)), *frameData,
                           static_cast<DirectorPlayer*>(player), extra);
}
} // namespace

const TypeRecord* DirectorPlayer::GetType() const
{
    return &TypeOf::DirectorPlayer;
}

void ProcessFrameCallback(GraphEvaluationItems& items)
{
    for (const GraphEvaluationItem& item : items)
    {
        PlayableTraversal traversal;
        traversal.visit = &ProcessFrameVisit;
        traversal.visitPlayingInputs = false;
        TraversePlayables(traversal, &item.graph->GetFrameData(), item.root, nullptr, item.player,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(item.outputIndex)), nullptr, 1.0f);
    }
}

void DirectorPlayer::GetFrameCallbacks(dynamic_array<FrameCallbackSlot>& callbacks)
{
    callbacks.push_back(FrameCallbackSlot{&ProcessFrameCallback, DirectorGraph::kDefaultUpdateSlot});
}

void DirectorPlayer::OnGraphTopologyChanged(DirectorFrameData&, Playable*, uint32_t) {}

void DirectorPlayer::SetTime(double time)
{
    // previousTime stays as it was until the next AdvanceTime, which copies the time set here into
    // it.
    if (m_Graph != nullptr)
        m_Graph->SetTime(time);
}

double DirectorPlayer::GetTime() const
{
    return m_Graph != nullptr ? m_Graph->GetFrameData().time : 0.0;
}

void DirectorPlayer::Play(PlayableHandleNode* node, int32_t, ScriptingObject* playerObject)
{
    Stop();
    m_Graph = VANTO_NEW(DirectorGraph, kMemDirector)();
    // Mode and slot come before Start, which reads the mode to decide on registration and locks
    // the slot.
    m_Graph->SetTimeMode(GetTimeMode());
    ApplyUpdateSlot();
    // A null node ends in BindPlayable's error, and the graph then starts with no bindings.
    m_Graph->BindPlayable(node != nullptr ? node->target : nullptr, this, -1, playerObject);
    m_Graph->Start();
}

void DirectorPlayer::Stop()
{
    if (m_Graph == nullptr)
        return;
    DirectorGraph* graph = m_Graph;
    m_Graph = nullptr;
    // A graph that never reached the director's lists has no one else to free it.
    const bool queued = graph->IsStarted();
    // Clears the started flag through QueueRemoval, so the flag had to be read beforehand; read
    // afterwards, it would have a queued graph deleted here and again by the drain.
    graph->Release();
    if (!queued)
        VantoDelete(graph, kMemDirector);
}

void DirectorPlayer::ApplyUpdateSlot()
{
    if (m_Graph != nullptr && !m_Graph->IsStarted())
        m_Graph->SetUpdateSlot(DirectorGraph::kDefaultUpdateSlot);
}

void DirectorPlayer::CleanupBeforeDestroy()
{
    // Stop only queues the removal, so the director is told first and can drop items that point at
    // this player straight away. The queued removal later finds the graph unregistered and just
    // deletes it.
    if (DirectorScheduler* director = GetDirectorSchedulerPtr())
        director->OnPlayerDestroyed(this);
    Stop();
    Behaviour::CleanupBeforeDestroy();
}

template <class TransferFunction> void DirectorPlayer::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(DirectorPlayer);

VANTO_REGISTER_ABSTRACT_CLASS(DirectorPlayer, DirectorPlayer);
