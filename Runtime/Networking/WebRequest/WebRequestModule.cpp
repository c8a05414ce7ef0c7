/*
 * Ties the web requests to the engine's life cycle. A static registrar runs the registration
 * function, which hooks the start-up and clean-up callbacks and fills one player-loop slot for
 * per-frame work. The job queue exists between the initialized callback and cleanup, and its
 * getter returns null outside that span. Running requests sit in a list under one mutex, so
 * cleanup can cancel them before it tears down the bundle streams and the queue.
 */
#include "Runtime/Networking/WebRequest/WebRequestModule.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Jobs/WorkerJobQueue.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Networking/WebRequest/ManagedDownloadHandler.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/Networking/WebRequest/WWWAssetBundleStream.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Shims/OS/WebConnection/WebConnection.h"

namespace
{
constexpr int kWebRequestWorkers = 16;

WorkerJobQueue* s_JobQueue = nullptr;

// A function-local static is built on its first use, so the lock and the list work even when
// static initialization in another source file reaches them first.
Mutex& RunningLock()
{
    static Mutex lock;
    return lock;
}

std::vector<WWW*>& RunningRequests()
{
    static std::vector<WWW*> requests;
    return requests;
}

void NoOp() {}

void UpdateWebRequests()
{
    UpdateManagedDownloadHandlers();
    WWWAssetBundleStream::ReleaseFinishedAssetBundleStreams();
}

void RegisterWebRequestModule()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.registered.Register(&NoOp);
    callbacks.initialized.Register(&WebRequestModuleInitialized);
    callbacks.cleanup.Register(&WebRequestModuleCleanup);
    GetPlayerLoopSlots().frame[kWebRequestJobsUpdate] = &UpdateWebRequests;
}

const StaticModuleRegistrar s_WebRequestModule(&RegisterWebRequestModule, 0);

// Connection workers free their records through the engine's heap, so they are joined before the
// memory manager goes; a transfer stuck past the bound is left to the process exit.
constexpr double kConnectionShutdownSeconds = 5.0;

void ShutdownWebConnectionWorkers(void*)
{
    if (!ShutdownWebConnections(kConnectionShutdownSeconds))
        WarningString("Web connections were still running at shutdown.");
}

const InitCleanupRegistrar s_WebConnectionWorkers(nullptr, &ShutdownWebConnectionWorkers, 0);
} // namespace

WorkerJobQueue* GetWebRequestJobQueue()
{
    return s_JobQueue;
}

void RegisterRunningWebRequest(WWW* request)
{
    Mutex::AutoLock lock(RunningLock());
    RunningRequests().push_back(request);
}

// An unknown pointer is ignored, and one that was added twice loses a single entry per call.
void UnregisterRunningWebRequest(WWW* request)
{
    Mutex::AutoLock lock(RunningLock());
    std::vector<WWW*>& requests = RunningRequests();
    auto found = std::find(requests.begin(), requests.end(), request);
    if (found != requests.end())
        requests.erase(found);
}

void AbortRunningWebRequests()
{
    // The lock is held through the calls. The destructor of iPhoneWWW unregisters first, so it has
    // to wait here and its pointer cannot dangle during the loop.
    Mutex::AutoLock lock(RunningLock());
    for (WWW* request : RunningRequests())
    {
        if (!request->IsTransferDone())
            request->Cancel();
    }
}

void WebRequestModuleInitialized()
{
    // A repeated call keeps the existing queue. Cleanup resets the pointer to null, so a call
    // after it builds a new one.
    if (s_JobQueue != nullptr)
        return;
    s_JobQueue = VANTO_NEW(WorkerJobQueue, kMemWebRequest)(kWebRequestWorkers, WorkerJobQueue::kWorkerTempAllocatorSize,
                                                           -1, "VantoWebRequestJobs", "Worker Thread");
    s_JobQueue->SetThreadPriority(kNormalPriority);
}

void WebRequestModuleCleanup()
{
    AbortRunningWebRequests();
    WWWAssetBundleStream::CleanupStreams();
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.registered.Unregister(&NoOp);
    callbacks.initialized.Unregister(&WebRequestModuleInitialized);
    if (s_JobQueue != nullptr)
    {
        s_JobQueue->Shutdown(WorkerJobQueue::kQuitNow);
        VantoDelete(s_JobQueue, kMemWebRequest);
        s_JobQueue = nullptr;
    }
}
