#pragma once

#include <cstdint>

namespace VantoEngine::Analytics
{
// The hourly count of scripted custom events: when the counting period began (milliseconds) and how
// many events it has counted.
struct CustomEventPeriod
{
    int64_t startMs = 0;
    uint32_t count = 0;
};

// Where the period is kept: the connect client's persistent values ("custom_event_time",
// "custom_event_count") carry it across runs, and the run's memory holds it while there is no client.
class ICustomEventPeriodStore
{
public:
    virtual ~ICustomEventPeriodStore() = default;
    virtual CustomEventPeriod ReadCustomEventPeriod() const = 0;
    virtual void WriteCustomEventPeriod(const CustomEventPeriod& period) = 0;
};

// The period kept in memory for the run.
class RunCustomEventPeriodStore final : public ICustomEventPeriodStore
{
public:
    CustomEventPeriod ReadCustomEventPeriod() const override { return m_Period; }
    void WriteCustomEventPeriod(const CustomEventPeriod& period) override { m_Period = period; }

private:
    CustomEventPeriod m_Period;
};

inline constexpr int64_t kCustomEventPeriodMs = 3600000;

// Counts one event into the period that holds `nowMs`, or starts a new period with it. False, with the
// period unchanged, when the limit is used up.
bool CheckHourlyLimit(ICustomEventPeriodStore& store, int64_t nowMs, uint32_t eventsPerHour);
} // namespace VantoEngine::Analytics
