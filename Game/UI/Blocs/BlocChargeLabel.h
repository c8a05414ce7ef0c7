#pragma once

// What the shown nation pays a month as its bloc's leader for the members' economies, as a negative
// number in the component's label (0 for a nation that does not lead a bloc). It stands in the HUD,
// outside any window, so it refreshes itself each frame. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class BlocChargeLabel : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocChargeLabel)
public:
    void Update();
    // Nothing without a shown nation or its treasury.
    void Refresh() override;
};
} // namespace Game
