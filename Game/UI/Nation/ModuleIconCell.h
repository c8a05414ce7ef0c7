#pragma once

// One cell of a province label's icon strip: a unit type's icon and a count of it for a nation, either
// the units the nation (or its bloc) has at hand or those it holds at its wars' fronts. Strips refill
// their cells on every relabel, so the icon and the count's text are written only when they change.
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Packages::TextMesh
{
class MeshText;
} // namespace Packages::TextMesh

namespace Game
{
class FilledSpriteQuad;
class ForceEntry;
class Nation;
class StockRecord;
class UnitType;

class ModuleIconCell : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ModuleIconCell)
public:
    // Scene data.
    FilledSpriteQuad* icon = nullptr;
    Packages::TextMesh::MeshText* countLabel = nullptr;
    // State.
    int32_t shownCount = -1; // none written yet

    // The record's unit type with NationModuleHost::GetItemCount of the nation (0 without a host).
    void ShowItemCount(StockRecord* item, Nation* nation);
    // The same with NationModuleHost::GetWarStackCount.
    void ShowWarStackCount(StockRecord* item, Nation* nation);
    // A war side's committed units of the entry's type.
    void ShowEntry(ForceEntry* entry);
    int32_t GetShownCount() const { return shownCount; }

private:
    void Show(StockRecord* item, int32_t count);
    void Show(UnitType* type, int32_t count);
};
} // namespace Game
