#pragma once

#include <cstdint>

#include "Runtime/Animation/DirectorScheduler.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Behaviour.h"

class DirectorGraph;
class Playable;
struct DirectorFrameData;
struct PlayableHandleNode;

// The behaviour that plays one tree of playables through the director; its stored fields are the
// behaviour's. Playing makes a graph the director evaluates; a subclass (the animator) picks its slot,
// clock and per-slot callbacks.
class DirectorPlayer : public Behaviour
{
public:
    // A callback and the update slot it runs in.
    struct FrameCallbackSlot
    {
        FrameCallback callback;
        uint32_t slot;
    };

    explicit DirectorPlayer(MemLabelIdentifier label) : Behaviour(label) {}
    const TypeRecord* GetType() const override;

    // The plain player's one callback: a ProcessFrame walk in slot 2.
    virtual void GetFrameCallbacks(dynamic_array<FrameCallbackSlot>& callbacks);
    // The tree below `root` changed since the last walk; may run on a job worker.
    virtual void OnGraphTopologyChanged(DirectorFrameData& frameData, Playable* root, uint32_t outputIndex);
    virtual uint32_t GetTimeMode() const { return 1; }
    // Only while playing.
    virtual void SetTime(double time);
    // 0 when not playing.
    virtual double GetTime() const;
    // Plays the node's playable (the caller checked the handle) with the script's player object.
    virtual void Play(PlayableHandleNode* node, int32_t version, ScriptingObject* playerObject);
    virtual void Stop();
    virtual void ApplyUpdateSlot();

    DirectorGraph* GetGraph() const { return m_Graph; }
    void CleanupBeforeDestroy() override;

    VANTO_DECLARE_TRANSFERS;

protected:
    // A plain player has no update list of its own: the director's graph lists are its manager.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    DirectorGraph* m_Graph = nullptr;
};

// The plain player's slot work: a ProcessFrame walk over every item, in order.
void ProcessFrameCallback(GraphEvaluationItems& items);
