#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Scripting/ScriptingObject.h"

class DirectorPlayer;
class Playable;

// What every walk of a graph reads: its clock and the player's managed object. Walks on job workers
// only read it, apart from the change flags the job that owns the graph's item writes.
struct DirectorFrameData
{
    enum ChangeFlags : uint32_t
    {
        kTopologyChanged = 1u << 0,
    };

    int32_t frameCounter = 0;
    double time = 0.0;
    double previousTime = 0.0;
    float timeScale = 1.0f;
    bool jobSafe = true;
    uint32_t changeFlags = 0;
    ScriptingObject* playerObject = nullptr;
};

// The frame data as it crosses to a script callback: 32 bytes, the gaps meaningless.
struct ScriptFrameData
{
    int32_t frameCounter;
    int32_t unused0;
    double time;
    double previousTime;
    float timeScale;
    int32_t unused1;
};
static_assert(sizeof(ScriptFrameData) == 32);
ScriptFrameData ToScriptFrameData(const DirectorFrameData& frameData);

// A PrepareFrame walk from `root` (weight 1, playing inputs descended); gives the tree's topology hash and,
// when asked, whether every node can run in a job.
uint64_t PrepareFrameWalk(const DirectorFrameData& frameData, Playable* root, bool* allJobSafe);

// One played tree: its bindings, its clock and where the director evaluates it. Made by
// DirectorPlayer::Play; freed by the director after its release.
class DirectorGraph
{
public:
    enum TimeMode : uint32_t
    {
        kTimeModeScaled = 0,
        kTimeModeScaledToo = 1,
        kTimeModeUnscaled = 2,
        // Never registered nor advanced by the director: its owner moves it.
        kTimeModeManual = 3,
    };
    static constexpr uint32_t kUpdateSlotCount = 7;
    static constexpr uint32_t kDefaultUpdateSlot = 2;

    DirectorGraph();
    ~DirectorGraph();
    DirectorGraph(const DirectorGraph&) = delete;
    DirectorGraph& operator=(const DirectorGraph&) = delete;

    // Binds the tree below `playable` and walks it once with PrepareFrame. An output index below 0 means
    // the playable's last output. A null playable or player is reported and binds nothing.
    void BindPlayable(Playable* playable, DirectorPlayer* player, int32_t outputIndex, ScriptingObject* playerObject);
    // Registers with the director (unless manual); once.
    void Start();
    // Lets go of the player object and asks the director to unregister and free the graph.
    void Release();
    // Only before the start.
    void SetUpdateSlot(uint32_t slot);
    void AdvanceTime(float delta);

    DirectorFrameData& GetFrameData() { return m_FrameData; }
    const DirectorFrameData& GetFrameData() const { return m_FrameData; }
    uint32_t GetTimeMode() const { return m_TimeMode; }
    void SetTimeMode(uint32_t mode) { m_TimeMode = mode; }
    uint32_t GetUpdateSlot() const { return m_UpdateSlot; }
    bool IsStarted() const { return m_Started; }
    bool IsDestroyRequested() const { return m_DestroyRequested; }
    size_t GetBindingCount() const { return m_Players.size(); }
    DirectorPlayer* GetPlayer(size_t binding) const { return m_Players[binding]; }
    Playable* GetRoot(size_t binding) const { return m_Roots[binding]; }
    uint64_t GetTopologyHash(size_t binding) const { return m_TopologyHashes[binding]; }
    int32_t GetOutputIndex(size_t binding) const { return m_OutputIndices[binding]; }
    void SetTime(double time) { m_FrameData.time = time; }

private:
    void QueueRemoval();

    uint32_t m_TimeMode = kTimeModeScaled;
    dynamic_array<DirectorPlayer*> m_Players{kMemDirector};
    dynamic_array<Playable*> m_Roots{kMemDirector};
    dynamic_array<uint64_t> m_TopologyHashes{kMemDirector};
    dynamic_array<int32_t> m_OutputIndices{kMemDirector};
    DirectorFrameData m_FrameData;
    uint32_t m_UpdateSlot = kDefaultUpdateSlot;
    bool m_Started = false;
    bool m_DestroyRequested = false;
    ScriptingGCHandle m_PlayerObjectHandle = kScriptingGCHandleNone;
};
