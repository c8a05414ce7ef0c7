#include "Game/UI/Foundation/StepButton.h"

#include <algorithm>

#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void SteppedPanel::Step(int32_t value)
{
    page = std::clamp(page + value, 0, std::max(pageCount - 1, 0));
}

void StepButton::SetTarget(SteppedPanel* panel, int32_t value)
{
    target = panel;
    step = value;
    if (step == 1 && VantoEngine::IsAlive(arrow))
        arrow->set_localScale({-1.0f, 1.0f, 1.0f});
}

void StepButton::OnClick()
{
    if (VantoEngine::IsAlive(target))
        target->Step(step);
}

SCRIPTRT_CLASS(SteppedPanel, "Game.dll", "Game", "SteppedPanel", VantoEngine::NovaBehaviour)
{
    c.AddField("pageCount", &SteppedPanel::pageCount);
}

SCRIPTRT_CLASS(StepButton, "Game.dll", "Game", "StepButton", NationComponent)
{
    using Self = StepButton;
    c.AddField("arrow", &Self::arrow);
    c.AddField("step", &Self::step);
    c.AddField("target", &Self::target);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
