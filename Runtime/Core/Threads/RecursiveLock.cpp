#include "Runtime/Core/Threads/RecursiveLock.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// The sleep is a private futex on the state word itself: the kernel checks the word is still
// marked before the thread sleeps, so an unlock between the mark and the sleep cannot be missed.

void RecursiveLock::Sleep()
{
#if defined(__linux__)
    // Any return (woken, interrupted, or the word changed before the sleep) goes back to the
    // caller, which tries again.
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m_State), FUTEX_WAIT_PRIVATE, kHeldWithSleepers, nullptr, nullptr,
            0);
#else
    m_State.wait(kHeldWithSleepers, std::memory_order_relaxed);
#endif
}

void RecursiveLock::WakeOne()
{
    // The mark outlives the sleepers (a woken thread marks the lock again for whoever may still
    // sleep); the count says whether anyone does.
    if (m_Sleepers.load(std::memory_order_seq_cst) == 0)
        return;
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m_State), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
#else
    m_State.notify_one();
#endif
}
