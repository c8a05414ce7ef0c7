#pragma once

// The HUD's two buttons of the bloc screens: the bloc window on the player's bloc, and the integration
// window of the player's bloc leadership. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class BlocScreenButtons : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BlocScreenButtons)
public:
    // Nothing while the player has no bloc.
    void OpenBlocWindow();
    // Shows it, or hides it when it is shown.
    void ToggleIntegrationWindow();
};
} // namespace Game
