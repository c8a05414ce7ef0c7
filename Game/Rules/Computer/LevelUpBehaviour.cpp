/*
 * Moves a nation to its next level and steers its item planner by the same two tests. Init fetches
 * the nation's state set and the clock, so it has to come before Step. On a due day Step lets
 * UpdatePlanner weigh the next level's entry against budget and capability, which also switches
 * the planner's pair; a level change is requested only when both tests pass.
 */
#include "Game/Rules/Computer/LevelUpBehaviour.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/NationController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
LevelUpBehaviour::LevelUpBehaviour()
{
    name = scriptrt::StringNew(Keys::kLevelUpRuleName);
    kind = kKind;
}

void LevelUpBehaviour::Init(NationController* owner)
{
    SetController(owner);
    const Nation* nation = GetNation();
    stateSet = nation != nullptr ? nation->GetStateSet() : nullptr;
    clock = TimeGroup::GetClock();
}

LevelUpBehaviour* LevelUpBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<LevelUpBehaviour>();
    copy->intervalDays = intervalDays;
    copy->Init(owner);
    return copy;
}

ItemPlanner* LevelUpBehaviour::GetPlanner()
{
    // A search that finds nothing is not remembered: while the planner is null, the next call
    // looks again.
    if (planner == nullptr && VantoEngine::IsAlive(GetController()))
        planner = dynamic_cast<ItemPlanner*>(GetController()->FindBehaviour(ItemPlanner::kKind));
    return planner;
}

bool LevelUpBehaviour::UpdatePlanner()
{
    const KeyedEntry* entry = stateSet->GetRegistryEntry();
    const BudgetModule* budget = BudgetModule::Of(stateSet->GetBudget());
    const CapabilityModule* capability = CapabilityModule::Of(stateSet->GetCapability());
    const bool affordable = budget != nullptr && budget->CanAfford(entry);
    const bool scored = capability != nullptr && capability->MeetsEntry(entry);
    if (ItemPlanner* found = GetPlanner())
    {
        // Capability is asked first, so with both short the second pair wins; the third needs
        // capability met and budget short.
        if (!scored)
            found->SelectSecondPair();
        else if (affordable)
            found->SelectFirstPair();
        else
            found->SelectThirdPair();
    }
    return affordable && scored;
}

void LevelUpBehaviour::Step()
{
    // UpdatePlanner reads the state set unchecked, so the null test stands before it.
    if (stateSet == nullptr || !IsDueEvery(clock, intervalDays) || !UpdatePlanner())
        return;
    if (stateSet->CanRaiseLevel() && stateSet->GetNextLevelItem() != nullptr)
        stateSet->RequestLevelChange(1);
}

SCRIPTRT_CLASS(LevelUpBehaviour, "Game.dll", "Game", "LevelUpBehaviour", NationRule)
{
    c.AddField("intervalDays", &LevelUpBehaviour::intervalDays);
}
} // namespace Game
