// The computer bloc rule in a generated new game of four nations (n1, the player's, leads the bloc
// "pact" with n0): a member leaves on poor relations with its leader, a leader never runs the leave
// check, bloc-less nations are ranked by relation, shared civilisation and distance, a copy behaves as
// its template, its civilisation bonus included, and the leader's care for its members goes on when an
// item it starts changes the bloc.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/RelationFactor.h"
#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace computerblocbehaviourtests
{
using Game::ComputerBlocBehaviour;
using Game::ComputerBlocCandidate;
using scriptrt::StringNew;

class ComputerBlocBehaviourTest : public gamesessiontests::SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        session = PlayNewGame(0);
        registry = session->GetWorldRegistry();
        blocs = session->GetBlocManager();
        relations = session->GetRelations();
        VantoEngine::Random::InitState(5);
    }

    Game::Nation* N(const char* key) const { return registry->FindNationByName(StringNew(key)); }

    ComputerBlocBehaviour* RuleFor(Game::Nation* nation)
    {
        auto* controller = static_cast<Game::NationController*>(
            MakeBehaviour(Game::NationController::StaticClass(), "Controller").GetInstance());
        controller->SetNation(nation);
        auto* rule = static_cast<ComputerBlocBehaviour*>(
            MakeBehaviour(ComputerBlocBehaviour::StaticClass(), "Bloc Rule").GetInstance());
        rule->Init(controller);
        return rule;
    }

    void SetRelation(Game::Nation* a, Game::Nation* b, float value)
    {
        Game::NationRelationsPair* pair = relations->FindPairRecord(a, b);
        ASSERT_NE(nullptr, pair);
        pair->AddToFactor(Game::RelationFactor::Accumulated, value - relations->GetRelation(a, b));
        ASSERT_FLOAT_EQ(value, relations->GetRelation(a, b));
    }

    Game::GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::BlocManager* blocs = nullptr;
    Game::NationRelations* relations = nullptr;
};

// Below the bloc's required relation with its leader, a member draws against the acceptance chance
// times the factor: with a certain chance it leaves, with none it stays; the leader never checks.
TEST_F(ComputerBlocBehaviourTest, AMemberLeavesItsBlocOnPoorRelationsWithItsLeader)
{
    Game::Bloc* pact = N("n0")->GetBloc();
    ASSERT_NE(nullptr, pact);
    ASSERT_TRUE(pact->IsLedBy(N("n1")));
    pact->SetRequiredRelation(60.0f);
    SetRelation(N("n0"), N("n1"), 30.0f);
    ComputerBlocBehaviour* member = RuleFor(N("n0"));
    blocs->acceptanceCurve = VantoEngine::AnimationCurve::Linear(-10.0f, 0.0f, 10.0f, 0.0f);
    member->CheckLeave(pact);
    EXPECT_EQ(pact, N("n0")->GetBloc()) << "no chance: it stays";
    SetRelation(N("n0"), N("n1"), 70.0f);
    blocs->acceptanceCurve = VantoEngine::AnimationCurve::Linear(-10.0f, 2.0f, 10.0f, 2.0f);
    member->CheckLeave(pact);
    EXPECT_EQ(pact, N("n0")->GetBloc()) << "relations at the requirement: no draw";
    RuleFor(N("n1"))->CheckLeave(pact);
    EXPECT_EQ(pact, N("n1")->GetBloc()) << "the leader";
    SetRelation(N("n0"), N("n1"), 30.0f);
    {
        LogCapture quiet;
        member->CheckLeave(pact);
    }
    EXPECT_EQ(nullptr, N("n0")->GetBloc()) << "a certain chance: it leaves";
    member->CheckLeave(nullptr);
}

// The bloc-less computer nations at or above the least relation, the most attracted first and no more
// than the limit; the player's nation and bloc members are never candidates.
TEST_F(ComputerBlocBehaviourTest, CandidatesAreTheMostAttractedBlocLessNations)
{
    {
        LogCapture quiet;
        blocs->LeaveBloc(N("n0"), N("n0")->GetBloc(), true);
    }
    ComputerBlocBehaviour* rule = RuleFor(N("n2"));
    rule->minCandidateRelation = 40.0f;
    rule->candidateDistanceCurve = VantoEngine::AnimationCurve::Linear(-1.0e6f, 0.0f, 1.0e6f, 0.0f);
    SetRelation(N("n2"), N("n0"), 50.0f);
    SetRelation(N("n2"), N("n3"), 80.0f);
    SetRelation(N("n2"), N("n1"), 100.0f);
    Game::GameList<ComputerBlocCandidate*> candidates = rule->BuildCandidates();
    ASSERT_EQ(2u, candidates.size());
    EXPECT_EQ(N("n3"), candidates[0]->nation);
    EXPECT_EQ(N("n0"), candidates[1]->nation);
    EXPECT_FLOAT_EQ(80.0f + (candidates[0]->sameCivilisation ? rule->sameCivilisationBonus : 0.0f),
                    candidates[0]->total);
    rule->maxCandidates = 1;
    EXPECT_EQ(1u, rule->BuildCandidates().size());
    rule->minCandidateRelation = 60.0f;
    rule->maxCandidates = 5;
    candidates = rule->BuildCandidates();
    ASSERT_EQ(1u, candidates.size()) << "below the least relation";
    EXPECT_EQ(N("n3"), candidates[0]->nation);
}

// Higher totals first; equal totals: the farther first; then the one sharing the civilisation.
TEST_F(ComputerBlocBehaviourTest, CandidatesSortByTotalThenDistanceThenCivilisation)
{
    const auto make = [](float total, float distance, bool same)
    {
        ComputerBlocCandidate* candidate = ComputerBlocCandidate::New(nullptr, 0.0f);
        candidate->total = total;
        candidate->distance = distance;
        candidate->sameCivilisation = same;
        return candidate;
    };
    const struct
    {
        ComputerBlocCandidate* first;
        ComputerBlocCandidate* second;
    } ordered[] = {
        {make(20.0f, 1.0f, false), make(10.0f, 9.0f, true)},
        {make(10.0f, 9.0f, false), make(10.0f, 1.0f, true)},
        {make(10.0f, 1.0f, true), make(10.0f, 1.0f, false)},
        {make(10.0f, 5.0f, false), make(10.0f, -1.0f, false)},
    };
    for (const auto& pair : ordered)
    {
        EXPECT_TRUE(ComputerBlocBehaviour::ComesBefore(pair.first, pair.second));
        EXPECT_FALSE(ComputerBlocBehaviour::ComesBefore(pair.second, pair.first));
    }
    ComputerBlocCandidate* same = make(10.0f, 1.0f, false);
    EXPECT_FALSE(ComputerBlocBehaviour::ComesBefore(same, same)) << "a strict order";
}

// A copy carries every setting of its template, its civilisation bonus among them, and draws its own
// periods within the template's bounds.
TEST_F(ComputerBlocBehaviourTest, ACopyBehavesAsItsTemplateItsCivilisationBonusIncluded)
{
    ComputerBlocBehaviour* rule = RuleFor(N("n2"));
    rule->sameCivilisationBonus = 3.5f;
    rule->randomBonusMax = 2.0f;
    rule->maxCandidates = 2;
    rule->inviteDays = 7;
    rule->inviteDaysRandom = 3;
    rule->leaveCheckDays = 30;
    rule->leaveCheckDaysRandom = 1;
    ComputerBlocBehaviour* copy = rule->CreateFor(rule->GetController());
    EXPECT_EQ(3.5f, copy->sameCivilisationBonus);
    EXPECT_EQ(2.0f, copy->randomBonusMax);
    EXPECT_EQ(2, copy->maxCandidates);
    EXPECT_EQ(rule->candidateDistanceCurve, copy->candidateDistanceCurve);
    EXPECT_EQ(N("n2"), copy->GetNation());
    EXPECT_GE(copy->GetInvitePeriod(), 7);
    EXPECT_LT(copy->GetInvitePeriod(), 10);
    EXPECT_EQ(30, copy->GetLeavePeriod());
}

// An item the leader starts may change the bloc: the care goes on over the members as they were, so
// the member after the one the first item took out of the bloc is still cared for.
TEST_F(ComputerBlocBehaviourTest, TheLeaderCaresForTheMembersAsTheyWereWhenAnItemTakesOneOutOfTheBloc)
{
    Game::Nation* leader = N("n1");
    Game::Bloc* pact = leader->GetBloc();
    ASSERT_NE(nullptr, pact);
    ASSERT_TRUE(blocs->JoinBloc(N("n2"), pact));
    ComputerBlocBehaviour* rule = RuleFor(leader);
    auto* registry =
        static_cast<Game::ItemRegistry*>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items").GetInstance());
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    entry->kind = rule->targetItemKind;
    entry->name = StringNew("aid");
    registry->actionEntries->Add(entry);
    registry->Initialize();
    session->SetItemRegistry(registry);
    auto* items = Game::NationItemModule::Of(leader->GetItemModule());
    ASSERT_NE(nullptr, items);
    struct Leaving
    {
        Game::BlocManager* blocs;
        Game::Bloc* bloc;
        Game::NationItemModule* items;
        Game::Nation* left = nullptr;
    } leaving{blocs, pact, items};
    items->orderEvent = [](Game::ItemRegistryEntry*, void* context)
    {
        auto* state = static_cast<Leaving*>(context);
        if (state->left == nullptr)
        {
            state->left = state->items->orders.back()->targetNation;
            state->blocs->LeaveBloc(state->left, state->bloc, true);
        }
    };
    items->handlerContext = &leaving;
    Game::GameList<Game::Nation*> cared;
    for (Game::Nation* member : pact->GetMembers())
        if (member != leader)
            cared.push_back(member);
    ASSERT_EQ(2u, cared.size());
    rule->CareForMembers(pact);
    items->orderEvent = nullptr;
    session->SetItemRegistry(nullptr);
    ASSERT_EQ(cared[0], leaving.left);
    EXPECT_FALSE(pact->HasMember(cared[0]));
    EXPECT_NE(nullptr, items->FindOrderByKindAndTarget(entry->GetKind(), cared[1]))
        << "the member after the one that left";
}

} // namespace computerblocbehaviourtests
