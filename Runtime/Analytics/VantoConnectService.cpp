#include "Runtime/Analytics/VantoConnectService.h"

#include <charconv>
#include <random>
#include <string>

#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Platform/PlayerPrefs.h"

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
    }
    GetEngineCallbacks().sessionStateChanged.Invoke(m_State, m_SessionId, m_ElapsedMs);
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
