/*
 * Moves a province's separatism up a chain of levels as days pass, and offers two ways back:
 * calming, which returns it to the first level, and converting its culture. New and NewLoaded
 * build the record, and a loaded one needs ResolveAfterLoad before OnDay does anything, because
 * OnDay requires a province. OnDay drives both the level countdown and the CultureConversion that
 * the record holds. Costs are worked out from the current level or the manager's settings and
 * taken from the owner's modules.
 */
#include "Game/Rules/Separatism/ProvinceSeparatism.h"

#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Gives null at the first gap in the chain: a dead nation, no state set or no treasury. The two
// helpers below accept that null, so callers need no checks of their own.
IntValueModule* SeparatismTreasury(const Nation* nation)
{
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    return set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr;
}

IntValueModule* SeparatismPrimary(const Nation* nation)
{
    return Nation::IsAlive(nation) ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
}

// A missing module counts as 0, so it can cover only a cost of 0 or less.
int32_t SeparatismValueOf(IntValueModule* module)
{
    return module != nullptr ? module->GetValue() : 0;
}

// Subtracts without a lower limit. Whether the balance covers the cost is for the caller to decide
// beforehand.
void SeparatismPay(IntValueModule* module, int32_t cost)
{
    if (module != nullptr)
        module->SetValue(module->GetValue() - cost);
}

// Turns a destroyed manager into null, so one null test covers both cases. The const_cast serves
// only to call IsAlive.
const SeparatismManager* SeparatismLiveManager(const SeparatismManager* manager)
{
    return VantoEngine::IsAlive(const_cast<SeparatismManager*>(manager)) ? manager : nullptr;
}
} // namespace

ProvinceSeparatism* ProvinceSeparatism::New(Province* province, SeparatismLevel* level, SeparatismManager* manager,
                                            ScenarioEventManager* events, Nation* player)
{
    auto* record = static_cast<ProvinceSeparatism*>(scriptrt::ObjectNew(StaticClass()));
    record->eventManager = events;
    record->province = province;
    record->level = level;
    record->daysLeft = level != nullptr ? level->daysToNextLevel : 0;
    record->manager = manager;
    // Must follow the assignment of province, because the comparison reads it and answers false
    // without one.
    record->differentCivilisation = record->IsDifferentCivilisation(player);
    record->conversion = CultureConversion::New(record);
    // Links the province back to this record, so both sides refer to each other from here on.
    if (province != nullptr)
        province->SetSeparatism(record);
    return record;
}

ProvinceSeparatism* ProvinceSeparatism::NewLoaded(scriptrt::String* provinceKey, SeparatismLevel* level,
                                                  int32_t daysLeft, SeparatismManager* manager,
                                                  ScenarioEventManager* events, int32_t conversionState,
                                                  int32_t conversionDaysLeft)
{
    auto* record = static_cast<ProvinceSeparatism*>(scriptrt::ObjectNew(StaticClass()));
    // Only the key is stored here. The province itself is looked up later, in ResolveAfterLoad.
    record->provinceKey = provinceKey;
    record->level = level;
    record->daysLeft = daysLeft;
    record->manager = manager;
    record->eventManager = events;
    record->conversion = CultureConversion::New(record);
    record->conversion->state = conversionState;
    record->conversion->daysLeft = conversionDaysLeft;
    record->conversion->total = static_cast<float>(record->GetConversionDuration());
    record->conversion->inverse = record->conversion->total != 0.0f ? 1.0f / record->conversion->total : 0.0f;
    return record;
}

void ProvinceSeparatism::ResolveAfterLoad()
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    // An unknown key, or no session, leaves province null. OnDay then returns false each day and
    // the costs of conversion are 0.
    province = registry != nullptr ? registry->FindProvince(provinceKey) : nullptr;
    if (province == nullptr)
        return;
    province->SetSeparatism(this);
    differentCivilisation = IsDifferentCivilisation(province->GetOwner());
}

// Returns true only on a day when the countdown ran out on a level that has no next one.
bool ProvinceSeparatism::OnDay()
{
    if (level == nullptr || province == nullptr)
        return false;
    bool ranOut = false;
    // Tested before the day is taken off. A new record with 3 days goes 3, 2, 1, 0 over three
    // calls and moves up on the fourth. That call reloads the counter and also takes its own day
    // off, so a following level of 3 days lasts exactly three calls.
    if (daysLeft <= 0)
    {
        if (level->next != nullptr)
        {
            level = level->next;
            // Runs after level has moved on, so the events picked are those of the level just
            // reached.
            TriggerLevelEvents();
            if (SeparatismManager* live = VantoEngine::IsAlive(manager) ? manager : nullptr;
                live != nullptr && level->index >= live->alertThreshold)
                live->SetAlert(province, false);
        }
        else
        {
            ranOut = true;
        }
        // Also reached on the last level, which reloads its own days. The counter keeps cycling
        // there, and the caller hears of it once per cycle.
        daysLeft = level->daysToNextLevel;
    }
    // The conversion advances every day, whether or not the level changed.
    conversion->OnDay();
    --daysLeft;
    return ranOut;
}

void ProvinceSeparatism::TriggerLevelEvents()
{
    if (level == nullptr || level->events == nullptr || !VantoEngine::IsAlive(eventManager))
        return;
    scriptrt::String* key = level->events->PickEventKey();
    // An empty key means that no event was picked for this step, and nothing is started.
    if (!IsEmptyText(key))
        eventManager->StartEventByKey(key, -1, true);
}

bool ProvinceSeparatism::IsDifferentCivilisation(const Nation* nation) const
{
    // Without a living nation or a province there is nothing to compare, so the answer is false. A
    // living nation without a definition counts as different.
    if (!Nation::IsAlive(nation) || province == nullptr)
        return false;
    const NationDefinition* definition = nation->GetDefinition();
    const ProvinceInfo* info = province->GetInfo();
    const Civilisation* civilisation = info != nullptr ? info->GetCivilisation() : nullptr;
    return definition == nullptr || !definition->HasCivilisation(civilisation);
}

// ---- Calming ----

int32_t ProvinceSeparatism::GetCalmCost() const
{
    return level == nullptr || level->IsFirst() ? 0 : level->GetCost(province);
}

// Adds the cost of the current level and of every level before it, the first included. With costs
// of 5, 20 and 40 on a chain of three, the third level gives 40 + 20 + 5 = 65, where GetCalmCost
// gives 40.
int32_t ProvinceSeparatism::GetFullCalmCost() const
{
    int32_t total = 0;
    for (const SeparatismLevel* step = level; step != nullptr; step = step->previous)
        total += step->GetCost(province);
    return total;
}

bool ProvinceSeparatism::CanCalm() const
{
    if (level == nullptr || province == nullptr || !Nation::IsAlive(province->GetOwner()))
        return false;
    return SeparatismValueOf(SeparatismTreasury(province->GetOwner())) >= GetCalmCost();
}

void ProvinceSeparatism::Calm(bool free)
{
    if (level == nullptr || level->IsFirst())
        return;
    // A free calming skips the test of the owner as well as the payment, so it also works for a
    // province whose owner is dead.
    if (!free)
    {
        if (!CanCalm())
            return;
        // Payment has to come before the return to the first level, because GetCalmCost reads the
        // current level and would give 0 afterwards.
        SeparatismPay(SeparatismTreasury(province->GetOwner()), GetCalmCost());
    }
    ReturnToFirstLevel();
}

// Charges the full cost without comparing it with the treasury. CalmCompletely is the variant that
// makes this comparison first and then calls here.
void ProvinceSeparatism::CalmFully()
{
    if (level == nullptr || level->IsFirst() || province == nullptr || !Nation::IsAlive(province->GetOwner()))
        return;
    SeparatismPay(SeparatismTreasury(province->GetOwner()), GetFullCalmCost());
    ReturnToFirstLevel();
}

void ProvinceSeparatism::CalmCompletely()
{
    if (level == nullptr || level->IsFirst() || province == nullptr || !Nation::IsAlive(province->GetOwner()))
        return;
    if (SeparatismValueOf(SeparatismTreasury(province->GetOwner())) < GetFullCalmCost())
        return;
    CalmFully();
}

// Callers make sure that level is not null, since the fallback dereferences it.
void ProvinceSeparatism::ReturnToFirstLevel()
{
    SeparatismManager* live = VantoEngine::IsAlive(manager) ? manager : nullptr;
    // The manager's first level takes precedence, and the start of this record's own chain serves
    // when there is no live manager or it has none.
    SeparatismLevel* first =
        live != nullptr && live->GetFirstLevel() != nullptr ? live->GetFirstLevel() : level->GetFirstOfChain();
    level = first;
    daysLeft = first->daysToNextLevel;
    // Undoes the alert that OnDay raises at the threshold, and only if the first level itself lies
    // below it.
    if (live != nullptr && first->index < live->alertThreshold)
        live->SetAlert(province, true);
}

// ---- Conversion ----

int32_t ProvinceSeparatism::GetConversionMoneyCost() const
{
    const SeparatismManager* settings = SeparatismLiveManager(manager);
    if (settings == nullptr || province == nullptr)
        return 0;
    // The multiplier applies to the whole sum, before rounding up. For example, 10 x 0.25 + 3 x
    // 0.5 = 4, and 4 x 1.3 = 5.2 costs 6.
    const float factor = differentCivilisation ? settings->civilisationCostMultiplier : 1.0f;
    return VantoEngine::Mathf::CeilToInt((province->GetEconomy() * settings->moneyEconomyFactor +
                                          province->GetSecondValue() * settings->moneyPopulationFactor) *
                                         factor);
}

// Same formula as the money cost with its own pair of factors. StartConversion takes this one from
// the primary module and the money from the treasury.
int32_t ProvinceSeparatism::GetConversionSecondCost() const
{
    const SeparatismManager* settings = SeparatismLiveManager(manager);
    if (settings == nullptr || province == nullptr)
        return 0;
    const float factor = differentCivilisation ? settings->civilisationCostMultiplier : 1.0f;
    return VantoEngine::Mathf::CeilToInt((province->GetEconomy() * settings->secondEconomyFactor +
                                          province->GetSecondValue() * settings->secondPopulationFactor) *
                                         factor);
}

int32_t ProvinceSeparatism::GetConversionDuration() const
{
    const SeparatismManager* settings = SeparatismLiveManager(manager);
    if (settings == nullptr)
        return 0;
    if (!differentCivilisation)
        return settings->baseConversionDays;
    // Part days round up: 5 base days x 1.5 = 7.5 become 8.
    return VantoEngine::Mathf::CeilToInt(settings->civilisationDurationMultiplier *
                                         static_cast<float>(settings->baseConversionDays));
}

bool ProvinceSeparatism::CanConvert() const
{
    // Answers true for a conversion that is running or done as well, so this result alone does not
    // mean that one can be started.
    if (!conversion->IsNotStarted())
        return true;
    if (province == nullptr || !Nation::IsAlive(province->GetOwner()))
        return false;
    return SeparatismValueOf(SeparatismPrimary(province->GetOwner())) >= GetConversionSecondCost();
}

void ProvinceSeparatism::StartConversion()
{
    // The state test is needed beside CanConvert. Without it, a second call would restart a
    // running conversion and charge for it again.
    if (!conversion->IsNotStarted() || !CanConvert())
        return;
    conversion->Start(GetConversionDuration());
    if (province != nullptr && Nation::IsAlive(province->GetOwner()))
    {
        SeparatismPay(SeparatismTreasury(province->GetOwner()), GetConversionMoneyCost());
        SeparatismPay(SeparatismPrimary(province->GetOwner()), GetConversionSecondCost());
    }
}

void ProvinceSeparatism::CancelConversion()
{
    // Changes the conversion's state only. What StartConversion charged is not paid back.
    conversion->Cancel();
}

int32_t ProvinceSeparatism::GetConversionDaysLeft() const
{
    // Before a start this shows the full duration. A cancelled conversion keeps its old count,
    // which would otherwise appear here.
    return conversion->IsNotStarted() ? GetConversionDuration() : conversion->GetDaysLeft();
}

float ProvinceSeparatism::GetConversionProgress() const
{
    return conversion->GetProgress();
}

float ProvinceSeparatism::GetLevelModifier() const
{
    return level != nullptr ? level->provinceModifier : 0.0f;
}

float ProvinceSeparatism::GetConversionModifier() const
{
    const bool running = conversion != nullptr && conversion->IsRunning();
    // The modifier applies only while the conversion runs and ends once it is cancelled or done.
    return running && VantoEngine::IsAlive(manager) ? manager->GetConversionModifier() : 0.0f;
}

// Unlike ReturnToFirstLevel, this stays within the record's own chain and leaves the manager's
// alert untouched.
void ProvinceSeparatism::ResetToFirstLevel()
{
    if (level == nullptr)
        return;
    level = level->GetFirstOfChain();
    daysLeft = level->daysToNextLevel;
}

SCRIPTRT_CLASS(ProvinceSeparatism, "Game.dll", "Game", "ProvinceSeparatism", scriptrt::ManagedObject) {}
} // namespace Game
