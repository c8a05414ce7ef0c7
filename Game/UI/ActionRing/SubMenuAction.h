#pragma once

// A ring button that opens a second ring at its own ring's centre (the context menu of the nation and
// province rings) and hides its own ring. It plays no sound of its own.

#include "Game/UI/ActionRing/MapActionButton.h"

namespace Game
{
class SubMenuAction : public MapActionButton
{
    SCRIPTRT_MANAGED_CLASS(SubMenuAction)
public:
    // Scene data.
    MapActionMenu* subRing = nullptr;

    void OnClick();
};
} // namespace Game
