#pragma once

// The collecting half of a cloud service's event pipeline: queued events are grouped into data blocks on
// the service's job thread, each block archived in its own folder, and every closed block handed to the
// listener. A block closes when full, when an event asks for it, when the dispatch format changes, when it
// stays open past the close timeout, or when the session pauses (with close), flushes or stops.
// The main thread queues, drives the timer and changes the state; the job thread does the rest.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "Runtime/Analytics/DataBlock.h"
#include "Runtime/Analytics/EventArchive.h"
#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
class ICloudJobScheduler;
struct QueuedEvent;

class IDataProducerListener
{
public:
    virtual void OnDataBlockOpened(DataBlock& block) = 0;
    // The listener may take the block by setting its held-by-dispatcher mark; otherwise it is reset.
    virtual void OnDataBlockClosed(DataBlock& block) = 0;
    virtual ~IDataProducerListener() = default;
};

class DataProducer
{
public:
    enum State : int32_t
    {
        kOff = 0,
        kRunning = 1,
        kPaused = 2,
        kReady = 3,
    };
    static constexpr uint32_t kSlotCount = 4;
    static constexpr uint32_t kNoSlot = kSlotCount;

    DataProducer() = default;
    DataProducer(const DataProducer&) = delete;
    DataProducer& operator=(const DataProducer&) = delete;

    // From off only.
    bool Initialize(const EngineString& archiveFolder, ICloudJobScheduler& scheduler);
    // A negative maximum never fills a block; 0 closes each after its first event.
    bool Start(const EngineString& sessionHeader, int32_t maxEventsPerBlock, int32_t closeTimeoutSeconds);
    bool Pause(bool closeOpenBlock);
    // Closes the open block here when no event is pending; else the last pending event's job closes it.
    bool Stop();
    bool Shutdown();
    // The producer takes its own reference; the caller keeps and releases its own. Running or paused only.
    bool QueueEvent(QueuedEvent* event);
    bool ScheduleCloseOpenBlock();
    // Once per frame on the main thread, on the start-up clock.
    void UpdateFlushTimer();
    void UpdateFlushTimer(uint32_t nowSeconds);

    void SetListener(IDataProducerListener* listener) { m_Listener = listener; }
    State GetState() const { return m_State.load(); }
    // Read only when no job runs (the job thread owns the blocks).
    const DataBlock& GetBlock(uint32_t slot) const { return m_Blocks[slot]; }
    uint32_t GetOpenSlot() const { return m_OpenSlot.load(); }
    // Bytes the archive folder may hold; the oldest blocks go first.
    void SetArchiveCapacity(uint64_t capacity) { m_ArchiveCapacity = capacity; }

private:
    static void AddEventJob(void* data);
    static void CloseOpenBlockJob(void* data);
    static void TimedCloseJob(void* data);

    void AddEvent(QueuedEvent* event);
    bool AcquireBlock();
    void CloseBlock(DataBlock& block);
    void DisarmAndClose(DataBlock& block);
    void CloseOpenBlock();
    void CloseOpenBlockIfIdle();
    void SaveBlock(DataBlock& block);
    bool IsActive() const;

    std::atomic<State> m_State{kOff};
    // Read by the add jobs; a resumed session may set it while some are still queued.
    std::atomic<int32_t> m_MaxEventsPerBlock{0};
    int32_t m_CloseTimeout = 0;
    EngineString m_SessionHeader;
    std::mutex m_HeaderMutex;
    // Stop may close the open block on the main thread while a close job queued before it runs.
    std::mutex m_CloseMutex;
    ICloudJobScheduler* m_Scheduler = nullptr;
    IDataProducerListener* m_Listener = nullptr;
    DataBlock m_Blocks[kSlotCount];
    std::atomic<uint32_t> m_OpenSlot{kNoSlot};
    std::atomic<int32_t> m_Pending{0};
    std::atomic<uint32_t> m_TimerArmed{0};
    std::atomic<uint64_t> m_OpenBlockIdentity{0};
    uint64_t m_TimerIdentity = 0;
    uint32_t m_TimerStart = 0;
    uint64_t m_ArchiveCapacity = kEventArchiveCapacity;
};
} // namespace VantoEngine::Analytics
