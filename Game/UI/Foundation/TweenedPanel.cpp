#include "Game/UI/Foundation/TweenedPanel.h"

#include "Game/Model/Base/Checked.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void TweenedPanel::BeginOpening(bool clockPaused)
{
    clockWasPaused = clockPaused;
    get_gameObject()->SetActive(true);
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(true);
    Checked::Ref(panelTween, "the panel tween").PlayForward();
    state = kOpening;
}

bool TweenedPanel::BeginClosing()
{
    if (!IsOpenOrOpening())
        return false;
    Checked::Ref(panelTween, "the panel tween").PlayReverse();
    state = kClosing;
    return true;
}

void TweenedPanel::OnTweenFinished()
{
    if (state == kClosing)
    {
        state = kHidden;
        if (VantoEngine::IsAlive(panel))
            panel->SetActive(false);
        get_gameObject()->SetActive(false);
    }
    else if (state == kOpening)
    {
        state = kOpen;
        OnOpened();
    }
}

SCRIPTRT_CLASS(TweenedPanel, "Game.dll", "Game", "TweenedPanel", VantoEngine::NovaBehaviour)
{
    using Self = TweenedPanel;
    c.AddField("panel", &Self::panel);
    c.AddField("panelTween", &Self::panelTween);
    c.AddMethod<&Self::OnTweenFinished>("OnTweenFinished", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
}
} // namespace Game
