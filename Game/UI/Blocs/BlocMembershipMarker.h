#pragma once

// A mark shown exactly while the player's nation belongs to a bloc. The mark is an object of its own
// (the component keeps running while the mark is hidden); when membership changes, a layout group on the
// mark's parent lays its children out again, once per change and not on every refresh. Refreshed every
// frame. Main thread only.

#include "Game/UI/Foundation/NationComponent.h"

namespace Game
{
class BlocMembershipMarker : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(BlocMembershipMarker)
public:
    // Scene data.
    VantoEngine::GameObject* marker = nullptr;
    // State: whether the player's nation had a bloc at the last refresh.
    bool hadBloc = false;

    void Refresh() override;
    void UpdateTooltipTimer() override;
};
} // namespace Game
