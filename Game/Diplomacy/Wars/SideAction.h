#pragma once

// A front side's special action: a gamble the player may take for a side its rebels fight on, once per
// cooldown, paying two costs for units committed at once. The war manager's template gives a spawned
// nation's side its settings; the costs and the reward base scale with the size of the opponent.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class NationModuleHost;
class SideForces;
class WorldIndex;

// A unit type's share of an action's reward base.
class ActionReward : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ActionReward)
public:
    scriptrt::String* key = nullptr;
    float fraction = 0.1f;
};

class SideAction : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SideAction)
public:
    static SideAction* New();

    // The template's settings, keys and rewards (fractions not below 0); the scaled values, the
    // cooldown and the display texts stay this action's own.
    void CopyFrom(const SideAction& from);
    // The four display texts, once all four keys were looked up; nothing without a text table.
    void Localise();
    // The reward base, rounded half to even, and both costs from the size; costs 0 (base kept) for a
    // size or factor that is not positive.
    void Rescale(int32_t size);
    // A day of cooldown, then Rescale.
    void Tick(int32_t size);

    // A live nation, forces and index given, and no cooldown left.
    bool IsReady(const Nation* nation, const SideForces* forces, const WorldIndex* index) const;
    // The nation's primary module value covers the first cost.
    bool CanAfford(const Nation* nation) const;
    // A draw of the engine generator in 0..1 at most the chance.
    bool RollChance() const;
    // The nation's use for the side of the forces: the cooldown starts once the use is ready and
    // affordable, roll or not; a won roll pays both costs and grants the rewards to the side's
    // controller. Answers whether the roll was won.
    bool Try(Nation* nation, SideForces* forces, const WorldIndex* index, int32_t mode);
    // Each reward's share of the reward base added to the host's stock with the main state's add mode
    // set to `mode` (restored after), and committed to the forces at once; a key without unit type
    // is skipped with a warning.
    void Grant(NationModuleHost* host, SideForces* forces, const WorldIndex* index, int32_t mode);

    int32_t GetCooldown() const { return cooldown; }
    void SetCooldown(int32_t value) { cooldown = value; }
    int32_t GetRewardBase() const { return rewardBase; }
    int32_t GetCost1() const { return cost1; }
    int32_t GetCost2() const { return cost2; }
    bool IsLocalised() const { return localised; }
    scriptrt::String* GetSuccessTitle() const { return successTitle; }
    scriptrt::String* GetSuccessText() const { return successText; }
    scriptrt::String* GetFailureTitle() const { return failureTitle; }
    scriptrt::String* GetFailureText() const { return failureText; }

    int32_t cooldownReset = 30;
    float chance = 0.5f;
    float rewardFactor = 0.3f;
    int32_t cost1PerUnit = 10;
    int32_t cost2PerUnit = 100;
    scriptrt::List<ActionReward*>* rewards = nullptr;
    scriptrt::String* successTitleKey = nullptr;
    scriptrt::String* successTextKey = nullptr;
    scriptrt::String* failureTitleKey = nullptr;
    scriptrt::String* failureTextKey = nullptr;

private:
    int32_t rewardBase = 0;
    int32_t cost1 = 0;
    int32_t cost2 = 0;
    int32_t cooldown = 0;
    scriptrt::String* successTitle = nullptr;
    scriptrt::String* successText = nullptr;
    scriptrt::String* failureTitle = nullptr;
    scriptrt::String* failureText = nullptr;
    bool localised = false;
};
} // namespace Game
