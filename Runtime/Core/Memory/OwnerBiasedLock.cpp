#include "Runtime/Core/Memory/OwnerBiasedLock.h"

#include <algorithm>
#include <chrono>
#include <thread>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace
{
// A biased spell shorter than this did not pay for the barriers that ended it.
constexpr int64_t kShortBiasNanos = 1'000'000;

int64_t SteadyNanos()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Registration is once per process; the answer says whether the system-wide barrier can be issued.
bool BiasRevocationBarrierAvailable()
{
#if defined(__linux__) && defined(SYS_membarrier)
    static const bool available = syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return available;
#else
    return false;
#endif
}

void BiasRevocationBarrier()
{
#if defined(__linux__) && defined(SYS_membarrier)
    syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
#endif
}
} // namespace

OwnerBiasedLock::OwnerBiasedLock() : m_Owner(BiasRevocationBarrierAvailable() ? CurrentThreadToken() : 0)
{
    if (m_Owner == 0)
        m_Revoked.store(true, std::memory_order_relaxed);
}

void OwnerBiasedLock::Revoke()
{
    // A bias that came back and is taken again soon: the heap is shared after all, so the next return
    // waits longer. One that held for long paid for its barrier many times over.
    if (m_Returned)
    {
        m_Returned = false;
        m_ReturnRun = SteadyNanos() - m_ReturnedAtNanos < kShortBiasNanos ? std::min(m_ReturnRun * 2, kLongestReturnRun)
                                                                          : kFirstReturnRun;
    }
    m_Revoked.store(true, std::memory_order_relaxed);
    // Orders the mark before the owner's next load of it, and the owner's entry before the read below.
    BiasRevocationBarrier();
    while (m_OwnerDepth.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}

void OwnerBiasedLock::UnlockSharedAsOwner()
{
    // Cleared under the shared lock, as the mark is set: the next other thread to take it sees the
    // clear mark and revokes again through the barrier, exactly as for a new lock.
    if (--m_OwnerSharedDepth == 0 && m_OwnerRun >= m_ReturnRun)
    {
        m_OwnerRun = 0;
        m_Returned = true;
        m_ReturnedAtNanos = SteadyNanos();
        m_Revoked.store(false, std::memory_order_relaxed);
    }
    m_Lock.Unlock();
}
