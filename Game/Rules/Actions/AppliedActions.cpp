/*
 * Puts a list of actions into force on one nation and ends them together later. Apply works on its
 * own copies and keeps those that took hold, and End goes through exactly these. A separate helper
 * sorts an action list in place for display.
 */
#include "Game/Rules/Actions/AppliedActions.h"

#include <algorithm>

#include "Game/Model/Base/GameList.h"

#include "Game/Model/Nations/Nation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
AppliedActions* AppliedActions::Apply(Nation* nation, scriptrt::List<NationActionDefinition*>* actions,
                                      const ActionCreation& creation, bool writeValues, bool temporaryOnly)
{
    if (nation == nullptr)
        return nullptr;
    auto* applied = static_cast<AppliedActions*>(scriptrt::ObjectNew(StaticClass()));
    applied->nation = nation;
    applied->copies = scriptrt::List<NationActionDefinition*>::New();
    for (int32_t i = 0; actions != nullptr && i < actions->Count(); ++i)
    {
        const NationActionDefinition* action = (*actions)[i];
        // With temporaryOnly set, actions without tracking are left out.
        if (action == nullptr || (temporaryOnly && action->tracking == NationActionDefinition::kTrackingNone))
            continue;
        NationActionDefinition* copy = action->Clone();
        // A copy whose action can't be created is dropped here, so End never meets one that was
        // not applied.
        if (copy->CreateAction(nation, nullptr, creation) == nullptr)
            continue;
        copy->Apply(nation, nullptr, nullptr, writeValues);
        applied->copies->Add(copy);
    }
    return applied;
}

void AppliedActions::End()
{
    if (copies == nullptr)
        return;
    // A nation that left the game took its modules, and the records in them, with it.
    if (Nation::IsAlive(nation))
        for (int32_t i = 0; i < copies->Count(); ++i)
            (*copies)[i]->End(nation, nullptr);
    // Marks the set as ended, so a second End returns at once instead of ending the actions twice.
    copies = nullptr;
}

void SortActionsForDisplay(scriptrt::List<NationActionDefinition*>* actions)
{
    if (actions == nullptr)
        return;
    GameList<NationActionDefinition*> sorted;
    for (int32_t i = 0; i < actions->Count(); ++i)
        sorted.push_back((*actions)[i]);
    // Stable, so that actions of equal order keep their places in the list.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const NationActionDefinition* a, const NationActionDefinition* b)
                     {
                         // Null entries go last. For two nulls the answer is false, as the strict
                         // ordering that std::stable_sort needs demands.
                         if (a == nullptr || b == nullptr)
                             return a != nullptr;
                         return NationActionDefinition::CompareByOrder(a, b);
                     });
    for (int32_t i = 0; i < actions->Count(); ++i)
        (*actions)[i] = sorted[static_cast<size_t>(i)];
}

SCRIPTRT_CLASS(AppliedActions, "Game.dll", "Game", "AppliedActions", scriptrt::ManagedObject)
{
    c.AddField("nation", &AppliedActions::nation);
    c.AddField("copies", &AppliedActions::copies);
}
} // namespace Game
