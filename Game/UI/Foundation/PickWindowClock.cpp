#include "Game/UI/Foundation/PickWindowClock.h"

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

void PlayHold::Take(GameWindowBase& window)
{
    const GameSession* session = GameSession::GetCurrent();
    if (held || session == nullptr || session->GetGameState() != GameSession::kStatePlaying ||
        session->GetClock() == nullptr)
        return;
    wasPaused = Hold(window);
    held = true;
}

void PlayHold::Give(GameWindowBase& window)
{
    if (!held)
        return;
    held = false;
    Release(window, wasPaused);
}

void PlayHold::GiveTo(GameWindowBase& window, PlayHold& other)
{
    if (!held || !other.held)
    {
        Give(window);
        return;
    }
    held = false;
    other.wasPaused = other.wasPaused && wasPaused;
    window.ReleaseTimeButtons();
}
} // namespace Game::PickWindowClock
