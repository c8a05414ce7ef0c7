#pragma once

// One running unit order in the order queue: the unit's icon and name, its count, a filled progress bar
// and the days left, and a cancel that asks first in the item request window, showing what it gives back.
// Confirmed, the whole order leaves production and every unit is refunded at the registry's refund ratio
// (see NationModuleHost::CancelOrderAtRatio); the row goes with the next refresh. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Image;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class NationModuleHost;
class StockOrder;

class UnitOrderRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(UnitOrderRow)
public:
    // Scene data.
    VantoEngine::UI::Image* icon = nullptr;
    VantoEngine::UI::Image* progressBar = nullptr;
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    VantoEngine::UI::Text* countLabel = nullptr; // optional
    scriptrt::String* daysKey = nullptr;
    // State.
    bool removed = false;
    scriptrt::String* daysText = nullptr;
    StockOrder* order = nullptr;
    NationModuleHost* host = nullptr;
    // The days and count shown, so that an unchanged refresh writes no text.
    int32_t shownDays = -1;
    int32_t shownCount = -1;

    // The order and the host that runs it.
    void SetOrder(NationModuleHost* owner, StockOrder* shown);
    StockOrder* GetOrder() const { return order; }
    void Refresh() override;
    // The order reached its end (then marked removed), or was cancelled.
    bool IsDone();
    // Only the player's own orders can be cancelled.
    void OnClickCancel();
    void ConfirmCancel();
};
} // namespace Game
