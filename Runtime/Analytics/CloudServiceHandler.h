#pragma once

// One cloud service's local machinery: its folders under the persistent data path, its one-thread job
// queue and the data producer that archives its events. Nothing here sends anything.

#include <cstdint>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Runtime/Analytics/DataProducer.h"
#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
struct QueuedEvent;

enum CloudServiceKind : int32_t
{
    kCloudServiceUnknown = 0,
    kCloudServiceAnalytics = 1,
    kCloudServiceEditor = 2,
};
const char* GetCloudServiceName(CloudServiceKind kind);

class CloudServiceHandler
{
public:
    explicit CloudServiceHandler(CloudServiceKind kind) : m_Kind(kind) {}
    ~CloudServiceHandler() { Shutdown(); }
    CloudServiceHandler(const CloudServiceHandler&) = delete;
    CloudServiceHandler& operator=(const CloudServiceHandler&) = delete;

    // "<base>/Vanto/<project>/<service>" with its "ArchivedEvents" folder; starts the job thread. False
    // when already initialised or when the folders cannot be made.
    bool Initialize(const EngineString& baseFolder, const EngineString& projectId);
    // Stops the producer and joins the job thread once the queued jobs ran.
    void Shutdown();
    bool IsInitialized() const { return m_Scheduler.IsStarted(); }

    bool StartEventSession(const EngineString& sessionHeader, int32_t maxEventsPerBlock, int32_t closeTimeoutSeconds);
    bool PauseEventSession() { return m_Producer.Pause(true); }
    bool StopEventSession() { return m_Producer.Stop(); }
    bool QueueEvent(QueuedEvent* event) { return m_Producer.QueueEvent(event); }
    // Each frame on the main thread.
    void Update() { m_Producer.UpdateFlushTimer(); }

private:
    CloudServiceKind m_Kind;
    EngineString m_ServiceFolder;
    EngineString m_ArchiveFolder;
    CloudJobScheduler m_Scheduler;
    DataProducer m_Producer;
};
} // namespace VantoEngine::Analytics
