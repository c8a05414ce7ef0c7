// National programs: the progress rule inside and outside the running state, the actions following the
// curve without stacking, the state hooks, kind-28 conditions on a program and a kind-28 action moving
// one, and the offers of the programs' objectives.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace nationalprogramtests
{
using Game::NationalProgram;
using Game::ProgramStateModule;
using nationtestsupport::Text;

// One of the kinds RefreshForKind refreshes, with an integer value the tests can read back.
constexpr int32_t kCashKind = 6;

// A world with one registered program whose single action gives 100 cash under a straight curve
// from 0 to 1. The cash gained therefore equals the progress: at 50 the factor is 0.5 and the gain
// 50, which lets the tests read the effect directly.
class NationalProgramTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        programs = Game::ProgramRegistry::New();
        // The registry and the offer manager are reached through a current pointer, so they must
        // be set before a test uses the static hooks that look programs up by name or key.
        Game::ProgramRegistry::SetCurrent(programs);
        offers = Game::ProgramObjectiveManager::New();
        Game::ProgramObjectiveManager::SetCurrent(offers);
        program = NationalProgram::New();
        program->name = Text("works");
        program->key = Text("program.works");
        // A program's own default curve has no designed shape, so the tests set one with known
        // values.
        program->SetEffectCurve(VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        cash = Game::NationActionDefinition::New();
        cash->kind = kCashKind;
        cash->key = Text(Game::Keys::kConditionDefaultMember);
        cash->amount = 100.0f;
        program->actions->Add(cash);
        programs->programs->Add(program);
        // Taken before any start, so every expectation is a difference from it and does not depend
        // on the world's opening cash.
        cashBefore = Cash();
    }

    void TearDown() override
    {
        // The current pointers and the debug mask outlive a test, so they are reset here, before
        // the base class takes its world down; one test below sets the mask.
        Game::ProgramRegistry::SetCurrent(nullptr);
        Game::ProgramObjectiveManager::SetCurrent(nullptr);
        Game::DebugOptions::SetMask(0);
        ModuleWorldTest::TearDown();
    }

    // Looks the module up on each call, so the value is the present one.
    int32_t Cash() const { return Game::IntValueModule::Of(a->GetModuleOfKind(kCashKind))->GetValue(); }

    Game::ProgramRegistry* programs = nullptr;
    Game::ProgramObjectiveManager* offers = nullptr;
    NationalProgram* program = nullptr;
    Game::NationActionDefinition* cash = nullptr;
    int32_t cashBefore = 0;
};

TEST_F(NationalProgramTest, OutsideTheRunningStateProgressOnlyFalls)
{
    // Not started and at 0, so 40 is no fall and is refused.
    program->SetProgress(40.0f);
    EXPECT_EQ(0.0f, program->GetProgress());
    program->Start();
    program->SetProgress(40.0f);
    program->End();
    EXPECT_EQ(ProgramStateModule::kEnded, program->GetState());
    // Ended at 40: 60 is refused, while the 10 below is a fall and is taken.
    program->SetProgress(60.0f);
    EXPECT_EQ(40.0f, program->GetProgress());
    program->SetProgress(10.0f);
    EXPECT_EQ(10.0f, program->GetProgress());
    EXPECT_EQ(cashBefore, Cash()); // ended: the actions stay out
}

TEST_F(NationalProgramTest, RunningProgressIsClampedAndTheActionsFollowTheCurveWithoutStacking)
{
    program->Start();
    EXPECT_EQ(cashBefore, Cash()); // curve(0) = 0
    // Clamped to 100, so the factor is 1 and the gain 100.
    program->SetProgress(150.0f);
    EXPECT_EQ(100.0f, program->GetProgress());
    EXPECT_EQ(cashBefore + 100, Cash());
    // The same value again still ends and re-applies the action; if the old effect were not ended
    // first, the gain would be 200.
    program->SetProgress(150.0f);
    EXPECT_EQ(cashBefore + 100, Cash());
    // Computed from the captured 100, giving 50. The steps down and back up also show that the
    // base survives a factor of 0.
    program->SetProgress(50.0f);
    EXPECT_EQ(cashBefore + 50, Cash());
    program->SetProgress(-5.0f);
    EXPECT_EQ(0.0f, program->GetProgress());
    EXPECT_EQ(cashBefore, Cash());
    // Raised again so that End has an effect of 100 to take back; at 0 the last check would prove
    // nothing.
    program->SetProgress(100.0f);
    program->End();
    EXPECT_EQ(cashBefore, Cash());
}

// A progress that is no number is refused in every state: it would pass the clamp and reach the actions.
TEST_F(NationalProgramTest, ANaNProgressChangesNothing)
{
    // Tried once while running at 50 and once after the end: the stored progress must stay 50 both
    // times, and the cash gain must not move while the program runs.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    program->Start();
    program->SetProgress(50.0f);
    program->SetProgress(nan);
    EXPECT_EQ(50.0f, program->GetProgress());
    EXPECT_EQ(cashBefore + 50, Cash());
    program->End();
    program->SetProgress(nan);
    EXPECT_EQ(50.0f, program->GetProgress());
}

TEST_F(NationalProgramTest, StartAndStopByKeyAndTheStateQueries)
{
    // With an empty registry even the not-started query is false, as there is no program to be in
    // that state.
    programs->programs->Clear();
    EXPECT_FALSE(ProgramStateModule::AnyInState(ProgramStateModule::kNotStarted));
    programs->programs->Add(program);
    EXPECT_TRUE(ProgramStateModule::AnyIdle());
    EXPECT_FALSE(ProgramStateModule::AnyRunning());
    // Set before the start, because Start works out the first objective day at that moment.
    program->firstObjectiveDelay = 5;
    // The start, stop and objective-day hooks are given the program's key here, while the two
    // named progress hooks below are given its name.
    ProgramStateModule::StartByName(Text("program.works"));
    EXPECT_TRUE(ProgramStateModule::IsRunning(program));
    EXPECT_EQ(clock->GetDay() + 5, program->GetNextObjectiveDay());
    EXPECT_EQ(clock->GetDay(), program->GetStartDay());
    EXPECT_TRUE(ProgramStateModule::IsBeforeNextObjectiveDay(false, Text("program.works")));
    ProgramStateModule::AddProgressToNamed(Text("works"), 30.0f);
    // The 0.1 is a share of the full 100 and not of the present 30: 30 + 10 + 5 makes 45, where a
    // tenth of 30 would end at 38.
    ProgramStateModule::AddProgressPercent(Text("works"), 0.1f);
    ProgramStateModule::AddProgressToAllRunning(5.0f);
    EXPECT_FLOAT_EQ(45.0f, program->GetProgress());
    // Must be set before the stop, as End reads it to fix the cooldown day.
    program->cooldownDays = 20;
    ProgramStateModule::StopByName(Text("program.works"));
    EXPECT_TRUE(ProgramStateModule::AnyEnded());
    EXPECT_EQ(clock->GetDay() + 20, program->GetEndCooldownDay());
    // The daily step lowers an ended program: 45 - 15 = 30. This passes SetProgress's rule because
    // it is a fall.
    programs->decayAmount = 15.0f;
    programs->ProcessDay();
    EXPECT_FLOAT_EQ(30.0f, program->GetProgress());
}

// A null name counts as unreserved. For the same text and search, TextContains answers true with
// the flag off and false with it on. HasNoOffer holds because nothing has been offered yet.
TEST_F(NationalProgramTest, TextHooks)
{
    EXPECT_TRUE(ProgramStateModule::IsUnreservedName(nullptr));
    EXPECT_TRUE(ProgramStateModule::IsUnreservedName(Text("works")));
    EXPECT_FALSE(ProgramStateModule::IsUnreservedName(Text(Game::Keys::kProgramReservedNames[0])));
    EXPECT_TRUE(ProgramStateModule::TextContains(Text("long text"), false, Text("g t")));
    EXPECT_FALSE(ProgramStateModule::TextContains(Text("long text"), true, Text("g t")));
    EXPECT_TRUE(ProgramStateModule::HasNoOffer(Text("program.works"), false));
}

TEST_F(NationalProgramTest, KindTwentyEightConditionsReadTheProgramAndOtherKindsAreAUsageError)
{
    // The program has to run first, since progress 60 would be refused before the start.
    program->Start();
    program->SetProgress(60.0f);
    Game::ModuleCondition* state = Game::ModuleCondition::New();
    state->moduleKind = Game::kProgramStateModuleKind;
    state->memberName = Text(Game::Keys::kProgramStateMember);
    state->threshold = 1.0f;
    // Evaluating on a program handed over directly also fills in the condition's record key with
    // that program's name, which the next check reads.
    EXPECT_TRUE(state->EvaluateOnRecord(program));
    EXPECT_EQ("works", nationtestsupport::Utf8(state->recordKey));
    // Through a nation, by the program's name.
    Game::ModuleCondition* progress = Game::ModuleCondition::New();
    progress->moduleKind = Game::kProgramStateModuleKind;
    progress->memberName = Text(Game::Keys::kProgramStateMember);
    progress->recordKey = Text("works");
    progress->threshold = 1.0f;
    EXPECT_TRUE(progress->Evaluate(a));
    // A name that matches no program makes the condition false; it does not raise an error.
    progress->recordKey = Text("none such");
    EXPECT_FALSE(progress->Evaluate(a));

    Game::ModuleCondition* other = Game::ModuleCondition::New();
    // The program passed below is a valid one, so the wrong module kind alone must cause the
    // error.
    other->moduleKind = 2;
    EXPECT_EQ(std::string("InvalidOperationException: ") + Game::Keys::kConditionProgramKindOnly,
              nationtestsupport::RaisedBy([&] { other->EvaluateOnRecord(program); }));
}

// The action runs on the nation, but the text given to Apply picks the program, here by its key.
// The push of 25 lifts the progress from 0 to 25, and the program's own cash action is re-applied
// at factor 0.25.
TEST_F(NationalProgramTest, AKindTwentyEightActionMovesTheProgramItsTextNames)
{
    program->Start();
    Game::NationActionDefinition* push = Game::NationActionDefinition::New();
    push->kind = Game::kProgramStateModuleKind;
    push->key = Text(Game::Keys::kConditionDefaultMember);
    push->amount = 25.0f;
    Game::DebugOptions::SetMask(1);
    push->CreateAction(a, nullptr, {});
    push->Apply(a, nullptr, Text("program.works"), true);
    EXPECT_EQ(25.0f, program->GetProgress());
    EXPECT_EQ(cashBefore + 25, Cash()); // the program's actions followed
}

TEST_F(NationalProgramTest, ObjectivesAreOfferedOnceAndADeclineCostsThePenalty)
{
    Game::ProgramObjectiveStage* stage = Game::ProgramObjectiveStage::New();
    Game::ScenarioObjective* objective = Game::ScenarioObjective::New();
    objective->identifier = Text("task");
    objective->progressPenalty = 10;
    objective->progressReward = 20;
    // The two conditions differ only in their comparison, so one always holds and the other never
    // does: the objective can be offered at once and is not completed by itself during the test.
    Game::TargetedModuleCondition* always = Game::TargetedModuleCondition::New();
    always->moduleKind = 2;
    always->comparison = 3;
    always->threshold = -1.0f;
    Game::TargetedModuleCondition* never = Game::TargetedModuleCondition::New();
    never->moduleKind = 2;
    never->comparison = 4;
    never->threshold = -1.0f;
    objective->startConditions->Add(always);
    objective->completionConditions->Add(never);
    stage->objectives->Add(objective);
    // The stage is added before anything asks for the pending objectives, because that list is
    // built only once.
    program->objectiveStages->Add(stage);
    program->intervalAfterFailure = 7;
    program->Start();
    // Gives the penalty something to take from, and must follow the start, as a rise is refused
    // earlier.
    program->SetProgress(50.0f);

    // The restriction goes on a copy, so the original objective can still be offered below.
    Game::ScenarioObjective* restricted = Game::ScenarioObjective::CopyDesign(*objective);
    restricted->nationRestricted = true;
    restricted->restrictingNation = Text("b");
    EXPECT_FALSE(Game::ProgramObjectiveManager::CanOffer(restricted));

    EXPECT_TRUE(offers->Offer(program, nullptr, true));
    EXPECT_TRUE(offers->HasOfferFor(Text("program.works")));
    EXPECT_FALSE(Game::ProgramObjectiveManager::CanOffer(objective)); // in use
    // Answering false declines: the penalty of 10 brings 50 down to 40, and the next objective day
    // uses the interval after a failure, 7 days. One entry is still waiting afterwards.
    offers->Answer(objective, false, program);
    EXPECT_FALSE(offers->HasOfferFor(Text("program.works")));
    EXPECT_EQ(40.0f, program->GetProgress());
    EXPECT_EQ(clock->GetDay() + 7, program->GetNextObjectiveDay());
    ASSERT_EQ(1u, offers->GetWaiting().size());

    // Called directly, without going through the offer: 40 + 20 = 60. Reward and completion are
    // separate steps, so the objective stays pending until CompleteObjective removes it and
    // records its key.
    objective->ApplyProgramReward(program);
    EXPECT_EQ(60.0f, program->GetProgress());
    program->CompleteObjective(objective);
    EXPECT_TRUE(program->GetPendingObjectives().empty());
    ASSERT_EQ(1u, program->GetCompletedKeys().size());
}

TEST_F(NationalProgramTest, AnOfferNamingNoProgramIsAnError)
{
    // Has to exist before the call, so that the message is captured. The count of 1 also rules out
    // a repeated report.
    LogCapture log;
    ProgramStateModule::OfferObjectiveByKey(Text("nobody"), Text("task"));
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kProgramOfferNoProgram) + "nobody"));
}
} // namespace nationalprogramtests
