#include "Game/Model/Nations/NationStateSet.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Steps of the state set that wait for their classes, in one place:
//   the level rules (CanRaiseLevel, CanLowerLevel, MeetsLevelEntry, RequestLevelChange,
//     GetNextLevelItem, the checked SetLevel with its achievement and notice) need the world cycle
//     manager's level entries, BudgetModule, CapabilityModule and the ItemRegistry;
//   the ratio event's notice for a computer nation (the notification screens); GetUpkeep (the kind-22
//   NationScriptModule's rates); AddStandardFunds (no caller yet), the funds sound (FloatSettings); WriteTo / ReadFrom
//   and the snapshot exchange (NationTemplate, with the modules' saved fields).

namespace Game
{
namespace
{
StateSetSettings s_StateSetSettings;

int32_t StateSetIntValue(NationModule* module)
{
    IntValueModule* values = IntValueModule::Of(module);
    return values != nullptr ? values->GetValue() : 0;
}

void StateSetAddToIntValue(NationModule* module, int64_t amount)
{
    if (IntValueModule* values = IntValueModule::Of(module))
        values->SetValue(static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(values->GetValue()) + amount,
                                                                  std::numeric_limits<int32_t>::min(),
                                                                  std::numeric_limits<int32_t>::max())));
}
} // namespace

const StateSetSettings& NationStateSet::GetSettings()
{
    return s_StateSetSettings;
}

void NationStateSet::SetSettings(const StateSetSettings& settings)
{
    s_StateSetSettings = settings;
}

NationStateSet* NationStateSet::New()
{
    auto* set = static_cast<NationStateSet*>(scriptrt::ObjectNew(StaticClass()));
    for (int32_t kind : kSlotKinds)
        set->SlotOf(kind) = NationModuleRegistry::CreateModule(kind, nullptr, 0);
    return set;
}

NationStateSet* NationStateSet::New(Nation* owner, const NationModuleTemplates* templates)
{
    auto* set = static_cast<NationStateSet*>(scriptrt::ObjectNew(StaticClass()));
    set->owner = owner;
    for (int32_t kind : kSlotKinds)
        set->SlotOf(kind) = templates != nullptr ? templates->CreateModuleFromTemplate(kind, owner, 0)
                                                 : NationModuleRegistry::CreateModule(kind, owner, 0);
    return set;
}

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

NationModule* NationStateSet::GetSlot(int32_t kind) const
{
    for (int32_t slotKind : kSlotKinds)
    {
        if (slotKind == kind)
            return const_cast<NationStateSet*>(this)->SlotOf(kind);
    }
    return nullptr;
}

void NationStateSet::SetUpkeepUnits(int32_t units)
{
    upkeepUnits = std::max(0, units);
}

void NationStateSet::SetSecondaryUnits(int32_t units)
{
    secondaryUnits = std::max(0, units);
}

void NationStateSet::Clear()
{
    owner = nullptr;
    for (int32_t kind : kSlotKinds)
        SlotOf(kind) = nullptr;
}

void NationStateSet::AddFunds(int32_t amount)
{
    StateSetAddToIntValue(treasury, amount);
    StateSetAddToIntValue(debt, amount);
    GameSession* session = GameSession::GetCurrent();
    if (amount >= 1 && session != nullptr && Nation::IsAlive(owner) && owner == session->GetPlayerNation())
        NotifyFundsGained(amount);
}

KeyedEntry* NationStateSet::GetRegistryEntry() const
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    return cycle != nullptr ? cycle->GetLevelEntry(level) : nullptr;
}

int32_t NationStateSet::GetStandardFundsAmount() const
{
    const WorldCycleManager* cycle = WorldCycleManager::GetCurrent();
    return cycle != nullptr ? cycle->GetStandardFunds(owner) : 0;
}

void NationStateSet::NotifyFundsGained(int32_t amount)
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(notifications))
        return;
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* key = scriptrt::StringNew(Keys::kFundsGainedTextKey);
    scriptrt::String* fundsText = VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
    NotificationDate today;
    if (GameClock* clock = session->GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    const std::string amountText = std::to_string(amount);
    notifications->Post(DatedNotification::New(fundsText, fundsText, scriptrt::StringNew(amountText.c_str()), today));
}

void NationStateSet::DailyUpdate()
{
    // 1-4: a module whose class is not built yet answers its step with nothing and its test with false.
    if (kind21Module != nullptr)
        kind21Module->OnDay();
    if (budget != nullptr)
    {
        budget->Refresh();
        affordsCurrentEntry = budget->IsSatisfied();
    }
    if (capability != nullptr)
        meetsCurrentEntry = capability->IsSatisfied();
    if (economy != nullptr)
        economy->OnDay();
    // 5.
    const GameClock* clock = TimeGroup::GetClock();
    if (clock != nullptr && clock->HasMonthChanged())
    {
        ApplyMonthlyBalance();
        if (kind10Module != nullptr)
            kind10Module->OnMonth();
    }
    if (CheckRatio())
        TriggerRatioEvent();
}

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
    if (event->GetStageCount() == 0)
        return;
    // The notice of a computer nation's ratio event comes with the notification screens.
    events->ChooseOption(event, 0, owner, true);
}

void NationStateSet::ApplyMonthlyBalance()
{
    // Each step through the treasury's setter, so its bounds apply after each.
    if (treasury == nullptr)
        return;
    StateSetAddToIntValue(treasury, policyRate != nullptr ? policyRate->GetMonthlyIncome() : 0);
    StateSetAddToIntValue(treasury, -static_cast<int64_t>(treasury->GetMonthlyExpense()));
}

bool NationStateSet::CheckRatio()
{
    if (!Nation::IsAlive(owner) || owner->GetProvinces().empty() || owner->IsRemoved())
        return false;
    const int32_t a = StateSetIntValue(debt);
    const int32_t b = StateSetIntValue(economy);
    const float threshold = s_StateSetSettings.ratioThreshold;
    const float previous = lastRatio;
    // 0 / 0 would be NaN, which no comparison can order: no debt over no economy is no ratio at all.
    if (b == 0)
        lastRatio = a > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    else
        lastRatio = static_cast<float>(a) / static_cast<float>(b);
    // Once above, the event ran on the day it crossed; staying above must not apply it again each day.
    return lastRatio > threshold && !(previous > threshold);
}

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
}

SCRIPTRT_CLASS(NationStateSet, "Game.dll", "Game", "NationStateSet", scriptrt::ManagedObject) {}
} // namespace Game
