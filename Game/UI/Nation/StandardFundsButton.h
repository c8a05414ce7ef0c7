#pragma once

// The Economy screen's button beside the cash: a tap adds one standard amount of funds to the player
// nation's treasury, and as much to its debt (the funds are borrowed). Main thread only.

#include "Game/UI/Foundation/GameButton.h"

namespace Game
{
class StandardFundsButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(StandardFundsButton)
public:
    void OnClick();
};
} // namespace Game
