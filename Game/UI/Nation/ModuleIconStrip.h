#pragma once

// A row of icon cells on a province label in the war map modes: one cell per record of a nation's
// module host, in the host's list order, each in one of two forms (the units at hand, or those held at
// the nation's fronts). Shown for no nation, the strip's object hides. Cells are copied from the
// prefab as the host needs more and kept for the strip's life, the spare ones inactive. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class ModuleIconCell;
class Nation;

class ModuleIconStrip : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ModuleIconStrip)
public:
    static constexpr float kDefaultSpacing = 20.0f;

    // Scene data.
    ModuleIconCell* cellPrefab = nullptr;
    VantoEngine::Transform* container = nullptr;
    float spacing = kDefaultSpacing; // between the cells' middles, left to right
    // State.
    scriptrt::List<ModuleIconCell*>* cells = nullptr;
    int32_t usedCells = 0;

    void Construct();

    // atHand: ModuleIconCell::ShowItemCount, else ModuleIconCell::ShowWarStackCount. A nation without a
    // host shows no cells.
    void Show(Nation* nation, bool atHand);

    scriptrt::List<ModuleIconCell*>* GetCells() const { return cells; }
    int32_t GetUsedCells() const { return usedCells; }

private:
    ModuleIconCell* TakeCell();
};
} // namespace Game
