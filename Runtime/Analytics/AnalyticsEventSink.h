#pragma once

// Where accepted analytics events go. Nothing here sends anything: events stay on the machine, in a
// bounded ring in memory and, when the connect settings enable analytics, in a capped file under the
// persistent data path; the connect client's producer also archives them in blocks for a later upload.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "Runtime/Analytics/UserCustomEvent.h"
#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
struct TransactionRecord
{
    EngineString productId;
    double amount = 0.0;
    EngineString currency;
    uint64_t transactionId = 0;
    bool usesPurchasingService = false;
    EngineString receiptData;
    EngineString receiptSignature;
};

// One completed scene load's timings, in nanoseconds.
struct ScenePerformanceRecord
{
    EngineString sceneName;
    uint64_t backgroundTime = 0;
    uint64_t integrateTime = 0;
    uint64_t threadedIntegrateTime = 0;
    uint64_t totalTime = 0;
};

using AcceptedAnalyticsEvent = std::variant<UserCustomEvent, TransactionRecord, ScenePerformanceRecord>;

// One compact JSON line (without its line break): "custom" events with "name" and, when there are
// parameters, "custom_params" in the order they were added; "transaction" events with their members,
// "receipt" only when it carries something; "sceneLoadingTime" events with the scene and its timings.
std::string FormatAnalyticsEventLine(const AcceptedAnalyticsEvent& event);

class IAnalyticsEventSink
{
public:
    virtual ~IAnalyticsEventSink() = default;
    virtual void Accept(const AcceptedAnalyticsEvent& event) = 0;
};

// The latest `capacity` events, oldest first.
class AnalyticsEventRing final : public IAnalyticsEventSink
{
public:
    explicit AnalyticsEventRing(size_t capacity) : m_Capacity(capacity) {}
    void Accept(const AcceptedAnalyticsEvent& event) override;
    const std::deque<AcceptedAnalyticsEvent>& GetEvents() const { return m_Events; }
    void Clear() { m_Events.clear(); }

private:
    size_t m_Capacity;
    std::deque<AcceptedAnalyticsEvent> m_Events;
};

inline constexpr uint64_t kAnalyticsEventFileCapacity = 1024 * 1024;
inline constexpr const char* kAnalyticsEventFileName = "analytics-events.log";

// One line per event appended to the file; when the file would grow beyond `capacity` bytes, its
// oldest lines are dropped first. A line that alone exceeds the capacity is not written.
class AnalyticsEventFile final : public IAnalyticsEventSink
{
public:
    AnalyticsEventFile(EngineString path, uint64_t capacity) : m_Path(std::move(path)), m_Capacity(capacity) {}
    void Accept(const AcceptedAnalyticsEvent& event) override;
    const EngineString& GetPath() const { return m_Path; }

private:
    EngineString m_Path;
    uint64_t m_Capacity;
};

// What the analytics manager hands its service: the ring always, the file when enabled, and the connect
// client's archive while a client exists.
class LocalAnalyticsSink final : public IAnalyticsEventSink
{
public:
    static constexpr size_t kRingCapacity = 256;

    LocalAnalyticsSink() : m_Ring(kRingCapacity) {}
    void Accept(const AcceptedAnalyticsEvent& event) override;
    // Starts writing the file at path; an empty path stops it.
    void SetFilePath(const EngineString& path);
    const AnalyticsEventRing& GetRing() const { return m_Ring; }
    const AnalyticsEventFile* GetFile() const { return m_File ? &*m_File : nullptr; }

private:
    AnalyticsEventRing m_Ring;
    std::optional<AnalyticsEventFile> m_File;
};
} // namespace VantoEngine::Analytics
