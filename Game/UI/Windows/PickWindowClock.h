#pragma once

// What every window that lets the player pick on the map does with time: the clock stops and the time
// bar's buttons go off while it is open; on close the buttons come back and the clock runs again only
// when it ran before. Main thread only.

namespace Game::PickWindowClock
{
// Pauses the session's clock and switches the time bar's buttons off; gives whether the clock was
// already paused. Raises without a session or clock.
bool Hold();
// The time bar's buttons on again; the clock resumed unless it was paused when Hold ran.
void Release(bool wasPaused);
// The time bar's speed buttons on or off (nothing without a time bar).
void SetTimeButtons(bool enabled);
} // namespace Game::PickWindowClock
