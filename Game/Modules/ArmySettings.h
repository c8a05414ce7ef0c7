#pragma once

// The scenario's army settings: what a unit costs to buy, keep and hold in the budget, how long an
// order and a rest after an operation take, and the items a nation must complete before its army
// works, and the war actions' settings: the templates each army copies per war, the condition lists
// by nation category with their texts, and how far a resolved action moves the world meter. The
// armies it serves join its list of nations.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ConditionList;
class ConditionTexts;
class Nation;
class WarAction;

class ArmySettings : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ArmySettings)
public:
    static ArmySettings* New();

    int32_t unitPrice = 0;
    int32_t unitMaintenance = 0;
    int32_t unitBudget = 0;
    int32_t orderDays = 0;
    int32_t cooldownDays = 0;
    int32_t capacity = 0; // the points the war-effort screens may raise at most, each army's from the start
    scriptrt::List<scriptrt::String*>* prerequisiteKeys = nullptr;
    float worldMeterFactor = 0.0f; // world meter raised per point a resolved action cost
    float worldMeterCap = 0.0f;    // the most one action raises it
    scriptrt::List<ConditionList*>* conditionLists = nullptr;
    ConditionTexts* conditionTexts = nullptr;
    scriptrt::List<WarAction*>* warActions = nullptr;
    GameList<Nation*> nations; // runtime only: the nations whose army these settings serve

    // Each cost and duration that is negative, by field name; each condition list whose brackets do not
    // pair, by its position and category.
    void Validate(const std::string& where, std::vector<std::string>& problems) const;
    bool IsPrerequisite(const scriptrt::String* key) const;
    // The nation joins the list once; nations no longer alive leave it.
    void AddNation(Nation* nation);
    // A nation torn down leaves at once: the settings outlive the game, and would keep an ended game.
    void RemoveNation(const Nation* nation);
    void Refresh();
};
} // namespace Game
