/*
 * Checks that the order is still running at the player's nation, then opens the item request
 * window with the order's entry and refund; the cancel itself is left to the caller's confirm
 * callback.
 */
#include "Game/UI/War/UnitOrderCancel.h"

#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemRequestWindow.h"

namespace Game::UnitOrderCancel
{
bool Ask(NationModuleHost* host, StockOrder* order, NationModuleHost::OrderRefund refund, WindowCloseCallback* confirm)
{
    Nation* nation = host != nullptr ? host->GetNation() : nullptr;
    if (nation == nullptr || !nation->IsPlayer() || !host->IsRunning(order))
        return false;
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        VantoEngine::IsAlive(panels) ? dynamic_cast<ItemRequestWindow*>(panels->GetItemRequestWindow()) : nullptr;
    if (window == nullptr)
        return false;
    // The refund is clamped to the 32-bit range, so a larger amount shows as the limit instead of
    // wrapping.
    window->ShowForNation(nation, host->GetOrderEntry(order),
                          {ClampToInt32(refund.money), ClampToInt32(refund.points)});
    window->Open(confirm);
    return true;
}
} // namespace Game::UnitOrderCancel
