// The player session over a test clock and a preferences file of the test's own: a return within 30
// minutes, across a restart too, carries on the session and its running time without the time away;
// a longer absence or an unreadable value begins a new one; only a start leaves the ended state; and
// every change is announced once on the engine's session-state list.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Testing/TemporaryFolder.h"

namespace
{
using namespace VantoEngine::Analytics;

int64_t s_SessionNowMs = 0;
int64_t SessionTestNow()
{
    return s_SessionNowMs;
}

struct SessionAnnouncement
{
    int32_t state;
    uint64_t sessionId;
    uint64_t elapsedMs;
};
std::vector<SessionAnnouncement> s_SessionHeard;
void HearSession(int32_t state, uint64_t sessionId, uint64_t elapsedMs)
{
    s_SessionHeard.push_back({state, sessionId, elapsedMs});
}

class VantoConnectServiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-session"));
        PlayerPrefs::SetFilePath(m_Folder.GetPath() + "/prefs");
        s_SessionNowMs = 1000000000;
        s_SessionHeard.clear();
        GetEngineCallbacks().sessionStateChanged.Register(&HearSession);
    }
    void TearDown() override
    {
        GetEngineCallbacks().sessionStateChanged.Unregister(&HearSession);
        PlayerPrefs::SetFilePath("");
    }

    TemporaryFolder m_Folder;
};

TEST_F(VantoConnectServiceTest, TheRunningTimeLeavesOutTheTimeAwayAndAShortAbsenceKeepsTheSession)
{
    VantoConnectService service(&SessionTestNow);
    service.OnSessionEvent(kSessionStarted);
    const uint64_t id = service.GetSessionId();
    EXPECT_NE(0u, id);
    EXPECT_EQ(0u, service.GetElapsedMs());
    s_SessionNowMs += 5000;
    GetEngineCallbacks().playerPauseChanged.Invoke(true);
    EXPECT_EQ(kSessionPaused, service.GetState());
    EXPECT_EQ(5000u, service.GetElapsedMs());
    s_SessionNowMs += VantoConnectService::kSessionTimeoutMs; // away exactly the limit: still the same session
    GetEngineCallbacks().playerPauseChanged.Invoke(false);
    EXPECT_EQ(kSessionResumed, service.GetState());
    EXPECT_EQ(id, service.GetSessionId());
    s_SessionNowMs += 2000;
    GetEngineCallbacks().playerQuit.Invoke();
    EXPECT_EQ(kSessionEnded, service.GetState());
    EXPECT_EQ(7000u, service.GetElapsedMs());
    ASSERT_EQ(4u, s_SessionHeard.size());
    const int32_t states[] = {kSessionStarted, kSessionPaused, kSessionResumed, kSessionEnded};
    for (size_t i = 0; i < s_SessionHeard.size(); ++i)
    {
        EXPECT_EQ(states[i], s_SessionHeard[i].state) << i;
        EXPECT_EQ(id, s_SessionHeard[i].sessionId) << i;
    }
    EXPECT_EQ(7000u, s_SessionHeard.back().elapsedMs);
    EXPECT_EQ(7000u, VantoConnectService::LoadPreferenceUInt64(VantoConnectService::kElapsedTimeKey, 1));
    EXPECT_EQ(id, VantoConnectService::LoadPreferenceUInt64(VantoConnectService::kSessionIdKey, 1));
}

// A player who quits while paused ran only until the pause: the time away is not added at the end.
TEST_F(VantoConnectServiceTest, AQuitWhilePausedAddsNoRunningTime)
{
    VantoConnectService service(&SessionTestNow);
    service.OnSessionEvent(kSessionStarted);
    s_SessionNowMs += 10000;
    GetEngineCallbacks().playerPauseChanged.Invoke(true);
    s_SessionNowMs += 90000;
    GetEngineCallbacks().playerQuit.Invoke();
    EXPECT_EQ(kSessionEnded, service.GetState());
    EXPECT_EQ(10000u, service.GetElapsedMs());
    EXPECT_EQ(10000u, s_SessionHeard.back().elapsedMs);
    EXPECT_EQ(10000u, VantoConnectService::LoadPreferenceUInt64(VantoConnectService::kElapsedTimeKey, 1));
    EXPECT_EQ(static_cast<uint64_t>(s_SessionNowMs),
              VantoConnectService::LoadPreferenceUInt64(VantoConnectService::kBackgroundTimeKey, 1))
        << "the end is the last time the player left";
}

// A restart: a new service reads the session back from the preferences.
TEST_F(VantoConnectServiceTest, ARestartWithinHalfAnHourCarriesOnAndALaterOneBeginsANewSession)
{
    uint64_t id = 0;
    {
        VantoConnectService first(&SessionTestNow);
        first.OnSessionEvent(kSessionStarted);
        id = first.GetSessionId();
        s_SessionNowMs += 3000;
        first.OnSessionEvent(kSessionEnded);
    }
    const struct
    {
        const char* what;
        int64_t awayMs;
        bool same;
    } cases[] = {
        {"back after a minute", 60000, true},
        {"back after half an hour and a millisecond", VantoConnectService::kSessionTimeoutMs + 1, false},
    };
    for (const auto& test : cases)
    {
        s_SessionNowMs += test.awayMs;
        VantoConnectService again(&SessionTestNow);
        again.OnSessionEvent(kSessionStarted);
        EXPECT_EQ(test.same, again.GetSessionId() == id) << test.what;
        EXPECT_EQ(test.same ? 3000u : 0u, again.GetElapsedMs()) << test.what;
        id = again.GetSessionId();
        s_SessionNowMs += 3000;
        again.OnSessionEvent(kSessionEnded);
    }
}

TEST_F(VantoConnectServiceTest, OnlyAStartLeavesTheEndedStateAndARepeatedStateIsNotAnnounced)
{
    VantoConnectService service(&SessionTestNow);
    service.OnSessionEvent(kSessionPaused);
    service.OnSessionEvent(kSessionResumed);
    service.OnSessionEvent(kSessionEnded);
    EXPECT_EQ(kSessionEnded, service.GetState());
    EXPECT_TRUE(s_SessionHeard.empty());
    EXPECT_FALSE(PlayerPrefs::HasKey(VantoConnectService::kSessionIdKey));
    const struct
    {
        int32_t mode;
        bool starts;
    } loads[] = {{0, false}, {1, false}, {2, true}, {4, true}};
    for (const auto& load : loads)
    {
        VantoConnectService fresh(&SessionTestNow);
        fresh.OnSceneLoaded(load.mode);
        EXPECT_EQ(load.starts, fresh.GetState() == kSessionStarted) << "load mode " << load.mode;
    }
    s_SessionHeard.clear();
    service.OnSessionEvent(kSessionStarted);
    service.OnSessionEvent(kSessionStarted);
    EXPECT_EQ(1u, s_SessionHeard.size());
}

TEST_F(VantoConnectServiceTest, UnreadablePreferencesReadAsZeroAndBeginANewSession)
{
    const struct
    {
        const char* text;
        uint64_t value;
    } texts[] = {{"12345", 12345}, {"", 0}, {"12a", 0}, {"-5", 0}, {"18446744073709551616", 0}};
    for (const auto& text : texts)
    {
        PlayerPrefs::SetString("number", text.text);
        EXPECT_EQ(text.value, VantoConnectService::LoadPreferenceUInt64("number", 9)) << '"' << text.text << '"';
    }
    EXPECT_EQ(9u, VantoConnectService::LoadPreferenceUInt64("missing", 9));
    VantoConnectService::SavePreferenceUInt64("number", UINT64_MAX);
    EXPECT_EQ(UINT64_MAX, VantoConnectService::LoadPreferenceUInt64("number", 9));

    PlayerPrefs::SetString(VantoConnectService::kSessionIdKey, "not a number");
    PlayerPrefs::SetString(VantoConnectService::kElapsedTimeKey, "4000");
    PlayerPrefs::SetString(VantoConnectService::kBackgroundTimeKey, std::to_string(s_SessionNowMs));
    VantoConnectService service(&SessionTestNow);
    service.OnSessionEvent(kSessionStarted);
    EXPECT_NE(0u, service.GetSessionId());
    EXPECT_EQ(0u, service.GetElapsedMs()) << "a new session";
}

TEST_F(VantoConnectServiceTest, TheProcessServiceLivesFromItsCreationToItsDestruction)
{
    EXPECT_EQ(nullptr, GetVantoConnectService());
    CreateVantoConnectService();
    VantoConnectService* service = GetVantoConnectService();
    ASSERT_NE(nullptr, service);
    CreateVantoConnectService();
    EXPECT_EQ(service, GetVantoConnectService()) << "one for the process";
    DestroyVantoConnectService();
    EXPECT_EQ(nullptr, GetVantoConnectService());
    GetEngineCallbacks().playerQuit.Invoke(); // nobody listens any more
}
} // namespace

namespace
{
TEST_F(VantoConnectServiceTest, AResumeAfterHalfAnHourBeginsANewSessionAndSendsNoStatistics)
{
    VantoConnectService service(&SessionTestNow);
    service.OnSessionEvent(kSessionStarted);
    const uint64_t id = service.GetSessionId();
    s_SessionNowMs += 10000;
    service.OnSessionEvent(kSessionPaused);
    s_SessionNowMs += 20000;
    service.OnSessionEvent(kSessionResumed);
    s_SessionNowMs += 1000;
    service.OnSessionEvent(kSessionPaused);
    s_SessionNowMs += 31 * 60 * 1000;
    service.OnSessionEvent(kSessionResumed);
    ASSERT_EQ(5u, s_SessionHeard.size());
    EXPECT_EQ(kSessionStarted, s_SessionHeard[0].state);
    EXPECT_EQ(0u, s_SessionHeard[0].elapsedMs);
    EXPECT_EQ(kSessionPaused, s_SessionHeard[1].state);
    EXPECT_EQ(10000u, s_SessionHeard[1].elapsedMs);
    EXPECT_EQ(kSessionResumed, s_SessionHeard[2].state);
    EXPECT_EQ(id, s_SessionHeard[2].sessionId);
    EXPECT_EQ(10000u, s_SessionHeard[2].elapsedMs);
    EXPECT_EQ(kSessionResumed, s_SessionHeard[4].state);
    EXPECT_NE(id, s_SessionHeard[4].sessionId);
    EXPECT_EQ(0u, s_SessionHeard[4].elapsedMs);
    EXPECT_FALSE(VantoConnectService::StatisticsAllowed());
    EXPECT_TRUE(service.GetLastStatisticsUpdateForm().empty()) << "statistics stay on the machine";
}

TEST(UrlEncodeFormValue, ReservedAndOutsideBytesArePercentEncoded)
{
    const struct
    {
        const char* text;
        const char* encoded;
    } cases[] = {
        {"a&b=c", "a%26b%3dc"},
        {"two words", "two+words"},
        {"v-1.2_x~", "v-1.2_x~"},
        {"@;:<>?\"'/\\!#%+", "%40%3b%3a%3c%3e%3f%22%27%2f%5c%21%23%25%2b"},
        {"\x01\x7f\xc3\xa9", "%01%7f%c3%a9"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.encoded, UrlEncodeFormValue(c.text).c_str()) << c.text;
}

TEST(StatisticsUpdateForm, EveryValueIsEncodedAndOptionalFieldsFollowTheirFacts)
{
    StatisticsUpdateFacts facts;
    facts.engineVersion = "5.6.1f1";
    facts.operatingSystem = "OS 1&os=evil";
    EXPECT_STREQ("&vanto=5.6.1f1&os=OS+1%26os%3devil", BuildStatisticsUpdateForm(facts).c_str());
    facts.hasConnectSettings = true;
    facts.cloudUserId = "u=1";
    facts.deviceUniqueIdentifier = "dev&1";
    facts.cloudProjectId = "p?";
    EXPECT_STREQ("&vantoId=u%3d1&vanto=5.6.1f1&os=OS+1%26os%3devil&uuid=dev%261&projectId=p%3f",
                 BuildStatisticsUpdateForm(facts).c_str());
    facts.advertisingIdentifier = "ad";
    EXPECT_NE(std::string::npos, std::string(BuildStatisticsUpdateForm(facts).c_str()).find("&idfa=ad&projectId="));
}
} // namespace
