#pragma once

// The local half of the connect client: its configuration record and section readers, the values it keeps
// across runs, and the cloud web services manager's analytics handler, whose producer archives the
// accepted events and whose dispatcher runs over the disabled transport. It follows the player session:
// a started or resumed session starts the event session and the dispatcher (a new one queues "appStart"),
// a pause closes the open block and pauses the dispatcher, an ended one queues "appStop" and stops the
// session. Main thread only; nothing is sent.

#include <cstdint>

#include "Runtime/Analytics/AnalyticsEventSink.h"
#include "Runtime/Analytics/CloudServiceHandler.h"
#include "Runtime/Analytics/ConfigSectionListeners.h"
#include "Runtime/Analytics/ConnectConfig.h"
#include "Runtime/Analytics/CustomEventPeriod.h"
#include "Runtime/Analytics/PersistentValues.h"

namespace VantoEngine::Analytics
{
class CloudServiceEvent;

class VantoConnectClient final : public IAnalyticsEventSink
{
public:
    // Without a persistent data path, or without the manager, there is no archive; without a persistent
    // data path the values live in the player preference.
    VantoConnectClient(const EngineString& persistentDataPath, const EngineString& projectId);
    ~VantoConnectClient() override;
    VantoConnectClient(const VantoConnectClient&) = delete;
    VantoConnectClient& operator=(const VantoConnectClient&) = delete;

    // Queues the event's line for the archive while an event session runs.
    void Accept(const AcceptedAnalyticsEvent& event) override;
    void OnSessionStateChanged(int32_t state, uint64_t sessionId);
    bool SaveValues() { return SavePersistentValues(m_Values, m_DataFolder); }

    // Where configuration documents are read; the "connect" section fills the grouping limits the next
    // event session starts with.
    ConfigSectionListeners& GetConfigListeners() { return m_ConfigListeners; }
    PersistentValues& GetValues() { return m_Values; }
    ICustomEventPeriodStore& GetCustomEventPeriods() { return m_Periods; }
    // Null without the cloud web services manager.
    CloudServiceHandler* GetHandler() { return m_Handler; }

private:
    static void HeardSessionState(void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs);
    DispatchConfig MakeDispatchConfig() const;
    // Stamped now and serialized with the current protocol version; its class is the queued kind.
    void QueueServiceEvent(CloudServiceEvent& event);

    EngineString m_DataFolder;
    ConfigSectionListeners m_ConfigListeners;
    ConnectConfig m_Config;
    PersistentValues m_Values;
    PersistentCustomEventPeriodStore m_Periods;
    CloudServiceHandler* m_Handler = nullptr;
};

// Made when the engine's start-up finished, gone at its clean-up; null outside that span.
VantoConnectClient* GetVantoConnectClient();
void CreateVantoConnectClient();
void DestroyVantoConnectClient();

// The hourly count of custom events: in the connect client's persistent values while it exists, else for
// the run.
ICustomEventPeriodStore& GetConnectCustomEventPeriods();
} // namespace VantoEngine::Analytics
