#pragma once

// The HUD's button that opens the nation customisation window over the player's nation.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class OpenNationCustomisationButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(OpenNationCustomisationButton)
public:
    // Nothing while the panel registry holds no customisation window.
    void OnClick();
};
} // namespace Game
