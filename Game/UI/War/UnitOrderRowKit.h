#pragma once

// The widget-kit form of a running unit order's row: the unit's picture, its name and a progress bar, and
// a cancel that asks first in the item request window. Confirmed, it takes exactly one unit out of the
// order and gives back that unit's full price and points (NationModuleHost::CancelOneUnitAtFullPrice), so
// that cancelling an order unit by unit here returns more than one whole cancel on the canvas row does.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Image;
} // namespace VantoEngine::UI

namespace WidgetKit
{
class KitLabel;
class KitSlider;
} // namespace WidgetKit

namespace Game
{
class NationModuleHost;
class StockOrder;

class UnitOrderRowKit : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(UnitOrderRowKit)
public:
    // Scene data.
    VantoEngine::UI::Image* sprite = nullptr;
    WidgetKit::KitSlider* progressBar = nullptr;
    WidgetKit::KitLabel* nameLabel = nullptr;
    // State.
    bool removed = false;
    StockOrder* order = nullptr;
    NationModuleHost* host = nullptr;

    // The session's font on every label of the row.
    void Awake();
    void SetOrder(NationModuleHost* owner, StockOrder* shown);
    StockOrder* GetOrder() const { return order; }
    void Refresh();
    bool IsDone();
    void OnClickCancel();
    void ConfirmCancel();
};
} // namespace Game
