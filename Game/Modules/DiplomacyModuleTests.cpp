// The nation modules that read blocs, wars and relations: a bloc leader's growth bonus and tribute,
// the growth penalty of a losing war, the decay numbers of the war manager, an event's war declaration,
// the warmonger judgement, and the relation actions and bonuses of the relation standing.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/DriftComponentA.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Modules/RelationStandingModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/WarmongerModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Stages/NationStageTable.h"

namespace diplomacymoduletests
{
using diplomacytestsupport::Text;
using Game::Nation;
using Game::RelationFactor;

// Builds a world of five nations, N(0) to N(4), with relations, blocs, wars and a stage table, and
// installs it as the sessionless world, where the modules find these managers without a running
// session. A test that needs a player nation or a map camera installs its own variant of that
// world.
class DiplomacyModuleTest : public diplomacytestsupport::DiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(5);
        relations->Rebuild();
        blocs = MakeBlocManager();
        NovaBehaviour& native = Make(Game::WarManager::StaticClass(), false, "Wars");
        wars = static_cast<Game::WarManager*>(native.GetInstance());
        native.GetGameObject().Activate();
        wars->BindWorld(registry, relations, clock);
        // The hosts hold the unit totals that the ChangeItemCount actions change and the tests
        // read back.
        for (Nation* nation : registry->GetNations())
            nation->SetModuleHost(Game::NationModuleHost::New(nation, database, nullptr));
        table = static_cast<Game::NationStageTable*>(
            MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
        // This single record is entry 0 of the table, the one the judgement test fills with its
        // steps.
        table->stages->Add(Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent));
        // The places are positional. The fourth is the player nation, empty here; tests about the
        // player install the world again with N(1) in that place.
        Game::SetSessionlessModuleWorld({table, nullptr, registry, nullptr, nullptr, relations, blocs, wars});
    }

    void TearDown() override
    {
        // Cleared before the base teardown, so that no module reached while the world comes down
        // can still find these managers.
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    // A bloc led by the first nation with the others as members.
    Game::Bloc* MakeBloc(std::initializer_list<int32_t> members)
    {
        Game::Bloc* bloc = Game::Bloc::New(blocs);
        // The list must not be empty, because its first entry is read without a check. The leader
        // is assigned before the members are added, and the loop starts at the second entry so
        // that the leader is not added twice.
        bloc->AssignLeader(N(*members.begin()));
        for (auto it = members.begin() + 1; it != members.end(); ++it)
            bloc->AddMember(N(*it), true);
        return bloc;
    }

    Game::ProvinceGrowthModule* Growth(int32_t nation) const
    {
        return Game::ProvinceGrowthModule::Of(N(nation)->GetKind3Module());
    }

    Game::BlocManager* blocs = nullptr;
    Game::WarManager* wars = nullptr;
    Game::NationStageTable* table = nullptr;
};

// Checks the bonus in three places: as SetBlocFactor stores it, as RecomputeRate carries it into
// the rate and its line, and as ComputeBlocBonus answers it directly.
TEST_F(DiplomacyModuleTest, ABlocLeaderDrawsGrowthFromItsMembersWeightedByItsOwnValue)
{
    MakeBloc({0, 1, 2, 3});
    ASSERT_NE(nullptr, Growth(0));
    Growth(0)->Value = 10;
    Growth(1)->Value = 20;
    Growth(1)->rateModifierA = 0.5f;
    Growth(2)->Value = 0; // weighs nothing
    Growth(2)->rateModifierA = 3.0f;
    Growth(3)->Value = 10;
    Growth(3)->rateModifierA = -0.25f; // shrinking weighs as much as growing
    Growth(0)->SetBlocFactor(2.0f);
    // Each member adds its value divided by the leader's, times the size of its modifier, times
    // the factor. Nation 1 gives 20 / 10 x 0.5 x 2 = 2, nation 3 gives 10 / 10 x 0.25 x 2 = 0.5,
    // and nation 2 gives 0 despite its large modifier, so the sum is 2.5.
    EXPECT_FLOAT_EQ(20.0f / 10.0f * 0.5f * 2.0f + 0.25f * 2.0f, Growth(0)->blocBonus);
    Growth(0)->RecomputeRate();
    EXPECT_FLOAT_EQ(2.5f, Growth(0)->rate);
    EXPECT_FLOAT_EQ(2.5f, (*Growth(0)->stats)[1]->value) << "the bloc line";

    Growth(1)->SetBlocFactor(2.0f);
    EXPECT_EQ(0.0f, Growth(1)->blocBonus) << "a member that does not lead draws nothing";
    // The bonus is planted by hand to show that RecomputeRate checks leadership itself. Otherwise
    // a bonus left from an earlier leadership would go on feeding the rate of a plain member.
    Growth(1)->blocBonus = 4.0f;
    Growth(1)->RecomputeRate();
    EXPECT_FLOAT_EQ(0.0f, Growth(1)->rate) << "nor counts a bonus it holds";
    // The leader's value is the divisor of each member's weight, so 0 has to be answered apart,
    // without dividing.
    Growth(0)->Value = 0;
    EXPECT_EQ(0.0f, Growth(0)->ComputeBlocBonus(2.0f)) << "a leader of no value has nothing to weigh by";
}

TEST_F(DiplomacyModuleTest, ALeaderCollectsTheRoundedUpTributeOfItsMembersProvinces)
{
    MakeBloc({0, 1, 2});
    // With the progress factor at 1 the expected tributes can be worked out straight from the
    // economic values set below.
    registry->SetProgressFactor(1.0f);
    for (Game::Province* province : N(1)->GetProvinces())
        province->SetEconomicValue(25.0f);
    for (Game::Province* province : N(2)->GetProvinces())
        province->SetEconomicValue(0.0f);
    Game::ScoreModule* leader = Game::ScoreModule::Of(N(0)->GetKind1Module());
    ASSERT_NE(nullptr, leader);
    // The expected 3 counts one province of value 25. With a second province the loop above would
    // have given the nation twice that value, and the numbers below would no longer hold.
    ASSERT_EQ(1u, N(1)->GetProvinces().size());
    leader->SetRate(0.1f);
    EXPECT_EQ(3.0f, leader->collected) << "25 x 0.1 rounds up to 3; a member without value adds nothing";
    EXPECT_EQ(3.0f, leader->GetIncome());
    // The negative rate makes 25 x -0.1 = -2.5, which is below 1 however it is rounded. The leader
    // must then hold 0, not a negative income that would pay its members.
    leader->SetRate(-0.1f);
    EXPECT_EQ(0.0f, leader->collected) << "a tribute below 1 is not taken";
    Game::ScoreModule* member = Game::ScoreModule::Of(N(1)->GetKind1Module());
    member->SetRate(0.5f);
    EXPECT_EQ(0.0f, member->collected) << "only the leader collects";

    // A change of membership collects again.
    leader->SetRate(0.1f);
    // The new member gets its value of 41 only after it has joined, so the join itself cannot have
    // counted it. The later departure of nation 2, which pays nothing, has to leave the leader
    // with an up-to-date sum.
    ASSERT_TRUE(blocs->JoinBloc(N(3), N(0)->GetBloc()));
    for (Game::Province* province : N(3)->GetProvinces())
        province->SetEconomicValue(41.0f);
    ASSERT_TRUE(blocs->LeaveBloc(N(2), N(0)->GetBloc(), true));
    // Rounding is done before the tributes are added: 2.5 becomes 3 and 4.1 becomes 5, together 8.
    // Rounding the sum of 6.6 once would give 7.
    EXPECT_EQ(3.0f + 5.0f, leader->collected);
    ASSERT_TRUE(blocs->LeaveBloc(N(1), N(0)->GetBloc(), true));
    // Without nation 1 its 3 is gone and the 5 of nation 3 remains, so a departure takes away
    // exactly the share of the one who left.
    EXPECT_EQ(5.0f, leader->collected);
}

TEST_F(DiplomacyModuleTest, ALeaderWhoseLastMemberLeavesKeepsNoShareOfTheBlocThatEnded)
{
    MakeBloc({0, 1});
    Game::EconomyModule* leader = Game::EconomyModule::Of(N(0)->GetStateSet()->GetEconomyModule());
    Game::EconomyModule* member = Game::EconomyModule::Of(N(1)->GetStateSet()->GetEconomyModule());
    ASSERT_NE(nullptr, leader);
    ASSERT_NE(nullptr, member);
    leader->Value = 100;
    member->Value = 100;
    member->growthModifier = 1.0f;
    leader->SetBlocShareFactor(1.0f);
    // The share has to be above 0 first. Otherwise the 0 expected at the end would also pass if
    // the share had never been worked out.
    ASSERT_GT(leader->GetBlocShare(), 0.0f);
    // The departure leaves the leader alone, which ends the bloc. The leader then has no bloc to
    // compute from, so its old share must be dropped as part of the ending; if it were kept, the
    // leader would go on earning from a bloc that no longer exists.
    ASSERT_TRUE(blocs->LeaveBloc(N(1), N(0)->GetBloc(), true));
    ASSERT_EQ(nullptr, N(0)->GetBloc()) << "a bloc of one ends";
    EXPECT_EQ(0.0f, leader->GetBlocShare());
}

TEST_F(DiplomacyModuleTest, OnlyAWarWhoseFrontTheNationIsLosingCostsGrowth)
{
    Game::War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_NE(nullptr, war);
    // The war has no front yet at this point, so being at war alone must not cost growth.
    Growth(0)->RecomputeRate();
    EXPECT_EQ(0.0f, Growth(0)->rate) << "no front";
    Game::WarFront* front = war->CreateLink(0);
    front->SetBalance(0);
    Growth(0)->RecomputeRate();
    EXPECT_EQ(0.0f, Growth(0)->rate) << "an even balance";
    // Both signs are tried because the sign of a balance means winning for one side and losing for
    // the other. Each nation therefore has to lose once, and the winner's rate must return to 0
    // after it was penalised in the round before.
    for (const int32_t balance : {-30, 30})
    {
        front->SetBalance(balance);
        // GetBalanceFor turns the balance to the view of nation 0's side, where a negative number
        // means losing. The loser is thus taken from the front and not assumed from the order in
        // which the war was started.
        const int32_t loser = front->GetBalanceFor(front->GetSideOf(N(0))) < 0 ? 0 : 2;
        // The two sides are nations 0 and 2, so 2 minus the one gives the other.
        const int32_t winner = 2 - loser;
        Growth(loser)->RecomputeRate();
        Growth(winner)->RecomputeRate();
        EXPECT_FLOAT_EQ(wars->losingWarPenalty, Growth(loser)->rate) << balance;
        EXPECT_FLOAT_EQ(wars->losingWarPenalty, (*Growth(loser)->stats)[3]->value) << "the war line";
        EXPECT_EQ(0.0f, Growth(winner)->rate) << balance;
    }
}

TEST_F(DiplomacyModuleTest, TheDecayNumbersAreTheWarManagers)
{
    wars->peaceRate = 2.0f;
    wars->warmongerDecay = 4;
    Game::PeaceDecayModule* peace = Game::PeaceDecayModule::Of(N(0)->GetKind5Module());
    Game::WarmongerModule* warmonger = Game::WarmongerModule::Of(N(0)->GetKind4Module());
    ASSERT_NE(nullptr, peace);
    ASSERT_NE(nullptr, warmonger);
    peace->bonus1 = 0.5f;
    // The module adds its own bonus to the manager's rate: 2.0 + 0.5 = 2.5. The warmonger's decay
    // below follows the same pattern with whole numbers, 4 + 1 = 5.
    EXPECT_FLOAT_EQ(2.5f, peace->GetDecrement());
    warmonger->modifier1 = 1;
    EXPECT_EQ(5, warmonger->GetDecay());
}

TEST_F(DiplomacyModuleTest, AnEventsWarDeclarationFindsItsTargetAndOpensTheFrontByWhoIsThePlayer)
{
    Game::WarmongerModule* attacker = Game::WarmongerModule::Of(N(0)->GetKind4Module());
    // Neither text names a nation, so there is no target and the answer is false. An empty second
    // name counts as no name.
    EXPECT_FALSE(attacker->DeclareWarOnNamed(Text("nobody"), Text("")));
    EXPECT_FALSE(attacker->DeclareWarOnNamed(Text("n0"), nullptr)) << "itself, and no second name";
    // The spaces around the first name are ignored, so it is still recognised as the declaring
    // nation. A nation cannot be its own target, and the second name is tried in its place.
    ASSERT_TRUE(attacker->DeclareWarOnNamed(Text(" n0 "), Text("n2"))) << "itself: the second name";
    ASSERT_EQ(1u, N(0)->GetWars().size());
    Game::War* war = N(0)->GetWars()[0];
    EXPECT_TRUE(war->Involves(N(2)));
    ASSERT_NE(nullptr, war->GetLink());
    // No player is set at this point, so nobody would start the front by hand; it has to have
    // moved past the Created state by the time the declaration returns.
    EXPECT_NE(Game::FrontState::Created, war->GetLink()->GetState()) << "computer-led sides: started";

    N(4)->SetIsPlayer(true);
    ASSERT_TRUE(Game::WarmongerModule::Of(N(4)->GetKind4Module())->DeclareWarOnNamed(Text("n1"), nullptr));
    Game::War* players = N(4)->GetWars()[0];
    ASSERT_NE(nullptr, players->GetLink());
    EXPECT_EQ(Game::FrontState::Created, players->GetLink()->GetState()) << "the player starts its own front";
    // The flag is taken back before nation 3 receives it, so the last part runs with a single
    // player, now on the defending side.
    N(4)->SetIsPlayer(false);
    N(3)->SetIsPlayer(true);
    Game::WarmongerModule* onPlayer = Game::WarmongerModule::Of(N(2)->GetKind4Module());
    ASSERT_TRUE(onPlayer->DeclareWarOnNamed(Text("n3"), nullptr));
    // The newest war stands last in the nation's list, so this is the one just declared.
    Game::War* onPlayers = N(3)->GetWars().back();
    // The war manager opens a defending player's front itself; the declaration starts nothing more.
    ASSERT_NE(nullptr, onPlayers->GetLink());
    EXPECT_EQ(Game::FrontState::Created, onPlayers->GetLink()->GetState());
}

TEST_F(DiplomacyModuleTest, TheJudgeWeighsWarmongerPointsByTheStepsOfItsStageRecord)
{
    Game::NationStage* stage = (*table->stages)[0];
    stage->judgementSteps = scriptrt::List<Game::JudgementStep*>::New();
    // A step counts only when the points are strictly above its limit: 10 points answer 0, 15
    // answer -1. At 25 both limits are passed and the answer is -3, the value of the higher step
    // alone, not the sum of -4.
    stage->judgementSteps->Add(Game::JudgementStep::New(10.0f, -1.0f));
    stage->judgementSteps->Add(Game::JudgementStep::New(20.0f, -3.0f));
    Game::WarmongerModule* warmonger = Game::WarmongerModule::Of(N(0)->GetKind4Module());
    struct Case
    {
        bool judges;
        int32_t points;
        float value;
    };
    for (const Case& c : {Case{true, 5, 0.0f}, Case{true, 10, 0.0f}, Case{true, 15, -1.0f}, Case{true, 25, -3.0f},
                          Case{false, 25, 0.0f}})
    {
        // The last case keeps 25 points but turns judgement off, so the same steps must answer 0.
        // Without a judging nation the answer is 0 as well, as the check after the loop shows.
        stage->judgementEnabled = c.judges;
        warmonger->Value = c.points;
        EXPECT_EQ(c.value, warmonger->GetWarmongerRelationValue(N(1))) << c.points << (c.judges ? "" : " unjudged");
    }
    EXPECT_EQ(0.0f, warmonger->GetWarmongerRelationValue(nullptr));
}

TEST_F(DiplomacyModuleTest, TheRelationStandingsBonusesAndActionsReachThePairRecords)
{
    Game::RelationStandingModule* standing = Game::RelationStandingModule::Of(N(0)->GetKind19Module());
    ASSERT_NE(nullptr, standing);
    // The relation is read first because the world may start the pair at any level. The bonus then
    // has to raise it by 7, cut off at 100 where the sum would go beyond.
    const float before = relations->GetRelation(N(0), N(1));
    standing->relationBonus = 7.0f;
    EXPECT_FLOAT_EQ(std::min(100.0f, before + 7.0f), relations->GetRelation(N(0), N(1)));
    EXPECT_FLOAT_EQ(relations->GetRelation(N(0), N(1)), standing->GetRelationWith(Text("n1")));
    standing->sharedTerm = 2.0f;
    Game::RelationStandingModule::Of(N(1)->GetKind19Module())->sharedTerm = 3.0f;
    // The pair's module bonus is a stored factor, so it is computed again after both shared terms
    // are set. It is the sum of the two sides, 2 + 3 = 5, which shows that the other nation's
    // module is read too.
    relations->ForEachPairOf(N(0), &Game::NationRelations::ComputeModuleBonus);
    EXPECT_FLOAT_EQ(5.0f, Factor(0, 1, RelationFactor::ModuleBonus));

    // The leading space is ignored when the nation is looked up. The change lands in the pair's
    // accumulated factor, while a name of no nation answers false.
    EXPECT_TRUE(standing->ChangeRelationWith(Text(" n1"), 4.0f));
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 1, RelationFactor::Accumulated));
    EXPECT_FALSE(standing->ChangeRelationWith(Text("nobody"), 4.0f));

    // Before any bloc exists the bloc actions have nothing to act on and answer false, both for
    // the nation's own bloc and for the bloc of a named nation.
    EXPECT_FALSE(standing->ChangeOwnBlocRelations(6.0f)) << "no bloc";
    EXPECT_FALSE(Game::RelationStandingModule::ChangeBlocRelationsOf(Text("n1"), 6.0f));
    EXPECT_TRUE(standing->IsInOwnBloc(Text("n1"), true)) << "no bloc: the negate flag";
    MakeBloc({0, 1, 2});
    EXPECT_TRUE(standing->IsInOwnBloc(Text("n2"), false));
    EXPECT_FALSE(standing->IsInOwnBloc(Text("n2"), true));
    EXPECT_FALSE(standing->IsInOwnBloc(Text("n3"), false));
    // Read after the bloc is formed, since forming it may already have changed the factor; the
    // checks below then measure only what the actions add.
    const float lasting = Factor(1, 2, RelationFactor::LastingBlocEffect);
    EXPECT_TRUE(standing->ChangeOwnBlocRelations(6.0f));
    // Nation 0 performs the action, yet the pair of nations 1 and 2 changes, so the action reaches
    // pairs inside the bloc that do not include the actor. The next call adds 1 more to the same
    // factor, which makes 7 in total.
    EXPECT_FLOAT_EQ(lasting + 6.0f, Factor(1, 2, RelationFactor::LastingBlocEffect));
    EXPECT_TRUE(Game::RelationStandingModule::ChangeBlocRelationsOf(Text("n2"), 1.0f));
    EXPECT_FLOAT_EQ(lasting + 7.0f, Factor(1, 2, RelationFactor::LastingBlocEffect));
    const float effect = Factor(0, 2, RelationFactor::BlocEffect);
    EXPECT_TRUE(Game::RelationStandingModule::ChangeBlocSecondTermOf(Text("n1"), 2.0f));
    // The second term goes into a different factor, BlocEffect, and is checked on a pair that does
    // not contain the named nation: naming n1 stands for its whole bloc.
    EXPECT_FLOAT_EQ(effect + 2.0f, Factor(0, 2, RelationFactor::BlocEffect));
    EXPECT_FALSE(Game::RelationStandingModule::ChangeBlocSecondTermOf(Text("n4"), 2.0f)) << "n4 holds no bloc";
}

// The third drift component above the relations' level threshold publishes the high-level amount, and
// its change reaches the high-level term of the nation's pairs at once.
// The relation standing shows the relation toward the nation the map camera focuses: the neutral base
// and the pair record's factors in their lines, answering the shared term. The owner itself focused, or
// no focus, answers 0 and leaves the lines; the rules read the stored value whatever is focused.
TEST_F(DiplomacyModuleTest, TheRelationStandingBreaksDownTheRelationTowardTheFocusedNation)
{
    Game::RelationStandingModule* standing = Game::RelationStandingModule::Of(N(0)->GetKind19Module());
    ASSERT_NE(standing, nullptr);
    ASSERT_EQ(19, standing->stats->Count());
    Game::NationRelationsPair* record = relations->FindPairRecord(N(0), N(1));
    ASSERT_NE(record, nullptr);
    // Each factor gets its own number, for example 2.0 for kind 3 and 10.0 for kind 19, so a line
    // that shows the wrong factor cannot pass. Multiples of a half are exact in a float, which is
    // why the lines can be compared for equality.
    const auto factor = [](int32_t kind) { return static_cast<float>(kind + 1) * 0.5f; };
    for (int32_t kind = 0; kind < Game::kRelationFactorCount; ++kind)
        record->SetFactor(static_cast<Game::RelationFactor>(kind), factor(kind));
    standing->SetValue(7.0f);
    const auto lines = [&]
    {
        std::vector<float> values;
        for (int32_t i = 0; i < standing->stats->Count(); ++i)
            values.push_back((*standing->stats)[i]->value);
        return values;
    };
    // The smallest factor is 0.5, so -1 is never a real result and marks a line that nothing has
    // written.
    for (int32_t i = 0; i < standing->stats->Count(); ++i)
        (*standing->stats)[i]->value = -1.0f;
    const std::vector<float> untouched = lines();

    auto* camera = static_cast<Game::MapCameraController*>(
        MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
    // The fixture's world has no camera, so it is installed again with one. The other managers
    // stay the same, which keeps the pair record filled above in use.
    Game::SessionlessModuleWorld world{table, nullptr, registry, nullptr, nullptr, relations, blocs, wars};
    world.mapCamera = camera;
    Game::SetSessionlessModuleWorld(world);
    EXPECT_EQ(0.0f, standing->GetValue()) << "nothing selected";
    camera->SelectProvinceView(N(0)->GetProvinceViews()[0]);
    EXPECT_EQ(0.0f, standing->GetValue()) << "the owner has no pair record with itself";
    // With nothing selected or the owner selected, the earlier lines must survive: answering 0
    // must not wipe what the lines show.
    EXPECT_EQ(untouched, lines());

    camera->SelectProvinceView(N(1)->GetProvinceViews()[0]);
    EXPECT_EQ(factor(19), standing->GetValue()) << "the shared term";
    EXPECT_EQ((std::vector<float>{50.0f, factor(3), factor(4), factor(5), factor(2), factor(6), factor(7), factor(1),
                                  factor(8), factor(9), factor(10), factor(11), factor(12), factor(13), factor(14),
                                  factor(15), factor(16), -1.0f, factor(19)}),
              lines());

    EXPECT_EQ(7.0f, standing->GetValueObject().floatValue) << "rules read the stored value";
    EXPECT_EQ(7.0f, standing->GetFieldValue(Text("Value")).floatValue);
    // The stored 7 becomes 8. Had the action started from what GetValue answers, the shared term
    // of 10, the result would be 11 and would depend on where the camera looks.
    standing->ApplyAction(Game::kModifierAdd, 1.0f);
    EXPECT_EQ(8.0f, standing->Value) << "an action adds to the stored value, not to the breakdown";
}

// The focused nation the modules and the map labels read: the owner of the camera's selected province,
// none without a camera, without a selection or once the camera is gone.
TEST_F(DiplomacyModuleTest, TheFocusedNationIsTheSelectedProvincesOwnerWhileTheCameraLives)
{
    Game::SessionlessModuleWorld world{table, nullptr, registry, nullptr, nullptr, relations, blocs, wars};
    Game::SetSessionlessModuleWorld(world);
    EXPECT_EQ(nullptr, Game::GetSessionFocusedNation()) << "no camera";
    auto* camera = static_cast<Game::MapCameraController*>(
        MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
    world.mapCamera = camera;
    // The local record has changed, so it is installed again to make the camera known to the
    // modules.
    Game::SetSessionlessModuleWorld(world);
    EXPECT_EQ(nullptr, Game::GetSessionFocusedNation()) << "nothing selected";
    camera->SelectProvinceView(N(1)->GetProvinceViews()[0]);
    EXPECT_EQ(N(1), Game::GetSessionFocusedNation());
    // The second selection checks that the owner is looked up on each question and not remembered
    // from the first one.
    camera->SelectProvinceView(N(0)->GetProvinceViews()[0]);
    EXPECT_EQ(N(0), Game::GetSessionFocusedNation()) << "follows the selection";
    // The world record still holds the pointer to the camera, so a plain null test would not
    // notice the loss. The lookup has to ask whether the object is still alive before it reads the
    // selection.
    VantoEngine::Object::DestroyImmediate(camera->get_gameObject());
    EXPECT_EQ(nullptr, Game::GetSessionFocusedNation()) << "a destroyed camera";
}

TEST_F(DiplomacyModuleTest, TheThirdComponentAboveTheLevelThresholdRaisesTheHighLevelTerm)
{
    relations->levelThreshold = 15;
    relations->highLevelAmount = 0.25f;
    Game::DriftComponentC* component = Game::DriftComponentC::Of(N(0)->GetKind15Module());
    ASSERT_NE(nullptr, component);
    struct Case
    {
        int32_t value;
        float term;
    };
    // The values go above and below the threshold in turn, so each step has to change the term and
    // a term left from the step before would fail. The limit itself does not count: 16 answers
    // 0.25 but 15 answers 0.
    for (const Case& c : {Case{16, 0.25f}, Case{15, 0.0f}, Case{20, 0.25f}, Case{0, 0.0f}})
    {
        // Setting the value is the only call made here. The published amount and the pair's factor
        // must both follow from it, with no separate recompute of the relations.
        component->SetValue(c.value);
        EXPECT_EQ(c.term, component->thirdPublished) << c.value;
        EXPECT_EQ(c.term, Factor(0, 1, RelationFactor::HighLevel)) << c.value;
    }
}

TEST_F(DiplomacyModuleTest, ANewProvinceAggregateStartsItsTotalsFromTheRelationsSettings)
{
    relations->provinceTotalAStart = 3.0f;
    relations->provinceTotalBStart = -2.0f;
    // The start values are set before this call because a new aggregate takes its totals from the
    // relations settings. The two values differ in size and sign, so a swap of the totals would
    // show.
    Game::ProvinceAggregateModule* aggregate = Game::ProvinceAggregateModule::New(20, N(0));
    EXPECT_EQ(3.0f, aggregate->totalA);
    EXPECT_EQ(-2.0f, aggregate->totalB);
}

// Scenario conditions reach the relation standing's and the drift total's questions by name.
TEST_F(DiplomacyModuleTest, ScenarioConditionsAskTheRelationAndTotalQuestionsByName)
{
    auto condition =
        [](int32_t kind, const char* name, const char* nation, int32_t comparison, float threshold, bool flag)
    {
        Game::ModuleCondition* made = Game::ModuleCondition::New();
        made->moduleKind = kind;
        made->memberName = Text(name);
        made->argument = nation != nullptr ? Text(nation) : nullptr;
        made->comparison = comparison;
        made->threshold = threshold;
        made->booleanValue = flag;
        return made;
    };
    constexpr int32_t kGreaterOrEqual = 3;
    constexpr int32_t kLess = 4;
    // The bound is taken from the live relation, so the first check sits exactly on the limit and
    // passes through the equal part of the comparison, and the second, 1 higher, must fail.
    const float relation = relations->GetRelation(N(0), N(1));
    EXPECT_TRUE(condition(19, "GetRelationWith", "n1", kGreaterOrEqual, relation, false)->Evaluate(N(0)));
    EXPECT_FALSE(condition(19, "GetRelationWith", "n1", kGreaterOrEqual, relation + 1.0f, false)->Evaluate(N(0)));
    // An unknown nation answers -100, which is below -99. A condition asking for a low relation
    // therefore holds for a name that does not exist, and the same goes for the player's relation
    // when there is no player.
    EXPECT_TRUE(condition(19, "GetRelationWith", "nobody", kLess, -99.0f, false)->Evaluate(N(0))) << "-100";
    EXPECT_TRUE(condition(19, "GetRelationWithPlayer", nullptr, kLess, -99.0f, false)->Evaluate(N(0)))
        << "no player nation";
    // Here the flag is the answer the condition expects. An unknown nation has no state flag, so
    // expecting false holds and expecting true does not.
    EXPECT_TRUE(condition(19, "HasStateFlagFor", "nobody", 0, 0.0f, false)->Evaluate(N(0)));
    EXPECT_FALSE(condition(19, "HasStateFlagFor", "nobody", 0, 0.0f, true)->Evaluate(N(0)));
    Game::KindTwentyOneModule* flags = Game::KindTwentyOneModule::Of(N(0)->GetStateSet()->GetKind21Module());
    ASSERT_NE(nullptr, flags);
    EXPECT_FALSE(condition(19, "HasStateFlagFor", "n1", 0, 0.0f, true)->Evaluate(N(0))) << "clear until set";
    flags->SetFlagFor(N(1), true);
    // The owner's own flag is really set here, so the false answer for n0 further down comes from
    // the question itself and not from an empty record.
    flags->SetFlagFor(N(0), true);
    EXPECT_TRUE(condition(19, "HasStateFlagFor", "n1", 0, 0.0f, true)->Evaluate(N(0)));
    EXPECT_FALSE(condition(19, "HasStateFlagFor", "n0", 0, 0.0f, true)->Evaluate(N(0))) << "never the owner";
    flags->SetFlagFor(N(1), false);
    EXPECT_TRUE(condition(19, "HasStateFlagFor", "n1", 0, 0.0f, false)->Evaluate(N(0)));
    MakeBloc({0, 1});
    EXPECT_TRUE(condition(19, "IsInOwnBloc", "n1", 0, 0.0f, false)->Evaluate(N(0)));
    // For this question the flag reverses the result instead of naming the expected answer: n1 is
    // in the bloc, so the reversed question fails.
    EXPECT_FALSE(condition(19, "IsInOwnBloc", "n1", 0, 0.0f, true)->Evaluate(N(0))) << "negated";

    Game::DriftTotalModule* total = Game::DriftTotalModule::Of(N(2)->GetKind16Module());
    ASSERT_NE(nullptr, total);
    total->Value = 30;
    // The total equals the threshold, which is where the flag matters: when it is clear an equal
    // total is enough, and when it is set the total has to be strictly above. An unknown nation
    // fails even against a threshold of 0.
    EXPECT_TRUE(condition(16, "MeetsThreshold", "n2", 0, 30.0f, false)->Evaluate(N(0)));
    EXPECT_FALSE(condition(16, "MeetsThreshold", "n2", 0, 30.0f, true)->Evaluate(N(0))) << "strictly above";
    EXPECT_FALSE(condition(16, "MeetsThreshold", "nobody", 0, 0.0f, false)->Evaluate(N(0)));
}

// An action definition reaches the relation and drift actions by their names: a float or whole-number
// parameter for a named nation, or a plain amount.
TEST_F(DiplomacyModuleTest, ScenarioActionsPerformTheRelationAndDriftActionsByName)
{
    constexpr int32_t kAdd = 0;
    Game::NationModule* standing = N(0)->GetKind19Module();
    // Reading an action's member performs nothing. It answers a parameter object whose form tells
    // the caller what kind of parameter to build when writing the member.
    const Game::MemberValue shared = standing->GetMemberTable().Find(Text("ChangeRelationWith"))->get(*standing);
    EXPECT_EQ(Game::ActionParameter::Shared(Game::ActionParameter::Form::Float), shared.object)
        << "reading the action answers its form's shared parameter";
    standing->ApplyModifier(kAdd, Text("ChangeRelationWith"), Text(" n1"), nullptr, 4.0f);
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 1, RelationFactor::Accumulated));
    // Without a name there is no target, so the factor keeps the 4 of the call before and does not
    // rise to 8.
    standing->ApplyModifier(kAdd, Text("ChangeRelationWith"), nullptr, nullptr, 4.0f);
    EXPECT_FLOAT_EQ(4.0f, Factor(0, 1, RelationFactor::Accumulated)) << "no nation named: nothing";
    standing->ApplyModifier(kAdd, Text("AddRelationBonus"), Text("n2"), nullptr, 3.0f);
    // The bonus is written to the named nation's module, not to the module of nation 0 that took
    // the action.
    EXPECT_FLOAT_EQ(3.0f, Game::RelationStandingModule::Of(N(2)->GetKind19Module())->relationBonus);
    // The player's place was empty until now. The action below takes no name and finds its target
    // through this entry.
    Game::SetSessionlessModuleWorld({table, nullptr, registry, N(1), nullptr, relations, blocs, wars});
    standing->ApplyModifier(kAdd, Text("AddPlayerSharedTerm"), nullptr, nullptr, 2.5f);
    standing->ApplyModifier(kAdd, Text("AddPlayerSharedTerm"), nullptr, nullptr, 2.5f);
    EXPECT_FLOAT_EQ(5.0f, Game::RelationStandingModule::Of(N(1)->GetKind19Module())->sharedTerm)
        << "each application adds its amount";
    MakeBloc({0, 1, 2});
    const float lasting = Factor(1, 2, RelationFactor::LastingBlocEffect);
    standing->ApplyModifier(kAdd, Text("ChangeOwnBlocRelations"), nullptr, nullptr, 6.0f);
    EXPECT_FLOAT_EQ(lasting + 6.0f, Factor(1, 2, RelationFactor::LastingBlocEffect));

    Game::DriftComponentC* mine = Game::DriftComponentC::Of(N(0)->GetKind15Module());
    Game::DriftComponentC* theirs = Game::DriftComponentC::Of(N(3)->GetKind15Module());
    mine->SetValue(10);
    theirs->SetValue(2);
    // The integer modules take every action on their value; their named actions are reached through
    // the member lookup, with a parameter of the form the member answers.
    auto perform = [](Game::NationModule* module, const char* action, const char* nation, float amount)
    {
        const Game::ModuleMember* member = module->GetMemberTable().Find(Text(action));
        ASSERT_NE(nullptr, member) << action;
        const auto* form = Game::ActionParameter::Of(member->get(*module).object);
        ASSERT_NE(nullptr, form) << action;
        member->set(*module,
                    Game::MemberValue::Object(Game::ActionParameter::New(form->form, Text(nation), amount, nullptr)));
    };
    perform(mine, "PullToward", "n3", -3.7f);
    // The sign and the fraction are both dropped: -3.7 becomes 3, and 2 + 3 = 5 moves the other
    // component toward the 10 of the acting one.
    EXPECT_EQ(5, theirs->Value) << "the whole part of the amount, its magnitude";
    perform(mine, "AddToBonusCount", "n3", 2.0f);
    EXPECT_EQ(2, theirs->bonusCount);
    // Nothing is checked after this call. It covers a pull that finds no target nation, which has
    // to return without touching a missing module.
    perform(Game::DriftComponentA::Of(N(0)->GetKind13Module()), "PullToward", "nobody", 3.0f);
}

// Action definitions reach the named actions of the integer modules too: the action's text is the key
// text, a text extra value the second text.
TEST_F(DiplomacyModuleTest, ActionDefinitionsReachTheNamedActionsWithAKeyTextAndASecondText)
{
    // Takes the path a scenario action takes: the definition is filled, CreateActionShort prepares
    // it for the actor, and Apply then runs it with the key text. The order matters, since Apply
    // works on what was prepared.
    auto apply = [](Nation* actor, int32_t kind, const char* key, const char* target, const char* second, float amount)
    {
        Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
        definition->kind = kind;
        definition->key = Text(key);
        definition->extra = second != nullptr ? Text(second) : nullptr;
        definition->amount = amount;
        definition->CreateActionShort(actor, nullptr, nullptr, nullptr);
        definition->Apply(actor, nullptr, target != nullptr ? Text(target) : nullptr, true);
    };
    Game::DriftComponentA* mine = Game::DriftComponentA::Of(N(0)->GetKind13Module());
    Game::DriftComponentA* theirs = Game::DriftComponentA::Of(N(3)->GetKind13Module());
    mine->SetValue(12);
    theirs->SetValue(4);
    apply(N(0), 13, "PullToward", "n3", nullptr, 5.0f);
    // The pull adds 5 to the target's 4. The actor's own 12 is unchanged, so the amount was not
    // also taken as a change of value.
    EXPECT_EQ(theirs->Value, 9) << "the action, not the actor's value";
    EXPECT_EQ(mine->Value, 12);
    apply(N(0), 13, "Value", nullptr, nullptr, 1.0f);
    EXPECT_EQ(mine->Value, 13) << "any other name still changes the value";

    Game::UnitType* infantry = (*database->unitTypes)[0];
    Game::NationModuleHost* host = N(0)->GetModuleHost();
    // The starting total is kept because the nation may already own such units; the checks below
    // count only the difference.
    const int32_t before = host->GetTotal(infantry);
    const std::string type = scriptrt::StringToUTF8(infantry->key);
    // When both texts are given the second one decides, so the word in the first place is not
    // looked up as a unit type. After this step the total is 3 higher, and the next step takes 1
    // away.
    apply(N(0), 15, "ChangeItemCount", "ignored", type.c_str(), 3.0f);
    EXPECT_EQ(host->GetTotal(infantry), before + 3) << "the second text names the unit type";
    apply(N(0), 15, "ChangeItemCount", type.c_str(), nullptr, -1.0f);
    EXPECT_EQ(host->GetTotal(infantry), before + 2) << "without a second text the key text serves";
    // A second text that names no unit type must not fall back to the key text or to another type:
    // the total stays 2 above the start.
    apply(N(0), 15, "ChangeItemCount", "ignored", "no such type", 3.0f);
    EXPECT_EQ(host->GetTotal(infantry), before + 2);

    apply(N(1), 4, "DeclareWarOnNamed", "nobody", "n2", 0.0f);
    ASSERT_EQ(N(1)->GetWars().size(), 1u) << "the second name when the first names no nation";
    EXPECT_TRUE(N(1)->GetWars()[0]->Involves(N(2)));

    relations->provinceTotalAStart = 0.0f;
    Game::ProvinceAggregateModule* aggregate = Game::ProvinceAggregateModule::Of(N(4)->GetKind20Module());
    ASSERT_NE(aggregate, nullptr);
    const float value = aggregate->GetValue();
    // Nation 0 acts, but the change goes to the module of nation 4, whose name is found despite
    // the spaces around it. The unknown name afterwards leaves the value where it was.
    apply(N(0), 20, "ApplyToNamedNation", " n4 ", nullptr, 2.5f);
    EXPECT_FLOAT_EQ(aggregate->GetValue(), value + 2.5f);
    apply(N(0), 20, "ApplyToNamedNation", "nobody", nullptr, 2.5f);
    EXPECT_FLOAT_EQ(aggregate->GetValue(), value + 2.5f);
}

// The kind-20 module's totals are the penalties of provinces outside the nation's culture and
// civilisation (provinces read them with a session), and the sum of its running actions joins every
// province's stability target.
TEST_F(DiplomacyModuleTest, TheProvinceAggregatesTotalsAndActionSumReachItsProvinces)
{
    Game::ProvinceAggregateModule* aggregate = Game::ProvinceAggregateModule::Of(N(2)->GetKind20Module());
    ASSERT_NE(aggregate, nullptr);
    ASSERT_FALSE(N(2)->GetProvinces().empty());
    Game::Province* province = N(2)->GetProvinces()[0];
    aggregate->totalA = 0.25f;
    aggregate->totalB = 0.125f;
    EXPECT_FLOAT_EQ(aggregate->GetCulturePenalty(), 0.25f);
    EXPECT_FLOAT_EQ(aggregate->GetCivilisationPenalty(), 0.125f);

    // The target is taken before the action starts, so the later check isolates what the action
    // adds to it.
    const float target = province->GetStabilityTarget();
    Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
    definition->kind = Game::ProvinceAggregateModule::kKind;
    definition->key = Text("Value");
    definition->amount = 0.25f;
    // With this tracking the action runs for a time and is taken back at its end, which lets the
    // test see the sum both while it runs and after End.
    definition->tracking = Game::NationActionDefinition::kTrackingReversed;
    definition->duration = 10;
    definition->CreateActionShort(N(2), nullptr, nullptr, nullptr);
    definition->Apply(N(2), nullptr, nullptr, true);
    EXPECT_FLOAT_EQ(aggregate->GetStabilityTerm(), 0.25f) << "starting the action refreshes the module";
    // The target is bounded to the range from -1 to 1, so the expected sum is clamped in the same
    // way; a province near the top would gain less than 0.25.
    EXPECT_FLOAT_EQ(province->GetStabilityTarget(), std::clamp(target + 0.25f, -1.0f, 1.0f));
    definition->End(N(2), nullptr);
    EXPECT_FLOAT_EQ(aggregate->GetStabilityTerm(), 0.0f) << "ending the action refreshes the module";

    // A missing record answers true, whatever the province.
    EXPECT_TRUE(Game::ProvinceAggregateModule::IsOtherAction(nullptr, province));
    definition->name = Text(Game::Keys::kProvinceActionName);
    // The record is created again after the name is set, so that the record read on the next line
    // belongs to the renamed definition. It is then tied to one province by hand: that province
    // answers true, while no province or a province of another nation answers false.
    definition->CreateActionShort(N(2), nullptr, nullptr, nullptr);
    Game::NationActionRecord* own = definition->record;
    own->province = province;
    EXPECT_TRUE(Game::ProvinceAggregateModule::IsOtherAction(own, province)) << "the named action of that province";
    EXPECT_FALSE(Game::ProvinceAggregateModule::IsOtherAction(own, nullptr));
    EXPECT_FALSE(Game::ProvinceAggregateModule::IsOtherAction(own, N(3)->GetProvinces()[0]));
}

// Whether a running action concerns a nation, by the action's name: its other nation for a relation
// action, the player's bloc membership for the bloc relation actions, always for any other action, and
// never for the player.
TEST_F(DiplomacyModuleTest, ARunningActionConcernsANationByItsKindAndThePlayersBloc)
{
    Game::SetSessionlessModuleWorld({table, nullptr, registry, N(1), nullptr, relations, blocs, wars});
    // Nations 0 and 1 share the only bloc and nation 1 is the player. A case about a bloc
    // therefore turns on whether the nation whose bloc is asked for is one of these two.
    MakeBloc({0, 1});
    struct Case
    {
        const char* name;
        const char* key;
        bool actsOnTarget;
        int32_t other; // -1: none
        const char* text;
        int32_t nation;
        bool expected;
    };
    // In the bloc rows the nation asked about, 3 or 4, is outside the bloc, so it is the player's
    // membership that counts and not its own. The two rows about the player show that this
    // exclusion comes first: the other nation of a relation action is normally concerned, yet not
    // when it is the player.
    const Case cases[] = {
        {"a relation with the other nation", "ChangeRelationWith", false, 2, "", 2, true},
        {"a relation with another nation", "ChangeRelationWith", false, 2, "", 3, false},
        {"the owner's bloc holds the player", "ChangeOwnBlocRelations", false, -1, "", 3, true},
        {"the owner's bloc, acting on the target", "ChangeOwnBlocRelations", true, -1, "", 3, false},
        {"the other nation's bloc holds the player", "ChangeBlocSecondTermOf", false, 0, "", 3, true},
        {"the other nation has no bloc", "ChangeBlocSecondTermOf", false, 3, "", 2, false},
        {"no other nation", "ChangeBlocSecondTermOf", false, -1, "", 2, false},
        {"the named nation's bloc holds the player", "ChangeBlocRelationsOf", false, -1, " n0 ", 4, true},
        {"an empty name", "ChangeBlocRelationsOf", false, -1, "", 4, false},
        {"a name of no nation", "ChangeBlocRelationsOf", false, -1, "nobody", 4, false},
        {"any other action", "AddRelationBonus", false, -1, "", 3, true},
        {"never the player", "AddRelationBonus", false, -1, "", 1, false},
        {"never the player, even as the other nation", "ChangeRelationWith", false, 1, "", 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
        definition->key = Text(c.key);
        definition->actsOnTarget = c.actsOnTarget;
        // The record is built by hand and never started, since the question reads only the record
        // and its definition. All rows use nation 0 as the owner, which puts the owner's bloc and
        // the player's bloc together.
        Game::NationActionRecord* record = Game::NationActionRecord::New(N(0)->GetKind19Module(), definition, N(0));
        record->otherNation = c.other >= 0 ? N(c.other) : nullptr;
        record->text = Text(c.text);
        EXPECT_EQ(Game::RelationStandingModule::ConcernsNation(record, N(c.nation)), c.expected);
    }
    EXPECT_FALSE(Game::RelationStandingModule::ConcernsNation(nullptr, N(2)));
}

// A temporary scenario action ends with its inverse amount on what it acted on: the nation its text
// named and the unit type its second text named.
TEST_F(DiplomacyModuleTest, EndingATemporaryScenarioActionUndoesItOnWhatItActedOn)
{
    Game::NationActionDefinition* relation = Game::NationActionDefinition::New();
    relation->kind = 19;
    relation->key = Text("ChangeRelationWith");
    relation->amount = 4.0f;
    relation->tracking = Game::NationActionDefinition::kTrackingReversed;
    // The name is given when the action is created, and Apply below receives none. The action has
    // to keep the name itself, because End gets no text either.
    relation->CreateActionShort(N(0), nullptr, Text("n1"), nullptr);
    relation->Apply(N(0), nullptr, nullptr, true);
    EXPECT_FLOAT_EQ(Factor(0, 1, RelationFactor::Accumulated), 4.0f);
    relation->End(N(0), nullptr);
    // The end applies -4 to the same pair, so the factor returns to the 0 it started from. If the
    // name were lost, the 4 would stay for good.
    EXPECT_FLOAT_EQ(Factor(0, 1, RelationFactor::Accumulated), 0.0f);

    Game::UnitType* infantry = (*database->unitTypes)[0];
    Game::NationModuleHost* host = N(0)->GetModuleHost();
    const int32_t before = host->GetTotal(infantry);
    Game::NationActionDefinition* units = Game::NationActionDefinition::New();
    units->kind = 15;
    units->key = Text("ChangeItemCount");
    // The unit type is given as the second text, while n0 at creation fills the first. Both have
    // to be kept until the end for the units to be taken from the right place.
    units->extra = infantry->key;
    units->amount = 5.0f;
    units->tracking = Game::NationActionDefinition::kTrackingReversed;
    units->CreateActionShort(N(0), nullptr, Text("n0"), nullptr);
    units->Apply(N(0), nullptr, nullptr, true);
    EXPECT_EQ(host->GetTotal(infantry), before + 5);
    units->End(N(0), nullptr);
    // The 5 added units are removed again, which brings the total back to its start and not to 0.
    EXPECT_EQ(host->GetTotal(infantry), before);
}
} // namespace diplomacymoduletests
