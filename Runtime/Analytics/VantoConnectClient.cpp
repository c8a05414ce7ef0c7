/*
 * Turns player session changes into connect states and brings the analytics handler, the stored
 * values and the lifecycle events along with them. Session callbacks reach OnSessionStateChanged,
 * which asks RequestState for a state; RequestState may refuse or redirect the request before it
 * enters the new state. Configuration text arrives in OnFileRead on the handler's job thread and
 * is applied by the next OnHandlerUpdate, which moves a configuring client on. Records meet in
 * QueueEventRecord, which passes them to the handler or holds them until StartRunning hands them
 * over. Engine callbacks create and destroy the one process-wide client.
 */
#include "Runtime/Analytics/VantoConnectClient.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "Runtime/Analytics/CloudServiceEvent.h"
#include "Runtime/Analytics/CloudWebServicesManager.h"
#include "Runtime/Analytics/DeviceQueries.h"
#include "Runtime/Analytics/QueuedEvent.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/UUID.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Platform/PlatformIdentity.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace VantoEngine::Analytics
{
namespace
{
VantoConnectClient* s_ConnectClient = nullptr;

// Ties the process client's life to the engine callbacks, so it is made by the initialized
// callback and not during static initialisation, when only this registrar runs.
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
        // The pointer is tested on every call, so a caller may keep one store reference while the
        // client comes and goes. A period written to m_Run is not carried over when a client
        // appears.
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

VantoConnectClient::VantoConnectClient(const EngineString& persistentDataPath, const EngineString& cloudProjectId,
                                       const EngineString& localProjectId,
                                       RemoteSettingsStore::Notify notifyRemoteSettings)
    : m_PersistentDataPath(persistentDataPath), m_DataFolder(GetCloudDataFolder(persistentDataPath, cloudProjectId)),
      m_CloudProjectId(cloudProjectId), m_LocalProjectId(localProjectId), m_Periods(m_Values, m_DataFolder),
      m_RemoteSettings(notifyRemoteSettings)
{
    // The remote settings listen from construction to destruction, while m_Config is registered in
    // Initialize and taken out in Shutdown. Both have to be in place before the first document is
    // dispatched.
    m_RemoteSettings.Register(m_ConfigListeners);
    // The hourly custom-event count is asked for before the first session; the rest is loaded again
    // with the first configuration read.
    LoadPersistentValues(m_Values, m_DataFolder);
    GetEngineCallbacks().sessionStateChanged.Register(nullptr, &VantoConnectClient::HeardSessionState, this);
}

// The session callback goes first, so no state change can reach a client that is being taken down.
// Shutdown may still post "appStop", and the pending records are released last because nothing
// queues after that point.
VantoConnectClient::~VantoConnectClient()
{
    GetEngineCallbacks().sessionStateChanged.Unregister(&VantoConnectClient::HeardSessionState, this);
    m_RemoteSettings.Unregister(m_ConfigListeners);
    Shutdown();
    DropPendingRecords();
}

// Each entry of m_Pending owns one reference, the one its creator passed to QueueEventRecord, so
// it must be released before the list is cleared.
void VantoConnectClient::DropPendingRecords()
{
    std::lock_guard<std::mutex> lock(m_PendingLock);
    for (QueuedEvent* record : m_Pending)
        record->Release();
    m_Pending.clear();
}

size_t VantoConnectClient::GetPendingCount()
{
    std::lock_guard<std::mutex> lock(m_PendingLock);
    return m_Pending.size();
}

// The record carries the finished text line, and with flags 0 it reaches the handler only in
// Running. In other states it waits in m_Pending, or is released if sending is off.
void VantoConnectClient::Accept(const AcceptedAnalyticsEvent& event)
{
    const std::string line = FormatAnalyticsEventLine(event);
    QueuedEvent* queued = QueuedEvent::Create();
    queued->text.assign(line.data(), line.size());
    QueueEventRecord(queued, 0);
}

// The time stamp has to be set before serialization, because the text written into the record is
// what gets archived. The event itself is not kept, so callers can pass a local variable.
bool VantoConnectClient::PostEvent(CloudServiceEvent& event, uint32_t flags)
{
    QueuedEvent* record = QueuedEvent::Create();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    event.timestamp = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    SerializeCloudServiceEvent(event, record->text, static_cast<uint32_t>(m_ProtocolVersion), "analytics");
    record->kind = event.GetEventClass();
    return QueueEventRecord(record, flags);
}

bool VantoConnectClient::QueueEventRecord(QueuedEvent* record, uint32_t flags)
{
    // kPostImmediate skips the state test but still needs a handler. Without one, even an
    // immediate event falls through to the pending list.
    if (m_Handler != nullptr && ((flags & kPostImmediate) != 0 || GetState() == kConnectRunning))
    {
        // The caller's reference is given up whether or not the handler took the record, so the
        // caller must not touch the record afterwards. A handler that keeps it needs a reference
        // of its own.
        const bool queued = m_Handler->QueueEvent(record);
        record->Release();
        return queued;
    }
    // Held back records are dropped when the configuration turns sending off; once off, none are kept
    // (they could only pile up).
    if (!m_SendingEnabled)
    {
        record->Release();
        return false;
    }
    std::lock_guard<std::mutex> lock(m_PendingLock);
    m_Pending.push_back(record);
    return true;
}

// Decides first and acts second: the chain below either refuses the request or picks the state
// really entered, and the switch then runs that state's function. For example, Running asked for
// in Initialized enters Configuring, and Running is asked for again once the configuration is
// ready.
bool VantoConnectClient::RequestState(ConnectState requested)
{
    // A request made from inside a state's own entry function is refused, so two changes never
    // interleave.
    if (m_Busy)
        return false;
    m_Busy = true;
    const ConnectState current = GetState();
    ConnectState result = requested;
    // None and Stopped can only be left through Initialized. Paused returns straight to Running
    // only if the configuration was refreshed and the session is the same: a pause in session 9
    // resumed as 9 runs at once, while a resume as 10 configures again.
    bool taken = true;
    if (requested == current)
        taken = false;
    else if (current == kConnectNone || current == kConnectStopped)
        taken = requested == kConnectInitialized;
    else if (current == kConnectInitialized && requested == kConnectPaused)
        taken = false;
    else if (current == kConnectInitialized && requested == kConnectRunning)
        result = kConnectConfiguring;
    else if (current == kConnectConfiguring && requested == kConnectRunning && !m_SendingEnabled)
        result = kConnectPaused;
    else if (current == kConnectPaused && requested == kConnectRunning && !(m_ConfigurationRefreshed && !m_NewSession))
        result = kConnectConfiguring;
    if (taken)
    {
        switch (result)
        {
        case kConnectInitialized:
            Initialize();
            break;
        case kConnectConfiguring:
            StartConfiguring(current);
            break;
        case kConnectRunning:
            StartRunning();
            break;
        case kConnectPaused:
            Pause();
            break;
        case kConnectStopped:
            Stop();
            break;
        default:
            break;
        }
    }
    // Must be cleared before OnConfigurationReady below, which calls
    // RequestState(kConnectRunning); with m_Busy still set that call would be refused and the
    // client would stay in Configuring.
    m_Busy = false;
    // A configuration that needed no read is finished once the change that asked for it is over.
    bool readyNow = false;
    {
        std::lock_guard<std::mutex> lock(m_ReadLock);
        std::swap(readyNow, m_ReadyNow);
    }
    if (readyNow)
        OnConfigurationReady();
    // Tells only whether this request was accepted. The state may already be a further one, since
    // the nested request above can have gone from Configuring to Running or Paused.
    return taken;
}

void VantoConnectClient::Initialize()
{
    SetState(kConnectInitialized);
    // Makes a restart after Stopped wait for its own configuration instead of relying on the one
    // from the previous start.
    m_ConfigurationRefreshed = false;
    m_ApplicationId = !m_CloudProjectId.empty() ? m_CloudProjectId : EngineString("local.") + m_LocalProjectId;
    m_CommonHeader.appId = m_ApplicationId;
    m_CommonHeader.userId = GetCloudUserId(m_PersistentDataPath, m_CloudProjectId);
    m_CommonHeader.sdkVersion = EngineString("u") + GetEngineVersionText();
    m_CommonHeader.platform = "iPhonePlayer";
    m_CommonHeader.platformId = static_cast<uint32_t>(GetRuntimePlatform());
    m_CommonHeader.localProjectId = m_LocalProjectId;
    m_CommonHeader.deviceId = GetDeviceUniqueIdentifier();
    // The manager owns the handler and the client adds its own reference, which Shutdown releases.
    // Shutdown also clears the pointer, so the next start looks the handler up again.
    if (m_Handler == nullptr)
    {
        CloudWebServicesManager* manager = GetCloudWebServicesManagerPtr();
        m_Handler = manager != nullptr ? manager->GetServiceHandler(kCloudServiceAnalytics) : nullptr;
        if (m_Handler != nullptr)
            m_Handler->Retain();
    }
    m_Config.Register(m_ConfigListeners);
    if (m_Handler != nullptr)
    {
        // Without a persistent data path the handler stays uninitialised: no archive, no files.
        if (!m_PersistentDataPath.empty() && !m_Handler->IsInitialized())
            m_Handler->Initialize(m_PersistentDataPath, m_CloudProjectId);
        // Set last, so the handler reports to the client only after the header values and the
        // configuration listener are in place.
        m_Handler->SetListener(this);
    }
}

// Ends in one of three ways: it keeps waiting for an earlier read, it starts the first read, or it
// marks the configuration as ready for RequestState to finish. m_FirstRead becomes true once the
// first read has been applied, so a false value means it is still to come.
void VantoConnectClient::StartConfiguring(ConnectState previous)
{
    SetState(kConnectConfiguring);
    // The configuration asked for before the pause is still awaited; its arrival asks for Running.
    if (previous == kConnectPaused && !m_ConfigurationRefreshed)
        return;
    m_ConfigurationRefreshed = false;
    // The first pass of a run reads the cached file, on the handler's job thread; later ones would
    // download a fresh document, which this build does not: the cached one stands.
    if (m_FirstRead)
        RequestConfiguration();
    const bool reading =
        !m_FirstRead && m_Handler != nullptr && m_Handler->ReadFileAsync(EngineString(kConfigurationFileName));
    // With no read under way no handler report will follow, so m_ReadyNow makes RequestState
    // finish the configuration itself. This covers a missing handler, a read the handler does not
    // accept and every pass after the first.
    std::lock_guard<std::mutex> lock(m_ReadLock);
    if (reading)
        m_ReadOutstanding = true;
    else
        m_ReadyNow = true;
}

// Builds the request from the current session and entity tag, so it is made anew for each later
// configuring pass. For the project "proj" the address is the endpoint followed by "/proj.json".
void VantoConnectClient::RequestConfiguration()
{
    ConfigurationRequest& request = m_LastConfigurationRequest;
    const EngineString& endpoint = GetBuiltInConnectEndpoints().configuration;
    request.url = endpoint + (m_CloudProjectId.empty() ? EngineString("/localproject.json")
                                                       : EngineString("/") + m_ApplicationId + ".json");
    // Without this an If-None-Match header from an earlier request would survive when the tag is
    // now empty.
    request.headers.clear();
    // The longest value is a 64-bit number of 20 digits, which with its terminator takes 21 of the
    // 24 characters.
    char number[24];
    request.headers["platform"] = m_CommonHeader.platform;
    request.headers["clouduserid"] = m_CommonHeader.cloudUserId;
    std::snprintf(number, sizeof(number), "%u", m_CommonHeader.platformId);
    request.headers["platformid"] = number;
    request.headers["deviceid"] = m_CommonHeader.deviceId;
    request.headers["sdk_ver"] = m_CommonHeader.sdkVersion;
    request.headers["localprojectid"] = m_LocalProjectId;
    request.headers["appid"] = m_ApplicationId;
    std::snprintf(number, sizeof(number), "%" PRIu64, m_SessionId);
    request.headers["sessionid"] = number;
    if (!m_Values.configEtag.empty())
        request.headers["If-None-Match"] = m_Values.configEtag;
}

void VantoConnectClient::OnFileDownloaded(const EngineString&, const EngineString&, bool, int32_t)
{
    // Nothing is downloaded in this build.
}

// Runs on the handler's job thread, so it only stores the text under m_ReadLock and leaves the
// parsing to OnHandlerUpdate.
void VantoConnectClient::OnFileRead(const EngineString& fileName, const EngineString& text, bool success)
{
    if (fileName != kConfigurationFileName)
        return;
    std::lock_guard<std::mutex> lock(m_ReadLock);
    // A failed read and a text over the limit both become an empty string: 65536 bytes are
    // accepted, 65537 are not. The result is still marked ready, because otherwise the client
    // would wait in Configuring for good.
    m_ReadText = success && text.size() <= kMaxConfigurationBytes ? text : EngineString();
    m_ReadReady = true;
    m_ReadOutstanding = false;
}

void VantoConnectClient::OnHandlerUpdate()
{
    EngineString text;
    {
        // The text is taken out and the lock dropped before anything is applied.
        // OnConfigurationReady leads to RequestState, which locks m_ReadLock again, and a
        // std::mutex must not be locked twice by one thread.
        std::lock_guard<std::mutex> lock(m_ReadLock);
        if (!m_ReadReady)
            return;
        m_ReadReady = false;
        text.swap(m_ReadText);
    }
    ApplyConfigurationText(text);
    OnConfigurationReady();
}

void VantoConnectClient::ApplyConfigurationText(const EngineString& text)
{
    // The local name has the opposite sense of the member: it is true during the first call, while
    // m_FirstRead is set from then on.
    const bool firstRead = !m_FirstRead;
    if (firstRead)
    {
        m_FirstRead = true;
        LoadPersistentValues(m_Values, m_DataFolder);
    }
    // A document that is no JSON object, or a section that does not read, changes nothing.
    if (!text.empty())
        m_ConfigListeners.Dispatch(text.c_str());
    // After the first read of a run the download is due (and not made).
    if (firstRead)
        RequestConfiguration();
}

// Reached from the handler's update after a read, or from RequestState when there was nothing to
// read. In the second case the first-read work has not been done yet, so it is run here with an
// empty text.
void VantoConnectClient::OnConfigurationReady()
{
    if (!m_FirstRead)
        ApplyConfigurationText(EngineString());
    m_SendingEnabled = m_Config.GetValue().enabled;
    if (!m_SendingEnabled)
        DropPendingRecords();
    m_ProtocolVersion = m_Config.GetValue().ApplyProtocolVersion(m_ProtocolVersion);
    // Set even while the client is paused, so a configuration that arrives during a pause lets the
    // same session resume straight to Running.
    m_ConfigurationRefreshed = true;
    // Only a configuring client moves on. With sending turned off, RequestState changes this
    // request to Paused.
    if (GetState() == kConnectConfiguring)
        RequestState(kConnectRunning);
}

// Uses the limits in force at this moment, so a later configuration takes effect with the next
// StartRunning. Protocol version 0 gives format 1, and other versions give format 2.
DispatchConfig VantoConnectClient::MakeDispatchConfig() const
{
    const SessionConfig& session = m_Config.GetValue().session;
    DispatchConfig config;
    config.format = m_ProtocolVersion != 0 ? 2 : 1;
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

void VantoConnectClient::StartRunning()
{
    // The state is set before any event is posted, so from here on records without kPostImmediate
    // go to the handler too.
    SetState(kConnectRunning);
    // The flag alone is not enough, because each session callback computes it afresh. Started,
    // paused and resumed with session 3 leaves it false, but the header does not hold 3 yet, so
    // the start is still noticed.
    const bool sessionStarted = m_NewSession || m_SessionId != m_CommonHeader.sessionId;
    if (sessionStarted)
    {
        if (m_Handler != nullptr)
            m_Handler->ResetDispatchRetry();
        // Has to precede WriteCommonHeader, or the new event session would be archived under the
        // previous identifier.
        m_CommonHeader.sessionId = m_SessionId;
    }
    const bool debug = IsDebugBuild();
    m_CommonHeader.debugDevice = debug;
    if (m_Handler != nullptr)
    {
        const GroupingConfig& grouping = m_Config.GetValue().session.grouping;
        EngineString header;
        WriteCommonHeader(m_CommonHeader, header);
        m_Handler->StartEventSession(header, static_cast<int32_t>(grouping.maxNumInQueue),
                                     static_cast<int32_t>(grouping.maxTimeoutInSec));
        RestHeaderMap headers;
        if (debug)
            headers["debug_device"] = "true";
        m_Handler->StartDataDispatcher(MakeDispatchConfig(), headers);
    }
    // Comes before the pending records are handed over, so "appStart" and its companions precede
    // the events held back. The values are saved afterwards because this call may change the
    // install flag, the hash and the versions.
    RaiseStartEvents(sessionStarted);
    SaveValues();
    if (m_Handler != nullptr)
    {
        std::lock_guard<std::mutex> lock(m_PendingLock);
        for (QueuedEvent* record : m_Pending)
        {
            m_Handler->QueueEvent(record);
            record->Release();
        }
        m_Pending.clear();
    }
    // The session has been announced; leaving the flag set would send a later resume of it through
    // Configuring again.
    m_NewSession = false;
}

void VantoConnectClient::Pause()
{
    // Comes before the state change because "appRunning" is posted without kPostImmediate: once
    // Paused it would be held back instead of going into the session that is about to pause.
    SaveSessionState();
    SetState(kConnectPaused);
    if (m_Handler != nullptr)
    {
        m_Handler->Flush();
        m_Handler->PauseEventSession();
    }
}

void VantoConnectClient::Stop()
{
    // A paused client reported its running time when it paused, so reporting here as well would
    // count that time twice.
    if (GetState() == kConnectRunning)
        SaveSessionState();
    AppStopEvent stop;
    // Immediate because a stop may come from Paused or Configuring. It is queued and flushed
    // before the event session is stopped, so it still belongs to that session.
    PostEvent(stop, kPostImmediate);
    if (m_Handler != nullptr)
        m_Handler->Flush();
    SetState(kConnectStopped);
    if (m_Handler != nullptr)
    {
        m_Handler->StopEventSession();
        m_Handler->PauseDataDispatcher();
    }
}

// Does nothing when the client never started, has no handler or is inside a state change. A
// session end followed by the destructor is therefore fine: the second call finds m_Handler null
// and returns false.
bool VantoConnectClient::Shutdown()
{
    if (GetState() == kConnectNone || m_Handler == nullptr || m_Busy)
        return false;
    RequestState(kConnectStopped);
    m_Config.Unregister(m_ConfigListeners);
    bool reading = false;
    {
        std::lock_guard<std::mutex> lock(m_ReadLock);
        reading = m_ReadOutstanding;
    }
    // A read still on the handler's job thread would report to a client that may be gone: the handler's
    // shutdown waits for it (the next start initialises the handler again).
    if (reading)
        m_Handler->Shutdown();
    // The listener is removed before the reference is given up, because the handler can outlive
    // this client in the manager and would go on reporting to it.
    m_Handler->SetListener(nullptr);
    m_Handler->Release();
    m_Handler = nullptr;
    return true;
}

void VantoConnectClient::SaveSessionState()
{
    SendAppRunningEvent();
    SaveValues();
}

void VantoConnectClient::SendAppRunningEvent()
{
    // Whole seconds, rounded down: 10500 ms are reported as 10, while 999 ms give 0 and no event.
    const uint64_t duration = m_SessionElapsedMs / 1000;
    if (static_cast<uint32_t>(duration) == 0)
        return;
    // Focus, play and user durations are not measured: 0.
    AppRunningEvent running(duration, 0, 0, 0);
    running.localTimeOffset = ComputeLocalTimeOffsetMs();
    PostEvent(running, 0);
}

void VantoConnectClient::RaiseStartEvents(bool sessionStarted)
{
    // Read before the flag is set below, since ReportDeviceInfo must still see a first start as
    // one. A resume of the same session skips the start events and only checks the device facts.
    const bool installedBefore = m_Values.appInstalled;
    if (sessionStarted)
    {
        AppStartEvent start;
        PostEvent(start, kPostImmediate);
        if (!installedBefore)
        {
            AppInstallEvent install;
            install.engineVersion = GetEngineVersion();
            install.appVersion = GetApplicationVersion();
            PostEvent(install, kPostImmediate);
            m_Values.appInstalled = true;
        }
    }
    ReportDeviceInfo(installedBefore);
}

// Two tests hold back a repeated report: the facts compared earlier in this run, then the hash
// stored by earlier runs. The remaining details are collected only if both find a difference.
void VantoConnectClient::ReportDeviceInfo(bool installedBefore)
{
    DeviceInfoEvent info;
    const bool unchanged = info.osVersion == m_CachedOsVersion && info.appVersion == m_CachedAppVersion &&
                           info.engineVersion == m_CachedEngineVersion && info.rootedJailbroken == m_CachedRooted &&
                           info.debugBuild == m_CachedDebug;
    m_CachedOsVersion = info.osVersion;
    m_CachedAppVersion = info.appVersion;
    m_CachedEngineVersion = info.engineVersion;
    m_CachedRooted = info.rootedJailbroken;
    m_CachedDebug = info.debugBuild;
    if (unchanged || info.deviceInfoHash == m_Values.appInfoHash)
        return;
    CollectDeviceInfo(info);
    m_Values.appInfoHash = info.deviceInfoHash;
    bool updated = false;
    // A first start has no earlier versions to compare with, so it stores them without an
    // "appUpdate". Otherwise only the changed fields are filled in: a new application version with
    // the same engine leaves engineVersion unset.
    if (installedBefore)
    {
        AppUpdateEvent update;
        if (m_Values.engineVersion != info.engineVersion)
        {
            update.engineVersion = info.engineVersion;
            updated = true;
        }
        if (m_Values.appVersion != info.appVersion)
        {
            update.appVersion = info.appVersion;
            updated = true;
        }
        if (updated)
            PostEvent(update, kPostImmediate);
    }
    PostEvent(info, kPostImmediate);
    if (updated || !installedBefore)
    {
        m_Values.engineVersion = info.engineVersion;
        m_Values.appVersion = info.appVersion;
    }
}

bool VantoConnectClient::SaveValues()
{
    return SavePersistentValues(m_Values, m_DataFolder);
}

void VantoConnectClient::OnSessionStateChanged(int32_t state, uint64_t sessionId, uint64_t elapsedMs)
{
    // These three fields are stored before any request, because the state functions read them:
    // Pause takes the elapsed time and StartRunning the session identifier.
    m_NewSession = sessionId != m_SessionId;
    m_SessionId = sessionId;
    m_SessionElapsedMs = elapsedMs;
    switch (state)
    {
    case kSessionPaused:
        RequestState(kConnectPaused);
        break;
    case kSessionEnded:
        // Goes through Shutdown and not a plain request for Stopped, so the handler is released as
        // well.
        Shutdown();
        break;
    case kSessionStarted:
    case kSessionResumed:
    {
        if (GetState() == kConnectNone || GetState() == kConnectStopped)
        {
            // Batch runs do not take part.
            if (!IsInteractiveRun())
                return;
            // Running is refused from None and Stopped, so a start needs both requests: this one
            // prepares the handler and the header, and the next one begins configuring.
            RequestState(kConnectInitialized);
        }
        // The advertising identifier is not asked for: no identifier leaves the machine.
        RequestState(kConnectRunning);
        break;
    }
    default:
        break;
    }
}

void VantoConnectClient::HeardSessionState(void* self, int32_t state, uint64_t sessionId, uint64_t elapsedMs)
{
    // The callback list holds a plain function and a pointer; self is the client passed at
    // registration, valid until the destructor unregisters it.
    static_cast<VantoConnectClient*>(self)->OnSessionStateChanged(state, sessionId, elapsedMs);
}

EngineString GetCloudUserId(const EngineString& persistentDataPath, const EngineString& projectId)
{
    EngineString id = PlayerPrefs::GetString(kCloudUserIdPreference);
    if (!id.empty() && id != "00000000000000000000000000000000")
        return id;
    id = ReadLegacyAnalyticsUserId(persistentDataPath, projectId);
    if (id.empty())
    {
        uint8_t uuid[kUUIDByteCount];
        CreateUUID(uuid);
        id = UUIDToString(uuid);
    }
    // Stored whichever way it was found, so the next call stops at the preference and the
    // identifier stays the same. The result of Sync is ignored and the caller gets the identifier
    // regardless.
    PlayerPrefs::SetString(kCloudUserIdPreference, std::string_view(id.c_str(), id.size()));
    (void)PlayerPrefs::Sync();
    return id;
}

VantoConnectClient* GetVantoConnectClient()
{
    return s_ConnectClient;
}

// A repeated call keeps the existing client. Without player settings the project identifier is
// empty and the client falls back to the local project.
void CreateVantoConnectClient()
{
    if (s_ConnectClient != nullptr)
        return;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const EngineString projectId = settings != nullptr ? settings->cloudProjectId : EngineString();
    s_ConnectClient =
        VANTO_NEW(VantoConnectClient, kMemCloudService)(GetPersistentDataPath(), projectId, GetLocalProjectId());
}

void DestroyVantoConnectClient()
{
    VantoDelete(s_ConnectClient, kMemCloudService);
    // From here on the custom event period falls back to the store that lives for the run.
    s_ConnectClient = nullptr;
}

ICustomEventPeriodStore& GetConnectCustomEventPeriods()
{
    // Built on first use and shared by all callers, so the reference stays valid across the
    // creation and destruction of clients.
    static ConnectCustomEventPeriods s_Periods;
    return s_Periods;
}
} // namespace VantoEngine::Analytics
