/*
 * Fills and empties one list object that stays the same across rebuilds, so a pointer taken from
 * GetRecords sees the new records until SetRecords puts another list in its place. Awake or
 * Rebuild makes the list, whichever runs first.
 */
#include "Game/Model/Definitions/ScenarioProvinceList.h"

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ScenarioProvinceList::Awake()
{
    if (records == nullptr)
        records = scriptrt::List<ProvinceInfo*>::New();
}

void ScenarioProvinceList::Rebuild()
{
    if (!VantoEngine::IsAlive(source))
        return;
    if (records == nullptr)
        records = scriptrt::List<ProvinceInfo*>::New();
    // Comes after the check for a live source; cleared any earlier, a missing source would cost
    // the list its previous copies.
    records->Clear();
    for (int32_t i = 0; source->provinces != nullptr && i < source->provinces->Count(); ++i)
    {
        const ProvinceInfo* original = (*source->provinces)[i];
        // Null entries are dropped, so later positions shift: a source of {A, null, B} gives {A,
        // B}.
        if (original == nullptr)
            continue;
        ProvinceInfo* copy = ProvinceInfo::New();
        copy->CopyFrom(*original);
        records->Add(copy);
    }
}

void ScenarioProvinceList::Clear()
{
    if (records != nullptr)
        records->Clear();
}

SCRIPTRT_CLASS(ScenarioProvinceList, "Game.dll", "Game", "ScenarioProvinceList", VantoEngine::NovaBehaviour)
{
    c.AddField("source", &ScenarioProvinceList::source);
    c.AddMethod<&ScenarioProvinceList::Awake>("Awake");
    c.AddMethod<&ScenarioProvinceList::OnEnable>("OnEnable");
    c.AddMethod<&ScenarioProvinceList::OnDisable>("OnDisable");
}
} // namespace Game
