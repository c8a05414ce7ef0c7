#pragma once

// The units one side of a war front has committed, as a row of icon cells: one cell per entry that counts
// for the side, the cells laid out one step apart, and a background under them stretched to the share of
// cells in use. Cells are made as the side needs more and kept, the spare ones hidden. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Transform;
} // namespace VantoEngine

namespace Game
{
class ForceEntry;
class FrontSide;
class ModuleIconCell;

class WarSideStockRowView : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarSideStockRowView)
public:
    // The background's width over the used share of the cells: a little wider than the cells themselves.
    static constexpr float kBackgroundOverhang = 1.15f;

    // Scene data.
    ModuleIconCell* itemPrefab = nullptr;
    VantoEngine::Transform* container = nullptr;
    VantoEngine::Vector3 step{};
    VantoEngine::Transform* background = nullptr;
    // State: the background's scale and position at wake-up.
    VantoEngine::Vector3 backgroundScale{1.0f, 1.0f, 1.0f};
    VantoEngine::Vector3 backgroundPosition{};
    scriptrt::List<ModuleIconCell*>* views = nullptr;

    void Construct();
    void Awake();
    // No side hides the row.
    void Show(FrontSide* side);
    // A unit of the war-only kind counts when the side's war allows it; a special one while the side may
    // deploy.
    static bool Counts(const FrontSide& side, const ForceEntry& entry);

    scriptrt::List<ModuleIconCell*>* GetViews() const { return views; }
};
} // namespace Game
