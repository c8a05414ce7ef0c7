#pragma once

// The sending half of a cloud service's event pipeline. It takes each closed block from the producer (or,
// when idle, an archived block from the archive folder), cuts it into requests of at most the configured
// number of events, posts them through the service's REST client, drops what was delivered (or refused
// with a 4xx), retries other failures after the configured delays until the block expires, pauses after
// a run of back-to-back requests, and deletes each finished block's folder.
// Jobs run on the service's one job thread; Start, Pause, Shutdown, ResetRetryDelay, Update and the
// client's completion run on the main thread. One request is prepared or in flight at a time.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/DataProducer.h"
#include "Runtime/Analytics/RestClient.h"

namespace VantoEngine::Analytics
{
class ICloudJobScheduler;

struct DispatchConfig
{
    enum Format : int32_t
    {
        kJsonEnvelope = 1,
        kSingleEvent = 3,
    };

    // 1 JSON envelope, 3 single event, anything else the line format.
    int32_t format = kJsonEnvelope;
    // 0 is no limit.
    uint32_t maxEventsPerRequest = 1;
    // Seconds; 0 never expires.
    uint32_t archiveExpiry = 2592000;
    // 0 is no limit.
    uint32_t maxContinuousRequests = 20;
    // Seconds; 0 is no pause.
    uint32_t continuousWait = 60;
    EngineString headerKey{"header"};
    EngineString commonKey{"common"};
    EngineString eventsKey{"events"};
    EngineString jsonEventsUrl;
    EngineString lineEventsUrl;
    // Seconds.
    std::vector<int32_t> retryDelays;
};

// Whether a block made at `creationTime` (seconds since 1970) has expired at `now`: never for a time of
// 0 or one in the future, nor when the expiry is 0.
bool IsArchivedBlockExpired(uint32_t creationTime, uint32_t archiveExpiry, uint32_t now);

class DataDispatcher final : public IDataProducerListener, public IRestDownloaderListener
{
public:
    enum State : int32_t
    {
        kOff = 0,
        kRunning = 1,
        kReady = 3,
    };
    using Clock = uint32_t (*)();

    explicit DataDispatcher(IRestClient& client);
    ~DataDispatcher() override = default;
    DataDispatcher(const DataDispatcher&) = delete;
    DataDispatcher& operator=(const DataDispatcher&) = delete;

    bool Initialize(const EngineString& archiveFolder, char* readBuffer, size_t readBufferSize,
                    ICloudJobScheduler& scheduler);
    bool Shutdown();
    // The config must outlive the dispatcher's run.
    bool Start(const DispatchConfig& config);
    // A request in flight is handled when the dispatcher runs again.
    bool Pause();
    void ScheduleDispatchNext();
    // The client's request headers become these; Start adds its own again only from the ready state.
    void ReplaceRequestHeaders(const RestHeaderMap& headers);
    void ResetRetryDelay();
    // Each frame on the main thread: polls the client and ends a wait that is over.
    void Update();

    void OnDataBlockOpened(DataBlock& block) override;
    void OnDataBlockClosed(DataBlock& block) override;
    void OnRestDownloaderDone(RestDownloader& downloader) override;

    State GetState() const { return m_State.load(); }
    bool IsIdle() const { return m_Idle.load(); }
    // Seconds the pending wait lasts; 0 when none.
    uint32_t GetWait() const { return m_Wait.load(); }
    // Seconds since start-up, for the waits; tests give their own.
    void SetClock(Clock clock) { m_Clock = clock; }

private:
    static void DispatchNextJob(void* self);
    static void RequestDoneJob(void* self);
    static void RetryRequestJob(void* self);

    bool Schedule(void (*job)(void*));
    void DispatchNext();
    bool TakeBlock(DataBlock& block);
    size_t SendNextBatch(DataBlock& block);
    void SetRequestHeaders();
    void SendRequest();
    void RetryRequest();
    void RequestDone();
    bool FinishBlock(DataBlock& block, bool report);
    void StopWithBlock(DataBlock& block);
    void ReportDeleteFailed(DataBlock& block);
    DataBlock* FindArchivedBlock();
    void StartWait(uint32_t seconds);
    void LetBlockGo(DataBlock& block);
    uint32_t CurrentRetryDelay() const;

    std::atomic<State> m_State{kOff};
    const DispatchConfig* m_Config = nullptr;
    EngineString m_ArchiveFolder;
    ICloudJobScheduler* m_Scheduler = nullptr;
    // Written by the producer's close on the job thread, or on the main thread when it stops there.
    EngineString m_OpenBlockName;
    std::mutex m_OpenBlockMutex;
    std::atomic<bool> m_Idle{true};
    // A producer stopped on the main thread may hand a block over while the job thread's scan takes an
    // archived one: the scan and the hand-over take turns, so only one becomes the current block.
    std::mutex m_TakeMutex;
    char* m_ReadBuffer = nullptr;
    size_t m_ReadBufferSize = 0;
    size_t m_SentCount = 0;
    size_t m_InvalidCount = 0;
    uint64_t m_RetryCount = 0;
    size_t m_RetryIndex = 0;
    std::atomic<uint32_t> m_WaitStart{0};
    std::atomic<uint32_t> m_Wait{0};
    uint32_t m_ContinuousCount = 0;
    uint32_t m_ExpiredDropped = 0;
    IRestClient& m_Client;
    // The job thread prepares and sends requests while the main thread polls them.
    std::mutex m_ClientMutex;
    RestDownloader m_Downloader;
    EngineString m_Body;
    std::atomic<DataBlock*> m_CurrentBlock{nullptr};
    DataBlock m_ArchiveBlock;
    std::set<EngineString> m_FailedFolders;
    Clock m_Clock;
};
} // namespace VantoEngine::Analytics
