/*
 * Resolves a service's folders, runs its event pipeline and downloads, and keeps file access below
 * the service folder. Initialize checks, purges and makes the folders, starts the job thread, then
 * links the producer to the dispatcher. From then on Update, called each frame, polls the front
 * download, runs the producer's flush timer and updates the dispatcher. The atomic initialised
 * flag gates the work: the main thread sets and clears it, and read jobs test it on the job
 * thread. Shutdown clears it first, then joins that thread before dropping the downloads, so no
 * job outlives the handler it points to.
 */
#include "Runtime/Analytics/CloudServiceHandler.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/RestFileDownloader.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/FileUtilities.h"

namespace VantoEngine::Analytics
{
namespace
{
// Carries one ReadFileAsync request to the job thread. The handler pointer owns nothing and holds
// no reference; it stays valid because Shutdown joins the thread before the handler is freed.
struct ReadFileRecord
{
    EngineString fileName;
    CloudServiceHandler* handler;
};

// A path must sit strictly below the folder once links, "." and ".." are resolved: nothing this
// handler writes, reads or deletes may land outside its own folder.
bool ResolvesBelow(const EngineString& folder, const EngineString& path)
{
    // The error_code forms return failures instead of throwing, and a path that cannot be resolved
    // is refused. The weak form accepts a tail that does not exist yet, so folders can be checked
    // before they are made.
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder.c_str(), error);
    if (error)
        return false;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(path.c_str(), error);
    if (error)
        return false;
    const std::filesystem::path relative = resolved.lexically_relative(root);
    // With root "/b/Vanto", "/b/Vanto/proj/Analytics" gives "proj/Analytics" and passes,
    // "/b/outside" gives "../outside" and fails, and the root itself gives "." and fails. An empty
    // result means no relative path exists.
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}
} // namespace

const char* GetCloudServiceName(CloudServiceKind kind)
{
    switch (kind)
    {
    case kCloudServiceAnalytics:
        return "Analytics";
    case kCloudServiceEditor:
        return "Editor";
    default:
        return "UnknownType";
    }
}

CloudServiceHandler::CloudServiceHandler(CloudServiceKind kind) : m_Kind(kind), m_Transport(&GetDisabledRestTransport())
{
}

CloudServiceHandler::~CloudServiceHandler()
{
    // Shutdown returns at once for a handler that was never initialised, so the map entry is
    // removed separately below, whatever the state.
    Shutdown();
    if (m_Manager != nullptr)
        m_Manager->ForgetHandler(*this);
}

void CloudServiceHandler::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this call dropped the last
    // reference.
    if (m_ReferenceCount.fetch_sub(1) == 1)
        VantoDelete(this, kMemCloudService);
}

void CloudServiceHandler::SetTransport(IRestTransport& transport)
{
    m_Transport = &transport;
    // The client serves the dispatcher's uploads. Downloads have clients of their own, built from
    // m_Transport when they are queued.
    m_Client.SetTransport(transport);
}

bool CloudServiceHandler::PrepareFolders(const EngineString& baseFolder, uint32_t purgeFlags)
{
    m_ServiceFolder = AppendPathName(AppendPathName(AppendPathName(baseFolder, EngineString("Vanto")), m_ProjectId),
                                     EngineString(GetCloudServiceName(m_Kind)));
    m_ArchiveFolder = AppendPathName(m_ServiceFolder, EngineString("ArchivedEvents"));
    // Checked before anything is deleted or made: a project id of "../outside" would turn the
    // recursive purge below on "<base>/outside/Analytics".
    if (!ResolvesBelow(AppendPathName(baseFolder, EngineString("Vanto")), m_ServiceFolder))
        return false;
    if (purgeFlags != 0)
    {
        if ((purgeFlags & kPurgeServiceFolder) != 0)
            DeletePathIfExists(m_ServiceFolder, true);
        if ((purgeFlags & kPurgeArchivedEvents) != 0)
            DeletePathIfExists(m_ArchiveFolder, true);
    }
    // Runs after the purges and makes missing parents too, so the service folder is back even when
    // kPurgeServiceFolder has just deleted it.
    return CreateDirectoryRecursive(m_ArchiveFolder);
}

bool CloudServiceHandler::Initialize(const EngineString& baseFolder, const EngineString& projectId, uint32_t purgeFlags)
{
    if (IsInitialized() || baseFolder.empty())
        return false;
    m_ProjectId = projectId;
    if (!PrepareFolders(baseFolder, purgeFlags))
        return false;
    m_Scheduler.Start();
    // Producer and dispatcher get the same archive folder and scheduler: one writes the blocks
    // that the other picks up, and their jobs share one thread.
    m_Producer.Initialize(m_ArchiveFolder, m_Scheduler);
    m_Dispatcher.Initialize(m_ArchiveFolder, m_ReadBuffer, sizeof(m_ReadBuffer), m_Scheduler);
    m_Producer.SetListener(&m_Dispatcher);
    if (m_Manager != nullptr)
        m_Manager->AddToFrameList(*this);
    m_Initialized.store(true);
    return true;
}

bool CloudServiceHandler::Shutdown()
{
    if (!IsInitialized())
        return false;
    // Cleared before the queue is drained, so reads still waiting in it are skipped rather than
    // run.
    m_Initialized.store(false);
    if (m_Manager != nullptr)
        m_Manager->RemoveFromFrameList(*this);
    // The last pending event's job closes the open block (saved to the archive) before the thread is
    // joined; the dispatcher, off by then, lets it be.
    m_Producer.Stop();
    m_Dispatcher.Shutdown();
    m_Scheduler.Stop();
    // After the join no job can still be using the producer.
    m_Producer.Shutdown();
    // A dropped download is aborted before its downloader is destroyed, and the listener gets no
    // report of it.
    for (const std::unique_ptr<WebFileDownloader>& downloader : m_PendingDownloads)
        downloader->GetClient().Abort();
    m_PendingDownloads.clear();
    return true;
}

bool CloudServiceHandler::StartEventSession(const EngineString& sessionHeader, int32_t maxEventsPerBlock,
                                            int32_t closeTimeoutSeconds)
{
    return m_Producer.Start(sessionHeader, maxEventsPerBlock, closeTimeoutSeconds);
}

bool CloudServiceHandler::StartDataDispatcher(const DispatchConfig& config, const RestHeaderMap& extraHeaders)
{
    if (m_Dispatcher.GetState() != DataDispatcher::kRunning && &config != &m_DispatchConfig)
        m_DispatchConfig = config;
    // Must come before Start, which adds the dispatcher's own headers when it was not running;
    // replacing the map afterwards would wipe them.
    m_Dispatcher.ReplaceRequestHeaders(extraHeaders);
    return m_Dispatcher.Start(m_DispatchConfig);
}

bool CloudServiceHandler::Flush()
{
    if (!IsInitialized())
        return false;
    m_Dispatcher.ScheduleDispatchNext();
    // The result tells only whether closing the open block was scheduled, not what became of the
    // dispatch.
    return m_Producer.ScheduleCloseOpenBlock();
}

bool CloudServiceHandler::DownloadFile(const EngineString& fileName, const EngineString& url,
                                       const RestHeaderMap* extraHeaders)
{
    if (!IsInitialized())
        return false;
    auto downloader = std::make_unique<WebFileDownloader>(*m_Transport);
    downloader->GetClient().SetUrl(url);
    downloader->GetClient().SetDownloader(downloader.get());
    downloader->SetFileName(fileName);
    const EngineString path = AppendPathName(m_ServiceFolder, fileName);
    // A bad name fails here, before the download is queued or a request made.
    if (!ResolvesBelow(m_ServiceFolder, path) || !downloader->SetFilePath(path))
        return false;
    if (extraHeaders != nullptr)
        downloader->GetClient().GetRequestHeaders() = *extraHeaders;
    m_PendingDownloads.push_back(std::move(downloader));
    // A list of one means no other download is ahead, so this one starts now; a later one waits
    // until UpdateDownloads has taken out those before it.
    if (m_PendingDownloads.size() == 1)
        m_PendingDownloads.front()->GetClient().Get();
    return true;
}

void CloudServiceHandler::UpdateDownloads()
{
    if (m_PendingDownloads.empty())
        return;
    m_PendingDownloads.front()->GetClient().Poll();
    if (!m_PendingDownloads.front()->IsDone())
        return;
    // Out of the list before the report: the listener may shut this handler down, which empties it.
    const std::unique_ptr<WebFileDownloader> downloader = std::move(m_PendingDownloads.front());
    m_PendingDownloads.pop_front();
    CheckEntityTag(*downloader);
    if (m_Listener != nullptr)
        m_Listener->OnFileDownloaded(downloader->GetFileName(), downloader->GetEntityTag(), downloader->IsChanged(),
                                     downloader->GetClient().GetResponseCode());
    if (IsInitialized() && !m_PendingDownloads.empty())
        m_PendingDownloads.front()->GetClient().Get();
}

void CloudServiceHandler::CheckEntityTag(WebFileDownloader& downloader)
{
    // Changed unless both tags are present and equal: asked "v1" and answered "v1" gives false,
    // answered "v2" gives true. The status code plays no part.
    downloader.SetChanged(true);
    RestClient& client = downloader.GetClient();
    const EngineString* tag = client.GetResponseHeader(EngineString("ETag"));
    if (tag == nullptr)
        return;
    downloader.SetEntityTag(*tag);
    if (const EngineString* asked = client.GetRequestHeader(EngineString("If-None-Match")))
        downloader.SetChanged(*asked != *tag);
}

bool CloudServiceHandler::WriteFile(const EngineString& fileName, const char* data, size_t length)
{
    if (!IsInitialized())
        return false;
    const EngineString path = AppendPathName(m_ServiceFolder, fileName);
    // Used without a request: the data is handed over as if it had been received, and a write that
    // takes fewer bytes than given counts as a failure.
    RestFileDownloader writer;
    return ResolvesBelow(m_ServiceFolder, path) && writer.SetFilePath(path) &&
           writer.OnData(reinterpret_cast<const uint8_t*>(data), length) == length;
}

bool CloudServiceHandler::ReadFile(const EngineString& fileName, EngineString& text)
{
    if (!IsInitialized())
        return false;
    const EngineString path = AppendPathName(m_ServiceFolder, fileName);
    std::string contents;
    // The path is checked before the file is opened. An empty file counts as a failure, and on
    // each failure the caller's text is left as it was.
    if (!ResolvesBelow(m_ServiceFolder, path) || !ReadStringFromFile(contents, path) || contents.empty())
        return false;
    text.assign(contents.data(), contents.size());
    return true;
}

bool CloudServiceHandler::ReadFileAsync(const EngineString& fileName)
{
    if (!IsInitialized())
        return false;
    ReadFileRecord* record = VANTO_NEW(ReadFileRecord, kMemCloudService){fileName, this};
    // Once scheduled, the record belongs to the job, which frees it. If scheduling fails the job
    // never runs, so it is freed here.
    if (m_Scheduler.ScheduleJob(&CloudServiceHandler::ReadFileJob, record))
        return true;
    VantoDelete(record, kMemCloudService);
    return false;
}

void CloudServiceHandler::ReadFileJob(void* data)
{
    ReadFileRecord* record = static_cast<ReadFileRecord*>(data);
    CloudServiceHandler& handler = *record->handler;
    if (handler.IsInitialized())
    {
        EngineString text;
        // ReadFile tests the flag again, so a shutdown begun since the check above is reported as
        // a failed read with empty text.
        const bool read = handler.ReadFile(record->fileName, text);
        if (handler.m_Listener != nullptr)
            handler.m_Listener->OnFileRead(record->fileName, text, read);
    }
    VantoDelete(record, kMemCloudService);
}

bool CloudServiceHandler::Update()
{
    if (m_Listener != nullptr)
        m_Listener->OnHandlerUpdate();
    if (!IsInitialized() || m_Kind == kCloudServiceEditor)
        return true;
    UpdateDownloads();
    // The listener may have shut the handler down inside the download report, which stops the
    // producer and dispatcher used below.
    if (!IsInitialized())
        return true;
    m_Producer.UpdateFlushTimer();
    m_Dispatcher.Update();
    return false;
}
} // namespace VantoEngine::Analytics
