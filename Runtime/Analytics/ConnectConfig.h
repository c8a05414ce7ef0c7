#pragma once

// The "connect" section of the remote configuration: event switch, protocol version, timeouts, the
// dispatcher's retry delays and grouping limits. Every document is read over the current values, so keys
// a later document leaves out keep what earlier ones set. Endpoints never come from a document: they are
// settings of the build (empty here, so nothing has anywhere to go).

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"

class JSONRead;

namespace VantoEngine::Analytics
{
class ConfigSectionListeners;

struct GroupingConfig
{
    uint32_t maxNumInQueue = 300;
    uint32_t maxNumInGroup = 30;
    uint32_t minWaitNumInGroup = 1;
    uint32_t maxTimeoutInSec = 300;
    uint32_t archivedSessionExpiryTimeInSec = 2592000;
    uint32_t maxContinuousRequest = 20;
    uint32_t maxContinuousRequestTimeoutInSec = 60;

    void Read(JSONRead& reader);
};

struct SessionConfig
{
    static constexpr size_t kMaxRetryDelays = 20;

    int32_t resumeTimeoutInSec = 1800;
    std::vector<int32_t> dispatchRetryInSec{1, 2, 30, 60, 120, 300};
    GroupingConfig grouping;

    // The first 20 entries without those of 0 or less (a delay of 0 or less would resend at once, over
    // and over); the old delays stay when none remains.
    void SetDispatchRetry(const std::vector<int32_t>& delays);
    void Read(JSONRead& reader);
};

// Where events would go; built-in settings only.
struct ConnectEndpoints
{
    EngineString events;
    EngineString newEvents;
    EngineString configuration;
};
const ConnectEndpoints& GetBuiltInConnectEndpoints();

struct ConfigValue
{
    ConfigValue();

    bool enabled = true;
    EngineString eventsEndPoint;
    EngineString newEventsEndPoint;
    EngineString configEndPoint;
    // Negative: never applied.
    int32_t protocolVersion = -1;
    uint32_t appRunningEventTimeoutInSec = 3600;
    SessionConfig session;

    void Read(JSONRead& reader);
    // The client's protocol version after this configuration: the configured one when 0 or more.
    int32_t ApplyProtocolVersion(int32_t current) const { return protocolVersion >= 0 ? protocolVersion : current; }
};

class ConnectConfig
{
public:
    static constexpr const char* kSectionName = "connect";

    void Register(ConfigSectionListeners& listeners);
    void Unregister(ConfigSectionListeners& listeners);
    bool IsRegistered() const { return m_Registered; }
    // Reads the document's "connect" object; a document without one changes nothing.
    static void OnConfigChanged(void* userData, JSONRead& document);

    ConfigValue& GetValue() { return m_Value; }
    const ConfigValue& GetValue() const { return m_Value; }

private:
    ConfigValue m_Value;
    bool m_Registered = false;
};
} // namespace VantoEngine::Analytics
