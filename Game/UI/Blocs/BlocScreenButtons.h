#pragma once

// The HUD's two buttons of the bloc screens: the bloc window on the player's bloc, and the integration
// window of the player's bloc leadership. The bloc button asks its availability filter whether the
// current scenario offers the bloc window. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class AvailabilityFilter;

class BlocScreenButtons : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(BlocScreenButtons)
public:
    // Scene data: none limits nothing.
    AvailabilityFilter* availability = nullptr;

    // The player has a bloc and the filter allows the session's current scenario (a session without one
    // has no key, which an active filter refuses).
    bool IsBlocWindowAvailable() const;
    // Nothing unless the bloc window is available.
    void OpenBlocWindow();
    // Shows it, or hides it when it is shown.
    void ToggleIntegrationWindow();
};
} // namespace Game
