#pragma once

// The analytics service scripts talk to. It holds the event limits and hands every accepted event to
// its sink; nothing is sent anywhere. Shared by the analytics manager and the scripting handlers
// through an atomic reference count.

#include <atomic>
#include <cstdint>
#include <string_view>

#include "Runtime/Analytics/AnalyticsConfig.h"
#include "Runtime/Analytics/AnalyticsEventSink.h"
#include "Runtime/Analytics/AnalyticsResult.h"
#include "Runtime/Analytics/CustomEventPeriod.h"
#include "Runtime/Analytics/VantoConnectClient.h"

namespace VantoEngine::Analytics
{
// Milliseconds of the wall clock, so that a counting period carries over restarts.
int64_t GetTimeMs();

class VantoAnalytics
{
public:
    using Clock = int64_t (*)();

    // Made with reference count 1, keeping its events in its own local sink and its hourly count in the
    // connect client's persistent values, on the wall clock.
    static VantoAnalytics* Create();
    // The same over a sink and a store that outlive the service.
    static VantoAnalytics* Create(IAnalyticsEventSink& sink, ICustomEventPeriodStore& periods, Clock clock);

    void Retain();
    // The release that reaches 0 frees the service.
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_relaxed); }

    bool IsEnabled() const { return m_Config.enabled; }
    AnalyticsConfig& GetConfig() { return m_Config; }
    LocalAnalyticsSink& GetLocalSink() { return m_LocalSink; }

    // Passes no limit and no hourly count; empty product or currency gives ResultBadArgument.
    int32_t Transaction(std::string_view productId, std::string_view currency, std::string_view receiptData,
                        std::string_view signature, bool usesPurchasingService, double amount);
    int32_t SendCustomEventName(std::string_view name);
    // Checks the name length, the parameter count and size, then the hourly count, in that order.
    int32_t SendCustomEvent(const UserCustomEvent& event);

    // The automatic scene events; neither passes the custom-event limits or the hourly count. Timings are
    // the loader's milliseconds (background, integration, threaded integration, total).
    void OnScenePerformance(const float* timingsMs, std::string_view sceneName);
    // "vanto.sceneLoad" for a scene of the build (build index 0 or more) with a name.
    void OnSceneLoaded(std::string_view sceneName, int32_t buildIndex, uint32_t totalLevels);

private:
    VantoAnalytics() : m_Sink(m_LocalSink), m_Periods(GetConnectCustomEventPeriods()), m_Clock(&GetTimeMs) {}
    VantoAnalytics(IAnalyticsEventSink& sink, ICustomEventPeriodStore& periods, Clock clock)
        : m_Sink(sink), m_Periods(periods), m_Clock(clock)
    {
    }
    ~VantoAnalytics() = default;
    static void* Allocate();

    LocalAnalyticsSink m_LocalSink;
    IAnalyticsEventSink& m_Sink;
    ICustomEventPeriodStore& m_Periods;
    Clock m_Clock;
    std::atomic<int32_t> m_ReferenceCount{1};
    AnalyticsConfig m_Config;
};
} // namespace VantoEngine::Analytics
