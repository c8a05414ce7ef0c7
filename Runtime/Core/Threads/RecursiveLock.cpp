#include "Runtime/Core/Threads/RecursiveLock.h"

#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <chrono>
#include <thread>
#endif

// The sleep is a private futex on the state word itself: the kernel checks the word is still
// marked before the thread sleeps, so an unlock that reached it between the mark and the sleep is not
// slept through. Bounded, for the unlock whose store had not reached it yet (see the header).

void RecursiveLock::Sleep(long boundMicroseconds)
{
#if defined(__linux__)
    // Any return (woken, timed out, interrupted, or the word changed before the sleep) goes back to
    // the caller, which tries again.
    const timespec bound{0, boundMicroseconds * 1000};
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&m_State), FUTEX_WAIT_PRIVATE, kHeldWithSleepers, &bound, nullptr,
            0);
#else
    // Without a futex, polling at the bound stands in for the wake.
    std::this_thread::sleep_for(std::chrono::microseconds(boundMicroseconds));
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
#endif
}
