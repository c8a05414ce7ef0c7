/*
 * Loads objects on the loading thread and integrates them on the main thread in budgeted slices,
 * with two queues between the threads. While objects are read, a callback puts those with a
 * pending upload in one queue and other textures, meshes and clips in the second; the rest follow
 * in that second queue after the read. Each slice drains uploads first, then objects, and leaves a
 * record at the head until it is integrated. The factory at the end builds such an operation from
 * a resource path, or completes it at once if everything is loaded.
 */
#include "Runtime/Loading/LoadOperation.h"

#include <chrono>

#include "Runtime/Core/Interfaces/IProceduralMaterialSystem.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/AsyncUploadManager.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// Block sizes must be powers of two. 4096 bytes is room for 1024 four-byte ids, 32768 for 1365
// upload records of 24 bytes.
constexpr uint32_t kObjectQueueFirstBlock = 4096;
constexpr uint32_t kUploadQueueFirstBlock = 32768;
constexpr float kLoadedProgress = 0.9f;

uint64_t NowNanoseconds()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

// Uploads progress in the background only while each step hands a device a time slice; otherwise a
// texture kept back for its upload would wait for ever, so it is integrated at once and its awake
// uploads synchronously.
bool UploadsInBackground()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().asyncUploadTimeSlice > 0 && GetUncheckedGfxDevice() != nullptr;
}

// Elapsed time is cut down to whole milliseconds: with a budget of 2, 1.9 ms counts as 1 and work
// goes on, while 2.0 ms stops it. A budget of 0 allows no work at all.
bool WithinBudget(uint64_t start, int budgetMs)
{
    return static_cast<int64_t>((NowNanoseconds() - start) / 1000000) < budgetMs;
}
} // namespace

LoadOperation::LoadOperation(MemLabelIdentifier label)
    : PreloadManagerOperation(label), m_InstanceIDs(kMemSerialization),
      m_UploadQueue(kUploadQueueFirstBlock, kMemSerialization), m_ObjectQueue(kObjectQueueFirstBlock, kMemSerialization)
{
}

void LoadOperation::QueueForIntegration(Object& object, void* operation)
{
    LoadOperation& self = *static_cast<LoadOperation*>(operation);
    // The persistence manager advances its own record; the shared progress follows it.
    self.SetProgress(self.m_LoadingThreadProgress.value);
    const AsyncUploadFence upload = GetObjectAsyncUploadCommand(&object);
    // Objects matching neither branch are not queued here; they arrive through the activation list
    // that Perform reads once loading is over.
    if (upload.command != nullptr && upload.fence != 0)
    {
        const UploadRecord record{upload.command, upload.fence, object.GetInstanceID()};
        self.m_UploadQueue.Push(&record, sizeof(record));
    }
    else if (object.IsDerivedFrom(&TypeOf::AnimationClip) || object.IsDerivedFrom(&TypeOf::Texture) ||
             object.IsDerivedFrom(&TypeOf::Mesh))
        self.PushForIntegration(object.GetInstanceID());
}

void LoadOperation::CountLoadForProceduralMaterials()
{
    if (IProceduralMaterialSystem* materials = GetProceduralMaterialSystem())
        materials->CountLoad();
}

void LoadOperation::Perform()
{
    CountLoadForProceduralMaterials();
    LoadProgress progress;
    progress.progress = &m_LoadingThreadProgress.value;
    // The read itself is scaled to 0.9, so 1.0 is reported only after the activation list has been
    // queued too.
    progress.scale = kLoadedProgress;
    progress.totalItems = static_cast<float>(m_InstanceIDs.size());
    progress.callbacks.push_back(LoadProgress::CallbackEntry{&QueueForIntegration, this});

    PersistentManager& persistentManager = GetPersistentManager();
    persistentManager.LoadObjects(m_InstanceIDs.data(), static_cast<int>(m_InstanceIDs.size()), progress);

    dynamic_array<int32_t> loaded(kMemTempAlloc);
    // Fetched after LoadObjects returns, so these ids line up behind those the callback pushed
    // during the read.
    persistentManager.GetActivationQueueInstanceIDs(loaded);
    for (int32_t instanceID : loaded)
        m_ObjectQueue.Push(&instanceID, sizeof(instanceID));

    m_InstanceIDs.clear();
    SetProgress(1.0f);
}

// True does not mean finished: it is also the result when the budget runs out with records left,
// which is why IntegrateSlice checks both queues afterwards. Time is tested before each record, so
// a slice can overrun by the length of one integration.
bool LoadOperation::IntegrateObjects(uint64_t start, int budgetMs)
{
    PersistentManager& persistentManager = GetPersistentManager();
    while (WithinBudget(start, budgetMs))
    {
        const void* upload = m_UploadQueue.Peek(sizeof(UploadRecord));
        if (upload == nullptr)
            break;
        const UploadRecord& record = *static_cast<const UploadRecord*>(upload);
        const bool uploaded = AsyncUploadManager::IsCommandDone(record.command, static_cast<uint32_t>(record.fence));
        // An unfinished upload stops the whole slice, objects included, and its record stays at
        // the head to be tried again next time. If uploads do not run in the background, the fence
        // is not waited for.
        if ((!uploaded && UploadsInBackground()) || !persistentManager.TryIntegrateThreadedObject(record.instanceID))
            return false;
        // The record is a reference into the queue's own memory, so it is popped only after its
        // last use.
        m_UploadQueue.Pop(sizeof(UploadRecord));
    }
    while (WithinBudget(start, budgetMs))
    {
        const void* entry = m_ObjectQueue.Peek(sizeof(int32_t));
        if (entry == nullptr)
            break;
        if (!persistentManager.TryIntegrateThreadedObject(*static_cast<const int32_t*>(entry)))
            return false;
        m_ObjectQueue.Pop(sizeof(int32_t));
    }
    return true;
}

bool LoadOperation::IntegrateSlice(int budgetMs)
{
    // One start time covers both loops: if uploads use up a 2 ms budget, no object is integrated
    // in this slice.
    if (!IntegrateObjects(NowNanoseconds(), budgetMs))
        return false;
    if (!m_UploadQueue.IsEmpty() || !m_ObjectQueue.IsEmpty())
        return false;
    // Textures the loaded materials generate must be ready before the load counts as integrated.
    IProceduralMaterialSystem* materials = GetProceduralMaterialSystem();
    return materials == nullptr || !materials->IsBusy();
}

void LoadOperation::FinishOnMainThread()
{
    // Clearing frees the blocks, so the loading thread must have stopped pushing before this runs.
    m_UploadQueue.Clear();
    m_ObjectQueue.Clear();
}

LoadResourceOperation* CreateLoadResourceOperation(const char* path)
{
    auto* operation = VANTO_NEW(LoadResourceOperation, kMemResource)(kMemResource);
    ResourceManager::Vector<int32_t> instanceIDs;
    if (const ResourceManager* resources = GetResourceManager())
    {
        const ResourceManager::Range range =
            path == nullptr || path[0] == '\0' ? resources->GetAllResources() : resources->GetResourcesWithPath(path);
        for (auto entry = range.first; entry != range.second; ++entry)
            resources->CollectDependencies(entry->second, instanceIDs);
    }
    // Stays true for an empty list, so an unknown path or an absent resource manager also ends in
    // the completed operation below.
    bool allLoaded = true;
    // Held across the whole loop, so that every lookup sees the registry under a single lock.
    LockObjectRegistry();
    for (int32_t instanceID : instanceIDs)
        allLoaded = allLoaded && FindObjectInRegistry(instanceID) != nullptr;
    UnlockObjectRegistry();
    if (allLoaded)
    {
        // Perform never runs for this operation, so its progress and status are set by hand.
        operation->SetProgress(1.0f);
        operation->SetStatus(PreloadManagerOperation::kPerformed);
        operation->SetStatus(PreloadManagerOperation::kDone);
        return operation;
    }
    // The ids must be in place before queueing, because from then on the loading thread may read
    // them in Perform.
    operation->GetInstanceIDs().assign(instanceIDs.data(), instanceIDs.data() + instanceIDs.size());
    GetPreloadManager().QueueOperation(*operation);
    return operation;
}
