/*
 * Pairs the clock hold with the time-button hold, so a window takes and returns both together;
 * PlayHold adds a flag that makes repeated calls count once.
 */
#include "Game/UI/Foundation/PickWindowClock.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game::PickWindowClock
{
void Hold(GameWindowBase& window)
{
    window.HoldClock();
    window.HoldTimeButtons();
}

void Release(GameWindowBase& window)
{
    window.ReleaseClock();
    window.ReleaseTimeButtons();
}

void PlayHold::Take(GameWindowBase& window)
{
    const GameSession* session = GameSession::GetCurrent();
    // Game state matters only when taking. Give looks at held alone, so a hold is returned even if
    // play has ended since.
    if (held || session == nullptr || session->GetGameState() != GameSession::kStatePlaying ||
        session->GetClock() == nullptr)
        return;
    Hold(window);
    held = true;
}

void PlayHold::Give(GameWindowBase& window)
{
    if (!held)
        return;
    held = false;
    Release(window);
}
} // namespace Game::PickWindowClock
