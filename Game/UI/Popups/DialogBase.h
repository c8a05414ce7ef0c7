#pragma once

// The base of the game's dialogs: a body text, up to three answer buttons each with its own answer, on a
// tweened panel that slides the dialog in and out: hidden (0), opening (1), shown (2) or closing (3).
// Show only prepares the content, and the HUD's dialog queue decides when Open runs. The HUD
// pauses the clock for a dialog that asks for it and resumes it after only when the dialog paused it.
// TitledDialog adds a title and a place among the HUD's two dialog references. Main thread only.

#include <cstdint>

#include "Game/UI/Foundation/TweenedPanel.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace WidgetKit
{
class KitLabel;
} // namespace WidgetKit

namespace Game
{
class GameHud;

// An answer of a dialog, or what its closing tells the queue.
class DialogAction final : public scriptrt::Delegate
{
    SCRIPTRT_MANAGED_CLASS(DialogAction)
};

class DialogBase : public TweenedPanel
{
    SCRIPTRT_MANAGED_CLASS(DialogBase)
public:
    static constexpr int32_t kShown = kOpen;
    // The queue kinds of the HUD: normal, then three urgent ones; the last keeps context menus open.
    static constexpr int32_t kNormal = 0;
    static constexpr int32_t kUrgent = 1;
    static constexpr int32_t kUrgentInFront = 2;
    static constexpr int32_t kInterrupting = 3;
    static constexpr int32_t kKeepsMenus = 4;

    // Scene data.
    int32_t kind = kUrgent;
    bool pausesGameDefault = false;
    VantoEngine::GameObject* firstButton = nullptr;
    VantoEngine::GameObject* secondButton = nullptr;
    VantoEngine::GameObject* thirdButton = nullptr;
    WidgetKit::KitLabel* bodyLabel = nullptr;
    // State.
    bool pausesGame = false;
    DialogAction* firstAnswer = nullptr;
    DialogAction* secondAnswer = nullptr;
    DialogAction* thirdAnswer = nullptr;
    DialogAction* closeCallback = nullptr;
    bool notifyOnClose = true;

    // While opening or shown the dialog closes instead and nothing is stored; otherwise the body text and
    // the three answers (any may be null) are.
    virtual void Show(DialogAction* first, DialogAction* second, DialogAction* third, scriptrt::String* text);
    void Show(DialogAction* first, DialogAction* second, scriptrt::String* text);
    void Show(scriptrt::String* text);
    void Show();
    // Slides the dialog in, remembering whether the clock was paused; `onClosed` runs once at its Close.
    void Open(DialogAction* onClosed);
    // Only while opening or shown.
    virtual void Close();
    virtual void OnShown() {}
    virtual void Hide();
    // The first, second or third button while opening or shown: Close, then its answer; otherwise, or any
    // other object, nothing.
    void OnButtonPressed(VantoEngine::GameObject* button);
    void OnFirstAnswer() { Answer(firstAnswer); }
    void OnSecondAnswer() { Answer(secondAnswer); }
    void OnThirdAnswer() { Answer(thirdAnswer); }
    // The next Close leaves its close callback unrun (and stored).
    void SuppressNextCloseCallback() { notifyOnClose = false; }
    bool ShouldResumeClock() const { return pausesGame && !clockWasPaused; }
    bool IsShown() const { return state == kShown; }
    int32_t GetKind() const { return kind; }
    bool GetPausesGame() const { return pausesGame; }
    void SetPausesGame(bool value) { pausesGame = value; }
    void PlaySlideForward();
    void PlaySlideBackward();

    // An answer over a static function (with a target, the function takes it first).
    template <auto Function> static DialogAction* Action(scriptrt::ManagedObject* target = nullptr)
    {
        return static_cast<DialogAction*>(
            scriptrt::DelegateFromFunction<Function>(DialogAction::StaticClass(), target));
    }

protected:
    void OnOpened() override { OnShown(); }

private:
    void Answer(DialogAction* answer);
};

class TitledDialog : public DialogBase
{
    SCRIPTRT_MANAGED_CLASS(TitledDialog)
public:
    // Scene data.
    bool useSecondSlot = false;
    WidgetKit::KitLabel* titleLabel = nullptr;

    // In the HUD's second dialog reference when useSecondSlot is set, else in its first.
    void RegisterWithHud(GameHud* hud);
    void ShowTitled(DialogAction* first, scriptrt::String* text, scriptrt::String* title, bool pauses);
    void ShowTitled(DialogAction* first, DialogAction* second, scriptrt::String* text, scriptrt::String* title,
                    bool pauses);
};
} // namespace Game
