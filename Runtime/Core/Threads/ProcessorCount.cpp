/*
 * Answers from a cache in which 0 means not yet queried; threads racing on the first call may each
 * query and store.
 */
#include "Runtime/Core/Threads/ProcessorCount.h"

#include <atomic>

#include "Shims/OS/Device.h"

namespace
{
std::atomic<int> s_ProcessorCount{0};
}

int GetProcessorCountAlias()
{
    int count = s_ProcessorCount.load(std::memory_order_relaxed);
    if (count != 0)
        return count;
    count = osshim::GetProcessorCount();
    if (count < 1)
        count = 1;
    s_ProcessorCount.store(count, std::memory_order_relaxed);
    return count;
}
