#pragma once

// One nation's war-action bundle for one war, made by its army the first time it needs the war: the
// war's action instances, their common target (the controller of the opposing front side) and the
// nation's condition lists for the war, one per nation category. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ArmyModule;
class ConditionList;
class ConditionTexts;
class FrontSide;
class Nation;
class War;
class WarAction;
class WarFront;

class WarActionState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarActionState)
public:
    // The first definition of each category is copied (with the texts); later ones of the same
    // category are ignored. The actions are aimed at the target and the conditions evaluated.
    static WarActionState* New(Nation* nation, War* war, scriptrt::List<ConditionList*>* definitions,
                               ConditionTexts* texts, const GameList<WarAction*>& actions);

    // The opposing record and target read again when the nation has a side whose opponent exists;
    // otherwise nothing changes.
    void Refresh();
    // The list of the nation's category decides; true without one.
    bool EvaluateConditions();

    Nation* GetNation() const { return nation; }
    Nation* GetTarget() const { return target; }
    FrontSide* GetRecord() const { return record; }
    War* GetWar() const { return war; }
    WarFront* GetLink() const { return link; }
    ConditionList* GetCurrentList() const { return currentList; }
    bool ConditionsHold() const { return conditionsHold; }
    const GameList<WarAction*>& GetActions() const { return actions; }
    // The nation's category: its stage record's; -1 without one.
    static int32_t CategoryOf(const Nation* nation);

private:
    void AssignActions();

    Nation* nation = nullptr;
    Nation* target = nullptr;
    FrontSide* record = nullptr;
    War* war = nullptr;
    WarFront* link = nullptr;
    OrderedMap<int32_t, ConditionList*> conditionLists;
    ArmyModule* army = nullptr;
    ConditionList* currentList = nullptr;
    bool conditionsHold = false;
    GameList<WarAction*> actions;
};
} // namespace Game
