#pragma once

// A button that opens the province target window (the registry's province choice window) as it was
// last set up, when the map allows a click and the button can be used. Main thread only.

#include "Game/UI/Foundation/GameButton.h"

namespace Game
{
class OpenWindowButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(OpenWindowButton)
public:
    // Nothing without the registry's window.
    void OnClick();
};
} // namespace Game
