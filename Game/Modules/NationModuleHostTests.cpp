// A nation's stock: orders paid and delivered, capacity, trimming and cuts, losses and saved forms.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/StockRules.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"

namespace nationmodulehosttests
{
using Game::NationModuleHost;
using Game::StockOrder;
using Game::UnitType;
using worldtestsupport::Text;

// A nation over a database of three unit types, with a host of its own and a clock to move days:
// "infantry" (price 10, 2 points, 4 budget, 3 days, upkeep 0.5), "armour" (price 20, no points or
// budget, ready the day it is ordered, upkeep 1) and the special "guard" (price 5, 1 day).
class StockHostTest : public worldtestsupport::WorldEngineTest
{
protected:
    // Unit types come before the host, because the host makes its records from the database's list
    // when it is built. The numbers set at the end are the starting point of the sums in the
    // tests: capacity 10, cash 1000, 100 points and 100 budget.
    void SetUp() override
    {
        WorldEngineTest::SetUp();
        NovaBehaviour& native = Make(Game::GameClock::StaticClass(), false, "Clock");
        clock = static_cast<Game::GameClock*>(native.GetInstance());
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        native.GetGameObject().Activate();

        database = worldtestsupport::NewSmallDatabase();
        infantry = (*database->unitTypes)[0];
        SetUnitType(infantry, 10, 2, 4, 3, 0.5f, false);
        armour = AddUnitType("armour", 20, 0, 0, 0, 1.0f, false);
        guard = AddUnitType("guard", 5, 0, 0, 1, 0.0f, true);
        index = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        nation = MakeNation();
        // Without templates both modules start from their class defaults, so the capacity comes
        // from the baseCount set below.
        host = NationModuleHost::New(nation, database, nullptr);
        main = host->GetMainState();
        main->baseCount = 10;
        Treasury()->SetValue(1000);
        Primary()->SetValue(100);
        SetBudget(100);
    }

    static void SetUnitType(UnitType* type, int32_t price, int32_t points, int32_t budget, int32_t days, float upkeep,
                            bool special)
    {
        type->basePrice = price;
        type->primaryCost = points;
        type->budgetRequirement = budget;
        type->baseBuildDays = days;
        type->upkeep = upkeep;
        type->special = special;
    }

    // Adds the type to the end of the database's list. A host that already exists gets no record
    // for it, so a test that needs one must call this before building its host.
    UnitType* AddUnitType(const char* key, int32_t price, int32_t points, int32_t budget, int32_t days, float upkeep,
                          bool special)
    {
        UnitType* type = worldtestsupport::NewRecord<UnitType>(key);
        SetUnitType(type, price, points, budget, days, upkeep, special);
        database->unitTypes->Add(type);
        return type;
    }

    // The three accessors look the module up at the nation on each call, so a test reads the same
    // cash, points and budget that the host pays from.
    Game::IntValueModule* Treasury() const { return Game::IntValueModule::Of(nation->GetStateSet()->GetTreasury()); }
    Game::IntValueModule* Primary() const { return Game::IntValueModule::Of(nation->GetPrimaryModule()); }
    Game::BudgetModule* Budget() const { return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget()); }
    // The budget's value becomes its income at once.
    void SetBudget(int32_t value) const
    {
        Budget()->SetValue(value);
        Budget()->Recalculate();
    }

    // Owned units without capacity checks, all assigned.
    void Own(UnitType* type, int32_t count) { host->AddStock(type, count, true); }

    // The clock moves first, so that ProcessDay sees the new day: an order ready on day 3 arrives
    // with the third call after day 0.
    void NextDay()
    {
        clock->AdvanceDay();
        host->ProcessDay();
    }

    // Starts from a fresh StateHash on each call, so two results differ only when the host's
    // hashed state differs.
    static uint64_t Hash(const NationModuleHost& of)
    {
        Game::StateHash hash;
        of.AddToStateHash(hash);
        return hash.Value();
    }

    Game::GameClock* clock = nullptr;
    Game::DefinitionDatabase* database = nullptr;
    Game::WorldIndex* index = nullptr;
    UnitType* infantry = nullptr;
    UnitType* armour = nullptr;
    UnitType* guard = nullptr;
    Game::Nation* nation = nullptr;
    NationModuleHost* host = nullptr;
    // The host's own kind-17 module, kept at hand because tests set its capacity numbers directly.
    Game::MainStateModule* main = nullptr;
};

TEST_F(StockHostTest, RecordsFollowTheDefinitionListAndTheModulesRegisterAtTheNation)
{
    ASSERT_EQ(3u, host->GetRecordList().size());
    std::vector<std::string> keys;
    for (const auto& [type, record] : host->GetRecords())
        keys.push_back(scriptrt::StringToUTF8(type->key));
    EXPECT_EQ((std::vector<std::string>{"infantry", "armour", "guard"}), keys);
    // The nation must find the very modules the host holds, so both sides are compared by pointer.
    EXPECT_EQ(static_cast<Game::NationModule*>(host->GetMainState()), nation->GetModuleOfKind(17));
    EXPECT_EQ(static_cast<Game::NationModule*>(host->GetPriceModule()), nation->GetModuleOfKind(18));
    EXPECT_EQ(0, host->GetTotal(nullptr));
    // A type outside the database has no record here, and each query or order for it ends with 0
    // or null instead of an error.
    EXPECT_EQ(0, host->GetMaxOrderable(worldtestsupport::NewRecord<UnitType>("stranger")));
    EXPECT_EQ(nullptr, host->PlaceOrder(worldtestsupport::NewRecord<UnitType>("stranger"), 1));
}

// Two infantry cost 2 x 10 = 20 cash, 2 x 2 = 4 points and 2 x 4 = 8 budget, all taken when the
// order is placed. Delivery moves the units into service, with upkeep 2 x 0.5 = 1, and must not
// charge the budget a second time.
TEST_F(StockHostTest, AnOrderIsPaidCommittedAndDeliveredOnItsReadyDay)
{
    StockOrder* order = host->PlaceOrder(infantry, 2);
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(2, order->count);
    EXPECT_EQ(0, order->startDay);
    EXPECT_EQ(3, order->readyDay);
    EXPECT_EQ(980, Treasury()->GetValue());
    EXPECT_EQ(96, Primary()->GetValue());
    EXPECT_EQ(8, host->GetBudgetCommitted());
    EXPECT_EQ(2, host->GetPendingTotal());

    NextDay();
    NextDay();
    EXPECT_EQ(0, host->GetTotal(infantry)) << "day 2 of 3";
    // The order pointer is read while the order is still pending: started on day 0, ready on day
    // 3, now day 2.
    EXPECT_FLOAT_EQ(2.0f / 3.0f, order->GetProgress());
    NextDay();
    EXPECT_EQ(2, host->GetTotal(infantry));
    EXPECT_EQ(2, host->GetAssigned(infantry));
    EXPECT_EQ(2, main->GetValue());
    EXPECT_FLOAT_EQ(1.0f, host->GetPriceModule()->GetValue());
    EXPECT_FALSE(host->HasOrders());
    EXPECT_EQ(8, host->GetBudgetCommitted()) << "the order's commitment became the owned units'";
    EXPECT_EQ(980, Treasury()->GetValue()) << "delivery costs nothing more";
}

TEST_F(StockHostTest, AnOrderReadyTheDayItIsPlacedComesWithTheFirstProcessingWithProgressZero)
{
    StockOrder* order = host->PlaceOrder(armour, 1);
    ASSERT_NE(nullptr, order);
    // Start and ready day are equal here, so a progress computed as days gone over days needed
    // would divide by zero; GetProgress answers 0 for this case, and delivery must therefore not
    // wait for progress to reach 1.
    EXPECT_EQ(order->startDay, order->readyDay);
    EXPECT_EQ(0.0f, order->GetProgress());
    host->ProcessDay();
    EXPECT_EQ(1, host->GetTotal(armour));
    EXPECT_FALSE(host->HasOrders());
}

TEST_F(StockHostTest, OrdersReadyTheSameDayAreDeliveredInPlacingOrderAndAllLeave)
{
    // Without build days the guard is ready on the same day as the armour, so only the placing
    // order decides between them.
    guard->baseBuildDays = 0;
    ASSERT_NE(nullptr, host->PlaceOrder(armour, 1));
    ASSERT_NE(nullptr, host->PlaceOrder(guard, 1));
    // The nine units are added after both orders. Added before, they would leave room for one
    // unit, the armour order would take it and the guard could not be ordered at all.
    Own(infantry, 9);
    // Room for one: the order placed first takes it.
    host->ProcessDay();
    EXPECT_EQ(1, host->GetTotal(armour));
    EXPECT_EQ(0, host->GetTotal(guard)) << "placed second, it found the capacity full";
    EXPECT_EQ(0, main->specialCount) << "a special unit at full capacity adds nothing either";
    EXPECT_FALSE(host->HasOrders());
}

// Each case makes one cost fail and leaves the others payable. The cases share one host, which
// works because a refused order leaves nothing behind for the next one.
TEST_F(StockHostTest, AnOrderThatCannotBePaidChangesNothing)
{
    struct Case
    {
        const char* name;
        bool infantry; // else armour, which costs no points and here needs 4 budget a unit
        int32_t cash;
        int32_t points;
        int32_t budget;
    };
    const Case cases[] = {
        {"cash for one unit of two", true, 10, 100, 100},
        {"budget for one unit of two", false, 1000, 100, 7},
        {"points for no unit", true, 1000, 1, 100},
    };
    // Armour costs no points, and MaxOrderable looks at the budget only for types that do. The
    // limits therefore allow 10 units here, and the refusal must come from the payment itself: 2 x
    // 4 = 8 against a budget of 7.
    armour->budgetRequirement = 4;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Treasury()->SetValue(c.cash);
        Primary()->SetValue(c.points);
        SetBudget(c.budget);
        // Taken after the case's cash, points and budget are set, so that a changed hash can only
        // come from PlaceOrder.
        const uint64_t before = Hash(*host);
        EXPECT_EQ(nullptr, host->PlaceOrder(c.infantry ? infantry : armour, 2));
        EXPECT_EQ(c.cash, Treasury()->GetValue());
        EXPECT_EQ(c.points, Primary()->GetValue());
        EXPECT_EQ(before, Hash(*host));
        EXPECT_FALSE(host->HasOrders());
    }
}

// The smaller of the two limits counts: 9 / 2 = 4 units by points, then 13 / 4 = 3 by budget. Both
// divisions drop the remainder.
TEST_F(StockHostTest, PointsAndBudgetLimitTheOrderableCount)
{
    Primary()->SetValue(9); // 4 units of 2 points
    EXPECT_EQ(4, host->GetMaxOrderable(infantry));
    SetBudget(13); // 3 units of 4 budget
    EXPECT_EQ(3, host->GetMaxOrderable(infantry));
    StockOrder* order = host->PlaceOrder(infantry, 10);
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(3, order->count) << "the count is cut to what can be ordered";
    // The order placed above has committed 3 x 4 = 12, so a budget of 0 leaves -12 free. The
    // division gives -3, which is raised to 0, and that cuts the one unit the 3 remaining points
    // would still pay for.
    SetBudget(0);
    EXPECT_EQ(0, host->GetMaxOrderable(infantry)) << "a negative free budget orders nothing";
}

// The room is 2 - 5 = -3. Armour has no points cost, so both limits equal the room;
// StockClampLowFirst(-3, 0, -3) gives 0, and the final minimum with the room brings back -3.
// Callers of GetMaxOrderable must therefore expect a negative count.
TEST_F(StockHostTest, PendingOrdersBeyondTheFreeCapacityMakeTheOrderableCountNegative)
{
    ASSERT_NE(nullptr, host->PlaceOrder(armour, 5));
    main->capacityOffset = -8; // capacity 2, 5 pending
    EXPECT_EQ(-3, host->GetMaxOrderable(armour));
    EXPECT_EQ(nullptr, host->PlaceOrder(armour, 1));
    EXPECT_EQ(5, host->GetPendingTotal());
}

// Cancelling lowers the order's count but leaves the order in the list until ProcessDay. The
// second cancel therefore meets an order with count 0 and must not release another 4 budget, which
// would take the commitment below zero.
TEST_F(StockHostTest, CancellingReleasesOneUnitsBudgetOnceAndRefundsNothing)
{
    ASSERT_NE(nullptr, host->PlaceOrder(infantry, 1));
    EXPECT_EQ(4, host->GetBudgetCommitted());
    host->CancelOneOrder(infantry);
    EXPECT_EQ(0, host->GetBudgetCommitted());
    EXPECT_EQ(990, Treasury()->GetValue()) << "no refund";
    host->CancelOneOrder(infantry);
    EXPECT_EQ(0, host->GetBudgetCommitted()) << "an order at 0 has no unit left to release";
    EXPECT_TRUE(host->HasOrders()) << "it leaves with the day's processing";
    host->ProcessDay();
    EXPECT_FALSE(host->HasOrders());
    EXPECT_EQ(0, host->GetBudgetCommitted());
}

// Capacity is 10: seven infantry leave room for three of the seven armour. The two forced guards
// then bring the value to 12, and the room of -2 must count as no room instead of as two units to
// take away.
TEST_F(StockHostTest, AddingNeverPassesTheCapacityUnlessForced)
{
    host->AddStock(infantry, 7, false);
    host->AddStock(armour, 7, false);
    EXPECT_EQ(7, host->GetTotal(infantry));
    EXPECT_EQ(3, host->GetTotal(armour)) << "the room left";
    host->AddStock(guard, 1, false);
    EXPECT_EQ(0, main->specialCount) << "at capacity nothing is added, special or not";
    host->AddStock(guard, 2, true);
    EXPECT_EQ(12, main->GetValue());
    EXPECT_EQ(2, main->specialCount);
    host->AddStock(armour, 1, false);
    EXPECT_EQ(3, host->GetTotal(armour)) << "above the capacity an addition removes nothing";
    EXPECT_EQ(12, main->GetValue());
}

// AdjustAssigned keeps assigned between 0 and the total. RemoveStock is bound by assigned as well
// as total, while RemoveFromRecord is bound by the total alone.
TEST_F(StockHostTest, RemovalsStayWithinTotalAndAssigned)
{
    Own(infantry, 5);
    host->AdjustAssigned(infantry, -3);
    EXPECT_EQ(2, host->GetAssigned(infantry));
    host->AdjustAssigned(infantry, 50);
    EXPECT_EQ(5, host->GetAssigned(infantry)) << "never above the total";
    // Leaves one of five assigned, so the request to remove three can take just one unit.
    host->AdjustAssigned(infantry, -4);
    host->RemoveStock(infantry, 3);
    EXPECT_EQ(4, host->GetTotal(infantry)) << "only the one assigned unit goes";
    EXPECT_EQ(0, host->GetAssigned(infantry));
    EXPECT_EQ(4, main->GetValue());
    EXPECT_EQ(16, host->GetBudgetCommitted());
    // Nothing is assigned any more, yet all four units go, and the value, upkeep and budget
    // commitment have to follow them down to 0.
    EXPECT_EQ(4, host->RemoveFromRecord(*host->FindItem(infantry), 9));
    EXPECT_EQ(0, main->GetValue());
    EXPECT_FLOAT_EQ(0.0f, host->GetPriceModule()->GetValue());
    EXPECT_EQ(0, host->GetBudgetCommitted());
}

// The factor is set here because the kind-5 gain depends on it, and a capacity of 20 keeps the
// percentages whole. Infantry loses 2 of 6 and armour 1 of 3, which leaves 4 + 2 = 6 in service.
TEST_F(StockHostTest, LossesTakeTheCeilingOfEachRecordsShareInRecordOrder)
{
    Game::StockRules::Current().lossFactor = 1.0f;
    main->baseCount = 20;
    Own(infantry, 6);
    Own(armour, 3);
    host->ApplyLosses(0.25f);
    EXPECT_EQ(4, host->GetTotal(infantry)) << "ceiling(1.5)";
    EXPECT_EQ(2, host->GetTotal(armour)) << "ceiling(0.75)";
    EXPECT_EQ(6, host->GetAssigned(infantry)) << "losses leave assigned as it is";
    EXPECT_EQ(6, main->GetValue());
    // Each loss adds round(lost / capacity x 100): 2/20 -> 10, 1/20 -> 5.
    EXPECT_FLOAT_EQ(15.0f, Game::FloatValueModule::Of(nation->GetKind5Module())->GetValue());
    // A fraction above 1 asks for 4 x 3 = 12 infantry of the 4 left. Both records end empty, and
    // the negative fraction after it must leave them so.
    host->ApplyLosses(3.0f);
    EXPECT_EQ(0, host->GetTotal(infantry)) << "clamped to the total";
    EXPECT_EQ(0, main->GetValue());
    host->ApplyLosses(-1.0f);
    EXPECT_EQ(0, host->GetTotal(armour));
}

// Ten units against a capacity of 5 make an excess of 5. Infantry comes first in the list and
// covers all of it, so armour keeps its four units although its own share would not be 0.
TEST_F(StockHostTest, TrimmingRemovesProportionallyInRecordOrderAndNothingAtCapacityZero)
{
    Own(infantry, 6);
    Own(armour, 4);
    main->baseCount = 5;
    host->TrimToCapacity();
    EXPECT_EQ(1, host->GetTotal(infantry)) << "floor(1.0 x 6) cut to the excess of 5";
    EXPECT_EQ(4, host->GetTotal(armour));
    EXPECT_EQ(5, main->GetValue());

    // The five units left are still in service after this call, so trimming cannot be used to
    // empty a host.
    main->baseCount = 0;
    host->TrimToCapacity();
    EXPECT_EQ(5, main->GetValue()) << "capacity 0 removes nothing";
}

// Four units against a capacity of 2. The checks leave open which type gives up the two units, but
// a guard removed here must also lower specialCount, which is why the two are compared at the end.
TEST_F(StockHostTest, TrimmingFinishesWithSingleUnitsIncludingSpecialOnes)
{
    Own(guard, 3);
    Own(infantry, 1);
    main->baseCount = 2;
    host->TrimToCapacity();
    EXPECT_EQ(2, main->GetValue());
    EXPECT_EQ(2, host->GetTotal(infantry) + host->GetTotal(guard));
    EXPECT_EQ(host->GetTotal(guard), main->specialCount);
}

// The first cut takes 10 x 0.5 = 5 from the capacity. Infantry gives 4 of the 5 units in excess
// and armour the last one.
TEST_F(StockHostTest, CapacityCutsRemoveTheExcessAndStopAfterAHundredPasses)
{
    Own(infantry, 8);
    Own(armour, 2);
    host->ReduceCapacity(false, 0.5f);
    EXPECT_EQ(-5, main->capacityOffset);
    EXPECT_EQ(5, main->GetCapacity());
    EXPECT_EQ(5, main->GetValue());
    EXPECT_EQ(4, host->GetTotal(infantry)) << "ceiling(8 x 0.5)";
    EXPECT_EQ(1, host->GetTotal(armour)) << "ceiling(2 x 0.5), the excess then 0";

    // Back at capacity 10, the 20 guards join the 5 units left, which makes 25. The second cut
    // leaves a capacity of 1, far below the guards that the cut does not touch, so the removal can
    // never reach its goal and has to end by its limit on passes.
    host->ResetCapacityOffset();
    Own(guard, 20);
    Game::StockRules::Current().temporaryCutDays = 30;
    // No days are given, so the default of -1 selects the 30 days of the stock rules, counted from
    // day 0.
    host->ReduceCapacity(true, 0.9f);
    EXPECT_EQ(-9, main->temporaryOffset) << "10 x 0.9 in float is 9";
    EXPECT_EQ(30, main->temporaryOffsetEndDay);
    EXPECT_EQ(20, host->GetTotal(guard)) << "special stock is spared; the passes end";
    EXPECT_EQ(0, host->GetTotal(infantry) + host->GetTotal(armour));
}

// The definition names unit types by key. The entry with an unknown key is dropped without
// stopping the grant, and the 25 armour are added in full although the capacity is 10.
TEST_F(StockHostTest, StartingStockComesPastTheCapacity)
{
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->moduleEntries->Add(Game::UnitCount::New(Text("armour"), 25));
    definition->moduleEntries->Add(Game::UnitCount::New(Text("unknown"), 5));
    nation->SetDefinition(definition);
    host->GrantStartingStock();
    EXPECT_EQ(25, host->GetTotal(armour));
    EXPECT_EQ(25, main->GetValue());
    EXPECT_FALSE(main->ignoreCapacity) << "set back afterwards";
}

// Each number saved is different from its default or its neighbour (total 4, assigned 3, bonus 2,
// component count 3), so a field that is dropped or swapped shows up in the checks.
TEST_F(StockHostTest, TheFullFormRoundTripsIntoATemplateHost)
{
    Own(infantry, 4);
    host->AdjustAssigned(infantry, -1);
    host->FindItem(infantry)->bonus = 2;
    host->FindItem(infantry)->AddComponentCount(armour, 3);
    ASSERT_NE(nullptr, host->PlaceOrder(infantry, 2));
    // Only the clock moves. ProcessDay would deliver the order and leave nothing pending to save.
    for (int i = 0; i < 3; ++i)
        clock->AdvanceDay(); // ready, not yet processed
    Game::BinaryWriter writer;
    host->WriteFull(writer);

    // A host without nation or modules is enough here, because the full form carries records and
    // orders but no module numbers.
    NationModuleHost* copy = NationModuleHost::New();
    Game::BinaryReader reader(writer.Bytes());
    copy->ReadFull(reader, index);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(4, copy->GetTotal(infantry));
    EXPECT_EQ(3, copy->GetAssigned(infantry));
    EXPECT_EQ(2, copy->GetAvailableBonus(infantry));
    EXPECT_EQ(3, copy->GetComponentCount(infantry, armour));
    ASSERT_EQ(1u, copy->GetOrders().size());
    EXPECT_EQ(2, copy->GetOrders()[0]->count);
    EXPECT_TRUE(copy->GetOrders()[0]->completed) << "saved after its ready day was reached";
    // Writing the copy again and comparing bytes also covers what the checks above do not ask for,
    // such as the order's days.
    Game::BinaryWriter again;
    copy->WriteFull(again);
    EXPECT_EQ(std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end()),
              std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));

    // A nation set up from the template takes its records and orders.
    Game::Nation* other = MakeNation("Other");
    // Built without a database, this host has no records of its own, so the three found afterwards
    // come from CopyFromTemplate. Records taken over must point to their new host, since SetTotal
    // commits budget through it.
    NationModuleHost* taken = NationModuleHost::New(other, nullptr, nullptr);
    taken->CopyFromTemplate(*copy, database);
    EXPECT_EQ(4, taken->GetTotal(infantry));
    EXPECT_EQ(taken, taken->FindItem(infantry)->host);
    EXPECT_EQ(3, taken->GetRecords().Count());
    EXPECT_EQ(1u, taken->GetOrders().size());
}

// The compact form holds module numbers and, per record, total and bonus. The receiving host must
// already have its records, so it is built over the same database first.
TEST_F(StockHostTest, TheCompactFormRoundTripsIntoAHostOverTheSameDatabase)
{
    Own(infantry, 3);
    Own(guard, 2);
    host->FindItem(guard)->bonus = 1;
    main->capacityOffset = -2;
    main->temporaryOffsetEndDay = 40;
    main->capacityFactor = 1.5f;
    ASSERT_NE(nullptr, host->PlaceOrder(infantry, 1));
    Game::BinaryWriter writer;
    host->WriteCompact(writer);

    Game::Nation* other = MakeNation("Other");
    NationModuleHost* copy = NationModuleHost::New(other, database, nullptr);
    Game::BinaryReader reader(writer.Bytes());
    copy->ReadCompact(reader, index);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(3, copy->GetTotal(infantry));
    EXPECT_EQ(1, copy->GetAvailableBonus(guard));
    EXPECT_EQ(5, copy->GetMainState()->GetValue());
    EXPECT_EQ(-2, copy->GetMainState()->capacityOffset);
    EXPECT_EQ(40, copy->GetMainState()->temporaryOffsetEndDay);
    EXPECT_FLOAT_EQ(1.5f, copy->GetMainState()->capacityFactor);
    EXPECT_FLOAT_EQ(host->GetPriceModule()->GetValue(), copy->GetPriceModule()->GetValue());
    // The saved form does not carry the commitment, so the read has to rebuild it: 3 owned and 1
    // ordered infantry at 4 each make 16, and guards need none.
    EXPECT_EQ(host->GetBudgetCommitted(), copy->GetBudgetCommitted()) << "recounted from units and orders";
    Game::BinaryWriter again;
    copy->WriteCompact(again);
    EXPECT_EQ(std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end()),
              std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));
}

TEST_F(StockHostTest, CutOrForeignBytesFailTheReadWithoutAFault)
{
    Own(infantry, 3);
    host->FindItem(infantry)->AddComponentCount(armour, 1);
    ASSERT_NE(nullptr, host->PlaceOrder(armour, 1));
    Game::BinaryWriter writer;
    host->WriteFull(writer);
    // Copied out of the writer so that each shorter span below reads from the same unchanging
    // bytes.
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // Tries every length from 0 to one byte short of the whole, so the cut falls once at each
    // position, inside numbers and keys as well as between them. A new host per length keeps one
    // failed read from affecting the next.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        SCOPED_TRACE(length);
        NationModuleHost* copy = NationModuleHost::New();
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), length));
        copy->ReadFull(reader, index);
        EXPECT_TRUE(reader.Failed());
    }
    // A count far beyond the bytes left is refused before anything is made.
    const uint8_t huge[] = {0xff, 0xff, 0xff, 0x7f};
    NationModuleHost* copy = NationModuleHost::New();
    Game::BinaryReader reader(huge);
    copy->ReadFull(reader, index);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(0, copy->GetRecords().Count());
}

// A missing module must raise an error the caller can see, since numbers read as 0 would pass for
// a real, empty state. GetMaxOrderable is different: it finds no record and answers 0 before it
// needs a module.
TEST_F(StockHostTest, ATemplateHostWithoutModulesRaisesInsteadOfReadingNothing)
{
    NationModuleHost* empty = NationModuleHost::New();
    Game::BinaryWriter writer;
    EXPECT_EQ("NullReferenceException: the module host's main module (kind 17) is null.",
              worldtestsupport::RaisedBy([&] { empty->WriteCompact(writer); }));
    EXPECT_NE("", worldtestsupport::RaisedBy([&] { empty->ProcessDay(); }));
    EXPECT_EQ(0, empty->GetMaxOrderable(infantry)) << "no record: nothing to ask the modules";
}

// INT32_MAX + 5 does not fit an int32, and signed overflow is undefined in C++, so both additions
// must stop at the largest value. The stock itself is added normally; only the count of special
// units is at its limit.
TEST_F(StockHostTest, CountsSaturateInsteadOfOverflowing)
{
    Game::StockRecord* record = host->FindItem(infantry);
    record->AddComponentCount(armour, INT32_MAX);
    record->AddComponentCount(armour, 5);
    EXPECT_EQ(INT32_MAX, record->GetComponentCount(armour));
    main->specialCount = INT32_MAX;
    host->AddStock(guard, 3, true);
    EXPECT_EQ(INT32_MAX, main->specialCount);
}

TEST_F(StockHostTest, TheStateHashFollowsStockAndOrders)
{
    const uint64_t empty = Hash(*host);
    Own(infantry, 1);
    const uint64_t owned = Hash(*host);
    EXPECT_NE(empty, owned);
    ASSERT_NE(nullptr, host->PlaceOrder(armour, 1));
    EXPECT_NE(owned, Hash(*host));
    // The same state must give the same hash twice, otherwise the differences checked above would
    // prove nothing.
    EXPECT_EQ(Hash(*host), Hash(*host));
}

TEST_F(StockHostTest, CancelRulesRefundAsTheirRowsSayAndPayOnlyForARunningOrder)
{
    // Price 10 and 2 points per unit; at 0.55 a unit gives back trunc(5.5) = 5 and trunc(1.1) = 1.
    StockOrder* whole = host->PlaceOrder(infantry, 3);
    ASSERT_NE(nullptr, whole);
    ASSERT_EQ(970, Treasury()->GetValue());
    ASSERT_EQ(94, Primary()->GetValue());
    EXPECT_TRUE(host->CancelOrderAtRatio(whole, 0.55f));
    EXPECT_EQ(970 + 3 * 5, Treasury()->GetValue());
    EXPECT_EQ(94 + 3 * 1, Primary()->GetValue());
    EXPECT_EQ(0, host->GetPendingTotal()) << "every unit of the order left production";
    EXPECT_EQ(0, host->GetBudgetCommitted());
    // No day has passed, so the progress is still 0 and the answer must come from the completed
    // flag set by the cancel. The pointer stays usable for the repeated cancels below.
    EXPECT_TRUE(whole->IsCompleted());
    EXPECT_FALSE(host->CancelOrderAtRatio(whole, 0.55f)) << "a second confirm pays nothing";
    EXPECT_FALSE(host->CancelOneUnitAtFullPrice(whole));
    EXPECT_EQ(985, Treasury()->GetValue());
    EXPECT_EQ(97, Primary()->GetValue());

    // Starts from 985 cash and 97 points: two units cost 20 and 4, which leaves 965 and 93. Each
    // single cancel then gives back 10 and 2.
    StockOrder* single = host->PlaceOrder(infantry, 2);
    ASSERT_NE(nullptr, single);
    ASSERT_EQ(965, Treasury()->GetValue());
    EXPECT_TRUE(host->CancelOneUnitAtFullPrice(single));
    EXPECT_EQ(975, Treasury()->GetValue()) << "one unit at its full price";
    EXPECT_EQ(95, Primary()->GetValue());
    EXPECT_EQ(1, single->count);
    EXPECT_EQ(4, host->GetBudgetCommitted());
    EXPECT_TRUE(host->CancelOneUnitAtFullPrice(single));
    EXPECT_EQ(985, Treasury()->GetValue());
    EXPECT_FALSE(host->CancelOneUnitAtFullPrice(single)) << "nothing left to cancel";
    EXPECT_EQ(985, Treasury()->GetValue());

    EXPECT_FALSE(host->CancelOrderAtRatio(nullptr, 1.0f));
    // Made directly and never placed, so it is in no host's list. Paying for it would create cash
    // out of nothing.
    StockOrder* stranger = StockOrder::New(infantry, 2, 0, 3);
    EXPECT_FALSE(host->CancelOrderAtRatio(stranger, 1.0f)) << "an order of no host here";
    EXPECT_EQ(985, Treasury()->GetValue());
}

// Six are owned and four assigned, and disbanding takes the smallest of the request, the total and
// the assigned count. Negative requests and types without a record remove nothing.
TEST_F(StockHostTest, DisbandingStaysWithinTotalAndAvailableAndTheRoomFollows)
{
    Own(infantry, 6);
    host->AdjustAssigned(infantry, -2);
    EXPECT_EQ(4, host->DisbandUnits(infantry, 9)) << "only the four available units";
    EXPECT_EQ(2, host->GetTotal(infantry));
    EXPECT_EQ(2, main->GetValue());
    EXPECT_EQ(0, host->DisbandUnits(infantry, -3));
    EXPECT_EQ(0, host->DisbandUnits(worldtestsupport::NewRecord<UnitType>("stranger"), 1));
    // Fills the host to one below its capacity: 10 - 2 - 1 = 7 armour beside the two infantry. The
    // one infantry ordered next then takes the last place while still pending.
    Own(armour, main->GetCapacity() - main->GetValue() - 1);
    EXPECT_TRUE(host->HasRoomToOrder());
    ASSERT_NE(nullptr, host->PlaceOrder(infantry, 1));
    EXPECT_FALSE(host->HasRoomToOrder()) << "the units in service and the one ordered fill the capacity";
}

// PlaceOrder cuts a count to the order limits but not to the cash: three units pass the limit of
// 10 and are then refused as a whole. GetMaxPayable gives 25 / 10 = 2, which can be placed, and
// the 5 left pay for none.
TEST_F(StockHostTest, TheMostPayableIsTheOrderableCountWithinTheCashAndAnOrderOfItIsPlaced)
{
    // Points allow 50 infantry, the capacity 10; cash of 25 pays for two at 10.
    Treasury()->SetValue(25);
    ASSERT_EQ(10, host->GetMaxOrderable(infantry));
    EXPECT_EQ(2, host->GetMaxPayable(infantry));
    EXPECT_EQ(nullptr, host->PlaceOrder(infantry, 3)) << "three cannot be paid";
    ASSERT_NE(nullptr, host->PlaceOrder(infantry, host->GetMaxPayable(infantry)));
    EXPECT_EQ(5, Treasury()->GetValue());
    EXPECT_EQ(0, host->GetMaxPayable(infantry));
    EXPECT_EQ(0, host->GetMaxPayable(nullptr));
}

// The entry is made once and kept on the order, so its costs must be worked out from the order's
// current count each time: 3 x 10 = 30 cash and 3 x 2 = 6 points, then 2 x 10 = 20 after one unit
// is cancelled.
TEST_F(StockHostTest, TheOrderEntryNamesTheTypeAndCostsWhatTheOrderCostsNow)
{
    StockOrder* order = host->PlaceOrder(infantry, 3);
    ASSERT_NE(nullptr, order);
    Game::ItemRegistryEntry* entry = host->GetOrderEntry(order);
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(scriptrt::StringEquals(infantry->displayName, entry->GetDisplayName()));
    EXPECT_EQ(30, entry->GetResourceCost(nation, nullptr));
    EXPECT_EQ(6, entry->GetPrimaryCost(nation, nullptr));
    host->CancelOneOrder(infantry);
    EXPECT_EQ(entry, host->GetOrderEntry(order)) << "one entry per order";
    EXPECT_EQ(20, entry->GetResourceCost(nation, nullptr));
}
} // namespace nationmodulehosttests
