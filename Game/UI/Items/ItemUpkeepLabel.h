#pragma once

// The item upkeep the shown nation pays, as a whole number (the state set's upkeep: the items' resource
// upkeep units times the two rates of its script module, truncated, never below 0). Its window refreshes
// it as it opens and with the game's time.

#include "Game/UI/Foundation/ShownNationWidget.h"

namespace Game
{
class ItemUpkeepLabel : public ShownNationWidget
{
    SCRIPTRT_MANAGED_CLASS(ItemUpkeepLabel)
public:
    void Refresh() override;
};
} // namespace Game
