/*
 * Adds a title and two one-shot callbacks to the panel's states. Show leads to opening, and the
 * opened callback waits for the tween's end; Close leads to closing and runs its callback at once,
 * while the tween still plays backwards.
 */
#include "Game/UI/Foundation/TweenedWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Foundation/QuickTapGuard.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Takes the field by reference and clears it before the call, so a callback that closes the window
// or stores a new callback is neither run twice nor overwritten.
void RunOnce(WindowCloseCallback*& callback)
{
    if (WindowCloseCallback* run = callback)
    {
        callback = nullptr;
        scriptrt::DelegateCall(run);
    }
}
} // namespace

void TweenedWindow::Awake()
{
    state = kHidden;
    get_gameObject()->SetActive(false);
    HoverTooltipWindow::Hide();
    GameWindowBase::ApplyUIFont(get_transform());
}

void TweenedWindow::ResetContent()
{
    // A shown window keeps its title and opened callback on this call, and its close callback
    // runs. A second call, now in the closing state, clears them.
    if (IsOpenOrOpening())
    {
        Close();
        return;
    }
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(scriptrt::StringNew(""));
    closeCallback = nullptr;
    openedCallback = nullptr;
}

void TweenedWindow::Show()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    // The clock is read at this moment, and WasClockPaused keeps that answer whatever the clock
    // does later.
    BeginOpening(Checked::Ref(session.GetClock(), "the game clock").IsPaused());
}

void TweenedWindow::ShowWithTitle(scriptrt::String* title)
{
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(title);
    Show();
}

void TweenedWindow::OnOpened()
{
    RunOnce(openedCallback);
}

// The panel's own Close is not virtual, so a call through a TweenedPanel pointer runs that one
// instead.
void TweenedWindow::Close()
{
    // A repeated Close ends here, so the tap guard is told once per closing.
    if (!BeginClosing())
        return;
    QuickTapGuard::NoteWindowClosed();
    RunOnce(closeCallback);
}

SCRIPTRT_CLASS(TweenedWindow, "Game.dll", "Game", "TweenedWindow", TweenedPanel)
{
    using Self = TweenedWindow;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("windowKind", &Self::windowKind);
    c.AddField("kindFlag", &Self::kindFlag);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddMethod<&Self::AwakeMessage>("Awake", kHook);
    c.AddMethod<&Self::Close>("Close", kHook);
}
} // namespace Game
