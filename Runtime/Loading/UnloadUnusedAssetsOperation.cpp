/*
 * Splits the unloading into two steps for the preload manager: unused file streams in Perform,
 * then the asset collection in FinishOnMainThread, with a factory that creates and queues the
 * operation.
 */
#include "Runtime/Loading/UnloadUnusedAssetsOperation.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"

void UnloadUnusedAssetsOperation::Perform()
{
    GetPersistentManager().UnloadUnusedStreams();
}

void UnloadUnusedAssetsOperation::FinishOnMainThread()
{
    UnloadUnusedAssets(m_CollectorFlag != 0);
    // Listeners run after the collection, and progress reaches 1 once they have returned.
    GetEngineCallbacks().unusedAssetsUnloaded.Invoke();
    SetProgress(1.0f);
}

UnloadUnusedAssetsOperation* CreateUnloadUnusedAssetsOperation(uint8_t collectorFlag)
{
    UnloadUnusedAssetsOperation* operation =
        VANTO_NEW(UnloadUnusedAssetsOperation, kMemManager)(kMemManager, collectorFlag);
    GetPreloadManager().QueueOperation(*operation);
    return operation;
}
