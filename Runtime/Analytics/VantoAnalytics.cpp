/*
 * Turns calls from scripts and the scene loader into records and hands them to the sink. Each
 * entry point first checks that the service is enabled; custom events then pass the configured
 * limits, while transactions and scene events go straight to the sink. Object lifetime is manual:
 * Create builds the service in labelled memory and the last Release destroys it there.
 */
#include "Runtime/Analytics/VantoAnalytics.h"

#include <chrono>
#include <cstdint>
#include <new>
#include <random>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace VantoEngine::Analytics
{
namespace
{
EngineString Text(std::string_view text)
{
    return EngineString(text.data(), text.size());
}

// Milliseconds as whole nanoseconds; negative and NaN times give 0.
uint64_t Nanoseconds(float milliseconds)
{
    // Widened to double before scaling: 1.5 ms gives 1500000 ns.
    const double nanoseconds = static_cast<double>(milliseconds) * 1000000.0;
    // Written as a negated comparison because every comparison with NaN is false, so NaN takes
    // this exit too.
    if (!(nanoseconds > 0.0))
        return 0;
    // As a double this bound is 2^64. Converting a value that large to uint64_t would be
    // undefined, so it is capped first.
    if (nanoseconds >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(nanoseconds);
}

// A transaction's own number; it identifies the purchase record, never the device or the player.
uint64_t NewTransactionId()
{
    // Seeded once, at the first transaction; later calls only advance the generator.
    static std::mt19937_64 s_Generator{std::random_device{}()};
    return s_Generator();
}
} // namespace

int64_t GetTimeMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void* VantoAnalytics::Allocate()
{
    // Raw storage only: Create constructs into it, and Release must free it under the same label.
    return NewWithLabel(sizeof(VantoAnalytics), kMemCloudService, alignof(VantoAnalytics), "", __LINE__);
}

VantoAnalytics* VantoAnalytics::Create()
{
    return new (Allocate()) VantoAnalytics();
}

VantoAnalytics* VantoAnalytics::Create(IAnalyticsEventSink& sink, ICustomEventPeriodStore& periods, Clock clock)
{
    return new (Allocate()) VantoAnalytics(sink, periods, clock);
}

void VantoAnalytics::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void VantoAnalytics::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last owner. The
    // acquire-release order makes the other owners' earlier writes visible before the destructor
    // runs.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    // Placement new built the object, so the destructor is called by hand before the memory goes
    // back.
    this->~VantoAnalytics();
    FreeWithLabel(this, kMemCloudService);
}

int32_t VantoAnalytics::Transaction(std::string_view productId, std::string_view currency, std::string_view receiptData,
                                    std::string_view signature, bool usesPurchasingService, double amount)
{
    if (!IsEnabled())
        return ResultDisabled;
    if (productId.empty() || currency.empty())
        return ResultBadArgument;
    TransactionRecord record;
    record.productId = Text(productId);
    record.amount = amount;
    record.currency = Text(currency);
    record.transactionId = NewTransactionId();
    record.usesPurchasingService = usesPurchasingService;
    record.receiptData = Text(receiptData);
    record.receiptSignature = Text(signature);
    m_Sink.Accept(AcceptedAnalyticsEvent(std::move(record)));
    return ResultOk;
}

void VantoAnalytics::OnScenePerformance(const float* timingsMs, std::string_view sceneName)
{
    if (!IsEnabled())
        return;
    ScenePerformanceRecord record;
    record.sceneName = Text(sceneName);
    // The caller must pass at least four floats; the array's length is not checked.
    record.backgroundTime = Nanoseconds(timingsMs[0]);
    record.integrateTime = Nanoseconds(timingsMs[1]);
    record.threadedIntegrateTime = Nanoseconds(timingsMs[2]);
    record.totalTime = Nanoseconds(timingsMs[3]);
    m_Sink.Accept(AcceptedAnalyticsEvent(std::move(record)));
}

void VantoAnalytics::OnSceneLoaded(std::string_view sceneName, int32_t buildIndex, uint32_t totalLevels)
{
    if (!IsEnabled() || buildIndex < 0 || sceneName.empty())
        return;
    UserCustomEvent event("vanto.sceneLoad");
    event.AddString("level_name", sceneName);
    event.AddInt32("level_num", buildIndex);
    event.AddUInt32("total_levels", totalLevels);
    m_Sink.Accept(AcceptedAnalyticsEvent(std::move(event)));
}

int32_t VantoAnalytics::SendCustomEventName(std::string_view name)
{
    return SendCustomEvent(UserCustomEvent(name));
}

int32_t VantoAnalytics::SendCustomEvent(const UserCustomEvent& event)
{
    if (!IsEnabled())
        return ResultDisabled;
    if (event.GetName().size() > m_Config.maxNameSize)
        return ResultTooLarge;
    if (event.GetParameters().size() > m_Config.maxParameterCount)
        return ResultTooManyParameters;
    if (event.GetSizeEstimate() > m_Config.maxTotalParameterSize)
        return ResultTooLarge;
    // Kept last because an accepted check uses up one event of the hour; asked earlier, an event
    // refused for its size would still be counted.
    if (!CheckHourlyLimit(m_Periods, m_Clock(), m_Config.maxEventsPerHour))
        return ResultHourlyLimit;
    m_Sink.Accept(AcceptedAnalyticsEvent(event));
    return ResultOk;
}
} // namespace VantoEngine::Analytics
