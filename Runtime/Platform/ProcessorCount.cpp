#include "Runtime/Platform/ProcessorCount.h"

#include <unistd.h>

#include <atomic>

namespace
{
std::atomic<int> s_ProcessorCount{0};
}

int GetProcessorCountAlias()
{
    int count = s_ProcessorCount.load(std::memory_order_relaxed);
    if (count != 0)
        return count;
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    count = online < 1 ? 1 : static_cast<int>(online);
    s_ProcessorCount.store(count, std::memory_order_relaxed);
    return count;
}
