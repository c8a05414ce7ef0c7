#pragma once

// One cloud service's machinery: its folders under the persistent data path, its one-thread job queue,
// the event pipeline (the producer archiving events, the dispatcher that would upload them), its REST
// client, a queue of file downloads checked by entity tag, and plain file reads and writes. Requests go
// through the disabled transport unless a test gives another: nothing is sent.
// Main thread, except ReadFileAsync's job and the listener call it makes.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Runtime/Analytics/DataDispatcher.h"
#include "Runtime/Analytics/DataProducer.h"
#include "Runtime/Analytics/RestClient.h"
#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
struct QueuedEvent;
class WebFileDownloader;
} // namespace VantoEngine::Analytics

class CloudWebServicesManager;

namespace VantoEngine::Analytics
{

enum CloudServiceKind : int32_t
{
    kCloudServiceUnknown = 0,
    kCloudServiceAnalytics = 1,
    kCloudServiceEditor = 2,
    kCloudServiceKindCount = 3,
};
const char* GetCloudServiceName(CloudServiceKind kind);

enum CloudServicePurgeFlags : uint32_t
{
    kPurgeArchivedEvents = 1,
    kPurgeServiceFolder = 2,
};

class ICloudServiceHandlerListener
{
public:
    virtual void OnFileDownloaded(const EngineString& fileName, const EngineString& entityTag, bool changed,
                                  int32_t status) = 0;
    // On the handler's job thread.
    virtual void OnFileRead(const EngineString& fileName, const EngineString& text, bool success) = 0;
    // Each frame on the main thread, first thing in the handler's update: where work handed over from the
    // job thread is finished.
    virtual void OnHandlerUpdate() {}

protected:
    virtual ~ICloudServiceHandlerListener() = default;
};

class CloudServiceHandler
{
public:
    explicit CloudServiceHandler(CloudServiceKind kind);
    ~CloudServiceHandler();
    CloudServiceHandler(const CloudServiceHandler&) = delete;
    CloudServiceHandler& operator=(const CloudServiceHandler&) = delete;

    // "<base>/Vanto/<project>/<service>" with its "ArchivedEvents" folder, after the purges the flags ask
    // for; starts the job thread and joins its manager's frame list when it has one. False when
    // already initialised, without a base folder, or when the service folder resolves (links, "..")
    // outside "<base>/Vanto": the handler then makes, purges and archives nothing. File names given to
    // the file operations below must likewise resolve inside the service folder.
    bool Initialize(const EngineString& baseFolder, const EngineString& projectId, uint32_t purgeFlags = 0);
    // Stops the pipeline, joins the job thread once its queued jobs ran and drops the pending downloads.
    bool Shutdown();
    bool IsInitialized() const { return m_Initialized.load(); }

    // Held by the manager's map from creation; the last release shuts down and frees the handler.
    void Retain() { m_ReferenceCount.fetch_add(1); }
    void Release();

    void SetListener(ICloudServiceHandlerListener* listener) { m_Listener = listener; }
    // The manager that made the handler; null once that manager goes.
    void SetManager(CloudWebServicesManager* manager) { m_Manager = manager; }
    // Tests only, before any request: where the handler's requests go.
    void SetTransport(IRestTransport& transport);

    bool StartEventSession(const EngineString& sessionHeader, int32_t maxEventsPerBlock, int32_t closeTimeoutSeconds);
    bool PauseEventSession() { return m_Producer.Pause(true); }
    bool StopEventSession() { return m_Producer.Stop(); }
    bool QueueEvent(QueuedEvent* event) { return m_Producer.QueueEvent(event); }

    // The client's request headers become the extra headers (those the dispatcher set go too) and the
    // dispatcher starts from the handler's copy of the config. The copy is taken only while the
    // dispatcher is not running, since its jobs read it.
    bool StartDataDispatcher(const DispatchConfig& config, const RestHeaderMap& extraHeaders);
    bool PauseDataDispatcher() { return m_Dispatcher.Pause(); }
    void ResetDispatchRetry() { m_Dispatcher.ResetRetryDelay(); }
    bool Flush();

    // File names are relative to the service folder.
    bool DownloadFile(const EngineString& fileName, const EngineString& url, const RestHeaderMap* extraHeaders);
    bool WriteFile(const EngineString& fileName, const char* data, size_t length);
    bool ReadFile(const EngineString& fileName, EngineString& text);
    bool ReadFileAsync(const EngineString& fileName);

    // Each frame from the manager's hook; true when the handler leaves the frame list.
    bool Update();

    CloudServiceKind GetKind() const { return m_Kind; }
    const EngineString& GetServiceFolder() const { return m_ServiceFolder; }
    const EngineString& GetArchiveFolder() const { return m_ArchiveFolder; }
    DataDispatcher& GetDispatcher() { return m_Dispatcher; }
    RestClient& GetClient() { return m_Client; }

private:
    static void ReadFileJob(void* data);
    void UpdateDownloads();
    void CheckEntityTag(WebFileDownloader& downloader);
    bool PrepareFolders(const EngineString& baseFolder, uint32_t purgeFlags);

    CloudServiceKind m_Kind;
    EngineString m_ProjectId;
    EngineString m_ServiceFolder;
    EngineString m_ArchiveFolder;
    DispatchConfig m_DispatchConfig;
    CloudJobScheduler m_Scheduler;
    DataProducer m_Producer;
    RestClient m_Client;
    DataDispatcher m_Dispatcher{m_Client};
    alignas(16) char m_ReadBuffer[2048] = {};
    std::atomic<bool> m_Initialized{false};
    std::atomic<int32_t> m_ReferenceCount{1};
    IRestTransport* m_Transport;
    CloudWebServicesManager* m_Manager = nullptr;
    std::deque<std::unique_ptr<WebFileDownloader>> m_PendingDownloads;
    ICloudServiceHandlerListener* m_Listener = nullptr;
};
} // namespace VantoEngine::Analytics
