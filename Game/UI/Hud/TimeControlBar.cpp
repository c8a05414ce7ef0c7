#include "Game/UI/Hud/TimeControlBar.h"

#include "UILibrary/Controls/Button.h"

namespace Game
{
TimeControlBar* TimeControlBar::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void TimeControlBar::Awake()
{
    s_Instance = this;
}

void TimeControlBar::SetButtonsEnabled(bool enabled)
{
    for (int32_t i = 0; buttons != nullptr && i < buttons->Count(); ++i)
        if (VantoEngine::IsAlive((*buttons)[i]))
            (*buttons)[i]->set_interactable(enabled);
}

SCRIPTRT_CLASS(TimeControlBar, "Game.dll", "Game", "TimeControlBar", VantoEngine::NovaBehaviour)
{
    c.AddField("buttons", &TimeControlBar::buttons);
    c.AddMethod<&TimeControlBar::Awake>("Awake");
}
} // namespace Game
