#pragma once

// The question both unit order rows ask before a cancel: the item request window in refund mode over the
// order's entry, for the nation running the order, with the row's own confirm. Only the player's own
// orders are asked about; another nation's order shows no question.

namespace Game
{
class NationModuleHost;
class StockOrder;
class WindowCloseCallback;

namespace UnitOrderCancel
{
// False when nothing was shown (no order, not the player's, no window).
bool Ask(NationModuleHost* host, StockOrder* order, WindowCloseCallback* confirm);
} // namespace UnitOrderCancel
} // namespace Game
