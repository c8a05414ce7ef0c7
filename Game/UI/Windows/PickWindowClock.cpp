/*
 * Stops the session's clock for a window and later undoes exactly that, with the caller carrying
 * the earlier state from Hold to Release.
 */
#include "Game/UI/Windows/PickWindowClock.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game::PickWindowClock
{
namespace
{
GameClock& Clock()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    return Checked::Ref(session.GetClock(), "the game clock");
}
} // namespace

bool Hold(GameWindowBase& window)
{
    GameClock& clock = Clock();
    // Read before Pause, since afterwards the clock would report paused whatever its earlier
    // state.
    const bool wasPaused = clock.IsPaused();
    clock.Pause();
    window.HoldTimeButtons();
    return wasPaused;
}

void Release(GameWindowBase& window, bool wasPaused)
{
    if (!wasPaused)
        Clock().Resume();
    window.ReleaseTimeButtons();
}
} // namespace Game::PickWindowClock
