// The sample world played in the test's own process: it starts and plays as the player plays its
// bundle, and ten years of it with seed 7 make the built rules act (read from the model day by day).

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"

namespace samplegametests
{
constexpr int32_t kSampleGameTenYears = 3650;
constexpr int32_t kSampleGameYear = 365;

int32_t SampleGameValue(Game::NationModule* module)
{
    Game::IntValueModule* value = Game::IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

// What ten years of the sample with seed 7 did, read from the model as the days passed.
struct SampleTenYears
{
    struct Figures
    {
        std::string nation;
        int32_t treasury[2] = {};
        int32_t score[2] = {};
        int32_t stageChanges = 0;
    };
    std::string error;
    std::vector<std::string> yearlyHashes; // day 0, 365, ..., 3650
    std::vector<Figures> nations;
    int32_t playerEvents = 0;   // running events of the player's, answered by the headless stand-in
    int32_t computerEvents = 0; // resolved for computer nations
    std::set<std::string> councilMembers;
    int32_t councilTerms = 0;
    std::vector<std::string> completedGoals;
    size_t separatismRecords = 0;
    size_t blocs = 0;
};

class SampleGameTest : public describedgametestsupport::DescribedGameTest
{
protected:
    // Played once in the process, by the first test that asks.
    const SampleTenYears& TenYears()
    {
        static std::optional<SampleTenYears> s_TenYears;
        if (!s_TenYears)
            s_TenYears = PlayTenYears();
        return *s_TenYears;
    }

private:
    SampleTenYears PlayTenYears()
    {
        SampleTenYears result;
        LogCapture quiet;
        result.error =
            StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7);
        if (!result.error.empty())
            return result;
        const Game::GameList<Game::Nation*> nations = m_Session->GetWorldRegistry()->GetNations();
        std::vector<int32_t> stages;
        for (Game::Nation* nation : nations)
        {
            SampleTenYears::Figures& figures = result.nations.emplace_back();
            figures.nation = scriptrt::StringToUTF8(nation->GetDefinition()->key);
            figures.treasury[0] = SampleGameValue(nation->GetStateSet()->GetTreasury());
            figures.score[0] = SampleGameValue(nation->GetKind1Module());
            stages.push_back(nation->GetTierIndex());
        }
        result.yearlyHashes.push_back(Game::HeadlessPlay::FormatHashLine(0, Hash()));
        std::set<const Game::RunningEvent*> seen;
        Game::ResolutionManager* council = m_Session->GetResolutionManager();
        for (int32_t day = 1; day <= kSampleGameTenYears; ++day)
        {
            PlayDays(1);
            for (size_t i = 0; i < nations.size(); ++i)
            {
                result.nations[i].stageChanges += nations[i]->GetTierIndex() != stages[i] ? 1 : 0;
                stages[i] = nations[i]->GetTierIndex();
            }
            for (const Game::RunningEvent* running : m_Session->GetEventManager()->GetRunningEvents())
                if (seen.insert(running).second)
                    ++(running->nation == m_Session->GetPlayerNation() ? result.playerEvents : result.computerEvents);
            for (const Game::Nation* member : council->Members)
                result.councilMembers.insert(scriptrt::StringToUTF8(member->GetDefinition()->key));
            if (day % kSampleGameYear == 0)
                result.yearlyHashes.push_back(Game::HeadlessPlay::FormatHashLine(day, Hash()));
        }
        for (size_t i = 0; i < nations.size(); ++i)
        {
            result.nations[i].treasury[1] = SampleGameValue(nations[i]->GetStateSet()->GetTreasury());
            result.nations[i].score[1] = SampleGameValue(nations[i]->GetKind1Module());
        }
        result.councilTerms = council->TermNotices;
        if (const Game::ScenarioGoals* goals = m_Session->GetGoals()->GetActiveGoals())
            for (const char* key : {"goal.treasury", "goal.economy", "goal.fortune"})
                if (const Game::ScenarioGoal* goal = goals->FindGoal(scriptrt::StringNew(key)); goal && goal->completed)
                    result.completedGoals.push_back(key);
        result.separatismRecords = m_Session->GetProvinceManager()->GetRecords().size();
        result.blocs = m_Session->GetBlocManager()->GetBlocs().size();
        return result;
    }
};

TEST_F(SampleGameTest, TheSamplePlayedInProcessHashesAsThePlayersBundleDoesDayByDay)
{
    std::string error;
    const std::vector<std::string> player = describedgametestsupport::PlayerHashes({}, 20, 1, "1", error);
    ASSERT_EQ("", error);
    ASSERT_EQ(21u, player.size());
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    EXPECT_EQ(player[0], Game::HeadlessPlay::FormatHashLine(0, Hash())) << "the game as it starts";
    for (int32_t day = 1; day <= 20; ++day)
    {
        PlayDays(1);
        EXPECT_EQ(player[static_cast<size_t>(day)], Game::HeadlessPlay::FormatHashLine(day, Hash()));
    }
}

TEST_F(SampleGameTest, TenYearsMoveEveryTreasuryAndScore)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    ASSERT_EQ(8u, played.nations.size());
    for (const SampleTenYears::Figures& nation : played.nations)
    {
        SCOPED_TRACE(nation.nation);
        EXPECT_NE(nation.treasury[0], nation.treasury[1]);
        EXPECT_GT(nation.score[1], nation.score[0]) << "the monthly score adds up";
    }
}

TEST_F(SampleGameTest, TenYearsChangeStages)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    int32_t changes = 0;
    for (const SampleTenYears::Figures& nation : played.nations)
        changes += nation.stageChanges;
    EXPECT_GE(changes, 8) << "the events' reforms and unrest move nations across the stage thresholds";
}

TEST_F(SampleGameTest, TenYearsFireEventsAndAnswerThem)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    EXPECT_GE(played.computerEvents, 10) << "resolved for the computer nations";
    EXPECT_GE(played.playerEvents, 1) << "the player's, answered by the headless stand-in for the popup";
}

TEST_F(SampleGameTest, TenYearsSeatTheCouncilAndCompleteGoals)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    EXPECT_GE(played.councilTerms, 10) << "a term every half year";
    EXPECT_GE(played.councilMembers.size(), 4u) << "the four seats";
    EXPECT_EQ((std::vector<std::string>{"goal.treasury", "goal.economy"}), played.completedGoals)
        << "the player's goals, the legendary fortune out of reach";
    EXPECT_EQ(2u, played.separatismRecords) << "the player's two provinces of other cultures";
    EXPECT_EQ(2u, played.blocs);
}

// The player plays the same ten years with one job worker and with four.
TEST_F(SampleGameTest, TenYearsHashAlikeInProcessAndInThePlayerWithOneAndFourJobWorkers)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    ASSERT_EQ(11u, played.yearlyHashes.size());
    for (const char* workers : {"1", "4"})
    {
        SCOPED_TRACE(std::string(workers) + " job workers");
        std::string error;
        EXPECT_EQ(played.yearlyHashes,
                  describedgametestsupport::PlayerHashes({}, kSampleGameTenYears, kSampleGameYear, workers, error));
        EXPECT_EQ("", error);
    }
}
} // namespace samplegametests
