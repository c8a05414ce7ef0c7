// The attraction of nations toward the active bloc leaderships: the components of a score, the clamp
// at 0, the totals and the start that runs once.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/LeadershipValueComparer.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"

#include <string>
#include <utility>

namespace blocscoring
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::BlocLeadership;
using Game::Nation;

// n0 leads a bloc with n1, n2 leads one with n3, n4 stands alone. Economies 4000, 1000, 1000, 1000, 500.
class BlocScoringTest : public DiplomacyWorldTest
{
protected:
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(5);
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        Game::SetSessionlessModuleWorld({nullptr, cycle, registry, nullptr, nullptr, relations});
        blocs = MakeBlocManager();
        const int32_t economies[] = {4000, 1000, 1000, 1000, 500};
        for (int32_t i = 0; i < 5; ++i)
            Game::EconomyModule::Of(N(i)->GetStateSet()->GetEconomyModule())->Value = economies[i];
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        for (const auto& [leader, member] : {std::pair{0, 1}, std::pair{2, 3}})
        {
            Game::Bloc* bloc = Game::Bloc::New(blocs);
            bloc->AssignLeader(N(leader));
            bloc->AddMember(N(member), true);
            Leadership(N(leader))->BeginLeading(true);
        }
    }

    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    static BlocLeadership* Leadership(Nation* nation) { return BlocLeadership::OfNation(nation); }
    float Attraction(int32_t nation, int32_t leader) const
    {
        return Leadership(N(nation))->GetAttractionToward(Leadership(N(leader)));
    }

    Game::WorldCycleManager* cycle = nullptr;
    Game::BlocManager* blocs = nullptr;
    Game::BlocScoring* scoring = nullptr;
};

TEST_F(BlocScoringTest, TheAwakenedScoringIsTheInstanceUntilItIsDestroyed)
{
    EXPECT_EQ(scoring, Game::BlocScoring::GetInstance());
    VantoEngine::Object::DestroyImmediate(scoring->get_gameObject());
    EXPECT_EQ(nullptr, Game::BlocScoring::GetInstance());
}

TEST_F(BlocScoringTest, AScoringOutlivingItsClockIsDestroyedCleanly)
{
    scoring->AttachToClock(clock);
    VantoEngine::Object::DestroyImmediate(clock->get_gameObject());
    scoring->Tick();
    VantoEngine::Object::DestroyImmediate(scoring->get_gameObject());
    EXPECT_EQ(nullptr, Game::BlocScoring::GetInstance());
}

TEST_F(BlocScoringTest, ARecomputeScoresEveryNationTowardTheActiveLeadershipsOnly)
{
    scoring->Recompute();
    ASSERT_EQ(2u, scoring->GetLeaderships().size());
    EXPECT_EQ(Leadership(N(0)), scoring->GetLeaderships()[0]);
    EXPECT_EQ(Leadership(N(2)), scoring->GetLeaderships()[1]);
    // Self 1 + civilisation 1 + leading the bloc 1; empty curves add 0.
    EXPECT_FLOAT_EQ(3.0f, Attraction(0, 0));
    EXPECT_FLOAT_EQ(3.0f, Attraction(2, 2));
    // A member of the owner's bloc: 1; an outsider: 0.
    EXPECT_FLOAT_EQ(1.0f, Attraction(1, 0));
    EXPECT_FLOAT_EQ(0.0f, Attraction(1, 2));
    EXPECT_FLOAT_EQ(0.0f, Attraction(4, 0));
    // A nation whose own leadership is active scores -100 toward another: clamped to 0.
    EXPECT_FLOAT_EQ(0.0f, Attraction(2, 0));
    EXPECT_FLOAT_EQ(1.0f, Leadership(N(1))->GetAttractionScale());
    EXPECT_EQ(7500, scoring->GetTotalEconomy());
    EXPECT_EQ(Leadership(N(0))->GetTotal() + Leadership(N(2))->GetTotal(), scoring->GetTotalLeadershipScore());
}

TEST_F(BlocScoringTest, CurvesMultiplierAndOwnLeadershipPointsWeighTheScore)
{
    scoring->distanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 2.0f, 100.0f, 2.0f);
    scoring->relationCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 1.0f);
    scoring->scoreMultiplier = 2.0f;
    scoring->ownLeadershipPoints = -1.0f;
    scoring->Recompute();
    const float relation = relations->GetRelation(N(0), N(4));
    EXPECT_NEAR(2.0f * (2.0f + relation / 100.0f), Attraction(4, 0), 1e-4f);
    // Self: 1 + 2 (distance 0) + 1 + 1 (relation 100 with itself) + 1 (leading), doubled.
    EXPECT_FLOAT_EQ(12.0f, Attraction(0, 0));
    // A leader toward another leadership now keeps a positive score.
    const float leaderRelation = relations->GetRelation(N(0), N(2));
    EXPECT_NEAR(2.0f * (2.0f + leaderRelation / 100.0f - 1.0f), Attraction(2, 0), 1e-4f);
}

// The monthly recompute reads each owner's distances and relation records once for all nations: every
// score and component it keeps is the one the pair scored alone gives, to the bit; also after the
// leaderships or the relation records changed since the last recompute (what it found among the pairs is
// kept only while neither did), and after the relations alone moved.
TEST_F(BlocScoringTest, TheRecomputesScoresAreThoseOfEachPairScoredAlone)
{
    scoring->distanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 3.0f, 50.0f, 0.5f);
    scoring->relationCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 100.0f, 2.5f);
    scoring->ownLeadershipPoints = -0.25f;
    const auto relate = [this](float scale)
    {
        for (int32_t a = 0; a < 5; ++a)
            for (int32_t b = a + 1; b < 5; ++b)
                relations->AddAccumulated(N(a), N(b),
                                          scale * (3.0f * static_cast<float>(a) - 7.0f * static_cast<float>(b)));
    };
    const auto expectEachPairAsAlone = [this](const char* when)
    {
        scoring->Recompute();
        int32_t compared = 0;
        for (int32_t n = 0; n < 5; ++n)
            for (Game::BlocLeadership* leadership : scoring->GetLeaderships())
            {
                const int32_t l = leadership->GetNation()->GetIndex();
                const Game::BlocScoreBreakdown* kept = Leadership(N(n))->FindBreakdown(leadership);
                ASSERT_NE(nullptr, kept) << when;
                Game::BlocScoreBreakdown* alone = Game::BlocScoreBreakdown::New(N(n), leadership);
                const float score = scoring->ScoreCandidate(N(n), leadership, alone);
                EXPECT_EQ(score, kept->score) << when << ": " << n << " toward " << l;
                EXPECT_EQ(alone->distanceComponent, kept->distanceComponent) << when << ": " << n << " toward " << l;
                EXPECT_EQ(alone->relationComponent, kept->relationComponent) << when << ": " << n << " toward " << l;
                EXPECT_EQ(alone->civilisationComponent, kept->civilisationComponent)
                    << when << ": " << n << " toward " << l;
                EXPECT_EQ(alone->distanceDisplay, kept->distanceDisplay) << when << ": " << n << " toward " << l;
                EXPECT_EQ(alone->relationDisplay, kept->relationDisplay) << when << ": " << n << " toward " << l;
                compared += n != l && alone->relationComponent != 0.0f ? 1 : 0;
            }
        EXPECT_GT(compared, 0) << when << ": the relations reached the scores";
    };
    relations->Rebuild();
    relate(1.0f);
    expectEachPairAsAlone("first");
    relate(0.5f);
    expectEachPairAsAlone("the relations moved");
    ASSERT_NE(nullptr, Leadership(N(4)));
    Leadership(N(4))->BeginLeading(true);
    ASSERT_EQ(3u, scoring->GetLeaderships().size());
    expectEachPairAsAlone("a leadership more");
    relations->Rebuild();
    relate(-1.0f);
    expectEachPairAsAlone("the records made anew");
}

// A recompute keeps the owners' distances it read while their capitals stay: a capital that moved is read
// again, and the scores are again those of each pair scored alone.
TEST_F(BlocScoringTest, AMovedCapitalReachesTheNextRecomputesDistances)
{
    scoring->distanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 3.0f, 10.0f, 0.5f);
    for (int32_t i = 0; i < 5; ++i)
        N(i)->SetCapitalView(View(("p" + std::to_string(i + 1)).c_str()));
    for (int32_t i = 0; i < 5; ++i)
        N(i)->ComputeDistances();
    const auto expectEachPairAsAlone = [this](const char* when)
    {
        scoring->Recompute();
        for (int32_t n = 0; n < 5; ++n)
            for (Game::BlocLeadership* leadership : scoring->GetLeaderships())
            {
                Game::BlocScoreBreakdown* alone = Game::BlocScoreBreakdown::New(N(n), leadership);
                scoring->ScoreCandidate(N(n), leadership, alone);
                const Game::BlocScoreBreakdown* kept = Leadership(N(n))->FindBreakdown(leadership);
                ASSERT_NE(nullptr, kept) << when;
                EXPECT_EQ(alone->distanceComponent, kept->distanceComponent)
                    << when << ": " << n << " toward " << leadership->GetNation()->GetIndex();
                EXPECT_EQ(alone->distanceDisplay, kept->distanceDisplay) << when << ": " << n;
                EXPECT_EQ(alone->score, kept->score) << when << ": " << n;
            }
    };
    expectEachPairAsAlone("first");
    ASSERT_EQ(4.0f, N(0)->GetDistanceTo(N(4)));
    N(0)->SetCapitalView(View("p4"));
    N(0)->ComputeDistances();
    ASSERT_EQ(1.0f, N(0)->GetDistanceTo(N(4)));
    expectEachPairAsAlone("n0's capital moved");
    EXPECT_EQ(Leadership(N(4))->FindBreakdown(Leadership(N(0)))->distanceComponent,
              scoring->distanceCurve->Evaluate(1.0f));
}

// A breakdown toward a leadership the scoring stops listing while it stays active is kept as it was last
// scored; listed again, its accumulated leadership total goes on from there. One that ended is dropped.
TEST_F(BlocScoringTest, ABreakdownOutlivesItsLeadershipsAbsenceFromTheListButNotItsEnd)
{
    BlocLeadership* leader = Leadership(N(0));
    leader->SetAttractionBonus(2.0f);
    scoring->Recompute();
    const Game::BlocScoreBreakdown* first = Leadership(N(4))->FindBreakdown(leader);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(2.0f, first->accumulatedBonus);
    const float score = first->score;

    scoring->ForgetLeadership(leader);
    scoring->Recompute();
    const Game::BlocScoreBreakdown* held = Leadership(N(4))->FindBreakdown(leader);
    ASSERT_NE(nullptr, held) << "kept while the leadership is active";
    EXPECT_EQ(2.0f, held->accumulatedBonus);
    EXPECT_EQ(score, held->score);
    EXPECT_EQ(0.0f, held->GetShareSum()) << "no part of a nation's attraction toward no listed leadership";
    EXPECT_EQ(0.0f, Attraction(4, 0));

    scoring->Register(leader);
    scoring->Recompute();
    const Game::BlocScoreBreakdown* again = Leadership(N(4))->FindBreakdown(leader);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(4.0f, again->accumulatedBonus);
    EXPECT_EQ(2, Leadership(N(4))->GetBreakdowns().Count());

    scoring->ForgetLeadership(leader);
    scoring->Recompute();
    leader->Dissolve(false);
    scoring->Recompute();
    EXPECT_EQ(nullptr, Leadership(N(4))->FindBreakdown(leader)) << "an ended leadership's breakdown goes";
    EXPECT_EQ(1, Leadership(N(4))->GetBreakdowns().Count());
}

// Running an active leadership adds the primary bonus to the nation's income, on the fixed line; a nation
// without one, or whose leadership ended, gets none.
TEST_F(BlocScoringTest, AnActiveLeadershipAddsThePrimaryBonusToItsOwnersIncomeOnly)
{
    const auto income = [](Nation* nation, Game::ValueBreakdown* breakdown)
    { return Game::PrimaryModule::Of(nation->GetPrimaryModule())->ComputeIncome(breakdown); };
    scoring->primaryBonus = 0;
    Game::ValueBreakdown before;
    const int32_t leaderBefore = income(N(0), &before);
    const int32_t aloneBefore = income(N(4), nullptr);
    scoring->primaryBonus = 7;
    Game::ValueBreakdown after;
    EXPECT_EQ(leaderBefore + 7, income(N(0), &after));
    EXPECT_EQ(before.lines[6] + 7.0f, after.lines[6]) << "the bonus is part of the fixed income";
    EXPECT_EQ(aloneBefore, income(N(4), nullptr)) << "n4 runs no leadership";
    Leadership(N(0))->Dissolve(false);
    EXPECT_EQ(leaderBefore, income(N(0), nullptr)) << "an ended leadership brings nothing";
}

TEST_F(BlocScoringTest, WithoutAnActiveLeadershipEveryShareStaysZero)
{
    blocs->LeaveBloc(N(1), N(1)->GetBloc(), true);
    blocs->LeaveBloc(N(3), N(3)->GetBloc(), true);
    scoring->Recompute();
    EXPECT_TRUE(scoring->GetLeaderships().empty());
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(0.0f, Leadership(N(i))->GetAttractionScale()) << i;
    EXPECT_EQ(0, Game::MapModeController::ComputeInfluence(N(0), N(1)));
}

TEST_F(BlocScoringTest, AnAttractionTowardAnEndedLeadershipIsDroppedByTheNextRecompute)
{
    scoring->Recompute();
    ASSERT_FLOAT_EQ(1.0f, Attraction(3, 2));
    blocs->LeaveBloc(N(3), N(3)->GetBloc(), true);
    scoring->Recompute();
    EXPECT_FLOAT_EQ(0.0f, Attraction(3, 2));
    EXPECT_FLOAT_EQ(0.0f, Leadership(N(3))->GetAttractionScale());
}

TEST_F(BlocScoringTest, InfluenceAndCapitalAttractionTakeTheAttractedValueFactor)
{
    scoring->Recompute();
    // n1 is drawn wholly to n0: floor(0.5 x 1 x 1000).
    EXPECT_EQ(500, Game::MapModeController::ComputeInfluence(N(0), N(1)));
    scoring->attractedValueFactor = 0.25f;
    EXPECT_EQ(250, Game::MapModeController::ComputeInfluence(N(0), N(1)));
    EXPECT_EQ(0, Game::MapModeController::ComputeInfluence(N(0), N(4)));

    Game::Province* capital = N(1)->GetProvinces().front();
    N(1)->SetCapitalView(capital->GetView());
    float share = 0.0f;
    EXPECT_EQ(250, capital->ComputeCapitalAttraction(N(0), share));
    EXPECT_FLOAT_EQ(1.0f, share);
    EXPECT_EQ(250, capital->GetAttraction());
}

TEST_F(BlocScoringTest, StartRecomputesOnceAndAMonthlessTickChangesNothing)
{
    scoring->AttachToClock(clock);
    scoring->Start(false);
    ASSERT_TRUE(scoring->IsStarted());
    EXPECT_EQ(7500, scoring->GetTotalEconomy());
    Game::EconomyModule::Of(N(4)->GetStateSet()->GetEconomyModule())->Value = 2500;
    scoring->Start(false);
    EXPECT_EQ(7500, scoring->GetTotalEconomy()) << "a second start does nothing";
    ASSERT_FALSE(clock->HasMonthChanged());
    scoring->Tick();
    EXPECT_EQ(7500, scoring->GetTotalEconomy());
    scoring->Recompute();
    EXPECT_EQ(9500, scoring->GetTotalEconomy());
    scoring->DetachFromClock();
    EXPECT_TRUE(scoring->GetLeaderships().empty());
}

// n0 with n1 taken in: three slots leave one free, and 250 points left pay for two invitations.
TEST_F(BlocScoringTest, InvitationsStayWithinTheFreeSlotsAndThePointsAndAreAddedAsMembers)
{
    scoring->extraCandidateSlots = 2;
    Game::PrimaryModule* points = Game::PrimaryModule::Of(N(0)->GetPrimaryModule());
    points->Value = 350;
    BlocLeadership* leader = Leadership(N(0));
    leader->TrimEmptySlots(); // the slots follow the new setting
    ASSERT_NE(nullptr, leader->AddMember(N(1)));
    EXPECT_EQ(250, points->Value) << "the member cost";
    EXPECT_EQ(3, leader->GetSlotCount());
    EXPECT_EQ(1, leader->GetSelectionCapacity());

    leader->ToggleSelection(N(1));
    EXPECT_FALSE(leader->IsInvited(N(1))) << "already a member";
    leader->ToggleSelection(N(4));
    leader->ToggleSelection(N(3));
    EXPECT_TRUE(leader->IsInvited(N(4)));
    EXPECT_FALSE(leader->IsInvited(N(3))) << "over the limit";
    leader->ToggleSelection(N(4));
    EXPECT_FALSE(leader->IsInvited(N(4))) << "a second toggle withdraws";

    Leadership(N(4))->AddPartner(leader);
    leader->ToggleSelection(N(4));
    EXPECT_FALSE(leader->IsInvited(N(4))) << "a nation listing the leader as partner is not invited";
    Leadership(N(4))->RemovePartner(leader);
    leader->ToggleSelection(N(4));
    leader->ConfirmSelection();
    EXPECT_TRUE(leader->GetInvitations().empty());
    ASSERT_NE(nullptr, leader->FindCandidate(N(4)));
    EXPECT_EQ(1u, Leadership(N(4))->GetMemberships().size()) << "the record is in both lists";
    EXPECT_EQ(0, leader->GetSelectionCapacity()) << "the slots are full";

    points->Value = 0;
    scoring->candidateCost = 0;
    EXPECT_EQ(0, leader->GetSelectionCapacity()) << "no cost divides nothing";
}

// With one slot, held by the leader, accepting adds nobody and still clears every invitation.
TEST_F(BlocScoringTest, AcceptingStopsAtTheSlotCountAndClearsEveryInvitation)
{
    Game::PrimaryModule::Of(N(0)->GetPrimaryModule())->Value = 1000;
    BlocLeadership* leader = Leadership(N(0));
    leader->ToggleSelection(N(4));
    leader->ToggleSelection(N(3));
    ASSERT_TRUE(leader->IsInvited(N(4)) && leader->IsInvited(N(3)));
    scoring->extraCandidateSlots = 0;
    leader->ConfirmSelection();
    EXPECT_TRUE(leader->GetInvitations().empty());
    EXPECT_EQ(nullptr, leader->FindCandidate(N(4))) << "no slot left";
    EXPECT_EQ(1u, leader->GetMembers().size());
    EXPECT_EQ(1000, Game::PrimaryModule::Of(N(0)->GetPrimaryModule())->Value) << "nothing paid";
}

// A nation destroyed after its invitation is added to nothing, and the invitations are cleared all the
// same.
TEST_F(BlocScoringTest, AnInvitedNationDestroyedBeforeTheAcceptanceIsSkipped)
{
    Game::PrimaryModule::Of(N(0)->GetPrimaryModule())->Value = 1000;
    BlocLeadership* leader = Leadership(N(0));
    leader->ToggleSelection(N(4));
    ASSERT_TRUE(leader->IsInvited(N(4)));
    VantoEngine::Object::DestroyImmediate(N(4)->get_gameObject());
    leader->ConfirmSelection();
    EXPECT_TRUE(leader->GetInvitations().empty());
    EXPECT_EQ(1u, leader->GetMembers().size());
}

// A partner of a leadership leaves its members, and its slot cools down.
TEST_F(BlocScoringTest, APartnerLeavesTheMembersOfTheLeadershipItPartners)
{
    Game::PrimaryModule::Of(N(0)->GetPrimaryModule())->Value = 1000;
    ASSERT_NE(nullptr, Leadership(N(0))->AddMember(N(1)));
    Game::CandidateSlot* slot = Leadership(N(0))->FindCandidate(N(1))->GetSlot();
    Leadership(N(1))->AddPartner(Leadership(N(0)));
    EXPECT_TRUE(Leadership(N(1))->IsPartner(Leadership(N(0))));
    EXPECT_EQ(nullptr, Leadership(N(0))->FindCandidate(N(1)));
    EXPECT_TRUE(Leadership(N(1))->GetMemberships().empty());
    EXPECT_EQ(scoring->slotCooldown, slot->cooldown);
    Leadership(N(1))->AddPartner(Leadership(N(0)));
    Leadership(N(1))->RemovePartner(Leadership(N(0)));
    EXPECT_FALSE(Leadership(N(1))->IsPartner(Leadership(N(0)))) << "added once, removed once";
}

// The player n0: its own and its member's provinces blue, an invited nation's light blue, a nation
// whose leadership lists the player's grey, the rest on the gradient.
TEST_F(BlocScoringTest, TheInfluenceModeColoursTheLeadershipsListsLightBlueAndGrey)
{
    Game::PrimaryModule::Of(N(0)->GetPrimaryModule())->Value = 1000;
    Leadership(N(0))->ToggleSelection(N(4));
    Leadership(N(2))->AddPartner(Leadership(N(0)));
    Game::MapModeController* controller = index->GetMapModeController();
    controller->SetPlayerNation(N(0));
    controller->SetMode(Game::MapModeController::Influence);

    const auto colour = [&](const char* key) { return View(key)->GetBaseColor(); };
    EXPECT_EQ(Game::MapModeController::kBlue, colour("p1"));
    EXPECT_EQ(Game::MapModeController::kBlue, colour("p2"));
    EXPECT_EQ(Game::MapModeController::kGrey, colour("p3"));
    EXPECT_NE(Game::MapModeController::kGrey, colour("p4")) << "a member of the partner lists nothing";
    EXPECT_NE(Game::MapModeController::kLightBlue, colour("p4"));
    EXPECT_EQ(Game::MapModeController::kLightBlue, colour("p5"));
}
} // namespace blocscoring

namespace blocscoring
{
// Ends its leadership on the first refresh: the invitations still to be taken go to no leadership.
class BlocScoringDissolvingListener final : public Game::BlocLeadershipListener
{
public:
    void OnLeadershipChanged(BlocLeadership* leadership) override
    {
        if (!fired)
        {
            fired = true;
            leadership->Dissolve(false);
        }
    }
    bool fired = false;
};

TEST_F(BlocScoringTest, InvitationsAcceptedAfterTheLeadershipEndedMidwayAddNothing)
{
    scoring->extraCandidateSlots = 5;
    Game::PrimaryModule::Of(N(0)->GetPrimaryModule())->Value = 100000;
    BlocLeadership* leader = Leadership(N(0));
    leader->ToggleSelection(N(3));
    leader->ToggleSelection(N(4));
    ASSERT_TRUE(leader->IsInvited(N(3)) && leader->IsInvited(N(4)));
    BlocScoringDissolvingListener listener;
    leader->SetListener(&listener, true);
    leader->ConfirmSelection();
    leader->SetListener(&listener, false);
    EXPECT_TRUE(listener.fired);
    EXPECT_FALSE(leader->IsActive());
    EXPECT_TRUE(leader->GetInvitations().empty());
    EXPECT_TRUE(leader->GetMembers().empty());
    for (int32_t i : {3, 4})
        EXPECT_TRUE(Leadership(N(i))->GetMemberships().empty()) << "n" << i;
    EXPECT_EQ(nullptr, N(0)->GetBloc()) << "the bloc it led ends with it";
}

// The value a leadership draws from a nation, and the order it gives: n0 (its own leader, score 3 of
// 3, economy 4000) before its member n1 (1 of 1, 1000); n4 scores 0 toward every leadership (sum 0),
// n2 toward n0's leadership only 0; toward a leadership no nation was scored for, no breakdown.
TEST_F(BlocScoringTest, TheLeadershipValueOrderPutsTheLargerAttractedValueFirst)
{
    scoring->attractedValueFactor = 2.0f;
    scoring->Recompute();
    BlocLeadership* leadership = Leadership(N(0));
    Game::LeadershipValueComparer* comparer = Game::LeadershipValueComparer::New(leadership);
    struct Case
    {
        int32_t nation;
        int32_t value;
    };
    for (const Case& c : {Case{0, 8000}, Case{1, 2000}, Case{2, 0}, Case{4, 0}})
        EXPECT_EQ(c.value, comparer->GetValue(N(c.nation))) << "n" << c.nation;
    ASSERT_FLOAT_EQ(0.0f, Leadership(N(4))->GetScoreSum());
    ASSERT_NE(nullptr, Leadership(N(1))->FindBreakdown(leadership));
    EXPECT_EQ(nullptr, Leadership(N(1))->FindBreakdown(Leadership(N(4))));
    EXPECT_EQ(0, Game::LeadershipValueComparer::New(Leadership(N(4)))->GetValue(N(1))) << "no breakdown";
    EXPECT_EQ(0, comparer->GetValue(nullptr));

    // One rule: a candidate's attracted value is the comparer's value of its nation.
    Game::BlocCandidate* member = Game::BlocCandidate::New(N(1), leadership);
    EXPECT_EQ(comparer->GetValue(N(1)), member->GetAttractedValue());

    Game::LeadershipValueEntry smaller{N(1), -1};
    Game::LeadershipValueEntry larger{N(0), -1};
    EXPECT_GT(comparer->Compare(smaller, larger), 0) << "the larger goes first";
    EXPECT_EQ(2000, smaller.value) << "each entry keeps its value";
    EXPECT_EQ(8000, larger.value);
    EXPECT_LT(comparer->Compare(larger, smaller), 0);
    Game::LeadershipValueEntry zero{N(4), -1};
    Game::LeadershipValueEntry alsoZero{N(2), -1};
    EXPECT_EQ(0, comparer->Compare(zero, alsoZero));

    Game::GameList<Game::LeadershipValueEntry> entries;
    for (int32_t n : {4, 1, 2, 0})
        entries.push_back({N(n), 0});
    comparer->Sort(entries);
    const Nation* order[] = {N(0), N(1), N(4), N(2)};
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(order[i], entries[i].nation) << i << ": equal values keep their order";
}
} // namespace blocscoring
