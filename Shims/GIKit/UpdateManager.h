#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Shims/GIKit/Allocator.h"
#include "Shims/GIKit/Guid.h"
#include "Shims/GIKit/Systems.h"

namespace gikit
{
class IGpuTexture;
class IThreadGroup;
class UpdateWorker;

// How the host creates the update manager. The stand-in keeps the values; only the thread group is used.
struct UpdateManagerProperties
{
    void* m_GpuTextureAllocator = nullptr;
    void* m_StatsProfile = nullptr;
    int32_t m_IrradianceOutputFormat = 0;
    int32_t m_CubemapOutputFormat = 0;
    int32_t m_SolveType = 0;
    int32_t m_OutputFormatByteOrder = 0;
    int32_t m_ProbeOutputFormat = 0;
    int32_t m_InputLightingPrecisionHint = 0;
    bool m_UseEntireProbeSetSolver = false;
    void* m_ThreadCreationCommand = nullptr;
    IThreadGroup* m_ThreadGroup = nullptr; // owned by the manager from construction on; null solves inline
    void* m_Limiter = nullptr;
    int64_t m_WorkerThreadAffinity = -1;
};

// The solve's tuning, pushed by the host; kept, not used by the constant solve.
struct UpdateManagerWorkerProperties
{
    int32_t m_Mode = 1;
    float m_IndirectOutputScale = 1.0f;
    float m_BounceScale = 0.9f;
    float m_TemporalCoherenceThreshold = 1.0f;
    float m_InterpolationThreshold = 0.0625f;
    float m_ProbeThreshold = 1.0f;
    int32_t m_Reserved = 0;
    uint8_t m_Flags[4] = {0, 0, 1, 1};
    bool m_Enabled = true;
};

// What the worker has done, for the host's checks and statistics.
struct UpdateManagerCounters
{
    uint64_t commandsExecuted = 0;
    uint64_t updates = 0;
    uint64_t systemsAdded = 0;
    uint64_t systemsRemoved = 0;
    uint64_t probeSetsAdded = 0;
    uint64_t probeSetsRemoved = 0;
    uint64_t systemSolves = 0;
    uint64_t probeSetSolves = 0;
};

// A unit of work for the worker. A posted command is copied into the queue, so the poster's object may go
// away at once; commands run in the order posted.
class Command
{
public:
    virtual ~Command() = default;
    virtual void Execute(UpdateWorker& worker) = 0;
    // A copy in the kit's memory, destroyed with Delete.
    virtual Command* Clone() const = 0;
};

template <typename Derived> class CommandBase : public Command
{
public:
    Command* Clone() const override { return New<Derived>("Command", static_cast<const Derived&>(*this)); }
};

// The state the commands and the solve work on. Touched only by the thread that runs the commands (the kit's
// worker thread once it runs, the poster's before).
class UpdateWorker
{
public:
    // Lower bound over the sorted identifiers; null unless both halves match.
    CpuSystem* FindSystem(const GeoGuid& guid) const;
    ProbeSet* FindProbeSet(const GeoGuid& guid) const;

    // The constant every output is given; each channel of `irradiance` in linear units.
    void SetConstantIrradiance(const float irradiance[4]);
    void MarkAllChanged();
    void MarkEnvironmentChanged(const GeoGuid& environment);
    // The constant becomes `irradiance` and what lies on the environment is solved again.
    void SetEnvironmentIrradiance(const GeoGuid& environment, const float irradiance[4]);
    void SetWorkerProperties(const UpdateManagerWorkerProperties& properties) { m_WorkerProperties = properties; }

    // False (the object untouched) when its identifier is taken.
    bool InsertSystem(CpuSystem* system);
    bool InsertProbeSet(ProbeSet* probeSet);
    // The object under the identifier, taken out of the worker; null when none.
    CpuSystem* TakeSystem(const GeoGuid& guid);
    ProbeSet* TakeProbeSet(const GeoGuid& guid);
    // The systems the space is attached to lose it.
    void DetachSolutionSpace(const SolutionSpace* space);
    // Adds or replaces the light (of the kit's light type) under the identifier, or removes it; either way every
    // system and probe set is solved again. Removing an unknown light does nothing.
    void UpdateLight(const GeoGuid& guid, int32_t type);
    void RemoveLight(const GeoGuid& guid);
    size_t GetLightCount() const { return m_Lights.size(); }

    const std::vector<CpuSystem*>& GetSystems() const { return m_Systems; }
    const std::vector<ProbeSet*>& GetProbeSets() const { return m_ProbeSets; }
    const float* GetConstantIrradiance() const { return m_Irradiance; }
    const UpdateManagerCounters& GetCounters() const { return m_Counters; }
    UpdateManagerCounters& GetCounters() { return m_Counters; }

private:
    friend class MultithreadCpuUpdateManager;

    std::vector<CpuSystem*> m_Systems;  // sorted by identifier
    std::vector<ProbeSet*> m_ProbeSets; // sorted by identifier
    std::vector<GeoGuid> m_Lights;      // sorted
    float m_Irradiance[4] = {0, 0, 0, 0};
    UpdateManagerWorkerProperties m_WorkerProperties;
    UpdateManagerCounters m_Counters;
    int64_t m_UpdateNumber = 0;
};

// The update manager: systems and probe sets are allocated on the calling thread and changed through
// commands, which run on the kit's own worker thread once the first Update has started it (on the poster's
// thread before). Each Update queues one solve: the parallel phases "Enlighten Input Lighting", "Enlighten
// Solvers" and "Enlighten Dynamic Object Interpolation" over the thread group, which writes the constant
// irradiance into every changed system's outputs and probe set's coefficients.
class MultithreadCpuUpdateManager
{
public:
    explicit MultithreadCpuUpdateManager(const UpdateManagerProperties& properties);
    virtual ~MultithreadCpuUpdateManager();
    MultithreadCpuUpdateManager(const MultithreadCpuUpdateManager&) = delete;
    MultithreadCpuUpdateManager& operator=(const MultithreadCpuUpdateManager&) = delete;

    // Starts the worker thread on first use and queues one solve.
    virtual void Update();
    // Returns once every queued command and solve has run.
    void FlushAndWait();
    // Runs what is queued and ends the worker thread (which stops the thread group). Called once, before
    // destruction; destruction does it when the host did not.
    void Shutdown();
    // True from Update until its solve finished.
    bool IsBusy() const;
    bool IsSystemRegistered(const GeoGuid& guid) const;
    UpdateManagerCounters GetCounters() const;

    // Null when the core is missing or the core's output size is not positive.
    SolutionSpace* AllocateSystemSolutionSpace(const RadSystemCore* core, IGpuTexture* const textures[4],
                                               int32_t format);
    // Null without an input workspace, its first block or visibility data.
    CpuSystem* AllocateSystem(const InputWorkspace* workspace, const void* visibility, int32_t precisionHint);
    // Null without a core, its first block or with a negative probe count.
    ProbeSet* AllocateProbeSet(const RadProbeSetCore* core, int32_t reserved, const void* positions, int32_t probeCount,
                               int32_t coefficientCount, float* output);

    void SetWorkerProperties(const UpdateManagerWorkerProperties& properties);
    // False for null or an identifier already added; the manager owns the object from then on.
    bool AddSystem(CpuSystem* system);
    bool AddProbeSet(ProbeSet* probeSet);
    // Frees the object under the identifier, added or only allocated; an unknown identifier does nothing.
    void RemoveSystem(const GeoGuid& guid, int32_t flags);
    void RemoveProbeSet(const GeoGuid& guid, int32_t flags);
    // Attaches the space to the added system (the manager owns it from then on).
    void SetSystemSolutionSpace(const GeoGuid& guid, SolutionSpace* space);
    // Frees the spaces (null entries are skipped), detaching them from their systems.
    void ReleaseSystemSolutionSpaces(SolutionSpace* const* spaces, int32_t count);
    // Every system and probe set is solved again at the next update.
    void ResetUpdateCounters(int64_t value);
    // The constant the next solves publish (default: zero irradiance).
    void SetConstantIrradiance(const float irradiance[4]);
    // The environment's lighting changed; the constant becomes the mean of its texels (four floats each,
    // 6 × resolution² of them) and every system and probe set on it is solved again.
    void UpdateEnvironment(const GeoGuid& environment, int32_t resolution, const float* texels);

    void RemoveLight(const GeoGuid& guid);
    // Every system and probe set linked to the environment (respectively every one) is solved again.
    void MarkEnvironmentChanged(const GeoGuid& environment);
    void MarkAllChanged();

    // Whether a probe set's coefficients changed since the last ask (main thread, between updates).
    bool HasProbeSetOutputChanged(const GeoGuid& guid);
    // The number of lights the worker holds (between updates).
    size_t GetLightCount() const;

    // Whether commands go through the queue: true while the worker thread runs.
    bool IsCommandQueueing() const;
    // Copies the command into the queue and wakes the worker.
    void EnqueueCommand(const Command& command);
    // Runs the command now, on the calling thread.
    void ExecuteCommand(Command& command);
    // Queues or runs the command, as IsCommandQueueing says.
    void Post(Command& command);

protected:
    // The factory of system objects; a host class may return its own class.
    virtual CpuSystem* CreateSystem(const InputWorkspace& workspace, const void* visibility, int32_t precisionHint);

private:
    void WorkerMain();
    void RunSolve();
    void DestroyObjects();

    IThreadGroup* m_ThreadGroup;
    UpdateWorker m_Worker;
    // Objects allocated and not yet added (touched on the calling thread only).
    std::vector<CpuSystem*> m_PendingSystems;
    std::vector<ProbeSet*> m_PendingProbeSets;
    std::vector<GeoGuid> m_AddedSystems; // the calling thread's view, sorted
    std::vector<GeoGuid> m_AddedProbeSets;

    mutable std::mutex m_StateMutex; // the worker state, held while a command or solve runs
    mutable std::mutex m_QueueMutex; // the queue and the flags below
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<Command*> m_Queue;
    int m_UpdatesQueued = 0;
    bool m_Running = false; // a command or solve is under way on the worker thread
    bool m_Quit = false;
    bool m_ThreadStarted = false;
    bool m_ShutDown = false;
    std::thread m_Thread;
};
} // namespace gikit
