/*
 * Runs a side's gamble from its settings to the units it yields. CopyFrom brings in a template's
 * settings, Tick counts the cooldown down and lets Rescale turn the opponent's size into a reward
 * base and two costs, and Try spends them. Try checks readiness and the first cost, starts the
 * cooldown, rolls, pays, and hands over to Grant, which adds units to the controller's stock and
 * to the forces. Since Try uses the stored base and costs, a Rescale must have run before it for
 * them to match the current size.
 */
#include "Game/Diplomacy/Wars/SideAction.h"

#include <algorithm>
#include <cstdint>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Game data writes line breaks in these texts as the two characters backslash and n.
scriptrt::String* ActionText(TextTable& table, scriptrt::String* key)
{
    scriptrt::String* text = table.Get(key);
    return text != nullptr ? scriptrt::StringReplace(text, scriptrt::StringNew("\\n"), scriptrt::StringNew("\n"))
                           : nullptr;
}

// The product is formed in 64 bits, where two 32-bit factors cannot overflow, and then clamped.
// 2147483647 per unit times 1000 units gives 2147483647 instead of a wrapped value.
int32_t ActionCost(int32_t perUnit, int32_t units)
{
    const int64_t cost = static_cast<int64_t>(perUnit) * units;
    return static_cast<int32_t>(std::clamp<int64_t>(cost, INT32_MIN, INT32_MAX));
}
void ActionWarnMissingType(scriptrt::String* key)
{
    VantoEngine::ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*args)[0] = key != nullptr ? key : scriptrt::StringNew("");
    VantoEngine::Debug::LogWarningFormat(
        scriptrt::StringNew("Side action reward \"{0}\" names no unit type; the reward is skipped"), args);
}
} // namespace

SideAction* SideAction::New()
{
    auto* action = static_cast<SideAction*>(scriptrt::ObjectNew(StaticClass()));
    action->rewards = scriptrt::List<ActionReward*>::New();
    return action;
}

// `from` must be another action, because the own reward list is replaced before the source list is
// read. Null rewards are dropped. Copy before Localise: once the texts are localised, new keys no
// longer change them.
void SideAction::CopyFrom(const SideAction& from)
{
    cooldownReset = from.cooldownReset;
    chance = from.chance;
    rewardFactor = from.rewardFactor;
    cost1PerUnit = from.cost1PerUnit;
    cost2PerUnit = from.cost2PerUnit;
    successTitleKey = from.successTitleKey;
    successTextKey = from.successTextKey;
    failureTitleKey = from.failureTitleKey;
    failureTextKey = from.failureTextKey;
    rewards = scriptrt::List<ActionReward*>::New();
    for (int32_t i = 0; from.rewards != nullptr && i < from.rewards->Count(); ++i)
    {
        const ActionReward* source = (*from.rewards)[i];
        if (source == nullptr)
            continue;
        // A new object per reward lets the fraction be raised to 0 here without altering the
        // template.
        auto* reward = static_cast<ActionReward*>(scriptrt::ObjectNew(ActionReward::StaticClass()));
        reward->key = source->key;
        reward->fraction = std::max(0.0f, source->fraction);
        rewards->Add(reward);
    }
}

void SideAction::Localise()
{
    TextTable* table = TextTable::GetInstance();
    if (!VantoEngine::IsAlive(table) || localised)
        return;
    scriptrt::String* texts[] = {ActionText(*table, successTitleKey), ActionText(*table, successTextKey),
                                 ActionText(*table, failureTitleKey), ActionText(*table, failureTextKey)};
    // All four texts are needed before one is stored. With one missing, `localised` stays false
    // and a later call tries again.
    for (const scriptrt::String* text : texts)
        if (text == nullptr)
            return;
    successTitle = texts[0];
    successText = texts[1];
    failureTitle = texts[2];
    failureText = texts[3];
    localised = true;
}

// Both costs come from the rounded base, so they match whole units. With factor 0.3, size 10 and
// the default unit costs, the base is 3 and the costs are 30 and 300.
void SideAction::Rescale(int32_t size)
{
    if (size > 0 && rewardFactor > 0.0f)
    {
        rewardBase = VantoEngine::Mathf::RoundToInt(rewardFactor * static_cast<float>(size));
        cost1 = ActionCost(cost1PerUnit, rewardBase);
        cost2 = ActionCost(cost2PerUnit, rewardBase);
        return;
    }
    cost1 = 0;
    cost2 = 0;
}

void SideAction::Tick(int32_t size)
{
    if (cooldown > 0)
        --cooldown;
    Rescale(size);
}

// Says nothing about money or chance; Try tests those separately. A cooldown of 0 or below counts
// as over.
bool SideAction::IsReady(const Nation* nation, const SideForces* forces, const WorldIndex* index) const
{
    return Nation::IsAlive(nation) && !nation->IsRemoved() && forces != nullptr && index != nullptr && cooldown <= 0;
}

bool SideAction::CanAfford(const Nation* nation) const
{
    IntValueModule* primary = Nation::IsAlive(nation) ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
    // The second cost plays no part in this test. A nation without a primary module cannot afford
    // even a cost of 0.
    return primary != nullptr && primary->GetValue() >= cost1;
}

bool SideAction::RollChance() const
{
    // The comparison includes equality, so a chance of 1 wins on a draw of exactly 1 too, and a
    // negative chance cannot win.
    return VantoEngine::Random::Range(0.0f, 1.0f) <= chance;
}

bool SideAction::Try(Nation* nation, SideForces* forces, const WorldIndex* index, int32_t mode)
{
    if (!IsReady(nation, forces, index) || !CanAfford(nation))
        return false;
    // Set before the roll, so a lost roll uses up the cooldown although it costs nothing.
    cooldown = cooldownReset;
    if (!RollChance())
        return false;
    IntValueModule::Pay(nation->GetPrimaryModule(), cost1);
    const NationStateSet* states = nation->GetStateSet();
    IntValueModule::Pay(states != nullptr ? states->GetTreasury() : nullptr, cost2);
    // The units go to the controller of the side, which need not be the nation that pays.
    const Nation* controller = forces->side != nullptr ? forces->side->GetEffectiveController() : nullptr;
    Grant(controller != nullptr ? controller->GetModuleHost() : nullptr, forces, index, mode);
    return true;
}

void SideAction::Grant(NationModuleHost* host, SideForces* forces, const WorldIndex* index, int32_t mode)
{
    MainStateModule* state = host != nullptr ? host->GetMainState() : nullptr;
    if (state == nullptr || forces == nullptr || index == nullptr)
        return;
    // The old setting is put back after the loop. A reward that yields nothing must therefore
    // `continue`, not return, or the changed mode would stay on the module.
    const bool saved = state->ignoreCapacity;
    state->ignoreCapacity = mode != 0;
    for (int32_t i = 0; rewards != nullptr && i < rewards->Count(); ++i)
    {
        const ActionReward* reward = (*rewards)[i];
        if (reward == nullptr)
            continue;
        // Each reward is rounded on its own, so the sum can differ from the base: two fractions of
        // 0.5 with a base of 3 give 1.5 each, rounded to 2, so 4 units in total.
        const int32_t count =
            VantoEngine::Mathf::RoundToInt(std::max(0.0f, reward->fraction) * static_cast<float>(rewardBase));
        if (count <= 0)
            continue;
        UnitType* type = index->Find(reward->key);
        if (type == nullptr)
        {
            ActionWarnMissingType(reward->key);
            continue;
        }
        host->AddStockAsConfigured(type, count);
        forces->Add(type, count, true);
    }
    state->ignoreCapacity = saved;
}

SCRIPTRT_CLASS(ActionReward, "Game.dll", "Game", "ActionReward", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ActionReward::key);
    c.AddField("fraction", &ActionReward::fraction);
}

SCRIPTRT_CLASS(SideAction, "Game.dll", "Game", "SideAction", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("cooldownReset", &SideAction::cooldownReset);
    c.AddField("chance", &SideAction::chance);
    c.AddField("rewardFactor", &SideAction::rewardFactor);
    c.AddField("cost1PerUnit", &SideAction::cost1PerUnit);
    c.AddField("cost2PerUnit", &SideAction::cost2PerUnit);
    c.AddField("rewards", &SideAction::rewards);
    c.AddField("successTitleKey", &SideAction::successTitleKey);
    c.AddField("successTextKey", &SideAction::successTextKey);
    c.AddField("failureTitleKey", &SideAction::failureTitleKey);
    c.AddField("failureTextKey", &SideAction::failureTextKey);
}
} // namespace Game
