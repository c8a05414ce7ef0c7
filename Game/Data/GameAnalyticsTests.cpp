// The game's analytics events through the engine's analytics service, as the player reaches it: the
// scripting API's shared handler over manager 21, the events kept in the service's local ring.

#include <string>
#include <variant>

#include "Game/Data/GameAnalytics.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Objects/ManagerTable.h"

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
    void SetUp() override
    {
        GameSessionTest::SetUp();
        m_Manager = VANTO_NEW(VantoAnalyticsManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Manager);
        SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, m_Manager);
        // The shared handler is made on first use: this test's must reach this test's manager.
        VantoEngine::Analytics::Analytics::s_Implementation = nullptr;
    }
    void TearDown() override
    {
        VantoEngine::Analytics::Analytics::s_Implementation = nullptr;
        SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
        DestroyAndFreeObject(m_Manager);
        GameSessionTest::TearDown();
    }

    // The custom events the service accepted, oldest first.
    std::vector<const UserCustomEvent*> Accepted() const
    {
        std::vector<const UserCustomEvent*> events;
        VantoEngine::Analytics::VantoAnalytics* service = m_Manager->GetAnalyticsIfCreated();
        if (service == nullptr)
            return events;
        for (const auto& event : service->GetLocalSink().GetRing().GetEvents())
            if (const auto* custom = std::get_if<UserCustomEvent>(&event))
                events.push_back(custom);
        return events;
    }
    static std::string TextOf(const UserCustomEvent& event, const char* key)
    {
        const UserCustomEvent::Parameter* parameter = event.Find(key);
        return parameter != nullptr ? std::string(parameter->text.c_str()) : std::string("(absent)");
    }

    VantoAnalyticsManager* m_Manager = nullptr;
};

TEST_F(GameAnalyticsTest, StartOfPlayIsAcceptedOnceWithItsNationAndScenario)
{
    GameSession* session = StartSession();
    session->SetPlayerNation(MakeNation("Player"));
    session->StartPlay(false);
    ASSERT_EQ(GameSession::kStatePlaying, session->GetGameState());

    const std::vector<const UserCustomEvent*> events = Accepted();
    ASSERT_EQ(1u, events.size());
    const UserCustomEvent& start = *events.front();
    EXPECT_EQ(start.GetName(), GameAnalytics::kGameStartEvent);
    ASSERT_EQ(3u, start.GetParameters().size());
    EXPECT_EQ(start.GetParameters()[0].kind, UserCustomEvent::ValueKind::String);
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
