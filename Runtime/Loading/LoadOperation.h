#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Loading/IntegrationQueue.h"
#include "Runtime/Loading/PreloadManagerOperation.h"

struct AsyncUploadCommand;
class Object;

// Loads a list of objects through the persistence manager on the loading thread and integrates them
// on the main thread in time slices: textures, meshes and clips as soon as each is read, the rest
// in awake order once everything is read.
class LoadOperation : public PreloadManagerOperation
{
public:
    // A texture kept back until its asynchronous upload is done: 24 bytes.
    struct UploadRecord
    {
        AsyncUploadCommand* command;
        uint64_t fence;
        int32_t instanceID;
    };

    explicit LoadOperation(MemLabelIdentifier label);

    void Perform() override;
    bool IntegrateSlice(int budgetMs) override;
    void FinishOnMainThread() override;
    EngineString GetOperationName() const override { return m_DebugName; }

    dynamic_array<int32_t>& GetInstanceIDs() { return m_InstanceIDs; }

protected:
    // Loading thread: the per-object callback of a load; the user data is the operation. Follows the
    // persistence manager's progress and queues textures, meshes and clips at once.
    static void QueueForIntegration(Object& object, void* operation);
    // Loading thread: queues an object read by this load for time-sliced integration.
    void PushForIntegration(int32_t instanceID) { m_ObjectQueue.Push(&instanceID, sizeof(instanceID)); }
    float* GetLoadingThreadProgress() { return &m_LoadingThreadProgress.value; }
    // Loading thread: tells the procedural-material module, when there is one, that a load runs.
    static void CountLoadForProceduralMaterials();

private:
    // Integrates records while within the budget; false when it has to come back.
    bool IntegrateObjects(uint64_t start, int budgetMs);

    dynamic_array<int32_t> m_InstanceIDs;
    IntegrationQueue m_UploadQueue;
    IntegrationQueue m_ObjectQueue;
    // Advanced by the loading thread at every object while the main thread polls the queues beside it.
    OwnCacheLine<float> m_LoadingThreadProgress;
    EngineString m_DebugName;
};

// Resources loaded by path in the background (scripting Resources.LoadAsync).
class LoadResourceOperation final : public LoadOperation
{
public:
    explicit LoadResourceOperation(MemLabelIdentifier label) : LoadOperation(label) {}
};

// Every resource entry of the (lower-case) path, all entries for an empty path, each with its
// dependencies, loaded by the preload manager. With nothing left to load (no entry, or every
// object already loaded) the operation is complete at once, with progress 1, and is not queued.
// The caller owns the one reference it is given.
LoadResourceOperation* CreateLoadResourceOperation(const char* path);
