/*
 * Builds mission sets, empty or as copies of another set, and registers the class with its one
 * field.
 */
#include "Game/Rules/Missions/MissionSet.h"

#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
MissionSet* MissionSet::New()
{
    auto* set = static_cast<MissionSet*>(scriptrt::ObjectNew(StaticClass()));
    set->missions = scriptrt::List<ScenarioObjective*>::New();
    return set;
}

MissionSet* MissionSet::Clone(const MissionSet& from)
{
    // New supplies the list, so a source without one gives an empty set. Empty places are dropped:
    // three places with a null in the middle give two copies, and indices need not match the
    // source.
    MissionSet* copy = New();
    for (int32_t i = 0; from.missions != nullptr && i < from.missions->Count(); ++i)
        if (const ScenarioObjective* mission = (*from.missions)[i])
            copy->missions->Add(MissionSlot::CopyMission(*mission));
    return copy;
}

SCRIPTRT_CLASS(MissionSet, "Game.dll", "Game", "MissionSet", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("missions", &MissionSet::missions);
}
} // namespace Game
