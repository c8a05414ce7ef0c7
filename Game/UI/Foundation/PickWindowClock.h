#pragma once

// What every window that lets the player pick on the map, the peace talks, the game menu and the save
// window do with time: each takes one of the clock's holds and holds the time bar's buttons off while it
// is open; on close both go back, and the clock runs again once the last hold is given back, unless it
// was paused before the first (so windows open over one another close in any order). Main thread only.

namespace Game
{
class GameWindowBase;
}

namespace Game::PickWindowClock
{
// A hold on the session's clock and the window holds the time bar's buttons off. Raises without a
// session or clock.
void Hold(GameWindowBase& window);
// The window's holds on the clock and the time bar's buttons given back.
void Release(GameWindowBase& window);

// The same hold for a window that also comes up where no game is in play (the nation choice): there
// it takes nothing, since a clock resumed on close would start the game's days early.
class PlayHold
{
public:
    // Held until Give, once however often it is taken.
    void Take(GameWindowBase& window);
    void Give(GameWindowBase& window);

private:
    bool held = false;
};
} // namespace Game::PickWindowClock
