#include "Game/UI/Windows/PickWindowClock.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Hud/TimeControlBar.h"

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

void SetTimeButtons(bool enabled)
{
    if (TimeControlBar* bar = TimeControlBar::GetInstance())
        bar->SetButtonsEnabled(enabled);
}

bool Hold()
{
    GameClock& clock = Clock();
    const bool wasPaused = clock.IsPaused();
    clock.Pause();
    SetTimeButtons(false);
    return wasPaused;
}

void Release(bool wasPaused)
{
    if (!wasPaused)
        Clock().Resume();
    SetTimeButtons(true);
}
} // namespace Game::PickWindowClock
