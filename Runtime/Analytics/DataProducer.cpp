/*
 * Sorts queued events into one open block at a time, taken from four fixed slots. QueueEvent
 * counts the event in m_Pending and schedules AddEventJob; AddEvent then fills the open block or
 * acquires a free one, and CloseBlock saves, reports and resets it. m_OpenSlot names the open
 * block to both threads, while m_TimerArmed and m_OpenBlockIdentity pass its timeout to
 * UpdateFlushTimer. Initialize must come before Start, and events are refused unless the state is
 * running or paused.
 */
#include "Runtime/Analytics/DataProducer.h"

#include <cstdio>

#include "Runtime/Analytics/CloudJobScheduler.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace VantoEngine::Analytics
{
namespace
{
EngineString FormatOf(const QueuedEvent& event)
{
    if (event.kind == kQueuedEventLineFormat)
        return EngineString("2");
    if (event.kind == kQueuedEventSingle)
    {
        char prefix[16];
        std::snprintf(prefix, sizeof(prefix), "%u|", static_cast<unsigned>(kQueuedEventSingle));
        return EngineString(prefix) + event.targetUrl;
    }
    return EngineString();
}

// The slot fills the low 16 bits and the creation time starts at bit 32: slot 2 created at 1000
// gives 0x3E800000002. UpdateFlushTimer masks the slot back out.
uint64_t IdentityOf(const DataBlock& block)
{
    return static_cast<uint64_t>(block.slot) | (static_cast<uint64_t>(block.creationTime) << 32);
}
} // namespace

bool DataProducer::IsActive() const
{
    const State state = m_State.load();
    return state == kRunning || state == kPaused;
}

bool DataProducer::Initialize(const EngineString& archiveFolder, ICloudJobScheduler& scheduler)
{
    if (m_State.load() != kOff)
        return false;
    m_Scheduler = &scheduler;
    m_OpenSlot.store(kNoSlot);
    for (uint32_t i = 0; i < kSlotCount; ++i)
    {
        m_Blocks[i].Reset();
        m_Blocks[i].slot = static_cast<uint16_t>(i);
        m_Blocks[i].owner = this;
        m_Blocks[i].rootFolder = archiveFolder;
    }
    m_State.store(kReady);
    return true;
}

bool DataProducer::Start(const EngineString& sessionHeader, int32_t maxEventsPerBlock, int32_t closeTimeoutSeconds)
{
    const State state = m_State.load();
    if (state == kOff)
        return false;
    // A running session keeps its header, limit and timeout; the new arguments are ignored
    // although the call returns true. From paused they do apply.
    if (state == kRunning)
        return true;
    {
        std::lock_guard<std::mutex> lock(m_HeaderMutex);
        m_SessionHeader = sessionHeader;
    }
    m_MaxEventsPerBlock.store(maxEventsPerBlock);
    m_CloseTimeout = closeTimeoutSeconds;
    m_TimerArmed.store(0);
    m_OpenBlockIdentity.store(0);
    m_TimerIdentity = 0;
    m_State.store(kRunning);
    return true;
}

bool DataProducer::Pause(bool closeOpenBlock)
{
    if (m_State.load() != kRunning)
        return false;
    m_State.store(kPaused);
    if (closeOpenBlock)
        m_Scheduler->ScheduleJob(&DataProducer::CloseOpenBlockJob, this);
    return true;
}

bool DataProducer::Stop()
{
    if (!IsActive())
        return false;
    // The state leaves active before the close, so CloseBlock still saves the block but does not
    // call the listener.
    m_State.store(kReady);
    m_TimerArmed.store(0);
    CloseOpenBlockIfIdle();
    return true;
}

bool DataProducer::Shutdown()
{
    if (m_State.load() == kOff)
        return false;
    m_State.store(kOff);
    return true;
}

bool DataProducer::QueueEvent(QueuedEvent* event)
{
    if (!IsActive())
        return false;
    // The count and the extra reference come before scheduling, because the job may run, release
    // the event and lower the count before ScheduleJob returns.
    m_Pending.fetch_add(1);
    event->owner = this;
    event->Retain();
    m_Scheduler->ScheduleJob(&DataProducer::AddEventJob, event);
    return true;
}

bool DataProducer::ScheduleCloseOpenBlock()
{
    if (m_State.load() == kOff)
        return false;
    m_Scheduler->ScheduleJob(&DataProducer::CloseOpenBlockJob, this);
    return true;
}

void DataProducer::AddEventJob(void* data)
{
    auto* event = static_cast<QueuedEvent*>(data);
    DataProducer* producer = event->owner;
    producer->AddEvent(event);
    event->Release();
    producer->m_Pending.fetch_sub(1);
}

void DataProducer::CloseOpenBlockJob(void* data)
{
    auto* producer = static_cast<DataProducer*>(data);
    std::lock_guard<std::mutex> lock(producer->m_CloseMutex);
    producer->CloseOpenBlock();
}

void DataProducer::TimedCloseJob(void* data)
{
    auto* block = static_cast<DataBlock*>(data);
    DataProducer* producer = block->owner;
    std::lock_guard<std::mutex> lock(producer->m_CloseMutex);
    // The block may have closed since the timer scheduled this job. CloseBlock clears both marks,
    // and arming a reused slot clears closeRequested, so a late job does not close the slot's next
    // block.
    if (block->timerArmed && block->closeRequested && producer->IsActive())
        producer->CloseBlock(*block);
}

bool DataProducer::AcquireBlock()
{
    for (uint32_t i = 0; i < kSlotCount; ++i)
    {
        DataBlock& block = m_Blocks[i];
        if (block.inUse)
            continue;
        {
            std::lock_guard<std::mutex> lock(m_HeaderMutex);
            block.inUse = true;
            block.sessionHeader = m_SessionHeader;
            block.headerDirty = true;
        }
        m_OpenSlot.store(i);
        return true;
    }
    m_OpenSlot.store(kNoSlot);
    return false;
}

void DataProducer::AddEvent(QueuedEvent* event)
{
    const EngineString format = FormatOf(*event);
    // Runs a second time when the event does not fit the open block. With "a" stored under an
    // empty format, a line event of format "2" closes that block, then acquires an empty one,
    // which takes the new format.
    for (;;)
    {
        if (m_OpenSlot.load() == kNoSlot && !AcquireBlock())
            return;
        DataBlock& block = m_Blocks[m_OpenSlot.load()];
        if (!format.empty() || !block.formatString.empty())
        {
            if (block.events.empty())
            {
                block.formatString = format;
                block.headerDirty = true;
            }
            else if (format != block.formatString || event->kind == kQueuedEventSingle)
            {
                // A single event travels alone, and a change of format starts a new block.
                DisarmAndClose(block);
                continue;
            }
        }
        block.AddEvent(event);
        // Widening through int64_t turns -1 into the largest uint64_t, which no size reaches; with
        // 0, one event already counts as full.
        bool full = static_cast<uint64_t>(block.events.size()) >=
                    static_cast<uint64_t>(static_cast<int64_t>(m_MaxEventsPerBlock.load()));
        // AddEventJob lowers m_Pending only after this method returns, so a count of 1 means this
        // event is the last one. Once stopped, that last event closes the block, as no timer will.
        if (IsActive())
        {
            if ((event->flags & kQueuedEventClosesBlock) != 0)
                full = true;
            else if ((event->flags & kQueuedEventSavesBlock) != 0)
            {
                SaveBlock(block);
                if (m_Listener != nullptr && block.events.size() == 1)
                    m_Listener->OnDataBlockOpened(block);
            }
            if (!block.timerArmed && !full)
            {
                // The identity and the block's marks are written before m_TimerArmed, since
                // UpdateFlushTimer reads the identity only after seeing the flag set.
                m_OpenBlockIdentity.store(IdentityOf(block));
                block.timerArmed = true;
                block.closeRequested = false;
                m_TimerArmed.store(1);
            }
            if (full)
                DisarmAndClose(block);
        }
        else if (full || m_Pending.load() == 1)
            DisarmAndClose(block);
        return;
    }
}

void DataProducer::SaveBlock(DataBlock& block)
{
    if (block.Save())
        TrimEventArchive(block.rootFolder, m_ArchiveCapacity, block.folderName);
}

void DataProducer::CloseBlock(DataBlock& block)
{
    uint32_t expected = block.slot;
    // Clears the open slot only if it still names this block, so closing a block that is no longer
    // open leaves the current one alone.
    m_OpenSlot.compare_exchange_strong(expected, kNoSlot);
    block.timerArmed = false;
    block.closeRequested = false;
    if (block.dirty || block.headerDirty)
        SaveBlock(block);
    if (m_Listener != nullptr && IsActive())
        m_Listener->OnDataBlockClosed(block);
    if (!block.heldByDispatcher)
        block.Reset();
}

void DataProducer::DisarmAndClose(DataBlock& block)
{
    m_TimerArmed.store(0);
    CloseBlock(block);
}

// Takes no lock itself: CloseOpenBlockJob already holds m_CloseMutex, and a std::mutex must not be
// locked twice by one thread.
void DataProducer::CloseOpenBlock()
{
    const uint32_t slot = m_OpenSlot.load();
    if (slot != kNoSlot)
        DisarmAndClose(m_Blocks[slot]);
}

void DataProducer::CloseOpenBlockIfIdle()
{
    std::lock_guard<std::mutex> lock(m_CloseMutex);
    const uint32_t slot = m_OpenSlot.load();
    if (m_Pending.load() == 0 && slot != kNoSlot)
        CloseBlock(m_Blocks[slot]);
}

void DataProducer::UpdateFlushTimer()
{
    UpdateFlushTimer(static_cast<uint32_t>(GetTimeSinceStartup()));
}

void DataProducer::UpdateFlushTimer(uint32_t nowSeconds)
{
    if (m_State.load() != kRunning || m_TimerArmed.load() == 0)
        return;
    const uint64_t identity = m_OpenBlockIdentity.load();
    if (m_TimerIdentity != identity)
    {
        m_TimerStart = nowSeconds;
        m_TimerIdentity = identity;
    }
    // Unsigned subtraction survives a wrap of the clock. With a start of 100 and a timeout of 30,
    // second 129 gives 29 and waits, while 130 gives 30 and goes on.
    if (static_cast<int32_t>(nowSeconds - m_TimerStart) < m_CloseTimeout)
        return;
    // The job thread may disarm the timer after the check above. Swapping 1 for 0 lets one side
    // win, so each arming schedules at most one timed close.
    uint32_t armed = 1;
    if (!m_TimerArmed.compare_exchange_strong(armed, 0))
        return;
    DataBlock& block = m_Blocks[m_TimerIdentity & 0xffff];
    block.closeRequested = true;
    m_Scheduler->ScheduleJob(&DataProducer::TimedCloseJob, &block);
}
} // namespace VantoEngine::Analytics
