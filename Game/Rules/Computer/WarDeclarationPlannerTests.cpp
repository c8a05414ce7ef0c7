// The computer rule that declares wars, on a chain n0 - n1 - n2 - n3: its schedule, a seeded
// declaration through the war manager with its plan and front, the ways a decision stops without effect,
// the candidates it may never take, a notorious nation as a target without a claim and the warnings of a
// candidate without a civilisation.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Computer/WarRuleTestSupport.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace wardeclarationplannertests
{
using Game::Nation;
using Game::WarDeclarationPlanner;

using warruletestsupport::Constant;

// Each test starts with a planner owned by n0's controller, a plan table for category 1 and a
// relation curve that makes the roll succeed. A test then changes the one setting that it is
// about, so a refused war can be put down to that setting.
class WarDeclarationPlannerTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(4);
        stages = static_cast<Game::NationStageTable*>(
            MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
        for (int32_t i = 0; i < 3; ++i)
            stages->stages->Add(Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent));
        Game::SetSessionlessModuleWorld(
            {stages, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, nullptr});
        // The fixed seed makes the drawn intervals, rolls and tie splits the same on every run. It
        // has to come before Init, which already draws.
        VantoEngine::Random::InitState(5);
        controller = static_cast<Game::NationController*>(
            Make(Game::NationController::StaticClass(), true, "Controller").GetInstance());
        controller->SetNation(N(0));
        planner = static_cast<WarDeclarationPlanner*>(
            Make(WarDeclarationPlanner::StaticClass(), true, "Planner").GetInstance());
        // A score of 1000 makes the chance certain.
        planner->relationCurve = Constant(1000.0f);
        // The only entry has chance 1, the top of the draw's range, so a pick from this table
        // gives item 4. Later checks for 4 rely on that.
        Game::WarPlanTable* table = Game::WarPlanTable::New(1);
        table->entries->Add(Game::WarPlanEntry::New(4, 1.0f));
        planner->planTables->Add(table);
        // Init takes the war manager from the session, so the module world must be set before this
        // call.
        planner->Init(controller);
        SetCategory(1);
    }

    void TearDown() override
    {
        // The module world points at objects of this fixture, so it is emptied before the base
        // class takes its own world down.
        Game::SetSessionlessModuleWorld({});
        WarTest::TearDown();
    }

    // The category is written into the stage record a nation is indexed to, and a nation without a
    // record is skipped. Nations indexed to the same record change together.
    void SetCategory(int32_t category)
    {
        for (Nation* nation : registry->GetNations())
            if (Game::NationStage* stage = nation->GetIndexedRecord())
                stage->category = category;
    }

    static void SetWarmonger(Nation* nation, int32_t value)
    {
        Game::IntValueModule::Of(nation->GetKind4Module())->SetValue(value);
    }

    // Days until the next check runs, counted from the day after the last.
    int32_t DaysToNextCheck()
    {
        // The day advances before the question, so the smallest answer is 1. IsCheckDue restarts
        // the schedule itself when it says yes, which is why repeated calls measure successive
        // intervals without OnDay.
        for (int32_t days = 1; days <= 100; ++days)
        {
            NextDay();
            if (planner->IsCheckDue())
                return days;
        }
        // A schedule that never falls due shows up as a failure: -1 becomes the shortest interval
        // and breaks the lower bound of 7.
        return -1;
    }

    // A decision on ten days stops without a war, a warmonger point or a plan.
    void ExpectNoDeclaration()
    {
        // The points are read first because a test may begin with some. Decide is called directly,
        // so neither the schedule nor the clock plays a part, and ten rounds give the roll several
        // chances to succeed.
        const int32_t warmonger = Warmonger(N(0));
        for (int32_t day = 0; day < 10; ++day)
            planner->Decide(1);
        EXPECT_TRUE(wars->GetWars().empty());
        EXPECT_TRUE(N(0)->GetWars().empty());
        EXPECT_EQ(warmonger, Warmonger(N(0)));
        EXPECT_FALSE(planner->GetPlanChosen());
    }

    Game::NationStageTable* stages = nullptr;
    Game::NationController* controller = nullptr;
    WarDeclarationPlanner* planner = nullptr;
};

TEST_F(WarDeclarationPlannerTest, ANewPlannerChecksOnItsFirstDayAndThenEverySevenToThirtySixDays)
{
    EXPECT_LE(planner->GetLastCheckDay(), 0);
    // The draw lies below the spread of 30, so on day 0 the last check falls between -29 and 0.
    EXPECT_GT(planner->GetLastCheckDay(), -planner->initialSpread);
    EXPECT_TRUE(planner->IsCheckDue()) << "the next interval starts at 0";
    int32_t shortest = 1000;
    int32_t longest = 0;
    for (int32_t check = 0; check < 40; ++check)
    {
        const int32_t days = DaysToNextCheck();
        shortest = std::min(shortest, days);
        longest = std::max(longest, days);
    }
    EXPECT_GE(shortest, 7);
    // The base of 7 plus a draw from 0 to 29 gives 7 to 36 days.
    EXPECT_LE(longest, 36);
}

TEST_F(WarDeclarationPlannerTest, ASuspendedPlannerNeverChecksAndADisabledOneDoesNotAsk)
{
    planner->suspended = true;
    // Sixty days is longer than the longest interval of 36, so an active planner would have come
    // due at least once. Suspension is answered inside IsCheckDue, while a disabled planner stops
    // in OnDay before asking.
    for (int32_t day = 0; day < 60; ++day, NextDay())
        EXPECT_FALSE(planner->IsCheckDue());
    planner->suspended = false;
    planner->enabled = false;
    const int32_t last = planner->GetLastCheckDay();
    for (int32_t day = 0; day < 60; ++day, NextDay())
        planner->OnDay();
    EXPECT_EQ(last, planner->GetLastCheckDay()) << "the schedule was not even tested";
    EXPECT_TRUE(wars->GetWars().empty());
}

TEST_F(WarDeclarationPlannerTest, ASeededDecisionDeclaresThroughTheWarManagerPicksAPlanAndOpensTheFront)
{
    planner->debugEnabled = true;
    // The first OnDay gets as far as a decision because the next interval is still 0.
    planner->OnDay();
    ASSERT_EQ(2u, planner->GetDebugLines().size()) << "n1 scored as a target and as a punitive target";
    EXPECT_EQ(0u, scriptrt::StringToUTF8(planner->GetDebugText()).find(scriptrt::StringToUTF8(N(1)->GetDisplayName())));
    ASSERT_EQ(1u, wars->GetWars().size());
    const Game::War* war = wars->GetWars()[0];
    EXPECT_EQ(N(0), war->GetAttacker());
    EXPECT_EQ(N(1), war->GetDefender()) << "without special units only the nation in contact is a candidate";
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_NE(Game::FrontState::Created, war->GetLink()->GetState()) << "the front was started";
    EXPECT_TRUE(planner->GetPlanChosen());
    EXPECT_EQ(4, planner->GetPlannedItemId());

    // A chosen plan stays until the conduct rule lets it go.
    planner->SetPlannedItemId(9);
    // Item 9 is not in the table, so a fresh pick would show as 4. PickPlan must leave the item
    // alone while a plan is chosen.
    planner->PickPlan();
    EXPECT_EQ(9, planner->GetPlannedItemId());
}

TEST_F(WarDeclarationPlannerTest, WithoutACandidateTheDecisionDoesNothing)
{
    MakeBloc({0, 1, 2, 3}); // every other nation is in the nation's bloc
    ExpectNoDeclaration();
}

TEST_F(WarDeclarationPlannerTest, ACandidateThatLeftPlayIsNotAttacked)
{
    // n1 is the only nation in contact with n0, so once it is gone no other target can take its
    // place.
    N(1)->MarkRemoved();
    ExpectNoDeclaration();
}

TEST_F(WarDeclarationPlannerTest, ANegativeScoreFailsEveryDraw)
{
    planner->relationCurve = Constant(-10.0f);
    ExpectNoDeclaration();
}

TEST_F(WarDeclarationPlannerTest, ADeclarationTheWarManagerRefusesChangesNothing)
{
    // The roll still succeeds here and the refusal comes from the war manager. Warmonger points
    // and the plan may therefore change only after a war has really started.
    Game::NationStage* stage = N(0)->GetIndexedRecord();
    stage->relationLimitEnabled = true;
    stage->relationLimit = -1.0f; // no relation is that low
    ExpectNoDeclaration();
}

TEST_F(WarDeclarationPlannerTest, EnemiesBlocMembersAndLedMembersAreNeverCandidates)
{
    // Special units assigned: every nation of the registry is looked at, in contact or not.
    infantry->special = true;
    // With units assigned to a special type the contact filter no longer applies, which lets n2 in
    // although n1 lies between it and n0.
    N(0)->GetModuleHost()->GetRecordList()[0]->SetAssigned(5);
    MakeBloc({2, 3});
    ASSERT_NE(nullptr, wars->StartWar(N(0), N(1), false, true));
    const Game::GameList<Nation*>& candidates = planner->BuildCandidates(1);
    EXPECT_EQ((Game::GameList<Nation*>{N(2)}), candidates)
        << "not itself, not its enemy n1, not n3 whose bloc n2 leads";
}

TEST_F(WarDeclarationPlannerTest, ANotoriousNationIsATargetWithoutAClaimAndNeedsNoCause)
{
    SetCategory(0);
    // n1 gets exactly 50 points, so the test also fixes that reaching the threshold is enough.
    planner->warmongerTargetThreshold = 50;
    N(0)->GetIndexedRecord()->claimRule = true; // a declaration needs a claim or, here, notoriety
    SetWarmonger(N(1), 50);
    planner->Decide(0);
    ASSERT_EQ(1u, wars->GetWars().size());
    EXPECT_EQ(N(1), wars->GetWars()[0]->GetDefender());
}

TEST_F(WarDeclarationPlannerTest, PickBetterTakesTheHigherScoreAndSplitsTies)
{
    const Game::WarCandidate a{N(1), 3.0f};
    const Game::WarCandidate b{N(2), 5.0f};
    Game::WarCandidate choice;
    EXPECT_FALSE(WarDeclarationPlanner::PickBetter(nullptr, nullptr, choice));
    ASSERT_TRUE(WarDeclarationPlanner::PickBetter(&a, nullptr, choice));
    EXPECT_EQ(N(1), choice.nation);
    ASSERT_TRUE(WarDeclarationPlanner::PickBetter(&a, &b, choice));
    EXPECT_EQ(N(2), choice.nation);
    const Game::WarCandidate tie{N(3), 3.0f};
    int32_t first = 0;
    for (int32_t i = 0; i < 1000; ++i)
        if (WarDeclarationPlanner::PickBetter(&a, &tie, choice); choice.nation == N(1))
            ++first;
    // An even split gives about 500 of 1000 with a standard deviation near 16, so the bounds lie
    // some six deviations away and still catch a tie that favours one side.
    EXPECT_GT(first, 400);
    EXPECT_LT(first, 600);
}

TEST_F(WarDeclarationPlannerTest, ANeighbourWithoutACivilisationIsWarnedOfOnceAndScoresNoCulture)
{
    planner->relationCurve = Constant(-10.0f); // no war: the same candidate every day
    LogCapture log;
    for (int32_t day = 0; day < 5; ++day)
        planner->Decide(1);
    int32_t warnings = 0;
    // Only messages with this key count, so other log output of the five decisions does not
    // disturb the result.
    for (const LogCapture::Message& message : log.Messages())
        if (message.text.find(Game::Keys::kWarPlannerCandidateWarning) != std::string::npos)
            ++warnings;
    EXPECT_EQ(1, warnings);
    // A missing civilisation and culture must give a neutral 0, not a dereference of null.
    EXPECT_EQ(0.0f, planner->ScoreCulture(N(1), nullptr, nullptr, 1));
}

TEST_F(WarDeclarationPlannerTest, AnEmptyPlanTableChoosesNoPlan)
{
    (*planner->planTables)[0]->entries->Clear();
    // The plan is picked after the declaration, so finding no entry leaves the war standing.
    planner->Decide(1);
    ASSERT_EQ(1u, wars->GetWars().size());
    EXPECT_FALSE(planner->GetPlanChosen());
}

// The war manager tells the player, whose answer (here: no popup window, at once) opens the front; the
// planner opens none of its own, which would charge the attacker a second time.
TEST_F(WarDeclarationPlannerTest, AWarOnThePlayerGetsNoFrontFromThePlanner)
{
    N(1)->SetIsPlayer(true);
    // The handler captures nothing and can reach only a static counter. The counter is reset
    // because it would keep its value if the test ran again in the same process.
    static int32_t opened = 0;
    opened = 0;
    wars->FrontOpened.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++opened; });
    planner->Decide(1);
    ASSERT_EQ(1u, wars->GetWars().size());
    // One opening may come from the player's answer, and a second would be the planner's own.
    EXPECT_LE(opened, 1);
}

TEST_F(WarDeclarationPlannerTest, TheScheduleAndThePlanAreSavedAndACopyKeepsTheSettings)
{
    // A decision has to run first so that there is a chosen plan to save.
    planner->OnDay();
    Game::NationRuleState* state = Game::NationRuleState::New(WarDeclarationPlanner::kKind);
    planner->SaveState(*state);
    WarDeclarationPlanner* copy = planner->CreateFor(controller);
    EXPECT_EQ(planner->relationCurve, copy->relationCurve);
    EXPECT_EQ(planner->planTables, copy->planTables) << "shared, not copied";
    // The plan is state and not a setting, so the copy starts without one until RestoreState
    // brings it over.
    EXPECT_FALSE(copy->GetPlanChosen());
    copy->RestoreState(*state);
    EXPECT_EQ(planner->GetLastCheckDay(), copy->GetLastCheckDay());
    EXPECT_EQ(planner->GetNextInterval(), copy->GetNextInterval());
    EXPECT_TRUE(copy->GetPlanChosen());
    EXPECT_EQ(4, copy->GetPlannedItemId());
}
} // namespace wardeclarationplannertests
