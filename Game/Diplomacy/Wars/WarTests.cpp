// Wars: declaration and its refusals and costs, the relations a war sets and restores, the front from
// mobilisation to its close, the units sides borrow from their bloc, operations, and the save record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarItemDefinition.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarNotices.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Map/WarMarkers.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"
#include "Testing/LogCapture.h"

namespace wartests
{
using diplomacytestsupport::DiplomacyWorldTest;
using diplomacytestsupport::Text;
using Game::FrontState;
using Game::Nation;
using Game::RelationFactor;
using Game::War;
using Game::WarFront;
using Game::WarManager;

// ---- A side that is gone ----

TEST_F(WarTest, TheDayOfTheRemainingSideEndsAWarWhoseOtherSideIsGone)
{
    // MakeWarWorld builds numbered nations that N(i) reaches by index. Judging by the later
    // checks, n0 holds p1, n1 holds p2 and so on along a line, and each nation starts with 20
    // infantry.
    MakeWarWorld(4);
    War* gone = wars->StartWar(N(0), N(2), true, false);
    War* kept = wars->StartWar(N(0), N(3), true, false);
    ASSERT_NE(nullptr, gone);
    ASSERT_NE(nullptr, kept);
    Nation* attacker = N(0);
    // n2 is destroyed directly, without going through the registry's RemoveNation, and n0's own
    // cleanup then has to settle its lists. Of n0's two wars and two enemies, one of each must
    // stay.
    VantoEngine::Object::DestroyImmediate(N(2)->get_gameObject());
    attacker->CleanUpEnemiesAndWars();
    EXPECT_EQ(0, Holds(attacker, gone));
    EXPECT_EQ(1, Holds(attacker, kept)) << "a war of two live sides goes on";
    EXPECT_EQ(1u, attacker->GetEnemies().size()) << "only the live enemy stays";
    attacker->CleanUpEnemiesAndWars();
    EXPECT_EQ(1u, attacker->GetWars().size()) << "a second day changes nothing";

    // GetWars hands out the live list, so this push_back plants the null where the cleanup will
    // walk. RaisedBy yields the text of the raised error, so an empty string would mean that
    // nothing was raised.
    attacker->GetWars().push_back(nullptr);
    EXPECT_NE("", gametestsupport::RaisedBy([&] { attacker->CleanUpEnemiesAndWars(); }))
        << "a null war is a null-reference error";
}

TEST_F(WarTest, TheRegistrysBorderRefreshRedrawsTheFrontsOfTheWarsItsNationsLead)
{
    MakeWarWorld(4);
    War* war = wars->StartWar(N(0), N(2), true, false);
    ASSERT_NE(nullptr, war);
    ASSERT_FALSE(war->AreSidesAdjacent()) << "n1 lies between them";
    {
        LogCapture quiet;
        // n1's province passes to n2, which puts the defender next to n0. The inner block limits
        // the log capture to this one call.
        N(1)->TakeProvince(N(2), N(1)->GetProvinces()[0], false, false, false, false);
    }
    // AreSidesAdjacent answers from a stored result. The province has already changed hands, yet
    // the answer stays false until RefreshBordersAndFronts works it out again, so code that moves
    // provinces has to refresh before it asks.
    EXPECT_FALSE(war->AreSidesAdjacent()) << "not before the refresh";
    registry->RefreshBordersAndFronts();
    EXPECT_TRUE(war->AreSidesAdjacent()) << "the defender now borders the attacker";
}

// ---- Declaration ----

TEST_F(WarTest, BlocMembersCannotDeclareOnTheirBlocNorWithoutLeadingIt)
{
    MakeWarWorld(5);
    // The first index given to MakeBloc is the leader. n0 and n1 are therefore refused for
    // different reasons: n0 leads but aims at its own bloc, while n1 aims at an outsider but does
    // not lead.
    MakeBloc({0, 1, 2});
    EXPECT_FALSE(wars->CanDeclareWar(N(0), N(1), true)); // its own bloc
    EXPECT_FALSE(wars->CanDeclareWar(N(1), N(3), true)); // a member that does not lead
    EXPECT_TRUE(wars->CanDeclareWar(N(0), N(3), true));
    // The limits bind the declaring nation, not the target: an outsider may name a member that
    // does not lead. The next test shows who then does the fighting.
    EXPECT_TRUE(wars->CanDeclareWar(N(3), N(1), true));
}

TEST_F(WarTest, DeclaringOnABlocMemberFightsItsLeaderAndEveryMemberHoldsTheWarOnce)
{
    MakeWarWorld(6);
    MakeBloc({0, 1});
    MakeBloc({3, 4, 5});
    // The target is the plain member n4, but StartWar puts the bloc leader in its place, so the
    // war's defender is n3. Code that keeps the nation it passed in must not expect to find it as
    // a side of the war.
    War* war = wars->StartWar(N(0), N(4), true, false);
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(war->GetAttacker(), N(0));
    EXPECT_EQ(war->GetDefender(), N(3));
    for (int32_t i : {0, 1, 3, 4, 5})
        EXPECT_EQ(Holds(N(i), war), 1) << i;
    // n2 belongs to neither bloc, so the war does not reach it.
    EXPECT_EQ(Holds(N(2), war), 0);
    // A member's enemy list names the opposing leader and not that leader's whole bloc: n1 lists
    // n3 alone, although n4 and n5 hold the same war.
    EXPECT_EQ(N(1)->GetEnemies(), Game::GameList<Nation*>{N(3)});
    EXPECT_EQ(N(5)->GetEnemies(), Game::GameList<Nation*>{N(0)});
    // FindWar takes any cross pair of members, even two that do not lead. A nation paired with
    // itself yields null, not a war that it takes part in.
    EXPECT_EQ(wars->FindWar(N(1), N(5)), war);
    EXPECT_EQ(wars->FindWar(N(1), N(1)), nullptr);
}

TEST_F(WarTest, ASecondWarBetweenTheSameSidesInEitherOrderChangesNothing)
{
    MakeWarWorld(4);
    MakeBloc({2, 3});
    War* war = wars->StartWar(N(0), N(2), true, false);
    ASSERT_NE(war, nullptr);
    // The points are read after the first declaration has been charged, so the check at the end
    // shows that the refused attempts added none.
    const int32_t points = Warmonger(N(0));
    // The pairs name the defender's bloc member n3, then the two leaders in reverse order, then
    // the member as declarer. Each must be recognised as the war that already runs, with no second
    // entry in the manager's list or in any of the three nations' lists.
    for (auto [a, b] : {std::pair{0, 3}, std::pair{2, 0}, std::pair{3, 0}})
    {
        EXPECT_EQ(wars->StartWar(N(a), N(b), true, false), nullptr) << a << "," << b;
        EXPECT_EQ(wars->GetWars().size(), 1u);
        for (int32_t i : {0, 2, 3})
        {
            EXPECT_EQ(N(i)->GetWars().size(), 1u);
            EXPECT_EQ(N(i)->GetEnemies().size(), 1u);
        }
    }
    EXPECT_EQ(Warmonger(N(0)), points);
}

TEST_F(WarTest, DeclarationCostFollowsTheAgreementsInForceAndRebelWarsCostNothing)
{
    MakeWarWorld(4);
    // A claim on the target's province is a cause.
    N(0)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p2")));
    // With a claim on p2 and no agreement in force, the declaration costs 1. The two agreements
    // made next raise the price to 5. The third argument is the kind of agreement, and kind 0 is
    // the one that later tests look up as the truce.
    EXPECT_EQ(wars->GetDeclarationCost(N(0), N(1)), 1);
    wars->GetAgreements()->MakeOrRenew(N(0), N(1), 0, 30);
    wars->GetAgreements()->MakeOrRenew(N(1), N(0), 1, 30);
    EXPECT_EQ(wars->GetDeclarationCost(N(0), N(1)), 5);
    ASSERT_NE(wars->StartWar(N(0), N(1), true, false), nullptr);
    // The price quoted before the war is exactly what StartWar charges as warmonger points.
    EXPECT_EQ(Warmonger(N(0)), 5);
    // Declaring ends the agreements between the two sides.
    EXPECT_EQ(wars->GetAgreements()->Find(N(0), N(1), 0), nullptr);
    EXPECT_EQ(wars->GetAgreements()->Find(N(0), N(1), 1), nullptr);

    // The rebel flag sits on the target here. n2 was given no claim on n3 and still pays nothing,
    // so the flag outweighs the lack of a cause.
    N(3)->SetIsRebel(true);
    ASSERT_NE(wars->StartWar(N(2), N(3), true, false), nullptr);
    EXPECT_EQ(Warmonger(N(2)), 0);
}

// ---- Relations ----

TEST_F(WarTest, AWarMakesEveryCrossPairEnemiesAndEachGroupAllies)
{
    MakeWarWorld(5);
    MakeBloc({0, 1});
    MakeBloc({2, 3});
    ASSERT_NE(wars->StartWar(N(0), N(2), true, false), nullptr);
    // The penalty applies to the full cross product of the two groups: n0-n2, n0-n3, n1-n2 and
    // n1-n3 each get -40, not just the pair of leaders.
    for (int32_t x : {0, 1})
        for (int32_t y : {2, 3})
            EXPECT_EQ(Factor(x, y, RelationFactor::WarEnemies), -40.0f) << x << "," << y;
    EXPECT_EQ(Factor(0, 1, RelationFactor::WarAllies), 15.0f);
    EXPECT_EQ(Factor(2, 3, RelationFactor::WarAllies), 15.0f);
    // n4 is in no bloc and no war, so its relation to a warring nation keeps the neutral 0.
    EXPECT_EQ(Factor(0, 4, RelationFactor::WarEnemies), 0.0f);
}

TEST_F(WarTest, EndingRestoresRelationsAsAsked)
{
    // Each case gives the two arguments of Finish, then the enemy and ally factors expected
    // afterwards, then whether a truce must exist.
    struct Case
    {
        bool announce;
        bool restore;
        float enemies;
        float allies;
        bool truce;
    };
    // A quiet end with restoring clears both factors and leaves a truce. An announced end with
    // restoring clears them without a truce. A quiet end without restoring leaves -40 and 15
    // standing and makes no truce either.
    for (const Case& c : {Case{false, true, 0.0f, 0.0f, true}, Case{true, true, 0.0f, 0.0f, false},
                          Case{false, false, -40.0f, 15.0f, false}})
    {
        // The world is made anew for each case and the count of ended wars starts over with it,
        // which is why every pass expects 1 and not a running total.
        MakeWarWorld(4);
        MakeBloc({0, 1});
        War* war = wars->StartWar(N(0), N(2), true, false);
        // Finish is told how the war ends and EndWar then ends it with the manager. The factors
        // are checked on the member n1 as well as on the leader, since the restoring has to reach
        // the whole bloc.
        war->Finish(c.announce, c.restore);
        wars->EndWar(war);
        EXPECT_EQ(Factor(1, 2, RelationFactor::WarEnemies), c.enemies) << c.announce << c.restore;
        EXPECT_EQ(Factor(0, 1, RelationFactor::WarAllies), c.allies) << c.announce << c.restore;
        EXPECT_EQ(wars->GetAgreements()->Find(N(1), N(2), 0) != nullptr, c.truce) << c.announce << c.restore;
        EXPECT_TRUE(N(1)->GetEnemies().empty());
        EXPECT_TRUE(N(0)->GetWars().empty());
        EXPECT_EQ(endedCount, 1);
        // Ending the same war a second time has no effect, so callers that may both reach the end
        // of one war do not raise the ended event twice.
        wars->EndWar(war);
        EXPECT_EQ(endedCount, 1);
    }
}

TEST_F(WarTest, AnAllyStillAtWarKeepsItsAllyFactor)
{
    MakeWarWorld(5);
    MakeBloc({0, 1});
    // n0 and n1 are allies in both wars. Restoring relations for the first war must not take away
    // a factor that the second still justifies, so the restoring has to look at the remaining wars
    // and not simply clear the pair.
    War* first = wars->StartWar(N(0), N(2), true, false);
    ASSERT_NE(wars->StartWar(N(0), N(4), true, false), nullptr);
    first->Finish(false, true);
    EXPECT_EQ(Factor(0, 1, RelationFactor::WarAllies), 15.0f);
    EXPECT_EQ(Factor(0, 4, RelationFactor::WarEnemies), -40.0f);
}

TEST_F(WarTest, ANationJoiningOrLeavingASideTakesOrDropsTheWarRelations)
{
    MakeWarWorld(5);
    Game::Bloc* bloc = MakeBloc({2, 3});
    War* war = wars->StartWar(N(0), N(2), true, false);
    // The bloc changes first and the wars are told afterwards, because ApplyBlocJoin works from
    // the membership that n4 has by then. The leader stays n2, so the newcomer changes who is
    // involved and not who the defender is.
    bloc->AddMember(N(4), true);
    wars->ApplyBlocJoin(N(4));
    EXPECT_EQ(war->GetDefender(), N(2));
    EXPECT_TRUE(war->Involves(N(4)));
    EXPECT_EQ(Factor(4, 0, RelationFactor::WarEnemies), -40.0f);
    EXPECT_EQ(Factor(4, 2, RelationFactor::WarAllies), 15.0f);
    // Leaving follows the same order. Once n4 is out, its bloc can no longer say whose side it
    // stood on, so ApplyBlocLeave is given the former leader n2 as well.
    bloc->RemoveMember(N(4), false);
    wars->ApplyBlocLeave(N(4), N(2));
    EXPECT_FALSE(war->Involves(N(4)));
    EXPECT_EQ(Factor(4, 0, RelationFactor::WarEnemies), 0.0f);
    EXPECT_EQ(Factor(4, 2, RelationFactor::WarAllies), 0.0f);
    // n3 stayed in the bloc, so one member's departure must leave the war in place for the others.
    EXPECT_EQ(wars->FindWar(N(3), N(0)), war);
}

// ---- Front ----

TEST_F(WarTest, MobilisationLastsTheFrontDistanceInDaysAtLeastOne)
{
    MakeWarWorld(2);
    struct Case
    {
        float distance;
        int32_t days;
    };
    // A distance of 2.5 gives 1 day and 10 gives 3. Zero and kNoDistance are raised to the minimum
    // of 1. A value of 3.0e38 does not fit an int32_t, and converting it directly would be
    // undefined in C++, so the result has to stop at INT32_MAX.
    for (const Case& c :
         {Case{2.5f, 1}, Case{10.0f, 3}, Case{0.0f, 1}, Case{War::kNoDistance, 1}, Case{3.0e38f, INT32_MAX}})
    {
        // The distance is fed in through a hand-written summary: three flags, the distance, two
        // flags. This mirrors the order in which ReadSummary reads, so a change to that layout has
        // to be repeated here.
        Game::BinaryWriter writer;
        for (int32_t i = 0; i < 3; ++i)
            writer.WriteBool(false);
        writer.WriteFloat(c.distance);
        writer.WriteBool(false);
        writer.WriteBool(false);
        Game::BinaryReader reader(writer.Bytes());
        // The war is made directly and not through StartWar, so no sides or borders exist that
        // could set a distance of their own.
        War* war = War::New(wars);
        war->ReadSummary(reader);
        EXPECT_EQ(wars->GetTransferDays(war), c.days) << c.distance;
    }
}

TEST_F(WarTest, AFrontMobilisesFightsConcludesAtTheBoundAndCloses)
{
    MakeWarWorld(4);
    MakeBloc({2, 3});
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    EXPECT_EQ(front->GetState(), FrontState::Created);
    EXPECT_EQ(front->GetTransferDelay(), 1); // p1 to p3: two units
    const int32_t today = warClock->GetDay();
    // The second Start must change nothing. The state stays Mobilising and the end day stays today
    // + 1, where a restart or a second delay would show.
    front->Start();
    front->Start();
    EXPECT_EQ(front->GetState(), FrontState::Mobilising);
    EXPECT_EQ(front->GetMobilisationEndDay(), today + 1);
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Fighting);

    // The second side borrows from its bloc member before the end.
    const int32_t free = Available(2) + Available(3);
    // Thirty is more than the 20 that one nation owns, so the units must come from both n2 and n3.
    // The drop is measured on their sum and against the units free at this moment, because a side
    // may already have deployed some on its own.
    front->GetSecondSide()->GetForces()->FindEntry(infantry)->Commit(30);
    EXPECT_EQ(Available(2) + Available(3), free - 30);

    // The daily step adds up the worth of the completed operations. 99 is one short of the bound
    // of 100 and the front fights on; the further 1 pushed below brings it to 100 exactly, which
    // decides it.
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(99));
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Fighting);
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(1));
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    // One daily step carries the front through conclusion and closing. By now the war must be
    // decided, ended once, gone from the manager and detached from its front.
    EXPECT_TRUE(war->IsDecided());
    EXPECT_EQ(endedCount, 1);
    EXPECT_TRUE(wars->GetWars().empty());
    EXPECT_EQ(war->GetLink(), nullptr);
    // The front has to leave the clock's group when it closes, or later days would go on stepping
    // it.
    EXPECT_FALSE(warClock->FindGroup(WarManager::kTimeGroupId)->Contains(front));
    for (int32_t i : {0, 2, 3})
    {
        EXPECT_EQ(Available(i), 20) << i;
        EXPECT_TRUE(N(i)->GetWars().empty()) << i;
    }
    // The truce covers n0 and the member n3, not just the two leaders.
    EXPECT_NE(wars->GetAgreements()->Find(N(0), N(3), 0), nullptr);
    NextDay();
    EXPECT_EQ(endedCount, 1);
}

TEST_F(WarTest, TheSecondSideWinsAtMinusTheBound)
{
    MakeWarWorld(3);
    // FightingFront returns a front that is already fighting and stores its war in the variable
    // passed in. The war is between n0 on the first side and n2 on the second.
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    front->GetSecondSide()->GetCompletedOperations().push_back(Worth(130));
    front->RecomputeBalance();
    // The stored balance is signed from the first side's view and is not limited: 0 - 130 = -130.
    // GetBalanceFor limits it to the range from -100 to 100 and turns the sign for the second
    // side, giving -100 and 100.
    EXPECT_EQ(front->GetBalance(), -130);
    EXPECT_EQ(front->GetBalanceFor(front->GetFirstSide()), -100);
    EXPECT_EQ(front->GetBalanceFor(front->GetSecondSide()), 100);
    // The balance is already past the bound after RecomputeBalance, and the front is expected to
    // be closed after the next daily step.
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    EXPECT_EQ(endedCount, 1);
}

TEST_F(WarTest, BalanceBandsAreAnnouncedOnARiseAFallOfTwoAndAfterASignChange)
{
    MakeWarWorld(3);
    N(0)->SetIsPlayer(true);
    // Thresholds of 10, 30 and 60 give the bands 0, 1 and 2, and anything below 10 is band -1. The
    // size of the balance counts and not its sign, so -12 also lies in band 0.
    wars->bandThresholds->Add(10);
    wars->bandThresholds->Add(30);
    wars->bandThresholds->Add(60);
    War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_TRUE(war->IsPlayerInvolved());
    WarFront* front = war->CreateLink(0);
    std::vector<int32_t> announced;
    // The handler captures nothing, so it reaches the local vector through a static pointer. The
    // pointer is set again on every run, because it would otherwise still name the vector of an
    // earlier one.
    static std::vector<int32_t>* sink = nullptr;
    sink = &announced;
    front->BandAnnounced.Add(nullptr, [](scriptrt::ManagedObject*, int32_t band) { sink->push_back(band); });
    // The player reads the first side here.
    for (int32_t balance : {10, 35, 15, 65, 5, -12})
        front->SetBalance(balance);
    // 10: band 0 (rise); 35: 1 (rise); 15: 0 (a fall of one, silent); 65: 2; 5: -1 (a fall of two from 2);
    // -12 after the sign change: band 0 again.
    EXPECT_EQ(announced, (std::vector<int32_t>{0, 1, 2, -1, 0}));
}

// ---- Forces ----

TEST_F(WarTest, LentUnitsGoBackToTheirLendersAndLossesAreChargedToThem)
{
    MakeWarWorld(4);
    MakeBloc({0, 1});
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    // The entry is looked up once and kept through commits, losses and releases, since those
    // change its counts and do not replace it.
    Game::ForceEntry* entry = front->GetFirstSide()->GetForces()->FindEntry(infantry);
    front->GetFirstSide()->GetForces()->ReleaseAll(); // what the side deployed on its own
    ASSERT_EQ(Available(0), 20);
    entry->Commit(35); // 20 from the leader, 15 from the member
    EXPECT_EQ(entry->count, 35);
    EXPECT_EQ(entry->GetContribution(N(0)), 20);
    EXPECT_EQ(entry->GetContribution(N(1)), 15);
    EXPECT_EQ(Available(1), 5);
    // Losses are taken in lending order. All 18 fall on n0's share of 20, leaving it 2, and they
    // also leave n0's stock. n1's share of 15 is untouched, and 17 units remain committed.
    entry->Lose(18, false);
    EXPECT_EQ(Owned(0), 2); // the first lender carries the losses first
    EXPECT_EQ(Owned(1), 20);
    // Withdrawing runs in the opposite order to lending. The 10 units come out of n1's share,
    // which falls from 15 to 5, so n1 has 5 + 10 = 15 at home while n0 still has none.
    entry->Withdraw(10, false);
    EXPECT_EQ(Available(1), 15); // the member is paid back before the leader
    EXPECT_EQ(Available(0), 0);
    // The last 7 units go home to their owners: 2 to n0 and 5 to n1. n0 ends with 2 and not 20,
    // because the 18 lost units are not given back.
    front->GetFirstSide()->GetForces()->ReleaseAll();
    EXPECT_EQ(Available(0), 2);
    EXPECT_EQ(Available(1), 20);
    EXPECT_EQ(entry->count, 0);
}

TEST_F(WarTest, UnitsSentToAnAttackingSideArriveAfterTheDelay)
{
    MakeWarWorld(3);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    // A completed operation worth 20 puts the balance in the first side's favour. The daily step
    // then turns that side into the attacker, which the delay tested here depends on.
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(20));
    NextDay(); // the first side leads: it attacks
    Game::FrontSide* side = front->GetFirstSide();
    ASSERT_FALSE(side->IsDefending());
    // The count is compared with its earlier value and not with a fixed number, because the side
    // already has units of its own on the front.
    const int32_t before = side->GetForces()->FindEntry(infantry)->count;
    side->AddForces(infantry, 5);
    EXPECT_EQ(side->GetForces()->FindEntry(infantry)->count, before);
    // Units on their way are kept in pending and do not count towards the side's strength. The
    // front's delay is one day, so the next step moves all 5 from pending to count.
    EXPECT_EQ(side->GetForces()->FindEntry(infantry)->pending, 5);
    NextDay();
    EXPECT_EQ(side->GetForces()->FindEntry(infantry)->count, before + 5);
    EXPECT_EQ(side->GetForces()->FindEntry(infantry)->pending, 0);
}

// A hand change goes through the side's own operations: +3 commits three of the leader's units, -2
// withdraws two, 0 leaves the wars' state as it was.
TEST_F(WarTest, AHandChangeOfASidesForcesCommitsOrWithdrawsItsSizeAndZeroChangesNothing)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    Game::FrontSide* side = front->GetFirstSide();
    // Releasing what the side deployed on its own makes the counts in the table start from zero.
    side->GetForces()->ReleaseAll();
    const Game::ForceEntry* entry = side->GetForces()->FindEntry(infantry);
    // The hash covers the wars' state as a whole, so a zero step that touched some other field
    // than count would still be noticed.
    auto hash = [&]
    {
        Game::StateHash state;
        wars->AddToStateHash(state);
        return state.Value();
    };
    const struct
    {
        int32_t delta;
        int32_t count;
        // Count and available add up to n0's 20 units after each step: 3 + 17, then 1 + 19. A hand
        // change moves units between home and front and neither makes nor loses any.
        int32_t available;
    } steps[] = {{3, 3, 17}, {0, 3, 17}, {-2, 1, 19}, {0, 1, 19}};
    for (const auto& step : steps)
    {
        const uint64_t before = hash();
        side->ApplyForceChange(infantry, step.delta);
        EXPECT_EQ(step.count, entry->count) << step.delta;
        EXPECT_EQ(step.available, Available(0)) << step.delta;
        // This compares two truths: the hash must stay the same exactly when the step is zero. It
        // fails both when a zero step changes something and when a real step leaves the hash
        // alone.
        EXPECT_EQ(step.delta == 0, before == hash()) << step.delta;
    }
}

// The range a side may set by hand: from what its operations hold up to what it has plus what it may
// still commit; no range for a special type, a war-only type in a war that does not allow it, or a type
// the side has no entry of.
TEST_F(WarTest, ASidesHandRangeKeepsWhatOperationsHoldAndAddsWhatItMayStillCommit)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    Game::FrontSide* side = front->GetFirstSide();
    side->GetForces()->ReleaseAll();
    Game::UnitRange range;
    ASSERT_TRUE(side->GetForceRange(infantry, range));
    EXPECT_EQ(0, range.current);
    EXPECT_EQ(0, range.minimum);
    EXPECT_EQ(20, range.maximum);

    side->ApplyForceChange(infantry, 8);
    // The operation is made directly and not launched, so it reserves nothing by itself. The 3
    // units below are the whole amount held.
    Game::WarOperation* operation = Game::WarOperation::New(Worth(10), front, side);
    // Passing true makes FindAssignment create the missing assignment, which is why its result can
    // be written to at once.
    side->GetForces()->FindEntry(infantry)->FindAssignment(operation, true)->committed = 3;
    ASSERT_TRUE(side->GetForceRange(infantry, range));
    EXPECT_EQ(8, range.current);
    EXPECT_EQ(3, range.locked);
    EXPECT_EQ(3, range.minimum) << "the held units stay";
    // The upper end stays at 20 however the units are split: 8 on the front plus 12 that may still
    // be sent.
    EXPECT_EQ(20, range.maximum) << "8 committed and 12 still at home";

    // Each reason for refusing is switched on alone and then undone, so a failed read can be
    // traced to that one reason.
    infantry->special = true;
    EXPECT_FALSE(side->GetForceRange(infantry, range));
    infantry->special = false;
    infantry->kind = Game::UnitType::kWarOnlyKind;
    EXPECT_FALSE(side->GetForceRange(infantry, range)) << "the war allows no war-only units";
    // The kind has to be put back before the next reads, or they would fail because of the
    // war-only kind and not for the reason they test.
    infantry->kind = 2;
    // This type is newly created and was not given to the side, so its forces hold no entry for
    // it.
    auto* stranger = static_cast<Game::UnitType*>(scriptrt::ObjectNew(Game::UnitType::StaticClass()));
    EXPECT_FALSE(side->GetForceRange(stranger, range));
    EXPECT_FALSE(side->GetForceRange(nullptr, range));
    // The last successful read left a maximum of 20 in this same object. Finding 0 shows that a
    // failed read resets the range, so a caller that ignores the return value does not carry on
    // with old limits.
    EXPECT_EQ(0, range.maximum) << "a failed read leaves nothing behind";
}

// ---- Operations ----

TEST_F(WarOperationTest, ProgressDecidesAtExactlyTheBounds)
{
    struct Case
    {
        float progress;
        int32_t balance; // after the day
        bool finished;
    };
    // At 100 the launcher wins and the operation's worth of 10 goes on the balance. At -100 the
    // operation is over as well, but the balance stays at 0. At 99.9 it is still running.
    for (const Case& c : {Case{100.0f, 10, true}, Case{-100.0f, 0, true}, Case{99.9f, 0, false}})
    {
        Game::WarOperation* operation = Launch();
        ASSERT_NE(operation, nullptr);
        // The total is written by hand. The fixture's battle type does not move the contest, so
        // the daily step judges exactly this number.
        operation->GetContest()->total = c.progress;
        operation->DailyStep();
        EXPECT_EQ(operation->IsFinished(), c.finished) << c.progress;
        EXPECT_EQ(front->GetBalance(), c.balance) << c.progress;
        // A finished operation has already let go of its units. One that still runs must be
        // released by hand before the front is reset for the next case.
        if (!c.finished)
            operation->Release();
        front->Reset();
    }
}

TEST_F(WarOperationTest, ADecidedOperationFreesItsArmyToRestAndABusyOrBlockedArmyIsNotTaken)
{
    Game::ArmyModule* army = Game::ArmyModule::Of(N(0)->GetKind24Module());
    ASSERT_NE(army, nullptr);
    army->SetActive(true);
    army->cooldownLength = 3;
    for (float progress : {100.0f, -100.0f})
    {
        // The previous pass left the army resting for 3 days, and a resting army is not taken.
        // Clearing the cooldown makes it free for this launch.
        army->cooldown = 0;
        Game::WarOperation* operation = Launch();
        ASSERT_NE(operation, nullptr);
        ASSERT_EQ(army->assignment, operation) << progress;
        operation->GetContest()->total = progress;
        // Won or lost, the daily step that decides the operation clears the army's assignment and
        // starts its rest, setting cooldown to the cooldownLength of 3.
        operation->DailyStep();
        ASSERT_TRUE(operation->IsFinished()) << progress;
        EXPECT_EQ(army->assignment, nullptr) << progress;
        EXPECT_EQ(army->cooldown, 3) << progress;
        front->Reset();
    }
    // Still resting: the next operation runs without the army.
    Game::WarOperation* resting = Launch();
    ASSERT_NE(resting, nullptr);
    EXPECT_EQ(army->assignment, nullptr);
    resting->Release();
    EXPECT_EQ(army->cooldown, 3) << "an operation it had no part in does not restart the rest";
    // The rest is cleared first, so that the block alone keeps the army out of the next operation.
    army->cooldown = 0;
    army->SetBlocked(true);
    Game::WarOperation* blocked = Launch();
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(army->assignment, nullptr) << "a blocked force is not operational";
    blocked->Release();
}

TEST_F(WarOperationTest, WithNothingCommittedOnEitherSideTheOpponentWins)
{
    // With both requirement lists empty, neither side commits a unit. The very first daily step
    // then decides for the opponent instead of leaving a contest that cannot move.
    definition->launcherRequirements = scriptrt::List<Game::OperationRequirement*>::New();
    definition->opponentRequirements = scriptrt::List<Game::OperationRequirement*>::New();
    Game::WarOperation* operation = Launch();
    operation->DailyStep();
    EXPECT_EQ(operation->GetWinner(), front->GetSecondSide());
    // The operation's worth of 10 is credited to the second side, which lowers the signed balance
    // to -10, and the launcher's slot is free again.
    EXPECT_EQ(front->GetBalance(), -10);
    EXPECT_EQ(front->GetFirstSide()->GetActiveOperation(), nullptr);
}

TEST_F(WarOperationTest, HoldingUnitsNeverContests)
{
    definition->holdsStacks = true;
    Game::WarOperation* operation = Launch();
    for (int32_t day = 0; day < 5; ++day)
        operation->DailyStep();
    // An operation that holds units does not open a contest, so there is no progress that could
    // reach a bound. It goes on until it is released, and the unit it took stays reserved
    // meanwhile.
    EXPECT_EQ(operation->GetContest(), nullptr);
    EXPECT_FALSE(operation->IsFinished());
    EXPECT_EQ(front->GetFirstSide()->GetForces()->FindEntry(infantry)->GetReserved(), 1);
}

TEST_F(WarOperationTest, PreparationRunsFromNoneOnLaunchDayToAllOnTheEndDay)
{
    definition->preparationDays = 2;
    Game::WarOperation* operation = front->GetFirstSide()->LaunchOperation(definition);
    ASSERT_NE(operation, nullptr);
    // The fraction is the share of the preparation days that have passed: 0 of 2 on the day of
    // launch.
    EXPECT_EQ(operation->GetPreparationFraction(), 0.0f);
    EXPECT_EQ(front->GetFirstSide()->LaunchOperation(definition), nullptr); // one at a time
    // The clock is moved directly and the test does not step the operation. Two advances reach the
    // end day, launch day + 2, and 2 of 2 days gives exactly 1.
    warClock->AdvanceDay();
    warClock->AdvanceDay();
    EXPECT_EQ(warClock->GetDay(), operation->GetEndDay());
    EXPECT_EQ(operation->GetPreparationFraction(), 1.0f);
}

// The contest now moves by battle exchanges: a fighting battle type in place of the fixture's still one.
TEST_F(WarOperationTest, SeededContestsRepeat)
{
    Game::BattleType* fighting = Game::BattleType::New("fighting");
    fighting->chanceFactor = 20.0f;
    // The definition names its battle type by key, so the type has to be in the manager's list
    // before the operation is launched.
    wars->battleTypes->Add(fighting);
    definition->battleTypeKey = fighting->identifier;
    std::vector<float> runs[2];
    for (std::vector<float>& run : runs)
    {
        // The same seed is set before each run. The generator is shared, so a random draw added to
        // only one of the runs would make the two sequences differ.
        VantoEngine::Random::InitState(1234);
        Game::WarOperation* operation = Launch();
        // Six days is an upper limit, and a contest that is decided earlier stops the loop. The
        // progress of each day is recorded so that the paths are compared and not just the
        // outcomes.
        for (int32_t day = 0; day < 6 && !operation->IsFinished(); ++day)
        {
            operation->DailyStep();
            run.push_back(operation->GetProgress());
        }
        operation->Release();
        front->Reset();
    }
    EXPECT_EQ(runs[0], runs[1]);
    // Two runs of a single value could agree by chance, so the comparison asks for at least two
    // days of progress.
    EXPECT_GT(runs[0].size(), 1u);
}

// ---- Saved record ----

TEST_F(WarTest, SavedWarsLoadAndSaveToTheSameBytes)
{
    MakeWarWorld(6);
    MakeBloc({4, 5});
    // The raid is registered with the manager because the saved war below refers to it twice, once
    // as a completed operation and once as a running one.
    Game::WarOperationDefinition* raid = Game::WarOperationDefinition::New("raid", 10);
    raid->preparationDays = 3;
    wars->operations->Add(raid);
    War* mobilising = wars->StartWar(N(0), N(1), false, true);
    // This war has to be saved while it is mobilising. The extra preparation carries it past the
    // NextDay that brings the second war into its fighting state.
    mobilising->CreateLink(0)->SetExtraPreparation(10);
    mobilising->GetLink()->Start();
    War* fighting = wars->StartWar(N(2), N(4), false, true);
    WarFront* front = fighting->CreateLink(1);
    front->Start();
    NextDay();
    // 25 units exceed n2's own 20, but n2 leads no bloc here, so the commitment can draw on its
    // own stock alone.
    front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(25);
    // The raid's worth of 10 counts for the second side, which is where the balance of -10
    // expected after the load comes from.
    front->GetSecondSide()->GetCompletedOperations().push_back(raid);
    front->RecomputeBalance();
    front->GetFirstSide()->LaunchOperation(raid);
    War* concluded = wars->StartWar(N(3), N(0), false, true);
    // No day passes between this conclusion and the save, so the third front is stored as
    // Concluded and not yet as Closed.
    concluded->CreateLink(0)->Conclude(concluded->GetLink()->GetFirstSide());
    wars->GetAgreements()->MakeOrRenew(N(1), N(3), 1, 12);

    ReloadWars();
    ASSERT_EQ(wars->GetWars().size(), 3u);

    // After the load the manager holds new war objects in the order they were saved. The locals
    // mobilising, fighting and concluded name the old ones, so the checks go through GetWars.
    // Finding the war by the member n5 shows that the blocs are joined to it again.
    EXPECT_EQ(wars->FindWar(N(5), N(2)), wars->GetWars()[1]);
    EXPECT_EQ(wars->GetWars()[1]->GetLink()->GetBalance(), -10);
    EXPECT_EQ(wars->GetWars()[0]->GetLink()->GetState(), FrontState::Mobilising);
    EXPECT_EQ(wars->GetWars()[1]->GetLink()->GetState(), FrontState::Fighting);
    EXPECT_EQ(wars->GetWars()[2]->GetLink()->GetState(), FrontState::Concluded);
    // The restored fronts tick; the ones they replace do not.
    EXPECT_EQ(warClock->FindGroup(WarManager::kTimeGroupId)->Contains(front), false);
    // The restored front must be in the clock's group and the old one out of it. Otherwise a
    // single day would step the same war twice or not at all.
    EXPECT_TRUE(warClock->FindGroup(WarManager::kTimeGroupId)->Contains(wars->GetWars()[1]->GetLink()));
}

TEST_F(WarTest, UnitsOnTheirWayAreSavedAndArriveOnceAfterALoad)
{
    MakeWarWorld(3);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(20));
    NextDay(); // the first side leads: what it sends travels
    Game::ForceEntry* sent = front->GetFirstSide()->GetForces()->FindEntry(infantry);
    // The count is noted before the units are sent, so the checks after the load can tell units
    // that have arrived from units still travelling.
    const int32_t before = sent->count;
    front->GetFirstSide()->AddForces(infantry, 5);
    ASSERT_EQ(sent->pending, 5);
    // The completed operation made by Worth is not yet in the manager's list. It is added so that
    // the saved record refers to a definition the manager knows.
    wars->operations->Add(front->GetFirstSide()->GetCompletedOperations()[0]);
    ReloadWars();
    ASSERT_EQ(wars->GetWars().size(), 1u);
    Game::ForceEntry* entry = wars->GetWars()[0]->GetLink()->GetFirstSide()->GetForces()->FindEntry(infantry);
    EXPECT_EQ(entry->pending, 5);
    EXPECT_EQ(entry->count, before);
    NextDay();
    // The 5 units move from pending to count once. Had the load both counted them and kept them on
    // their way, the count would end at before + 10.
    EXPECT_EQ(entry->pending, 0);
    EXPECT_EQ(entry->count, before + 5);
}

// An operation under way: the units both sides committed to it and the army fighting it come back with
// it, so the loaded operation fights and ends as the saved one would.
TEST_F(WarOperationTest, AnOperationUnderWayKeepsBothSidesCommittedUnitsAndItsArmyThroughALoad)
{
    Game::ArmyModule* army = Game::ArmyModule::Of(N(0)->GetKind24Module());
    ASSERT_NE(army, nullptr);
    army->SetActive(true);
    army->cooldownLength = 3;
    Game::WarOperation* operation = Launch();
    ASSERT_NE(operation, nullptr);
    // One daily step starts the fighting, so both sides have units committed at the moment of
    // saving. Each has 4 by now.
    operation->DailyStep();
    ASSERT_EQ(army->assignment, operation);
    ASSERT_EQ(operation->GetCommittedTotal(front->GetFirstSide()), 4);
    ASSERT_EQ(operation->GetCommittedTotal(front->GetSecondSide()), 4);
    // The launcher's unreserved units are noted because the loaded operation must reserve the same
    // number again. A load that restored the units but not their reservation would show more of
    // them free.
    const int32_t free = front->GetFirstSide()->GetForces()->FindEntry(infantry)->GetAvailable();

    const std::vector<uint8_t> bytes = ReloadWars();
    ASSERT_EQ(wars->GetWars().size(), 1u);
    WarFront* loaded = wars->GetWars()[0]->GetLink();
    Game::WarOperation* restored = loaded->GetFirstSide()->GetActiveOperation();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetCommittedTotal(loaded->GetFirstSide()), 4);
    EXPECT_EQ(restored->GetCommittedTotal(loaded->GetSecondSide()), 4) << "the defenders' units too";
    EXPECT_EQ(loaded->GetFirstSide()->GetForces()->FindEntry(infantry)->GetAvailable(), free);
    // The army module belongs to the nation and is not replaced by the load, so its assignment has
    // to be moved from the old operation to the restored one.
    EXPECT_EQ(army->assignment, restored);

    // The restored operation is carried to its decision to show that the army link works in both
    // directions: the end of this new object has to free the army and start its rest.
    restored->GetContest()->total = 100.0f;
    restored->DailyStep();
    ASSERT_TRUE(restored->IsFinished());
    EXPECT_EQ(army->assignment, nullptr);
    EXPECT_EQ(army->cooldown, 3) << "the army that fought it rests";

    // Each proper prefix of the record must be refused as a whole with null. The loop stops short
    // of the full size, since the complete record is valid.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader shortened(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(WarManager::ReadSaveData(shortened, wars), nullptr) << cut;
    }
}

TEST_F(WarTest, DamagedWarRecordsFailTheReadWithoutFault)
{
    MakeWarWorld(4);
    War* war = wars->StartWar(N(0), N(2), false, true);
    war->CreateLink(0)->Start();
    Game::BinaryWriter writer;
    wars->WriteSave(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // This cut record holds a front that is still mobilising, a different shape from the running
    // operation tested above. No length short of the full one may produce a partly filled result.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(WarManager::ReadSaveData(reader, wars), nullptr) << cut;
    }
    for (size_t at = 0; at < bytes.size(); ++at)
    {
        std::vector<uint8_t> damaged = bytes;
        // XOR with a value other than zero changes every byte it is applied to. Some of the
        // damaged records may still read as valid, so the result is not checked, only that the
        // read returns.
        damaged[at] ^= 0xA5;
        Game::BinaryReader reader(damaged);
        WarManager::ReadSaveData(reader, wars); // any result, no fault
    }
}

// ---- Probes: leaving, closing and losing nations in the middle of a war ----

TEST_F(WarTest, AMemberLeavingItsBlocMidWarGetsItsLentUnitsBack)
{
    MakeWarWorld(4);
    Game::Bloc* bloc = MakeBloc({0, 1});
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    // The entry is fetched before the release and stays the same object, so it can be used for the
    // commitment below and again after the member has left.
    Game::ForceEntry* entry = front->GetFirstSide()->GetForces()->FindEntry(infantry);
    front->GetFirstSide()->GetForces()->ReleaseAll();
    entry->Commit(35); // 20 from the leader, 15 from the member
    ASSERT_EQ(Available(1), 5);
    // As the bloc manager does: the member is out of the bloc before the wars hear of it.
    bloc->RemoveMember(N(1), false);
    // The former leader is passed because n1 is already out of the bloc. n1's 15 lent units go
    // home, 5 + 15 = 20, and the entry falls from 35 to n0's share of 20.
    wars->ApplyBlocLeave(N(1), N(0));
    EXPECT_FALSE(war->Involves(N(1)));
    EXPECT_EQ(Available(1), 20);
    EXPECT_EQ(entry->GetContribution(N(1)), 0);
    EXPECT_EQ(entry->count, 20);
    // Releasing the rest must not pay n1 a second time: it already has its 20 units back and stays
    // at that number.
    front->GetFirstSide()->GetForces()->ReleaseAll();
    EXPECT_EQ(Available(0), 20);
    EXPECT_EQ(Available(1), 20);
}

TEST_F(WarOperationTest, AFrontClosedWhileAnOperationRunsReleasesItAndEveryUnit)
{
    Game::WarOperation* operation = Launch();
    ASSERT_NE(operation, nullptr);
    ASSERT_GT(operation->GetCommittedTotal(front->GetFirstSide()), 0);
    // The war is ended from outside while the operation is still undecided. Closing the front has
    // to release the operation first, because the units assigned to it belong to the same force
    // entries that are then sent home.
    war->Finish(false, true);
    wars->EndWar(war);
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    EXPECT_EQ(front->GetFirstSide()->GetActiveOperation(), nullptr);
    EXPECT_EQ(operation->GetCommittedTotal(front->GetFirstSide()), 0);
    EXPECT_EQ(operation->GetCommittedTotal(front->GetSecondSide()), 0);
    for (int32_t i : {0, 2})
        EXPECT_EQ(Available(i), 20) << i;
    EXPECT_EQ(endedCount, 1);
    // A few further days show that neither the closed front nor the released operation is still
    // being stepped, which would raise the ended event again.
    for (int32_t day = 0; day < 3; ++day)
        NextDay();
    EXPECT_EQ(endedCount, 1);
}

TEST_F(WarOperationTest, AnOperationEngagesTheLaunchersArmyAndClosingTheFrontFreesItAndEndsItsWarRecord)
{
    Game::ArmyModule* army = Game::ArmyModule::Of(N(0)->GetKind24Module());
    Game::ArmyModule* bystander = Game::ArmyModule::Of(N(1)->GetKind24Module());
    ASSERT_NE(army, nullptr);
    ASSERT_NE(bystander, nullptr);
    army->SetActive(true);
    army->cooldownLength = 4;
    Game::WarOperation* operation = Launch();
    ASSERT_NE(operation, nullptr);
    ASSERT_EQ(army->assignment, operation) << "the launcher's free army takes the operation";
    // The launch also marks the attacked nation's army with today's date, whether or not that army
    // is active.
    EXPECT_EQ(Game::ArmyModule::Of(N(2)->GetKind24Module())->lastAttackedDay, wars->Today());
    EXPECT_EQ(Game::ArmyModule::GetAssignmentTarget(operation), N(2));
    EXPECT_FALSE(army->CanBeAssigned());
    // n1 takes no part in this war. Its army is tied to the operation by hand, so that closing the
    // front can be seen to free the armies of the two sides and leave a foreign assignment alone.
    bystander->SetAssignment(operation);
    // The record is made on the first request and handed out again on later ones. For a nation
    // that is not in the war the same call returns null and makes nothing.
    Game::ArmyWarRecord* record = army->GetWarRecord(war);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->allies.size(), 1u);
    EXPECT_EQ(record->allies[0]->opponent, N(2));
    EXPECT_EQ(army->GetWarRecord(war), record) << "one record per war";
    EXPECT_EQ(bystander->GetWarRecord(war), nullptr) << "a nation outside the war has none";
    war->Finish(false, true);
    wars->EndWar(war);
    EXPECT_EQ(army->assignment, nullptr);
    EXPECT_EQ(army->cooldown, 4) << "the army rests once its operation ends";
    EXPECT_EQ(bystander->assignment, operation) << "only the two sides' controllers are freed";
    // Ending the war does not by itself remove the army's record of it; this update does.
    // Afterwards a request for the ended war returns null and does not create a fresh record.
    army->UpdateWarRecords();
    EXPECT_EQ(army->warRecords.Count(), 0);
    EXPECT_EQ(army->GetWarRecord(war), nullptr);
}

TEST_F(WarOperationTest, AnOperationThatEndsTheFrontClosesItOnceMidStep)
{
    // With this flag a decided operation closes the whole front, whatever the balance is. The
    // close then happens inside the front's own daily step.
    definition->endsFront = true;
    Game::WarOperation* operation = Launch();
    ASSERT_NE(operation, nullptr);
    // The second side runs its own operation: both are released by the close.
    Game::WarOperationDefinition* hold = Game::WarOperationDefinition::New("hold", 0);
    hold->holdsStacks = true;
    hold->alwaysAvailable = true;
    // The second operation is worth 0 and holds its units without a contest, so it cannot decide
    // anything itself. It is there to be still running when the first one closes the front.
    wars->operations->Add(hold);
    ASSERT_NE(front->GetSecondSide()->LaunchOperation(hold), nullptr);
    operation->GetContest()->total = 100.0f;
    // Closing during the step removes the operations that the step is working on. The code after a
    // decided operation must therefore notice that the front is closed, or it would go on with the
    // second side and end the war again.
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    EXPECT_EQ(front->GetSecondSide()->GetActiveOperation(), nullptr);
    EXPECT_EQ(endedCount, 1);
    EXPECT_TRUE(wars->GetWars().empty());
    for (int32_t i : {0, 2})
        EXPECT_EQ(Available(i), 20) << i;
}

TEST_F(WarTest, ANationRemovedMidWarEndsItsWarAtTheFrontsNextDay)
{
    MakeWarWorld(4);
    MakeBloc({0, 1});
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    // 30 units need both n0 and its member n1, so the checks below cover borrowed units as well as
    // the leader's own.
    front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(30);
    Nation* defender = N(2);
    // Removing the nation does not end the war here. The front finds the side missing on its next
    // daily step and closes, which also clears the war from the nations left on the other side.
    registry->RemoveNation(defender);
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    EXPECT_EQ(war->GetLink(), nullptr);
    EXPECT_TRUE(wars->GetWars().empty());
    EXPECT_EQ(endedCount, 1);
    EXPECT_EQ(Available(0), 20);
    EXPECT_EQ(Available(1), 20);
    EXPECT_TRUE(N(0)->GetEnemies().empty());
    EXPECT_TRUE(N(1)->GetWars().empty());
    NextDay();
    EXPECT_EQ(endedCount, 1) << "ended once";
}

TEST_F(WarTest, ARemovedSideLeaderEndsItsWarAndItsFormerMembersGetTheirUnitsBack)
{
    MakeWarWorld(4);
    MakeBloc({0, 1});
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(30);
    // This time the lender's own leader goes. The units have to find their way back to n1 by who
    // lent them, since the side no longer has a leader to return them through.
    registry->RemoveNation(N(0));
    NextDay();
    EXPECT_EQ(front->GetState(), FrontState::Closed);
    EXPECT_TRUE(wars->GetWars().empty());
    EXPECT_EQ(Available(1), 20) << "the member's lent units come back";
    // The leader's removal ended its bloc: the former member lets go of the war on its own day (this
    // world does not tick the nations).
    N(1)->CleanUpEnemiesAndWars();
    EXPECT_TRUE(N(1)->GetWars().empty());
    EXPECT_TRUE(N(2)->GetWars().empty());
}

TEST_F(WarTest, ForgedSidesInASavedWarAreNotRestoredAndTheirFrontDoesNotTick)
{
    struct Case
    {
        int32_t attacker;
        int32_t defender;
    };
    // The forged pairs are a nation against itself, a defender index that no nation has, a
    // negative attacker index, and two members of one bloc. None of them can be a war.
    for (const Case& c : {Case{0, 0}, Case{0, 77}, Case{-1, 2}, Case{0, 1}})
    {
        MakeWarWorld(4);
        MakeBloc({0, 1});
        War* war = wars->StartWar(N(0), N(2), false, true);
        war->CreateLink(0)->Start();
        Game::BinaryWriter writer;
        wars->WriteSave(writer);
        std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        // The count, then flags (3), distance, flags (3), start day, no secession record, then each side's
        // rebel flag and index.
        const size_t attackerAt = 4 + 3 + 4 + 3 + 4 + 1 + 1;
        // The offsets come to 20 for the attacker and 25 for the defender: its index follows the
        // attacker's 4 bytes and one rebel flag. Any field added to the record before the sides
        // shifts both.
        const size_t defenderAt = attackerAt + 4 + 1;
        // memcpy is used because the fields lie at arbitrary byte positions. Offset 25 is not a
        // multiple of 4, and writing there through an int32_t pointer would be misaligned.
        std::memcpy(bytes.data() + attackerAt, &c.attacker, 4);
        std::memcpy(bytes.data() + defenderAt, &c.defender, 4);
        Game::BinaryReader reader(bytes);
        Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
        // The forged record still reads, because the layout is intact. The sides are judged when
        // it is restored, so a non-null read does not mean that its wars will run.
        ASSERT_NE(data, nullptr);
        wars->RestoreFromSave(*data);
        EXPECT_TRUE(wars->GetWars().empty()) << c.attacker << "," << c.defender;
        // The read made a front for the refused war. It must stay out of the clock's group and the
        // war out of every nation's list, or the days that follow would step a war without proper
        // sides.
        EXPECT_EQ(warClock->FindGroup(WarManager::kTimeGroupId)->Contains(data->wars[0]->GetLink()), false)
            << c.attacker << "," << c.defender;
        for (Nation* nation : registry->GetNations())
            EXPECT_EQ(std::count(nation->GetWars().begin(), nation->GetWars().end(), data->wars[0]), 0)
                << nation->GetIndex();
        for (int32_t day = 0; day < 3; ++day)
            NextDay();
    }

    // A second record naming the same two sides: only the first war runs.
    MakeWarWorld(4);
    // Neither war opens a front here, unlike in the loop above. The offset used below counts on
    // that, because a front would add bytes to the first record.
    ASSERT_NE(wars->StartWar(N(0), N(2), false, true), nullptr);
    ASSERT_NE(wars->StartWar(N(0), N(3), false, true), nullptr);
    Game::BinaryWriter writer;
    wars->WriteSave(writer);
    std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // The second war's defender changes from n3 to n2. The first war takes 36 + 56 = 92 bytes
    // after the 4 of the count, so the second starts at 96. Its defender index is 21 bytes further
    // in, the same distance as 25 - 4 above, which gives 117.
    const int32_t two = 2;
    // The count, the first war (36 bytes and its two side records of 28 each, empty), then the second
    // war up to its defender index.
    std::memcpy(bytes.data() + 4 + 36 + 2 * 28 + 3 + 4 + 3 + 4 + 1 + 1 + 4 + 1, &two, 4);
    Game::BinaryReader reader(bytes);
    Game::WarManagerSaveData* data = WarManager::ReadSaveData(reader, wars);
    ASSERT_NE(data, nullptr);
    wars->RestoreFromSave(*data);
    ASSERT_EQ(wars->GetWars().size(), 1u);
    // The wars are restored in saved order, so the duplicate is refused and the first one stays.
    // n0 holds one war and not two.
    EXPECT_EQ(wars->GetWars()[0]->GetDefender(), N(2));
    EXPECT_EQ(N(0)->GetWars().size(), 1u);
}

// ---- Strength ranking and the attacker's means ----

TEST_F(WarTest, StrengthTiersFollowTheRelativePlaceInTheRanking)
{
    MakeWarWorld(10);
    wars->strengthTiers->Add(0.1f);
    wars->strengthTiers->Add(0.5f);
    // n9 strongest, n0 weakest.
    for (int32_t i = 0; i < 10; ++i)
    {
        Game::MainStateModule* state = Game::MainStateModule::New(Game::MainStateModule::kKind, N(i));
        // Values of 0, 10, 20 up to 90 leave no ties, so the order of the ranking is fully
        // determined.
        state->Value = 10 * i;
        N(i)->GetModuleHost()->SetMainState(state);
    }
    // The pointer is kept because n0 is removed from the registry further down and its tier is
    // asked for after that.
    Nation* absent = N(0);
    wars->RankNationsByStrength(false);
    ASSERT_EQ(wars->GetStrengthRanking().size(), 10u);
    EXPECT_EQ(wars->GetStrengthRanking().front(), N(9));
    // r is the place divided by the number ranked: n9 is 0 of 10, n5 is 4 of 10 and n0 is 9 of 10.
    // 0.9 lies past both bounds and still gives tier 1, so the lowest tier is not 0.
    EXPECT_EQ(wars->GetStrengthTier(N(9)), 2); // r = 0
    EXPECT_EQ(wars->GetStrengthTier(N(5)), 1); // r = 0.4
    EXPECT_EQ(wars->GetStrengthTier(N(0)), 1); // r = 0.9
    N(0)->GetModuleHost()->GetMainState()->Value = 1000;
    wars->RankNationsByStrength(false); // the same nations: kept, sorted again
    EXPECT_EQ(wars->GetStrengthRanking().front(), N(0));
    registry->RemoveNation(absent);
    wars->RankNationsByStrength(false); // a nation fewer: made again from the registry
    EXPECT_EQ(wars->GetStrengthRanking().size(), 9u);
    // A nation that is not in the ranking is treated like the one in first place and gets the top
    // tier. A caller that cares about the difference has to check that the nation is ranked.
    EXPECT_EQ(wars->GetStrengthTier(absent), 2); // p = -1, r = 0
    EXPECT_EQ(wars->GetTierCount(), 2);
}

TEST_F(WarTest, TheAttackerAffordsTheFrontWhileItsPrimaryValueHoldsTheSecondCost)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    WarFront* front = war->CreateLink(0);
    Game::IntValueModule* primary = Game::IntValueModule::Of(N(0)->GetPrimaryModule());
    ASSERT_NE(primary, nullptr);
    // Exactly the second cost is enough and one less is not, so the comparison includes the limit.
    primary->SetValue(front->GetWarCost2());
    EXPECT_TRUE(front->CanAttackerAfford());
    primary->SetValue(front->GetWarCost2() - 1);
    EXPECT_FALSE(front->CanAttackerAfford());
}

// ---- What the nation's modules take from its wars ----

// An event that removes units takes them from the nation's war sides first, one per side and pass,
// and the rest from its stock.
TEST_F(WarTest, AnEventRemovingUnitsTakesThemFromTheWarSidesFirst)
{
    MakeWarWorld(3);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    Game::FrontSide* side = front->GetSideOf(N(0));
    // The extra units make sure that the front holds more than the three that the removals below
    // take from it.
    side->AddForces(infantry, 8);
    NextDay();
    Game::ForceEntry* entry = side->GetForces()->FindEntry(infantry);
    ASSERT_NE(entry, nullptr);
    const int32_t onFront = entry->count;
    ASSERT_GT(onFront, 3);
    const int32_t owned = Owned(0);
    Game::DriftComponentC* component = Game::DriftComponentC::Of(N(0)->GetKind15Module());
    ASSERT_NE(component, nullptr);
    // The nation has one war side, so each pass takes one unit there. Two passes take two from the
    // front, and the third unit comes from the stock. All three leave what n0 owns, which
    // therefore falls by 3 while the front falls by 2.
    component->ChangeItemCount(infantry->key, -3);
    EXPECT_EQ(entry->count, onFront - 2) << "two passes for three units";
    EXPECT_EQ(Owned(0), owned - 3);
    // A single unit needs one pass and comes from the front alone, so the front and the owned
    // total both fall by one.
    component->ChangeItemCount(infantry->key, -1);
    EXPECT_EQ(entry->count, onFront - 3);
    EXPECT_EQ(Owned(0), owned - 4);
    component->ChangeItemCount(infantry->key, 2);
    EXPECT_EQ(entry->count, onFront - 3) << "units added go to the stock";
    EXPECT_EQ(Owned(0), owned - 2);
}
} // namespace wartests

namespace wartests
{
// This fixture builds on the plain war world and gives the checks of peace terms a giver, n2, with
// two provinces: one that is its capital and one that can be asked for.
class WarTermsTest : public WarTest
{
protected:
    // n2 holds its capital p3 and p4, taken from n3; n0 fights n2.
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(4);
        capital = registry->FindProvince(Text("p3"));
        taken = registry->FindProvince(Text("p4"));
        ASSERT_NE(capital, nullptr);
        ASSERT_NE(taken, nullptr);
        // Ownership is kept in two places, the province's owner and the nation's list, and both
        // are changed by hand. n3 gives up its list entry before n2 takes one, so p4 is not listed
        // twice.
        N(3)->GetProvinces().clear();
        taken->SetOwner(N(2));
        N(2)->GetProvinces().push_back(taken);
        N(2)->SetCapitalView(capital->GetView());
        // The war starts after the provinces have moved, so it sees the map that the tests work
        // with.
        war = wars->StartWar(N(0), N(2), false, true);
        ASSERT_NE(war, nullptr);
    }

    Game::Province* capital = nullptr;
    Game::Province* taken = nullptr;
    War* war = nullptr;
};

TEST_F(WarTermsTest, EachStateKeepsItsOwnCessionAndReleaseLists)
{
    Game::WarSideRecord* side = war->GetSideRecordFor(N(0));
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->GetState(), Game::WarSideRecord::kNoTerms);
    // State 0 has no lists, so the term is refused. States 1 and 2 can be filled whatever state
    // the record is in: the lines below add to state 1 while the record is still at kNoTerms.
    EXPECT_FALSE(side->AddTerm(taken, 0, false)) << "no lists without terms";
    EXPECT_TRUE(side->AddTerm(taken, 1, false));
    EXPECT_TRUE(side->AddTerm(taken, 1, false));
    // Adding the same province again returns true but does not lengthen the list. The result
    // therefore tells that the province is listed, not that it was added just now.
    EXPECT_EQ(side->GetTermList(1, false)->size(), 1u) << "listed once";
    EXPECT_TRUE(side->IsInCessionList(taken, 1));
    // The lists are kept apart by state and by kind. The last argument of AddTerm selects the
    // kind, false for a cession and true for a release.
    EXPECT_FALSE(side->IsInCessionList(taken, 2));
    EXPECT_FALSE(side->IsInReleaseList(taken, 1));
    side->SetState(7);
    // 7 is not a known state, and the record stands at kNoTerms afterwards instead of holding a
    // number that has no lists.
    EXPECT_EQ(side->GetState(), Game::WarSideRecord::kNoTerms);
    side->RemoveTerm(taken, 1, false);
    EXPECT_FALSE(side->IsInCessionList(taken, 1));
    side->AddTerm(taken, 2, true);
    side->ClearTerms();
    EXPECT_FALSE(side->HoldsInTerms(taken));
}

TEST_F(WarTermsTest, OnlyTheGiversOwnProvincesCanBeTargetedItsCapitalOnlyWhenItIsAlone)
{
    const Game::WarSideRecord* side = war->GetSideRecordFor(N(0));
    // The arguments are the province, the giver, the taker and whether it is a release. A release
    // needs no claim, which is why this passes before n0 has any.
    EXPECT_TRUE(side->CanTarget(taken, N(2), N(0), true));
    EXPECT_FALSE(side->CanTarget(capital, N(2), N(0), true)) << "not the capital while it holds more";
    // n1 has a single province, which is made its capital here. Refusing it would leave such a
    // giver with nothing that could be asked for.
    N(1)->SetCapitalView(N(1)->GetProvinces()[0]->GetView());
    ASSERT_TRUE(N(1)->GetProvinces()[0]->IsCapital());
    EXPECT_TRUE(side->CanTarget(N(1)->GetProvinces()[0], N(1), N(0), true)) << "a capital that is the only province";
    EXPECT_FALSE(side->CanTarget(taken, N(0), N(2), true)) << "not the giver's";
    EXPECT_FALSE(side->CanTarget(taken, N(2), N(0), false)) << "a cession needs a claim";
    N(0)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p4")));
    EXPECT_TRUE(side->CanTarget(taken, N(2), N(0), false));
    // The claim is taken away again so that the next check rests on the manager's setting alone.
    N(0)->GetDefinition()->claimKeys = Game::NationDefinition::KeyList::New();
    wars->alwaysAllowWar = true;
    EXPECT_TRUE(side->CanTarget(taken, N(2), N(0), false)) << "or the manager allows wars without a cause";
    EXPECT_FALSE(side->CanTarget(nullptr, N(2), N(0), true));
}

TEST_F(WarTermsTest, AProvinceInTheOtherKindsListOrInAnotherWarsTermsIsExcluded)
{
    Game::WarSideRecord* side = war->GetSideRecordFor(N(0));
    side->SetState(Game::WarSideRecord::kOpponentGives);
    side->AddTerm(taken, 1, false);
    EXPECT_TRUE(side->IsExcluded(taken, true)) << "ceded already: not also released";
    // The province is in the cession list, and asking about a cession does not exclude it. Only
    // the opposite kind counts within the same record.
    EXPECT_FALSE(side->IsExcluded(taken, false));
    side->SetState(Game::WarSideRecord::kSideGives);
    EXPECT_FALSE(side->IsExcluded(taken, true)) << "the lists of the other state do not count";

    // n2 now fights a second war and is the possible giver in both. A province promised in one
    // must not be promised again in the other.
    War* other = wars->StartWar(N(1), N(2), false, true);
    ASSERT_NE(other, nullptr);
    // The other record's state is not set, and its term sits under state 2. It still excludes the
    // province, so other wars are searched by their lists and not by the state they are in.
    other->GetSideRecordFor(N(1))->AddTerm(taken, 2, true);
    EXPECT_TRUE(side->IsExcluded(taken, false)) << "in a term of another war of the giver";
    EXPECT_TRUE(side->IsExcluded(nullptr, false));
}
} // namespace wartests

namespace wartests
{
// A war on the player whose front waits for the player's start keeps that front over a load: the
// attacker's costs are not charged again and the player's side stays first.
TEST_F(WarTest, APlayersUnstartedFrontSurvivesALoadWithoutChargingTheAttackerAgain)
{
    MakeWarWorld(3);
    // The flag has to be set before the war starts, because a war declared on the player opens its
    // front during StartWar.
    N(1)->SetIsPlayer(true);
    Game::IntValueModule* primary = Game::IntValueModule::Of(N(0)->GetPrimaryModule());
    ASSERT_NE(primary, nullptr);
    primary->SetValue(1000);
    War* war = wars->StartWar(N(0), N(1), false, false);
    ASSERT_NE(war, nullptr);
    ASSERT_NE(war->GetLink(), nullptr) << "a war on the player opens its front";
    ASSERT_EQ(war->GetLink()->GetState(), FrontState::Created);
    // The value after the declaration is the reference for the load: restoring has to take over
    // the existing front, since creating a new one would charge n0 a second time.
    const int32_t charged = primary->GetValue();
    EXPECT_LT(charged, 1000) << "the attacker pays for the front once";

    ReloadWars();
    ASSERT_EQ(wars->GetWars().size(), 1u);
    WarFront* restored = wars->GetWars()[0]->GetLink();
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetState(), FrontState::Created);
    // n1 is the defender and still controls the first side, because the player's side is put
    // first. The load must keep that order.
    EXPECT_EQ(restored->GetFirstSide()->GetEffectiveController(), N(1));
    EXPECT_EQ(primary->GetValue(), charged);
    N(1)->SetIsPlayer(false);
}
} // namespace wartests

namespace wartests
{
// Fronts between computer nations move: each computer-led side launches its best operation on a
// fighting day; the player's side waits for the player.
TEST_F(WarTest, ComputerLedSidesLaunchTheirBestOperationAndThePlayersSideWaits)
{
    MakeWarWorld(4);
    Game::WarOperationDefinition* raid = Worth(10);
    // Five days of preparation keep the operation active when the test looks at it, instead of it
    // being decided within the same step.
    raid->preparationDays = 5;
    // Units on both sides: one that asks none of its launcher is lost as it starts, and not worth it.
    raid->launcherRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
    raid->opponentRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
    wars->operations->Add(raid);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    // FightingFront stops once the front is fighting. The sides choose their operations during a
    // daily step in that state, so one more day is needed.
    NextDay();
    ASSERT_NE(front->GetFirstSide()->GetActiveOperation(), nullptr);
    EXPECT_EQ(front->GetFirstSide()->GetActiveOperation()->GetDefinition(), raid);
    EXPECT_NE(front->GetSecondSide()->GetActiveOperation(), nullptr);

    War* players = wars->StartWar(N(1), N(3), false, true);
    // n3 becomes the player only when the war already exists, which leaves the creation of the
    // front to this test.
    N(3)->SetIsPlayer(true);
    WarFront* playersFront = players->CreateLink(0);
    playersFront->Start();
    // The length of the mobilisation depends on the distance between the two nations, so the loop
    // waits for the state and does not count days.
    while (playersFront->GetState() == FrontState::Mobilising)
        NextDay();
    NextDay();
    EXPECT_NE(playersFront->GetSideOf(N(1))->GetActiveOperation(), nullptr);
    EXPECT_EQ(playersFront->GetSideOf(N(3))->GetActiveOperation(), nullptr);
    N(3)->SetIsPlayer(false);
}
} // namespace wartests

namespace wartests
{
// The declaration alert's button glides the map camera to the attacker's capital; without the camera
// or without a capital view nothing moves and nothing is opened.
TEST_F(WarTest, TheDeclarationAlertsButtonLooksAtTheAttackersCapital)
{
    MakeWarWorld(4);
    NovaBehaviour& native = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    auto* camera = static_cast<Game::MapCameraController*>(
        MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
    Game::SessionlessModuleWorld world{nullptr, nullptr, registry, nullptr, nullptr,      relations,
                                       blocs,   wars,    nullptr,  0,       notifications};
    Game::SetSessionlessModuleWorld(world);
    // The destructor clears the shared world when the test is left, also when a failed ASSERT
    // returns early. The world holds plain pointers to objects of this test, which a later test
    // must not find.
    struct Reset
    {
        ~Reset() { Game::SetSessionlessModuleWorld({}); }
    } reset;
    ASSERT_NE(wars->StartWar(N(0), N(2), true, true), nullptr);
    Game::NotificationRecordList& alerts = notifications->GetList(Game::kNotificationAlert);
    ASSERT_EQ(alerts.size(), 1u);
    // Both sides as the player reads them, without the index the logs tell nations apart by.
    ASSERT_NE(alerts.front()->GetPopup(), nullptr);
    const std::string text = gametestsupport::Utf8(alerts.front()->GetPopup()->GetText());
    ASSERT_NE(N(0)->GetDefinition(), nullptr);
    // rfind with a start position of 0 can match only at the beginning, so the text must open with
    // the nation's definition name and a space. The display name carries the index used in logs
    // and must not appear for either side.
    EXPECT_EQ(text.rfind(gametestsupport::Utf8(N(0)->GetDefinition()->displayName) + " ", 0), 0u) << text;
    EXPECT_EQ(text.find(gametestsupport::Utf8(N(0)->GetDisplayName())), std::string::npos) << text;
    EXPECT_EQ(text.find(gametestsupport::Utf8(N(2)->GetDisplayName())), std::string::npos) << text;
    N(0)->SetCapitalView(nullptr);
    world.mapCamera = camera;
    // The world is handed over again after the camera is put in, so that the alert's button finds
    // it. The alert itself was posted while there was none.
    Game::SetSessionlessModuleWorld(world);
    // The button is the popup's answer, which the opened alert puts before the player.
    Game::PopupMessage* message = alerts.front()->GetPopup();
    message->RunConfirm();
    EXPECT_FALSE(camera->IsGliding()) << "the attacker has no capital view";

    Game::ProvinceView* capital = N(0)->GetProvinceViews()[0];
    N(0)->SetCapitalView(capital);
    // The same message is confirmed a second time, so the button looks up the camera and the
    // capital when it is pressed and not when the alert is made.
    message->RunConfirm();
    EXPECT_TRUE(camera->IsGliding());
    const VantoEngine::Vector3 anchor = capital->GetAnchorPosition();
    // Only x and z are compared. The camera's y is its height and not a place on the map.
    EXPECT_EQ(camera->GetDestination().x, anchor.x);
    EXPECT_EQ(camera->GetDestination().z, anchor.z);

    VantoEngine::Object::DestroyImmediate(camera->get_gameObject());
    // The world still holds the pointer to the destroyed camera. Activate has to treat a destroyed
    // object like a missing one and report that nothing was done.
    EXPECT_FALSE(alerts.front()->Activate()) << "a destroyed camera is none";
}

// Wars are heard of through the notification manager when there is one: a declaration between
// computer nations as an alert with its message, the declaration and the end as dated reports, and
// the truce of two leaders; a rebel war's end is not reported.
TEST_F(WarTest, DeclarationsEndsAndTrucesArePostedWhenThereIsANotificationManager)
{
    MakeWarWorld(4);
    NovaBehaviour& native = Make(Game::NotificationManager::StaticClass(), true, "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    Game::SetSessionlessModuleWorld(
        {nullptr, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, notifications});
    struct Reset
    {
        ~Reset() { Game::SetSessionlessModuleWorld({}); }
    } reset;
    War* war = wars->StartWar(N(0), N(2), true, true);
    ASSERT_NE(war, nullptr);
    // The lists are taken by reference, so their sizes below follow what is posted later.
    Game::NotificationRecordList& alerts = notifications->GetList(Game::kNotificationAlert);
    ASSERT_EQ(alerts.size(), 1u);
    const Game::PopupMessage* message = alerts.front()->GetPopup();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->style, Game::WarNotices::kDeclarationStyle);
    EXPECT_EQ(gametestsupport::Utf8(message->text).find("n0"), 0u) << gametestsupport::Utf8(message->text);
    EXPECT_FALSE(alerts.front()->Activate()) << "no map camera to move";
    Game::NotificationRecordList& reports = notifications->GetList(Game::kNotificationReport);
    ASSERT_EQ(reports.size(), 1u) << "the declaration";

    // A quiet end leaves a truce, and that truce is the second report. The end itself adds none.
    war->Finish(false, true);
    wars->EndWar(war);
    EXPECT_EQ(reports.size(), 2u) << "the leaders' truce";
    // This declaration passes false as its third argument. It adds an alert but no report, so the
    // step from 2 to 3 reports below comes from the announced end alone.
    War* announced = wars->StartWar(N(1), N(3), false, true);
    EXPECT_EQ(alerts.size(), 2u);
    announced->Finish(true, true);
    wars->EndWar(announced);
    EXPECT_EQ(reports.size(), 3u) << "the end, announced: no truce";

    N(1)->SetIsPlayer(true);
    wars->StartWar(N(1), N(3), false, true);
    EXPECT_EQ(alerts.size(), 2u) << "the player's own war is no alert";
    N(1)->SetIsPlayer(false);
}
} // namespace wartests

namespace wartests
{
// The side losing a front has a war marker at its capital while the map keeps war markers; the
// winner's goes, and a closed front takes both away unless a nation fights another war.
TEST_F(WarTest, TheLosingSideCarriesAWarMarkerUntilTheFrontCloses)
{
    MakeWarWorld(4);
    // The marker is placed at the capital's anchor point, so both sides need a capital view before
    // the front is stepped.
    N(2)->SetCapitalView(N(2)->GetProvinceViews()[0]);
    N(0)->SetCapitalView(N(0)->GetProvinceViews()[0]);
    War* war = nullptr;
    WarFront* front = FightingFront(war);
    NextDay();
    EXPECT_EQ(N(2)->GetWarMarker(), nullptr) << "no marker manager: no markers";

    NovaBehaviour& native = Make(Game::WarMarkers::StaticClass(), true, "Markers");
    auto* markers = static_cast<Game::WarMarkers*>(native.GetInstance());
    ASSERT_EQ(Game::WarMarkers::GetInstance(), markers);
    // A worth of 10 for the first side puts the balance at 10, which makes the second side the
    // loser on the next daily step.
    front->GetFirstSide()->GetCompletedOperations().push_back(Worth(10));
    NextDay();
    ASSERT_NE(N(2)->GetWarMarker(), nullptr) << "the second side loses";
    EXPECT_EQ(N(2)->GetWarMarker()->position.x, N(2)->GetCapitalView()->GetAnchorPosition().x);
    EXPECT_EQ(N(0)->GetWarMarker(), nullptr);
    // The balance becomes 10 - 30 = -20. The roles are swapped, so one step has to give n0 a
    // marker and also take away n2's.
    front->GetSecondSide()->GetCompletedOperations().push_back(Worth(30));
    NextDay();
    EXPECT_NE(N(0)->GetWarMarker(), nullptr) << "now the first";
    EXPECT_EQ(N(2)->GetWarMarker(), nullptr) << "the winner's marker goes: it has no other war";
    EXPECT_EQ(markers->GetMarkers().size(), 1u);

    // A new map's manager: the losing side gets a marker of the new map.
    VantoEngine::Object::DestroyImmediate(markers->get_gameObject());
    // The old manager is gone, but n0 was given its marker by it. The next day has to notice this
    // and fetch a marker from the new manager, not keep the old one because a marker seems to be
    // there.
    NovaBehaviour& again = Make(Game::WarMarkers::StaticClass(), true, "Markers again");
    markers = static_cast<Game::WarMarkers*>(again.GetInstance());
    NextDay();
    ASSERT_NE(N(0)->GetWarMarker(), nullptr);
    EXPECT_TRUE(markers->Holds(N(0)->GetWarMarker()));

    // The second war begins before the front closes, so n0 is still fighting at the moment when
    // the close decides about its marker.
    War* other = wars->StartWar(N(0), N(3), false, true);
    ASSERT_NE(other, nullptr);
    front->Close();
    EXPECT_NE(N(0)->GetWarMarker(), nullptr) << "still fighting another war";
    EXPECT_EQ(markers->GetMarkers().size(), 1u);
    // Removing the marker through the nation must also take it out of the manager's list, or the
    // map would keep a marker that no nation holds.
    N(0)->RemoveWarMarker();
    EXPECT_TRUE(markers->GetMarkers().empty());
}
} // namespace wartests

namespace wartests
{
// The war manager's stability term of a nation follows its peace-decay value on the module-value
// curve, never below 0; a front's battlefield is a contested province.
TEST_F(WarTest, TheModuleCurveTermAndTheContestedProvince)
{
    MakeWarWorld(3);
    Game::FloatValueModule* peace = Game::FloatValueModule::Of(N(0)->GetKind5Module());
    ASSERT_NE(peace, nullptr);
    peace->SetValue(2.0f);
    EXPECT_EQ(wars->EvaluateModuleCurve(N(0)), 0.0f) << "no curve";
    // The line runs from -1 at 0 to 1 at 4, so its value at v is v / 2 - 1. That gives 0 at 2 and
    // 0.5 at 3. At 1 it gives -0.5, which the term raises to 0.
    wars->moduleValueCurve = VantoEngine::AnimationCurve::Linear(0.0f, -1.0f, 4.0f, 1.0f);
    EXPECT_FLOAT_EQ(wars->EvaluateModuleCurve(N(0)), 0.0f) << "the curve's 0 at 2";
    peace->SetValue(3.0f);
    EXPECT_FLOAT_EQ(wars->EvaluateModuleCurve(N(0)), 0.5f);
    peace->SetValue(1.0f);
    EXPECT_FLOAT_EQ(wars->EvaluateModuleCurve(N(0)), 0.0f) << "never below 0";
    // Without a nation the term is 0, the same answer as without a curve, so callers can add it up
    // unchecked.
    EXPECT_EQ(wars->EvaluateModuleCurve(nullptr), 0.0f);

    War* war = nullptr;
    WarFront* front = FightingFront(war);
    ASSERT_NE(front->GetBattlefield(), nullptr);
    EXPECT_TRUE(wars->IsProvinceContested(nullptr, front->GetBattlefield()));
    // n1's province is not the front's battlefield, and no province at all is not contested
    // either.
    EXPECT_FALSE(wars->IsProvinceContested(nullptr, N(1)->GetProvinces()[0]));
    EXPECT_FALSE(wars->IsProvinceContested(nullptr, nullptr));
}
} // namespace wartests

namespace wartests
{
// A war manager the scene wakes (as the session's prefab is) has its agreements and lists before any
// binding; its start localises the war items and peace terms; the peace term and war item lookups.
TEST_F(WarTest, AWokenManagerIsReadyAndFindsItsTermsAndItems)
{
    MakeWarWorld(3);
    NovaBehaviour& native = Make(WarManager::StaticClass(), true, "Woken");
    auto* woken = static_cast<WarManager*>(native.GetInstance());
    // Nothing has been bound to this manager yet, so the agreements and lists seen here can only
    // come from its waking.
    ASSERT_NE(woken->GetAgreements(), nullptr) << "Awake ran";
    ASSERT_NE(woken->peaceTerms, nullptr);
    ASSERT_NE(woken->itemDefinitions, nullptr);

    woken->peaceTerms->Add(Game::PeaceTerm::New("cede", "term.cede", true));
    woken->peaceTerms->Add(Game::PeaceTerm::New("release", "term.release", false));
    woken->peaceTerms->Add(Game::PeaceTerm::New("tribute", "term.tribute", true));
    // The second of the four keys is left empty on purpose: Start must then use the first key for
    // that text.
    woken->itemDefinitions->Add(Game::WarItemDefinition::New(7, "item.title", "", "item.third", "item.fourth"));
    woken->Start();
    // Start replaces the name with the localised text. For a key that no table holds this is an
    // empty string and not the key itself.
    EXPECT_EQ(gametestsupport::Utf8((*woken->peaceTerms)[0]->name), "") << "no table holds the key";
    EXPECT_EQ(woken->FindPeaceTerm(Text("release")), (*woken->peaceTerms)[1]);
    EXPECT_EQ(woken->FindPeaceTerm(Text("nothing")), nullptr);
    // cede and tribute are both marked as default. The later mark wins, so the order of the list
    // matters when more than one term carries it.
    EXPECT_EQ(woken->GetDefaultPeaceTerm(), (*woken->peaceTerms)[2]) << "the later of two marked terms";
    Game::WarItemDefinition* item = woken->FindWarItemById(7);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(gametestsupport::Utf8(item->secondText), "item.title") << "an empty second key takes the first";
    EXPECT_EQ(woken->FindWarItemById(8), nullptr);
}
} // namespace wartests

namespace wartests
{
// A front concluded between two nations gives the winner the war manager's victory event.
TEST_F(WarTest, TheWinnerOfAConcludedFrontGetsTheVictoryEvent)
{
    MakeWarWorld(3);
    Game::ScenarioEventManager* events = nullptr;
    // The helper creates the event manager, stores it in the variable passed in and returns the
    // event's definition, on which the flag is set directly.
    MakeVictoryEvent(events)->resolveForComputer = true;
    ASSERT_EQ(Game::ScenarioEventManager::GetCurrent(), events);

    War* war = nullptr;
    WarFront* front = FightingFront(war);
    // The event exists, but the war manager does not name it yet. A front concluded now gives
    // nothing, and an unset key is not an error.
    front->Conclude(front->GetFirstSide());
    EXPECT_TRUE(events->GetRunningEvents().empty()) << "no victory event named";
    wars->victoryEventKey = Text("victory");
    War* second = wars->StartWar(N(1), N(2), false, true);
    WarFront* other = second->CreateLink(0);
    // The second side wins here and that side is n2, so the check on the nation also shows that
    // the event goes to the winner and not simply to the first side or the attacker.
    other->Conclude(other->GetSecondSide());
    ASSERT_EQ(events->GetRunningEvents().size(), 1u);
    EXPECT_EQ(events->GetRunningEvents()[0]->nation, N(2)) << "the winner";
}
} // namespace wartests

namespace wartests
{
// The sides' bloc leaderships list each other as enemies while they fight, for every cross pair of
// members, and not after a truce.
TEST_F(WarTest, TheSidesLeadershipsMarkEachOtherAsEnemiesWhileTheyFight)
{
    MakeWarWorld(4);
    MakeBloc({0, 1});
    auto leadership = [this](int32_t i) { return Game::BlocLeadership::OfNation(N(i)); };
    ASSERT_NE(leadership(0), nullptr);
    War* war = wars->StartWar(N(0), N(2), false, true);
    ASSERT_NE(war, nullptr);
    // Both directions are checked, because each leadership keeps its own list and one could be
    // filled without the other.
    for (int32_t member : {0, 1})
    {
        EXPECT_TRUE(leadership(member)->IsEnemy(leadership(2))) << member;
        EXPECT_TRUE(leadership(2)->IsEnemy(leadership(member))) << member;
    }
    EXPECT_FALSE(leadership(0)->IsEnemy(leadership(1))) << "allies";
    EXPECT_FALSE(leadership(3)->IsEnemy(leadership(2)));
    war->Finish(false, true);
    wars->EndWar(war);
    // After the quiet end with its truce the marks must be gone from the member's list as well as
    // from the list of the opposing leader.
    EXPECT_FALSE(leadership(1)->IsEnemy(leadership(2)));
    EXPECT_FALSE(leadership(2)->IsEnemy(leadership(0)));
}
} // namespace wartests

namespace wartests
{
namespace
{
// Builds one reward line: the key of a unit type and the share of the action's reward amount that
// it grants.
Game::ActionReward* Reward(const char* key, float fraction)
{
    auto* reward = static_cast<Game::ActionReward*>(scriptrt::ObjectNew(Game::ActionReward::StaticClass()));
    reward->key = Text(key);
    reward->fraction = fraction;
    return reward;
}

// The value that pays the first cost of a side action, 30 in the test below.
Game::IntValueModule* Primary(Nation* nation)
{
    return Game::IntValueModule::Of(nation->GetPrimaryModule());
}

// The value that pays the second cost of a side action, 300 in the test below. It hangs on the
// nation's state set and not on the nation itself.
Game::IntValueModule* Treasury(Nation* nation)
{
    return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury());
}
} // namespace

// A third nation (the player in play) uses the action of n2's side: readiness, the first cost, the
// cooldown that starts even when the roll fails, both costs, and the rewards for n2 and its side.
TEST_F(WarTest, TheSideActionPaysOnlyForAWonRollAndCoolsDownEitherWay)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    Game::FrontSide* side = war->CreateLink(0)->GetSideOf(N(2));
    ASSERT_NE(side, nullptr);
    struct Case
    {
        const char* name;
        float chance;
        int32_t cooldown;
        int32_t primary;
        bool acting;
        bool result;
        int32_t cooldownAfter;
        bool pays;
    };
    // A chance of 1 wins the roll and a chance of -1 cannot, so no seed is needed. The cooldown
    // becomes 30 after a won and a lost roll alike. When the action is still cooling down, cannot
    // be paid for or has no acting nation, there is no roll and the cooldown stays as it was.
    for (const Case& c :
         {Case{"won", 1.0f, 0, 100, true, true, 30, true}, Case{"lost roll", -1.0f, 0, 100, true, false, 30, false},
          Case{"cooling down", 1.0f, 5, 100, true, false, 5, false},
          Case{"one short of the first cost", 1.0f, 0, 29, true, false, 0, false},
          Case{"first cost exactly", 1.0f, 0, 30, true, true, 30, true},
          Case{"no acting nation", 1.0f, 0, 100, false, false, 0, false}})
    {
        // Each case gets a new action, so the cooldown started by one case cannot refuse the next.
        Game::SideAction* action = Game::SideAction::New();
        action->rewards->Add(Reward("infantry", 1.0f));
        action->rewards->Add(Reward("infantry", 0.1f)); // 0.3 of a unit rounds to none
        // Rescaling by 10 sets the costs to 30 and 300 and the reward amount to 3. The first line
        // grants 3 x 1.0 = 3 units and the second 3 x 0.1 = 0.3, which comes to none.
        action->Rescale(10);
        ASSERT_EQ(action->GetCost1(), 30);
        ASSERT_EQ(action->GetCost2(), 300);
        action->chance = c.chance;
        action->SetCooldown(c.cooldown);
        Primary(N(1))->SetValue(c.primary);
        Treasury(N(1))->SetValue(1000);
        // n2 keeps the units won in earlier cases, so the gain is measured from the start of each
        // case.
        const int32_t owned = Owned(2);
        const int32_t committed = side->GetForces()->FindEntry(infantry)->count;

        EXPECT_EQ(action->Try(c.acting ? N(1) : nullptr, side->GetForces(), index, 1), c.result) << c.name;
        EXPECT_EQ(action->GetCooldown(), c.cooldownAfter) << c.name;
        // Both costs are taken together or not at all. A lost roll costs nothing but the waiting
        // time.
        EXPECT_EQ(Primary(N(1))->GetValue(), c.pays ? c.primary - 30 : c.primary) << c.name;
        EXPECT_EQ(Treasury(N(1))->GetValue(), c.pays ? 700 : 1000) << c.name;
        EXPECT_EQ(Owned(2), owned + (c.pays ? 3 : 0)) << c.name << ": the side's controller owns the reward";
        EXPECT_EQ(side->GetForces()->FindEntry(infantry)->count, committed + (c.pays ? 3 : 0))
            << c.name << ": committed to the side at once";
        EXPECT_EQ(Owned(1), 20) << c.name << ": the acting nation pays but gets no units";
    }
}

// The grant adds in the mode it is given (past the capacity for 1) and leaves the main state's own
// mode as it found it; a key naming no unit type is warned about by name and the rest still come.
TEST_F(WarTest, TheSideActionsGrantSetsTheAddModeForItselfAndSkipsAMissingTypeByName)
{
    MakeWarWorld(3);
    War* war = wars->StartWar(N(0), N(2), false, true);
    Game::FrontSide* side = war->CreateLink(0)->GetSideOf(N(2));
    Game::MainStateModule* state = N(2)->GetModuleHost()->GetMainState();
    // The capacity is lowered by exactly the room that is left, which makes it equal to the
    // current value. From here an addition that respects the capacity adds nothing.
    state->capacityOffset -= state->GetCapacity() - state->GetValue();
    ASSERT_EQ(state->GetValue(), state->GetCapacity()) << "the host is full: only a forced addition adds";
    struct Case
    {
        bool saved;
        int32_t mode;
        int32_t added;
    };
    // The cases cross the host's own flag with the mode of the grant. The units added follow the
    // mode alone: 4 for mode 1 and none for mode 0, even when the host's flag would allow more.
    for (const Case& c : {Case{false, 1, 4}, Case{false, 0, 0}, Case{true, 0, 0}, Case{true, 1, 4}})
    {
        Game::SideAction* action = Game::SideAction::New();
        // The unknown key is put first, so the infantry that follows shows that the grant skips
        // the line and goes on instead of stopping there.
        action->rewards->Add(Reward("no.such.unit", 1.0f));
        action->rewards->Add(Reward("infantry", 1.0f));
        action->rewardFactor = 1.0f;
        // The amount is 4 x the factor 1.0 x the fraction 1.0 = 4 units.
        action->Rescale(4);
        state->ignoreCapacity = c.saved;
        const int32_t owned = Owned(2);
        LogCapture log;
        action->Grant(N(2)->GetModuleHost(), side->GetForces(), index, c.mode);
        EXPECT_EQ(Owned(2), owned + c.added) << c.saved << " " << c.mode;
        EXPECT_EQ(state->ignoreCapacity, c.saved) << "restored";
        // The missing type must give exactly one message. The infantry line adds none, even when
        // the capacity leaves no room for its units.
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_NE(log.Messages()[0].text.find("no.such.unit"), std::string::npos) << log.Messages()[0].text;
    }
    state->ignoreCapacity = false;

    // Nothing without a host or an index.
    Game::SideAction* action = Game::SideAction::New();
    action->rewards->Add(Reward("infantry", 1.0f));
    action->rewardFactor = 1.0f;
    action->Rescale(4);
    const int32_t owned = Owned(2);
    action->Grant(nullptr, side->GetForces(), index, 1);
    // Without the index the unit types cannot be looked up by key, so nothing is granted although
    // a host is given.
    action->Grant(N(2)->GetModuleHost(), side->GetForces(), nullptr, 1);
    EXPECT_EQ(Owned(2), owned);
}
} // namespace wartests

namespace wartests
{
// The player fights for the defender's bloc: its side goes first, and a load of the started front keeps
// each saved side with its own nation (the attacker flag follows the swap) instead of handing the
// attacker the defender's side.
TEST_F(WarTest, PuttingTheDefendersBlocMemberFirstKeepsTheSidesOwnersOverALoad)
{
    MakeWarWorld(4);
    // n1 leads and the player n2 is a plain member, so the player's nation and the nation that
    // controls its side are not the same here.
    MakeBloc({1, 2});
    N(2)->SetIsPlayer(true);
    War* war = wars->StartWar(N(0), N(1), false, true);
    ASSERT_NE(war, nullptr);
    // A war that touches the player may already have opened its front during StartWar, so the test
    // takes that one if it is there and creates one only if it is not.
    WarFront* front = war->GetLink() != nullptr ? war->GetLink() : war->CreateLink(0);
    front->PutPlayerFirst(N(2));
    ASSERT_EQ(front->GetFirstSide()->GetEffectiveController(), N(1));
    // n0 declared the war but now stands on the second side, so the flag has to turn with the
    // swap. Code that takes the first side for the attacker would mix the two up.
    EXPECT_FALSE(front->IsFirstAttacker());
    // Started, so that the load's own putting of the player first leaves it alone.
    front->Start();

    ReloadWars();
    ASSERT_EQ(wars->GetWars().size(), 1u);
    WarFront* restored = wars->GetWars()[0]->GetLink();
    ASSERT_NE(restored, nullptr);
    EXPECT_FALSE(restored->IsFirstAttacker());
    // The owner and the effective controller are checked separately. A load that put the attacker
    // first by default would give n1's saved side to n0 and show here.
    EXPECT_EQ(restored->GetFirstSide()->GetOwner(), N(1));
    EXPECT_EQ(restored->GetSecondSide()->GetOwner(), N(0));
    EXPECT_EQ(restored->GetFirstSide()->GetEffectiveController(), N(1));
    EXPECT_EQ(restored->GetSecondSide()->GetEffectiveController(), N(0));
    N(2)->SetIsPlayer(false);
}
} // namespace wartests
