/*
 * Runs a panel through its states by two routes that share one ending. Derived owners use
 * BeginOpening and BeginClosing, which play the panel tween alone and require it; Open and Close
 * also play the widget tweens and pass over absent ones. Either way the state stays at opening or
 * closing until OnTweenFinished completes it.
 */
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
    // No state check here, unlike Open: a panel that is still closing is turned forwards again.
    get_gameObject()->SetActive(true);
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(true);
    Checked::Ref(panelTween, "the panel tween").PlayForward();
    state = kOpening;
}

bool TweenedPanel::BeginClosing()
{
    // A panel still opening is accepted, which Close would ignore. The result tells the caller
    // whether to do its own closing work.
    if (!IsOpenOrOpening())
        return false;
    Checked::Ref(panelTween, "the panel tween").PlayReverse();
    state = kClosing;
    return true;
}

void TweenedPanel::PlayTweens(bool forward)
{
    if (VantoEngine::IsAlive(panelTween))
        panelTween->Play(forward);
    for (int32_t i = 0; widgetTweens != nullptr && i < widgetTweens->Count(); ++i)
        if (WidgetKit::KitTween* tween = (*widgetTweens)[i]; VantoEngine::IsAlive(tween))
            tween->Play(forward);
}

void TweenedPanel::Open()
{
    if (state != kHidden)
        return;
    get_gameObject()->SetActive(true);
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(true);
    state = kOpening;
    PlayTweens(true);
}

void TweenedPanel::Close()
{
    if (state != kOpen)
        return;
    state = kClosing;
    PlayTweens(false);
}

void TweenedPanel::HideNow()
{
    // Running tweens are not stopped; when they finish, OnTweenFinished finds the hidden state and
    // does nothing. This object itself stays active.
    state = kHidden;
    if (VantoEngine::IsAlive(panel))
        panel->SetActive(false);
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
        // Set before the hook, so an override that closes the panel at once finds it open.
        state = kOpen;
        OnOpened();
    }
}

SCRIPTRT_CLASS(TweenedPanel, "Game.dll", "Game", "TweenedPanel", VantoEngine::NovaBehaviour)
{
    using Self = TweenedPanel;
    c.AddField("panel", &Self::panel);
    c.AddField("panelTween", &Self::panelTween);
    c.AddField("widgetTweens", &Self::widgetTweens);
    c.AddMethod<&Self::OnTweenFinished>("OnTweenFinished", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::Open>("Open");
    c.AddMethod<&Self::Close>("Close");
    c.AddMethod<&Self::HideNow>("HideNow");
}
} // namespace Game
