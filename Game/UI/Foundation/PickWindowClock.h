#pragma once

// What every window that lets the player pick on the map, the peace talks and the game menu do with
// time: the clock stops and the time bar's buttons go off while it is open; on close the buttons come
// back and the clock runs again only when it ran before. Main thread only.

namespace Game
{
class GameWindowBase;
}

namespace Game::PickWindowClock
{
// Pauses the session's clock and the window holds the time bar's buttons off; gives whether the clock
// was already paused. Raises without a session or clock.
bool Hold(GameWindowBase& window);
// The window's hold on the time bar's buttons given back; the clock resumed unless it was paused when
// Hold ran.
void Release(GameWindowBase& window, bool wasPaused);

// The same hold for a window that also comes up where no game is in play (the nation choice): there
// it takes nothing, since a clock resumed on close would start the game's days early.
class PlayHold
{
public:
    // Held until Give, once however often it is taken.
    void Take(GameWindowBase& window);
    void Give(GameWindowBase& window);
    // Given back while `other` still holds the clock (one window open over the other, closed first): the
    // clock stays stopped for `other`, and runs again once that is given back unless it was paused before
    // either took it.
    void GiveTo(GameWindowBase& window, PlayHold& other);

private:
    bool held = false;
    bool wasPaused = false;
};
} // namespace Game::PickWindowClock
