#include "Runtime/Core/Memory/OwnerBiasedLock.h"

#include <thread>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace
{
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
    m_Revoked.store(true, std::memory_order_relaxed);
    // Orders the mark before the owner's next load of it, and the owner's entry before the read below.
    BiasRevocationBarrier();
    while (m_OwnerDepth.load(std::memory_order_acquire) != 0)
        std::this_thread::yield();
}
