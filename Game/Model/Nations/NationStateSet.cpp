/*
 * Keeps one nation's economic state: a module per slot kind and the ties, with the level, unit
 * counts and last debt ratio beside them. DailyUpdate drives it: it steps the modules, refreshes
 * the affordability and capability flags, applies the balance when the month has turned, and last
 * compares debt with economy, which may start a scenario event. RequestLevelChange only opens an
 * item, while SetLevel changes the level and tells the player. State leaves and returns through a
 * template snapshot or a binary stream, and the two stream methods must keep the same field order.
 */
#include "Game/Model/Nations/NationStateSet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationTemplate.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Modules/NationTiesModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps of the state set that wait for their classes, in one place: the funds sound (no float settings yet) and
// AddStandardFunds (its caller is the standard-funds button of the screens).

namespace Game
{
namespace
{
// Level items are kinds 10, 11 and 12: 10 plus the level they lead to.
constexpr int32_t kFirstLevelItemKind = 10;
// Highest level that has an item. RequestLevelChange refuses to raise from here, and
// GetNextLevelItem rejects entries with a larger id.
constexpr int32_t kHighestLevel = 2;

// Null or a live manager.
WorldCycleManager* StateSetCycle()
{
    return WorldCycleManager::GetCurrent();
}

// The cycle's entry after (backwards: before) the current one; null without either.
const KeyedEntry* StateSetNeighbourEntry(const KeyedEntry* current, bool backwards)
{
    const WorldCycleManager* cycle = StateSetCycle();
    return cycle != nullptr && current != nullptr ? cycle->GetNeighbourEntry(current->id, backwards) : nullptr;
}

// Without a live clock the date keeps its default value, so a notice can still be posted.
NotificationDate StateSetToday(GameSession& session)
{
    NotificationDate today;
    if (GameClock* clock = session.GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    return today;
}

// Reads as 0 where Of yields no float module, so WriteTo still has a value for the field and the
// stream keeps its layout.
float StateSetFloatValue(NationModule* module)
{
    FloatValueModule* values = FloatValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0.0f;
}

void StateSetSetFloatValue(NationModule* module, float value)
{
    if (FloatValueModule* values = FloatValueModule::Of(module))
        values->SetValue(value);
}

// Where Of yields no int module the value is dropped. ReadFrom relies on this: its argument has
// already been read from the stream by then, so the next field still starts in the right place.
void StateSetSetIntValue(NationModule* module, int32_t value)
{
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(value);
}

int32_t StateSetIntValue(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

// The sum is made in 64 bits and clamped before it is narrowed, so it saturates instead of
// wrapping: 2,147,483,600 plus 100 is stored as 2,147,483,647. The module's own setter then has
// the last word on the value.
void StateSetAddToIntValue(NationModule* module, int64_t amount)
{
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(values->GetValue()) + amount,
                                                                  std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max())));
}
} // namespace

// A set without an owner. Its modules come straight from the registry, and steps that need a live
// owner, such as CheckRatio and GetUpkeep, return false or 0 for it.
NationStateSet* NationStateSet::New()
{
    auto* set = static_cast<NationStateSet*>(scriptrt::ObjectNew(StaticClass()));
    for (int32_t kind : kSlotKinds)
        set->SlotOf(kind) = NationModuleRegistry::CreateModule(kind, nullptr, 0);
    set->ties = NationTiesModule::New(nullptr);
    return set;
}

// The owner is handed to each module and to the ties as they are made. With templates the modules
// come from them; without, from the registry as in the ownerless form.
NationStateSet* NationStateSet::New(Nation* owner, const NationModuleTemplates* templates)
{
    auto* set = static_cast<NationStateSet*>(scriptrt::ObjectNew(StaticClass()));
    set->owner = owner;
    for (int32_t kind : kSlotKinds)
        set->SlotOf(kind) = templates != nullptr ? templates->CreateModuleFromTemplate(kind, owner, 0)
                                                 : NationModuleRegistry::CreateModule(kind, owner, 0);
    set->ties = NationTiesModule::New(owner);
    return set;
}

// Returns a reference to the member pointer itself, so New, Clear and the restore code can replace
// or fill a slot through it. Kind 7, for example, gives the debt member. A kind added to
// kSlotKinds needs a case here too, or making a set raises an error.
NationModule*& NationStateSet::SlotOf(int32_t kind)
{
    switch (kind)
    {
    case 6:
        return treasury;
    case 7:
        return debt;
    case 8:
        return economy;
    case 9:
        return budget;
    case 10:
        return kind10Module;
    case 11:
        return policyRate;
    case 12:
        return capability;
    case 21:
        return kind21Module;
    case 23:
        return blocLeadership;
    case 26:
        return economicTier;
    default:
        Checked::RaiseArgument("NationStateSet: no slot for module kind " + std::to_string(kind));
    }
}

// Checks the kind against kSlotKinds first, so an unknown kind gives null here, where SlotOf would
// raise. The cast is there because SlotOf is not const; nothing is changed through it.
NationModule* NationStateSet::GetSlot(int32_t kind) const
{
    for (int32_t slotKind : kSlotKinds)
    {
        if (slotKind == kind)
            return const_cast<NationStateSet*>(this)->SlotOf(kind);
    }
    return nullptr;
}

// Negative counts become 0, also when they come from a saved stream, so GetUpkeep never multiplies
// by a negative number of units.
void NationStateSet::SetUpkeepUnits(int32_t units)
{
    upkeepUnits = std::max(0, units);
}

void NationStateSet::SetSecondaryUnits(int32_t units)
{
    secondaryUnits = std::max(0, units);
}

// Drops the references to the owner, the modules and the ties, but leaves the level, flags and
// unit counts as they are. ReadFrom needs the ties, so a cleared set is not one to load into.
void NationStateSet::Clear()
{
    owner = nullptr;
    for (int32_t kind : kSlotKinds)
        SlotOf(kind) = nullptr;
    ties = nullptr;
}

// The same amount goes to the treasury and to the debt, each saturating at the int32 limits. Only
// a gain of 1 or more for the player's nation posts a notice; zero and negative amounts change the
// values silently.
void NationStateSet::AddFunds(int32_t amount)
{
    StateSetAddToIntValue(treasury, amount);
    StateSetAddToIntValue(debt, amount);
    GameSession* session = GameSession::GetCurrent();
    if (amount >= 1 && session != nullptr && Nation::IsAlive(owner) && owner == session->GetPlayerNation())
        NotifyFundsGained(amount);
}

// Null without a current cycle. The neighbour lookup passes that null on, so CanRaiseLevel and
// CanLowerLevel then answer false.
KeyedEntry* NationStateSet::GetRegistryEntry() const
{
    const WorldCycleManager* cycle = StateSetCycle();
    return cycle != nullptr ? cycle->GetLevelEntry(level) : nullptr;
}

// The next entry must also have a higher id than the level, so a neighbour with an equal or lower
// id does not count as a raise.
bool NationStateSet::CanRaiseLevel() const
{
    const KeyedEntry* next = StateSetNeighbourEntry(GetRegistryEntry(), false);
    return next != nullptr && level < next->id && MeetsLevelEntry(next);
}

bool NationStateSet::CanLowerLevel() const
{
    return StateSetNeighbourEntry(GetRegistryEntry(), true) != nullptr;
}

// Both conditions must hold, and a missing budget or capability module counts as a failed one. A
// nation without either module therefore cannot raise its level unless SetLevel is forced.
bool NationStateSet::MeetsLevelEntry(const KeyedEntry* entry) const
{
    const BudgetModule* funds = BudgetModule::Of(budget);
    const CapabilityModule* capacity = CapabilityModule::Of(capability);
    const bool affords = funds != nullptr && funds->CanAfford(entry);
    const bool meets = capacity != nullptr && capacity->MeetsEntry(entry);
    return affords && meets;
}

// Moves one step at most, whatever the size of delta: 5 from level 0 asks for level 1, which is
// item kind 11, and -1 from level 2 asks for the same kind. A raise must pass CanRaiseLevel;
// lowering only needs a level of 1 or more. The level itself does not change here. Null means that
// no request was opened.
ItemRequest* NationStateSet::RequestLevelChange(int32_t delta)
{
    int32_t target = 0;
    if (delta >= 1 && CanRaiseLevel() && level <= kHighestLevel - 1)
        target = level + 1;
    else if (delta < 0 && level >= 1)
        target = level - 1;
    else
        return nullptr;
    ItemRegistry* items = ItemRegistry::GetCurrent();
    if (!VantoEngine::IsAlive(items))
        return nullptr;
    return items->OpenForNation(owner, nullptr, kFirstLevelItemKind + target, -1);
}

// Does not ask whether the nation can afford or meets the next level, so the item is found before
// it is within reach. From level 1, a next entry with id 2 gives item kind 12.
ItemRegistryEntry* NationStateSet::GetNextLevelItem() const
{
    const KeyedEntry* next = StateSetNeighbourEntry(GetRegistryEntry(), false);
    ItemRegistry* items = ItemRegistry::GetCurrent();
    // The id is range-checked because it is added to the first item kind; an id of 3 would ask for
    // kind 13, which is no level item.
    if (next == nullptr || next->id < 0 || next->id > kHighestLevel || !VantoEngine::IsAlive(items))
        return nullptr;
    return items->FindByKind(kFirstLevelItemKind + next->id);
}

// Unforced, a raise must pass CanRaiseLevel and setting the present level does nothing; lowering
// is not checked. Force skips these tests and also the achievement and the notice, so a forced
// change is silent.
void NationStateSet::SetLevel(int32_t newLevel, bool force)
{
    if (!force && (newLevel == level || (newLevel > level && !CanRaiseLevel())))
        return;
    // Must be taken before the level is overwritten, since the achievement below is checked only
    // for a rise.
    const bool rose = newLevel > level;
    level = newLevel;
    // Looked up after the assignment, so it is the new level's entry that names the notice. A
    // level without an entry stays set but is not announced.
    const KeyedEntry* entry = GetRegistryEntry();
    if (entry == nullptr)
        return;
    GameSession* session = GameSession::GetCurrent();
    if (force || session == nullptr || !Nation::IsAlive(owner) || owner != session->GetPlayerNation())
        return;
    if (AchievementManager* achievements = AchievementManager::GetInstance(); achievements != nullptr && rose)
        achievements->CheckAchievement(achievements->levelRaised);
    NotificationManager* notifications = session->GetNotifications();
    if (!VantoEngine::IsAlive(notifications))
        return;
    scriptrt::String* title =
        TextTable::LookUp(entry->key != nullptr ? scriptrt::StringToUTF8(entry->key).c_str() : "");
    notifications->Post(
        DatedNotification::New(TextTable::LookUp(Keys::kLevelChangedTextKey), title, title, StateSetToday(*session)));
}

// Both rates apply to each upkeep unit: rates of 1.0 and 0.25 with 10 units make 12.5 before the
// conversion to int32. A negative product counts as 0, and without a live owner or its kind 22
// module there is no upkeep.
int32_t NationStateSet::GetUpkeep() const
{
    const NationScriptModule* rates =
        Nation::IsAlive(owner) ? NationScriptModule::Of(owner->GetKind22Module()) : nullptr;
    if (rates == nullptr)
        return 0;
    const float upkeep = std::max(0.0f, (rates->GetRateA() + rates->GetRateB()) * static_cast<float>(upkeepUnits));
    return SaturatingTruncToInt32(upkeep);
}

int32_t NationStateSet::GetStandardFundsAmount() const
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    return cycle != nullptr ? cycle->GetStandardFunds(owner) : 0;
}

// Goes through AddFunds, so the player's nation gets the usual notice when the amount is at least
// 1. Without a current cycle the amount is 0 and nothing is announced.
void NationStateSet::AddStandardFunds()
{
    AddFunds(GetStandardFundsAmount());
}

void NationStateSet::NotifyFundsGained(int32_t amount)
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(notifications))
        return;
    scriptrt::String* fundsText = TextTable::LookUp(Keys::kFundsGainedTextKey);
    const std::string amountText = std::to_string(amount);
    notifications->Post(
        DatedNotification::New(fundsText, fundsText, scriptrt::StringNew(amountText.c_str()), StateSetToday(*session)));
}

// The order matters: CheckRatio runs last, so it compares debt and economy after the daily and
// monthly steps. It also stores the ratio it computes, so a second call on the same day would no
// longer see a crossing.
void NationStateSet::DailyUpdate()
{
    // 1-4: a module whose class is not built yet answers its step with nothing and its test with false.
    if (kind21Module != nullptr)
        kind21Module->OnDay();
    if (budget != nullptr)
    {
        // Refreshed before the test, so the stored flag reflects today's budget and not
        // yesterday's.
        budget->Refresh();
        affordsCurrentEntry = budget->IsSatisfied();
    }
    if (capability != nullptr)
        meetsCurrentEntry = capability->IsSatisfied();
    StepEconomy();
    // 5.
    const GameClock* clock = TimeGroup::GetClock();
    if (clock != nullptr && clock->HasMonthChanged())
    {
        ApplyMonthlyBalance();
        StepKind10Monthly();
        if (ties != nullptr && owner != nullptr)
            ties->RecomputeTies();
    }
    if (CheckRatio())
        TriggerRatioEvent();
}

// The player is shown the event and chooses; for another nation the first option, index 0, is
// taken at once and a notice tells of it. Nothing happens without a live cycle, an event manager,
// a live owner or an event from the cycle.
void NationStateSet::TriggerRatioEvent()
{
    GameSession* session = GameSession::GetCurrent();
    WorldCycleManager* cycle = session != nullptr ? session->GetWorldCycle() : nullptr;
    ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
    if (!VantoEngine::IsAlive(cycle) || events == nullptr || !Nation::IsAlive(owner))
        return;
    ScenarioEventDefinition* event = cycle->CreateNationEvent(owner);
    if (event == nullptr)
        return;
    if (owner->IsPlayer())
    {
        events->ShowEvent(event, owner);
        return;
    }
    // An event without stages has no option to choose, so it ends here without a notice.
    if (event->GetStageCount() == 0)
        return;
    events->ChooseOption(event, 0, owner, true);
    NotificationManager* notifications = session->GetNotifications();
    if (!VantoEngine::IsAlive(notifications))
        return;
    // The cycle's own notice key wins when it is set; otherwise the built-in key is used.
    const std::string noticeKey =
        cycle->ratioNoticeKey != nullptr ? scriptrt::StringToUTF8(cycle->ratioNoticeKey) : Keys::kRatioNoticeTextKey;
    const std::string text = scriptrt::StringToUTF8(owner->GetDisplayName()) + " " +
                             scriptrt::StringToUTF8(TextTable::LookUp(noticeKey.c_str()));
    notifications->Post(
        DatedNotification::New(scriptrt::StringNew(text.c_str()), nullptr, nullptr, StateSetToday(*session)));
}

void NationStateSet::StepEconomy()
{
    if (economy != nullptr)
        economy->OnDay();
}

void NationStateSet::StepKind10Monthly()
{
    if (kind10Module != nullptr)
        kind10Module->OnMonth();
}

// Income first, then expense: with 100 in the treasury, 50 of income and 30 of expense, the value
// goes to 150 and then 120, if the setter allows both. The expense is asked for only after the
// income is in.
void NationStateSet::ApplyMonthlyBalance()
{
    // Each step through the treasury's setter, so its bounds apply after each.
    if (treasury == nullptr)
        return;
    StateSetAddToIntValue(treasury, policyRate != nullptr ? policyRate->GetMonthlyIncome() : 0);
    // Widened before the sign is turned, because negating the lowest int32 would overflow.
    StateSetAddToIntValue(treasury, -static_cast<int64_t>(treasury->GetMonthlyExpense()));
}

// True only on the day the debt ratio rises above the threshold. With a threshold of 1.5 and an
// economy of 200, a debt of 300 gives exactly 1.5 and does not count; 320 gives 1.6 and fires; 340
// the day after gives 1.7 and does not, as 1.6 was already above. Nations that are removed or have
// no provinces are skipped, and their last ratio stays untouched.
bool NationStateSet::CheckRatio()
{
    if (!Nation::IsAlive(owner) || owner->GetProvinces().empty() || owner->IsRemoved())
        return false;
    const int32_t a = StateSetIntValue(debt);
    const int32_t b = StateSetIntValue(economy);
    const WorldCycleManager* cycle = StateSetCycle();
    const NationStage* stage = owner->GetIndexedRecord();
    // The cycle's threshold is scaled by the nation's stage; either factor counts as 1 when its
    // source is missing.
    const float threshold =
        (cycle != nullptr ? cycle->ratioThreshold : 1.0f) * (stage != nullptr ? stage->ratioFactor : 1.0f);
    // Saved before lastRatio is overwritten, as the crossing test needs both days' values.
    const float previous = lastRatio;
    // 0 / 0 would be NaN, which no comparison can order: no debt over no economy is no ratio at all.
    // Debt over no economy is the largest ratio a float holds, not an infinity no save could keep.
    if (b == 0)
        lastRatio = a > 0 ? std::numeric_limits<float>::max() : 0.0f;
    else
        lastRatio = static_cast<float>(a) / static_cast<float>(b);
    // Once above, the event ran on the day it crossed; staying above must not apply it again each day.
    return lastRatio > threshold && !(previous > threshold);
}

// Kind 21 stays out of the snapshot, and CopyFromTemplate does not restore it either. A new slot
// kind must be added to the lists there as well, or it is stored but not brought back.
void NationStateSet::CopyToTemplate(NationTemplate& snapshot) const
{
    for (int32_t kind : kSlotKinds)
    {
        if (kind != 21)
            snapshot.SetModule(kind, const_cast<NationStateSet*>(this)->SlotOf(kind));
    }
    snapshot.stateAffordsCurrentEntry = affordsCurrentEntry;
    snapshot.stateMeetsCurrentEntry = meetsCurrentEntry;
    snapshot.stateShownValue = shownValue;
    snapshot.stateLastRatio = lastRatio;
    snapshot.stateLevel = level;
}

// The level is assigned directly, not through SetLevel, so restoring checks no conditions and
// posts no notice.
void NationStateSet::CopyFromTemplate(const NationTemplate& snapshot)
{
    for (int32_t kind : {6, 7, 8, 9})
        NationTemplate::RestoreModule(SlotOf(kind), snapshot.GetModule(kind));
    affordsCurrentEntry = snapshot.stateAffordsCurrentEntry;
    meetsCurrentEntry = snapshot.stateMeetsCurrentEntry;
    for (int32_t kind : {10, 11, 26, 12, 23})
        NationTemplate::RestoreModule(SlotOf(kind), snapshot.GetModule(kind));
    shownValue = snapshot.stateShownValue;
    lastRatio = snapshot.stateLastRatio;
    level = snapshot.stateLevel;
    // The ties come from the snapshot's own state set, not from a module slot. They are left alone
    // when that set is this one, since there is nothing to take over from itself.
    if (ties != nullptr && snapshot.stateSet != nullptr && snapshot.stateSet != this &&
        snapshot.stateSet->ties != nullptr)
        ties->TakeSavedTies(*snapshot.stateSet->ties);
}

// Each field has its fixed place, and a missing module writes a default instead of leaving a gap.
// The defaults are 0, except for rate A, which is 1. Any change to the order or a type here needs
// the same change in ReadFrom.
void NationStateSet::WriteTo(BinaryWriter& writer) const
{
    const DebtModule* debtModule = DebtModule::Of(debt);
    const EconomyModule* economyModule = EconomyModule::Of(economy);
    const BudgetModule* budgetModule = BudgetModule::Of(budget);
    const NationRateModule* rateModule = NationRateModule::Of(kind10Module);
    const PolicyRateModule* policy = PolicyRateModule::Of(policyRate);
    const CapabilityModule* capabilityModule = CapabilityModule::Of(capability);
    const NationScriptModule* rates =
        Nation::IsAlive(owner) ? NationScriptModule::Of(owner->GetKind22Module()) : nullptr;
    writer.WriteInt32(StateSetIntValue(treasury));
    writer.WriteInt32(StateSetIntValue(debt));
    writer.WriteFloat(debtModule != nullptr ? debtModule->chargeRate : 0.0f);
    writer.WriteFloat(debtModule != nullptr ? debtModule->secondRate : 0.0f);
    writer.WriteInt32(StateSetIntValue(economy));
    writer.WriteFloat(economyModule != nullptr ? economyModule->computedGrowth : 0.0f);
    writer.WriteFloat(economyModule != nullptr ? economyModule->growthModifier : 0.0f);
    writer.WriteInt32(StateSetIntValue(budget));
    writer.WriteFloat(budgetModule != nullptr ? budgetModule->rate : 0.0f);
    writer.WriteFloat(economyModule != nullptr ? economyModule->outputRatio : 0.0f);
    writer.WriteFloat(StateSetFloatValue(kind21Module));
    writer.WriteFloat(StateSetFloatValue(kind10Module));
    writer.WriteFloat(rateModule != nullptr ? rateModule->component1 : 0.0f);
    writer.WriteFloat(rateModule != nullptr ? rateModule->rate2 : 0.0f);
    writer.WriteFloat(policy != nullptr ? policy->level : 0.0f);
    writer.WriteFloat(policy != nullptr ? policy->rate : 0.0f);
    writer.WriteInt32(upkeepUnits);
    writer.WriteFloat(rates != nullptr ? rates->GetRateA() : 1.0f);
    writer.WriteInt32(secondaryUnits);
    writer.WriteInt32(capabilityModule != nullptr ? capabilityModule->base : 0);
    writer.WriteInt32(capabilityModule != nullptr ? capabilityModule->bonus : 0);
    writer.WriteInt32(level);
    writer.WriteFloat(shownValue);
    if (ties != nullptr)
        ties->WriteTies(writer);
    else
        writer.WriteInt32(0);
}

// Mirrors WriteTo field by field. The modules must exist before the call, because values are put
// into those already in the slots and none are created here.
void NationStateSet::ReadFrom(BinaryReader& reader)
{
    DebtModule* debtModule = DebtModule::Of(debt);
    EconomyModule* economyModule = EconomyModule::Of(economy);
    BudgetModule* budgetModule = BudgetModule::Of(budget);
    NationRateModule* rateModule = NationRateModule::Of(kind10Module);
    PolicyRateModule* policy = PolicyRateModule::Of(policyRate);
    CapabilityModule* capabilityModule = CapabilityModule::Of(capability);
    // Each item is read whether or not its module is there, so the stream stays aligned.
    StateSetSetIntValue(treasury, reader.ReadInt32());
    StateSetSetIntValue(debt, reader.ReadInt32());
    const float chargeRate = reader.ReadFloat();
    const float secondRate = reader.ReadFloat();
    if (debtModule != nullptr)
    {
        debtModule->chargeRate = chargeRate;
        debtModule->secondRate = secondRate;
    }
    StateSetSetIntValue(economy, reader.ReadInt32());
    const float computedGrowth = reader.ReadFloat();
    const float growthModifier = reader.ReadFloat();
    StateSetSetIntValue(budget, reader.ReadInt32());
    // The budget's rate and the economy's output ratio are neighbours in the stream, so both are
    // read before either module is filled.
    const float budgetRate = reader.ReadFloat();
    const float outputRatio = reader.ReadFloat();
    if (economyModule != nullptr)
    {
        economyModule->computedGrowth = computedGrowth;
        economyModule->growthModifier = growthModifier;
        economyModule->outputRatio = outputRatio;
    }
    if (budgetModule != nullptr)
        budgetModule->rate = budgetRate;
    StateSetSetFloatValue(kind21Module, reader.ReadFloat());
    StateSetSetFloatValue(kind10Module, reader.ReadFloat());
    const float component1 = reader.ReadFloat();
    const float rate2 = reader.ReadFloat();
    if (rateModule != nullptr)
    {
        rateModule->component1 = component1;
        rateModule->rate2 = rate2;
    }
    const float policyLevel = reader.ReadFloat();
    const float policyRateValue = reader.ReadFloat();
    if (policy != nullptr)
    {
        // The rate is assigned after the level's setter has run, so the saved rate is the one that
        // stays.
        policy->SetLevel(policyLevel);
        policy->rate = policyRateValue;
    }
    SetUpkeepUnits(reader.ReadInt32());
    const float rateA = reader.ReadFloat();
    // Rate A belongs to the owner's kind 22 module, not to a slot of this set, so it is restored
    // only while the owner is alive.
    if (NationScriptModule* rates = Nation::IsAlive(owner) ? NationScriptModule::Of(owner->GetKind22Module()) : nullptr)
        rates->SetRateA(rateA);
    SetSecondaryUnits(reader.ReadInt32());
    const int32_t base = reader.ReadInt32();
    const int32_t bonus = reader.ReadInt32();
    if (capabilityModule != nullptr)
    {
        capabilityModule->SetBase(base);
        capabilityModule->bonus = bonus;
    }
    // Set directly: a loaded level is neither tested against the budget nor announced.
    level = reader.ReadInt32();
    shownValue = reader.ReadFloat();
    // Unlike the modules, the ties are required here.
    Checked::Ref(ties, "the set's ties").ReadTies(reader);
}

// Covers the set's own fields and the ties. A new field that affects play belongs here too, or two
// differing states could give the same hash.
void NationStateSet::AddToStateHash(StateHash& hash) const
{
    hash.AddBool(affordsCurrentEntry);
    hash.AddBool(meetsCurrentEntry);
    hash.AddInt(level);
    hash.AddFloat(shownValue);
    hash.AddInt(upkeepUnits);
    hash.AddInt(secondaryUnits);
    // The slot modules are registered at the owner: its walk of the modules by kind covers them.
    hash.AddFloat(lastRatio);
    // The presence of the ties is hashed before their content, so a set without them still adds a
    // value of its own.
    hash.AddBool(ties != nullptr);
    if (ties != nullptr)
        ties->AddToStateHash(hash);
}

SCRIPTRT_CLASS(NationStateSet, "Game.dll", "Game", "NationStateSet", scriptrt::ManagedObject) {}
} // namespace Game
