/*
 * Switches on the list's first toggle, and does nothing when the list is null or empty or that
 * toggle is not alive; a later toggle is not tried instead.
 */
#include "Game/UI/NationChoice/NationVariantPanel.h"

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/Toggle.h"

namespace Game
{
void NationVariantPanel::SwitchOnFirstToggle()
{
    if (toggles != nullptr && toggles->Count() > 0 && VantoEngine::IsAlive((*toggles)[0]))
        (*toggles)[0]->set_isOn(true);
}

SCRIPTRT_CLASS(NationVariantPanel, "Game.dll", "Game", "NationVariantPanel", VantoEngine::NovaBehaviour)
{
    c.AddField("toggles", &NationVariantPanel::toggles);
}
} // namespace Game
