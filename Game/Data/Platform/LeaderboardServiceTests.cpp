// Leaderboards over a recording game-services stand-in: the platform state picks the reporter, the
// boards by number, the dropped report and the sign-in without a connection (and without any game
// services, as on this platform), the one service kept across scenes, and the end of a game reporting
// the player's score on the board of the scenario's start year.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Platform/GameServicesTestSupport.h"
#include "Game/Data/Platform/LeaderboardService.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Runtime/Loading/SceneManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace leaderboardservicetests
{
using Game::AchievementManager;
using Game::LeaderboardService;
using gameservicestestsupport::RecordingGameServices;
using Strings = std::vector<std::string>;

// The manager of the platform state and a started service whose boards are named "b<i>" (the game's
// name) and "board-<i>" (the platform's identifier); the services list the game's names.
template <class Fixture> class LeaderboardFixture : public Fixture
{
protected:
    void SetUpLeaderboards(int32_t platformState)
    {
        auto& achievementsNative = this->MakePrefab(AchievementManager::StaticClass(), "Achievements", false);
        m_Achievements = static_cast<AchievementManager*>(achievementsNative.GetInstance());
        m_Achievements->platform = platformState;
        achievementsNative.GetGameObject().Activate();
        m_Service = MakeService();
        this->Frame(); // Start
        for (int board = 0; board < LeaderboardService::kBoardCount; ++board)
        {
            const std::string index = std::to_string(board);
            m_Services.entries["b" + index] = {"b" + index, "Board " + index, "entry-" + index};
        }
    }

    LeaderboardService* MakeService()
    {
        auto& native = this->MakePrefab(LeaderboardService::StaticClass(), "Leaderboards", false);
        auto* service = static_cast<LeaderboardService*>(native.GetInstance());
        service->board0 = Board(0);
        service->board1 = Board(1);
        service->board2 = Board(2);
        native.GetGameObject().Activate();
        return service;
    }

    static Game::LeaderboardRecord* Board(int32_t board)
    {
        Game::LeaderboardRecord* record = Game::LeaderboardRecord::New();
        record->firstIdentifier = scriptrt::StringNew(("b" + std::to_string(board)).c_str());
        record->secondIdentifier = scriptrt::StringNew(("board-" + std::to_string(board)).c_str());
        return record;
    }

    RecordingGameServices m_Services;
    AchievementManager* m_Achievements = nullptr;
    LeaderboardService* m_Service = nullptr;
};

using LeaderboardServiceTest = LeaderboardFixture<gametestsupport::GameEngineTest>;

TEST_F(LeaderboardServiceTest, ThePlatformStatePicksTheReporterAndBoardsGoByNumber)
{
    SetUpLeaderboards(0);
    struct Case
    {
        int32_t state;
        Strings calls;
    };
    const Case cases[] = {
        {0, {}},
        {1, {}},
        {2, {"score board-0 10", "score board-1 20", "score board-2 30", "show leaderboards"}},
        {3, {"score entry entry-0 10", "score entry entry-1 20", "score entry entry-2 30", "show leaderboards"}},
    };
    for (const Case& entry : cases)
    {
        m_Service->ChooseReporter(entry.state);
        m_Services.calls.clear();
        for (int32_t board : {0, 1, 2, 3, -1})
            m_Service->Report(board, (board + 1) * 10);
        m_Service->Show();
        EXPECT_EQ(entry.calls, m_Services.calls) << "state " << entry.state;
    }
}

TEST_F(LeaderboardServiceTest, WithoutAConnectionAReportIsDroppedAndShowingSignsIn)
{
    SetUpLeaderboards(2);
    m_Services.connected = false;
    LogCapture log;
    m_Service->Report(1, 500);
    m_Service->Show();
    EXPECT_EQ((Strings{"sign in"}), m_Services.calls);
    EXPECT_TRUE(log.Contains("Leaderboards: reporting a score")) << "the log line stays";
    EXPECT_TRUE(log.Contains("Leaderboards: show, game services state 0"));

    m_Service->ChooseReporter(3);
    m_Services.calls.clear();
    m_Service->Report(1, 500);
    EXPECT_TRUE(m_Services.calls.empty());
}

TEST_F(LeaderboardServiceTest, ABoardTheSettingsDoNotListIsLoggedAndNotReported)
{
    SetUpLeaderboards(3);
    m_Service->ChooseReporter(3);
    m_Services.entries.erase("b2");
    LogCapture log;
    m_Service->Report(2, 7);
    m_Service->Report(0, 8);
    EXPECT_TRUE(log.Contains("Leaderboards: no game-services entry for b2"));
    EXPECT_TRUE(log.Contains("Leaderboards: reporting to Board 0 the score 8"));
    EXPECT_EQ((Strings{"score entry entry-0 8"}), m_Services.calls);
}

// A scene load keeps the objects marked to survive it: the first service's object is, a later scene's
// copy is not, so a load never leaves two live services behind.
TEST_F(LeaderboardServiceTest, ASecondServiceDoesNotReplaceTheFirst)
{
    SetUpLeaderboards(2);
    LeaderboardService* later = MakeService();
    Frame();
    EXPECT_EQ(m_Service, LeaderboardService::GetInstance());
    EXPECT_TRUE(VantoEngine::IsAlive(later)) << "the extra service stays";
    const auto& survivors = GetRuntimeSceneManager().GetDontDestroyOnLoadObjects();
    const auto survives = [&survivors](LeaderboardService* service)
    {
        const int32_t id = service->get_gameObject()->GetInstanceID();
        return std::find(survivors.begin(), survivors.end(), id) != survivors.end();
    };
    EXPECT_TRUE(survives(m_Service));
    EXPECT_FALSE(survives(later)) << "the later copy goes with its scene";
    VantoEngine::Object::DestroyImmediate(later->get_gameObject());
    EXPECT_EQ(m_Service, LeaderboardService::GetInstance());
}

// The engine reports the iPhone platform here: its state is 2 whatever the designer set, and with no
// game-services package installed a report leaves only its log line.
TEST_F(LeaderboardServiceTest, OnThisPlatformTheDirectReporterReportsToNoServices)
{
    SetUpLeaderboards(0);
    struct Case
    {
        int32_t platformCode;
        int32_t state;
    };
    for (const Case& entry : {Case{8, 2}, Case{11, 3}, Case{13, 0}, Case{2, 0}})
        EXPECT_EQ(entry.state, m_Achievements->GetPlatformStateOn(entry.platformCode)) << entry.platformCode;
    m_Achievements->platform = 3;
    EXPECT_EQ(3, m_Achievements->GetPlatformStateOn(13)) << "elsewhere the designer's state";
    EXPECT_EQ(m_Achievements->GetPlatformStateOn(8), m_Achievements->GetPlatformState());

    ASSERT_NE(nullptr, m_Service->GetReporter()) << "made at start";
    Game::GameServices::SetInstance(nullptr);
    LogCapture log;
    m_Service->Report(0, 10);
    m_Service->Show();
    EXPECT_TRUE(log.Contains("Leaderboards: reporting a score"));
    EXPECT_TRUE(log.Contains("Leaderboards: show, game services state (none)"));
    EXPECT_TRUE(m_Services.calls.empty());
}

// The daily end test's other inputs stay unset: no goals, the ending's own game-over mark.
class LeaderboardEndingTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void TearDown() override
    {
        Game::ScenarioEnding::SetInputs({});
        DescribedGameTest::TearDown();
    }

    RecordingGameServices m_Services;
};

// The sample's own service gets the report: its boards are the sample's scene data.
TEST_F(LeaderboardEndingTest, TheEndOfTheGameReportsTheScoreOnTheBoardOfTheStartYear)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 3));
    LeaderboardService* service = LeaderboardService::GetInstance();
    ASSERT_NE(nullptr, service) << "the sample's scene has one";
    EXPECT_NE(nullptr, service->GetReporter()) << "the sample's achievement manager gives its state";
    service->ChooseReporter(AchievementManager::kPlatformStateIPhone);
    Game::ScenarioDefinition* scenario = m_Session->GetCurrentScenario();
    Game::Nation* player = m_Session->GetPlayerNation();
    ASSERT_NE(nullptr, scenario);
    ASSERT_NE(nullptr, player);
    Game::IntValueModule* score = Game::IntValueModule::Of(player->GetKind1Module());
    ASSERT_NE(nullptr, score);
    score->SetValue(1234);
    Game::ScenarioEnding::SetInputs({});
    struct Case
    {
        int32_t startYear;
        Strings calls;
    };
    const Case cases[] = {
        {2020, {"score nations.board.2020 1234"}},
        {2050, {"score nations.board.2050 1234"}},
        {2222, {"score nations.board.2222 1234"}},
        {2000, {}},
    };
    for (const Case& entry : cases)
    {
        scenario->startYear = entry.startYear;
        Game::ScenarioEnding* ending = Game::ScenarioEnding::New();
        ending->endYear = 1900; // long past: the game ends at once
        m_Services.calls.clear();
        ASSERT_TRUE(ending->CheckEnd(m_Session->GetClock(), player)) << entry.startYear;
        EXPECT_EQ(entry.calls, m_Services.calls) << entry.startYear;
    }
}
} // namespace leaderboardservicetests
