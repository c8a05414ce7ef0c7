#include "Runtime/Analytics/VantoConnectService.h"

#include <charconv>
#include <random>
#include <string>

#include "Runtime/Analytics/DeviceQueries.h"
#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoConnectClient.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace VantoEngine::Analytics
{
namespace
{
// The start-up load of the first scene, and the other load the session starts with.
constexpr int32_t kFirstSceneLoadMode = 2;
constexpr int32_t kSessionStartLoadMode = 4;

VantoConnectService* s_ConnectService = nullptr;

// Never 0: 0 stands for no session.
uint64_t GenerateSessionId()
{
    std::random_device device;
    std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device());
    uint64_t id = 0;
    while (id == 0)
        id = generator();
    return id;
}

void RegisterConnectServiceModule()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&CreateVantoConnectService);
    callbacks.cleanup.Register(&DestroyVantoConnectService);
}

const StaticModuleRegistrar s_ConnectServiceModule(&RegisterConnectServiceModule, 0);
} // namespace

EngineString UrlEncodeFormValue(std::string_view text)
{
    static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+";
    static constexpr char kDigits[] = "0123456789abcdef";
    EngineString out;
    for (const char c : text)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == ' ')
            out += '+';
        else if (byte < 0x20 || byte > 0x7E || kReserved.find(c) != std::string_view::npos)
        {
            out += '%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
        else
            out += c;
    }
    return out;
}

EngineString BuildStatisticsUpdateForm(const StatisticsUpdateFacts& facts)
{
    auto view = [](const EngineString& text) { return std::string_view(text.c_str(), text.size()); };
    EngineString form;
    if (facts.hasConnectSettings)
        form += EngineString("&vantoId=") + UrlEncodeFormValue(view(facts.cloudUserId));
    form += EngineString("&vanto=") + UrlEncodeFormValue(view(facts.engineVersion));
    form += EngineString("&os=") + UrlEncodeFormValue(view(facts.operatingSystem));
    if (!facts.advertisingIdentifier.empty())
        form += EngineString("&idfa=") + UrlEncodeFormValue(view(facts.advertisingIdentifier));
    else if (!facts.deviceUniqueIdentifier.empty())
        form += EngineString("&uuid=") + UrlEncodeFormValue(view(facts.deviceUniqueIdentifier));
    if (!facts.cloudProjectId.empty())
        form += EngineString("&projectId=") + UrlEncodeFormValue(view(facts.cloudProjectId));
    return form;
}

VantoConnectService::VantoConnectService(Clock clock) : m_Clock(clock)
{
    EngineCallbacks& callbacks = GetEngineCallbacks();
    callbacks.playerPauseChanged.Register(nullptr, &VantoConnectService::OnPauseChanged, this);
    callbacks.playerQuit.Register(nullptr, &VantoConnectService::OnPlayerQuit, this);
}

VantoConnectService::~VantoConnectService()
{
    EngineCallbacks& callbacks = GetEngineCallbacks();
    callbacks.playerPauseChanged.Unregister(&VantoConnectService::OnPauseChanged, this);
    callbacks.playerQuit.Unregister(&VantoConnectService::OnPlayerQuit, this);
}

void VantoConnectService::OnPauseChanged(void* self, bool paused)
{
    static_cast<VantoConnectService*>(self)->OnSessionEvent(paused ? kSessionPaused : kSessionResumed);
}

void VantoConnectService::OnPlayerQuit(void* self)
{
    static_cast<VantoConnectService*>(self)->OnSessionEvent(kSessionEnded);
}

void VantoConnectService::OnSceneLoaded(int32_t loadMode)
{
    if (loadMode == kFirstSceneLoadMode || loadMode == kSessionStartLoadMode)
        OnSessionEvent(kSessionStarted);
}

void VantoConnectService::OnSessionEvent(SessionState state)
{
    if (state == m_State || (m_State == kSessionEnded && state != kSessionStarted))
        return;
    const int64_t now = m_Clock();
    const bool wasRunning = m_State == kSessionStarted || m_State == kSessionResumed;
    m_State = state;
    if (state == kSessionStarted)
    {
        m_SessionId = LoadPreferenceUInt64(kSessionIdKey, 0);
        m_ElapsedMs = LoadPreferenceUInt64(kElapsedTimeKey, 0);
        m_BackgroundMs = static_cast<int64_t>(LoadPreferenceUInt64(kBackgroundTimeKey, 0));
    }
    if (state == kSessionResumed)
        CheckStatisticsUpdate(now);
    if (state == kSessionStarted || state == kSessionResumed)
    {
        m_RunStartMs = now;
        if (m_SessionId == 0 || now - m_BackgroundMs > kSessionTimeoutMs || m_ElapsedMs == 0)
        {
            m_ElapsedMs = 0;
            m_SessionId = GenerateSessionId();
            SavePreferenceUInt64(kSessionIdKey, m_SessionId);
            SavePreferenceUInt64(kElapsedTimeKey, m_ElapsedMs);
        }
    }
    else
    {
        // A clock set back counts no time rather than a wrapped one; an end while paused counted its run at
        // the pause, and the time away since is no running time.
        if (wasRunning)
            m_ElapsedMs += now > m_RunStartMs ? static_cast<uint64_t>(now - m_RunStartMs) : 0;
        m_BackgroundMs = now;
        SavePreferenceUInt64(kElapsedTimeKey, m_ElapsedMs);
        SavePreferenceUInt64(kBackgroundTimeKey, static_cast<uint64_t>(m_BackgroundMs));
        if (StatisticsAllowed())
            m_StatisticsPauseSeconds = now / 1000;
    }
    GetEngineCallbacks().sessionStateChanged.Invoke(m_State, m_SessionId, m_ElapsedMs);
}

void VantoConnectService::CheckStatisticsUpdate(int64_t nowMs)
{
    if (!StatisticsAllowed() || nowMs / 1000 - m_StatisticsPauseSeconds <= kStatisticsUpdateAfterSeconds)
        return;
    m_StatisticsPauseSeconds = 0;
    // The advertising identifier is never asked for; the form is made and kept, not sent.
    StatisticsUpdateFacts facts;
    facts.hasConnectSettings = true;
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    facts.cloudUserId =
        GetCloudUserId(GetPersistentDataPath(), settings != nullptr ? settings->cloudProjectId : EngineString());
    facts.engineVersion = GetEngineVersionText();
    facts.operatingSystem = GetOperatingSystem();
    facts.deviceUniqueIdentifier = GetDeviceUniqueIdentifier();
    if (settings != nullptr)
        facts.cloudProjectId = settings->cloudProjectId;
    m_LastStatisticsForm = BuildStatisticsUpdateForm(facts);
}

void VantoConnectService::SavePreferenceUInt64(std::string_view key, uint64_t value)
{
    PlayerPrefs::SetString(key, std::to_string(value));
}

uint64_t VantoConnectService::LoadPreferenceUInt64(std::string_view key, uint64_t defaultValue)
{
    if (!PlayerPrefs::HasKey(key))
        return defaultValue;
    const EngineString text = PlayerPrefs::GetString(key);
    uint64_t value = 0;
    const char* end = text.c_str() + text.size();
    const auto [stop, error] = std::from_chars(text.c_str(), end, value);
    return error == std::errc() && stop == end ? value : 0;
}

VantoConnectService* GetVantoConnectService()
{
    return s_ConnectService;
}

void CreateVantoConnectService()
{
    if (s_ConnectService == nullptr)
        s_ConnectService = VANTO_NEW(VantoConnectService, kMemCloudService)(&GetTimeMs);
}

void DestroyVantoConnectService()
{
    VantoDelete(s_ConnectService, kMemCloudService);
    s_ConnectService = nullptr;
}
} // namespace VantoEngine::Analytics
