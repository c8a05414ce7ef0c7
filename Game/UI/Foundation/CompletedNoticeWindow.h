#pragma once

// The base of the windows that tell the player something was completed (an objective, a program's task):
// drawn in front (order 1000) over the modal backdrop, they open with the report sound and stop the clock
// while they are up, starting it again only when they stopped it (the clock's hold). A subclass registers
// in its own panel slot and calls PlaceInFront there. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class CompletedNoticeWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CompletedNoticeWindow)
public:
    static constexpr int32_t kWindowOrder = 1000;

    // State: whether the clock was paused already when the window opened, and whether the window holds
    // the backdrop and the clock now (taken once however often a shown window is shown again).
    bool clockWasPaused = false;
    bool noticeUp = false;

    void OnShowing() override;
    void OnHiding() override;
    void PlayOpenSound() override;

    bool GetClockWasPaused() const { return clockWasPaused; }

protected:
    void PlaceInFront() { sortOrder = kWindowOrder; }
};
} // namespace Game
