/*
 * Ties one nation's war actions to one war. New walks from the war to its link, the nation's side
 * there, the opposing side and that side's effective controller, who becomes the common target of
 * the actions. Refresh repeats the walk from the link stored at creation, then aims the actions
 * and evaluates the conditions again. The condition list is chosen by the nation's category at
 * each evaluation, so a change of stage takes effect at the next one.
 */
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"

#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarActionState* WarActionState::New(Nation* nation, War* war, scriptrt::List<ConditionList*>* definitions,
                                    ConditionTexts* texts, const GameList<WarAction*>& actions)
{
    auto* state = static_cast<WarActionState*>(scriptrt::ObjectNew(StaticClass()));
    state->nation = nation;
    state->army = nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
    state->war = war;
    state->link = war != nullptr ? war->GetLink() : nullptr;
    // Without a war, a link or a side for the nation, record and target stay null; the actions
    // still get their actor and war, with a null target.
    if (const FrontSide* side = state->link != nullptr ? state->link->GetSideOf(nation) : nullptr)
    {
        state->record = side->GetOpponent();
        state->target = state->record != nullptr ? state->record->GetEffectiveController() : nullptr;
    }
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
    {
        const ConditionList* definition = (*definitions)[i];
        if (definition != nullptr && state->conditionLists.Find(definition->category) == nullptr)
            state->conditionLists.Set(definition->category, ConditionList::Copy(*definition, texts));
    }
    state->actions = actions;
    state->AssignActions();
    state->EvaluateConditions();
    return state;
}

int32_t WarActionState::CategoryOf(const Nation* nation)
{
    const NationStage* stage = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    return stage != nullptr ? stage->category : -1;
}

void WarActionState::AssignActions()
{
    // Entries are dereferenced unchecked, so the list must hold no null action.
    for (WarAction* action : actions)
    {
        action->SetActor(nation);
        action->SetWar(war);
        action->SetTarget(target);
    }
}

bool WarActionState::EvaluateConditions()
{
    // A nation without a stage looks up -1, which finds a list only if a definition used -1 as its
    // category.
    ConditionList* const* found = conditionLists.Find(CategoryOf(nation));
    currentList = found != nullptr ? *found : nullptr;
    conditionsHold = currentList == nullptr || currentList->Evaluate(nation, war);
    return conditionsHold;
}

void WarActionState::Refresh()
{
    const FrontSide* side = link != nullptr ? link->GetSideOf(nation) : nullptr;
    FrontSide* opponent = side != nullptr ? side->GetOpponent() : nullptr;
    // Leaves before the evaluation too, so ConditionsHold() keeps its earlier result.
    if (opponent == nullptr)
        return;
    record = opponent;
    target = opponent->GetEffectiveController();
    AssignActions();
    EvaluateConditions();
}

SCRIPTRT_CLASS(WarActionState, "Game.dll", "Game", "WarActionState", scriptrt::ManagedObject) {}
} // namespace Game
