// The sample world played in the test's own process: it starts and plays as the player plays its
// bundle, and ten years of it with seed 7 make the built rules act (read from the model day by day);
// its computer nations are controlled.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Achievements/EventAchievements.h"
#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Model/Session/WorldCensus.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/ContestAutoJoin.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/LevelUpBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/RateBehaviour.h"
#include "Game/Rules/Computer/ReserveSpendingBehaviour.h"
#include "Game/Rules/Computer/StockPlanner.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Random.h"

namespace samplegametests
{
constexpr int32_t kSampleGameTenYears = 3650;
constexpr int32_t kSampleGameYear = 365;

int32_t SampleGameValue(Game::NationModule* module)
{
    Game::IntValueModule* value = Game::IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

std::string SampleWarSides(const Game::War& war)
{
    const auto key = [](const Game::Nation* nation)
    { return nation != nullptr ? scriptrt::StringToUTF8(nation->GetDefinition()->key) : std::string("?"); };
    return key(war.GetAttacker()) + " - " + key(war.GetDefender());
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
    // The council's votes as they opened and ended: new resolutions and repeals, those that passed and
    // failed, and yes votes cast by members other than the sponsor.
    int32_t proposals = 0;
    int32_t repealVotes = 0;
    int32_t votesPassed = 0;
    int32_t votesFailed = 0;
    int32_t othersYesVotes = 0;
    std::vector<std::string> completedGoals;
    size_t separatismRecords = 0;
    size_t blocs = 0;
    // The scenario's rules of the world: ranking sets that came into force, the meter's stage changes,
    // objectives completed, days a secession chain was active and provinces it
    // tracked, achievements unlocked.
    int32_t rankingSets = 0;
    int32_t meterStageChanges = 0;
    int32_t objectivesCompleted = 0;
    int32_t secessionActiveDays = 0;
    size_t secessionTracked = 0;
    size_t achievements = 0;
    bool contestRegistry = false;
    bool programs = false;
    // Contests and programs started by the scenario's events, and the computer nations that entered a
    // contest.
    int32_t contestsStarted = 0;
    int32_t programsStarted = 0;
    std::set<std::string> contestEntrants;
    // Each war that ended: its two sides and the days it lasted; the wars still running at the end.
    std::vector<std::pair<std::string, int32_t>> endedWars;
    std::vector<std::pair<std::string, int32_t>> runningWars;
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
    // Votes newly open are counted as proposals or repeals; a vote no longer open ended, passed when a
    // new resolution is in force or a repealed one is not.
    template <class Vote>
    static void CountCouncilVotes(const Game::ResolutionManager& council, std::vector<Vote>& open,
                                  SampleTenYears& result)
    {
        for (auto vote = open.begin(); vote != open.end();)
        {
            const bool stillOpen = std::ranges::any_of(
                council.OpenVotes, [&vote](const Game::OpenVote& entry)
                { return entry.resolution == vote->resolution && entry.resolution->IsRepealVote == vote->repeal; });
            if (stillOpen)
            {
                for (Game::Nation* member : vote->resolution->YesVotes)
                    if (member != vote->resolution->GetSponsor())
                        vote->othersYes.insert(member);
                ++vote;
                continue;
            }
            const bool inForce = std::ranges::find(council.InForce, vote->resolution) != council.InForce.end();
            ++(inForce != vote->repeal ? result.votesPassed : result.votesFailed);
            result.othersYesVotes += static_cast<int32_t>(vote->othersYes.size());
            vote = open.erase(vote);
        }
        for (const Game::OpenVote& entry : council.OpenVotes)
        {
            const bool counted =
                std::ranges::any_of(open, [&entry](const Vote& vote) { return vote.resolution == entry.resolution; });
            if (counted)
                continue;
            open.push_back({entry.resolution, entry.resolution->IsRepealVote, {}});
            ++(entry.resolution->IsRepealVote ? result.repealVotes : result.proposals);
        }
    }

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
        struct Vote
        {
            Game::Resolution* resolution;
            bool repeal;
            std::set<const Game::Nation*> othersYes;
        };
        std::vector<Vote> open;
        const Game::RankingManager* ranking = m_Session->GetRankingManager();
        const Game::WorldMeter* meter = m_Session->GetWorldMeter();
        const Game::ObjectiveManager* objectives = m_Session->GetObjectiveManager();
        if (ranking == nullptr || meter == nullptr || objectives == nullptr || m_Session->GetSecessionChains().empty())
        {
            result.error = "the scenario made no ranking periods, meter, objectives or secession chain";
            return result;
        }
        // A period's end starts the next period's countdown afresh; its set is drawn at random, often the same.
        int32_t daysToPeriodEnd = ranking->GetDaysToPeriodEnd();
        const Game::WorldMeterStage* stage = meter->GetCurrentStage();
        std::set<const Game::ScenarioObjective*> activeBefore;
        std::set<std::string> tracked;
        std::map<const Game::War*, std::pair<std::string, int32_t>> wars;
        const auto followWars = [&](int32_t today)
        {
            const Game::GameList<Game::War*>& current = m_Session->GetWarManager()->GetWars();
            for (auto war = wars.begin(); war != wars.end();)
            {
                if (std::ranges::find(current, war->first) != current.end())
                {
                    ++war;
                    continue;
                }
                result.endedWars.emplace_back(war->second.first, today - war->second.second);
                war = wars.erase(war);
            }
            for (const Game::War* war : current)
                if (!wars.contains(war))
                    wars.emplace(war, std::pair(SampleWarSides(*war), war->GetStartDay()));
        };
        followWars(0);
        Game::WorldCensus census;
        census.Observe(*m_Session);
        for (int32_t day = 1; day <= kSampleGameTenYears; ++day)
        {
            PlayDays(1);
            census.Observe(*m_Session);
            followWars(day);
            for (const Game::Contest* contest : m_Session->GetContestRegistry()->GetRunning())
                for (const Game::ContestEntry* entry : contest->participants)
                    if (entry->nation != nullptr && entry->nation != m_Session->GetPlayerNation())
                        result.contestEntrants.insert(scriptrt::StringToUTF8(entry->nation->GetDefinition()->key));
            result.rankingSets +=
                ranking->GetDaysToPeriodEnd() > daysToPeriodEnd && ranking->GetCurrentSet() != nullptr ? 1 : 0;
            daysToPeriodEnd = ranking->GetDaysToPeriodEnd();
            result.meterStageChanges += meter->GetCurrentStage() != stage ? 1 : 0;
            stage = meter->GetCurrentStage();
            // Headless, a completed objective is confirmed and retires (no objective is bought off).
            const std::set<const Game::ScenarioObjective*> active(objectives->GetActive().begin(),
                                                                  objectives->GetActive().end());
            result.objectivesCompleted += static_cast<int32_t>(std::ranges::count_if(
                activeBefore, [&active](const auto* objective) { return !active.contains(objective); }));
            activeBefore = active;
            for (const Game::SecessionChain* chain : m_Session->GetSecessionChains())
            {
                result.secessionActiveDays += chain->IsActive() ? 1 : 0;
                for (const auto& [province, record] : chain->GetTrackedProvinces())
                    tracked.insert(scriptrt::StringToUTF8(province->GetKey()));
            }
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
            CountCouncilVotes(*council, open, result);
            if (day % kSampleGameYear == 0)
                result.yearlyHashes.push_back(Game::HeadlessPlay::FormatHashLine(day, Hash()));
        }
        for (const auto& [war, started] : wars)
            result.runningWars.emplace_back(started.first, kSampleGameTenYears - started.second);
        for (size_t i = 0; i < nations.size(); ++i)
        {
            result.nations[i].treasury[1] = SampleGameValue(nations[i]->GetStateSet()->GetTreasury());
            result.nations[i].score[1] = SampleGameValue(nations[i]->GetKind1Module());
        }
        result.councilTerms = council->TermNotices;
        for (const Vote& vote : open)
            result.othersYesVotes += static_cast<int32_t>(vote.othersYes.size());
        if (const Game::ScenarioGoals* goals = m_Session->GetGoals()->GetActiveGoals())
            for (const char* key : {"goal.treasury", "goal.economy", "goal.fortune"})
                if (const Game::ScenarioGoal* goal = goals->FindGoal(scriptrt::StringNew(key)); goal && goal->completed)
                    result.completedGoals.push_back(key);
        result.separatismRecords = m_Session->GetProvinceManager()->GetRecords().size();
        result.blocs = m_Session->GetBlocManager()->GetBlocs().size();
        result.secessionTracked = tracked.size();
        if (const Game::AchievementManager* achievements = Game::AchievementManager::GetInstance())
            result.achievements = achievements->GetReported().size();
        result.contestRegistry = m_Session->GetContestRegistry() != nullptr;
        for (const Game::WorldCensus::Count& count : census.GetCounts())
        {
            if (std::string_view(count.name) == "contests")
                result.contestsStarted = count.value;
            if (std::string_view(count.name) == "programs")
                result.programsStarted = count.value;
        }
        result.programs =
            Game::ProgramRegistry::GetCurrent() != nullptr &&
            Game::ProgramRegistry::GetCurrent()->FindByKey(scriptrt::StringNew("program.works")) != nullptr;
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

// Operations take weeks to prepare, so a war won by them takes months: neither a week nor a stalemate
// that outlives the ten years.
TEST_F(SampleGameTest, TenYearsOfWarsLastMonths)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    EXPECT_GE(played.endedWars.size(), 2u) << "the secession war's rebels";
    for (const auto& [sides, days] : played.endedWars)
    {
        EXPECT_GE(days, 60) << sides;
        EXPECT_LE(days, 365) << sides;
    }
    for (const auto& [sides, days] : played.runningWars)
        EXPECT_LE(days, 365) << sides << " still at war at the end";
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
    // No peace comes before the minimum days since a front's last operation: the player's first war and
    // the first rising of the two provinces of other cultures end by their fronts, the rebels take the
    // two provinces, and no separatism record is left; the player completes the treasury goal, the
    // economy goal and the legendary fortune are out of reach.
    EXPECT_EQ((std::vector<std::string>{"goal.treasury"}), played.completedGoals)
        << "the player's treasury goal, the economy goal and the legendary fortune out of reach";
    EXPECT_EQ(0u, played.separatismRecords) << "the provinces of other cultures went with the rebels";
    EXPECT_EQ(2u, played.blocs);
}

// The scenario's world rules act over the ten years: ranking periods put their sets in force, the
// meter moves across its stages, the player completes objectives, the secession chain is
// accepted and tracks provinces, achievements are unlocked, the fair's event opens contests that
// computer nations enter, and the public works' event starts the player's program.
TEST_F(SampleGameTest, TenYearsPlayTheRankingPeriodsTheMeterObjectivesSecessionAndAchievements)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    EXPECT_GE(played.rankingSets, 15) << "a set every 180 days";
    EXPECT_GE(played.meterStageChanges, 1) << "the meter sinks from its tense start to calm";
    EXPECT_GE(played.objectivesCompleted, 1);
    EXPECT_GT(played.secessionActiveDays, 0);
    EXPECT_GE(played.secessionTracked, 1u);
    EXPECT_GE(played.achievements, 1u);
    EXPECT_TRUE(played.contestRegistry);
    EXPECT_TRUE(played.programs);
    EXPECT_GE(played.contestsStarted, 2) << "the fair's event comes back after its year of cooldown";
    EXPECT_GE(played.contestEntrants.size(), 1u) << "computer nations among the best ranked enter";
    EXPECT_EQ(1, played.programsStarted) << "the public works start once and run on";
}

// The council's kinds carry chances and scores from the scene data: members propose and call repeals,
// other members vote with the sponsor, and votes both pass and fail.
TEST_F(SampleGameTest, TenYearsTheCouncilVotes)
{
    const SampleTenYears& played = TenYears();
    ASSERT_EQ("", played.error);
    EXPECT_GE(played.proposals, 10);
    EXPECT_GE(played.repealVotes, 1);
    EXPECT_GE(played.othersYesVotes, 1) << "yes votes of members other than the sponsor";
    EXPECT_GE(played.votesPassed, 1);
    EXPECT_GE(played.votesFailed, 1);
}

// The kinds' effects and target filters are scene data records: the running council holds each as the
// class of its kind, with the record's settings.
TEST_F(SampleGameTest, TheCouncilsEffectAndFilterRecordsBecomeTheirKindsClasses)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ResolutionManager* council = m_Session->GetResolutionManager();
    Game::ResolutionDefinition* trade = council->FindDefinition(scriptrt::StringNew("resolution.trade"));
    Game::ResolutionDefinition* embargo = council->FindDefinition(scriptrt::StringNew("resolution.embargo"));
    ASSERT_NE(nullptr, trade);
    ASSERT_NE(nullptr, embargo);
    ASSERT_EQ(1, trade->Effects->Count());
    EXPECT_NE(nullptr, dynamic_cast<Game::EmptyResolutionEffect*>((*trade->Effects)[0]));
    ASSERT_EQ(2, trade->TargetFilters->Count());
    auto* group = dynamic_cast<Game::GroupTargetFilter*>((*trade->TargetFilters)[0]);
    auto* strength = dynamic_cast<Game::StrengthTargetFilter*>((*trade->TargetFilters)[1]);
    ASSERT_NE(nullptr, group);
    ASSERT_NE(nullptr, strength);
    EXPECT_EQ(0, group->GetThreshold());
    EXPECT_FALSE(group->GetIgnoresLimit());
    EXPECT_TRUE(strength->GetIgnoresLimit());
    ASSERT_EQ(1, embargo->Effects->Count());
    EXPECT_NE(nullptr, dynamic_cast<Game::MarkingEffect*>((*embargo->Effects)[0]));
    EXPECT_EQ(0, embargo->TargetFilters->Count()) << "left out: the chosen targets themselves";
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

namespace samplegametests
{
using SampleSavedGameTest = describedgametestsupport::DescribedGameTest;

// The classes of the clock's daily members (time group 0) in the order they join, a name a member.
std::vector<std::string> DailyMemberClasses(const Game::GameSession& session)
{
    std::vector<std::string> classes;
    const Game::TimeGroup* daily = session.GetClock()->FindGroup(0);
    if (daily == nullptr)
        return classes;
    for (const Game::TimeGroupMember& member : daily->GetMembers())
        if (member.object != nullptr)
            classes.push_back(member.object->GetClass()->name);
    return classes;
}

// The sample saved on day 45, between the world cycle's ranking days (every 30), with special units
// among the nations' stock, and again in its fifth year (day 1825, also between ranking days, with
// blocs, wars and events under way): loaded, it saves the same bytes and plays on day by day as the game
// that carried on, the generator's draws included, and from its first day its daily members are called
// in the order of the game that carried on. The cycle sorts its ranking only on ranking days, so a load
// that sorted it afresh, or left the special units uncounted, played on from another state; so did a
// load that left the generator where the game before the load had taken it, and one whose restored
// managers were called before the controllers: the fifth year's game went another way 72 days on, the
// first day two of them drew.
TEST_F(SampleSavedGameTest, ALoadBetweenRankingDaysSavesTheSameBytesAndPlaysOnAsTheGameThatCarriedOn)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    const auto playDays = [this](int32_t days)
    {
        for (int32_t day = 0; day < days; ++day)
        {
            Frame();
            PlayDays(1);
        }
    };
    for (const int32_t savedOn : {45, 5 * 365})
    {
        SCOPED_TRACE("saved on day " + std::to_string(savedOn));
        playDays(savedOn - m_Session->GetClock()->GetDay());
        ASSERT_EQ(savedOn, m_Session->GetClock()->GetDay());
        const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
        std::vector<uint64_t> carriedOn;
        std::vector<std::string> carriedOnOrder;
        for (int32_t day = 0; day < 120; ++day)
        {
            playDays(1);
            carriedOn.push_back(gamesessiontests::SessionTestSavedStateHash(*m_Session));
            if (day == 0)
                carriedOnOrder = DailyMemberClasses(*m_Session);
        }
        gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
        for (int32_t day = 0; day < 120; ++day)
        {
            playDays(1);
            if (day == 0)
            {
                EXPECT_EQ(carriedOnOrder, DailyMemberClasses(*m_Session)) << "the daily members, day 1 after the load";
            }
            ASSERT_EQ(carriedOn[static_cast<size_t>(day)], gamesessiontests::SessionTestSavedStateHash(*m_Session))
                << "day " << day + 1 << " after the load";
        }
    }
}
namespace
{
int32_t s_FailingNationIndex = -1;
// The generator's state at the start of each nation's day without the fault, by nation index.
std::map<int32_t, VantoEngine::Random::State> s_DayDraws;
bool s_ReplayDayDraws = false;

// The sample with no unit planner: a nation whose planner spent its cash stands still for days, and a
// skipped day would not show in its state.
std::string WithoutPlanners(std::string description)
{
    for (const char* kind : {"1", "2"})
    {
        const std::string entry = std::string(R"({"kind": )") + kind + R"(, "source": {"gameObject": "Computer Rules")";
        const size_t at = description.find(entry);
        const size_t comma = at != std::string::npos ? description.rfind(',', at) : std::string::npos;
        const size_t end = at != std::string::npos ? description.find("}}", at) : std::string::npos;
        EXPECT_NE(std::string::npos, end) << "planner kind " << kind;
        if (end != std::string::npos)
            description.erase(comma, end + 2 - comma);
    }
    return description;
}

std::vector<uint64_t> NationHashesOf(const Game::GameSession& session)
{
    std::vector<uint64_t> hashes;
    for (const Game::Nation* nation : session.GetWorldRegistry()->GetNations())
    {
        Game::StateHash hash;
        nation->AddToStateHash(hash);
        hashes.push_back(hash.Value());
    }
    return hashes;
}
} // namespace

// One nation's day fails in the sample on day 30, a day that moves the hashed state of every nation
// after it in the group (not a month's first day: the ranking then places every nation by all the
// nations' month, so another nation's rank rightly moves when one nation's month did not run): the
// fault is logged once, that day the other nations end as they end without the fault, and the game
// plays on. The nations draw from one generator, so the draws the failed day
// did not make would shift every later nation's draws: with the fault each nation's day starts from
// the draws it started from without it, and what is left to differ is what the fault itself changed.
TEST_F(SampleSavedGameTest, ANationWhoseDayFailsIsLoggedOnceAndTheOtherNationsDayIsUnchanged)
{
    LogCapture quiet;
    ASSERT_EQ("", StartGame(WithoutPlanners(describedgametestsupport::SampleDescription()),
                            describedgametestsupport::SampleFolder(), 7));
    for (int32_t day = 0; day < 29; ++day)
    {
        Frame();
        PlayDays(1);
    }
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const std::vector<uint64_t> before = NationHashesOf(*m_Session);
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    constexpr size_t kFailing = 1;
    const std::string failingName =
        scriptrt::StringToUTF8(m_Session->GetWorldRegistry()->GetNations()[kFailing]->get_name());
    const auto playDay = [&](int32_t failing)
    {
        {
            LogCapture reload;
            EXPECT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
        }
        VantoEngine::Random::set_state(draws);
        s_FailingNationIndex = failing < 0 ? -1 : m_Session->GetWorldRegistry()->GetNations()[kFailing]->GetIndex();
        s_ReplayDayDraws = failing >= 0;
        Game::Nation::SetDayHook(
            [](const Game::Nation& nation)
            {
                if (s_ReplayDayDraws)
                    VantoEngine::Random::set_state(s_DayDraws.at(nation.GetIndex()));
                else
                    s_DayDraws[nation.GetIndex()] = VantoEngine::Random::get_state();
                if (nation.GetIndex() == s_FailingNationIndex)
                    Game::Checked::RaiseNullReference("the nation's day");
            });
        LogCapture capture;
        Frame();
        PlayDays(1);
        Game::Nation::SetDayHook(nullptr);
        const std::string fault = "TimeGroup 3: member Game.Nation \"" + failingName + "\" failed on day " +
                                  std::to_string(m_Session->GetClock()->GetDay()) +
                                  ": NullReferenceException: the nation's day is null.";
        EXPECT_EQ(failing < 0 ? 0u : 1u, capture.CountOf(fault)) << fault;
        return NationHashesOf(*m_Session);
    };
    const std::vector<uint64_t> plain = playDay(-1);
    const std::vector<uint64_t> faulted = playDay(1);
    ASSERT_EQ(before.size(), plain.size());
    ASSERT_EQ(plain.size(), faulted.size());
    ASSERT_GT(plain.size(), 2u);
    EXPECT_NE(plain[kFailing], faulted[kFailing]) << "the failed nation's day did not run";
    for (size_t i = 0; i < plain.size(); ++i)
    {
        if (i == kFailing)
            continue;
        EXPECT_TRUE(i < kFailing || before[i] != plain[i])
            << "nation " << i << ": a day skipped after the fault would go unseen";
        EXPECT_EQ(plain[i], faulted[i]) << "nation " << i;
    }
    const int32_t day = m_Session->GetClock()->GetDay();
    for (int32_t next = 0; next < 2; ++next)
    {
        Frame();
        PlayDays(1);
    }
    EXPECT_EQ(day + 2, m_Session->GetClock()->GetDay());
}
// An event shown to the player earns the achievement of its key once; a key without a definition is
// never met, even when one registers later (it is looked up once); and the plain achievements of other
// slots, met whenever they are checked, wait for their own moments.
TEST_F(SampleSavedGameTest, AShownEventEarnsItsEventAchievementOnceAndNoOtherSlotsAchievement)
{
    ::NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    auto* shown = Game::ScenarioEventAchievement::New();
    shown->eventKey = scriptrt::StringNew("shown");
    auto* later = Game::ScenarioEventAchievement::New();
    later->eventKey = scriptrt::StringNew("later");
    achievements->eventAchievements->Add(shown);
    achievements->eventAchievements->Add(later);
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events);
    const auto event = [events](const char* key)
    {
        Game::ScenarioEventDefinition* definition = Game::ScenarioEventDefinition::New();
        definition->eventKey = scriptrt::StringNew(key);
        definition->poolBMember = false;
        definition->AddStage(Game::EventStage::New());
        events->ownEvents->Add(definition);
        return events->RegisterDefinition(definition);
    };
    ASSERT_TRUE(event("shown"));
    events->TriggerEvent(scriptrt::StringNew("shown"), nullptr, 0, true);
    ASSERT_NE(nullptr, events->GetCurrentEvent());
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(shown, achievements->GetReported()[0]);
    EXPECT_FALSE(later->unlocked);
    for (const Game::Achievement* plain : {achievements->conquest, achievements->levelChanged, achievements->warAction})
        EXPECT_FALSE(plain->unlocked);

    ASSERT_TRUE(event("later"));
    events->ChooseOption(events->GetCurrentEvent(), 0, m_Session->GetPlayerNation(), true);
    events->TriggerEvent(scriptrt::StringNew("later"), nullptr, 0, true);
    ASSERT_NE(nullptr, events->GetCurrentEvent());
    EXPECT_EQ(1u, achievements->GetReported().size()) << "neither reported again nor looked up again";
}

// The ranking at the end of the registry record names saved main nations, once each: a forged file
// (sealed again, as a forger would) whose ranking names a nation the file does not hold, or one nation
// twice, is refused while it is parsed, and the game stays as it was.
TEST_F(SampleSavedGameTest, ASavedCycleRankingOfNoSavedNationOrOneTwiceIsRefused)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    PlayDays(45);
    std::vector<uint8_t> ranking;
    const auto appendInt = [](std::vector<uint8_t>& bytes, int32_t value)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    };
    const Game::GameList<Game::Nation*>& ranked = m_Session->GetWorldCycle()->GetRankedNations();
    ASSERT_EQ(8u, ranked.size());
    appendInt(ranking, static_cast<int32_t>(ranked.size()));
    for (const Game::Nation* nation : ranked)
        appendInt(ranking, nation->GetIndex());
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const auto found = std::search(saved.begin(), saved.end(), ranking.begin(), ranking.end());
    ASSERT_NE(saved.end(), found) << "the ranking is saved";
    const size_t first = static_cast<size_t>(found - saved.begin()) + 4;
    const uint64_t hash = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    const int32_t second = ranked[1]->GetIndex();
    for (const int32_t forged : {99, second})
    {
        SCOPED_TRACE(forged);
        std::vector<uint8_t> bytes = saved;
        std::vector<uint8_t> entry;
        appendInt(entry, forged);
        std::copy(entry.begin(), entry.end(), bytes.begin() + static_cast<std::ptrdiff_t>(first));
        ASSERT_TRUE(Game::SaveGameFile::Seal(bytes));
        EXPECT_EQ("record 2 (WorldRegistry) cannot be read", gamesessiontests::SessionTestLoad(*m_Session, bytes));
        EXPECT_EQ(hash, gamesessiontests::SessionTestSavedStateHash(*m_Session));
    }
    EXPECT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved)) << "the file as it was saved loads";
}
} // namespace samplegametests

namespace samplegametests
{
using SampleControlledGameTest = describedgametestsupport::DescribedGameTest;

// Every computer nation of the sample gets the default template's controller (the player's none), the
// contest rule among its rules, and a year of play makes its rules act: the policy rates sit at the
// rule's point, planners take items.
TEST_F(SampleControlledGameTest, AYearOfTheSampleIsPlayedWithEveryComputerNationControlled)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    const Game::GameList<Game::Nation*> nations = m_Session->GetWorldRegistry()->GetNations();
    const std::vector<int32_t> kinds{
        Game::ComputerBlocBehaviour::kKind, Game::ItemPlanner::kKind,   Game::ReserveSpendingBehaviour::kKind,
        Game::LevelUpBehaviour::kKind,      Game::RateBehaviour::kKind, Game::WarDeclarationPlanner::kKind,
        Game::StockPlanner::kKind,          Game::FrontPlanner::kKind,  Game::ContestAutoJoin::kKind};
    for (Game::Nation* nation : nations)
    {
        const std::string key = scriptrt::StringToUTF8(nation->GetDefinition()->key);
        if (nation->IsPlayer())
        {
            EXPECT_EQ(nullptr, nation->GetController()) << key;
            continue;
        }
        Game::NationController* controller = nation->GetController();
        ASSERT_NE(nullptr, controller) << key;
        EXPECT_TRUE(controller->IsRegistered());
        std::vector<int32_t> found;
        for (const Game::NationRule* rule : controller->GetFirstRules())
            found.push_back(rule->GetKind());
        EXPECT_EQ(kinds, found) << key;
    }
    PlayDays(kSampleGameYear);
    int32_t taken = 0;
    for (Game::Nation* nation : nations)
    {
        if (nation->IsPlayer())
            continue;
        auto* planner =
            static_cast<Game::ItemPlanner*>(nation->GetController()->FindBehaviour(Game::ItemPlanner::kKind));
        for (Game::ItemPlanner::CandidateList* list : {planner->taken1, planner->taken2, planner->taken3})
            taken += list->Count();
        auto* rate = Game::PolicyRateModule::Of(nation->GetStateSet()->GetPolicyRate());
        auto* rule =
            static_cast<Game::RateBehaviour*>(nation->GetController()->FindBehaviour(Game::RateBehaviour::kKind));
        EXPECT_NEAR(rate->GetMinimum() + (rate->GetMaximum() - rate->GetMinimum()) * rule->targetFraction,
                    rate->GetLevel(), 1.0e-3f)
            << scriptrt::StringToUTF8(nation->GetDefinition()->key);
    }
    EXPECT_GT(taken, 0) << "the planners took items";
}
} // namespace samplegametests

namespace samplegametests
{
// Saved on day 8 and played on to day 10, then loaded as the title loads a game (into a session whose
// clock stands at its first date, not the scenario's, and whose registry has no end day yet): the loaded
// day 8 is the saved day 8 and day 9 plays as the saved game played it, the generator included. The
// scenario's end day, counted from the clock's date when the nations are made, and the generator's
// draws are what a load got wrong.
TEST_F(SampleSavedGameTest, AGameLoadedAsTheTitleLoadsItPlaysTheNextDayAsTheSavedGame)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    const auto playDay = [this]
    {
        Frame();
        PlayDays(1);
        return gamesessiontests::SessionTestSavedStateHash(*m_Session);
    };
    for (int32_t day = 0; day < 8; ++day)
        playDay();
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const uint64_t savedDay = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    const uint64_t nextDay = playDay();
    playDay();
    const Game::ClockSaveRecord firstDate;
    m_Session->GetClock()->ApplySaveRecord(&firstDate);
    m_Session->GetWorldRegistry()->SetEndDay(-1.0f);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    EXPECT_EQ(savedDay, gamesessiontests::SessionTestSavedStateHash(*m_Session));
    EXPECT_EQ(nextDay, playDay());
}

// A province of the sample's aster made a nation of its own, which aster claims back: every nation
// knows how far its capital is (an unknown distance reads as next door), aster's claim marks it as held
// against, and its lowland culture's civilisation ties it to the nations of that civilisation. Loaded,
// the game holds the same (it plays on as the one that carried on): the loaded definition's cultures
// were bare copies that shared no civilisation with anyone, the made nation's capital came back after
// the distances were taken, and the claim's holder kept the flag of before the claim.
TEST_F(SampleSavedGameTest, ANationMadeFromAProvinceIsPlacedTiedAndClaimedAsItsLoadedGameHasIt)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Frame();
    PlayDays(1);
    Game::WorldRegistry* registry = m_Session->GetWorldRegistry();
    Game::ProvinceInfo* info = m_Session->GetWorldIndex()->FindByKey(scriptrt::StringNew("p10"));
    ASSERT_NE(nullptr, info);
    Game::Nation* aster = info->province->GetOwner();
    ASSERT_NE(nullptr, aster);
    Game::Nation* made =
        registry->CreateNationFromProvince(info->province, aster, aster, nullptr, false, false, true, true);
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(made->HasClaimsHeldByOthers()) << "aster claims its province back";
    int32_t sharingCivilisation = 0;
    for (Game::Nation* other : registry->GetNations())
    {
        if (other == made)
            continue;
        SCOPED_TRACE(scriptrt::StringToUTF8(other->GetDefinition()->key));
        EXPECT_GT(other->GetDistanceTo(made), 0.0f);
        EXPECT_EQ(made->GetDistanceTo(other), other->GetDistanceTo(made));
        const Game::NationRelationsPair* pair = m_Session->GetRelations()->FindPairRecord(made, other);
        ASSERT_NE(nullptr, pair);
        sharingCivilisation += pair->GetFactor(Game::RelationFactor::SharedCivilisation) != 0.0f ? 1 : 0;
    }
    EXPECT_GT(sharingCivilisation, 0);
    Frame();
    PlayDays(1);
    // The save takes the blocs' contacts afresh, as the load does.
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const uint64_t savedDay = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    Frame();
    PlayDays(1);
    const uint64_t nextDay = gamesessiontests::SessionTestSavedStateHash(*m_Session);
    gamesessiontests::SessionTestExpectReloadSavesTheSameBytes(*m_Session, saved);
    EXPECT_EQ(savedDay, gamesessiontests::SessionTestSavedStateHash(*m_Session));
    Frame();
    PlayDays(1);
    EXPECT_EQ(nextDay, gamesessiontests::SessionTestSavedStateHash(*m_Session));
}

// Every nation of a loaded sample game keeps its painted flag through the collection of unused assets
// that the game scene's load runs after it: a flag sprite only the definition held was collected, and
// every window showed the nation's flag as a white rectangle.
TEST_F(SampleSavedGameTest, EveryNationOfALoadedGameKeepsItsPaintedFlagThroughTheUnusedAssetCollection)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Frame();
    PlayDays(2);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    UnloadUnusedAssets(true);
    int32_t painted = 0;
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
    {
        const Game::NationDefinition* definition = nation->GetDefinition();
        if (!definition->hasGeneratedFlag)
            continue;
        auto* sprite = static_cast<VantoEngine::Sprite*>(definition->flagSprite);
        ASSERT_TRUE(VantoEngine::IsAlive(sprite)) << scriptrt::StringToUTF8(definition->key);
        EXPECT_TRUE(VantoEngine::IsAlive(sprite->get_texture())) << scriptrt::StringToUTF8(definition->key);
        ++painted;
    }
    EXPECT_GT(painted, 0) << "the sample's nations have generated flags";
}
} // namespace samplegametests

namespace samplegametests
{
int32_t g_SampleContestPanelRequests = 0;

Game::ScenarioEventDefinition* SampleOwnEvent(const Game::GameSession& session, const char* key)
{
    scriptrt::List<Game::ScenarioEventDefinition*>* events = session.GetEventManager()->ownEvents;
    for (int32_t i = 0; events != nullptr && i < events->Count(); ++i)
        if (Game::ScenarioEventDefinition* event = (*events)[i]; scriptrt::StringToUTF8(event->eventKey) == key)
            return event;
    return nullptr;
}

// The fair's event, carried out for a computer nation, opens the fair to every nation: its script action
// acts on its own text, the contest's id, not on the event's title. Written by hand, the script actions
// trim the name, open the contest's panel only in their shown form and start nothing for an unknown name.
TEST_F(SampleSavedGameTest, TheFairsEventStartsTheContestItNamesAndTheWorksEventThePlayersProgram)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ContestRegistry* contests = m_Session->GetContestRegistry();
    ASSERT_NE(nullptr, contests);
    contests->PanelRequested.Add(m_Session,
                                 [](scriptrt::ManagedObject*, Game::Contest*) { ++g_SampleContestPanelRequests; });
    Game::Nation* player = m_Session->GetPlayerNation();
    Game::Nation* computer = m_Session->GetWorldRegistry()->GetNationByIndex(0) != player
                                 ? m_Session->GetWorldRegistry()->GetNationByIndex(0)
                                 : m_Session->GetWorldRegistry()->GetNationByIndex(1);

    Game::ScenarioEventDefinition* fair = SampleOwnEvent(*m_Session, "event.fair");
    ASSERT_NE(nullptr, fair);
    const size_t before = contests->GetRunning().size();
    fair->RunStage(0, computer, nullptr, false, 0, false);
    ASSERT_EQ(before + 1, contests->GetRunning().size());
    EXPECT_EQ("contest.fair", scriptrt::StringToUTF8(contests->GetRunning().back()->id));

    struct Written
    {
        const char* member;
        const char* text;
        size_t started;
        int32_t panels;
    };
    const Written cases[] = {
        {"StartContest", " contest.fair\t", 1, 0},
        {"StartContestShown", "contest.fair", 1, 1},
        {"StartContest", "contest.none", 0, 0},
        {"StartContestShown", "", 0, 0},
    };
    for (const Written& written : cases)
    {
        SCOPED_TRACE(std::string(written.member) + " \"" + written.text + "\"");
        const size_t running = contests->GetRunning().size();
        g_SampleContestPanelRequests = 0;
        computer->GetKind22Module()->SetFieldValue(Game::MemberValue::Text(scriptrt::StringNew(written.text)),
                                                   scriptrt::StringNew(written.member));
        EXPECT_EQ(running + written.started, contests->GetRunning().size());
        EXPECT_EQ(written.panels, g_SampleContestPanelRequests);
    }

    Game::NationalProgram* works = Game::ProgramRegistry::GetCurrent()->FindByKey(scriptrt::StringNew("program.works"));
    ASSERT_NE(nullptr, works);
    ASSERT_EQ(Game::ProgramStateModule::kNotStarted, works->GetState());
    Game::ScenarioEventDefinition* event = SampleOwnEvent(*m_Session, "event.works");
    ASSERT_NE(nullptr, event);
    event->RunStage(0, player, nullptr, false, 0, false);
    EXPECT_EQ(Game::ProgramStateModule::kRunning, works->GetState());
    const int32_t nextObjectiveDay = works->GetNextObjectiveDay();
    PlayDays(3);
    event->RunStage(0, player, nullptr, false, 0, false);
    EXPECT_EQ(Game::ProgramStateModule::kRunning, works->GetState());
    EXPECT_EQ(nextObjectiveDay, works->GetNextObjectiveDay()) << "a running program is not started again";
}

// Pool A is walked from its last entry and starts the first event that may start, one every pool day: the
// sample's later events come first in it, so that the festival and the trade boom still take the first
// pool days of a new game (the playthrough answers the festival's popup on day 12) and the fair and the
// works follow on later pool days instead of pushing the older events back.
TEST_F(SampleSavedGameTest, TheFestivalIsThePlayersFirstEventOfTheSampleOnSeedSeven)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::ScenarioEventManager* events = m_Session->GetEventManager();
    ASSERT_NE(nullptr, events);
    const auto indexOf = [events](const char* key)
    {
        const Game::GameList<Game::ScenarioEventDefinition*>& pool = events->GetPoolA();
        for (size_t i = 0; i < pool.size(); ++i)
            if (scriptrt::StringToUTF8(pool[i]->eventKey) == key)
                return static_cast<int32_t>(i);
        return -1;
    };
    for (const char* later : {"event.fair", "event.works"})
        for (const char* older : {"event.festival", "event.tradeBoom"})
        {
            SCOPED_TRACE(std::string(later) + " before " + older);
            ASSERT_GE(indexOf(later), 0);
            EXPECT_LT(indexOf(later), indexOf(older));
        }

    // Played to day 11: the festival is the player's (shown on day 11, its start drawn on day 10) and none
    // of the later events has come yet.
    PlayDays(11);
    const Game::ScenarioEventDefinition* shown = events->GetCurrentEvent();
    ASSERT_NE(nullptr, shown) << "an event waits for the player's answer";
    EXPECT_EQ("event.festival", scriptrt::StringToUTF8(shown->eventKey));
    EXPECT_EQ(m_Session->GetPlayerNation(), events->GetCurrentNation());
    for (const Game::RunningEvent* running : events->GetRunningEvents())
    {
        const std::string key = scriptrt::StringToUTF8(running->definition->eventKey);
        EXPECT_NE("event.works", key);
        EXPECT_NE("event.fair", key);
    }
}
// The sample's bloc settings in a played game: founding with a nation outside the blocs is certain (the
// member count's points alone reach 100), the trade roads take the sample's 30 days to establish whether
// or not the game is saved and loaded on the way, and once revoked they cool down for its 15 days.
TEST_F(SampleSavedGameTest, APlayersBlocFoundedInTheSampleEstablishesItsPolicyInItsDaysThroughASaveAndLoad)
{
    LogCapture quiet;
    ASSERT_EQ("",
              StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    Game::Nation* player = m_Session->GetPlayerNation();
    Game::Nation* hollin = nullptr;
    for (Game::Nation* nation : m_Session->GetWorldRegistry()->GetNations())
        if (scriptrt::StringToUTF8(nation->GetDefinition()->key) == "hollin")
            hollin = nation;
    ASSERT_NE(nullptr, hollin);
    Game::BlocManager* blocs = m_Session->GetBlocManager();
    EXPECT_FLOAT_EQ(100.0f, blocs->ScoreMembership(player, hollin));
    ASSERT_TRUE(blocs->CreateBloc(player, hollin, false)) << "the founding draw cannot fail at a score of 100";
    ASSERT_NE(nullptr, player->GetBloc());
    ASSERT_TRUE(player->GetBloc()->IsLedBy(player));

    const auto roads = [this]() -> Game::BlocProject*
    {
        scriptrt::List<Game::BlocProject*>* catalogue = m_Session->GetBlocManager()->GetProjectCatalogue();
        for (int32_t i = 0; i < catalogue->Count(); ++i)
            if (scriptrt::StringToUTF8((*catalogue)[i]->id) == "tradeRoads")
                return (*catalogue)[i];
        return nullptr;
    };
    ASSERT_NE(nullptr, roads());
    const int32_t started = m_Session->GetClock()->GetDay();
    blocs->ToggleProject(roads());
    ASSERT_EQ(Game::BlocProject::kStateRunning, roads()->state);
    PlayDays(10);
    const std::vector<uint8_t> saved = gamesessiontests::SessionTestSave(*m_Session);
    const auto establish = [&](const char* game)
    {
        SCOPED_TRACE(game);
        ASSERT_NE(nullptr, roads());
        PlayDays(started + 29 - m_Session->GetClock()->GetDay());
        EXPECT_EQ(Game::BlocProject::kStateRunning, roads()->state) << "day " << m_Session->GetClock()->GetDay();
        EXPECT_EQ(1, roads()->GetDaysRemaining());
        PlayDays(1);
        EXPECT_EQ(Game::BlocProject::kStateCompleted, roads()->state) << "day " << m_Session->GetClock()->GetDay();
    };
    establish("the game that carried on");
    ASSERT_EQ("", gamesessiontests::SessionTestLoad(*m_Session, saved));
    ASSERT_EQ(started + 10, m_Session->GetClock()->GetDay());
    EXPECT_EQ(Game::BlocProject::kStateRunning, roads()->state);
    EXPECT_EQ(m_Session->GetBlocManager()->GetCurrentProject(), roads()) << "the loaded game goes on establishing it";
    establish("the loaded game");

    m_Session->GetBlocManager()->ToggleProject(roads());
    ASSERT_EQ(Game::BlocProject::kStateRevoked, roads()->state);
    EXPECT_EQ(15, roads()->GetDaysRemaining());
    PlayDays(15);
    EXPECT_EQ(Game::BlocProject::kStateIdle, roads()->state) << "the cooldown has ended";
}
} // namespace samplegametests
