#pragma once

// The player session: when it starts (the first scene loaded at start-up), pauses and resumes (the
// player's background pause) and ends (the player quits). Its identifier and running time are kept in
// the player preferences, so that a return within 30 minutes, a restart too, carries on the same
// session and its running time, and the time away is never counted. Every change is announced on the
// engine's session-state list. Main thread only. Nothing is sent anywhere: the statistics update after
// a long absence is built only where statistics are allowed, which they never are in this build, and the
// hardware report is not part of it.

#include <cstdint>
#include <string_view>

#include "Runtime/Core/Containers/EngineString.h"

namespace VantoEngine::Analytics
{
enum SessionState : int32_t
{
    kSessionEnded = 0,
    kSessionStarted = 1,
    kSessionPaused = 2,
    kSessionResumed = 3,
};

// A report value: a space becomes '+'; control bytes, bytes above 0x7E and @&;:<>=?"'/\!#%+ become '%'
// and two lower-case hexadecimal digits; anything else is kept.
EngineString UrlEncodeFormValue(std::string_view text);

struct StatisticsUpdateFacts
{
    bool hasConnectSettings = false;
    EngineString cloudUserId;
    EngineString engineVersion;
    EngineString operatingSystem;
    EngineString advertisingIdentifier;
    EngineString deviceUniqueIdentifier;
    EngineString cloudProjectId;
};
// The form of the statistics update, every value encoded so that no value can add or change a field.
EngineString BuildStatisticsUpdateForm(const StatisticsUpdateFacts& facts);

class VantoConnectService
{
public:
    using Clock = int64_t (*)();

    static constexpr const char* kSessionIdKey = "vanto.player_sessionid";
    static constexpr const char* kElapsedTimeKey = "vanto.player_session_elapsed_time";
    static constexpr const char* kBackgroundTimeKey = "vanto.player_session_background_time";
    // Away longer than this, a start or resume begins a new session.
    static constexpr int64_t kSessionTimeoutMs = 1800000;
    // Back after longer than this, the statistics update is due.
    static constexpr int64_t kStatisticsUpdateAfterSeconds = 1800;

    // Listens to the engine's pause and quit notifications.
    explicit VantoConnectService(Clock clock);
    ~VantoConnectService();
    VantoConnectService(const VantoConnectService&) = delete;
    VantoConnectService& operator=(const VantoConnectService&) = delete;

    // Nothing for the state it is in, nor for anything but a start while ended.
    void OnSessionEvent(SessionState state);
    // A scene that finished loading starts the session for the start-up load (mode 2) and mode 4.
    void OnSceneLoaded(int32_t loadMode);

    SessionState GetState() const { return m_State; }
    uint64_t GetSessionId() const { return m_SessionId; }
    uint64_t GetElapsedMs() const { return m_ElapsedMs; }

    // The player's "submitAnalytics" is read as false in this build: no statistics leave the machine.
    static bool StatisticsAllowed() { return false; }
    // The update form made at the last resume that was due; empty when none.
    const EngineString& GetLastStatisticsUpdateForm() const { return m_LastStatisticsForm; }

    // Decimal text; text that is no number reads as 0, a missing key as the default.
    static void SavePreferenceUInt64(std::string_view key, uint64_t value);
    static uint64_t LoadPreferenceUInt64(std::string_view key, uint64_t defaultValue);

private:
    static void OnPauseChanged(void* self, bool paused);
    static void OnPlayerQuit(void* self);
    void CheckStatisticsUpdate(int64_t nowMs);

    Clock m_Clock;
    SessionState m_State = kSessionEnded;
    uint64_t m_SessionId = 0;
    uint64_t m_ElapsedMs = 0;
    int64_t m_RunStartMs = 0;
    int64_t m_BackgroundMs = 0;
    int64_t m_StatisticsPauseSeconds = 0;
    EngineString m_LastStatisticsForm;
};

// The process's session service: made when the engine's start-up finished, gone at its clean-up; null
// outside that span.
VantoConnectService* GetVantoConnectService();
void CreateVantoConnectService();
void DestroyVantoConnectService();
} // namespace VantoEngine::Analytics
