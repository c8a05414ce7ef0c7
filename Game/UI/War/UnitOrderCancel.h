#pragma once

// The question both unit order rows ask before a cancel: the item request window in refund mode over the
// order's entry, for the nation running the order, showing what the row's own confirm gives back. Only
// the player's own orders are asked about; another nation's order shows no question.

#include "Game/Modules/NationModuleHost.h"

namespace Game
{
class WindowCloseCallback;

namespace UnitOrderCancel
{
// False when nothing was shown (no order, not the player's, no window).
bool Ask(NationModuleHost* host, StockOrder* order, NationModuleHost::OrderRefund refund, WindowCloseCallback* confirm);
} // namespace UnitOrderCancel
} // namespace Game
