#include "Runtime/Analytics/VantoConnectClient.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "Runtime/Analytics/CloudServiceEvent.h"
#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace VantoEngine::Analytics
{
namespace
{
VantoConnectClient* s_ConnectClient = nullptr;

void RegisterConnectClientModule()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&CreateVantoConnectClient);
    callbacks.cleanup.Register(&DestroyVantoConnectClient);
}

const StaticModuleRegistrar s_ConnectClientModule(&RegisterConnectClientModule, 0);

// While no connect client exists the period lives for the run.
class ConnectCustomEventPeriods final : public ICustomEventPeriodStore
{
public:
    CustomEventPeriod ReadCustomEventPeriod() const override
    {
        return s_ConnectClient != nullptr ? s_ConnectClient->GetCustomEventPeriods().ReadCustomEventPeriod()
                                          : m_Run.ReadCustomEventPeriod();
    }
    void WriteCustomEventPeriod(const CustomEventPeriod& period) override
    {
        if (s_ConnectClient != nullptr)
            s_ConnectClient->GetCustomEventPeriods().WriteCustomEventPeriod(period);
        else
            m_Run.WriteCustomEventPeriod(period);
    }

private:
    RunCustomEventPeriodStore m_Run;
};
} // namespace

VantoConnectClient::VantoConnectClient(const EngineString& persistentDataPath, const EngineString& projectId)
    : m_DataFolder(GetCloudDataFolder(persistentDataPath, projectId)), m_Periods(m_Values, m_DataFolder)
{
    LoadPersistentValues(m_Values, m_DataFolder);
    m_Config.Register(m_ConfigListeners);
    CloudWebServicesManager* manager = GetCloudWebServicesManagerPtr();
    m_Handler = manager != nullptr ? manager->GetServiceHandler(kCloudServiceAnalytics) : nullptr;
    if (m_Handler != nullptr)
    {
        m_Handler->Retain();
        if (!persistentDataPath.empty())
            m_Handler->Initialize(persistentDataPath, projectId);
    }
    GetEngineCallbacks().sessionStateChanged.Register(nullptr, &VantoConnectClient::HeardSessionState, this);
}

VantoConnectClient::~VantoConnectClient()
{
    GetEngineCallbacks().sessionStateChanged.Unregister(&VantoConnectClient::HeardSessionState, this);
    if (m_Handler != nullptr)
    {
        m_Handler->Shutdown();
        m_Handler->Release();
    }
    m_Config.Unregister(m_ConfigListeners);
}

void VantoConnectClient::Accept(const AcceptedAnalyticsEvent& event)
{
    if (!m_Config.GetValue().enabled || m_Handler == nullptr)
        return;
    const std::string line = FormatAnalyticsEventLine(event);
    QueuedEvent* queued = QueuedEvent::Create();
    queued->text.assign(line.data(), line.size());
    m_Handler->QueueEvent(queued);
    queued->Release();
}

void VantoConnectClient::QueueServiceEvent(CloudServiceEvent& event)
{
    if (!m_Config.GetValue().enabled || m_Handler == nullptr)
        return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    event.timestamp = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    QueuedEvent* queued = QueuedEvent::Create();
    SerializeCloudServiceEvent(event, queued->text, static_cast<uint32_t>(m_Config.GetValue().ApplyProtocolVersion(0)),
                               "analytics");
    queued->kind = event.GetEventClass();
    m_Handler->QueueEvent(queued);
    queued->Release();
}

DispatchConfig VantoConnectClient::MakeDispatchConfig() const
{
    const SessionConfig& session = m_Config.GetValue().session;
    DispatchConfig config;
    config.maxEventsPerRequest = session.grouping.maxNumInGroup;
    config.archiveExpiry = session.grouping.archivedSessionExpiryTimeInSec;
    config.maxContinuousRequests = session.grouping.maxContinuousRequest;
    config.continuousWait = session.grouping.maxContinuousRequestTimeoutInSec;
    config.retryDelays = session.dispatchRetryInSec;
    // Built-in endpoints only (none in this build); the transport sends nothing either way.
    config.jsonEventsUrl = GetBuiltInConnectEndpoints().events;
    config.lineEventsUrl = GetBuiltInConnectEndpoints().newEvents;
    return config;
}

void VantoConnectClient::OnSessionStateChanged(int32_t state, uint64_t sessionId)
{
    const GroupingConfig& grouping = m_Config.GetValue().session.grouping;
    switch (state)
    {
    case kSessionStarted:
    case kSessionResumed:
    {
        char header[48];
        std::snprintf(header, sizeof(header), "{\"sessionid\":%" PRIu64 "}", sessionId);
        if (m_Handler != nullptr)
        {
            m_Handler->StartEventSession(EngineString(header), static_cast<int32_t>(grouping.maxNumInQueue),
                                         static_cast<int32_t>(grouping.maxTimeoutInSec));
            m_Handler->StartDataDispatcher(MakeDispatchConfig(), RestHeaderMap());
        }
        if (state == kSessionStarted)
        {
            AppStartEvent start;
            QueueServiceEvent(start);
            SaveValues();
        }
        break;
    }
    case kSessionPaused:
        if (m_Handler != nullptr)
        {
            m_Handler->PauseEventSession();
            m_Handler->PauseDataDispatcher();
        }
        break;
    case kSessionEnded:
    {
        AppStopEvent stop;
        QueueServiceEvent(stop);
        if (m_Handler != nullptr)
            m_Handler->StopEventSession();
        SaveValues();
        break;
    }
    default:
        break;
    }
}

void VantoConnectClient::HeardSessionState(void* self, int32_t state, uint64_t sessionId, uint64_t)
{
    static_cast<VantoConnectClient*>(self)->OnSessionStateChanged(state, sessionId);
}

VantoConnectClient* GetVantoConnectClient()
{
    return s_ConnectClient;
}

void CreateVantoConnectClient()
{
    if (s_ConnectClient != nullptr)
        return;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const EngineString projectId = settings != nullptr ? settings->cloudProjectId : EngineString();
    s_ConnectClient = VANTO_NEW(VantoConnectClient, kMemCloudService)(GetPersistentDataPath(), projectId);
}

void DestroyVantoConnectClient()
{
    VantoDelete(s_ConnectClient, kMemCloudService);
    s_ConnectClient = nullptr;
}

ICustomEventPeriodStore& GetConnectCustomEventPeriods()
{
    static ConnectCustomEventPeriods s_Periods;
    return s_Periods;
}
} // namespace VantoEngine::Analytics
