#pragma once

// The date with two display options beside it: the label shows the clock's date, the mark and the
// first toggle the reduced-graphics (plain map) mode of the display settings, the second toggle the
// touch tooltips option. Each widget only when it is set; the toggles tell their listeners. The HUD's
// block leaves its label unset: its date text is the DateLabel's, which follows the clock's day.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class StateToggle;

class DateAndDisplayOptions : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(DateAndDisplayOptions)
public:
    // Scene data.
    StateToggle* reducedGraphicsMark = nullptr;
    VantoEngine::UI::Toggle* touchTooltipsToggle = nullptr;
    VantoEngine::UI::Toggle* reducedGraphicsToggle = nullptr;

    // Needs a session with its clock. Following the clock's day is the DateLabel's.
    void Refresh() override;

    // Each does nothing without display settings.
    static void ToggleReducedGraphics();
    static void SetReducedGraphics(bool on);
    static void SetTouchTooltips(bool on);
};
} // namespace Game
