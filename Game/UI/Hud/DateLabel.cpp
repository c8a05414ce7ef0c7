/*
 * Update compares the session's clock and day with the pair the last Refresh stored, and refreshes
 * when either differs.
 */
#include "Game/UI/Hud/DateLabel.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void DateLabel::Update()
{
    // Ahead of the early return, so the tooltip's timing goes on without a session or a new day.
    UpdateTooltipTimer();
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    // The clock is compared too, so another clock standing on the same day still refreshes.
    if (!VantoEngine::IsAlive(clock) || (clock == shownClock && clock->GetDay() == shownDay))
        return;
    Refresh();
}

void DateLabel::Refresh()
{
    GameClock& clock =
        Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetClock(), "the clock");
    shownClock = &clock;
    shownDay = clock.GetDay();
    if (VantoEngine::IsAlive(label))
        label->set_text(clock.GetDateText());
}

SCRIPTRT_CLASS(DateLabel, "Game.dll", "Game", "DateLabel", ShownNationWidget)
{
    c.AddMethod<&DateLabel::Update>("Update", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
