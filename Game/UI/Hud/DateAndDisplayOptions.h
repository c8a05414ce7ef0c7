#pragma once

// The date with two display options beside it: the label shows the clock's date, the mark and the
// first toggle the reduced-graphics (plain map) mode of the display settings, the second toggle the
// touch tooltips option. Each widget only when it is set; the toggles tell their listeners. The HUD's
// block leaves its label unset: its date text is the DateLabel's.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class GameClock;
class StateToggle;

class DateAndDisplayOptions : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(DateAndDisplayOptions)
public:
    // Scene data.
    StateToggle* reducedGraphicsMark = nullptr;
    VantoEngine::UI::Toggle* touchTooltipsToggle = nullptr;
    VantoEngine::UI::Toggle* reducedGraphicsToggle = nullptr;

    // State: what the label shows (the clock and its day), so that a steady frame sets no text.
    GameClock* shownClock = nullptr;
    int32_t shownDay = -1;

    // Engine message: outside a window nothing else refreshes the block, so it follows the clock's day.
    void Update();
    // Needs a session with its clock.
    void Refresh() override;

    // Each does nothing without display settings.
    static void ToggleReducedGraphics();
    static void SetReducedGraphics(bool on);
    static void SetTouchTooltips(bool on);
};
} // namespace Game
