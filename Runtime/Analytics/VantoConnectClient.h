#pragma once

// The connect client: the one way out for the analytics service's events and the application events. A
// six-state machine follows the player session; entering a state brings the analytics handler of the
// cloud web services manager up or down with it, reads the cached configuration, raises "appStart",
// "appInstall", "appUpdate", "deviceInfo", "appRunning" and "appStop" as due, and keeps the persistent
// values. Events accepted before the session runs wait in memory. The handler's producer archives what
// it is given and its dispatcher runs over the disabled transport: nothing is sent. Main thread, except
// the handler's file report and QueueEventRecord.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Runtime/Analytics/AnalyticsEventSink.h"
#include "Runtime/Analytics/CloudServiceEvent.h"
#include "Runtime/Analytics/CloudServiceHandler.h"
#include "Runtime/Analytics/ConfigSectionListeners.h"
#include "Runtime/Analytics/ConnectConfig.h"
#include "Runtime/Analytics/CustomEventPeriod.h"
#include "Runtime/Analytics/PersistentValues.h"
#include "Runtime/Analytics/RemoteSettingsStore.h"
#include "Runtime/Analytics/RestTransport.h"

namespace VantoEngine::Analytics
{
struct QueuedEvent;

enum ConnectState : int32_t
{
    kConnectNone = 0,
    kConnectInitialized = 1,
    kConnectConfiguring = 2,
    kConnectRunning = 3,
    kConnectPaused = 4,
    kConnectStopped = 5,
};

// Bit 0 of PostEvent's flags: hand the event on even while the session is not running.
inline constexpr uint32_t kPostImmediate = 1;
// The cached configuration file of the analytics service, and the most of it that is read.
inline constexpr const char* kConfigurationFileName = "config";
inline constexpr size_t kMaxConfigurationBytes = 64 * 1024;

// The configuration download as it would be asked for: "<endpoint>/<application id>.json", or
// "<endpoint>/localproject.json" without a cloud project identifier, and the identity headers. This build
// makes it and keeps it, but never sends it.
struct ConfigurationRequest
{
    EngineString url;
    RestHeaderMap headers;
};

class VantoConnectClient final : public IAnalyticsEventSink, public ICloudServiceHandlerListener
{
public:
    // Without a persistent data path the handler stays uninitialised (no archive) and the values live in
    // the player preference. An empty cloud project identifier makes the application "local.<local id>".
    VantoConnectClient(const EngineString& persistentDataPath, const EngineString& cloudProjectId,
                       const EngineString& localProjectId = EngineString(),
                       RemoteSettingsStore::Notify notifyRemoteSettings = &NotifyRemoteSettingsUpdated);
    ~VantoConnectClient() override;
    VantoConnectClient(const VantoConnectClient&) = delete;
    VantoConnectClient& operator=(const VantoConnectClient&) = delete;

    // An analytics event: held back until the session runs.
    void Accept(const AcceptedAnalyticsEvent& event) override;
    // Session states of VantoConnectService, with its identifier and running time.
    void OnSessionStateChanged(int32_t state, uint64_t sessionId, uint64_t elapsedMs);

    bool RequestState(ConnectState state);
    ConnectState GetState() const { return static_cast<ConnectState>(m_State.load()); }
    // Stamps, serializes and queues one event; see kPostImmediate.
    bool PostEvent(CloudServiceEvent& event, uint32_t flags);
    // Takes over the caller's reference of the record.
    bool QueueEventRecord(QueuedEvent* record, uint32_t flags);
    // To Stopped, handler let go; false when there is nothing to shut down.
    bool Shutdown();

    bool SaveValues();
    // Where configuration documents are read; the "connect" section decides sending, the protocol
    // version and the limits of the next event session.
    ConfigSectionListeners& GetConfigListeners() { return m_ConfigListeners; }
    PersistentValues& GetValues() { return m_Values; }
    ICustomEventPeriodStore& GetCustomEventPeriods() { return m_Periods; }
    const EngineString& GetApplicationId() const { return m_ApplicationId; }
    const CommonHeaderValues& GetCommonHeader() const { return m_CommonHeader; }
    size_t GetPendingCount();
    RemoteSettingsStore& GetRemoteSettings() { return m_RemoteSettings; }
    // The last configuration download that was due; empty before the first.
    const ConfigurationRequest& GetLastConfigurationRequest() const { return m_LastConfigurationRequest; }
    // Null before the client was first initialised, or without the cloud web services manager.
    CloudServiceHandler* GetHandler() { return m_Handler; }

    void OnFileDownloaded(const EngineString& fileName, const EngineString& entityTag, bool changed,
                          int32_t status) override;
    void OnFileRead(const EngineString& fileName, const EngineString& text, bool success) override;
    void OnHandlerUpdate() override;

private:
    static void HeardSessionState(void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs);
    void SetState(ConnectState state) { m_State.store(state); }
    void Initialize();
    void StartConfiguring(ConnectState previous);
    void StartRunning();
    void Pause();
    void Stop();
    void SaveSessionState();
    void SendAppRunningEvent();
    void RaiseStartEvents(bool sessionStarted);
    void ReportDeviceInfo(bool installedBefore);
    void OnConfigurationReady();
    void ApplyConfigurationText(const EngineString& text);
    void RequestConfiguration();
    DispatchConfig MakeDispatchConfig() const;
    void DropPendingRecords();

    std::atomic<int32_t> m_State{kConnectNone};
    int32_t m_ProtocolVersion = 0;
    EngineString m_PersistentDataPath;
    EngineString m_DataFolder;
    EngineString m_ApplicationId;
    EngineString m_CloudProjectId;
    EngineString m_LocalProjectId;
    uint64_t m_SessionId = 0;
    uint64_t m_SessionElapsedMs = 0;
    bool m_NewSession = false;
    bool m_ConfigurationRefreshed = false;
    bool m_FirstRead = false;
    bool m_SendingEnabled = true;
    bool m_Busy = false;
    // The configuration to finish on the main thread: after the handler's file report, or at once when
    // there is nothing to read.
    std::mutex m_ReadLock;
    bool m_ReadReady = false;
    EngineString m_ReadText;
    bool m_ReadyNow = false;
    bool m_ReadOutstanding = false;
    std::mutex m_PendingLock;
    std::vector<QueuedEvent*> m_Pending;
    // The facts of the last "deviceInfo" compared in this run.
    EngineString m_CachedOsVersion;
    EngineString m_CachedAppVersion;
    EngineString m_CachedEngineVersion;
    bool m_CachedRooted = false;
    bool m_CachedDebug = false;
    CommonHeaderValues m_CommonHeader;
    ConfigSectionListeners m_ConfigListeners;
    ConnectConfig m_Config;
    PersistentValues m_Values;
    PersistentCustomEventPeriodStore m_Periods;
    RemoteSettingsStore m_RemoteSettings;
    ConfigurationRequest m_LastConfigurationRequest;
    CloudServiceHandler* m_Handler = nullptr;
};

// The installation's cloud user identifier: the preference "vanto.cloud_userid" unless empty or all
// zeros, else the one older versions kept, else a new UUID; stored back in the preference.
EngineString GetCloudUserId(const EngineString& persistentDataPath, const EngineString& projectId);
inline constexpr const char* kCloudUserIdPreference = "vanto.cloud_userid";

// Made when the engine's start-up finished, gone at its clean-up; null outside that span.
VantoConnectClient* GetVantoConnectClient();
void CreateVantoConnectClient();
void DestroyVantoConnectClient();

// The hourly count of custom events: in the connect client's persistent values while it exists, else for
// the run.
ICustomEventPeriodStore& GetConnectCustomEventPeriods();
} // namespace VantoEngine::Analytics
