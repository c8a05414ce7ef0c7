/*
 * Lock and unlock each change the state word in one atomic step, and the state they replaced
 * decides who waits or is signalled. The releasing thread hands the lock over, so a woken thread
 * already holds it and does not check again.
 */
#include "Runtime/Core/Threads/ReadWriteLock.h"

namespace
{
// Each reader field holds up to 2097151; one more would carry into the next field.
constexpr uint64_t kReaderFieldMask = (uint64_t(1) << 21) - 1;
constexpr int kWaitingReaderShift = 21;
constexpr int kWriterShift = 42;
constexpr uint64_t kOneReader = 1;
constexpr uint64_t kOneWaitingReader = uint64_t(1) << kWaitingReaderShift;
constexpr uint64_t kOneWriter = uint64_t(1) << kWriterShift;

uint64_t ActiveReaders(uint64_t state)
{
    return state & kReaderFieldMask;
}

uint64_t WaitingReaders(uint64_t state)
{
    return (state >> kWaitingReaderShift) & kReaderFieldMask;
}

uint64_t Writers(uint64_t state)
{
    return state >> kWriterShift;
}
} // namespace

void ReadWriteLock::ReadLock()
{
    uint64_t oldState = m_State.load(std::memory_order_relaxed);
    uint64_t newState;
    do
    {
        newState = oldState + (Writers(oldState) > 0 ? kOneWaitingReader : kOneReader);
    } while (!m_State.compare_exchange_weak(oldState, newState, std::memory_order_acq_rel, std::memory_order_relaxed));

    if (Writers(oldState) > 0)
        m_ReaderSemaphore.WaitForSignal();
}

void ReadWriteLock::ReadUnlock()
{
    const uint64_t oldState = m_State.fetch_sub(kOneReader, std::memory_order_acq_rel);
    // The last active reader passes the lock to one waiting writer.
    if (ActiveReaders(oldState) == 1 && Writers(oldState) > 0)
        m_WriterSemaphore.Signal();
}

void ReadWriteLock::WriteLock()
{
    // Counted before waiting, so readers arriving from now on queue up.
    const uint64_t oldState = m_State.fetch_add(kOneWriter, std::memory_order_acq_rel);
    if (ActiveReaders(oldState) > 0 || Writers(oldState) > 0)
        m_WriterSemaphore.WaitForSignal();
}

void ReadWriteLock::WriteUnlock()
{
    uint64_t oldState = m_State.load(std::memory_order_relaxed);
    uint64_t newState;
    uint64_t wakeReaders;
    do
    {
        newState = oldState - kOneWriter;
        wakeReaders = WaitingReaders(oldState);
        // Turns all waiting readers active at once, ahead of queued writers: 3 waiting and 0
        // active become 0 waiting and 3 active.
        if (wakeReaders > 0)
            newState = newState - wakeReaders * kOneWaitingReader + wakeReaders * kOneReader;
    } while (!m_State.compare_exchange_weak(oldState, newState, std::memory_order_acq_rel, std::memory_order_relaxed));

    if (wakeReaders > 0)
    {
        for (uint64_t i = 0; i < wakeReaders; ++i)
            m_ReaderSemaphore.Signal();
    }
    else if (Writers(oldState) > 1)
    {
        m_WriterSemaphore.Signal();
    }
}
