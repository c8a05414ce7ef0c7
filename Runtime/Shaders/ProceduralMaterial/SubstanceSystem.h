#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Shaders/ProceduralMaterial/GeneratedTexture.h"
#include "Runtime/Shaders/ProceduralMaterial/ISubstanceKit.h"
#include "Runtime/Shaders/ProceduralMaterial/ProceduralTextureOutput.h"

class ProceduralMaterial;
struct ProceduralMaterialData;
struct SubstanceLinkedData;

// The one record of every queue between the main thread and the worker, copied by value.
struct SubstanceCommand
{
    enum Kind : int32_t
    {
        kAddHandleUser = 0,
        kDestroyRelinked = 1,
        kReportError = 2,
        kLinkPending = 3,
        kNothing = 4,
        kStart = 5,
        kCompute = 6,
        kQueueRelinked = 7,
        kQueueForLink = 8,
        kCopyBackAndQueue = 9,
        kReleaseHandle = 10,
        kCopyBack = 11,
        kApplyOutput = 12,
        kWaitFence = 13,
        kGenerationDropped = 14,
    };

    int32_t kind = kNothing;
    // A context, an engine handle or a fence, by kind.
    void* pointer = nullptr;
    int32_t materialID = 0;
    int32_t textureID = 0;
    uint32_t code = 0;
    const char* message = nullptr;
    GeneratedTexture generated;
};

// Drives the generating kit for every procedural material: links their packages, computes them on one worker
// thread, reads and writes the output cache and hands the generated pixels back to the main thread. At most
// one exists, and only where a kit exists; this program never makes one, so Get() answers null and every
// caller does nothing.
class SubstanceSystem final : public IProceduralMaterialSystem
{
public:
    // Starts the worker and publishes the instance; generated outputs of cached materials live in the download
    // cache, or under `cacheFolder` when no download cache runs.
    SubstanceSystem(ISubstanceKit& kit, std::string cacheFolder);
    // Waits for the queued work, stops the worker and withdraws the instance.
    ~SubstanceSystem() override;
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    static SubstanceSystem* Get();

    void CountLoad() override { m_LoadCount.fetch_add(1); }
    bool IsBusy() override;
    // Main thread, once a frame (and from the loader while busy).
    void Update(bool fromLoading) override;
    void WaitForAll() override;

    void QueueSubstance(ProceduralMaterial* material, bool relinked);
    // True when the material was already queued for linking.
    bool QueueForLink(ProceduralMaterial* material);
    void RegisterAnimated(ProceduralMaterial* material);
    void UnregisterAnimated(int32_t materialID);
    void PushResult(const SubstanceCommand& command, bool takeLock);
    void ReportError(int32_t materialID, uint32_t code, const char* message);
    void ReleaseHandle(void* engineHandle);
    void UpdateMemoryBudget(SubstanceLinkedData& linked, bool active);
    void ActivateBudget(SubstanceLinkedData& linked);
    void FreeImageInputs(void* engineHandle);
    // The materials computed with each engine handle; any thread.
    void AddHandleUser(void* engineHandle, int32_t materialID);
    void RemoveHandleUser(void* engineHandle, int32_t materialID);
    void ForgetHandleUsers(void* engineHandle);
    // Worker, during a computation: has the main thread read the texture's pixels (RGBA32, flipped, normal maps
    // unpacked; opaque red when they cannot be read) and waits until they are there.
    void RequestTextureInput(int32_t materialID, int32_t textureID, std::vector<uint8_t>& pixels, int32_t& width,
                             int32_t& height);
    // Kit allocations: kMemSubstance; null after a message when the memory is not there.
    static void* OnMalloc(size_t size, size_t alignment);

    ISubstanceKit& GetKit() { return m_Kit; }
    const std::string& GetCacheFolder() const { return m_CacheFolder; }
    // Worker: the outputs the current computation delivers, by texture instance identifier.
    std::map<int32_t, GeneratedTexture>& GetGeneratedOutputs() { return m_GeneratedOutputs; }
    std::map<uint32_t, ProceduralTextureOutput>& GetRequestedOutputs() { return m_RequestedOutputs; }
    int32_t GetPendingCommands() const { return m_PendingCommands.load(); }
    int32_t GetPendingOutputs() const { return m_PendingOutputs.load(); }
    // The worker has finished the last batch it was handed.
    bool IsWorkerIdle() const { return m_WorkerBusy.load() == 0; }
    // 0 all cores, 1 one core, 2 half of them.
    void SetProcessorUsage(int32_t mode) { m_ProcessorUsage = mode; }
    // Main thread while the worker is idle: the commands waiting to be handed over.
    const dynamic_array<SubstanceCommand>& GetQueuedCommands() const { return m_QueueA; }

    // At most this many materials get their outputs uploaded per frame.
    static constexpr int kMaxMaterialsAppliedPerFrame = 40;

private:
    struct PendingOutput
    {
        int32_t textureID;
        GeneratedTexture generated;
    };

    static void* WorkerEntry(void* self);
    void WorkerLoop();
    void Push(const SubstanceCommand& command);
    void ProcessCommands(dynamic_array<SubstanceCommand>& queue);
    void Process(const SubstanceCommand& command);
    void LinkPending();
    void Compute(ProceduralMaterialData* context);
    void CopyBack(ProceduralMaterialData* context);
    void AcquireResultLock();
    void ReleaseResultLock();
    void ApplyOutputs();
    void ServeTextureInput();

    ISubstanceKit& m_Kit;
    std::string m_CacheFolder;
    std::map<uint32_t, ProceduralTextureOutput> m_RequestedOutputs;
    Semaphore m_BatchReady;
    Semaphore m_LockFree;
    std::atomic<int32_t> m_PendingCommands{0};
    std::atomic<int32_t> m_WorkerBusy{0};
    dynamic_array<SubstanceCommand> m_QueueA{kMemSubstance};
    dynamic_array<SubstanceCommand> m_QueueB{kMemSubstance};
    dynamic_array<SubstanceCommand> m_QueueC{kMemSubstance};
    std::atomic<int32_t> m_ResultLock{0};
    std::atomic<int32_t> m_Waiter{0};
    std::atomic<int32_t> m_LinkRequests{0};
    std::vector<ProceduralMaterialData*> m_PendingLinks;
    ProceduralMaterialData* m_CurrentContext = nullptr;
    std::map<int32_t, GeneratedTexture> m_GeneratedOutputs;
    std::map<int32_t, std::vector<PendingOutput>> m_PendingApplications;
    std::atomic<int32_t> m_PendingOutputs{0};
    std::atomic<int32_t> m_PendingFences{0};
    std::atomic<int32_t> m_Started{0};
    struct TextureInputRequest
    {
        int32_t materialID = 0;
        int32_t textureID = 0;
        std::vector<uint8_t>* pixels = nullptr;
        int32_t* width = nullptr;
        int32_t* height = nullptr;
    } m_TextureInput;
    std::atomic<int32_t> m_TextureInputRequested{0};
    std::vector<int32_t> m_Animated;
    // Holds a reference to the linked data whose handle has the generating budget.
    std::atomic<SubstanceLinkedData*> m_BudgetHolder{nullptr};
    int32_t m_ProcessorUsage = 0;
    bool m_Waiting = false;
    Mutex m_HandleUsersLock;
    std::map<void*, std::set<int32_t>> m_HandleUsers;
    std::atomic<int32_t> m_LoadCount{0};
    std::atomic<bool> m_Quit{false};
    Thread m_Worker;
};
