/*
 * Drives the two unit planners against a small war world and checks what they order, give up or
 * assign to a front. The fixture gives one nation fixed cash, points, capacity and a single unit
 * type, so an expected number can be worked out by hand from whichever of these limits is
 * tightest. Most tests attach a planner with a list of weights, change one input, call Tick and
 * read the host's pending orders or the front's forces; the demand tests skip Tick and call
 * ComputeDemand with a target set by hand.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "Game/Rules/Computer/StockPlanner.h"
#include "Game/Rules/Computer/WarRuleTestSupport.h"

namespace unitplannertests
{
using Game::FrontPlanner;
using Game::StockPlanner;

// n0 (fighting n2 on the first side) plans infantry only: 20 owned, a capacity of 60, 1000 in cash,
// 50 points, a price of 10 and one point per uni
class UnitPlannerTest : public warruletestsupport::WarRuleTest
{
protected:
    // The base SetUp has to come first, because it provides the controller, the infantry type and
    // the nations changed here. Cash would pay for 1000 / 10 = 100 units and the points for 50, so
    // the points are the tighter limit unless a test changes the numbers.
    void SetUp() override
    {
        WarRuleTest::SetUp();
        controller->SetNation(N(2));
        SetHostCapacity();
        infantry->basePrice = 10;
        infantry->primaryCost = 1;
        Game::IntValueModule::Of(N(2)->GetStateSet()->GetTreasury())->Value = 1000;
        Game::IntValueModule::Of(N(2)->GetPrimaryModule())->Value = 50;
    }

    // Asked of the nation at each call, since RemakeHost replaces the host and a pointer kept from
    // before would name the old one.
    Game::NationModuleHost* Host() const { return N(2)->GetModuleHost(); }
    // The host's capacity of 60.
    void SetHostCapacity()
    {
        Host()->GetMainState()->baseCount = 60;
        // With a factor of 1 the capacity equals baseCount, so tests change the capacity by
        // writing baseCount alone.
        Host()->GetMainState()->capacityFactor = 1.0f;
    }
    // A host made again for the database's unit types as they are now, with the capacity of 60.
    void RemakeHost()
    {
        // Unit types added to the database have to be there before this call. The new host brings
        // its own main state, which is why the capacity is set again afterwards.
        N(2)->SetModuleHost(Game::NationModuleHost::New(N(2), database, nullptr));
        SetHostCapacity();
    }
    Game::FrontSide* Side() const { return front->GetSideOf(N(2)); }
    // Needs an infantry entry in the side's forces, as the result of FindEntry is used without a
    // check.
    int32_t OnFront() const { return Side()->GetForces()->FindEntry(infantry)->count; }
    // Sums the orders over the unit types; tests with two types read GetPendingByDefinition to
    // tell them apart.
    int32_t Ordered() const { return Host()->GetPendingTotal(); }

    // Replaces the planner's weights with a new list holding one share for the infantry's key.
    // Tests that need a second type add its share to that list afterwards.
    template <class Planner> Planner* Planned(float share)
    {
        auto* planner = Attach<Planner>("Planner");
        planner->weights = scriptrt::List<Game::UnitShare*>::New();
        planner->weights->Add(Game::UnitShare::New(infantry->key, share));
        return planner;
    }
};

TEST_F(UnitPlannerTest, TheFactoryMakesBothPlannersWithTheirKinds)
{
    // The kind is both the factory's lookup value and what the made rule reports, so a planner
    // registered under the wrong kind fails here.
    for (const int32_t kind : {StockPlanner::kKind, FrontPlanner::kKind})
    {
        Game::NationRule* rule = Game::NationRuleFactory::Create(kind, nullptr);
        ASSERT_NE(nullptr, rule) << kind;
        EXPECT_EQ(kind, rule->GetKind());
    }
}

TEST_F(UnitPlannerTest, TheFrontPlannersEdgeCases)
{
    // In each row, arrange changes the world or the planner before a single Tick, and check reads
    // the outcome. The numbers start from 10 infantry owned, 20 on the front and a capacity of 60.
    const struct
    {
        const char* name;
        std::function<void(FrontPlanner&)> arrange;
        std::function<void(FrontPlanner&)> check;
    } cases[] = {
        {"a capacity above the cap plans the cap", [this](FrontPlanner&) { Host()->GetMainState()->baseCount = 500; },
         [this](FrontPlanner& p)
         {
             // The capacity of 500 is cut to a target of 100.
             EXPECT_EQ(100, p.target);
             EXPECT_EQ(50, Ordered()) << "90 missing, the points allow 50";
         }},
        {"a type without a point cost is never ordered", [this](FrontPlanner&) { infantry->primaryCost = 0; },
         [this](FrontPlanner&) { EXPECT_EQ(0, Ordered()); }},
        {"a weight that is not a number orders nothing",
         [](FrontPlanner& p) { (*p.weights)[0]->share = std::numeric_limits<float>::quiet_NaN(); },
         [this](FrontPlanner&) { EXPECT_EQ(0, Ordered()); }},
        {"every demand unaffordable orders nothing", [this](FrontPlanner&) { infantry->basePrice = 5000; },
         [this](FrontPlanner&) { EXPECT_EQ(0, Ordered()); }},
        {"a bloc member that does not lead orders but assigns no front",
         [this](FrontPlanner&) {
             MakeBloc({1, 2});
         },
         [this](FrontPlanner& p)
         {
             // The target of 60 less the 10 owned leaves 50 missing, which the 50 points just
             // cover, so ordering works as it does for a nation outside a bloc. Only the front
             // assignment is left out, and the 20 on the front stay as they were.
             EXPECT_EQ(50, Ordered());
             EXPECT_EQ(0, p.GetFrontCount());
             EXPECT_EQ(20, OnFront());
         }},
        {"a calm front gives its surplus back", [](FrontPlanner&) {},
         [this](FrontPlanner& p)
         {
             EXPECT_EQ(1u, p.GetCalmFronts().size());
             EXPECT_EQ(10, OnFront()) << "the 10 it owns, the rest back";
         }},
        {"a pressed front keeps its units", [this](FrontPlanner&) { SetScore(50); },
         [this](FrontPlanner& p)
         {
             // The front keeps all 20 although the nation owns only 10, the opposite of the calm
             // front above.
             EXPECT_EQ(1u, p.GetPressedFronts().size());
             EXPECT_EQ(20, OnFront());
         }},
        {"a reserve above the allocation stops after a pass that takes nothing",
         [this](FrontPlanner& p)
         {
             p.troubleThreshold = 0.0f;
             p.maxSecurityShare = 1.0f;
             Host()->GetMainState()->baseCount = 40;
             auto* rebels = static_cast<Game::RebellionManager*>(
                 Make(Game::RebellionManager::StaticClass(), true, "Rebels").GetInstance());
             // A constant curve makes the rebels' part independent of the curve's input.
             rebels->rebelsCurve = warruletestsupport::Constant(1.0f);
             rebels->rebelUnitEntries = scriptrt::List<Game::ItemAmountEntry*>::New();
             // The 40 rebels outnumber the 10 infantry owned, so the reserve cannot be filled.
             // Once the 10 are taken, a further pass finds nothing, and the loop has to end there
             // instead of waiting for the reserve to be met.
             rebels->rebelUnitEntries->Add(Game::ItemAmountEntry::New(infantry->key, 40));
             Host()->GetMainState()->Value = 500;
         },
         [this](FrontPlanner& p)
         {
             EXPECT_TRUE(p.IsSecure());
             EXPECT_FLOAT_EQ(1.0f, p.GetSecurityShare());
             // The allocation keeps its entry for the type even when the reserve has brought its
             // count to 0.
             ASSERT_EQ(1u, p.GetAllocation().size());
             EXPECT_EQ(0, p.GetAllocation()[0].second);
             EXPECT_EQ(0, OnFront()) << "the reserve took the whole allocation";
         }},
        {"a negative security cap in the data reserves nothing",
         [this](FrontPlanner& p)
         {
             p.troubleThreshold = 0.0f;
             // A negative cap has to come out as a share of 0, not as a negative reserve that
             // would add units to the allocation.
             p.maxSecurityShare = -1.0f;
             auto* rebels = static_cast<Game::RebellionManager*>(
                 Make(Game::RebellionManager::StaticClass(), true, "Rebels").GetInstance());
             rebels->rebelsCurve = warruletestsupport::Constant(1.0f);
         },
         [](FrontPlanner& p) { EXPECT_EQ(0.0f, p.GetSecurityShare()); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once before the body, so each round starts by
        // tearing down. This gives every row a fresh world and leaves the last one for the
        // framework's own TearDown.
        TearDown();
        SetUp();
        // The front holds 20 infantry, more than the 10 the nation owns after a loss.
        Side()->GetForces()->FindEntry(infantry)->Commit(20);
        // Lowers what the nation owns from 20 to 10 without touching the front, as the assertion
        // below confirms.
        Host()->LoseStock(infantry, 10);
        ASSERT_EQ(20, OnFront());
        FrontPlanner* planner = Planned<FrontPlanner>(1.0f);
        // Runs after the planner is made, so that a row can change its weights and limits, and
        // before the Tick that reads them.
        c.arrange(*planner);
        planner->Tick();
        c.check(*planner);
    }
}

TEST_F(UnitPlannerTest, TheFrontPlannersNextOrderSpendsWhatTheOrderBeforeItLeft)
{
    // A second type "guard" (price 10, one point) and a host without stock: each type wants 30.
    Game::UnitType* guard = worldtestsupport::NewRecord<Game::UnitType>("guard");
    guard->basePrice = 10;
    guard->primaryCost = 1;
    database->unitTypes->Add(guard);
    RemakeHost();
    // The infantry's 30 cost 300 of the 400 in cash and 30 of the 50 points. That leaves 100 in
    // cash and 20 points for the guards, so cash is what limits the second order to 10.
    Game::IntValueModule::Of(N(2)->GetStateSet()->GetTreasury())->Value = 400;
    FrontPlanner* planner = Planned<FrontPlanner>(0.5f);
    planner->weights->Add(Game::UnitShare::New(guard->key, 0.5f));
    planner->Tick();
    const Game::OrderedMap<Game::UnitType*, int32_t> pending = Host()->GetPendingByDefinition();
    ASSERT_NE(nullptr, pending.Find(infantry));
    EXPECT_EQ(30, *pending.Find(infantry));
    ASSERT_NE(nullptr, pending.Find(guard)) << "money and points read before the first order would ask for "
                                               "30 more guards, which the host refuses whole";
    EXPECT_EQ(10, *pending.Find(guard)) << "the 100 in cash the infantry left";
    // Of the 50 points, 30 went to the infantry and 10 to the guards.
    EXPECT_EQ(10, Game::IntValueModule::Of(N(2)->GetPrimaryModule())->Value);
}

// Two unit types under one key: the key names the one it resolves to, so the demand of either orders
// that one, whichever record the entry was made for.
TEST_F(UnitPlannerTest, TheFrontPlannerOrdersTheTypeASharedKeyResolvesTo)
{
    Game::UnitType* twin = worldtestsupport::NewRecord<Game::UnitType>("infantry");
    twin->basePrice = 10;
    twin->primaryCost = 1;
    database->unitTypes->Add(twin);
    RemakeHost();
    // Both records match the one share of 0.5, so each wants 30 of the target of 60. The 1000 in
    // cash would pay for 100, which leaves the 50 points as the limit.
    Planned<FrontPlanner>(0.5f)->Tick();
    Game::UnitType* resolved = Host()->ResolveKey(infantry->key);
    // Either record may be the one the key resolves to; the test only requires that the orders
    // gather on that one.
    ASSERT_TRUE(resolved == infantry || resolved == twin);
    const Game::OrderedMap<Game::UnitType*, int32_t> pending = Host()->GetPendingByDefinition();
    ASSERT_NE(nullptr, pending.Find(resolved));
    EXPECT_EQ(50, *pending.Find(resolved)) << "30 for the first record, the 20 points left for the second";
    EXPECT_EQ(nullptr, pending.Find(resolved == infantry ? twin : infantry));
}

// The share each record's type gets is kept from day to day: an entry put in place of another, a
// share's key replaced, or another list must each be seen by the next demand.
TEST_F(UnitPlannerTest, TheDemandFollowsTheWeightsWhateverOfThemIsReplaced)
{
    FrontPlanner* planner = Planned<FrontPlanner>(0.5f);
    // Set by hand because no Tick runs here to plan it.
    planner->target = 60;
    // Computes the demand anew at each call. An empty demand gives -1, which cannot be mistaken
    // for an entry that wants 0.
    const auto wanted = [planner]
    {
        const Game::GameList<Game::UnitDemand>& demand = planner->ComputeDemand();
        return demand.empty() ? -1 : demand.front().wanted;
    };
    // The wanted number is the whole holding, 0.5 x 60 = 30, not what is missing beyond the 20
    // already owned.
    EXPECT_EQ(30, wanted());
    (*planner->weights)[0] = Game::UnitShare::New(infantry->key, 1.0f);
    EXPECT_EQ(60, wanted()) << "an entry stored in place of another";
    (*planner->weights)[0]->key = scriptrt::StringNew("guard");
    EXPECT_EQ(-1, wanted()) << "the only share's key names another type";
    (*planner->weights)[0]->key = scriptrt::StringNew("infantry");
    EXPECT_EQ(60, wanted()) << "a new key object with the type's text";
    planner->weights = scriptrt::List<Game::UnitShare*>::New();
    planner->weights->Add(Game::UnitShare::New(infantry->key, 0.25f));
    EXPECT_EQ(15, wanted()) << "another list of as many entries";
    planner->weights->Add(Game::UnitShare::New(infantry->key, 1.0f));
    EXPECT_EQ(15, wanted()) << "the first of two shares for the key";
}

// The share kept for a record's position follows the record: a host made again holds its types in
// another order, and each type still gets its own share.
TEST_F(UnitPlannerTest, TheDemandFollowsTheRecordsWhenTheHostHoldsThemInAnotherOrder)
{
    Game::UnitType* guard = worldtestsupport::NewRecord<Game::UnitType>("guard");
    FrontPlanner* planner = Planned<FrontPlanner>(0.25f);
    // The guard has a share but is not in the database yet, so at first the host holds the
    // infantry alone.
    planner->weights->Add(Game::UnitShare::New(guard->key, 0.75f));
    planner->target = 60;
    const auto wanted = [planner](Game::UnitType* type)
    {
        // Looks the entry up by key text, since its position in the demand is what changes in this
        // test.
        for (const Game::UnitDemand& entry : planner->ComputeDemand())
            if (scriptrt::StringEquals(entry.key, type->key))
                return entry.wanted;
        return -1;
    };
    EXPECT_EQ(15, wanted(infantry));
    database->unitTypes->Clear();
    database->unitTypes->Add(guard);
    database->unitTypes->Add(infantry);
    // The capacity is not set on this host: the wanted numbers come from the target of 60 set
    // above, 0.75 x 60 = 45 and 0.25 x 60 = 15.
    N(2)->SetModuleHost(Game::NationModuleHost::New(N(2), database, nullptr));
    EXPECT_EQ(45, wanted(guard)) << "the first record is now the guard's";
    EXPECT_EQ(15, wanted(infantry));
}

// A type the host's limits or the items refuse is passed over: the next one in the demand is still
// ordered with the whole budget.
TEST_F(UnitPlannerTest, TheFrontPlannerPassesOverARefusedTypeToTheNext)
{
    const struct
    {
        const char* name;
        std::function<void()> refuse;
    } cases[] = {
        {"the free budget allows none", [this] { infantry->budgetRequirement = 1; }},
        {"its item is not completed", [this] { infantry->itemNeeded = true; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Game::UnitType* guard = worldtestsupport::NewRecord<Game::UnitType>("guard");
        guard->basePrice = 10;
        guard->primaryCost = 1;
        database->unitTypes->Add(guard);
        RemakeHost();
        // Applied once the host exists and before the Tick, so the refusal is met while ordering.
        c.refuse();
        FrontPlanner* planner = Planned<FrontPlanner>(0.5f);
        planner->weights->Add(Game::UnitShare::New(guard->key, 0.5f));
        planner->Tick();
        const Game::OrderedMap<Game::UnitType*, int32_t> pending = Host()->GetPendingByDefinition();
        // A refused type leaves no pending entry at all, not one with a count of 0.
        EXPECT_EQ(nullptr, pending.Find(infantry));
        ASSERT_NE(nullptr, pending.Find(guard));
        // The full half of 60. Had the refused 30 infantry been charged, only 20 points would be
        // left and the guards would stop at 20.
        EXPECT_EQ(30, *pending.Find(guard));
    }
}

TEST_F(UnitPlannerTest, TheStockPlannerActsEverySixthTickOrdersOneAndStopsWhenNothingIsAffordable)
{
    StockPlanner* planner = Planned<StockPlanner>(1.0f);
    planner->share = 2.0f;
    // The cap on the share is applied in Init, so the share of 2 has to be written before this
    // call.
    planner->Init(controller);
    EXPECT_FLOAT_EQ(1.0f, planner->share) << "the share is capped at 1";
    Host()->GetMainState()->baseCount = 500;
    for (int32_t tick = 0; tick < 5; ++tick)
        planner->Tick();
    EXPECT_EQ(0, Ordered()) << "five ticks only count";
    planner->Tick();
    EXPECT_EQ(100, planner->target) << "the capacity capped";
    // An acting tick orders a single unit, however many are missing from the target of 100.
    EXPECT_EQ(1, Ordered());

    // Exactly the price of one unit. Six more ticks bring the next acting tick, and the order
    // needs more money than the price, so the total stays at 1.
    Game::IntValueModule::Of(N(2)->GetStateSet()->GetTreasury())->Value = 10;
    for (int32_t tick = 0; tick < 6; ++tick)
        planner->Tick();
    EXPECT_EQ(1, Ordered()) << "a price not below the money";
}

TEST_F(UnitPlannerTest, TheStockPlannerGivesUpTheUnitsAboveItsShare)
{
    StockPlanner* planner = Planned<StockPlanner>(0.25f);
    // With a period of 0 the first tick already acts, so one Tick is enough.
    planner->period = 0;
    // Target ceil(0.5 x 60) = 30, infantry wanted floor(0.25 x 30) = 7; the army value is 20.
    Host()->GetMainState()->Value = 40;
    planner->Tick();
    // One tick takes the holding from 20 down to 7, giving up 13 at once, and leaves nothing
    // missing to order.
    EXPECT_EQ(7, Host()->GetTotal(infantry));
    EXPECT_EQ(0, Ordered());
}
} // namespace unitplannertests
