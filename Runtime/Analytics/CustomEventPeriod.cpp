#include "Runtime/Analytics/CustomEventPeriod.h"

namespace VantoEngine::Analytics
{
bool CheckHourlyLimit(ICustomEventPeriodStore& store, int64_t nowMs, uint32_t eventsPerHour)
{
    CustomEventPeriod period = store.ReadCustomEventPeriod();
    // A fixed hour from its first event, not a sliding window.
    if (nowMs - period.startMs < kCustomEventPeriodMs)
    {
        if (static_cast<uint64_t>(period.count) + 1 > eventsPerHour)
            return false;
        ++period.count;
    }
    else
        period = {nowMs, 1};
    store.WriteCustomEventPeriod(period);
    return true;
}
} // namespace VantoEngine::Analytics
