/*
 * Runs a nation's army: its unit count, upkeep, recruitment orders, cooldown, assigned operation
 * and prepared war action. Unit changes pass through SetUnitCount, which keeps maintenance and
 * budget use in step, and orders hold budget until they are delivered or removed. OnDay advances
 * orders and cooldown first, then resolves a loaded action, drops ended wars and lets the pending
 * action run. Records per war are made on demand and hold the action state. A load restores fields
 * directly, and the saved action is found again later, once the wars exist.
 */
#include "Game/Modules/ArmyModule.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ActionParameter.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/WarEffortBatchNotice.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Total, days left and units (four bytes each) and the cancelled flag.
constexpr size_t kArmyOrderBytes = 13;

// The cast is unchecked: it relies on the table being reached through ArmyModule::GetMemberTable.
ArmyModule& ArmyOf(NationModule& module)
{
    return static_cast<ArmyModule&>(module);
}

// These members are read and written by name. The modifiers are stored directly, without raising
// an event, and a negative capacity is stored as 0. For the two object members a read answers a
// shared parameter, while a write carries out the action.
const ModuleMember kArmyMembers[] = {
    {"capacity", MemberType::Int, [](NationModule& m) { return MemberValue::Int(ArmyOf(m).capacity); },
     [](NationModule& m, const MemberValue& v) { ArmyOf(m).capacity = std::max(v.intValue, 0); }, kMemberPlain},
    {"offenceModifier", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(ArmyOf(m).offenceModifier); },
     [](NationModule& m, const MemberValue& v) { ArmyOf(m).offenceModifier = v.floatValue; }, kMemberPlain},
    {"defenceModifier", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(ArmyOf(m).defenceModifier); },
     [](NationModule& m, const MemberValue& v) { ArmyOf(m).defenceModifier = v.floatValue; }, kMemberPlain},
    {"upkeepModifier", MemberType::Float, [](NationModule& m) { return MemberValue::Float(ArmyOf(m).upkeepModifier); },
     [](NationModule& m, const MemberValue& v) { ArmyOf(m).upkeepModifier = v.floatValue; }, kMemberPlain},
    {"secondUpkeepModifier", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(ArmyOf(m).secondUpkeepModifier); },
     [](NationModule& m, const MemberValue& v) { ArmyOf(m).secondUpkeepModifier = v.floatValue; }, kMemberPlain},
    // The scenario action: the amount is the fraction of the rebels' units that joins them.
    {"ArmRebelNation", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Float)); },
     [](NationModule& m, const MemberValue& v)
     {
         // An object that is no parameter, or one flagged to be ignored, makes the write do
         // nothing.
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             ArmyOf(m).ArmRebelNation(p->floatAmount);
     },
     kMemberPlain},
    {"AddToSessionFactor", MemberType::Object,
     [](NationModule&) { return MemberValue::Object(ActionParameter::Shared(ActionParameter::Form::Float)); },
     [](NationModule&, const MemberValue& v)
     {
         if (const ActionParameter* p = ActionParameter::Of(v.object); p != nullptr && !p->ignore)
             ArmyModule::AddToSessionFactor(p->floatAmount);
     },
     kMemberPlain},
};
// The base module's table is chained behind this one, so the members common to modules stay
// reachable through it.
const ModuleMemberTable kArmyMemberTable{kArmyMembers, &NationModule::MemberTable()};

// Callers add or multiply in 64 bits and narrow here, so an overflow stops at the nearest bound
// and does not wrap to the other sign.
int32_t ArmyClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

NationItemModule* ArmyItems(const Nation* nation)
{
    return nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
}

BudgetModule* ArmyBudget(const Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr ? BudgetModule::Of(nation->GetStateSet()->GetBudget())
                                                                 : nullptr;
}

// A plain function, as the item module keeps a function pointer and a context; the context is the
// ArmyModule that SetUp stored. The entry's class is checked because the callback receives the
// general registry type.
void ArmyStateChanged(ItemRegistryEntry* entry, void* context)
{
    if (entry != nullptr &&
        scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(entry), NationItemEntry::StaticClass(), false))
        static_cast<ArmyModule*>(context)->OnItemStateChanged(static_cast<NationItemEntry*>(entry));
}

// The player's notices of a recruitment order: the feed's dated report, and the alert that the HUD's
// batch icon follows while the order runs.
void ArmyNotifyOrder(ArmyOrder& order)
{
    NotificationManager* notifications = GetSessionNotifications();
    if (notifications == nullptr)
        return;
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* key = scriptrt::StringNew(Keys::kArmyOrderTextKey);
    // Without a live text table the key itself serves as the format, so a notice is still posted.
    scriptrt::String* format = VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
    // Slot {0} takes the units and slot {1} the full length of the order, not the days left.
    const std::string text =
        FillTextSlot(FillTextSlot(scriptrt::StringToUTF8(format), "{0}", std::to_string(order.units)), "{1}",
                     std::to_string(order.totalDays));
    NotificationDate today;
    if (const GameClock* clock = TimeGroup::GetClock())
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    // The title is the filled text: the report's line formats its title with the payloads, and the order is
    // no text ("{0}" showed its class name).
    scriptrt::String* filled = scriptrt::StringNew(text.c_str());
    notifications->Post(DatedNotification::New(filled, &order, filled, today));
    notifications->Post(WarEffortBatchNotice::New(&order));
}

// Stricter than not being decided: the front must be in the fighting state, and rebellion and
// secession wars do not count.
bool ArmyWarIsRunning(const War* war)
{
    return war != nullptr && !war->IsDecided() && !war->IsRebellionWar() && !war->IsSecessionWar() &&
           war->GetLink() != nullptr && war->GetLink()->GetState() == FrontState::Fighting;
}

War* ArmyWarOf(const WarOperation* operation)
{
    return operation != nullptr && operation->GetFront() != nullptr ? operation->GetFront()->GetWar() : nullptr;
}
} // namespace

ArmyOrder* ArmyOrder::New(Nation* nation, int32_t totalDays, int32_t daysLeft, int32_t units, bool cancelled)
{
    auto* order = static_cast<ArmyOrder*>(scriptrt::ObjectNew(StaticClass()));
    order->nation = nation;
    // The length must be set before SetDaysLeft runs, which clamps against it. Set later, the days
    // left would be cut to the default length.
    order->totalDays = std::max(totalDays, 0);
    order->units = units;
    order->cancelled = cancelled;
    order->SetDaysLeft(daysLeft);
    return order;
}

void ArmyOrder::SetDaysLeft(int32_t days)
{
    // With 10 days in total and 3 left, progress is 1 - 3/10 = 0.7. A total of 0 skips the
    // division and leaves progress as it was.
    daysLeft = std::clamp(days, 0, totalDays);
    if (totalDays > 0)
        progress = 1.0f - static_cast<float>(daysLeft) / static_cast<float>(totalDays);
}

ArmyModule* ArmyModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<ArmyModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    // A module without an owner keeps its default numbers and has no settings, which is why later
    // methods test settings for null.
    if (moduleOwner == nullptr)
        return module;
    if (ArmySettings* found = GetSessionArmySettings())
    {
        // The numbers are copied into the module, while prerequisite keys, war actions and
        // condition data are read through the settings pointer when needed.
        module->settings = found;
        module->unitMaintenance = found->unitMaintenance;
        module->unitBudget = found->unitBudget;
        module->unitPrice = found->unitPrice;
        module->orderDays = found->orderDays;
        module->cooldownLength = found->cooldownDays;
        module->capacity = found->capacity;
    }
    return module;
}

void ArmyModule::SetUp()
{
    NationItemModule* items = ArmyItems(owner);
    // The item module has a single handler slot, which is taken only while free; TearDown gives it
    // back.
    if (items != nullptr && items->stateChanged == nullptr)
    {
        items->stateChanged = &ArmyStateChanged;
        items->handlerContext = this;
    }
    // The list is rebuilt from nothing, so a second SetUp does not enter a prerequisite twice.
    missingPrerequisites.clear();
    for (int32_t i = 0; items != nullptr && settings != nullptr && settings->prerequisiteKeys != nullptr &&
                        i < settings->prerequisiteKeys->Count();
         ++i)
    {
        NationItemEntry* state = items->FindState((*settings->prerequisiteKeys)[i]);
        // A key for which the item module has no state is skipped and does not hold the army back.
        if (state != nullptr && state->GetStatus() != NationItemEntry::kStatusCompleted)
            missingPrerequisites.push_back(state);
    }
    SetActive(missingPrerequisites.empty());
    // A loaded army keeps the count from the save; going on would overwrite it with the nation's
    // starting units.
    if (restored || owner == nullptr)
        return;
    const NationDefinition* definition = owner->GetDefinition();
    SetUnitCount(definition != nullptr && definition->hasArmyUnits ? definition->armyUnits
                                                                   : GetSessionDefaultArmyUnits());
}

void ArmyModule::TearDown()
{
    NationItemModule* items = ArmyItems(owner);
    // Both the function and the context are compared, so a slot taken by another army module is
    // left alone.
    if (items != nullptr && items->stateChanged == &ArmyStateChanged && items->handlerContext == this)
    {
        items->stateChanged = nullptr;
        items->handlerContext = nullptr;
    }
    if (settings != nullptr)
        settings->RemoveNation(owner);
}

// Events go out even when the flag does not change, since the operational state may have changed
// for another reason; SetBlocked depends on this.
void ArmyModule::SetActive(bool value)
{
    active = value;
    if (settings != nullptr)
    {
        settings->AddNation(owner);
        settings->Refresh();
    }
    operationalChanged.Raise(IsOperational());
    changed.Raise(this);
    // The war module host's marker follows the active flags.
    if (WarModuleHost* host = GetSessionWarModuleHost(); VantoEngine::IsAlive(host) && Nation::IsAlive(owner))
    {
        host->AddPending(owner);
        host->FlushPending();
    }
}

void ArmyModule::SetBlocked(bool value)
{
    blocked = value;
    // The active flag is passed on unchanged, to send listeners the new operational state and
    // refresh the war host's marker.
    SetActive(active);
}

void ArmyModule::SetUnitCount(int32_t count)
{
    // Totals move by the difference, not from scratch: going from 3 to 5 units at a maintenance of
    // 10 adds 20 and two units of budget. The subtraction is done in 64 bits because two 32-bit
    // counts can differ by more than 32 bits hold.
    const int64_t delta = static_cast<int64_t>(count) - unitCount;
    unitCount = count;
    AddMaintenance(delta * unitMaintenance);
    AddBudgetUnits(ArmyClampToInt(delta));
    unitCountChanged.Raise(unitCount);
    changed.Raise(this);
}

void ArmyModule::AddMaintenance(int64_t amount)
{
    // The running total is clamped and then written to the first statistic, if the module has any.
    // An amount of 0 changes nothing and merely publishes the total.
    maintenanceTotal = ArmyClampToInt(maintenanceTotal + amount);
    if (stats != nullptr && stats->Count() > 0)
        TrackInt((*stats)[0], maintenanceTotal);
}

void ArmyModule::AddBudgetUnits(int32_t units)
{
    // Units in service and units on order are held in the same total, so a negative count gives
    // back what either of them held.
    budgetUse = ArmyClampToInt(budgetUse + static_cast<int64_t>(unitBudget) * units);
    // The budget reads the use at once: a second order on the same day sees what the first holds.
    if (BudgetModule* budget = ArmyBudget(owner))
        budget->SetArmyBudgetUse(budgetUse);
}

int32_t ArmyModule::GetOrderLimit() const
{
    // No budget a unit buys nothing: the guard, and no division.
    if (!IsOperational() || owner == nullptr || unitBudget == 0)
        return 0;
    const BudgetModule* budget = ArmyBudget(owner);
    const int32_t free = budget != nullptr ? budget->GetFree() : 0;
    // Division rounds down to whole units: 100 free at 30 a unit allows 3. An overdrawn budget
    // gives 0 instead of a negative limit.
    return std::max(free / unitBudget, 0);
}

void ArmyModule::Order(int32_t units)
{
    // A request beyond the budget is cut down, not refused; one that ends below 1 leaves no order
    // and costs nothing. The limit is also 0 for a missing owner, so the owner is known to exist
    // below.
    const int32_t bought = std::min(std::max(units, 0), GetOrderLimit());
    if (bought < 1)
        return;
    ArmyOrder* order = ArmyOrder::New(owner, orderDays, orderDays, bought, false);
    if (TreasuryModule* treasury =
            owner->GetStateSet() != nullptr ? TreasuryModule::Of(owner->GetStateSet()->GetTreasury()) : nullptr)
        treasury->Spend(static_cast<int64_t>(bought) * unitPrice);
    orders.push_back(order);
    // The budget is taken on the day of the order, not on delivery, so GetOrderLimit already
    // counts these units for the next order.
    AddBudgetUnits(bought);
    orderAdded.Raise(order);
    if (owner->IsPlayer())
        ArmyNotifyOrder(*order);
}

void ArmyModule::Disband(int32_t units)
{
    // Disbanding more than there are leaves 0; the units go at once and their maintenance and
    // budget go with them.
    if (IsOperational() && units > 0)
        SetUnitCount(std::clamp(unitCount - units, 0, std::max(unitCount, 0)));
}

void ArmyModule::AddUnits(int32_t units)
{
    if (!IsOperational() || owner == nullptr || units < 1)
        return;
    // The cash is paid at once: an order the treasury cannot pay for in full is cut to what it can.
    const TreasuryModule* treasury =
        owner->GetStateSet() != nullptr ? TreasuryModule::Of(owner->GetStateSet()->GetTreasury()) : nullptr;
    int32_t affordable = units;
    // With 500 in the treasury and a price of 120, a request for 6 becomes 4. A price of 0 or less
    // skips the division and sets no cash limit, while a missing treasury allows nothing. Order
    // then applies the budget limit to the result.
    if (unitPrice > 0)
        affordable = std::min(affordable, treasury != nullptr ? std::max(treasury->Value, 0) / unitPrice : 0);
    Order(affordable);
}

void ArmyModule::ReleasePoints(int32_t points)
{
    // A point is one unit: releasing 2 points lowers the unit count by 2.
    if (IsOperational() && points > 0)
        SpendPoints(points);
}

void ArmyModule::ScaleUnits(float factor)
{
    // A factor below -1 would leave fewer than no units.
    SetUnitCount(static_cast<int32_t>(std::clamp<int64_t>(
        static_cast<int64_t>(unitCount) + VantoEngine::Mathf::RoundToInt(static_cast<float>(unitCount) * factor), 0,
        INT32_MAX)));
}

bool ArmyModule::ArmRebelNation(float fraction)
{
    // Only a gain: a negative fraction (an action being undone) would commit units it takes away.
    if (!(fraction > 0.0f) || owner == nullptr)
        return false;
    Nation* rebel = owner->GetRebelNation();
    if (!Nation::IsAlive(rebel) || !rebel->IsSpawned() || rebel->GetWars().empty())
        return false;
    // Arming concerns the rebels' first war; the emptiness check above keeps this index valid.
    WarFront* front = rebel->GetWars()[0]->GetLink();
    FrontSide* side = front != nullptr ? front->GetSideOf(rebel) : nullptr;
    NationModuleHost* host = rebel->GetModuleHost();
    // A side is armed once (its action is then on): the end of a reversed arming action applies the
    // inverse factor, which must not arm the rebels a second time.
    if (side == nullptr || host == nullptr || side->IsActionEnabled())
        return false;
    side->SetReinforced(true);
    // The records' counts before any is raised; a copy, as the stock changes while it is walked.
    GameList<std::pair<UnitType*, int32_t>> gains;
    for (const auto& [type, record] : host->GetRecords())
        if (record != nullptr)
            gains.emplace_back(type, RoundHalfEvenToInt32(static_cast<double>(fraction) * record->total));
    for (const auto& [type, count] : gains)
    {
        if (count <= 0)
            continue;
        // The units enter both the rebels' own stock and the forces on their side of the front, so
        // the two counts rise together.
        host->AddStock(type, count, true);
        side->GetForces()->Add(type, count, true);
    }
    // Last, so that the war's alert and a shown front screen see the armed side.
    side->SetActionEnabled(true);
    return true;
}

void ArmyModule::RemoveOrder(size_t index)
{
    ArmyOrder* order = orders[index];
    // Listeners are told while the order is still in the list and its budget still held.
    orderRemoved.Raise(order);
    AddBudgetUnits(-order->units);
    // Erasing shifts the later orders down, so callers that remove while walking go from the back.
    orders.erase(orders.begin() + static_cast<std::ptrdiff_t>(index));
}

void ArmyModule::UpdateDay()
{
    // While the army is not operational its orders and cooldown stand still.
    if (!IsOperational())
        return;
    for (size_t i = orders.size(); i-- > 0;)
    {
        ArmyOrder* order = orders[i];
        // The count from before the decrement decides. An order of 3 days goes 3, 2, 1 and is
        // delivered on the third day; one that already stood at 0 is delivered on the next.
        const int32_t before = order->daysLeft;
        order->SetDaysLeft(before - 1);
        if (order->cancelled)
        {
            // A cancelled order leaves the list on its next day without adding units, whatever
            // days it had left.
            RemoveOrder(i);
        }
        else if (before <= 1)
        {
            // Removal comes first and gives back the order's budget, which SetUnitCount then takes
            // again for the units in service. The other way round, the budget would show both for
            // a moment.
            RemoveOrder(i);
            SetUnitCount(ArmyClampToInt(static_cast<int64_t>(unitCount) + order->units));
        }
    }
    if (cooldown > 0)
    {
        --cooldown;
        RaiseCooldown();
    }
    else if (assignment != nullptr)
    {
        RefreshAssignment();
    }
}

void ArmyModule::OnDay()
{
    UpdateDay();
    // Done before the pending action is looked at, so an action from a save is counted from the
    // first day after the load.
    ResolveSavedAction();
    // The settings are scenario data without a day of their own: the records follow the army's day. An
    // action whose war has just ended goes with its record before it could resolve.
    UpdateWarRecords();
    // One whose actor or target has left the world could never resolve and would hold the army back
    // for good.
    if (pendingAction != nullptr && !pendingAction->CanExecute())
        ClearPendingAction();
    if (pendingAction != nullptr)
    {
        // This call can resolve the action and clear pendingAction through ClearPendingAction,
        // hence the second test below.
        pendingAction->OnDay();
        // A resolution has raised it already.
        if (pendingAction != nullptr)
            RaiseActionProgress();
    }
}

bool ArmyModule::IsPrerequisite(const NationItemEntry* state) const
{
    return state != nullptr && settings != nullptr && settings->IsPrerequisite(state->GetName());
}

void ArmyModule::OnItemStateChanged(NationItemEntry* state)
{
    if (!IsPrerequisite(state))
        return;
    // The missing list holds each state at most once, so one completion is enough to take it off.
    const auto present = std::find(missingPrerequisites.begin(), missingPrerequisites.end(), state);
    if (state->GetStatus() == NationItemEntry::kStatusCompleted)
    {
        if (present != missingPrerequisites.end())
            missingPrerequisites.erase(present);
    }
    else if (present == missingPrerequisites.end())
    {
        missingPrerequisites.push_back(state);
    }
    SetActive(missingPrerequisites.empty());
    // When the army is still not operational, its orders and units are removed. This also happens
    // when a prerequisite is completed while another is missing.
    if (IsOperational())
        return;
    for (size_t i = orders.size(); i-- > 0;)
        RemoveOrder(i);
    SetUnitCount(0);
}

// Feeds the current state of each prerequisite through the change handler, which corrects a
// missing list that no event has updated.
void ArmyModule::RefreshPrerequisites()
{
    const NationItemModule* items = ArmyItems(owner);
    for (int32_t i = 0; items != nullptr && settings != nullptr && settings->prerequisiteKeys != nullptr &&
                        i < settings->prerequisiteKeys->Count();
         ++i)
        if (NationItemEntry* state = items->FindState((*settings->prerequisiteKeys)[i]))
            OnItemStateChanged(state);
}

void ArmyModule::RevokeAndDisband()
{
    if (NationItemModule* items = ArmyItems(owner))
        for (const char* key : Keys::kArmyRevokedItemKeys)
            items->RevokeEntryIfAllowed(scriptrt::StringNew(key));
    SetUnitCount(0);
}

bool ArmyModule::CanBeAssigned() const
{
    // An army fights one operation at a time, and a running cooldown keeps it from taking the
    // next.
    return IsOperational() && cooldown <= 0 && assignment == nullptr;
}

Nation* ArmyModule::GetAssignmentTarget(const WarOperation* operation)
{
    // Accepts null, so callers can pass the current assignment without testing it first.
    const FrontSide* opponent = operation != nullptr ? operation->GetOpponent() : nullptr;
    return opponent != nullptr ? opponent->GetEffectiveController() : nullptr;
}

void ArmyModule::Assign(WarOperation* operation)
{
    const War* war = ArmyWarOf(operation);
    // A refusal is silent: the assignment stays as it was and no event is raised.
    if (!IsOperational() || assignment != nullptr || GetAssignmentTarget(operation) == nullptr || war == nullptr ||
        war->IsDecided())
        return;
    SetAssignment(operation);
}

void ArmyModule::SetAssignment(WarOperation* operation)
{
    // Sets the operation without the tests that Assign makes.
    assignment = operation;
    RefreshAssignment();
}

void ArmyModule::RefreshAssignment()
{
    // The front advances its operations in its own day; the force only reports how far it has come.
    if (assignment == nullptr)
        return;
    // The preparation fraction is the part still to come, so 0.25 left is reported as 0.75 done.
    progressEvent.Raise(assignment, 1.0f - assignment->GetPreparationFraction());
}

void ArmyModule::ClearAssignment()
{
    assignment = nullptr;
    // A null operation with progress 0 tells listeners that the army has nothing assigned.
    progressEvent.Raise(nullptr, 0.0f);
}

void ArmyModule::ClearAssignmentOnPeace(const Nation* nation)
{
    const Nation* target = GetAssignmentTarget(assignment);
    if (assignment == nullptr || nation == nullptr || target == nullptr)
        return;
    const GameList<Nation*>& bloc = nation->GetBlocMemberList();
    // Peace with a nation also covers its bloc: the assignment ends when its target is that nation
    // or one of the bloc's members.
    if (target == nation || std::find(bloc.begin(), bloc.end(), target) != bloc.end())
        ClearAssignment();
}

void ArmyModule::StartCooldown()
{
    if (!IsOperational())
        return;
    cooldown = cooldownLength;
    RaiseCooldown();
}

void ArmyModule::RaiseCooldown()
{
    // The fraction is the part still left and falls to 0: 3 of 12 days give 0.25. A length of 0
    // reports 0 instead of dividing.
    const float fraction =
        cooldownLength != 0 ? static_cast<float>(cooldown) / static_cast<float>(cooldownLength) : 0.0f;
    cooldownChanged.Raise(cooldown, fraction);
}

void ArmyModule::SetPendingAction(WarAction* action)
{
    pendingAction = action;
    RaiseActionProgress();
}

void ArmyModule::ClearPendingAction()
{
    pendingAction = nullptr;
    RaiseActionProgress();
}

void ArmyModule::RaiseActionProgress()
{
    const WarAction* action = pendingAction;
    // Unlike the assignment's progress this counts down: 6 days left of 8 give 0.75. No action, or
    // one without preparation days, gives 0.
    const float fraction =
        action != nullptr && action->preparationDays > 0
            ? static_cast<float>(action->GetDaysUntilResolution()) / static_cast<float>(action->preparationDays)
            : 0.0f;
    actionProgress.Raise(pendingAction, fraction);
}

// Sends the present assignment, action and cooldown again, for listeners whose display is out of
// date after a load.
void ArmyModule::RaiseProgressEvents()
{
    if (assignment != nullptr)
        RefreshAssignment();
    else
        progressEvent.Raise(nullptr, 0.0f);
    RaiseActionProgress();
    RaiseCooldown();
}

int32_t ArmyModule::GetUpkeepCost() const
{
    // Both modifiers are added together before they scale the total: 200 with 0.1 and -0.25 gives
    // 200 - 30 = 170.
    return ArmyClampToInt(
        static_cast<int64_t>(maintenanceTotal) +
        VantoEngine::Mathf::RoundToInt((upkeepModifier + secondUpkeepModifier) * static_cast<float>(maintenanceTotal)));
}

ArmyWarRecord* ArmyModule::NewWarRecord(War* war)
{
    auto* record = static_cast<ArmyWarRecord*>(scriptrt::ObjectNew(ArmyWarRecord::StaticClass()));
    record->war = war;
    auto* ally = static_cast<ArmyAllyEntry*>(scriptrt::ObjectNew(ArmyAllyEntry::StaticClass()));
    ally->nation = owner;
    ally->war = war;
    // When the owner is not the attacker, the attacker is taken as the opponent.
    ally->opponent = war->GetAttacker() == owner ? war->GetDefender() : war->GetAttacker();
    record->allies.push_back(ally);
    // The record is stored before the host binds its clones, so a lookup made meanwhile finds it
    // and does not create a second one.
    warRecords.Set(war, record);
    // Whichever asks first, the war action code or the host's refresh, the war gets its clones.
    if (const WarModuleHost* host = GetSessionWarModuleHost())
        host->BindClones(record, owner);
    return record;
}

ArmyWarRecord* ArmyModule::GetWarRecord(War* war)
{
    // The war's state is tested before the lookup, so a stored record is not answered either once
    // the war has stopped running.
    if (!ArmyWarIsRunning(war))
        return nullptr;
    if (ArmyWarRecord* const* stored = warRecords.Find(war))
        return *stored;
    return war->Involves(owner) ? NewWarRecord(war) : nullptr;
}

GameList<ArmyAllyEntry*>* ArmyModule::GetWarAllies(War* war)
{
    if (war == nullptr)
        return nullptr;
    ArmyWarRecord* const* stored = warRecords.Find(war);
    // Unlike GetWarRecord this makes a record without asking whether the war is running. The
    // pointer leads into the record, which UpdateWarRecords drops when the war ends.
    return &(stored != nullptr ? *stored : NewWarRecord(war))->allies;
}

void ArmyModule::UpdateWarRecords()
{
    // Ended wars are collected first, as removing entries during the walk would change the map
    // being walked.
    GameList<War*> ended;
    for (const auto& [war, record] : warRecords)
        if (war->IsDecided() || war->GetLink() == nullptr || war->GetLink()->GetState() == FrontState::Closed)
            ended.push_back(war);
    for (War* war : ended)
    {
        // The war's actions leave with its record: a pending one could neither resolve against an
        // ended war nor be found again in a save.
        if (pendingAction != nullptr && pendingAction->GetWar() == war)
            pendingAction = nullptr;
        // The clones are reached through the record, so they are destroyed before its entry is
        // removed.
        if (ArmyWarRecord* const* record = warRecords.Find(war))
            WarModuleHost::DestroyClones(**record);
        warRecords.Remove(war);
    }
}

void ArmyModule::RecomputeWars()
{
    const int32_t before = warRecords.Count();
    UpdateWarRecords();
    // The count alone could miss a change: with 2 records, one ended and one made leave 2 again.
    // The flag covers that case.
    bool made = false;
    WarModuleHost* host = GetSessionWarModuleHost();
    if (owner != nullptr && VantoEngine::IsAlive(host))
        for (War* war : GameList<War*>(owner->GetWars()))
            if (warRecords.Find(war) == nullptr && host->WarCounts(owner, war) && war->Involves(owner))
            {
                NewWarRecord(war);
                made = true;
            }
    if (made || warRecords.Count() != before)
        changed.Raise(this);
}

void ArmyModule::SpendPoints(int32_t points)
{
    // The spend is held between 0 and the present count, so it can neither add units nor take more
    // than there are.
    SetUnitCount(unitCount - std::clamp(points, 0, std::max(unitCount, 0)));
}

bool ArmyModule::CanStartAction()
{
    // An operation in progress does not hold an action back, nor the reverse: they share only the
    // points and the cooldown.
    return IsOperational() && cooldown <= 0 && GetPendingAction() == nullptr;
}

WarAction* ArmyModule::GetPendingAction()
{
    // An action read from a save may still be waiting for its war; resolving it here keeps
    // CanStartAction from allowing a second one beside it.
    ResolveSavedAction();
    return pendingAction;
}

WarActionState* ArmyModule::GetWarState(War* war)
{
    ArmyWarRecord* record = GetWarRecord(war);
    if (record == nullptr)
        return nullptr;
    // The state is built on the first request and kept in the record, so later calls answer the
    // same action objects and a pending action can be found by its pointer.
    if (record->actionState == nullptr)
    {
        // Scenario data that names no texts shows the default keys.
        if (settings != nullptr && settings->conditionTexts == nullptr)
            settings->conditionTexts = ConditionTexts::New();
        GameList<WarAction*> actions;
        for (int32_t i = 0; settings != nullptr && settings->warActions != nullptr && i < settings->warActions->Count();
             ++i)
            if (const WarAction* action = (*settings->warActions)[i])
                actions.push_back(action->CloneSettings());
        record->actionState = WarActionState::New(owner, war, settings != nullptr ? settings->conditionLists : nullptr,
                                                  settings != nullptr ? settings->conditionTexts : nullptr, actions);
    }
    return record->actionState;
}

void ArmyModule::ResolveSavedAction()
{
    if (savedActionWar < 0)
        return;
    const WarManager* wars = GetSessionWarManager();
    War* war = wars != nullptr && static_cast<size_t>(savedActionWar) < wars->GetWars().size()
                   ? wars->GetWars()[static_cast<size_t>(savedActionWar)]
                   : nullptr;
    // Cleared before the lookup, so there is one attempt: an action whose war or position cannot
    // be found is dropped and not tried again each day.
    savedActionWar = -1;
    WarActionState* state = GetWarState(war);
    if (state == nullptr || static_cast<size_t>(savedActionIndex) >= state->GetActions().size())
        return;
    // The saved index counts positions in the state's action list, so the order of the scenario's
    // war actions has to stay the same between save and load.
    pendingAction = state->GetActions()[static_cast<size_t>(savedActionIndex)];
    pendingAction->RestorePreparation(savedActionDays, savedActionCost);
}

void ArmyModule::OnCreated()
{
    // Adding nothing writes the present maintenance total into the statistic.
    AddMaintenance(0);
}

std::span<const char* const> ArmyModule::GetStatNamesType() const
{
    return Keys::kArmyStatNames;
}

// ReadBinary takes the fields back in exactly this order. An order's four fields make up
// kArmyOrderBytes, so adding one means changing that constant and both loops.
void ArmyModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteInt32(unitCount);
    writer.WriteInt32(maintenanceTotal);
    writer.WriteInt32(lastAttackedDay);
    writer.WriteFloat(upkeepModifier);
    writer.WriteInt32(budgetUse);
    writer.WriteFloat(offenceModifier);
    writer.WriteFloat(defenceModifier);
    writer.WriteInt32(cooldown);
    writer.WriteBool(IsOperational());
    writer.WriteInt32(static_cast<int32_t>(orders.size()));
    for (const ArmyOrder* order : orders)
    {
        writer.WriteInt32(order->totalDays);
        writer.WriteInt32(order->daysLeft);
        writer.WriteInt32(order->units);
        writer.WriteBool(order->cancelled);
    }
    WriteActionBinary(writer);
    writer.WriteInt32(capacity);
}

void ArmyModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    // Values go into locals first and reach the army's own fields after the last check, so a
    // broken save does not leave them half replaced.
    const int32_t count = reader.ReadInt32();
    const int32_t maintenance = reader.ReadInt32();
    const int32_t attackedDay = reader.ReadInt32();
    const float upkeep = reader.ReadFloat();
    const int32_t use = reader.ReadInt32();
    const float offence = reader.ReadFloat();
    const float defence = reader.ReadFloat();
    const int32_t cooldownLeft = reader.ReadInt32();
    const bool operational = reader.ReadBool();
    const int32_t orderCount = reader.ReadInt32();
    // A force or an order of fewer than no units cannot be real: it would pay the nation for upkeep.
    if (reader.Failed() || count < 0 || orderCount < 0 ||
        static_cast<size_t>(orderCount) > reader.Remaining() / kArmyOrderBytes)
    {
        reader.MarkFailed();
        return;
    }
    GameList<ArmyOrder*> read;
    for (int32_t i = 0; i < orderCount; ++i)
    {
        const int32_t total = reader.ReadInt32();
        const int32_t left = reader.ReadInt32();
        const int32_t units = reader.ReadInt32();
        const bool cancelled = reader.ReadBool();
        if (units < 0)
            reader.MarkFailed();
        read.push_back(ArmyOrder::New(owner, total, left, units, cancelled));
    }
    const int32_t actionWar = reader.ReadInt32();
    int32_t actionIndex = 0;
    int32_t actionDays = 0;
    int32_t actionCost = 0;
    // A war index of -1 stands for no action, and the three numbers after it are then absent from
    // the stream.
    if (actionWar >= 0)
    {
        actionIndex = reader.ReadInt32();
        actionDays = reader.ReadInt32();
        actionCost = reader.ReadInt32();
    }
    const int32_t readCapacity = reader.ReadInt32();
    if (actionWar < -1 || actionIndex < 0 || actionDays < 0 || actionCost < 0 || readCapacity < 0)
        reader.MarkFailed();
    if (reader.Failed())
        return;
    pendingAction = nullptr;
    // The action is kept as numbers for now; ResolveSavedAction turns them into an object when the
    // wars can be looked up.
    savedActionWar = actionWar;
    savedActionIndex = actionIndex;
    savedActionDays = actionDays;
    savedActionCost = actionCost;
    SetUnitCount(count);
    // SetUnitCount has just worked out maintenance from the settings. The total is zeroed so that
    // the saved one replaces it and is not added on top.
    maintenanceTotal = 0;
    AddMaintenance(maintenance);
    budgetUse = use;
    // Adding no units pushes the saved use to the budget. That use already contains the open
    // orders, so the loop below does not add them again.
    AddBudgetUnits(0);
    lastAttackedDay = attackedDay;
    upkeepModifier = upkeep;
    offenceModifier = offence;
    defenceModifier = defence;
    cooldown = cooldownLeft;
    capacity = readCapacity;
    // The operation it fights is given back by the loaded fronts, after the nations.
    assignment = nullptr;
    // Tells SetUp to keep the loaded count instead of giving the nation its starting units.
    restored = true;
    orders.clear();
    for (ArmyOrder* order : read)
    {
        orders.push_back(order);
        orderAdded.Raise(order);
        if (owner != nullptr && owner->IsPlayer())
            ArmyNotifyOrder(*order);
    }
    // Activation and the progress events come last, so listeners see the loaded values.
    SetActive(operational);
    RaiseProgressEvents();
}

void ArmyModule::WriteActionBinary(BinaryWriter& writer) const
{
    if (pendingAction == nullptr)
    {
        // Unresolved since the load: written back as it was read.
        writer.WriteInt32(savedActionWar);
        if (savedActionWar >= 0)
        {
            writer.WriteInt32(savedActionIndex);
            writer.WriteInt32(savedActionDays);
            writer.WriteInt32(savedActionCost);
        }
        return;
    }
    const WarManager* wars = GetSessionWarManager();
    ArmyWarRecord* const* record = warRecords.Find(pendingAction->GetWar());
    // Only an existing record is consulted: looking it up through GetWarState could create one,
    // and writing a save must not change the army.
    const WarActionState* state = record != nullptr ? (*record)->actionState : nullptr;
    if (wars == nullptr || state == nullptr)
    {
        // A pending action whose war or place is unknown cannot be found again: none is written.
        writer.WriteInt32(-1);
        return;
    }
    const GameList<War*>& list = wars->GetWars();
    const GameList<WarAction*>& actions = state->GetActions();
    const auto war = std::find(list.begin(), list.end(), pendingAction->GetWar());
    const auto action = std::find(actions.begin(), actions.end(), pendingAction);
    if (war == list.end() || action == actions.end())
    {
        writer.WriteInt32(-1);
        return;
    }
    // War and action are saved as positions in their lists, since pointers mean nothing after a
    // load. ResolveSavedAction reads them against the same two lists.
    writer.WriteInt32(static_cast<int32_t>(war - list.begin()));
    writer.WriteInt32(static_cast<int32_t>(action - actions.begin()));
    writer.WriteInt32(pendingAction->GetDaysUntilResolution());
    writer.WriteInt32(pendingAction->GetCommittedCost());
}

// The values enter the hash in a fixed order, so two copies of the game must add them alike for
// equal states to give equal hashes.
void ArmyModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    hash.AddInt(unitCount);
    hash.AddInt(maintenanceTotal);
    hash.AddInt(lastAttackedDay);
    hash.AddFloat(upkeepModifier);
    hash.AddFloat(secondUpkeepModifier);
    hash.AddInt(budgetUse);
    hash.AddFloat(offenceModifier);
    hash.AddFloat(defenceModifier);
    hash.AddInt(cooldown);
    hash.AddInt(capacity);
    hash.AddBool(active);
    hash.AddBool(blocked);
    hash.AddInt(static_cast<int64_t>(orders.size()));
    for (const ArmyOrder* order : orders)
    {
        hash.AddInt(order->totalDays);
        hash.AddInt(order->daysLeft);
        hash.AddInt(order->units);
        hash.AddBool(order->cancelled);
    }
    // A loaded action that is not resolved yet counts as pending, and its days and cost are taken
    // from the saved numbers until the object exists.
    hash.AddBool(pendingAction != nullptr || savedActionWar >= 0);
    hash.AddInt(pendingAction != nullptr ? pendingAction->GetDaysUntilResolution() : savedActionDays);
    hash.AddInt(pendingAction != nullptr ? pendingAction->GetCommittedCost() : savedActionCost);
}

void ArmyModule::AddToSessionFactor(float x)
{
    const GameSession* session = GameSession::GetCurrent();
    // Adds to the session's world meter, not to any army; without a session or a live meter the
    // call does nothing.
    if (WorldMeter* meter = session != nullptr ? session->GetWorldMeter() : nullptr; VantoEngine::IsAlive(meter))
        meter->SetValue(meter->GetValue() + x);
}

const ModuleMemberTable& ArmyModule::GetMemberTable() const
{
    return kArmyMemberTable;
}

SCRIPTRT_CLASS(ArmyOrder, "Game.dll", "Game", "ArmyOrder", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ArmyAllyEntry, "Game.dll", "Game", "ArmyAllyEntry", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ArmyWarRecord, "Game.dll", "Game", "ArmyWarRecord", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(ArmyModule, "Game.dll", "Game", "ArmyModule", NationModule)
{
    c.Serializable();
}
} // namespace Game
