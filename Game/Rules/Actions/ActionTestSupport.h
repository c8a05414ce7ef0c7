#pragma once

// Nation actions on the debt module's integer value (kind 7, on every nation), for the tests of the
// owners that put actions into force on many nations.

#include <initializer_list>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace actiontestsupport
{
inline Game::NationActionDefinition* DebtAction(float amount,
                                                int32_t tracking = Game::NationActionDefinition::kTrackingReversed)
{
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = 7;
    action->operation = Game::kModifierAdd;
    action->amount = amount;
    action->tracking = tracking;
    action->key = scriptrt::StringNew("Value");
    return action;
}

inline scriptrt::List<Game::NationActionDefinition*>* Actions(std::initializer_list<Game::NationActionDefinition*> list)
{
    auto* actions = scriptrt::List<Game::NationActionDefinition*>::New();
    for (Game::NationActionDefinition* action : list)
        actions->Add(action);
    return actions;
}

inline int32_t Debt(const Game::Nation* nation)
{
    return Game::IntValueModule::Of(nation->GetStateSet()->GetDebt())->GetValue();
}
} // namespace actiontestsupport
