#include "Runtime/Platform/ApplicationEvents.h"

#include <atomic>

namespace
{
std::atomic<bool> s_Raised[kApplicationEventCount] = {};
}

void RaiseApplicationEvent(ApplicationEvent event)
{
    s_Raised[event].store(true, std::memory_order_release);
}

bool ConsumeApplicationEvent(ApplicationEvent event)
{
    return s_Raised[event].exchange(false, std::memory_order_acq_rel);
}
