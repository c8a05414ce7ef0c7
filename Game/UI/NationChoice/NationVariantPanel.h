#pragma once

// The panel inside the nation choice that lists the focused nation's variants as toggles: the window
// asks it to rebuild after each refresh of its nation list, and to switch on its first toggle.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine::UI
{
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class NationVariantPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(NationVariantPanel)
public:
    // Shared by every panel: set when the nation list changed, cleared by the panel that rebuilds.
    static inline bool s_RebuildRequested = false;

    // Scene data.
    scriptrt::List<VantoEngine::UI::Toggle*>* toggles = nullptr;

    void SwitchOnFirstToggle();
};
} // namespace Game
