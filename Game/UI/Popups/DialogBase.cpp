/*
 * Implements the dialogs' life cycle on top of the tweened panel: Show stores text and answers,
 * Open starts the slide in, Close starts the slide out and reports it, and Hide puts the object
 * away. A button press goes through Answer, which closes the dialog before it runs the chosen
 * delegate. The panel state decides what is accepted, so repeated presses and requests are told
 * apart from new ones.
 */
#include "Game/UI/Popups/DialogBase.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/HoverTooltipWindow.h"
#include "Game/UI/Hud/GameHud.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "Packages/WidgetKit/KitTween.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool DialogClockPaused()
{
    // A missing session or clock counts as not paused.
    GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    return VantoEngine::IsAlive(clock) && clock->IsPaused();
}
} // namespace

void DialogBase::Show(DialogAction* first, DialogAction* second, DialogAction* third, scriptrt::String* text)
{
    // A second request while it is up answers the first: the dialog goes.
    if (state == kOpening || state == kShown)
    {
        Close();
        return;
    }
    if (VantoEngine::IsAlive(bodyLabel))
        bodyLabel->set_text(text);
    // Overwrites all three, so the shorter overloads, which pass null, leave no answer from an
    // earlier showing behind.
    firstAnswer = first;
    secondAnswer = second;
    thirdAnswer = third;
}

void DialogBase::Show(DialogAction* first, DialogAction* second, scriptrt::String* text)
{
    Show(first, second, nullptr, text);
}

void DialogBase::Show(scriptrt::String* text)
{
    Show(nullptr, nullptr, nullptr, text);
}

void DialogBase::Show()
{
    Show(nullptr, nullptr, nullptr, scriptrt::StringNew(""));
}

void DialogBase::Open(DialogAction* onClosed)
{
    // The clock is sampled here, before the HUD pauses it for this dialog. ShouldResumeClock
    // relies on that: with pausesGame set, a clock that was running gives true and one already
    // paused gives false.
    BeginOpening(DialogClockPaused());
    if (kind != kKeepsMenus)
        MapActionMenu::CloseAll();
    closeCallback = onClosed;
}

void DialogBase::Close()
{
    if (!BeginClosing())
        return;
    // Suppression is spent by one successful close. A Close refused above returns earlier and
    // leaves the flag waiting.
    if (!notifyOnClose)
    {
        notifyOnClose = true;
        return;
    }
    // Cleared before the call: a callback that opens the dialog again keeps the new one.
    if (DialogAction* callback = closeCallback)
    {
        closeCallback = nullptr;
        scriptrt::DelegateCall(callback);
    }
}

void DialogBase::OnButtonPressed(VantoEngine::GameObject* button)
{
    // A button field left unassigned is null too, so without this test a null argument would match
    // it and trigger its answer.
    if (button == nullptr)
        return;
    if (button == firstButton)
        OnFirstAnswer();
    else if (button == secondButton)
        OnSecondAnswer();
    else if (button == thirdButton)
        OnThirdAnswer();
}

void DialogBase::Answer(DialogAction* answer)
{
    // A tap that reaches a dialog already sliding out (the second of a double tap) answers nothing.
    if (!IsOpenOrOpening())
        return;
    // Closing first takes the dialog out of the opening and shown states, so an answer that calls
    // Show on this same dialog gets its content stored instead of closing it. The delegate arrives
    // as a parameter, so new answers stored meanwhile do not change which one runs.
    Close();
    if (answer != nullptr)
        scriptrt::DelegateCall(answer);
}

void DialogBase::Hide()
{
    // Sets the state directly without going through Close, so no close callback runs from here.
    state = kHidden;
    get_gameObject()->SetActive(false);
    HoverTooltipWindow::Hide();
    // Ends a per-showing override: with a default of false, a dialog shown with pauses true is
    // back to false after this.
    pausesGame = pausesGameDefault;
    GameWindowBase::ApplyUIFont(get_transform());
}

void DialogBase::PlaySlideForward()
{
    if (VantoEngine::IsAlive(panelTween))
        panelTween->PlayForward();
}

void DialogBase::PlaySlideBackward()
{
    if (VantoEngine::IsAlive(panelTween))
        panelTween->PlayReverse();
}

void TitledDialog::RegisterWithHud(GameHud* hud)
{
    if (!VantoEngine::IsAlive(hud))
        return;
    if (useSecondSlot)
        hud->SetSecondDialog(this);
    else
        hud->SetFirstDialog(this);
}

void TitledDialog::ShowTitled(DialogAction* first, scriptrt::String* text, scriptrt::String* title, bool pauses)
{
    ShowTitled(first, nullptr, text, title, pauses);
}

void TitledDialog::ShowTitled(DialogAction* first, DialogAction* second, scriptrt::String* text,
                              scriptrt::String* title, bool pauses)
{
    if (VantoEngine::IsAlive(titleLabel))
        titleLabel->set_text(title);
    // Holds until Hide restores the default.
    pausesGame = pauses;
    Show(first, second, text);
}

SCRIPTRT_CLASS(DialogAction, "Game.dll", "Game", "DialogAction", scriptrt::Delegate)
{
    c.Sealed();
    // No arguments and no result, matching the bare DelegateCall made for answers and the close
    // callback.
    scriptrt::DelegateSignature<void()>::Add(c);
}

// Both routes to an answer are registered: OnButtonPressed, which compares the pressed object, and
// one handler per answer. The stored answers, closeCallback and notifyOnClose are not registered
// as fields.
SCRIPTRT_CLASS(DialogBase, "Game.dll", "Game", "DialogBase", TweenedPanel)
{
    using Self = DialogBase;
    c.AddField("kind", &Self::kind);
    c.AddField("pausesGameDefault", &Self::pausesGameDefault);
    c.AddField("pausesGame", &Self::pausesGame);
    c.AddField("firstButton", &Self::firstButton);
    c.AddField("secondButton", &Self::secondButton);
    c.AddField("thirdButton", &Self::thirdButton);
    c.AddField("bodyLabel", &Self::bodyLabel);
    c.AddMethod<&Self::OnButtonPressed>("OnButtonPressed");
    c.AddMethod<&Self::OnFirstAnswer>("OnFirstAnswer");
    c.AddMethod<&Self::OnSecondAnswer>("OnSecondAnswer");
    c.AddMethod<&Self::OnThirdAnswer>("OnThirdAnswer");
}

SCRIPTRT_CLASS(TitledDialog, "Game.dll", "Game", "TitledDialog", DialogBase)
{
    c.AddField("useSecondSlot", &TitledDialog::useSecondSlot);
    c.AddField("titleLabel", &TitledDialog::titleLabel);
}
} // namespace Game
