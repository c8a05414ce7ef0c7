#pragma once

// A scenario's own copies of the province definitions of a database: made again from the source's list
// each time the component is enabled and emptied when it is disabled. A source that is gone leaves the
// copies made before. The world of a scenario that carries one non-empty list reads its provinces here
// in place of the database's.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class DefinitionDatabase;
class ProvinceInfo;

class ScenarioProvinceList : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioProvinceList)
public:
    void Awake();
    void OnEnable() { Rebuild(); }
    void OnDisable() { Clear(); }

    DefinitionDatabase* GetSource() const { return source; }
    scriptrt::List<ProvinceInfo*>* GetRecords() const { return records; }
    void SetRecords(scriptrt::List<ProvinceInfo*>* list) { records = list; }
    // One copy of each of the source's records, in its order; nothing changes without a live source.
    void Rebuild();
    void Clear();

    // Scene data.
    DefinitionDatabase* source = nullptr;

private:
    scriptrt::List<ProvinceInfo*>* records = nullptr;
};
} // namespace Game
