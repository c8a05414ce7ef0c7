#pragma once

// A shortcut to the bloc leadership screen (the integration window): a shown screen stays as it is,
// a hidden one is shown. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class LeadershipPanelShortcut : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LeadershipPanelShortcut)
public:
    // True when the screen is shown afterwards; false without a panel manager or a screen.
    static bool Open();
    // A button's click.
    void OnClick() { Open(); }
};
} // namespace Game
