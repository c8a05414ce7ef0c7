/*
 * Makes a managed record of two war lists and two dictionaries of wars keyed by int32_t, and
 * registers its four fields with the script runtime.
 */
#include "Game/UI/War/WarScreenLists.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarScreenLists* WarScreenLists::New()
{
    auto* lists = static_cast<WarScreenLists*>(scriptrt::ObjectNew(StaticClass()));
    // The four pointers start null, so the object has no collections until these lines give each
    // field its own empty one.
    lists->firstWars = scriptrt::List<War*>::New();
    lists->secondWars = scriptrt::List<War*>::New();
    lists->firstByNation = scriptrt::Dictionary<int32_t, War*>::New();
    lists->secondByNation = scriptrt::Dictionary<int32_t, War*>::New();
    return lists;
}

SCRIPTRT_CLASS(WarScreenLists, "Game.dll", "Game", "WarScreenLists", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("firstWars", &WarScreenLists::firstWars);
    c.AddField("secondWars", &WarScreenLists::secondWars);
    c.AddField("firstByNation", &WarScreenLists::firstByNation);
    c.AddField("secondByNation", &WarScreenLists::secondByNation);
}
} // namespace Game
