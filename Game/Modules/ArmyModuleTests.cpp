// The army: recruitment against the free budget, delivery, blocking, prerequisites, upkeep in the
// treasury's expenses, and the saved form.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace armymoduletests
{
using Game::ArmyModule;
using Game::ArmyOrder;

// Kept at namespace scope because the listener that fills it is a lambda without captures. It
// outlives a single test, so the test that uses it clears it before the first day passes.
std::vector<int32_t> s_Removed; // the units of each order the army let go, in order

// Nation "a" with 1000 cash and 35 free budget; a unit costs 10 cash, 2 maintenance and 4 budget, an
// order takes 3 days and a rest 5.
class ArmyModuleTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    // Builds the state the tests below count from. The base set-up runs first because it provides
    // nation a, the army is activated before the budget is measured, and the closing assertion
    // stops a test early if the 35 free budget does not hold.
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        army = ArmyModule::Of(a->GetKind24Module());
        ASSERT_NE(nullptr, army) << "the nation's kind-24 module is the army";
        settings = Game::ArmySettings::New();
        settings->unitPrice = 10;
        settings->unitMaintenance = 2;
        settings->unitBudget = 4;
        settings->orderDays = 3;
        settings->cooldownDays = 5;
        Use(*army, settings);
        Treasury()->SetValue(1000);
        Budget()->SetValue(0);
        // 35 is no multiple of the 4 a unit needs, so rounding down shows: 35 / 4 gives 8 units
        // with 3 left over. The field is written directly, and Recalculate is what carries it into
        // the free budget.
        Budget()->fixedAmount = 35;
        Budget()->Recalculate();
        ASSERT_EQ(35, Budget()->GetFree());
    }

    // Copies the settings into the module's own fields, which is why a test can later change
    // army->orderDays or army->unitBudget without touching the settings. Activation comes last,
    // when the module already points at the settings that will list its nation.
    static void Use(ArmyModule& module, Game::ArmySettings* from)
    {
        module.settings = from;
        module.unitPrice = from->unitPrice;
        module.unitMaintenance = from->unitMaintenance;
        module.unitBudget = from->unitBudget;
        module.orderDays = from->orderDays;
        module.cooldownLength = from->cooldownDays;
        module.SetActive(true);
    }

    // Both getters look the module up through the nation's state set on each call, so the tests
    // hold no pointer of their own to the treasury or the budget.
    Game::TreasuryModule* Treasury() const { return Game::TreasuryModule::Of(a->GetStateSet()->GetTreasury()); }
    Game::BudgetModule* Budget() const { return Game::BudgetModule::Of(a->GetStateSet()->GetBudget()); }

    // A copy of the nation's item state for the key, in the given status.
    static Game::NationItemEntry* State(const char* key, int32_t status)
    {
        auto* state = static_cast<Game::NationItemEntry*>(scriptrt::ObjectNew(Game::NationItemEntry::StaticClass()));
        state->name = scriptrt::StringNew(key);
        state->status = status;
        return state;
    }

    ArmyModule* army = nullptr;
    Game::ArmySettings* settings = nullptr;
};

TEST_F(ArmyModuleTest, AnOrderBuysWhatTheFreeBudgetHoldsAndPaysAtOnce)
{
    // Ten units are asked for but the budget caps them at 8, which cost 8 * 10 = 80 of the 1000
    // cash and hold 8 * 4 = 32 of the budget.
    army->Order(10);
    ASSERT_EQ(1u, army->orders.size());
    EXPECT_EQ(8, army->orders[0]->units) << "35 free at 4 per unit";
    EXPECT_EQ(920, Treasury()->GetValue());
    EXPECT_EQ(32, army->GetBudgetUse());
    // The test does not call Recalculate here: placing the order must itself bring the budget up
    // to date, or a second order on the same day could spend the same share again.
    EXPECT_EQ(3, Budget()->GetFree()) << "the budget sees the order's share at once";
    army->Order(10);
    EXPECT_EQ(1u, army->orders.size()) << "3 free buys no unit";
    EXPECT_EQ(920, Treasury()->GetValue());
    // A negative request must add no order, and so must not turn into a refund of cash or budget.
    army->Order(-5);
    EXPECT_EQ(1u, army->orders.size());
}

TEST_F(ArmyModuleTest, AnOrderWithoutFreeBudgetOrPerUnitBudgetBuysNothing)
{
    Budget()->fixedAmount = -10;
    Budget()->Recalculate();
    army->Order(3);
    EXPECT_TRUE(army->orders.empty()) << "a negative free budget";
    Budget()->fixedAmount = 100;
    Budget()->Recalculate();
    // With 100 free there is room for 3 units, so the zero cost per unit is the sole reason left
    // for buying nothing. It would otherwise be the divisor when free budget is turned into units.
    army->unitBudget = 0;
    army->Order(3);
    EXPECT_TRUE(army->orders.empty()) << "no per-unit budget";
}

TEST_F(ArmyModuleTest, OrdersOfZeroOrOneDayJoinAtTheNextDayAndLeaveTheBudgetUseUnchanged)
{
    // An order of 0 days behaves like one of 1 day: neither joins when placed, and both join at
    // the next UpdateDay.
    for (int32_t days : {0, 1})
    {
        army->orderDays = days;
        // Removes the 2 units the previous pass delivered, so that both passes expect the same
        // count.
        army->SetUnitCount(0);
        army->Order(2);
        ASSERT_EQ(1u, army->orders.size()) << days;
        const int32_t use = army->GetBudgetUse();
        army->UpdateDay();
        EXPECT_TRUE(army->orders.empty()) << days;
        EXPECT_EQ(2, army->GetUnitCount()) << days;
        // The share of 2 * 4 = 8 moves from the order to the delivered units. Counting it twice or
        // dropping it on delivery would change the total here.
        EXPECT_EQ(use, army->GetBudgetUse()) << days;
        EXPECT_EQ(4, army->GetMaintenanceTotal()) << days;
    }
}

TEST_F(ArmyModuleTest, AnOrderJoinsOnItsLastDayInTheOrderOfTheList)
{
    // One unit with 3 days to go stands first in the list, and two units with 1 day stand behind
    // it. Each order keeps the length it was placed with, so the change of orderDays does not
    // shorten the first.
    army->Order(1);
    army->orderDays = 1;
    army->Order(2);
    // The listener reads the units from the order it is handed, so the order must still carry them
    // when the event is raised.
    army->orderRemoved.Add(nullptr,
                           [](scriptrt::ManagedObject*, ArmyOrder* order) { s_Removed.push_back(order->units); });
    s_Removed.clear();
    army->UpdateDay();
    EXPECT_EQ(2, army->GetUnitCount());
    // The shorter order has left from behind, so index 0 is still the 3-day order, now with 1 of
    // its 3 days done.
    EXPECT_FLOAT_EQ(1.0f / 3.0f, army->orders[0]->progress);
    army->UpdateDay();
    EXPECT_EQ(2, army->GetUnitCount());
    army->UpdateDay();
    EXPECT_EQ(3, army->GetUnitCount());
    // The order of 2 left on day 1 and the order of 1 on day 3, so removal follows the delivery
    // day and not the place in the list.
    EXPECT_EQ((std::vector<int32_t>{2, 1}), s_Removed);
}

TEST_F(ArmyModuleTest, ACancelledOrderLeavesWithItsBudgetAndBringsNoUnits)
{
    army->Order(5);
    // The flag alone removes nothing. The next UpdateDay drops the order, returns its 5 * 4 = 20
    // of budget use and delivers no units, although 3 days were still to run.
    army->orders[0]->cancelled = true;
    army->UpdateDay();
    EXPECT_TRUE(army->orders.empty());
    EXPECT_EQ(0, army->GetUnitCount());
    EXPECT_EQ(0, army->GetBudgetUse());
}

// Blocking freezes the army without clearing it: days left and cooldown stand at 3 and 5 through a
// blocked day, and the first day after the block takes them to 2 and 4.
TEST_F(ArmyModuleTest, ABlockedForceIgnoresOrdersAndKeepsItsOrdersAndCooldown)
{
    army->Order(2);
    army->StartCooldown();
    ASSERT_EQ(5, army->cooldown);
    army->SetBlocked(true);
    EXPECT_FALSE(army->IsOperational());
    army->Order(2);
    EXPECT_EQ(1u, army->orders.size());
    army->UpdateDay();
    EXPECT_EQ(3, army->orders[0]->daysLeft);
    EXPECT_EQ(5, army->cooldown);
    // SetUnitCount writes the count even while blocked and beyond what the free budget would hold,
    // which lets the test give Disband something to refuse.
    army->SetUnitCount(30);
    army->Disband(10);
    EXPECT_EQ(30, army->GetUnitCount()) << "a blocked force disbands nothing";
    army->SetBlocked(false);
    army->UpdateDay();
    EXPECT_EQ(2, army->orders[0]->daysLeft);
    EXPECT_EQ(4, army->cooldown);
}

TEST_F(ArmyModuleTest, DisbandingAndScalingKeepTheCountWithinItsBounds)
{
    army->SetUnitCount(30);
    // Asking for more than the 30 units present empties the force and stops at 0, and upkeep and
    // budget use must follow the count down.
    army->Disband(50);
    EXPECT_EQ(0, army->GetUnitCount());
    EXPECT_EQ(0, army->GetMaintenanceTotal());
    EXPECT_EQ(0, army->GetBudgetUse());
    army->SetUnitCount(10);
    // The factor is a change relative to the present count, not a new size. The half in 2.5 rounds
    // to the even number 2, hence 12 and not 13.
    army->ScaleUnits(0.25f);
    EXPECT_EQ(12, army->GetUnitCount()) << "10 + RoundToInt(2.5)";
    army->ScaleUnits(-1.0f);
    EXPECT_EQ(0, army->GetUnitCount());
    army->SetUnitCount(10);
    // 10 plus -25 would be -15, so the count has to be held at 0 before maintenance is worked out
    // from it.
    army->ScaleUnits(-2.5f);
    EXPECT_EQ(0, army->GetUnitCount()) << "never fewer than no units";
    EXPECT_EQ(0, army->GetMaintenanceTotal());
}

TEST_F(ArmyModuleTest, UpkeepAddsBothModifiersAndIsATreasuryExpense)
{
    // Taken before any unit exists, so the later check measures the army's part alone, whatever
    // else the treasury pays.
    const int32_t before = Treasury()->GetExpenses(nullptr);
    army->SetUnitCount(30);
    army->upkeepModifier = 0.25f;
    army->secondUpkeepModifier = 0.25f;
    EXPECT_EQ(60, army->GetMaintenanceTotal());
    // The modifiers are summed before they are applied: 60 * (1 + 0.25 + 0.25) = 90. Applying one
    // after the other would give 93.75 before rounding. The maintenance total stays at 60 because
    // it leaves the modifiers out.
    EXPECT_EQ(90, army->GetUpkeepCost());
    EXPECT_EQ(before + 90, Treasury()->GetExpenses(nullptr));
    Budget()->Recalculate();
    // 30 units at 4 each, read by the budget from the army when it recalculates.
    EXPECT_EQ(120, Budget()->armyBudgetUse);
}

TEST_F(ArmyModuleTest, LosingAPrerequisiteDisbandsTheForceAndCompletingItRestoresIt)
{
    // The key is added after the army was activated in SetUp, so the army stays active until an
    // item change for that key is reported.
    settings->prerequisiteKeys->Add(scriptrt::StringNew("drill"));
    Game::NationItemEntry* drill = State("drill", Game::NationItemEntry::kStatusRunning);
    army->SetUnitCount(6);
    army->Order(2);
    // A listed item that is merely running counts as missing. The army goes inactive, and its
    // orders, its 6 units and all its budget use go with it.
    army->OnItemStateChanged(drill);
    EXPECT_FALSE(army->active);
    EXPECT_TRUE(army->orders.empty());
    EXPECT_EQ(0, army->GetUnitCount());
    EXPECT_EQ(0, army->GetBudgetUse());
    army->OnItemStateChanged(State("parade", Game::NationItemEntry::kStatusRunning));
    // The one entry left is the drill item from before.
    EXPECT_EQ(1u, army->missingPrerequisites.size()) << "a key the settings do not list is ignored";
    // The same state object is reported again with a new status. Completing the one missing item
    // empties the list, and that makes the army work again.
    drill->status = Game::NationItemEntry::kStatusCompleted;
    army->OnItemStateChanged(drill);
    EXPECT_TRUE(army->IsOperational());
    EXPECT_TRUE(army->missingPrerequisites.empty());
}

TEST_F(ArmyModuleTest, AnActiveArmyListsItsNationInTheSettingsUntilItIsTornDown)
{
    // The settings are the scenario's and outlive the game: a nation they kept would keep its ended game.
    ASSERT_EQ(1u, settings->nations.size());
    EXPECT_EQ(a, settings->nations[0]);
    // Activating a second time must not list the nation twice.
    army->SetActive(true);
    EXPECT_EQ(1u, settings->nations.size()) << "a nation is listed once";
    army->TearDown();
    EXPECT_TRUE(settings->nations.empty());
    // Looks at the storage behind the now empty list. A pointer left in the vacated slot could
    // still keep the nation, and through it the ended game, reachable.
    EXPECT_EQ(nullptr, settings->nations.data()[0]) << "the slot let go holds no reference";
}

TEST_F(ArmyModuleTest, SetUpGivesTheDefinitionCountOrTheScenarioDefault)
{
    // The 7 is the scenario's default unit count. Clearing restored makes SetUp assign a count as
    // for a new game.
    Game::SetSessionlessModuleWorld({table, cycle, registry, a, nullptr, nullptr, nullptr, nullptr, settings, 7});
    army->restored = false;
    army->SetUp();
    EXPECT_EQ(7, army->GetUnitCount());
    // Once the definition says it has a count of its own, its 3 wins over the default of 7.
    a->GetDefinition()->hasArmyUnits = true;
    a->GetDefinition()->armyUnits = 3;
    army->SetUp();
    EXPECT_EQ(3, army->GetUnitCount());
    army->restored = true;
    // 9 would be taken if SetUp still assigned a count; the restored flag is what keeps the 3.
    a->GetDefinition()->armyUnits = 9;
    army->SetUp();
    EXPECT_EQ(3, army->GetUnitCount()) << "a count read from a save stays";
}

// 35 free budget holds 8 units at 4; the cash limits them further.
TEST_F(ArmyModuleTest, AddingUnitsBuysWhatBothTheBudgetAndTheCashPayFor)
{
    const struct
    {
        int32_t cash;
        int32_t asked;
        // The rows cover in turn a request that fits, the budget limit of 8, the cash limit of 30
        // / 10 = 3, cash below the price of one unit, and requests of zero and below.
        int32_t bought; // 0: no order
    } cases[] = {{1000, 5, 5}, {1000, 20, 8}, {30, 20, 3}, {9, 5, 0}, {1000, 0, 0}, {1000, -3, 0}};
    for (const auto& c : cases)
    {
        // The list is emptied by hand, so the budget use has to be reset by hand too. Without
        // that, the 5 units of the first row would still hold 20, leaving 15 free and room for 3
        // units where the second row expects 8.
        army->orders.clear();
        army->budgetUse = 0;
        army->AddBudgetUnits(0);
        Treasury()->SetValue(c.cash);
        army->AddUnits(c.asked);
        if (c.bought == 0)
        {
            EXPECT_TRUE(army->orders.empty()) << c.cash << " " << c.asked;
            continue;
        }
        ASSERT_EQ(1u, army->orders.size()) << c.cash << " " << c.asked;
        EXPECT_EQ(c.bought, army->orders[0]->units) << c.cash << " " << c.asked;
        EXPECT_EQ(c.cash - 10 * c.bought, Treasury()->Value) << "paid at once";
    }
}

TEST_F(ArmyModuleTest, PointsAreReleasedWithinWhatIsHeldAndOnlyWhileActiveAndTheRestDelaysReadiness)
{
    army->SetUnitCount(5);
    // Points are the units themselves here: 5 less 2 leaves 3, and releasing 10 of those 3 stops
    // at 0.
    army->ReleasePoints(2);
    EXPECT_EQ(3, army->GetPoints());
    army->ReleasePoints(10);
    EXPECT_EQ(0, army->GetPoints());
    army->SetUnitCount(4);
    army->SetBlocked(true);
    army->ReleasePoints(1);
    EXPECT_EQ(4, army->GetPoints()) << "a blocked army keeps its points";
    // Readiness asks for more than being active: the army must be neither blocked nor resting. The
    // cooldown below turns IsReady false while IsActive stays true.
    EXPECT_FALSE(army->IsReady());
    army->SetBlocked(false);
    EXPECT_TRUE(army->IsReady());
    army->StartCooldown();
    EXPECT_EQ(5, army->GetCooldownDays());
    EXPECT_FALSE(army->IsReady());
    EXPECT_TRUE(army->IsActive()) << "resting is not inactive";
    EXPECT_EQ(nullptr, army->GetCurrentTarget());
}

TEST_F(ArmyModuleTest, TheSavedFormRoundTripsWithItsOrders)
{
    army->SetUnitCount(2);
    // The two orders differ in units, length and cancelled flag, and the modifiers differ from
    // each other, so fields read in the wrong order would show.
    army->Order(3);
    army->orders[0]->cancelled = true;
    army->orderDays = 1;
    army->Order(2);
    army->upkeepModifier = 0.5f;
    army->offenceModifier = 0.1f;
    army->defenceModifier = 0.2f;
    army->lastAttackedDay = 40;
    army->capacity = 12;
    army->StartCooldown();
    const std::vector<uint8_t> bytes = Bytes(*army);
    ArmyModule* copy = ArmyModule::New(ArmyModule::kKind, nullptr);
    Game::BinaryReader reader(bytes);
    copy->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0u, reader.Remaining());
    // Writing the copy again and comparing the bytes covers each saved field without naming it
    // here.
    EXPECT_EQ(bytes, Bytes(*copy));
    ASSERT_EQ(2u, copy->orders.size());
    EXPECT_TRUE(copy->orders[0]->cancelled);
    // The length belongs to the order and is saved with it.
    EXPECT_EQ(1, copy->orders[1]->totalDays);
    EXPECT_EQ(12, copy->GetCapacity());
    // 2 units and orders of 3 and 2 at 4 each make 28.
    EXPECT_EQ(army->GetBudgetUse(), copy->GetBudgetUse());
    EXPECT_TRUE(copy->IsOperational());
    Game::StateHash left;
    Game::StateHash right;
    army->AddToStateHash(left);
    copy->AddToStateHash(right);
    EXPECT_EQ(left.Value(), right.Value());
}

TEST_F(ArmyModuleTest, ACutOrForgedSavedFormFailsTheReadAndChangesNothing)
{
    army->SetUnitCount(5);
    army->Order(3);
    std::vector<uint8_t> bytes = Bytes(*army);
    // One cut takes the last byte of the capacity, one falls inside the order's record, and one is
    // counted from the start of the data.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 18, size_t{60}})
    {
        ArmyModule* copy = ArmyModule::New(ArmyModule::kKind, nullptr);
        const std::vector<uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Game::BinaryReader reader(shorter);
        copy->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << cut;
        // The copy must look newly made after a failed read, so nothing read before the failure
        // may stay in it.
        EXPECT_EQ(0, copy->GetUnitCount()) << cut;
        EXPECT_TRUE(copy->orders.empty()) << cut;
    }
    // An order of fewer than no units (the last order's units end 1 byte before the 4 bytes of no
    // pending action and the 4 of the capacity), a force of fewer than no units (the count is 58 bytes
    // from the end with one order), and a capacity below 0.
    for (size_t position : {bytes.size() - 13, bytes.size() - 58, bytes.size() - 4})
    {
        std::vector<uint8_t> forged = bytes;
        // The fourth byte holds the sign bit of a little-endian int32, so the order's 3 units
        // become 0x80000003, or -2147483645.
        forged[position + 3] = 0x80;
        ArmyModule* copy = ArmyModule::New(ArmyModule::kKind, nullptr);
        Game::BinaryReader reader(forged);
        copy->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << position;
        EXPECT_EQ(0, copy->GetUnitCount()) << position;
    }
    // An order count far beyond the bytes left.
    bytes[bytes.size() - 25] = 0xff;
    // The count's low byte went from 1 to 255. At 13 bytes an order that claims 3315 bytes where
    // 21 follow, so the read must fail instead of making orders from nothing.
    ArmyModule* copy = ArmyModule::New(ArmyModule::kKind, nullptr);
    Game::BinaryReader reader(bytes);
    copy->ReadBinary(reader);
    EXPECT_TRUE(reader.Failed());
    EXPECT_TRUE(copy->orders.empty());
}
TEST_F(ArmyModuleTest, ThePlayersOrdersAreAnnouncedCarryingTheOrder)
{
    NovaBehaviour& native = MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications");
    auto* notifications = static_cast<Game::NotificationManager*>(native.GetInstance());
    // The world is set again with the notification manager in it, since the order can announce
    // itself only through a manager the session knows.
    Game::SetSessionlessModuleWorld(
        {table, cycle, registry, a, nullptr, nullptr, nullptr, nullptr, settings, 0, notifications});
    army->Order(2);
    auto* posted = static_cast<Game::DatedNotification*>(notifications->GetNewest(Game::kNotificationReport));
    ASSERT_NE(nullptr, posted);
    // The notice carries the order object itself, not a copy.
    EXPECT_EQ(army->orders[0], posted->payload);
    a->SetIsPlayer(false);
    army->Order(1);
    // The newest report is still the same object, which shows that nothing was posted after it.
    EXPECT_EQ(posted, notifications->GetNewest(Game::kNotificationReport)) << "another nation's order is not announced";
}
TEST(ArmySettingsTest, EveryNegativeCostOrDurationIsNamedAndSoundSettingsPass)
{
    Game::ArmySettings* settings = Game::ArmySettings::New();
    std::vector<std::string> problems;
    // New settings hold zeros and empty lists, so zero is an accepted cost or duration.
    settings->Validate("scenario \"s\": ", problems);
    EXPECT_TRUE(problems.empty());
    settings->unitPrice = -1;
    settings->cooldownDays = -30;
    settings->capacity = -5;
    settings->Validate("scenario \"s\": ", problems);
    // Validate appends to the list it is given, and the problems come in the order of its field
    // table, not in the order the test set them.
    ASSERT_EQ(3u, problems.size());
    EXPECT_EQ("scenario \"s\": armySettings: unitPrice is -1; it must not be negative", problems[0]);
    EXPECT_EQ("scenario \"s\": armySettings: cooldownDays is -30; it must not be negative", problems[1]);
    EXPECT_EQ("scenario \"s\": armySettings: capacity is -5; it must not be negative", problems[2]);
}
} // namespace armymoduletests
