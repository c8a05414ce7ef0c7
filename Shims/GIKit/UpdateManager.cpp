/*
 * Runs lighting solves on a worker thread while callers change the solved objects through
 * commands. A caller-side method checks its input and builds a command; Post runs it in place
 * until the first Update has started the thread, and queues a clone after that. The worker empties
 * the queue before each solve, and a solve spreads its phases over the thread group. m_QueueMutex
 * guards the queue and the thread's flags, m_StateMutex guards the UpdateWorker, and the worker
 * lets go of the first before taking the second. The pending and added lists have no lock, so
 * calls that use them must not overlap.
 */
#include "Shims/GIKit/UpdateManager.h"

#include <algorithm>
#include <atomic>

#include "Shims/GIKit/Records.h"
#include "Shims/GIKit/ThreadGroup.h"

namespace gikit
{
namespace
{
template <typename T> bool ByGuid(const T* object, const GeoGuid& guid)
{
    return object->GetGuid() < guid;
}

// Binary search, valid only while the vector is sorted by guid. lower_bound gives the first object
// not below the guid: among 1, 3 and 5 a search for 4 lands on 5, so the equality test is what
// turns a near miss into null.
template <typename T> T* FindSorted(const std::vector<T*>& objects, const GeoGuid& guid)
{
    auto it = std::lower_bound(objects.begin(), objects.end(), guid, ByGuid<T>);
    return it != objects.end() && (*it)->GetGuid() == guid ? *it : nullptr;
}

// Keeps the order the searches rely on. It does not look for duplicates; the callers do that
// first.
template <typename T> void InsertSorted(std::vector<T*>& objects, T* object)
{
    objects.insert(std::lower_bound(objects.begin(), objects.end(), object->GetGuid(), ByGuid<T>), object);
}

// Takes the object out of the vector without deleting it; the caller becomes its owner. Null when
// the guid is not there.
template <typename T> T* EraseSorted(std::vector<T*>& objects, const GeoGuid& guid)
{
    auto it = std::lower_bound(objects.begin(), objects.end(), guid, ByGuid<T>);
    if (it == objects.end() || (*it)->GetGuid() != guid)
        return nullptr;
    T* object = *it;
    objects.erase(it);
    return object;
}

bool EraseGuid(std::vector<GeoGuid>& guids, const GeoGuid& guid)
{
    auto it = std::lower_bound(guids.begin(), guids.end(), guid);
    if (it == guids.end() || *it != guid)
        return false;
    guids.erase(it);
    return true;
}

// A system owns the solution space attached to it, so both go together. The space is deleted first
// because its pointer is read from the system. Null is accepted, which lets the removal command
// pass on the result of a failed TakeSystem.
void DestroySystem(CpuSystem* system)
{
    if (system == nullptr)
        return;
    Delete(system->GetSolutionSpace());
    Delete(system);
}

class AddSystemCommand final : public CommandBase<AddSystemCommand>
{
public:
    explicit AddSystemCommand(CpuSystem* system) : m_System(system) {}
    void Execute(UpdateWorker& worker) override;

private:
    CpuSystem* m_System;
};

class AddProbeSetCommand final : public CommandBase<AddProbeSetCommand>
{
public:
    explicit AddProbeSetCommand(ProbeSet* probeSet) : m_ProbeSet(probeSet) {}
    void Execute(UpdateWorker& worker) override;

private:
    ProbeSet* m_ProbeSet;
};

// Removal, solution-space attachment and release, counter resets and constants: a worker operation and
// its arguments, copied with the command.
using WorkerFunction = void (*)(UpdateWorker& worker, const void* argument, const GeoGuid& guid);

// Stores a plain function pointer, so the lambdas handed to it cannot capture; whatever they need
// travels as the argument, the guid or the four floats.
class WorkerCallCommand final : public CommandBase<WorkerCallCommand>
{
public:
    WorkerCallCommand(WorkerFunction function, const void* argument, const GeoGuid& guid, const float* values)
        : m_Function(function), m_Argument(argument), m_Guid(guid)
    {
        // The floats are copied here, so the caller's array may go away before the worker runs the
        // command.
        if (values != nullptr)
            std::copy(values, values + 4, m_Values);
    }
    void Execute(UpdateWorker& worker) override
    {
        // With a null argument the function receives the address of m_Values. It is taken at
        // execution and not stored, so a queued clone points at its own floats and not at those of
        // the command it was cloned from.
        m_Function(worker, m_Argument != nullptr ? m_Argument : m_Values, m_Guid);
    }

private:
    WorkerFunction m_Function;
    const void* m_Argument;
    GeoGuid m_Guid;
    float m_Values[4] = {0, 0, 0, 0};
};

// One parallel phase: workers take items by an atomic index until none is left.
struct PhaseWork
{
    std::vector<void*> items;
    std::atomic<size_t> next{0};
    void (*process)(void* item, const PhaseWork& work) = nullptr;
    const UpdateWorker* worker = nullptr;
    uint8_t texel[4] = {0, 0, 0, 0};
    int64_t update = 0;
};

bool StepPhase(void* object, int32_t)
{
    auto& work = *static_cast<PhaseWork*>(object);
    // Each call gets a different index, so no item is processed twice. With 3 items and 2 workers,
    // indices 0, 1 and 2 are handed out, then the workers draw 3 and 4 and stop. Relaxed order is
    // enough because the counter only has to be unique; it publishes no other data.
    const size_t index = work.next.fetch_add(1, std::memory_order_relaxed);
    if (index >= work.items.size())
        return false;
    work.process(work.items[index], work);
    return true;
}

void SolveSystem(void* item, const PhaseWork& work)
{
    auto* system = static_cast<CpuSystem*>(item);
    system->GetSolutionSpace()->WriteOutputs(work.texel);
}

void SolveProbeSet(void* item, const PhaseWork& work)
{
    static_cast<ProbeSet*>(item)->WriteOutput(work.worker->GetConstantIrradiance(), work.update);
}

// Builds one task per thread, all on the same PhaseWork, so a fast worker simply takes more items.
// The call returns when the phase is finished, which is why the work can live on the caller's
// stack. A phase without items still reaches the group under its name.
void RunPhase(IThreadGroup* group, PhaseWork& work, const char* name)
{
    // At least one task is built even when the group reports no threads.
    const int32_t count = group != nullptr ? std::max(group->GetNumThreads(), 1) : 1;
    std::vector<ThreadGroupTask> tasks(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        tasks[static_cast<size_t>(i)].step = &StepPhase;
        tasks[static_cast<size_t>(i)].object = &work;
        tasks[static_cast<size_t>(i)].workerIndex = i;
    }
    if (group != nullptr)
    {
        group->Execute(tasks.data(), name);
        return;
    }
    // Without a group the calling thread works through the items alone.
    while (StepPhase(&work, 0))
    {
    }
}
} // namespace

void AddSystemCommand::Execute(UpdateWorker& worker)
{
    // The command carries ownership: a system that the worker refuses as a duplicate has no other
    // holder left and is destroyed here.
    if (!worker.InsertSystem(m_System))
        DestroySystem(m_System);
}

void AddProbeSetCommand::Execute(UpdateWorker& worker)
{
    if (!worker.InsertProbeSet(m_ProbeSet))
        Delete(m_ProbeSet);
}

bool UpdateWorker::InsertSystem(CpuSystem* system)
{
    if (FindSystem(system->GetGuid()) != nullptr)
        return false;
    // A new system is marked changed so that the next solve considers it.
    system->MarkChanged();
    InsertSorted(m_Systems, system);
    ++m_Counters.systemsAdded;
    return true;
}

bool UpdateWorker::InsertProbeSet(ProbeSet* probeSet)
{
    if (FindProbeSet(probeSet->GetGuid()) != nullptr)
        return false;
    probeSet->MarkChanged();
    InsertSorted(m_ProbeSets, probeSet);
    ++m_Counters.probeSetsAdded;
    return true;
}

// Hands ownership to the caller and counts only removals that found a system.
CpuSystem* UpdateWorker::TakeSystem(const GeoGuid& guid)
{
    CpuSystem* system = EraseSorted(m_Systems, guid);
    if (system != nullptr)
        ++m_Counters.systemsRemoved;
    return system;
}

ProbeSet* UpdateWorker::TakeProbeSet(const GeoGuid& guid)
{
    ProbeSet* probeSet = EraseSorted(m_ProbeSets, guid);
    if (probeSet != nullptr)
        ++m_Counters.probeSetsRemoved;
    return probeSet;
}

// Clears the pointer in each held system that uses the space, so none of them keeps it once the
// caller deletes it. The space itself is not touched.
void UpdateWorker::DetachSolutionSpace(const SolutionSpace* space)
{
    for (CpuSystem* system : m_Systems)
    {
        if (system->GetSolutionSpace() == space)
            system->SetSolutionSpace(nullptr);
    }
}

CpuSystem* UpdateWorker::FindSystem(const GeoGuid& guid) const
{
    return FindSorted(m_Systems, guid);
}

ProbeSet* UpdateWorker::FindProbeSet(const GeoGuid& guid) const
{
    return FindSorted(m_ProbeSets, guid);
}

void UpdateWorker::SetConstantIrradiance(const float irradiance[4])
{
    std::copy(irradiance, irradiance + 4, m_Irradiance);
    MarkAllChanged();
}

void UpdateWorker::MarkAllChanged()
{
    for (CpuSystem* system : m_Systems)
        system->MarkChanged();
    for (ProbeSet* probeSet : m_ProbeSets)
        probeSet->MarkChanged();
}

void UpdateWorker::MarkEnvironmentChanged(const GeoGuid& environment)
{
    for (CpuSystem* system : m_Systems)
    {
        if (system->GetEnvironmentGuid() == environment)
            system->MarkChanged();
    }
    for (ProbeSet* probeSet : m_ProbeSets)
    {
        if (probeSet->GetEnvironmentGuid() == environment)
            probeSet->MarkChanged();
    }
}

// Inserts the guid at its sorted place if it is new. A light already known adds no entry but still
// marks everything changed, since its values may differ.
void UpdateWorker::UpdateLight(const GeoGuid& guid, int32_t)
{
    auto it = std::lower_bound(m_Lights.begin(), m_Lights.end(), guid);
    if (it == m_Lights.end() || *it != guid)
        m_Lights.insert(it, guid);
    MarkAllChanged();
}

void UpdateWorker::RemoveLight(const GeoGuid& guid)
{
    // An unknown light changes nothing, so it triggers no new solve.
    if (EraseGuid(m_Lights, guid))
        MarkAllChanged();
}

void UpdateWorker::SetEnvironmentIrradiance(const GeoGuid& environment, const float irradiance[4])
{
    // The worker holds a single irradiance value, the same one SetConstantIrradiance writes, so
    // the later call decides it. Only objects that carry this environment's guid are marked
    // changed.
    std::copy(irradiance, irradiance + 4, m_Irradiance);
    MarkEnvironmentChanged(environment);
}

MultithreadCpuUpdateManager::MultithreadCpuUpdateManager(const UpdateManagerProperties& properties)
    : m_ThreadGroup(properties.m_ThreadGroup)
{
}

MultithreadCpuUpdateManager::~MultithreadCpuUpdateManager()
{
    // The order matters: Shutdown joins the worker thread, so nothing uses the objects or the
    // group when they are destroyed and released.
    Shutdown();
    DestroyObjects();
    if (m_ThreadGroup != nullptr)
        m_ThreadGroup->Release();
}

// Covers both owners of objects, the worker's lists and the pending lists of objects never added.
// It takes no lock and therefore must run after the thread has ended.
void MultithreadCpuUpdateManager::DestroyObjects()
{
    for (CpuSystem* system : m_Worker.m_Systems)
        DestroySystem(system);
    for (CpuSystem* system : m_PendingSystems)
        DestroySystem(system);
    for (ProbeSet* probeSet : m_Worker.m_ProbeSets)
        Delete(probeSet);
    for (ProbeSet* probeSet : m_PendingProbeSets)
        Delete(probeSet);
    m_Worker.m_Systems.clear();
    m_Worker.m_ProbeSets.clear();
    m_PendingSystems.clear();
    m_PendingProbeSets.clear();
}

// Asks for one solve and returns without waiting. Requests are counted, not merged: three calls
// lead to three solves. After Shutdown has begun the call does nothing.
void MultithreadCpuUpdateManager::Update()
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        if (m_ShutDown)
            return;
        ++m_UpdatesQueued;
        if (!m_ThreadStarted)
        {
            // Set under the lock together with the thread's creation, so two callers cannot both
            // start one. From here on Post queues commands.
            m_ThreadStarted = true;
            m_Thread = std::thread(&MultithreadCpuUpdateManager::WorkerMain, this);
        }
    }
    m_Wake.notify_one();
}

// Each pass handles one command or one solve, and commands win: a command queued while an update
// is waiting runs before that update. The loop ends only when m_Quit is set and no work is left.
void MultithreadCpuUpdateManager::WorkerMain()
{
    if (m_ThreadGroup != nullptr)
        m_ThreadGroup->Start();
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Quit || !m_Queue.empty() || m_UpdatesQueued > 0; });
        if (!m_Queue.empty())
        {
            Command* command = m_Queue.front();
            m_Queue.pop_front();
            // The command has already left the queue, so without this flag FlushAndWait could see
            // an empty queue and return while the command still runs.
            m_Running = true;
            // Released during the work so that callers can go on queueing.
            lock.unlock();
            ExecuteCommand(*command);
            Delete(command);
            lock.lock();
        }
        else if (m_UpdatesQueued > 0)
        {
            m_Running = true;
            lock.unlock();
            RunSolve();
            lock.lock();
            // Counted down only after the solve, which keeps IsBusy true while it runs.
            --m_UpdatesQueued;
        }
        else
        {
            break;
        }
        m_Running = false;
        if (m_Queue.empty() && m_UpdatesQueued == 0)
            m_Idle.notify_all();
    }
    lock.unlock();
    if (m_ThreadGroup != nullptr)
        m_ThreadGroup->Stop();
}

// Holds m_StateMutex for the whole solve, so queries such as GetCounters wait until it ends and
// see either the state before it or the finished one.
void MultithreadCpuUpdateManager::RunSolve()
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    const int64_t update = ++m_Worker.m_UpdateNumber;
    ++m_Worker.m_Counters.updates;

    PhaseWork input;
    input.process = [](void*, const PhaseWork&) {};
    for (CpuSystem* system : m_Worker.m_Systems)
    {
        // A system without a solution space has nowhere to write and is passed over; it is not
        // marked solved here.
        if (system->NeedsSolve() && system->GetSolutionSpace() != nullptr)
            input.items.push_back(system);
    }
    RunPhase(m_ThreadGroup, input, "Enlighten Input Lighting");

    PhaseWork solvers;
    solvers.items = input.items;
    solvers.process = &SolveSystem;
    solvers.worker = &m_Worker;
    // The irradiance is encoded once, and the workers then only read the texel.
    EncodeIrradianceTexel(m_Worker.m_Irradiance, solvers.texel);
    RunPhase(m_ThreadGroup, solvers, "Enlighten Solvers");

    PhaseWork probes;
    probes.process = &SolveProbeSet;
    probes.worker = &m_Worker;
    probes.update = update;
    for (ProbeSet* probeSet : m_Worker.m_ProbeSets)
    {
        if (probeSet->NeedsSolve())
            probes.items.push_back(probeSet);
    }
    RunPhase(m_ThreadGroup, probes, "Enlighten Dynamic Object Interpolation");

    // Runs on this thread after the phases are over, so no worker is still writing when the
    // systems are marked and their outputs updated.
    for (void* item : solvers.items)
    {
        auto* system = static_cast<CpuSystem*>(item);
        system->MarkSolved(update);
        system->UpdateOutput();
    }
    m_Worker.m_Counters.systemSolves += solvers.items.size();
    m_Worker.m_Counters.probeSetSolves += probes.items.size();
}

void MultithreadCpuUpdateManager::FlushAndWait()
{
    std::unique_lock<std::mutex> lock(m_QueueMutex);
    // Before the thread starts, commands run in place and there is nothing to wait for. Otherwise
    // the queue and the update count must be empty and the worker between two pieces of work.
    m_Idle.wait(lock, [this] { return !m_ThreadStarted || (m_Queue.empty() && m_UpdatesQueued == 0 && !m_Running); });
}

// Stops in steps: refuse new updates, let the worker finish what is queued, then tell it to quit
// and join it. A second call returns at once, so the destructor may follow an explicit shutdown.
void MultithreadCpuUpdateManager::Shutdown()
{
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        if (m_ShutDown)
            return;
        m_ShutDown = true;
    }
    FlushAndWait();
    {
        // The flag changes under the mutex the worker waits with; otherwise the worker could test
        // it, miss the wake-up and sleep on.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Quit = true;
    }
    m_Wake.notify_one();
    // The thread is not joinable when Update was never called.
    if (m_Thread.joinable())
        m_Thread.join();
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    // Post now runs commands in place again, as there is no worker left to take them from the
    // queue.
    m_ThreadStarted = false;
}

bool MultithreadCpuUpdateManager::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_UpdatesQueued > 0;
}

// Answers from the worker's list: after AddSystem has returned true this can still be false while
// the command waits in the queue.
bool MultithreadCpuUpdateManager::IsSystemRegistered(const GeoGuid& guid) const
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    return m_Worker.FindSystem(guid) != nullptr;
}

UpdateManagerCounters MultithreadCpuUpdateManager::GetCounters() const
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    return m_Worker.m_Counters;
}

// The space is not recorded in the manager. Until SetSystemSolutionSpace hands it over, the caller
// has to keep track of it and give it back through ReleaseSystemSolutionSpaces.
SolutionSpace* MultithreadCpuUpdateManager::AllocateSystemSolutionSpace(const RadSystemCore* core,
                                                                        IGpuTexture* const textures[4], int32_t format)
{
    if (core == nullptr || core->GetOutputWidth() <= 0 || core->GetOutputHeight() <= 0)
        return nullptr;
    return New<SolutionSpace>("SolutionSpace", *core, textures, format);
}

CpuSystem* MultithreadCpuUpdateManager::CreateSystem(const InputWorkspace& workspace, const void* visibility,
                                                     int32_t precisionHint)
{
    return New<CpuSystem>("CpuSystem", workspace, visibility, precisionHint);
}

CpuSystem* MultithreadCpuUpdateManager::AllocateSystem(const InputWorkspace* workspace, const void* visibility,
                                                       int32_t precisionHint)
{
    if (workspace == nullptr || workspace->blocks[0].data == nullptr || visibility == nullptr)
        return nullptr;
    CpuSystem* system = CreateSystem(*workspace, visibility, precisionHint);
    // The manager owns the system from here, but solves ignore it until AddSystem passes it to the
    // worker.
    if (system != nullptr)
        m_PendingSystems.push_back(system);
    return system;
}

ProbeSet* MultithreadCpuUpdateManager::AllocateProbeSet(const RadProbeSetCore* core, int32_t, const void* positions,
                                                        int32_t probeCount, int32_t coefficientCount, float* output)
{
    // A probe count of zero is accepted, whereas at least one coefficient is required.
    if (core == nullptr || core->blocks[0].data == nullptr || probeCount < 0 || coefficientCount < 1)
        return nullptr;
    ProbeSet* probeSet = New<ProbeSet>("ProbeSet", *core, positions, probeCount, coefficientCount, output);
    if (probeSet != nullptr)
        m_PendingProbeSets.push_back(probeSet);
    return probeSet;
}

void MultithreadCpuUpdateManager::SetWorkerProperties(const UpdateManagerWorkerProperties& properties)
{
    // The properties travel inside the command: the caller's record may change before the worker runs.
    class PropertiesCommand final : public CommandBase<PropertiesCommand>
    {
    public:
        explicit PropertiesCommand(const UpdateManagerWorkerProperties& properties) : m_Properties(properties) {}
        void Execute(UpdateWorker& worker) override { worker.SetWorkerProperties(m_Properties); }

    private:
        UpdateManagerWorkerProperties m_Properties;
    };
    PropertiesCommand command(properties);
    Post(command);
}

// Accepts only a system that AllocateSystem made and that is still pending. m_AddedSystems mirrors
// the guids sent to the worker, so a duplicate is refused at once without waiting for the queue. A
// refused duplicate stays pending and remains the manager's to destroy.
bool MultithreadCpuUpdateManager::AddSystem(CpuSystem* system)
{
    if (system == nullptr)
        return false;
    auto pending = std::find(m_PendingSystems.begin(), m_PendingSystems.end(), system);
    auto added = std::lower_bound(m_AddedSystems.begin(), m_AddedSystems.end(), system->GetGuid());
    if (pending == m_PendingSystems.end() || (added != m_AddedSystems.end() && *added == system->GetGuid()))
        return false;
    m_PendingSystems.erase(pending);
    // The iterator found above is still valid, because the erase before it touched a different
    // vector.
    m_AddedSystems.insert(added, system->GetGuid());
    AddSystemCommand command(system);
    Post(command);
    return true;
}

// Follows the same steps as AddSystem, on the probe set lists.
bool MultithreadCpuUpdateManager::AddProbeSet(ProbeSet* probeSet)
{
    if (probeSet == nullptr)
        return false;
    auto pending = std::find(m_PendingProbeSets.begin(), m_PendingProbeSets.end(), probeSet);
    auto added = std::lower_bound(m_AddedProbeSets.begin(), m_AddedProbeSets.end(), probeSet->GetGuid());
    if (pending == m_PendingProbeSets.end() || (added != m_AddedProbeSets.end() && *added == probeSet->GetGuid()))
        return false;
    m_PendingProbeSets.erase(pending);
    m_AddedProbeSets.insert(added, probeSet->GetGuid());
    AddProbeSetCommand command(probeSet);
    Post(command);
    return true;
}

// A pending system is destroyed on the spot, since the worker has never seen it. If a pending and
// an added system share the guid, the pending one goes first and the added one needs a second
// call.
void MultithreadCpuUpdateManager::RemoveSystem(const GeoGuid& guid, int32_t)
{
    for (auto it = m_PendingSystems.begin(); it != m_PendingSystems.end(); ++it)
    {
        if ((*it)->GetGuid() == guid)
        {
            DestroySystem(*it);
            m_PendingSystems.erase(it);
            return;
        }
    }
    // Dropping the guid now lets a new system with the same guid be added at once; commands run in
    // order, so the removal reaches the worker before that add.
    if (!EraseGuid(m_AddedSystems, guid))
        return;
    WorkerCallCommand command([](UpdateWorker& worker, const void*, const GeoGuid& id)
                              { DestroySystem(worker.TakeSystem(id)); },
                              nullptr, guid, nullptr);
    Post(command);
}

void MultithreadCpuUpdateManager::RemoveProbeSet(const GeoGuid& guid, int32_t)
{
    for (auto it = m_PendingProbeSets.begin(); it != m_PendingProbeSets.end(); ++it)
    {
        if ((*it)->GetGuid() == guid)
        {
            Delete(*it);
            m_PendingProbeSets.erase(it);
            return;
        }
    }
    if (!EraseGuid(m_AddedProbeSets, guid))
        return;
    WorkerCallCommand command([](UpdateWorker& worker, const void*, const GeoGuid& id)
                              { Delete(worker.TakeProbeSet(id)); },
                              nullptr, guid, nullptr);
    Post(command);
}

void MultithreadCpuUpdateManager::SetSystemSolutionSpace(const GeoGuid& guid, SolutionSpace* space)
{
    WorkerCallCommand command(
        [](UpdateWorker& worker, const void* argument, const GeoGuid& id)
        {
            auto* solution = const_cast<SolutionSpace*>(static_cast<const SolutionSpace*>(argument));
            CpuSystem* system = worker.FindSystem(id);
            // The system may be gone by the time the command runs. The space was handed over with
            // the call, so it is deleted here and not left without an owner.
            if (system == nullptr)
            {
                Delete(solution);
                return;
            }
            // Setting the space a system already has must not delete it; only a different old
            // space is freed.
            if (system->GetSolutionSpace() != solution)
                Delete(system->GetSolutionSpace());
            system->SetSolutionSpace(solution);
            system->MarkChanged();
        },
        space, guid, nullptr);
    Post(command);
}

void MultithreadCpuUpdateManager::ReleaseSystemSolutionSpaces(SolutionSpace* const* spaces, int32_t count)
{
    for (int32_t i = 0; spaces != nullptr && i < count; ++i)
    {
        if (spaces[i] == nullptr)
            continue;
        WorkerCallCommand command(
            [](UpdateWorker& worker, const void* argument, const GeoGuid&)
            {
                auto* solution = const_cast<SolutionSpace*>(static_cast<const SolutionSpace*>(argument));
                // Detaching comes before the delete, so that no system in the worker's list is
                // left pointing at freed memory.
                worker.DetachSolutionSpace(solution);
                Delete(solution);
            },
            spaces[i], GeoGuid(), nullptr);
        Post(command);
    }
}

// Marks every system and probe set the worker holds as changed, which makes the next solve cover
// them again.
void MultithreadCpuUpdateManager::ResetUpdateCounters(int64_t)
{
    WorkerCallCommand command([](UpdateWorker& worker, const void*, const GeoGuid&) { worker.MarkAllChanged(); },
                              nullptr, GeoGuid(), nullptr);
    Post(command);
}

void MultithreadCpuUpdateManager::SetConstantIrradiance(const float irradiance[4])
{
    WorkerCallCommand command([](UpdateWorker& worker, const void* argument, const GeoGuid&)
                              { worker.SetConstantIrradiance(static_cast<const float*>(argument)); },
                              nullptr, GeoGuid(), irradiance);
    Post(command);
}

// Reduces the texels to one mean value per channel on the caller's thread, so the array is not
// needed after the call. With resolution 2 there are 6 * 2 * 2 = 24 texels, or 96 floats, and each
// channel's sum is divided by 24.
void MultithreadCpuUpdateManager::UpdateEnvironment(const GeoGuid& environment, int32_t resolution, const float* texels)
{
    float mean[4] = {0, 0, 0, 0};
    // The casts come before the multiplication so that it is done in size_t and not in 32-bit int.
    // A resolution of zero or less gives no texels.
    const size_t count = resolution > 0 ? 6 * static_cast<size_t>(resolution) * static_cast<size_t>(resolution) : 0;
    for (size_t i = 0; texels != nullptr && i < count; ++i)
    {
        for (int channel = 0; channel < 4; ++channel)
            mean[channel] += texels[i * 4 + static_cast<size_t>(channel)];
    }
    for (float& channel : mean)
        channel = count != 0 ? channel / static_cast<float>(count) : 0.0f;
    WorkerCallCommand command([](UpdateWorker& worker, const void* argument, const GeoGuid& id)
                              { worker.SetEnvironmentIrradiance(id, static_cast<const float*>(argument)); },
                              nullptr, environment, mean);
    Post(command);
}

void MultithreadCpuUpdateManager::RemoveLight(const GeoGuid& guid)
{
    WorkerCallCommand command([](UpdateWorker& worker, const void*, const GeoGuid& id) { worker.RemoveLight(id); },
                              nullptr, guid, nullptr);
    Post(command);
}

void MultithreadCpuUpdateManager::MarkEnvironmentChanged(const GeoGuid& environment)
{
    WorkerCallCommand command([](UpdateWorker& worker, const void*, const GeoGuid& id)
                              { worker.MarkEnvironmentChanged(id); },
                              nullptr, environment, nullptr);
    Post(command);
}

void MultithreadCpuUpdateManager::MarkAllChanged()
{
    ResetUpdateCounters(-1);
}

size_t MultithreadCpuUpdateManager::GetLightCount() const
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    return m_Worker.GetLightCount();
}

// Takes the state lock, so it waits for a running solve. An unknown guid answers false.
bool MultithreadCpuUpdateManager::HasProbeSetOutputChanged(const GeoGuid& guid)
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    ProbeSet* probeSet = m_Worker.FindProbeSet(guid);
    return probeSet != nullptr && probeSet->TakeOutputChanged();
}

bool MultithreadCpuUpdateManager::IsCommandQueueing() const
{
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_ThreadStarted;
}

void MultithreadCpuUpdateManager::EnqueueCommand(const Command& command)
{
    // The command lives on the caller's stack, so the queue needs its own copy; WorkerMain deletes
    // it after running it.
    Command* copy = command.Clone();
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_Queue.push_back(copy);
    }
    m_Wake.notify_one();
}

// Shared by the worker thread and by callers running a command in place, so the state lock is
// taken here. Commands that find nothing to do are counted as well.
void MultithreadCpuUpdateManager::ExecuteCommand(Command& command)
{
    std::lock_guard<std::mutex> lock(m_StateMutex);
    command.Execute(m_Worker);
    ++m_Worker.m_Counters.commandsExecuted;
}

void MultithreadCpuUpdateManager::Post(Command& command)
{
    if (IsCommandQueueing())
        EnqueueCommand(command);
    else
        ExecuteCommand(command);
}
} // namespace gikit
