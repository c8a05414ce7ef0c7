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

void Hold(GameWindowBase& window)
{
    Clock().TakeHold();
    window.HoldTimeButtons();
}

void Release(GameWindowBase& window)
{
    Clock().GiveHold();
    window.ReleaseTimeButtons();
}

void PlayHold::Take(GameWindowBase& window)
{
    const GameSession* session = GameSession::GetCurrent();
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
