// The game's analytics events through the engine's analytics service, as the player reaches it: the
// scripting API's shared handler over manager 21, the events kept in the service's local ring.

#include <optional>
#include <string>

#include "Game/Data/GameAnalytics.h"
#include "Game/Data/GameAnalyticsTestSupport.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Networking/WWW.h"

namespace
{
using Game::GameAnalytics;
using Game::GameSession;
using gamesessiontests::GameSessionTest;
using VantoEngine::Analytics::AnalyticsResult;
using VantoEngine::Analytics::UserCustomEvent;

class GameAnalyticsTest : public GameSessionTest
{
protected:
    // Made after the session fixture's set-up and gone before its tear-down. The nation times of games
    // other tests played in this process are forgotten: past the service's parameter limit they would have
    // the times event refused.
    void SetUp() override
    {
        GameSessionTest::SetUp();
        GameAnalytics::ForgetNationTimes();
        m_Analytics.emplace();
    }
    void TearDown() override
    {
        m_Analytics.reset();
        GameSessionTest::TearDown();
    }

    std::vector<const UserCustomEvent*> Accepted() const { return m_Analytics->Accepted(); }
    static std::string TextOf(const UserCustomEvent& event, const char* key)
    {
        const UserCustomEvent::Parameter* parameter = event.Find(key);
        return parameter != nullptr ? std::string(parameter->text.c_str()) : std::string("(absent)");
    }
    // A nation whose definition carries the key the analytics events name it by.
    Game::Nation* MakeKeyedNation(const char* key)
    {
        Game::Nation* nation = MakeNation(key);
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->key = scriptrt::StringNew(key);
        nation->SetDefinition(definition);
        return nation;
    }

    std::optional<gametestsupport::AnalyticsCapture> m_Analytics;
};

TEST_F(GameAnalyticsTest, StartOfPlayIsAcceptedOnceWithItsNationAndScenario)
{
    GameSession* session = StartSession();
    session->SetPlayerNation(MakeKeyedNation("StartNation"));
    session->StartPlay(false);
    ASSERT_EQ(GameSession::kStatePlaying, session->GetGameState());

    const std::vector<const UserCustomEvent*> events = Accepted();
    ASSERT_EQ(1u, events.size());
    const UserCustomEvent& start = *events.front();
    EXPECT_EQ(start.GetName(), GameAnalytics::kGameStartEvent);
    // The nation, the scenario and the nation scenario: three, whatever a summary of the event says.
    ASSERT_EQ(3u, start.GetParameters().size());
    EXPECT_EQ(start.GetParameters()[0].kind, UserCustomEvent::ValueKind::String);
    EXPECT_EQ(TextOf(start, GameAnalytics::kNationKey), "StartNation");
    EXPECT_EQ(TextOf(start, GameAnalytics::kScenarioKey),
              gametestsupport::Utf8(session->GetCurrentScenario()->GetKey()));
    EXPECT_EQ(TextOf(start, GameAnalytics::kNationScenarioKey), GameAnalytics::kNoNationScenario);
}

TEST_F(GameAnalyticsTest, RefusedEventsAnswerTheirLimitCodes)
{
    const GameAnalytics::Parameters four = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    EXPECT_EQ(AnalyticsResult::Ok, GameAnalytics::Send("fourParameters", &four));
    GameAnalytics::Parameters eleven;
    for (char key = 'a'; key < 'a' + 11; ++key)
        eleven.emplace_back(std::string(1, key), "v");
    EXPECT_EQ(static_cast<AnalyticsResult>(VantoEngine::Analytics::ResultTooManyParameters),
              GameAnalytics::Send("elevenParameters", &eleven));
    EXPECT_EQ(static_cast<AnalyticsResult>(VantoEngine::Analytics::ResultTooLarge),
              GameAnalytics::Send(std::string(101, 'n').c_str(), nullptr));
    const GameAnalytics::Parameters large = {{"t", std::string(500, 'x')}};
    EXPECT_EQ(static_cast<AnalyticsResult>(VantoEngine::Analytics::ResultTooLarge),
              GameAnalytics::Send("large", &large));
    ASSERT_EQ(1u, Accepted().size());
    EXPECT_EQ(Accepted().front()->GetName(), "fourParameters");
}

TEST_F(GameAnalyticsTest, RunTimesNameEveryTimedNation)
{
    GameAnalytics::BeginNationTime("RunTimesNation");
    GameAnalytics::BeginNationTime("");
    GameAnalytics::SendRunTimes();
    const std::vector<const UserCustomEvent*> events = Accepted();
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(events[0]->GetName(), GameAnalytics::kRunTimeEvent);
    EXPECT_NE(TextOf(*events[0], GameAnalytics::kRunTimeEvent), "(absent)");
    EXPECT_EQ(events[1]->GetName(), GameAnalytics::kNationTimesEvent);
    EXPECT_EQ(TextOf(*events[1], "RunTimesNation"), "00:00:00");
}

// Leaving for the menu ends the nation's period: quitting from the menu still reports its time.
TEST_F(GameAnalyticsTest, ANationLeftForTheMenuIsCountedWhenTheGameQuitsFromTheMenu)
{
    GameSession* session = StartSession();
    session->SetPlayerNation(MakeKeyedNation("MenuLeaver"));
    session->StartPlay(false);
    ASSERT_NE(nullptr, Game::SceneFlow::GetInstance());
    Game::SceneFlow::GetInstance()->GoToMenu();
    session->OnApplicationQuit();

    ASSERT_EQ(1u, m_Analytics->CountNamed(GameAnalytics::kNationTimesEvent));
    const UserCustomEvent* times = Accepted().back();
    EXPECT_EQ(times->GetName(), GameAnalytics::kNationTimesEvent);
    EXPECT_EQ(TextOf(*times, "MenuLeaver"), "00:00:00");
}

// Scripts reach the web through one native, the start of a request: a double registered under its name
// counts the requests a played session makes. The real native comes back when the test ends.
class GameAnalyticsOfflineTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    static constexpr const char* kRequestStart = "VantoEngine.WWW::InitWWW";
    static constexpr const char* kRequestStartSignature =
        "VantoEngine.WWW::InitWWW(System.String,System.Byte[],System.String[])";

    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_Analytics.emplace();
        m_RealRequestStart = scriptrt::FindInternalCall(kRequestStart);
        s_Requests = 0;
        scriptrt::AddInternalCall(kRequestStart, reinterpret_cast<void*>(&CountRequest));
        VantoEngine::Binding::InternalCallSlot::ResolveAgain(kRequestStartSignature);
    }
    void TearDown() override
    {
        if (m_RealRequestStart != nullptr)
            scriptrt::AddInternalCall(kRequestStart, m_RealRequestStart);
        VantoEngine::Binding::InternalCallSlot::ResolveAgain(kRequestStartSignature);
        m_Analytics.reset();
        SaveGameSessionTest::TearDown();
    }

    static void CountRequest(VantoEngine::WWW*, scriptrt::String*, scriptrt::Array*,
                             scriptrt::TypedArray<scriptrt::String*>*)
    {
        ++s_Requests;
    }

    static inline int32_t s_Requests = 0;
    void* m_RealRequestStart = nullptr;
    std::optional<gametestsupport::AnalyticsCapture> m_Analytics;
};

TEST_F(GameAnalyticsOfflineTest, APlayedSessionKeepsItsEventsAndMakesNoWebRequest)
{
    GameSession* session = PlayNewGame(1);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_EQ(GameSession::kStatePlaying, session->GetGameState());
    PlayDays(40);
    Game::SceneFlow::GetInstance()->GoToMenu();
    session->OnApplicationQuit();

    EXPECT_EQ(1u, m_Analytics->CountNamed(GameAnalytics::kGameStartEvent));
    EXPECT_EQ(1u, m_Analytics->CountNamed(GameAnalytics::kRunTimeEvent));
    EXPECT_EQ(1u, m_Analytics->CountNamed(GameAnalytics::kNationTimesEvent));
    EXPECT_EQ(0, s_Requests);
    // The double sees a scripted request: a session that made one would have been counted.
    VantoEngine::WWW::New(scriptrt::StringNew("http://127.0.0.1/probe"));
    EXPECT_EQ(1, s_Requests);
}

TEST(GameAnalyticsTimeSpan, WholeSecondsWithDaysFromOneDayOn)
{
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},      {3661, "01:01:01"},
        {86399, "23:59:59"}, {86400, "1.00:00:00"}, {1000000, "11.13:46:40"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(text, GameAnalytics::FormatTimeSpan(seconds)) << seconds;
}
} // namespace
